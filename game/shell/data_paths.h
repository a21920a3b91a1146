// Data folders and mod paths: every data file, texture and user file of the
// game is looked up through these helpers, which let the mod folder
// (mod_folder.h) override the base game.
//
// With mod_in_force set, a helper first forms its mod candidate under the mod
// folder and answers it when it exists (files through file_exists, so packed
// files count; folders through a folder walk that finds something, a last
// component holding '*' or '?' being matched against the folder's entries
// without regard to case); otherwise, and always when mod_in_force is clear,
// it answers the base path under "data" without testing it. Names use "/".
//
// Globals:
//   path_buffer  256-byte text: the answer of every 8-bit helper except
//                get_mod_folder and resolve_mod_path's fall-back (which
//                answers its argument). Each call overwrites it: copy an
//                answer before calling another helper.
//
// Length limit: a path that does not fit path_buffer (255 characters) is
// never cut into a different path. A mod candidate that long counts as absent;
// a base answer that long is refused: the helper answers the empty text
// (which opens nothing) and logs the refusal.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/mod_folder.h"

class UNISTRING;

constexpr int32_t PATH_BUFFER_SIZE = 256;

extern char path_buffer[PATH_BUFFER_SIZE];

// "%s/%s" (mod folder, path) when in force and that file exists; else path
// itself (not copied).
const char* resolve_mod_path(const char* path);
// The same for a 16-bit path, rewritten in place.
void resolve_mod_path_unistring(UNISTRING& path);
// Creates the folders mod_folder and "%s/%s" (mod folder, name) when they are
// missing, whatever mod_in_force says; answers "%s/%s".
const char* mod_user_folder(const char* name);
// "%s/data" (mod folder) when in force and that folder exists; else "data".
const char* get_data_folder();
// The same as a 16-bit path (the mod folder's name is UTF-8).
UNISTRING get_data_folder_wide();
// "%s/data/%s" (mod folder, name) when in force and the file exists; else "data/%s".
const char* resolve_data_file_path(const char* name);
// The same, the candidate being a folder or a wildcard that matches something.
const char* resolve_data_dir_path(const char* name);
// "%s/data/%S" when in force and the file exists; else "data/%S"; in place.
void resolve_data_path_unistring(UNISTRING& name);
// "%s/data/%s" when in force and that file or the same name with ".dds"
// exists (the answer never carries the ".dds"); else "data/%s".
const char* resolve_texture_path(const char* name);
// "%s/data/world/maps/campaign/%s/%s" (mod folder, default_campaign, name)
// when in force and that file exists; else
// "data/world/maps/campaign/imperial_campaign/%s".
const char* resolve_default_campaign_file(const char* name);
