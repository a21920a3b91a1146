// UNIT: a battle unit, on the campaign map inside an army or on a
// battlefield, in the least form unit creation, the armies, the small
// deterministic battle of game/battle/core and the determinism checks use,
// until the battle units are built here under the same names.
//
// A unit made from a unit type takes a UNIT_CREATION_RECORD; the kind of
// unit follows the type's category and mount (the unit database's factory
// chooses it). The kinds below are thin: each only names itself.
//
// UNIT_CREATION_RECORD fields, in order:
//   type        the unit type record (UNIT_DB), never null for a made unit
//   faction     faction index 0..20
//   experience  0..9
//   soldiers    soldier count, 1..300
//   extras      mounts of an elephant, chariot or scorpion-cart unit,
//               animals of a war-dog unit, 1 for horse and camel cavalry,
//               0 otherwise
//
// UNIT fields, in order:
//   soldiers            the soldiers, at most 300
//   target_x, target_z  movement target (cm), has_target set once given
//   type                the unit type record, null for the battle's plain units
//   faction             faction index, 21 none
//   experience          0..9
//   armour_level, weapon_level  upgrade levels (1..3 from unit creation,
//                       kept as given)
//   extras              the creation record's extras (mounts or animals)
//   id                  running unit number (the unit id counter), 0 none
//   name                the unit's own name text (legion names), empty none
//   general_experience  a general's experience given at creation, 0 none
//   ambush              1 while the unit lies in ambush
//   hired_mercenary     1 when hired from a mercenary pool
//   generals_unit       1 while the unit is its army's general's unit (set
//                       by whoever gives the army its general; not saved)
//   character           the character the unit carries (a general's
//                       bodyguard), null none; not saved
//
// Units carry no siege engines yet, so nothing asks for a unit's engines.
//
// Own record (the third part of the unit envelope in a save), little-endian,
// field by field: u16 soldier count (at most 300), u32 experience, u8 armour
// level, u8 weapon level, u32 id, then the name in the UNISTRING stream form
// (u16 n, n 16-bit units). A record that ends early or counts more than 300
// soldiers is refused and changes nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/soldier/soldier.h"
#include "game/util/save_id.h"
#include "zi_dudi/core/unistring.h"

class ARMY;
class CHARACTER;
class GARRISON_OBJECT;
class INPUT_STREAM;
class OUTPUT_FILE;
struct UNIT_TYPE;
struct SOLDIER_CHECKER;

// Soldiers of one unit at most.
constexpr uint32_t UNIT_SOLDIER_LIMIT = 300;

// Special ability codes of get_special_ability.
constexpr int32_t UNIT_SPECIAL_NONE = -1;
constexpr int32_t UNIT_SPECIAL_PHALANX = 2;
constexpr int32_t UNIT_SPECIAL_CHANTING_DRUID = 7;
constexpr int32_t UNIT_SPECIAL_CHANTING_WOMEN = 8;
constexpr int32_t UNIT_SPECIAL_SHIELD_WALL = 14;

// Which constructor made a unit.
enum UNIT_OBJECT_KIND : int32_t {
  UNIT_OBJECT_PLAIN = 0,  // the small battle's units, made without a type
  UNIT_OBJECT_INFANTRY,
  UNIT_OBJECT_CAVALRY_HORSE,
  UNIT_OBJECT_CAVALRY_ELEPHANT,
  UNIT_OBJECT_CAVALRY_CHARIOT,
  UNIT_OBJECT_CAVALRY_SCORPION_CART,
  UNIT_OBJECT_ARTILLERY,
  UNIT_OBJECT_SHIP,
  UNIT_OBJECT_WARDOGS,
};

struct UNIT_CREATION_RECORD {
  const UNIT_TYPE* type = nullptr;
  int32_t faction = 21;
  uint32_t experience = 0;
  int32_t soldiers = 0;
  int32_t extras = 0;
};

class UNIT {
 public:
  // A plain unit without type or soldiers (the small battle's).
  UNIT() = default;
  // type, faction, experience and extras from the record; the soldier count
  // is cut to 0..300.
  explicit UNIT(const UNIT_CREATION_RECORD& record);
  UNIT(const UNIT&) = delete;
  UNIT& operator=(const UNIT&) = delete;
  virtual ~UNIT() = default;

  virtual UNIT_OBJECT_KIND object_kind() const { return UNIT_OBJECT_PLAIN; }

  // The unit's checksum; with mask 0x10 or 0x20 and a checker, every soldier
  // is also added to the checker with the mask as flags.
  uint32_t compute_sync_sum(uint32_t mask, SOLDIER_CHECKER* checker) const;
  // Sets the target every soldier walks to.
  void set_target(int32_t x, int32_t z);
  uint32_t living_soldiers() const;
  uint32_t soldier_count() const { return static_cast<uint32_t>(soldiers.size()); }
  // Officers beside the soldiers; none are kept yet.
  int32_t count_officers() const { return 0; }
  // New soldiers stand alive at (0, 0); extra ones go from the end; at most 300.
  void set_soldier_count(uint32_t count);

  // The campaign recalculations after soldiers change: experience (capped
  // at 9), armour and weapon levels (capped at 3); soldiers carry no levels
  // of their own yet, so each keeps the unit's value within its cap.
  void recalculate_experience();
  void update_armour_from_soldiers();
  void update_weapon_from_soldiers();
  // Upgrade levels, kept as given.
  void set_armour_level(uint32_t level) { armour_level = level; }
  void set_weapon_level(uint32_t level) { weapon_level = level; }

  int32_t get_faction() const { return faction; }
  const UNIT_TYPE* get_type() const { return type; }
  // The type's index in the unit database; -1 without a type.
  int32_t get_type_index() const;
  // Horde and upkeep queries
  // Its type carries the horde-unit flag; its strength value (the type's
  // strength, 0 without a type); its upkeep per turn (the type's upkeep
  // cost, 0 without a type).
  bool is_horde_unit() const;
  float strength_value() const;
  int32_t upkeep_cost() const;
  // The type's UNIT_CATEGORY and UNIT_CLASS (6 and 5 without a type).
  int32_t get_category() const;
  int32_t get_class() const;
  // From the type: 2 phalanx formation, 7 druid chanting, 8 screeching
  // women, 14 shield wall; -1 none.
  int32_t get_special_ability() const;
  bool is_generals_unit() const { return generals_unit != 0; }
  // The FORMATION_TYPE the unit stands in: until units change formation in
  // battle, the first formation its type allows; 11 without a type or one.
  int32_t current_formation() const;

  // The own record (see above); read answers false and keeps the unit as it
  // was when the record is refused.
  virtual bool write_record(OUTPUT_FILE& file) const;
  virtual bool read_record(INPUT_STREAM& stream);

  std::vector<SOLDIER> soldiers;
  int32_t target_x = 0;
  int32_t target_z = 0;
  uint8_t has_target = 0;
  const UNIT_TYPE* type = nullptr;
  int32_t type_index = -1;
  int32_t faction = 21;
  uint32_t experience = 0;
  uint32_t armour_level = 0;
  uint32_t weapon_level = 0;
  int32_t extras = 0;
  uint32_t id = 0;
  UNISTRING name;
  uint32_t general_experience = 0;
  uint8_t ambush = 0;
  uint8_t hired_mercenary = 0;
  uint8_t generals_unit = 0;
  CHARACTER* character = nullptr;

  // Saved record (see above). read registers the unit with
  // SAVE_POINTER_MAP under the id read; false for a truncated record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  static constexpr uint32_t SAVED_RECORD_BYTES = 18;
  // The carried character from the id read (unknown: null).
  void resolve_pointers();
  uint32_t save_id = new_save_id();
  uint32_t saved_character = 0;

  // The settlement or fort the unit belongs to (a garrison's or one being
  // trained), null none; not owned. The load repairs read it and make the
  // units of a disbanded army leave it.
  GARRISON_OBJECT* holder = nullptr;
  void leave_holder() { holder = nullptr; }

  // Unit group orders. army: the army whose list holds it (kept by
  // ARMY::add_unit and ARMY::remove_unit), null none. move_to_army: the
  // unit leaves its army for army (nothing when it is there already or
  // army is full); the tile is where the move happens. True when its old
  // army was emptied by the move and left the campaign
  // (ARMY::leave_campaign).
  ARMY* army = nullptr;
  bool move_to_army(ARMY* target, int32_t tile_x, int32_t tile_y);
};

// The kinds of unit the unit database makes, one per constructor.
#define DECLARE_UNIT_KIND(NAME, KIND)                                          \
  class NAME : public UNIT {                                                   \
   public:                                                                     \
    explicit NAME(const UNIT_CREATION_RECORD& record) : UNIT(record) {}        \
    UNIT_OBJECT_KIND object_kind() const override { return KIND; }             \
  };
DECLARE_UNIT_KIND(UNIT_INFANTRY, UNIT_OBJECT_INFANTRY)
DECLARE_UNIT_KIND(UNIT_CAVALRY_HORSE, UNIT_OBJECT_CAVALRY_HORSE)
DECLARE_UNIT_KIND(UNIT_CAVALRY_ELEPHANT, UNIT_OBJECT_CAVALRY_ELEPHANT)
DECLARE_UNIT_KIND(UNIT_CAVALRY_CHARIOT, UNIT_OBJECT_CAVALRY_CHARIOT)
DECLARE_UNIT_KIND(UNIT_CAVALRY_SCORPION_CART, UNIT_OBJECT_CAVALRY_SCORPION_CART)
DECLARE_UNIT_KIND(UNIT_ARTILLERY, UNIT_OBJECT_ARTILLERY)
DECLARE_UNIT_KIND(UNIT_SHIP, UNIT_OBJECT_SHIP)
DECLARE_UNIT_KIND(UNIT_WARDOGS, UNIT_OBJECT_WARDOGS)
#undef DECLARE_UNIT_KIND
