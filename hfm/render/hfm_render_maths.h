// What the mesh renderers share to fill and place their buffers: affine
// products of model matrices (row vectors, translation in row 4, fourth
// column forced to 0, 0, 0, 1), the device matrix, the mesh vertex layout
// (position, normal, [diffuse], [one uv set]) and the triangle index buffer.
// Main thread only (display device).
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/loader/hfm_matrix.h"
#include "platform/gfx/gfx_types.h"
#include "zi_dudi/display/display_buffers.h"

// a x b as affine transforms, a applied first (hfm_affine_multiply), with
// the fourth column set to 0, 0, 0, 1.
HFM_MATRIX hfm_affine_product(const HFM_MATRIX& a, const HFM_MATRIX& b);
GFX_MATRIX hfm_to_gfx_matrix(const HFM_MATRIX& matrix);
// point x matrix with the translation.
void hfm_transform_point(const HFM_MATRIX& matrix, const float point[3], float out[3]);
// Vertex code of position, normal, a diffuse colour when asked and one
// texture-coordinate pair when asked.
VERTEX_FORMAT_CODE hfm_mesh_vertex_code(bool colour, bool uv);
// Writes vertex i of a lock of that layout from a model vertex (the colour
// as its first three bytes and 255).
void hfm_write_mesh_vertex(const VERTEX_LOCK& lock, uint32_t i, const HFM_RIGID_VERTEX& vertex, bool colour, bool uv);
// A write-only system-memory index buffer holding the triangles' corners in
// order; null when it cannot be made or locked.
INDEX_BUFFER* hfm_make_index_buffer(const HFM_TRIANGLE* triangles, uint32_t triangle_count);
