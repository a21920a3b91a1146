// HFM_PIECE_RENDERER: one model piece (chunk type 12) as device buffers, one
// unindexed triangle list per face group (three vertices per triangle) with
// a material copy, and optionally the normal glyphs of every corner. No
// library operation draws them: a caller draws each group's buffer with its
// material and a world matrix of its choice.
//
// Fields, in order (none or empty when new):
//   piece                 the piece built from (not owned; read while building)
//   group_vertex_buffers  one per face group: position, [normal], [diffuse],
//                         [one uv set]; none for a group whose buffer could
//                         not be made (or locked) or that has no triangles
//   group_materials       owned HFM_RENDER_MATERIAL per group, none without
//   group_count           entries of both arrays (8 for a piece without groups)
//   glyphs                the corners' normal glyphs (hfm_normal_glyph.h):
//                         corner m over all groups owns slot m; a group
//                         without corner normals keeps its slots unwritten
//
// Colour words: table colour C written as bytes (C2, C1, C0, 255 - C3),
// byte 0 the least significant. Glyph size per triangle: perimeter x 0.3333
// x 0.05. A piece of more than 16383 corners gets no glyphs (its glyph
// vertices could not be addressed by 16-bit indices) and a report.
// Main thread only (display device).
#pragma once

#include <cstdint>

#include "hfm/render/hfm_normal_glyph.h"

class HFM_MODEL_PIECE;
class HFM_RENDER_MATERIAL;
class VERTEX_BUFFER;

class HFM_PIECE_RENDERER {
 public:
  HFM_PIECE_RENDERER() = default;
  HFM_PIECE_RENDERER(const HFM_PIECE_RENDERER&) = delete;
  HFM_PIECE_RENDERER& operator=(const HFM_PIECE_RENDERER&) = delete;
  ~HFM_PIECE_RENDERER() { release(); }

  void create(const HFM_MODEL_PIECE& source);
  // Writes group g's corners; false when its buffer is missing or will not lock.
  bool fill_group(uint32_t g);
  // Glyph buffers for every corner (refused with a report beyond 16383
  // corners), then fill_glyph_vertices; false when refused or a buffer fails.
  bool build_normal_geometry();
  // 3 x the triangles of every group.
  uint32_t corner_count() const;
  // Places each corner's glyph; false without glyph buffers or a lock.
  bool fill_glyph_vertices();
  void release();

  const HFM_MODEL_PIECE* piece = nullptr;
  VERTEX_BUFFER** group_vertex_buffers = nullptr;
  HFM_RENDER_MATERIAL** group_materials = nullptr;
  uint32_t group_count = 0;
  HFM_NORMAL_GLYPHS glyphs;
};
