// POINT_2D and POINT_3D: the plain points of the game's geometry.
//
// POINT_2D is a point or vector of the map plane that the battle map, the
// campaign map and the 2D battle logic share; POINT_3D a point in space
// (ground-plane code reads x and z, y is up). Both are plain values, copied
// and compared member by member, never through their bytes.
//
// POINT_2D fields, in order:
//   x  float, map units
//   y  float, map units
// POINT_3D fields, in order:
//   x, y, z  float, world units
#pragma once

struct POINT_2D {
  float x = 0.0f;  // first plane coordinate
  float y = 0.0f;  // second plane coordinate
};

struct POINT_3D {
  float x = 0.0f;  // across
  float y = 0.0f;  // up in battlefield space
  float z = 0.0f;  // along
};
