// The processor skinning of the flexi and weighted renderers as plain
// functions, so that the draws, the bounding boxes, the glyph placement and
// the benchmark use one arithmetic.
//
// Matrices are HFM_MATRIX: row vectors, rotation R the upper-left 3 x 3,
// translation T the fourth row.
//   flexi position      p·M = p·R + T (hfm_transform_point, hfm_render_maths.h)
//   flexi normal        n·R (not renormalised: a scaled object keeps its scale)
//   weighted position   (1 - w)(p·R0) + w(p·R1) + T1; the first matrix's
//                       translation does not enter
//   weighted normal     (1 - w)(n·R0) + w(n·R1), normalised; a blend of zero
//                       length stays zero rather than turning into NaNs
// Each product is summed left to right (x·m0j + y·m1j + z·m2j, then + T), so
// results are bit-identical wherever they are computed.
#pragma once

#include "hfm/loader/hfm_matrix.h"

void hfm_skin_direction(const float n[3], const HFM_MATRIX& m, float out[3]);
void hfm_skin_weighted_point(const float p[3], float w, const HFM_MATRIX& first, const HFM_MATRIX& second,
                             float out[3]);
void hfm_skin_weighted_normal(const float n[3], float w, const HFM_MATRIX& first, const HFM_MATRIX& second,
                              float out[3]);
