#include "game/campaign/world/world.h"

#include "game/util/text/version_registry.h"

namespace {

WORLD* current_world = nullptr;
RANDOM_GENERATOR absent_world_random;

}  // namespace

WORLD::WORLD() { add_version_registration(world_register_versions); }

void world_register_versions(VERSION_REGISTRY& registry) { calendar_register_versions(registry); }

WORLD* get_world() { return current_world; }

void set_world(WORLD* world) { current_world = world; }

RANDOM_GENERATOR& get_campaign_random() {
  return current_world ? current_world->random : absent_world_random;
}
