#include "game/display/models/scene_lighting_stand_in.h"

bool load_lighting() {
  return true;
}

LIGHTING& get_lighting() {
  static LIGHTING lighting;
  return lighting;
}
