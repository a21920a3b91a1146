#include "game/display/campaign_map/aerial_map_stand_in.h"

bool load_aerial_map_bases() {
  return true;
}

void unload_aerial_map_bases() {
  // Nothing was loaded.
}

void init_aerial_map_components() {}

void unload_aerial_map_components() {
  // Nothing was loaded.
}

int32_t aerial_base_index(const char*) { return -1; }

namespace {

float (*ground_function)(float, float) = nullptr;

}  // namespace

GFX_VECTOR aerial_map_ground_height(float x, float y) {
  return GFX_VECTOR{x, ground_function != nullptr ? ground_function(x, y) : 0.0f, y};
}

void aerial_map_set_ground_function(float (*height)(float x, float y)) { ground_function = height; }

namespace {

bool (*sphere_test)(const GFX_VECTOR&, float) = nullptr;

}  // namespace

bool campaign_view_sphere_outside(const GFX_VECTOR& centre, float radius) {
  return sphere_test != nullptr && sphere_test(centre, radius);
}

void campaign_view_set_sphere_test(bool (*outside)(const GFX_VECTOR& centre, float radius)) {
  sphere_test = outside;
}
