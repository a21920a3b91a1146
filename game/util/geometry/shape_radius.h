// SHAPE_RADIUS_TABLE: the distance from a footprint's centre to its outline
// in each of the 65536 16-bit directions, for battle objects whose collision
// outline is not a circle (mounts with a collision ellipse, chariots,
// animals, siege engines).
//
// Tables are shared: the proportions are normalised so that the longer
// extent is 1.0 and objects of any size with the same shape and proportion
// use one table (the caller scales the radius by its own size). Objects keep
// the index of their table; records are addressed by index only, since the
// cache moves them when it grows. Main thread only.
//
// Angle 0 is the direction of extent b, angle 16384 that of extent a; the
// sine of angle i is entry i >> 2 of the engine's sine table.
//
// Fields, in order:
//   shape     int32_t, 0 ellipse, 1 rectangle, 2 circle toward angle 0 and
//             half ellipse behind ("drop"), 3 half ellipse toward angle 0
//             and circle behind; any other value gives zero radii
//   a         float, extent across (toward angle 16384), normalised
//   b         float, extent along (toward angle 0), normalised
//   radius    float[65536], distance to the outline in direction i
//   checksum  uint32_t, sync fold of shape, a, b and every radius in order
//             (0 for an unknown shape)
//
// The cache is a DYNAMIC_ARRAY of records (storage from the language heap),
// room for 8 at start-up, doubled when full, emptied and freed at exit.
#pragma once

#include <cstdint>

enum : int32_t {
  FOOTPRINT_ELLIPSE = 0,
  FOOTPRINT_RECTANGLE = 1,
  FOOTPRINT_DROP = 2,
  FOOTPRINT_REVERSE_DROP = 3,
};

struct SHAPE_RADIUS_TABLE {
  static constexpr int32_t DIRECTIONS = 65536;

  int32_t shape = 0;          // FOOTPRINT_*
  float a = 0.0f;             // extent across
  float b = 0.0f;             // extent along
  float radius[DIRECTIONS];   // outline distance by 16-bit angle
  uint32_t checksum = 0;      // sync fold of everything above

  // Stores the three values and fills the radii and the checksum (builds
  // the engine's sine table first when it is not there yet).
  SHAPE_RADIUS_TABLE(int32_t footprint_shape, float extent_a, float extent_b);

  float radius_at(int32_t angle) const { return radius[angle & 0xFFFF]; }
};

// Index of the cached table for this shape and proportion, adding one when
// none is within 0.001 on both normalised extents. a and b are positive
// floats in any unit; a value that is not a positive finite number is taken
// as 1.0 (a zero extent would give no directions at all).
int32_t shape_radius_table_index(int32_t shape, float a, float b);
// The cached record at an index (addresses change when the cache grows: look
// the record up again after adding one). An index that names no record gives
// a table of zero radii (shape -1, checksum 0).
const SHAPE_RADIUS_TABLE& shape_radius_table(int32_t index);
int32_t shape_radius_table_count();
int32_t shape_radius_table_capacity();
