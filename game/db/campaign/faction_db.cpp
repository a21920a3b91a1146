#include "game/db/campaign/faction_db.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/campaign/world/faction.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/units/unit_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The horde lines, read by the horde pass after the unit types.
constexpr const char* HORDE_KEYWORDS[] = {"horde_min_units",
                                          "horde_max_units",
                                          "horde_max_units_reduction_every_horde",
                                          "horde_unit_per_settlement_population",
                                          "horde_min_named_characters",
                                          "horde_max_percent_army_stack",
                                          "horde_disband_percent_on_settlement_capture",
                                          "horde_unit"};

bool at_horde_line(const SCRIPT_READER& reader) {
  for (const char* keyword : HORDE_KEYWORDS) {
    if (reader.is_keyword(keyword)) return true;
  }
  return false;
}

// The word after the keyword as a data path; empty when none follows.
void read_data_path(SCRIPT_READER& reader, HASHED_STRING& path) {
  if (!reader.next_token() || reader.at_line_end()) return;
  path.assign(resolve_data_file_path(reader.read_word()));
}

// "primary_colour red R, green G, blue B": the labels are skipped unread, the
// numbers kept in their low 8 bits and stored blue, green, red.
void read_colour(SCRIPT_READER& reader, uint8_t colour[3]) {
  int32_t values[3] = {};
  reader.next_token();
  for (int32_t& value : values) {
    reader.next_token();  // the label
    value = reader.read_int();
    reader.next_token();
  }
  colour[0] = static_cast<uint8_t>(values[2]);
  colour[1] = static_cast<uint8_t>(values[1]);
  colour[2] = static_cast<uint8_t>(values[0]);
}

// "yes" sets, "no" clears, anything else leaves the switch.
void read_yes_no(SCRIPT_READER& reader, bool& value) {
  reader.next_token();
  if (reader.is_keyword("yes")) {
    value = true;
  } else if (reader.is_keyword("no")) {
    value = false;
  }
}

// When the current line begins with keyword: the line is read by read and
// the reader moves on to the next line.
template <class READ>
void optional_line(SCRIPT_READER& reader, const char* keyword, READ read) {
  if (!reader.is_keyword(keyword)) return;
  read();
  reader.next_line();
}

const UNISTRING* expanded_text(const char* key) {
  const KEYED_STRING_TABLE* table = expanded_text_table();
  if (!table) return nullptr;
  return table->find_by_key(UNISTRING(key));
}

}  // namespace

FACTION_DB& faction_db() {
  static FACTION_DB database;
  return database;
}

const FACTION_DESCRIPTOR* FACTION_DB::find(const HASHED_STRING& id) const {
  int32_t index = index_of(id);
  return index == FACTION_NONE ? nullptr : &descriptors[index];
}

int32_t FACTION_DB::index_of(const HASHED_STRING& id) const {
  if (id.is_empty()) return FACTION_NONE;
  for (uint32_t i = 0; i < descriptor_count; ++i) {
    if (descriptors[i].id.equals(id)) return static_cast<int32_t>(i);
  }
  return FACTION_NONE;
}

int32_t FACTION_DB::index_of(const char* id) const {
  HASHED_STRING wanted(id);
  return index_of(wanted);
}

FACTION* FACTION_DB::create_faction(int32_t index) const {
  FACTION* faction = HF_NEW(FACTION, index);
  if (index >= 0 && static_cast<uint32_t>(index) < descriptor_count) faction->descriptor = &descriptors[index];
  return faction;
}

FACTION* FACTION_DB::create_slave_faction() const {
  return slave_index == FACTION_NONE ? nullptr : create_faction(slave_index);
}

int32_t FACTION_DB::culture_of(int32_t index) const {
  if (descriptor_count == 0) return CULTURE_NONE;
  if (index < 0 || static_cast<uint32_t>(index) >= descriptor_count) index = 0;
  return descriptors[index].culture;
}

const CULTURE* FACTION_DB::culture_record_of(int32_t index) const {
  int32_t culture = culture_of(index);
  if (culture < 0 || static_cast<uint32_t>(culture) >= culture_db().count()) return nullptr;
  return culture_db().culture(culture);
}

const UNISTRING* FACTION_DB::localised_name(int32_t index) const {
  char key[300];
  std::snprintf(key, sizeof key, "%s", descriptors[index].id.text_or_empty());
  for (char* c = key; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return expanded_text(key);
}

const UNISTRING* FACTION_DB::description(int32_t index) const {
  char key[300];
  std::snprintf(key, sizeof key, "%s_DESCR", descriptors[index].id.text_or_empty());
  for (char* c = key; *c; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return expanded_text(key);
}

FACTION_SET FACTION_DB::custom_battle_factions() const {
  FACTION_SET set;
  for (uint32_t i = 0; i < descriptor_count; ++i) {
    if (descriptors[i].custom_battle_availability) set.add(static_cast<int32_t>(i));
  }
  return set;
}

int32_t FACTION_DB::senate_index() const { return index_of("keshans_senate"); }

int32_t FACTION_DB::first_of_culture_name(const HASHED_STRING& culture_name) const {
  if (culture_name.is_empty()) return FACTION_NONE;
  for (uint32_t i = 0; i < descriptor_count; ++i) {
    const CULTURE* culture = culture_record_of(static_cast<int32_t>(i));
    if (culture && culture->name.equals(culture_name)) return descriptors[i].index;
  }
  return FACTION_NONE;
}

int32_t FACTION_DB::first_of_culture(int32_t culture_index) const {
  for (uint32_t i = 0; i < descriptor_count; ++i) {
    if (descriptors[i].culture == culture_index) return descriptors[i].index;
  }
  return FACTION_NONE;
}

bool FACTION_DB::read_record(SCRIPT_READER& reader, FACTION_DESCRIPTOR& descriptor, int32_t record) {
  descriptor.index = record;
  reader.next_token();
  descriptor.id.assign(reader.read_field());
  // One relation keyword and its id, or "spawned_on_event"; anything else is ignored.
  if (reader.next_field()) {
    struct RELATION {
      const char* keyword;
      HASHED_STRING* id;
    };
    const RELATION relations[] = {{"shadowed_by", &descriptor.shadowed_by_id},
                                  {"shadowing", &descriptor.shadowing_id},
                                  {"spawns_on_revolt", &descriptor.spawns_on_revolt_id},
                                  {"spawned_by", &descriptor.spawned_by_id}};
    bool related = false;
    for (const RELATION& relation : relations) {
      if (!reader.is_keyword(relation.keyword)) continue;
      reader.next_token();
      relation.id->assign(reader.read_field());
      related = true;
      break;
    }
    if (!related && reader.is_keyword("spawned_on_event")) descriptor.spawned_on_event = true;
  }
  if (descriptor.id.equals_text("slave")) {
    descriptor.slave = true;
    slave_index = record;
  }
  HASHED_STRING faction_name(descriptor.id);
  reader.next_line();

  // The five positional lines: each is consumed in its place.
  const char* culture_name = "";
  if (reader.is_keyword("culture")) {
    reader.next_token();
    culture_name = reader.read_word();
  }
  HASHED_STRING culture_id(culture_name);
  int32_t culture_index = CULTURE_NONE;
  if (culture_id.is_empty() || !find_culture_by_id(culture_id, &culture_index)) {
    report_data_file_error_format(reader, "Unknown culture '%s' for faction '%s'", culture_name,
                                  faction_name.text_or_empty());
    return false;
  }
  if (std::strcmp(culture_name, "keshan") == 0) {
    descriptor.keshan_culture = true;
  } else if (std::strcmp(culture_name, "barbarian") == 0) {
    descriptor.barbarian_culture = true;
  } else if (std::strcmp(culture_name, "eastern") == 0) {
    descriptor.eastern_culture = true;
  }
  descriptor.culture = culture_index;
  culture_db().culture(culture_index)->factions.add(record % 32);
  reader.next_line();
  if (reader.is_keyword("symbol")) read_data_path(reader, descriptor.symbol_path);
  reader.next_line();
  if (reader.is_keyword("rebel_symbol")) read_data_path(reader, descriptor.rebel_symbol_path);
  reader.next_line();
  if (reader.is_keyword("primary_colour")) read_colour(reader, descriptor.primary_colour);
  reader.next_line();
  if (reader.is_keyword("secondary_colour")) read_colour(reader, descriptor.secondary_colour);
  reader.next_line();

  // The optional lines, in their fixed order.
  optional_line(reader, "loading_logo", [&] { read_data_path(reader, descriptor.loading_logo_path); });
  optional_line(reader, "standard_index", [&] {
    reader.next_token();
    descriptor.standard_index = reader.read_card32();
  });
  optional_line(reader, "logo_index", [&] {
    reader.next_token();
    descriptor.logo_index = reader.read_card32();
  });
  optional_line(reader, "small_logo_index", [&] {
    reader.next_token();
    descriptor.small_logo_index = reader.read_card32();
  });
  optional_line(reader, "triumph_value", [&] {
    reader.next_token();
    descriptor.triumph_value = reader.read_int();
  });
  optional_line(reader, "intro_movie", [&] { read_data_path(reader, descriptor.intro_movie); });
  optional_line(reader, "victory_movie", [&] { read_data_path(reader, descriptor.victory_movie); });
  optional_line(reader, "defeat_movie", [&] { read_data_path(reader, descriptor.defeat_movie); });
  optional_line(reader, "death_movie", [&] { read_data_path(reader, descriptor.death_movie); });
  optional_line(reader, "custom_battle_availability",
                [&] { read_yes_no(reader, descriptor.custom_battle_availability); });
  while (reader.cursor() < reader.end() && at_horde_line(reader)) {
    if (!reader.next_line()) break;
  }
  optional_line(reader, "can_sap", [&] { read_yes_no(reader, descriptor.can_sap); });
  optional_line(reader, "prefers_naval_invasions", [&] { read_yes_no(reader, descriptor.prefers_naval_invasions); });
  return true;
}

bool FACTION_DB::load(SCRIPT_READER& reader) {
  unload();
  if (!reader.data()) return false;
  while (reader.cursor() < reader.end() && !reader.is_keyword("faction")) {
    if (!reader.next_line()) break;
  }
  int32_t record = 0;
  while (reader.cursor() < reader.end() && reader.is_keyword("faction")) {
    FACTION_DESCRIPTOR descriptor;
    if (!read_record(reader, descriptor, record)) return false;
    if (descriptor_count < FACTION_COUNT_MAXIMUM) {
      descriptors[descriptor_count++] = descriptor;
    } else if (descriptor.slave) {
      // The dropped slave record has no place in the table.
      slave_index = FACTION_NONE;
    }
    ++record;
  }
  for (uint32_t a = 0; a < descriptor_count; ++a) {
    FACTION_DESCRIPTOR& faction = descriptors[a];
    struct RELATION {
      const HASHED_STRING* id;
      int32_t* index;
    };
    const RELATION relations[] = {{&faction.shadowed_by_id, &faction.shadowed_by_index},
                                  {&faction.shadowing_id, &faction.shadowing_index},
                                  {&faction.spawns_on_revolt_id, &faction.spawns_on_revolt_index},
                                  {&faction.spawned_by_id, &faction.spawned_by_index}};
    bool found = false;
    for (uint32_t b = 0; b < descriptor_count && !found; ++b) {
      for (const RELATION& relation : relations) {
        if (!relation.id->is_empty() && descriptors[b].id.equals(*relation.id)) {
          *relation.index = static_cast<int32_t>(b);
          found = true;
          break;
        }
      }
    }
  }
  attitudes.assign(descriptor_count, std::vector<FACTION_ATTITUDE>(descriptor_count));
  loaded = true;
  return true;
}

bool FACTION_DB::load_symbol_models() {
  const int32_t options[5] = {2332, 2, 0, 1, 1};
  for (uint32_t i = 0; i < descriptor_count; ++i) {
    FACTION_DESCRIPTOR& faction = descriptors[i];
    faction.symbol_model = model_db_create_model(faction.symbol_path.text_or_empty(), options);
    if (faction.symbol_model) faction.symbol_model->settlement_flag = true;
    faction.rebel_symbol_model = model_db_create_model(faction.rebel_symbol_path.text_or_empty(), options);
  }
  return true;
}

void FACTION_DB::reset_attitudes() {
  for (size_t i = 0; i < attitudes.size(); ++i) {
    for (size_t j = 0; j < attitudes[i].size(); ++j) {
      attitudes[i][j].core_attitude = 200;
      attitudes[i][j].relationship = i == j ? -50 : 200;
    }
  }
}

void FACTION_DB::set_faction_ids(const char* const* ids, uint32_t id_count) {
  unload();
  if (!ids) return;
  if (id_count > FACTION_COUNT_MAXIMUM) id_count = FACTION_COUNT_MAXIMUM;
  for (uint32_t i = 0; i < id_count; ++i) {
    descriptors[i].index = static_cast<int32_t>(i);
    descriptors[i].id.assign(ids[i]);
    if (descriptors[i].id.equals_text("slave")) {
      descriptors[i].slave = true;
      slave_index = static_cast<int32_t>(i);
    }
  }
  descriptor_count = id_count;
  attitudes.assign(descriptor_count, std::vector<FACTION_ATTITUDE>(descriptor_count));
}

void FACTION_DB::unload() {
  for (FACTION_DESCRIPTOR& descriptor : descriptors) descriptor = FACTION_DESCRIPTOR{};
  descriptor_count = 0;
  slave_index = FACTION_NONE;
  loaded = false;
  attitudes.clear();
}

namespace {

// The file the horde messages name, whatever path the reader was opened on.
constexpr char HORDE_FILE[] = "descr_sm_factions.txt";
constexpr char HORDE_ERROR_PREFIX[] = "Script Error in %s, at line %i, column %i.\n\nfile: \"%s\": ";

// The unsigned number after a horde keyword; a report when the test fails.
struct HORDE_NUMBER {
  const char* keyword;
  uint32_t FACTION_DESCRIPTOR::*field;
  uint32_t lowest;
  uint32_t highest;
  const char* complaint;  // the message after "file: \"descr_sm_factions.txt\": "
};

constexpr HORDE_NUMBER HORDE_NUMBERS[] = {
    {"horde_min_units", &FACTION_DESCRIPTOR::horde_min_units, 1, UINT32_MAX, "horde_min_units should be nonzero!"},
    {"horde_max_units", &FACTION_DESCRIPTOR::horde_max_units, 1, UINT32_MAX, "horde_max_units should be nonzero!"},
    {"horde_max_units_reduction_every_horde", &FACTION_DESCRIPTOR::horde_max_units_reduction_every_horde, 1,
     UINT32_MAX, "m_horde_max_units_reduction_every_horde should be nonzero!"},
    {"horde_unit_per_settlement_population", &FACTION_DESCRIPTOR::horde_unit_per_settlement_population, 1,
     UINT32_MAX, "horde_unit_per_settlement_population should be nonzero!"},
    {"horde_min_named_characters", &FACTION_DESCRIPTOR::horde_min_named_characters, 1, UINT32_MAX,
     "horde_min_named_characters should be nonzero!"},
    // 0 is refused too, whatever the message says.
    {"horde_max_percent_army_stack", &FACTION_DESCRIPTOR::horde_max_percent_army_stack, 1, 100,
     "m_horde_max_percent_army_stack should be in the range 0-100!"},
};

void report_horde_error(const SCRIPT_READER& reader, const char* complaint) {
  std::string format(HORDE_ERROR_PREFIX);
  format += complaint;
  report_script_error(reader, format.c_str(), HORDE_FILE);
}

bool unit_type_known(const char* name) { return unit_db().find_index(HASHED_STRING(name)) >= 0; }

// The number after the keyword at the cursor.
uint32_t horde_value(SCRIPT_READER& reader) {
  reader.next_token();
  return reader.read_card32();
}

}  // namespace

bool FACTION_DB::read_horde_settings(SCRIPT_READER& reader) {
  if (!reader.data()) return false;
  while (reader.cursor() < reader.end() && !reader.is_keyword("faction")) {
    if (!reader.next_line()) break;
  }
  int32_t record = -1;
  while (reader.cursor() < reader.end()) {
    if (reader.is_keyword("faction")) {
      ++record;
    } else if (record >= 0 && static_cast<uint32_t>(record) < descriptor_count) {
      // Records from the 22nd on have no descriptor; their lines are ignored.
      FACTION_DESCRIPTOR& descriptor = descriptors[record];
      if (at_horde_line(reader)) descriptor.horde = 1;
      if (reader.is_keyword("horde_unit")) {
        reader.next_token();
        const char* name = reader.read_field();
        if (!unit_type_known(name)) {
          const std::string unit(name);
          report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nfile: \"%s\": horde unit type "
                              "'%s' not found in unit_db",
                              HORDE_FILE, unit.c_str());
          return false;
        }
        descriptor.horde_units.emplace_back(name);
        unit_db().at(unit_db().find_index(HASHED_STRING(name))).horde_unit = 1;
      } else if (reader.is_keyword("horde_disband_percent_on_settlement_capture")) {
        const uint32_t percent = horde_value(reader);
        if (percent > 100) {
          report_horde_error(reader, "horde_disband_percent_on_settlement_capture should be in the range 0-100!");
        }
        descriptor.horde_disband_percents.push_back(percent);
      } else {
        for (const HORDE_NUMBER& number : HORDE_NUMBERS) {
          if (!reader.is_keyword(number.keyword)) continue;
          const uint32_t value = horde_value(reader);
          if (value < number.lowest || value > number.highest) report_horde_error(reader, number.complaint);
          descriptor.*number.field = value;
          break;
        }
      }
    }
    if (!reader.next_line()) break;
  }
  return true;
}

bool FACTION_DB::load_horde_settings() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path(HORDE_FILE)));
  return read_horde_settings(reader);
}

bool load_factions() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_sm_factions.txt")));
  return faction_db().load(reader);
}

void unload_factions() { faction_db().unload(); }
