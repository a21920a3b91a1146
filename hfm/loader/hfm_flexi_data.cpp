#include "hfm/loader/hfm_flexi_data.h"

#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_payload_io.h"

bool hfm_vertex_equal(const HFM_FLEXI_VERTEX& a, const HFM_FLEXI_VERTEX& b) {
  return hfm_rigid_fields_equal(a, b) && a.object_index == b.object_index;
}

uint32_t hfm_vertex_hash(const HFM_FLEXI_VERTEX& v) {
  return hfm_rigid_fields_hash(v) ^ static_cast<uint32_t>(v.object_index) ^ hfm_xor_words(v.object_matrix.m, 16);
}

HFM_FLEXI_DATA::HFM_FLEXI_DATA(const HFM_FLEXI_DATA& other) { assign(other); }

HFM_FLEXI_DATA& HFM_FLEXI_DATA::operator=(const HFM_FLEXI_DATA& other) {
  assign(other);
  return *this;
}

bool HFM_FLEXI_DATA::read(INPUT_STREAM& file, float version) {
  read_name_and_text(file, version);
  hfm_read_transform(file, version, local_matrix_);
  HFM_PAYLOAD_COUNTS counts;
  HFM_FLEXI_VERTEX* vertices = read_counts(file, counts);
  material_ = nullptr;
  for (uint32_t i = 0; i < counts.vertices; ++i) hfm_read_s32(file, &vertices[i].object_index);
  hfm_read_positions_normals(file, vertices, counts.vertices);
  read_tail(file, version, counts, vertices, "flexi");
  return true;
}

bool HFM_FLEXI_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  bind_animation(animation);
  material_ = hfm_resolve_material("flexi", name_, material_index_, groups, group_count);
  return true;
}

void HFM_FLEXI_DATA::bind_animation(const HFM_ANIM_DATA& animation) {
  for (HFM_FLEXI_VERTEX& v : vertices_) v.object_matrix = hfm_object_matrix(animation, v.object_index);
}

bool HFM_FLEXI_DATA::write(OUTPUT_FILE& file) const {
  hfm_write_name(file, name_, true);
  hfm_write_text(file, text_);
  hfm_write_transform(file, local_matrix_);
  write_counts(file);
  for (const HFM_FLEXI_VERTEX& v : vertices_) hfm_write_s32(file, v.object_index);
  hfm_write_positions_normals(file, vertices_.data(), vertex_count());
  write_tail(file);
  return true;
}
