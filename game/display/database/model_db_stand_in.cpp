#include "game/display/database/model_db_stand_in.h"

#include "game/util/step_trace.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

// Deques keep entry addresses while names are added.
std::deque<MODEL_DB_ENTRY>& entries() {
  static std::deque<MODEL_DB_ENTRY> list;
  return list;
}

std::vector<std::unique_ptr<MODEL>>& created_models() {
  static std::vector<std::unique_ptr<MODEL>> models;
  return models;
}

std::deque<BATTLE_MODEL_RECORD>& battle_models() {
  static std::deque<BATTLE_MODEL_RECORD> list;
  return list;
}

}  // namespace

int32_t model_db_find(const HASHED_STRING& name) {
  for (std::size_t i = 0; i < entries().size(); ++i) {
    if (entries()[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

MODEL_DB_ENTRY* model_db_get_entry(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries().size()) return nullptr;
  return &entries()[static_cast<std::size_t>(index)];
}

MODEL_DB_ENTRY* model_db_find_entry(const HASHED_STRING& name) { return model_db_get_entry(model_db_find(name)); }

void set_model_db_names(const char* const* names, uint32_t count) {
  entries().clear();
  for (uint32_t i = 0; i < count; ++i) entries().emplace_back().name.assign(names[i]);
}

MODEL* model_db_create_model(const char* file_name, const int32_t options[5]) {
  auto model = std::make_unique<MODEL>();
  model->file_name.assign(file_name);
  for (int i = 0; i < 5; ++i) model->options[i] = options[i];
  created_models().push_back(std::move(model));
  return created_models().back().get();
}

namespace {

int32_t device_releases = 0;

}  // namespace

bool model_db_refuse_load = false;
bool model_db_battle_switch = false;

void model_db_release_all() {
  step_trace_note("model_db_release_all");
  ++device_releases;
}

int32_t model_db_device_releases() { return device_releases; }

void model_db_clear_created() { created_models().clear(); }

void model_db_destroy_model(const MODEL* model) {
  std::vector<std::unique_ptr<MODEL>>& models = created_models();
  for (auto it = models.begin(); it != models.end(); ++it) {
    if (it->get() == model) {
      models.erase(it);
      return;
    }
  }
}

bool model_db_load_file(const char* path) {
  step_trace_note("MODEL_DB::load_file");
  return !model_db_refuse_load && path != nullptr;
}

void model_db_clear_requests() { step_trace_note("model_db_clear_requests"); }

uint32_t model_db_created_count() { return static_cast<uint32_t>(created_models().size()); }

const MODEL* model_db_created(uint32_t index) {
  return index < created_models().size() ? created_models()[index].get() : nullptr;
}

bool battle_model_table_contains(const HASHED_STRING& name) {
  for (const BATTLE_MODEL_RECORD& record : battle_models()) {
    if (record.name.equals(name)) return true;
  }
  return false;
}

const BATTLE_MODEL_RECORD* battle_model_table_get(const HASHED_STRING& name) {
  for (const BATTLE_MODEL_RECORD& record : battle_models()) {
    if (record.name.equals(name)) return &record;
  }
  report_generic_data_error("Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id %s requested.\n",
                            name.text_or_empty());
  return battle_models().empty() ? nullptr : &battle_models().front();
}

void set_battle_model_names(const char* const* names, uint32_t count) {
  battle_models().clear();
  for (uint32_t i = 0; i < count; ++i) battle_models().emplace_back().name.assign(names[i]);
}

int32_t battle_model_table_index(const HASHED_STRING& name) {
  for (std::size_t i = 0; i < battle_models().size(); ++i) {
    if (battle_models()[i].name.equals(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

BATTLE_MODEL_RECORD* battle_model_table_at(int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= battle_models().size()) return nullptr;
  return &battle_models()[static_cast<std::size_t>(index)];
}

namespace {

// The current word, or null at the end of the line; the cursor moves past it.
const char* next_word(SCRIPT_READER& reader) {
  if (reader.cursor() >= reader.end() || reader.at_line_end() || *reader.cursor() == 0) return nullptr;
  return reader.read_word_and_advance();
}

bool read_battle_model(SCRIPT_READER& reader, BATTLE_MODEL_RECORD& record) {
  const char* id = nullptr;
  if (reader.is_keyword("type") && reader.next_token()) id = reader.read_field();
  if (!id || !*id) {
    report_data_file_error(reader, "Expecting model type.");
    return false;
  }
  record.name.assign(id);
  reader.next_line();
  const char* skeleton = nullptr;
  if (reader.is_keyword("skeleton") && reader.next_token()) skeleton = next_word(reader);
  if (!skeleton) {
    report_data_file_error(reader, "Expecting skeletons.");
    return false;
  }
  record.skeleton.assign(skeleton);
  if (const char* secondary = next_word(reader)) record.secondary_skeleton.assign(secondary);
  reader.next_line();
  while (reader.starts_with("skeleton_")) reader.next_line();
  if (reader.is_keyword("scale")) {
    reader.next_token();
    const char* value = next_word(reader);
    if (!value) {
      report_generic_data_error("Generic Error:\n\nExpected scale value in battle model '%s'\n", record.name.text());
      return false;
    }
    record.scale = static_cast<float>(script_text_to_double(value));
    reader.next_line();
  }
  while (reader.cursor() < reader.end() && *reader.cursor() != 0 && !reader.is_keyword("type")) {
    if (!reader.next_line()) break;
  }
  return true;
}

}  // namespace

bool read_battle_model_table(SCRIPT_READER& reader) {
  battle_models().clear();
  if (reader.cursor() < reader.end() && reader.at_line_end()) reader.next_line();
  while (reader.cursor() < reader.end() && *reader.cursor() != 0) {
    BATTLE_MODEL_RECORD& record = battle_models().emplace_back();
    if (!read_battle_model(reader, record)) return false;
    for (std::size_t i = 0; i + 1 < battle_models().size(); ++i) {
      if (!battle_models()[i].name.equals(record.name)) continue;
      report_generic_data_error(
          "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry %s found in file %s.\n",
          record.name.text(), reader.file_name_text());
      return false;
    }
  }
  return true;
}
