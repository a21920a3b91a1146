// The unit, strategic-sundry and settlement-plan databases' loading and
// unloading, as the database loader calls them, in their least form.
//
// Each load below is a stand-in until its reader is built: it reads
// nothing and answers true (the database loader's step table names it a
// stand-in); each unload has nothing to free. A reader that is built replaces its
// stand-in here, under the same name.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/db/units/unit_db.h"

// The unit texts, held while the units are read.
bool load_unit_texts();
// file_name: "export_descr_unit.txt", resolved by the loader.
bool load_units(const char* file_name);
// Drops the unit texts after the units are read.
void release_unit_texts();
// Units and unit texts.
void unload_units();
bool load_strat_sundries();
// The strategic sundries' second step (their models).
bool load_strat_sundry_models();
void unload_strat_sundries();
bool load_settlement_plans();
void unload_settlement_plans();

// The unit type index of an id (exact text); -1 when none. No unit is loaded
// in a real run yet, so the table holds only what set_unit_type_ids gave it
// (test fixtures of other areas).
int32_t unit_type_index(const char* id);
// Replaces the unit type ids by the given ones, in order.
void set_unit_type_ids(const char* const* ids, uint32_t id_count);

// Unit type ids loaded (those set_unit_type_ids gave).
uint32_t unit_type_count();
// The id of a unit type; null outside the table.
const char* unit_type_id(int32_t index);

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
