#include "hfm/loader/hfm_part_tables.h"

#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_payload_io.h"
#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/input_file.h"

std::string hfm_read_piece_name(INPUT_STREAM& file) {
  uint32_t stored = 0;
  hfm_read_u32(file, &stored);
  const uint32_t n = hfm_count_within(file, stored, 1);
  std::string name(n, '\0');
  name.resize(file.read(name.data(), n));
  const size_t zero = name.find('\0');
  if (zero != std::string::npos) name.resize(zero);
  return name;
}

bool HFM_PIECE_NODE::read(INPUT_STREAM& file, float version) {
  hfm_read_s32(file, &object_index);
  hfm_read_group_ids(file, version, group_ids);
  name = hfm_read_piece_name(file);
  text = hfm_read_counted_text(file);
  return true;
}

// A fresh array of the stored count, each entry read by read_entry.
template <class T, class READ>
static void read_array(INPUT_STREAM& file, std::vector<T>& array, uint32_t entry_bytes, READ read_entry) {
  hfm_fresh_array(file, array, entry_bytes);
  for (T& entry : array) read_entry(entry);
}

static void read_corner(INPUT_STREAM& file, HFM_PIECE_CORNER& corner) {
  for (uint32_t& word : corner.words) hfm_read_u32(file, &word);
  hfm_read_byte(file, &corner.byte);
  hfm_read_u32(file, &corner.word);
  hfm_read_f32(file, &corner.u);
  hfm_read_f32(file, &corner.v);
}

bool HFM_PIECE_FACE_GROUP::read(INPUT_STREAM& file, float) {
  hfm_read_s32(file, &material_index);
  hfm_read_u32(file, &has_uv);
  flag = hfm_read_colour_byte(file);  // 255 past the end
  hfm_read_u32(file, &value);
  read_array(file, triangles, 6, [&](HFM_TRIANGLE& t) { hfm_read_triangles(file, &t, 1); });
  read_array(file, normals, 36, [&](HFM_PIECE_NORMALS& n) { hfm_read_f32s(file, &n.corner[0][0], 9); });
  // The corners come three to an entry.
  uint32_t stored = 0;
  hfm_read_u32(file, &stored);
  const uint32_t n = hfm_count_within(file, stored, 3 * 29);
  corners = std::vector<HFM_PIECE_CORNER>();
  corners.reserve(n ? 3 * static_cast<size_t>(n) : 8);
  corners.resize(3 * static_cast<size_t>(n));
  for (HFM_PIECE_CORNER& corner : corners) read_corner(file, corner);
  read_array(file, colour_indices, 6, [&](HFM_TRIANGLE& t) { hfm_read_triangles(file, &t, 1); });
  return true;
}

void HFM_PIECE_FACE_GROUP::link(const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  if (material_index >= 0 && static_cast<uint32_t>(material_index) < group_count) material = &groups[material_index];
}

bool HFM_PIECE_NAMED_TABLES::read(INPUT_STREAM& file, float) {
  name = hfm_read_piece_name(file);
  read_array(file, first, 16, [&](HFM_PIECE_TABLE_ENTRY& e) {
    file.read(e.bytes, 12);
    hfm_read_u32(file, &e.word);
  });
  read_array(file, second, 8, [&](HFM_PIECE_PAIR_ENTRY& e) {
    hfm_read_u32(file, &e.first);
    hfm_read_u32(file, &e.second);
  });
  return true;
}
