// HFM_RIGID_DATA: the rigid geometry kind (chunk type 1), a triangle mesh
// that moves as one piece with one animation object. The bezier and weighted
// kinds derive from it.
//
// HFM_RIGID_DATA fields: those of HFM_MESH_RECORD (name, local_matrix, text,
// vertices, triangles, material_index, material, has_vertex_colours,
// group_ids), then
//   secondary_name        1024-byte second name (from 3.01); stored only
//   object_index          s32 animation object, -1 none
//   object_matrix         the animation object's matrix (bind_animation)
//   object_offset_matrix  the matrix the object's parent pointer names, identity
//
// Payload (one record of a type-1 chunk), every field by version: name (2.13:
// u32 length and bytes; 1.9: 1024 bytes; before: none), text (3.03),
// secondary name (3.01), s32 object index, quaternion and translation (2.24),
// u16 vertex and triangle counts, has_uv byte, colour flag byte, positions,
// normals, triangles, material index (2.22 always; before only with uv),
// (u, v) pairs (v flipped below 1.9), colours (alpha from 3.02), group ids
// (3.17 count and ids; 2.11 mask byte). write produces the newest layout.
//
// Outside input: a triangle corner at or beyond the vertex count becomes 0
// (one log line per record); names are cut to their fields. Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_mesh_record.h"

class HFM_RIGID_DATA : public HFM_MESH_RECORD<HFM_RIGID_VERTEX> {
 public:
  HFM_RIGID_DATA();
  HFM_RIGID_DATA(const HFM_RIGID_DATA& other);
  HFM_RIGID_DATA& operator=(const HFM_RIGID_DATA& other);
  ~HFM_RIGID_DATA() override = default;

  bool read(INPUT_STREAM& file, float version) override;
  bool link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) override;
  void clear() override;
  void bind_animation(const HFM_ANIM_DATA& animation) override;
  bool write(OUTPUT_FILE& file) const override;

  // Copies every field of the source (clear first).
  void assign(const HFM_RIGID_DATA& source);

  using HFM_MESH_RECORD::name;
  char* secondary_name() { return secondary_name_; }
  const char* secondary_name() const { return secondary_name_; }
  int32_t object_index() const { return object_index_; }
  void set_object_index(int32_t index) { object_index_ = index; }
  const HFM_MATRIX& object_matrix() const { return object_matrix_; }
  const HFM_MATRIX& object_offset_matrix() const { return object_offset_matrix_; }

 protected:
  char secondary_name_[HFM_NAME_SIZE];  // zero-terminated
  int32_t object_index_ = -1;           // animation object, -1 none
  HFM_MATRIX object_matrix_;            // animation object's matrix
  HFM_MATRIX object_offset_matrix_;     // its parent's matrix or identity
};
