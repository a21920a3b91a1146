// PACK_FILE: a mounted pack archive (".pak"), and the mount list that every
// INPUT_FILE::open searches before the disk.
//
// Layout (little-endian, unsigned): "PAK", version '0' or '1', N (u32, units
// of the name block), C (u32, entries), A (u32, alignment, version '1' only;
// 1 for version '0'), the name block (C zero-terminated UTF-16 names, N units),
// C end offsets (u32), then the data. Entry 0 starts at align(end of the
// offset table), entry i at align(end of entry i - 1). With a key other than 0
// the index (N, C, A, each name unit, each end offset) is XOR-ed with
// successive RANDOM_GENERATOR outputs seeded with the key (15-bit values;
// three outputs for the header in both versions). The key is the mounting
// code's constant; it hides nothing and guards nothing.
//
// A pack is outside input and is checked whole before it is mounted: the
// magic; N and C against the file size (in 64-bit arithmetic, before any
// allocation); A non-zero and a power of two; every one of the C names ending
// inside the name block; every entry start <= end <= file size (which also
// keeps the end offsets in order; an empty entry reads nothing and may lie
// past the end). A pack failing any check is refused, and so is a disk path
// that is a folder, a FIFO or a device (before it is opened). Each refusal of
// a file that exists is logged once per path and reason: "Pack refused:
// <path> (<the check that failed>)". A missing pack is not logged.
//
// Names are stored as lookups use them: ASCII letters upper case, '\' as the
// separator, compared exactly; a name asked for is normalised the same way
// ('a'-'z' upper, '/' to '\', nothing else: runs of separators stay). A key
// of more than 255 units is never looked up in packs (disk only).
//
// PACK_FILE fields after its INPUT_FILE part (the pack file itself, opened
// with a 2048-byte window and kept open while mounted), in order:
//   open_entry_count  entries of this pack open through INPUT_FILEs now
//   name_table        hash table of the names: slot count and slots
//   name_block        the N name units read from the file, owned (tracked)
//   name_block_units  N
//   mount_link        previous and next pack in the mount list
// Main thread only, like every INPUT_FILE.
#pragma once

#include <cstdint>

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/hf_include/hf_list.h"

// One name of a pack: where its entry lies in the pack file.
struct PACK_NAME_SLOT {
  const char16_t* name = nullptr;  // into the pack's name block; null empty, PACK_NAME_REMOVED removed
  uint32_t entry_start = 0;        // entry's first byte in the pack file
  uint32_t entry_end = 0;          // one past its last byte
  uint32_t hash = 0;               // pack_hash_name of the name: probes compare it before the text
};

// Marks a slot whose name was removed: probes pass over it.
inline const char16_t* const PACK_NAME_REMOVED = reinterpret_cast<const char16_t*>(~static_cast<uintptr_t>(0));

// Open-addressed table of a pack's names, probed linearly from hash mod
// slot count. Mounting sizes it at 2C slots, so it is at most half full.
class PACK_NAME_TABLE {
 public:
  PACK_NAME_TABLE() = default;
  PACK_NAME_TABLE(const PACK_NAME_TABLE&) = delete;
  PACK_NAME_TABLE& operator=(const PACK_NAME_TABLE&) = delete;
  ~PACK_NAME_TABLE();

  // Replaces the table by slot_count empty slots; false (table unchanged)
  // when the slots cannot be allocated.
  bool reset(uint32_t new_slot_count);
  // Inserts or replaces a name's range: an equal name gets the new range (a
  // name given twice keeps its later entry), else the first empty slot met, or
  // the first removed one when the name is not further on. A full table grows
  // to 2n + 1 slots first. false only when it cannot grow.
  bool insert(const char16_t* slot_name, uint32_t entry_start, uint32_t entry_end);
  // The same with the name's hash already known.
  bool insert_hashed(const char16_t* slot_name, uint32_t name_hash, uint32_t entry_start, uint32_t entry_end);
  // The slot holding a normalised key, or null.
  const PACK_NAME_SLOT* find(const char16_t* key, uint32_t key_hash) const;

  uint32_t slot_count = 0;          // slots in the table
  PACK_NAME_SLOT* slots = nullptr;  // slot_count slots (tracked array)
};

class PACK_FILE : public INPUT_FILE {
 public:
  // Closed file, empty table of 31 slots, no name block, not linked.
  PACK_FILE();
  // Frees the name block and the table, then the INPUT_FILE part closes the file.
  ~PACK_FILE() override;

  uint32_t open_entry_count = 0;              // entries open through INPUT_FILEs
  PACK_NAME_TABLE name_table;                 // names -> entry ranges
  char16_t* name_block = nullptr;             // N units from the file (tracked)
  uint32_t name_block_units = 0;              // N
  HF_LIST_LINK<PACK_FILE> mount_link;         // neighbours in the mount list
};

// Mounts the pack at path (16-bit name, disk or inside a mounted pack) at the
// end of the list. key is the mounting code's 16-bit index key, 0 for a
// plain index. Null (list unchanged) when the file is missing (not logged)
// or is refused by a check above (logged).
PACK_FILE* pack_mount(const char16_t* path, uint16_t key);
// Unmounts and frees a mounted pack; false (nothing done) while it has open
// entries, or when pack is null or not mounted.
bool pack_unmount(PACK_FILE* pack);
// True when a mounted pack holds the name.
bool pack_contains(const char16_t* name);
// The lookup of INPUT_FILE::open: the first pack in mount order that holds
// the name, and the entry's range in it.
bool pack_lookup(const char16_t* name, PACK_FILE** pack, uint32_t* entry_start, uint32_t* entry_end);

// Lookup key of a name: 'a'-'z' upper case, '/' to '\', at most 255 units.
// Writes the key and its terminator into key (room for 256 units) and returns
// its length, or -1 when the name is longer than 255 units.
constexpr int PACK_KEY_LENGTH_MAXIMUM = 255;
int pack_normalise_name(const char16_t* name, char16_t* key);
// Hash of a key for the name tables: a mix of every unit and the length, so
// that names differing in one unit spread over the table. It lives in memory
// only: nothing stored or sent depends on its values.
uint32_t pack_hash_name(const char16_t* key);
// The same for a key of known length (units before the terminator).
uint32_t pack_hash_key(const char16_t* key, int length);

// The mount list, first to last, for inspection.
PACK_FILE* pack_first_mounted();
PACK_FILE* pack_next_mounted(const PACK_FILE* pack);
uint32_t pack_mounted_count();
