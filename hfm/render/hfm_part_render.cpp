#include "hfm/render/hfm_part_render.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "hfm/loader/hfm_model_part.h"
#include "hfm/render/hfm_render_material.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"

namespace {

bool has_normals(const HFM_PIECE_FACE_GROUP& group) { return !group.normals.empty(); }
bool has_colours(const HFM_PIECE_FACE_GROUP& group) { return !group.colour_indices.empty(); }

VERTEX_FORMAT_CODE group_code(const HFM_PIECE_FACE_GROUP& group) {
  return VERTEX_FORMAT_CODE{{static_cast<uint8_t>((has_normals(group) ? 0x01 : 0) | (has_colours(group) ? 0x04 : 0) |
                                                  (group.has_uv ? 0x10 : 0)),
                             0x00, 0x00}};
}

// Colour word C as bytes (C2, C1, C0, 255 - C3).
uint32_t piece_colour_word(const HFM_PIECE_COLOUR& colour) {
  const uint8_t* c = colour.bytes;
  return uint32_t{c[2]} | (uint32_t{c[1]} << 8) | (uint32_t{c[0]} << 16) | (uint32_t{uint8_t(255 - c[3])} << 24);
}

}  // namespace

void HFM_PIECE_RENDERER::create(const HFM_MODEL_PIECE& source) {
  release();
  piece = &source;
  const uint32_t groups = static_cast<uint32_t>(source.face_groups.size());
  group_count = groups ? groups : 8;
  group_vertex_buffers = HF_NEW_ARRAY(VERTEX_BUFFER*, group_count);
  group_materials = HF_NEW_ARRAY(HFM_RENDER_MATERIAL*, group_count);
  for (uint32_t g = 0; g < group_count; ++g) {
    group_vertex_buffers[g] = nullptr;
    group_materials[g] = nullptr;
  }
  for (uint32_t g = 0; g < groups; ++g) {
    const HFM_PIECE_FACE_GROUP& group = source.face_groups[g];
    const uint32_t corners = 3 * static_cast<uint32_t>(group.triangles.size());
    if (corners > 0) group_vertex_buffers[g] = create_vertex_buffer(group_code(group), corners, true, 3, true, false, 0);
    if (group.material) group_materials[g] = hfm_render_material_create(*group.material);
  }
  for (uint32_t g = 0; g < groups; ++g) {
    if (group_vertex_buffers[g] && !fill_group(g)) {
      destroy_vertex_buffer(group_vertex_buffers[g]);
      group_vertex_buffers[g] = nullptr;
    }
  }
}

bool HFM_PIECE_RENDERER::fill_group(uint32_t g) {
  if (piece == nullptr || g >= piece->face_groups.size() || group_vertex_buffers[g] == nullptr) return false;
  const HFM_PIECE_FACE_GROUP& group = piece->face_groups[g];
  const VERTEX_LOCK& lock = group_vertex_buffers[g]->lock_discard();
  if (lock.vertices == nullptr) return false;
  static const std::vector<HFM_PIECE_POSITION> no_positions;
  const std::vector<HFM_PIECE_POSITION>& positions = group.positions ? *group.positions : no_positions;
  const uint32_t corners = 3 * static_cast<uint32_t>(group.triangles.size());
  for (uint32_t e = 0; e < corners; ++e) {
    const uint32_t t = e / 3, k = e % 3;
    uint8_t* out = lock.vertices + size_t{e} * lock.stride;
    const uint16_t p = group.triangles[t].corner[k];
    static const HFM_PIECE_POSITION origin;
    std::memcpy(out, (p < positions.size() ? positions[p] : origin).xyz, sizeof(float) * 3);
    if (has_normals(group) && t < group.normals.size()) {
      std::memcpy(out + lock.normal_offset, group.normals[t].corner[k], sizeof(float) * 3);
    }
    if (has_colours(group)) {
      uint32_t word = 0xFF000000u;
      if (t < group.colour_indices.size() && group.colours != nullptr) {
        const uint16_t c = group.colour_indices[t].corner[k];
        if (c < group.colours->size()) word = piece_colour_word((*group.colours)[c]);
      }
      std::memcpy(out + lock.colour_offset, &word, sizeof word);
    }
    if (group.has_uv) {
      const float uv[2] = {e < group.corners.size() ? group.corners[e].u : 0.0f,
                           e < group.corners.size() ? group.corners[e].v : 0.0f};
      std::memcpy(out + lock.texture_offset, uv, sizeof uv);
    }
  }
  return group_vertex_buffers[g]->unlock();
}

uint32_t HFM_PIECE_RENDERER::corner_count() const {
  uint32_t corners = 0;
  if (piece == nullptr) return 0;
  for (const HFM_PIECE_FACE_GROUP& group : piece->face_groups) corners += 3 * static_cast<uint32_t>(group.triangles.size());
  return corners;
}

bool HFM_PIECE_RENDERER::build_normal_geometry() {
  if (!glyphs.create_buffers(HFM_GLYPH_PIECE, corner_count(), true)) return false;
  if (fill_glyph_vertices()) return true;
  glyphs.release();
  return false;
}

bool HFM_PIECE_RENDERER::fill_glyph_vertices() {
  if (piece == nullptr || !glyphs.exists()) return false;
  const VERTEX_LOCK& lock = glyphs.glyph_vertex_buffer->lock_discard();
  if (lock.vertices == nullptr) return false;
  uint32_t m = 0;
  for (const HFM_PIECE_FACE_GROUP& group : piece->face_groups) {
    const uint32_t triangles = static_cast<uint32_t>(group.triangles.size());
    if (!has_normals(group) || group.positions == nullptr) {
      m += 3 * triangles;
      continue;
    }
    const std::vector<HFM_PIECE_POSITION>& positions = *group.positions;
    for (uint32_t t = 0; t < triangles; ++t) {
      float p[3][3] = {};
      for (int k = 0; k < 3; ++k) {
        const uint16_t index = group.triangles[t].corner[k];
        if (index < positions.size()) std::memcpy(p[k], positions[index].xyz, sizeof p[k]);
      }
      auto edge = [&](int a, int b) {
        const float dx = p[b][0] - p[a][0], dy = p[b][1] - p[a][1], dz = p[b][2] - p[a][2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
      };
      const float size = (edge(0, 1) + edge(1, 2) + edge(2, 0)) * 0.3333f * 0.05f;
      for (int k = 0; k < 3; ++k, ++m) {
        static const float no_normal[3] = {0.0f, 0.0f, 0.0f};
        hfm_glyph_place(lock, m, p[k], t < group.normals.size() ? group.normals[t].corner[k] : no_normal, size);
      }
    }
  }
  return glyphs.glyph_vertex_buffer->unlock();
}

void HFM_PIECE_RENDERER::release() {
  for (uint32_t g = 0; g < group_count; ++g) {
    if (group_vertex_buffers && group_vertex_buffers[g]) destroy_vertex_buffer(group_vertex_buffers[g]);
    if (group_materials) hfm_render_material_destroy(group_materials[g]);
  }
  HF_DELETE_ARRAY(group_vertex_buffers);
  HF_DELETE_ARRAY(group_materials);
  group_vertex_buffers = nullptr;
  group_materials = nullptr;
  group_count = 0;
  glyphs.release();
  piece = nullptr;
}
