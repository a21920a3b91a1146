#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "game/db/campaign/building_db.h"
#include "game/db/campaign/building_reader.h"
#include "game/db/campaign/culture_db.h"
#include "game/display/database/display_db_stand_in.h"
#include "game/front_end/keyed_string_table.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"

namespace {

const char KILL_ZONE_FOLDER[] = "data/models_building/kill_zone";
const char* const SEASONS[] = {"winter", "spring", "summer", "autumn"};
const char* const FLAMMABILITY[] = {"flammability_none", "flammability_low", "flammability_medium",
                                    "flammability_high"};
const char* const IMPACT[] = {"impact_damage_none", "impact_damage_low", "impact_damage_medium",
                              "impact_damage_high"};

bool at_line_end(const SCRIPT_READER& reader) { return reader.at_line_end() || at_data_end(reader); }

int32_t index_in(const SCRIPT_READER& reader, const char* const* names, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (reader.is_keyword(names[i])) return i;
  }
  return -1;
}

int32_t faction_index_nocase(const char* word) {
  for (uint32_t f = 0; f < faction_db().count(); ++f) {
    if (strcasecmp(word, faction_db().descriptor(static_cast<int32_t>(f))->id.text_or_empty()) == 0) {
      return static_cast<int32_t>(f);
    }
  }
  return -1;
}

int32_t culture_index_nocase(const char* word) {
  for (uint32_t c = 0; c < culture_db().count(); ++c) {
    if (strcasecmp(word, culture_db().culture(static_cast<int32_t>(c))->name.text_or_empty()) == 0) {
      return static_cast<int32_t>(c);
    }
  }
  return -1;
}

// "battle_stats" <flammability> <impact damage> on the current line.
bool read_battle_stats(SCRIPT_READER& reader, int32_t* flammability, int32_t* impact) {
  reader.next_token();
  *flammability = index_in(reader, FLAMMABILITY, 4);
  if (*flammability < 0) {
    building_report(reader, "Unrecognised flammability level");
    return false;
  }
  reader.next_token();
  *impact = index_in(reader, IMPACT, 4);
  if (*impact < 0) {
    building_report(reader, "Unrecognised impact damage level");
    return false;
  }
  reader.next_line();
  return true;
}

bool read_number_after(SCRIPT_READER& reader, const char* keyword, int32_t* value) {
  if (!expect_word(reader, keyword)) return false;
  reader.next_token();
  *value = reader.read_int();
  reader.next_line();
  return true;
}

int32_t float_bits(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  return bits;
}

}  // namespace

// ---- transition scripts ----------------------------------------------------

bool BUILDING_DB::read_item_script(SCRIPT_READER& reader, BUILDING_ITEM_SCRIPT& script, bool named) {
  if (named) {
    reader.next_token();
    script.item.assign(reader.read_word());
    if (!item_defined(script.item.text_or_empty())) {
      building_report(reader, "Item '%s' not defined in descr_items.txt", script.item.text_or_empty());
      return false;
    }
  }
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  static const char* const functions[] = {"enable", "disable", "fade",        "anim",
                                          "fall",   "shake",   "dust_bounds", "dust_anim"};
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    if (script.action_count == BUILDING_ITEM_SCRIPT_MAXIMUM) {
      building_report(reader, "Too many entries in item script");
      return false;
    }
    const int32_t at = script.action_count;
    script.times[at] = static_cast<uint16_t>(reader.read_int());
    reader.next_token();
    const int32_t function = index_in(reader, functions, 8);
    if (function < 0) {
      building_report(reader, "Transition script: Unrecognised item script function '%s'",
                      reader.read_word());
      return false;
    }
    BUILDING_ITEM_ACTION& action = script.actions[at];
    action = BUILDING_ITEM_ACTION();
    action.words[8] = function;
    // Argument kinds: i integer, f decimal; dust_bounds takes up to three
    // optional decimals (1.0 each) and a "gate_style" flag in word 7,
    // dust_anim the flag in word 6.
    static const char* const kinds[] = {"", "", "iff", "iff", "", "iff", "ifii", "ifiiff"};
    const char* kind = kinds[function];
    int32_t word = 0;
    for (; kind[word]; ++word) {
      reader.next_token();
      action.words[word] =
          kind[word] == 'i' ? reader.read_int() : float_bits(static_cast<float>(reader.read_float()));
    }
    reader.next_token();
    if (function == ITEM_DUST_BOUNDS) {
      for (int32_t extra = 0; extra < 3; ++extra) {
        bool given = !at_line_end(reader) && !reader.is_keyword("gate_style");
        action.words[4 + extra] = float_bits(given ? static_cast<float>(reader.read_float()) : 1.0f);
        if (given) reader.next_token();
      }
      if (reader.is_keyword("gate_style")) action.words[7] = 1;
    } else if (function == ITEM_DUST_ANIM && reader.is_keyword("gate_style")) {
      action.words[6] = 1;
    }
    ++script.action_count;
    reader.next_line();
  }
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_transition_script(SCRIPT_READER& reader, BUILDING_TRANSITION_SCRIPT& script) {
  if (!expect_brace_line(reader, "{")) return false;
  int32_t value = 0;
  if (!read_number_after(reader, "duration", &value)) return false;
  script.duration = static_cast<uint16_t>(value);
  if (!reader.is_keyword("kill_zone") && !reader.is_keyword("kill_platform") &&
      !reader.is_keyword("physical_switch")) {
    building_report(reader, "Expected 'kill_zone' or 'kill_platform' or 'physical_switch', found '%s'",
                    reader.read_word());
    return false;
  }
  while (reader.is_keyword("kill_zone") || reader.is_keyword("kill_platform")) {
    BUILDING_KILL_ZONE* zone = script.kill_zones.append();
    zone->platform = reader.is_keyword("kill_platform");
    reader.next_token();
    zone->number = reader.read_int();
    reader.next_token();
    zone->file.assign(reader.read_word());
    const std::string path = std::string(KILL_ZONE_FOLDER) + "/" + zone->file.text_or_empty();
    if (!file_is_readable(path.c_str())) {
      building_report(reader, "Unable to create kill zone from file '%s/%s'", KILL_ZONE_FOLDER,
                      zone->file.text_or_empty());
      return false;
    }
    reader.next_line();
  }
  if (!read_number_after(reader, "physical_switch", &value)) return false;
  script.physical_switch = static_cast<uint16_t>(value);
  if (reader.is_keyword("start_items")) {
    script.has_start_items = true;
    if (!read_item_script(reader, script.start_items, false)) return false;
  }
  if (reader.is_keyword("end_items")) {
    script.has_end_items = true;
    if (!read_item_script(reader, script.end_items, false)) return false;
  }
  while (reader.is_keyword("item")) {
    if (script.extra_item_count == BUILDING_EXTRA_ITEM_MAXIMUM) {
      building_report(reader, "Too many items specified in transition script");
      return false;
    }
    if (!read_item_script(reader, script.extra_items[script.extra_item_count++], true)) return false;
  }
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_transition_section(SCRIPT_READER& reader) {
  if (!expect_word(reader, "transition_scripts")) return false;
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!at_block_close(reader)) {
    if (!expect_word(reader, "transition")) return false;
    reader.next_token();
    if (at_line_end(reader)) {
      building_report(reader, "Expected a script name");
      return false;
    }
    BUILDING_TRANSITION_SCRIPT* script = transitions.append();
    script->name.assign(reader.read_word());
    if (transitions.count() == 1 && !script->name.equals_text("default")) {
      building_report(reader, "First script in transition section must be called 'default'");
      return false;
    }
    ++named_transition_count;
    reader.next_line();
    if (!read_transition_script(reader, *script)) return false;
  }
  return expect_brace_line(reader, "}");
}

int32_t BUILDING_DB::find_named_transition(const char* name) const {
  for (int32_t i = 0; i < named_transition_count; ++i) {
    if (transitions[static_cast<uint32_t>(i)].name.equals_text(name)) return i;
  }
  return -1;
}

// ---- shared tables ----------------------------------------------------------

bool BUILDING_DB::read_texture_variants(SCRIPT_READER& reader) {
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    const char* base = reader.read_word();
    for (uint32_t i = 0; i < texture_variants.count(); ++i) {
      if (texture_variants[i].base.equals_text(base)) {
        report_generic_data_error(
            "Generic Error:\n\nERROR: building texture variant specified twice for %s\n", base);
        return false;
      }
    }
    BUILDING_TEXTURE_VARIANT* variant = texture_variants.append();
    variant->base.assign(base);
    reader.next_line();
    if (!expect_brace_line(reader, "{")) return false;
    while (!at_block_close(reader)) {
      if (at_data_end(reader)) return expect_word(reader, "}");
      FACTION_SET factions;
      int32_t season = -1;
      bool named = false;
      for (;;) {
        const int32_t s = index_in(reader, SEASONS, 4);
        if (s >= 0) {
          season = s;
        } else {
          std::string word(reader.cursor(), static_cast<size_t>(reader.token_length()));
          const int32_t faction = faction_index_nocase(word.c_str());
          const int32_t culture = faction < 0 ? culture_index_nocase(word.c_str()) : -1;
          if (faction >= 0) {
            factions.add(faction);
          } else if (culture >= 0) {
            factions.bits |= culture_db().culture(culture)->factions.bits;
          } else {
            break;
          }
        }
        named = true;
        reader.next_token();
      }
      if (!named) {
        building_report(reader, "Building db, expected faction, culture or season");
        return false;
      }
      const char* texture = reader.read_word();
      for (int32_t f = 0; f < FACTION_COUNT_MAXIMUM; ++f) {
        if (!factions.contains(f)) continue;
        if (season == 2 || season < 0) variant->summer[f].assign(texture);
        if (season == 0 || season < 0) variant->winter[f].assign(texture);
      }
      reader.next_line();
    }
    if (!expect_brace_line(reader, "}")) return false;
  }
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_spot_items(SCRIPT_READER& reader) {
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    BUILDING_SPOT_ITEM* item = spot_items.append();
    item->name.assign(reader.read_word());
    reader.next_line();
    if (!expect_brace_line(reader, "{")) return false;
    while (!at_block_close(reader)) {
      if (at_data_end(reader)) return expect_word(reader, "}");
      const char* word = reader.read_word();
      int32_t faction = std::strcmp(word, "any") == 0 ? SPOT_ITEM_ANY_FACTION : faction_index_nocase(word);
      if (faction < 0) {
        building_report(reader, "Expected faction name, found '%s'", word);
        return false;
      }
      reader.next_token();
      BUILDING_SPOT_ITEM_PAIR* pair = item->pairs.append();
      pair->faction = faction;
      pair->item.assign(reader.read_word());
      reader.next_line();
    }
    if (!expect_brace_line(reader, "}")) return false;
  }
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_stat_categories(SCRIPT_READER& reader) {
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  while (!at_block_close(reader)) {
    if (at_data_end(reader)) return expect_word(reader, "}");
    BUILDING_STAT_CATEGORY* category = stat_categories.append();
    category->name.assign(reader.read_word());
    reader.next_line();
    if (!expect_brace_line(reader, "{")) return false;
    if (!read_number_after(reader, "full_health", &category->full_health)) return false;
    if (reader.is_keyword("battle_stats") &&
        !read_battle_stats(reader, &category->flammability, &category->impact_damage))
      return false;
    if (!expect_brace_line(reader, "}")) return false;
  }
  return expect_brace_line(reader, "}");
}

// ---- descriptions ------------------------------------------------------------

int32_t BUILDING_DB::find_model_info(const char* info_name, const char* item_model) {
  for (uint32_t i = 0; i < model_infos.count(); ++i) {
    const BUILDING_MODEL_INFO& entry = model_infos[i];
    const bool same_model =
        item_model ? entry.item_model.equals_text(item_model) : entry.item_model.is_empty();
    if (entry.info_name.equals_text(info_name) && same_model) return static_cast<int32_t>(i);
  }
  BUILDING_MODEL_INFO* entry = model_infos.append();
  entry->info_name.assign(info_name);
  if (item_model) entry->item_model.assign(item_model);
  return static_cast<int32_t>(model_infos.count() - 1);
}

bool BUILDING_DB::read_damage_level(SCRIPT_READER& reader, BUILDING_DAMAGE_LEVEL& level) {
  if (!reader.is_keyword("level") && !reader.is_keyword("construction_level")) {
    building_report(reader, "Expected 'level' or 'construction_level'");
    return false;
  }
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  if (!reader.is_keyword("min_health") && !reader.is_keyword("minimum")) {
    building_report(reader, "Expected 'min_health' or 'minimum'");
    return false;
  }
  reader.next_token();
  level.min_health = reader.read_int();
  reader.next_line();
  if (reader.starts_with("battle_stats")) reader.next_line();
  if (!reader.starts_with("basespec_item") && !reader.starts_with("item")) {
    building_report(reader, "Expected 'basespec_item' or 'item'");
    return false;
  }
  if (reader.is_keyword("basespec_item")) {
    reader.next_token();
    if (!at_line_end(reader)) level.basespec_item.assign(reader.read_word());
    reader.next_line();
  }
  if (!expect_word(reader, "item")) return false;
  reader.next_token();
  while (!at_line_end(reader) && level.item_count < 2 && !reader.is_keyword("none")) {
    level.items[level.item_count++].assign(reader.read_word());
    reader.next_token();
  }
  reader.next_line();
  if (!expect_word(reader, "physical_info")) return false;
  reader.next_token();
  bool no_default = reader.is_keyword("no_3d_default");
  if (no_default) reader.next_token();
  if (!reader.is_keyword("none") && !at_line_end(reader)) {
    const char* info = reader.read_word();
    std::string model;
    if (!no_default && level.item_count > 0) model = item_model_name(level.items[0].text_or_empty());
    level.model_info = find_model_info(info, model.empty() ? nullptr : model.c_str());
  }
  reader.next_line();
  if (reader.is_keyword("spot_fx")) {
    reader.next_token();
    const char* file = reader.read_word();
    const std::string path = std::string("models_building/spot_fx/") + file;
    if (!file_is_readable(resolve_data_file_path(path.c_str()))) {
      building_report(reader, "Unable to open spot fx file %s", file);
      return false;
    }
    level.spot_fx.assign(file);
    reader.next_line();
  }
  return expect_brace_line(reader, "}");
}

namespace {

// The minimum healths fall to 0 through the levels; what is wrong, or null.
bool check_levels(SCRIPT_READER& reader, const BUILDING_DAMAGE_LEVEL* levels, int32_t count,
                  const char* final_text, const char* falling_text) {
  if (levels[count - 1].min_health != 0) {
    building_report(reader, final_text);
    return false;
  }
  for (int32_t i = 1; i < count; ++i) {
    if (levels[i].min_health >= levels[i - 1].min_health) {
      report_number(reader, falling_text, i);
      return false;
    }
  }
  return true;
}

}  // namespace

bool BUILDING_DB::read_battle_description(SCRIPT_READER& reader, BUILDING_BATTLE_DESCRIPTION& record) {
  record.name.assign(reader.read_word());
  reader.next_line();
  if (!expect_brace_line(reader, "{")) return false;
  if (reader.is_keyword("stat_cat")) {
    reader.next_token();
    const char* name = reader.read_word();
    const BUILDING_STAT_CATEGORY* found = nullptr;
    for (uint32_t i = 0; i < stat_categories.count() && !found; ++i) {
      if (stat_categories[i].name.equals_text(name)) found = &stat_categories[i];
    }
    if (!found) {
      building_report(reader, "Failed to find battle_stats category '%s'\n", name);
      return false;
    }
    record.full_health = found->full_health;
    record.flammability = found->flammability;
    record.impact_damage = found->impact_damage;
    reader.next_line();
  } else if (reader.is_keyword("full_health")) {
    if (!read_number_after(reader, "full_health", &record.full_health)) return false;
    if (reader.is_keyword("battle_stats") &&
        !read_battle_stats(reader, &record.flammability, &record.impact_damage))
      return false;
  } else {
    building_report(reader, "Expected 'stat_cat' or 'full_health', found '%s'", reader.read_word());
    return false;
  }
  if (!expect_word(reader, "localised_name")) return false;
  reader.next_token();
  const char* key = reader.read_word();
  if (std::strcmp(key, "none") == 0) {
    record.selectable = false;
    record.health_excluded = true;
  } else {
    record.localised_name = battle_texts ? battle_texts->find_by_key(UNISTRING(key)) : nullptr;
    if (!record.localised_name) {
      building_report(reader, "Unable to find building_battle localised string '%s'\n", key);
      return false;
    }
  }
  reader.next_line();
  for (;;) {
    if (reader.is_keyword("health_excluded")) {
      record.health_excluded = true;
    } else if (reader.is_keyword("unselectable")) {
      record.selectable = false;
    } else if (reader.is_keyword("no_shadow")) {
      record.casts_shadow = false;
    } else if (reader.is_keyword("follow_terrain")) {
      record.follow_terrain = true;
    } else {
      break;
    }
    reader.next_line();
  }
  if (!reader.is_keyword("level")) {
    building_report(
        reader,
        "Expected section with any or none of 'health_excluded', 'unselectable' or 'no_shadow', followed "
        "by 'level'");
    return false;
  }
  while (reader.is_keyword("level")) {
    if (record.damage_level_count == BUILDING_DAMAGE_LEVEL_MAXIMUM) {
      building_report(reader, "Exceeded maximum number of allowed damaged levels");
      return false;
    }
    const int32_t index = record.damage_level_count++;
    if (!read_damage_level(reader, record.damage_levels[index])) return false;
    if (index >= BUILDING_DAMAGE_LEVEL_MAXIMUM - 1) continue;
    record.transitions[index] = 0;  // "default"
    if (!reader.is_keyword("transition")) continue;
    reader.next_token();
    if (!at_line_end(reader)) {
      const char* name = reader.read_word();
      record.transitions[index] = find_named_transition(name);
      if (record.transitions[index] < 0) {
        building_report(reader, "Unrecognised transition script name: '%s'", name);
        return false;
      }
      reader.next_line();
    } else {
      reader.next_line();
      BUILDING_TRANSITION_SCRIPT* script = transitions.append();
      record.transitions[index] = static_cast<int32_t>(transitions.count() - 1);
      if (!read_transition_script(reader, *script)) return false;
    }
  }
  while (reader.is_keyword("construction_level")) {
    if (record.construction_level_count == BUILDING_DAMAGE_LEVEL_MAXIMUM) {
      building_report(reader, "Exceeded maximum number of allowed construction levels");
      return false;
    }
    if (!read_damage_level(reader, record.construction_levels[record.construction_level_count++]))
      return false;
  }
  if (!check_levels(
          reader, record.damage_levels, record.damage_level_count,
          "Final damage level must be for minimum health of zero",
          "Damage level %d - all minimum health values must decrease through the damage levels, this does "
          "not."))
    return false;
  if (record.construction_level_count > 0 &&
      !check_levels(
          reader, record.construction_levels, record.construction_level_count,
          "Final construction level must be for minimum health of zero",
          "construction level %d - all minimum values must decrease through the constructions levels, "
          "this does not."))
    return false;
  if (reader.is_keyword("shadow_models")) {
    reader.next_line();
    if (!reader.starts_with("{")) {
      building_report(reader, "Shadow models - could not find opening brace {");
      return false;
    }
    reader.next_line();
    while (!reader.starts_with("}")) {
      if (at_data_end(reader)) {
        building_report(reader, "Shadow models - could not find closing brace }");
        return false;
      }
      if (record.shadow_model_count == BUILDING_SHADOW_MODEL_MAXIMUM) {
        report_number(reader, "Shadow models - exceeded maximum of %d", BUILDING_SHADOW_MODEL_MAXIMUM);
        return false;
      }
      record.shadow_models[record.shadow_model_count++].assign(reader.read_field());
      reader.next_line();
    }
    reader.next_line();
  }
  return expect_brace_line(reader, "}");
}

bool BUILDING_DB::read_battle_file(SCRIPT_READER& reader, bool included) {
  if (!reader.data()) {
    report_generic_data_error("Generic Error:\n\nUnable to open %s\n", reader.file_name_text());
    return false;
  }
  if (reader.at_line_end()) reader.next_line();
  if (!included) {
    if (reader.is_keyword("texture_variants") && !read_texture_variants(reader)) return false;
    if (reader.is_keyword("spot_items") && !read_spot_items(reader)) return false;
    if (reader.is_keyword("stat_cats") && !read_stat_categories(reader)) return false;
    if (!read_transition_section(reader)) return false;
  }
  while (!at_data_end(reader)) {
    if (reader.is_keyword("{")) {
      building_report(reader, "Expected 'include' or name of building");
      return false;
    }
    if (reader.is_keyword("include")) {
      if (included) {
        building_report(reader, "Not allowed included files in included file.");
        return false;
      }
      reader.next_token();
      const std::string name = std::string("descr_building_battle/") + reader.read_word();
      SCRIPT_READER include(UNISTRING(resolve_data_file_path(name.c_str())));
      if (!read_battle_file(include, true)) return false;
      reader.next_line();
      continue;
    }
    if (!read_battle_description(reader, *battle_descriptions.append())) return false;
  }
  return true;
}

const BUILDING_BATTLE_DESCRIPTION* BUILDING_DB::find_battle_description(const char* name) const {
  for (uint32_t i = 0; i < battle_descriptions.count(); ++i) {
    if (battle_descriptions[i].name.equals_text(name)) return &battle_descriptions[i];
  }
  report_generic_data_error("Generic Error:\n\nBuilding db, unable to find ambient with id '%s'\n", name);
  return nullptr;
}

const char* BUILDING_DB::texture_variant(const char* base, int32_t season, int32_t faction) const {
  if (faction < 0 || faction >= FACTION_COUNT_MAXIMUM) return base;
  for (uint32_t i = 0; i < texture_variants.count(); ++i) {
    const BUILDING_TEXTURE_VARIANT& variant = texture_variants[i];
    if (!variant.base.equals_text(base)) continue;
    const HASHED_STRING& slot = season == 2 ? variant.summer[faction] : variant.winter[faction];
    return slot.is_empty() ? base : slot.text();
  }
  return base;
}

int32_t BUILDING_DB::spot_item_index(const char* name) const {
  for (uint32_t i = 0; i < spot_items.count(); ++i) {
    if (spot_items[i].name.equals_text(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

const BUILDING_SPOT_ITEM_PAIR* BUILDING_DB::spot_item_for_faction(const BUILDING_SPOT_ITEM& item,
                                                                  int32_t faction) const {
  if (item.pairs.count() == 0) return nullptr;
  for (uint32_t i = 0; i < item.pairs.count(); ++i) {
    if (item.pairs[i].faction == faction || item.pairs[i].faction == SPOT_ITEM_ANY_FACTION)
      return &item.pairs[i];
  }
  return &item.pairs[0];
}

bool BUILDING_DB::read_battle_descriptions() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_building_battle.txt")));
  return read_battle_file(reader, false);
}
