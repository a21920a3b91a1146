#include "game/display/database/model_db_stand_in.h"

#include "game/util/step_trace.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "game/util/text/data_error.h"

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
