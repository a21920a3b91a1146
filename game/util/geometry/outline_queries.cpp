#include "game/util/geometry/outline_queries.h"

#include <cmath>

namespace {

// Calls visit(v, w) for every edge of the ring (v to its next w) in ring order
// from the given vertex, until visit answers true; answers whether it did. The
// walk ends at the start again or at an open end.
template <class VISIT>
bool walk_edges(const OUTLINE_EDGE* ring, VISIT&& visit) {
  if (!ring) return false;
  const OUTLINE_EDGE* v = ring;
  do {
    const OUTLINE_EDGE* w = v->next;
    if (!w) return false;
    if (visit(*v, *w)) return true;
    v = w;
  } while (v != ring);
  return false;
}

LINE_SEGMENT_2D edge_of(const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) { return LINE_SEGMENT_2D(v.position, w.position); }

bool contains(const OUTLINE_EDGE* ring, const POINT_2D& point) {
  bool inside = false;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    if (edge_flips_parity(v.position, w.position, point)) inside = !inside;
    return false;
  });
  return inside;
}

// The ray crossing of the segment with the edges nearest (or farthest) from
// its start; t >= 0 along the segment's line, the crossing within the edge.
bool line_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, bool farthest, POINT_2D& out,
                   float& out_distance_sq) {
  bool found = false;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    float t = 0.0f;
    if (!segment.line_crosses(edge_of(v, w), t) || t < 0.0f) return false;
    const POINT_2D crossing = segment.point_at(t);
    const float d = point_distance_sq(segment.start, crossing);
    if (!found || (farthest ? d > out_distance_sq : d < out_distance_sq)) {
      found = true;
      out = crossing;
      out_distance_sq = d;
    }
    return false;
  });
  return found;
}

}  // namespace

bool outline_bounds(const OUTLINE_EDGE* ring, AXIS_BOX_2D& out) {
  if (!ring) {
    out.clear();
    return false;
  }
  out.min_x = out.max_x = ring->position.x;
  out.min_y = out.max_y = ring->position.y;
  for (const OUTLINE_EDGE* v = ring->next; v && v != ring; v = v->next) {
    if (v->position.x < out.min_x) out.min_x = v->position.x;
    if (v->position.y < out.min_y) out.min_y = v->position.y;
    if (v->position.x > out.max_x) out.max_x = v->position.x;
    if (v->position.y > out.max_y) out.max_y = v->position.y;
  }
  return true;
}

bool outline_contains_point(const OUTLINE_EDGE* ring, const POINT_2D& point) { return contains(ring, point); }

bool outline_offset_contains_point(const OUTLINE_EDGE* ring, const POINT_2D& point, float distance) {
  bool inside = false;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    if (edge_flips_parity(v.offset_position(distance), w.offset_position(distance), point)) inside = !inside;
    return false;
  });
  return inside;
}

bool outline_crosses_segment(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment) {
  return walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) { return edge_of(v, w).crosses(segment); });
}

bool outline_nearest_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, POINT_2D& out,
                              float& out_distance_sq) {
  bool found = false;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    float t = 0.0f;
    if (!segment.intersects(edge_of(v, w), t)) return false;
    const POINT_2D crossing = segment.point_at(t);
    const float d = point_distance_sq(segment.start, crossing);
    if (!found || d < out_distance_sq) {
      found = true;
      out = crossing;
      out_distance_sq = d;
    }
    return false;
  });
  return found;
}

const OUTLINE_EDGE* outline_first_crossed_edge(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment,
                                               bool next_vertex) {
  if (!ring) return nullptr;
  const OUTLINE_EDGE* best = ring;
  bool found = false;
  float best_t = 0.0f;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    float t = 0.0f;
    if (segment.intersects(edge_of(v, w), t) && (!found || t < best_t)) {
      found = true;
      best_t = t;
      best = &v;
    }
    return false;
  });
  return next_vertex ? best->next : best;
}

bool outline_nearest_line_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, POINT_2D& out,
                                   float& out_distance_sq) {
  return line_crossing(ring, segment, false, out, out_distance_sq);
}

bool outline_farthest_line_crossing(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, POINT_2D& out,
                                    float& out_distance_sq) {
  return line_crossing(ring, segment, true, out, out_distance_sq);
}

POINT_2D outline_exit_point(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment, float distance) {
  POINT_2D crossing;
  float d = 0.0f;
  // A segment of zero length crosses nothing, so the unit direction below
  // always has a length to divide by.
  if (!outline_nearest_crossing(ring, segment, crossing, d)) return POINT_2D{};
  POINT_2D unit;
  segment.unit_direction(unit);
  return POINT_2D{crossing.x - distance * unit.x, crossing.y - distance * unit.y};
}

const OUTLINE_EDGE* outline_nearest_edge(const OUTLINE_EDGE* ring, const POINT_2D& point) {
  const OUTLINE_EDGE* best = nullptr;
  float best_d = 0.0f;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    POINT_2D foot;
    const float d = point_distance_sq(point, edge_of(v, w).closest_point(foot, point, false));
    if (!best || d < best_d) {
      best = &v;
      best_d = d;
    }
    return false;
  });
  return best;
}

const OUTLINE_EDGE* outline_nearest_edge_offset_point(const OUTLINE_EDGE* ring, const POINT_2D& point,
                                                      float distance, POINT_2D& out) {
  const OUTLINE_EDGE* v = outline_nearest_edge(ring, point);
  if (!v) return nullptr;
  POINT_2D foot;
  if (v->next) {
    edge_of(*v, *v->next).closest_point(foot, point, false);
  } else {
    foot = v->position;
  }
  out = POINT_2D{foot.x + distance * v->normal.x, foot.y + distance * v->normal.y};
  return v;
}

float outline_nearest_point_sq(const OUTLINE_EDGE* ring, const POINT_2D& point, POINT_2D& out) {
  bool found = false;
  float best_d = 0.0f;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    POINT_2D foot;
    const float d = point_distance_sq(point, edge_of(v, w).closest_point(foot, point, false));
    if (!found || d < best_d) {
      found = true;
      best_d = d;
      out = foot;
    }
    return false;
  });
  return best_d;
}

POINT_2D& outline_nearest_point(const OUTLINE_EDGE* ring, const POINT_2D& point, POINT_2D& out) {
  outline_nearest_point_sq(ring, point, out);
  return out;
}

bool outline_perimeter_mostly_right(const OUTLINE_EDGE* ring, const LINE_SEGMENT_2D& segment) {
  const POINT_2D left_normal{-(segment.end.y - segment.start.y), segment.end.x - segment.start.x};
  auto on_left = [&](const POINT_2D& p) {
    return (p.x - segment.start.x) * left_normal.x + (p.y - segment.start.y) * left_normal.y >= 0.0f;
  };
  float left = 0.0f;
  float right = 0.0f;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    const bool v_left = on_left(v.position);
    const bool w_left = on_left(w.position);
    if (v_left == w_left) {
      (v_left ? left : right) += v.length;
      return false;
    }
    // Ends on both sides; should rounding find the lines parallel the whole
    // edge goes to the start's side.
    float t = 1.0f;
    edge_of(v, w).intersection_param(segment, t);
    (v_left ? left : right) += t * v.length;
    (v_left ? right : left) += (1.0f - t) * v.length;
    return false;
  });
  return left < right;
}

POINT_2D& outline_label_point(const OUTLINE_EDGE* ring, POINT_2D& out) {
  if (!ring) return out;
  float perimeter = 0.0f;
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE&) {
    perimeter += v.length;
    return false;
  });
  if (!(perimeter > 0.0f)) {  // no edge with a length: the vertices give no mean
    out = ring->position;
    return out;
  }
  POINT_2D candidate{};
  walk_edges(ring, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE&) {
    const float weight = v.length / perimeter;
    candidate.x += v.position.x * weight;
    candidate.y += v.position.y * weight;
    return false;
  });
  if (contains(ring, candidate)) {
    out = candidate;
    return out;
  }
  const OUTLINE_EDGE* best = ring;
  float best_d = point_distance_sq(candidate, ring->position);
  for (const OUTLINE_EDGE* v = ring->next; v && v != ring; v = v->next) {
    const float d = point_distance_sq(candidate, v->position);
    if (d < best_d) {
      best = v;
      best_d = d;
    }
  }
  out = best->position;
  return out;
}

bool outline_overlaps(const OUTLINE_EDGE* a, const OUTLINE_EDGE* b) {
  if (!a || !b) return false;
  if (walk_edges(a, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE&) { return contains(b, v.position); })) return true;
  if (walk_edges(b, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE&) { return contains(a, v.position); })) return true;
  return walk_edges(a, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    const LINE_SEGMENT_2D edge = edge_of(v, w);
    return walk_edges(b, [&](const OUTLINE_EDGE& p, const OUTLINE_EDGE& q) {
      float t = 0.0f;
      return edge.intersects(edge_of(p, q), t);
    });
  });
}

bool outline_inside_outline(const OUTLINE_EDGE* a, const OUTLINE_EDGE* b) {
  if (!a || !b) return false;
  // walk_edges stops at an open end; a lone vertex still has its position tested.
  const OUTLINE_EDGE* v = a;
  do {
    if (!contains(b, v->position)) return false;
    v = v->next;
  } while (v && v != a);
  const bool crossing = walk_edges(a, [&](const OUTLINE_EDGE& p, const OUTLINE_EDGE&) {
    const LINE_SEGMENT_2D stored(p.position, POINT_2D{p.position.x + p.length * p.direction.x,
                                                      p.position.y + p.length * p.direction.y});
    return walk_edges(b, [&](const OUTLINE_EDGE& r, const OUTLINE_EDGE& s) { return stored.crosses(edge_of(r, s)); });
  });
  return !crossing;
}

float outline_distance_sq(const OUTLINE_EDGE* a, const OUTLINE_EDGE* b) {
  bool found = false;
  float best = 0.0f;
  walk_edges(a, [&](const OUTLINE_EDGE& v, const OUTLINE_EDGE& w) {
    const LINE_SEGMENT_2D edge = edge_of(v, w);
    walk_edges(b, [&](const OUTLINE_EDGE& p, const OUTLINE_EDGE& q) {
      const float d = edge.distance_sq(edge_of(p, q));
      if (!found || d < best) {
        found = true;
        best = d;
      }
      return false;
    });
    return false;
  });
  return best;
}

// ---------------------------------------------------------------------------
// The buffer's forms.

bool OUTLINE_BUFFER::contains_point(const POINT_2D& point) const { return count_ && contains(ring(), point); }

bool OUTLINE_BUFFER::crosses_segment(const LINE_SEGMENT_2D& segment) const {
  return count_ && outline_crosses_segment(ring(), segment);
}

bool OUTLINE_BUFFER::nearest_crossing(const LINE_SEGMENT_2D& segment, POINT_2D& out, float& out_distance_sq) const {
  return count_ && outline_nearest_crossing(ring(), segment, out, out_distance_sq);
}
