// Set-up stream forms: RECORDED_SETUP, the set-up at the head of every
// replay and campaign save, and the packet form of a GAME_SETUP in the lobby.
//
// RECORDED_SETUP fields, in order:
//   setup, options, slots   the game's GAME_SETUP, GAME_OPTIONS and 21 slots
//   local_slot              the slot this machine played (21: none)
//   campaign_options        CAMPAIGN_OPTIONS of the campaign
//   is_replay               1 in a replay, 0 in a save
//   season (0..3), year (signed)
//   format_version          4 when written by this program
//   finished                the file's header byte had bit 7 clear
//   read_ok                 the last read succeeded
//
// File form (little-endian; texts as u16 count and 16-bit units):
//   u8 header: format version (4) in bits 0-6, bit 7 set while unfinished;
//      written 0x84, rewritten 0x04 once the whole file is complete
//   GAME_SETUP form (sub-version 7):
//     u8 7; data_folder text; 4 x u32 fingerprint values; version (16 bytes:
//     u32 build_a, u32 build_b, u8 kind, u8 edition, u8 digits, u8 spare, u32
//     build_value); u32 map_checksum, files_checksum, seed, check_mask;
//     source_name, name, title texts; u8 is_battle; GAME_OPTIONS form; u32
//     playable_factions, other_factions, playable_count; u32 8, 0, 0; u8
//     is_network_battle; NETWORK_GAME_SETTINGS form when set; u8 no_recording
//   GAME_OPTIONS form (16): float bits of unit_scale, u32 value_a, value_b,
//     switch word (13 bits)
//   slot array form: u8 4; per slot u32 slot_value_a, slot_value_b, u8 used,
//     u8 human, u32 alliance, BATTLE_SETUP form, u32 faction, player_number,
//     player_name text
//   u8 local_slot, u8 season, u8 is_replay, i32 year, 6 x u8 campaign options
// Older versions (format 1 to 3, set-up sub-versions 1 to 6, option forms 1
// and 2, slot versions 0 to 3, network versions 1 to 2) are still read.
//
// The file and packet forms are outside input: readers stop at the first
// member they cannot read, whose version they do not know, or whose name is
// not a plain map folder name (map_folders.h); a network map file sent as a
// full path ("!" form) is refused. Paths are rebuilt under this machine's
// data folder, never from the one the set-up carries.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/shell/game_setup.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class LOBBY_PACKET_STREAM;

constexpr uint8_t RECORDED_SETUP_FORMAT = 4;
// Bit 7 of the header byte: the recording has not been finished.
constexpr uint8_t RECORDED_SETUP_UNFINISHED = 0x80;
constexpr uint8_t GAME_SETUP_STREAM_VERSION = 7;
constexpr uint8_t SLOT_ARRAY_STREAM_VERSION = 4;
constexpr uint8_t NETWORK_SETTINGS_STREAM_VERSION = 3;

struct RECORDED_SETUP {
  GAME_SETUP setup;
  GAME_OPTIONS options;
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  uint32_t local_slot = GAME_SETUP_NO_SLOT;
  CAMPAIGN_OPTIONS campaign_options;
  uint32_t is_replay = 0;
  uint32_t season = 0;
  int32_t year = 0;
  uint8_t format_version = RECORDED_SETUP_FORMAT;
  uint8_t finished = 0;
  uint8_t read_ok = 0;

  // Fills the record from the running game, complete and current-format,
  // ready to head a save (is_replay 0) or a replay (is_replay 1).
  void set_from_game(const GAME_SETUP& game, const GAME_OPTIONS& game_options, const GAME_SETUP_SLOT* game_slots,
                     uint32_t local, const CAMPAIGN_OPTIONS& game_campaign_options, uint32_t replay,
                     uint32_t game_season, int32_t game_year);
  // The file form, header byte 0x84. False when the set-up cannot be
  // written (not valid; a network battle without settings) or the file
  // reported an error.
  bool write(OUTPUT_FILE& file) const;
  // Reads the file form (every version); read_ok tells the result.
  bool read(INPUT_STREAM& stream);
};

// The file forms of the parts, for the readers of older records.
bool write_game_setup(OUTPUT_FILE& file, const GAME_SETUP& setup);
bool read_game_setup(INPUT_STREAM& stream, GAME_SETUP& setup);
void write_game_options(OUTPUT_FILE& file, const GAME_OPTIONS& options);
bool write_slot_array(OUTPUT_FILE& file, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]);
bool read_slot_array(INPUT_STREAM& stream, GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]);

// Packet forms (lobby). Writers answer false when the record may not be
// sent (not valid, not used) or the packet is full.
bool write_data_fingerprint_packet(LOBBY_PACKET_STREAM& packet, const DATA_FINGERPRINT& fingerprint);
bool read_data_fingerprint_packet(LOBBY_PACKET_STREAM& packet, DATA_FINGERPRINT& fingerprint);
bool write_game_setup_packet(LOBBY_PACKET_STREAM& packet, const GAME_SETUP& setup);
// source becomes the set-up's source_name.
bool read_game_setup_packet(LOBBY_PACKET_STREAM& packet, GAME_SETUP& setup, const UNISTRING& source);
bool write_network_settings_packet(LOBBY_PACKET_STREAM& packet, const NETWORK_GAME_SETTINGS& settings);
bool read_network_settings_packet(LOBBY_PACKET_STREAM& packet, NETWORK_GAME_SETTINGS& settings);
