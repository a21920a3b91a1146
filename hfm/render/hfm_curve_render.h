// HFM_CURVE_RENDERER: one curve record (chunk type 11) as a red line strip.
// The curve is sampled at t = step, 2 step, ... (step 0.0001 added up in
// f32) while t < 1; a sample is kept when the unit tangent has turned from
// the last kept one by more than the angle (dot below cos angle, strictly),
// or when the chord from the last kept point leaves that tangent by more
// than the angle. Both ends are always kept. No library operation draws the
// strip: a caller draws vertex_buffer as a line strip with the material.
//
// Fields, in order:
//   vertex_buffer  positions only, primitive line strip; none for a curve of
//                  fewer than 2 control points or when the buffer cannot be
//                  made or locked
//   material       diffuse (1, 0, 0, 1), ambient, specular, emissive
//                  (1, 0, 0, 0), power 0
//   box            owned box of the kept points, none with no buffer
// Main thread only (display device).
#pragma once

#include <cstdint>

#include "hfm/render/hfm_geometry_renderer.h"
#include "zi_dudi/display/display_lighting.h"

class HFM_CURVE_DATA;
class VERTEX_BUFFER;

class HFM_CURVE_RENDERER {
 public:
  HFM_CURVE_RENDERER();
  HFM_CURVE_RENDERER(const HFM_CURVE_RENDERER&) = delete;
  HFM_CURVE_RENDERER& operator=(const HFM_CURVE_RENDERER&) = delete;
  ~HFM_CURVE_RENDERER() { release(); }

  // angle in radians (the model renderer passes 0.006).
  void create(const HFM_CURVE_DATA& curve, const float& angle);
  // Writes the kept points; false when the buffer cannot be locked.
  bool fill(const HFM_CURVE_DATA& curve, const float& angle);
  // Whether parameter b turns away from the last kept parameter a.
  bool keep_sample(const HFM_CURVE_DATA& curve, const float& angle, float a, float b) const;
  void release();

  VERTEX_BUFFER* vertex_buffer = nullptr;
  MATERIAL material;
  HFM_BOUNDING_BOX* box = nullptr;
};
