// PERIMETER_SLOTS: the ground outline of a model with numbered places spaced
// along it.
//
// The siege-engine database builds one per engine type from the engine's
// model: the convex hull of the model's low points seen from above (x and
// the model's z, as the plane's x and y) as an outline ring, and the number
// of crew places that fit along it at a given spacing. Each engine on the
// battlefield copies its type's outline, moves and turns it to its own
// position, and hands the places out to its crew: a soldier takes a free
// place, asks where it lies on the ground and gives it back.
//
// The hull runs in the standard orientation of outline rings (bearings grow
// along it) and starts at its last hull point, so place 0 lies half a
// spacing along the edge that closes onto the leftmost point.
//
// Fields, in order:
//   vertex_count  uint32_t, vertices of the outline (0 when none)
//   outline       OUTLINE_ARRAY, the ring as one tracked array (form 2)
//   taken         uint32_t[2], bit i % 32 of word i / 32 set when place i is taken
//   place_count   uint8_t, places along the outline, 0..63
//   spacing       float, map units between neighbouring places
//
// HULL_POINT fields, in order:
//   x, z      float, ground position (the model's x and third axis)
//   bearing   float, radians from the pivot, atan2(dx, dz)
//   height    float, the model's second axis; 4.0 or more is left out of the hull
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/geometry/outline_ring.h"
#include "game/util/geometry/point_types.h"

class HFM_MODEL_DATA;

struct HULL_POINT {
  float x = 0.0f;        // ground x
  float z = 0.0f;        // ground z
  float bearing = 0.0f;  // radians from the pivot
  float height = 0.0f;   // model y
};

// -1, 0 or 1 as a's bearing is below, equal to or above b's.
int32_t compare_hull_points(const HULL_POINT& a, const HULL_POINT& b);

constexpr int32_t PERIMETER_MAX_PLACES = 63;

class PERIMETER_SLOTS {
 public:
  PERIMETER_SLOTS() = default;
  PERIMETER_SLOTS(const PERIMETER_SLOTS&) = delete;
  PERIMETER_SLOTS& operator=(const PERIMETER_SLOTS&) = delete;

  // build_hull, then as many places as whole spacings fit in the perimeter
  // (at most 63; none for a spacing that is not above 0). Returns true.
  bool build(const HFM_MODEL_DATA& model, float place_spacing);
  // The convex hull of the model's vertices below height 4.0, placed by each
  // record's matrix, as the outline. Vertices that are not finite are left
  // out; no vertices give no outline.
  void build_hull(const HFM_MODEL_DATA& model);
  // Copies the other's outline, place count and spacing; the taken places
  // stay as they were.
  void copy(const PERIMETER_SLOTS& other);
  // Turns every vertex about the origin by the 16-bit angle (sine table built
  // first): (x, y) becomes (x cos + y sin, -x sin + y cos); then moves it by
  // position. Directions and offsets turn alike; normals and angles follow
  // the new directions; lengths and reflex bits stay.
  void transform(const POINT_2D& position, int32_t angle);

  // Any of places 0..place_count - 1 is free.
  bool has_free_place() const;
  // The lowest free place, now taken; -1 (nothing changed) when the lowest
  // clear bit of all 64 is not below the place count.
  int32_t take_place();
  // Gives place n back; n outside 0..63 is ignored.
  void release_place(int32_t n);
  // The point (n + 0.5) * spacing along the outline from its first vertex
  // (a walk that comes round to the first vertex stops there). False, out
  // untouched, when there is no outline.
  bool place_position(int32_t n, POINT_2D& out) const;

  uint32_t vertex_count = 0;   // outline vertices
  OUTLINE_ARRAY outline;       // the ring, element 0 first
  uint32_t taken[2] = {0, 0};  // taken-place bits
  uint8_t place_count = 0;     // places, 0..63
  float spacing = 0.0f;        // between places
};
