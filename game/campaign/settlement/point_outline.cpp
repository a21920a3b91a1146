#include "game/campaign/settlement/point_outline.h"

#include <cmath>

#include "hfm/loader/hfm_rigid_data.h"

void POINT_OUTLINE::set_points(const OUTLINE_POINT* given, uint32_t count) {
  if (count > UINT16_MAX) count = UINT16_MAX;
  points.assign(given, given + count);
}

bool POINT_OUTLINE::is_clockwise() const {
  return outline_turning_sum(points.data(), static_cast<uint32_t>(points.size())) < -1.0f;
}

float outline_turning_sum(const OUTLINE_POINT* ring, uint32_t count) {
  if (count < 3) return 0.0f;
  float sum = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    const OUTLINE_POINT& before = ring[(i + count - 1) % count];
    const OUTLINE_POINT& at = ring[i];
    const OUTLINE_POINT& after = ring[(i + 1) % count];
    const float dx1 = at.x - before.x;
    const float dz1 = at.z - before.z;
    const float dx2 = after.x - at.x;
    const float dz2 = after.z - at.z;
    sum += std::atan2(dx1 * dz2 - dz1 * dx2, dx1 * dx2 + dz1 * dz2);
  }
  return sum;
}

uint32_t model_object_points(const HFM_RIGID_DATA& object, std::vector<OUTLINE_POINT>& out) {
  const HFM_MATRIX& m = object.object_matrix();
  const uint32_t n = object.vertex_count();
  for (uint32_t i = 0; i < n; ++i) {
    const float* v = object.vertex(i)->position;
    const float x = v[0] * m.at(0, 0) + v[1] * m.at(1, 0) + v[2] * m.at(2, 0) + m.at(3, 0);
    const float z = v[0] * m.at(0, 2) + v[1] * m.at(1, 2) + v[2] * m.at(2, 2) + m.at(3, 2);
    out.push_back(OUTLINE_POINT{x, z});
  }
  return n;
}
