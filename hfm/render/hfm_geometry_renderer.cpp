#include "hfm/render/hfm_geometry_renderer.h"

#include <cstring>

namespace {

void read_point(const void* points, uint32_t i, uint32_t stride, float out[3]) {
  std::memcpy(out, static_cast<const uint8_t*>(points) + size_t{i} * stride, sizeof(float) * 3);
}

void store_extent(HFM_BOUNDING_BOX& box, const float minimum[3], const float maximum[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    box.centre[axis] = (maximum[axis] + minimum[axis]) * 0.5f;
    box.size[axis] = maximum[axis] - minimum[axis];
  }
}

void widen(float minimum[3], float maximum[3], const void* points, uint32_t count, uint32_t stride) {
  for (uint32_t i = 0; i < count; ++i) {
    float p[3];
    read_point(points, i, stride, p);
    for (int axis = 0; axis < 3; ++axis) {
      if (p[axis] < minimum[axis]) minimum[axis] = p[axis];
      if (p[axis] > maximum[axis]) maximum[axis] = p[axis];
    }
  }
}

}  // namespace

void HFM_BOUNDING_BOX::clear() { *this = HFM_BOUNDING_BOX{}; }

void HFM_BOUNDING_BOX::set_from_points(const void* points, uint32_t count, uint32_t stride) {
  if (count == 0) return;
  float minimum[3], maximum[3];
  read_point(points, 0, stride, minimum);
  std::memcpy(maximum, minimum, sizeof maximum);
  widen(minimum, maximum, points, count, stride);
  store_extent(*this, minimum, maximum);
}

void HFM_BOUNDING_BOX::extend_with_points(const void* points, uint32_t count, uint32_t stride) {
  float minimum[3], maximum[3];
  for (int axis = 0; axis < 3; ++axis) {
    minimum[axis] = centre[axis] - size[axis] * 0.5f;
    maximum[axis] = centre[axis] + size[axis] * 0.5f;
  }
  widen(minimum, maximum, points, count, stride);
  store_extent(*this, minimum, maximum);
}

float hfm_squared_distance_to_translation(const HFM_MATRIX& matrix, float x, float y, float z) {
  const float dx = x - matrix.m[12], dy = y - matrix.m[13], dz = z - matrix.m[14];
  return dx * dx + dy * dy + dz * dz;
}
