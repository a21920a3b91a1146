#include "game/db/campaign/campaign_settlement.h"

#include <cmath>
#include <cstdio>

#include "game/battle/core/battle.h"
#include "game/battle/fortification/block_lines.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/expect_keyword.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t FORTIFICATION_RECORDS[6][4] = {
    {-1, 2, 2, 0}, {0, 0, 2, 0}, {1, 0, 2, 1}, {2, 0, 1, 1}, {3, 0, 1, 2}, {4, 1, 1, 2},
};
const char* const SPECIAL_CITIES[2] = {"Kesh", "Constantinople"};
const char* const SPECIAL_CITY_ERRORS[2] = {"we already have assigned kesh!",
                                            "we already have assigned constantinople!"};

void report_message(SCRIPT_READER& reader, const char* format, int32_t a, const char* text, int32_t b) {
  char message[DATA_ERROR_TEXT_SIZE];
  std::snprintf(message, sizeof(message), format, static_cast<int>(a), text, static_cast<int>(b));
  report_data_file_error(reader, message);
}

const char* region_settlement_name(const MAP_REGION* region) {
  return region ? region->settlement_name.text_or_empty() : "";
}

const char* settlement_name_of(const SETTLEMENT* settlement) {
  return settlement ? settlement->name.text_or_empty() : "";
}

int32_t coordinate(int32_t tile, float offset) {
  return (2 * tile + 1) * 100000 + static_cast<int32_t>(std::lround(static_cast<double>(offset) * 100.0));
}

// The keyword's line: the reader on its first value.
bool keyword_line(SCRIPT_READER& reader, const char* keyword) {
  if (!reader.is_keyword(keyword)) return false;
  reader.next_token();
  return true;
}

struct SETTLEMENT_VALUES {
  int32_t owner = FACTION_NONE;  // the faction whose section holds the block
  int32_t level = 0;
  bool capital = false;
  int32_t founding_faction = FACTION_NONE;
  int32_t x = 0, y = 0;
  MAP_REGION* region = nullptr;
  int32_t triumphs = 0;
  int32_t year_founded = 0;
  const int32_t* fortification = FORTIFICATION_RECORDS[0];
  int32_t population = 0;
  SETTLEMENT_BATTLE_POSITION battle_position;
  bool has_battle_position = false;
  const SETTLEMENT_PLAN_SET* plan = nullptr;
  int32_t creator = FACTION_NONE;
  float offset[2] = {0.0f, 0.0f};
};

// The map checks of a "tile" line; false after an error.
bool read_tile(SCRIPT_READER& reader, WORLD_MAP& map, const STRATEGY_MAP& strategy, bool strict,
               SETTLEMENT_VALUES& values) {
  values.x = reader.read_int();
  reader.next_token();
  values.y = reader.read_int();
  const int32_t region_number = map.region_index_at(values.x, values.y);
  values.region = map.region(region_number);
  if (!strict) {
    if (map.tile_inside(values.x, values.y)) return true;
    report_script_error(
        reader,
        "Script Error in %s, at line %i, column %i.\n\nYou have chosen an invalid tile(%d, %d) for "
        "the settlement of %s",
        values.x, values.y, region_settlement_name(values.region));
    return false;
  }
  if (region_number <= 0 || region_number >= static_cast<int32_t>(map.region_count)) {
    report_script_error(
        reader,
        "Script Error in %s, at line %i, column %i.\n\nYou have chosen an invalid region id for the "
        "settlement of %s",
        region_settlement_name(values.region));
    return false;
  }
  if (values.region->settlement) {
    report_script_error(
        reader,
        "Script Error in %s, at line %i, column %i.\n\nYou are trying to place %s(%d,%d) in this "
        "region(%d), but it already has a settlement(%s)",
        region_settlement_name(values.region), values.x, values.y, region_number,
        settlement_name_of(values.region->settlement));
    return false;
  }
  values.x = values.region->settlement_x;
  values.y = values.region->settlement_y;
  if (map.tile_inside(values.x, values.y) &&
      strategy.test_settlement_site(values.x, values.y, values.owner) == 12)
    return true;
  report_script_error(
      reader,
      "Script Error in %s, at line %i, column %i.\n\nYou have chosen an invalid tile(%d, %d) for the "
      "settlement of %s",
      values.x, values.y, region_settlement_name(values.region));
  return false;
}

// A "region" line; false after an error (an unknown region without a message).
bool read_region(SCRIPT_READER& reader, WORLD_MAP& map, const STRATEGY_MAP& strategy,
                 SETTLEMENT_VALUES& values) {
  const char* name = reader.read_word();
  values.region = map.find_region(name);
  if (!values.region) return false;
  if (values.region->settlement) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nYou are trying to place %s in this "
                        "region(%s), but it already has a settlement(%s)",
                        region_settlement_name(values.region), values.region->name.text_or_empty(),
                        settlement_name_of(values.region->settlement));
    return false;
  }
  values.x = values.region->settlement_x;
  values.y = values.region->settlement_y;
  if (!map.tile_inside(values.x, values.y) ||
      strategy.test_settlement_site(values.x, values.y, values.owner) != 12)
    report_script_error(
        reader,
        "Script Error in %s, at line %i, column %i.\n\nYou have chosen an invalid tile(%d, %d) for "
        "the settlement of %s.\nIt will mean not being able to reach this settlement and is a "
        "bug.\nFor now we'll ignore it.",
        values.x, values.y, region_settlement_name(values.region));
  return true;
}

bool read_fortification(SCRIPT_READER& reader, SETTLEMENT_VALUES& values) {
  const char* word = reader.read_word();
  static const char* const LEVELS[6] = {"none", "0", "1", "2", "3", "4"};
  int32_t found = -1;
  for (int32_t i = 0; i < 6; ++i) {
    if (word_equals(word, LEVELS[i])) found = i;
  }
  if (found < 0) {
    report_data_file_error_format(reader, "Expected a settlement fortification level, found %s", word,
                                  nullptr);
    return false;
  }
  values.fortification = FORTIFICATION_RECORDS[found];
  if (reader.next_token()) {
    HASHED_STRING culture(reader.read_word());
    if (!find_culture_by_id(culture, nullptr)) {
      report_data_file_error(reader, "Expected culture type");
      return false;
    }
  }
  return true;
}

void check_population(SCRIPT_READER& reader, SETTLEMENT_VALUES& values) {
  const int32_t maximum = SETTLEMENT_STATISTICS::maximum_population(values.level);
  const int32_t minimum = SETTLEMENT_STATISTICS::minimum_population(values.level);
  const char* level_name = settlement_level_name(values.level);
  if (values.population > maximum)
    report_message(reader, "Population of %d is too high for a %s - max is %d", values.population, level_name,
                   maximum);
  else if (values.population < minimum)
    report_message(reader, "Population of %d is too low for a %s - min is %d", values.population, level_name,
                   minimum);
  else
    return;
  values.population = minimum;
}

bool read_battle_position(SCRIPT_READER& reader, SETTLEMENT_VALUES& values) {
  float* coordinates[3] = {&values.battle_position.x, &values.battle_position.y, &values.battle_position.z};
  for (float* value : coordinates) {
    *value = static_cast<float>(script_text_to_double(reader.read_word()));
    reader.next_token();
  }
  values.battle_position.rotation = rotation_from_name(reader.read_word());
  reader.next_token();
  values.battle_position.value = reader.read_int();
  values.has_battle_position = true;
  return true;
}

// The lines before the first building or garrison; false after an error.
bool read_header(SCRIPT_READER& reader, WORLD_MAP& map, const STRATEGY_MAP& strategy, bool strict,
                 SETTLEMENT_VALUES& values) {
  if (!expect_block_open_line(reader) || !expect_keyword(reader, "level")) return false;
  reader.next_token();
  const char* level_name = reader.read_word();
  values.level = settlement_level_from_name(level_name);
  if (values.level < 0 || values.level > 5) {
    report_data_file_error_format(reader, "Expected a settlement level name, found %s", level_name, nullptr);
    return false;
  }
  values.capital = reader.next_token() && reader.is_keyword("capital");
  reader.next_line();
  if (keyword_line(reader, "founding_faction")) {
    values.founding_faction = faction_db().index_of(reader.read_field());
    reader.next_line();
  }
  if (keyword_line(reader, "tile")) {
    if (!read_tile(reader, map, strategy, strict, values)) return false;
  } else if (keyword_line(reader, "region")) {
    if (!read_region(reader, map, strategy, values)) return false;
  }
  reader.next_line();
  if (keyword_line(reader, "triumph")) {
    values.triumphs = reader.read_int();
    reader.next_line();
  }
  if (keyword_line(reader, "name")) {
    if (!strict && values.region) values.region->settlement_display_name = UNISTRING(reader.read_field());
    reader.next_line();
  }
  if (!expect_keyword(reader, "year_founded")) return false;
  reader.next_token();
  values.year_founded = reader.read_int();
  reader.next_line();
  if (keyword_line(reader, "fortification")) {
    if (!read_fortification(reader, values)) return false;
    reader.next_line();
  }
  if (!expect_keyword(reader, "population")) return false;
  reader.next_token();
  values.population = reader.read_int();
  check_population(reader, values);
  reader.next_line();
  if (reader.is_keyword("settlement_tax")) reader.next_line();
  if (keyword_line(reader, "battle_pos")) {
    read_battle_position(reader, values);
    reader.next_line();
  }
  if (!expect_keyword(reader, "plan_set")) return false;
  reader.next_token();
  const char* plan_name = reader.read_word();
  values.plan = SETTLEMENT_PLAN_DB::find_plan_set(HASHED_STRING(plan_name));
  if (!values.plan) {
    report_data_file_error_format(reader, "Plan set '%s' not found ", plan_name, nullptr);
    return false;
  }
  reader.next_line();
  while (!reader.is_keyword("building") && !reader.is_keyword("garrisoned_army") &&
         !at_closing_brace(reader)) {
    if (reader.cursor() >= reader.end()) {
      report_data_file_error_format(reader, "Expected %s, found %s", "}", "");
      return false;
    }
    if (keyword_line(reader, "faction_creator")) {
      const char* id = reader.read_field();
      values.creator = faction_db().index_of(id);
      if (values.creator == FACTION_NONE) {
        report_data_file_error_format(reader, "Expected faction type, found %s", id, nullptr);
        return false;
      }
    } else if (keyword_line(reader, "position_offset")) {
      values.offset[0] = static_cast<float>(script_text_to_double(reader.read_word()));
      reader.next_token();
      values.offset[1] = static_cast<float>(script_text_to_double(reader.read_word()));
    } else if (!reader.is_keyword("rand_seed")) {
      report_data_file_error_format(reader, "Unexpected header %s", reader.read_word(), nullptr);
      return false;
    }
    reader.next_line();
  }
  return true;
}

SETTLEMENT* build_settlement(WORLD& world, WORLD_MAP& map, STRATEGY_MAP& strategy, int32_t owning_faction,
                             bool strict, const SETTLEMENT_VALUES& values) {
  int32_t culture_faction = owning_faction;
  if (culture_faction == FACTION_NONE && values.region) culture_faction = values.region->rebel_faction;
  SETTLEMENT* settlement = new SETTLEMENT(values.plan, values.level, values.fortification, culture_faction);
  settlement->triumphs = values.triumphs;
  settlement->x = coordinate(values.x, values.offset[0]);
  settlement->y = coordinate(values.y, values.offset[1]);
  strategy.place_object(settlement, values.x, values.y);
  settlement->region = values.region ? values.region->index : -1;
  settlement->owner = owning_faction;
  settlement->population = values.population;
  if (values.region) {
    settlement->name.copy(values.region->settlement_name);
    settlement->display_name = values.region->settlement_display_name;
  }
  settlement->placed = true;
  settlement->founding_faction =
      values.founding_faction != FACTION_NONE ? values.founding_faction : culture_faction;
  settlement->year_founded = values.year_founded;
  if (values.has_battle_position) {
    settlement->battle_position = values.battle_position;
    settlement->has_battle_position = true;
  }
  if (strict) {
    strategy.flag_occupied(values.x, values.y);
    strategy.register_settlement_display(settlement);
  }
  world.settlements.add(settlement);
  // The region takes the settlement, and its owner the region.
  if (values.region) map.set_region_settlement(values.region->index, settlement);
  return settlement;
}

void register_special_city(SCRIPT_READER& reader, WORLD& world, SETTLEMENT* settlement) {
  for (int32_t i = 0; i < 2; ++i) {
    if (!settlement->name.equals_text(SPECIAL_CITIES[i])) continue;
    SETTLEMENT* recorded = i == 0 ? world.kesh_settlement() : world.constantinople_settlement();
    if (recorded != nullptr) report_data_file_error(reader, SPECIAL_CITY_ERRORS[i]);
    if (i == 0) {
      world.set_kesh_settlement(settlement);
    } else {
      world.set_constantinople_settlement(settlement);
    }
  }
}

bool read_garrison(SCRIPT_READER& reader, WORLD_MAP& map, SETTLEMENT* settlement) {
  if (!expect_block_open_line(reader)) return false;
  ARMY* army = new ARMY();
  army->faction = get_faction(settlement->get_owner());
  army->set_location_info(settlement, settlement->get_region());
  settlement->add_garrison(army);
  if (map.has_region(settlement->get_region())) map.add_army_to_region(army, settlement->get_region());
  while (keyword_line(reader, "unit")) {
    const char* type_name = reader.read_field();
    UNIT* unit = UNIT_DB::raise_unit(map.region(settlement->get_region()), unit_db().index_of(type_name),
                                      settlement->get_owner(), 0, -1);
    if (!unit) {
      report_data_file_error_format(reader, "Unknown unit type %s in the garrison army of %s", type_name,
                                    settlement->name.text_or_empty());
      return false;
    }
    if (!army->add_unit(unit, 0)) {
      HF_DELETE(unit);
      report_data_file_error_format(reader, "Too many units in the garrison army of %s",
                                    settlement->name.text_or_empty(), nullptr);
      return false;
    }
    reader.next_line();
  }
  if (army->unit_count == 0) {
    report_script_error(
        reader,
        "Script Error in %s, at line %i, column %i.\n\nmust add at least one unit to the garrison "
        "army of %s.",
        settlement->name.text_or_empty());
    return false;
  }
  return expect_block_close_line(reader);
}

bool read_contents(SCRIPT_READER& reader, WORLD_MAP& map, bool strict, SETTLEMENT* settlement) {
  bool building_read = false;
  while (!at_closing_brace(reader)) {
    if (reader.is_keyword("building")) {
      if (settlement->is_village())
        report_data_file_error(reader, "there should be no buildings in a village!");
      reader.next_line();
      BUILDING* building = building_db().read_settlement_building(settlement, reader, strict);
      if (!building) return false;
      if (!settlement->add_building(building)) delete building;
      building_read = true;
    } else if (reader.is_keyword("garrisoned_army")) {
      reader.next_line();
      if (!read_garrison(reader, map, settlement)) return false;
    } else if (reader.cursor() >= reader.end()) {
      report_data_file_error_format(reader, "Expected %s, found %s", "}", "");
      return false;
    } else {
      report_data_file_error_format(reader,
                                    building_read
                                        ? "Unexpected header %s, only buildings and garrisoned armies "
                                          "allowed after first building"
                                        : "Unexpected header %s",
                                    reader.read_word(), nullptr);
      return false;
    }
  }
  return expect_block_close_line(reader);
}

}  // namespace

SETTLEMENT* read_campaign_settlement(SCRIPT_READER& reader, int32_t owning_faction, bool strict) {
  WORLD* world = get_world();
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  if (!world || !map || !strategy || !reader.data()) return nullptr;
  SETTLEMENT_VALUES values;
  values.owner = owning_faction;
  if (!read_header(reader, *map, *strategy, strict, values)) return nullptr;
  SETTLEMENT* settlement = build_settlement(*world, *map, *strategy, owning_faction, strict, values);
  register_special_city(reader, *world, settlement);
  if (values.capital) {
    if (FACTION* faction = get_faction(owning_faction)) faction->set_capital(settlement);
  }
  if (!read_contents(reader, *map, strict, settlement)) return nullptr;
  if (settlement->name.is_empty()) {
    report_data_file_error(reader, "Trying to create a settlement with no name.  This isn't allowed!");
    return nullptr;
  }
  if (strict && !settlement->is_village()) {
    bool has_core = false;
    for (uint32_t i = 0; i < settlement->building_count(); ++i)
      has_core = has_core || settlement->get_at(i)->is_core();
    if (!has_core) {
      report_script_error(
          reader,
          "Script Error in %s, at line %i, column %i.\n\nSettlement(%s) in region(%s) has not been "
          "given a core building.  Any settlements above village level must have an appropriate "
          "core building!  This settlement is level %d, and should have a level %d core building.",
          settlement->name.text_or_empty(), values.region ? values.region->name.text_or_empty() : "",
          settlement->get_level(), settlement->get_level() - 1);
      return nullptr;
    }
  }
  return settlement;
}

SETTLEMENT* create_village(const SETTLEMENT_PLAN_SET* plan_set, int32_t value, const int32_t setup[4],
                           MAP_REGION* region) {
  (void)value;
  STRATEGY_MAP* strategy = get_strategy_map();
  if (!region || !strategy) return nullptr;
  const int32_t slave = faction_db().get_slave_index();
  SETTLEMENT* village = new SETTLEMENT(plan_set, 0, setup, slave);
  village->owner = slave;
  village->founding_faction = slave;
  village->population = SETTLEMENT_STATISTICS::minimum_population(0);
  village->name.copy(region->settlement_name);
  village->display_name = region->settlement_display_name;
  strategy->place_object(village, region->settlement_x, region->settlement_y);
  village->placed = true;
  return village;
}
