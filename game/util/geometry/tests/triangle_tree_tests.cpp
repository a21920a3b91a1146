#include "game/util/geometry/triangle_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "game/util/geometry/convex_polygon.h"
#include "game/util/geometry/shape_overlap.h"
#include "game/util/geometry/space_primitives.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

namespace {

struct MESH {
  std::vector<POINT_3D> vertices;
  std::vector<uint16_t> indices;
  uint32_t triangle_count() const { return static_cast<uint32_t>(indices.size() / 3); }
};

float unit(RANDOM_GENERATOR& random) { return random.next_unit(); }

// A height field of cells x cells squares of side 2, two triangles each,
// heights 0..6 from the seed.
MESH height_field(int32_t cells, uint32_t seed) {
  RANDOM_GENERATOR random;
  random.seed(seed);
  MESH mesh;
  for (int32_t z = 0; z <= cells; ++z) {
    for (int32_t x = 0; x <= cells; ++x) {
      mesh.vertices.push_back(POINT_3D{2.0f * x, 6.0f * unit(random), 2.0f * z});
    }
  }
  const int32_t row = cells + 1;
  for (int32_t z = 0; z < cells; ++z) {
    for (int32_t x = 0; x < cells; ++x) {
      const uint16_t a = static_cast<uint16_t>(z * row + x);
      const uint16_t b = static_cast<uint16_t>(a + 1);
      const uint16_t c = static_cast<uint16_t>(a + row);
      const uint16_t d = static_cast<uint16_t>(c + 1);
      for (uint16_t i : {a, c, b, b, c, d}) mesh.indices.push_back(i);
    }
  }
  return mesh;
}

// Loose triangles of every size and shape scattered in a 100 unit cube,
// some of them degenerate (a repeated corner, or all corners in a line).
MESH triangle_soup(int32_t count, uint32_t seed) {
  RANDOM_GENERATOR random;
  random.seed(seed);
  MESH mesh;
  for (int32_t t = 0; t < count; ++t) {
    const POINT_3D centre{100.0f * unit(random), 100.0f * unit(random), 100.0f * unit(random)};
    const float size = random.next_percent() < 20 ? 40.0f : 3.0f;
    for (int32_t k = 0; k < 3; ++k) {
      POINT_3D p{centre.x + size * (unit(random) - 0.5f), centre.y + size * (unit(random) - 0.5f),
                 centre.z + size * (unit(random) - 0.5f)};
      if (t % 11 == 0 && k == 2) p = mesh.vertices[mesh.vertices.size() - 1];
      mesh.indices.push_back(static_cast<uint16_t>(mesh.vertices.size()));
      mesh.vertices.push_back(p);
    }
  }
  return mesh;
}

bool build_all(TRIANGLE_BOX_TREE& tree, const MESH& mesh) {
  return tree.build_all(mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()), mesh.vertices.data(),
                        static_cast<uint32_t>(mesh.vertices.size()));
}

bool box_holds(const SHAPE_BOX& box, const POINT_3D& p) {
  return box.minimum.x <= p.x && p.x <= box.maximum.x && box.minimum.y <= p.y && p.y <= box.maximum.y &&
         box.minimum.z <= p.z && p.z <= box.maximum.z;
}

// Walks every node with its decoded box: every triangle below a box has all
// its corners inside it, and every listed triangle is a leaf exactly once.
void check_tree(const TRIANGLE_BOX_TREE& tree, const MESH& mesh, std::vector<int32_t>& leaf_counts) {
  struct PENDING {
    uint16_t node;
    SHAPE_BOX box;
    std::vector<SHAPE_BOX> ancestors;
  };
  leaf_counts.assign(mesh.triangle_count(), 0);
  std::vector<PENDING> stack;
  stack.push_back(PENDING{0, SHAPE_BOX(tree.minimum, tree.maximum), {}});
  uint32_t visited = 0;
  while (!stack.empty()) {
    PENDING p = stack.back();
    stack.pop_back();
    ASSERT_LT(p.node, tree.node_count);
    ++visited;
    p.ancestors.push_back(p.box);
    const TRIANGLE_BOX_NODE& node = tree.nodes[p.node];
    for (int32_t c = 0; c < 2; ++c) {
      SHAPE_BOX child;
      node.decode(child, p.box, c);
      const bool leaf = node.flags & (c == 0 ? TRIANGLE_NODE_A_IS_TRIANGLE : TRIANGLE_NODE_B_IS_TRIANGLE);
      const uint16_t number = c == 0 ? node.child_a : node.child_b;
      if (!leaf) {
        stack.push_back(PENDING{number, child, p.ancestors});
        continue;
      }
      ASSERT_LT(number, mesh.triangle_count());
      ++leaf_counts[number];
      for (int32_t k = 0; k < 3; ++k) {
        const POINT_3D& corner = mesh.vertices[mesh.indices[number * 3 + k]];
        ASSERT_TRUE(box_holds(child, corner)) << "triangle " << number;
        for (const SHAPE_BOX& a : p.ancestors) ASSERT_TRUE(box_holds(a, corner));
      }
    }
  }
  EXPECT_EQ(visited, tree.node_count);
}

TEST(TriangleTree, OneTriangleMakesOneNodeWithBothChildren) {
  MESH mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 1, 2};
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(build_all(tree, mesh));
  ASSERT_EQ(tree.node_count, 1u);
  EXPECT_EQ(tree.nodes[0].child_a, 0);
  EXPECT_EQ(tree.nodes[0].child_b, 0);
  EXPECT_EQ(tree.nodes[0].flags & 0xC0, 0xC0);
  EXPECT_EQ(tree.maximum.x, 1.0f);
  EXPECT_EQ(tree.kind, SHAPE_KIND_BOX);
  POINT_3D hit;
  ASSERT_TRUE(tree.ray_pick(hit, POINT_3D{0.25f, 5, 0.25f}, POINT_3D{0, -1, 0}, 0.0f));
  EXPECT_EQ(hit.y, 0.0f);
  EXPECT_EQ(hit.x, 0.25f);
}

TEST(TriangleTree, CentresOnOneSideSplitByListOrder) {
  // One long triangle spanning x 0..10 (centre 5) and two short ones near
  // x = 9.5: every centre lies at or above the split at 5.
  MESH mesh;
  mesh.vertices = {{0, 0, 0},       {10, 0, 0},    {10, 0.1f, 0.1f},   {9, 0, 0},      {10, 0, 0.1f},
                   {9.5f, 0.1f, 0}, {9, 0.05f, 0}, {10, 0.05f, 0.05f}, {9.5f, 0, 0.1f}};
  mesh.indices = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(build_all(tree, mesh));
  ASSERT_EQ(tree.node_count, 2u);
  // The first floor(3 / 2) = 1 triangle goes to child A.
  EXPECT_EQ(tree.nodes[0].flags & (TRIANGLE_NODE_A_IS_TRIANGLE | TRIANGLE_NODE_B_IS_TRIANGLE),
            TRIANGLE_NODE_A_IS_TRIANGLE);
  EXPECT_EQ(tree.nodes[0].child_a, 0);
  EXPECT_EQ(tree.nodes[0].child_b, 1);
  std::vector<int32_t> leaves;
  check_tree(tree, mesh, leaves);
  EXPECT_EQ(leaves, (std::vector<int32_t>{1, 1, 1}));
}

TEST(TriangleTree, DecodedBoxesHoldTheirTriangles) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const MESH mesh = seed % 2 ? triangle_soup(300 + 97 * seed, seed) : height_field(8 + seed, seed);
    TRIANGLE_BOX_TREE tree;
    ASSERT_TRUE(build_all(tree, mesh));
    EXPECT_EQ(tree.node_count, mesh.triangle_count() - 1);
    std::vector<int32_t> leaves;
    check_tree(tree, mesh, leaves);
    for (int32_t n : leaves) EXPECT_EQ(n, 1);
  }
  // Faces where the plain truncated code decodes a hair inside the child
  // (found by search): the lower child ends at x = a, the upper one starts
  // at x = b, in a root box from lo to hi.
  struct ROUNDING {
    float lo, a, b, hi;
  };
  const ROUNDING rounding[] = {
      {-89.8399963f, -88.0f, 167.463211f, 341.820007f},   // upper minimum, code 152 decodes above it
      {-87.6199951f, -52.4260216f, 360.0f, 361.102997f},  // lower maximum, code 235 decodes below it
  };
  for (const ROUNDING& r : rounding) {
    MESH two;
    two.vertices = {{r.lo, 0, 0}, {r.a, 0, 1}, {r.lo, 1, 0}, {r.b, 0, 0}, {r.hi, 0, 1}, {r.b, 1, 0}};
    two.indices = {0, 1, 2, 3, 4, 5};
    TRIANGLE_BOX_TREE tree;
    ASSERT_TRUE(build_all(tree, two));
    std::vector<int32_t> leaves;
    check_tree(tree, two, leaves);
    EXPECT_EQ(leaves, (std::vector<int32_t>{1, 1}));
  }

  // Many copies of one triangle: every split falls back to list order.
  MESH same;
  same.vertices = {{1, 2, 3}, {4, 2, 3}, {1, 2, 7}};
  for (int32_t i = 0; i < 100; ++i) {
    for (uint16_t k : {0, 1, 2}) same.indices.push_back(k);
  }
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(build_all(tree, same));
  EXPECT_EQ(tree.node_count, 99u);
  std::vector<int32_t> leaves;
  check_tree(tree, same, leaves);
  for (int32_t n : leaves) EXPECT_EQ(n, 1);
}

TEST(TriangleTree, BuildRefusesWhatItCannotHold) {
  MESH mesh = height_field(4, 3);
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(build_all(tree, mesh));
  const uint32_t nodes = tree.node_count;
  const float top = tree.maximum.y;

  std::vector<uint16_t> huge(65535 * 3, 0);
  EXPECT_FALSE(tree.build_all(huge.data(), static_cast<uint32_t>(huge.size()), mesh.vertices.data(),
                              static_cast<uint32_t>(mesh.vertices.size())));
  // 65534 triangles are accepted.
  std::vector<uint16_t> largest(65534 * 3, 0);
  for (size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<uint16_t>(i % 3);
  {
    TRIANGLE_BOX_TREE other;
    EXPECT_TRUE(other.build_all(largest.data(), static_cast<uint32_t>(largest.size()), mesh.vertices.data(),
                                static_cast<uint32_t>(mesh.vertices.size())));
    EXPECT_EQ(other.node_count, 65533u);
  }

  // A listed triangle the mesh does not have, and a corner past the vertices.
  CHUNKED_ARRAY<uint16_t> list;
  list.append(static_cast<uint16_t>(0));
  list.append(static_cast<uint16_t>(mesh.triangle_count()));
  EXPECT_FALSE(tree.build(list, mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()),
                          mesh.vertices.data(), static_cast<uint32_t>(mesh.vertices.size())));
  MESH broken = mesh;
  broken.indices[7] = static_cast<uint16_t>(mesh.vertices.size());
  EXPECT_FALSE(build_all(tree, broken));

  // None of the refusals touched the tree.
  EXPECT_EQ(tree.node_count, nodes);
  EXPECT_EQ(tree.maximum.y, top);
  EXPECT_EQ(tree.indices, mesh.indices.data());

  // An empty list: no nodes, and nothing is ever met.
  CHUNKED_ARRAY<uint16_t> empty;
  ASSERT_TRUE(tree.build(empty, mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()),
                         mesh.vertices.data(), static_cast<uint32_t>(mesh.vertices.size())));
  EXPECT_EQ(tree.node_count, 0u);
  POINT_3D hit;
  EXPECT_FALSE(tree.ray_pick(hit, POINT_3D{4, 10, 4}, POINT_3D{0, -1, 0}, 1.0f));
  DYNAMIC_ARRAY<TRIANGLE_CORNERS> found;
  SHAPE everything(SHAPE_KIND_UNBOUNDED);
  tree.collect_in_rect(everything, found);
  EXPECT_EQ(found.count(), 0u);
  // Nor does a tree that was never built.
  TRIANGLE_BOX_TREE fresh;
  EXPECT_FALSE(fresh.ray_pick(hit, POINT_3D{0, 1, 0}, POINT_3D{0, -1, 0}, 1.0f));
}

// The nearest crossing over every triangle, as the tree's pick defines it.
bool brute_pick(POINT_3D& out, float& best, const MESH& mesh, const POINT_3D& o, const POINT_3D& v) {
  const LINE_SEGMENT_3D line(o, POINT_3D{o.x + v.x, o.y + v.y, o.z + v.z});
  best = FLT_MAX;
  bool found = false;
  for (uint32_t t = 0; t < mesh.triangle_count(); ++t) {
    POINT_3D q;
    if (!line.triangle_crossing(q, mesh.vertices[mesh.indices[t * 3]], mesh.vertices[mesh.indices[t * 3 + 1]],
                                mesh.vertices[mesh.indices[t * 3 + 2]], true, 0.01f)) {
      continue;
    }
    const float d = (q.x - o.x) * v.x + (q.y - o.y) * v.y + (q.z - o.z) * v.z;
    if (d < best) {
      best = d;
      out = q;
      found = true;
    }
  }
  return found;
}

// A direction component is either 0 or well clear of the boxes' parallel
// limit (0.001), so the box test and the exact crossing agree.
float component(RANDOM_GENERATOR& random, float scale) {
  const float c = scale * (unit(random) - 0.5f);
  return std::fabs(c) < 0.05f ? 0.0f : c;
}

TEST(TriangleTree, LinePicksMatchBruteForce) {
  int32_t hits = 0;
  int32_t misses = 0;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    const MESH mesh = height_field(24, seed);
    TRIANGLE_BOX_TREE tree;
    ASSERT_TRUE(build_all(tree, mesh));
    RANDOM_GENERATOR random;
    random.seed(seed * 31u);
    for (int32_t r = 0; r < 400; ++r) {
      POINT_3D o;
      POINT_3D v;
      if (r % 4 != 3) {
        // From above every height, downward and slanted; the line behind the
        // origin rises away from the ground.
        o = POINT_3D{60.0f * unit(random) - 6.0f, 8.0f + 20.0f * unit(random), 60.0f * unit(random) - 6.0f};
        v = POINT_3D{component(random, 2.0f), -0.2f - unit(random), component(random, 2.0f)};
      } else {
        // Level, from outside the mesh's x range toward +x, through the hills.
        o = POINT_3D{-5.0f, 6.0f * unit(random), 48.0f * unit(random)};
        v = POINT_3D{0.5f + unit(random), 0.0f, component(random, 1.0f)};
      }
      SCOPED_TRACE("seed " + std::to_string(seed) + " ray " + std::to_string(r));
      POINT_3D expected;
      float best;
      const bool expected_hit = brute_pick(expected, best, mesh, o, v);
      POINT_3D got{-1, -1, -1};
      const bool hit = tree.ray_pick(got, o, v, 0.05f);
      ASSERT_EQ(hit, expected_hit);
      if (!hit) {
        EXPECT_EQ(got.x, -1.0f);  // untouched
        ++misses;
        continue;
      }
      ++hits;
      // Equal distances from two triangles sharing the crossed edge may
      // land a rounding apart; the distance itself is the same minimum.
      const float d = (got.x - o.x) * v.x + (got.y - o.y) * v.y + (got.z - o.z) * v.z;
      EXPECT_EQ(d, best);
      EXPECT_NEAR(got.x, expected.x, 1e-4f);
      EXPECT_NEAR(got.y, expected.y, 1e-4f);
      EXPECT_NEAR(got.z, expected.z, 1e-4f);
    }
  }
  EXPECT_GT(hits, 600);
  EXPECT_GT(misses, 50);
}

TEST(TriangleTree, RootBoxMissAnswersFalse) {
  // The tree covers only the first half of the mesh; a line through the
  // other half misses the tree's box and is refused at once, although a
  // brute-force test over the whole mesh meets a triangle there.
  const MESH mesh = height_field(8, 5);
  CHUNKED_ARRAY<uint16_t> list;
  for (uint32_t t = 0; t < mesh.triangle_count() / 2; ++t) list.append(static_cast<uint16_t>(t));
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(tree.build(list, mesh.indices.data(), static_cast<uint32_t>(mesh.indices.size()),
                         mesh.vertices.data(), static_cast<uint32_t>(mesh.vertices.size())));
  ASSERT_LT(tree.maximum.z, 10.0f);
  const POINT_3D o{7.0f, 20.0f, 14.0f};
  const POINT_3D v{0.0f, -1.0f, 0.0f};
  ASSERT_FALSE(tree.ray_meets(o, v, 0.05f));
  POINT_3D q;
  float best;
  ASSERT_TRUE(brute_pick(q, best, mesh, o, v));
  EXPECT_FALSE(tree.ray_pick(q, o, v, 0.05f));
}

TEST(TriangleTree, RectangleQueryMatchesBruteForce) {
  const MESH mesh = height_field(20, 9);
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(build_all(tree, mesh));
  RANDOM_GENERATOR random;
  random.seed(4242);
  auto key = [](const TRIANGLE_CORNERS& c) {
    std::vector<float> k;
    for (const POINT_3D& p : c.corner) {
      k.push_back(p.x);
      k.push_back(p.y);
      k.push_back(p.z);
    }
    return k;
  };
  for (int32_t q = 0; q < 100; ++q) {
    const float x = 50.0f * unit(random) - 5.0f;
    const float z = 50.0f * unit(random) - 5.0f;
    const SHAPE_RECT query(POINT_2D{x, z}, POINT_2D{x + 8.0f * unit(random), z + 8.0f * unit(random)});
    DYNAMIC_ARRAY<TRIANGLE_CORNERS> found;
    tree.collect_in_rect(query, found);
    std::vector<std::vector<float>> got;
    for (const TRIANGLE_CORNERS& c : found) got.push_back(key(c));
    std::vector<std::vector<float>> expected;
    for (uint32_t t = 0; t < mesh.triangle_count(); ++t) {
      TRIANGLE_CORNERS c;
      for (int32_t k = 0; k < 3; ++k) c.corner[k] = mesh.vertices[mesh.indices[t * 3 + k]];
      SHAPE_RECT ground;
      set_ground_bounds_from_points(ground, c.corner, 3);
      if (shape_overlap_2d(ground, query) != SHAPE_OVERLAP_APART) expected.push_back(key(c));
    }
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected) << "query " << q;
  }
}

}  // namespace

TEST(TriangleTree, TileShapedPolygonQueryFindsTheTilesTriangles) {
  // A polygon query the size of one grid square, at a corner, an edge and the
  // middle of the field: its ground bounds coincide with the square's two
  // triangles exactly. It finds both, and answers as the rectangle query of
  // the same square (touching neighbours included).
  const MESH mesh = height_field(6, 3);
  TRIANGLE_BOX_TREE tree;
  ASSERT_TRUE(build_all(tree, mesh));
  struct TILE {
    int32_t x, z;
  };
  for (const TILE tile : {TILE{0, 0}, TILE{5, 0}, TILE{2, 5}, TILE{3, 3}}) {
    const float lx = 2.0f * static_cast<float>(tile.x), lz = 2.0f * static_cast<float>(tile.z);
    const POINT_2D ring[] = {{lx, lz}, {lx, lz + 2.0f}, {lx + 2.0f, lz + 2.0f}, {lx + 2.0f, lz}};
    SHAPE_POLYGON polygon;
    polygon.set_vertices(ring, 4);
    DYNAMIC_ARRAY<TRIANGLE_CORNERS> by_polygon;
    tree.collect_in_rect(polygon, by_polygon);
    DYNAMIC_ARRAY<TRIANGLE_CORNERS> by_rect;
    tree.collect_in_rect(SHAPE_RECT(POINT_2D{lx, lz}, POINT_2D{lx + 2.0f, lz + 2.0f}), by_rect);
    auto keys = [](const DYNAMIC_ARRAY<TRIANGLE_CORNERS>& found) {
      std::vector<std::vector<float>> out;
      for (const TRIANGLE_CORNERS& c : found) {
        std::vector<float> k;
        for (const POINT_3D& p : c.corner) k.insert(k.end(), {p.x, p.y, p.z});
        out.push_back(k);
      }
      std::sort(out.begin(), out.end());
      return out;
    };
    EXPECT_EQ(keys(by_polygon), keys(by_rect)) << tile.x << "," << tile.z;
    // Both triangles of the square itself: all three corners within it.
    int32_t own = 0;
    for (const TRIANGLE_CORNERS& c : by_polygon) {
      bool inside = true;
      for (const POINT_3D& p : c.corner) {
        inside = inside && p.x >= lx && p.x <= lx + 2.0f && p.z >= lz && p.z <= lz + 2.0f;
      }
      own += inside;
    }
    EXPECT_EQ(own, 2) << tile.x << "," << tile.z;
  }
}
