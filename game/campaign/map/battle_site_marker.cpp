#include "game/campaign/map/battle_site_marker.h"

#include <cmath>

#include "game/campaign/world/world.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The record keys join the program's version registry before main runs.
struct BATTLE_SITE_VERSION_KEYS {
  BATTLE_SITE_VERSION_KEYS() { add_version_registration(famous_battle_sites_register_versions); }
} battle_site_version_keys;

// Model flags of the crossed swords (always drawn, with depth test).
constexpr int32_t BATTLE_SITE_MODEL_FLAGS = 2332;
constexpr float MARKER_SCALE = 1.8f;
constexpr float MARKER_TILT = 0.7853982f;  // a quarter of pi, about x
constexpr float MARKER_VIEW_RADIUS = 3.0f;
constexpr int32_t VISIBILITY_SEEN = 2;

}  // namespace

void famous_battle_sites_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("FAMOUS_BATTLE_SITE_MANAGER", 1);
  registry.register_version("FAMOUS_BATTLE_DETAIL", 3);
}

FAMOUS_BATTLE_SITE_MANAGER& famous_battle_sites() {
  static FAMOUS_BATTLE_SITE_MANAGER sites;
  return sites;
}

void FAMOUS_BATTLE_DETAIL::write(OUTPUT_FILE& file) const {
  write_s32(file, date.year);
  write_s32(file, date.season);
  write_s32(file, x);
  write_s32(file, y);
  write_unistring(file, first_name);
  write_unistring(file, second_name);
  write_unistring(file, first_faction);
  write_unistring(file, second_faction);
  write_u8(file, winner_flag);
  write_s32(file, size);
}

bool FAMOUS_BATTLE_DETAIL::read(INPUT_STREAM& stream) {
  const uint32_t version =
      static_cast<uint32_t>(VERSION_REGISTRY::instance().saved_version("FAMOUS_BATTLE_DETAIL"));
  if (version == 0) return false;
  if (!read_s32(stream, date.year) || !read_s32(stream, date.season) || !read_s32(stream, x) ||
      !read_s32(stream, y)) {
    return false;
  }
  if (!read_unistring(stream, first_name) || !read_unistring(stream, second_name) ||
      !read_unistring(stream, first_faction) || !read_unistring(stream, second_faction)) {
    return false;
  }
  winner_flag = 0;
  size = 0;
  if (version >= 2 && !read_u8(stream, winner_flag)) return false;
  if (version >= 3 && !read_s32(stream, size)) return false;
  return true;
}

int32_t FAMOUS_BATTLE_SITE_MANAGER::size_threshold() {
  return static_cast<int32_t>(std::lround(400.0f * get_unit_scale()));
}

void FAMOUS_BATTLE_SITE_MANAGER::remove_at(uint32_t index) {
  BATTLE_SITE_MARKER* marker = markers[index];
  markers.remove_at(index);
  // The marker's destructor takes it off its tile.
  HF_DELETE(marker);
}

void FAMOUS_BATTLE_SITE_MANAGER::add_site(const FAMOUS_BATTLE_DETAIL& detail) {
  if (detail.size < size_threshold()) return;
  STRATEGY_MAP* map = get_strategy_map();
  if (map != nullptr && map->tile_has_fixed_object(detail.x, detail.y)) return;
  bool replaced = false;
  for (uint32_t i = 0; i < markers.count(); ++i) {
    const BATTLE_SITE_MARKER* marker = markers[i];
    if (marker->detail.x != detail.x || marker->detail.y != detail.y) continue;
    if (detail.size < marker->detail.size) return;
    remove_at(i);
    replaced = true;
    break;
  }
  if (!replaced && markers.count() >= FAMOUS_BATTLE_SITE_LIMIT) {
    uint32_t smallest = 0;
    for (uint32_t i = 1; i < markers.count(); ++i) {
      if (markers[i]->detail.size < markers[smallest]->detail.size) smallest = i;
    }
    if (markers[smallest]->detail.size >= detail.size) return;
    remove_at(smallest);
  }
  BATTLE_SITE_MARKER* marker = HF_NEW(BATTLE_SITE_MARKER, detail);
  if (marker == nullptr) return;
  if (map != nullptr) {
    map->place_object(marker, detail.x, detail.y);
  } else {
    marker->tile_x = detail.x;
    marker->tile_y = detail.y;
  }
  markers.append(marker);
}

void FAMOUS_BATTLE_SITE_MANAGER::clear() {
  while (markers.count() > 0) remove_at(markers.count() - 1);
}

bool FAMOUS_BATTLE_SITE_MANAGER::has_site_at(int32_t x, int32_t y) const {
  for (const BATTLE_SITE_MARKER* marker : markers) {
    if (marker->detail.x == x && marker->detail.y == y) return true;
  }
  return false;
}

void FAMOUS_BATTLE_SITE_MANAGER::load_model() {
  const int32_t options[5] = {BATTLE_SITE_MODEL_FLAGS, 0, 0, 0, 0};
  model = model_db_create_model(BATTLE_SITE_MODEL_FILE, options);
}

void FAMOUS_BATTLE_SITE_MANAGER::release_model() {
  model_db_destroy_model(model);
  model = nullptr;
}

void FAMOUS_BATTLE_SITE_MANAGER::draw() const {
  const WORLD* world = get_world();
  const STRATEGY_MAP* map = get_strategy_map();
  const float c = std::cos(MARKER_TILT);
  const float s = std::sin(MARKER_TILT);
  for (const BATTLE_SITE_MARKER* marker : markers) {
    const FAMOUS_BATTLE_DETAIL& detail = marker->detail;
    const GFX_VECTOR at =
        aerial_map_ground_height(static_cast<float>(detail.x) + 0.5f, static_cast<float>(detail.y) + 0.5f);
    if (campaign_view_sphere_outside(at, MARKER_VIEW_RADIUS)) continue;
    if (world != nullptr && world->fog_of_war_enabled() && map != nullptr &&
        map->get_player_visibility(detail.x, detail.y) < VISIBILITY_SEEN) {
      continue;
    }
    // Row vectors: scale, then the turn about x, then the move.
    const float transform[16] = {MARKER_SCALE,
                                 0.0f,
                                 0.0f,
                                 0.0f,  //
                                 0.0f,
                                 MARKER_SCALE * c,
                                 MARKER_SCALE * s,
                                 0.0f,
                                 0.0f,
                                 -MARKER_SCALE * s,
                                 MARKER_SCALE * c,
                                 0.0f,
                                 at.x,
                                 at.y,
                                 at.z,
                                 1.0f};
    queue_model_instance(model, transform);
  }
}

bool FAMOUS_BATTLE_SITE_MANAGER::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return true;
  bool written = save_write_position_marker(file);
  written = write_u32(file, markers.count()) && written;
  for (const BATTLE_SITE_MARKER* marker : markers) marker->detail.write(file);
  written = save_write_position_marker(file) && written;
  return written && !file.has_error();
}

bool FAMOUS_BATTLE_SITE_MANAGER::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("FAMOUS_BATTLE_SITE_MANAGER") != 1) return false;
  if (!save_check_position_marker(stream)) return false;
  uint32_t count = 0;
  // A detail takes at least 24 bytes (version 1, four empty texts): a count
  // that cannot fit in the stream is refused before any detail is read.
  if (!read_saved_count(stream, 0xFFFFFFFFu, 24, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    FAMOUS_BATTLE_DETAIL detail;
    if (!detail.read(stream)) return false;
    add_site(detail);
  }
  return save_check_position_marker(stream);
}
