#include "hfm/loader/hfm_anim_mesh_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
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

HFM_ANIM_MESH_DATA::HFM_ANIM_MESH_DATA(const HFM_ANIM_MESH_DATA& other) { assign(other); }

HFM_ANIM_MESH_DATA& HFM_ANIM_MESH_DATA::operator=(const HFM_ANIM_MESH_DATA& other) {
  assign(other);
  return *this;
}

void HFM_ANIM_MESH_DATA::clear() {
  clear_mesh();
  object_index_ = -1;
  object_matrix_ = hfm_identity_matrix();
  object_offset_matrix_ = hfm_identity_matrix();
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
  copy_mesh(source);
  object_index_ = source.object_index_;
  object_matrix_ = source.object_matrix_;
  object_offset_matrix_ = source.object_offset_matrix_;
  set_keys(std::vector<float>(source.key_times, source.key_times + source.key_count), source.key_offsets_);
}

bool HFM_ANIM_MESH_DATA::read(INPUT_STREAM& file, float version) {
  read_name_and_text(file, version);
  hfm_read_s32(file, &object_index_);
  hfm_read_transform(file, version, local_matrix_);
  HFM_PAYLOAD_COUNTS counts;
  HFM_ANIM_MESH_VERTEX* vertices = read_counts(file, counts);
  const uint32_t n = counts.vertices;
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
  read_tail(file, version, counts, vertices, "anim mesh");
  return true;
}

bool HFM_ANIM_MESH_DATA::link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups,
                              uint32_t group_count) {
  bind_animation(animation);
  material_ = hfm_resolve_material("anim mesh", name_, material_index_, groups, group_count);
  return true;
}

void HFM_ANIM_MESH_DATA::bind_animation(const HFM_ANIM_DATA& animation) {
  hfm_bind_object(animation, object_index_, object_matrix_, object_offset_matrix_);
}

void HFM_ANIM_MESH_DATA::apply_key() {
  const uint32_t k = key_count;
  if (k == 0) return;
  const float f = fraction;
  for (HFM_ANIM_MESH_VERTEX& v : vertices_) {
    // A vertex holds as many keys as the track unless changed from outside;
    // it never answers for more keys than its arrays hold.
    const size_t held = std::min<size_t>({v.key_count, v.key_positions.size() / 3, v.key_normals.size() / 3});
    if (held == 0) continue;
    const uint32_t c = current_key < held ? current_key : static_cast<uint32_t>(held - 1);
    const float* p = &v.key_positions[3 * c];
    const float* n = &v.key_normals[3 * c];
    if (f > 0.0001f && c + 1 < k && c + 1 < held) {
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
  hfm_write_name(file, name_, true);
  hfm_write_text(file, text_);
  hfm_write_s32(file, object_index_);
  hfm_write_transform(file, local_matrix_);
  write_counts(file);
  hfm_write_u32(file, key_count);
  for (uint32_t i = 0; i < key_count; ++i) hfm_write_f32(file, key_times[i]);
  for (float value : key_offsets_) hfm_write_f32(file, value);
  for (const HFM_ANIM_MESH_VERTEX& v : vertices_)
    for (float value : v.key_positions) hfm_write_f32(file, value);
  for (const HFM_ANIM_MESH_VERTEX& v : vertices_)
    for (float value : v.key_normals) hfm_write_f32(file, value);
  write_tail(file);
  return true;
}
