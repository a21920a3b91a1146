// The mod folder: where data lookups try a file before the base copy.
//
// The shell's command-line options set both values once at start-up (by default the
// edition's own folder "ostmere" is in force; options "noostmere", "mod" and
// "default_campaign" change that); the data-path helpers and the file tests
// of the game utilities only read them.
//
// Globals, in order:
//   mod_folder    256-byte text, relative to the working folder; "." at start
//                 (the working folder itself); never longer than 255
//                 characters, a longer name is refused, never cut
//   mod_in_force  byte: lookups try the mod folder first; 0 at start
//   mod_folder_set  the same byte under the name the file tests use
//
// Main thread only.
#pragma once

#include <cstdint>

constexpr int32_t MOD_FOLDER_TEXT_SIZE = 256;

extern char mod_folder[MOD_FOLDER_TEXT_SIZE];
extern uint8_t mod_in_force;
extern uint8_t& mod_folder_set;

// The mod folder text ("." when none was given).
const char* get_mod_folder();

// Puts folder in force: mod_folder := folder, mod_in_force := 1. Null or the
// empty text goes back to the start state ("." and 0). A name of 256
// characters or more changes nothing and answers false.
bool set_mod_folder(const char* folder);
