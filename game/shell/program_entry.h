// The program's spine: from the entry to the return of the process.
//
// win_main prepares the engine library, measures the hardware, reads the
// command line and runs game_main (under the floating-point exception filter
// with fperr or fplog). game_main mounts the packs, loads the language,
// refuses a second running copy, opens the window, the engine library,
// input, sound and the display, shows the splash, chooses the start mode,
// runs the main loop, and takes everything down again in reverse, each step
// only when it had started: every step that can fail keeps a flag, and
// shut-down consults the flags, so a start-up that stops half-way unwinds
// exactly what was done.
//
// Start-up steps, in order (the trace names in brackets):
//   set_fp_control, base packs ["packs"], battle packs ["battle packs"],
//   UI packs, "packs/game_init.pak", localisation ["language"], program path,
//   the single-instance lock ["mutex"], window ["window"], engine library
//   ["library"], input ["input"], sound ["sound"] and its 3D provider
//   ["3d provider"], display device ["display"], display manager ["display
//   manager"], splash ["splash"], math tables ["math tables"].
// Start modes, the first that applies: sprite_script, battle, strat,
// battle_ed, quick_battle, util, otherwise the front end.
// Shut-down, in order ["stop ..."]: the start-up failure box, the lock, the
// game and the databases and the front end, the base packs, the math tables,
// display, sound, input, library, window (after the data-error box with
// show_err), the small-object pools, the battle pack lists.
//
// Messages: a second copy without multirun shows shared text 370 and ends;
// window, engine library or sound engine failing shows 371 at shut-down;
// input, display device or display manager failing shows 369; the 3D
// provider refused twice shows "Failed to initialise 3D audio!\n". Shared
// texts come from the string table (shared_text).
//
// Exit code: 0 for a run that ended normally (the second-copy refusal
// included); 1 when start-up failed, the options were refused or a data
// error stopped the program, so that scripts can tell a failed run from a
// good one.
//
// Globals (one of each, main thread only), in order:
//   command_line_text  the process command line, 8-bit, at most 2000
//                      characters (2001-byte buffer). It holds the secret
//                      option values as given: print it only through
//                      command_line_for_log (shell_options.h).
//   program_path       full path of the program file (512-byte buffer)
//   program_start      the start-up state below
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PACK_FILE;
struct PACK_LIST;
struct SYS_INSTANCE_LOCK;

constexpr int32_t COMMAND_LINE_TEXT_LIMIT = 2000;
constexpr int32_t PROGRAM_PATH_SIZE = 512;
constexpr int32_t STRING_POOL_BYTES = 2500000;
constexpr const char WINDOW_TITLE[] = "Valdrec - Ostmere";
constexpr const char INSTANCE_MUTEX_NAME[] = "Valdrec instance verification mutex";
constexpr int32_t SHARED_TEXT_INPUT_OR_DISPLAY_FAILED = 369;
constexpr int32_t SHARED_TEXT_ALREADY_RUNNING = 370;
constexpr int32_t SHARED_TEXT_STARTUP_FAILED = 371;
constexpr uint32_t DEVICE_WAIT_LIMIT_MS = 1000;
constexpr uint32_t LEGAL_SCREEN_WAIT_MS = 15000;
// Longest 3D provider name taken from snd_provider, and longest faction name
// taken from quick_battle (the rest of a longer value is not read).
constexpr int32_t PROVIDER_NAME_LIMIT = 127;
constexpr int32_t FACTION_NAME_LIMIT = 63;
// The first default intro movie (the publisher's logo, 640 x 480) and the title movie.
constexpr const char DEFAULT_LOGO_MOVIE[] = "data/fmv/hollowfen_logo.wmv";
constexpr const char DEFAULT_TITLE_MOVIE[] = "data/fmv/kesh_title.wmv";

extern char command_line_text[COMMAND_LINE_TEXT_LIMIT + 1];
extern char program_path[PROGRAM_PATH_SIZE];

// Start-up steps that fault injection can make fail.
enum STARTUP_STEP : int32_t {
  STARTUP_STEP_NONE = 0,
  STARTUP_STEP_WINDOW,
  STARTUP_STEP_LIBRARY,
  STARTUP_STEP_INPUT,
  STARTUP_STEP_SOUND,
  STARTUP_STEP_DISPLAY,
  STARTUP_STEP_DISPLAY_MANAGER,
};

// What start-up did, for shut-down:
//   window_started .. display_started  the five success flags
//   generic_failure     a step failed whose message waits for shut-down (371)
//   startup_failed      start-up ended early (any failure; the exit code)
//   run_main_loop       the start mode wants the main loop
//   mounted_packs       the base packs (mod, patch, UI), run-long
//   battle_packs, battle_open_packs  the two run-long battle pack lists
//   game_init_pack      "packs/game_init.pak", null when it did not mount
//   instance_mutex      the single-instance lock, null when none
//   instance_lock_folder where the lock file goes; empty: the system's default
//   inject_failure      the step made to fail (tests)
//   trace               every start-up and shut-down step as it ran (tests)
struct PROGRAM_START_STATE {
  uint8_t window_started = 0;
  uint8_t library_started = 0;
  uint8_t input_started = 0;
  uint8_t sound_started = 0;
  uint8_t display_started = 0;
  uint8_t generic_failure = 0;
  uint8_t startup_failed = 0;
  bool run_main_loop = false;
  PACK_LIST* mounted_packs = nullptr;
  PACK_LIST* battle_packs = nullptr;
  PACK_LIST* battle_open_packs = nullptr;
  PACK_FILE* game_init_pack = nullptr;
  SYS_INSTANCE_LOCK* instance_mutex = nullptr;
  std::string instance_lock_folder;
  STARTUP_STEP inject_failure = STARTUP_STEP_NONE;
  std::vector<std::string> trace;
};

extern PROGRAM_START_STATE program_start;

// The program: process_command_line is the whole command line as the system
// started the program (program path first), arguments the part after the
// program path, which the option parser reads. Returns the exit code.
int32_t win_main(const char* process_command_line, const char* arguments);

// Start-up, start mode, main loop and shut-down; the exit code (above).
int32_t game_main();

const char* get_program_path();

// The splash and the legal screen: the full-screen image over three frames.
void present_full_screen_image();

// The whole command line of argv as one text, as the system would hand it
// over (arguments with blanks quoted), and the same without the program path:
// the texts win_main takes.
std::string command_line_from_arguments(int argc, const char* const* argv, bool with_program);

// Back to the state at load, except the instance lock folder and the
// injected failure (tests).
void program_entry_reset();
