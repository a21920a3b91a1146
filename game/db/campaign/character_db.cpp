#include "game/db/campaign/character_db.h"

#include <cstdio>

#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_character.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/file_checks.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr char SCRIPT_ERROR[] = "Script Error in %s, at line %i, column %i.\n\n%s";

// The data-folder path of name, or of fallback when the texture is missing.
void set_captain_picture(HASHED_STRING& target, const char* format, const char* faction_id, const char* fallback) {
  char name[PATH_BUFFER_SIZE];
  char path[PATH_BUFFER_SIZE * 2];
  std::snprintf(name, sizeof name, format, faction_id);
  std::snprintf(path, sizeof path, "%s/%s", get_data_folder(), name);
  if (!texture_file_exists(path)) std::snprintf(path, sizeof path, "%s/%s", get_data_folder(), fallback);
  target.assign(path);
}

void set_captain_pictures(CHARACTER_TYPE_ENTRY& entry, int32_t faction) {
  const char* id = faction_name_from_index(static_cast<uint32_t>(faction));
  const char* text = id ? id : "";
  set_captain_picture(entry.captain_card, "ui/captain banners/captain_card_%s.tga", text,
                      "ui/captain banners/captain_card_keshans_julii.tga");
  set_captain_picture(entry.captain_portrait, "ui/captain banners/captain_portrait_%s.tga", text,
                      "ui/captain banners/captain_portrait_keshans_julii.tga");
  const bool shadows = static_cast<uint32_t>(faction) < faction_db().count() &&
                       faction_db().descriptor(faction)->shadowing_index >= 0;
  if (shadows) return;
  set_captain_picture(entry.rebel_captain_card, "ui/captain banners/captain_card_%s_rebel.tga", text,
                      "ui/captain banners/captain_card_keshans_julii.tga");
  set_captain_picture(entry.rebel_captain_portrait, "ui/captain banners/captain_portrait_%s_rebel.tga", text,
                      "ui/captain banners/captain_card_keshans_portrait.tga");
}

void clear_entry(CHARACTER_TYPE_ENTRY& entry) {
  entry.strat_model.clear();
  entry.strat_model_entry = nullptr;
  entry.captain_card.clear();
  entry.captain_portrait.clear();
  entry.rebel_captain_card.clear();
  entry.rebel_captain_portrait.clear();
  HF_DELETE(entry.battle_model);
  entry.battle_model = nullptr;
}

// "battle_model" and its "battle_equip" line, when present.
bool read_battle_model(SCRIPT_READER& reader, CHARACTER_TYPE_ENTRY& entry) {
  if (!reader.is_keyword("battle_model")) return true;
  reader.next_token();
  HF_DELETE(entry.battle_model);
  entry.battle_model = HF_NEW(CHARACTER_BATTLE_MODEL);
  entry.battle_model->name.assign(reader.read_field());
  reader.next_line();
  if (!reader.is_keyword("battle_equip")) {
    report_script_error(reader, SCRIPT_ERROR, "Expected battle_equip.");
    return false;
  }
  reader.next_token();
  reader.read_field();
  if (!battle_model_table_contains(entry.battle_model->name)) {
    report_script_error(reader, SCRIPT_ERROR, "Could not find character battle model\n");
    return false;
  }
  entry.battle_model->battle_model = battle_model_table_get(entry.battle_model->name);
  reader.next_line();
  return true;
}

bool read_faction_block(SCRIPT_READER& reader, CHARACTER_TYPE_DESCRIPTOR& type, int32_t type_value) {
  if (type.entry_count == CHARACTER_TYPE_ENTRY_MAXIMUM) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nToo many faction entries for character type "
                        "%s. The current maximum is %i.",
                        type.name.text_or_empty(), CHARACTER_TYPE_ENTRY_MAXIMUM);
    return false;
  }
  const int32_t position = type.entry_count;
  CHARACTER_TYPE_ENTRY& entry = type.entries[position];
  clear_entry(entry);
  entry.actions = type.actions;
  reader.next_token();
  while (!reader.at_line_end() && reader.cursor() < reader.end()) {
    const char* name = reader.read_word();
    const int32_t faction = faction_index_from_name(name);
    if (faction >= FACTION_NONE) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\nUnknown identifier %s when faction name "
                          "expected while processing type %s.",
                          name, type.name.text_or_empty());
      return false;
    }
    type.faction_entry[faction] = &entry;
    reader.next_token();
  }
  reader.next_line();
  if (!reader.is_keyword("dictionary")) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nUnknown identifier when dictionary (entry "
                        "number) expected in type %s.",
                        type.name.text_or_empty());
    return false;
  }
  reader.next_token();
  type.dictionary = reader.read_int();
  reader.next_line();
  if (reader.is_keyword("strat_card")) reader.next_line();
  if (!reader.is_keyword("strat_model")) {
    report_script_error(reader, SCRIPT_ERROR, "Expected strat_model.");
    return false;
  }
  reader.next_token();
  entry.strat_model.assign(reader.read_field());
  entry.type = type_value;
  reader.next_line();
  if (!read_battle_model(reader, entry)) return false;
  set_captain_pictures(entry, position);
  ++type.entry_count;
  return true;
}

bool read_type_block(SCRIPT_READER& reader, CHARACTER_TYPE_DB& database) {
  if (database.type_count == CHARACTER_TYPE_COUNT) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nToo many character types specified in "
                        "descr_character. The current maximum is %i.",
                        CHARACTER_TYPE_COUNT);
    return false;
  }
  reader.next_token();
  const char* name = reader.read_field();
  const int32_t type_value = character_type_from_name(name);
  if (type_value < 0 || type_value >= CHARACTER_TYPE_COUNT) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown character type %s.", name);
    return false;
  }
  CHARACTER_TYPE_DESCRIPTOR& type = database.descriptors[type_value];
  type.name.assign(name);
  reader.next_line();
  if (!reader.is_keyword("actions")) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nUnknown identifier when available actions "
                        "expected %s.",
                        type.name.text_or_empty());
    return false;
  }
  reader.next_token();
  while (!reader.at_line_end() && reader.cursor() < reader.end()) {
    const int32_t action = character_action_type_from_name(reader.read_word_and_advance());
    if (action >= 0 && action < CHARACTER_ACTION_KINDS) type.actions[action] = true;
  }
  reader.next_line();
  if (!reader.is_keyword("wage_base")) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nUnknown identifier when wage level expected "
                        "%s.\n",
                        type.name.text_or_empty());
    return false;
  }
  reader.next_token();
  while (!reader.at_line_end() && reader.cursor() < reader.end()) {
    type.wage_base = script_text_to_int(reader.read_word_and_advance());
  }
  reader.next_line();
  type.entry_count = 0;
  while (reader.cursor() < reader.end() && reader.is_keyword("faction")) {
    if (!read_faction_block(reader, type, type_value)) return false;
  }
  ++database.type_count;
  return true;
}

}  // namespace

bool CHARACTER_TYPE_DB::load(SCRIPT_READER& reader) {
  for (CHARACTER_TYPE_DESCRIPTOR& type : descriptors) {
    for (CHARACTER_TYPE_ENTRY*& entry : type.faction_entry) entry = nullptr;
  }
  if (!reader.data()) return false;
  while (reader.cursor() < reader.end() && reader.is_keyword("starting_action_points")) {
    reader.next_token();
    starting_action_points = reader.read_int();
    reader.next_line();
  }
  while (reader.cursor() < reader.end() && reader.is_keyword("type")) {
    if (!read_type_block(reader, *this)) return false;
  }
  clear_portrait_sets();
  const CULTURE_DB& cultures = culture_db();
  for (uint32_t i = 0; i < cultures.count() && i < PORTRAIT_SET_COUNT; ++i) {
    build_portrait_set(portrait_set(static_cast<int32_t>(i)), *cultures.culture(static_cast<int32_t>(i)));
  }
  return true;
}

void CHARACTER_TYPE_DB::unload() {
  for (CHARACTER_TYPE_DESCRIPTOR& type : descriptors) {
    type.name.clear();
    for (CHARACTER_TYPE_ENTRY& entry : type.entries) clear_entry(entry);
    type.entry_count = 0;
  }
  type_count = 0;
}

CHARACTER_TYPE_DESCRIPTOR* CHARACTER_TYPE_DB::descriptor(int32_t type) {
  if (type < 0 || type >= CHARACTER_TYPE_COUNT) return nullptr;
  return &descriptors[type];
}

CHARACTER_TYPE_DESCRIPTOR* CHARACTER_TYPE_DB::find_character_type(const HASHED_STRING& name) {
  if (name.is_empty()) return nullptr;
  // Types sit at their own numbers, so a file listing some of them leaves
  // gaps: every slot is looked at (an unread one has no name).
  for (CHARACTER_TYPE_DESCRIPTOR& type : descriptors) {
    if (!type.name.is_empty() && type.name.equals(name)) return &type;
  }
  return nullptr;
}

const CHARACTER_TYPE_ENTRY* CHARACTER_TYPE_DB::entry_for(int32_t type, int32_t faction) const {
  if (type < 0 || type >= CHARACTER_TYPE_COUNT || faction < 0 || faction >= CHARACTER_TYPE_ENTRY_MAXIMUM) {
    return nullptr;
  }
  return descriptors[type].faction_entry[faction];
}

bool CHARACTER_TYPE_DB::bind_character_strat_models() {
  for (CHARACTER_TYPE_DESCRIPTOR& type : descriptors) {
    for (int32_t i = 0; i < type.entry_count; ++i) {
      CHARACTER_TYPE_ENTRY& entry = type.entries[i];
      entry.strat_model_entry = model_db_find_entry(entry.strat_model);
      if (!entry.strat_model_entry) {
        report_generic_data_error("Generic Error:\n\nUnable to find character model %s for character type %s.\n",
                                  entry.strat_model.text_or_empty(), type.name.text_or_empty());
        return false;
      }
    }
  }
  return true;
}

void CHARACTER_TYPE_DB::unbind_character_strat_models() {
  for (CHARACTER_TYPE_DESCRIPTOR& type : descriptors) {
    for (CHARACTER_TYPE_ENTRY& entry : type.entries) entry.strat_model_entry = nullptr;
  }
}

void CHARACTER_TYPE_DB::bind_character_battle_models() {
  for (CHARACTER_TYPE_DESCRIPTOR& type : descriptors) {
    for (int32_t i = 0; i < type.entry_count; ++i) {
      CHARACTER_BATTLE_MODEL* model = type.entries[i].battle_model;
      if (!model) continue;
      const int32_t index = model_db_find(model->name);
      if (index < 0) continue;
      model->model_index = index;
      model->model_entry = model_db_get_entry(index);
    }
  }
}

std::vector<const CHARACTER*>& CHARACTER_DB::deaths() {
  static std::vector<const CHARACTER*> told;
  return told;
}

CHARACTER_TYPE_DB& character_type_db() {
  static CHARACTER_TYPE_DB database;
  return database;
}

bool load_character_types() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_character.txt")), 0);
  return character_type_db().load(reader);
}

void unload_character_types() {
  character_type_db().unload();
  clear_portrait_sets();
}

uint32_t character_type_count() { return static_cast<uint32_t>(character_type_db().type_count); }

bool character_action_permits(int32_t a, int32_t b) {
  if (b < 0 || b >= CHARACTER_ACTION_KINDS) return false;
  auto is = [](int32_t value, const char* name) { return value == character_action_type_from_name(name); };
  for (const char* always : {"moving_quickmarch", "attack", "diplomacy", "bribe", "quick_sail", "spying", "exchange"}) {
    if (is(b, always)) return true;
  }
  if (is(a, "assassinate")) return is(b, "ambush") || is(b, "assassinate");
  if (is(a, "insurrection") || is(a, "sabotage")) {
    for (const char* name : {"moving_normal", "constructing_road", "constructing_wall", "infiltrate", "blockade",
                             "insurrection", "sabotage"}) {
      if (is(b, name)) return true;
    }
  }
  return false;
}
