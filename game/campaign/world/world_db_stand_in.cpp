#include "game/campaign/world/world_db_stand_in.h"

bool load_triumphs() {
  return true;
}
