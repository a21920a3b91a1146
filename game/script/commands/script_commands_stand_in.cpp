#include "game/script/commands/script_commands_stand_in.h"

void clear_script_ui_objects() {
  // Nothing was loaded.
}

void free_script_command_registry() {
  // Nothing was loaded.
}
