// GAME_CHECKSUMS: the per-tick determinism check record of the game state,
// with its parts and byte forms.
//
// Local play, network play and replays must compute the same game; the
// checkers (determinism_check.h) fold the state into this record every tick.
// It goes into the ".chk" file beside a replay (file form) and into the
// multiplayer sync packets (packet form).
//
// GAME_CHECKSUMS fields, in order:
//   data            DATA_CHECKER: the data the game was started with
//   campaign_total  campaign checker; 0 whenever the checksums are computed
//   battle          BATTLE_CHECKER: the running battle (all 0 outside one)
//   tick            TICK_CHECKER: commands and lengths of all ticks so far
//   network_stamp   the multiplayer session's sync stamp (0 outside it)
//   mask            check mask the record was computed with (CHECK_* bits)
//
// File form, 264 bytes, little-endian, no gaps:
//   0    the data checker's four words
//   16   campaign_total
//   20   battle_total, weather, calendar, battle_misc, battle_units
//   40   the grid record: height, misc, objects, total_sum, u16
//        total_objects, two zero bytes
//   60   the soldier checker's 44 words, in field order
//   236  rand, dead_people, projectiles, logging
//   252  tick_sum, tick_number
//   260  mask
// buildings, battle_map and the network stamp are not carried; the reader
// leaves them as they were. Packet form, 272 bytes: the same, with all six
// words at 236 (rand ... battle_map), so only the stamp stays behind.
#pragma once

#include <cstdint>

class INPUT_STREAM;
class OUTPUT_FILE;
class UNISTRING;
class LOBBY_PACKET_STREAM;

constexpr uint32_t GAME_CHECKSUMS_FILE_SIZE = 264;
constexpr uint32_t GAME_CHECKSUMS_PACKET_SIZE = 272;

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

// Names of bits 0..20 as the check log prints them, then "" ending the table.
extern const char* const check_flag_names[22];

// DATA_CHECKER: the data a game was started with.
struct DATA_CHECKER {
  uint32_t data_source = 0;   // combined value of the data fingerprint
  uint32_t anim_data = 0;     // the animation data's checksum word
  uint32_t unit_db_data = 0;  // not filled by this program, stays 0
  uint32_t data_total = 0;    // fold of the three above
  bool operator==(const DATA_CHECKER&) const = default;
};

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

class SOLDIER;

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

  // Counts the soldier; flags 0x10 folds its five basic values, 0x20 lets it
  // add its display, impact, locomotion and state groups.
  void add_soldier(const SOLDIER& soldier, uint32_t flags);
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

// TICK_CHECKER: every tick's commands and length.
struct TICK_CHECKER {
  uint32_t tick_sum = 0;     // fold over all ticks
  uint32_t tick_number = 0;  // ticks folded
  bool operator==(const TICK_CHECKER&) const = default;
};

// The multiplayer session's sync stamp at the last computation.
struct NETWORK_STAMP {
  uint16_t stamp_a = 0;      // 16-bit value
  uint32_t stamp_b = 0;      // first 32-bit value (find_history_by_stamp)
  uint32_t stamp_c = 0;      // second 32-bit value
  uint32_t stamp_spare = 0;  // fourth word of the record's tail; never filled or carried
  bool operator==(const NETWORK_STAMP&) const = default;
};

struct GAME_CHECKSUMS {
  DATA_CHECKER data;
  uint32_t campaign_total = 0;
  BATTLE_CHECKER battle;
  TICK_CHECKER tick;
  NETWORK_STAMP network_stamp;
  uint32_t mask = 0;

  // Every field 0.
  void clear() { *this = GAME_CHECKSUMS(); }
  // Every field 0, then the data checker from a fresh data fingerprint.
  void reset();
  // Fold of data_total, campaign_total, battle_total, tick_sum and the stamp.
  uint32_t sum() const;
  // Data, campaign, battle (grid, soldiers but their state words) and tick
  // checkers equal; stamp and mask are not compared.
  bool equals(const GAME_CHECKSUMS& other) const;
  bool operator==(const GAME_CHECKSUMS&) const = default;

  // The difference texts, this record being mine (determinism_check.cpp).
  void describe_differences(const GAME_CHECKSUMS& other, UNISTRING& text) const;
  void dump_differences(const GAME_CHECKSUMS& other, OUTPUT_FILE& file) const;

  // File form. write answers the file (its error flag tells a short write);
  // read answers the stream: a short read sets its end flag and leaves the
  // remaining fields as they were.
  OUTPUT_FILE& write(OUTPUT_FILE& file) const;
  INPUT_STREAM& read(INPUT_STREAM& stream);
  // Packet form; the stream's failed flag tells an overflow or underflow.
  LOBBY_PACKET_STREAM& write_packet(LOBBY_PACKET_STREAM& packet) const;
  LOBBY_PACKET_STREAM& read_packet(LOBBY_PACKET_STREAM& packet);

  // The parts of both forms, each usable alone: the data checker's four
  // words; campaign_total; the battle block (four or all six of its words at
  // the end); the tick checker's two words.
  OUTPUT_FILE& write_data_words(OUTPUT_FILE& file) const;
  OUTPUT_FILE& write_campaign_word(OUTPUT_FILE& file) const;
  OUTPUT_FILE& write_battle_block(OUTPUT_FILE& file) const;
  OUTPUT_FILE& write_tick_words(OUTPUT_FILE& file) const;
  INPUT_STREAM& read_data_words(INPUT_STREAM& stream);
  INPUT_STREAM& read_campaign_word(INPUT_STREAM& stream);
  INPUT_STREAM& read_battle_block(INPUT_STREAM& stream);
  INPUT_STREAM& read_tick_words(INPUT_STREAM& stream);
  LOBBY_PACKET_STREAM& write_data_words(LOBBY_PACKET_STREAM& packet) const;
  LOBBY_PACKET_STREAM& write_campaign_word(LOBBY_PACKET_STREAM& packet) const;
  LOBBY_PACKET_STREAM& write_battle_block(LOBBY_PACKET_STREAM& packet) const;
  LOBBY_PACKET_STREAM& write_tick_words(LOBBY_PACKET_STREAM& packet) const;
  LOBBY_PACKET_STREAM& read_data_words(LOBBY_PACKET_STREAM& packet);
  LOBBY_PACKET_STREAM& read_campaign_word(LOBBY_PACKET_STREAM& packet);
  LOBBY_PACKET_STREAM& read_battle_block(LOBBY_PACKET_STREAM& packet);
  LOBBY_PACKET_STREAM& read_tick_words(LOBBY_PACKET_STREAM& packet);
};

// One record of a check file: false (record untouched) when fewer than 264
// bytes are left, so a check file cut inside a record ends before it. The
// fields the file form does not carry keep their values: a caller that will
// compare the record with the running one starts from a copy of it, so that
// buildings and battle_map do not show as differences.
bool read_check_file_record(INPUT_STREAM& stream, GAME_CHECKSUMS& record);
