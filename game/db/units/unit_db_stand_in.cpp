#include "game/db/units/unit_db_stand_in.h"

#include <string>
#include <vector>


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

const SETTLEMENT_PLAN* SETTLEMENT_PLAN_DB::choose_plan_set(int32_t climate_kind, int32_t terrain_kind,
                                                           RANDOM_GENERATOR* generator) {
  (void)climate_kind;
  (void)terrain_kind;
  (void)generator;
  return settlement_plans().empty() ? nullptr : &settlement_plans().front();
}

void set_settlement_plan_names(const char* const* names, uint32_t count) {
  settlement_plans().clear();
  for (uint32_t i = 0; i < count; ++i) settlement_plans().push_back({names[i]});
}
