#include "game/db/units/unit_db_stand_in.h"

#include <string>
#include <vector>


bool load_settlement_plans() {
  return true;
}

void unload_settlement_plans() {
  // Nothing was loaded.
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
