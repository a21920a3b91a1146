#include "game/db/campaign/building_db.h"
#include "game/db/campaign/building_reader.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/battle/fortification/walls_db_stand_in.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/missing_images.h"
#include "game/db/campaign/religion.h"
#include "game/db/units/unit_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/front_end/keyed_string_table.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

void building_report(SCRIPT_READER& reader, const char* format, const char* a, const char* b) {
  report_data_file_error_format(reader, format, a, b);
}

void report_number(SCRIPT_READER& reader, const char* format, int32_t value) {
  char message[DATA_ERROR_TEXT_SIZE];
  std::snprintf(message, sizeof(message), format, value);
  report_data_file_error(reader, message);
}

bool at_data_end(const SCRIPT_READER& reader) {
  return reader.cursor() + 1 >= reader.end() || *reader.cursor() == 0;
}

bool expect_word(SCRIPT_READER& reader, const char* word) {
  if (reader.is_keyword(word)) return true;
  building_report(reader, "Expected '%s', found '%s'", word, reader.read_word());
  return false;
}

// A line holding only the brace, then the next line.
bool expect_brace_line(SCRIPT_READER& reader, const char* brace) {
  if (!expect_word(reader, brace)) return false;
  reader.next_token();
  if (!reader.at_line_end() && !at_data_end(reader)) {
    building_report(reader,
                    brace[0] == '{' ? "Expected empty line after '{'" : "Expected empty line after '}'");
    return false;
  }
  reader.next_line();
  return true;
}

bool at_block_close(const SCRIPT_READER& reader) { return reader.is_keyword("}"); }

namespace {

const char GENERIC_CONSTRUCTION_PICTURE[] = "data/ui/generic/#generic_construction.tga";
const char GENERIC_BUILDING_PICTURE[] = "data/ui/generic/generic_building.tga";
const char GENERIC_CONSTRUCTED_PICTURE[] = "data/ui/generic/generic_constructed_building.tga";
const char GENERIC_PRECONSTRUCTED_PICTURE[] = "data/ui/generic/generic_preconstructed_building.tga";
const char* const GENERIC_TEXT_KEYS[4] = {"generic_repair", "generic_repair_desc", "generic_dismantle",
                                          "generic_dismantle_desc"};
const char* const AGENT_KINDS[] = {"spy", "assassin", "diplomat", "admiral"};
const char* const ANCILLARY_KINDS[] = {"doctor", "quartermaster", "priest", "scout", "engineer"};
const char* const CLASSIFICATIONS[] = {"fortification", "infrastructure", "military", "religious", "other"};

// The names after a "levels" or "plugins" keyword, into names; count in *count.
bool read_names(SCRIPT_READER& reader, HASHED_STRING* names, int32_t room, int32_t* count,
                const char* too_many, const char* none = "Expected at least one level name after 'levels'") {
  *count = 0;
  reader.next_token();
  while (!reader.at_line_end() && !at_data_end(reader)) {
    if (*count == room) {
      building_report(reader, too_many);
      return false;
    }
    names[(*count)++].assign(reader.read_word());
    reader.next_token();
  }
  if (*count == 0) {
    building_report(reader, none);
    return false;
  }
  reader.next_line();
  return true;
}

// The keyword, its number on the same line, then the next line.
bool read_number_line(SCRIPT_READER& reader, const char* keyword, int32_t* value) {
  if (!expect_word(reader, keyword)) return false;
  reader.next_token();
  *value = reader.read_int();
  reader.next_line();
  return true;
}

bool read_settlement_min(SCRIPT_READER& reader, int32_t* level) {
  if (!expect_word(reader, "settlement_min")) return false;
  reader.next_token();
  *level = settlement_level_from_name(reader.read_word());
  if (*level < 0 || *level > 5) {
    building_report(reader, "Invalid settlement level found");
    return false;
  }
  reader.next_line();
  return true;
}

int32_t culture_index_of_faction(int32_t faction) { return faction_db().culture_of(faction); }

bool culture_can_build(int32_t culture, const FACTION_SET& available) {
  if (culture < 0 || static_cast<uint32_t>(culture) >= culture_db().count()) return false;
  return (culture_db().culture(culture)->factions.bits & available.bits) != 0;
}

const UNISTRING* find_text(const KEYED_STRING_TABLE* table, const std::string& key) {
  if (!table) return nullptr;
  return table->find_by_key(UNISTRING(key.c_str()));
}

void delete_capabilities(CHUNKED_ARRAY<BUILDING_CAPABILITY>& list) {
  for (uint32_t i = 0; i < list.count(); ++i) delete list[i].guard;
  list.clear();
}

}  // namespace

BUILDING_LEVEL::~BUILDING_LEVEL() {
  delete requirement;
  delete_capabilities(capabilities);
  delete_capabilities(compound_capabilities);
  delete_capabilities(faction_capabilities);
  for (uint32_t i = 0; i < upgrades.count(); ++i) delete upgrades[i].guard;
}

namespace {

bool resolve_level(BUILDING_LEVEL& level) {
  if (level.requirement && !level.requirement->resolve()) return false;
  CHUNKED_ARRAY<BUILDING_CAPABILITY>* lists[3] = {&level.capabilities, &level.compound_capabilities,
                                                  &level.faction_capabilities};
  for (CHUNKED_ARRAY<BUILDING_CAPABILITY>* list : lists) {
    for (uint32_t i = 0; i < list->count(); ++i) {
      if ((*list)[i].guard && !(*list)[i].guard->resolve()) return false;
    }
  }
  for (uint32_t i = 0; i < level.upgrades.count(); ++i) {
    if (level.upgrades[i].guard && !level.upgrades[i].guard->resolve()) return false;
  }
  return true;
}

}  // namespace

bool BUILDING_TYPE::resolve_conditions() {
  for (int32_t i = 0; i < level_count; ++i) {
    if (!resolve_level(levels[i])) return false;
  }
  for (int32_t p = 0; p < plugin_count; ++p) {
    for (int32_t i = 0; i < plugins[p].level_count; ++i) {
      if (!resolve_level(plugins[p].levels[i])) return false;
    }
  }
  return true;
}

bool read_faction_list(SCRIPT_READER& reader, FACTIONS_CONDITION& record) {
  record.by_default = false;
  record.factions = FACTION_SET();
  record.cultures = CULTURE_SET();
  if (reader.is_keyword("all")) {
    record.set_all();
    reader.next_token();
    return true;
  }
  if (!expect_word(reader, "{")) return false;
  reader.next_token();
  while (!reader.is_keyword("}")) {
    if (reader.at_line_end() || at_data_end(reader)) {
      building_report(reader, "Expected '%s', found '%s'", "}", reader.read_word());
      return false;
    }
    const char* entry = reader.read_field();
    bool known = false;
    if (std::strcmp(entry, "all") == 0) {
      record.set_all();
      known = true;
    }
    for (uint32_t f = 0; !known && f < faction_db().count(); ++f) {
      if (strcasecmp(entry, faction_db().descriptor(static_cast<int32_t>(f))->id.text_or_empty()) == 0) {
        record.factions.add(static_cast<int32_t>(f));
        known = true;
      }
    }
    for (uint32_t c = 0; !known && c < culture_db().count(); ++c) {
      if (strcasecmp(entry, culture_db().culture(static_cast<int32_t>(c))->name.text_or_empty()) == 0) {
        record.cultures.add(static_cast<int32_t>(c));
        known = true;
      }
    }
    if (!known) {
      building_report(
          reader,
          "Expected faction or culture type, or 'all' - faction or culture type could be wrong; terminate "
          "list "
          "with comma; enclose list in {}");
      return false;
    }
    reader.next_field();
  }
  reader.next_token();
  return true;
}

BUILDING_DB& building_db() {
  static BUILDING_DB database;
  return database;
}

BUILDING_TYPE* BUILDING_DB::type_at(int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= types.count()) return nullptr;
  return &types[static_cast<uint32_t>(index)];
}

const BUILDING_TYPE* BUILDING_DB::type_at(int32_t index) const {
  return const_cast<BUILDING_DB*>(this)->type_at(index);
}

const BUILDING_TYPE* BUILDING_DB::find_type(const HASHED_STRING& name) const {
  for (uint32_t i = 0; i < types.count(); ++i) {
    if (types[i].name.equals(name)) return &types[i];
  }
  return nullptr;
}

bool BUILDING_DB::find_type_by_name(const char* name, int32_t* type) const {
  HASHED_STRING key(name);
  const BUILDING_TYPE* found = find_type(key);
  if (!found) return false;
  *type = found->index;
  return true;
}

bool BUILDING_DB::find_type_and_level(const char* type_name, const char* level_name, int32_t* type,
                                      int32_t* level) const {
  int32_t index = -1;
  if (!find_type_by_name(type_name, &index)) return false;
  const BUILDING_TYPE* found = type_at(index);
  for (int32_t l = 0; l < found->level_count; ++l) {
    if (found->levels[l].name.equals_text(level_name)) {
      *type = index;
      *level = l;
      return true;
    }
  }
  return false;
}

int32_t BUILDING_DB::types_for_faction(int32_t faction, const BUILDING_TYPE** out, int32_t room) const {
  int32_t count = 0;
  for (uint32_t i = 0; i < types.count() && count < room; ++i) {
    if (types[i].availability.faction_set().contains(faction)) out[count++] = &types[i];
  }
  return count;
}

int32_t BUILDING_DB::hidden_resource_index(const char* name) const {
  HASHED_STRING key(name);
  for (int32_t i = 0; i < hidden_resource_count; ++i) {
    if (hidden_resources[i].equals(key)) return i;
  }
  return -1;
}

const char* BUILDING_DB::hidden_resource_name(int32_t index) const {
  if (index < 0 || index >= hidden_resource_count) return "Unknown";
  return hidden_resources[index].text_or_empty();
}

int32_t BUILDING_DB::max_settlement_level(int32_t faction) const {
  int32_t highest = -1;
  for (int32_t l = 0; core && l < core->level_count; ++l) {
    if (core->levels[l].available.contains(faction)) highest = l;
  }
  return highest + 1;
}

int32_t BUILDING_DB::best_defenses_level(int32_t faction, int32_t settlement_level) const {
  int32_t best = -1;
  for (int32_t l = 0; defenses && l < defenses->level_count; ++l) {
    const BUILDING_LEVEL& level = defenses->levels[l];
    if (level.available.contains(faction) && level.settlement_min <= settlement_level) best = l;
  }
  return best;
}

// ---- picture variants ------------------------------------------------------

void BUILDING_DB::add_picture_variant(const char* name, const char* variant) {
  BUILDING_PICTURE_VARIANTS* entry = const_cast<BUILDING_PICTURE_VARIANTS*>(find_picture_variants(name));
  if (!entry) {
    entry = picture_variants.append();
    entry->name.assign(name);
  }
  entry->variants.append()->assign(variant);
}

const BUILDING_PICTURE_VARIANTS* BUILDING_DB::find_picture_variants(const char* name) const {
  HASHED_STRING key(name);
  for (uint32_t i = 0; i < picture_variants.count(); ++i) {
    if (picture_variants[i].name.equals(key)) return &picture_variants[i];
  }
  return nullptr;
}

bool BUILDING_DB::read_picture_variants(SCRIPT_READER& reader) {
  if (reader.at_line_end()) reader.next_line();
  if (!expect_word(reader, "lookup_variants")) return false;
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!reader.starts_with("}")) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    std::string name = reader.read_word();
    reader.next_token();
    std::string variant = reader.at_line_end() ? "" : reader.read_word();
    add_picture_variant(name.c_str(), variant.c_str());
    reader.next_line();
  }
  return expect_brace_line(reader, "}");
}

// ---- conditions ------------------------------------------------------------

bool BUILDING_DB::read_condition(SCRIPT_READER& reader, BUILDING_CONDITION** out, int32_t context) {
  *out = nullptr;
  BUILDING_CONDITION* left = nullptr;
  if (!read_condition_node(reader, &left, context)) return false;
  if (reader.at_line_end() || at_data_end(reader)) {
    *out = left;
    return true;
  }
  bool is_or = reader.is_keyword("or");
  if (!is_or && !reader.is_keyword("and")) {
    building_report(reader, "Unexpected in condition parsing: '%s'", reader.read_word());
    delete left;
    return false;
  }
  reader.next_token();
  BUILDING_CONDITION* right = nullptr;
  if (!read_condition(reader, &right, context)) {
    delete left;
    return false;
  }
  *out = new AND_OR_CONDITION(left, is_or, right);
  return true;
}

bool BUILDING_DB::read_condition_node(SCRIPT_READER& reader, BUILDING_CONDITION** out, int32_t context) {
  if (reader.at_line_end() || at_data_end(reader)) {
    building_report(reader, "Expected condition");
    return false;
  }
  bool negate = reader.is_keyword("not");
  if (negate) {
    reader.next_token();
    if (reader.at_line_end() || at_data_end(reader)) {
      building_report(reader, "Expected condition");
      return false;
    }
  }
  BUILDING_CONDITION* node = nullptr;
  if (reader.is_keyword("building_present") || reader.is_keyword("building_present_min_level")) {
    bool min_level = reader.is_keyword("building_present_min_level");
    reader.next_token();
    auto* present = new BUILDING_PRESENT_CONDITION(min_level ? BUILDING_CONDITION_BUILDING_PRESENT_MIN_LEVEL
                                                             : BUILDING_CONDITION_BUILDING_PRESENT);
    reader.get_position(&present->line, &present->column);
    present->type_name.assign(reader.read_word());
    reader.next_token();
    if (min_level) {
      present->level_name.assign(reader.read_word());
      reader.next_token();
    }
    node = present;
  } else if (reader.is_keyword("port")) {
    node = new BUILDING_CONDITION(BUILDING_CONDITION_PORT);
    reader.next_token();
  } else if (reader.is_keyword("factions") || reader.is_keyword("building_factions")) {
    bool building = reader.is_keyword("building_factions");
    if (building && context == CONDITION_LEVEL_REQUIREMENT) {
      building_report(
          reader, "Illegal use of building_factions condition - can only be used in capability conditions");
      return false;
    }
    reader.next_token();
    auto* factions =
        new FACTIONS_CONDITION(building ? BUILDING_CONDITION_BUILDING_FACTIONS : BUILDING_CONDITION_FACTIONS);
    if (!read_faction_list(reader, *factions)) {
      delete factions;
      return false;
    }
    node = factions;
  } else if (reader.is_keyword("capability")) {
    if (context == CONDITION_COMPOUND_GUARD) {
      building_report(
          reader,
          "Illegal to include a capability-based condition in a guard for any simple capabilities - you can "
          "only use these in guards for compound capabilities");
      return false;
    }
    reader.next_token();
    const char* name = reader.read_word();
    int32_t index = building_capability_from_name(name);
    if (index < 0 || index >= BUILDING_SIMPLE_CAPABILITY_COUNT) {
      building_report(reader, "Expected simple capability name, found: '%s'", name);
      return false;
    }
    reader.next_token();
    int32_t minimum = reader.read_int();
    if (minimum < 0) {
      building_report(reader, "Expected non-negative integer");
      return false;
    }
    reader.next_token();
    node = new CAPABILITY_CONDITION(index, minimum);
  } else if (reader.is_keyword("resource")) {
    reader.next_token();
    const char* name = reader.read_word();
    int32_t index = resource_type_from_name(name);
    if (index < 0 || index >= RESOURCE_TYPE_COUNT) {
      building_report(reader, "Resource condition, unrecognised resource class '%s'", name);
      return false;
    }
    reader.next_token();
    node = new RESOURCE_CONDITION(BUILDING_CONDITION_RESOURCE, index);
  } else if (reader.is_keyword("hidden_resource")) {
    reader.next_token();
    const char* name = reader.read_word();
    int32_t index = hidden_resource_index(name);
    if (index < 0) {
      building_report(reader, "Hidden resource condition, unrecognised hidden resource '%s'", name);
      return false;
    }
    reader.next_token();
    node = new RESOURCE_CONDITION(BUILDING_CONDITION_HIDDEN_RESOURCE, index);
  } else if (reader.is_keyword("marian_reforms")) {
    node = new BUILDING_CONDITION(BUILDING_CONDITION_MARIAN_REFORMS);
    reader.next_token();
  } else {
    building_report(reader, "Unexpected");
    return false;
  }
  *out = negate ? new NOT_CONDITION(node) : node;
  return true;
}

// ---- texts and pictures ----------------------------------------------------

bool BUILDING_DB::read_level_texts(SCRIPT_READER& reader, const char* level_name, BUILDING_LEVEL_TEXTS& texts,
                                   const FACTION_SET& available) {
  (void)reader;
  const std::string level = level_name;
  const char* const suffixes[3] = {"", "_desc", "_desc_short"};
  const UNISTRING** slots[3] = {texts.name, texts.description, texts.short_description};
  for (int32_t t = 0; t < 3; ++t) {
    const UNISTRING* generic = find_text(building_texts, level + suffixes[t]);
    if (!generic) {
      log_write("Building text key %s%s is missing\n", level_name, suffixes[t]);
      return false;
    }
    for (uint32_t f = 0; f < faction_db().count() && f < FACTION_COUNT_MAXIMUM; ++f) {
      const FACTION_DESCRIPTOR* faction = faction_db().descriptor(static_cast<int32_t>(f));
      int32_t culture = faction->culture;
      std::string culture_id = culture >= 0 && static_cast<uint32_t>(culture) < culture_db().count()
                                   ? culture_db().culture(culture)->name.text_or_empty()
                                   : "";
      const UNISTRING* text =
          find_text(building_texts, level + "_" + faction->id.text_or_empty() + suffixes[t]);
      if (!text && !culture_id.empty())
        text = find_text(building_texts, level + "_" + culture_id + suffixes[t]);
      if (!text && culture_id == "carthaginian")
        text = find_text(building_texts, level + "_carthage" + suffixes[t]);
      slots[t][f] = text ? text : generic;
    }
  }

  struct PICTURE_KIND {
    const char* format;
    const char* report;
    const char* fallback;
    HASHED_STRING* slots;
  };
  const PICTURE_KIND kinds[3] = {
      {"ui/%s/buildings/#%s_%s.tga",
       "Building image missing for culture %s, having tried the following:\n%s\n(end)\n", nullptr,
       texts.picture},
      {"ui/%s/buildings/#%s_%s_constructed.tga",
       "Building constructed image missing for culture %s, having tried the following:\n%s(end)\n",
       GENERIC_CONSTRUCTED_PICTURE, texts.constructed},
      {"ui/%s/buildings/construction/#%s_%s.tga",
       "Building preconstruction image missing for culture %s, having tried the following:\n%s(end)\n",
       GENERIC_PRECONSTRUCTED_PICTURE, texts.preconstructed},
  };
  const BUILDING_PICTURE_VARIANTS* level_variants = find_picture_variants(level_name);
  for (const PICTURE_KIND& kind : kinds) {
    kind.slots[BUILDING_CULTURE_SLOTS].assign(GENERIC_BUILDING_PICTURE);
    for (uint32_t c = 0; c < culture_db().count(); ++c) {
      const char* culture_id = culture_db().culture(static_cast<int32_t>(c))->name.text_or_empty();
      const BUILDING_PICTURE_VARIANTS* culture_variants = find_picture_variants(culture_id);
      std::string tried;
      bool found = false;
      uint32_t culture_names = 1 + (culture_variants ? culture_variants->variants.count() : 0);
      uint32_t level_names = 1 + (level_variants ? level_variants->variants.count() : 0);
      for (uint32_t cn = 0; cn < culture_names && !found; ++cn) {
        const char* culture_name = cn == 0 ? culture_id : culture_variants->variants[cn - 1].text_or_empty();
        for (uint32_t ln = 0; ln < level_names && !found; ++ln) {
          const char* name = ln == 0 ? level_name : level_variants->variants[ln - 1].text_or_empty();
          std::string path = kind.format;
          char buffer[1024];
          std::snprintf(buffer, sizeof(buffer), kind.format, culture_name, culture_name, name);
          path = resolve_data_file_path(buffer);
          tried += path + "\n";
          if (file_is_readable(path.c_str())) {
            kind.slots[c].assign(path.c_str());
            found = true;
          }
        }
      }
      if (found) continue;
      if (culture_can_build(static_cast<int32_t>(c), available)) {
        std::string text = kind.report;
        size_t at = text.find("%s");
        text.replace(at, 2, culture_id);
        at = text.find("%s", at + std::strlen(culture_id));
        text.replace(at, 2, tried);
        append_missing_image_report(text);
      }
      if (kind.fallback) kind.slots[c].assign(kind.fallback);
    }
  }
  return true;
}

bool BUILDING_DB::read_type_pictures(SCRIPT_READER& reader, BUILDING_TYPE& type) {
  type.localised_name = find_text(building_texts, std::string(type.name.text_or_empty()) + "_name");
  type.construction_picture.assign(GENERIC_CONSTRUCTION_PICTURE);
  for (uint32_t c = 0; c < culture_db().count() && c < BUILDING_CULTURE_SLOTS; ++c) {
    if (!culture_can_build(static_cast<int32_t>(c), type.levels[0].available)) continue;
    const char* culture_id = culture_db().culture(static_cast<int32_t>(c))->name.text_or_empty();
    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer), "ui/%s/buildings/#%s_%s.tga", culture_id, culture_id,
                  type.name.text_or_empty());
    std::string path = resolve_texture_path(buffer);
    if (texture_file_exists(path.c_str())) {
      type.picture[c].assign(path.c_str());
    } else if (!texture_file_exists(GENERIC_CONSTRUCTION_PICTURE)) {
      building_report(reader, "Unable to find image path (specific or generic) for %s",
                      type.name.text_or_empty());
      return false;
    }
  }
  return true;
}

// ---- building types --------------------------------------------------------

bool BUILDING_DB::read_capabilities(SCRIPT_READER& reader, BUILDING_LEVEL& level, bool faction_list) {
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    BUILDING_CAPABILITY entry;
    // The word stays uncut until it is known, so that the refusal below can
    // quote the whole line.
    int32_t simple = building_capability_from_name(reader.cursor());
    if (simple >= 0 && simple < BUILDING_SIMPLE_CAPABILITY_COUNT) {
      entry.kind = CAPABILITY_SIMPLE;
      entry.subject = simple;
      reader.next_token();
    } else if (reader.is_keyword("recruit")) {
      entry.kind = CAPABILITY_RECRUIT;
      reader.next_token();
      std::string unit;
      if (*reader.cursor() == '"') {
        const char* quoted = reader.read_bracketed('"', '"');
        if (!quoted) {
          building_report(reader, "Unpaired quote in unit type");
          return false;
        }
        unit = quoted;
      } else {
        unit = reader.read_word();
        reader.next_token();
      }
      entry.subject = unit_db().index_of(unit.c_str());
      if (entry.subject < 0) {
        building_report(reader, "Unknown unit type specified: %s", unit.c_str());
        return false;
      }
    } else if (reader.is_keyword("agent") || reader.is_keyword("ancillary")) {
      bool agent = reader.is_keyword("agent");
      entry.kind = agent ? CAPABILITY_AGENT : CAPABILITY_ANCILLARY;
      reader.next_token();
      const char* kind = reader.read_word();
      entry.subject = -1;
      int32_t kinds = agent ? 4 : 5;
      for (int32_t k = 0; k < kinds; ++k) {
        if (std::strcmp(kind, agent ? AGENT_KINDS[k] : ANCILLARY_KINDS[k]) == 0) entry.subject = k;
      }
      if (entry.subject < 0) {
        building_report(
            reader, agent ? "Unknown agent type specified: %s" : "Unknown ancillary unit type specified: %s",
            kind);
        return false;
      }
      reader.next_token();
    } else if (reader.is_keyword("religious_belief")) {
      entry.kind = CAPABILITY_RELIGIOUS_BELIEF;
      reader.next_token();
      bool found = false;
      BELIEF_PAIR pair = read_belief_value(reader, &found);
      // An unknown belief has been reported by the religion reader.
      if (found && pair.belief >= static_cast<int32_t>(belief_count())) return false;
      // Without beliefs (their file failed earlier) the pair is passed over.
      if (!found && !reader.at_line_end()) {
        reader.next_token();
        reader.next_token();
      }
      entry.belief = pair.belief;
      entry.belief_value = pair.value;
    } else {
      building_report(reader, "Invalid capability specifier: %s", reader.read_rest_of_line());
      return false;
    }
    if (entry.kind != CAPABILITY_RELIGIOUS_BELIEF) {
      char first = *reader.cursor();
      if (first >= '0' && first <= '9') {
        entry.amount = static_cast<int16_t>(reader.read_int());
        reader.next_token();
      } else if (reader.is_keyword("bonus")) {
        reader.next_token();
        entry.amount = -1;
        entry.bonus = static_cast<int16_t>(reader.read_int());
        reader.next_token();
      } else {
        building_report(reader, "Expected integer or 'bonus'");
        return false;
      }
    }
    if (!reader.at_line_end() && !at_data_end(reader)) {
      if (!reader.is_keyword("requires")) {
        building_report(reader, "Expected 'requires' or nothing.");
        return false;
      }
      reader.next_token();
      int32_t context = entry.kind == CAPABILITY_SIMPLE ? CONDITION_SIMPLE_GUARD : CONDITION_COMPOUND_GUARD;
      if (!read_condition(reader, &entry.guard, context)) return false;
    }
    CHUNKED_ARRAY<BUILDING_CAPABILITY>& list = faction_list ? level.faction_capabilities
                                               : entry.kind == CAPABILITY_SIMPLE
                                                   ? level.capabilities
                                                   : level.compound_capabilities;
    *list.append() = entry;
    reader.next_line();
  }
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_upgrades(SCRIPT_READER& reader, BUILDING_LEVEL* levels, int32_t level_count,
                                int32_t index, const FACTION_SET& start, bool plugin) {
  if (!expect_word(reader, "upgrades")) return false;
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    const char* name = reader.read_word();
    int32_t target = -1;
    for (int32_t l = 0; l < level_count; ++l) {
      if (levels[l].name.equals_text(name)) target = l;
    }
    if (target <= 0) {
      building_report(reader, "Invalid upgrade specified");
      return false;
    }
    if (target <= index) {
      building_report(reader, "Invalid upgrade specified, must be above source level");
      return false;
    }
    reader.next_token();
    BUILDING_CONDITION* guard = nullptr;
    if (reader.is_keyword("requires")) {
      reader.next_token();
      if (!read_condition(reader, &guard, CONDITION_LEVEL_REQUIREMENT)) return false;
    } else if (!plugin && !reader.at_line_end() && !at_data_end(reader)) {
      building_report(reader, "Expected 'requires' then condition, or nothing.");
      return false;
    }
    FACTION_SET added = start;
    if (guard) added.bits &= guard->available_factions().bits;
    levels[target].available.bits |= added.bits;
    BUILDING_UPGRADE* upgrade = levels[index].upgrades.append();
    upgrade->target = static_cast<uint8_t>(target);
    upgrade->guard = guard;
    reader.next_line();
  }
  return expect_brace_line(reader, "}");
}

namespace {

// The header line of a level block: the declared name, then "requires" and
// a condition or nothing.
bool read_level_header(BUILDING_DB& db, SCRIPT_READER& reader, BUILDING_LEVEL& level) {
  if (!expect_word(reader, level.name.text_or_empty())) return false;
  reader.next_token();
  if (!reader.at_line_end() && !at_data_end(reader)) {
    if (!reader.is_keyword("requires")) {
      building_report(reader, "Expected 'requires' or nothing");
      return false;
    }
    reader.next_token();
    if (!db.read_condition(reader, &level.requirement, CONDITION_LEVEL_REQUIREMENT)) return false;
  }
  reader.next_line();
  return expect_brace_line(reader, "{");
}

bool read_costs(SCRIPT_READER& reader, BUILDING_LEVEL& level) {
  int32_t construction = 0, cost = 0;
  if (!read_number_line(reader, "construction", &construction)) return false;
  if (!read_number_line(reader, "cost", &cost)) return false;
  if (!read_settlement_min(reader, &level.settlement_min)) return false;
  level.construction = static_cast<uint8_t>(construction);
  level.cost = static_cast<uint16_t>(cost);
  return true;
}

void restrict_to_requirement(BUILDING_LEVEL& level) {
  if (level.requirement) level.available.bits &= level.requirement->available_factions().bits;
}

}  // namespace

bool BUILDING_DB::read_level(SCRIPT_READER& reader, BUILDING_TYPE& type, int32_t index) {
  BUILDING_LEVEL& level = type.levels[index];
  if (!read_level_header(*this, reader, level)) return false;
  if (!expect_word(reader, "capability")) return false;
  if (!read_capabilities(reader, level, false)) return false;
  if (reader.is_keyword("faction_capability") && !read_capabilities(reader, level, true)) return false;
  if (!read_costs(reader, level)) return false;
  if (!read_upgrades(reader, type.levels, type.level_count, index, type.availability.faction_set(), false))
    return false;
  restrict_to_requirement(level);
  if (!read_level_texts(reader, level.name.text_or_empty(), level.texts, level.available)) return false;
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_plugin_level(SCRIPT_READER& reader, BUILDING_TYPE& type, BUILDING_PLUGIN& plugin,
                                    int32_t index, const FACTION_SET& start) {
  BUILDING_LEVEL& level = plugin.levels[index];
  if (!read_level_header(*this, reader, level)) return false;
  if (!expect_word(reader, "building_min")) return false;
  reader.next_token();
  const char* host = reader.read_word();
  int32_t host_level = -1;
  for (int32_t l = 0; l < type.level_count; ++l) {
    if (type.levels[l].name.equals_text(host)) host_level = l;
  }
  if (host_level < 0) {
    building_report(reader, "Unrecognised building level found (%s)", host);
    return false;
  }
  level.building_min = static_cast<uint8_t>(host_level);
  reader.next_line();
  if (!read_costs(reader, level)) return false;
  if (!read_upgrades(reader, plugin.levels, plugin.level_count, index, start, true)) return false;
  restrict_to_requirement(level);
  if (!read_level_texts(reader, level.name.text_or_empty(), level.texts, level.available)) return false;
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_plugin(SCRIPT_READER& reader, BUILDING_TYPE& type, BUILDING_PLUGIN& plugin) {
  if (!expect_word(reader, plugin.name.text_or_empty())) return false;
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  plugin.availability.set_all();
  if (reader.is_keyword("factions")) {
    reader.next_token();
    if (!read_faction_list(reader, plugin.availability)) return false;
    reader.next_line();
  }
  if (!expect_word(reader, "levels")) return false;
  HASHED_STRING names[BUILDING_LEVEL_MAXIMUM];
  if (!read_names(reader, names, BUILDING_LEVEL_MAXIMUM, &plugin.level_count,
                  "Exceeded maximum number of levels allowed for a plugin"))
    return false;
  for (int32_t l = 0; l < plugin.level_count; ++l) plugin.levels[l].name = names[l];
  FACTION_SET start = plugin.availability.faction_set();
  start.bits &= type.availability.faction_set().bits;
  plugin.levels[0].available = start;
  if (!expect_brace_line(reader, "{")) return false;
  for (int32_t l = 0; l < plugin.level_count; ++l) {
    if (!read_plugin_level(reader, type, plugin, l, start)) return false;
  }
  if (!at_block_close(reader)) {
    building_report(reader, "Expected end of section, check all levels were declared after 'levels' header!");
    return false;
  }
  if (!expect_brace_line(reader, "}")) return false;
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_type(SCRIPT_READER& reader, BUILDING_TYPE& type) {
  const char* name = type.name.text_or_empty();
  if (std::strncmp(name, "temple_", 7) == 0) {
    type.temple = true;
    type.classification = BUILDING_RELIGIOUS;
  } else if (std::strncmp(name, "hinterland_farms", 16) == 0) {
    type.hinterland = type.hinterland_farms = true;
    type.classification = BUILDING_INFRASTRUCTURE;
  } else if (std::strncmp(name, "hinterland_", 11) == 0) {
    type.hinterland = true;
    type.classification = BUILDING_INFRASTRUCTURE;
  }
  if (!expect_brace_line(reader, "{")) return false;
  if (reader.is_keyword("classification")) {
    reader.next_token();
    type.classification = -1;
    for (int32_t c = 0; c < 5; ++c) {
      if (reader.is_keyword(CLASSIFICATIONS[c])) type.classification = c;
    }
    if (type.classification < 0) {
      building_report(reader, "Invalid classification");
      return false;
    }
    reader.next_line();
  }
  type.availability.set_all();
  if (reader.is_keyword("factions")) {
    reader.next_token();
    if (!read_faction_list(reader, type.availability)) return false;
    reader.next_line();
  }
  if (!reader.is_keyword("levels")) {
    building_report(reader, "Expected 'levels'");
    return false;
  }
  HASHED_STRING names[BUILDING_LEVEL_MAXIMUM];
  if (!read_names(reader, names, BUILDING_LEVEL_MAXIMUM, &type.level_count,
                  "Exceeded maximum number of levels allowed for a building"))
    return false;
  for (int32_t l = 0; l < type.level_count; ++l) type.levels[l].name = names[l];
  type.levels[0].available = type.availability.faction_set();
  if (!expect_brace_line(reader, "{")) return false;
  for (int32_t l = 0; l < type.level_count; ++l) {
    if (!read_level(reader, type, l)) return false;
  }
  if (!at_block_close(reader)) {
    building_report(reader, "Expected end of section, check all levels were declared after 'levels' header!");
    return false;
  }
  if (!expect_brace_line(reader, "}")) return false;
  if (reader.is_keyword("plugins")) {
    HASHED_STRING plugin_names[BUILDING_PLUGIN_MAXIMUM];
    if (!read_names(reader, plugin_names, BUILDING_PLUGIN_MAXIMUM, &type.plugin_count,
                    "Max number of plugins exceeded", "Expected at least one plugin name after 'plugins'"))
      return false;
    for (int32_t p = 0; p < type.plugin_count; ++p) type.plugins[p].name = plugin_names[p];
    if (!expect_brace_line(reader, "{")) return false;
    for (int32_t p = 0; p < type.plugin_count; ++p) {
      if (!read_plugin(reader, type, type.plugins[p])) return false;
    }
    if (!at_block_close(reader)) {
      building_report(reader,
                      "Expected end of section, check all plugins were declared after 'plugins' header!");
      return false;
    }
    if (!expect_brace_line(reader, "}")) return false;
  }
  if (!read_type_pictures(reader, type)) return false;
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_buildings(SCRIPT_READER& reader) {
  if (!reader.data()) {
    report_generic_data_error("Generic Error:\n\nUnable to open %s\n", reader.file_name_text());
    return false;
  }
  if (reader.at_line_end()) reader.next_line();
  if (reader.is_keyword("hidden_resources")) {
    reader.next_token();
    while (!reader.at_line_end() && !at_data_end(reader)) {
      const char* name = reader.read_word();
      if (hidden_resource_count == BUILDING_HIDDEN_RESOURCE_MAXIMUM) {
        char message[DATA_ERROR_TEXT_SIZE];
        std::snprintf(message, sizeof(message), "Hidden resources exceeded maximum of %d at %s\n",
                      BUILDING_HIDDEN_RESOURCE_MAXIMUM, name);
        report_data_file_error(reader, message);
        return false;
      }
      hidden_resources[hidden_resource_count++].assign(name);
      reader.next_token();
    }
    reader.next_line();
  }
  while (!at_data_end(reader)) {
    if (!expect_word(reader, "building")) return false;
    if (types.count() == BUILDING_TYPE_MAXIMUM) {
      report_number(reader, "Exceeded maximum number of building types (%d)", BUILDING_TYPE_MAXIMUM);
      return false;
    }
    reader.next_token();
    BUILDING_TYPE* type = types.append();
    type->index = static_cast<int32_t>(types.count() - 1);
    type->name.assign(reader.read_word());
    reader.next_line();
    if (!read_type(reader, *type)) return false;
  }
  return true;
}

// ---- checks after loading --------------------------------------------------

bool BUILDING_DB::check_after_loading(SCRIPT_READER& reader) {
  BUILDING_TYPE* found[3] = {};
  const char* const strands[3] = {"defenses", "port_buildings", "core_building"};
  for (int32_t s = 0; s < 3; ++s) {
    int32_t index = -1;
    if (!find_type_by_name(strands[s], &index)) {
      building_report(reader, "Building descriptions must include '%s' building strand", strands[s]);
      return false;
    }
    found[s] = type_at(index);
  }
  found[0]->defenses = true;
  found[0]->classification = BUILDING_FORTIFICATION;
  found[1]->port = true;
  found[2]->core = true;
  found[2]->classification = BUILDING_INFRASTRUCTURE;
  defenses = found[0];
  port = found[1];
  core = found[2];

  bool good = true;
  for (uint32_t f = 0; f < faction_db().count(); ++f) {
    const int32_t faction = static_cast<int32_t>(f);
    int32_t culture = culture_index_of_faction(faction);
    if (culture < 0 || static_cast<uint32_t>(culture) >= culture_db().count()) continue;
    int32_t buildings = max_settlement_level(faction);
    int32_t cultures = culture_db().culture(culture)->highest_level;
    if (buildings != cultures) {
      char message[DATA_ERROR_TEXT_SIZE];
      std::snprintf(
          message, sizeof(message),
          "Building DB error - culture db max settlement level differs from building db max settlement "
          "level for faction %s (bdg %s vs clt %s)",
          faction_db().descriptor(faction)->id.text_or_empty(), settlement_level_name(buildings),
          settlement_level_name(cultures));
      report_data_file_error(reader, message);
      good = false;
    }
  }
  for (uint32_t f = 0; f < faction_db().count(); ++f) {
    const int32_t faction = static_cast<int32_t>(f);
    for (uint32_t t = 0; t < types.count(); ++t) {
      const BUILDING_TYPE& type = types[t];
      bool level_zero = type.levels[0].available.contains(faction);
      bool gap = false;
      for (int32_t l = 1; l < type.level_count; ++l) {
        bool can = type.levels[l].available.contains(faction);
        const char* faction_id = faction_db().descriptor(faction)->id.text_or_empty();
        if (level_zero) {
          if (!can) gap = true;
          if (can && gap) {
            building_report(reader, "Building DB error - faction %s has gap in building prior to %s",
                            faction_id, type.levels[l].name.text_or_empty());
            good = false;
          }
        } else if (can && !(type.name.equals_text("temple_of_horse") && l >= 3)) {
          building_report(
              reader,
              "Building DB error - faction %s has gap in building prior to %s (unavailable at level zero)",
              faction_id, type.levels[l].name.text_or_empty());
          good = false;
        }
      }
    }
  }
  if (!good) return false;
  for (uint32_t t = 0; t < types.count(); ++t) {
    if (!types[t].resolve_conditions()) return false;
  }
  return true;
}

// ---- load and unload -------------------------------------------------------

bool BUILDING_DB::make_text_tables() {
  building_texts = new KEYED_STRING_TABLE(
      UNISTRING("export_buildings.txt"),
      UNISTRING(resolve_data_file_path("export_descr_buildings_enums.txt")), false, true);
  battle_texts = new KEYED_STRING_TABLE(UNISTRING("building_battle.txt"),
                                        UNISTRING(resolve_data_file_path("descr_building_battle_enums.txt")),
                                        false, true);
  for (int32_t i = 0; i < 4; ++i) {
    generic_texts[i] = find_text(building_texts, GENERIC_TEXT_KEYS[i]);
    if (!generic_texts[i]) {
      report_generic_data_error("Generic Error:\n\nExpected localised string '%s'\n", GENERIC_TEXT_KEYS[i]);
      return false;
    }
  }
  return true;
}

bool BUILDING_DB::load_from(SCRIPT_READER& ui_buildings, SCRIPT_READER& buildings) {
  unload();
  if (!read_picture_variants(ui_buildings)) return false;
  if (!reload_item_database()) return false;
  if (!make_text_tables()) return false;
  if (!read_battle_descriptions()) return false;
  if (!read_buildings(buildings)) return false;
  if (!check_after_loading(buildings)) return false;
  return load_walls_database();
}

bool BUILDING_DB::load() {
  SCRIPT_READER ui_buildings(UNISTRING(resolve_data_file_path("descr_ui_buildings.txt")));
  SCRIPT_READER buildings(UNISTRING(resolve_data_file_path("export_descr_buildings.txt")));
  if (!ui_buildings.data()) {
    report_generic_data_error("Generic Error:\n\nUnable to open %s\n", ui_buildings.file_name_text());
    return false;
  }
  return load_from(ui_buildings, buildings);
}

void BUILDING_DB::unload() {
  release_item_models();
  unload_walls_database();
  model_infos.clear();
  types.clear();
  battle_descriptions.clear();
  transitions.clear();
  named_transition_count = 0;
  spot_items.clear();
  stat_categories.clear();
  texture_variants.clear();
  picture_variants.clear();
  delete building_texts;
  delete battle_texts;
  building_texts = battle_texts = nullptr;
  for (const UNISTRING*& text : generic_texts) text = nullptr;
  for (HASHED_STRING& name : hidden_resources) name.clear();
  hidden_resource_count = 0;
  defenses = port = core = nullptr;
}
