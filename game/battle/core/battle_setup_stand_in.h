// BATTLE_SETUP: one game set-up slot's army and battle settings, in its least
// form until the battle set-up is built: the army record a custom battle
// gives the slot and the units it fields, carried in every set-up, replay and
// save.
//
// BATTLE_SETUP_UNIT fields, in order:
//   experience  experience level as given (the battle world keeps 4 bits)
//   armour      armour upgrade level as given (the battle world caps it at 3)
//   weapon      weapon upgrade level as given (the battle world keeps 3 bits)
//   unit_type   index in the unit table; -1 for an empty slot. Set-ups come
//               from peers, so the battle world skips an index the table
//               does not hold.
//
// BATTLE_SETUP fields, in order:
//   army        the slot's army record number (0: none)
//   units       20 unit slots; those at and beyond unit_count are empty
//   unit_count  units fielded, 0..20
//
// Stream form (little-endian): u8 version (2), i32 army, i32 unit_count, then
// per unit i32 unit type index, u8 weapon, u8 armour, u8 experience. Version
// 1 (u8 1, i32 army) is still read, with no units. The reader takes outside
// input: another version, a unit count outside 0..20 or a short stream
// answers false.
//
// BATTLE_WORLD_SETUP: what a battle fought in a battle world of its own is
// set up with (the custom battle set-up fills it), beside the slots' armies.
// Fields, in order:
//   year, season        the battle's date (season 0 winter .. 3 autumn)
//   hour                hour of the day the battle starts
//   settlement_level    0 village .. 5 huge city; 6 or more: no settlement
//   settlement_faction  the settlement's faction, 21 none (read as 0)
//   settlement_values   the settlement's four set-up values (first: its
//                       defences, capped by what the faction may build;
//                       negative none)
//   settlement_name     empty: the set-up names no settlement
//   siege               the battle is a siege without a settlement
//   objective_mode      0 default objectives, 1 decided at the time limit
//   weather_type        the battle weather type (weather.h), 0 any
//   length_hours        the battle's length
//   tile_x, tile_y      the battle tile on the campaign map
//   player_alliance     the local player's alliance, 0..7
//   slots               per set-up slot (21): the general's name (empty: a
//                       drawn one), the army's position (x, z) and heading,
//                       and the four AI deployment values
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;

constexpr int32_t BATTLE_SETUP_UNITS = 20;
constexpr int32_t BATTLE_WORLD_SLOTS = 21;

struct BATTLE_SETUP_UNIT {
  uint8_t experience = 0;
  uint8_t armour = 0;
  uint8_t weapon = 0;
  int32_t unit_type = -1;
};

struct BATTLE_SETUP {
  int32_t army = 0;
  BATTLE_SETUP_UNIT units[BATTLE_SETUP_UNITS];
  int32_t unit_count = 0;

  // Appends a unit record; false when the 20 slots are full.
  bool append_unit(const BATTLE_SETUP_UNIT& unit);

  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
};

struct BATTLE_WORLD_SLOT {
  UNISTRING general_name;
  float position_x = 0.0f;
  float position_z = 0.0f;
  float heading = 0.0f;
  int32_t ai_values[4] = {0, 0, 0, 0};
};

struct BATTLE_WORLD_SETUP {
  int32_t year = 1;
  int32_t season = 2;
  float hour = 12.0f;
  int32_t settlement_level = 6;
  int32_t settlement_faction = 21;
  int32_t settlement_values[4] = {-1, 2, 2, 0};
  UNISTRING settlement_name;
  uint8_t siege = 0;
  int32_t objective_mode = 0;
  int32_t weather_type = 0;
  float length_hours = 1.0f;
  int32_t tile_x = 0;
  int32_t tile_y = 0;
  int32_t player_alliance = 0;
  BATTLE_WORLD_SLOT slots[BATTLE_WORLD_SLOTS];
};

// The battle preset manager, as far as game set-ups ask it: the checksum of
// a tournament file (its bytes folded as big-endian words; 0 when it does
// not open).
class BATTLE_PRESET_MANAGER {
 public:
  static uint32_t tournament_checksum(const UNISTRING& path);
};

// The battle code's note that a new game was set up (counts the notes).
void battle_note_new_game();
extern int32_t battle_new_game_notes;
