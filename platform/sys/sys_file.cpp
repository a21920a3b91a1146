// File-system services for 16-bit names (see sys_file.h).
#include "platform/sys/sys_file.h"

#include "platform/sys/sys_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

// The last component of a UTF-8 path ("" for the root).
static std::string leaf_of(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && path[end - 1] == '/') --end;
  size_t start = path.rfind('/', end == 0 ? 0 : end - 1);
  start = start == std::string::npos ? 0 : start + 1;
  if (end < start) return std::string();
  return path.substr(start, end - start);
}

static uint8_t attributes_of(const std::string& leaf, const struct stat& status) {
  uint8_t bits = 0;
  if ((status.st_mode & S_IWUSR) == 0) bits |= SYS_ATTRIBUTE_READ_ONLY;
  if (!leaf.empty() && leaf[0] == '.' && leaf != "." && leaf != "..") bits |= SYS_ATTRIBUTE_HIDDEN;
  if (S_ISDIR(status.st_mode))
    bits |= SYS_ATTRIBUTE_FOLDER;
  else
    bits |= SYS_ATTRIBUTE_ARCHIVE;
  return bits;
}

static uint32_t kind_of(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return SYS_FILE_KIND_FILE;
  if (S_ISDIR(status.st_mode)) return SYS_FILE_KIND_FOLDER;
  return SYS_FILE_KIND_OTHER;
}

// The name as it is on disk (the exact path when it exists); empty for a
// null or empty name. For operations that make an entry.
static std::string disk_path(const char16_t* name) {
  std::string path = sys_path_to_utf8(name);
  if (path.empty()) return path;
  return sys_path_resolve(path);
}

// Runs operation on the name exactly as given, and only when that path is
// absent (ENOENT, ENOTDIR) once more on the resolved path: an existing exact
// path costs nothing beyond the operation itself. For operations on an
// entry that exists.
template <typename OPERATION>
static bool on_existing(const char16_t* name, OPERATION operation) {
  std::string path = sys_path_to_utf8(name);
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  if (operation(path)) return true;
  int error = errno;
  if (error != ENOENT && error != ENOTDIR) return false;
  std::string real = sys_path_resolve(path);
  if (real == path) {
    errno = error;
    return false;
  }
  return operation(real);
}

// The path of an entry about to be made: its folder as it is on disk, its
// own name as given.
static std::string new_entry_path(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  size_t cut = path.rfind('/', end - 1);
  if (cut == std::string::npos) return path;
  std::string folder = cut == 0 ? std::string("/") : sys_path_resolve(path.substr(0, cut));
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder + path.substr(cut + 1);
}

static FILE* open_path(const std::string& path, const char* mode) {
  if (path.empty() || mode == nullptr || mode[0] == 0) {
    errno = path.empty() ? ENOENT : EINVAL;
    return nullptr;
  }
  FILE* file = nullptr;
  if (mode[0] == 'r') {
    file = fopen(path.c_str(), mode);
    int error = errno;
    if (file == nullptr && (error == ENOENT || error == ENOTDIR)) {
      std::string real = sys_path_resolve(path);
      if (real != path)
        file = fopen(real.c_str(), mode);
      else
        errno = error;
    }
  } else {
    struct stat status;
    bool exists = stat(path.c_str(), &status) == 0;
    std::string target = exists ? path : sys_path_resolve(path);
    file = fopen(target.c_str(), mode);
    if (file != nullptr && !exists) sys_path_forget_parent(target);
  }
  if (file != nullptr) {
    // fopen opens a folder for reading without complaint; reads then fail.
    struct stat status;
    if (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
      fclose(file);
      errno = EISDIR;
      return nullptr;
    }
  }
  return file;
}

FILE* sys_file_open(const char16_t* name, const char* mode) {
  return open_path(sys_path_to_utf8(name), mode);
}

FILE* sys_file_open_utf8(const char* name, const char* mode) {
  std::string path = name == nullptr ? std::string() : std::string(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return open_path(path, mode);
}

bool sys_file_status(const char16_t* name, SYS_FILE_STATUS* status) {
  *status = SYS_FILE_STATUS{SYS_FILE_KIND_NONE, 0, 0, false, false, 0};
  struct stat info;
  std::string path;
  bool found = on_existing(name, [&](const std::string& candidate) {
    if (stat(candidate.c_str(), &info) != 0 && lstat(candidate.c_str(), &info) != 0) return false;
    path = candidate;
    return true;
  });
  if (!found) return false;
  status->kind = kind_of(info);
  status->size = info.st_size < 0 ? 0 : static_cast<uint64_t>(info.st_size);
  status->modified = info.st_mtim.tv_sec;
  status->owner_read = (info.st_mode & S_IRUSR) != 0;
  status->owner_write = (info.st_mode & S_IWUSR) != 0;
  status->attributes = attributes_of(leaf_of(path), info);
  return true;
}

bool sys_file_set_permissions(const char16_t* name, bool readable, bool writable) {
  return on_existing(name, [&](const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    mode_t mode = info.st_mode & 07777;
    mode = readable ? (mode | S_IRUSR) : (mode & ~S_IRUSR);
    mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return chmod(path.c_str(), mode) == 0;
  });
}

bool sys_file_set_time(const char16_t* name, int64_t seconds) {
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(seconds);
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return on_existing(
      name, [&](const std::string& path) { return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0; });
}

bool sys_file_delete(const char16_t* name) {
  return on_existing(name, [](const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
      errno = EACCES;
      return false;
    }
    if (unlink(path.c_str()) != 0) return false;
    sys_path_forget_parent(path);
    return true;
  });
}

bool sys_file_rename(const char16_t* from, const char16_t* to) {
  std::string source = disk_path(from);
  std::string given = sys_path_to_utf8(to);
  if (source.empty() || given.empty()) return false;
  struct stat info;
  if (lstat(source.c_str(), &info) != 0) return false;
  std::string existing = sys_path_resolve(given);
  // A new name that exists already fails, unless it is the source itself
  // in another case (renaming foo.txt to FOO.TXT).
  if (lstat(existing.c_str(), &info) == 0 && sys_path_absolute(existing) != sys_path_absolute(source)) {
    errno = EEXIST;
    return false;
  }
  std::string target = new_entry_path(given);
  if (rename(source.c_str(), target.c_str()) != 0) return false;
  sys_path_forget_parent(source);
  sys_path_forget_parent(target);
  return true;
}

bool sys_file_replace(const char16_t* from, const char16_t* to) {
  std::string source = disk_path(from);
  std::string given = sys_path_to_utf8(to);
  if (source.empty() || given.empty()) return false;
  struct stat info;
  if (lstat(source.c_str(), &info) != 0) return false;
  // An existing file of that name in another case is the one replaced.
  std::string target = sys_path_resolve(given);
  if (lstat(target.c_str(), &info) != 0) {
    target = new_entry_path(given);
  } else if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (rename(source.c_str(), target.c_str()) != 0) return false;
  sys_path_forget_parent(source);
  sys_path_forget_parent(target);
  // Make the rename itself durable; the file is in place either way.
  const size_t cut = target.rfind('/');
  const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : target.substr(0, cut);
  const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder_fd >= 0) {
    fsync(folder_fd);
    close(folder_fd);
  }
  return true;
}

bool sys_file_sync(FILE* stream) {
  if (stream == nullptr) {
    errno = EBADF;
    return false;
  }
  return fflush(stream) == 0 && fsync(fileno(stream)) == 0;
}

bool sys_folder_create(const char16_t* name) {
  std::string path = disk_path(name);
  if (path.empty()) return false;
  if (mkdir(path.c_str(), 0777) != 0) return false;
  sys_path_forget_parent(path);
  return true;
}

bool sys_folder_remove(const char16_t* name) {
  return on_existing(name, [](const std::string& path) {
    if (rmdir(path.c_str()) != 0) return false;
    sys_path_forget_parent(path);
    return true;
  });
}

std::u16string sys_folder_current() {
  std::vector<char> buffer(512);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::u16string();
    buffer.resize(buffer.size() * 2);
  }
  return sys_utf8_to_utf16(buffer.data());
}

std::u16string sys_folder_absolute(const char16_t* name) {
  if (sys_text16_length(name) == 0) return sys_folder_current();
  std::u16string out;
  on_existing(name, [&](const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return false;
    struct stat info;
    bool folder = stat(real, &info) == 0 && S_ISDIR(info.st_mode);
    if (folder) out = sys_utf8_to_utf16(real);
    free(real);
    if (!folder) errno = ENOTDIR;
    return folder;
  });
  return out;
}

// ---------------------------------------------------------------------------
// Folder walks

struct SYS_FOLDER_WALK {
  DIR* dir;                        // kept open: entries are examined relative to it
  std::vector<std::string> names;  // every entry in walk order
  size_t next;                     // index of the next name to report
};

SYS_FOLDER_WALK* sys_folder_walk_open(const char16_t* name) {
  DIR* dir = nullptr;
  if (sys_text16_length(name) == 0) {
    dir = opendir(".");
  } else {
    on_existing(name, [&](const std::string& path) {
      dir = opendir(path.c_str());
      return dir != nullptr;
    });
  }
  if (dir == nullptr) return nullptr;
  std::vector<std::pair<std::string, std::string>> sorted;  // folded name, name
  while (struct dirent* entry = readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (entry_name == "." || entry_name == "..") continue;
    std::string folded = sys_path_fold(entry_name);
    sorted.emplace_back(std::move(folded), std::move(entry_name));
  }
  std::sort(sorted.begin(), sorted.end());
  SYS_FOLDER_WALK* walk = new SYS_FOLDER_WALK{dir, {}, 0};
  walk->names.reserve(sorted.size() + 2);
  walk->names.emplace_back(".");
  walk->names.emplace_back("..");
  for (auto& item : sorted) walk->names.push_back(std::move(item.second));
  return walk;
}

bool sys_folder_walk_next(SYS_FOLDER_WALK* walk, SYS_FOLDER_ENTRY* entry) {
  if (walk == nullptr) return false;
  while (walk->next < walk->names.size()) {
    const std::string& name = walk->names[walk->next++];
    struct stat info;
    if (fstatat(dirfd(walk->dir), name.c_str(), &info, 0) != 0 &&
        fstatat(dirfd(walk->dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;  // gone since the walk began
    entry->name = sys_utf8_to_utf16(name.data(), name.size());
    entry->size = info.st_size < 0 ? 0 : static_cast<uint64_t>(info.st_size);
    entry->modified = info.st_mtim.tv_sec;
    entry->attributes = attributes_of(name, info);
    return true;
  }
  return false;
}

void sys_folder_walk_close(SYS_FOLDER_WALK* walk) {
  if (walk == nullptr) return;
  closedir(walk->dir);
  delete walk;
}

// ---------------------------------------------------------------------------
// Mapped files

// What an empty file maps to: a valid address with nothing behind it.
static const uint8_t empty_mapping[1] = {0};

bool sys_file_map(const char16_t* name, SYS_MAPPED_FILE* map) {
  map->data = nullptr;
  map->size = 0;
  int fd = -1;
  on_existing(name, [&](const std::string& path) {
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return fd >= 0;
  });
  if (fd < 0) return false;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
    close(fd);
    return false;
  }
  if (info.st_size == 0) {
    close(fd);
    map->data = empty_mapping;
    return true;
  }
  void* data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (data == MAP_FAILED) return false;
  map->data = static_cast<const uint8_t*>(data);
  map->size = static_cast<uint64_t>(info.st_size);
  return true;
}

void sys_file_unmap(SYS_MAPPED_FILE* map) {
  if (map == nullptr) return;
  if (map->data != nullptr && map->size > 0)
    munmap(const_cast<uint8_t*>(map->data), static_cast<size_t>(map->size));
  map->data = nullptr;
  map->size = 0;
}

// ---------------------------------------------------------------------------

std::u16string sys_program_path() {
  std::vector<char> buffer(512);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::u16string();
    if (static_cast<size_t>(n) < buffer.size())
      return sys_utf8_to_utf16(buffer.data(), static_cast<size_t>(n));
    if (buffer.size() > (1u << 20)) return std::u16string();
    buffer.resize(buffer.size() * 2);
  }
}
