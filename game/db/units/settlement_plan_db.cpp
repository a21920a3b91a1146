#include "game/db/units/settlement_plan_db.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/fortification/block_lines.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/building_reader.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/units/expect_keyword.h"
#include "game/db/units/settlement_plan_reader.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

const char* const SEASON_NAMES[4] = {"winter", "spring", "summer", "autumn"};

struct PLAN_TABLES {
  CHUNKED_ARRAY<SETTLEMENT_PLAN_MODEL> models;
  CHUNKED_ARRAY<SETTLEMENT_PLAN_GROUP> ambient_groups;
  CHUNKED_ARRAY<SETTLEMENT_PLAN_CULTURE_CHOICE> culture_groups;
  CHUNKED_ARRAY<SETTLEMENT_PLAN_VARIANT_CHOICE> climate_groups;
  CHUNKED_ARRAY<SETTLEMENT_PLAN_SLOT> slots;
  CHUNKED_ARRAY<SETTLEMENT_PLAN> plans;
  CHUNKED_ARRAY<PLAN_LEVELS> plan_levels;
  CHUNKED_ARRAY<SETTLEMENT_PLAN_SET> plan_sets;
  CHUNKED_ARRAY<CULTURE_PLAN> camps;
  CHUNKED_ARRAY<CULTURE_PLAN> forts;
  CHUNKED_ARRAY<CULTURE_PLAN> baggage_trains;
  CHUNKED_ARRAY<AMBIENT_PLAN> ambient_plans;
  CHUNKED_ARRAY<SETTLEMENT_PLAN_AMBIENT> gateway_slots;

  void clear() {
    models.clear();
    ambient_groups.clear();
    culture_groups.clear();
    climate_groups.clear();
    slots.clear();
    plans.clear();
    plan_levels.clear();
    plan_sets.clear();
    camps.clear();
    forts.clear();
    baggage_trains.clear();
    ambient_plans.clear();
    gateway_slots.clear();
  }
};

PLAN_TABLES& tables() {
  static PLAN_TABLES instance;
  return instance;
}

template <class T>
const T* element_at(const CHUNKED_ARRAY<T>& table, int32_t index) {
  if (index < 0 || static_cast<uint32_t>(index) >= table.count()) return nullptr;
  return &table[static_cast<uint32_t>(index)];
}

bool at_block_end(const SCRIPT_READER& reader) { return at_data_end(reader) || reader.is_keyword("}"); }

// The culture's name for messages; its number past the culture table.
std::string culture_text(int32_t culture) {
  if (static_cast<uint32_t>(culture) < culture_db().count()) {
    return culture_db().culture(culture)->name.text_or_empty();
  }
  return std::to_string(culture);
}

// Reads the entries of a section: keyword line, "{", entries until "}" or
// the end of the data, "}".
template <class ENTRY>
bool read_section(SCRIPT_READER& reader, const char* keyword, ENTRY&& entry) {
  if (!expect_keyword(reader, keyword)) return false;
  reader.next_line();
  if (!expect_block_open_line(reader)) return false;
  while (!at_block_end(reader)) {
    if (!entry()) return false;
  }
  return expect_block_close_line(reader);
}

class PLAN_LOADER {
 public:
  PLAN_LOADER(SCRIPT_READER& reader, PLAN_TABLES& tables) : reader(reader), t(tables) {}

  bool run() {
    const BUILDING_DB& buildings = building_db();
    for (uint32_t i = 0; i < buildings.battle_description_count(); ++i) {
      const BUILDING_BATTLE_DESCRIPTION& description = buildings.battle_description_at(i);
      if (!registry.add(reader, PLAN_NAMES_BUILDINGS, description.name)) return false;
      registry.set_last_item(PLAN_NAMES_BUILDINGS, t.models.append(&description));
    }
    if (!read_section(reader, "primary", [&] { return primary_line(); })) return false;
    if (!read_section(reader, "climate_groups", [&] { return climate_group(); })) return false;
    if (!read_section(reader, "ambient_groups", [&] { return ambient_group(); })) return false;
    if (!read_section(reader, "culture_groups", [&] { return culture_group(); })) return false;
    if (!read_section(reader, "slots", [&] { return slot(); })) return false;
    if (reader.is_keyword("gateway_slots") && !read_section(reader, "gateway_slots", [&] { return gateway_slot(); })) {
      return false;
    }
    if (!read_section(reader, "plans", [&] { return plan(); })) return false;
    if (!read_section(reader, "plans_by_level", [&] { return plan_levels(); })) return false;
    if (!read_section(reader, "plan_sets", [&] { return plan_set(); })) return false;
    if (!read_section(reader, "camps", [&] { return culture_plan("camp", t.camps); })) return false;
    if (!read_section(reader, "baggage_trains", [&] { return culture_plan("baggage_train", t.baggage_trains); })) {
      return false;
    }
    if (!read_section(reader, "forts", [&] { return culture_plan("fort", t.forts); })) return false;
    return read_section(reader, "ambient_plans", [&] { return ambient_plan(); });
  }

 private:
  bool primary_line() {
    const char* name = reader.read_word();
    SETTLEMENT_PLAN_MODEL* model = const_cast<SETTLEMENT_PLAN_MODEL*>(
        static_cast<const SETTLEMENT_PLAN_MODEL*>(registry.item(PLAN_NAMES_BUILDINGS, HASHED_STRING(name))));
    if (!model) {
      report_data_file_error_format(reader, "Parsing primary ambients, expected valid building_battle name, found '%s'",
                                    name, nullptr);
      return false;
    }
    model->primary = 1;
    reader.next_line();
    return true;
  }

  // "group NAME": the name checked and listed; the reader on the next line.
  bool group_header(int32_t list, HASHED_STRING& name) {
    if (!reader.is_keyword("group")) {
      report_data_file_error_format(reader, "Expected 'group', found %s", reader.read_word(), nullptr);
      return false;
    }
    reader.next_token();
    name.assign(reader.read_word());
    if (registry.is_used(name)) {
      report_data_file_error_format(reader, "Name already used, must have a unique name: %s", name.text_or_empty(),
                                    nullptr);
      return false;
    }
    if (!registry.add(reader, list, name)) return false;
    reader.next_line();
    return true;
  }

  // "slot NAME" or "gateway_slot NAME".
  bool slot_header(const char* keyword, int32_t list) {
    if (!expect_keyword(reader, keyword)) return false;
    reader.next_token();
    const HASHED_STRING name(reader.read_word());
    if (registry.is_used(name)) {
      report_data_file_error_format(reader, "Name already used, must have unique names: %s", name.text_or_empty(),
                                    nullptr);
      return false;
    }
    if (!registry.add(reader, list, name)) return false;
    reader.next_line();
    return true;
  }

  // The group item named by the word at the cursor.
  const SETTLEMENT_PLAN_ELEMENT* group_item() {
    const char* name = reader.read_word();
    const SETTLEMENT_PLAN_ELEMENT* item = find_group_item(registry, HASHED_STRING(name));
    if (!item) report_group_item_missing(reader, name);
    return item;
  }

  bool climate_group() {
    HASHED_STRING name;
    if (!group_header(PLAN_NAMES_CLIMATE_GROUPS, name)) return false;
    if (!expect_block_open_line(reader)) return false;
    const SETTLEMENT_PLAN_ELEMENT* fallback = nullptr;
    std::vector<SETTLEMENT_PLAN_VARIANT_ENTRY> entries;
    while (!at_block_end(reader)) {
      if (reader.is_keyword("default")) {
        reader.next_token();
        if (!(fallback = group_item())) return false;
        reader.next_line();
        continue;
      }
      const char* climate_name = reader.read_word();
      SETTLEMENT_PLAN_VARIANT_ENTRY entry;
      entry.climate = climate_db().find_climate(climate_name);
      if (entry.climate < 0) {
        report_data_file_error_format(reader, "Expected 'default' or climate name: '%s'", climate_name, nullptr);
        return false;
      }
      reader.next_token();
      entry.season = -1;
      if (reader.is_keyword("any")) entry.season = SETTLEMENT_PLAN_SEASON_ANY;
      for (int32_t s = 0; s < 4; ++s) {
        if (reader.is_keyword(SEASON_NAMES[s])) entry.season = s;
      }
      if (entry.season < 0) {
        report_data_file_error_format(reader, "Expected season, found: '%s'", reader.read_word(), nullptr);
        return false;
      }
      reader.next_token();
      if (!(entry.element = group_item())) return false;
      if (entries.size() >= static_cast<size_t>(PLAN_CLIMATE_GROUP_ENTRY_MAXIMUM)) {
        report_data_file_error_format(reader, "Too many entries in climate group %s, the maximum is 50",
                                      name.text_or_empty(), nullptr);
        return false;
      }
      entries.push_back(entry);
      reader.next_line();
    }
    if (!expect_block_close_line(reader)) return false;
    SETTLEMENT_PLAN_VARIANT_CHOICE* group = t.climate_groups.append();
    group->set(fallback, entries.data(), static_cast<uint32_t>(entries.size()));
    registry.set_last_item(PLAN_NAMES_CLIMATE_GROUPS, group);
    return true;
  }

  bool ambient_group() {
    HASHED_STRING name;
    if (!group_header(PLAN_NAMES_AMBIENT_GROUPS, name)) return false;
    SETTLEMENT_PLAN_GROUP* group = t.ambient_groups.append();
    if (!read_plan_group(reader, *group, registry, false)) return false;
    registry.set_last_item(PLAN_NAMES_AMBIENT_GROUPS, group);
    return true;
  }

  bool culture_group() {
    HASHED_STRING name;
    if (!group_header(PLAN_NAMES_CULTURE_GROUPS, name)) return false;
    if (!expect_block_open_line(reader)) return false;
    const SETTLEMENT_PLAN_ELEMENT* fallback = nullptr;
    const SETTLEMENT_PLAN_ELEMENT* items[SETTLEMENT_PLAN_CULTURES] = {};
    while (!at_block_end(reader)) {
      const int32_t culture = plan_culture_at(reader);
      if (culture >= 0 && culture < SETTLEMENT_PLAN_CULTURES) {
        reader.next_field();
        if (!(items[culture] = group_item())) return false;
      } else if (reader.is_keyword("default")) {
        reader.next_token();
        if (!(fallback = group_item())) return false;
      } else {
        report_data_file_error_format(reader, "Expected culture name or 'default', found %s\n", reader.read_field(),
                                      nullptr);
        return false;
      }
      reader.next_line();
    }
    if (!fallback) {
      for (int32_t c = 0; c < SETTLEMENT_PLAN_CULTURES; ++c) {
        if (items[c]) continue;
        report_data_file_error_format(reader, "No entry found for culture %s, and no default provided.",
                                      culture_text(c).c_str(), nullptr);
        return false;
      }
    }
    if (!expect_block_close_line(reader)) return false;
    SETTLEMENT_PLAN_CULTURE_CHOICE* group = t.culture_groups.append();
    group->set(fallback, items);
    registry.set_last_item(PLAN_NAMES_CULTURE_GROUPS, group);
    return true;
  }

  bool slot() {
    if (!slot_header("slot", PLAN_NAMES_SLOTS)) return false;
    SETTLEMENT_PLAN_SLOT* slot = t.slots.append();
    if (!expect_block_open_line(reader)) return false;
    if (!expect_keyword(reader, "default")) return false;
    reader.next_line();
    if (!read_plan_group(reader, slot->group, registry, false)) return false;
    while (!at_block_end(reader)) {
      if (!expect_keyword(reader, "variant")) return false;
      reader.next_line();
      if (!slot_variant(*slot->variants.append())) return false;
    }
    if (!expect_block_close_line(reader)) return false;
    registry.set_last_item(PLAN_NAMES_SLOTS, slot);
    return true;
  }

  bool slot_variant(SETTLEMENT_PLAN_SLOT_VARIANT& variant) {
    if (!expect_block_open_line(reader)) return false;
    if (!expect_keyword(reader, "cultures")) return false;
    reader.next_token();
    if (reader.is_keyword("any")) {
      variant.guard.add_all_cultures();
      reader.next_line();
    } else {
      reader.next_line();
      if (!expect_block_open_line(reader)) return false;
      while (!at_block_end(reader)) {
        const int32_t culture = plan_culture_at(reader);
        if (culture < 0) {
          report_data_file_error_format(reader, "Expected culture type, found %s", reader.read_field(), nullptr);
          return false;
        }
        variant.guard.add_culture(culture);
        reader.next_line();
      }
      if (!expect_block_close_line(reader)) return false;
    }
    if (reader.is_keyword("status")) {
      variant.guard.status = 0;
      reader.next_token();
      while (!reader.at_line_end() && !at_data_end(reader)) {
        static const char* const STATUS[4] = {"construction", "repair", "upgrade", "normal"};
        bool known = false;
        for (int32_t s = 0; s < 4; ++s) {
          if (reader.is_keyword(STATUS[s])) {
            variant.guard.status = static_cast<uint8_t>(variant.guard.status | (1u << s));
            known = true;
          }
        }
        if (reader.is_keyword("any")) {
          variant.guard.status = SETTLEMENT_PLAN_STATUS_ALL;
          known = true;
        }
        if (!known) {
          report_data_file_error_format(
              reader, "Expected status type, 'construction', 'repair', 'upgrade', 'normal', 'all': found '%s'",
              reader.read_word(), nullptr);
          return false;
        }
        reader.next_token();
      }
      reader.next_line();
    }
    if (!expect_keyword(reader, "buildings")) return false;
    reader.next_line();
    if (!expect_block_open_line(reader)) return false;
    bool none = false;
    if (reader.is_keyword("none")) {
      none = true;
      reader.next_line();
    } else {
      while (!at_block_end(reader)) {
        const bool exact = reader.is_keyword("exact");
        if (exact) reader.next_token();
        const char* type_name = reader.read_word();
        reader.next_token();
        const char* level_name = reader.read_word();
        int32_t type = -1;
        int32_t level = -1;
        if (!building_db().find_type_and_level(type_name, level_name, &type, &level)) {
          report_data_file_error_format(reader, "No building in tech tree under type: %s level: %s", type_name,
                                        level_name);
          return false;
        }
        if (!variant.guard.add_building(building_db().type_at(type), level, exact)) {
          report_data_file_error(reader, "Unable to add variant guard - exceeded maximum");
          return false;
        }
        reader.next_line();
      }
    }
    if (!expect_block_close_line(reader)) return false;
    if (!read_plan_group(reader, variant.group, registry, true)) return false;
    // Reported, and the file read on; the load fails at its end.
    if (!none && (variant.guard.status & 14) != 0 && !variant.group.is_primary()) {
      report_data_file_error(reader, "WARNING: No primary building in slot");
    }
    return true;
  }

  bool gateway_slot() {
    if (!slot_header("gateway_slot", PLAN_NAMES_GATEWAY_SLOTS)) return false;
    SETTLEMENT_PLAN_AMBIENT* gateway = t.gateway_slots.append();
    if (!expect_block_open_line(reader)) return false;
    if (!expect_keyword(reader, "default")) return false;
    reader.next_line();
    if (!read_plan_group(reader, gateway->group, registry, false)) return false;
    while (!at_block_end(reader)) {
      if (!expect_keyword(reader, "variant")) return false;
      reader.next_token();
      int32_t number = 0;
      // Both reported, and the file read on; the load fails at its end.
      if (!reader.at_number()) {
        report_data_file_error_format(reader, "Expected number, found '%s'", reader.read_word(), nullptr);
      } else {
        number = reader.read_int();
        if (number < 0) report_data_file_error(reader, "Expected non-negative number");
      }
      reader.next_line();
      SETTLEMENT_PLAN_AMBIENT_ENTRY* entry = gateway->entries.append();
      entry->id = number;
      if (!read_plan_group(reader, entry->group, registry, false)) return false;
    }
    if (!expect_block_close_line(reader)) return false;
    registry.set_last_item(PLAN_NAMES_GATEWAY_SLOTS, gateway);
    return true;
  }

  bool plan() {
    if (!expect_keyword(reader, "plan")) return false;
    reader.next_token();
    const char* name = reader.read_word();
    const HASHED_STRING plan_name(name);
    if (!registry.add(reader, PLAN_NAMES_PLANS, plan_name)) return false;
    SETTLEMENT_PLAN* plan = t.plans.append();
    reader.next_token();
    if (!read_settlement_plan(reader, *plan, registry, "Settlement", plan_name.text_or_empty(), true)) return false;
    registry.set_last_item(PLAN_NAMES_PLANS, plan);
    if (plan->street_plan.is_empty()) {
      report_data_file_error_format(reader, "Major settlement plan '%s' should be provided with a street plan!\n",
                                    plan_name.text_or_empty(), nullptr);
      return false;
    }
    return true;
  }

  bool plan_levels() {
    if (!expect_keyword(reader, "plan_levels")) return false;
    reader.next_token();
    if (!registry.add(reader, PLAN_NAMES_PLAN_LEVELS, HASHED_STRING(reader.read_word()))) return false;
    PLAN_LEVELS* levels = t.plan_levels.append();
    reader.next_line();
    if (!expect_block_open_line(reader)) return false;
    while (!at_block_end(reader)) {
      const char* level_name = reader.read_word();
      const int32_t level = settlement_level_from_name(level_name);
      if (level < 0 || level >= SETTLEMENT_LEVELS) {
        report_data_file_error_format(reader, "Expected settlement level, found %s", level_name, nullptr);
        return false;
      }
      reader.next_token();
      const char* plan_name = reader.read_word();
      const SETTLEMENT_PLAN* plan =
          static_cast<const SETTLEMENT_PLAN*>(registry.item(PLAN_NAMES_PLANS, HASHED_STRING(plan_name)));
      if (!plan) {
        report_data_file_error_format(reader, "Failed to find plan id %s", plan_name, nullptr);
        return false;
      }
      levels->set_level(level, plan);
      reader.next_line();
    }
    for (int32_t level = 0; level < SETTLEMENT_LEVELS; ++level) {
      if (levels->plans[level]) continue;
      report_data_file_error_format(reader, "No entry in plan levels for settlement %s", settlement_level_name(level),
                                    nullptr);
      return false;
    }
    if (!expect_block_close_line(reader)) return false;
    registry.set_last_item(PLAN_NAMES_PLAN_LEVELS, levels);
    return true;
  }

  // The locale line; the reader on the next line. A line without the word
  // "locale" is reported and its words read as locale words.
  bool locale(SETTLEMENT_PLAN_KEY& key) {
    if (expect_keyword(reader, "locale")) reader.next_token();
    while (!reader.at_line_end() && !at_data_end(reader)) {
      if (reader.is_keyword("desert")) {
        key.climate = 0;
      } else if (reader.is_keyword("grass")) {
        key.climate = 1;
      } else if (reader.is_keyword("mountain")) {
        key.terrain = 0;
      } else if (reader.is_keyword("plain")) {
        key.terrain = 1;
      } else if (reader.is_keyword("any")) {
        key.climate = key.terrain = SETTLEMENT_PLAN_KEY_ANY;
      } else {
        report_data_file_error_format(reader, "Expected 'any', 'grass', 'desert' or 'mountain', found: %s",
                                      reader.read_word(), nullptr);
        return false;
      }
      reader.next_token();
    }
    reader.next_line();
    return true;
  }

  bool plan_set() {
    if (!reader.is_keyword("plan_set")) {
      report_data_file_error(reader, "Expected 'plan_set'");
      return false;
    }
    reader.next_token();
    const HASHED_STRING name(reader.read_word());
    if (SETTLEMENT_PLAN_DB::find_plan_set(name)) {
      report_data_file_error(reader, "Duplicate plan set name");
      return false;
    }
    SETTLEMENT_PLAN_SET* set = t.plan_sets.append();
    set->name = name;
    set->index = static_cast<int32_t>(t.plan_sets.count() - 1);
    reader.next_line();
    if (!expect_block_open_line(reader)) return false;
    if (!locale(set->key)) return false;
    while (!at_block_end(reader)) {
      const int32_t culture = plan_culture_at(reader);
      int32_t slot = -1;
      if (culture >= 0 && culture < SETTLEMENT_PLAN_CULTURES) {
        slot = culture;
        reader.next_field();
      } else if (reader.is_keyword("default")) {
        slot = SETTLEMENT_PLAN_CULTURES;
        reader.next_token();
      } else {
        report_data_file_error_format(reader, "Expected culture name or 'default', found %s", reader.read_field(),
                                      nullptr);
        return false;
      }
      const char* levels_name = reader.read_word();
      const PLAN_LEVELS* levels =
          static_cast<const PLAN_LEVELS*>(registry.item(PLAN_NAMES_PLAN_LEVELS, HASHED_STRING(levels_name)));
      if (!levels) {
        report_data_file_error_format(reader, "Failed to find plan levels id %s", levels_name, nullptr);
        return false;
      }
      set->lists[slot] = levels;
      reader.next_line();
    }
    for (uint32_t c = 0; c < culture_db().count(); ++c) {
      if (set->plan_list(static_cast<int32_t>(c))) continue;
      report_data_file_error_format(reader, "Plan set has no entry for culture %s",
                                    culture_text(static_cast<int32_t>(c)).c_str(), nullptr);
      return false;
    }
    return expect_block_close_line(reader);
  }

  bool culture_plan(const char* keyword, CHUNKED_ARRAY<CULTURE_PLAN>& table) {
    if (!expect_keyword(reader, keyword)) return false;
    reader.next_line();
    if (!expect_block_open_line(reader)) return false;
    CULTURE_PLAN* entry = table.append();
    if (!expect_keyword(reader, "culture")) return false;
    reader.next_token();
    if (reader.is_keyword("any")) {
      entry->culture = PLAN_CULTURE_ANY;
    } else {
      entry->culture = plan_culture_at(reader);
      if (entry->culture < 0) {
        report_data_file_error_format(reader, "Expected culture type, found: %s", reader.read_word(), nullptr);
        return false;
      }
    }
    reader.next_line();
    if (!locale(entry->locale)) return false;
    if (!expect_keyword(reader, "plan")) return false;
    reader.next_token();
    if (!read_settlement_plan(reader, entry->plan, registry, "Camp", nullptr, false)) return false;
    return expect_block_close_line(reader);
  }

  bool ambient_plan() {
    if (!expect_keyword(reader, "plan")) return false;
    reader.next_token();
    const HASHED_STRING name(reader.read_word());
    if (SETTLEMENT_PLAN_DB::find_ambient_plan(name)) {
      report_data_file_error_format(reader, "Ambient plan repeated definition found: %s", name.text_or_empty(),
                                    nullptr);
      return false;
    }
    AMBIENT_PLAN* entry = t.ambient_plans.append();
    entry->name = name;
    reader.next_token();
    return read_settlement_plan(reader, entry->plan, registry, "Ambient", name.text_or_empty(), false);
  }

  SCRIPT_READER& reader;
  PLAN_TABLES& t;
  PLAN_NAME_REGISTRY registry;
};

}  // namespace

bool SETTLEMENT_PLAN_DB::load() {
  SCRIPT_READER reader(UNISTRING::construct_from_system_text(resolve_data_file_path("descr_settlement_plan.txt")));
  return load_from(reader);
}

bool SETTLEMENT_PLAN_DB::load_from(SCRIPT_READER& reader) {
  unload();
  const bool reported_before = data_error_reported();
  PLAN_LOADER loader(reader, tables());
  const bool read = loader.run();
  // Some messages are reported while the file is read on; they fail the load too.
  return read && (reported_before || !data_error_reported());
}

void SETTLEMENT_PLAN_DB::unload() { tables().clear(); }

const SETTLEMENT_PLAN_SET* SETTLEMENT_PLAN_DB::find_plan_set(const HASHED_STRING& name) {
  const CHUNKED_ARRAY<SETTLEMENT_PLAN_SET>& sets = tables().plan_sets;
  for (uint32_t i = 0; i < sets.count(); ++i) {
    if (sets[i].name.equals(name)) return &sets[i];
  }
  return nullptr;
}

const SETTLEMENT_PLAN_SET* SETTLEMENT_PLAN_DB::plan_set_at(int32_t index) {
  return element_at(tables().plan_sets, index);
}

int32_t SETTLEMENT_PLAN_DB::plan_set_count() { return static_cast<int32_t>(tables().plan_sets.count()); }

const SETTLEMENT_PLAN_SET* SETTLEMENT_PLAN_DB::choose_plan_set(const SETTLEMENT_PLAN_KEY& wanted,
                                                               RANDOM_GENERATOR* generator) {
  const CHUNKED_ARRAY<SETTLEMENT_PLAN_SET>& sets = tables().plan_sets;
  if (sets.count() == 0) return nullptr;
  uint32_t best = 0;
  for (uint32_t i = 1; i < sets.count(); ++i) {
    if (sets[i].key.better_than(wanted, sets[best].key)) best = i;
  }
  if (!generator) return &sets[best];
  int32_t equals = 0;
  for (uint32_t i = 0; i < sets.count(); ++i) {
    if (sets[i].key.as_good_as(wanted, sets[best].key)) ++equals;
  }
  int32_t r = generator->next_in_range(0, equals - 1);
  for (uint32_t i = 0; i < sets.count(); ++i) {
    if (!sets[i].key.as_good_as(wanted, sets[best].key)) continue;
    if (r-- == 0) return &sets[i];
  }
  return &sets[best];
}

const CULTURE_PLAN* SETTLEMENT_PLAN_DB::choose_fort_plan(int32_t culture, const SETTLEMENT_PLAN_KEY& locale,
                                                         RANDOM_GENERATOR* generator) {
  const CHUNKED_ARRAY<CULTURE_PLAN>& forts = tables().forts;
  if (forts.count() == 0) return nullptr;
  uint32_t best = 0;
  for (uint32_t i = 1; i < forts.count(); ++i) {
    if (forts[i].culture != culture) continue;
    if (forts[best].culture != culture || forts[i].locale.better_than(locale, forts[best].locale)) best = i;
  }
  const int32_t best_culture = forts[best].culture;
  const int32_t best_score = forts[best].locale.score(locale);
  int32_t count = 0;
  for (uint32_t i = 0; i < forts.count(); ++i) {
    if (forts[i].culture == best_culture && forts[i].locale.score(locale) == best_score) ++count;
  }
  // The draw runs to count + 1, so the first of the equals is the likelier.
  const int32_t r = generator ? generator->next_in_range(0, count + 1) : 0;
  int32_t seen = 0;
  for (uint32_t i = 0; i < forts.count(); ++i) {
    if (forts[i].culture != best_culture || forts[i].locale.score(locale) != best_score) continue;
    if (seen++ == r) return &forts[i];
  }
  return &forts[best];
}

const AMBIENT_PLAN* SETTLEMENT_PLAN_DB::find_ambient_plan(const HASHED_STRING& name) {
  return element_at(tables().ambient_plans, ambient_plan_index(name));
}

int32_t SETTLEMENT_PLAN_DB::ambient_plan_index(const HASHED_STRING& name) {
  const CHUNKED_ARRAY<AMBIENT_PLAN>& plans = tables().ambient_plans;
  for (uint32_t i = 0; i < plans.count(); ++i) {
    if (plans[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return static_cast<int32_t>(plans.count());
}

bool SETTLEMENT_PLAN_DB::has_ambient_plan(const HASHED_STRING& name) {
  return ambient_plan_index(name) < static_cast<int32_t>(tables().ambient_plans.count());
}

int32_t SETTLEMENT_PLAN_DB::plan_count() { return static_cast<int32_t>(tables().plans.count()); }
const SETTLEMENT_PLAN* SETTLEMENT_PLAN_DB::plan_at(int32_t index) { return element_at(tables().plans, index); }
int32_t SETTLEMENT_PLAN_DB::plan_levels_count() { return static_cast<int32_t>(tables().plan_levels.count()); }
const PLAN_LEVELS* SETTLEMENT_PLAN_DB::plan_levels_at(int32_t index) {
  return element_at(tables().plan_levels, index);
}
int32_t SETTLEMENT_PLAN_DB::slot_count() { return static_cast<int32_t>(tables().slots.count()); }
const SETTLEMENT_PLAN_SLOT* SETTLEMENT_PLAN_DB::slot_at(int32_t index) { return element_at(tables().slots, index); }
int32_t SETTLEMENT_PLAN_DB::gateway_slot_count() { return static_cast<int32_t>(tables().gateway_slots.count()); }
const SETTLEMENT_PLAN_AMBIENT* SETTLEMENT_PLAN_DB::gateway_slot_at(int32_t index) {
  return element_at(tables().gateway_slots, index);
}
int32_t SETTLEMENT_PLAN_DB::model_count() { return static_cast<int32_t>(tables().models.count()); }
const SETTLEMENT_PLAN_MODEL* SETTLEMENT_PLAN_DB::model_at(int32_t index) { return element_at(tables().models, index); }
int32_t SETTLEMENT_PLAN_DB::ambient_group_count() { return static_cast<int32_t>(tables().ambient_groups.count()); }
const SETTLEMENT_PLAN_GROUP* SETTLEMENT_PLAN_DB::ambient_group_at(int32_t index) {
  return element_at(tables().ambient_groups, index);
}
int32_t SETTLEMENT_PLAN_DB::culture_group_count() { return static_cast<int32_t>(tables().culture_groups.count()); }
const SETTLEMENT_PLAN_CULTURE_CHOICE* SETTLEMENT_PLAN_DB::culture_group_at(int32_t index) {
  return element_at(tables().culture_groups, index);
}
int32_t SETTLEMENT_PLAN_DB::climate_group_count() { return static_cast<int32_t>(tables().climate_groups.count()); }
const SETTLEMENT_PLAN_VARIANT_CHOICE* SETTLEMENT_PLAN_DB::climate_group_at(int32_t index) {
  return element_at(tables().climate_groups, index);
}

namespace {

const CHUNKED_ARRAY<CULTURE_PLAN>* culture_plans(int32_t which) {
  if (which == 0) return &tables().camps;
  if (which == 1) return &tables().baggage_trains;
  if (which == 2) return &tables().forts;
  return nullptr;
}

}  // namespace

int32_t SETTLEMENT_PLAN_DB::culture_plan_count(int32_t which) {
  const CHUNKED_ARRAY<CULTURE_PLAN>* table = culture_plans(which);
  return table ? static_cast<int32_t>(table->count()) : 0;
}

const CULTURE_PLAN* SETTLEMENT_PLAN_DB::culture_plan_at(int32_t which, int32_t index) {
  const CHUNKED_ARRAY<CULTURE_PLAN>* table = culture_plans(which);
  return table ? element_at(*table, index) : nullptr;
}

int32_t SETTLEMENT_PLAN_DB::ambient_plan_count() { return static_cast<int32_t>(tables().ambient_plans.count()); }
const AMBIENT_PLAN* SETTLEMENT_PLAN_DB::ambient_plan_at(int32_t index) {
  return element_at(tables().ambient_plans, index);
}

void SETTLEMENT_PLAN_DB::set_plan_set_names(const char* const* names, uint32_t count) {
  CHUNKED_ARRAY<SETTLEMENT_PLAN_SET>& sets = tables().plan_sets;
  sets.clear();
  for (uint32_t i = 0; i < count; ++i) {
    SETTLEMENT_PLAN_SET* set = sets.append();
    set->name.assign(names[i]);
    set->index = static_cast<int32_t>(i);
  }
}
