// Small fixtures shared by the outline and clipper tests: point lists, rings
// that free themselves, piece lists that free their rings, the standard
// square and L shapes and random simple (star-shaped) polygons.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>

#include "game/util/geometry/outline_cut.h"
#include "game/util/geometry/outline_ring.h"
#include "game/util/geometry/point_array.h"
#include "zi_dudi/maths/maths_trig.h"

inline POINT_ARRAY points_of(std::initializer_list<POINT_2D> list) {
  POINT_ARRAY points;
  for (const POINT_2D& p : list) points.append(p);
  return points;
}

// A form 1 ring owned by the test.
struct TEST_RING {
  OUTLINE_EDGE* ring = nullptr;
  explicit TEST_RING(const POINT_ARRAY& points) : ring(outline_ring_from_points(points)) {}
  explicit TEST_RING(OUTLINE_EDGE* r) : ring(r) {}
  TEST_RING(const TEST_RING&) = delete;
  TEST_RING& operator=(const TEST_RING&) = delete;
  ~TEST_RING() { outline_ring_destroy(ring); }
  OUTLINE_EDGE* operator->() const { return ring; }
  operator OUTLINE_EDGE*() const { return ring; }
};

// A piece list whose rings are freed with it.
struct TEST_PIECES {
  OUTLINE_PIECE_LIST list{8, true};
  TEST_PIECES() = default;
  TEST_PIECES(const TEST_PIECES&) = delete;
  TEST_PIECES& operator=(const TEST_PIECES&) = delete;
  ~TEST_PIECES() {
    for (uint32_t i = 0; i < list.count(); ++i) outline_ring_destroy(list.at(i));
  }
  uint32_t count() const { return list.count(); }
  OUTLINE_EDGE* at(uint32_t i) { return list.at(i); }
  float total_area() {
    float sum = 0.0f;
    for (uint32_t i = 0; i < list.count(); ++i) sum += outline_signed_area(list.at(i));
    return sum;
  }
};

// The box (x0, y0)-(x1, y1) in the standard orientation (clockwise, y up).
inline POINT_ARRAY box_points(float x0, float y0, float x1, float y1) {
  return points_of({{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}});
}

// The L of area 3 made of [0,1]x[0,2] and [1,2]x[0,1], standard orientation;
// its one concave corner is (1, 1), the third vertex.
inline POINT_ARRAY l_shape_points() { return points_of({{0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}}); }

// A star-shaped polygon around centre: n vertices at growing angles (so it is
// simple), radii in [inner, outer]; clockwise with y up. On the grid every
// vertex is rounded to whole numbers (repeats dropped): such stars share
// vertices and edges with each other and with lines through whole numbers,
// and may pinch.
inline POINT_ARRAY random_star(std::mt19937& random, uint32_t n, POINT_2D centre, float inner, float outer,
                               bool grid = false) {
  std::uniform_real_distribution<float> radius(inner, outer);
  std::uniform_real_distribution<float> jitter(0.1f, 0.9f);
  if (grid) centre = POINT_2D{std::round(centre.x), std::round(centre.y)};
  POINT_ARRAY points;
  for (uint32_t i = 0; i < n; ++i) {
    const double angle = -2.0 * 3.14159265358979 * (i + jitter(random)) / n;
    const float r = radius(random);
    POINT_2D p{centre.x + r * static_cast<float>(std::cos(angle)), centre.y + r * static_cast<float>(std::sin(angle))};
    if (grid) {
      p = POINT_2D{std::round(p.x), std::round(p.y)};
      if (points.count() && points[points.count() - 1].x == p.x && points[points.count() - 1].y == p.y) continue;
    }
    points.append(p);
  }
  while (grid && points.count() > 1 && points[0].x == points[points.count() - 1].x &&
         points[0].y == points[points.count() - 1].y) {
    points.remove_last();
  }
  return points;
}

inline POINT_ARRAY reversed_points(const POINT_ARRAY& points) {
  POINT_ARRAY out;
  for (uint32_t i = points.count(); i > 0; --i) out.append(points[i - 1]);
  return out;
}

inline void ensure_sine_table() {
  if (!trig_sine_table) trig_tables_build(TRIG_TABLE_SINE);
}
