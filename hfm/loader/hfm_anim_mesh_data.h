// HFM_ANIM_MESH_DATA: the animated mesh geometry kind (chunk type 8), a mesh
// whose vertices are stored once per key of its own key track and shown
// between two keys by interpolation (morphing). It is a geometry record and
// an HFM_BASIC_ANIM track at once: advancing the track sets the vertices
// through apply_key.
//
// HFM_ANIM_MESH_VERTEX: the rigid vertex's fields (the normal defaults to 0,
// 0, 0; position and normal are the current ones, written by apply_key),
// then key_count and the key positions and key normals, 3 f32 per key each.
// Assigning a vertex into one that already holds keys reports "Error - Too
// many verts in m2 - See Tools Department" when it holds fewer than the
// source, and its key arrays are then reallocated to the source's size.
//
// HFM_ANIM_MESH_DATA fields: those of HFM_MESH_RECORD (name, local_matrix,
// text, vertices, triangles, material_index, material, has_vertex_colours,
// group_ids), the track (key_count, current_key, fraction, key_times), then
// object_index (-1 none), key_offsets (3 f32 per key), object_matrix and
// object_offset_matrix.
//
// Payload: as the rigid one without secondary name; after the flag bytes the
// u32 key count k, k key times, k key offsets (from 2.14, else zeros), every
// vertex's k positions, every vertex's k normals; then the triangles and the
// rigid tail. k is cut to the keys whose data begins before the end of the
// file, so memory follows the file's size.
//
// apply_key interpolates when fraction > 0.0001 and a key follows (the normal
// renormalised; one of zero length stays zero), otherwise takes key c.
// current_key_offset reports "HFM_ANIM_MESH key is out of range!!" for a key
// beyond the track and then answers the last key's offset. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_basic_anim_data.h"
#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_mesh_record.h"

struct HFM_ANIM_MESH_VERTEX : HFM_RIGID_VERTEX {
  HFM_ANIM_MESH_VERTEX() { normal[1] = 0.0f; }
  HFM_ANIM_MESH_VERTEX(const HFM_ANIM_MESH_VERTEX& other) = default;
  HFM_ANIM_MESH_VERTEX& operator=(const HFM_ANIM_MESH_VERTEX& other);

  uint32_t key_count = 0;            // keys held by the two arrays
  std::vector<float> key_positions;  // key_count x 3 f32
  std::vector<float> key_normals;    // key_count x 3 f32
};

bool hfm_vertex_equal(const HFM_ANIM_MESH_VERTEX& a, const HFM_ANIM_MESH_VERTEX& b);
uint32_t hfm_vertex_hash(const HFM_ANIM_MESH_VERTEX& v);

class HFM_ANIM_MESH_DATA : public HFM_MESH_RECORD<HFM_ANIM_MESH_VERTEX>, public HFM_BASIC_ANIM {
 public:
  HFM_ANIM_MESH_DATA() = default;
  HFM_ANIM_MESH_DATA(const HFM_ANIM_MESH_DATA& other);
  HFM_ANIM_MESH_DATA& operator=(const HFM_ANIM_MESH_DATA& other);
  ~HFM_ANIM_MESH_DATA() override = default;

  bool read(INPUT_STREAM& file, float version) override;
  bool link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) override;
  void clear() override;
  void bind_animation(const HFM_ANIM_DATA& animation) override;
  bool write(OUTPUT_FILE& file) const override;

  // Sets every vertex's position and normal for current_key and fraction.
  void apply_key() override;
  // The key offset at the track's current time.
  void current_key_offset(float out[3]) const;
  // clear, then a copy of the source; the copy's track starts at key 0.
  void assign(const HFM_ANIM_MESH_DATA& source);

  int32_t object_index() const { return object_index_; }
  void set_object_index(int32_t index) { object_index_ = index; }
  const HFM_MATRIX& object_matrix() const { return object_matrix_; }
  const HFM_ANIM_MESH_VERTEX& mesh_vertex(uint32_t i) const { return vertices_[i]; }
  // Sets the track's keys: the times, and offsets (3 per key, zeros beyond).
  void set_keys(const std::vector<float>& times, const std::vector<float>& offsets);
  const std::vector<float>& key_offsets() const { return key_offsets_; }

 private:
  int32_t object_index_ = -1;        // animation object, -1 none
  std::vector<float> key_offsets_;   // key_count x 3 f32
  HFM_MATRIX object_matrix_;         // animation object's matrix
  HFM_MATRIX object_offset_matrix_;  // its parent's matrix or identity
};
