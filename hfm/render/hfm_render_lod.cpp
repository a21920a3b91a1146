#include "hfm/render/hfm_render_lod.h"

#include <algorithm>
#include <cstring>

#include "hfm/loader/hfm_geometry_data.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"

static_assert(sizeof(HFM_TRIANGLE) == 6, "a triangle list is read as three 16-bit indices per triangle");

bool HFM_RENDER_LOD::build(const LOD_VERTEX_SOURCE& source, uint16_t vertex_count, const HFM_TRIANGLE* triangles,
                           uint32_t triangle_count, uint16_t minimum_vertices, DISPLAY_LOD_BUILDER receiver,
                           void* owner) {
  if (!wanted(true, vertex_count, minimum_vertices)) return false;
  lod_levels = static_cast<uint16_t>(vertex_count - minimum_vertices);
  const uint16_t* indices = triangle_count > 0 ? &triangles[0].corner[0] : nullptr;
  if (!display_lod_build(source, vertex_count, indices, triangle_count * 3, receiver, owner, true, false, nullptr)) {
    release();
  }
  return exists();
}

bool HFM_RENDER_LOD::receive(const LOD_VERTEX_SOURCE& source, const uint32_t* vertex_map, uint16_t vertex_count,
                             const uint16_t* indices, uint32_t index_count, uint32_t triangle_count,
                             const uint32_t* level_starts, uint16_t level_count, bool dynamic, bool write_only) {
  // 1. More levels than asked for: the surplus and the indices only they draw go.
  uint32_t used = index_count;
  if (lod_levels != 0 && lod_levels < level_count) {
    used = std::min<uint32_t>(index_count,
                              3 * (level_starts[lod_levels - 1] + triangle_count + 2) - 6u * lod_levels);
  } else {
    lod_levels = level_count;
  }
  // 2-3.
  const uint16_t levels = lod_levels;
  release();
  const VERTEX_FORMAT_CODE code = display_lod_vertex_code(source, false);
  VERTEX_BUFFER* vertices = create_vertex_buffer(code, vertex_count, dynamic, 3, write_only, false, dynamic ? 0 : 1);
  if (vertices == nullptr) return false;
  // 4.
  const VERTEX_LOCK& lock = vertices->lock_discard();
  INDEX_BUFFER* index_buffer = lock.vertices != nullptr ? create_index_buffer(used, false, true, 2) : nullptr;
  uint16_t* written = index_buffer != nullptr ? index_buffer->lock_discard() : nullptr;
  uint32_t* starts = written != nullptr ? HF_NEW_ARRAY(uint32_t, levels) : nullptr;
  if (starts == nullptr) {
    if (written != nullptr) index_buffer->unlock();
    if (lock.vertices != nullptr) vertices->unlock();
    destroy_index_buffer(index_buffer);
    destroy_vertex_buffer(vertices);
    return false;
  }
  // 5-6.
  display_lod_copy_vertices(source, vertex_map, vertex_count, lock);
  vertices->unlock();
  std::memcpy(written, indices, size_t{used} * 2);
  index_buffer->unlock();
  // 7.
  for (uint32_t k = 0; k < levels; ++k) starts[k] = 3 * level_starts[k];
  lod_vertex_buffer = vertices;
  lod_index_buffer = index_buffer;
  lod_level_starts = starts;
  lod_index_count = 3 * triangle_count;
  lod_vertex_count = vertex_count;
  lod_levels = levels;
  return true;
}

uint16_t hfm_lod_level_for_fraction(uint16_t levels, float fraction) {
  if (levels == 0 || !(fraction > 0.0f)) return 0;
  if (fraction >= 1.0f) return static_cast<uint16_t>(levels - 1);
  const uint32_t level = static_cast<uint32_t>(static_cast<float>(levels) * fraction);
  return static_cast<uint16_t>(std::min<uint32_t>(level, levels - 1u));
}

uint16_t HFM_RENDER_LOD::level_for(float fraction) const { return hfm_lod_level_for_fraction(lod_levels, fraction); }

bool HFM_RENDER_LOD::draw_level(uint16_t level, uint32_t main_vertex_count) {
  if (!exists() || level >= lod_levels || main_vertex_count <= level) return false;
  return lod_vertex_buffer->draw_indexed(0, main_vertex_count - level, lod_index_buffer, lod_level_starts[level],
                                         lod_index_count - 6u * level, 0);
}

void HFM_RENDER_LOD::release() {
  HF_DELETE_ARRAY(lod_level_starts);
  lod_level_starts = nullptr;
  destroy_index_buffer(lod_index_buffer);
  lod_index_buffer = nullptr;
  destroy_vertex_buffer(lod_vertex_buffer);
  lod_vertex_buffer = nullptr;
  lod_index_count = 0;
  lod_vertex_count = 0;
  lod_levels = 0;
}
