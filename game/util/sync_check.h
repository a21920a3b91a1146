// The determinism checks' side that the simulation sees: the check mask
// bits, the battle checker record the simulation objects fold their words
// into, and SYNC_CHECKED, the interface through which each object folds its
// own checksum words and writes its own check-log and difference lines.
//
// The shell's determinism check (game/shell/determinism_check.h) walks the
// objects it is given, in the order given, part by part: every object is
// asked for every part, and answers only for the parts it owns. So the words
// and texts come out in the record's own order whichever object owns them,
// and the shell never needs to know the objects' insides.
//
// Parts (CHECK_PART) and the texts their owners write:
//   BATTLE_HEADER   the battle's phase, pause, time scale and tick line
//   PHASE           the battle phase lines of the check log's tick line
//   WEATHER         the weather values line
//   BATTLE_MISC     the battle's miscellaneous dump
//   UNITS           "Alliance %d" and every army's units, soldiers added to
//                   the soldier checker given
//   UNIT_SOLDIERS   "Alliance %d", then per unit "UNIT %d, sum %d:" and its
//                   soldiers' lines
//   DEAD_PEOPLE     the dead soldiers
//   PROJECTILES     the projectiles in flight
//   BATTLE_MAP      (detail) the battle map's counters, one " %d" each
//   GRID            (detail) "%d: %d  " per object type on the grid
//
// Texts are 8-bit, built in std::string. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

class OUTPUT_FILE;
class UNISTRING;

// Check mask bits (check_mask of MENU_GAME_SETUP, mask of a record).
constexpr uint32_t CHECK_BATTLE_BASIC = 0x1;
constexpr uint32_t CHECK_BATTLE_EXTENSIVE = 0x2;
constexpr uint32_t CHECK_UNIT_BASIC = 0x4;
constexpr uint32_t CHECK_UNIT_EXTENSIVE = 0x8;
constexpr uint32_t CHECK_UNIT_SOLDIERS_BASIC = 0x10;
constexpr uint32_t CHECK_UNIT_SOLDIERS_EXTENSIVE = 0x20;
constexpr uint32_t CHECK_OVERALL_SOLDIERS = 0x40;
constexpr uint32_t CHECK_PHYSICAL_GRID_BASIC = 0x80;
constexpr uint32_t CHECK_PHYSICAL_GRID_EXTENSIVE = 0x100;
constexpr uint32_t CHECK_PROJECTILES_BASIC = 0x200;
constexpr uint32_t CHECK_PROJECTILES_EXTENSIVE = 0x400;
constexpr uint32_t CHECK_CALENDAR_BASIC = 0x800;
constexpr uint32_t CHECK_CALENDAR_EXTENSIVE = 0x1000;
constexpr uint32_t CHECK_WEATHER_BASIC = 0x2000;
constexpr uint32_t CHECK_WEATHER_EXTENSIVE = 0x4000;
constexpr uint32_t CHECK_BUILDINGS_BASIC = 0x8000;
constexpr uint32_t CHECK_BUILDINGS_EXTENSIVE = 0x10000;
constexpr uint32_t CHECK_DEAD_PEOPLE_BASIC = 0x20000;
constexpr uint32_t CHECK_DEAD_PEOPLE_EXTENSIVE = 0x40000;
constexpr uint32_t CHECK_CHECKSUMS_BASIC = 0x80000;
constexpr uint32_t CHECK_CHECKSUMS_EXTENSIVE = 0x100000;
// The mask every game set-up uses (BATTLE_BASIC | UNIT_BASIC).
constexpr uint32_t CHECK_MASK_GAME = 5;

// Counters of the battle map that its difference text lists.
constexpr uint32_t BATTLE_MAP_COUNTERS = 14;

// The battlefield grid's checksum record (the grid fills it).
struct BATTLE_GRID_CHECKSUMS {
  uint32_t height = 0;         // heights
  uint32_t misc = 0;           // other cell values
  uint32_t objects = 0;        // objects in the cells
  uint32_t total_sum = 0;      // sum over all cells
  uint16_t total_objects = 0;  // objects on the grid
  // Fold of height, misc, objects, total_sum, total_objects.
  uint32_t sum() const;
  bool operator==(const BATTLE_GRID_CHECKSUMS&) const = default;
};

// SOLDIER_CHECKER: the soldiers of a battle summed field by field.
struct SOLDIER_CHECKER {
  uint32_t animation = 0, physics = 0, misc = 0, action = 0, fatigue = 0;     // basic sync values
  uint32_t display_position = 0, display_rotation = 0, display_skeleton = 0;  // display group
  uint32_t display_x_gradient = 0, display_z_gradient = 0, display_ik = 0;
  uint32_t impact_response = 0, impact_direction = 0, impact_momentum = 0, impact_move = 0;  // impact group
  uint32_t loco_position_delta = 0, loco_angle_delta = 0, loco_position = 0;  // locomotion group
  uint32_t loco_angle = 0, loco_group_id = 0, loco_state_id = 0;
  uint32_t state_words[22] = {};  // state group ("vm" ... "ag")
  uint32_t soldier_count = 0;     // soldiers added

  // Folds a soldier's five basic values (animation, physics, misc, action,
  // fatigue), each into its own word; the soldier counts itself and adds its
  // other groups (soldier_count, the group words).
  void add_basic_values(const uint32_t values[5]);
  // Fold of the basic words, the count, then each group folded on its own.
  uint32_t sum() const;
  // Every word but state_words equal.
  bool equals(const SOLDIER_CHECKER& other) const;
  // The logs' text of the checker (8-bit, appended).
  void write(UNISTRING& text) const;
  bool operator==(const SOLDIER_CHECKER&) const = default;
};

// BATTLE_CHECKER: the running battle.
struct BATTLE_CHECKER {
  uint32_t battle_total = 0;            // fold of the parts below
  uint32_t weather = 0;                 // mask 0x6000
  uint32_t calendar = 0;                // mask 0x1800
  uint32_t battle_misc = 0;             // mask 0x3
  uint32_t battle_units = 0;            // mask 0xc
  BATTLE_GRID_CHECKSUMS physical_grid;  // fresh walk with 0x100, else the grid's running values
  uint32_t rand = 0;                    // campaign world's random-generator state
  uint32_t dead_people = 0;             // mask 0x60000
  uint32_t projectiles = 0;             // mask 0x600
  uint32_t logging = 0;                 // not filled by this program, stays 0
  uint32_t buildings = 0;               // battle buildings' running checksum
  uint32_t battle_map = 0;              // battle map's checksum
  SOLDIER_CHECKER soldiers;             // filled by the units with mask 0x40

  void clear() { *this = BATTLE_CHECKER(); }
  // The comparison of GAME_CHECKSUMS::equals for the battle part.
  bool equals(const BATTLE_CHECKER& other) const;
  bool operator==(const BATTLE_CHECKER&) const = default;
};

enum CHECK_PART : uint32_t {
  CHECK_PART_BATTLE_HEADER,
  CHECK_PART_PHASE,
  CHECK_PART_WEATHER,
  CHECK_PART_BATTLE_MISC,
  CHECK_PART_UNITS,
  CHECK_PART_UNIT_SOLDIERS,
  CHECK_PART_DEAD_PEOPLE,
  CHECK_PART_PROJECTILES,
  CHECK_PART_BATTLE_MAP,
  CHECK_PART_GRID,
};

// A simulation object the determinism checks walk.
class SYNC_CHECKED {
 public:
  SYNC_CHECKED() = default;
  SYNC_CHECKED(const SYNC_CHECKED&) = default;
  SYNC_CHECKED& operator=(const SYNC_CHECKED&) = default;
  // Folds its own words into checker under mask (it sets only the fields it
  // owns, and only for the mask bits that ask for them).
  virtual void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const = 0;
  // Writes its lines of part into file (nothing for a part it does not own);
  // soldiers collects the soldiers the UNITS part lists.
  virtual void write_check_part(CHECK_PART, OUTPUT_FILE&, uint32_t /*mask*/, SOLDIER_CHECKER& /*soldiers*/) const {}
  // Appends its detail of part (BATTLE_MAP, GRID, PHASE) to text; true when
  // it owns the part.
  virtual bool append_check_detail(CHECK_PART, std::string& /*text*/) const { return false; }

 virtual ~SYNC_CHECKED() = default;
};

// The objects of the running game the checks walk, in order (at most 16),
// and whether a battle runs: the battle words are folded only then.
struct SYNC_CHECK_OBJECTS {
  static constexpr uint32_t CAPACITY = 16;
  const SYNC_CHECKED* objects[CAPACITY] = {};
  uint32_t count = 0;
  uint8_t battle_running = 0;

  // Ignores null and anything past the capacity.
  void add(const SYNC_CHECKED* object) {
    if (object != nullptr && count < CAPACITY) objects[count++] = object;
  }
};

// Fold of the values: the first is the start, each next one is mixed in
// with sync_checksum_mix.
uint32_t check_fold(std::initializer_list<uint32_t> values);
// printf-style append to an 8-bit text.
void append_format(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// SOLDIER_CHECKER::write as 8-bit text.
std::string soldier_checker_text(const SOLDIER_CHECKER& checker);
