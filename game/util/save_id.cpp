#include "game/util/save_id.h"

namespace {
uint32_t counter = 1;  // 0 after a wrap, read as 1
}  // namespace

uint32_t new_save_id() {
  if (counter == 0) counter = 1;
  return counter++;
}

void note_loaded_save_id(uint32_t id) {
  if (counter != 0 && id >= counter) counter = id + 1;
}

void reset_save_ids() { counter = 1; }

uint32_t next_save_id() { return counter == 0 ? 1 : counter; }
