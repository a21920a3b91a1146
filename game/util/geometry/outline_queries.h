// Read-only questions on outline rings (outline_ring.h): inside tests, where a
// segment or ray first meets the outline, nearest edges and points, how the
// perimeter divides along a line, a label point, and how two rings relate.
//
// The battle map and its areas ask most of them; path-finding, soldiers, unit
// actions, the battle AI, the render core and sound ask some. Each takes a ring
// by any of its vertices, walks its edges (or all pairs of edges for two rings)
// from there, changes nothing and allocates nothing. A null ring has no edges:
// the tests answer false, the searches find nothing.
//
// Inside tests use crossing parity: an edge (v, w) flips the answer when it
// spans the point's y half-open (v.y <= y < w.y or w.y <= y < v.y) and the point
// lies strictly left of the edge at that y. So a point on a left or bottom
// edge can count as inside and one on a right or top edge as outside.
// Ties between equally good edges or points keep the first met.
#pragma once

#include "game/util/geometry/axis_box.h"
#include "game/util/geometry/line_segment.h"
#include "game/util/geometry/outline_ring.h"
#include "game/util/geometry/point_types.h"

// The bounding box of the vertex positions; false (box cleared) for no ring.
bool outline_bounds(const OUTLINE_EDGE* ring, AXIS_BOX_2D& out);
// Crossing parity.
bool outline_contains_point(const OUTLINE_EDGE* ring, const POINT_2D& point);
// Crossing parity against the ring moved by distance * offset (not built).
bool outline_offset_contains_point(const OUTLINE_EDGE* ring, const POINT_2D& point, float distance);
// Any edge crosses the segment, end points included.
bool outline_crosses_segment(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment);
// The crossing of the segment with the edges nearest its start, and its
// squared distance from the start; false (outs untouched) when none.
bool outline_nearest_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, POINT_2D& out,
                              float& out_distance_sq);
// The start vertex (with next_vertex, its next) of the edge the segment
// crosses first; with no crossing the given vertex (or its next).
const OUTLINE_EDGE* outline_first_crossed_edge(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment,
                                               bool next_vertex);
inline OUTLINE_EDGE* outline_first_crossed_edge(OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment,
                                                bool next_vertex) {
  return const_cast<OUTLINE_EDGE*>(
      outline_first_crossed_edge(static_cast<const OUTLINE_EDGE*>(ring), segment, next_vertex));
}
// Nearest / farthest crossing of the ray from the segment's start through its
// end with the edges; false (outs untouched) when the ray meets none.
bool outline_nearest_line_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, POINT_2D& out,
                                   float& out_distance_sq);
bool outline_farthest_line_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, POINT_2D& out,
                                    float& out_distance_sq);
// The nearest crossing moved back toward the segment's start by distance;
// (0, 0) when the segment meets no edge.
POINT_2D outline_exit_point(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, float distance);
// The start vertex of the edge nearest the point (null for no ring).
const OUTLINE_EDGE* outline_nearest_edge(const OUTLINE_EDGE* ring, const POINT_2D& point);
inline OUTLINE_EDGE* outline_nearest_edge(OUTLINE_EDGE* ring, const POINT_2D& point) {
  return const_cast<OUTLINE_EDGE*>(outline_nearest_edge(static_cast<const OUTLINE_EDGE*>(ring), point));
}
// The nearest point on the nearest edge moved by distance along that edge's
// stored normal; returns the edge's start vertex (null, out untouched, for no
// ring).
const OUTLINE_EDGE* outline_nearest_edge_offset_point(const OUTLINE_EDGE* ring, const POINT_2D& point,
                                                      float distance, POINT_2D& out);
// The nearest point on the edges (out untouched for no ring); returns out.
POINT_2D& outline_nearest_point(const OUTLINE_EDGE* ring, const POINT_2D& point, POINT_2D& out);
// The same, answering its squared distance (0 for no ring).
float outline_nearest_point_sq(const OUTLINE_EDGE* ring, const POINT_2D& point, POINT_2D& out);
// Less of the perimeter lies on the left of the segment's line than on its
// right (left: (v - start) . (-d.y, d.x) >= 0, d = end - start).
bool outline_perimeter_mostly_right(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment);
// A point for a label or an icon: the length-weighted mean of the vertices
// when it is inside, else the vertex nearest it; returns out.
POINT_2D& outline_label_point(const OUTLINE_EDGE* ring, POINT_2D& out);

// A vertex of either lies inside the other, or two edges intersect.
bool outline_overlaps(const OUTLINE_EDGE* a, const OUTLINE_EDGE* b);
// Every vertex of a is inside b and no stored edge of a (position to position
// + length * direction) crosses an edge of b, end points included.
bool outline_inside_outline(const OUTLINE_EDGE* a, const OUTLINE_EDGE* b);
// The smallest squared distance between an edge of a and an edge of b (0 when
// they cross; 0 when either ring is missing).
float outline_distance_sq(const OUTLINE_EDGE* a, const OUTLINE_EDGE* b);
