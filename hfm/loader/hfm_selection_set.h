// HFM_SELECTION_SET: a named list of pairs of 32-bit values the exporter keeps
// with the rigid geometry (from version 2.21, after a type-1 chunk's rigid
// records). The library reads and copies the sets and gives them no meaning.
//
// Fields, in order:
//   name     1024-byte zero-filled block holding the set's name
//   entries  pairs (first, second) in file order; capacity 8 when new, a copy
//            takes the source's count (8 when empty)
//
// Payload: u32 name length L, L bytes of name (cut to 1023, the position
// ending after the stored bytes), u16 entry count m, m pairs of u32. The
// layout has not changed since the sets appeared, so read takes no version.
// An entry the file no longer holds is (-1, -1).
#pragma once

#include <cstdint>
#include <vector>

class INPUT_STREAM;

struct HFM_SELECTION_ENTRY {
  uint32_t first = 0xFFFFFFFF;   // first value
  uint32_t second = 0xFFFFFFFF;  // second value
};

class HFM_SELECTION_SET {
 public:
  HFM_SELECTION_SET();
  HFM_SELECTION_SET(const HFM_SELECTION_SET& other);
  HFM_SELECTION_SET& operator=(const HFM_SELECTION_SET& other);
  ~HFM_SELECTION_SET() = default;

  // Reads one payload, appending its entries; always true.
  bool read(INPUT_STREAM& file);

  char name[1024];                           // zero-filled, name at the start
  std::vector<HFM_SELECTION_ENTRY> entries;  // file order
};
