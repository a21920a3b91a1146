#include "game/ui/framework/ui_data_stand_in.h"

bool load_fonts() {
  return true;
}

void unload_fonts() {
  // Nothing was loaded.
}

bool load_ui_animations(const char* file_name) {
  (void)file_name;
  return true;
}

void unload_ui_animations() {
  // Nothing was loaded.
}

bool load_cursor_actions(const char* file_name) {
  (void)file_name;
  return true;
}

bool load_battle_cursor_actions(SCRIPT_READER& reader) {
  (void)reader;
  return true;
}

void unload_cursor_actions() {
  // Nothing was loaded.
}
