// The settlement-plan database's loading and unloading, as the database
// loader calls them, in its least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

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
};
void set_settlement_plan_names(const char* const* names, uint32_t count);
