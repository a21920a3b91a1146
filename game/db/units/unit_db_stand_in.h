// The strategic-sundry and settlement-plan databases' loading and unloading,
// as the database loader calls them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

class RANDOM_GENERATOR;

bool load_strat_sundries();
// The strategic sundries' second step (their models).
bool load_strat_sundry_models();
void unload_strat_sundries();
bool load_settlement_plans();
void unload_settlement_plans();

// A settlement plan set of "descr_settlement_plan.txt", by name. The
// stand-in table holds only the names tests give (set_settlement_plan_names).
struct SETTLEMENT_PLAN {
  std::string name;
};
class SETTLEMENT_PLAN_DB {
 public:
  // The plan set of the name (exact text); null when none.
  static const SETTLEMENT_PLAN* find_plan(const char* name);
  // The plan set that best fits a locale (climate kind, terrain kind; 2
  // any), drawing from generator (null: no draw) between equals. The
  // stand-in answers its first set, null when it has none.
  static const SETTLEMENT_PLAN* choose_plan_set(int32_t climate_kind, int32_t terrain_kind,
                                                RANDOM_GENERATOR* generator);
};
void set_settlement_plan_names(const char* const* names, uint32_t count);
