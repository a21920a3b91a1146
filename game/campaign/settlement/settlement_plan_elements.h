// The pieces a settlement plan is built of: placed models, groups, culture
// and climate choices, slots with their guarded variants, gateway slots
// (SETTLEMENT_PLAN_AMBIENT), plan sets and their locale keys. The plan
// database (game/db/units/settlement_plan_db.h) makes them at start-up
// through the setters below and owns them until it is unloaded; choosing
// slots for buildings and placing a plan on a battlefield come with the
// battle buildings.
//
// SETTLEMENT_PLAN_TRANSFORM: x, y (height), z in metres and the angle in
//   radians (a file's degrees d are stored as -d * 0.017453292).
// SETTLEMENT_PLAN_ELEMENT: the base of everything that stands at a position;
//   is_primary answers whether the element is, or holds, a primary building.
// SETTLEMENT_PLAN_GROUP: children and their transforms (copied, in file
//   order), floor underlay and overlay files (empty for none). Primary when
//   any child is.
// SETTLEMENT_PLAN_CULTURE_CHOICE: default element and one per culture 0..6
//   (a missing one holds the default). Primary when the default and all
//   seven are.
// SETTLEMENT_PLAN_VARIANT_CHOICE: default element and entries (climate
//   index, season 0 winter .. 3 autumn or 4 either, element). Primary when
//   the default and every entry's element are.
// SETTLEMENT_PLAN_MODEL: a building battle description and its primary flag.
// SETTLEMENT_PLAN_GUARD: up to 6 building entries (type, level index,
//   exact flag), culture mask (bit n = culture n), status mask (1
//   construction, 2 repair, 4 upgrade, 8 normal; 15 after a reset).
// SETTLEMENT_PLAN_SLOT: its own guard (kept reset) and group, then the
//   variants (guard and group), chunks of 8 and doubling.
// SETTLEMENT_PLAN_AMBIENT: a default group and numbered variants (id, group).
// SETTLEMENT_PLAN_KEY: climate kind (0 desert, 1 grass) and terrain kind (0
//   mountain, 1 plain), 2 meaning any for either.
// SETTLEMENT_PLAN_SET: name, key, plan levels per culture 0..6 and the
//   default at 7 (null when none), index in the plan-set table.
//
// Elements point at each other; none owns what it points at. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"
#include "zi_dudi/hf_include/chunked_array.h"

struct BUILDING_BATTLE_DESCRIPTION;
struct BUILDING_TYPE;
struct PLAN_LEVELS;

constexpr int32_t SETTLEMENT_PLAN_CULTURES = 7;
constexpr int32_t SETTLEMENT_PLAN_GUARD_ENTRIES = 6;
constexpr int32_t SETTLEMENT_PLAN_SEASON_ANY = 4;
constexpr uint8_t SETTLEMENT_PLAN_STATUS_ALL = 15;
// The locale value that matches every wanted value.
constexpr int32_t SETTLEMENT_PLAN_KEY_ANY = 2;

struct SETTLEMENT_PLAN_TRANSFORM {
  float x = 0.0f;
  float y = 0.0f;  // height
  float z = 0.0f;
  float angle = 0.0f;  // radians

  // The other's position with a right-angle code: 1 a quarter turn, 2 a
  // half, 3 three quarters, anything else none.
  void set_rotated(const SETTLEMENT_PLAN_TRANSFORM& other, int32_t code);
  // A plane point (x, z) taken into this frame and back.
  void to_local(float& px, float& pz) const;
  void to_world(float& px, float& pz) const;
  // Three template points (x, z pairs) taken to world space, into out.
  void apply_to_template(const float points[3][2], float out[3][2]) const;
  // This transform placed inside other: angles add, the own position is
  // turned by the other's angle and moved by its position.
  void compose(const SETTLEMENT_PLAN_TRANSFORM& other);
};

class SETTLEMENT_PLAN_ELEMENT {
 public:
  SETTLEMENT_PLAN_ELEMENT() = default;
  SETTLEMENT_PLAN_ELEMENT(const SETTLEMENT_PLAN_ELEMENT&) = delete;
  SETTLEMENT_PLAN_ELEMENT& operator=(const SETTLEMENT_PLAN_ELEMENT&) = delete;
  virtual ~SETTLEMENT_PLAN_ELEMENT() = default;
  virtual bool is_primary() const = 0;
};

class SETTLEMENT_PLAN_GROUP : public SETTLEMENT_PLAN_ELEMENT {
 public:
  // Replaces the children with copies of the two arrays.
  void set_children(uint32_t count, const SETTLEMENT_PLAN_ELEMENT* const* elements,
                    const SETTLEMENT_PLAN_TRANSFORM* transforms);
  uint32_t child_count() const { return static_cast<uint32_t>(children.size()); }
  const SETTLEMENT_PLAN_ELEMENT* child(uint32_t index) const { return children[index]; }
  const SETTLEMENT_PLAN_TRANSFORM& child_transform(uint32_t index) const { return transforms[index]; }
  bool is_primary() const override;

  HASHED_STRING floor_underlay;  // empty for none
  HASHED_STRING floor_overlay;   // empty for none

 private:
  std::vector<const SETTLEMENT_PLAN_ELEMENT*> children;
  std::vector<SETTLEMENT_PLAN_TRANSFORM> transforms;
};

class SETTLEMENT_PLAN_CULTURE_CHOICE : public SETTLEMENT_PLAN_ELEMENT {
 public:
  // The default (may be null) and seven elements; a null one takes the default.
  void set(const SETTLEMENT_PLAN_ELEMENT* default_element, const SETTLEMENT_PLAN_ELEMENT* const elements[7]);
  // The element of a culture 0..6; the default for any other.
  const SETTLEMENT_PLAN_ELEMENT* choose(int32_t culture) const;
  const SETTLEMENT_PLAN_ELEMENT* default_element() const { return fallback; }
  bool is_primary() const override;

 private:
  const SETTLEMENT_PLAN_ELEMENT* fallback = nullptr;
  const SETTLEMENT_PLAN_ELEMENT* cultures[SETTLEMENT_PLAN_CULTURES] = {};
};

struct SETTLEMENT_PLAN_VARIANT_ENTRY {
  int32_t climate = 0;
  int32_t season = SETTLEMENT_PLAN_SEASON_ANY;  // 0..3, 4 either
  const SETTLEMENT_PLAN_ELEMENT* element = nullptr;
};

class SETTLEMENT_PLAN_VARIANT_CHOICE : public SETTLEMENT_PLAN_ELEMENT {
 public:
  void set(const SETTLEMENT_PLAN_ELEMENT* default_element, const SETTLEMENT_PLAN_VARIANT_ENTRY* entries,
           uint32_t count);
  // The first entry of the climate whose season is season (the calendar's
  // two-season code) or either; else the default.
  const SETTLEMENT_PLAN_ELEMENT* choose(int32_t climate, int32_t season) const;
  uint32_t entry_count() const { return static_cast<uint32_t>(entries.size()); }
  const SETTLEMENT_PLAN_VARIANT_ENTRY& entry(uint32_t index) const { return entries[index]; }
  const SETTLEMENT_PLAN_ELEMENT* default_element() const { return fallback; }
  bool is_primary() const override;

 private:
  const SETTLEMENT_PLAN_ELEMENT* fallback = nullptr;
  std::vector<SETTLEMENT_PLAN_VARIANT_ENTRY> entries;
};

class SETTLEMENT_PLAN_MODEL : public SETTLEMENT_PLAN_ELEMENT {
 public:
  explicit SETTLEMENT_PLAN_MODEL(const BUILDING_BATTLE_DESCRIPTION* description = nullptr)
      : description(description) {}
  bool is_primary() const override { return primary != 0; }

  const BUILDING_BATTLE_DESCRIPTION* description;
  uint8_t primary = 0;
};

struct SETTLEMENT_PLAN_GUARD {
  const BUILDING_TYPE* types[SETTLEMENT_PLAN_GUARD_ENTRIES] = {};
  uint8_t levels[SETTLEMENT_PLAN_GUARD_ENTRIES] = {};
  uint8_t exact[SETTLEMENT_PLAN_GUARD_ENTRIES] = {};
  int32_t count = 0;                             // 0..6
  uint32_t cultures = 0;                         // bit n = culture n
  uint8_t status = SETTLEMENT_PLAN_STATUS_ALL;   // 1, 2, 4, 8 combined

  // False when six entries exist already.
  bool add_building(const BUILDING_TYPE* type, int32_t level, bool exact_type);
  void add_culture(int32_t culture);
  // Every culture of the culture table.
  void add_all_cultures();
  void reset();
};

struct SETTLEMENT_PLAN_SLOT_VARIANT {
  SETTLEMENT_PLAN_GUARD guard;
  SETTLEMENT_PLAN_GROUP group;
};

class SETTLEMENT_PLAN_SLOT {
 public:
  SETTLEMENT_PLAN_SLOT() = default;
  SETTLEMENT_PLAN_SLOT(const SETTLEMENT_PLAN_SLOT&) = delete;
  SETTLEMENT_PLAN_SLOT& operator=(const SETTLEMENT_PLAN_SLOT&) = delete;
  // The guard reset, the group emptied, no variants.
  void clear();

  SETTLEMENT_PLAN_GUARD guard;  // always reset
  SETTLEMENT_PLAN_GROUP group;  // placed when no variant fits
  CHUNKED_ARRAY<SETTLEMENT_PLAN_SLOT_VARIANT> variants{8};
};

struct SETTLEMENT_PLAN_AMBIENT_ENTRY {
  int32_t id = 0;  // the variant's number, not negative
  SETTLEMENT_PLAN_GROUP group;
};

class SETTLEMENT_PLAN_AMBIENT {
 public:
  SETTLEMENT_PLAN_AMBIENT() = default;
  SETTLEMENT_PLAN_AMBIENT(const SETTLEMENT_PLAN_AMBIENT&) = delete;
  SETTLEMENT_PLAN_AMBIENT& operator=(const SETTLEMENT_PLAN_AMBIENT&) = delete;
  void clear();

  SETTLEMENT_PLAN_GROUP group;  // the default
  CHUNKED_ARRAY<SETTLEMENT_PLAN_AMBIENT_ENTRY> entries{8};
};

struct SETTLEMENT_PLAN_KEY {
  int32_t climate = SETTLEMENT_PLAN_KEY_ANY;  // 0 desert, 1 grass, 2 any
  int32_t terrain = SETTLEMENT_PLAN_KEY_ANY;  // 0 mountain, 1 plain, 2 any

  // 2 when both words match the wanted ones (equal or any), else 0.
  int32_t score(const SETTLEMENT_PLAN_KEY& wanted) const;
  bool better_than(const SETTLEMENT_PLAN_KEY& wanted, const SETTLEMENT_PLAN_KEY& other) const {
    return score(wanted) > other.score(wanted);
  }
  bool as_good_as(const SETTLEMENT_PLAN_KEY& wanted, const SETTLEMENT_PLAN_KEY& other) const {
    return score(wanted) == other.score(wanted);
  }
};

struct SETTLEMENT_PLAN_SET {
  HASHED_STRING name;
  SETTLEMENT_PLAN_KEY key;
  const PLAN_LEVELS* lists[SETTLEMENT_PLAN_CULTURES + 1] = {};  // 7 is the default
  int32_t index = 0;  // position in the plan-set table

  // The culture's own plan levels, else the default (null when neither).
  const PLAN_LEVELS* plan_list(int32_t culture) const;
};
