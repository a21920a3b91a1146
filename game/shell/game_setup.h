// Game set-up records: what a game is before it starts. A GAME_SETUP says
// what to play (a campaign or a battle, its folder and description files, its
// options, its seed, the checks that tell whether two machines hold the same
// program and data) and 21 GAME_SETUP_SLOTs say who plays which faction. The
// front end, the command line, the lobby, a replay and a save all produce
// them; starting a game copies them into MENU_GAME_SETUP.
//
// GAME_VERSION (16 bytes in every byte form), in order:
//   build_a, build_b  u32; 1024 and 1024 for this program
//   version_kind      u8; 4 for this program
//   edition           u8; 0 "Kesh", 1 "VOSK"
//   version_digits    u8; low 4 bits major, high 4 bits minor (default 0x91)
//   spare             u8
//   build_value       u32; one value per build, the same on every copy of it
//
// GAME_OPTIONS, in order:
//   unit_scale   float; soldiers per unit against the standard size, 0.33..4.0
//   value_a      u32, 1; value_b u32, 1 (a front-end list choice)
//   morale .. desync_check  the thirteen u8 switches in their stream order
//   scale_b      float, 1.0
//
// NETWORK_GAME_SETTINGS (meaningful when is_network_battle), in order:
//   used, map_name (a campaign or battle name), is_campaign, map_file (path
//   of the battle map file), value_0, max_value (players, 8), funds (50000),
//   limit (-1 none), value_4, battle_kind (1), flag_b, value_6 (-1), value_7
//   (2), value_8 (2), value_9, value_10, value_11 (2), value_12, flag_c,
//   value_13..value_16. The lobby gives the unnamed values their meaning.
//
// TOURNAMENT_ENTRY (meaningful when is_tournament), in order:
//   used, file_name (the tournament file), flag, second_text,
//   playable_count (8), pick (which of the tournament's battles)
//
// GAME_SETUP, in order:
//   data_fingerprint, version, map_checksum, files_checksum
//   source_name (as the caller gave it), name (folder under the campaign or
//   battle maps, maybe "custom/..."), descr_path, win_conditions_path, title
//   valid (nothing starts without it), is_battle
//   playable_factions, other_factions
//   options, playable_count (8), is_network_battle, network, is_tournament,
//   tournament, seed (never 0), check_mask (174725), no_recording
//   battle_world  what a battle built as a battle world of its own is set up
//                 with (BATTLE_WORLD_SETUP); only read when is_battle is set
//
// GAME_SETUP_SLOT (one per faction index), in order:
//   used, human, faction (21 none), player_number (21 none), alliance,
//   slot_value_a, slot_value_b (1, 1), player_name, battle (BATTLE_SETUP)
//
// CHECK_LOG_SETTINGS (one program-wide, one copy per game), in order:
//   use_check_mask, check_mask (174725), value_a (-1), flag_b, value_c,
//   full_log_mask (what the checkers write), log_every_tick, log_from_tick,
//   log_to_tick (0: no end), log_at_tick_0, mask_at_tick_0, flag_j
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/battle/core/battle_setup_stand_in.h"
#include "game/shell/data_fingerprint.h"
#include "game/util/campaign_options.h"
#include "game/util/faction_set.h"
#include "zi_dudi/core/unistring.h"

constexpr int32_t GAME_SETUP_SLOT_COUNT = 21;
// The slot index and faction index that mean none.
constexpr int32_t GAME_SETUP_NO_SLOT = 21;
// The check mask of a set-up when the log settings give none.
constexpr uint32_t DEFAULT_CHECK_MASK = 174725;
// The seed used when the clocks sum to 0.
constexpr uint32_t FALLBACK_SEED = 691294531;

struct GAME_VERSION {
  uint32_t build_a = 0;
  uint32_t build_b = 0;
  uint8_t version_kind = 0;
  uint8_t edition = 1;
  uint8_t version_digits = 0x91;
  uint8_t spare = 0;
  uint32_t build_value = 0;

  // Makes it describe the running program.
  void set_current();
  // build_b and build_value equal.
  bool equals(const GAME_VERSION& other) const;
  const char* edition_name() const;
  int32_t major() const;
  int32_t minor() const;
};

// The running program's version (default record, then set_current; made on
// first use) and its build value.
const GAME_VERSION& program_game_version();
uint32_t program_build_value();

struct GAME_OPTIONS {
  // Defaults from the player preferences at this moment.
  GAME_OPTIONS();

  float unit_scale = 1.0f;
  uint32_t value_a = 1;
  uint32_t value_b = 1;
  uint8_t morale = 0;
  uint8_t fatigue = 0;
  uint8_t limited_ammo = 0;
  uint8_t supply = 0;
  uint8_t restrict_camera = 0;
  uint8_t battle_camera_is_zero = 0;
  uint8_t fog_of_war = 0;
  uint8_t disable_events = 0;
  uint8_t switch_14 = 1;
  uint8_t switch_15 = 0;
  uint8_t switch_16 = 1;
  uint8_t no_campaign_battle_time_limit = 0;
  uint8_t desync_check = 0;
  float scale_b = 1.0f;

  // The switches as the 13-bit stream word, and back. Bits beyond
  // bit_count are ignored: the older forms that lack them clear
  // no_campaign_battle_time_limit and desync_check, while switch_14 and
  // switch_16 keep their values (their defaults in a record being read).
  uint32_t switch_word() const;
  void set_switch_word(uint32_t word, uint32_t bit_count);
};

// The automatic quality settings of start-up turn desync checks on for new
// games through this byte.
extern uint8_t game_options_default_desync;

struct NETWORK_GAME_SETTINGS {
  // map_name is the default campaign name.
  NETWORK_GAME_SETTINGS();

  uint8_t used = 0;
  UNISTRING map_name;
  uint8_t is_campaign = 1;
  UNISTRING map_file;
  uint32_t value_0 = 0;
  uint32_t max_value = 8;
  uint32_t funds = 50000;
  int32_t limit = -1;
  uint32_t value_4 = 0;
  uint32_t battle_kind = 1;
  uint8_t flag_b = 0;
  int32_t value_6 = -1;
  uint32_t value_7 = 2;
  uint32_t value_8 = 2;
  uint32_t value_9 = 0;
  uint32_t value_10 = 0;
  uint32_t value_11 = 2;
  uint32_t value_12 = 0;
  uint8_t flag_c = 0;
  uint32_t value_13 = 0;
  uint32_t value_14 = 0;
  uint32_t value_15 = 0;
  uint32_t value_16 = 0;

  // Stores every value of values at once, then sets used and is_campaign to
  // 1; value_10 becomes 0 when battle_kind is not 6 and the value is 21.
  void set(const NETWORK_GAME_SETTINGS& values);
};

struct TOURNAMENT_ENTRY {
  uint8_t used = 0;
  UNISTRING file_name;
  uint8_t flag = 0;
  UNISTRING second_text;
  uint32_t playable_count = 8;
  uint32_t pick = 0;

  void set(const UNISTRING& name, uint32_t playable, uint32_t chosen);
};

struct CHECK_LOG_SETTINGS {
  uint8_t use_check_mask = 0;
  uint32_t check_mask = DEFAULT_CHECK_MASK;
  int32_t value_a = -1;
  uint8_t flag_b = 0;
  uint32_t value_c = 0;
  uint32_t full_log_mask = 0;
  uint8_t log_every_tick = 0;
  uint32_t log_from_tick = 0;
  uint32_t log_to_tick = 0;
  uint8_t log_at_tick_0 = 0;
  uint32_t mask_at_tick_0 = 0;
  uint8_t flag_j = 0;
};

// Built by the option parser at start-up; the starts take it.
extern CHECK_LOG_SETTINGS program_check_log_settings;

// The check mask of a new set-up: the program-wide settings' mask when they
// ask for it, else 174725.
uint32_t program_check_mask();

struct GAME_SETUP {
  // Every member with its defaults, then reset.
  GAME_SETUP();

  DATA_FINGERPRINT data_fingerprint;
  GAME_VERSION version;
  uint32_t map_checksum = 0;
  uint32_t files_checksum = 0;
  UNISTRING source_name;
  UNISTRING name;
  UNISTRING descr_path;
  UNISTRING win_conditions_path;
  UNISTRING title;
  uint8_t valid = 0;
  uint8_t is_battle = 0;
  FACTION_SET playable_factions;
  FACTION_SET other_factions;
  GAME_OPTIONS options;
  uint32_t playable_count = 8;
  uint8_t is_network_battle = 0;
  NETWORK_GAME_SETTINGS network;
  uint8_t is_tournament = 0;
  TOURNAMENT_ENTRY tournament;
  uint32_t seed = FALLBACK_SEED;
  uint32_t check_mask = DEFAULT_CHECK_MASK;
  uint8_t no_recording = 0;
  BATTLE_WORLD_SETUP battle_world;

  // Back to an unfilled set-up with a fresh fingerprint, options, version
  // and seed; name and title keep their value.
  void reset();
  void copy(const GAME_SETUP& source) { *this = source; }
  // A battle or a network battle.
  bool is_battle_game() const { return is_battle != 0 || is_network_battle != 0; }
  // The lobby's new limit.
  void set_network_limit(int32_t value) { network.limit = value; }

  // What differs from this machine: 0 version, 1 data folder, 2 data
  // values, 3 map checksum, 4 no map folder, 5 files checksum, 6 nothing.
  // The computed checksums go out through the pointers given.
  int32_t check_compatibility(uint32_t* map_checksum_out, uint32_t* files_checksum_out) const;

  // Map folders and game files (map_folders.cpp).
  UNISTRING map_folder() const;
  UNISTRING map_name() const;
  UNISTRING tournament_folder() const;
  uint32_t map_checksum_now() const;
  uint32_t files_checksum_now() const;
  bool files_exist() const;
  void set_up_by_name(const char* source, const char* map, bool battle, bool tournament_flag, bool full);
  void set_up_network_battle(const NETWORK_GAME_SETTINGS& settings, const UNISTRING& source);
  void set_up_tournament(const UNISTRING& source, const TOURNAMENT_ENTRY& entry, uint32_t pick, bool full);
};

struct GAME_SETUP_SLOT {
  uint8_t used = 0;
  uint8_t human = 0;
  int32_t faction = GAME_SETUP_NO_SLOT;
  int32_t player_number = GAME_SETUP_NO_SLOT;
  int32_t alliance = 0;
  uint32_t slot_value_a = 1;
  uint32_t slot_value_b = 1;
  UNISTRING player_name;
  BATTLE_SETUP battle;

  // Back to the empty slot.
  void clear() { *this = GAME_SETUP_SLOT(); }
  // Each setter also marks the slot used.
  void set_player_number(int32_t value) { player_number = value, used = 1; }
  void set_faction(int32_t value) { faction = value, used = 1; }
  void set_player_name(const UNISTRING& text) { player_name = text, used = 1; }
  void set_human(uint8_t value) { human = value, used = 1; }
  void set_slot_values(uint32_t value) { slot_value_a = slot_value_b = value, used = 1; }
  void set_slot_values(uint32_t a, uint32_t b) { slot_value_a = a, slot_value_b = b, used = 1; }
  void set_alliance(int32_t value) { alliance = value, used = 1; }
  void set_battle(const BATTLE_SETUP& value) { battle = value, used = 1; }
  const BATTLE_SETUP& battle_of() const { return battle; }

  // Operations on the array of 21 slots. reset_all: slot i becomes used,
  // human when i is in human, with faction i, when i is in used; else empty.
  static void reset_all(GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], FACTION_SET used, FACTION_SET human);
  static FACTION_SET human_faction_bits(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]);
  static FACTION_SET used_faction_bits(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]);
  static int32_t human_count(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]);
  // The first used slot of the faction; 21 when none.
  static int32_t slot_of_faction(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], int32_t faction);
  // slot_value_b of the first used slot of the player; 4 when none.
  static uint32_t slot_value_b_of_player(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], int32_t player);
};

// The set-up's own mod folder: empty for "data", the text less its "/data"
// when it ends so, else the text itself.
UNISTRING data_fingerprint_mod_folder(const DATA_FINGERPRINT& fingerprint);
