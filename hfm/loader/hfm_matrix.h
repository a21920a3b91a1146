// HFM_MATRIX and HFM_QUATERNION: the model library's 4 x 4 float matrix and
// its rotation quaternion, with the three conversions every geometry kind and
// the animation use.
//
// HFM_MATRIX fields: m, 16 floats stored row by row. Points are row vectors
// multiplied from the left: x' = x*m[0] + y*m[4] + z*m[8] + m[12], so the
// translation is the fourth row (elements 12, 13, 14) and element 15 is 1.
// HFM_QUATERNION fields, in order: x, y, z, w (stored in files in that order).
//
// matrix_from_quaternion uses the quaternion as stored, without normalising,
// and zeroes the translation row; quaternion_from_matrix takes the rotation
// part only (the trace branch when m00 + m11 + m22 >= 0, else the branch of
// the largest diagonal element).
#pragma once

struct HFM_QUATERNION {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

struct HFM_MATRIX {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  float& at(int row, int column) { return m[row * 4 + column]; }
  float at(int row, int column) const { return m[row * 4 + column]; }
  bool operator==(const HFM_MATRIX& other) const;
};

// The one identity matrix, built on first use.
const HFM_MATRIX& hfm_identity_matrix();

// Upper 3 x 3 from the quaternion (row-vector convention); translation row
// zeroed, element 15 set to 1.
void matrix_from_quaternion(HFM_MATRIX& matrix, const HFM_QUATERNION& q);
// The unit quaternion of the matrix's rotation part.
HFM_QUATERNION quaternion_from_matrix(const HFM_MATRIX& matrix);
// Writes the fourth row: (x, y, z, 1).
void set_translation(HFM_MATRIX& matrix, float x, float y, float z);
