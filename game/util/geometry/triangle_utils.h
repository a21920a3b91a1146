// Two functions on space triangles (three POINT_3D corners P0, P1, P2):
// which edge to split when a triangle is too large, and a uniform random
// point inside it. Used by battle buildings and particle emitters.
//
// Edges are numbered 1 = P0P1, 2 = P1P2, 3 = P0P2.
// random_point_in_triangle draws from display_random_generator, the one
// generator the display code shares (its numbers never reach the
// simulation, so peers need not agree on it).
#pragma once

#include <cstdint>

#include "game/util/geometry/point_types.h"
#include "zi_dudi/core/random_generator.h"

extern RANDOM_GENERATOR display_random_generator;

// 0 when the triangle's area (half the length of (P0 - P1) x (P2 - P1)) is
// not above threshold; otherwise its longest edge: with a = |P0 - P1|^2,
// b = |P2 - P1|^2, c = |P2 - P0|^2: 2 when b >= a and b > c, 1 when b < a and
// a > c, else 3.
int32_t triangle_longest_edge(float threshold, const POINT_3D triangle[3]);

// r, then s from display_random_generator's unit values; r + s > 1 folds
// both to 1 - r and 1 - s; the point is r*A + s*B + (1 - r - s)*C.
void random_point_in_triangle(POINT_3D& out, const POINT_3D triangle[3]);
void random_point_in_triangle(POINT_3D& out, const POINT_3D& a, const POINT_3D& b, const POINT_3D& c);
