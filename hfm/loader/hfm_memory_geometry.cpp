#include "hfm/loader/hfm_memory_geometry.h"

#include "zi_dudi/core/core_memory.h"

HFM_MEMORY_GEOMETRY::~HFM_MEMORY_GEOMETRY() { HF_DELETE_ARRAY(positions_); }

bool HFM_MEMORY_GEOMETRY::set_vertices(const float* xyz, uint32_t vertex_total) {
  HF_DELETE_ARRAY(positions_);
  positions_ = nullptr;
  count_ = 0;
  if (vertex_total == 0) return true;
  if (!xyz || vertex_total > 0x7FFFFFFFu / 3) return false;
  positions_ = HF_NEW_ARRAY(float, static_cast<size_t>(vertex_total) * 3);
  if (!positions_) return false;
  for (uint32_t i = 0; i < vertex_total * 3; ++i) positions_[i] = xyz[i];
  count_ = vertex_total;
  return true;
}

void HFM_MEMORY_GEOMETRY::set_placement(const float x_axis[3], const float y_axis[3], const float z_axis[3],
                                        const float translation[3]) {
  const float* rows[4] = {x_axis, y_axis, z_axis, translation};
  for (int32_t r = 0; r < 4; ++r) {
    for (int32_t c = 0; c < 3; ++c) matrix[r][c] = rows[r][c];
    matrix[r][3] = r == 3 ? 1.0f : 0.0f;
  }
}

void HFM_MEMORY_GEOMETRY::vertex(uint32_t n, float out[3]) const {
  for (int32_t k = 0; k < 3; ++k) out[k] = n < count_ ? positions_[n * 3 + k] : 0.0f;
}
