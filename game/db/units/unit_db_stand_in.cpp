#include "game/db/units/unit_db_stand_in.h"

#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/db/units/unit_db.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/core_memory.h"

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

const UNIT_TYPE* type_at(int32_t type) {
  return type >= 0 && type < unit_db().get_count() ? &unit_db().at(type) : nullptr;
}

}  // namespace

void UNIT_DB::card_image_path(int32_t type, int32_t faction, HASHED_STRING& result) {
  (void)faction;
  const UNIT_TYPE* record = type_at(type);
  const std::string path = std::string("data/ui/units/#") + (record ? record->id.text_or_empty() : "") + ".tga";
  result.assign(path.c_str());
}

void UNIT_DB::info_image_path(int32_t type, int32_t faction, HASHED_STRING& result) {
  (void)faction;
  const UNIT_TYPE* record = type_at(type);
  const std::string path = std::string("data/ui/unit_info/") + (record ? record->id.text_or_empty() : "") + "_info.tga";
  result.assign(path.c_str());
}

UNIT* UNIT_DB::create_unit_for_region(const MAP_REGION* region, int32_t type, int32_t faction_id,
                                      uint32_t experience, int32_t soldiers) {
  (void)region;
  (void)soldiers;
  if (!type_at(type)) return nullptr;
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
