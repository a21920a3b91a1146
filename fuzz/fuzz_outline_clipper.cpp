// Fuzz target: outline rings and the polygon clipper on arbitrary polygons.
//
// Input: byte 0 holds the flags: bit 0 reads coordinates as 16-bit values in
// 1/256 units (else signed bytes in quarter units, so vertices share points,
// lie on lines and run along each other's edges all the time), bits 1-2 the
// number of extra contours (0..3), bit 3 makes the first extra contour an open
// cut, bit 4 reverses the subject. Then polygons, each a count byte (taken
// modulo 48) followed by that many points (cut at the end of the input): the
// subject, a cutting line (its first two points), then the extra contours.
// Byte pairs after that, when present, give the sector bearings.
//
// With the subject: a ring is built and asked every query (inside, crossings,
// nearest, perimeter, label, bounds, winding, self-crossing, consistency),
// simplified, offset into a buffer, cut by the line, measured and cut into
// sector pieces with the contours as holes; the pieces' links are checked.
// Then a clipper gets the subject, the contours (closed, or the cut) and runs;
// the answers, tags and result sizes are checked. Anything out of bounds,
// undefined, leaked, endless or inconsistent is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/util/geometry/outline_cut.h"
#include "game/util/geometry/outline_queries.h"
#include "game/util/geometry/outline_ring.h"
#include "game/util/geometry/polygon_clipper.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

constexpr uint32_t MAXIMUM_POINTS = 48;

struct READER {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool wide = false;

  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  float coordinate() {
    if (!wide) return static_cast<int8_t>(byte()) * 0.25f;
    const uint8_t low = byte();
    const uint8_t high = byte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8))) / 256.0f;
  }
  // A count byte and that many points, cut at the end of the input.
  void polygon(POINT_ARRAY& points) {
    points.clear();
    const uint32_t n = byte() % MAXIMUM_POINTS;
    for (uint32_t i = 0; i < n && more(); ++i) {
      const float x = coordinate();
      const float y = coordinate();
      points.append(POINT_2D{x, y});
    }
  }
};

void check(bool condition) {
  if (!condition) std::abort();
}

// The ring's links are sound and it has at most limit vertices.
void check_ring(const OUTLINE_EDGE* ring, uint32_t limit) {
  check(ring != nullptr);
  const OUTLINE_EDGE* v = ring;
  for (uint32_t i = 0; i <= limit; ++i) {
    check(v->next != nullptr && v->next->prev == v);
    v = v->next;
    if (v == ring) return;
  }
  std::abort();
}

void destroy_pieces(OUTLINE_PIECE_LIST& pieces, uint32_t limit) {
  for (uint32_t i = 0; i < pieces.count(); ++i) {
    check_ring(pieces.at(i), limit);
    outline_ring_destroy(pieces.at(i));
  }
}

void exercise_ring(OUTLINE_EDGE* ring, OUTLINE_EDGE* other, const LINE_SEGMENT_2D& line, uint32_t n) {
  check(ring->count() == n);
  POINT_2D point;
  float d = 0.0f;
  AXIS_BOX_2D box;
  outline_bounds(ring, box);
  outline_contains_point(ring, line.start);
  outline_offset_contains_point(ring, line.end, 0.5f);
  outline_crosses_segment(ring, line);
  outline_nearest_crossing(ring, line, point, d);
  check(outline_first_crossed_edge(ring, line, true) != nullptr);
  outline_nearest_line_crossing(ring, line, point, d);
  outline_farthest_line_crossing(ring, line, point, d);
  outline_exit_point(ring, line, 1.0f);
  check(outline_nearest_edge(ring, line.start) != nullptr);
  outline_nearest_edge_offset_point(ring, line.end, 1.0f, point);
  outline_nearest_point_sq(ring, line.start, point);
  outline_perimeter_mostly_right(ring, line);
  outline_label_point(ring, point);
  ring->has_standard_winding();
  ring->crosses_itself();
  ring->is_consistent();
  ring->checksum();
  outline_signed_area(ring);
  if (other) {
    outline_overlaps(ring, other);
    outline_inside_outline(ring, other);
    outline_distance_sq(ring, other);
  }

  OUTLINE_ARRAY simplified;
  outline_simplify(ring, 0.5f, simplified);
  check(simplified.ring() != nullptr && simplified.size() <= n);
  check_ring(simplified.ring(), n);
  outline_array_copy(simplified.ring(), simplified);

  static OUTLINE_BUFFER* buffer = HF_NEW(OUTLINE_BUFFER);
  buffer->offset_copy(ring, 1.5f);
  check(buffer->count() == n);
  buffer->contains_point(line.start);
  buffer->crosses_segment(line);
  buffer->nearest_crossing(line, point, d);
  buffer->offset_copy(buffer->ring(), -0.5f);
  check(buffer->count() == n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!trig_sine_table) trig_tables_build(TRIG_TABLE_SINE);
  if (size == 0) return 0;
  READER reader{data, size};
  const uint8_t flags = reader.byte();
  reader.wide = flags & 1;
  const uint32_t extra = (flags >> 1) & 3;

  POINT_ARRAY subject;
  reader.polygon(subject);
  if (flags & 16) {
    POINT_ARRAY reversed;
    for (uint32_t i = subject.count(); i > 0; --i) reversed.append(subject[i - 1]);
    subject = reversed;
  }
  POINT_ARRAY line_points;
  reader.polygon(line_points);
  LINE_SEGMENT_2D line(POINT_2D{-7.0f, 1.0f}, POINT_2D{9.0f, -2.0f});
  if (line_points.count() >= 2) line = LINE_SEGMENT_2D(line_points[0], line_points[1]);
  POINT_ARRAY contours[3];
  for (uint32_t i = 0; i < extra; ++i) reader.polygon(contours[i]);
  int32_t bearing_a = reader.byte();
  bearing_a |= reader.byte() << 8;
  int32_t bearing_b = reader.byte();
  bearing_b |= reader.byte() << 8;

  const uint32_t n = subject.count();
  // Far more vertices than any piece of these inputs can have: a walk that
  // gets there has left its ring.
  const uint32_t piece_limit = 1u << 20;

  if (n > 0) {
    OUTLINE_EDGE* ring = outline_ring_from_points(subject);
    OUTLINE_EDGE* other = extra && contours[0].count() ? outline_ring_from_points(contours[0]) : nullptr;
    check_ring(ring, n);
    exercise_ring(ring, other, line, n);

    OUTLINE_PIECE_LIST right(8, true);
    OUTLINE_PIECE_LIST left(8, true);
    outline_cut_by_line(ring, line, right, left, 0.0f);
    outline_cut_by_line(ring, line, right, left, 0.75f);
    outline_area_right_of_line(ring, line);
    destroy_pieces(right, piece_limit);
    destroy_pieces(left, piece_limit);

    OUTLINE_HOLE_LIST holes;
    for (uint32_t i = 0; i < extra; ++i) {
      if (contours[i].count()) holes.append(outline_ring_from_points(contours[i]));
    }
    outline_sector_area(ring, line.start, bearing_a, bearing_b);
    outline_sector_area_with_holes(ring, holes, line.start, bearing_a, bearing_b);
    OUTLINE_PIECE_LIST sector(8, true);
    outline_sector_pieces(ring, line.start, bearing_a, bearing_b, sector);
    outline_sector_pieces_with_holes(ring, holes, line.end, bearing_b, bearing_a, sector);
    destroy_pieces(sector, piece_limit);
    for (OUTLINE_EDGE* hole : holes) outline_ring_destroy(hole);
    outline_ring_destroy(other);
    outline_ring_destroy(ring);
  }

  POLYGON_CLIPPER clipper;
  const int32_t accepted = clipper.set_subject(subject);
  check(accepted == CLIPPER_REFUSED || accepted == CLIPPER_ACCEPTED);
  int32_t numbered = 0;
  for (uint32_t i = 0; i < extra; ++i) {
    const bool cut = i == 0 && (flags & 8);
    const int32_t answer = cut ? clipper.add_cut(contours[i]) : clipper.add_clip_contour(contours[i]);
    if (cut) {
      check(answer == CLIPPER_REFUSED || (answer >= CLIPPER_CUT_CROSSED && answer <= CLIPPER_CUT_APART));
    } else {
      check(answer >= CLIPPER_REFUSED && answer <= CLIPPER_SUBJECT_INSIDE);
    }
    if (answer != CLIPPER_REFUSED) ++numbered;
  }
  check(clipper.contour_count() == numbered);
  const int32_t ran = clipper.run();
  check(ran == CLIPPER_REFUSED || ran == CLIPPER_ACCEPTED);
  check(accepted == CLIPPER_ACCEPTED || ran == CLIPPER_REFUSED);
  if (ran == CLIPPER_ACCEPTED) {
    check(clipper.result_count() > 0);
    for (uint32_t i = 0; i < clipper.result_count(); ++i) {
      const CLIPPER_CONTOUR& result = clipper.result(i);
      check(result.tag >= -1 && result.tag < numbered);
      clipper_contour_signed_area(result);
    }
  }
  check(clipper.run() == CLIPPER_REFUSED);
  return 0;
}
