// Starting and ending games. Every game (a campaign, a battle, a network
// battle, a replay, a saved campaign) begins through one of the starts here
// and ends through end_current_game. A start ends whatever game runs, builds
// the campaign and battle blocks, copies the set-up into MENU_GAME_SETUP,
// fills the player table, lets the world set itself up, makes a game session
// current, optionally starts recording a replay, and leads through the
// loading screen (or a movie) into the campaign or battle handler. A start
// that fails answers false, reports nothing itself and leaves no game
// running and the blocks released.
//
// Program-wide state, in order:
//   game_running         a start succeeded and end_current_game has not run
//   replay_file          the replay being recorded (set-up header, then ticks)
//   check_file           the ".chk" file of per-tick check records beside it
//   recording_path       the name of the replay being recorded, or null
//   recording_is_battle  the recorded game is a battle or network battle
//   games_started        MENU_GAME_SETUP::set_current calls
//
// GAME_START_HANDLER fields (one instance, made on first use): the set-up,
// its 21 slots, the local slot and the log settings of the game to restart.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/shell/game_setup.h"
#include "game/shell/main_loop.h"
#include "zi_dudi/core/output_file.h"

struct WORLD_SETUP;

// The replay every battle records when no other name is given.
constexpr char DEFAULT_REPLAY_PATH[] = "temp/battle.rpy";
// The prologue campaign and its introduction movie.
constexpr char PROLOGUE_CAMPAIGN[] = "vive_zo_zeza";
constexpr char PROLOGUE_MOVIE[] = "data/fmv/intros/prologue_640x480_needs_audio.wmv";

extern uint8_t game_running;
extern OUTPUT_FILE replay_file;
extern OUTPUT_FILE check_file;
extern const char* recording_path;
extern uint8_t recording_is_battle;
extern int32_t games_started;

// What the world takes of the set-up and its slots (WORLD::build's record):
// the playable factions, battle switches, seed, unit scale and the slots.
WORLD_SETUP world_setup_of(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]);

bool start_new_game(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT],
                    int32_t local_slot, const CHECK_LOG_SETTINGS& settings, int32_t second_flag,
                    const char* path);
bool start_game_from_setup(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT],
                           int32_t local_slot, const CHECK_LOG_SETTINGS& settings, int32_t second_flag,
                           const char* path);
bool start_replay(const char* path, const CHECK_LOG_SETTINGS& settings);
bool load_saved_game(const char* path, const CHECK_LOG_SETTINGS& settings);
void end_current_game();
// end_current_game calls so far (tests).
int32_t end_current_game_count();

// The campaign block then the battle block; the battle block (when built)
// then the campaign block.
void prepare_game_blocks();
void release_game_blocks();

// Finishes the replay being recorded and closes the check file.
void finish_recordings();
// When open: rewrites the first byte as 4 (finished), closes. False when a
// step fails (the file then keeps its unfinished byte).
bool finish_recording_file(OUTPUT_FILE& file);
// No recording is offered for saving any more.
void forget_recording();
bool can_restart_game();
// Makes the restart handler pending when a restart is possible; always false.
bool restart_current_game();

uint32_t log_flags_of_current();
bool recording_file_is_open();
OUTPUT_FILE* recording_file();

// The loading text of a season and year ("<season>, <year>"), empty with
// the "ostmere" mod folder.
UNISTRING loading_text(uint32_t season, int32_t year);

class GAME_START_HANDLER : public QUIET_HANDLER {
 public:
  // Ends the game and starts it again from the kept records; when that
  // fails, goes to the front end through the loading screen.
  void update() override;

  GAME_SETUP setup;
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  int32_t local_slot = 0;
  CHECK_LOG_SETTINGS log_settings;
};

GAME_START_HANDLER* get_game_start_handler();
