#include "game/display/database/display_db_stand_in.h"

#include "game/display/database/model_db_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

#include <string>
#include <utility>
#include <vector>

bool load_water() { return true; }

void unload_water() {
  // Nothing was loaded.
}

bool load_grass() { return true; }

bool load_engine_skeleton_outlines() { return true; }

void unload_engine_skeleton_outlines() {
  // Nothing was loaded.
}

bool load_animation_packs(bool build) {
  (void)build;
  return true;
}

void unload_animation_packs() {
  // Nothing was loaded.
}

bool load_battle_models(const char* file_name) {
  SCRIPT_READER reader{UNISTRING(file_name)};
  if (!reader.data()) {
    report_generic_data_error("Generic Error:\n\n%s", "MODEL_DB failed to open battle database\n");
    return false;
  }
  return read_battle_model_table(reader);
}

void unload_battle_models() { set_battle_model_names(nullptr, 0); }

bool load_engine_skeletons() { return true; }

const ENGINE_SKELETON* engine_skeleton_find(const char*) { return nullptr; }

void unload_engine_skeletons() {
  // Nothing was loaded.
}

bool load_particles() { return true; }

void unload_particles() {
  // Nothing was loaded.
}

bool reload_item_database() { return true; }

void release_item_models() {
  // Nothing was loaded.
}

namespace {

std::vector<std::pair<std::string, std::string>>& items() {
  static std::vector<std::pair<std::string, std::string>> table;
  return table;
}

}  // namespace

bool item_defined(const char* name) {
  for (const auto& item : items()) {
    if (item.first == name) return true;
  }
  return false;
}

const char* item_model_name(const char* name) {
  for (const auto& item : items()) {
    if (item.first == name) return item.second.c_str();
  }
  return "";
}

void set_items(const char* const* names, const char* const* models, uint32_t count) {
  items().clear();
  for (uint32_t i = 0; i < count; ++i) items().emplace_back(names[i], models[i]);
}
