// What the game set-up and start read of the front end, in its least form
// until the menus are built: the front-end switches, the world information
// reader for a battle description, the signed-year text and the load-game
// handler.
//
// FRONT_END_FLAGS fields, in order:
//   prologue           set while the front end starts the prologue campaign
//   skip_introduction  the player asked to skip a new campaign's intro movie
//   mode_byte          program-wide front-end mode byte (set: no restart, no
//                      recording rule for scripted battles)
//   campaign_mode      program-wide campaign mode value (1: the world takes
//                      any slots)
//   game_mode          the game-mode word (0 single player; 1 and 2 choose
//                      the slots of a game started from the command line)
//   short_campaign     the short-campaign choice (front_end_short_campaign):
//                      the factions take their short win conditions
//
// The preferences behind the default game options are PLAYER_PREFERENCES
// (preferences_stand_in.h).
//
// WORLD_INFO reads a battle description "descr_battle.txt" under the given data
// folder's "world/maps/battle/<name>/": the factions of its "playable" list
// are entries with the playable byte, those of "unlockable" and
// "nonplayable" entries without; each list runs to a line "end".
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/handler.h"
#include "zi_dudi/core/unistring.h"

struct FRONT_END_FLAGS {
  uint8_t prologue = 0;
  uint8_t skip_introduction = 0;
  uint8_t mode_byte = 0;
  int32_t campaign_mode = 0;
  int32_t game_mode = 0;
  uint8_t short_campaign = 0;
};

extern FRONT_END_FLAGS front_end_flags;

// The game-mode word.
int32_t front_end_game_mode();

struct WORLD_INFO_FACTION {
  int32_t faction = 21;  // faction index, 21 when the name is unknown
  uint8_t playable = 0;
};

struct WORLD_INFO {
  std::vector<WORLD_INFO_FACTION> factions;

  // Reads the description of the battle; false when it cannot be read.
  bool read_battle(const UNISTRING& data_folder, const UNISTRING& battle_name);
};

// The current language's text of a signed year: shared text 182 for a year
// of 0 or more, 181 for a negative one, then the absolute value.
UNISTRING signed_year_text(int32_t year);

// The front end's load-game handler: when it runs it ends the current game
// and continues the save whose name it was given.
class FRONT_END_LOAD_GAME : public QUIET_HANDLER {
 public:
  void update() override;

  UNISTRING file_name;  // the save to continue
  // Ends the current game and loads the save; set by whoever asks for the
  // handler (the shell), so the front end needs nothing of the game start.
  bool (*load)(const UNISTRING& file_name) = nullptr;
  int32_t runs = 0;     // updates so far
  bool last_result = false;
};

FRONT_END_LOAD_GAME* get_front_end_load_game();

// Back to the state at start (tests).
void front_end_flags_reset();
