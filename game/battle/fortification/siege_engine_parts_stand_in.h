// What the siege-engine database asks of the siege engines in battle, in
// their least form until collision models and engine skeletons are built.
//
// COLLISION_OBJECT: the collision mesh of an engine's model group, loaded by
// name. No collision file is read yet: load answers true only for the names
// tests register (collision_object_register), and the mesh stays empty.
// Fields: name (the name last loaded), triangle_total (0 here).
//
// SKELETON_BINDING: an engine group's per-state binding to its skeleton,
// set up from a skeleton or emptied for none. The stand-in records what it
// was given. Fields: skeleton (the skeleton given, null for none), set_count
// (calls so far).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

struct ENGINE_SKELETON;

class COLLISION_OBJECT {
 public:
  // The named collision data; false when there is none of that name.
  bool load(const char* collision_name);
  int32_t triangle_count() const { return triangle_total; }

  HASHED_STRING name;          // loaded name
  int32_t triangle_total = 0;  // triangles of the mesh
};

// Names whose collision data load succeeds (tests); null clears the list.
void collision_object_register(const char* collision_name);

struct SKELETON_BINDING {
  // Set up from skeleton (null empties the binding).
  void set(const ENGINE_SKELETON* given);

  const ENGINE_SKELETON* skeleton = nullptr;  // last given
  int32_t set_count = 0;                      // calls so far
};
