// The processor skinning of the flexi and weighted renderers, and the vertex
// writes every mesh renderer shares, as plain functions so that the draws,
// the bounding boxes, the glyph placement and the benchmark use one
// arithmetic.
//
// Matrices are HFM_MATRIX: row vectors, rotation R the upper-left 3 x 3,
// translation T the fourth row.
//   flexi position      p·M = p·R + T
//   flexi normal        n·R (not renormalised: a scaled object keeps its scale)
//   weighted position   (1 - w)(p·R0) + w(p·R1) + T1; the first matrix's
//                       translation does not enter
//   weighted normal     (1 - w)(n·R0) + w(n·R1), normalised; a blend of zero
//                       length stays zero rather than turning into NaNs
//   colour word         the vertex's blue, green and red bytes with alpha
//                       255, as the device's 32-bit colour (blue lowest)
// Each product is summed left to right (x·m0j + y·m1j + z·m2j, then + T), so
// results are bit-identical wherever they are computed.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_matrix.h"

struct VERTEX_LOCK;

void hfm_skin_point(const float p[3], const HFM_MATRIX& m, float out[3]);
void hfm_skin_direction(const float n[3], const HFM_MATRIX& m, float out[3]);
void hfm_skin_weighted_point(const float p[3], float w, const HFM_MATRIX& first, const HFM_MATRIX& second,
                             float out[3]);
void hfm_skin_weighted_normal(const float n[3], float w, const HFM_MATRIX& first, const HFM_MATRIX& second,
                              float out[3]);
uint32_t hfm_colour_word(const uint8_t colour[4]);

// Writes one vertex at index i of a locked range: the position at offset 0,
// the normal at the lock's normal offset, then the texture coordinates when
// uv is given and the lock has them, the colour word when colour is given
// and the lock has one. The weight slot is left alone.
void hfm_write_vertex(const VERTEX_LOCK& lock, uint32_t i, const float position[3], const float normal[3],
                      const float* uv, const uint8_t* colour);
