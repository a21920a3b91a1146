// File information, attribute and time changes, folders and folder walks
// (see file_info.h). Every call goes to the platform file layer with the
// 16-bit name as it stands; that layer converts and resolves it.
#include "zi_dudi/core/file_info.h"

#include <string>

#include "platform/sys/sys_file.h"

static uint32_t saturate_size(uint64_t size) {
  return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

static uint32_t saturate_time(int64_t seconds) {
  if (seconds < 0) return 0;
  if (seconds > 0xFFFFFFFFll) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(seconds);
}

// The bits the layer derives: read-only, hidden, system, folder, archive.
static const uint8_t layer_attribute_mask =
    FILE_INFO_READ_ONLY | FILE_INFO_HIDDEN | FILE_INFO_SYSTEM | FILE_INFO_FOLDER | FILE_INFO_ARCHIVE;

FILE_INFO file_get_info(const UNISTRING& path) {
  FILE_INFO info;
  SYS_FILE_STATUS status;
  if (path.length() == 0 || !sys_file_status(path.chars(), &status)) return info;
  // Every entry the layer can examine gets its name, also one its owner may
  // not read: an empty name would tell callers that it does not exist.
  info.name = path;
  info.size = saturate_size(status.size);
  info.time = saturate_time(status.modified);
  uint8_t bits = status.attributes & layer_attribute_mask;
  if (status.owner_read) bits |= FILE_INFO_READABLE;
  if (status.owner_write && (bits & FILE_INFO_READ_ONLY) == 0) bits |= FILE_INFO_WRITABLE;
  info.attributes = bits;
  return info;
}

bool file_set_attributes(const UNISTRING& path, bool readable, bool writable, bool hidden, bool system,
                         bool archive) {
  // Hidden, system and archive have no home on Linux file systems (hidden is
  // the leading '.' of the name, which this must not change).
  (void)hidden;
  (void)system;
  (void)archive;
  return sys_file_set_permissions(path.chars(), readable, writable);
}

bool file_set_time(const UNISTRING& path, uint32_t time) { return sys_file_set_time(path.chars(), time); }

bool file_delete(const UNISTRING& path) { return sys_file_delete(path.chars()); }

bool folder_create(const UNISTRING& path) { return sys_folder_create(path.chars()); }

bool folder_remove(const UNISTRING& path) { return sys_folder_remove(path.chars()); }

// A layer text as a UNISTRING; empty when it would not fit (65,535 units).
static UNISTRING from_layer_text(const std::u16string& text) {
  if (text.size() > 0xFFFF) return UNISTRING();
  return UNISTRING(text.c_str());
}

UNISTRING folder_current() { return from_layer_text(sys_folder_current()); }

UNISTRING path_separator_string() { return UNISTRING(u"\\"); }

// ---------------------------------------------------------------------------
// DIRECTORY_ITERATOR

DIRECTORY_ITERATOR::DIRECTORY_ITERATOR(const UNISTRING& start_folder) : search_handle(nullptr), wide(false) {
  start(start_folder);
}

DIRECTORY_ITERATOR::~DIRECTORY_ITERATOR() { close(); }

void DIRECTORY_ITERATOR::start(const UNISTRING& start_folder) {
  // The absolute form of the folder stands in for entering it: the walk opens
  // the folder by that path and the working folder stays as it is.
  UNISTRING absolute = from_layer_text(sys_folder_absolute(start_folder.chars()));
  if (absolute.length() == 0) return;
  folder = absolute;
  search_handle = sys_folder_walk_open(folder.chars());
  if (search_handle == nullptr) return;
  wide = true;
  take_next();
}

bool DIRECTORY_ITERATOR::take_next() {
  SYS_FOLDER_ENTRY found;
  if (!sys_folder_walk_next(search_handle, &found)) {
    close();
    return false;
  }
  entry.name = from_layer_text(found.name);
  entry.size = saturate_size(found.size);
  entry.time = saturate_time(found.modified);
  entry.attributes = found.attributes & layer_attribute_mask;
  return true;
}

void DIRECTORY_ITERATOR::next() {
  if (search_handle != nullptr) take_next();
}

void DIRECTORY_ITERATOR::close() {
  sys_folder_walk_close(search_handle);
  search_handle = nullptr;
}

void DIRECTORY_ITERATOR::restart_at(const DIRECTORY_ITERATOR& other) {
  // Copies first: other may be this iterator.
  UNISTRING other_folder = other.folder;
  UNISTRING other_name = other.entry.name;
  close();
  start(other_folder);
  while (is_valid() && !entry.name.equals(other_name)) next();
}
