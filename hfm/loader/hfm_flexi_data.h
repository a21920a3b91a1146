// HFM_FLEXI_DATA: the flexi geometry kind (chunk type 2), a mesh whose every
// vertex follows its own animation object with full weight, so that one mesh
// bends between several objects.
//
// HFM_FLEXI_VERTEX: the rigid vertex's fields, then
//   object_index   s32 animation object the vertex follows, -1 none
//   object_matrix  that object's matrix (bind_animation), identity when none
// Two flexi vertices are equal for the optimiser when their rigid fields and
// object indices are; the matrix does not count.
//
// HFM_FLEXI_DATA fields, in order: name (1024 bytes), local_matrix, text,
// vertices, triangles, material_index (-1 none), material (link),
// has_vertex_colours, group_ids. There is no record-wide object index and no
// secondary name.
//
// Payload: as the rigid one without secondary name and object index, with n
// s32 object indices after the two flag bytes and before the positions.
// write produces the newest layout (the name stored with its zero).
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_mesh_record.h"

struct HFM_FLEXI_VERTEX : HFM_RIGID_VERTEX {
  int32_t object_index = -1;  // animation object followed
  HFM_MATRIX object_matrix;   // that object's matrix
};

bool hfm_vertex_equal(const HFM_FLEXI_VERTEX& a, const HFM_FLEXI_VERTEX& b);
uint32_t hfm_vertex_hash(const HFM_FLEXI_VERTEX& v);

class HFM_FLEXI_DATA : public HFM_MESH_RECORD<HFM_FLEXI_VERTEX> {
 public:
  HFM_FLEXI_DATA() = default;
  HFM_FLEXI_DATA(const HFM_FLEXI_DATA& other);
  HFM_FLEXI_DATA& operator=(const HFM_FLEXI_DATA& other);
  ~HFM_FLEXI_DATA() override = default;

  bool read(INPUT_STREAM& file, float version) override;
  bool link(const HFM_ANIM_DATA& animation, const HFM_MATERIAL_GROUP* groups, uint32_t group_count) override;
  void clear() override { clear_mesh(); }
  void bind_animation(const HFM_ANIM_DATA& animation) override;
  bool write(OUTPUT_FILE& file) const override;

  // Copies every field of the source, the vertices' matrices included.
  void assign(const HFM_FLEXI_DATA& source) {
    if (this != &source) copy_mesh(source);
  }

  const HFM_FLEXI_VERTEX& flexi_vertex(uint32_t i) const { return vertices_[i]; }
};
