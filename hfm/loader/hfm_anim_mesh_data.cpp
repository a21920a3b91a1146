#include "hfm/loader/hfm_anim_mesh_data.h"

#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_mesh_tools.h"
#include "hfm/loader/hfm_payload_io.h"
#include "zi_dudi/core/core_memory.h"

HFM_ANIM_MESH_VERTEX& HFM_ANIM_MESH_VERTEX::operator=(const HFM_ANIM_MESH_VERTEX& other) {
  if (this == &other) return *this;
  if (key_count != 0)
    hfm_report_error(key_count >= other.key_count, "Error - Too many verts in m2 - See Tools Department", true);
  HFM_RIGID_VERTEX::operator=(other);
  key_count = other.key_count;
  key_positions = other.key_positions;  // reallocated when smaller
  key_normals = other.key_normals;
  return *this;
}

bool hfm_vertex_equal(const HFM_ANIM_MESH_VERTEX& a, const HFM_ANIM_MESH_VERTEX& b) {
  return hfm_rigid_fields_equal(a, b) && a.key_count == b.key_count && a.key_positions == b.key_positions &&
         a.key_normals == b.key_normals;
}

uint32_t hfm_vertex_hash(const HFM_ANIM_MESH_VERTEX& v) {
  return hfm_rigid_fields_hash(v) ^ v.key_count ^
         hfm_xor_words(v.key_positions.data(), static_cast<uint32_t>(v.key_positions.size())) ^
         hfm_xor_words(v.key_normals.data(), static_cast<uint32_t>(v.key_normals.size()));
}

HFM_ANIM_MESH_DATA::HFM_ANIM_MESH_DATA() {
  std::memset(name_, 0, sizeof name_);
  vertices_.reserve(8);
  triangles_.reserve(8);
}

HFM_ANIM_MESH_DATA::HFM_ANIM_MESH_DATA(const HFM_ANIM_MESH_DATA& other) : HFM_ANIM_MESH_DATA() { assign(other); }

HFM_ANIM_MESH_DATA& HFM_ANIM_MESH_DATA::operator=(const HFM_ANIM_MESH_DATA& other) {
  assign(other);
  return *this;
}

void HFM_ANIM_MESH_DATA::clear() {
  std::memset(name_, 0, sizeof name_);
  object_index_ = -1;
  local_matrix_ = hfm_identity_matrix();
  object_matrix_ = hfm_identity_matrix();
  object_offset_matrix_ = hfm_identity_matrix();
  material_index_ = -1;
  material_ = nullptr;
  has_vertex_colours_ = 0;
  vertices_.clear();
  triangles_.clear();
  key_offsets_.clear();
  free_keys();
}

void HFM_ANIM_MESH_DATA::set_keys(const std::vector<float>& times, const std::vector<float>& offsets) {
  free_keys();
  key_count = static_cast<uint32_t>(times.size());
  if (key_count) {
    key_times = HF_NEW_ARRAY(float, key_count);
    std::memcpy(key_times, times.data(), 4 * key_count);
  }
  key_offsets_.assign(3 * static_cast<size_t>(key_count), 0.0f);
  for (size_t i = 0; i < offsets.size() && i < key_offsets_.size(); ++i) key_offsets_[i] = offsets[i];
}

void HFM_ANIM_MESH_DATA::assign(const HFM_ANIM_MESH_DATA& source) {
  if (this == &source) return;
  clear();
  std::memcpy(name_, source.name_, sizeof name_);
  text_ = source.text_;
  object_index_ = source.object_index_;
  local_matrix_ = source.local_matrix_;
  object_matrix_ = source.object_matrix_;
  object_offset_matrix_ = source.object_offset_matrix_;
  HFM_ANIM_MESH_VERTEX* vertices = hfm_append_defaults<HFM_ANIM_MESH_VERTEX>(vertices_, source.vertex_count());
  for (uint32_t i = 0; i < source.vertex_count(); ++i) vertices[i] = source.vertices_[i];
  triangles_ = source.triangles_;
  set_keys(std::vector<float>(source.key_times, source.key_times + source.key_count), source.key_offsets_);
  material_index_ = source.material_index_;
  has_vertex_colours_ = source.has_vertex_colours_;
  group_ids_ = source.group_ids_;
  material_ = source.material_;
}

bool HFM_ANIM_MESH_DATA::read(INPUT_STREAM& file, float version) {
  std::memset(name_, 0, sizeof name_);
  hfm_read_record_name(file, version, name_);
  if (version >= 3.03f) text_ = hfm_read_counted_text(file);
  hfm_read_s32(file, &object_index_);
  hfm_read_transform(file, version, local_matrix_);
  HFM_PAYLOAD_COUNTS counts;
  hfm_read_counts(file, counts);
  has_vertex_colours_ = counts.has_colours;
  const uint32_t n = counts.vertices;
  HFM_ANIM_MESH_VERTEX* vertices = hfm_append_defaults<HFM_ANIM_MESH_VERTEX>(vertices_, n);
  HFM_TRIANGLE* triangles = hfm_append_defaults<HFM_TRIANGLE>(triangles_, counts.triangles);
  material_ = nullptr;

  // One key takes its time, its offset and a position and normal per vertex.
  uint32_t stored_keys = 0;
  hfm_read_u32(file, &stored_keys);
  const bool has_offsets = version >= 2.14f;
  const uint32_t key_bytes = 4 + (has_offsets ? 12 : 0) + 24 * n;
  free_keys();
  key_count = hfm_count_within(file, stored_keys, key_bytes);
  const uint32_t k = key_count;
  if (k) {
    key_times = HF_NEW_ARRAY(float, k);
    std::memset(key_times, 0, 4 * static_cast<size_t>(k));
    hfm_read_f32s(file, key_times, k);
  }
  key_offsets_.assign(3 * static_cast<size_t>(k), 0.0f);
  if (has_offsets) hfm_read_f32s(file, key_offsets_.data(), 3 * k);
  for (uint32_t i = 0; i < n; ++i) {
    vertices[i].key_count = k;
    vertices[i].key_positions.assign(3 * static_cast<size_t>(k), 0.0f);
    hfm_read_f32s(file, vertices[i].key_positions.data(), 3 * k);
  }
  for (uint32_t i = 0; i < n; ++i) {
    vertices[i].key_normals.assign(3 * static_cast<size_t>(k), 0.0f);
    hfm_read_f32s(file, vertices[i].key_normals.data(), 3 * k);
  }
  hfm_read_triangles(file, triangles, counts.triangles);
  hfm_read_material_index(file, version, counts.has_uv != 0, material_index_);
  hfm_read_uv_and_colours(file, version, counts.has_uv != 0, counts.has_colours != 0, vertices, n);
  hfm_read_group_ids(file, version, group_ids_);
  hfm_repair_corners(file, triangles_.data(), triangle_count(), vertex_count(), "anim mesh", name_);
  return true;
}

bool HFM_ANIM_MESH_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups,
                              uint32_t group_count) {
  bind_animation(animation);
  material_ = hfm_resolve_material("anim mesh", name_, material_index_, groups, group_count);
  return true;
}

bool HFM_ANIM_MESH_DATA::is_one_sided() const { return hfm_material_is_one_sided(material_); }

void HFM_ANIM_MESH_DATA::bind_animation(const HFM_ANIM_DATA& animation) {
  hfm_bind_object(animation, object_index_, object_matrix_, object_offset_matrix_);
}

void HFM_ANIM_MESH_DATA::apply_key() {
  const uint32_t k = key_count;
  if (k == 0) return;
  const float f = fraction;
  for (HFM_ANIM_MESH_VERTEX& v : vertices_) {
    if (v.key_count == 0) continue;
    // A vertex holds as many keys as the track unless changed from outside.
    const uint32_t c = current_key < v.key_count ? current_key : v.key_count - 1;
    const float* p = &v.key_positions[3 * c];
    const float* n = &v.key_normals[3 * c];
    if (f > 0.0001f && c + 1 < k && c + 1 < v.key_count) {
      float m[3];
      for (int a = 0; a < 3; ++a) {
        v.position[a] = p[a] + f * (p[3 + a] - p[a]);
        m[a] = n[a] + f * (n[3 + a] - n[a]);
      }
      const float length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
      for (int a = 0; a < 3; ++a) v.normal[a] = length > 0.0f ? m[a] / length : 0.0f;
    } else {
      for (int a = 0; a < 3; ++a) {
        v.position[a] = p[a];
        v.normal[a] = n[a];
      }
    }
  }
}

void HFM_ANIM_MESH_DATA::current_key_offset(float out[3]) const {
  const uint32_t k = key_count;
  hfm_report_error(current_key < k || (current_key == 0 && k == 0), "HFM_ANIM_MESH key is out of range!!", true);
  out[0] = out[1] = out[2] = 0.0f;
  if (k == 0 || key_offsets_.size() < 3 * static_cast<size_t>(k)) return;
  const uint32_t c = current_key < k ? current_key : k - 1;  // the last key after the report
  const float* v = &key_offsets_[3 * c];
  for (int a = 0; a < 3; ++a) out[a] = v[a];
  if (c < k - 1 && k > 1)
    for (int a = 0; a < 3; ++a) out[a] += fraction * (v[3 + a] - v[a]);
}

bool HFM_ANIM_MESH_DATA::write(OUTPUT_FILE& file) const {
  const uint32_t n = vertex_count();
  hfm_write_name(file, name_, true);
  hfm_write_text(file, text_);
  hfm_write_s32(file, object_index_);
  hfm_write_transform(file, local_matrix_);
  hfm_write_counts(file, n, triangle_count(), material_index_, has_vertex_colours_ != 0);
  hfm_write_u32(file, key_count);
  for (uint32_t i = 0; i < key_count; ++i) hfm_write_f32(file, key_times[i]);
  for (float value : key_offsets_) hfm_write_f32(file, value);
  for (const HFM_ANIM_MESH_VERTEX& v : vertices_)
    for (float value : v.key_positions) hfm_write_f32(file, value);
  for (const HFM_ANIM_MESH_VERTEX& v : vertices_)
    for (float value : v.key_normals) hfm_write_f32(file, value);
  hfm_write_triangles(file, triangles_.data(), triangle_count());
  hfm_write_tail(file, material_index_, has_vertex_colours_ != 0, vertices_.data(), n);
  hfm_write_group_ids(file, group_ids_);
  return true;
}

void HFM_ANIM_MESH_DATA::quantise(float position_steps, int32_t normal_mode, int32_t alpha_levels,
                                  int32_t colour_code, float uv_steps) {
  hfm_quantise_vertices(vertices_, position_steps, normal_mode, alpha_levels, colour_code, uv_steps);
}

void HFM_ANIM_MESH_DATA::optimise() { hfm_optimise_mesh(vertices_, triangles_); }
