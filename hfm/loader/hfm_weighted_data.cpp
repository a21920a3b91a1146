#include "hfm/loader/hfm_weighted_data.h"

#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_mesh_tools.h"
#include "hfm/loader/hfm_payload_io.h"

HFM_WEIGHTED_VERTEX::HFM_WEIGHTED_VERTEX(const HFM_WEIGHTED_VERTEX& other)
    : HFM_RIGID_VERTEX(other),
      weight(other.weight),
      first_object(other.first_object),
      second_object(other.second_object) {}

HFM_WEIGHTED_VERTEX& HFM_WEIGHTED_VERTEX::operator=(const HFM_WEIGHTED_VERTEX& other) {
  HFM_RIGID_VERTEX::operator=(other);
  weight = other.weight;
  first_object = other.first_object;
  second_object = other.second_object;
  first_matrix = hfm_identity_matrix();
  second_matrix = hfm_identity_matrix();
  return *this;
}

bool hfm_vertex_equal(const HFM_WEIGHTED_VERTEX& a, const HFM_WEIGHTED_VERTEX& b) {
  return hfm_rigid_fields_equal(a, b) && a.weight == b.weight && a.first_object == b.first_object &&
         a.second_object == b.second_object;
}

uint32_t hfm_vertex_hash(const HFM_WEIGHTED_VERTEX& v) {
  return hfm_rigid_fields_hash(v) ^ hfm_xor_words(&v.weight, 1) ^ static_cast<uint32_t>(v.first_object) ^
         static_cast<uint32_t>(v.second_object);
}

HFM_WEIGHTED_DATA::HFM_WEIGHTED_DATA() { weighted_vertices_.reserve(8); }

HFM_WEIGHTED_DATA::HFM_WEIGHTED_DATA(const HFM_WEIGHTED_DATA& other) : HFM_WEIGHTED_DATA() { assign(other); }

HFM_WEIGHTED_DATA& HFM_WEIGHTED_DATA::operator=(const HFM_WEIGHTED_DATA& other) {
  assign(other);
  return *this;
}

void HFM_WEIGHTED_DATA::assign(const HFM_WEIGHTED_DATA& source) {
  if (this == &source) return;
  HFM_RIGID_DATA::assign(source);
  weighted_vertices_.clear();
  weighted_vertices_.reserve(source.weighted_vertices_.empty() ? 8 : source.weighted_vertices_.size());
  weighted_vertices_.insert(weighted_vertices_.end(), source.weighted_vertices_.begin(),
                            source.weighted_vertices_.end());
}

void HFM_WEIGHTED_DATA::clear() {
  HFM_RIGID_DATA::clear();
  weighted_vertices_.clear();
}

bool HFM_WEIGHTED_DATA::read(INPUT_STREAM& file, float version) {
  read_name_and_text(file, version);
  std::memset(secondary_name_, 0, sizeof secondary_name_);
  if (version < 3.09f) hfm_read_s32(file, &object_index_);
  hfm_read_transform(file, version, local_matrix_);
  HFM_PAYLOAD_COUNTS counts;
  hfm_read_counts(file, counts);
  has_vertex_colours_ = counts.has_colours;
  const uint32_t n = counts.vertices;
  HFM_WEIGHTED_VERTEX* vertices = hfm_append_defaults<HFM_WEIGHTED_VERTEX>(weighted_vertices_, n);
  hfm_append_defaults<HFM_TRIANGLE>(triangles_, counts.triangles);
  for (uint32_t i = 0; i < n; ++i) hfm_read_f32s(file, vertices[i].position, 3);
  for (uint32_t i = 0; i < n; ++i) hfm_read_f32(file, &vertices[i].weight);
  if (version >= 3.09f) {
    for (uint32_t i = 0; i < n; ++i) hfm_read_s32(file, &vertices[i].first_object);
    for (uint32_t i = 0; i < n; ++i) hfm_read_s32(file, &vertices[i].second_object);
    if (n > 0) object_index_ = vertices[0].second_object;
  } else {
    for (uint32_t i = 0; i < n; ++i) vertices[i].first_object = vertices[i].second_object = object_index_;
  }
  for (uint32_t i = 0; i < n; ++i) hfm_read_f32s(file, vertices[i].normal, 3);
  hfm_read_mesh_tail(file, version, counts, vertices, triangles_, vertex_count(), material_index_, group_ids_,
                     "weighted", name_);
  return true;
}

bool HFM_WEIGHTED_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups,
                             uint32_t group_count) {
  HFM_RIGID_DATA::link(animation, groups, group_count);
  for (HFM_WEIGHTED_VERTEX& v : weighted_vertices_)
    if (v.first_object == v.second_object && v.first_object >= 0 &&
        static_cast<uint32_t>(v.first_object) < animation.objects.count())
      v.first_object = animation.objects[static_cast<uint32_t>(v.first_object)].parent_index;
  return true;
}

void HFM_WEIGHTED_DATA::bind_animation(const HFM_ANIM_DATA& animation) {
  for (HFM_WEIGHTED_VERTEX& v : weighted_vertices_) {
    v.first_matrix = hfm_object_matrix(animation, v.first_object);
    v.second_matrix = hfm_object_matrix(animation, v.second_object);
  }
}

bool HFM_WEIGHTED_DATA::write(OUTPUT_FILE& file) const {
  hfm_write_name(file, name_, false);
  hfm_write_text(file, text_);
  hfm_write_transform(file, local_matrix_);
  hfm_write_counts(file, vertex_count(), triangle_count(), material_index_, has_vertex_colours_ != 0);
  for (const HFM_WEIGHTED_VERTEX& v : weighted_vertices_)
    for (float value : v.position) hfm_write_f32(file, value);
  for (const HFM_WEIGHTED_VERTEX& v : weighted_vertices_) hfm_write_f32(file, v.weight);
  for (const HFM_WEIGHTED_VERTEX& v : weighted_vertices_) hfm_write_s32(file, v.first_object);
  for (const HFM_WEIGHTED_VERTEX& v : weighted_vertices_) hfm_write_s32(file, v.second_object);
  for (const HFM_WEIGHTED_VERTEX& v : weighted_vertices_)
    for (float value : v.normal) hfm_write_f32(file, value);
  hfm_write_mesh_tail(file, triangles_, material_index_, has_vertex_colours_ != 0, weighted_vertices_, group_ids_);
  return true;
}

void HFM_WEIGHTED_DATA::quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels,
                                 int32_t colour_code, float uv_steps) {
  hfm_quantise_vertices(weighted_vertices_, position_steps, normal_mode, alpha_levels, colour_code, uv_steps);
}

void HFM_WEIGHTED_DATA::optimise() { hfm_optimise_mesh(weighted_vertices_, triangles_); }
