// What the siege-engine database asks of the siege engines in battle, in
// their least form until collision models and engine skeletons are built.
//
// COLLISION_OBJECT: the collision mesh of an engine's model group, loaded by
// name. No collision file is read yet: load answers true only for the names
// tests register, with an empty mesh (collision_object_register) or the 12
// triangles of a box (collision_object_register_box, each face's two
// triangles wound so that the cross product of their first two edges points
// out of the box). Fields: name (the name last loaded), triangles (its mesh).
//
// subdivide_triangle: splits a triangle into pieces no larger than size and
// appends them to a list; here it appends the triangle unchanged.
//
// SKELETON_BINDING: an engine group's per-state binding to its skeleton,
// set up from a skeleton or emptied for none. The stand-in records what it
// was given. Fields: skeleton (the skeleton given, null for none), set_count
// (calls so far).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"

struct ENGINE_SKELETON;

// Three corners (x, height, z), metres.
struct COLLISION_TRIANGLE {
  float corners[3][3] = {};
};

class COLLISION_OBJECT {
 public:
  // The named collision data; false when there is none of that name.
  bool load(const char* collision_name);
  int32_t triangle_count() const { return static_cast<int32_t>(triangles.size()); }
  // Triangle i's corners; i in 0 .. count - 1.
  void triangle(int32_t i, float a[3], float b[3], float c[3]) const;

  HASHED_STRING name;                        // loaded name
  std::vector<COLLISION_TRIANGLE> triangles;  // the mesh
};

// Names whose collision data load succeeds (tests); null clears the list.
void collision_object_register(const char* collision_name);
// The same with the mesh of the box from low to high.
void collision_object_register_box(const char* collision_name, const float low[3], const float high[3]);

// Appends the pieces of triangle no larger than size to list.
void subdivide_triangle(std::vector<COLLISION_TRIANGLE>& list, const COLLISION_TRIANGLE& triangle, float size);

struct SKELETON_BINDING {
  // Set up from skeleton (null empties the binding).
  void set(const ENGINE_SKELETON* given);

  const ENGINE_SKELETON* skeleton = nullptr;  // last given
  int32_t set_count = 0;                      // calls so far
};
