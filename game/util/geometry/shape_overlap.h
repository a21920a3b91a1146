// The overlap tests of the bounding shapes: one on the ground plane (x-z),
// one in space. Both dispatch on the pair of kinds (shape.h) through an
// 8 x 8 table of test functions and answer 1 when the shapes do not meet and
// 2 when they meet. A shape of kind 6 (SHAPE_UNBOUNDED) meets everything.
// Each shape's kind must match its type (the constructors set it).
//
// Ground test, by pair (either order):
//   sphere or circle with sphere or circle   circle-circle, touching is apart
//   sphere or circle with rectangle or box   centre's squared distance from the
//                                            x-z ranges against r^2, touching meets
//   sphere or circle with polygon            the same against the polygon's bounds
//   rectangle or box with rectangle or box   range overlap, touching meets
//   rectangle or box with polygon            a polygon vertex inside the rectangle
//                                            or a rectangle corner inside the
//                                            polygon (angle sums), a point on the
//                                            other's boundary counting as inside
//                                            (shared corners and edges meet);
//                                            edges that only cross count as apart
//   polygon with polygon                     range overlap of the two bounds
//   a frustum with anything                  2 (no ground form; cautious)
// A polygon without vertices meets nothing on the ground.
//
// Space test, by pair (either order):
//   sphere-sphere (touching is apart), sphere-box (touching meets), box-box
//   (range overlap), box-frustum and sphere-frustum on the left, right, near
//   and far planes only (top and bottom are not tested); every other pair,
//   ground shapes included, answers 2 (cautious).
// Kinds outside 0..7 answer 2 without touching the tables.
#pragma once

#include <cstdint>

#include "game/util/geometry/shape.h"

enum : int32_t {
  SHAPE_OVERLAP_APART = 1,
  SHAPE_OVERLAP_MEETS = 2,
};

// Fills both tables once; the overlap tests call it first.
void shape_overlap_tables_init();
int32_t shape_overlap_2d(const SHAPE& a, const SHAPE& b);
int32_t shape_overlap_3d(const SHAPE& a, const SHAPE& b);
