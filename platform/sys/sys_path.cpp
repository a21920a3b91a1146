// 16-bit names to UTF-8 paths and case-insensitive path resolution (see sys_path.h).
#include "platform/sys/sys_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------------------
// Text conversion

static void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

size_t sys_text16_length(const char16_t* text) {
  if (text == nullptr) return 0;
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Shared by the plain and the path conversion; slash turns '\' into '/'.
static std::string utf16_to_utf8(const char16_t* text, size_t length, bool slash) {
  std::string out;
  if (text == nullptr) return out;
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char16_t unit = text[i];
    if (unit == 0) break;
    char32_t cp = unit;
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      cp = 0xFFFD;
      if (unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
             (static_cast<char32_t>(text[i + 1]) - 0xDC00);
        ++i;
      }
    } else if (slash && unit == u'\\') {
      cp = '/';
    }
    append_utf8(out, cp);
  }
  return out;
}

std::string sys_utf16_to_utf8(const char16_t* text, size_t length) {
  return utf16_to_utf8(text, length, false);
}

std::string sys_utf16_to_utf8(const char16_t* text) {
  return utf16_to_utf8(text, sys_text16_length(text), false);
}

std::string sys_path_to_utf8(const char16_t* name, size_t length) {
  return utf16_to_utf8(name, length, true);
}

std::string sys_path_to_utf8(const char16_t* name) {
  return utf16_to_utf8(name, sys_text16_length(name), true);
}

// Decodes one UTF-8 sequence at text[*i] (i < length, text[*i] != 0) and
// advances *i. An invalid sequence gives U+FFFD and consumes only the bytes
// that were a valid start of one (at least one byte), so a following valid
// character is never swallowed.
static char32_t decode_utf8(const unsigned char* text, size_t length, size_t* i) {
  unsigned char lead = text[*i];
  ++*i;
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (*i >= length) return 0xFFFD;
    unsigned char next = text[*i];
    if (next < low || next > high) return 0xFFFD;
    low = 0x80;
    high = 0xBF;
    cp = (cp << 6) | (next & 0x3F);
    ++*i;
  }
  return cp;
}

std::u16string sys_utf8_to_utf16(const char* text, size_t length) {
  std::u16string out;
  if (text == nullptr) return out;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  out.reserve(length);
  size_t i = 0;
  while (i < length && bytes[i] != 0) {
    char32_t cp = decode_utf8(bytes, length, &i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::u16string sys_utf8_to_utf16(const char* text) {
  if (text == nullptr) return std::u16string();
  size_t n = 0;
  while (text[n] != 0) ++n;
  return sys_utf8_to_utf16(text, n);
}

bool sys_utf8_is_valid(const char* text) {
  if (text == nullptr) return true;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t length = 0;
  while (bytes[length] != 0) ++length;
  size_t i = 0;
  while (i < length) {
    const size_t start = i;
    // U+FFFD is also what a bad sequence decodes to: only its own three
    // bytes make it a real character.
    if (decode_utf8(bytes, length, &i) == 0xFFFD &&
        !(i - start == 3 && bytes[start] == 0xEF && bytes[start + 1] == 0xBF && bytes[start + 2] == 0xBD)) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Case folding

// Upper case -> lower case for the scripts that case-insensitive file systems
// fold and data names plausibly use. Dotted/dotless I (U+0130, U+0131) stay
// as they are: their pairing depends on the language.
static char32_t fold_code_point(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp < 0xC0) return cp;
  if (cp <= 0xDE) return cp == 0xD7 ? cp : cp + 0x20;
  if ((cp >= 0x100 && cp <= 0x12F) || (cp >= 0x132 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177))
    return (cp & 1) == 0 ? cp + 1 : cp;
  if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp & 1) == 1 ? cp + 1 : cp;
  if (cp == 0x178) return 0xFF;
  if (cp == 0x386) return 0x3AC;
  if (cp >= 0x388 && cp <= 0x38A) return cp + 0x25;
  if (cp == 0x38C) return 0x3CC;
  if (cp == 0x38E || cp == 0x38F) return cp + 0x3F;
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  return cp;
}

std::string sys_path_fold(const std::string& name) {
  std::string out;
  out.reserve(name.size());
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(name.data());
  size_t n = name.size();
  size_t i = 0;
  while (i < n) {
    unsigned char lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead + 0x20 : lead));
      ++i;
    } else if (lead >= 0xC2 && lead <= 0xDF && i + 1 < n && (bytes[i + 1] & 0xC0) == 0x80) {
      // Every folded letter is a two-byte sequence, and so is its lower case.
      char32_t cp = (static_cast<char32_t>(lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F);
      append_utf8(out, fold_code_point(cp));
      i += 2;
    } else {
      out.push_back(static_cast<char>(lead));
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Folder listings

// A listing is trusted while the folder's modification time is unchanged,
// but only when it was read more than this long after that time: an entry
// made in the same clock tick as the read (coarse kernel clock; 2 s on FAT)
// leaves the time as it was. An untrusted listing is read again on every use.
static const time_t listing_settle_seconds = 2;
// Listings kept at most; past that the cache starts again empty.
static const size_t listing_limit = 1024;

struct SYS_FOLDER_LISTING {
  struct timespec modified;                                // the folder's mtime when it was read
  bool trusted;                                            // read long enough after modified
  std::unordered_map<std::string, std::string> by_folded;  // folded name -> name on disk
  std::unordered_set<std::string> names;                   // every name on disk, for exact matches
};

struct SYS_PATH_CACHE {
  std::mutex lock;                                               // guards listings
  std::unordered_map<std::string, SYS_FOLDER_LISTING> listings;  // absolute folder -> listing
};

// Made on first use and never destroyed, so that files may still be opened
// from other objects' exit-time destructors.
static SYS_PATH_CACHE& path_cache() {
  static SYS_PATH_CACHE* cache = new SYS_PATH_CACHE;
  return *cache;
}

static bool same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

static bool read_listing(const std::string& folder, const struct stat& status, SYS_FOLDER_LISTING* listing) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  listing->by_folded.clear();
  listing->names.clear();
  listing->modified = status.st_mtim;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  listing->trusted = now.tv_sec - status.st_mtim.tv_sec > listing_settle_seconds;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    auto placed = listing->by_folded.emplace(sys_path_fold(name), name);
    if (!placed.second && name < placed.first->second) placed.first->second = name;
    listing->names.insert(std::move(name));
  }
  closedir(dir);
  return true;
}

static std::string join_folder(const std::vector<std::string>& parts) {
  if (parts.empty()) return "/";
  std::string out;
  for (const std::string& part : parts) {
    out.push_back('/');
    out += part;
  }
  return out;
}

// Finds the name on disk of component in folder (absolute). False when no
// entry matches in any case.
static bool lookup_component(const std::string& folder, const std::string& component, std::string* real) {
  struct stat status;
  SYS_PATH_CACHE& cache = path_cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    cache.listings.erase(folder);
    return false;
  }
  auto found = cache.listings.find(folder);
  if (found == cache.listings.end() || !found->second.trusted ||
      !same_time(found->second.modified, status.st_mtim)) {
    if (found == cache.listings.end()) {
      if (cache.listings.size() >= listing_limit) cache.listings.clear();
      found = cache.listings.emplace(folder, SYS_FOLDER_LISTING()).first;
    }
    if (!read_listing(folder, status, &found->second)) {
      // A folder we may enter but not list: only the exact name can be had.
      cache.listings.erase(found);
      std::string exact = folder == "/" ? "/" + component : folder + "/" + component;
      struct stat entry;
      if (lstat(exact.c_str(), &entry) != 0) return false;
      *real = component;
      return true;
    }
  }
  const SYS_FOLDER_LISTING& listing = found->second;
  if (listing.names.count(component) != 0) {
    *real = component;
    return true;
  }
  auto match = listing.by_folded.find(sys_path_fold(component));
  if (match == listing.by_folded.end()) return false;
  *real = match->second;
  return true;
}

static void split_path(const std::string& path, std::vector<std::string>* parts) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts->emplace_back(path, start, end - start);
    start = end + 1;
  }
}

static bool working_folder_parts(std::vector<std::string>* parts) {
  std::vector<char> buffer(512);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return false;
    buffer.resize(buffer.size() * 2);
  }
  split_path(buffer.data(), parts);
  return true;
}

std::string sys_path_resolve(const std::string& path) {
  if (path.empty()) return path;
  std::string given = path;
  for (char& c : given)
    if (c == '\\') c = '/';
  struct stat status;
  if (stat(given.c_str(), &status) == 0) return given;

  bool absolute = given[0] == '/';
  std::vector<std::string> base;  // absolute components of the folder reached so far
  if (!absolute && !working_folder_parts(&base)) return given;
  std::vector<std::string> components;
  split_path(given, &components);

  std::vector<std::string> out;  // components of the result, relative when given relative
  int missing_depth = 0;         // components below the last folder that exists
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (!base.empty()) base.pop_back();
      if (!out.empty() && out.back() != "..")
        out.pop_back();
      else if (!absolute)
        out.push_back("..");
      if (missing_depth > 0) --missing_depth;
      continue;
    }
    std::string real;
    if (missing_depth == 0 && lookup_component(join_folder(base), component, &real)) {
      out.push_back(real);
      base.push_back(std::move(real));
    } else {
      ++missing_depth;
      out.push_back(component);
      base.push_back(component);
    }
  }

  std::string result;
  if (absolute) result = "/";
  for (size_t i = 0; i < out.size(); ++i) {
    if (i > 0) result.push_back('/');
    result += out[i];
  }
  if (result.empty()) result.push_back('.');
  if (given.back() == '/' && result.back() != '/') result.push_back('/');
  return result;
}

std::string sys_path_resolve(const char16_t* name) { return sys_path_resolve(sys_path_to_utf8(name)); }

std::string sys_path_absolute(const std::string& path) {
  std::vector<std::string> parts;
  if (path.empty() || (path[0] != '/' && path[0] != '\\')) {
    if (!working_folder_parts(&parts)) return std::string();
  }
  std::vector<std::string> components;
  split_path(path, &components);
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(component);
  }
  return join_folder(parts);
}

void sys_path_forget_parent(const std::string& path) {
  std::string absolute = sys_path_absolute(path);
  if (absolute.empty() || absolute == "/") return;
  size_t cut = absolute.rfind('/');
  std::string folder = cut == 0 ? std::string("/") : absolute.substr(0, cut);
  SYS_PATH_CACHE& cache = path_cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.listings.erase(folder);
}

void sys_path_cache_clear() {
  SYS_PATH_CACHE& cache = path_cache();
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.listings.clear();
}
