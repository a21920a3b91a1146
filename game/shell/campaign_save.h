// Campaign save files and user folders.
//
// A save file (little-endian):
//   RECORDED_SETUP    the game's set-up (setup_stream.h); its first byte is
//                     0x84 while the file is being written, 0x04 once complete
//   u16 0xBBFC        the campaign container's magic
//   version block     VERSION_REGISTRY::write
//   u16 4             the container's format number
//   WORLD record      and everything the world owns
// Record writers frame their data with position markers: a u32 holding the
// number of bytes written to the file before it, which the reader compares
// with the number of bytes it has read at the same point
// (save_write_position_marker, save_check_position_marker in
// game/util/text/byte_form.h).
//
// A save is written to a temporary file ("<name>.tmp") beside the target,
// marked finished, forced to the disk and renamed over the target in one
// step (the folder entry forced too), so a failed or interrupted save never
// destroys the save it replaces; a failed save leaves no file of its own
// behind. Before a save is loaded, recover_save_file puts a finished
// temporary file (or the ".old" file of earlier builds) in the place of a
// missing save, and removes an unfinished one.
// A save is outside input: a short or damaged file fails to load with a log
// line and is never read past its end.
//
// The player's files live in the folders of mod_user_folder: "saves" and
// "preferences". Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;

constexpr uint16_t CAMPAIGN_SAVE_MAGIC = 0xBBFC;
constexpr uint16_t CAMPAIGN_SAVE_FORMAT = 4;

// Results of MENU_GAME_SETUP::save_game.
enum SAVE_GAME_RESULT : int32_t {
  SAVE_GAME_NOT_POSSIBLE = 0,
  SAVE_GAME_LOCKED = 1,
  SAVE_GAME_NOT_CREATED = 2,
  SAVE_GAME_SETUP_FAILED = 3,
  SAVE_GAME_CAMPAIGN_FAILED = 4,
  SAVE_GAME_SAVED = 5,
};

// The points of save_game between the steps of replacing a save.
enum SAVE_STEP : int32_t {
  SAVE_STEP_WRITTEN = 0,   // the temporary file holds everything, unfinished
  SAVE_STEP_FINISHED = 1,  // its header marked finished
  SAVE_STEP_SYNCED = 2,    // forced to the disk
  SAVE_STEP_CLOSED = 3,    // closed, not yet in the save's place
  SAVE_STEP_REPLACED = 4,  // renamed over the save
};
// Tests only: called at each step (a test ends the process there).
using SAVE_STEP_HOOK = void (*)(SAVE_STEP step);
void set_save_step_hook(SAVE_STEP_HOOK hook);

// Before a save is read: a missing save comes back from its finished
// temporary file or the previous save, with a log line; an unfinished
// temporary file is removed.
void recover_save_file(const char* file_name);


// The "saves" / "preferences" user folder (made when missing), '/', name.
UNISTRING saves_file_path(const char* name);
UNISTRING preferences_file_path(const char* name);

// The container (magic, version block, format, world).
bool write_campaign_save(OUTPUT_FILE& file);
// Clears the campaign, then reads the container into it.
bool load_campaign_save(INPUT_STREAM& stream);
