#include "game/shell/data_paths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/shell/shell_options.h"
#include "game/util/text/file_checks.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/unistring.h"

char path_buffer[PATH_BUFFER_SIZE];

namespace {

// Formats into a path_buffer-sized buffer; false when the result would not
// fit (the buffer then holds nothing usable).
bool format_path(char* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool format_path(char* out, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(out, PATH_BUFFER_SIZE, format, arguments);
  va_end(arguments);
  if (length < 0 || length >= PATH_BUFFER_SIZE) {
    out[0] = 0;
    return false;
  }
  return true;
}

// Answers the candidate through path_buffer.
const char* answer(const char* path) {
  if (path != path_buffer) std::memcpy(path_buffer, path, std::strlen(path) + 1);
  return path_buffer;
}

const char* refuse(const char* what, const char* name) {
  log_write("Path refused, longer than %d characters: %s (%s)\n", PATH_BUFFER_SIZE - 1, name ? name : "",
            what);
  path_buffer[0] = 0;
  return path_buffer;
}

bool has_wildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

char fold(char16_t c) {
  char byte = static_cast<char>(c & 0xFF);
  return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// '*' any run, '?' one character; letters compared without case.
bool wildcard_matches(const char* pattern, const char16_t* name) {
  if (!*pattern) return !*name;
  if (*pattern == '*') {
    for (const char16_t* p = name;; ++p) {
      if (wildcard_matches(pattern + 1, p)) return true;
      if (!*p) return false;
    }
  }
  if (!*name) return false;
  if (*pattern != '?' && fold(static_cast<char16_t>(static_cast<uint8_t>(*pattern))) != fold(*name))
    return false;
  return wildcard_matches(pattern + 1, name + 1);
}

bool folder_exists(const char* path) {
  FILE_INFO info = file_get_info(UNISTRING::construct_from_system_text(path));
  return info.name.length() > 0 && (info.attributes & FILE_INFO_FOLDER);
}

// A folder that can be walked, or a last component with wildcards that
// matches an entry of its folder.
bool folder_or_wildcard_exists(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* last = slash ? slash + 1 : path;
  if (!has_wildcard(last)) {
    DIRECTORY_ITERATOR walk{UNISTRING::construct_from_system_text(path)};
    return walk.is_valid();
  }
  const std::string folder_text = slash ? std::string(path, static_cast<size_t>(slash - path)) : std::string();
  const UNISTRING folder = UNISTRING::construct_from_system_text(folder_text.c_str());
  for (DIRECTORY_ITERATOR walk(folder); walk.is_valid(); walk.next()) {
    const UNISTRING& name = walk.entry.name;
    if (name.equals(UNISTRING(".")) || name.equals(UNISTRING(".."))) continue;
    if (wildcard_matches(last, name.chars())) return true;
  }
  return false;
}

enum class CANDIDATE_KIND { FILE, FOLDER_OR_WILDCARD };

bool candidate_exists(const char* path, CANDIDATE_KIND kind) {
  return kind == CANDIDATE_KIND::FILE ? file_exists(path) : folder_or_wildcard_exists(path);
}

// The shared shape of the "%s/data/%s" helpers.
const char* resolve_under_data(const char* name, CANDIDATE_KIND kind) {
  const char* safe = name ? name : "";
  char candidate[PATH_BUFFER_SIZE];
  if (mod_in_force && format_path(candidate, "%s/data/%s", mod_folder, safe) &&
      candidate_exists(candidate, kind)) {
    return answer(candidate);
  }
  if (!format_path(candidate, "data/%s", safe)) return refuse("data file", safe);
  return answer(candidate);
}

void make_folder(const char* path) {
  if (!folder_exists(path)) folder_create(UNISTRING::construct_from_system_text(path));
}

}  // namespace

const char* resolve_mod_path(const char* path) {
  if (!path || !mod_in_force) return path;
  char candidate[PATH_BUFFER_SIZE];
  if (format_path(candidate, "%s/%s", mod_folder, path) && file_exists(candidate)) return answer(candidate);
  return path;
}

void resolve_mod_path_unistring(UNISTRING& path) {
  if (!mod_in_force) return;
  UNISTRING candidate = UNISTRING::construct_from_system_text(mod_folder);
  candidate.append_text("/");
  candidate.append(path);
  if (file_exists_wide(candidate)) path = candidate;
}

const char* mod_user_folder(const char* name) {
  const char* safe = name ? name : "";
  char folder[PATH_BUFFER_SIZE];
  if (!format_path(folder, "%s/%s", mod_folder, safe)) return refuse("user folder", safe);
  make_folder(mod_folder);
  make_folder(folder);
  return answer(folder);
}

const char* get_data_folder() {
  char candidate[PATH_BUFFER_SIZE];
  if (mod_in_force && format_path(candidate, "%s/data", mod_folder) &&
      candidate_exists(candidate, CANDIDATE_KIND::FOLDER_OR_WILDCARD)) {
    return answer(candidate);
  }
  return answer("data");
}

UNISTRING get_data_folder_wide() { return UNISTRING::construct_from_system_text(get_data_folder()); }

const char* resolve_data_file_path(const char* name) {
  return resolve_under_data(name, CANDIDATE_KIND::FILE);
}

const char* resolve_data_dir_path(const char* name) {
  return resolve_under_data(name, CANDIDATE_KIND::FOLDER_OR_WILDCARD);
}

void resolve_data_path_unistring(UNISTRING& name) {
  if (mod_in_force) {
    UNISTRING candidate = UNISTRING::construct_from_system_text(mod_folder);
    candidate.append_text("/data/");
    candidate.append(name);
    if (file_exists_wide(candidate)) {
      name = candidate;
      return;
    }
  }
  UNISTRING base("data/");
  base.append(name);
  name = base;
}

const char* resolve_texture_path(const char* name) {
  const char* safe = name ? name : "";
  char candidate[PATH_BUFFER_SIZE];
  char compressed[PATH_BUFFER_SIZE];
  if (mod_in_force && format_path(candidate, "%s/data/%s", mod_folder, safe)) {
    // The ".dds" form may not fit where the plain one does: then only the
    // plain one is tested.
    bool dds = format_path(compressed, "%s.dds", candidate) && file_exists(compressed);
    if (dds || file_exists(candidate)) return answer(candidate);
  }
  if (!format_path(candidate, "data/%s", safe)) return refuse("texture", safe);
  return answer(candidate);
}

const char* resolve_default_campaign_file(const char* name) {
  const char* safe = name ? name : "";
  char candidate[PATH_BUFFER_SIZE];
  if (mod_in_force &&
      format_path(candidate, "%s/data/world/maps/campaign/%s/%s", mod_folder, default_campaign, safe) &&
      file_exists(candidate)) {
    return answer(candidate);
  }
  if (!format_path(candidate, "data/world/maps/campaign/imperial_campaign/%s", safe)) {
    return refuse("campaign file", safe);
  }
  return answer(candidate);
}
