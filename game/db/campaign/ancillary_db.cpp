#include "game/db/campaign/ancillary_db.h"

#include <cstring>
#include <string>

#include "game/db/campaign/db_lines.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

// A keyword line holding a text key: the key, or null when the line is another.
const char* key_line(SCRIPT_READER& reader, const char* keyword, bool* present) {
  *present = take_keyword(reader, keyword);
  if (!*present) return nullptr;
  const char* key = take_word(reader);
  reader.next_line();
  return key;
}

}  // namespace

const UNISTRING* ANCILLARY_DB::text(const char* key) const { return keyed_text(texts, key); }

bool ANCILLARY_DB::read_ancillary(SCRIPT_READER& reader) {
  records.emplace_back();
  ANCILLARY& ancillary = records.back();
  ancillary.index = static_cast<int32_t>(records.size()) - 1;
  reader.next_token();
  const char* name = take_word(reader);
  ancillary.name.assign(name ? name : "");
  ancillary.display_name = text(name);
  reader.next_line();

  if (!take_keyword(reader, "Image")) {
    report_data_file_error(reader, "expecting category");
    return false;
  }
  const char* image = take_word(reader);
  const std::string path = std::string("data/ui/ancillaries/") + (image ? image : "");
  ancillary.image.assign(resolve_mod_path(path.c_str()));
  reader.next_line();

  if (take_keyword(reader, "Unique")) {
    ancillary.unique = true;
    reader.next_line();
  }
  if (take_keyword(reader, "ExcludedAncillaries") &&
      !read_name_list(reader, ancillary.excluded_names, &ancillary.excluded_name_count, ANCILLARY_EXCLUDED_ROOM,
                      "Script Error in %s, at line %i, column %i.\n\nToo many excluded ancillaries for "
                      "ancillary(%s). Max is %d.",
                      ancillary.name.text_or_empty())) {
    return false;
  }
  if (take_keyword(reader, "ExcludeCultures") && !read_excluded_cultures(reader, &ancillary.excluded_cultures)) {
    return false;
  }
  bool present = false;
  const char* key = key_line(reader, "Description", &present);
  if (present) ancillary.description = text(key);
  key = key_line(reader, "EffectsDescription", &present);
  if (present) ancillary.effects_description = text(key);
  return read_effect_lines(reader, ancillary.effects, ancillary.religious_belief, ancillary.religious_order);
}

bool ANCILLARY_DB::read_ancillaries(SCRIPT_READER& reader) {
  skip_opening_blank_line(reader);
  while (reader.cursor() < reader.end() && reader.is_keyword("Ancillary")) {
    if (!read_ancillary(reader)) return false;
  }
  for (ANCILLARY& ancillary : records) {
    for (int32_t i = 0; i < ancillary.excluded_name_count; ++i) {
      ancillary.excluded[ancillary.excluded_count++] = find_ancillary_by_id(ancillary.excluded_names[i]);
    }
  }
  return true;
}

const ANCILLARY* ANCILLARY_DB::find_ancillary(const char* name) const {
  if (!name) return nullptr;
  for (const ANCILLARY& ancillary : records) {
    if (ancillary.name.text() && std::strcmp(ancillary.name.text(), name) == 0) return &ancillary;
  }
  return nullptr;
}

const ANCILLARY* ANCILLARY_DB::find_ancillary_by_id(const HASHED_STRING& id) const {
  return find_record_by_id(records, id);
}

void ANCILLARY_DB::unload() {
  destroy_texts(&texts);
  while (!records.empty()) records.pop_back();
}

ANCILLARY_DB& ancillary_db() {
  static ANCILLARY_DB database;
  return database;
}

bool load_ancillaries() {
  ANCILLARY_DB& db = ancillary_db();
  db.unload();
  return load_records_and_triggers(&db.texts, "export_ancillaries.txt", "export_descr_ancillary_enums.txt",
                                   "export_descr_ancillaries.txt",
                                   [&db](SCRIPT_READER& reader) { return db.read_ancillaries(reader); });
}

void unload_ancillaries() { ancillary_db().unload(); }
