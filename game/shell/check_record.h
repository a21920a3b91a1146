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

#include "game/util/sync_check.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class UNISTRING;
class LOBBY_PACKET_STREAM;

constexpr uint32_t GAME_CHECKSUMS_FILE_SIZE = 264;
constexpr uint32_t GAME_CHECKSUMS_PACKET_SIZE = 272;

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
