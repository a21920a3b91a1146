// Game set-up and starting, in their least form until game set-up records,
// starting and ending games, map folders, sessions and the static blocks of
// the shell are built. The start modes of the program are written against
// these names; for now no campaign or battle can be set up (no map folder is
// read), so a set-up never becomes valid and no game starts.
//
// CHECK_LOG_SETTINGS (the program-wide check-log settings), in order:
//   full_log_mask  - what the checkers write (0: nothing)
//   log_every_tick - write every tick
//   log_from_tick, log_to_tick - the range of ticks written (0 to 0: all)
//
// GAME_SETUP fields, in order:
//   valid   - the set-up can start; the only failure report of a set-up
//   battle  - a battle (true) or a campaign (false)
//   name    - the campaign or battle map folder
//   value_a - the factions that may be played
//   value_b - the factions of the second kind of game mode 1 and 2
//
// GAME_SETUP_SLOT fields, in order:
//   faction, alliance, army - as set; faction 21 for an empty slot
//   used, human             - the slot's faction takes part / is a player
//
// NETWORK_GAME_SETTINGS: the battle values of a custom battle and the map
// name ("imperial_campaign" for a quick battle).
//
// GAME_SESSION: one way of handing out game ticks; seven operations in slot
// order advance_time, next_tick, elapsed_in_tick, activate, game_speed,
// is_paused, is_replay. None exists yet.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/util/faction_set.h"

class HANDLER;

constexpr int32_t GAME_SETUP_SLOT_COUNT = 21;

struct CHECK_LOG_SETTINGS {
  uint32_t full_log_mask = 0;
  uint8_t log_every_tick = 0;
  uint32_t log_from_tick = 0;
  uint32_t log_to_tick = 0;
};

// Constructed with its defaults at program start.
extern CHECK_LOG_SETTINGS program_check_log_settings;

struct GAME_SETUP {
  bool valid = false;
  bool battle = false;
  std::string name;
  FACTION_SET value_a;
  FACTION_SET value_b;

  // Fills the set-up for a campaign or battle map folder by name.
  void set_up_by_name(const char* source_name, const char* map_name, bool battle_flag, bool tournament,
                      int32_t full_flag);
};

struct NETWORK_GAME_SETTINGS {
  std::string map_name;
  int32_t season = 0;
  int32_t time_of_day = 0;
  int32_t weather = 0;
  // Fills the settings from battle values and a map name.
  void set(int32_t battle_season, int32_t battle_time, int32_t battle_weather, const char* map);
};

// Fills a set-up for a network (or quick) battle from its settings.
void game_setup_network_battle(GAME_SETUP& setup, const NETWORK_GAME_SETTINGS& settings);

struct GAME_OPTIONS {
  uint8_t desync = 0;  // desync checks; the automatic quality settings give the default
};

// The default of GAME_OPTIONS::desync for new games.
extern uint8_t game_options_default_desync;

struct GAME_SETUP_SLOT {
  int32_t faction = 21;
  int32_t alliance = 0;
  int32_t army = 0;
  bool used = false;
  bool human = false;

  // Empties the slot; with sets given, marks it used or human when its
  // faction is in them.
  void reset(const FACTION_SET& used_set, const FACTION_SET& human_set);
  void set_faction(int32_t index) { faction = index; }
  void set_alliance(int32_t index) { alliance = index; }
  void set_battle(int32_t record) { army = record; }
  void set_human(bool on) { human = on; }

  // Gives slot i faction i for every faction of used_set and marks the
  // humans.
  static void reset_all(GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], const FACTION_SET& used_set,
                        const FACTION_SET& human_set);
  // The slot holding the faction; 0 when none does.
  static int32_t slot_of_faction(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], int32_t faction);
};

// Starts a game; false leaves no game running. Not built: always false.
bool start_new_game(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], int32_t local_slot,
                    const CHECK_LOG_SETTINGS& settings, int32_t second_flag, const char* recording_path);
// Ends the running game, if any.
void end_current_game();
// Starts the replay at path; false when it cannot.
bool start_replay(const char* path, const CHECK_LOG_SETTINGS& settings);
int32_t end_current_game_count();

class GAME_SESSION {
 public:
  virtual ~GAME_SESSION() = default;
  virtual void advance_time(uint32_t milliseconds) = 0;
  virtual bool next_tick() = 0;
  virtual uint32_t elapsed_in_tick() = 0;
  virtual void activate() = 0;
  virtual float game_speed() = 0;
  virtual bool is_paused() = 0;
  virtual bool is_replay() = 0;
};

// The static blocks' handler and session pointers (null: not built yet) and
// the front-end block's game-mode word (0 single player).
HANDLER* get_strategy_handler();
HANDLER* get_battle_handler();
HANDLER* get_loading_screen_handler();
// The handler a loading-screen handler leads to.
HANDLER* loading_screen_target(HANDLER* loading_screen);
GAME_SESSION* campaign_block_replay_session();
int32_t front_end_game_mode();
