#include "game/util/geometry/outline_cut.h"

#include <cmath>

#include "game/util/geometry/polygon_clipper.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

// Sides of the cutting line.
enum : int32_t { SIDE_ON = 0, SIDE_RIGHT = 1, SIDE_LEFT = 2 };

// An edge waiting to be joined into a piece; removed edges stay in place (the
// search order of the others is unchanged).
struct CUT_EDGE {
  LINE_SEGMENT_2D segment;  // start to end, in ring direction
  bool removed = false;     // already used by a piece
};

// The unit right normal of a segment of non-zero length.
POINT_2D right_normal(const LINE_SEGMENT_2D& cut) {
  POINT_2D u;
  cut.unit_direction(u);
  return POINT_2D{u.y, -u.x};
}

int32_t side_of(const LINE_SEGMENT_2D& cut, const POINT_2D& normal, const POINT_2D& point) {
  const float s = (point.x - cut.start.x) * normal.x + (point.y - cut.start.y) * normal.y;
  if (s > 0.0f) return SIDE_RIGHT;
  if (s < 0.0f) return SIDE_LEFT;
  return SIDE_ON;
}

// Where the edge meets the cutting line, as t along the cutting segment. The
// ends lie on opposite sides, so the lines are not parallel; should rounding
// still find them so, the start's foot on the line is used.
float crossing_param(const LINE_SEGMENT_2D& cut, const LINE_SEGMENT_2D& edge) {
  float t = 0.0f;
  if (!cut.intersection_param(edge, t)) t = cut.param_of(edge.start);
  return t;
}

bool equal(const POINT_2D& a, const POINT_2D& b) { return a.x == b.x && a.y == b.y; }

float distance(const POINT_2D& a, const POINT_2D& b) { return std::sqrt(point_distance_sq(a, b)); }

// A vertex at the position after last, in the ring of first; returns it (last
// on allocation failure).
OUTLINE_EDGE* add_vertex(OUTLINE_EDGE* last, const POINT_2D& position) {
  OUTLINE_EDGE* v = HF_NEW(OUTLINE_EDGE, position, position);
  if (!v) return last;
  v->insert_after(last);
  return v;
}

// Joins the side's edges (and jumps along the line between its crossings) into
// closed rings appended to pieces. A piece keeps the outline's sense, so it
// runs along the line in one direction: toward growing t (crossing k leads to
// k + 1) for the right side of an outline in the standard orientation, toward
// falling t (k - 1) for its left side, and the other way round for an outline
// of the opposite sense. Where several crossings lie on one point (a vertex
// on, or within rounding of, the line) the jump starts from the last of them
// in its direction, so that it never lands on the point it left.
void build_side(CHUNKED_ARRAY<CUT_EDGE>& edges, const CHUNKED_ARRAY<OUTLINE_CROSSING>& crossings, bool increasing,
                float minimum_length, OUTLINE_PIECE_LIST& pieces) {
  uint32_t remaining = edges.count();
  const uint32_t crossing_count = crossings.count();
  uint32_t scan_from = 0;  // every edge before this one is removed
  while (remaining > 0) {
    // A piece starts at the first edge left.
    while (edges.at(scan_from).removed) ++scan_from;
    CUT_EDGE& first_edge = edges.at(scan_from);
    OUTLINE_EDGE* ring = HF_NEW(OUTLINE_EDGE, first_edge.segment.start, first_edge.segment.end);
    if (!ring) return;
    pieces.append(ring);
    OUTLINE_EDGE* last = ring;
    POINT_2D current = first_edge.segment.end;
    first_edge.removed = true;
    --remaining;

    // Every pass uses an edge or a jump; a piece that passes along the line
    // over several crossings needs a jump for each, so the bound counts every
    // crossing. A piece that meets no continuation, or no partner crossing,
    // ends where it is: its last point joins its first.
    bool closed = false;
    const uint32_t bound = remaining + crossing_count;
    for (uint32_t pass = 0; pass < bound && !closed; ++pass) {
      bool moved = false;
      for (uint32_t i = scan_from; i < edges.count(); ++i) {
        CUT_EDGE& edge = edges.at(i);
        if (edge.removed || !equal(edge.segment.start, current)) continue;
        if (distance(edge.segment.start, edge.segment.end) > minimum_length) last = add_vertex(last, current);
        current = edge.segment.end;
        edge.removed = true;
        --remaining;
        moved = true;
        break;
      }
      if (!moved) {
        uint32_t found = crossing_count;
        for (uint32_t k = 0; k < crossing_count; ++k) {
          const OUTLINE_CROSSING& c = crossings.at(k);
          if (c.x != current.x || c.y != current.y) continue;
          found = k;
          if (!increasing) break;  // the first on the point; else the last
        }
        const bool partner = found < crossing_count && (increasing ? found + 1 < crossing_count : found > 0);
        if (partner) {
          const OUTLINE_CROSSING& next = crossings.at(increasing ? found + 1 : found - 1);
          const POINT_2D target{next.x, next.y};
          if (distance(current, target) > minimum_length) last = add_vertex(last, current);
          current = target;
          moved = true;
        }
      }
      if (equal(current, ring->position)) {
        closed = true;
      } else if (!moved) {
        break;
      }
    }
    if (!closed) add_vertex(last, current);
    ring->update_ring();
  }
}

}  // namespace

void outline_cut_by_line(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& cut, OUTLINE_PIECE_LIST& right_pieces,
                         OUTLINE_PIECE_LIST& left_pieces, float minimum_length) {
  if (!ring || cut.is_degenerate()) return;
  const POINT_2D normal = right_normal(cut);
  CHUNKED_ARRAY<CUT_EDGE> right_edges(8, true);
  CHUNKED_ARRAY<CUT_EDGE> left_edges(8, true);
  CHUNKED_ARRAY<OUTLINE_CROSSING> crossings(8, true);
  auto list_of = [&](int32_t side) -> CHUNKED_ARRAY<CUT_EDGE>& { return side == SIDE_RIGHT ? right_edges : left_edges; };

  const OUTLINE_EDGE* v = ring;
  do {
    const OUTLINE_EDGE* w = v->next;
    if (!w) break;
    const POINT_2D& p = v->position;
    const POINT_2D& q = w->position;
    const int32_t sp = side_of(cut, normal, p);
    const int32_t sq = side_of(cut, normal, q);
    if (sp != SIDE_ON && sp == sq) {
      list_of(sp).append(CUT_EDGE{LINE_SEGMENT_2D(p, q)});
    } else if (sp != SIDE_ON && sq != SIDE_ON) {
      const float t = crossing_param(cut, LINE_SEGMENT_2D(p, q));
      const POINT_2D x = cut.point_at(t);
      crossings.append(OUTLINE_CROSSING{x.x, x.y, t});
      list_of(sp).append(CUT_EDGE{LINE_SEGMENT_2D(p, x)});
      list_of(sq).append(CUT_EDGE{LINE_SEGMENT_2D(x, q)});
    } else if (sp == SIDE_ON && sq != SIDE_ON) {
      list_of(sq).append(CUT_EDGE{LINE_SEGMENT_2D(p, q)});  // the edge before recorded p
    } else if (sp != SIDE_ON) {
      crossings.append(OUTLINE_CROSSING{q.x, q.y, cut.param_of(q)});
      list_of(sp).append(CUT_EDGE{LINE_SEGMENT_2D(p, q)});
    } else {
      crossings.append(OUTLINE_CROSSING{q.x, q.y, cut.param_of(q)});  // along the line: no side
    }
    v = w;
  } while (v != ring);

  // Increasing t by selection; among equal t the last found is taken.
  const uint32_t n = crossings.count();
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t best = i;
    for (uint32_t j = i + 1; j < n; ++j) {
      if (crossings.at(j).t <= crossings.at(best).t) best = j;
    }
    if (best != i) {
      const OUTLINE_CROSSING swap = crossings.at(i);
      crossings.at(i) = crossings.at(best);
      crossings.at(best) = swap;
    }
  }

  // An outline that runs the other way round from the standard orientation
  // has its pieces run along the line the other way as well.
  const bool standard = outline_signed_area(ring) >= 0.0f;
  build_side(right_edges, crossings, standard, minimum_length, right_pieces);
  build_side(left_edges, crossings, !standard, minimum_length, left_pieces);
}

float outline_area_right_of_line(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& cut) {
  if (!ring || cut.is_degenerate()) return 0.0f;
  const POINT_2D normal = right_normal(cut);
  const POINT_2D& s = cut.start;
  auto fan = [&](const POINT_2D& p, const POINT_2D& q) {
    return 0.5f * point_cross(s, q, p);
  };
  float sum = 0.0f;
  const OUTLINE_EDGE* v = ring;
  do {
    const OUTLINE_EDGE* w = v->next;
    if (!w) break;
    const POINT_2D& p = v->position;
    const POINT_2D& q = w->position;
    const int32_t sp = side_of(cut, normal, p);
    const int32_t sq = side_of(cut, normal, q);
    if (sp != SIDE_LEFT && sq != SIDE_LEFT) {
      sum += fan(p, q);
    } else if (sp == SIDE_RIGHT && sq == SIDE_LEFT) {
      sum += fan(p, cut.point_at(crossing_param(cut, LINE_SEGMENT_2D(p, q))));
    } else if (sp == SIDE_LEFT && sq == SIDE_RIGHT) {
      sum += fan(cut.point_at(crossing_param(cut, LINE_SEGMENT_2D(p, q))), q);
    }
    v = w;
  } while (v != ring);
  return std::fabs(sum);
}

namespace {

POINT_2D bearing_direction(int32_t angle) { return POINT_2D{angle_sine(angle), angle_cosine(angle)}; }

// The two rays of the sector in clockwise order and whether the sector is the
// wedge between them (true) or everything outside the wedge from second to
// first (false: a half turn or more).
bool sector_rays(int32_t a, int32_t b, POINT_2D& first, POINT_2D& second) {
  const POINT_2D u = bearing_direction(a);
  const POINT_2D v = bearing_direction(b);
  const float k = u.y * v.x - u.x * v.y;
  if (k > 0.0f) {
    first = u;
    second = v;
    return true;
  }
  first = v;
  second = u;
  return false;
}

}  // namespace

float outline_sector_area(const OUTLINE_EDGE* ring, const POINT_2D& apex, int32_t a, int32_t b) {
  if (!ring) return 0.0f;
  POINT_2D r1;
  POINT_2D r2;
  const bool wedge = sector_rays(a, b, r1, r2);
  const LINE_SEGMENT_2D first(apex, POINT_2D{apex.x + r1.x, apex.y + r1.y});
  const LINE_SEGMENT_2D second(apex, POINT_2D{apex.x + r2.x, apex.y + r2.y});
  float sum = 0.0f;
  const OUTLINE_EDGE* v = ring;
  do {
    const OUTLINE_EDGE* w = v->next;
    if (!w) break;
    LINE_SEGMENT_2D edge(v->position, w->position);
    if (first.clip_to_side(edge, true) && second.clip_to_side(edge, false)) {
      const POINT_2D& p = edge.start;
      const POINT_2D& q = edge.end;
      sum += 0.5f * ((q.x - apex.x) * (p.y - apex.y) - (q.y - apex.y) * (p.x - apex.x));
    }
    v = w;
  } while (v != ring);
  return wedge ? sum : outline_signed_area(ring) - sum;
}

float outline_sector_area_with_holes(const OUTLINE_EDGE* ring, const OUTLINE_HOLE_LIST& holes, const POINT_2D& apex,
                                     int32_t a, int32_t b) {
  float area = outline_sector_area(ring, apex, a, b);
  for (const OUTLINE_EDGE* hole : holes) area -= outline_sector_area(hole, apex, a, b);
  return area;
}

void sector_polygon(const POINT_2D& apex, const POINT_2D& first, const POINT_2D& second, float radius,
                    POINT_ARRAY& out) {
  out.clear();
  out.append(POINT_2D{apex.x - radius, apex.y + radius});
  out.append(POINT_2D{apex.x + radius, apex.y + radius});
  out.append(POINT_2D{apex.x + radius, apex.y - radius});
  out.append(POINT_2D{apex.x - radius, apex.y - radius});
  POINT_ARRAY half;
  LINE_SEGMENT_2D(apex, POINT_2D{apex.x + first.x, apex.y + first.y}).clip_polygon(out, half, true);
  out.clear();
  LINE_SEGMENT_2D(apex, POINT_2D{apex.x + second.x, apex.y + second.y}).clip_polygon(half, out, false);
}

void outline_sector_pieces(const OUTLINE_EDGE* ring, const POINT_2D& apex, int32_t a, int32_t b,
                           OUTLINE_PIECE_LIST& pieces) {
  if (!ring) return;
  POINT_ARRAY points;
  outline_to_points(ring, points);
  float farthest = 0.0f;
  for (uint32_t i = 0; i < points.count(); ++i) {
    const float d = point_distance_sq(apex, points[i]);
    if (d > farthest) farthest = d;
  }
  const float radius = std::sqrt(farthest) * 1.5f;
  POINT_2D r1;
  POINT_2D r2;
  const bool wedge = sector_rays(a, b, r1, r2);
  POINT_ARRAY contour;
  sector_polygon(apex, r1, r2, radius, contour);

  POLYGON_CLIPPER clipper;
  clipper.set_subject(points);
  // The clipper answers an outline lying wholly inside the wedge with the
  // outline itself tagged -1; it is inside, so it is taken as such.
  if (clipper.add_clip_contour(contour) == CLIPPER_SUBJECT_INSIDE) {
    if (wedge) {
      OUTLINE_EDGE* piece = outline_ring_from_points(points);
      if (piece) pieces.append(piece);
    }
    return;
  }
  clipper.run();
  // Points closer than 0.1 are one point to the clipper, so a sliver can
  // come back as fewer than three points: it encloses nothing and is no piece.
  for (uint32_t i = 0; i < clipper.result_count(); ++i) {
    const CLIPPER_CONTOUR& result = clipper.result(i);
    if (result.points.count() < 3) continue;
    if (wedge == (result.tag != -1)) {
      OUTLINE_EDGE* piece = outline_ring_from_points(result.points);
      if (piece) pieces.append(piece);
    }
  }
}

void outline_sector_pieces_with_holes(const OUTLINE_EDGE* ring, const OUTLINE_HOLE_LIST& holes, const POINT_2D& apex,
                                      int32_t a, int32_t b, OUTLINE_PIECE_LIST& pieces) {
  const uint32_t first_new = pieces.count();
  outline_sector_pieces(ring, apex, a, b, pieces);
  DYNAMIC_ARRAY<OUTLINE_EDGE*> outside;  // the parts left by the holes, added at the end
  POINT_ARRAY points;
  POINT_ARRAY hole_points;
  uint32_t index = first_new;
  while (index < pieces.count()) {
    OUTLINE_EDGE* piece = pieces.at(index);
    outline_to_points(piece, points);
    POLYGON_CLIPPER clipper;
    clipper.set_subject(points);
    bool swallowed = false;
    for (const OUTLINE_EDGE* hole : holes) {
      outline_to_points(hole, hole_points);
      if (clipper.add_clip_contour(hole_points) == CLIPPER_SUBJECT_INSIDE) swallowed = true;
    }
    bool replace = swallowed;
    if (!swallowed && clipper.crossed()) {
      // A failed run leaves the piece as it was rather than losing it.
      if (clipper.run() == CLIPPER_ACCEPTED) {
        replace = true;
        for (uint32_t i = 0; i < clipper.result_count(); ++i) {
          const CLIPPER_CONTOUR& result = clipper.result(i);
          if (result.tag != -1 || result.points.count() < 3) continue;
          OUTLINE_EDGE* part = outline_ring_from_points(result.points);
          if (part) outside.append(part);
        }
      }
    }
    if (!replace) {
      ++index;
      continue;
    }
    for (uint32_t i = index; i + 1 < pieces.count(); ++i) pieces.at(i) = pieces.at(i + 1);
    pieces.remove_last();
    outline_ring_destroy(piece);
  }
  for (OUTLINE_EDGE* part : outside) pieces.append(part);
}
