#include "game/ui/framework/ui_data_stand_in.h"

#include "game/shell/database_loader.h"

bool load_fonts() {
  database_stand_in_used("fonts");
  return true;
}

void unload_fonts() {
  // Nothing was loaded.
}

bool load_ui_animations(const char* file_name) {
  (void)file_name;
  database_stand_in_used("UI animations");
  return true;
}

void unload_ui_animations() {
  // Nothing was loaded.
}

bool load_cursor_actions(const char* file_name) {
  (void)file_name;
  database_stand_in_used("cursor actions");
  return true;
}

bool load_battle_cursor_actions(SCRIPT_READER& reader) {
  (void)reader;
  database_stand_in_used("battle cursor actions");
  return true;
}

void unload_cursor_actions() {
  // Nothing was loaded.
}
