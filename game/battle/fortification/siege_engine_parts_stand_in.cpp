#include "game/battle/fortification/siege_engine_parts_stand_in.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string>& registered_names() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

bool COLLISION_OBJECT::load(const char* collision_name) {
  if (!collision_name) return false;
  for (const std::string& registered : registered_names()) {
    if (registered == collision_name) {
      name.assign(collision_name);
      return true;
    }
  }
  return false;
}

void collision_object_register(const char* collision_name) {
  if (!collision_name) {
    registered_names().clear();
    return;
  }
  registered_names().emplace_back(collision_name);
}

void SKELETON_BINDING::set(const ENGINE_SKELETON* given) {
  skeleton = given;
  ++set_count;
}
