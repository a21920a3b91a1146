// The heavier operations on outline rings (outline_ring.h): cutting an outline
// in two along a line, the area of an outline on one side of a line or inside
// a sector seen from a point, and clipping an outline to such a sector, with
// or without holes. The battle map's area divider calls them.
//
// Right and left are taken along the cutting segment from its start to its
// end: the right side is the side of (d.y, -d.x), d = end - start. A cutting
// segment of zero length has no line: nothing is cut and no area is found.
// Pieces keep the outline's sense, so outlines of either sense are cut; a
// vertex on the line belongs to the pieces of both sides that reach it. A
// piece that finds no way on (an outline that is not simple) is closed where
// it stands, its last point joined to its first; every walk is bounded by
// the number of edges and crossings.
//
// Sectors: an apex and two 16-bit bearings a and b (65536 units a turn, 0
// along +y, growing toward +x; only the low 16 bits count). The direction of
// bearing a is (angle_sine a, angle_cosine a) from the sine table, which must
// be built (trig_tables_build). The sector runs from a toward growing bearings
// to b; a equal to b is the full turn.
//
// Piece lists are CHUNKED_ARRAYs of form 1 rings that the caller owns and
// frees with outline_ring_destroy; hole lists are only read.
//
// OUTLINE_CROSSING fields, in order:
//   x, y  float, the point where the outline meets the cutting line
//   t     float, its parameter along the cutting segment (0 start, 1 end)
#pragma once

#include <cstdint>

#include "game/util/geometry/line_segment.h"
#include "game/util/geometry/outline_ring.h"
#include "game/util/geometry/point_array.h"
#include "zi_dudi/hf_include/chunked_array.h"
#include "zi_dudi/hf_include/dynamic_array.h"

struct OUTLINE_CROSSING {
  float x = 0.0f;  // crossing point
  float y = 0.0f;
  float t = 0.0f;  // along the cutting segment
};

using OUTLINE_PIECE_LIST = CHUNKED_ARRAY<OUTLINE_EDGE*>;
using OUTLINE_HOLE_LIST = DYNAMIC_ARRAY<OUTLINE_EDGE*>;

// Appends to each list the closed pieces of the outline on that side of the
// segment's line. A vertex whose following edge, or jump along the line, is
// not longer than minimum_length is dropped (except the one starting a piece).
void outline_cut_by_line(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& cut, OUTLINE_PIECE_LIST& right_pieces,
                         OUTLINE_PIECE_LIST& left_pieces, float minimum_length);
// The area of the part of the outline on the right of the line (absolute).
float outline_area_right_of_line(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& cut);
// The area of the part of the outline within the sector, signed as
// outline_signed_area.
float outline_sector_area(const OUTLINE_EDGE* ring, const POINT_2D& apex, int32_t a, int32_t b);
// outline_sector_area of the ring less that of every hole.
float outline_sector_area_with_holes(const OUTLINE_EDGE* ring, const OUTLINE_HOLE_LIST& holes, const POINT_2D& apex,
                                     int32_t a, int32_t b);
// The square of half-size radius around the apex, cut to the right of the ray
// along first and then to the left of the ray along second.
void sector_polygon(const POINT_2D& apex, const POINT_2D& first, const POINT_2D& second, float radius,
                    POINT_ARRAY& out);
// Appends the pieces of the outline within the sector as new rings. An outline
// that is not simple is not clipped and gives no piece.
void outline_sector_pieces(const OUTLINE_EDGE* ring, const POINT_2D& apex, int32_t a, int32_t b,
                           OUTLINE_PIECE_LIST& pieces);
// outline_sector_pieces, then every piece that a hole crosses is replaced by
// its parts outside the holes, and a piece lying wholly inside a hole is
// dropped. A hole wholly inside a piece leaves it unchanged.
void outline_sector_pieces_with_holes(const OUTLINE_EDGE* ring, const OUTLINE_HOLE_LIST& holes, const POINT_2D& apex,
                                      int32_t a, int32_t b, OUTLINE_PIECE_LIST& pieces);
