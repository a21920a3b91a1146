// What the mesh renderers' tests add to the model renderers' fixture:
// reading vertices back from a recording buffer, and a matrix whose effect
// is easy to work out by hand.
#pragma once

#include <cstring>
#include <vector>

#include "hfm/render/tests/hfm_render_fixture.h"
#include "zi_dudi/display/display_buffers.h"

class HfmMeshRecording : public HfmRenderRecording {
 protected:
  // count floats of vertex i at a byte offset, read back through a lock.
  static std::vector<float> read_floats(VERTEX_BUFFER* buffer, uint32_t i, uint32_t offset, uint32_t count) {
    VERTEX_LOCK& lock = buffer->lock_plain();
    std::vector<float> out(count);
    std::memcpy(out.data(), lock.vertices + size_t{i} * lock.stride + offset, count * 4);
    buffer->unlock();
    return out;
  }
  static uint32_t read_word(VERTEX_BUFFER* buffer, uint32_t i, uint32_t offset) {
    VERTEX_LOCK& lock = buffer->lock_plain();
    uint32_t word = 0;
    std::memcpy(&word, lock.vertices + size_t{i} * lock.stride + offset, 4);
    buffer->unlock();
    return word;
  }
};

// A quarter turn about z ((1,0,0) -> (0,1,0)) scaled by 2, moved by (10, 20, 30).
inline HFM_MATRIX hfm_test_turned_matrix() {
  HFM_MATRIX m;
  const float rows[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
  std::memcpy(m.m, rows, sizeof rows);
  return m;
}

// The triangles of a flat k x k vertex grid (vertex y k + x), two per cell,
// wound alike; its inner vertices can collapse.
inline void hfm_test_grid_triangles(uint16_t k, std::vector<HFM_TRIANGLE>& out) {
  for (uint16_t y = 0; y + 1 < k; ++y) {
    for (uint16_t x = 0; x + 1 < k; ++x) {
      const auto a = static_cast<uint16_t>(y * k + x);
      HFM_TRIANGLE t1;
      HFM_TRIANGLE t2;
      t1.corner[0] = a;
      t1.corner[1] = static_cast<uint16_t>(a + k);
      t1.corner[2] = static_cast<uint16_t>(a + 1);
      t2.corner[0] = static_cast<uint16_t>(a + 1);
      t2.corner[1] = static_cast<uint16_t>(a + k);
      t2.corner[2] = static_cast<uint16_t>(a + k + 1);
      out.push_back(t1);
      out.push_back(t2);
    }
  }
}
