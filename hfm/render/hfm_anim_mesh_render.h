// HFM_ANIM_MESH_RENDERER: draws one animated mesh record (chunk type 8), a
// mesh whose vertices morph between the keys of its own track and which
// hangs on one animation object. Nothing is transformed on the processor:
// update_mesh copies the record's current vertices into the vertex buffer,
// and a draw hands the device node_matrix x the caller's matrix (affine,
// fourth column (0, 0, 0, 1)) as the world matrix.
//
// Fields after those of HFM_MESH_RENDERER, in order:
//   object          s32 animation object the mesh hangs on, negative none
//   node_matrix     that object's current matrix (the record's at create)
//   key_offset      3 f32, the record's current key offset
//   lod_vertex_map  with an LOD mesh: the record vertex shown at each
//                   position of the LOD vertex buffer
//   mesh            the record last given to update_mesh (not owned; the
//                   owner keeps it alive while it draws), none at first
//   parent_matrix   the matrix of the last draw (identity at first)
// update_mesh with a record of another vertex count writes the vertices
// both have (with an LOD mesh it reports "Error - invalid mesh given to
// render" first). Glyphs are placed from the record at create and at every
// update_mesh, vertex k in slots 4k to 4k + 3. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_anim_mesh_data.h"
#include "hfm/render/hfm_mesh_render.h"
#include "zi_dudi/display/display_lod.h"

class HFM_ANIM_MESH_RENDERER : public HFM_MESH_RENDERER {
 public:
  ~HFM_ANIM_MESH_RENDERER() override { release(); }

  // True when the buffers draw uses exist, and for a record without
  // triangles (a renderer that draws nothing).
  bool create(const HFM_ANIM_MESH_DATA& record, bool build_lod, uint16_t min_vertices);
  // Takes the record's current vertices and key offset.
  void update_mesh(const HFM_ANIM_MESH_DATA& record);
  // Normal glyphs from the record's stored vertices; false with the message
  // beyond 5461 vertices, false when they exist already.
  bool build_normal_geometry(const HFM_ANIM_MESH_DATA& record);
  // The LOD builder's hand-back (DISPLAY_LOD_BUILDER, result the renderer).
  static bool receive_lod_mesh(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index, uint16_t vertex_count,
                               const uint16_t* indices, uint32_t index_count, uint32_t triangle_count,
                               const uint32_t* level_starts, uint16_t level_count, void* result, bool flag_a,
                               bool flag_b);
  void update_bounding_box();

  void release() override;
  bool draw(const HFM_MATRIX& parent) override;
  bool draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights, float lod_fraction,
                       bool keep_device_state, bool no_material) override;
  bool draw_normals(const HFM_MATRIX& parent, uint32_t state_word) override;
  void update_from_animation(const HFM_ANIM_DATA& animation) override;
  HFM_BOUNDING_BOX bounding_box() override;

  int32_t object = -1;
  HFM_MATRIX node_matrix;
  float key_offset[3] = {0.0f, 0.0f, 0.0f};
  std::vector<uint32_t> lod_vertex_map;
  const HFM_ANIM_MESH_DATA* mesh = nullptr;
  HFM_MATRIX parent_matrix;

 private:
  // The record vertex shown at position i (through the LOD map), or null.
  const HFM_RIGID_VERTEX* shown_vertex(const HFM_ANIM_MESH_DATA& record, uint32_t i) const;
  void write_vertices(const HFM_ANIM_MESH_DATA& record);
  void place_glyphs(const HFM_ANIM_MESH_DATA& record);
};

// Centre: node_matrix's translation plus key_offset; "Error - Shouldn't be
// in here - See Tools Department" reported for a mesh on no object.
class HFM_ANIM_MESH_ALPHA_ITEM : public HFM_ALPHA_ITEM {
 public:
  explicit HFM_ANIM_MESH_ALPHA_ITEM(HFM_ANIM_MESH_RENDERER* item_renderer) : HFM_ALPHA_ITEM(item_renderer) {}
  int32_t vertex_count() const override;
  void set_distance_from(float x, float y, float z) override;
};
