// HFM_RENDER_LOD: the level-of-detail mesh that the flexi, weighted and
// animated-mesh renderers embed. The renderer hands its vertices and
// triangles to the display library's progressive-mesh builder
// (display_lod.h), whose callback is the renderer's receive_lod_mesh: that
// calls receive below and then reorders its own vertices (flexi, weighted)
// or keeps the vertex map (animated mesh). Level L draws the first n - L
// vertices of lod_vertex_buffer (n the vertices of the renderer's main
// buffer) and lod_index_count - 6 L indices from lod_level_starts[L].
//
// Fields, in order:
//   lod_vertex_buffer  the reordered vertices: position, [normal], [colour],
//                      [one uv pair] as the source has them; never a weight
//   lod_index_buffer   the builder's indices, cut after the last kept level
//   lod_level_starts   first index of each level (lod_levels entries)
//   lod_index_count    3 x the full mesh's triangle count
//   lod_vertex_count   vertices of lod_vertex_buffer
//   lod_levels         levels; 0 = no LOD mesh. Preset by build to the
//                      levels wanted (vertex count - minimum vertices)
//
// A buffer that cannot be made or locked leaves no LOD mesh at all (both
// buffers none, no starts, numbers zero). Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_lod.h"

class INDEX_BUFFER;
class VERTEX_BUFFER;
struct HFM_TRIANGLE;

struct HFM_RENDER_LOD {
  VERTEX_BUFFER* lod_vertex_buffer = nullptr;  // reordered vertices, or none
  INDEX_BUFFER* lod_index_buffer = nullptr;    // 16-bit indices of the kept levels, or none
  uint32_t* lod_level_starts = nullptr;        // first index of each level (tracked array)
  uint32_t lod_index_count = 0;                // 3 x full triangle count
  uint16_t lod_vertex_count = 0;               // vertices of lod_vertex_buffer
  uint16_t lod_levels = 0;                     // 0 = no LOD mesh

  HFM_RENDER_LOD() = default;
  HFM_RENDER_LOD(const HFM_RENDER_LOD&) = delete;
  HFM_RENDER_LOD& operator=(const HFM_RENDER_LOD&) = delete;
  ~HFM_RENDER_LOD() { release(); }

  // Both buffers exist.
  bool exists() const { return lod_vertex_buffer != nullptr && lod_index_buffer != nullptr; }
  // The step of create: with build asked for, no LOD index buffer yet and a
  // vertex count other than minimum_vertices, presets lod_levels to vertex
  // count - minimum_vertices and runs the builder with receiver and owner
  // (dynamic, not write-only). True when both LOD buffers exist afterwards;
  // false when nothing was asked (the caller then uses its own buffers).
  bool build(const LOD_VERTEX_SOURCE& source, uint16_t vertex_count, const HFM_TRIANGLE* triangles,
             uint32_t triangle_count, uint16_t minimum_vertices, DISPLAY_LOD_BUILDER receiver, void* owner);
  // Whether build would run the builder.
  bool wanted(bool build_lod, uint16_t vertex_count, uint16_t minimum_vertices) const {
    return build_lod && lod_index_buffer == nullptr && vertex_count != minimum_vertices;
  }
  // Steps 1-7 of a renderer's receive_lod_mesh (the arguments are the
  // builder's): the level cut, the buffers, the copied vertices and indices,
  // the starts in indices. False (nothing left) when a buffer fails.
  bool receive(const LOD_VERTEX_SOURCE& source, const uint32_t* vertex_map, uint16_t vertex_count,
               const uint16_t* indices, uint32_t index_count, uint32_t triangle_count, const uint32_t* level_starts,
               uint16_t level_count, bool dynamic, bool write_only);
  // The level drawn at a LOD fraction (hfm_lod_level_for_fraction).
  uint16_t level_for(float fraction) const;
  // Draws level (below lod_levels) with the first main_vertex_count - level
  // vertices; false without a LOD mesh, for a level outside it, or when the
  // device refuses.
  bool draw_level(uint16_t level, uint32_t main_vertex_count);
  // Frees the starts, destroys both buffers, zeroes the numbers; may run again.
  void release();
};

// lod_levels x fraction truncated, kept inside the levels: a fraction of 1
// or more gives the last level, one below 0 (or not a number) the first;
// 0 without levels.
uint16_t hfm_lod_level_for_fraction(uint16_t levels, float fraction);
