#include "game/script/triggers/trigger_reader_stand_in.h"

#include "game/util/text/script_reader.h"

bool read_triggers(SCRIPT_READER& reader) {
  while (reader.next_line()) {
  }
  return true;
}
