// TRIANGLE_BOX_TREE: a compact bounding-volume tree over the triangles of
// one indexed triangle mesh.
//
// The battlefield ground builds one per ground mesh and asks it for the
// triangles under a ground rectangle; battlefield generation asks it for
// line picks (the nearest point where a line meets the ground). The tree is
// a SHAPE_BOX (kind 4) holding the box of the triangles it covers; it refers
// to the mesh's index and vertex arrays and copies nothing of them, so they
// must outlive it and stay unchanged while it is used.
//
// Each node keeps its two children's boxes in six bytes, quantised against
// its own box P (which the walk already knows): per axis, one child's
// minimum is P.min + code / 255 * extent, the other's is P.min, and the same
// from P.max down for the maxima. Codes are truncated when made (and lowered
// further where float rounding would put a decoded face inside a triangle),
// so a decoded box always contains its child's triangles.
//
// Limits: at most 65534 triangles in the mesh and in the list (16-bit
// triangle and node numbers). A build checks every listed triangle number
// against the mesh and every corner index against the vertex count, so a
// walk never reads outside the mesh arrays.
//
// TRIANGLE_BOX_TREE fields after the SHAPE_BOX base:
//   indices       const uint16_t*, three vertex numbers per triangle (not owned)
//   index_count   uint32_t, entries in indices
//   vertices      const POINT_3D*, vertex positions (not owned)
//   vertex_count  uint32_t, entries in vertices
//   nodes         TRIANGLE_BOX_NODE*, tracked array of max(t - 1, 1) nodes
//   node_count    uint32_t, nodes handed out; node 0 is the root
//
// TRIANGLE_BOX_NODE fields, in order (eleven bytes of fields):
//   child_a   uint16_t, lower child: a node, or a triangle when flag bit 6
//   child_b   uint16_t, upper child: a node, or a triangle when flag bit 7
//   min_code  uint8_t[3], per axis the coded minimum of the child named by bits 0-2
//   max_code  uint8_t[3], per axis the coded maximum of the child named by bits 3-5
//   flags     uint8_t, bits 0-2: min code of axis i belongs to child B;
//             bits 3-5: the same for the max codes; bit 6: child A is a
//             triangle; bit 7: child B is a triangle
//
// Queries keep their walk stack on the caller's stack and change nothing;
// the tree is built on the main thread.
#pragma once

#include <cstdint>

#include "game/util/geometry/shape.h"
#include "zi_dudi/hf_include/chunked_array.h"
#include "zi_dudi/hf_include/dynamic_array.h"

enum : uint8_t {
  TRIANGLE_NODE_A_IS_TRIANGLE = 0x40,
  TRIANGLE_NODE_B_IS_TRIANGLE = 0x80,
};

// Largest number of triangles a tree covers.
constexpr uint32_t TRIANGLE_TREE_MAX_TRIANGLES = 65534;

struct TRIANGLE_BOX_NODE {
  uint16_t child_a = 0;             // node or triangle number
  uint16_t child_b = 0;             // node or triangle number
  uint8_t min_code[3] = {0, 0, 0};  // coded minima, x y z
  uint8_t max_code[3] = {0, 0, 0};  // coded maxima, x y z
  uint8_t flags = 0;                // owners and leaf bits

  // The box of child 0 (A) or 1 (B), given this node's own box.
  void decode(SHAPE_BOX& out, const SHAPE_BOX& parent, int32_t child) const;
};

// The three corners of one triangle, in index order (nine floats).
struct TRIANGLE_CORNERS {
  POINT_3D corner[3];
};

class TRIANGLE_BOX_TREE : public SHAPE_BOX {
 public:
  // Kind 4, the six box values 0, no mesh, no nodes.
  TRIANGLE_BOX_TREE();
  TRIANGLE_BOX_TREE(const TRIANGLE_BOX_TREE&) = delete;
  TRIANGLE_BOX_TREE& operator=(const TRIANGLE_BOX_TREE&) = delete;
  ~TRIANGLE_BOX_TREE() override;

  // Builds over the listed triangles of the mesh (index_count / 3 triangles).
  // False, nothing changed, when the mesh or the list holds more than 65534
  // triangles, a listed number names no triangle, a corner index names no
  // vertex, or the heap refused. An empty list gives a tree with no nodes
  // and an empty box, which every query misses.
  bool build(const CHUNKED_ARRAY<uint16_t>& triangle_list, const uint16_t* mesh_indices,
             uint32_t mesh_index_count, const POINT_3D* mesh_vertices, uint32_t mesh_vertex_count);
  // build over 0, 1, ..., n - 1: every triangle of the mesh.
  bool build_all(const uint16_t* mesh_indices, uint32_t mesh_index_count, const POINT_3D* mesh_vertices,
                 uint32_t mesh_vertex_count);

  // The nearest point (smallest (q - origin) . vector) where the line through
  // origin along vector meets a triangle (widened by 0.01 of its edges),
  // visiting only boxes that the ray from origin, grown by margin, meets.
  // False, out untouched, when nothing is met.
  bool ray_pick(POINT_3D& out, const POINT_3D& origin, const POINT_3D& vector, float margin) const;
  // Appends the corners of every triangle whose ground rectangle (x-z) is
  // not apart from the query shape (shape_overlap_2d).
  void collect_in_rect(const SHAPE& query, DYNAMIC_ARRAY<TRIANGLE_CORNERS>& out) const;

  const uint16_t* indices = nullptr;   // mesh triangles (not owned)
  uint32_t index_count = 0;            // entries in indices
  const POINT_3D* vertices = nullptr;  // mesh positions (not owned)
  uint32_t vertex_count = 0;           // entries in vertices
  TRIANGLE_BOX_NODE* nodes = nullptr;  // owned
  uint32_t node_count = 0;             // nodes in use

 private:
  void triangle_corners(uint32_t triangle, POINT_3D out[3]) const;
};
