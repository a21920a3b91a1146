#include "hfm/loader/hfm_matrix.h"

#include <cmath>

bool HFM_MATRIX::operator==(const HFM_MATRIX& other) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != other.m[i]) return false;
  return true;
}

const HFM_MATRIX& hfm_identity_matrix() {
  static const HFM_MATRIX identity;
  return identity;
}

void matrix_from_quaternion(HFM_MATRIX& matrix, const HFM_QUATERNION& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  matrix.at(0, 0) = 1 - 2 * y * y - 2 * z * z;
  matrix.at(0, 1) = 2 * x * y + 2 * w * z;
  matrix.at(0, 2) = 2 * x * z - 2 * w * y;
  matrix.at(1, 0) = 2 * x * y - 2 * w * z;
  matrix.at(1, 1) = 1 - 2 * x * x - 2 * z * z;
  matrix.at(1, 2) = 2 * y * z + 2 * w * x;
  matrix.at(2, 0) = 2 * x * z + 2 * w * y;
  matrix.at(2, 1) = 2 * y * z - 2 * w * x;
  matrix.at(2, 2) = 1 - 2 * x * x - 2 * y * y;
  matrix.at(0, 3) = matrix.at(1, 3) = matrix.at(2, 3) = 0.0f;
  matrix.at(3, 0) = matrix.at(3, 1) = matrix.at(3, 2) = 0.0f;
  matrix.at(3, 3) = 1.0f;
}

// The inverse of matrix_from_quaternion for a pure rotation: m01 - m10 = 4wz,
// m20 - m02 = 4wy, m12 - m21 = 4wx.
HFM_QUATERNION quaternion_from_matrix(const HFM_MATRIX& matrix) {
  const float m00 = matrix.at(0, 0), m11 = matrix.at(1, 1), m22 = matrix.at(2, 2);
  const float trace = m00 + m11 + m22;
  HFM_QUATERNION q;
  if (trace >= 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
    q.w = 0.25f * s;
    q.x = (matrix.at(1, 2) - matrix.at(2, 1)) / s;
    q.y = (matrix.at(2, 0) - matrix.at(0, 2)) / s;
    q.z = (matrix.at(0, 1) - matrix.at(1, 0)) / s;
  } else if (m00 >= m11 && m00 >= m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;  // 4x
    q.x = 0.25f * s;
    q.w = (matrix.at(1, 2) - matrix.at(2, 1)) / s;
    q.y = (matrix.at(0, 1) + matrix.at(1, 0)) / s;
    q.z = (matrix.at(2, 0) + matrix.at(0, 2)) / s;
  } else if (m11 >= m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;  // 4y
    q.y = 0.25f * s;
    q.w = (matrix.at(2, 0) - matrix.at(0, 2)) / s;
    q.x = (matrix.at(0, 1) + matrix.at(1, 0)) / s;
    q.z = (matrix.at(1, 2) + matrix.at(2, 1)) / s;
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;  // 4z
    q.z = 0.25f * s;
    q.w = (matrix.at(0, 1) - matrix.at(1, 0)) / s;
    q.x = (matrix.at(2, 0) + matrix.at(0, 2)) / s;
    q.y = (matrix.at(1, 2) + matrix.at(2, 1)) / s;
  }
  return q;
}

void set_translation(HFM_MATRIX& matrix, float x, float y, float z) {
  matrix.at(3, 0) = x;
  matrix.at(3, 1) = y;
  matrix.at(3, 2) = z;
  matrix.at(3, 3) = 1.0f;
}
