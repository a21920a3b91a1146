#include "game/db/units/unit_db_stand_in.h"

#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/unistring.h"

bool load_unit_texts() {
  return true;
}

bool load_units(const char* file_name) {
  (void)file_name;
  return true;
}

void release_unit_texts() {
  // Nothing was loaded.
}

void unload_units() {
  // Nothing was loaded.
}

bool load_strat_sundries() {
  return true;
}

bool load_strat_sundry_models() {
  return true;
}

void unload_strat_sundries() {
  // Nothing was loaded.
}

bool load_settlement_plans() {
  return true;
}

void unload_settlement_plans() {
  // Nothing was loaded.
}

namespace {

std::vector<std::string>& unit_type_ids() {
  static std::vector<std::string> ids;
  return ids;
}

}  // namespace

int32_t unit_type_index(const char* id) {
  const std::vector<std::string>& ids = unit_type_ids();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == id) return static_cast<int32_t>(i);
  }
  return -1;
}

void set_unit_type_ids(const char* const* ids, uint32_t id_count) {
  unit_type_ids().assign(ids, ids + id_count);
}

uint32_t unit_type_count() { return static_cast<uint32_t>(unit_type_ids().size()); }

const char* unit_type_id(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= unit_type_ids().size()) return nullptr;
  return unit_type_ids()[static_cast<size_t>(index)].c_str();
}

void UNIT_DB::card_image_path(int32_t type, int32_t flag, HASHED_STRING& result) {
  (void)flag;
  const std::string path = std::string("data/ui/units/#") + (unit_type_id(type) ? unit_type_id(type) : "") + ".tga";
  result.assign(path.c_str());
}

UNISTRING UNIT_DB::display_name(int32_t type) { return UNISTRING(unit_type_id(type) ? unit_type_id(type) : ""); }

UNIT* UNIT_DB::create_unit_for_region(const MAP_REGION* region, int32_t type, int32_t faction_id,
                                      uint32_t experience, int32_t soldiers) {
  (void)region;
  (void)soldiers;
  if (!unit_type_id(type)) return nullptr;
  UNIT* unit = HF_NEW(UNIT);
  if (!unit) return nullptr;
  unit->type_index = type;
  unit->faction = faction_id;
  unit->experience = experience;
  return unit;
}

namespace {

std::vector<SETTLEMENT_PLAN>& settlement_plans() {
  static std::vector<SETTLEMENT_PLAN> plans;
  return plans;
}

}  // namespace

const SETTLEMENT_PLAN* SETTLEMENT_PLAN_DB::find_plan(const char* name) {
  for (const SETTLEMENT_PLAN& plan : settlement_plans()) {
    if (plan.name == name) return &plan;
  }
  return nullptr;
}

void set_settlement_plan_names(const char* const* names, uint32_t count) {
  settlement_plans().clear();
  for (uint32_t i = 0; i < count; ++i) settlement_plans().push_back({names[i]});
}
