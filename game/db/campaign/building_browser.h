// BUILDING_BROWSER: the building tree of one settlement as the information
// scroll shows it, one row per building type.
//
// build makes the rows: first the core_building type with a column for each
// settlement level from village, then every other type in table order with
// columns from town, each up to huge_city. In a row the type's levels are
// walked in order: a level available to the settlement's owner whose
// settlement_min is the column's makes an entry; a level whose
// settlement_min lies below the column is passed over; a column that gets
// no entry gets one blank (status 4, empty texts).
//
// BUILDING_BROWSER_ENTRY fields, in order: status (0 built, 1 constructible
// now, 3 constructible under the relaxed rules, 2 not constructible, 4
// requirement not met or blank), name and description for the owner's
// faction (empty when absent), constructed and preconstructed pictures for
// the settlement's culture (the generic slot when the culture's is empty),
// type and level index (-1 for a blank), cost, construction turns,
// explained (the requirement holds with a text) and the explanation.
// Main thread only; rebuilt for each settlement shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class SETTLEMENT;
class CONSTRUCTION_ITEM;
struct BUILDING_TYPE;

struct BUILDING_BROWSER_ENTRY {
  int32_t status = 4;
  UNISTRING name;
  UNISTRING description;
  HASHED_STRING constructed;
  HASHED_STRING preconstructed;
  int32_t type = -1;
  int32_t level = -1;
  int32_t cost = 0;
  int32_t construction = 0;
  bool explained = false;
  UNISTRING explanation;
};

struct BUILDING_BROWSER_ROW {
  UNISTRING type_name;  // the type's localised name, empty when absent
  std::vector<BUILDING_BROWSER_ENTRY> entries;
};

class BUILDING_BROWSER {
 public:
  void build(SETTLEMENT* settlement);
  void row(SETTLEMENT* settlement, const BUILDING_TYPE& type,
           const std::vector<CONSTRUCTION_ITEM>& constructible, const std::vector<CONSTRUCTION_ITEM>& relaxed,
           int32_t settlement_level);
  BUILDING_BROWSER_ENTRY entry(const BUILDING_TYPE& type, int32_t level, SETTLEMENT* settlement,
                               const std::vector<CONSTRUCTION_ITEM>& constructible,
                               const std::vector<CONSTRUCTION_ITEM>& relaxed) const;
  // The index of the last row; -1 when empty.
  int32_t last_index() const { return static_cast<int32_t>(rows.size()) - 1; }
  // Row i; null outside 0..last_index.
  const BUILDING_BROWSER_ROW* entry_at(int32_t index) const {
    return index >= 0 && index <= last_index() ? &rows[static_cast<size_t>(index)] : nullptr;
  }

 private:
  std::vector<BUILDING_BROWSER_ROW> rows;
};
