#include "hfm/render/hfm_skinning.h"

#include <cmath>
#include <cstring>

#include "zi_dudi/display/display_buffers.h"

void hfm_skin_direction(const float n[3], const HFM_MATRIX& m, float out[3]) {
  float r[3];
  for (int c = 0; c < 3; ++c) r[c] = n[0] * m.at(0, c) + n[1] * m.at(1, c) + n[2] * m.at(2, c);
  out[0] = r[0];
  out[1] = r[1];
  out[2] = r[2];
}

void hfm_skin_point(const float p[3], const HFM_MATRIX& m, float out[3]) {
  float r[3];
  hfm_skin_direction(p, m, r);
  for (int c = 0; c < 3; ++c) out[c] = r[c] + m.at(3, c);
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

uint32_t hfm_colour_word(const uint8_t colour[4]) {
  return static_cast<uint32_t>(colour[0]) | static_cast<uint32_t>(colour[1]) << 8 |
         static_cast<uint32_t>(colour[2]) << 16 | 0xFF000000u;
}

void hfm_write_vertex(const VERTEX_LOCK& lock, uint32_t i, const float position[3], const float normal[3],
                      const float* uv, const uint8_t* colour) {
  uint8_t* vertex = lock.vertices + static_cast<size_t>(i) * lock.stride;
  std::memcpy(vertex, position, 12);
  if (lock.normal_offset != 0) std::memcpy(vertex + lock.normal_offset, normal, 12);
  if (uv != nullptr && lock.texture_offset != 0) std::memcpy(vertex + lock.texture_offset, uv, 8);
  if (colour != nullptr && lock.colour_offset != 0) {
    const uint32_t word = hfm_colour_word(colour);
    std::memcpy(vertex + lock.colour_offset, &word, 4);
  }
}
