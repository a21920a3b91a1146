// HFM_MODEL_RENDERER: the renderers of a loaded model's geometry, one per
// record, each owning copies of what it draws, so that the HFM_FILE may be
// emptied once build has run; and the alpha render that draws them.
//
// Fields (pools), in order, each a CHUNKED_ARRAY whose first chunk holds 8
// elements and whose later chunks double; elements never move, and emptying
// keeps every chunk:
//   rigid         HFM_RIGID_RENDERER per rigid record (chunk type 1)
//   bezier        HFM_BEZIER_RENDERER per bezier record (type 10)
//   flexi         HFM_FLEXI_RENDERER per flexi record (type 2)
//   weighted      HFM_WEIGHTED_RENDERER per weighted record (type 3)
//   anim_mesh     HFM_ANIM_MESH_RENDERER per animated-mesh record (type 8)
//   curves        HFM_CURVE_RENDERER per curve (type 11), by value
//   pieces        owned HFM_PIECE_RENDERER pointers per piece (type 12)
//   alpha         HFM_ALPHA_RENDER over the first five pools
//
// The owner's calling order: build from the model data; copy the file's
// animation and animated-mesh records; update_from_animation and
// bind_anim_meshes with its copies; empty the file. At playback start
// reset_material_animations; every frame update_from_animation,
// bind_anim_meshes, advance_material_animations, then alpha.draw; clear when
// the model is dropped. A renderer whose creation failed stays in its pool
// and draws nothing. Main thread only (display device).
#pragma once

#include <cstdint>

#include "hfm/render/hfm_alpha_render.h"
#include "hfm/render/hfm_anim_mesh_render.h"
#include "hfm/render/hfm_curve_render.h"
#include "hfm/render/hfm_flexi_render.h"
#include "hfm/render/hfm_part_render.h"
#include "hfm/render/hfm_rigid_render.h"
#include "zi_dudi/hf_include/chunked_array.h"

class HFM_ANIM_DATA;
class HFM_ANIM_MESH_DATA;
class HFM_MODEL_DATA;
template <typename T>
class HFM_ARRAY;

class HFM_MODEL_RENDERER {
 public:
  HFM_MODEL_RENDERER() = default;
  HFM_MODEL_RENDERER(const HFM_MODEL_RENDERER&) = delete;
  HFM_MODEL_RENDERER& operator=(const HFM_MODEL_RENDERER&) = delete;
  ~HFM_MODEL_RENDERER() { clear(); }

  // Empties, then makes one renderer per record of every list, LOD meshes
  // and normal glyphs when asked, and builds the alpha render.
  void build(const HFM_MODEL_DATA& model, bool build_lod, bool build_normals);
  // Destroys every renderer; the chunks stay.
  void clear();
  // Hands the animation to the five mesh pools when it has objects; true.
  bool update_from_animation(const HFM_ANIM_DATA& animation);
  // Binds animated-mesh renderer i to record i; reports "Error: Animated
  // mesh lists do not match" when the counts differ. False when records end
  // first, and when renderers end before the records.
  bool bind_anim_meshes(const HFM_ARRAY<HFM_ANIM_MESH_DATA>& records);
  void reset_material_animations();
  void advance_material_animations(float step);
  // The mesh renderers of pools 1 to 5 in pool order.
  template <class VISIT>
  void for_each_mesh_renderer(VISIT&& visit) {
    rigid.for_each([&](HFM_RIGID_RENDERER& r) { visit(static_cast<HFM_GEOMETRY_RENDERER&>(r)); });
    bezier.for_each([&](HFM_BEZIER_RENDERER& r) { visit(static_cast<HFM_GEOMETRY_RENDERER&>(r)); });
    flexi.for_each([&](HFM_FLEXI_RENDERER& r) { visit(static_cast<HFM_GEOMETRY_RENDERER&>(r)); });
    weighted.for_each([&](HFM_WEIGHTED_RENDERER& r) { visit(static_cast<HFM_GEOMETRY_RENDERER&>(r)); });
    anim_mesh.for_each([&](HFM_ANIM_MESH_RENDERER& r) { visit(static_cast<HFM_GEOMETRY_RENDERER&>(r)); });
  }

  CHUNKED_ARRAY<HFM_RIGID_RENDERER> rigid;
  CHUNKED_ARRAY<HFM_BEZIER_RENDERER> bezier;
  CHUNKED_ARRAY<HFM_FLEXI_RENDERER> flexi;
  CHUNKED_ARRAY<HFM_WEIGHTED_RENDERER> weighted;
  CHUNKED_ARRAY<HFM_ANIM_MESH_RENDERER> anim_mesh;
  CHUNKED_ARRAY<HFM_CURVE_RENDERER> curves;
  CHUNKED_ARRAY<HFM_PIECE_RENDERER*> pieces;
  HFM_ALPHA_RENDER alpha;
};
