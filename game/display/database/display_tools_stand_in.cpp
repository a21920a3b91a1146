#include "game/display/database/display_tools_stand_in.h"

#include "zi_dudi/core/core_log.h"

bool build_animation_database() {
  log_write("Utility animdb: the animation database is not built yet; nothing done\n");
  return true;
}

bool check_unit_models() {
  log_write("Utility unit_models: the model database is not built yet; nothing checked\n");
  return true;
}

bool validate_model_database() {
  log_write("Utility validate_models: the model database is not built yet; nothing checked\n");
  return true;
}
