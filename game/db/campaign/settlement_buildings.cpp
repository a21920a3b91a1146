// Settlement buildings from the database: building blocks of the
// campaign description, creation of buildings, construction options.
#include <algorithm>
#include <cstdio>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/building_reader.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool region_allows_port(const SETTLEMENT* settlement) {
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = map ? map->region(settlement->get_region()) : nullptr;
  return region && region->port_allowed;
}

// The faction id at the cursor; false, reported, when no faction has it.
bool read_faction(SCRIPT_READER& reader, int32_t* faction) {
  const char* id = reader.read_word();
  int32_t index = faction_db().index_of(id);
  if (index == FACTION_NONE) {
    building_report(reader, "Expected faction type, found: '%s'", id);
    return false;
  }
  *faction = index;
  return true;
}

}  // namespace

bool BUILDING_DB::level_available(const BUILDING_TYPE& type, int32_t level, int32_t faction) {
  return level >= 0 && level < type.level_count && type.levels[level].available.contains(faction);
}

bool BUILDING_DB::read_settlement_plugin(SCRIPT_READER& reader, const BUILDING_TYPE& type, int32_t* plugin,
                                         int32_t* plugin_level, int32_t* creator) {
  reader.next_token();
  const char* plugin_name = reader.read_word();
  *plugin = -1;
  for (int32_t p = 0; p < type.plugin_count; ++p) {
    if (type.plugins[p].name.equals_text(plugin_name)) *plugin = p;
  }
  if (*plugin < 0) {
    building_report(reader,
                    "Building plugin id %s not found as a plugin of building type %s in building database",
                    plugin_name, type.name.text_or_empty());
    return false;
  }
  const BUILDING_PLUGIN& record = type.plugins[*plugin];
  reader.next_token();
  const char* level_name = reader.read_word();
  *plugin_level = -1;
  for (int32_t l = 0; l < record.level_count; ++l) {
    if (record.levels[l].name.equals_text(level_name)) *plugin_level = l;
  }
  if (*plugin_level < 0) {
    char message[DATA_ERROR_TEXT_SIZE];
    std::snprintf(message, sizeof(message),
                  "Building plugin level id %s not found as a level of plugin type %s in building type %s in "
                  "building database",
                  level_name, record.name.text_or_empty(), type.name.text_or_empty());
    report_data_file_error(reader, message);
    return false;
  }
  if (reader.next_token() && !read_faction(reader, creator)) return false;
  reader.next_line();
  return true;
}

BUILDING* BUILDING_DB::read_settlement_building(SETTLEMENT* settlement, SCRIPT_READER& reader,
                                                bool check_core_level) {
  if (!expect_brace_line(reader, "{") || !expect_word(reader, "type")) return nullptr;
  reader.next_token();
  const char* type_name = reader.read_word();
  int32_t type_index = -1;
  if (!find_type_by_name(type_name, &type_index)) {
    building_report(reader, "Building type %s not found in building database", type_name);
    return nullptr;
  }
  const BUILDING_TYPE& type = *type_at(type_index);
  reader.next_token();
  const char* level_name = reader.read_word();
  int32_t level = -1;
  for (int32_t l = 0; l < type.level_count; ++l) {
    if (type.levels[l].name.equals_text(level_name)) level = l;
  }
  if (level < 0) {
    building_report(reader, "Building level id %s not found as a level of type %s in building database",
                    level_name, type.name.text_or_empty());
    return nullptr;
  }
  reader.next_line();

  int32_t health = 100;
  int32_t creator = settlement->get_owner();
  int32_t plugin_levels[BUILDING_PLUGIN_MAXIMUM];
  int32_t plugin_creators[BUILDING_PLUGIN_MAXIMUM];
  std::fill(plugin_levels, plugin_levels + BUILDING_PLUGIN_MAXIMUM, 255);
  std::fill(plugin_creators, plugin_creators + BUILDING_PLUGIN_MAXIMUM, FACTION_NONE);
  float offset[2] = {0.0f, 0.0f};
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) {
      building_report(reader, "Expected '%s', found '%s'", "}", "");
      return nullptr;
    }
    if (reader.is_keyword("health")) {
      reader.next_token();
      health = reader.read_int();
      reader.next_line();
    } else if (reader.is_keyword("plugin")) {
      int32_t plugin = -1, plugin_level = -1, plugin_creator = creator;
      if (!read_settlement_plugin(reader, type, &plugin, &plugin_level, &plugin_creator)) return nullptr;
      plugin_levels[plugin] = plugin_level;
      plugin_creators[plugin] = plugin_creator;
    } else if (reader.is_keyword("position_offset")) {
      reader.next_token();
      offset[0] = static_cast<float>(script_text_to_double(reader.read_word()));
      reader.next_token();
      offset[1] = static_cast<float>(script_text_to_double(reader.read_word()));
      reader.next_line();
    } else if (reader.is_keyword("creator")) {
      reader.next_token();
      if (!read_faction(reader, &creator)) return nullptr;
      reader.next_line();
    } else {
      building_report(reader, "Unexpected: %s", reader.read_word());
      return nullptr;
    }
  }
  if (!expect_brace_line(reader, "}")) return nullptr;

  if (&type == port) {
    if (!region_allows_port(settlement)) {
      report_data_file_error(reader,
                             "Settlement specifies port, but this region is not allowed a port - can be "
                             "ignored,but port building will not be created for settlement!\n");
      return nullptr;
    }
    if (!settlement->create_port(std::min(level + 1, 3))) return nullptr;
  }
  if (check_core_level && !settlement->is_village() && &type == core && settlement->get_level() != level + 1)
    report_data_file_error(reader, "The core building level should be one less than the settlement level!\n");
  if (!level_available(type, level, creator)) {
    creator = FACTION_NONE;
    for (uint32_t f = 0; f < faction_db().count(); ++f) {
      if (level_available(type, level, static_cast<int32_t>(f))) {
        creator = static_cast<int32_t>(f);
        break;
      }
    }
    if (creator == FACTION_NONE) {
      building_report(
          reader, "WARNING: building type %s cannot be built by any faction - probably a bad tech tree bug!",
          type.name.text_or_empty());
      return nullptr;
    }
  }
  return create_building_from_block(settlement, type, level, health, plugin_levels, plugin_creators, offset,
                                   creator);
}

BUILDING* BUILDING_DB::create_building_from_block(SETTLEMENT* settlement, const BUILDING_TYPE& type,
                                                 int32_t level, int32_t health,
                                                 const int32_t plugin_levels[BUILDING_PLUGIN_MAXIMUM],
                                                 const int32_t plugin_creators[BUILDING_PLUGIN_MAXIMUM],
                                                 const float offset[2], int32_t creator) {
  (void)offset;
  if (level < 0 || level >= type.level_count) {
    report_generic_data_error("Generic Error:\n\nBuilding level specified does not exist: level %d of %s\n",
                              static_cast<int>(level), type.name.text_or_empty());
    return nullptr;
  }
  for (int32_t p = 0; p < type.plugin_count; ++p) {
    if (plugin_levels[p] == 255) continue;
    if (plugin_levels[p] < 0 || plugin_levels[p] >= type.plugins[p].level_count) {
      report_generic_data_error(
          "Generic Error:\n\nPlugin level specified does not exist: level %d of %s in building %s\n",
          static_cast<int>(plugin_levels[p]), type.plugins[p].name.text_or_empty(),
          type.name.text_or_empty());
      return nullptr;
    }
  }
  BUILDING* building = new BUILDING(settlement, &type);
  building->set_level(level, creator);
  for (int32_t p = 0; p < type.plugin_count; ++p) {
    if (plugin_levels[p] != 255) building->set_plugin_level(p, plugin_levels[p], plugin_creators[p]);
  }
  building->health = health;
  return building;
}

BUILDING* BUILDING_DB::create_building(SETTLEMENT* settlement, const BUILDING_TYPE& type) {
  if (&type == port && !region_allows_port(settlement)) {
    report_generic_data_error(
        "Generic Error:\n\n%s",
        "Port building constructed for a region that is not allowed a port - not creating "
        "building!\n");
    return nullptr;
  }
  return new BUILDING(settlement, &type);
}

BUILDING* BUILDING_DB::create_building_for_load(SETTLEMENT* settlement, const char* type_name) {
  int32_t index = -1;
  if (!find_type_by_name(type_name, &index)) {
    report_generic_data_error("Generic Error:\n\nBuilding load failed as id '%s' not recognised...\n",
                              type_name);
    return nullptr;
  }
  return new BUILDING(settlement, type_at(index), true);
}

void BUILDING_DB::destroy_building(BUILDING* building) { delete building; }

void BUILDING_DB::add_construction_options(SETTLEMENT* settlement, std::vector<CONSTRUCTION_ITEM>& options,
                                           int32_t data, bool commit, bool relaxed) {
  const int32_t owner = settlement->get_owner();
  const BUILDING_TYPE* available[BUILDING_TYPE_MAXIMUM];
  const int32_t count = types_for_faction(owner, available, BUILDING_TYPE_MAXIMUM);
  const int32_t culture = settlement->get_culture();
  const int32_t culture_highest = culture >= 0 && static_cast<uint32_t>(culture) < culture_db().count()
                                      ? culture_db().culture(culture)->highest_level
                                      : -1;
  for (int32_t i = 0; i < count; ++i) {
    const BUILDING_TYPE& type = *available[i];
    if (settlement->has_type(type.index)) continue;
    if (&type == core) {
      const int32_t next = settlement->get_level() + 1;
      if (settlement->get_level() >= culture_highest || next > 5 ||
          settlement->get_population() < SETTLEMENT_STATISTICS::minimum_population(next))
        continue;
    }
    if (!relaxed && type.temple && settlement->has_temple()) continue;
    const BUILDING_LEVEL& first = type.levels[0];
    if (settlement->get_level() < first.settlement_min) continue;
    if (first.requirement && !first.requirement->evaluate(settlement)) continue;
    options.emplace_back(settlement, &type, 0, data);
    if (commit && settlement->accept_construction()) options.back().commit();
  }
}
