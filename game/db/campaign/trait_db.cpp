#include "game/db/campaign/trait_db.h"

#include <cstddef>
#include <cstring>

#include "game/db/campaign/db_lines.h"
#include "game/util/enums/enum_character.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr int32_t CHARACTER_TYPE_KINDS = 6;

// Whole texts equal but for the case of ASCII letters.
bool equals_ignoring_case(const char* a, const char* b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a && *b; ++a, ++b) {
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

bool missing(SCRIPT_READER& reader, const char* expecting, const TRAIT& trait, const char* level) {
  report_script_error(reader,
                      "Script Error in %s, at line %i, column %i.\n\nUnknown identifier for trait(%s) level(%s) "
                      "when expecting %s.",
                      trait.name.text_or_empty(), level, expecting);
  return false;
}

// A keyword line holding a text key; the key's text (null when absent).
bool key_line(SCRIPT_READER& reader, const char* keyword, const UNISTRING** text,
              const UNISTRING* (*lookup)(const TRAITS_DB&, const char*), const TRAITS_DB& db) {
  if (!take_keyword(reader, keyword)) return false;
  const char* key = take_word(reader);
  *text = key ? lookup(db, key) : nullptr;
  reader.next_line();
  return true;
}

}  // namespace

const UNISTRING* TRAITS_DB::text(const char* key) const { return keyed_text(texts, key); }

bool TRAITS_DB::read_level(SCRIPT_READER& reader, TRAIT& trait) {
  if (trait.level_count == TRAIT_LEVEL_ROOM) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nToo many levels for trait(%s). Max is %d. \nIf "
                        "required, we can increase this in character_traits_db.h",
                        trait.name.text_or_empty(), TRAIT_LEVEL_ROOM);
    return false;
  }
  TRAIT_LEVEL& level = trait.levels[trait.level_count];
  reader.next_token();
  const char* name_word = take_word(reader);
  const HASHED_STRING name(name_word ? name_word : "");
  level.level = trait.level_count;
  level.display_name = name_word ? text(name_word) : nullptr;
  reader.next_line();

  auto lookup = [](const TRAITS_DB& db, const char* key) { return db.text(key); };
  if (!key_line(reader, "Description", &level.description, lookup, *this) ||
      !key_line(reader, "EffectsDescription", &level.effects_description, lookup, *this)) {
    return missing(reader, "Description", trait, name.text_or_empty());
  }
  key_line(reader, "GainMessage", &level.gain_message, lookup, *this);
  key_line(reader, "LoseMessage", &level.lose_message, lookup, *this);
  key_line(reader, "Epithet", &level.epithet, lookup, *this);
  if (!take_keyword(reader, "Threshold")) return missing(reader, "Threshold", trait, name.text_or_empty());
  take_int(reader, &level.threshold);
  reader.next_line();
  if (!read_effect_lines(reader, level.effects, level.religious_belief, level.religious_order)) return false;
  ++trait.level_count;
  return true;
}

bool TRAITS_DB::read_trait(SCRIPT_READER& reader) {
  traits.emplace_back();
  TRAIT& trait = traits.back();
  trait.index = static_cast<int32_t>(traits.size()) - 1;
  reader.next_token();
  const char* name = take_word(reader);
  trait.name.assign(name ? name : "");
  reader.next_line();

  if (!take_keyword(reader, "Characters")) return missing(reader, "Characters", trait, trait.name.text_or_empty());
  const char* type = reader.read_word();
  if (std::strcmp(type, "all") == 0) {
    trait.characters = 0xFFFFFFFFu;
  } else {
    const int32_t t = character_type_from_name(type);
    if (t < 0 || t >= CHARACTER_TYPE_KINDS) {
      report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown character type %s.", type);
      return false;
    }
    trait.characters |= 1u << t;
  }
  reader.next_line();

  if (take_keyword(reader, "Hidden")) {
    trait.hidden = true;
    reader.next_line();
  }
  if (take_keyword(reader, "ExcludeCultures") && !read_excluded_cultures(reader, &trait.excluded_cultures)) {
    return false;
  }
  if (take_keyword(reader, "NoGoingBackLevel")) {
    take_int(reader, &trait.no_going_back_level);
    reader.next_line();
  }
  if (take_keyword(reader, "AntiTraits") &&
      !read_name_list(reader, trait.anti_trait_names, &trait.anti_trait_name_count, TRAIT_ANTI_TRAIT_ROOM,
                      "Script Error in %s, at line %i, column %i.\n\nToo many anti-traits for trait(%s). Max is %d.",
                      trait.name.text_or_empty())) {
    return false;
  }
  while (reader.cursor() < reader.end() && reader.is_keyword("Level")) {
    if (!read_level(reader, trait)) return false;
  }
  return true;
}

bool TRAITS_DB::read_traits(SCRIPT_READER& reader) {
  skip_opening_blank_line(reader);
  while (reader.cursor() < reader.end() && reader.is_keyword("Trait")) {
    if (!read_trait(reader)) return false;
  }
  for (TRAIT& trait : traits) {
    for (int32_t i = 0; i < trait.anti_trait_name_count; ++i) {
      trait.anti_traits[trait.anti_trait_count++] = find_trait_by_id(trait.anti_trait_names[i]);
    }
  }
  return true;
}

const TRAIT* TRAITS_DB::find_trait(const char* name) const {
  if (!name) return nullptr;
  for (const TRAIT& trait : traits) {
    if (trait.name.text() && equals_ignoring_case(trait.name.text(), name)) return &trait;
  }
  return nullptr;
}

const TRAIT* TRAITS_DB::find_trait_by_id(const HASHED_STRING& id) const { return find_record_by_id(traits, id); }

void TRAITS_DB::unload() {
  destroy_texts(&texts);
  while (!traits.empty()) traits.pop_back();
}

TRAITS_DB& traits_db() {
  static TRAITS_DB database;
  return database;
}

bool load_traits() {
  TRAITS_DB& db = traits_db();
  db.unload();
  return load_records_and_triggers(&db.texts, "export_VnVs.txt", "export_Descr_VnVs_enums.txt",
                                   "export_descr_character_traits.txt",
                                   [&db](SCRIPT_READER& reader) { return db.read_traits(reader); });
}

void unload_traits() { traits_db().unload(); }
