#include "hfm/loader/hfm_flexi_data.h"

#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_mesh_tools.h"
#include "hfm/loader/hfm_payload_io.h"

bool hfm_vertex_equal(const HFM_FLEXI_VERTEX& a, const HFM_FLEXI_VERTEX& b) {
  return hfm_rigid_fields_equal(a, b) && a.object_index == b.object_index;
}

uint32_t hfm_vertex_hash(const HFM_FLEXI_VERTEX& v) {
  return hfm_rigid_fields_hash(v) ^ static_cast<uint32_t>(v.object_index) ^ hfm_xor_words(v.object_matrix.m, 16);
}

HFM_FLEXI_DATA::HFM_FLEXI_DATA() {
  std::memset(name_, 0, sizeof name_);
  vertices_.reserve(8);
  triangles_.reserve(8);
}

HFM_FLEXI_DATA::HFM_FLEXI_DATA(const HFM_FLEXI_DATA& other) : HFM_FLEXI_DATA() { assign(other); }

HFM_FLEXI_DATA& HFM_FLEXI_DATA::operator=(const HFM_FLEXI_DATA& other) {
  assign(other);
  return *this;
}

void HFM_FLEXI_DATA::assign(const HFM_FLEXI_DATA& source) {
  if (this == &source) return;
  std::memcpy(name_, source.name_, sizeof name_);
  text_ = source.text_;
  local_matrix_ = source.local_matrix_;
  has_vertex_colours_ = source.has_vertex_colours_;
  group_ids_ = source.group_ids_;
  vertices_.clear();
  if (vertices_.capacity() < source.vertices_.size()) vertices_.reserve(source.vertices_.size());
  vertices_.insert(vertices_.end(), source.vertices_.begin(), source.vertices_.end());
  triangles_ = source.triangles_;
  material_index_ = source.material_index_;
  material_ = source.material_;
}

void HFM_FLEXI_DATA::clear() {
  std::memset(name_, 0, sizeof name_);
  local_matrix_ = hfm_identity_matrix();
  vertices_.clear();
  triangles_.clear();
  material_index_ = -1;
  material_ = nullptr;
  has_vertex_colours_ = 0;
}

bool HFM_FLEXI_DATA::read(INPUT_STREAM& file, float version) {
  std::memset(name_, 0, sizeof name_);
  hfm_read_record_name(file, version, name_);
  if (version >= 3.03f) text_ = hfm_read_counted_text(file);
  hfm_read_transform(file, version, local_matrix_);
  HFM_PAYLOAD_COUNTS counts;
  hfm_read_counts(file, counts);
  has_vertex_colours_ = counts.has_colours;
  HFM_FLEXI_VERTEX* vertices = hfm_append_defaults<HFM_FLEXI_VERTEX>(vertices_, counts.vertices);
  HFM_TRIANGLE* triangles = hfm_append_defaults<HFM_TRIANGLE>(triangles_, counts.triangles);
  material_ = nullptr;
  for (uint32_t i = 0; i < counts.vertices; ++i) hfm_read_s32(file, &vertices[i].object_index);
  hfm_read_positions_normals(file, vertices, counts.vertices);
  hfm_read_triangles(file, triangles, counts.triangles);
  hfm_read_material_index(file, version, counts.has_uv != 0, material_index_);
  hfm_read_uv_and_colours(file, version, counts.has_uv != 0, counts.has_colours != 0, vertices, counts.vertices);
  hfm_read_group_ids(file, version, group_ids_);
  hfm_repair_corners(file, triangles_.data(), triangle_count(), vertex_count(), "flexi", name_);
  return true;
}

bool HFM_FLEXI_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) {
  bind_animation(animation);
  material_ = hfm_resolve_material("flexi", name_, material_index_, groups, group_count);
  return true;
}

bool HFM_FLEXI_DATA::is_one_sided() const { return hfm_material_is_one_sided(material_); }

void HFM_FLEXI_DATA::bind_animation(const HFM_ANIM_DATA& animation) {
  for (HFM_FLEXI_VERTEX& v : vertices_) v.object_matrix = hfm_object_matrix(animation, v.object_index);
}

bool HFM_FLEXI_DATA::write(OUTPUT_FILE& file) const {
  hfm_write_name(file, name_, true);
  hfm_write_text(file, text_);
  hfm_write_transform(file, local_matrix_);
  hfm_write_counts(file, vertex_count(), triangle_count(), material_index_, has_vertex_colours_ != 0);
  for (const HFM_FLEXI_VERTEX& v : vertices_) hfm_write_s32(file, v.object_index);
  hfm_write_positions_normals(file, vertices_.data(), vertex_count());
  hfm_write_triangles(file, triangles_.data(), triangle_count());
  hfm_write_tail(file, material_index_, has_vertex_colours_ != 0, vertices_.data(), vertex_count());
  hfm_write_group_ids(file, group_ids_);
  return true;
}

void HFM_FLEXI_DATA::quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels, int32_t colour_code,
                              float uv_steps) {
  hfm_quantise_vertices(vertices_, position_steps, normal_mode, alpha_levels, colour_code, uv_steps);
}

void HFM_FLEXI_DATA::optimise() { hfm_optimise_mesh(vertices_, triangles_); }
