// HFM_RIGID_RENDERER: draws one rigid geometry record (chunk type 1), or the
// rigid part of a bezier record (chunk type 10, HFM_BEZIER_RENDERER), as one
// piece that follows its animation object.
//
// Fields, in order:
//   object_index      s32 animation object (update_from_animation), 0 when new
//   object_matrix     the record's object matrix, then the object's current
//                     matrix; identity when new (the local matrix is unused)
//   excluded_lights   copy of the record's group ids: ids 0-7 name lights
//   state_bits        own render-state bits (hfm_renderer_state_bits)
//   vertex_buffer     position, normal, [diffuse], [one uv set]; or none
//   index_buffer      three 16-bit indices per triangle; or none
//   lod_mesh          the display library's progressive mesh, on request;
//                     draw_with_state's fraction picks level levels x
//                     fraction rounded toward zero (1 or more: the last,
//                     below 0: the first)
//   drawn_vertices, drawn_triangles  u16, of the last successful draw
//   material          owned HFM_RENDER_MATERIAL copy, or none
//   glyphs            normal glyph buffers and material (hfm_normal_glyph.h)
//   world_box         result of bounding_box
//   local_box         box of the vertex positions in the record's space
//   last_parent       parent matrix of the last draw; identity when new
//
// World matrix of a draw: object matrix x parent as affine transforms (row
// vectors, translation in row 4), the fourth column forced to (0, 0, 0, 1).
// A buffer that cannot be made or locked leaves the renderer without it
// (and draws nothing), create answering false; nothing else changes.
// Main thread only (display device).
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/render/hfm_geometry_renderer.h"
#include "hfm/render/hfm_normal_glyph.h"

class DISPLAY_LOD_MESH;
class HFM_RENDER_MATERIAL;
class HFM_RIGID_DATA;
class INDEX_BUFFER;
class VERTEX_BUFFER;

class HFM_RIGID_RENDERER : public HFM_GEOMETRY_RENDERER {
 public:
  HFM_RIGID_RENDERER() = default;
  ~HFM_RIGID_RENDERER() override;

  // Copies what it draws from the record (releasing first). True when the
  // buffers (or the LOD mesh asked for) exist, and for a record without
  // triangles, which makes a renderer that draws nothing.
  bool create(const HFM_RIGID_DATA& record, bool build_lod, uint16_t minimum_vertices);
  // Normal glyphs of every vertex; false (with the message) beyond 5461
  // vertices, false when glyphs exist already or a buffer fails.
  bool build_normal_geometry(const HFM_RIGID_DATA& record);

  void release() override;
  bool draw(const HFM_MATRIX& parent) override;
  bool draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights, float lod_fraction,
                       bool keep_device_state, bool no_material) override;
  bool draw_normals(const HFM_MATRIX& parent, uint32_t state_word) override;
  void update_from_animation(const HFM_ANIM_DATA& animation) override;
  void reset_material_animation() override;
  float advance_material_animation(float step) override;
  uint16_t drawn_vertex_count() const override { return drawn_vertices; }
  uint16_t drawn_triangle_count() const override { return drawn_triangles; }
  uint16_t lod_level_count() const override;
  HFM_BOUNDING_BOX bounding_box() override;

  int32_t object_index = 0;
  HFM_MATRIX object_matrix;
  HFM_GROUP_SET excluded_lights;
  uint32_t state_bits = 0;
  VERTEX_BUFFER* vertex_buffer = nullptr;
  INDEX_BUFFER* index_buffer = nullptr;
  DISPLAY_LOD_MESH* lod_mesh = nullptr;
  uint16_t drawn_vertices = 0;
  uint16_t drawn_triangles = 0;
  HFM_RENDER_MATERIAL* material = nullptr;
  HFM_NORMAL_GLYPHS glyphs;
  HFM_BOUNDING_BOX world_box;
  HFM_BOUNDING_BOX local_box;
  HFM_MATRIX last_parent;

 private:
  void set_world_matrix() const;
  // The whole mesh, or LOD level `level`; counts set on success.
  bool draw_buffers(uint16_t level);
};

// The rigid part of a bezier record; nothing of its own.
class HFM_BEZIER_RENDERER : public HFM_RIGID_RENDERER {
 public:
  ~HFM_BEZIER_RENDERER() override { release(); }
  void release() override { HFM_RIGID_RENDERER::release(); }
};

class HFM_RIGID_ALPHA_ITEM : public HFM_ALPHA_ITEM {
 public:
  explicit HFM_RIGID_ALPHA_ITEM(HFM_RIGID_RENDERER* item_renderer) : HFM_ALPHA_ITEM(item_renderer) {}
  int32_t vertex_count() const override;
  // To the translation of the object matrix; reports "Error - Shouldn't be
  // in here - See Tools Department" for a negative object index.
  void set_distance_from(float x, float y, float z) override;
};
