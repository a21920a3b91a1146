// The battle world: a campaign world of its own, built around one tile of the
// campaign map for a battle set up from the set-up's slots; and the battle's
// date, time of day and weather while the campaign owns a battle.
#include <algorithm>
#include <string>

#include "game/battle/core/battle.h"
#include "game/battle/core/battle_objectives_stand_in.h"
#include "game/battle/core/battle_stand_in.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/db/units/unit_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/models/scene_lighting_stand_in.h"
#include "game/util/step_trace.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t BATTLE_WORLD_KIND = 3;
// The value the battle is set up with for a battle world.
constexpr int32_t BATTLE_WORLD_SETUP_KIND = 2;
// Battle kinds: a field battle, a battle for a settlement or a siege.
constexpr int32_t FIELD_BATTLE = 2;
constexpr int32_t SETTLEMENT_BATTLE = 3;
// Settlement levels from this one up mean no settlement.
constexpr int32_t NO_SETTLEMENT_LEVEL = 6;
constexpr int32_t ALLIANCE_COUNT = 8;
constexpr int32_t GENERAL_AGE = 30;
// The day of the year a battle is fought on in summer and in winter.
constexpr int32_t SUMMER_BATTLE_DAY = 182;
constexpr int32_t WINTER_BATTLE_DAY = 46;
// Map units per tile, and half a tile.
constexpr int32_t MAP_UNITS_PER_TILE = 200000;
constexpr int32_t HALF_TILE_MAP_UNITS = 100000;
// A river or river source keeps a tile free of settlements; a ford spares
// its neighbours the mark, a road of level 2.
constexpr uint32_t MARK_ROAD_LEVEL = 2;

// River piece models 0..43 fall into four bands, each named by its first.
int32_t ground_band(int32_t code) {
  if (code <= 10) return 0;
  if (code <= 21) return 11;
  if (code <= 32) return 22;
  return 33;
}

void mark_tile(WORLD_MAP& map, int32_t x, int32_t y) {
  if (!map.tile_inside(x, y)) return;
  map.tile(x, y).road_level = MARK_ROAD_LEVEL;
}

// The slot's general's name replaces the drawn one: the first word is the
// forename, the rest the surname.
void rename_general(CHARACTER& character, const UNISTRING& name) {
  if (name.length() == 0 || character.record == nullptr) return;
  const std::string text = unistring_to_narrow(name);
  HASHED_STRING forename;
  HASHED_STRING surname;
  split_at_first_space(text.c_str(), forename, surname);
  character.record->set_names(forename.text_or_empty(), surname.text_or_empty(), character.record->name_type);
}

// The two sets of four AI bytes of an army outside the player's alliance,
// from the slot's values under the first settlement value v (negative:
// none): the first only for v = 2, the third and fourth for v above 1.
void copy_ai_values(ARMY& army, const int32_t values[4], int32_t v) {
  if (v < 0) return;
  const uint8_t bytes[4] = {static_cast<uint8_t>(v == 2 ? values[0] : 0), static_cast<uint8_t>(values[1]),
                            static_cast<uint8_t>(v > 1 ? values[2] : 0), static_cast<uint8_t>(v > 1 ? values[3] : 0)};
  for (auto& set : army.ai_values) std::copy(bytes, bytes + 4, set);
}

}  // namespace

bool battle_tile_takes_settlement(WORLD_MAP& map, int32_t x, int32_t y, bool settlement_named) {
  if (!map.tile_inside(x, y) || !map.has_grids()) return true;
  const TILE& tile = map.tile(x, y);
  if ((tile.river_source == 0 && tile.river == 0) || settlement_named) return true;
  if (tile.ford == 0) {
    const int32_t band = ground_band(tile.model_id);
    const bool across = band == 22 || band == 33;
    mark_tile(map, x, y);
    mark_tile(map, across ? x - 1 : x, across ? y : y - 1);
    mark_tile(map, across ? x + 1 : x, across ? y : y + 1);
  }
  return false;
}

bool WORLD::build_battle(const WORLD_SETUP& setup) {
  dev_console().reset_ai_switches();
  if (setup.is_battle == 0) return false;
  const BATTLE_WORLD_SETUP& battle_setup = setup.battle_world;

  // 1-3: the empty world, its switches and the campaign map.
  campaign_title = UNISTRING();
  clear();
  apply_setup_slots(setup.slots);
  fog_of_war = setup.fog_of_war;
  STRATEGY_MAP* strategy = get_strategy_map();
  if (strategy != nullptr) strategy->reset_state();
  rescale_units = 0;
  world_kind = BATTLE_WORLD_KIND;
  map_folder = MAP_IDENTITY(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"));
  // A map that cannot be built has reported why; the battle is then built
  // without one (no tile, region, settlement or climate of its own).
  WORLD_MAP* map = build_campaign_map() ? get_world_map() : nullptr;

  // A network battle's set-up comes from a peer: nothing is built on a tile
  // off the map or for a slot that names no faction or alliance.
  const int32_t tile_x = battle_setup.tile_x;
  const int32_t tile_y = battle_setup.tile_y;
  if (map != nullptr && !map->tile_inside(tile_x, tile_y)) {
    log_write("Battle world: the battle tile (%d, %d) is not on the campaign map\n", tile_x, tile_y);
    return false;
  }
  for (int32_t i = 0; i < WORLD_FACTION_SLOTS; ++i) {
    const WORLD_SETUP_SLOT& slot = setup.slots[i];
    if (slot.used == 0) continue;
    if (slot.faction < 0 || slot.faction >= WORLD_NO_FACTION || slot.alliance < 0 || slot.alliance >= ALLIANCE_COUNT) {
      log_write("Battle world: set-up slot %d names faction %d in alliance %d\n", i, slot.faction, slot.alliance);
      return false;
    }
  }

  // 4: the dates and the time of day.
  calendar.set_start_date(battle_setup.year, battle_setup.season);
  calendar.current_date.set(battle_setup.year, battle_setup.season);
  calendar.set_end_date(battle_setup.year + 1, battle_setup.season);
  const bool summer = calendar.summer_or_winter() == SEASON_SUMMER;
  calendar.set_battle_time(summer ? SUMMER_BATTLE_DAY : WINTER_BATTLE_DAY, battle_setup.hour);

  // 5: the settlement's level, faction and defences.
  int32_t level = battle_setup.settlement_level;
  int32_t settlement_faction = WORLD_NO_FACTION;
  int32_t settlement_values[4];
  std::copy(battle_setup.settlement_values, battle_setup.settlement_values + 4, settlement_values);
  if (level < NO_SETTLEMENT_LEVEL) {
    settlement_faction = battle_setup.settlement_faction;
    if (settlement_faction < 0 || settlement_faction >= WORLD_NO_FACTION) settlement_faction = 0;
    const int32_t culture = faction_db().culture_of(settlement_faction);
    if (culture >= 0 && static_cast<uint32_t>(culture) < culture_db().count())
      level = std::min(level, culture_db().culture(culture)->highest_level);
    if (building_db().defenses_type() != nullptr)
      settlement_values[0] =
          std::min(settlement_values[0], building_db().best_defenses_level(settlement_faction, level));
  }

  // 6: a faction, a general and an army of its units for each slot in use.
  FACTION_SET alliance_factions[ALLIANCE_COUNT];
  FACTION* home = nullptr;
  FACTION* first_met = nullptr;
  std::vector<ARMY*> armies;
  MAP_REGION* region = map != nullptr ? map->region_at(tile_x, tile_y) : nullptr;
  for (const WORLD_SETUP_SLOT& slot : setup.slots) {
    if (slot.used == 0) continue;
    alliance_factions[slot.alliance].add(slot.faction);
    FACTION* faction = add_faction(slot.faction);
    if (faction == nullptr) continue;
    if (first_met == nullptr) first_met = faction;
    if (home == nullptr && slot.alliance == battle_setup.player_alliance) home = faction;
    int32_t forename = -1;
    int32_t surname = -1;
    names_db().draw_name(slot.faction, true, &forename, &surname);
    CHARACTER* general = create_character(HASHED_STRING("general"), slot.faction, WORLD_NO_FACTION, GENERAL_AGE,
                                          forename, surname);
    if (general == nullptr) {
      log_write("Battle world: no general could be made for faction %d\n", slot.faction);
      continue;
    }
    faction->add_character(general);
    const BATTLE_WORLD_SLOT& slot_values = battle_setup.slots[&slot - setup.slots];
    rename_general(*general, slot_values.general_name);
    general->tile_x = tile_x;
    general->tile_y = tile_y;
    ARMY* army = HF_NEW(ARMY, general, false);
    general->set_army(army);
    if (region != nullptr) map->add_army_to_region(army, region->index);
    faction->add_army(army);
    army->set_battle_position(slot_values.position_x, slot_values.position_z, slot_values.heading);
    const BATTLE_SETUP& units = slot.army;
    for (int32_t u = 0; u < units.unit_count && u < BATTLE_SETUP_UNITS; ++u) {
      const BATTLE_SETUP_UNIT& record = units.units[u];
      if (record.unit_type < 0 || record.unit_type >= unit_db().get_count()) {
        log_write("Battle world: unit type %d of faction %d is not in the unit table\n", record.unit_type,
                  slot.faction);
        continue;
      }
      UNIT* unit = UNIT_DB::raise_unit(region, record.unit_type, slot.faction, record.experience & 0x0F, -1);
      if (unit == nullptr) continue;
      unit->experience = record.experience & 0x0Fu;
      unit->set_weapon_level(record.weapon & 0x07u);
      unit->set_armour_level(std::min<uint32_t>(record.armour, 3));
      unit->recalculate_experience();
      unit->update_armour_from_soldiers();
      unit->update_weapon_from_soldiers();
      if (!army->add_unit(unit, 0)) HF_DELETE(unit);
    }
    if (slot.alliance != battle_setup.player_alliance)
      copy_ai_values(*army, slot_values.ai_values, settlement_values[0]);
    armies.push_back(army);
  }
  if (home == nullptr) home = first_met;

  // 7
  const bool settlement_allowed =
      map != nullptr && battle_tile_takes_settlement(*map, tile_x, tile_y, battle_setup.settlement_name.length() != 0);

  // 8: the settlement and the battle around the tile.
  SETTLEMENT* settlement = nullptr;
  if (settlement_allowed && level < NO_SETTLEMENT_LEVEL) {
    settlement = new SETTLEMENT(SETTLEMENT_PLAN_DB::find_plan_set(HASHED_STRING("default_set")), level,
                                settlement_values, settlement_faction);
    settlement->x = tile_x * MAP_UNITS_PER_TILE + HALF_TILE_MAP_UNITS;
    settlement->y = tile_y * MAP_UNITS_PER_TILE + HALF_TILE_MAP_UNITS;
    if (battle_setup.settlement_name.length() != 0) settlement->display_name = battle_setup.settlement_name;
    if (region != nullptr) {
      settlement->region = region->index;
      map->set_region_settlement(region->index, settlement);
    }
  }
  const bool siege = settlement == nullptr && battle_setup.siege != 0;
  BATTLE* battle = get_battle();
  if (battle != nullptr)
    battle->setup(tile_x, tile_y, BATTLE_WORLD_SETUP_KIND, settlement != nullptr || siege ? SETTLEMENT_BATTLE : FIELD_BATTLE,
                  battle->is_night(), settlement, siege);

  // 9: the battle's length and weather.
  calendar.set_battle_duration(battle_setup.length_hours);
  weather.battle_weather_type = battle_setup.weather_type;
  weather.generate(map != nullptr ? map->climate_at(tile_x, tile_y) : 0, calendar.summer_or_winter(),
                   calendar.current_time.hour);

  // 10: the settlement goes to the home faction; a siege without one is
  // described from the home faction's first army.
  if (settlement != nullptr) {
    if (home != nullptr) {
      settlement->owner = home->index;
      home->settlements.push_back(settlement);
    }
    if (strategy != nullptr) strategy->place_object(settlement, tile_x, tile_y);
    settlement->placed = true;
    settlements.add(settlement);
  } else if (siege && battle != nullptr) {
    ARMY* first_army = home != nullptr && !home->armies.empty() ? home->armies.front() : nullptr;
    battle->set_siege_description(first_army, battle_setup.settlement_faction, settlement_values);
  }
  if (battle == nullptr) {
    built = 1;
    return true;
  }

  // 11: the alliances, the home faction and the armies.
  const bool contested = settlement != nullptr || siege;
  int32_t battle_alliance[ALLIANCE_COUNT];
  for (int32_t a = 0; a < ALLIANCE_COUNT; ++a) {
    battle_alliance[a] = -1;
    if (alliance_factions[a].bits == 0) continue;
    battle_alliance[a] =
        battle->add_alliance(alliance_factions[a], BATTLE_ALLIANCE_FLAGS(), false, a == battle_setup.player_alliance);
    if (contested) battle->set_alliance_siege_settings(battle_alliance[a]);
  }
  if (home != nullptr) battle->set_home_faction(home->index);
  for (ARMY* army : armies) battle->add_army(army);

  // 12: the objectives, or a battle decided at its time limit.
  if (contested || battle_setup.objective_mode == 0) {
    for (int32_t a = 0; a < ALLIANCE_COUNT; ++a) {
      if (battle_alliance[a] < 0) continue;
      BATTLE_OBJECTIVES objectives;
      objectives.add(BATTLE_OBJECTIVE::destroy_or_rout_enemy(battle_alliance[a]));
      if (contested && a != battle_setup.player_alliance)
        objectives.add(BATTLE_OBJECTIVE::capture_major_settlement(battle_alliance[a]));
      battle->add_objectives(battle_alliance[a], objectives);
    }
  } else if (battle_setup.objective_mode == 1) {
    battle->set_decided_at_time_limit();
  }

  // 13
  built = 1;
  return true;
}

bool WORLD::apply_battle_date() {
  if (battle_date_pending == 0) return false;
  saved_year = calendar.current_date.year;
  saved_season = calendar.current_date.season;
  if (!weather.set_explicit(battle_hour, battle_day_type.text(), battle_weather_event.text())) return false;
  calendar.latitude = battle_latitude;
  const int32_t season = CALENDER::season_of_day(battle_day_of_year);
  calendar.current_date.season = season;
  calendar.set_battle_time(CALENDER::day_in_season(battle_day_of_year, season), battle_hour);
  calendar.update_time_of_day();
  get_lighting().battle_date = 1;
  return true;
}

void WORLD::restore_campaign_date() {
  if (battle_date_pending == 0) return;
  calendar.current_date.set(saved_year, saved_season);
  battle_date_pending = 0;
}

void WORLD::battle_tick(bool view_only) {
  step_trace_note("WORLD::battle_tick");
  ++battle_steps;
  if (view_only) ++view_only_steps;
  BATTLE* battle = get_battle();
  if (battle_date_pending == 0 && battle != nullptr && battle->phase > 4) {
    calendar.update_time_of_day();
    weather.update(calendar.current_time.hour);
  }
  weather.update_wind(battle_clock_seconds());
  if (battle != nullptr) battle->tick(view_only);
}

void WORLD::battle_update() {
  step_trace_note("WORLD::battle_update");
  ++battle_updates;
  if (BATTLE* battle = get_battle()) battle->update();
}

bool WORLD::load_battle_script(const UNISTRING& battle_name) {
  BATTLE* battle = get_battle();
  if (battle != nullptr) battle->script_name = battle_name;
  UNISTRING path;
  MAP_IDENTITY(UNISTRING("imperial_campaign"), true, battle_name).world_maps_path(path);
  path.append_text("/descr_battle.txt");
  SCRIPT_READER reader(path);
  if (reader.data() == nullptr) return false;
  // The battle section follows the second line that begins "battle".
  if (reader.at_line_end()) reader.next_line();
  for (int32_t seen = 0; seen < 2;) {
    if (reader.is_keyword("battle") && ++seen == 2) break;
    if (!reader.next_line()) return false;
  }
  if (!read_battle_setup(reader, 3, nullptr)) return false;
  if (battle != nullptr) {
    const BATTLE_SETUP_ALLIANCE* first = battle->get_alliance(0);
    const BATTLE_SETUP_ALLIANCE* second = battle->get_alliance(1);
    if (first != nullptr && second != nullptr && !first->entries.empty() && !second->entries.empty()) {
      first->entries.front().army->battle_enemy = second->entries.front().army;
      second->entries.front().army->battle_enemy = first->entries.front().army;
    }
    battle->rebuild_alliances();
  }
  if (NETWORK_MANAGER* network = get_network_manager()) network->update_client_alliances();
  if (STRATEGY_MAP* strategy = get_strategy_map()) strategy->start_pending_engagement();
  return true;
}
