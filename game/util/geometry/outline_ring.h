// OUTLINE_EDGE: one vertex of an outline ring, a closed polygon of the map
// plane kept as a doubly linked ring; each vertex carries the edge leaving it.
//
// The battle map and its areas build rings and test against them; path-finding,
// soldiers, unit actions, the battle AI, the render core, the ground and sound
// ask questions of them (outline_queries.h) or cut them (outline_cut.h).
//
// Standard orientation: the rings built from boxes and quadrilaterals run
// (min_x, max_y), (max_x, max_y), (max_x, min_y), (min_x, min_y): clockwise with
// y up, so bearings grow along the ring. Then the left normals point out of the
// area, a positive offset distance grows the outline, outline_signed_area is
// positive, has_standard_winding is true and the reflex bit marks exactly the
// concave corners. Nothing enforces it.
//
// Storage forms: 1, vertices allocated one by one from the tracked allocator
// (outline_ring_destroy frees them); 2, one OUTLINE_ARRAY; 3, an OUTLINE_BUFFER
// of 1500 vertices. Destroying a vertex unlinks it. Edge data (direction,
// normal, length, angle, offset, reflex) is only as fresh as the last
// update_ring or set_edge.
//
// Fields, in order:
//   flags      uint32_t; bit 0 OUTLINE_EDGE_MARK free for callers (cleared by
//              the form 1 and 2 builders, assign and copy_values); bit 1
//              OUTLINE_EDGE_REFLEX set by update_ring where the ring turns
//              toward its left normals; other bits mean nothing
//   position   POINT_2D, the vertex, map units
//   offset     POINT_2D, displacement of the vertex for an outward offset of 1
//   direction  POINT_2D, unit vector toward the next vertex ((0, 0) when the
//              next vertex lies on this one)
//   normal     POINT_2D, left normal (-direction.y, direction.x)
//   length     float, distance to the next vertex, map units
//   angle      int16_t, bearing of direction: 65536 units a turn, 0 along +y,
//              growing toward +x; half a turn is -32768
//   next       OUTLINE_EDGE*, following vertex; null when detached
//   prev       OUTLINE_EDGE*, previous vertex; null when detached
#pragma once

#include <cstdint>

#include "game/util/geometry/point_array.h"
#include "game/util/geometry/point_types.h"

class QUAD_2D;
struct AXIS_BOX_2D;
struct LINE_SEGMENT_2D;

constexpr uint32_t OUTLINE_EDGE_MARK = 1;
constexpr uint32_t OUTLINE_EDGE_REFLEX = 2;

struct OUTLINE_EDGE {
  uint32_t flags = 0;          // OUTLINE_EDGE_MARK, OUTLINE_EDGE_REFLEX
  POINT_2D position;           // the vertex
  POINT_2D offset;             // outward displacement per unit offset distance
  POINT_2D direction;          // unit vector to the next vertex
  POINT_2D normal;             // left normal of the edge
  float length = 0.0f;         // distance to the next vertex
  int16_t angle = 0;           // bearing of the direction, 16-bit angle
  OUTLINE_EDGE* next = nullptr;  // following vertex
  OUTLINE_EDGE* prev = nullptr;  // previous vertex

  // A detached vertex at (0, 0) (array elements start so).
  OUTLINE_EDGE() = default;
  // A ring of one at the position; the following point is not used.
  OUTLINE_EDGE(const POINT_2D& position, const POINT_2D& following);
  OUTLINE_EDGE(const OUTLINE_EDGE&) = delete;
  OUTLINE_EDGE& operator=(const OUTLINE_EDGE&) = delete;
  // Unlinks the vertex.
  ~OUTLINE_EDGE() { unlink(); }

  // Sets the position and inserts this after previous; following is not used.
  void construct_after(const POINT_2D& position, const POINT_2D& following, OUTLINE_EDGE* previous);
  // Unlinks this, then links it between vertex and vertex's next (a detached
  // vertex is taken as a ring of one, so the two become a ring of two).
  void insert_after(OUTLINE_EDGE* vertex);
  // Joins prev and next to each other and clears this vertex's links.
  void unlink();
  // Joins prev and next, recomputes the previous vertex's edge toward its new
  // next, then detaches this or, with destroy, frees it. Destroy is for form 1
  // vertices only (a heap block of its own); other vertices are only detached.
  void remove(bool destroy);
  // Copies position, offset, direction, normal, length, angle and the reflex
  // bit, clears the mark, keeps other flag bits, and becomes a ring of one
  // (leaving its old ring first). Assigning a vertex to itself does nothing.
  void assign(const OUTLINE_EDGE& vertex);
  // Copies position, offset, direction, normal, length and angle, clears the
  // mark and both links (without unlinking); other flag bits stay.
  void copy_values(const OUTLINE_EDGE& vertex);
  // Stores the position and the edge toward next_position.
  void set_edge(const POINT_2D& position, const POINT_2D& next_position);
  // Swaps next and prev and recomputes the edge toward the new next; done to
  // every vertex it reverses the ring (offsets and reflex bits then need an
  // update_ring).
  void reverse_links();
  // position + distance * offset.
  POINT_2D offset_position(float distance) const;
  // The vertex folded into the determinism checksum, starting from its mark.
  uint32_t checksum() const;

  // Vertices of the ring through this one (1 for a detached vertex; an open
  // chain counts from here to its end).
  uint32_t count() const;
  // Recomputes every edge, then every offset and reflex bit. An open chain is
  // updated up to its last vertex, whose edge stays as it was.
  void update_ring();
  // The total turning is below -1 radian.
  bool has_standard_winding() const;
  // Two non-adjacent edges cross (end points count).
  bool crosses_itself() const;
  // Every position + length * direction lies within 0.01 of the next vertex.
  bool is_consistent() const;
};

// Form 2: one array of vertices from the tracked allocator, owned here. The
// ring starts at element 0; rebuilding frees the old array.
//
// Fields, in order:
//   edges  OUTLINE_EDGE*, the array (null when empty)
//   size   uint32_t, elements in the array
class OUTLINE_ARRAY {
 public:
  OUTLINE_ARRAY() = default;
  OUTLINE_ARRAY(const OUTLINE_ARRAY&) = delete;
  OUTLINE_ARRAY& operator=(const OUTLINE_ARRAY&) = delete;
  ~OUTLINE_ARRAY() { release(); }

  // Element 0 (the ring) or null.
  OUTLINE_EDGE* ring() const { return edges_; }
  OUTLINE_EDGE* edges() const { return edges_; }
  uint32_t size() const { return size_; }
  // Frees the array (each element unlinks itself).
  void release();
  // Frees the old array and takes ownership of edges (size elements, made by
  // HF_NEW_ARRAY).
  void adopt(OUTLINE_EDGE* edges, uint32_t size);

 private:
  OUTLINE_EDGE* edges_ = nullptr;  // HF_NEW_ARRAY block
  uint32_t size_ = 0;              // elements
};

constexpr uint32_t OUTLINE_BUFFER_CAPACITY = 1500;

// Form 3: a fixed array of 1500 vertices and the count in use; the ring
// starts at element 0. About 96 KB: keep it on the heap. Elements from count
// on are always detached.
//
// Fields, in order:
//   edges  OUTLINE_EDGE[1500]
//   count  uint32_t, vertices in use, 0..1500
class OUTLINE_BUFFER {
 public:
  OUTLINE_BUFFER() = default;
  OUTLINE_BUFFER(const OUTLINE_BUFFER&) = delete;
  OUTLINE_BUFFER& operator=(const OUTLINE_BUFFER&) = delete;

  uint32_t count() const { return count_; }
  // Element 0, or null when the buffer is empty.
  OUTLINE_EDGE* ring() { return count_ ? &edges_[0] : nullptr; }
  const OUTLINE_EDGE* ring() const { return count_ ? &edges_[0] : nullptr; }
  OUTLINE_EDGE& at(uint32_t index) { return edges_[index]; }

  // The 4-vertex ring of corners 0, 1, 2, 3; edge data is left zero.
  void set_quad(const QUAD_2D& quad);
  // The 4-vertex ring of box corners 0, 1, 3, 2 (standard orientation); edge
  // data is left zero.
  void set_box(const AXIS_BOX_2D& box);
  // Copies the ring (at most its first 1500 vertices, then closed; an open
  // chain stays open) and moves every vertex by distance * offset; lengths are
  // remeasured along the unchanged directions. The ring may be this buffer's.
  void offset_copy(const OUTLINE_EDGE* ring, float distance);

  // Queries on the buffer's ring (outline_queries.cpp); an empty buffer
  // answers false.
  bool contains_point(const POINT_2D& point) const;
  bool crosses_segment(const LINE_SEGMENT_2D& segment) const;
  bool nearest_crossing(const LINE_SEGMENT_2D& segment, POINT_2D& out, float& out_distance_sq) const;

 private:
  // Detaches the elements in use and empties the buffer.
  void reset();

  OUTLINE_EDGE edges_[OUTLINE_BUFFER_CAPACITY];  // the ring from element 0
  uint32_t count_ = 0;                           // vertices in use
};

// Form 1 ring through the points in order, edge data computed; the first
// vertex, or null for no points.
OUTLINE_EDGE* outline_ring_from_points(const POINT_ARRAY& points);
// Form 1 copy in ring order from the given vertex, edge data computed; null
// for a null ring.
OUTLINE_EDGE* outline_ring_copy(const OUTLINE_EDGE* ring);
// Frees every vertex of a form 1 ring, the given one first.
void outline_ring_destroy(OUTLINE_EDGE* vertex);
// Rebuilds out as the form 2 ring of the points, edge data computed.
void outline_array_from_points(const POINT_ARRAY& points, OUTLINE_ARRAY& out);
// Rebuilds out as a form 2 copy of the ring in ring order, edge data computed.
// The ring may be the one out holds (the copy is made before the old array
// goes).
void outline_array_copy(const OUTLINE_EDGE* ring, OUTLINE_ARRAY& out);
// Replaces the array's contents by the ring's positions from the given vertex.
void outline_to_points(const OUTLINE_EDGE* ring, POINT_ARRAY& points);
// Rebuilds out as the ring without its edges of at most minimum_length (see
// outline_ring.cpp); the ring may be the one out holds. Removal stops when
// three vertices are left.
void outline_simplify(const OUTLINE_EDGE* ring, float minimum_length, OUTLINE_ARRAY& out);

// Signed area, positive for the standard orientation; 0 for fewer than three
// vertices.
float outline_signed_area(const OUTLINE_EDGE* ring);
// Where vertex lands when both its edges move out by distance: (0, 0) for no
// vertex, along its own normal with no previous vertex.
POINT_2D outline_offset_point(const OUTLINE_EDGE* previous, const OUTLINE_EDGE* vertex, float distance);
