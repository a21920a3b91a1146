#include "hfm/render/hfm_render_maths.h"

#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/render/hfm_render_material.h"

HFM_MATRIX hfm_affine_product(const HFM_MATRIX& a, const HFM_MATRIX& b) {
  HFM_MATRIX out;
  hfm_affine_multiply(out, a, b);
  for (int row = 0; row < 4; ++row) out.at(row, 3) = row == 3 ? 1.0f : 0.0f;
  return out;
}

GFX_MATRIX hfm_to_gfx_matrix(const HFM_MATRIX& matrix) {
  GFX_MATRIX out;
  std::memcpy(out.m, matrix.m, sizeof out.m);
  return out;
}

void hfm_transform_point(const HFM_MATRIX& m, const float p[3], float out[3]) {
  for (int column = 0; column < 3; ++column) {
    out[column] = p[0] * m.at(0, column) + p[1] * m.at(1, column) + p[2] * m.at(2, column) + m.at(3, column);
  }
}

VERTEX_FORMAT_CODE hfm_mesh_vertex_code(bool colour, bool uv) {
  return VERTEX_FORMAT_CODE{{static_cast<uint8_t>(0x01 | (colour ? 0x04 : 0) | (uv ? 0x10 : 0)), 0x00, 0x00}};
}

void hfm_write_mesh_vertex(const VERTEX_LOCK& lock, uint32_t i, const HFM_RIGID_VERTEX& vertex, bool colour, bool uv) {
  uint8_t* out = lock.vertices + size_t{i} * lock.stride;
  std::memcpy(out, vertex.position, sizeof vertex.position);
  std::memcpy(out + lock.normal_offset, vertex.normal, sizeof vertex.normal);
  if (colour) {
    const uint32_t word = hfm_vertex_colour_word(vertex.colour);
    std::memcpy(out + lock.colour_offset, &word, sizeof word);
  }
  if (uv) std::memcpy(out + lock.texture_offset, vertex.uv, sizeof vertex.uv);
}

INDEX_BUFFER* hfm_make_index_buffer(const HFM_TRIANGLE* triangles, uint32_t triangle_count) {
  INDEX_BUFFER* buffer = create_index_buffer(triangle_count * 3, false, true, 2);
  if (buffer == nullptr) return nullptr;
  uint16_t* indices = buffer->lock_discard();
  if (indices == nullptr) {
    destroy_index_buffer(buffer);
    return nullptr;
  }
  for (uint32_t t = 0; t < triangle_count; ++t) std::memcpy(indices + t * 3, triangles[t].corner, sizeof(uint16_t) * 3);
  buffer->unlock();
  return buffer;
}
