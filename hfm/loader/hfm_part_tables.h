// The records a model piece is built from: its node (animation object, group
// ids, name, text), its face groups (a material and triangles indexing the
// piece's position and colour tables, with per-corner normals and texture
// coordinates), and named tables that are stored and copied only.
//
// HFM_PIECE_NODE fields, in order: object_index (s32, -1 when new),
// group_ids, name (8-bit, kept zero-terminated whatever the file stores),
// text.
// HFM_PIECE_FACE_GROUP fields, in order: material_index (negative none),
// has_uv (non-zero: the corners' u, v are used), flag (byte, 255 when the
// file ends there), value, triangles (u16 triples into the piece's
// positions), normals (three corner normals per triangle), corners (three
// HFM_PIECE_CORNER per triangle), colour_indices (u16 triples into the
// piece's colours), positions and colours (the piece's tables, set by the
// piece), material (resolved by link).
// HFM_PIECE_CORNER: four u32, a byte and a u32 stored and copied only, then
// u and v.
// HFM_PIECE_NAMED_TABLES fields: name, entries of 12 bytes and a u32,
// entries of two u32, and two trailing words no payload fills.
//
// Payloads (version v as for the geometry records):
//   node: s32 object index; group ids (mask byte from 2.11, count and ids
//     from 3.17); u32 length and name bytes; counted text.
//   face group: s32 material index, u32 has_uv, flag byte, u32 value, then
//     four arrays, each a u32 count and its entries: triangles (6 bytes),
//     normals (36), corners (3 x 29), colour indices (6).
//   named tables: u32 length and name bytes; u32 count and 16-byte entries;
//     u32 count and 8-byte entries.
// Every u32 count is cut to the entries that begin before the end of the
// file. Reading a record again replaces what it held. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class HFM_MATERIAL_GROUP;

struct HFM_PIECE_POSITION {
  float xyz[3] = {0.0f, 0.0f, 0.0f};
};

struct HFM_PIECE_COLOUR {
  uint8_t bytes[4] = {0, 0, 0, 0};  // file order
};

class HFM_PIECE_NODE {
 public:
  bool read(INPUT_STREAM& file, float version);

  int32_t object_index = -1;  // animation object
  HFM_GROUP_SET group_ids;    // group membership
  std::string name;           // 8-bit name
  UNISTRING text;             // exporter's text
};

struct HFM_PIECE_CORNER {
  uint32_t words[4] = {0, 0, 0, 0};  // stored only
  uint8_t byte = 0;                  // stored only
  uint32_t word = 0;                 // stored only
  float u = 0.0f;                    // texture coordinates
  float v = 0.0f;
};

struct HFM_PIECE_NORMALS {
  float corner[3][3] = {};  // one normal per corner
};

class HFM_PIECE_FACE_GROUP {
 public:
  bool read(INPUT_STREAM& file, float version);
  // Resolves material when the index names a group; otherwise it stays.
  void link(const HFM_MATERIAL_GROUP* groups, uint32_t group_count);

  int32_t material_index = -1;                       // negative: none
  uint32_t has_uv = 0;                               // corners' u, v used
  uint8_t flag = 0;                                  // stored only
  uint32_t value = 0;                                // stored only
  std::vector<HFM_TRIANGLE> triangles;               // into positions
  std::vector<HFM_PIECE_NORMALS> normals;            // per triangle
  std::vector<HFM_PIECE_CORNER> corners;             // three per triangle
  std::vector<HFM_TRIANGLE> colour_indices;          // into colours
  const std::vector<HFM_PIECE_POSITION>* positions = nullptr;  // the piece's working positions
  const std::vector<HFM_PIECE_COLOUR>* colours = nullptr;      // the piece's colours
  const HFM_MATERIAL_GROUP* material = nullptr;      // resolved by link
};

struct HFM_PIECE_TABLE_ENTRY {
  uint8_t bytes[12] = {};  // stored only
  uint32_t word = 0;       // stored only
};

struct HFM_PIECE_PAIR_ENTRY {
  uint32_t first = 0;   // stored only
  uint32_t second = 0;  // stored only
};

class HFM_PIECE_NAMED_TABLES {
 public:
  bool read(INPUT_STREAM& file, float version);

  std::string name;                           // 8-bit name
  std::vector<HFM_PIECE_TABLE_ENTRY> first;   // 16-byte entries
  std::vector<HFM_PIECE_PAIR_ENTRY> second;   // 8-byte entries
  uint32_t trailing[2] = {0, 0};              // no payload fills them
};

// A u32 count cut to the records of at least min_bytes that begin before the
// end, then a fresh array of that many default records (capacity the count,
// 8 for none).
template <class T>
void hfm_fresh_array(INPUT_STREAM& file, std::vector<T>& array, uint32_t min_bytes) {
  uint32_t stored = 0;
  hfm_read_u32(file, &stored);
  const uint32_t n = hfm_count_within(file, stored, min_bytes);
  array = std::vector<T>();
  array.reserve(n ? n : 8);
  array.resize(n);
}

// The name of a piece record: u32 length L and L bytes, kept up to the first
// zero; the position ends after the stored bytes.
std::string hfm_read_piece_name(INPUT_STREAM& file);
