// The map placements of a description script: landmarks, resources,
// villages, ports, sieges and region blocks.
//
// Positions are tiles read as signed integers and compared unsigned, so a
// negative coordinate lies off the map. Errors go through the data-error
// report; a failed step answers false at once and fails the description.
#include <cstdint>
#include <string>

#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/campaign_settlement.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

// The class of the slave resources (REGION_RESOURCE_CLASS "slaves").
constexpr int32_t SLAVES_RESOURCE_CLASS = 9;
// What the settlement site test answers for a usable site.
constexpr int32_t SETTLEMENT_SITE_USABLE = 12;
// The set-up values of a village: fortification none.
constexpr int32_t VILLAGE_SETUP[4] = {-1, 2, 2, 0};
// Road levels run 0..4; a line outside them is ignored.
constexpr int32_t ROAD_LEVEL_MAXIMUM = 4;

bool on_map(const WORLD_MAP& map, int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) < static_cast<uint32_t>(map.width) &&
         static_cast<uint32_t>(y) < static_cast<uint32_t>(map.height);
}

// "x y" after the keyword's word: the reader moves past both numbers.
void read_tile(SCRIPT_READER& reader, int32_t& x, int32_t& y) {
  reader.next_token();
  x = reader.read_int();
  reader.next_token();
  y = reader.read_int();
  reader.next_token();
}

// "<name> x y" after the keyword's word: the name; the reader stays on y.
const char* read_named_tile(SCRIPT_READER& reader, int32_t& x, int32_t& y) {
  reader.next_token();
  const char* name = reader.read_word_and_advance();
  x = reader.read_int();
  reader.next_token();
  y = reader.read_int();
  return name;
}

}  // namespace

bool WORLD::read_landmarks_and_resources(SCRIPT_READER& reader) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  if (!map || !strategy) return true;
  while (reader.is_keyword("landmark")) {
    int32_t x = 0;
    int32_t y = 0;
    const char* name = read_named_tile(reader, x, y);
    if (!on_map(*map, x, y) || strategy->tile_blocked_for(x, y)) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\n"
                          "landmark %s positioned on an invalid tile and has been ignored.",
                          name);
    } else if (LANDMARK* landmark = landmark_db().create_landmark(HASHED_STRING(name))) {
      strategy->place_object(landmark, x, y);
      get_landmark_manager()->add(landmark);
    }
    reader.next_line();
  }
  while (reader.is_keyword("resource")) {
    int32_t x = 0;
    int32_t y = 0;
    const char* name = read_named_tile(reader, x, y);
    RESOURCE_MANAGER* resources = get_resource_manager();
    if (!on_map(*map, x, y)) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\n"
                          "resource %s positioned on %i,%i which is an invalid tile.\n",
                          name, x, y);
    } else if (resources) {
      if (RESOURCE* resource = resource_db().create_resource_by_name(HASHED_STRING(name), -1)) {
        strategy->place_object(resource, x, y);
        resources->add(resource);
      }
    }
    reader.next_line();
  }
  // Slaves are not traded from land regions at a campaign's start.
  if (world_kind == 2) {
    for (MAP_REGION& region : map->used_regions()) {
      if (region.is_sea) continue;
      for (STRATEGY_MAP_OBJECT* object : region.objects) {
        RESOURCE* resource = dynamic_cast<RESOURCE*>(object);
        if (resource && resource->type_id() == SLAVES_RESOURCE_CLASS) resource->active = false;
      }
    }
  }
  return true;
}

bool WORLD::settle_regions(SCRIPT_READER& reader, std::vector<ARMY*>& sieging_armies) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  if (!map || !strategy) return false;
  const SETTLEMENT_PLAN_SET* plan_set = SETTLEMENT_PLAN_DB::choose_plan_set(SETTLEMENT_PLAN_KEY{0, 0}, nullptr);
  const int32_t slave = faction_db().get_slave_index();
  for (int32_t index = 0; index < static_cast<int32_t>(map->region_count); ++index) {
    if (map->is_sea_region(index)) continue;
    MAP_REGION* region = map->region(index);
    if (!region->settlement) {
      const int32_t x = region->settlement_x;
      const int32_t y = region->settlement_y;
      if (!on_map(*map, x, y) || strategy->test_settlement_site(x, y, slave) != SETTLEMENT_SITE_USABLE) {
        report_script_error(reader,
                            "Script Error in %s, at line %i, column %i.\n\n"
                            "You have chosen an invalid tile(%d, %d) for the settlement of %s",
                            x, y, region->settlement_name.text_or_empty());
        return false;
      }
      SETTLEMENT* village = create_village(plan_set, 0, VILLAGE_SETUP, region);
      if (!village) {
        report_data_file_error(reader, "could not create a valid settlement.");
        return false;
      }
      settlements.add(village);
      village->init_garrison();
      village->set_region(region, x, y);
      map->set_region_settlement(region, village);
      if (!village->has_garrison_army()) village->set_rebel_garrison(region->rebel_garrison);
      if (FACTION* owner = get_faction(slave)) owner->settlements.push_back(village);
    }
    SETTLEMENT* settlement = region->settlement;
    if (region->port_site && !settlement->port && !settlement->create_port(1)) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\n"
                          "could not create a valid port at(%d, %d), in region(%d).",
                          region->port_x, region->port_y, index);
      return false;
    }
    // The world lists every port (its settlement owns it) for its saves.
    if (settlement->port) ports.push_back(settlement->port);
    settlement->refresh();
  }
  // The sieges, the last army marked first; each leaves the list once
  // handled.
  while (!sieging_armies.empty()) {
    ARMY* army = sieging_armies.back();
    CHARACTER* general = army->get_general();
    const MAP_REGION* region = general ? map->region_at(general->tile_x, general->tile_y) : nullptr;
    SETTLEMENT* target = region ? region->settlement : nullptr;
    if (!target) {
      report_data_file_error(reader, "Trying to flag a general as sieging an non-existant settlement");
      return false;
    }
    if (target->get_owner() == army->get_faction_id()) {
      const std::string general_name = general->record ? general->record->full_name() : std::string();
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\n"
                          "The army commanded by %s has been specified to siege the settlement of %s which "
                          "belongs to their own faction",
                          general_name.c_str(), target->name.text_or_empty());
      return false;
    }
    general->begin_siege(target);
    sieging_armies.pop_back();
  }
  strategy->refresh_sundry_markers();
  for (MAP_REGION& region : map->used_regions()) region.update_hostile_strength();
  for (int32_t index = 0; index < WORLD_FACTION_SLOTS; ++index) {
    FACTION* faction = faction_by_index[index];
    if (!faction) continue;
    for (CHARACTER* character : faction->characters) character->register_on_tile();
  }
  return true;
}

bool WORLD::read_region_sections(SCRIPT_READER& reader) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  if (!map || !strategy) return false;
  while (reader.is_keyword("region")) {
    reader.next_token();
    const char* name = reader.read_field();
    MAP_REGION* region = map->find_region(name);
    const int32_t index = map->find_region_index(name);
    if (!region) return true;
    if (!region->settlement) {
      report_script_error(
          reader, "Script Error in %s, at line %i, column %i.\n\nCannot find settlement in region(%d)",
          index);
      return false;
    }
    reader.next_line();
    if (reader.is_keyword("road_level")) {
      reader.next_token();
      const int32_t level = reader.read_int();
      if (level >= 0 && level <= ROAD_LEVEL_MAXIMUM) strategy->set_road_level(index, level);
      reader.next_line();
    }
    if (reader.is_keyword("farming_level")) {
      reader.next_token();
      region->set_farming_level(reader.read_int());
      reader.next_line();
    }
    if (reader.is_keyword("famine_threat")) {
      reader.next_token();
      region->set_famine_threat(reader.read_int());
      reader.next_line();
    }
    for (;;) {
      const bool is_fort = reader.is_keyword("fort");
      if (!is_fort && !reader.is_keyword("watchtower")) break;
      const char* invalid_tile =
          is_fort ? "fort positioned on an invalid tile." : "watchtower positioned on an invalid tile.";
      int32_t x = 0;
      int32_t y = 0;
      read_tile(reader, x, y);
      if (!on_map(*map, x, y)) {
        report_data_file_error(reader, invalid_tile);
        return false;
      }
      const MAP_REGION* tile_region = map->region_at(x, y);
      if (tile_region != region) {
        report_script_error(reader,
                            "Script Error in %s, at line %i, column %i.\n\n"
                            "region %s(%d:%d) does not match up to region name(%s)",
                            tile_region ? tile_region->name.text_or_empty() : "", x, y,
                            region->name.text_or_empty());
        return false;
      }
      SETTLEMENT* settlement = region->settlement;
      const int32_t owner = settlement->get_owner();
      FORT* fort = nullptr;
      WATCHTOWER* watchtower = nullptr;
      if (is_fort) {
        if (!strategy->can_build_fort_at(x, y, owner)) {
          report_data_file_error(reader, invalid_tile);
          return false;
        }
        fort = create_fort(owner, settlement, settlement->get_culture());
        if (!fort) {
          report_script_error(reader,
                              "Script Error in %s, at line %i, column %i.\n\n"
                              "could not create a valid fort at script line %i.",
                              reader.line());
          return false;
        }
        strategy->place_object(fort, x, y);
        strategy->flag_occupied(x, y);
        forts.push_back(fort);
        fort->init_garrison();
      } else {
        if (!strategy->can_build_watchtower_at(x, y, owner)) {
          report_data_file_error(reader, invalid_tile);
          return false;
        }
        watchtower = create_watchtower(settlement);
        if (!watchtower) {
          report_script_error(reader,
                              "Script Error in %s, at line %i, column %i.\n\n"
                              "could not create a valid watchtower at script line %i.",
                              reader.line());
          return false;
        }
        strategy->place_object(watchtower, x, y);
        watchtowers.push_back(watchtower);
      }
      if (reader.is_keyword("faction")) {
        reader.next_token();
        const char* faction_name = reader.read_field();
        const int32_t faction = faction_index_from_name(faction_name);
        if (faction == WORLD_NO_FACTION) {
          report_data_file_error_format(reader, "unknown identifier %s when faction name expected.\n",
                                        faction_name, nullptr);
          return false;
        }
        if (!game_faction_set.contains(faction)) {
          report_data_file_error_format(reader,
                                        "Faction %s not listed in playable/nonplayable header section.\n",
                                        faction_name, nullptr);
          return false;
        }
        if (faction != owner) {
          if (fort) fort->change_owner(faction);
          if (watchtower) watchtower->change_owner(faction);
        }
      }
      if (watchtower) watchtower->refresh();
      reader.next_line();
    }
  }
  return true;
}
