// Tests on files and folders that consult the mounted packs before the disk.
//
// Every loader of the game asks these before it opens a file. A name is in a
// pack when pack_contains finds it (packs hold files only, never folders);
// on disk the attribute bits of file_get_info decide (its empty name means
// the path does not exist). 8-bit names are paths of this system and taken as
// UTF-8 (UNISTRING::construct_from_system_text). None of
// them reports anything: a name that cannot be examined gives false.
//
// The mod tests look under the mod folder (game/util/mod_folder.h) only
// while mod_folder_set is true.
#pragma once

#include <cstdint>

class UNISTRING;
class SHARED_WIDE_STRING;

// In a mounted pack, or on disk and not a folder.
bool file_exists(const char* name);
bool file_exists_wide(const UNISTRING& name);
bool file_exists_shared(const SHARED_WIDE_STRING* name);

// In a mounted pack, or on disk, readable and not a folder.
bool file_is_readable(const char* name);
bool file_is_readable_wide(const UNISTRING& name);
// file_is_readable of folder + "\" + name.
bool file_is_readable_in(const char* folder, const char* name);
// A mod folder is set and mod + "/" + folder + "/" + name is readable.
bool file_is_readable_in_mod(const char* folder, const char* name);

// name + ".dds" or name is readable; else, with a mod folder set, the same
// two tests on mod + "/" + name.
bool texture_file_exists(const char* name);
bool texture_file_exists_wide(const UNISTRING& name);

// On disk and a folder.
bool is_directory(const UNISTRING& path);

// On disk: *size becomes its size in bytes and the answer is true; otherwise
// *size is left alone.
bool file_size(const char* name, uint32_t* size);
bool file_size_wide(const UNISTRING& name, uint32_t* size);
