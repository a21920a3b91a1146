// sys_file: the file-system services the engine needs, for 16-bit names.
//
// Every name goes through sys_path (UTF-16 -> UTF-8, '\' or '/', resolved
// case-insensitively when the exact path is absent). A null name or an empty
// one fails like a missing file.
//
// Attribute bits, in the engine's layout (SYS_ATTRIBUTE_*). Linux keeps no
// such bits, so they are derived:
//   read-only  the owner may not write (owner-write permission clear);
//   hidden     the entry's name starts with '.' ("." and ".." excepted: they
//              are listed as ordinary folders, as on the system the data was
//              made for);
//   system     never: Linux has no such class of files;
//   folder     the entry is a folder (a symbolic link counts as what it
//              points to);
//   archive    every entry that is not a folder: systems that keep the bit
//              set it on every file written, so that is what lists show.
// Hidden, system and archive cannot be changed on Linux; only the owner
// permissions can (sys_file_set_permissions).
//
// SYS_FILE_STATUS fields, in order:
//   kind        SYS_FILE_KIND_* (none when the call failed)
//   size        bytes, as the file system reports them (folders: the size of
//               their listing, usually 4096)
//   modified    last modification, seconds since 1970-01-01 UTC (may be
//               negative for older times)
//   owner_read  the owner-read permission bit
//   owner_write the owner-write permission bit
//   attributes  SYS_ATTRIBUTE_* bits as above
//
// SYS_FOLDER_ENTRY fields, in order:
//   name        the entry's own name (UTF-16), without the folder
//   size, modified, attributes  as in SYS_FILE_STATUS
//
// SYS_MAPPED_FILE fields, in order:
//   data        first byte of the read-only mapping; never null after a
//               successful sys_file_map (an empty file maps to a shared
//               empty block), null when nothing is mapped
//   size        bytes mapped (the file's size when it was mapped)
// A mapping shows the file as it is on disk: a file that another program
// cuts shorter while it is mapped faults on reads past its new end, so map
// only files the game owns (packs), never files being written.
//
// Folder walks never change the working folder: the folder is opened by
// path. A walk lists "." and ".." first, then the other entries sorted by
// their case-folded names (then by bytes), so that lists come out the same
// on every machine and in the order players know from case-insensitive
// systems.
//
// Thread safety: each call is independent; a walk or a mapping belongs to
// the thread that uses it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

enum SYS_FILE_KIND : uint32_t {
  SYS_FILE_KIND_NONE = 0,    // the call failed
  SYS_FILE_KIND_FILE = 1,    // a regular file
  SYS_FILE_KIND_FOLDER = 2,  // a folder
  SYS_FILE_KIND_OTHER = 3,   // device, pipe, socket, dangling link
};

enum : uint8_t {
  SYS_ATTRIBUTE_READ_ONLY = 0x01,
  SYS_ATTRIBUTE_HIDDEN = 0x02,
  SYS_ATTRIBUTE_SYSTEM = 0x04,
  SYS_ATTRIBUTE_FOLDER = 0x10,
  SYS_ATTRIBUTE_ARCHIVE = 0x20,
};

struct SYS_FILE_STATUS {
  uint32_t kind;       // SYS_FILE_KIND_*
  uint64_t size;       // bytes
  int64_t modified;    // seconds since 1970-01-01 UTC
  bool owner_read;     // owner-read permission
  bool owner_write;    // owner-write permission
  uint8_t attributes;  // SYS_ATTRIBUTE_* bits
};

struct SYS_FOLDER_ENTRY {
  std::u16string name;  // the entry's own name
  uint64_t size;        // bytes
  int64_t modified;     // seconds since 1970-01-01 UTC
  uint8_t attributes;   // SYS_ATTRIBUTE_* bits
};

struct SYS_MAPPED_FILE {
  const uint8_t* data;  // first byte; null when nothing is mapped
  uint64_t size;        // bytes mapped
};

// One folder walk (opaque).
struct SYS_FOLDER_WALK;

// Opens a file with a C mode ("rb", "wb", "ab", "r+b", ...). Reading tries
// the exact path first and resolves only when it is absent; writing and
// appending resolve first, so that "FOO.TXT" rewrites an existing foo.txt
// instead of making a second file beside it. A folder is never opened as a
// file. Null on failure (errno set).
FILE* sys_file_open(const char16_t* name, const char* mode);
// The same for a UTF-8 name.
FILE* sys_file_open_utf8(const char* name, const char* mode);

// The status of a file or folder; false (and kind none) when it cannot be read.
bool sys_file_status(const char16_t* name, SYS_FILE_STATUS* status);

// Sets the owner permissions. writable = false also takes write permission
// from group and others, so that the file is read-only for everyone.
bool sys_file_set_permissions(const char16_t* name, bool readable, bool writable);

// Sets the access and the modification time (seconds since 1970-01-01 UTC).
bool sys_file_set_time(const char16_t* name, int64_t seconds);

// Deletes a file. Folders and read-only files are refused, as the data's
// home systems refuse them.
bool sys_file_delete(const char16_t* name);

// Renames a file or folder (the new name's existing folders resolved).
// Fails when the new name exists.
bool sys_file_rename(const char16_t* from, const char16_t* to);

// Puts the file from in the place of to in one step: an existing file named
// to (in any case) is replaced by rename(2), so a reader sees either the old
// or the new file, never neither. The folder entry is then forced to the disk
// (best effort: the file is in place once this answers true).
// Both must lie on one file system; a folder is never replaced.
bool sys_file_replace(const char16_t* from, const char16_t* to);

// Writes the stream's buffer out and forces its bytes to the disk (fsync).
bool sys_file_sync(FILE* stream);

// Creates one folder (its parent must exist; fails when it exists in any case).
bool sys_folder_create(const char16_t* name);

// Removes an empty folder.
bool sys_folder_remove(const char16_t* name);

// The working folder; empty when it cannot be read.
std::u16string sys_folder_current();

// The absolute form of a folder as it is on disk (symbolic links followed);
// empty when it is not a folder. An empty name gives the working folder.
std::u16string sys_folder_absolute(const char16_t* name);

// Starts a walk of a folder (an empty name walks the working folder); null
// when the folder cannot be read.
SYS_FOLDER_WALK* sys_folder_walk_open(const char16_t* name);
// The next entry; false when the walk is over. An entry that vanished since
// the walk began is skipped.
bool sys_folder_walk_next(SYS_FOLDER_WALK* walk, SYS_FOLDER_ENTRY* entry);
// Ends a walk (null is allowed).
void sys_folder_walk_close(SYS_FOLDER_WALK* walk);

// Maps a whole file read-only. False (and *map cleared) on failure.
bool sys_file_map(const char16_t* name, SYS_MAPPED_FILE* map);
// Releases a mapping made by sys_file_map and clears it (a cleared one is allowed).
void sys_file_unmap(SYS_MAPPED_FILE* map);

// The program file's full path; empty when it cannot be read.
std::u16string sys_program_path();
