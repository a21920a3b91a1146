#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "hfm/loader/hfm_geometry_data.h"
#include "hfm/render/hfm_render_lod.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using HfmRenderLod = DisplayRecording;

// Ten vertices of the renderers' first fields (position, normal, uv, colour).
std::vector<HFM_RIGID_VERTEX> ten_vertices() {
  std::vector<HFM_RIGID_VERTEX> v(10);
  for (uint32_t i = 0; i < 10; ++i) {
    v[i].position[0] = static_cast<float>(i);
    v[i].normal[2] = static_cast<float>(i) / 10;
    v[i].uv[1] = static_cast<float>(i) * 2;
    v[i].colour[0] = static_cast<uint8_t>(i);
  }
  return v;
}

LOD_VERTEX_SOURCE source_of(const std::vector<HFM_RIGID_VERTEX>& v, bool colours) {
  LOD_VERTEX_SOURCE s;
  s.data = reinterpret_cast<const uint8_t*>(v.data());
  s.stride = sizeof(HFM_RIGID_VERTEX);
  s.normal_offset = offsetof(HFM_RIGID_VERTEX, normal);
  s.uv_offset = offsetof(HFM_RIGID_VERTEX, uv);
  s.colour_offset = colours ? offsetof(HFM_RIGID_VERTEX, colour) : 0;
  return s;
}

// A builder's hand-over of 8 triangles (C) in 4 levels starting at
// triangles 0, 3, 7 and 12 of a list of 14 triangles; the vertex map
// reverses the ten vertices.
struct HAND_OVER {
  std::vector<uint32_t> map;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> starts = {0, 3, 7, 12};
  HAND_OVER() : map(10), indices(42) {
    for (uint32_t i = 0; i < 10; ++i) map[i] = 9 - i;
    for (uint32_t i = 0; i < 42; ++i) indices[i] = static_cast<uint16_t>((i * 7) % 10);
  }
};

TEST_F(HfmRenderLod, ReceiveKeepsTheLevelsAskedForAndCutsTheSurplus) {
  open_first_mode();
  const std::vector<HFM_RIGID_VERTEX> vertices = ten_vertices();
  const HAND_OVER hand;
  struct CASE {
    uint16_t preset;  // vertex count - minimum vertices
    uint16_t levels;
    uint32_t indices;
  };
  // Preset 10 (minimum 0): the builder's 4 levels and all 42 indices. Preset
  // 2 (minimum 8): 2 levels, ending with level 1's C - 2 triangles from
  // triangle 3: 27 indices.
  for (const CASE& c : {CASE{10, 4, 42}, CASE{2, 2, 27}, CASE{4, 4, 42}, CASE{0, 4, 42}}) {
    SCOPED_TRACE(c.preset);
    HFM_RENDER_LOD lod;
    lod.lod_levels = c.preset;
    gfx_recording_clear_log();
    ASSERT_TRUE(lod.receive(source_of(vertices, true), hand.map.data(), 10, hand.indices.data(), 42, 8,
                            hand.starts.data(), 4, true, false));
    // Position, normal, colour, one uv pair; dynamic, default pool.
    const std::vector<std::string> made = calls("create_vertex_buffer");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].substr(0, made[0].rfind(' ')), "create_vertex_buffer 360 200 152 0");
    EXPECT_EQ(lod.lod_levels, c.levels);
    EXPECT_EQ(lod.lod_index_count, 24u);
    EXPECT_EQ(lod.lod_vertex_count, 10);
    EXPECT_EQ(indices_of(lod.lod_index_buffer),
              std::vector<uint16_t>(hand.indices.begin(), hand.indices.begin() + c.indices));
    for (uint32_t k = 0; k < c.levels; ++k) EXPECT_EQ(lod.lod_level_starts[k], 3 * hand.starts[k]);
    VERTEX_LOCK& lock = lod.lod_vertex_buffer->lock();
    for (uint32_t i = 0; i < 10; ++i) {
      const HFM_RIGID_VERTEX& from = vertices[9 - i];
      const uint8_t* to = lock.vertices + i * lock.stride;
      EXPECT_EQ(std::memcmp(to, from.position, 12), 0);
      EXPECT_EQ(std::memcmp(to + lock.normal_offset, from.normal, 12), 0);
      EXPECT_EQ(std::memcmp(to + lock.colour_offset, from.colour, 4), 0);
      EXPECT_EQ(std::memcmp(to + lock.texture_offset, from.uv, 8), 0);
    }
    lod.lod_vertex_buffer->unlock();
  }
}

TEST_F(HfmRenderLod, LevelsDrawTheirRangeFromTheFirstVertices) {
  open_first_mode();
  const std::vector<HFM_RIGID_VERTEX> vertices = ten_vertices();
  const HAND_OVER hand;
  HFM_RENDER_LOD lod;
  ASSERT_TRUE(lod.receive(source_of(vertices, false), hand.map.data(), 10, hand.indices.data(), 42, 8,
                          hand.starts.data(), 4, true, false));
  struct CASE {
    uint16_t level;
    const char* line;
  };
  // Level 0 draws C triangles from start 0; level L the first 10 - L
  // vertices and C - 2 L triangles from 3 x start[L].
  const CASE cases[] = {{0, "draw_indexed_primitive 4 0 10 0 8"},
                        {1, "draw_indexed_primitive 4 0 9 9 6"},
                        {3, "draw_indexed_primitive 4 0 7 36 2"}};
  for (const CASE& c : cases) {
    gfx_recording_clear_log();
    EXPECT_TRUE(lod.draw_level(c.level, 10));
    EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{c.line});
  }
  gfx_recording_clear_log();
  EXPECT_FALSE(lod.draw_level(4, 10));
  EXPECT_TRUE(calls("draw").empty());
  lod.release();
  EXPECT_FALSE(lod.exists());
  EXPECT_EQ(lod.lod_levels, 0);
  EXPECT_FALSE(lod.draw_level(0, 10));
  lod.release();
}

TEST(HfmRenderLodLevels, FractionsChooseALevelInsideTheMesh) {
  struct CASE {
    uint16_t levels;
    float fraction;
    uint16_t level;
  };
  const CASE cases[] = {
      {10, 0.0f, 0}, {10, 0.55f, 5}, {10, 0.99f, 9}, {10, 0.9999999f, 9}, {8191, 0.99999994f, 8190},
      {10, 1.0f, 9}, {10, 7.5f, 9},  {10, -0.5f, 0}, {10, std::nanf(""), 0}, {0, 0.5f, 0},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(hfm_lod_level_for_fraction(c.levels, c.fraction), c.level) << c.levels << " x " << c.fraction;
  }
}

TEST_F(HfmRenderLod, AFailedBufferLeavesNoLodMesh) {
  open_first_mode();
  const std::vector<HFM_RIGID_VERTEX> vertices = ten_vertices();
  const HAND_OVER hand;
  for (const char* refused : {"create_vertex_buffer", "create_index_buffer", "lock"}) {
    SCOPED_TRACE(refused);
    HFM_RENDER_LOD lod;
    lod.lod_levels = 10;
    const uint32_t blocks = memory_live_block_count();
    gfx_recording_fail(refused, GFX_ERR_INVALIDCALL, 1);
    EXPECT_FALSE(lod.receive(source_of(vertices, true), hand.map.data(), 10, hand.indices.data(), 42, 8,
                             hand.starts.data(), 4, true, false));
    EXPECT_FALSE(lod.exists());
    EXPECT_EQ(lod.lod_vertex_buffer, nullptr);
    EXPECT_EQ(lod.lod_level_starts, nullptr);
    EXPECT_EQ(lod.lod_levels, 0);
    EXPECT_EQ(memory_live_block_count(), blocks);
  }
}

// An owner as the renderers are: its receive_lod_mesh takes the mesh and
// then reorders its own vertices by the map.
struct OWNER {
  HFM_RENDER_LOD lod;
  std::vector<HFM_RIGID_VERTEX> vertices;
  static bool receive_lod_mesh(const LOD_VERTEX_SOURCE& source, const uint32_t* map, uint16_t count,
                               const uint16_t* indices, uint32_t index_count, uint32_t triangles,
                               const uint32_t* starts, uint16_t levels, void* context, bool dynamic, bool write_only) {
    OWNER& owner = *static_cast<OWNER*>(context);
    if (!owner.lod.receive(source, map, count, indices, index_count, triangles, starts, levels, dynamic, write_only)) {
      return false;
    }
    const std::vector<HFM_RIGID_VERTEX> old = owner.vertices;
    for (uint32_t i = 0; i < count; ++i) owner.vertices[i] = old[map[i]];
    return true;
  }
};

// A closed octahedron of six vertices and eight triangles.
void octahedron(OWNER& owner, std::vector<HFM_TRIANGLE>& triangles) {
  const float p[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  owner.vertices.resize(6);
  for (uint32_t i = 0; i < 6; ++i) {
    std::memcpy(owner.vertices[i].position, p[i], 12);
    std::memcpy(owner.vertices[i].normal, p[i], 12);
  }
  for (uint16_t i = 0; i < 4; ++i) {
    const uint16_t a = static_cast<uint16_t>(1 + i), b = static_cast<uint16_t>(1 + (i + 1) % 4);
    triangles.push_back({{0, a, b}});
    triangles.push_back({{5, b, a}});
  }
}

TEST_F(HfmRenderLod, BuildRunsTheBuilderAndTheOwnersHandOver) {
  open_first_mode();
  struct CASE {
    bool build_lod;
    uint16_t minimum;
    bool built;
    uint16_t levels;
  };
  // Six vertices: minimum 6 asks for nothing; minimum 5 keeps one level of
  // the builder's; minimum 0 takes all it gives.
  for (const CASE& c : {CASE{true, 6, false, 0}, CASE{true, 5, true, 1}, CASE{true, 0, true, 0}}) {
    SCOPED_TRACE(c.minimum);
    OWNER owner;
    std::vector<HFM_TRIANGLE> triangles;
    octahedron(owner, triangles);
    const std::vector<HFM_RIGID_VERTEX> before = owner.vertices;
    EXPECT_EQ(owner.lod.wanted(c.build_lod, 6, c.minimum), c.built);
    EXPECT_EQ(owner.lod.build(source_of(before, false), 6, triangles.data(), 8, c.minimum, OWNER::receive_lod_mesh,
                              &owner),
              c.built);
    if (!c.built) {
      EXPECT_EQ(owner.lod.lod_levels, 0);
      continue;
    }
    EXPECT_GE(owner.lod.lod_levels, 1);
    if (c.levels != 0) {
      EXPECT_EQ(owner.lod.lod_levels, c.levels);
    }
    EXPECT_FALSE(owner.lod.wanted(true, 6, c.minimum)) << "built once";
    // Owner's vertex i and LOD vertex i are the same point.
    VERTEX_LOCK& lock = owner.lod.lod_vertex_buffer->lock();
    for (uint32_t i = 0; i < 6; ++i) {
      EXPECT_EQ(std::memcmp(lock.vertices + i * lock.stride, owner.vertices[i].position, 12), 0);
    }
    owner.lod.lod_vertex_buffer->unlock();
    gfx_recording_clear_log();
    EXPECT_TRUE(owner.lod.draw_level(owner.lod.level_for(1.0f), 6));
    const uint16_t last = static_cast<uint16_t>(owner.lod.lod_levels - 1);
    EXPECT_EQ(calls("draw_indexed_primitive"),
              std::vector<std::string>{"draw_indexed_primitive 4 0 " + std::to_string(6 - last) + " " +
                                       std::to_string(owner.lod.lod_level_starts[last]) + " " +
                                       std::to_string(8 - 2 * last)});
  }
}

}  // namespace
