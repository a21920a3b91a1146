// The shell's command-line options, read once into program-wide settings.
//
// The engine library splits the command line into name/value options
// (core_options.h); parse_command_line_options reads the shell's own options
// from that store, before anything else starts. Names match exactly
// (case-sensitive). Other parts of the program look their own options up in
// the store directly. Defaults are in brackets; "byte" settings are 0 or 1.
//
// Names (256-byte texts, at most 255 characters; a longer name is refused):
//   default_campaign    campaign of the default-campaign files ["imperial_campaign"]
//   menu_main_campaign  campaign the front end offers first ["imperial_campaign"]
//   start_name          battle, campaign or editor map to start ["imperial_campaign"]
//   (mod_folder and mod_in_force: mod_folder.h)
// Start modes: start_battle, start_strat, start_battle_editor,
//   run_sprite_script, util_mode.
// Utility tasks: util_validate_models, util_unit_models, util_animdb, util_sound.
// fp_exception_mode   0 none, 1 fpex, 2 fperr, 3 fplog [0]
// Display requests to the display manager's mode choice: no_sw, no_ne, no_tnl.
// Flags: no_movies, no_audio, blank_ui_caches, report_missing_images,
//   enable_editor, bookmark, multirun, show_errors, movie_camera, fbc_flag
//   (also as fbc), movie_camera_torches, capture_video_requested,
//   capture_audio_requested, capture_requested, ai_everywhere,
//   unlock_campaign, output_console_commands (the developer console writes
//   its command list to "documentation/console_commands.txt").
// ai_enter_battles    signed; battles the computer enters [0]
// replay_comparison   byte, replays compare their checks on playback [1]
// multiplayer_start   the MULTIPLAYER_START record below
//
// Secrets: the values of gs_password and gs_game_password (and the log-in
// name, which holds the password when the five log-in options are given)
// never go to a log or a report. Print the command line only through
// command_line_for_log, the option store through option_value_for_log.
//
// Main thread, at start-up; read-only afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/util/mod_folder.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/network/net_address.h"

constexpr int32_t SHELL_NAME_SIZE = 256;

// The multiplayer start requested on the command line (the front end writes
// it too).
//   start_online   byte: start a network game at once
//   host           byte: this machine hosts
//   lan            byte: a LAN game, not through the matchmaking service
//   login_name     log-in name (may hold the password: never log it)
//   game_password  password of the game (never log it)
//   address        host address to join (port 0); default when hosting
//   group_room     matchmaking group room number
//   value          5 at start, 0 once an option fills the record
struct MULTIPLAYER_START {
  uint8_t start_online = 0;
  uint8_t host = 0;
  uint8_t lan = 0;
  UNISTRING login_name;
  UNISTRING game_password;
  NETWORK_ADDRESS address;
  int32_t group_room = 0;
  int32_t value = 5;
};

extern char default_campaign[SHELL_NAME_SIZE];
extern char menu_main_campaign[SHELL_NAME_SIZE];
extern char start_name[SHELL_NAME_SIZE];

extern uint8_t start_battle;
extern uint8_t start_strat;
extern uint8_t start_battle_editor;
extern uint8_t run_sprite_script;
extern uint8_t util_mode;

extern uint8_t util_validate_models;
extern uint8_t util_unit_models;
extern uint8_t util_animdb;
extern uint8_t util_sound;

extern int32_t fp_exception_mode;

extern uint8_t no_sw;
extern uint8_t no_ne;
extern uint8_t no_tnl;

extern uint8_t no_movies;
extern uint8_t no_audio;
extern uint8_t blank_ui_caches;
extern uint8_t report_missing_images;
extern uint8_t enable_editor;
extern uint8_t bookmark;
extern uint8_t multirun;
extern uint8_t show_errors;
extern uint8_t movie_camera;
extern uint8_t fbc_flag;
extern uint8_t& fbc;
extern uint8_t movie_camera_torches;
extern uint8_t capture_video_requested;
extern uint8_t capture_audio_requested;
extern uint8_t capture_requested;
extern uint8_t ai_everywhere;
extern uint8_t unlock_campaign;
extern uint8_t output_console_commands;

extern int32_t ai_enter_battles;
extern uint8_t replay_comparison;

extern MULTIPLAYER_START multiplayer_start;

// Reads the shell's options from the option store, in the fixed order of the
// option table (a later option that writes the same setting wins). False
// only for "Must supply options for utility mode." (util without a value) and
// "Can't have a name longer than 256 characters." (mod, default_campaign,
// menu_main_campaign, battle, strat or battle_ed) and "-battle needs the name
// of a battle: -battle:<name>" (battle with an empty name), reported as data
// errors; the program then ends before anything starts. A mod folder's name
// in double quotes is read inside them.
bool parse_command_line_options();

// Writes one log line for each option the program does not read and each
// word of util that is no task: they are ignored, but never silently.
void log_ignored_options();

// Every setting above (and the mod folder) back to its default. For tests
// and for a start-up that parses again.
void reset_command_line_options();

// True for the options whose values are secrets (gs_password,
// gs_game_password).
bool is_secret_option(const char* name);
// value, or "********" when name is a secret option; for listing options.
const char* option_value_for_log(const char* name, const char* value);
// Copies the command-line text line into out (size bytes, always
// terminated; a longer text is cut) with the value of every secret option
// replaced by "********", the option grammar of the engine library deciding
// where a value ends. Names are matched without regard to case so that no
// spelling slips through. Returns out.
char* command_line_for_log(const char* line, char* out, size_t size);
