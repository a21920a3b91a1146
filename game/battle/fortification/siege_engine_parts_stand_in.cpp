#include "game/battle/fortification/siege_engine_parts_stand_in.h"

#include <string>
#include <vector>

namespace {

struct REGISTERED_COLLISION {
  std::string name;
  std::vector<COLLISION_TRIANGLE> triangles;
};

std::vector<REGISTERED_COLLISION>& registered() {
  static std::vector<REGISTERED_COLLISION> names;
  return names;
}

// The 12 triangles of a box, wound outwards: corner i has x from bit 0, height
// from bit 1 and z from bit 2 (low or high).
std::vector<COLLISION_TRIANGLE> box_triangles(const float low[3], const float high[3]) {
  static const int FACES[6][4] = {
      {0, 4, 6, 2},  // x low
      {1, 3, 7, 5},  // x high
      {0, 1, 5, 4},  // bottom
      {2, 6, 7, 3},  // top
      {0, 2, 3, 1},  // z low
      {4, 5, 7, 6},  // z high
  };
  std::vector<COLLISION_TRIANGLE> triangles;
  auto corner = [&](int i, float out[3]) {
    out[0] = (i & 1) ? high[0] : low[0];
    out[1] = (i & 2) ? high[1] : low[1];
    out[2] = (i & 4) ? high[2] : low[2];
  };
  for (const int* face : FACES) {
    for (int half = 0; half < 2; ++half) {
      COLLISION_TRIANGLE triangle;
      corner(face[0], triangle.corners[0]);
      corner(face[1 + half], triangle.corners[1]);
      corner(face[2 + half], triangle.corners[2]);
      triangles.push_back(triangle);
    }
  }
  return triangles;
}

}  // namespace

bool COLLISION_OBJECT::load(const char* collision_name) {
  if (!collision_name) return false;
  for (const REGISTERED_COLLISION& entry : registered()) {
    if (entry.name == collision_name) {
      name.assign(collision_name);
      triangles = entry.triangles;
      return true;
    }
  }
  return false;
}

void COLLISION_OBJECT::triangle(int32_t i, float a[3], float b[3], float c[3]) const {
  const COLLISION_TRIANGLE& triangle = triangles[static_cast<std::size_t>(i)];
  for (int axis = 0; axis < 3; ++axis) {
    a[axis] = triangle.corners[0][axis];
    b[axis] = triangle.corners[1][axis];
    c[axis] = triangle.corners[2][axis];
  }
}

void collision_object_register(const char* collision_name) {
  if (!collision_name) {
    registered().clear();
    return;
  }
  registered().push_back({collision_name, {}});
}

void collision_object_register_box(const char* collision_name, const float low[3], const float high[3]) {
  registered().push_back({collision_name, box_triangles(low, high)});
}

void subdivide_triangle(std::vector<COLLISION_TRIANGLE>& list, const COLLISION_TRIANGLE& triangle, float) {
  list.push_back(triangle);
}

void SKELETON_BINDING::set(const ENGINE_SKELETON* given) {
  skeleton = given;
  ++set_count;
}
