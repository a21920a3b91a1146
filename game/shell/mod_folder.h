// The mod folder named by the command-line option "mod".
//
// Data readers look for a file under the mod folder before the data folder
// only when one is set. The command-line parser of the shell sets it once at
// start-up; readers only read it.
//
// State, in order:
//   mod_folder_set   false at start; true once "mod" named a folder
//   folder text      zero-terminated 8-bit name, at most 259 characters
//                    (longer names are cut), empty when none is set
//
// Main thread only.
#pragma once

constexpr int MOD_FOLDER_TEXT_SIZE = 260;

extern bool mod_folder_set;

// The mod folder's name (empty when none is set), in a buffer of the shell.
const char* get_mod_folder();

// Sets the folder and mod_folder_set; null or the empty text clears both.
void set_mod_folder(const char* folder);
