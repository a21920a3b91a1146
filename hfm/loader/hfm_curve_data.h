// HFM_CURVE_DATA and HFM_CURVE_SEGMENT: the curves of a model file (chunk
// type 11), chains of Bezier segments of degree 0 to 3 sharing end points.
//
// HFM_CURVE_DATA fields, in order:
//   name            1024 bytes, zero-terminated (longer names are cut)
//   text            exporter text
//   index           -1; not read from the file, kept and copied
//   control_points  all control points of all segments (HFM_ARRAY)
//   segments        the segments in order (HFM_ARRAY)
// HFM_CURVE_SEGMENT fields, in order: points (the first of its degree + 1
// control points, inside the owning curve's control_points), degree.
//
// Curve payload: u32 name length and the name; a counted text; u32 point
// count P and P points (3 x f32); u32 segment count S and S u32 degrees.
// Segment i starts at the sum of the degrees before it. A curve keeps only
// the segments of degree 0 to 3 whose points lie inside its control points;
// without segments it answers its first control point (or the origin) and a
// zero tangent.
//
// The binomial coefficients of degrees 0 to 3 are one table shared by every
// live curve: the first curve made builds it, the last one destroyed frees
// it. Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_array.h"
#include "platform/gfx/gfx_types.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;

struct HFM_CURVE_SEGMENT {
  // The Bezier point at t in 0 to 1; (0, 0, 0) for a negative degree.
  GFX_VECTOR evaluate(float t) const;
  // The derivative at t divided by the degree; (0, 0, 0) for degree 0 or less.
  GFX_VECTOR tangent(float t) const;

  const GFX_VECTOR* points = nullptr;
  int32_t degree = 0;
};

class HFM_CURVE_DATA {
 public:
  HFM_CURVE_DATA();
  HFM_CURVE_DATA(const HFM_CURVE_DATA& other);
  HFM_CURVE_DATA& operator=(const HFM_CURVE_DATA&) = delete;
  ~HFM_CURVE_DATA();

  // Reads one curve (the layout does not change with the version).
  bool read(INPUT_STREAM& stream, float version);
  // The point and the direction at t in 0 to 1 over the whole curve.
  GFX_VECTOR point_at(float t) const;
  GFX_VECTOR tangent_at(float t) const;

  char name[1024] = {};
  UNISTRING text;
  int32_t index = -1;
  HFM_ARRAY<GFX_VECTOR> control_points;
  HFM_ARRAY<HFM_CURVE_SEGMENT> segments;

 private:
  // The segment holding t and the parameter within it; null without segments.
  const HFM_CURVE_SEGMENT* segment_at(float t, float* local) const;
};

// The shared table: row n (0 to 3) holds C(n, 0) to C(n, n); null while no
// curve lives.
const float* hfm_binomial_table();
