#include "game/db/campaign/religion.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/legions.h"
#include "game/campaign/world/world.h"
#include "game/util/step_trace.h"

#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map_stand_in.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/util/text/version_registry.h"
#include "game/util/text/byte_form.h"

bool WORLD::setup_from_game(const WORLD_SETUP& setup) {
  constexpr int32_t SLOT_COUNT = 21;
  FACTION_SET used;
  for (const WORLD_SETUP_SLOT& slot : setup.slots) {
    if (slot.used != 0) used.add(slot.faction);
  }
  if (front_end_flags.campaign_mode != 1) {
    for (const WORLD_SETUP_SLOT& slot : setup.slots) {
      if (slot.used != 0 && slot.human != 0 && !setup.playable_factions.contains(slot.faction)) return false;
    }
    if (setup.is_network_battle == 0) {
      // Every playable faction needs a used slot.
      for (int32_t faction = 0; faction < SLOT_COUNT; ++faction) {
        if (setup.playable_factions.contains(faction) && !used.contains(faction)) return false;
      }
    }
  }
  random.seed(setup.seed);
  factions = used.bits;
  // A new game hands out the portraits from the start of each shuffled list.
  reset_portrait_lists();
  return true;
}

void WORLD::prepare_battle() { prepared = 1; }

void WORLD::start_battle() {
  step_trace_note("WORLD::start_battle");
  ++battle_starts;
}

void WORLD::battle_step(bool view_only) {
  step_trace_note("WORLD::battle_step");
  ++battle_steps;
  if (view_only) ++view_only_steps;
}

void WORLD::run_battle_update() {
  step_trace_note("WORLD::run_battle_update");
  ++battle_updates;
  if (BATTLE* battle = get_battle()) battle->update();
}

void WORLD::end_battle() {
  step_trace_note("WORLD::end_battle");
  ++battle_ends;
}

void WEATHER::generate(int32_t climate, int32_t, int32_t) {
  step_trace_note("WEATHER::generate");
  ++generated;
  generated_climate = climate;
}

void WEATHER::battle_pass() { step_trace_note("WEATHER::battle_pass"); }

void CALENDER::update_time_of_day() {
  step_trace_note("CALENDER::update_time_of_day");
  ++time_of_day_updates;
}

void WORLD::prepare_campaign() { prepared = 2; }

void WORLD::clear() {
  const uint32_t cleared = clears + 1;
  const uint32_t loads = after_loads;
  mercenary_pools.clear();
  legion_registry_clear();
  set_up_factions(0);
  *this = WORLD();
  clears = cleared;
  after_loads = loads;
}

void WORLD::release_game() { prepared = 0; }

float WORLD::game_speed() const {
  const BATTLE* battle = get_battle();
  if (BATTLE::is_running()) return battle->time_scale;
  const bool mode_4 = battle != nullptr && battle->mode == 4;
  if (!mode_4 && speed_up != 0 && speed_limited == 0) {
    return static_cast<float>(player_preferences.campaign_map_game_speed);
  }
  return 1.0f;
}

bool WORLD::is_game_paused() const {
  const BATTLE* battle = get_battle();
  if (BATTLE::is_running()) return battle->paused != 0;
  if (battle != nullptr && battle->mode == 4) return false;
  return paused != 0;
}

bool WORLD::write(OUTPUT_FILE& file) const {
  save_write_position_marker(file);
  write_u32(file, random.state);
  write_u32(file, static_cast<uint32_t>(calendar.season));
  write_u32(file, static_cast<uint32_t>(calendar.year));
  write_u32(file, turns);
  write_u32(file, weather.day_type);
  write_u32(file, weather.precipitation);
  write_u32(file, weather.wind);
  write_u32(file, factions);
  religion_tally_write(file);
  write_portrait_sets(file);
  mercenary_pools.write(file);
  legion_registry_write(file);
  save_write_position_marker(file);
  return !file.has_error();
}

bool WORLD::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("WORLD") < 0) return false;
  uint32_t season, year;
  if (!save_check_position_marker(stream)) return false;
  if (!(read_u32(stream, random.state) && read_u32(stream, season) && read_u32(stream, year) &&
        read_u32(stream, turns) && read_u32(stream, weather.day_type) &&
        read_u32(stream, weather.precipitation) && read_u32(stream, weather.wind) &&
        read_u32(stream, factions))) {
    return false;
  }
  const VERSION_REGISTRY& versions = VERSION_REGISTRY::instance();
  if (!religion_tally_read(stream, versions.saved_version("RELIGION_VERSION"))) return false;
  if (!read_portrait_sets(stream, versions.saved_version("CHARACTER_DB"))) return false;
  const int32_t mercenary_version = versions.saved_version("MERCENARY_DESCRIPTION");
  if (!mercenary_pools.read(stream, mercenary_version < 0 ? 0 : mercenary_version)) return false;
  // The map's regions come back first, making their legions with count 0.
  if (WORLD_MAP* map = get_world_map()) map->link_region_legions();
  if (!legion_registry_read(stream, versions.saved_version("LEGION_DESCRIPTION"))) return false;
  mercenary_pools.relink_regions();
  if (season > 3) return false;
  calendar.season = static_cast<int32_t>(season);
  calendar.year = static_cast<int32_t>(year);
  return save_check_position_marker(stream);
}

void WORLD::after_load() { ++after_loads; }
