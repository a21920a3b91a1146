// FACTION_SET and CULTURE_SET: sets of faction and culture indices.
//
// One bit per index. The operations that need "all" or bound their searches
// read the number of factions (or cultures) the databases hold, so the sets
// are used only after the databases load; with no database loaded "all" is
// the empty set. Indices run 0 to 20 for factions (21: no faction) and 0 to
// 6 for cultures (7: none); an index outside 0 to 31 names nothing.
//
// FACTION_SET fields:
//   bits  bit i set when faction i is in the set
// CULTURE_SET fields:
//   bits  bit i set when culture i is in the set
#pragma once

#include <cstdint>

class FACTION_SET {
 public:
  FACTION_SET() = default;
  // The set holding faction index; index equal to the faction count gives
  // the set of all factions.
  explicit FACTION_SET(int32_t index);

  // Bits 0 to count - 1.
  void set_all();
  // The complement within bits 0 to count - 1.
  void invert();
  // The lowest index in the set below the faction count; 21 when none.
  int32_t first() const;

  bool contains(int32_t index) const;
  void add(int32_t index);
  void remove(int32_t index);
  bool is_empty() const { return bits == 0; }

  uint32_t bits = 0;  // bit i: faction i is in the set
};

class CULTURE_SET {
 public:
  CULTURE_SET() = default;
  // The set holding culture index (an index outside 0 to 31: empty).
  explicit CULTURE_SET(int32_t index);

  // Bits 0 to count - 1.
  void set_all();
  // The lowest index in the set below the culture count; 7 when none.
  int32_t first() const;

  bool contains(int32_t index) const;
  void add(int32_t index);
  void remove(int32_t index);
  bool is_empty() const { return bits == 0; }

  uint32_t bits = 0;  // bit i: culture i is in the set
};
