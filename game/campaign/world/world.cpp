#include "game/campaign/world/world.h"

#include "game/util/text/version_registry.h"

namespace {

WORLD* current_world = nullptr;
RANDOM_GENERATOR absent_world_random;

// The world's record keys join the program's version registry before main
// runs, so every save and every check knows them whether or not a world has
// been made yet.
struct WORLD_VERSION_KEYS {
  WORLD_VERSION_KEYS() { add_version_registration(world_register_versions); }
} world_version_keys;

}  // namespace

void world_register_versions(VERSION_REGISTRY& registry) { calendar_register_versions(registry); }

WORLD* get_world() { return current_world; }

void set_world(WORLD* world) { current_world = world; }

RANDOM_GENERATOR& get_campaign_random() {
  return current_world ? current_world->random : absent_world_random;
}
