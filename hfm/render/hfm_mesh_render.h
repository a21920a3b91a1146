// HFM_MESH_RENDERER: what the flexi, weighted and animated-mesh renderers
// share: the fields they hold in common and the steps of create and draw
// that are the same for the three kinds. Each kind adds its own vertices
// and matrices (hfm_flexi_render.h, hfm_anim_mesh_render.h).
//
// Fields, in order:
//   excluded_lights      copy of the record's group ids: ids 0-7 name lights
//                        a draw may switch off
//   has_colours          the record's vertices carry colours
//   state_bits           own render-state bits (hfm_renderer_state_bits)
//   vertex_buffer        position [+ one blend weight], normal, [diffuse],
//                        [one uv set]; none without triangles or when it
//                        could not be made
//   index_buffer         three 16-bit indices per triangle, or none
//   lod                  the progressive mesh handed back by the display
//                        library's builder (hfm_render_lod.h), levels 0 = none
//   drawn_vertices, drawn_triangles  u16, of the last successful draw
//   glyphs               normal glyph buffers, sizes and material
//                        (hfm_normal_glyph.h)
//   material             owned HFM_RENDER_MATERIAL copy, or none
//   box                  the last bounding box asked for
//
// LOD levels: a fraction f draws level L = levels x f truncated; f of 1 or
// more draws the last level and f below 0 the first, so no draw reads past
// the level starts. A buffer that cannot be made or locked leaves the
// renderer without it: create answers false, a draw answers false and
// keeps its counts; nothing else changes. Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/render/hfm_geometry_renderer.h"
#include "hfm/render/hfm_normal_glyph.h"
#include "hfm/render/hfm_render_lod.h"

class HFM_MATERIAL_GROUP;
class HFM_RENDER_MATERIAL;
class INDEX_BUFFER;
class VERTEX_BUFFER;
struct VERTEX_LOCK;

class HFM_MESH_RENDERER : public HFM_GEOMETRY_RENDERER {
 public:
  HFM_MESH_RENDERER() = default;
  ~HFM_MESH_RENDERER() override;

  void reset_material_animation() override;
  float advance_material_animation(float step) override;
  uint16_t drawn_vertex_count() const override { return drawn_vertices; }
  uint16_t drawn_triangle_count() const override { return drawn_triangles; }
  uint16_t lod_level_count() const override { return lod.lod_levels; }

  // Vertices of the main vertex buffer, 0 without one (the alpha items' count).
  int32_t main_vertex_count() const;
  // Whether vertices carry texture coordinates: the copy has a frame.
  bool has_uv() const;

  HFM_GROUP_SET excluded_lights;
  bool has_colours = false;
  uint32_t state_bits = 0;
  VERTEX_BUFFER* vertex_buffer = nullptr;
  INDEX_BUFFER* index_buffer = nullptr;
  HFM_RENDER_LOD lod;
  uint16_t drawn_vertices = 0;
  uint16_t drawn_triangles = 0;
  HFM_NORMAL_GLYPHS glyphs;
  HFM_RENDER_MATERIAL* material = nullptr;
  HFM_BOUNDING_BOX box;

 protected:
  // Destroys the buffers, the LOD mesh, the glyphs and the material copy.
  void release_resources();
  // Create steps shared by every kind: colours flag, excluded lights,
  // material copy, state bits.
  void begin_create(const HFM_GEOMETRY_DATA& record, const HFM_GROUP_SET& group_ids);
  // The index buffer from the record's triangles, then the vertex buffer of
  // count vertices in the kind's layout, created and locked (discarding);
  // null, with no buffer kept, when either cannot be made. The caller writes
  // the vertices (hfm_write_mesh_vertex) and unlocks.
  VERTEX_LOCK* make_locked_buffers(const HFM_GEOMETRY_DATA& record, uint32_t count, bool blend_weight);
  // Locks the vertices a draw at the level rewrites: all of vertex_buffer
  // without LOD, else the first n - level of the LOD buffer (n the main
  // buffer's count); null when the lock fails.
  VERTEX_LOCK* lock_draw_vertices(uint32_t level);
  void unlock_draw_vertices();
  // Texture, material and the state word unless keep_device_state.
  void apply_state(uint32_t state_word, bool exclude_lights, bool keep_device_state, bool no_material) const;
  // Draws level 0 or the LOD level (drawing the whole index buffer without
  // an LOD mesh) and sets the counts on success.
  bool draw_level(uint32_t level);
  // The glyphs' device state: word | own bits, no texture on stage 0, the
  // glyph material, the world matrix.
  void apply_glyph_state(const HFM_MATRIX& world, uint32_t state_word);
};

// The world matrix handed to the device.
void hfm_set_world_matrix(const HFM_MATRIX& matrix);
