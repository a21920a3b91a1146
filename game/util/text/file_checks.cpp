#include "game/util/text/file_checks.h"

#include "game/util/mod_folder.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/pack_file.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/core/wide_string.h"

namespace {

// 8-bit paths carry text from the system (the mod folder, names given on the
// command line): UTF-8.
UNISTRING widen(const char* text) { return UNISTRING::construct_from_system_text(text); }

// The attribute bits of a path on disk; false when it does not exist.
bool disk_attributes(const UNISTRING& path, uint8_t* attributes) {
  if (path.length() == 0) return false;
  FILE_INFO info = file_get_info(path);
  if (info.name.length() == 0) return false;
  *attributes = info.attributes;
  return true;
}

bool in_pack(const UNISTRING& name) { return name.length() != 0 && pack_contains(name.chars()); }

}  // namespace

bool file_exists_wide(const UNISTRING& name) {
  if (in_pack(name)) return true;
  uint8_t attributes = 0;
  return disk_attributes(name, &attributes) && !(attributes & FILE_INFO_FOLDER);
}

bool file_exists(const char* name) { return file_exists_wide(widen(name)); }

bool file_exists_shared(const SHARED_WIDE_STRING* name) {
  return file_exists_wide(UNISTRING(name ? name->text() : u""));
}

bool file_is_readable_wide(const UNISTRING& name) {
  if (in_pack(name)) return true;
  uint8_t attributes = 0;
  return disk_attributes(name, &attributes) && (attributes & FILE_INFO_READABLE) &&
         !(attributes & FILE_INFO_FOLDER);
}

bool file_is_readable(const char* name) { return file_is_readable_wide(widen(name)); }

bool file_is_readable_in(const char* folder, const char* name) {
  UNISTRING path = widen(folder);
  path.append_text("\\");
  path.append(widen(name));
  return file_is_readable_wide(path);
}

bool file_is_readable_in_mod(const char* folder, const char* name) {
  if (!mod_folder_set) return false;
  UNISTRING path = widen(get_mod_folder());
  path.append_text("/");
  path.append(widen(folder));
  path.append_text("/");
  path.append(widen(name));
  return file_is_readable_wide(path);
}

namespace {

bool texture_readable(const UNISTRING& name) {
  UNISTRING compressed = name;
  compressed.append_text(".dds");
  return file_is_readable_wide(compressed) || file_is_readable_wide(name);
}

}  // namespace

bool texture_file_exists_wide(const UNISTRING& name) {
  if (texture_readable(name)) return true;
  if (!mod_folder_set) return false;
  UNISTRING in_mod = widen(get_mod_folder());
  in_mod.append_text("/");
  in_mod.append(name);
  return texture_readable(in_mod);
}

bool texture_file_exists(const char* name) { return texture_file_exists_wide(widen(name)); }

bool is_directory(const UNISTRING& path) {
  uint8_t attributes = 0;
  return disk_attributes(path, &attributes) && (attributes & FILE_INFO_FOLDER);
}

bool file_size_wide(const UNISTRING& name, uint32_t* size) {
  if (name.length() == 0) return false;
  FILE_INFO info = file_get_info(name);
  if (info.name.length() == 0) return false;
  if (size) *size = info.size;
  return true;
}

bool file_size(const char* name, uint32_t* size) { return file_size_wide(widen(name), size); }
