// File information and folder walks on disk (never inside the mounted packs).
//
// The front end lists saves, replays, presets and mods with these, the
// editors their maps and scripts, and the file-existence tests of the game's
// utilities are built on file_get_info. Names are 16-bit text with '\' or '/'
// and are matched case-insensitively when the exact path is absent.
//
// FILE_INFO fields, in order:
//   name        the path as given (for a walk entry: the entry's own name,
//               without the folder); empty when the path does not exist
//   size        bytes (0xFFFFFFFF for anything larger than that); folders
//               report the size of their listing, usually 4096
//   time        last modification, seconds since 1970-01-01 UTC (times before
//               1970 read 0, after 2106 read 0xFFFFFFFF)
//   attributes  FILE_INFO_* bits below
//
// Attribute bits on Linux (which keeps no such bits of its own):
//   0x01 read-only   the owner may not write
//   0x02 hidden      the name starts with '.' ("." and ".." are not hidden)
//   0x04 system      never set
//   0x08             never set
//   0x10 folder
//   0x20 archive     every entry that is not a folder, as systems that keep
//                    the bit show freshly written files
//   0x40 readable    the owner may read   (file_get_info only)
//   0x80 writable    the owner may write  (file_get_info only)
// Hidden, system and archive cannot be changed on Linux; file_set_attributes
// changes the owner permissions only.
//
// DIRECTORY_ITERATOR fields, in order:
//   folder         absolute path of the folder being walked, as it is on disk
//                  (symbolic links followed); empty when the folder could not
//                  be entered
//   search_handle  the walk; null when the walk is over or never started
//   entry          the current entry (name, size, time, attribute bits 0x01
//                  to 0x20; readable and writable are not filled)
//   wide           true once a walk has started (names are always 16-bit here)
//
// A walk lists "." and ".." first, then every other entry, hidden ones
// included, sorted by case-folded name; callers skip folders and hidden
// entries by their bits as they need. Starting a walk never changes the
// working folder. Main thread only (UNISTRING).
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

struct SYS_FOLDER_WALK;

enum : uint8_t {
  FILE_INFO_READ_ONLY = 0x01,
  FILE_INFO_HIDDEN = 0x02,
  FILE_INFO_SYSTEM = 0x04,
  FILE_INFO_FOLDER = 0x10,
  FILE_INFO_ARCHIVE = 0x20,
  FILE_INFO_READABLE = 0x40,
  FILE_INFO_WRITABLE = 0x80,
};

struct FILE_INFO {
  UNISTRING name;          // path as given / entry name; empty: does not exist
  uint32_t size = 0;       // bytes, saturated at 0xFFFFFFFF
  uint32_t time = 0;       // modification, seconds since 1970-01-01 UTC
  uint8_t attributes = 0;  // FILE_INFO_* bits
};

// The information record of a path; the empty name when it does not exist or
// cannot be examined.
FILE_INFO file_get_info(const UNISTRING& path);

// Sets the owner permissions (readable, writable); returns whether that
// succeeded. Hidden, system and archive are accepted and have no effect.
// writable = false makes the file read-only.
bool file_set_attributes(const UNISTRING& path, bool readable, bool writable, bool hidden, bool system,
                         bool archive);

// Sets the access and the modification time (seconds since 1970-01-01 UTC).
bool file_set_time(const UNISTRING& path, uint32_t time);

// Deletes a file (not a folder, not a read-only file).
bool file_delete(const UNISTRING& path);

// Creates one folder; its parent must exist, and it must not exist in any case.
bool folder_create(const UNISTRING& path);

// Removes an empty folder.
bool folder_remove(const UNISTRING& path);

// The working folder; empty when it cannot be read.
UNISTRING folder_current();

// The text "\" (the layer below takes '\' and '/' alike).
UNISTRING path_separator_string();

class DIRECTORY_ITERATOR {
 public:
  // Starts a walk of folder (empty: the working folder); the first entry is
  // current when there is one.
  explicit DIRECTORY_ITERATOR(const UNISTRING& folder);
  ~DIRECTORY_ITERATOR();
  DIRECTORY_ITERATOR(const DIRECTORY_ITERATOR&) = delete;
  DIRECTORY_ITERATOR& operator=(const DIRECTORY_ITERATOR&) = delete;

  // Advances to the next entry; ends the walk after the last.
  void next();
  // True while an entry is current.
  bool is_valid() const { return search_handle != nullptr; }
  // A copy of the current entry.
  FILE_INFO get_info() const { return entry; }
  // Ends the walk.
  void close();
  // Restarts in other's folder and advances to the entry named as other's
  // current one; ends invalid when that entry is no longer there. other may
  // be this iterator.
  void restart_at(const DIRECTORY_ITERATOR& other);

  UNISTRING folder;
  SYS_FOLDER_WALK* search_handle;
  FILE_INFO entry;
  bool wide;

 private:
  // Construction's steps: enter the folder, take the first entry.
  void start(const UNISTRING& start_folder);
  // Copies the walk's next entry into entry; false (walk closed) at the end.
  bool take_next();
};
