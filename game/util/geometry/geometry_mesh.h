// GEOMETRY_MESH: a plain triangle mesh in system memory, and the shadow
// volume built from one.
//
// The campaign map's shadow, tile-model and tree renderers merge a model's
// parts into one mesh, weld it, drop degenerate triangles, optionally
// flatten it toward the ground along the light, and extrude its silhouette
// away from the light into a shadow volume. The battlefield ground and the
// placed-model data use the mesh and rotate_triangle_canonical; the battle
// map's placement code uses point_in_polygon_2d.
//
// Indices are 16-bit, so a mesh holds at most 65536 vertices. Every building
// operation frees what the mesh held first and checks what it is given: a
// triangle naming a vertex the mesh does not have, or a result of more than
// 65536 vertices, leaves the mesh empty and answers false, so no later
// operation reads outside the vertex array.
//
// GEOMETRY_VERTEX fields, in order (36 bytes):
//   position  POINT_3D, world units
//   normal    POINT_3D, (0, 1, 0) by default
//   u, v      float, texture coordinates, 0 by default
//   colour    uint8_t[4], 255 each by default (opaque white)
//
// GEOMETRY_MESH fields, in order:
//   vertices        GEOMETRY_VERTEX*, owned tracked array, null when empty
//   triangles       GEOMETRY_TRIANGLE*, owned tracked array, null when empty
//   vertex_count    uint32_t, 0..65536
//   triangle_count  uint32_t
//   welded          uint8_t, 1 after weld
//   flattened       uint8_t, 1 after flatten: the shadow volume is then
//                   closed with the mesh itself
//
// Main thread only: build_shadow_volume keeps static work arrays.
#pragma once

#include <cstdint>

#include "game/util/geometry/point_array.h"
#include "game/util/geometry/point_types.h"

struct GEOMETRY_VERTEX {
  POINT_3D position;                         // world units
  POINT_3D normal{0.0f, 1.0f, 0.0f};         // unit normal
  float u = 0.0f;                            // texture coordinate
  float v = 0.0f;                            // texture coordinate
  uint8_t colour[4] = {255, 255, 255, 255};  // four colour bytes
};

struct GEOMETRY_TRIANGLE {
  uint16_t index[3] = {0, 0, 0};  // vertex numbers
};

// One part of a model that meshes are built from.
class GEOMETRY_MODEL_PART {
 public:
  virtual ~GEOMETRY_MODEL_PART() = default;
  virtual uint32_t vertex_count() const = 0;
  virtual uint32_t triangle_count() const = 0;
  // Vertex n (below vertex_count).
  virtual void vertex(uint32_t n, GEOMETRY_VERTEX& out) const = 0;
  // Three 16-bit vertex numbers per triangle, triangle_count triangles.
  virtual const uint16_t* triangle_indices() const = 0;
};

// Largest vertex count a 16-bit index can reach.
constexpr uint32_t GEOMETRY_MESH_MAX_VERTICES = 65536;

class GEOMETRY_MESH {
 public:
  GEOMETRY_MESH() = default;
  GEOMETRY_MESH(const GEOMETRY_MESH&) = delete;
  GEOMETRY_MESH& operator=(const GEOMETRY_MESH&) = delete;
  ~GEOMETRY_MESH() { release(); }

  // Copies the part's vertices and triangles.
  bool from_part(const GEOMETRY_MODEL_PART& part);
  // Joins the parts whose selection entry is 1 (every part when selection
  // is null) in order, turned about the y axis by the 16-bit yaw (sine table
  // built first): x' = x cos + z sin, z' = z cos - x sin, for position and
  // normal. Each part's indices move up by the vertices copied before it.
  bool merge_parts(const GEOMETRY_MODEL_PART* const* parts, uint32_t part_count, int32_t yaw,
                   const uint8_t* selection);
  // position_count xyz triples and index_count / 3 triangles (a remainder of
  // one or two indices is ignored); other attributes take their defaults.
  bool from_arrays(const float* positions, uint32_t position_count, const uint16_t* indices,
                   uint32_t index_count);
  // Frees both arrays; counts and flags 0.
  void release();

  // Merges every later vertex closer than tolerance on all three axes
  // (strictly) into the earliest kept vertex it is close to; the kept ones
  // stay in order and the triangles are renumbered. Sets welded.
  void weld(float tolerance);
  // Drops triangles with two equal indices, walking from the last: each is
  // replaced by the current last triangle.
  void remove_degenerate();
  // Moves every vertex along the normalised direction toward y = 0: by
  // amount * d * (-y / d.y). False, nothing moved and the flag left, for a
  // direction with no vertical part (it never reaches the ground).
  bool flatten(const POINT_3D& direction, float amount);
  // Per-axis minimum and maximum of the positions; false, both (0, 0, 0),
  // for an empty mesh.
  bool bounding_box(POINT_3D& minimum, POINT_3D& maximum) const;

  GEOMETRY_VERTEX* vertices = nullptr;     // owned
  GEOMETRY_TRIANGLE* triangles = nullptr;  // owned
  uint32_t vertex_count = 0;               // vertices in use
  uint32_t triangle_count = 0;             // triangles in use
  uint8_t welded = 0;                      // weld ran
  uint8_t flattened = 0;                   // flatten ran; cap the shadow volume

 private:
  // Frees what the mesh holds and allocates room for the counts; false
  // (mesh empty) when the heap refused.
  bool allocate(uint32_t vertex_total, uint32_t triangle_total);
};

// Fills output (freed first) with the shadow volume of mesh under the light
// direction: the sides swept from the silhouette of the lit triangles (n . L
// < 0) by length * light, and, when the mesh is flattened, the mesh's lit
// triangles as the cap. False, output empty, when the volume would need more
// than 65536 vertices or the heap refused. Output must not be mesh.
bool build_shadow_volume(GEOMETRY_MESH& output, const GEOMETRY_MESH& mesh, const POINT_3D& light,
                         float length);

// Turns the triangle's indices cyclically (winding kept) so that the vertex
// strictly smallest in x comes first; ties on x decide on y, then on z; with
// no strictly smallest vertex on any axis the order stays.
void rotate_triangle_canonical(uint16_t& p, uint16_t& q, uint16_t& r, const POINT_3D& pp, const POINT_3D& qq,
                               const POINT_3D& rr);

// Even-odd test of the point against the closed polygon; an edge counts when
// the point's y lies in its y range (lower end in, upper end out). An empty
// polygon gives false.
bool point_in_polygon_2d(const POINT_2D& point, const POINT_ARRAY& polygon);
