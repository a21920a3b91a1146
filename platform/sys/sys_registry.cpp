#include "platform/sys/sys_registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char STORE_FOLDER_NAME[] = "valdrec";
const char STORE_FILE_NAME[] = "registry.txt";

// One stored value: the full path (key path, '\', value name) and its text,
// both unescaped.
struct REGISTRY_ENTRY {
  std::string path;
  std::string text;
};

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_path(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Components are split on both separators, so "a/../b" is caught as well.
bool has_parent_component(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

std::string folder_path() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // A relative XDG_CONFIG_HOME is invalid by its own rules and is ignored.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
      struct passwd* user = getpwuid(getuid());
      home = (user != nullptr) ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') return std::string();
    base = home;
    base += "/.config";
  }
  base += '/';
  base += STORE_FOLDER_NAME;
  return base;
}

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '=': out += "\\="; break;
      default: out += c; break;
    }
  }
}

// Unescapes text from the cursor up to end, or up to the first unescaped stop
// character when stop is not 0; leaves the cursor on the stop character.
std::string take_unescaped(const std::string& line, size_t& cursor, char stop) {
  std::string out;
  while (cursor < line.size() && !(stop != 0 && line[cursor] == stop)) {
    char c = line[cursor++];
    if (c == '\\' && cursor < line.size()) {
      char e = line[cursor++];
      out += (e == 'n') ? '\n' : (e == 'r') ? '\r' : e;
    } else {
      out += c;
    }
  }
  return out;
}

// Reads every well-formed line of the store; a missing store is an empty one.
// False when the store exists but cannot be read, so that a write never
// replaces values it could not see.
bool load_store(const std::string& file, std::vector<REGISTRY_ENTRY>& entries) {
  entries.clear();
  FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return errno == ENOENT;
  std::string content;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) content.append(chunk, got);
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return false;

  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    size_t cursor = 0;
    REGISTRY_ENTRY entry;
    entry.path = take_unescaped(line, cursor, '=');
    if (cursor >= line.size()) continue;  // no '=': not a value line
    ++cursor;
    entry.text = take_unescaped(line, cursor, 0);
    entries.push_back(std::move(entry));
  }
  return true;
}

bool make_folder(const std::string& folder) {
  // Create each missing level; an existing one is fine.
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      std::string level = folder.substr(0, i);
      if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  struct stat info;
  return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool write_all(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(fd, p, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

bool save_store(const std::string& folder, const std::string& file,
                const std::vector<REGISTRY_ENTRY>& entries) {
  std::string bytes;
  for (const REGISTRY_ENTRY& entry : entries) {
    append_escaped(bytes, entry.path);
    bytes += '=';
    append_escaped(bytes, entry.text);
    bytes += '\n';
  }
  std::string temporary = file + ".XXXXXX";
  int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  if (ok) ok = std::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  // Make the rename itself durable.
  int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return true;
}

bool value_allowed(std::string_view key_path, std::string_view value_name) {
  if (!sys_registry_key_path_allowed(key_path)) return false;
  if (value_name.find('\0') != std::string_view::npos) return false;
  return !has_parent_component(value_name);
}

std::string full_path(std::string_view key_path, std::string_view value_name) {
  std::string path(key_path);
  path += '\\';
  path += value_name;
  return path;
}

}  // namespace

bool sys_registry_key_path_allowed(std::string_view key_path) {
  if (key_path.find('\0') != std::string_view::npos) return false;
  if (!key_path.empty() && (key_path[0] == '\\' || key_path[0] == '/')) return false;
  if (key_path.size() >= 2 && key_path[1] == ':' &&
      ((key_path[0] >= 'A' && key_path[0] <= 'Z') || (key_path[0] >= 'a' && key_path[0] <= 'z'))) {
    return false;
  }
  return !has_parent_component(key_path);
}

bool sys_registry_store_path(char* out, size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  std::string folder = folder_path();
  if (folder.empty()) return false;
  std::string file = folder + '/' + STORE_FILE_NAME;
  if (file.size() + 1 > capacity) return false;
  std::memcpy(out, file.c_str(), file.size() + 1);
  return true;
}

bool sys_registry_read(std::string_view key_path, std::string_view value_name, char* out,
                       size_t capacity) {
  if (out == nullptr || capacity == 0) return false;
  out[0] = '\0';
  if (!value_allowed(key_path, value_name)) return false;
  std::string folder = folder_path();
  if (folder.empty()) return false;
  std::string wanted = full_path(key_path, value_name);
  std::vector<REGISTRY_ENTRY> entries;
  if (!load_store(folder + '/' + STORE_FILE_NAME, entries)) return false;
  for (const REGISTRY_ENTRY& entry : entries) {
    if (!same_path(entry.path, wanted)) continue;
    if (entry.text.size() + 1 > capacity) return false;
    std::memcpy(out, entry.text.c_str(), entry.text.size() + 1);
    return true;
  }
  return false;
}

bool sys_registry_write(std::string_view key_path, std::string_view value_name,
                        std::string_view text) {
  if (!value_allowed(key_path, value_name)) return false;
  if (text.find('\0') != std::string_view::npos) return false;
  std::string folder = folder_path();
  if (folder.empty() || !make_folder(folder)) return false;
  std::string file = folder + '/' + STORE_FILE_NAME;
  std::vector<REGISTRY_ENTRY> entries;
  if (!load_store(file, entries)) return false;
  std::string wanted = full_path(key_path, value_name);
  bool replaced = false;
  for (REGISTRY_ENTRY& entry : entries) {
    if (same_path(entry.path, wanted)) {
      entry.text = std::string(text);
      replaced = true;
      break;
    }
  }
  if (!replaced) entries.push_back(REGISTRY_ENTRY{wanted, std::string(text)});
  return save_store(folder, file, entries);
}
