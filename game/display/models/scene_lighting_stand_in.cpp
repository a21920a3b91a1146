#include "game/display/models/scene_lighting_stand_in.h"

#include "game/shell/database_loader.h"

bool load_lighting() {
  database_stand_in_used("scene lighting");
  return true;
}
