#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "hfm/loader/hfm_file.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_lod.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

// A vertex of the generated meshes: position, normal, colour, uv, weight.
struct TEST_VERTEX {
  float position[3];
  float normal[3];
  uint32_t colour;
  float uv[2];
  float weight;
};

struct TEST_MESH {
  std::vector<TEST_VERTEX> vertices;
  std::vector<uint16_t> indices;
  std::vector<bool> fixed;  // on an open edge or sharing its position: must never move

  LOD_VERTEX_SOURCE source(bool with_normals) const {
    LOD_VERTEX_SOURCE s;
    s.data = reinterpret_cast<const uint8_t*>(vertices.data());
    s.stride = sizeof(TEST_VERTEX);
    s.normal_offset = with_normals ? offsetof(TEST_VERTEX, normal) : 0;
    return s;
  }
  uint32_t add(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    const float n = length > 0 ? 1 / length : 0;
    vertices.push_back({{x, y, z}, {x * n, y * n, z * n}, 0xFF000000u | static_cast<uint32_t>(vertices.size()),
                        {x, z}, 0.5f});
    fixed.push_back(false);
    return static_cast<uint32_t>(vertices.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    for (uint32_t i : {a, b, c}) indices.push_back(static_cast<uint16_t>(i));
  }
};

// A w x h grid of vertices over a gently curved sheet: its border vertices
// lie on open edges.
TEST_MESH grid(uint32_t w, uint32_t h) {
  TEST_MESH m;
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      m.add(static_cast<float>(x), 0.02f * static_cast<float>((x * 7 + y * 3) % 5), static_cast<float>(y));
      m.fixed.back() = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    }
  }
  for (uint32_t y = 0; y + 1 < h; ++y) {
    for (uint32_t x = 0; x + 1 < w; ++x) {
      const uint32_t a = y * w + x;
      m.triangle(a, a + w, a + 1);
      m.triangle(a + 1, a + w, a + w + 1);
    }
  }
  return m;
}

// A closed sphere of rings x segments with one vertex at each pole; with a
// seam, the first column is repeated at the end (equal positions, own uv).
TEST_MESH sphere(uint32_t rings, uint32_t segments, bool seam) {
  TEST_MESH m;
  const float pi = 3.14159265f;
  const uint32_t columns = seam ? segments + 1 : segments;
  const uint32_t top = m.add(0, 1, 0);
  for (uint32_t r = 1; r < rings; ++r) {
    const float phi = pi * static_cast<float>(r) / static_cast<float>(rings);
    for (uint32_t s = 0; s < columns; ++s) {
      const float theta = 2 * pi * static_cast<float>(s % segments) / static_cast<float>(segments);
      m.add(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m.fixed.back() = seam && (s == 0 || s == segments);
    }
  }
  const uint32_t bottom = m.add(0, -1, 0);
  const auto at = [&](uint32_t r, uint32_t s) { return 1 + (r - 1) * columns + (seam ? s : s % segments); };
  for (uint32_t s = 0; s < segments; ++s) {
    m.triangle(top, at(1, s + 1), at(1, s));
    m.triangle(bottom, at(rings - 1, s), at(rings - 1, s + 1));
    for (uint32_t r = 1; r + 1 < rings; ++r) {
      m.triangle(at(r, s), at(r, s + 1), at(r + 1, s));
      m.triangle(at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
  }
  return m;
}

// A closed torus of a x b vertices: 2 a b triangles.
TEST_MESH torus(uint32_t a, uint32_t b) {
  TEST_MESH m;
  for (uint32_t i = 0; i < a; ++i) {
    for (uint32_t j = 0; j < b; ++j) {
      const float u = 6.2831853f * static_cast<float>(i) / static_cast<float>(a);
      const float w = 6.2831853f * static_cast<float>(j) / static_cast<float>(b);
      m.add((2 + std::cos(w)) * std::cos(u), std::sin(w), (2 + std::cos(w)) * std::sin(u));
    }
  }
  for (uint32_t i = 0; i < a; ++i) {
    for (uint32_t j = 0; j < b; ++j) {
      const uint32_t p = i * b + j, q = ((i + 1) % a) * b + j;
      const uint32_t p1 = i * b + (j + 1) % b, q1 = ((i + 1) % a) * b + (j + 1) % b;
      m.triangle(p, q, p1);
      m.triangle(p1, q, q1);
    }
  }
  return m;
}

// What the simplification hands its builder.
struct CAPTURE {
  bool called = false;
  std::vector<uint32_t> input_index;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> level_starts;
  uint32_t triangle_count = 0;
};

bool capture(const LOD_VERTEX_SOURCE&, const uint32_t* input_index, uint16_t vertex_count, const uint16_t* indices,
             uint32_t index_count, uint32_t triangle_count, const uint32_t* level_starts, uint16_t level_count,
             void* result, bool, bool) {
  CAPTURE& c = *static_cast<CAPTURE*>(result);
  c.called = true;
  c.input_index.assign(input_index, input_index + vertex_count);
  c.indices.assign(indices, indices + index_count);
  c.level_starts.assign(level_starts, level_starts + level_count);
  c.triangle_count = triangle_count;
  return true;
}

using TRIANGLE = std::array<uint32_t, 3>;

// The triangles of level l in input vertex numbers, sorted.
std::vector<TRIANGLE> level_triangles(const CAPTURE& c, uint32_t l) {
  std::vector<TRIANGLE> out;
  const uint32_t first = c.level_starts[l];
  for (uint32_t t = first; t < first + c.triangle_count - 2 * l; ++t) {
    out.push_back({c.indices[3 * t], c.indices[3 * t + 1], c.indices[3 * t + 2]});
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every level l is a contiguous range of (triangles - 2 l) triangles over
// the first (vertices - l) vertices; level 0 is the input; level l + 1 is
// level l with its last vertex merged into one neighbour, which takes away
// exactly the two triangles they share; vertices that must stay never go.
testing::AssertionResult is_progressive(const TEST_MESH& m, const CAPTURE& c) {
  const uint32_t n = static_cast<uint32_t>(m.vertices.size());
  const uint32_t levels = static_cast<uint32_t>(c.level_starts.size());
  if (!c.called) return testing::AssertionFailure() << "builder not called";
  if (c.triangle_count != m.indices.size() / 3) return testing::AssertionFailure() << "triangle count";
  std::vector<uint32_t> order = c.input_index;
  std::sort(order.begin(), order.end());
  for (uint32_t i = 0; i < n; ++i) {
    if (order[i] != i) return testing::AssertionFailure() << "the new order is no permutation";
  }
  std::vector<TRIANGLE> input;
  for (size_t t = 0; t < m.indices.size(); t += 3) input.push_back({m.indices[t], m.indices[t + 1], m.indices[t + 2]});
  std::vector<TRIANGLE> level0 = level_triangles(c, 0);
  for (TRIANGLE& t : level0) {
    for (uint32_t& corner : t) corner = c.input_index[corner];
  }
  std::sort(level0.begin(), level0.end());
  std::sort(input.begin(), input.end());
  if (level0 != input) return testing::AssertionFailure() << "level 0 is not the input";
  for (uint32_t l = 0; l < levels; ++l) {
    if (c.level_starts[l] + c.triangle_count - 2 * l > c.indices.size() / 3) {
      return testing::AssertionFailure() << "level " << l << " runs past the indices";
    }
    for (const TRIANGLE& t : level_triangles(c, l)) {
      for (uint32_t corner : t) {
        if (corner >= n - l) return testing::AssertionFailure() << "level " << l << " uses vertex " << corner;
      }
    }
  }
  for (uint32_t l = 0; l + 1 < levels; ++l) {
    const uint32_t u = n - l - 1;
    if (m.fixed[c.input_index[u]]) return testing::AssertionFailure() << "vertex " << c.input_index[u] << " moved";
    const std::vector<TRIANGLE> before = level_triangles(c, l), after = level_triangles(c, l + 1);
    bool found = false;
    for (uint32_t t = 0; t < u && !found; ++t) {
      std::vector<TRIANGLE> merged;
      uint32_t vanished = 0;
      for (TRIANGLE tri : before) {
        for (uint32_t& corner : tri) corner = corner == u ? t : corner;
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) {
          ++vanished;
        } else {
          merged.push_back(tri);
        }
      }
      std::sort(merged.begin(), merged.end());
      found = vanished == 2 && merged == after;
    }
    if (!found) return testing::AssertionFailure() << "level " << l + 1 << " is no collapse of level " << l;
  }
  return testing::AssertionSuccess();
}

CAPTURE build(const TEST_MESH& m, bool with_normals, const float* weights = nullptr) {
  CAPTURE c;
  EXPECT_TRUE(display_lod_build(m.source(with_normals), static_cast<uint32_t>(m.vertices.size()), m.indices.data(),
                                static_cast<uint32_t>(m.indices.size()), capture, &c, false, true, weights));
  return c;
}

TEST(DisplayLod, GridAndSphereLevelsAreSuccessiveCollapses) {
  struct CASE {
    const char* name;
    TEST_MESH mesh;
    bool with_normals;
    uint32_t least_levels;
  };
  const CASE cases[] = {
      {"grid 12 x 9", grid(12, 9), false, 40},
      {"sphere", sphere(10, 14, false), true, 60},
      {"sphere, face normals", sphere(10, 14, false), false, 60},
      {"sphere with a seam", sphere(8, 10, true), true, 20},
      {"torus", torus(9, 7), false, 40},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    const CAPTURE built = build(c.mesh, c.with_normals);
    EXPECT_TRUE(is_progressive(c.mesh, built));
    EXPECT_GE(built.level_starts.size(), c.least_levels);
    EXPECT_EQ(built.level_starts[0], 0u);
  }
}

// The figure's meshes: the body and arm are tubes without caps, every vertex
// on an open edge, so they build one level that is the whole mesh; the
// shield is a closed box.
TEST(DisplayLod, TheSampleFiguresMeshes) {
  HFM_FILE file;
  ASSERT_TRUE(file.load(VALDREC_SOURCE_DIR "/data/models/sample_figure.hfm", false));
  const HFM_GEOMETRY_DATA* records[] = {&file.model_data.flexi_records[0], &file.model_data.weighted_records[0],
                                        &file.model_data.rigid_records[0]};
  for (const HFM_GEOMETRY_DATA* record : records) {
    SCOPED_TRACE(record->name());
    TEST_MESH m;
    for (uint32_t i = 0; i < record->vertex_count(); ++i) {
      const HFM_RIGID_VERTEX& v = *record->vertex(i);
      m.add(v.position[0], v.position[1], v.position[2]);
    }
    for (uint32_t t = 0; t < record->triangle_count(); ++t) {
      const HFM_TRIANGLE& tri = record->triangles()[t];
      m.triangle(tri.corner[0], tri.corner[1], tri.corner[2]);
    }
    const bool open = record != records[2];
    if (open) m.fixed.assign(m.vertices.size(), true);
    // The record's own vertices, with its stride and normals.
    LOD_VERTEX_SOURCE source;
    source.data = reinterpret_cast<const uint8_t*>(record->vertex(0));
    source.stride = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(record->vertex(1)) - source.data);
    source.normal_offset = offsetof(HFM_RIGID_VERTEX, normal);
    CAPTURE c;
    ASSERT_TRUE(display_lod_build(source, record->vertex_count(), &record->triangles()[0].corner[0],
                                  record->triangle_count() * 3, capture, &c, true, false, nullptr));
    EXPECT_TRUE(is_progressive(m, c));
    if (open) {
      EXPECT_EQ(c.level_starts, std::vector<uint32_t>{0});
      EXPECT_EQ(c.indices, m.indices) << "nothing collapses: the input as it came";
    }
  }
}

// A fan of n triangles around vertex 0 gives it 2 n neighbour entries.
TEST_MESH fan(uint32_t n) {
  TEST_MESH m;
  m.add(0, 0, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    m.add(std::cos(a), 0, std::sin(a));
  }
  for (uint32_t i = 1; i <= n; ++i) m.triangle(0, i, i % n + 1);
  return m;
}

// An octahedron whose top vertex also has a degenerate triangle (top, t, t)
// to a vertex t close beside it: only the top may collapse (weights), its
// best edge leads to t, and that collapse removes one triangle, not two.
TEST_MESH octahedron_with_degenerate_triangle() {
  TEST_MESH m;
  const uint32_t top = m.add(0, 0, 1), bottom = m.add(0, 0, -1);
  const uint32_t ring[4] = {m.add(1, 0, 0), m.add(0, 1, 0), m.add(-1, 0, 0), m.add(0, -1, 0)};
  for (uint32_t i = 0; i < 4; ++i) {
    m.triangle(top, ring[i], ring[(i + 1) % 4]);
    m.triangle(bottom, ring[(i + 1) % 4], ring[i]);
  }
  const uint32_t beside = m.add(0.1f, 0, 1);
  m.triangle(top, beside, beside);
  return m;
}

TEST(DisplayLod, RefusalsAndFailuresCallNoBuilder) {
  // At the capacities: a closed torus of 89 x 92 vertices and a closed
  // pillow of two triangles on three more: 8,191 vertices, 16,378 triangles
  // (weights of 0: nothing collapses, the input is taken as it is).
  TEST_MESH full = torus(89, 92);
  const uint32_t a = full.add(9, 9, 9), b = full.add(9, 10, 9), c = full.add(10, 9, 9);
  full.triangle(a, b, c);
  full.triangle(a, c, b);
  TEST_MESH extra_vertex = full;
  extra_vertex.add(20, 20, 20);
  TEST_MESH extra_triangle = full;
  extra_triangle.triangle(a, b, c);
  TEST_MESH edge = grid(8, 8);
  edge.indices[5] = static_cast<uint16_t>(edge.vertices.size());
  TEST_MESH bare;
  bare.add(1, 2, 3);
  const std::vector<float> top_only = {1, 0, 0, 0, 0, 0, 0};
  const std::vector<float> none(DISPLAY_LOD_MAX_VERTICES + 1, 0.0f);
  struct CASE {
    const char* name;
    TEST_MESH mesh;
    const float* weights;
    bool built;
  };
  const CASE cases[] = {
      {"8,191 vertices and 16,378 triangles", full, none.data(), true},
      {"8,192 vertices", extra_vertex, none.data(), false},
      {"16,379 triangles", extra_triangle, none.data(), false},
      {"an index at the vertex count", edge, nullptr, false},
      {"a vertex and no triangle: one empty level", bare, nullptr, true},
      {"a vertex of 47 triangles (94 entries)", fan(47), nullptr, true},
      {"a vertex of 48 triangles (96 entries)", fan(48), nullptr, false},
      {"a collapse that removes one triangle", octahedron_with_degenerate_triangle(), top_only.data(), false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    CAPTURE captured;
    EXPECT_EQ(display_lod_build(c.mesh.source(true), static_cast<uint32_t>(c.mesh.vertices.size()),
                                c.mesh.indices.data(), static_cast<uint32_t>(c.mesh.indices.size()), capture,
                                &captured, false, false, c.weights),
              c.built);
    EXPECT_EQ(captured.called, c.built);
  }
  CAPTURE captured;
  EXPECT_FALSE(display_lod_build(edge.source(true), 0, edge.indices.data(), 0, capture, &captured, false, false,
                                 nullptr))
      << "no vertices";
}

// Weights scale a vertex's flatness: weight 0 keeps it in place.
TEST(DisplayLod, WeightOfZeroKeepsAVertex) {
  const TEST_MESH m = sphere(6, 8, false);
  std::vector<float> weights(m.vertices.size(), 1.0f);
  weights[0] = 0.0f;
  weights[m.vertices.size() - 1] = 0.0f;
  TEST_MESH kept = m;
  kept.fixed[0] = kept.fixed[m.vertices.size() - 1] = true;
  const CAPTURE c = build(kept, true, weights.data());
  EXPECT_TRUE(is_progressive(kept, c));
  EXPECT_GT(c.level_starts.size(), 10u);
}

using DisplayLodMesh = DisplayRecording;

TEST_F(DisplayLodMesh, BuffersHoldTheReorderedVerticesAndEveryLevelDrawsItsRange) {
  open_first_mode();
  const TEST_MESH m = sphere(8, 10, false);
  LOD_VERTEX_SOURCE source = m.source(true);
  source.colour_offset = offsetof(TEST_VERTEX, colour);
  source.uv_offset = offsetof(TEST_VERTEX, uv);
  source.blend_weight_offset = offsetof(TEST_VERTEX, weight);
  CAPTURE c;
  ASSERT_TRUE(display_lod_build(source, static_cast<uint32_t>(m.vertices.size()), m.indices.data(),
                                static_cast<uint32_t>(m.indices.size()), capture, &c, false, true, nullptr));
  gfx_recording_clear_log();
  DISPLAY_LOD_MESH* mesh = display_lod_create_mesh(source, static_cast<uint32_t>(m.vertices.size()), m.indices.data(),
                                                   static_cast<uint32_t>(m.indices.size()), 0, false, true, nullptr);
  ASSERT_NE(mesh, nullptr);
  // Each line without the buffer's name at its end.
  std::vector<std::string> made = calls("create_");
  ASSERT_EQ(made.size(), 2u);
  for (std::string& line : made) line.erase(line.rfind(' '));
  // Position, one weight, normal, colour, one uv pair: 40 bytes, format 0x156; write-only, managed.
  EXPECT_EQ(made[0], "create_vertex_buffer " + std::to_string(40 * m.vertices.size()) + " 8 156 1");
  EXPECT_EQ(made[1], "create_index_buffer " + std::to_string(2 * c.indices.size()) + " 8 101 2");
  const uint32_t n = static_cast<uint32_t>(m.vertices.size());
  EXPECT_EQ(display_lod_get_level_count(mesh), c.level_starts.size());
  EXPECT_EQ(mesh->vertex_count, n);
  EXPECT_EQ(mesh->full_index_count, m.indices.size());
  EXPECT_EQ(indices_of(mesh->index_buffer), c.indices);
  VERTEX_LOCK& lock = mesh->vertex_buffer->lock();
  ASSERT_NE(lock.vertices, nullptr);
  for (uint32_t i = 0; i < n; ++i) {
    const TEST_VERTEX& from = m.vertices[c.input_index[i]];
    const uint8_t* to = lock.vertices + i * lock.stride;
    EXPECT_EQ(std::memcmp(to, from.position, 12), 0);
    EXPECT_EQ(std::memcmp(to + lock.weights_offset, &from.weight, 4), 0);
    EXPECT_EQ(std::memcmp(to + lock.normal_offset, from.normal, 12), 0);
    EXPECT_EQ(std::memcmp(to + lock.colour_offset, &from.colour, 4), 0);
    EXPECT_EQ(std::memcmp(to + lock.texture_offset, from.uv, 8), 0);
  }
  mesh->vertex_buffer->unlock();
  const uint16_t levels = display_lod_get_level_count(mesh);
  for (uint16_t level : {uint16_t{0}, uint16_t{1}, static_cast<uint16_t>(levels - 1)}) {
    gfx_recording_clear_log();
    EXPECT_TRUE(display_lod_draw(mesh, level));
    const std::vector<std::string> draws = calls("draw_indexed_primitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "draw_indexed_primitive 4 0 " + std::to_string(n - level) + " " +
                            std::to_string(3 * c.level_starts[level]) + " " +
                            std::to_string(m.indices.size() / 3 - 2 * level));
  }
  gfx_recording_clear_log();
  EXPECT_FALSE(display_lod_draw(mesh, levels));
  EXPECT_TRUE(calls("draw").empty());
  display_lod_destroy_mesh(mesh);
  EXPECT_EQ(display_lod_get_level_count(nullptr), 0);
  EXPECT_FALSE(display_lod_draw(nullptr, 0));
}

TEST_F(DisplayLodMesh, LevelsWantedCutTheIndicesAfterTheLastKeptLevel) {
  open_first_mode();
  const TEST_MESH m = sphere(8, 10, false);
  const CAPTURE c = build(m, true);
  ASSERT_GE(c.level_starts.size(), 10u);
  const uint32_t total = static_cast<uint32_t>(c.level_starts.size());
  struct CASE {
    uint16_t wanted, levels;
  };
  for (const CASE& k : {CASE{3, 3}, CASE{10, 10}, CASE{0, static_cast<uint16_t>(total)},
                        CASE{static_cast<uint16_t>(total), static_cast<uint16_t>(total)},
                        CASE{static_cast<uint16_t>(total + 5), static_cast<uint16_t>(total)}}) {
    SCOPED_TRACE(k.wanted);
    DISPLAY_LOD_MESH* mesh = display_lod_create_mesh(m.source(true), static_cast<uint32_t>(m.vertices.size()),
                                                     m.indices.data(), static_cast<uint32_t>(m.indices.size()),
                                                     k.wanted, false, true, nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(display_lod_get_level_count(mesh), k.levels);
    const uint32_t kept = k.levels == total ? static_cast<uint32_t>(c.indices.size())
                                            : 3 * (c.level_starts[k.levels - 1] + c.triangle_count - 2 * (k.levels - 1));
    const std::vector<uint16_t> indices = indices_of(mesh->index_buffer);
    EXPECT_EQ(indices, std::vector<uint16_t>(c.indices.begin(), c.indices.begin() + kept));
    EXPECT_TRUE(display_lod_draw(mesh, k.levels - 1));
    display_lod_destroy_mesh(mesh);
  }
}

// A buffer the device refuses leaves nothing behind.
TEST_F(DisplayLodMesh, ARefusedBufferFailsTheMeshAndLeavesNothing) {
  open_first_mode();
  const TEST_MESH m = sphere(6, 8, false);
  for (const char* refused : {"create_vertex_buffer", "create_index_buffer", "lock"}) {
    SCOPED_TRACE(refused);
    gfx_recording_fail(refused, GFX_ERR_INVALIDCALL, 1);
    const uint32_t blocks = memory_live_block_count();
    EXPECT_EQ(display_lod_create_mesh(m.source(true), static_cast<uint32_t>(m.vertices.size()), m.indices.data(),
                                      static_cast<uint32_t>(m.indices.size()), 0, false, true, nullptr),
              nullptr);
    EXPECT_EQ(memory_live_block_count(), blocks);
  }
}

TEST(DisplayLod, MatchingVerticesByVariant) {
  TEST_MESH m;
  for (int i = 0; i < 6; ++i) {
    m.add(1, 2, 3);
    m.vertices[i].colour = 0xFF102030u;
  }
  m.vertices[1].normal[0] = 5;
  m.vertices[2].colour = 7;
  m.vertices[3].uv[1] = 9;
  m.vertices[4].position[2] = -3;
  LOD_VERTEX_SOURCE source = m.source(true);
  source.colour_offset = offsetof(TEST_VERTEX, colour);
  source.uv_offset = offsetof(TEST_VERTEX, uv);
  // Vertex 5 against [1, 5): 1 differs in its normal, 2 in colour, 3 in uv, 4 in position.
  struct CASE {
    uint32_t compared, match;
  };
  const CASE cases[] = {
      {0, 1},
      {LOD_MATCH_NORMAL, 2},
      {LOD_MATCH_COLOUR, 1},
      {LOD_MATCH_NORMAL | LOD_MATCH_COLOUR, 3},
      {LOD_MATCH_UV, 1},
      {LOD_MATCH_NORMAL | LOD_MATCH_UV, 2},
      {LOD_MATCH_COLOUR | LOD_MATCH_UV, 1},
      {LOD_MATCH_NORMAL | LOD_MATCH_COLOUR | LOD_MATCH_UV, 5},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(display_lod_find_matching_vertex(source, c.compared, 5, 1, 5), c.match) << "variant " << c.compared + 1;
  }
  // Without colours in the source, colour is no difference.
  source.colour_offset = 0;
  EXPECT_EQ(display_lod_find_matching_vertex(source, LOD_MATCH_NORMAL | LOD_MATCH_COLOUR, 5, 1, 5), 2u);
}

}  // namespace
