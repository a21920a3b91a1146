#include "tools/pack/pack_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/sys/sys_path.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr uint64_t OFFSET_MAXIMUM = 0xFFFFFFFFull;  // end offsets are u32
constexpr size_t COPY_CHUNK = 64 * 1024;            // bytes per read when copying a source file

uint64_t align_up(uint64_t offset, uint32_t alignment) {
  return (offset + alignment - 1) & ~static_cast<uint64_t>(alignment - 1);
}

bool is_power_of_two(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

// Collects the pack in memory.
struct MEMORY_SINK {
  std::vector<uint8_t>& out;
  bool put(const void* bytes, size_t count) {
    const uint8_t* first = static_cast<const uint8_t*>(bytes);
    out.insert(out.end(), first, first + count);
    return true;
  }
};

// Streams the pack into an open file.
struct FILE_SINK {
  FILE* file;
  bool put(const void* bytes, size_t count) { return count == 0 || std::fwrite(bytes, 1, count, file) == count; }
};

template <class SINK>
bool put_u32(SINK& sink, uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return sink.put(bytes, 4);
}

template <class SINK>
bool put_zeros(SINK& sink, uint64_t count) {
  static const uint8_t zeros[256] = {};
  while (count > 0) {
    size_t step = count < sizeof(zeros) ? static_cast<size_t>(count) : sizeof(zeros);
    if (!sink.put(zeros, step)) return false;
    count -= step;
  }
  return true;
}

}  // namespace

std::u16string PACK_WRITER::normalise_name(const char16_t* name) {
  std::u16string key;
  for (const char16_t* unit = name; *unit; ++unit) {
    char16_t c = *unit;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c == u'/') c = u'\\';
    key += c;
  }
  return key;
}

bool PACK_WRITER::fail(const std::string& text) const {
  error_text = text;
  return false;
}

bool PACK_WRITER::set_format(char new_version, uint32_t new_alignment) {
  if (new_version != '0' && new_version != '1') return fail("version must be 0 or 1");
  if (!is_power_of_two(new_alignment)) return fail("alignment must be a power of two");
  if (new_version == '0' && new_alignment != 1) return fail("a version 0 pack has no alignment (1)");
  version = new_version;
  alignment = new_alignment;
  error_text.clear();
  return true;
}

bool PACK_WRITER::check_name(const char16_t* name, std::u16string& normalised) {
  if (!name || !*name) return fail("empty entry name");
  normalised = normalise_name(name);
  if (normalised.size() > NAME_LENGTH_MAXIMUM) {
    return fail("entry name longer than 255 units: " + sys_utf16_to_utf8(normalised.data(), normalised.size()));
  }
  return true;
}

bool PACK_WRITER::add_bytes(const char16_t* name, const void* data, size_t size) {
  ENTRY entry;
  if (!check_name(name, entry.name)) return false;
  if (size > OFFSET_MAXIMUM) {
    return fail("entry larger than 4 GB: " + sys_utf16_to_utf8(entry.name.data(), entry.name.size()));
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (size) entry.data.assign(bytes, bytes + size);
  entry.size = size;
  entries.push_back(std::move(entry));
  error_text.clear();
  return true;
}

bool PACK_WRITER::add_file(const char16_t* name, const char* source_path) {
  ENTRY entry;
  if (!check_name(name, entry.name)) return false;
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(source_path, error);
  if (error) return fail(std::string("cannot read the size of ") + source_path);
  if (size > OFFSET_MAXIMUM) return fail(std::string("file larger than 4 GB: ") + source_path);
  entry.source_path = source_path;
  entry.size = size;
  entries.push_back(std::move(entry));
  error_text.clear();
  return true;
}

bool PACK_WRITER::contains(const char16_t* name) const {
  std::u16string key = normalise_name(name);
  for (const ENTRY& entry : entries) {
    if (entry.name == key) return true;
  }
  return false;
}

template <class SINK>
bool PACK_WRITER::emit(SINK& sink) const {
  const uint64_t header_size = (version == '0') ? 12 : 16;
  uint64_t units = 0;
  for (const ENTRY& entry : entries) units += entry.name.size() + 1;
  const uint64_t count = entries.size();
  const uint64_t index_end = header_size + 2 * units + 4 * count;
  if (index_end > OFFSET_MAXIMUM) return fail("the index does not fit 32-bit offsets");

  // Entry ranges first: every end offset is in the index, before the data.
  std::vector<uint32_t> ends(entries.size());
  uint64_t position = index_end;
  for (size_t i = 0; i < entries.size(); ++i) {
    uint64_t end = align_up(position, alignment) + entries[i].size;
    if (end > OFFSET_MAXIMUM) return fail("the pack does not fit 32-bit offsets (4 GB)");
    ends[i] = static_cast<uint32_t>(end);
    position = end;
  }

  RANDOM_GENERATOR scramble;
  scramble.seed(key);
  auto mask = [&]() -> uint32_t { return key ? static_cast<uint32_t>(scramble.next()) : 0u; };

  const uint8_t magic[4] = {'P', 'A', 'K', static_cast<uint8_t>(version)};
  if (!sink.put(magic, 4)) return fail("write failed");
  bool ok = put_u32(sink, static_cast<uint32_t>(units) ^ mask());
  ok = ok && put_u32(sink, static_cast<uint32_t>(count) ^ mask());
  // The third header output is drawn in both versions; version '0' has no
  // alignment field and drops it, as the reader does.
  uint32_t alignment_mask = mask();
  if (ok && version == '1') ok = put_u32(sink, alignment ^ alignment_mask);
  for (const ENTRY& entry : entries) {
    for (size_t i = 0; ok && i <= entry.name.size(); ++i) {
      uint16_t unit = (i < entry.name.size()) ? entry.name[i] : 0;
      unit = static_cast<uint16_t>(unit ^ mask());
      const uint8_t bytes[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
      ok = sink.put(bytes, 2);
    }
  }
  for (size_t i = 0; ok && i < ends.size(); ++i) ok = put_u32(sink, ends[i] ^ mask());
  if (!ok) return fail("write failed");

  position = index_end;
  std::vector<uint8_t> chunk;
  for (size_t i = 0; i < entries.size(); ++i) {
    const ENTRY& entry = entries[i];
    uint64_t start = align_up(position, alignment);
    if (!put_zeros(sink, start - position)) return fail("write failed");
    if (entry.source_path.empty()) {
      if (!sink.put(entry.data.data(), entry.data.size())) return fail("write failed");
    } else {
      FILE* source = std::fopen(entry.source_path.c_str(), "rb");
      if (!source) return fail("cannot open " + entry.source_path);
      chunk.resize(COPY_CHUNK);
      uint64_t left = entry.size;
      bool copied = true;
      while (copied && left > 0) {
        size_t want = left < COPY_CHUNK ? static_cast<size_t>(left) : COPY_CHUNK;
        size_t got = std::fread(chunk.data(), 1, want, source);
        copied = got == want && sink.put(chunk.data(), got);
        left -= got;
      }
      // A file that changed size since it was added would break the index.
      bool same_size = copied && std::fgetc(source) == EOF && !std::ferror(source);
      std::fclose(source);
      if (!copied || !same_size) return fail("file changed or could not be read: " + entry.source_path);
    }
    position = ends[i];
  }
  error_text.clear();
  return true;
}

bool PACK_WRITER::build(std::vector<uint8_t>& out) const {
  out.clear();
  MEMORY_SINK sink{out};
  if (emit(sink)) return true;
  out.clear();
  return false;
}

bool PACK_WRITER::write(const char* path) const {
  // A temporary beside the target (same file system, so the rename is a
  // replace), created exclusively so that two writers never share one.
  std::string temporary;
  FILE* file = nullptr;
  for (int attempt = 0; attempt < 1000 && !file; ++attempt) {
    temporary = std::string(path) + ".tmp" + std::to_string(attempt);
    file = std::fopen(temporary.c_str(), "wbx");
  }
  if (!file) return fail(std::string("cannot create a temporary file beside ") + path);
  FILE_SINK sink{file};
  bool ok = emit(sink);
  bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  bool closed = std::fclose(file) == 0;
  if (ok && !(flushed && closed)) ok = fail(std::string("write failed: ") + temporary);
  if (ok && std::rename(temporary.c_str(), path) != 0) ok = fail(std::string("cannot rename onto ") + path);
  if (!ok) std::remove(temporary.c_str());
  return ok;
}
