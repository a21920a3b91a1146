// PACK_WRITER: writes pack archives (".pak") in the layout the engine mounts.
//
// The program itself never writes packs; this is the content tool's side
// (make_pack, the sample game's packs, the tests and the fuzz corpus). A pack
// is, all numbers little-endian:
//   "PAK", version '0' or '1', N (u32, name-block units), C (u32, entries),
//   A (u32, alignment, version '1' only; version '0' means A = 1),
//   the name block (C zero-terminated UTF-16 names, N units in all),
//   C end offsets (u32), then the entry data; entry 0 starts at the first
//   A-aligned offset after the offset table, entry i at the first aligned
//   offset at or after the end of entry i - 1. Gaps are zero bytes.
// With a key other than 0 the index (N, C, A, every name unit, every end
// offset) is XOR-ed with successive RANDOM_GENERATOR outputs seeded with the
// key; three outputs are drawn for the header in both versions (version '0'
// draws and discards the third). The data is never scrambled.
//
// Names are stored normalised as lookups expect them: ASCII letters in upper
// case, '/' turned into '\'. A name must be 1 to 255 units long (the engine
// never looks a longer name up in a pack). Two entries may carry the same
// name (the engine then reads the later one); make_pack refuses that case.
// The whole pack must fit 32-bit offsets (4 GB - 1 bytes).
//
// Fields:
//   version     - '0' or '1'
//   alignment   - bytes, a power of two (1 for version '0'); 1 to 2^31
//   key         - 16-bit scrambling key, 0 = plain index
//   entries     - names, sizes and where each entry's bytes come from, in pack order
//   error_text  - why the last failed call failed (empty after success)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PACK_WRITER {
 public:
  // Longest name the engine looks up in a pack, in 16-bit units.
  static constexpr size_t NAME_LENGTH_MAXIMUM = 255;

  PACK_WRITER() = default;

  // Version '0' or '1' and the alignment (power of two; must be 1 for '0').
  bool set_format(char version, uint32_t alignment);
  void set_key(uint16_t value) { key = value; }

  // Adds an entry from bytes in memory (copied).
  bool add_bytes(const char16_t* name, const void* data, size_t size);
  // Adds an entry whose bytes are read from a file on disk when the pack is
  // written; its size is taken now and checked again then.
  bool add_file(const char16_t* name, const char* source_path);

  // True when an entry already carries the normalised form of name.
  bool contains(const char16_t* name) const;
  size_t entry_count() const { return entries.size(); }

  // The whole pack as bytes.
  bool build(std::vector<uint8_t>& out) const;
  // Writes the pack to path through a temporary file beside it, renamed over
  // path only when everything was written; a failure leaves path untouched.
  bool write(const char* path) const;

  const std::string& error() const { return error_text; }

  // The stored form of a name (upper-case ASCII, '\' separators).
  static std::u16string normalise_name(const char16_t* name);

 private:
  struct ENTRY {
    std::u16string name;       // normalised, 1..255 units
    std::vector<uint8_t> data; // the bytes, for entries added from memory
    std::string source_path;   // file read at write time (empty for memory entries)
    uint64_t size;             // bytes of the entry
  };
  template <class SINK>
  bool emit(SINK& sink) const;
  bool check_name(const char16_t* name, std::u16string& normalised);
  bool fail(const std::string& text) const;

  char version = '1';               // '0' or '1'
  uint32_t alignment = 1;           // power of two
  uint16_t key = 0;                 // 0 = plain index
  std::vector<ENTRY> entries;       // in pack order
  mutable std::string error_text;   // reason of the last failure
};
