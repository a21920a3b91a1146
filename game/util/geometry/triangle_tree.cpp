#include "game/util/geometry/triangle_tree.h"

#include <cfloat>
#include <vector>

#include "game/util/geometry/shape_overlap.h"
#include "game/util/geometry/space_primitives.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The tolerance of the line picks' triangle test (times each edge's length).
constexpr float PICK_TOLERANCE = 0.01f;

// Decoded faces. Both the build (to check a code) and every walk use these
// very expressions, so what the build checked is what the walk sees.
inline float decode_min(float parent_min, float parent_max, int32_t code) {
  return parent_min + static_cast<float>(code) / 255.0f * (parent_max - parent_min);
}
inline float decode_max(float parent_min, float parent_max, int32_t code) {
  return parent_max - static_cast<float>(code) / 255.0f * (parent_max - parent_min);
}

// trunc(fraction * 255) kept within 0..255 (a value that is not a number
// gives 0).
int32_t code_of(float fraction) {
  const float scaled = fraction * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<int32_t>(scaled);
}

// One pending node of a walk and the box it was decoded to.
struct WALK_ENTRY {
  POINT_3D minimum;
  POINT_3D maximum;
  uint16_t node;
};

// The walk stack: room for 64 entries on the caller's stack, then doubled
// on the tracked heap. A balanced tree of 65534 triangles is 16 deep, so the
// heap is only touched by very lopsided meshes.
class WALK_STACK {
 public:
  WALK_STACK() = default;
  WALK_STACK(const WALK_STACK&) = delete;
  WALK_STACK& operator=(const WALK_STACK&) = delete;
  ~WALK_STACK() { HF_DELETE_ARRAY(heap_); }

  // False (entry dropped) only when the heap refused to grow.
  bool push(const WALK_ENTRY& entry) {
    if (count_ == capacity_) {
      const uint32_t grown = capacity_ * 2;
      WALK_ENTRY* moved = HF_NEW_ARRAY(WALK_ENTRY, grown);
      if (!moved) return false;
      for (uint32_t i = 0; i < count_; ++i) moved[i] = entries_[i];
      HF_DELETE_ARRAY(heap_);
      heap_ = moved;
      entries_ = moved;
      capacity_ = grown;
    }
    entries_[count_++] = entry;
    return true;
  }
  bool pop(WALK_ENTRY& out) {
    if (count_ == 0) return false;
    out = entries_[--count_];
    return true;
  }

 private:
  WALK_ENTRY local_[64];
  WALK_ENTRY* heap_ = nullptr;
  WALK_ENTRY* entries_ = local_;
  uint32_t capacity_ = 64;
  uint32_t count_ = 0;
};

// One pending split of the build: a run of the order array and its box P.
struct SPLIT_TASK {
  uint32_t begin;    // first entry of the run
  uint32_t end;      // one past the last
  POINT_3D minimum;  // P
  POINT_3D maximum;
  uint32_t parent;  // node whose child this becomes; none for the root
  int32_t child;    // 0 = A, 1 = B
};

constexpr uint32_t NO_PARENT = 0xFFFFFFFFu;

}  // namespace

void TRIANGLE_BOX_NODE::decode(SHAPE_BOX& out, const SHAPE_BOX& parent, int32_t child) const {
  for (int32_t i = 0; i < 3; ++i) {
    const float lo = point_axis(parent.minimum, i);
    const float hi = point_axis(parent.maximum, i);
    const int32_t min_owner = (flags >> i) & 1;
    const int32_t max_owner = (flags >> (3 + i)) & 1;
    point_axis(out.minimum, i) = min_owner == child ? decode_min(lo, hi, min_code[i]) : lo;
    point_axis(out.maximum, i) = max_owner == child ? decode_max(lo, hi, max_code[i]) : hi;
  }
}

TRIANGLE_BOX_TREE::TRIANGLE_BOX_TREE() : SHAPE_BOX(POINT_3D{}, POINT_3D{}) {}

TRIANGLE_BOX_TREE::~TRIANGLE_BOX_TREE() {
  HF_DELETE_ARRAY(nodes);
  nodes = nullptr;
  indices = nullptr;
  vertices = nullptr;
  index_count = 0;
  vertex_count = 0;
  node_count = 0;
}

void TRIANGLE_BOX_TREE::triangle_corners(uint32_t triangle, POINT_3D out[3]) const {
  for (int32_t k = 0; k < 3; ++k) out[k] = vertices[indices[triangle * 3 + k]];
}

bool TRIANGLE_BOX_TREE::build_all(const uint16_t* mesh_indices, uint32_t mesh_index_count,
                                  const POINT_3D* mesh_vertices, uint32_t mesh_vertex_count) {
  const uint32_t triangle_total = mesh_index_count / 3;
  if (triangle_total > TRIANGLE_TREE_MAX_TRIANGLES) return false;
  CHUNKED_ARRAY<uint16_t> list(triangle_total ? triangle_total : 1, false);
  for (uint32_t t = 0; t < triangle_total; ++t) list.append(static_cast<uint16_t>(t));
  return build(list, mesh_indices, mesh_index_count, mesh_vertices, mesh_vertex_count);
}

bool TRIANGLE_BOX_TREE::build(const CHUNKED_ARRAY<uint16_t>& triangle_list, const uint16_t* mesh_indices,
                              uint32_t mesh_index_count, const POINT_3D* mesh_vertices,
                              uint32_t mesh_vertex_count) {
  const uint32_t triangle_total = mesh_index_count / 3;
  const uint32_t t = triangle_list.count();
  if (triangle_total > TRIANGLE_TREE_MAX_TRIANGLES || t > TRIANGLE_TREE_MAX_TRIANGLES) return false;
  if (triangle_total && (!mesh_indices || !mesh_vertices)) return false;

  // Every listed triangle and every corner it names must exist.
  std::vector<uint16_t> order;
  order.reserve(t);
  for (const auto* chunk = triangle_list.first_chunk(); chunk; chunk = chunk->next) {
    for (uint32_t i = 0; i < chunk->count; ++i) {
      const uint16_t triangle = chunk->data[i];
      if (triangle >= triangle_total) return false;
      for (int32_t k = 0; k < 3; ++k) {
        if (mesh_indices[triangle * 3 + k] >= mesh_vertex_count) return false;
      }
      order.push_back(triangle);
    }
  }

  TRIANGLE_BOX_NODE* fresh = HF_NEW_ARRAY(TRIANGLE_BOX_NODE, t > 1 ? t - 1 : 1);
  if (!fresh) return false;
  HF_DELETE_ARRAY(nodes);
  nodes = fresh;
  indices = mesh_indices;
  index_count = mesh_index_count;
  vertices = mesh_vertices;
  vertex_count = mesh_vertex_count;
  node_count = 0;

  set_empty();
  POINT_3D corners[3];
  for (uint16_t triangle : order) {
    triangle_corners(triangle, corners);
    for (const POINT_3D& c : corners) extend_point(c);
  }
  // No triangles: no nodes, and the empty box that nothing meets.
  if (t == 0) return true;

  std::vector<uint16_t> scratch(t);
  std::vector<SPLIT_TASK> pending;
  pending.push_back(SPLIT_TASK{0, t, minimum, maximum, NO_PARENT, 0});
  // Each task is split into two non-empty runs (one run of one triangle
  // becomes a leaf), so a list of t >= 2 triangles makes exactly t - 1
  // nodes, numbered depth first with the lower child's subtree before the
  // upper one's. The explicit stack keeps lopsided meshes off the call stack.
  while (!pending.empty()) {
    const SPLIT_TASK task = pending.back();
    pending.pop_back();
    const SHAPE_BOX parent_box(task.minimum, task.maximum);
    const uint32_t n = task.end - task.begin;

    // Split axis: the largest extent, the earlier axis on a tie.
    int32_t axis = 0;
    float widest = parent_box.maximum.x - parent_box.minimum.x;
    for (int32_t i = 1; i < 3; ++i) {
      const float extent = point_axis(parent_box.maximum, i) - point_axis(parent_box.minimum, i);
      if (extent > widest) {
        widest = extent;
        axis = i;
      }
    }
    const float split = (point_axis(parent_box.minimum, axis) + point_axis(parent_box.maximum, axis)) * 0.5f;

    // Stable partition by the centre of each triangle's span on the axis.
    uint32_t lower_count = 0;
    uint32_t upper_count = 0;
    for (uint32_t i = task.begin; i < task.end; ++i) {
      triangle_corners(order[i], corners);
      float lo = point_axis(corners[0], axis);
      float hi = lo;
      for (int32_t k = 1; k < 3; ++k) {
        const float v = point_axis(corners[k], axis);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
      if ((lo + hi) * 0.5f >= split) {
        scratch[n - 1 - upper_count++] = order[i];  // filled from the back, reversed below
      } else {
        scratch[lower_count++] = order[i];
      }
    }
    bool single = false;
    if (lower_count == 0 || upper_count == 0) {
      // All centres on one side: split by list order instead (the run is
      // still in list order, as one side took everything).
      if (n == 1) {
        single = true;
        lower_count = upper_count = 1;
      } else {
        lower_count = n / 2;
        upper_count = n - lower_count;
      }
    } else {
      for (uint32_t i = 0; i < lower_count; ++i) order[task.begin + i] = scratch[i];
      for (uint32_t i = 0; i < upper_count; ++i) order[task.begin + lower_count + i] = scratch[n - 1 - i];
    }
    const uint32_t lower_begin = task.begin;
    const uint32_t upper_begin = single ? task.begin : task.begin + lower_count;

    SHAPE_BOX lower_box;
    SHAPE_BOX upper_box;
    for (uint32_t i = 0; i < lower_count; ++i) {
      triangle_corners(order[lower_begin + i], corners);
      for (const POINT_3D& c : corners) lower_box.extend_point(c);
    }
    for (uint32_t i = 0; i < upper_count; ++i) {
      triangle_corners(order[upper_begin + i], corners);
      for (const POINT_3D& c : corners) upper_box.extend_point(c);
    }

    const uint32_t k = node_count++;
    TRIANGLE_BOX_NODE& node = nodes[k];
    node.flags = 0;
    for (int32_t i = 0; i < 3; ++i) {
      const float lo = point_axis(parent_box.minimum, i);
      const float hi = point_axis(parent_box.maximum, i);
      const float extent = hi - lo;

      const bool min_upper = point_axis(upper_box.minimum, i) != lo;
      const float owner_min = point_axis(min_upper ? upper_box.minimum : lower_box.minimum, i);
      int32_t code = extent != 0.0f ? code_of((owner_min - lo) / extent) : 0;
      // Rounding in the decode can land a hair inside the triangles: step
      // down until the decoded face lies at or outside them (code 0 is lo).
      while (code > 0 && decode_min(lo, hi, code) > owner_min) --code;
      node.min_code[i] = static_cast<uint8_t>(code);
      if (min_upper) node.flags |= static_cast<uint8_t>(1 << i);

      const bool max_upper = point_axis(upper_box.maximum, i) != hi;
      const float owner_max = point_axis(max_upper ? upper_box.maximum : lower_box.maximum, i);
      code = extent != 0.0f ? code_of((hi - owner_max) / extent) : 255;
      while (code > 0 && decode_max(lo, hi, code) < owner_max) --code;
      node.max_code[i] = static_cast<uint8_t>(code);
      if (max_upper) node.flags |= static_cast<uint8_t>(1 << (3 + i));
    }
    if (task.parent != NO_PARENT) {
      uint16_t& link = task.child == 0 ? nodes[task.parent].child_a : nodes[task.parent].child_b;
      link = static_cast<uint16_t>(k);
    }

    // Upper first onto the stack, so the lower subtree is numbered first.
    SHAPE_BOX child_box;
    if (upper_count == 1) {
      node.child_b = order[upper_begin];
      node.flags |= TRIANGLE_NODE_B_IS_TRIANGLE;
    } else {
      node.decode(child_box, parent_box, 1);
      pending.push_back(
          SPLIT_TASK{upper_begin, upper_begin + upper_count, child_box.minimum, child_box.maximum, k, 1});
    }
    if (lower_count == 1) {
      node.child_a = order[lower_begin];
      node.flags |= TRIANGLE_NODE_A_IS_TRIANGLE;
    } else {
      node.decode(child_box, parent_box, 0);
      pending.push_back(
          SPLIT_TASK{lower_begin, lower_begin + lower_count, child_box.minimum, child_box.maximum, k, 0});
    }
  }
  return true;
}

bool TRIANGLE_BOX_TREE::ray_pick(POINT_3D& out, const POINT_3D& origin, const POINT_3D& vector,
                                 float margin) const {
  if (node_count == 0 || !ray_meets(origin, vector, margin)) return false;
  const LINE_SEGMENT_3D line(origin, POINT_3D{origin.x + vector.x, origin.y + vector.y, origin.z + vector.z});
  float best = FLT_MAX;
  bool found = false;
  POINT_3D best_point;

  WALK_STACK stack;
  stack.push(WALK_ENTRY{minimum, maximum, 0});
  WALK_ENTRY entry;
  SHAPE_BOX box;
  SHAPE_BOX child_box;
  POINT_3D corners[3];
  while (stack.pop(entry)) {
    const TRIANGLE_BOX_NODE& node = nodes[entry.node];
    box.minimum = entry.minimum;
    box.maximum = entry.maximum;
    for (int32_t c = 0; c < 2; ++c) {
      node.decode(child_box, box, c);
      if (!child_box.ray_meets(origin, vector, margin)) continue;
      const uint16_t child = c == 0 ? node.child_a : node.child_b;
      const bool leaf =
          (node.flags & (c == 0 ? TRIANGLE_NODE_A_IS_TRIANGLE : TRIANGLE_NODE_B_IS_TRIANGLE)) != 0;
      if (!leaf) {
        stack.push(WALK_ENTRY{child_box.minimum, child_box.maximum, child});
        continue;
      }
      triangle_corners(child, corners);
      POINT_3D q;
      if (!line.triangle_crossing(q, corners[0], corners[1], corners[2], true, PICK_TOLERANCE)) continue;
      const float d = (q.x - origin.x) * vector.x + (q.y - origin.y) * vector.y + (q.z - origin.z) * vector.z;
      if (d < best) {
        best = d;
        best_point = q;
        found = true;
      }
    }
  }
  if (found) out = best_point;
  return found;
}

void TRIANGLE_BOX_TREE::collect_in_rect(const SHAPE& query, DYNAMIC_ARRAY<TRIANGLE_CORNERS>& out) const {
  if (node_count == 0 || shape_overlap_2d(*this, query) == SHAPE_OVERLAP_APART) return;
  WALK_STACK stack;
  stack.push(WALK_ENTRY{minimum, maximum, 0});
  WALK_ENTRY entry;
  SHAPE_BOX box;
  SHAPE_BOX child_box;
  SHAPE_RECT ground;
  TRIANGLE_CORNERS corners;
  while (stack.pop(entry)) {
    const TRIANGLE_BOX_NODE& node = nodes[entry.node];
    box.minimum = entry.minimum;
    box.maximum = entry.maximum;
    for (int32_t c = 0; c < 2; ++c) {
      node.decode(child_box, box, c);
      if (shape_overlap_2d(child_box, query) == SHAPE_OVERLAP_APART) continue;
      const uint16_t child = c == 0 ? node.child_a : node.child_b;
      const bool leaf =
          (node.flags & (c == 0 ? TRIANGLE_NODE_A_IS_TRIANGLE : TRIANGLE_NODE_B_IS_TRIANGLE)) != 0;
      if (!leaf) {
        stack.push(WALK_ENTRY{child_box.minimum, child_box.maximum, child});
        continue;
      }
      triangle_corners(child, corners.corner);
      set_ground_bounds_from_points(ground, corners.corner, 3);
      if (shape_overlap_2d(ground, query) != SHAPE_OVERLAP_APART) out.append(corners);
    }
  }
}
