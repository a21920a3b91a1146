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
//   glyph_vertex_buffer, glyph_index_buffer  the corners' normal glyphs
//   glyph_material        diffuse (0.5, 0.5, 0.5, 1), emissive (0.5, 0.5, 0.5, 0)
//
// Colour words: table colour C written as bytes (C2, C1, C0, 255 - C3),
// byte 0 the least significant. Glyph size per triangle: perimeter x 0.3333
// x 0.05. A piece of more than 16383 corners gets no glyphs (its glyph
// vertices could not be addressed by 16-bit indices) and a report.
// Main thread only (display device).
#pragma once

#include <cstdint>

#include "zi_dudi/display/display_lighting.h"

class HFM_MODEL_PIECE;
class HFM_RENDER_MATERIAL;
class INDEX_BUFFER;
class VERTEX_BUFFER;

class HFM_PIECE_RENDERER {
 public:
  HFM_PIECE_RENDERER();
  HFM_PIECE_RENDERER(const HFM_PIECE_RENDERER&) = delete;
  HFM_PIECE_RENDERER& operator=(const HFM_PIECE_RENDERER&) = delete;
  ~HFM_PIECE_RENDERER() { release(); }

  void create(const HFM_MODEL_PIECE& source);
  // Writes group g's corners; false when its buffer is missing or will not lock.
  bool fill_group(uint32_t g);
  bool build_normal_geometry();
  // 3 x the triangles of every group.
  uint32_t corner_count() const;
  bool fill_glyph_vertices();
  bool fill_glyph_indices();
  void release();

  const HFM_MODEL_PIECE* piece = nullptr;
  VERTEX_BUFFER** group_vertex_buffers = nullptr;
  HFM_RENDER_MATERIAL** group_materials = nullptr;
  uint32_t group_count = 0;
  VERTEX_BUFFER* glyph_vertex_buffer = nullptr;
  INDEX_BUFFER* glyph_index_buffer = nullptr;
  MATERIAL glyph_material;
};
