#include "game/db/campaign/culture_db.h"

#include <cstdio>
#include <cstring>

#include "game/battle/fortification/block_lines.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/expect_keyword.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"

namespace {

const char* const AGENT_NAMES[CULTURE_AGENT_COUNT] = {"spy", "assassin", "diplomat", "admiral"};
constexpr int32_t AGENT_STRAT_TEXTS[CULTURE_AGENT_COUNT] = {39, 40, 41, 42};
constexpr int32_t AGENT_SHARED_TEXTS[CULTURE_AGENT_COUNT] = {132, 133, 134, 135};

// The field after the keyword at the cursor: the model name, and an aerial
// base name when a second field follows.
void read_model_line(SCRIPT_READER& reader, CULTURE_MODEL& model) {
  reader.next_token();
  model.name.assign(reader.read_field());
  model.aerial_base = -1;
  if (reader.next_field()) model.aerial_base = aerial_base_index(reader.read_field());
  reader.next_line();
}

void set_picture(HASHED_STRING& target, const char* path, const char* fallback) {
  target.assign(file_exists(path) ? path : fallback);
}

bool read_level_block(SCRIPT_READER& reader, CULTURE& culture) {
  if (!expect_block_open_line(reader)) return false;
  while (!at_closing_brace(reader)) {
    if (reader.cursor() >= reader.end()) {
      report_data_file_error_format(reader, "Expected %s, found %s", "}", "");
      return false;
    }
    const char* name = reader.read_word();
    int32_t level = settlement_level_from_name(name);
    if (level < 0 || level >= CULTURE_LEVEL_COUNT) {
      report_data_file_error_format(reader, "Expected a settlement level, found %s", name, nullptr);
      return false;
    }
    reader.next_line();
    if (!expect_block_open_line(reader)) return false;
    CULTURE_SETTLEMENT_LEVEL& record = culture.levels[level];
    if (!expect_keyword(reader, "normal")) return false;
    read_model_line(reader, record.model);
    record.wall_count = 0;
    while (reader.is_keyword("wall")) {
      if (record.wall_count == CULTURE_WALL_MAXIMUM) {
        char message[96];
        std::snprintf(message, sizeof(message), "Exceeded maximum of %d walls for a settlement level",
                      CULTURE_WALL_MAXIMUM);
        report_data_file_error(reader, message);
        return false;
      }
      read_model_line(reader, record.walls[record.wall_count++]);
    }
    if (!expect_keyword(reader, "card")) return false;
    reader.next_line();
    if (!expect_block_close_line(reader)) return false;
    if (level > culture.highest_level) culture.highest_level = level;
  }
  return expect_block_close_line(reader);
}

bool read_ports(SCRIPT_READER& reader, CULTURE& culture) {
  int32_t pairs = 0;
  while (reader.is_keyword("port_land")) {
    if (pairs == CULTURE_PORT_LEVELS) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\nScript requires %d port_land and port_sea "
                          "definitions for each culture, only found %d",
                          CULTURE_PORT_LEVELS, pairs + 1);
      return false;
    }
    read_model_line(reader, culture.port_land[pairs]);
    if (!reader.is_keyword("port_sea")) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\nScript requires %d port_land and port_sea "
                          "definitions for each culture, failed to find port_sea %d",
                          CULTURE_PORT_LEVELS, pairs);
      return false;
    }
    read_model_line(reader, culture.port_sea[pairs]);
    ++pairs;
  }
  if (pairs < CULTURE_PORT_LEVELS) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nScript requires %d port_land and port_sea "
                        "definitions for each culture, only found %d",
                        CULTURE_PORT_LEVELS, pairs);
    return false;
  }
  return true;
}

bool read_cost(SCRIPT_READER& reader, const char* keyword, int32_t& cost) {
  if (!reader.is_keyword(keyword)) return true;
  reader.next_token();
  cost = reader.read_int();
  reader.next_line();
  return true;
}

bool read_agent(SCRIPT_READER& reader, int32_t type, CULTURE_AGENT& agent) {
  if (!reader.is_keyword(AGENT_NAMES[type])) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nExpected %s", AGENT_NAMES[type]);
    return false;
  }
  reader.next_token();
  for (HASHED_STRING& word : agent.words) {
    word.assign(reader.read_word());
    reader.next_token();
  }
  agent.recruit_cost = static_cast<int16_t>(reader.read_int());
  reader.next_token();
  agent.recruit_turns = static_cast<int8_t>(reader.read_int());
  reader.next_token();
  agent.upkeep = static_cast<int16_t>(reader.read_int());
  agent.strat_text = AGENT_STRAT_TEXTS[type];
  agent.shared_text = AGENT_SHARED_TEXTS[type];
  reader.next_line();
  return true;
}

const CULTURE* culture_of_faction(int32_t faction) {
  int32_t index = faction_db().culture_of(faction);
  if (index < 0 || static_cast<uint32_t>(index) >= culture_db().count()) return nullptr;
  return culture_db().culture(index);
}

}  // namespace

CULTURE_DB& culture_db() {
  static CULTURE_DB database;
  return database;
}

bool at_closing_brace(const SCRIPT_READER& reader) { return reader.is_keyword("}"); }

bool CULTURE_DB::read_culture(SCRIPT_READER& reader, CULTURE& culture) {
  reader.next_token();
  culture.name.assign(reader.read_field());
  reader.next_line();
  if (reader.is_keyword("portrait_mapping")) {
    reader.next_token();
    culture.portrait_mapping.assign(reader.read_field());
    reader.next_line();
  }
  if (reader.is_keyword("rebel_standard_index")) {
    reader.next_token();
    culture.rebel_standard_index = reader.read_card32();
    reader.next_line();
  }
  if (!read_level_block(reader, culture)) return false;
  char path[256];
  for (int32_t level = 0; level < CULTURE_LEVEL_COUNT; ++level) {
    std::snprintf(path, sizeof(path), "data/ui/%s/cities/%s_%s.tga", culture.name.text_or_empty(),
                  culture.name.text_or_empty(), settlement_level_name(level));
    set_picture(culture.levels[level].card, path, "data/ui/generic/generic_city.tga");
  }
  if (reader.is_keyword("fort")) {
    read_model_line(reader, culture.fort);
    std::snprintf(path, sizeof(path), "data/ui/%s/cities/%s_fort.tga", culture.name.text_or_empty(),
                  culture.name.text_or_empty());
    set_picture(culture.fort_card, path, "data/ui/generic/generic_fort.tga");
  }
  read_cost(reader, "fort_cost", culture.fort_cost);
  if (reader.is_keyword("fort_wall")) read_model_line(reader, culture.fort_wall);
  if (reader.is_keyword("fishing_village")) read_model_line(reader, culture.fishing_village);
  if (!read_ports(reader, culture)) return false;
  if (reader.is_keyword("watchtower")) read_model_line(reader, culture.watchtower);
  read_cost(reader, "watchtower_cost", culture.watchtower_cost);
  for (int32_t type = 0; type < CULTURE_AGENT_COUNT; ++type) {
    if (!read_agent(reader, type, culture.agents[type])) return false;
  }
  return true;
}

bool CULTURE_DB::load(SCRIPT_READER& reader) {
  unload();
  if (!reader.data()) return false;
  if (!expect_keyword(reader, "symbol")) return false;
  reader.next_token();
  symbol.assign(reader.read_field());
  reader.next_line();
  if (!expect_keyword(reader, "siege")) return false;
  reader.next_token();
  siege.assign(reader.read_field());
  reader.next_line();
  if (!reader.is_keyword("blockade")) return false;
  reader.next_token();
  blockade.assign(reader.read_field());
  reader.next_line();
  while (reader.cursor() < reader.end() && reader.is_keyword("culture")) {
    CULTURE dropped;
    bool stored = culture_count < CULTURE_COUNT_MAXIMUM;
    CULTURE& culture = stored ? cultures[culture_count] : dropped;
    culture.index = static_cast<int32_t>(culture_count);
    if (!read_culture(reader, culture)) return false;
    if (stored) ++culture_count;
  }
  for (uint32_t i = 0; i < culture_count; ++i) {
    if (culture_portrait_set(static_cast<int32_t>(i)) < 0) {
      report_generic_data_error("Generic Error:\n\nCulture %s has no valid portrait_mapping\n",
                                cultures[i].name.text_or_empty());
      return false;
    }
  }
  loaded_flag = true;
  return true;
}

void CULTURE_DB::set_culture_names(const char* const* names, uint32_t name_count) {
  unload();
  if (!names) return;
  if (name_count > CULTURE_COUNT_MAXIMUM) name_count = CULTURE_COUNT_MAXIMUM;
  for (uint32_t i = 0; i < name_count; ++i) {
    cultures[i].index = static_cast<int32_t>(i);
    cultures[i].name.assign(names[i]);
  }
  culture_count = name_count;
}

void CULTURE_DB::unload() {
  for (CULTURE& record : cultures) record = CULTURE{};
  symbol.clear();
  siege.clear();
  blockade.clear();
  for (MODEL*& model : indicator_models) model = nullptr;
  culture_count = 0;
  loaded_flag = false;
}

const CULTURE* find_culture_by_id(const HASHED_STRING& id, int32_t* index) {
  const CULTURE_DB& database = culture_db();
  for (uint32_t i = 0; i < database.count(); ++i) {
    if (database.culture(static_cast<int32_t>(i))->name.equals(id)) {
      if (index) *index = static_cast<int32_t>(i);
      return database.culture(static_cast<int32_t>(i));
    }
  }
  return nullptr;
}

int32_t culture_portrait_set(int32_t culture_index) {
  const CULTURE_DB& database = culture_db();
  if (culture_index < 0 || static_cast<uint32_t>(culture_index) >= database.count()) return -1;
  const HASHED_STRING& mapping = database.culture(culture_index)->portrait_mapping;
  if (mapping.is_empty()) return -1;
  int32_t index = -1;
  find_culture_by_id(mapping, &index);
  return index;
}

int32_t culture_fort_cost(int32_t faction) {
  const CULTURE* culture = culture_of_faction(faction);
  return culture ? culture->fort_cost : 0;
}

int32_t culture_watchtower_cost(int32_t faction) {
  const CULTURE* culture = culture_of_faction(faction);
  return culture ? culture->watchtower_cost : 0;
}

const CULTURE_SETTLEMENT_LEVEL* culture_settlement_level(int32_t level, int32_t culture_index) {
  if (level < 0 || level >= CULTURE_LEVEL_COUNT) return nullptr;
  if (culture_index < 0 || static_cast<uint32_t>(culture_index) >= culture_db().count()) return nullptr;
  return &culture_db().culture(culture_index)->levels[level];
}

const CULTURE_SETTLEMENT_LEVEL* faction_settlement_level(int32_t level, int32_t faction) {
  return culture_settlement_level(level, faction_db().culture_of(faction));
}

const CULTURE_MODEL* culture_wall(int32_t level, int32_t wall, int32_t culture_index) {
  const CULTURE_SETTLEMENT_LEVEL* record = culture_settlement_level(level, culture_index);
  if (!record || wall < 0 || wall >= record->wall_count) return nullptr;
  return &record->walls[wall];
}

const CULTURE_AGENT* culture_agent(int32_t character_type, int32_t faction) {
  const CULTURE* culture = culture_of_faction(faction);
  if (!culture || character_type < 0 || character_type >= CULTURE_AGENT_COUNT) return nullptr;
  return &culture->agents[character_type];
}

UNISTRING culture_display_name(int32_t culture_index) {
  if (culture_index < 0 || static_cast<uint32_t>(culture_index) >= culture_db().count()) return UNISTRING();
  UNISTRING key(culture_db().culture(culture_index)->name.text_or_empty());
  key.to_upper();
  const KEYED_STRING_TABLE* table = expanded_text_table();
  const UNISTRING* text = table ? table->find_by_key(key) : nullptr;
  return text ? *text : UNISTRING(culture_db().culture(culture_index)->name.text_or_empty());
}

bool load_cultures() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_cultures.txt")));
  return culture_db().load(reader);
}

void unload_cultures() { culture_db().unload(); }

namespace {

constexpr int32_t SYMBOL_OPTIONS[5] = {2332, 0, 0, 0, 1};
constexpr int32_t MAP_OBJECT_OPTIONS[5] = {2332, 2, 1, 1, 1};
constexpr int32_t PORT_OPTIONS[5] = {2332, 2, 3, 1, 1};
constexpr int32_t SETTLEMENT_OPTIONS[5] = {2428, 2, 1, 1, 1};

MODEL* make_model(const HASHED_STRING& name, const int32_t options[5], bool settlement_flag) {
  if (name.is_empty()) return nullptr;
  MODEL* model = model_db_create_model(name.text(), options);
  model->settlement_flag = settlement_flag;
  return model;
}

void bind(CULTURE_MODEL& record, const int32_t options[5], bool settlement_flag) {
  record.model = make_model(record.name, options, settlement_flag);
}

const CULTURE* culture_at(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= culture_db().count()) return nullptr;
  return culture_db().culture(index);
}

}  // namespace

void bind_culture_models() {
  CULTURE_DB& database = culture_db();
  database.indicator_models[2] = make_model(database.blockade_model(), MAP_OBJECT_OPTIONS, false);
  for (uint32_t i = 0; i < database.count(); ++i) {
    CULTURE& culture = *database.culture(static_cast<int32_t>(i));
    bind(culture.fort, MAP_OBJECT_OPTIONS, false);
    bind(culture.fort_wall, MAP_OBJECT_OPTIONS, false);
    bind(culture.fishing_village, PORT_OPTIONS, false);
    for (int32_t p = 0; p < CULTURE_PORT_LEVELS; ++p) {
      bind(culture.port_land[p], PORT_OPTIONS, false);
      bind(culture.port_sea[p], PORT_OPTIONS, false);
    }
    bind(culture.watchtower, MAP_OBJECT_OPTIONS, true);
  }
  database.indicator_models[0] = make_model(database.symbol_model(), SYMBOL_OPTIONS, false);
  database.indicator_models[1] = make_model(database.siege_model(), SETTLEMENT_OPTIONS, true);
  for (uint32_t i = 0; i < database.count(); ++i) {
    CULTURE& culture = *database.culture(static_cast<int32_t>(i));
    for (CULTURE_SETTLEMENT_LEVEL& level : culture.levels) {
      bind(level.model, SETTLEMENT_OPTIONS, true);
      for (int32_t w = 0; w < level.wall_count; ++w) bind(level.walls[w], SETTLEMENT_OPTIONS, true);
    }
  }
}

FORT* create_fort(int32_t owner_faction, const STRATEGY_MAP_OBJECT* place, int32_t culture_index) {
  if (!place) return nullptr;
  FORT* fort = new FORT(owner_faction, place);
  if (const CULTURE* culture = culture_at(culture_index)) {
    fort->models[0] = &culture->fort;
    fort->models[1] = &culture->fort_wall;
  }
  return fort;
}

PORT* create_port(SETTLEMENT* settlement) {
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = map ? map->region(settlement->get_region()) : nullptr;
  if (!region || !region->port_site || settlement->port) return nullptr;
  PORT* port = new PORT(settlement);
  if (const CULTURE* culture = culture_at(settlement->get_culture())) {
    port->fishing_village = &culture->fishing_village;
    for (int32_t p = 0; p < CULTURE_PORT_LEVELS; ++p) {
      port->land[p] = &culture->port_land[p];
      port->sea[p] = &culture->port_sea[p];
    }
  }
  return port;
}

WATCHTOWER* create_watchtower(SETTLEMENT* settlement) {
  WATCHTOWER* tower = new WATCHTOWER(settlement);
  if (const CULTURE* culture = culture_at(settlement ? settlement->get_culture() : CULTURE_NONE))
    tower->model = &culture->watchtower;
  return tower;
}
