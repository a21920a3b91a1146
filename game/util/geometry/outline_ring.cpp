#include "game/util/geometry/outline_ring.h"

#include <bit>
#include <cmath>
#include <functional>

#include "game/util/geometry/axis_box.h"
#include "game/util/geometry/line_segment.h"
#include "game/util/geometry/quadrilateral.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr double OUTLINE_PI = 3.14159265358979323846;
// An edge that is consistent ends within this of the next vertex on each axis.
constexpr float OUTLINE_CONSISTENCY_TOLERANCE = 0.01f;
// Directions of two edges with a cosine beyond +-0.9 make a corner whose
// mitre is taken from the summed normals instead of crossing the moved edges.
constexpr float OUTLINE_STRAIGHT_COSINE = 0.9f;
// Summed normals shorter than this (a corner that doubles back exactly) have
// no usable direction; the vertex's own normal is used instead.
constexpr float OUTLINE_NORMAL_SUM_MINIMUM = 1e-6f;
// outline_simplify never takes a ring below this many vertices: fewer would
// enclose nothing, and a ring of one has no vertex left to remove safely.
constexpr uint32_t OUTLINE_SIMPLIFY_MINIMUM_VERTICES = 3;

float dot(const POINT_2D& a, const POINT_2D& b) { return a.x * b.x + a.y * b.y; }

// Every field but the links back to their zero state.
void clear_values(OUTLINE_EDGE& vertex) {
  vertex.flags = 0;
  vertex.position = POINT_2D{};
  vertex.offset = POINT_2D{};
  vertex.direction = POINT_2D{};
  vertex.normal = POINT_2D{};
  vertex.length = 0.0f;
  vertex.angle = 0;
}

// Links elements 0..count-1 into a closed ring in index order.
void link_array(OUTLINE_EDGE* edges, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    edges[i].next = &edges[i + 1 == count ? 0 : i + 1];
    edges[i].prev = &edges[i == 0 ? count - 1 : i - 1];
  }
}

// A form 2 array holding the positions of the ring in ring order, closed and
// updated; null for an empty ring. count receives the size.
OUTLINE_EDGE* array_copy_of(const OUTLINE_EDGE* ring, uint32_t& count) {
  count = ring ? ring->count() : 0;
  if (count == 0) return nullptr;
  OUTLINE_EDGE* edges = HF_NEW_ARRAY(OUTLINE_EDGE, count);
  if (!edges) {
    count = 0;
    return nullptr;
  }
  const OUTLINE_EDGE* v = ring;
  for (uint32_t i = 0; i < count; ++i, v = v->next) edges[i].position = v->position;
  link_array(edges, count);
  edges[0].update_ring();
  return edges;
}

}  // namespace

// ---------------------------------------------------------------------------
// Vertex operations.

OUTLINE_EDGE::OUTLINE_EDGE(const POINT_2D& vertex_position, const POINT_2D& /*following*/)
    : position(vertex_position), next(this), prev(this) {}

void OUTLINE_EDGE::construct_after(const POINT_2D& vertex_position, const POINT_2D& /*following*/,
                                   OUTLINE_EDGE* previous) {
  position = vertex_position;
  insert_after(previous);
}

void OUTLINE_EDGE::insert_after(OUTLINE_EDGE* vertex) {
  unlink();
  if (!vertex || vertex == this) {
    next = prev = this;
    return;
  }
  OUTLINE_EDGE* following = vertex->next ? vertex->next : vertex;
  prev = vertex;
  next = following;
  vertex->next = this;
  following->prev = this;
}

void OUTLINE_EDGE::unlink() {
  if (prev && prev != this) prev->next = next != this ? next : prev;
  if (next && next != this) next->prev = prev != this ? prev : next;
  next = prev = nullptr;
}

void OUTLINE_EDGE::remove(bool destroy) {
  OUTLINE_EDGE* before = prev;
  OUTLINE_EDGE* after = next;
  unlink();
  // The previous vertex's edge now runs to the vertex after this one; a ring
  // that is down to that one vertex gets a zero-length edge.
  if (before && before != this) {
    const OUTLINE_EDGE* target = after && after != this ? after : before;
    before->set_edge(before->position, target->position);
  }
  // Only a vertex that is a tracked allocation of its own is freed: the first
  // element of an array or of a buffer sits behind a header too, and freeing
  // through it would release the whole block.
  if (!destroy) return;
  const MEMORY_BLOCK_HEADER* header = memory_header_of(this);
  if (header && header->element_count == 1 && header->size == sizeof(OUTLINE_EDGE)) HF_DELETE(this);
}

void OUTLINE_EDGE::assign(const OUTLINE_EDGE& vertex) {
  if (&vertex == this) return;
  unlink();
  position = vertex.position;
  offset = vertex.offset;
  direction = vertex.direction;
  normal = vertex.normal;
  length = vertex.length;
  angle = vertex.angle;
  flags = ((flags & ~OUTLINE_EDGE_REFLEX) | (vertex.flags & OUTLINE_EDGE_REFLEX)) & ~OUTLINE_EDGE_MARK;
  next = prev = this;
}

void OUTLINE_EDGE::copy_values(const OUTLINE_EDGE& vertex) {
  position = vertex.position;
  offset = vertex.offset;
  direction = vertex.direction;
  normal = vertex.normal;
  length = vertex.length;
  angle = vertex.angle;
  flags &= ~OUTLINE_EDGE_MARK;
  next = prev = nullptr;
}

void OUTLINE_EDGE::set_edge(const POINT_2D& vertex_position, const POINT_2D& next_position) {
  position = vertex_position;
  const float dx = next_position.x - vertex_position.x;
  const float dy = next_position.y - vertex_position.y;
  length = std::sqrt(dx * dx + dy * dy);
  if (length > 0.0f) {
    direction = POINT_2D{dx / length, dy / length};
  } else {
    direction = POINT_2D{};  // a vertex on its successor has no direction
  }
  normal = POINT_2D{-direction.y, direction.x};
  // The bearing in double from the float direction, rounded once: +-half a
  // turn both land on -32768.
  const double bearing = std::atan2(static_cast<double>(direction.x), static_cast<double>(direction.y)) *
                         (32768.0 / OUTLINE_PI);
  if (std::isfinite(bearing)) {
    angle = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(std::lround(bearing)) & 0xFFFF));
  } else {
    angle = 0;
  }
}

void OUTLINE_EDGE::reverse_links() {
  OUTLINE_EDGE* old_next = next;
  next = prev;
  prev = old_next;
  if (next) set_edge(position, next->position);
}

POINT_2D OUTLINE_EDGE::offset_position(float distance) const {
  return POINT_2D{position.x + distance * offset.x, position.y + distance * offset.y};
}

uint32_t OUTLINE_EDGE::checksum() const {
  uint32_t c = flags & OUTLINE_EDGE_MARK;
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(position.x), std::bit_cast<uint32_t>(position.y));
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(offset.x), std::bit_cast<uint32_t>(offset.y));
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(direction.x), std::bit_cast<uint32_t>(direction.y));
  c = sync_checksum_mix2(c, std::bit_cast<uint32_t>(normal.x), std::bit_cast<uint32_t>(normal.y));
  c = sync_checksum_mix(c, std::bit_cast<uint32_t>(length));
  return sync_checksum_mix_int16(c, angle);
}

// ---------------------------------------------------------------------------
// Ring upkeep.

uint32_t OUTLINE_EDGE::count() const {
  uint32_t n = 0;
  const OUTLINE_EDGE* v = this;
  do {
    ++n;
    v = v->next;
  } while (v && v != this);
  return n;
}

void OUTLINE_EDGE::update_ring() {
  OUTLINE_EDGE* v = this;
  do {
    if (!v->next) break;  // the end of an open chain keeps its edge
    v->set_edge(v->position, v->next->position);
    v = v->next;
  } while (v != this);
  v = this;
  do {
    const POINT_2D moved = outline_offset_point(v->prev, v, 1.0f);
    v->offset = POINT_2D{moved.x - v->position.x, moved.y - v->position.y};
    const int16_t turn = v->prev ? static_cast<int16_t>(static_cast<uint16_t>(v->angle - v->prev->angle)) : 0;
    if (turn < 0) {
      v->flags |= OUTLINE_EDGE_REFLEX;
    } else {
      v->flags &= ~OUTLINE_EDGE_REFLEX;
    }
    v = v->next;
  } while (v && v != this);
}

bool OUTLINE_EDGE::has_standard_winding() const {
  double turning = 0.0;
  const OUTLINE_EDGE* q = this;
  do {
    const OUTLINE_EDGE* p = q->next;
    if (!p) break;
    turning += std::atan2(static_cast<double>(dot(p->direction, q->normal)),
                          static_cast<double>(dot(p->direction, q->direction)));
    q = p;
  } while (q != this);
  return turning < -1.0;
}

bool OUTLINE_EDGE::crosses_itself() const {
  const uint32_t n = count();
  const OUTLINE_EDGE* q = this;
  for (uint32_t i = 0; i < n && q && q->next; ++i, q = q->next) {
    const LINE_SEGMENT_2D edge(q->position, q->next->position);
    const OUTLINE_EDGE* e = q->next->next;
    // Every edge up to, not including, the one that ends at q.
    for (uint32_t j = 0; j < n && e && e != q->prev && e->next; ++j, e = e->next) {
      if (edge.crosses(LINE_SEGMENT_2D(e->position, e->next->position))) return true;
    }
  }
  return false;
}

bool OUTLINE_EDGE::is_consistent() const {
  const OUTLINE_EDGE* p = this;
  do {
    const OUTLINE_EDGE* q = p->next;
    if (!q) break;
    const float ex = p->position.x + p->length * p->direction.x;
    const float ey = p->position.y + p->length * p->direction.y;
    if (q->position.x < ex - OUTLINE_CONSISTENCY_TOLERANCE || q->position.x > ex + OUTLINE_CONSISTENCY_TOLERANCE ||
        q->position.y < ey - OUTLINE_CONSISTENCY_TOLERANCE || q->position.y > ey + OUTLINE_CONSISTENCY_TOLERANCE) {
      return false;
    }
    p = q;
  } while (p != this);
  return true;
}

POINT_2D outline_offset_point(const OUTLINE_EDGE* previous, const OUTLINE_EDGE* vertex, float distance) {
  if (!vertex) return POINT_2D{};
  const POINT_2D& p = vertex->position;
  if (!previous) return POINT_2D{p.x + distance * vertex->normal.x, p.y + distance * vertex->normal.y};
  const float c = dot(previous->direction, vertex->direction);
  if (c > OUTLINE_STRAIGHT_COSINE || c < -OUTLINE_STRAIGHT_COSINE) {
    POINT_2D sum{previous->normal.x + vertex->normal.x, previous->normal.y + vertex->normal.y};
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    if (length < OUTLINE_NORMAL_SUM_MINIMUM) return POINT_2D{p.x + distance * vertex->normal.x, p.y + distance * vertex->normal.y};
    sum = POINT_2D{sum.x / length, sum.y / length};
    return POINT_2D{p.x + distance * sum.x, p.y + distance * sum.y};
  }
  const POINT_2D a{previous->position.x + distance * previous->normal.x,
                   previous->position.y + distance * previous->normal.y};
  const POINT_2D b{p.x + distance * vertex->normal.x, p.y + distance * vertex->normal.y};
  const LINE_SEGMENT_2D first(a, POINT_2D{a.x + previous->direction.x, a.y + previous->direction.y});
  const LINE_SEGMENT_2D second(b, POINT_2D{b.x + vertex->direction.x, b.y + vertex->direction.y});
  float t = 0.0f;
  if (!first.intersection_param(second, t)) return p;
  return POINT_2D{a.x + t * previous->direction.x, a.y + t * previous->direction.y};
}

float outline_signed_area(const OUTLINE_EDGE* ring) {
  if (!ring) return 0.0f;
  const POINT_2D& p0 = ring->position;
  float sum = 0.0f;
  for (const OUTLINE_EDGE* p = ring->next; p && p != ring; p = p->next) {
    if (!p->next) break;
    const POINT_2D& q = p->next->position;
    sum += point_cross(p0, q, p->position);
  }
  return 0.5f * sum;
}

// ---------------------------------------------------------------------------
// Building and storage.

OUTLINE_EDGE* outline_ring_from_points(const POINT_ARRAY& points) {
  const uint32_t n = points.count();
  OUTLINE_EDGE* first = nullptr;
  OUTLINE_EDGE* last = nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    const POINT_2D& following = points[i + 1 == n ? 0 : i + 1];
    OUTLINE_EDGE* v = HF_NEW(OUTLINE_EDGE, points[i], following);
    if (!v) break;  // out of memory: the ring holds the points made so far
    if (last) v->insert_after(last);
    if (!first) first = v;
    last = v;
  }
  if (first) first->update_ring();
  return first;
}

OUTLINE_EDGE* outline_ring_copy(const OUTLINE_EDGE* ring) {
  if (!ring) return nullptr;
  OUTLINE_EDGE* first = nullptr;
  OUTLINE_EDGE* last = nullptr;
  const OUTLINE_EDGE* v = ring;
  do {
    OUTLINE_EDGE* copy = HF_NEW(OUTLINE_EDGE, v->position, v->position);
    if (!copy) break;
    if (last) copy->insert_after(last);
    if (!first) first = copy;
    last = copy;
    v = v->next;
  } while (v && v != ring);
  if (first) first->update_ring();
  return first;
}

void outline_ring_destroy(OUTLINE_EDGE* vertex) {
  while (vertex) {
    OUTLINE_EDGE* following = vertex->next;
    HF_DELETE(vertex);  // unlinks it, so the ring shrinks by one
    if (following == vertex) break;
    vertex = following;
  }
}

void OUTLINE_ARRAY::release() {
  HF_DELETE_ARRAY(edges_);
  edges_ = nullptr;
  size_ = 0;
}

void OUTLINE_ARRAY::adopt(OUTLINE_EDGE* edges, uint32_t size) {
  if (edges == edges_) return;
  release();
  edges_ = edges;
  size_ = edges ? size : 0;
}

void outline_array_from_points(const POINT_ARRAY& points, OUTLINE_ARRAY& out) {
  const uint32_t n = points.count();
  OUTLINE_EDGE* edges = n ? HF_NEW_ARRAY(OUTLINE_EDGE, n) : nullptr;
  if (!edges) {
    out.release();
    return;
  }
  for (uint32_t i = 0; i < n; ++i) edges[i].position = points[i];
  link_array(edges, n);
  edges[0].update_ring();
  out.adopt(edges, n);
}

void outline_array_copy(const OUTLINE_EDGE* ring, OUTLINE_ARRAY& out) {
  uint32_t n = 0;
  OUTLINE_EDGE* edges = array_copy_of(ring, n);
  out.adopt(edges, n);
}

void outline_to_points(const OUTLINE_EDGE* ring, POINT_ARRAY& points) {
  points.clear();
  if (!ring) return;
  const OUTLINE_EDGE* v = ring;
  do {
    points.append(v->position);
    v = v->next;
  } while (v && v != ring);
}

void outline_simplify(const OUTLINE_EDGE* ring, float minimum_length, OUTLINE_ARRAY& out) {
  uint32_t n = 0;
  OUTLINE_EDGE* work = array_copy_of(ring, n);
  if (!work) {
    out.release();
    return;
  }
  // Walk n steps; a short edge loses the end vertex whose normal agrees less
  // with its own (so the kept vertex follows the outline's bend).
  uint32_t remaining = n;
  OUTLINE_EDGE* r = &work[0];
  for (uint32_t step = 0; step < n; ++step) {
    if (r->length > minimum_length || remaining <= OUTLINE_SIMPLIFY_MINIMUM_VERTICES) {
      r = r->next;
      continue;
    }
    OUTLINE_EDGE* q = r->prev;
    OUTLINE_EDGE* s = r->next;
    if (dot(r->normal, q->normal) > dot(r->normal, s->normal)) {
      r->remove(false);
      r = s;
    } else {
      s->remove(false);
    }
    --remaining;
  }
  const OUTLINE_EDGE* survivor = nullptr;
  for (uint32_t i = 0; i < n && !survivor; ++i) {
    if (work[i].next) survivor = &work[i];
  }
  uint32_t kept = 0;
  OUTLINE_EDGE* edges = array_copy_of(survivor, kept);
  HF_DELETE_ARRAY(work);
  out.adopt(edges, kept);
}

// ---------------------------------------------------------------------------
// The fixed buffer.

void OUTLINE_BUFFER::reset() {
  for (uint32_t i = 0; i < count_; ++i) edges_[i].next = edges_[i].prev = nullptr;
  count_ = 0;
}

void OUTLINE_BUFFER::set_quad(const QUAD_2D& quad) {
  reset();
  for (uint32_t i = 0; i < 4; ++i) {
    clear_values(edges_[i]);
    edges_[i].position = quad.corner(static_cast<int32_t>(i));
  }
  link_array(edges_, 4);
  count_ = 4;
}

void OUTLINE_BUFFER::set_box(const AXIS_BOX_2D& box) {
  reset();
  static const int32_t corner_order[4] = {0, 1, 3, 2};
  for (uint32_t i = 0; i < 4; ++i) {
    clear_values(edges_[i]);
    box.corner(corner_order[i], edges_[i].position);
  }
  link_array(edges_, 4);
  count_ = 4;
}

void OUTLINE_BUFFER::offset_copy(const OUTLINE_EDGE* ring, float distance) {
  // A ring that lives in this buffer would be overwritten while it is read:
  // take it through a copy of its values first.
  const std::less<const OUTLINE_EDGE*> before;
  if (ring && !before(ring, &edges_[0]) && before(ring, &edges_[OUTLINE_BUFFER_CAPACITY - 1] + 1)) {
    const uint32_t n = ring->count();
    OUTLINE_EDGE* copy = HF_NEW_ARRAY(OUTLINE_EDGE, n);
    if (!copy) {
      reset();
      return;
    }
    const OUTLINE_EDGE* v = ring;
    for (uint32_t i = 0; i < n; ++i, v = v->next) {
      copy[i].copy_values(*v);
      copy[i].flags = v->flags;
      if (i > 0) {
        copy[i - 1].next = &copy[i];
        copy[i].prev = &copy[i - 1];
      }
    }
    if (v == ring) {  // closed: join the ends again
      copy[n - 1].next = &copy[0];
      copy[0].prev = &copy[n - 1];
    }
    offset_copy(copy, distance);
    HF_DELETE_ARRAY(copy);
    return;
  }

  reset();
  if (!ring) return;
  uint32_t n = 0;
  bool closed = false;
  const OUTLINE_EDGE* v = ring;
  for (;;) {
    OUTLINE_EDGE& e = edges_[n];
    e.copy_values(*v);
    e.flags = (e.flags & ~OUTLINE_EDGE_REFLEX) | (v->flags & OUTLINE_EDGE_REFLEX);
    if (n > 0) {
      edges_[n - 1].next = &e;
      e.prev = &edges_[n - 1];
    }
    ++n;
    v = v->next;
    if (v == ring || n == OUTLINE_BUFFER_CAPACITY) {
      closed = true;  // back at the start, or truncated to the first 1500
      break;
    }
    if (!v) break;  // an open chain stays open
  }
  if (closed) {
    edges_[n - 1].next = &edges_[0];
    edges_[0].prev = &edges_[n - 1];
  }
  count_ = n;

  for (uint32_t i = 0; i < n; ++i) edges_[i].position = edges_[i].offset_position(distance);
  for (uint32_t i = 0; i < n; ++i) {
    OUTLINE_EDGE& e = edges_[i];
    if (!e.next) continue;
    const float ax = std::fabs(e.direction.x);
    const float ay = std::fabs(e.direction.y);
    if (ay >= ax) {
      e.length = ay > 0.0f ? (e.next->position.y - e.position.y) / e.direction.y : 0.0f;
    } else {
      e.length = (e.next->position.x - e.position.x) / e.direction.x;
    }
  }
}
