// HFM_FLEXI_RENDERER and HFM_WEIGHTED_RENDERER: the skinned mesh kinds
// (chunk types 2 and 3), with their alpha items. Placeholder shells that
// draw nothing, so that the model renderer can hold their pools; the
// skinning renderers replace them in this file.
#pragma once

#include <cstdint>

#include "hfm/render/hfm_geometry_renderer.h"

class HFM_FLEXI_DATA;
class HFM_WEIGHTED_DATA;

class HFM_FLEXI_RENDERER : public HFM_GEOMETRY_RENDERER {
 public:
  bool create(const HFM_FLEXI_DATA&, bool, uint16_t) { return true; }
  bool build_normal_geometry(const HFM_FLEXI_DATA&) { return false; }
  void release() override {}
  bool draw(const HFM_MATRIX&) override { return true; }
  bool draw_with_state(const HFM_MATRIX&, uint32_t, bool, float, bool, bool) override { return true; }
  bool draw_normals(const HFM_MATRIX&, uint32_t) override { return true; }
  void update_from_animation(const HFM_ANIM_DATA&) override {}
  void reset_material_animation() override {}
  float advance_material_animation(float) override { return 0.0f; }
  uint16_t drawn_vertex_count() const override { return 0; }
  uint16_t drawn_triangle_count() const override { return 0; }
  uint16_t lod_level_count() const override { return 0; }
  HFM_BOUNDING_BOX bounding_box() override { return {}; }
};

class HFM_WEIGHTED_RENDERER : public HFM_FLEXI_RENDERER {
 public:
  bool create(const HFM_WEIGHTED_DATA&, bool, uint16_t) { return true; }
  bool build_normal_geometry(const HFM_WEIGHTED_DATA&) { return false; }
};

class HFM_FLEXI_ALPHA_ITEM : public HFM_ALPHA_ITEM {
 public:
  explicit HFM_FLEXI_ALPHA_ITEM(HFM_GEOMETRY_RENDERER* item_renderer) : HFM_ALPHA_ITEM(item_renderer) {}
  int32_t vertex_count() const override { return 0; }
  void set_distance_from(float, float, float) override {}
};

class HFM_WEIGHTED_ALPHA_ITEM : public HFM_FLEXI_ALPHA_ITEM {
 public:
  using HFM_FLEXI_ALPHA_ITEM::HFM_FLEXI_ALPHA_ITEM;
};
