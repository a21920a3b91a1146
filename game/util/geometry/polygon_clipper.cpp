#include "game/util/geometry/polygon_clipper.h"

#include <cmath>

#include "game/util/geometry/geometry_mesh.h"
#include "game/util/geometry/line_segment.h"
#include "zi_dudi/hf_include/dynamic_array.h"

namespace {

// Two points closer than this on both axes are one point.
constexpr float CLIPPER_SAME_POINT = 0.1f;
// Contour points this close to a bridge's end crossings on both axes are not
// asked whether they lie inside (they sit on the subject's edge).
constexpr float CLIPPER_NEAR_END = 0.00005f;

bool same_point(const POINT_2D& a, const POINT_2D& b) {
  return std::fabs(a.x - b.x) <= CLIPPER_SAME_POINT && std::fabs(a.y - b.y) <= CLIPPER_SAME_POINT;
}

bool near_point(const POINT_2D& a, const POINT_2D& b) {
  return std::fabs(a.x - b.x) <= CLIPPER_NEAR_END && std::fabs(a.y - b.y) <= CLIPPER_NEAR_END;
}

LINE_SEGMENT_2D contour_edge(const POINT_ARRAY& points, uint32_t edge) {
  const uint32_t n = points.count();
  return LINE_SEGMENT_2D(points[edge], points[edge + 1 == n ? 0 : edge + 1]);
}

// Within 0.00005 of an edge of the closed polygon on both axes.
bool on_polygon_edge(const POINT_ARRAY& points, const POINT_2D& point) {
  for (uint32_t i = 0; i < points.count(); ++i) {
    POINT_2D foot;
    contour_edge(points, i).closest_point(foot, point, false);
    if (near_point(foot, point)) return true;
  }
  return false;
}

bool same_segment(const LINE_SEGMENT_2D& a, const LINE_SEGMENT_2D& b) {
  return (same_point(a.start, b.start) && same_point(a.end, b.end)) ||
         (same_point(a.start, b.end) && same_point(a.end, b.start));
}

// No two non-adjacent edges cross or are the same segment. A closed contour
// has the closing edge, adjacent to the first.
bool is_simple(const POINT_ARRAY& points, bool closed) {
  const uint32_t n = points.count();
  const uint32_t edges = closed ? n : n - 1;
  for (uint32_t i = 0; i < edges; ++i) {
    const LINE_SEGMENT_2D a = contour_edge(points, i);
    for (uint32_t j = i + 2; j < edges; ++j) {
      if (closed && i == 0 && j == edges - 1) continue;
      const LINE_SEGMENT_2D b = contour_edge(points, j);
      if (a.crosses(b) || same_segment(a, b)) return false;
    }
  }
  return true;
}

// Position along the ring edge from a toward b, as a dot product (monotonic
// along the edge; used only for ordering).
float along(const POINT_2D& point, const POINT_2D& a, const POINT_2D& b) {
  return (point.x - a.x) * (b.x - a.x) + (point.y - a.y) * (b.y - a.y);
}

float cross(const POINT_2D& a, const POINT_2D& b) { return a.x * b.y - a.y * b.x; }

// Whether direction v lies strictly inside the sector swept from a to b,
// counter-clockwise (with y up), or clockwise with the flag. a and b in one
// direction sweep a full turn (everything but a); opposite, a half turn.
bool in_sweep(POINT_2D a, POINT_2D b, POINT_2D v, bool clockwise) {
  if (clockwise) {  // mirrored, a clockwise sweep is a counter-clockwise one
    a.y = -a.y;
    b.y = -b.y;
    v.y = -v.y;
  }
  const float ab = cross(a, b);
  if (ab > 0.0f) return cross(a, v) > 0.0f && cross(v, b) > 0.0f;
  if (ab < 0.0f) return !(cross(b, v) >= 0.0f && cross(v, a) >= 0.0f);
  if (a.x * b.x + a.y * b.y > 0.0f) return !(cross(a, v) == 0.0f && a.x * v.x + a.y * v.y > 0.0f);
  return cross(a, v) > 0.0f;
}

// True when v points the same way as a.
bool same_direction(const POINT_2D& a, const POINT_2D& v) {
  return cross(a, v) == 0.0f && a.x * v.x + a.y * v.y > 0.0f;
}

}  // namespace

float points_signed_area(const POINT_ARRAY& points) {
  const uint32_t n = points.count();
  if (n < 3) return 0.0f;
  const POINT_2D& p0 = points[0];
  float sum = 0.0f;
  for (uint32_t i = 1; i < n; ++i) {
    const POINT_2D& p = points[i];
    const POINT_2D& q = points[i + 1 == n ? 0 : i + 1];
    sum += point_cross(p0, q, p);
  }
  return 0.5f * sum;
}

float clipper_contour_signed_area(const CLIPPER_CONTOUR& contour) { return points_signed_area(contour.points); }

POLYGON_CLIPPER::POLYGON_CLIPPER() : ring_vertices_(8, true), bridge_nodes_(8, true), results_(8, true) {}

int32_t POLYGON_CLIPPER::set_subject(const POINT_ARRAY& contour) {
  if (first_ || contour.count() <= 2 || !is_simple(contour, true)) return CLIPPER_REFUSED;
  VERTEX* last = nullptr;
  for (uint32_t i = 0; i < contour.count(); ++i) {
    VERTEX* v = ring_vertices_.append();
    v->point = contour[i];
    v->on_ring = true;
    if (last) {
      last->next = v;
      v->prev = last;
    } else {
      first_ = v;
    }
    last = v;
  }
  last->next = first_;
  first_->prev = last;
  subject_area_ = points_signed_area(contour);
  return CLIPPER_ACCEPTED;
}

int32_t POLYGON_CLIPPER::add_clip_contour(const POINT_ARRAY& contour) {
  if (!first_ || ran_ || contour.count() < 3 || !is_simple(contour, true)) return CLIPPER_REFUSED;
  // A contour running the other way round would bridge its outside: take it
  // reversed so that its inside is always the piece that gets its number.
  const float area = points_signed_area(contour);
  if ((area > 0.0f && subject_area_ < 0.0f) || (area < 0.0f && subject_area_ > 0.0f)) {
    POINT_ARRAY reversed;
    for (uint32_t i = contour.count(); i > 0; --i) reversed.append(contour[i - 1]);
    return add_contour(reversed, true);
  }
  return add_contour(contour, true);
}

int32_t POLYGON_CLIPPER::add_cut(const POINT_ARRAY& polyline) {
  const uint32_t n = polyline.count();
  if (!first_ || ran_ || n < 2 || !is_simple(polyline, false)) return CLIPPER_REFUSED;
  if (inside_subject(polyline[0]) || inside_subject(polyline[n - 1])) return CLIPPER_REFUSED;
  return add_contour(polyline, false);
}

bool POLYGON_CLIPPER::inside_subject(const POINT_2D& point) const {
  bool inside = false;
  const VERTEX* a = first_;
  if (!a) return false;
  do {
    if (edge_flips_parity(a->point, a->next->point, point)) inside = !inside;
    a = a->next;
  } while (a != first_);
  return inside;
}

bool POLYGON_CLIPPER::on_subject_edge(const POINT_2D& point) const {
  const VERTEX* a = first_;
  do {
    POINT_2D foot;
    LINE_SEGMENT_2D(a->point, a->next->point).closest_point(foot, point, false);
    if (near_point(foot, point)) return true;
    a = a->next;
  } while (a != first_);
  return false;
}

int32_t POLYGON_CLIPPER::add_contour(const POINT_ARRAY& contour, bool closed) {
  const uint32_t n = contour.count();
  const uint32_t edges = closed ? n : n - 1;
  const int32_t number = contour_count_;

  // Every crossing of the contour with the ring as it stands now, in contour
  // order: by edge, and along each edge by t (selection; among equal t the
  // last found comes first).
  DYNAMIC_ARRAY<CROSSING> crossings;
  for (uint32_t e = 0; e < edges; ++e) {
    const LINE_SEGMENT_2D segment = contour_edge(contour, e);
    const uint32_t first_of_edge = crossings.count();
    VERTEX* r = first_;
    do {
      // A crossing at the very end of a ring edge is the crossing at the
      // start of the next one: a contour through a ring vertex meets the ring
      // once there, and every bridge end at that vertex is ordered on one edge.
      float t = 0.0f;
      float u = 0.0f;
      if (segment.crossing_params(LINE_SEGMENT_2D(r->point, r->next->point), t, u) && 0.0f <= t && t <= 1.0f &&
          0.0f <= u && u <= 1.0f) {
        VERTEX* start = u == 1.0f ? r->next : r;
        const POINT_2D point = u == 1.0f ? start->point : segment.point_at(t);
        bool repeat = false;
        for (uint32_t i = first_of_edge; i < crossings.count() && !repeat; ++i) {
          repeat = crossings[i].edge_start == start && crossings[i].point.x == point.x && crossings[i].point.y == point.y;
        }
        if (!repeat) crossings.append(CROSSING{start, start->next, point, t, e});
      }
      r = r->next;
    } while (r != first_);
    for (uint32_t i = first_of_edge; i < crossings.count(); ++i) {
      uint32_t best = i;
      for (uint32_t j = i + 1; j < crossings.count(); ++j) {
        if (crossings[j].t <= crossings[best].t) best = j;
      }
      if (best != i) {
        const CROSSING swap = crossings[i];
        crossings[i] = crossings[best];
        crossings[best] = swap;
      }
    }
  }

  // Consecutive crossings along the contour (a closed contour wraps from its
  // last crossing to its first) are joined where the stretch between them
  // lies inside the subject.
  bool joined = false;
  const uint32_t k = crossings.count();
  for (uint32_t i = 0; i < k; ++i) {
    bool wrap = false;
    uint32_t j = i + 1;
    if (j == k) {
      if (!closed || k < 2) break;
      j = 0;
      wrap = true;
    }
    if (try_join(contour, crossings[i], crossings[j], wrap, number)) joined = true;
  }

  ++contour_count_;
  if (joined) {
    crossed_ = true;
    return closed ? CLIPPER_CROSSED : CLIPPER_CUT_CROSSED;
  }
  // Without a crossing the two can still share vertices: a point on the
  // other's edge counts as inside for these answers.
  if (closed) {
    bool subject_in = true;
    const VERTEX* v = first_;
    do {
      if (!point_in_polygon_2d(v->point, contour) && !on_polygon_edge(contour, v->point)) subject_in = false;
      v = v->next;
    } while (subject_in && v != first_);
    if (subject_in) {
      subject_inside_ = true;
      return CLIPPER_SUBJECT_INSIDE;
    }
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (!inside_subject(contour[i]) && !on_subject_edge(contour[i])) return closed ? CLIPPER_APART : CLIPPER_CUT_APART;
  }
  return closed ? CLIPPER_CONTOUR_INSIDE : CLIPPER_CUT_INSIDE;
}

bool POLYGON_CLIPPER::try_join(const POINT_ARRAY& contour, const CROSSING& p, const CROSSING& q, bool wrap,
                               int32_t number) {
  const uint32_t n = contour.count();
  // The contour points between the two crossings: the ends of the edges passed
  // over. Around the whole contour when the wrap stays on one edge.
  uint32_t between = wrap ? n - p.edge + q.edge : q.edge - p.edge;
  if (wrap && between > n) between -= n;
  // Two crossings at one point make no bridge. Crossings at a ring vertex
  // are found once (on the edge that starts there), so closer than 0.1 but
  // apart is not that: it is a contour edge cutting a corner of the ring off
  // (the chord between them is a bridge), or a contour that leaves the
  // subject for a moment and comes back within 0.1 (the rest of the contour
  // between them is a bridge). Refusing those would lose the whole overlap.
  if (same_point(p.point, q.point)) {
    bool apart = between == 0 && !near_point(p.point, q.point);
    for (uint32_t s = 0; s < between && !apart; ++s) {
      if (!same_point(contour[(p.edge + 1 + s) % n], p.point)) apart = true;
    }
    if (!apart) return false;
  }
  bool tested = false;
  for (uint32_t s = 0; s < between; ++s) {
    const POINT_2D& point = contour[(p.edge + 1 + s) % n];
    if (near_point(point, p.point) || near_point(point, q.point)) continue;
    if (!inside_subject(point)) return false;
    tested = true;
  }
  // With no point to ask (none between, or all on the crossings) the
  // stretch is judged by the midpoint of the two crossings. A stretch along
  // the subject's own edge (a contour sharing an edge with it) is no bridge:
  // the ring already runs there, and parity on the edge says nothing.
  if (!tested) {
    const POINT_2D middle{(p.point.x + q.point.x) * 0.5f, (p.point.y + q.point.y) * 0.5f};
    if (on_subject_edge(middle) || !inside_subject(middle)) return false;
  }

  // The directions in which the bridge leaves P and reaches Q, from the
  // nearest contour points that are not on them (a contour vertex can lie
  // exactly on the crossing).
  POINT_2D first_after_p = q.point;
  for (uint32_t s = 0; s < between; ++s) {
    const POINT_2D& point = contour[(p.edge + 1 + s) % n];
    if (!near_point(point, p.point)) {
      first_after_p = point;
      break;
    }
  }
  POINT_2D last_before_q = p.point;
  for (uint32_t s = between; s > 0; --s) {
    const POINT_2D& point = contour[(p.edge + s) % n];
    if (!near_point(point, q.point)) {
      last_before_q = point;
      break;
    }
  }
  VERTEX* from = insert_at(p, number, true, POINT_2D{first_after_p.x - p.point.x, first_after_p.y - p.point.y});
  VERTEX* to = insert_at(q, number, false, POINT_2D{q.point.x - last_before_q.x, q.point.y - last_before_q.y});
  VERTEX* last = from;
  for (uint32_t s = 0; s < between; ++s) {
    VERTEX* node = bridge_nodes_.append();
    node->point = contour[(p.edge + 1 + s) % n];
    node->contour = number;
    node->bridge_back = last;
    last->bridge_forward = node;
    last = node;
  }
  last->bridge_forward = to;
  to->bridge_back = last;
  return true;
}

POLYGON_CLIPPER::VERTEX* POLYGON_CLIPPER::insert_at(const CROSSING& crossing, int32_t number, bool starts_bridge,
                                                    const POINT_2D& direction) {
  // After the edge's start, and after any vertex inserted on the same edge
  // since that lies nearer its start. A bridge end and a bridge start on one
  // spot are where the contour touches the ring from inside. When the ring
  // there stays outside the contour's corner, the contour's inside piece runs
  // on from the one bridge over the other: the end comes first, so that a
  // trace arriving over it leaves over the start. When the ring reaches into
  // the corner, the inside is two pieces meeting at the spot, each closed
  // along the ring: the start comes first.
  const POINT_2D& a = crossing.edge_start->point;
  const POINT_2D& b = crossing.edge_end->point;
  const float key = along(crossing.point, a, b);
  // The ring's two directions away from the spot: on along the edge, and
  // back (along the edge, or toward the previous vertex when the spot is the
  // edge's start).
  const POINT_2D ring_on{b.x - crossing.point.x, b.y - crossing.point.y};
  POINT_2D ring_back{a.x - b.x, a.y - b.y};
  if (crossing.point.x == a.x && crossing.point.y == a.y) {
    const VERTEX* before = crossing.edge_start->prev;
    for (uint32_t guard = ring_vertices_.count(); guard > 0 && before->point.x == a.x && before->point.y == a.y; --guard) {
      before = before->prev;
    }
    ring_back = POINT_2D{before->point.x - a.x, before->point.y - a.y};
  }
  const bool clockwise = subject_area_ > 0.0f;  // the sense of the subject and every closed contour
  VERTEX* after = crossing.edge_start;
  for (uint32_t guard = ring_vertices_.count(); guard > 0; --guard) {
    VERTEX* following = after->next;
    if (following == crossing.edge_end) break;
    const float position = along(following->point, a, b);
    bool pass = position < key;
    if (position == key && following->contour >= 0 && following->starts_bridge != starts_bridge) {
      // The contour's inside at the corner: swept from the leaving direction
      // to the one back along the arrival, turning the way the subject runs.
      const POINT_2D& in = starts_bridge ? following->bridge_direction : direction;
      const POINT_2D& out = starts_bridge ? direction : following->bridge_direction;
      const POINT_2D back{-in.x, -in.y};
      const POINT_2D& probe = same_direction(out, ring_on) || same_direction(back, ring_on) ? ring_back : ring_on;
      const bool end_first = !in_sweep(out, back, probe, clockwise);
      pass = starts_bridge == end_first;  // the one already there goes first
    }
    if (!pass) break;
    after = following;
  }
  VERTEX* v = ring_vertices_.append();
  v->point = crossing.point;
  v->contour = number;
  v->on_ring = true;
  v->starts_bridge = starts_bridge;
  v->bridge_direction = direction;
  v->prev = after;
  v->next = after->next;
  after->next->prev = v;
  after->next = v;
  return v;
}

int32_t POLYGON_CLIPPER::run() {
  if (ran_ || !first_) return CLIPPER_REFUSED;
  ran_ = true;
  const uint32_t ring_count = ring_vertices_.count();
  VERTEX* v = first_;
  // A piece is traced once: a bridge end that an earlier trace already
  // walked in the same direction belongs to a piece made before.
  for (uint32_t i = 0; i < ring_count; ++i, v = v->next) {
    bool traced = true;
    if (v->traced) continue;
    if (v->bridge_forward) {
      traced = trace(v, true);
    } else if (v->bridge_back) {
      traced = trace(v, false);
    }
    if (!traced) {
      results_.clear();
      return CLIPPER_REFUSED;
    }
  }
  if (results_.count() == 0) {
    CLIPPER_CONTOUR* whole = results_.append();
    v = first_;
    do {
      whole->points.append(v->point);
      v = v->next;
    } while (v != first_);
  }
  return CLIPPER_ACCEPTED;
}

bool POLYGON_CLIPPER::trace(VERTEX* start, bool forward) {
  POINT_ARRAY points;
  int32_t tag = -1;
  // A point that is the same point as the one before is not added. The same
  // test against the first point is made once the trace is closed, on the
  // points before the return: made on every point it would also drop a point
  // in the middle of the trace that passes near its start (a bridge whose
  // two ends lie within 0.1 of each other), cutting a corner off the piece.
  auto add = [&](const POINT_2D& point) {
    const uint32_t count = points.count();
    if (count && same_point(points[count - 1], point)) return;
    points.append(point);
  };
  // Walking forward every bridge met must belong to one contour.
  auto take_tag = [&](const VERTEX* record) {
    if (!forward) return true;
    if (tag == -1) tag = record->contour;
    return record->contour == tag;
  };

  const uint32_t limit = 2 * (ring_vertices_.count() + bridge_nodes_.count());
  uint32_t steps = 0;
  VERTEX* current = start;
  for (;;) {
    add(current->point);
    if (++steps > limit) return false;
    VERTEX* bridge = forward ? current->bridge_forward : current->bridge_back;
    if (bridge) {
      current->traced = true;
      VERTEX* node = bridge;
      while (!node->on_ring) {
        if (!take_tag(node)) return false;
        add(node->point);
        if (++steps > limit) return false;
        node = forward ? node->bridge_forward : node->bridge_back;
        if (!node) return false;  // a bridge without its far end
      }
      if (!take_tag(node)) return false;
      add(node->point);
      current = node->next;
    } else {
      current = current->next;
    }
    if (!current) return false;
    if (current == start) break;
  }
  if (forward && tag == -1) return false;  // a forward piece is bounded by a bridge
  while (points.count() > 1 && same_point(points[points.count() - 1], points[0])) points.remove_last();

  // A piece met again from another of its bridges is dropped.
  const uint32_t count = points.count();
  for (uint32_t r = 0; r < results_.count(); ++r) {
    const POINT_ARRAY& earlier = results_.at(r).points;
    if (earlier.count() != count || count == 0) continue;
    uint32_t shift = count;
    for (uint32_t j = 0; j < count; ++j) {
      if (same_point(earlier[j], points[0])) {
        shift = j;
        break;
      }
    }
    if (shift == count) continue;
    bool repeat = true;
    for (uint32_t i = 1; i < count && repeat; ++i) {
      if (!same_point(earlier[(shift + i) % count], points[i])) repeat = false;
    }
    if (repeat) return true;
  }
  CLIPPER_CONTOUR* result = results_.append();
  result->points = points;
  result->tag = tag;
  return true;
}
