#include "game/display/database/model_db_stand_in.h"

#include <memory>
#include <vector>

#include "game/util/text/data_error.h"

namespace {

std::vector<std::unique_ptr<MODEL_DB_ENTRY>> models;
std::vector<std::unique_ptr<BATTLE_MODEL_RECORD>> battle_models;

}  // namespace

int32_t model_db_find(const HASHED_STRING& name) {
  for (const auto& entry : models) {
    if (!name.is_empty() && entry->name.equals(name)) return entry->index;
  }
  return -1;
}

const MODEL_DB_ENTRY* model_db_get_entry(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= models.size()) return nullptr;
  return models[static_cast<size_t>(index)].get();
}

const MODEL_DB_ENTRY* model_db_find_entry(const HASHED_STRING& name) { return model_db_get_entry(model_db_find(name)); }

void set_model_db_names(const char* const* names, uint32_t count) {
  models.clear();
  for (uint32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<MODEL_DB_ENTRY>();
    entry->name.assign(names[i]);
    entry->index = static_cast<int32_t>(i);
    models.push_back(std::move(entry));
  }
}

bool battle_model_table_contains(const HASHED_STRING& name) {
  for (const auto& record : battle_models) {
    if (record->name.equals(name)) return true;
  }
  return false;
}

const BATTLE_MODEL_RECORD* battle_model_table_get(const HASHED_STRING& name) {
  for (const auto& record : battle_models) {
    if (record->name.equals(name)) return record.get();
  }
  report_generic_data_error("Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id %s requested.\n",
                            name.text_or_empty());
  return battle_models.empty() ? nullptr : battle_models.front().get();
}

void set_battle_model_names(const char* const* names, uint32_t count) {
  battle_models.clear();
  for (uint32_t i = 0; i < count; ++i) {
    auto record = std::make_unique<BATTLE_MODEL_RECORD>();
    record->name.assign(names[i]);
    battle_models.push_back(std::move(record));
  }
}
