// BUILDING_GROUP_SITE: where a building group of the battle stands on the
// battlefield, kept by the battle-building manager; ROAD_JOINER: a point where
// a road meets a building group (in a group's description, relative to the
// group; in a site, placed on the battlefield).
//
// ROAD_JOINER fields, in order (20 bytes):
//   x, y, z   position, battlefield units
//   rotation  rotation code; (rotation + 2) mod 4 is the way the road leaves
//   value     0 none; 1 or 2 once a road of kind 'A' or 'B' reaches it
//
// BUILDING_GROUP_SITE fields, in order:
//   placed            the group was set into the ground
//   x, y, z           position relative to the ground tile's centre
//   rotation          rotation code (0-3 quarter turns, 5 and 6 mirrors); 10 unset
//   extent_a, extent_b  the footprint's sides
//   anchor_x, anchor_z  anchor point
//   word              the ground models' word; -1 none
//   joiners           the placed joiners (capacity 8, doubled when full)
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/hf_include/dynamic_array.h"

struct ROAD_JOINER {
  float x = 0.0f;        // battlefield units
  float y = 0.0f;        // height
  float z = 0.0f;        // battlefield units
  int32_t rotation = 0;  // rotation code
  int32_t value = 0;     // 1 or 2 once a road reaches it
};

struct BUILDING_GROUP_SITE {
  bool placed = false;                 // set into the ground
  float x = 0.0f;                      // from the tile's centre
  float y = 0.0f;                      // height
  float z = 0.0f;                      // from the tile's centre
  int32_t rotation = 10;               // rotation code; 10 unset
  int32_t extent_a = 0;                // footprint side
  int32_t extent_b = 0;                // footprint side
  float anchor_x = 0.0f;               // anchor point
  float anchor_z = 0.0f;               // anchor point
  int32_t word = -1;                   // ground models' word
  DYNAMIC_ARRAY<ROAD_JOINER> joiners;  // placed joiners
};
