// HFM_FLEXI_RENDERER and HFM_WEIGHTED_RENDERER: draw one flexi (chunk type 2)
// or weighted (chunk type 3) geometry record, skinned on the processor.
//
// Both keep working copies of the record's vertices with the matrices they
// follow, taken from the animation by update_from_animation, and every draw
// skins them (hfm_skinning.h) into the vertex buffer through a discarding
// lock; the caller's matrix becomes the device's world matrix unchanged.
//   flexi     a vertex follows object_index (negative: unbound, never
//             written by a draw); p·M, n·R
//   weighted  a vertex blends first_matrix and second_matrix by its weight
//             (bound when first_object >= 0); the vertex buffer carries the
//             weight, written by create only
// Fields after those of HFM_MESH_RENDERER:
//   vertices  the working vertices; after an LOD build in the LOD order, so
//             working vertex i is the vertex drawn at position i
// Glyphs are placed at every draw_normals from the skinned vertices (the
// weighted kind by second_matrix alone), bound vertices in consecutive slots.
// The box is the skinned positions' (an unbound vertex counts as the first
// bound one); it does not use the caller's matrix. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "hfm/loader/hfm_flexi_data.h"
#include "hfm/loader/hfm_weighted_data.h"
#include "hfm/render/hfm_mesh_render.h"
#include "zi_dudi/display/display_lod.h"

template <class VERTEX>
class HFM_SKINNED_RENDERER : public HFM_MESH_RENDERER {
 public:
  ~HFM_SKINNED_RENDERER() override = default;

  void release() override;
  bool draw(const HFM_MATRIX& parent) override;
  bool draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights, float lod_fraction,
                       bool keep_device_state, bool no_material) override;
  bool draw_normals(const HFM_MATRIX& parent, uint32_t state_word) override;
  void update_from_animation(const HFM_ANIM_DATA& animation) override;
  HFM_BOUNDING_BOX bounding_box() override;
  void update_bounding_box();
  // The LOD builder's hand-back (hfm_render_lod.h): the LOD buffers, then
  // the working vertices put in the builder's order.
  // Its arguments are those of DISPLAY_LOD_BUILDER, result the renderer.
  static bool receive_lod_mesh(const LOD_VERTEX_SOURCE& source, const uint32_t* input_index, uint16_t vertex_count,
                               const uint16_t* indices, uint32_t index_count, uint32_t triangle_count,
                               const uint32_t* level_starts, uint16_t level_count, void* result, bool flag_a,
                               bool flag_b);

  std::vector<VERTEX> vertices;

 protected:
  bool create_from(const HFM_GEOMETRY_DATA& record, const HFM_GROUP_SET& group_ids, const std::vector<VERTEX>& source,
                   bool build_lod, uint16_t min_vertices);
  bool build_glyphs_from(const HFM_GEOMETRY_DATA& record, HFM_GLYPH_KIND kind);

 private:
  bool skin_and_draw(uint32_t level);
};

class HFM_FLEXI_RENDERER : public HFM_SKINNED_RENDERER<HFM_FLEXI_VERTEX> {
 public:
  ~HFM_FLEXI_RENDERER() override { release(); }
  // True when the buffers draw will use exist, and for a record without
  // triangles (a renderer that draws nothing).
  bool create(const HFM_FLEXI_DATA& record, bool build_lod, uint16_t min_vertices);
  // Normal glyphs; false with "Error - There are too many verticies in the
  // normal geometry (max 1365).\nNo normal geometries will be
  // generated.\n\n" beyond 5461 vertices, false when they exist already.
  bool build_normal_geometry(const HFM_FLEXI_DATA& record);
};

class HFM_WEIGHTED_RENDERER : public HFM_SKINNED_RENDERER<HFM_WEIGHTED_VERTEX> {
 public:
  ~HFM_WEIGHTED_RENDERER() override { release(); }
  bool create(const HFM_WEIGHTED_DATA& record, bool build_lod, uint16_t min_vertices);
  // As the flexi one; the message ends after "generated.".
  bool build_normal_geometry(const HFM_WEIGHTED_DATA& record);
};

// The items' centres: the first working vertex's object_matrix (flexi) or
// second_matrix (weighted) translation, with "Error - Shouldn't be in here"
// (flexi) or "Error - Shouldn't be in here - See Tools department"
// (weighted) reported when that vertex is unbound. A renderer without
// vertices has distance 0.
class HFM_FLEXI_ALPHA_ITEM : public HFM_ALPHA_ITEM {
 public:
  explicit HFM_FLEXI_ALPHA_ITEM(HFM_FLEXI_RENDERER* item_renderer) : HFM_ALPHA_ITEM(item_renderer) {}
  int32_t vertex_count() const override;
  void set_distance_from(float x, float y, float z) override;
};

class HFM_WEIGHTED_ALPHA_ITEM : public HFM_ALPHA_ITEM {
 public:
  explicit HFM_WEIGHTED_ALPHA_ITEM(HFM_WEIGHTED_RENDERER* item_renderer) : HFM_ALPHA_ITEM(item_renderer) {}
  int32_t vertex_count() const override;
  void set_distance_from(float x, float y, float z) override;
};
