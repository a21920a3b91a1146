// HFM_ALPHA_RENDER: draws a whole model renderer, every opaque renderer
// before every translucent one. The model file stores per mesh kind how many
// records at the end of the kind's list are translucent; each of those gets
// an HFM_ALPHA_ITEM of its kind. Nothing is sorted: callers may set and read
// the items' distances, the alpha render itself draws in build order.
//
// Fields, in order:
//   opaque lists  five chunked arrays of renderer pointers (first chunk 8),
//                 kinds rigid, bezier, flexi, weighted, animated mesh
//   item lists    five chunked arrays of that kind's items; items never move
//   item_count    u32 number of items
//   items         item_count pointers to the items, rigid items first, then
//                 bezier, flexi, weighted and animated mesh; null when none
//
// A kind's translucent count above the number of its renderers makes every
// renderer of the kind translucent. The renderers belong to the model
// renderer: after its clear a new build must come before the next draw.
// Main thread only.
#pragma once

#include <cstdint>

#include "hfm/render/hfm_anim_mesh_render.h"
#include "hfm/render/hfm_flexi_render.h"
#include "hfm/render/hfm_rigid_render.h"
#include "zi_dudi/hf_include/chunked_array.h"

class HFM_MODEL_DATA;
class HFM_MODEL_RENDERER;

class HFM_ALPHA_RENDER {
 public:
  HFM_ALPHA_RENDER() = default;
  HFM_ALPHA_RENDER(const HFM_ALPHA_RENDER&) = delete;
  HFM_ALPHA_RENDER& operator=(const HFM_ALPHA_RENDER&) = delete;
  ~HFM_ALPHA_RENDER() { clear(); }

  // Divides the model renderer's five mesh pools (emptying first).
  void build(const HFM_MODEL_DATA& model, HFM_MODEL_RENDERER& renderer);
  // The opaque lists in kind order, then the items in order; false at the
  // first draw that fails.
  bool draw(const HFM_MATRIX& matrix);
  void clear();

  uint32_t item_count = 0;
  HFM_ALPHA_ITEM** items = nullptr;

  CHUNKED_ARRAY<HFM_GEOMETRY_RENDERER*> opaque[5];
  CHUNKED_ARRAY<HFM_RIGID_ALPHA_ITEM> rigid_items;
  CHUNKED_ARRAY<HFM_RIGID_ALPHA_ITEM> bezier_items;
  CHUNKED_ARRAY<HFM_FLEXI_ALPHA_ITEM> flexi_items;
  CHUNKED_ARRAY<HFM_WEIGHTED_ALPHA_ITEM> weighted_items;
  CHUNKED_ARRAY<HFM_ANIM_MESH_ALPHA_ITEM> anim_mesh_items;
};
