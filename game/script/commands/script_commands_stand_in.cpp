#include "game/script/commands/script_commands_stand_in.h"

void clear_script_ui_objects() {
  // Nothing was loaded.
}

void free_script_command_registry() {
  // Nothing was loaded.
}

SCRIPT* create_win_condition_script(SCRIPT_READER& reader) {
  (void)reader;
  return nullptr;
}

SCRIPT* load_script_relative(SCRIPT_READER& reader) {
  (void)reader;
  return nullptr;
}
