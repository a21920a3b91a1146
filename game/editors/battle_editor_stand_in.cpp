#include "game/editors/battle_editor_stand_in.h"

#include "zi_dudi/core/core_log.h"

void BATTLE_EDITOR_HANDLER::open() {
  log_write("Battle-map editor for \"%s\": the editors are not built yet\n", start_record.map_name.c_str());
}

BATTLE_EDITOR_HANDLER* get_battle_editor_handler() {
  static BATTLE_EDITOR_HANDLER handler;
  return &handler;
}
