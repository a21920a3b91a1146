#include "game/util/geometry/geometry_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/maths/maths_trig.h"

namespace {

// The shell builds the sine table at start-up; a test that needs it builds
// it when missing and frees it again.
struct SINE_TABLE_FOR_TEST {
  bool built = trig_sine_table == nullptr && trig_tables_build(TRIG_TABLE_SINE);
  ~SINE_TABLE_FOR_TEST() {
    if (built) trig_tables_free();
  }
};

// A model part over plain vectors.
class VECTOR_PART final : public GEOMETRY_MODEL_PART {
 public:
  std::vector<GEOMETRY_VERTEX> vertex_list;
  std::vector<uint16_t> index_list;

  uint32_t vertex_count() const override { return static_cast<uint32_t>(vertex_list.size()); }
  uint32_t triangle_count() const override { return static_cast<uint32_t>(index_list.size() / 3); }
  void vertex(uint32_t n, GEOMETRY_VERTEX& out) const override { out = vertex_list[n]; }
  const uint16_t* triangle_indices() const override { return index_list.data(); }
};

GEOMETRY_VERTEX at(float x, float y, float z) {
  GEOMETRY_VERTEX v;
  v.position = POINT_3D{x, y, z};
  return v;
}

std::vector<uint16_t> indices_of(const GEOMETRY_MESH& mesh) {
  std::vector<uint16_t> out;
  for (uint32_t t = 0; t < mesh.triangle_count; ++t) {
    for (uint16_t i : mesh.triangles[t].index) out.push_back(i);
  }
  return out;
}

// A closed cube of side 2 about the origin, every face wound so that
// (B - A) x (C - A) points out of the cube.
void make_cube(GEOMETRY_MESH& mesh) {
  std::vector<float> positions;
  for (int32_t i = 0; i < 8; ++i) {
    positions.push_back(i & 1 ? 1.0f : -1.0f);
    positions.push_back(i & 2 ? 1.0f : -1.0f);
    positions.push_back(i & 4 ? 1.0f : -1.0f);
  }
  auto corner = [](int32_t x, int32_t y, int32_t z) {
    return static_cast<uint16_t>((x > 0 ? 1 : 0) | (y > 0 ? 2 : 0) | (z > 0 ? 4 : 0));
  };
  std::vector<uint16_t> indices;
  // Per face: the normal axis and sign, and tangents u, v with u x v = n.
  const int32_t faces[6][3][3] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  };
  for (const auto& f : faces) {
    uint16_t c[4];
    const int32_t su[4] = {-1, 1, 1, -1};
    const int32_t sv[4] = {-1, -1, 1, 1};
    for (int32_t k = 0; k < 4; ++k) {
      c[k] = corner(f[0][0] + su[k] * f[1][0] + sv[k] * f[2][0], f[0][1] + su[k] * f[1][1] + sv[k] * f[2][1],
                    f[0][2] + su[k] * f[1][2] + sv[k] * f[2][2]);
    }
    for (uint16_t i : {c[0], c[1], c[2], c[0], c[2], c[3]}) indices.push_back(i);
  }
  ASSERT_TRUE(mesh.from_arrays(positions.data(), 8, indices.data(), static_cast<uint32_t>(indices.size())));
}

TEST(GeometryMesh, BuildingCopiesAndChecksItsInput) {
  const uint32_t blocks = memory_live_block_count();
  {
    GEOMETRY_MESH mesh;
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 5, 5, 5};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3, 7};  // the odd seventh index is ignored
    ASSERT_TRUE(mesh.from_arrays(positions, 4, indices, 7));
    EXPECT_EQ(mesh.vertex_count, 4u);
    EXPECT_EQ(mesh.triangle_count, 2u);
    EXPECT_EQ(mesh.vertices[3].position.y, 5.0f);
    EXPECT_EQ(mesh.vertices[3].normal.y, 1.0f);
    EXPECT_EQ(mesh.vertices[3].colour[3], 255);
    POINT_3D lo, hi;
    ASSERT_TRUE(mesh.bounding_box(lo, hi));
    EXPECT_EQ(lo.x, 0.0f);
    EXPECT_EQ(hi.z, 5.0f);

    // An index past the vertices leaves the mesh empty.
    const uint16_t bad[] = {0, 1, 4};
    EXPECT_FALSE(mesh.from_arrays(positions, 4, bad, 3));
    EXPECT_EQ(mesh.vertex_count, 0u);
    EXPECT_EQ(mesh.vertices, nullptr);
    EXPECT_FALSE(mesh.bounding_box(lo, hi));

    VECTOR_PART part;
    part.vertex_list = {at(0, 0, 0), at(1, 0, 0)};
    part.index_list = {0, 1, 2};
    EXPECT_FALSE(mesh.from_part(part));
    part.index_list = {0, 1, 1};
    EXPECT_TRUE(mesh.from_part(part));
    EXPECT_EQ(mesh.triangle_count, 1u);
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(GeometryMesh, MergeTurnsSelectedPartsAndShiftsIndices) {
  const SINE_TABLE_FOR_TEST sine;
  ASSERT_NE(trig_sine_table, nullptr);
  VECTOR_PART a;
  a.vertex_list = {at(1, 0, 0), at(0, 2, 0), at(0, 0, 3)};
  a.vertex_list[0].normal = POINT_3D{1, 0, 0};
  a.index_list = {0, 1, 2};
  VECTOR_PART symbol;
  symbol.vertex_list = {at(9, 9, 9)};
  symbol.index_list = {0, 0, 0};
  VECTOR_PART b;
  b.vertex_list = {at(4, 0, 0), at(5, 0, 0), at(6, 0, 0), at(7, 0, 0)};
  b.index_list = {0, 1, 2, 3, 2, 1};
  const GEOMETRY_MODEL_PART* parts[] = {&a, &symbol, &b};
  const uint8_t selection[] = {1, 0, 1};

  GEOMETRY_MESH mesh;
  // A quarter turn: x' = x cos + z sin = z, z' = z cos - x sin = -x.
  ASSERT_TRUE(mesh.merge_parts(parts, 3, 0x4000, selection));
  ASSERT_EQ(mesh.vertex_count, 7u);
  EXPECT_EQ(indices_of(mesh), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 5, 4}));
  EXPECT_NEAR(mesh.vertices[0].position.x, 0.0f, 1e-6f);
  EXPECT_NEAR(mesh.vertices[0].position.z, -1.0f, 1e-6f);
  EXPECT_NEAR(mesh.vertices[2].position.x, 3.0f, 1e-6f);
  EXPECT_EQ(mesh.vertices[1].position.y, 2.0f);
  EXPECT_NEAR(mesh.vertices[0].normal.z, -1.0f, 1e-6f);
  EXPECT_NEAR(mesh.vertices[3].position.z, -4.0f, 1e-6f);

  // No selection: every part.
  ASSERT_TRUE(mesh.merge_parts(parts, 3, 0, nullptr));
  EXPECT_EQ(mesh.vertex_count, 8u);
  EXPECT_EQ(mesh.vertices[3].position.x, 9.0f);
  EXPECT_EQ(indices_of(mesh)[6], 4);

  // More than 16-bit indices can reach.
  VECTOR_PART big;
  big.vertex_list.resize(40000);
  const GEOMETRY_MODEL_PART* two[] = {&big, &big};
  EXPECT_FALSE(mesh.merge_parts(two, 2, 0, nullptr));
  EXPECT_EQ(mesh.vertex_count, 0u);
}

TEST(GeometryMesh, WeldMergesCloseVerticesAndRenumbers) {
  struct CASE {
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    uint32_t vertices_left;
    std::vector<uint16_t> indices_after;
  };
  const CASE cases[] = {
      // 0.00005 apart on every axis: welded at 0.0001.
      {{0, 0, 0, 0.00005f, 0.00005f, 0.00005f, 1, 0, 0}, {0, 1, 2}, 2, {0, 0, 1}},
      // 0.0001 apart on one axis: not welded (the test is strict).
      {{0, 0, 0, 0.0001f, 0, 0, 1, 0, 0}, {0, 1, 2}, 3, {0, 1, 2}},
      // Three copies of one position weld into one in a single pass.
      {{2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3}, {0, 1, 3, 2, 3, 1}, 2, {0, 0, 1, 0, 1, 0}},
      // A vertex welded away does not pull in its own neighbours: 1 joins
      // 0, 2 is close to 1 but not to 0 and stays.
      {{0, 0, 0, 0.00008f, 0, 0, 0.00016f, 0, 0, 5, 5, 5}, {3, 2, 1}, 3, {2, 1, 0}},
  };
  for (const CASE& c : cases) {
    GEOMETRY_MESH mesh;
    ASSERT_TRUE(mesh.from_arrays(c.positions.data(), static_cast<uint32_t>(c.positions.size() / 3),
                                 c.indices.data(), static_cast<uint32_t>(c.indices.size())));
    mesh.weld(0.0001f);
    EXPECT_EQ(mesh.welded, 1);
    EXPECT_EQ(mesh.vertex_count, c.vertices_left);
    EXPECT_EQ(indices_of(mesh), c.indices_after);
  }
}

TEST(GeometryMesh, RemoveDegenerateAndFlatten) {
  GEOMETRY_MESH mesh;
  std::vector<float> positions;
  for (int32_t i = 0; i < 8; ++i) {
    positions.push_back(static_cast<float>(i));
    positions.push_back(static_cast<float>(2 * i));
    positions.push_back(0.0f);
  }
  const uint16_t indices[] = {0, 1, 2, 5, 5, 7, 3, 4, 5, 6, 6, 6, 1, 2, 1};
  ASSERT_TRUE(mesh.from_arrays(positions.data(), 8, indices, 15));
  mesh.remove_degenerate();
  EXPECT_EQ(indices_of(mesh), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));

  // Amount 0.5 straight down halves every height; amount 1 along a slant
  // puts every vertex on y = 0 moved sideways with the light.
  ASSERT_TRUE(mesh.flatten(POINT_3D{0, -2, 0}, 0.5f));
  EXPECT_EQ(mesh.flattened, 1);
  for (uint32_t i = 0; i < mesh.vertex_count; ++i) {
    EXPECT_FLOAT_EQ(mesh.vertices[i].position.y, static_cast<float>(i));
    EXPECT_EQ(mesh.vertices[i].position.x, static_cast<float>(i));
  }
  ASSERT_TRUE(mesh.flatten(POINT_3D{1, -1, 0}, 1.0f));
  EXPECT_NEAR(mesh.vertices[4].position.y, 0.0f, 1e-5f);
  EXPECT_NEAR(mesh.vertices[4].position.x, 8.0f, 1e-5f);

  // A level light never reaches the ground: nothing moves.
  GEOMETRY_MESH level;
  ASSERT_TRUE(level.from_arrays(positions.data(), 8, indices, 3));
  EXPECT_FALSE(level.flatten(POINT_3D{1, 0, 0}, 1.0f));
  EXPECT_FALSE(level.flatten(POINT_3D{0, 0, 0}, 1.0f));
  EXPECT_EQ(level.flattened, 0);
  EXPECT_EQ(level.vertices[3].position.y, 6.0f);
}

TEST(GeometryMesh, ShadowVolumeOfACubeLitFromAbove) {
  const uint32_t blocks = memory_live_block_count();
  {
    GEOMETRY_MESH cube;
    make_cube(cube);
    GEOMETRY_MESH volume;
    const POINT_3D light{0, -1, 0};
    ASSERT_TRUE(build_shadow_volume(volume, cube, light, 10.0f));
    // Only the top face is lit (the sides give n . L = 0): one loop of its
    // four edges.
    EXPECT_EQ(volume.vertex_count, 10u);
    EXPECT_EQ(volume.triangle_count, 8u);
    for (uint32_t o = 0; o < volume.vertex_count; o += 2) {
      EXPECT_EQ(volume.vertices[o].position.y, 1.0f);
      EXPECT_EQ(volume.vertices[o].normal.y, 1.0f);  // -L
      EXPECT_EQ(volume.vertices[o + 1].position.y, -9.0f);
      EXPECT_EQ(volume.vertices[o + 1].position.x, volume.vertices[o].position.x);
      EXPECT_EQ(volume.vertices[o + 1].normal.y, -1.0f);  // L
    }
    // The loop closes: its last pair repeats its first.
    EXPECT_EQ(volume.vertices[8].position.x, volume.vertices[0].position.x);
    EXPECT_EQ(volume.vertices[8].position.z, volume.vertices[0].position.z);
    // Consecutive loop corners walk the top face's four edges.
    for (uint32_t o = 0; o < 8; o += 2) {
      const float dx = volume.vertices[o + 2].position.x - volume.vertices[o].position.x;
      const float dz = volume.vertices[o + 2].position.z - volume.vertices[o].position.z;
      EXPECT_EQ(std::fabs(dx) + std::fabs(dz), 2.0f);
    }

    // Lit from below: the bottom face instead, the same counts.
    ASSERT_TRUE(build_shadow_volume(volume, cube, POINT_3D{0, 1, 0}, 1.0f));
    EXPECT_EQ(volume.vertex_count, 10u);
    EXPECT_EQ(volume.vertices[0].position.y, -1.0f);

    // The output cannot be the mesh itself.
    EXPECT_FALSE(build_shadow_volume(cube, cube, light, 1.0f));
    EXPECT_EQ(cube.vertex_count, 8u);
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(GeometryMesh, ShadowVolumeOfOneTriangleWithAndWithoutCap) {
  GEOMETRY_MESH mesh;
  // Wound so that (B - A) x (C - A) points up: lit from above.
  const float positions[] = {0, 1, 0, 0, 1, 1, 1, 1, 0};
  const uint16_t indices[] = {0, 1, 2};
  ASSERT_TRUE(mesh.from_arrays(positions, 3, indices, 3));
  GEOMETRY_MESH volume;
  const POINT_3D light{0, -1, 0};
  ASSERT_TRUE(build_shadow_volume(volume, mesh, light, 5.0f));
  EXPECT_EQ(volume.vertex_count, 8u);
  EXPECT_EQ(indices_of(volume),
            (std::vector<uint16_t>{2, 0, 3, 0, 1, 3, 4, 2, 5, 2, 3, 5, 6, 4, 7, 4, 5, 7}));
  const uint32_t loop_order[] = {0, 1, 2, 0};
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(volume.vertices[2 * k].position.x, positions[loop_order[k] * 3]);
    EXPECT_EQ(volume.vertices[2 * k].position.z, positions[loop_order[k] * 3 + 2]);
  }

  // Unlit (the light from below): nothing at all.
  ASSERT_TRUE(build_shadow_volume(volume, mesh, POINT_3D{0, 1, 0}, 5.0f));
  EXPECT_EQ(volume.vertex_count, 0u);
  EXPECT_EQ(volume.triangle_count, 0u);

  // Flattened: the triangle's own vertices and the triangle close the volume.
  ASSERT_TRUE(mesh.flatten(light, 1.0f));
  ASSERT_TRUE(build_shadow_volume(volume, mesh, light, 5.0f));
  EXPECT_EQ(volume.vertex_count, 11u);
  EXPECT_EQ(volume.triangle_count, 7u);
  EXPECT_EQ(volume.triangles[6].index[0], 8);
  EXPECT_EQ(volume.triangles[6].index[1], 9);
  EXPECT_EQ(volume.triangles[6].index[2], 10);
  EXPECT_EQ(volume.vertices[9].position.y, 0.0f);
  EXPECT_EQ(volume.vertices[9].position.z, 1.0f);
}

TEST(GeometryMesh, RotateTriangleCanonical) {
  struct CASE {
    POINT_3D p, q, r;
    uint16_t first, second, third;
  };
  const CASE cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 10, 11, 12},  // P smallest in x: unchanged
      {{1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 11, 12, 10},  // Q smallest: (q, r, p)
      {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}, 12, 10, 11},  // R smallest: (r, p, q)
      {{0, 5, 0}, {0, 1, 0}, {1, 3, 0}, 11, 12, 10},  // x tie between P and Q: y decides
      {{3, 3, 2}, {3, 3, 1}, {3, 3, 5}, 11, 12, 10},  // x and y all equal: z decides
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 10, 11, 12},  // no strictly smallest anywhere
  };
  for (const CASE& c : cases) {
    uint16_t p = 10, q = 11, r = 12;
    rotate_triangle_canonical(p, q, r, c.p, c.q, c.r);
    EXPECT_EQ(p, c.first);
    EXPECT_EQ(q, c.second);
    EXPECT_EQ(r, c.third);
  }
}

TEST(GeometryMesh, PointInPolygon) {
  POINT_ARRAY l_shape;  // an L of two unit squares and one more above the first
  for (POINT_2D p :
       {POINT_2D{0, 0}, POINT_2D{2, 0}, POINT_2D{2, 1}, POINT_2D{1, 1}, POINT_2D{1, 2}, POINT_2D{0, 2}}) {
    l_shape.append(p);
  }
  struct CASE {
    POINT_2D point;
    bool inside;
  };
  const CASE cases[] = {
      {{0.5f, 0.5f}, true},   {{1.5f, 0.5f}, true},  {{0.5f, 1.5f}, true}, {{1.5f, 1.5f}, false},
      {{-0.5f, 0.5f}, false}, {{2.5f, 0.5f}, false}, {{0.5f, 0.0f}, true},  // lower edge counts
      {{0.5f, 2.0f}, false},                                                // upper edge does not
      {{1.0f, 0.5f}, true},  // on a level line through the inner corner
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(point_in_polygon_2d(c.point, l_shape), c.inside) << c.point.x << ", " << c.point.y;
  }
  EXPECT_FALSE(point_in_polygon_2d(POINT_2D{0, 0}, POINT_ARRAY()));
}

}  // namespace
