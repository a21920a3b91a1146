// HFM_GEOMETRY_RENDERER and HFM_ALPHA_ITEM: the two interfaces every
// renderer kind of the model library implements, and the box they keep.
//
// HFM_GEOMETRY_RENDERER has no fields; each kind (rigid, bezier, flexi,
// weighted, animated mesh) owns copies of everything it draws, so the model
// file may be emptied once the renderer is created. Virtual operations, in
// this slot order:
//   release                   frees buffers, LOD mesh, glyphs, material copy;
//                             the renderer stays usable and draws nothing
//   draw (parent)             texture, material, world matrix, full detail;
//                             never touches the render-state word
//   draw_with_state (parent, word, exclude lights, LOD fraction 0..1,
//                    keep device state, no material)
//                             word | own bits; excluded lights 0-7 clear bit
//                             20 + id; keep device state skips word, texture
//                             and material
//   draw_normals (parent, word)  the normal glyphs; true without glyphs
//   update_from_animation     takes the kind's matrices from the animation
//   reset_material_animation, advance_material_animation (step) -> result,
//                             0.0 without a material copy
//   drawn_vertex_count, drawn_triangle_count  of the last successful draw
//   lod_level_count           0 without an LOD mesh
//   bounding_box              world box under the last draw's parent matrix
// Draws answer false only when the device refuses a draw; a renderer with
// nothing to draw answers true.
//
// HFM_ALPHA_ITEM fields, in order:
//   distance  f32 squared distance set by set_distance_from, 0 when made
//   renderer  the renderer it draws (not owned)
// Slots: vertex_count, set_distance_from (kind's own), draw, draw_with_state,
// distance (shared by every kind).
//
// HFM_BOUNDING_BOX fields: centre (3 f32), size (3 f32, maximum - minimum).
// Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_matrix.h"

class HFM_ANIM_DATA;

struct HFM_BOUNDING_BOX {
  float centre[3] = {0.0f, 0.0f, 0.0f};  // (maximum + minimum) * 0.5 per axis
  float size[3] = {0.0f, 0.0f, 0.0f};    // maximum - minimum per axis

  void clear();
  // Minimum and maximum over count points read every stride bytes from
  // points (x, y, z floats first); nothing for a count of 0.
  void set_from_points(const void* points, uint32_t count, uint32_t stride);
  // Widens the box (centre -/+ size / 2) by the points.
  void extend_with_points(const void* points, uint32_t count, uint32_t stride);
};

class HFM_GEOMETRY_RENDERER {
 public:
  HFM_GEOMETRY_RENDERER() = default;
  HFM_GEOMETRY_RENDERER(const HFM_GEOMETRY_RENDERER&) = delete;
  HFM_GEOMETRY_RENDERER& operator=(const HFM_GEOMETRY_RENDERER&) = delete;
  virtual ~HFM_GEOMETRY_RENDERER() = default;

  virtual void release() = 0;
  virtual bool draw(const HFM_MATRIX& parent) = 0;
  virtual bool draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights, float lod_fraction,
                               bool keep_device_state, bool no_material) = 0;
  virtual bool draw_normals(const HFM_MATRIX& parent, uint32_t state_word) = 0;
  virtual void update_from_animation(const HFM_ANIM_DATA& animation) = 0;
  virtual void reset_material_animation() = 0;
  virtual float advance_material_animation(float step) = 0;
  virtual uint16_t drawn_vertex_count() const = 0;
  virtual uint16_t drawn_triangle_count() const = 0;
  virtual uint16_t lod_level_count() const = 0;
  virtual HFM_BOUNDING_BOX bounding_box() = 0;
};

class HFM_ALPHA_ITEM {
 public:
  explicit HFM_ALPHA_ITEM(HFM_GEOMETRY_RENDERER* item_renderer) : renderer(item_renderer) {}
  HFM_ALPHA_ITEM(const HFM_ALPHA_ITEM&) = delete;
  HFM_ALPHA_ITEM& operator=(const HFM_ALPHA_ITEM&) = delete;
  virtual ~HFM_ALPHA_ITEM() = default;

  // Vertices of the renderer's main vertex buffer, 0 without one.
  virtual int32_t vertex_count() const = 0;
  // Stores the squared distance from the point to the kind's centre.
  virtual void set_distance_from(float x, float y, float z) = 0;
  virtual bool draw(const HFM_MATRIX& parent) { return renderer->draw(parent); }
  virtual bool draw_with_state(const HFM_MATRIX& parent, uint32_t state_word, bool exclude_lights,
                               float lod_fraction, bool keep_device_state, bool no_material) {
    return renderer->draw_with_state(parent, state_word, exclude_lights, lod_fraction, keep_device_state,
                                     no_material);
  }
  virtual float distance() const { return distance_value; }

  float distance_value = 0.0f;       // squared distance, 0 when made
  HFM_GEOMETRY_RENDERER* renderer;   // not owned
};

// Squared distance from (x, y, z) to the translation row of the matrix.
float hfm_squared_distance_to_translation(const HFM_MATRIX& matrix, float x, float y, float z);
