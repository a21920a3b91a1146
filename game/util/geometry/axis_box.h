// AXIS_BOX_2D: the axis-aligned box of the map plane.
//
// Settlements, the battle map and its areas, units, soldiers, path-finding,
// the battle AI and vegetation keep their plane bounds in it. The field order
// (left, top, right, bottom, y growing upward) is fixed: callers read the four
// values by position. Nothing enforces min <= max; the tests assume it.
// All arithmetic is 32-bit float, comparisons exact; touching counts as
// meeting for both contains and overlaps.
//
// Corners: 0 = (min_x, max_y), 1 = (max_x, max_y), 2 = (min_x, min_y),
// 3 = (max_x, min_y); any other index names the centre.
//
// Fields, in order:
//   min_x  float, left edge
//   max_y  float, top edge
//   max_x  float, right edge
//   min_y  float, bottom edge
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"

struct LINE_SEGMENT_2D;

// True when v lies between a and b inclusive, whichever is the larger.
inline bool in_range(float v, float a, float b) { return a <= b ? (a <= v && v <= b) : (b <= v && v <= a); }

struct AXIS_BOX_2D {
  float min_x = 0.0f;  // left edge
  float max_y = 0.0f;  // top edge
  float max_x = 0.0f;  // right edge
  float min_y = 0.0f;  // bottom edge

  // This box becomes the square {x - r, y + r, x + r, y - r}; returns it.
  AXIS_BOX_2D& construct_around(const POINT_2D& point, float r);
  // This box becomes the bounds of the segment's two end points; returns it.
  AXIS_BOX_2D& from_segment(const LINE_SEGMENT_2D& segment);

  // Edges count as inside.
  bool contains(const POINT_2D& point) const;
  // Overlap on both axes; boxes sharing only an edge or a corner overlap.
  bool overlaps(const AXIS_BOX_2D& box) const;
  // True when the segment crosses the top, bottom, left or right edge (tested
  // in that order). A segment wholly inside crosses nothing.
  bool segment_crosses_edge(const LINE_SEGMENT_2D& segment) const;
  // out = the union of the two boxes' extents; returns out (which may be this).
  AXIS_BOX_2D& unite(const AXIS_BOX_2D& box, AXIS_BOX_2D& out) const;
  // Corner 0..3, any other index the centre; returns out.
  POINT_2D& corner(int32_t index, POINT_2D& out) const;
  // Every edge moves outward by d; a negative d shrinks.
  void grow(float d);
  // The box folded into the determinism checksum from 0, each value by its
  // 32-bit pattern: mix2(0, min_x, max_y), then mix2 of that with (max_x, min_y).
  uint32_t checksum() const;
  void clear() { min_x = max_y = max_x = min_y = 0.0f; }
};
