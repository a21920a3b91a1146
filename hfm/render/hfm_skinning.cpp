#include "hfm/render/hfm_skinning.h"

#include <cmath>

void hfm_skin_direction(const float n[3], const HFM_MATRIX& m, float out[3]) {
  float r[3];
  for (int c = 0; c < 3; ++c) r[c] = n[0] * m.at(0, c) + n[1] * m.at(1, c) + n[2] * m.at(2, c);
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

void hfm_skin_weighted_point(const float p[3], float w, const HFM_MATRIX& first, const HFM_MATRIX& second,
                             float out[3]) {
  float a[3];
  float b[3];
  hfm_skin_direction(p, first, a);
  hfm_skin_direction(p, second, b);
  const float keep = 1.0f - w;
  for (int c = 0; c < 3; ++c) out[c] = keep * a[c] + w * b[c] + second.at(3, c);
}

void hfm_skin_weighted_normal(const float n[3], float w, const HFM_MATRIX& first, const HFM_MATRIX& second,
                              float out[3]) {
  float a[3];
  float b[3];
  hfm_skin_direction(n, first, a);
  hfm_skin_direction(n, second, b);
  const float keep = 1.0f - w;
  float r[3];
  for (int c = 0; c < 3; ++c) r[c] = keep * a[c] + w * b[c];
  const float length = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const float scale = length > 0.0f ? 1.0f / length : 0.0f;
  for (int c = 0; c < 3; ++c) out[c] = r[c] * scale;
}
