#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/render/hfm_normal_glyph.h"
#include "platform/win/win_message_box.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

TEST(HfmGlyphFrame, RowsOfEachKindOfNormal) {
  struct CASE {
    float normal[3];
    float row0[3], row2[3];
  };
  const CASE cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 2}, {2, 0, 0}, {0, -1, 0}},  // along z but not of length 1: the z rule, rows as long as the normal
      {{0, 3, 0}, {1, 0, 0}, {0, 0, 3}},   // not normalised: row 2 takes the normal's length
  };
  for (const CASE& c : cases) {
    const HFM_GLYPH_FRAME f = hfm_glyph_frame_from_normal(c.normal);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(f.row[0][a], c.row0[a]) << c.normal[0] << " " << c.normal[1] << " " << c.normal[2];
      EXPECT_EQ(f.row[1][a], c.normal[a]);
      EXPECT_EQ(f.row[2][a], c.row2[a]);
    }
  }
  // A zero normal, or one too short to give a direction, takes the frame of (0, 1, 0).
  for (const float tiny : {0.0f, 1e-30f}) {
    const float normal[3] = {tiny, 0, 0};
    const HFM_GLYPH_FRAME f = hfm_glyph_frame_from_normal(normal);
    const float expected[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    EXPECT_EQ(std::memcmp(f.row, expected, sizeof expected), 0) << tiny;
  }
}

// Vertex 0 is corner 0 of (0, 1, 2) and corner 1 of (3, 0, 4) and (5, 0, 2);
// vertex 6 belongs to no triangle.
HFM_RIGID_DATA sized_geometry() {
  HFM_RIGID_DATA g;
  const float p[7][3] = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {1, 1, 1}, {0, 0, 5}, {2, 2, 0}, {9, 9, 9}};
  g.vertex_list().resize(7);
  for (int i = 0; i < 7; ++i) std::memcpy(g.vertex_list()[i].position, p[i], 12);
  g.triangle_list() = {{{0, 1, 2}}, {{3, 0, 4}}, {{5, 0, 2}}};
  return g;
}

TEST(HfmGlyphSize, OneEdgePerTriangleByTheVertexsCorner) {
  const HFM_RIGID_DATA g = sized_geometry();
  // Vertex 0: edge 0-1 of the first (3), edge 1-2 of the second (0 to (0, 0, 5): 5) and
  // of the third (0 to (0, 4, 0): 4): (3 + 5 + 4) / (30 x 3).
  EXPECT_EQ(hfm_glyph_size(0, g), 12.0f / 90.0f);
  // Vertex 2: third corner of the first (2-0: 4) and of the third (2-0: |(0,4,0)-(2,2,0)|).
  EXPECT_FLOAT_EQ(hfm_glyph_size(2, g), (4.0f + std::sqrt(8.0f)) / 60.0f);
  EXPECT_EQ(hfm_glyph_size(6, g), 0.0f) << "a vertex no triangle uses";
  std::vector<float> all(7, -1.0f);
  hfm_glyph_sizes(g, all.data());
  for (uint32_t v = 0; v < 7; ++v) EXPECT_EQ(all[v], hfm_glyph_size(v, g)) << v;
}

TEST(HfmGlyphTexts, EachKindsLimitAndMessage) {
  struct CASE {
    HFM_GLYPH_KIND kind;
    uint32_t largest;
    const char* text;
  };
  const CASE cases[] = {
      {HFM_GLYPH_RIGID, 5461,
       "Error - There are too many verticies in the normal geometry.\nNo normal geometries will be generated.\n\n"},
      {HFM_GLYPH_FLEXI, 5461,
       "Error - There are too many verticies in the normal geometry (max 1365).\nNo normal geometries will be "
       "generated.\n\n"},
      {HFM_GLYPH_WEIGHTED, 5461,
       "Error - There are too many verticies in the normal geometry (max 1365).\nNo normal geometries will be "
       "generated."},
      {HFM_GLYPH_ANIM_MESH, 5461,
       "Error - There are too many verticies in the normal geometry (max 1365).\nNo normal geometries will be "
       "generated.\n\n"},
      {HFM_GLYPH_PIECE, 16383,
       "Error - There are too many verticies in the normal geometry (max 16383).\nNo normal geometries will be "
       "generated.\n\n"},
  };
  for (const CASE& c : cases) {
    EXPECT_STREQ(hfm_glyph_limit_text(c.kind), c.text);
    EXPECT_TRUE(hfm_glyph_count_allowed(c.kind, c.largest));
    EXPECT_FALSE(hfm_glyph_count_allowed(c.kind, c.largest + 1));
  }
}

using HfmNormalGlyphs = DisplayRecording;

std::string without_name(std::string line) { return line.substr(0, line.rfind(' ')); }

TEST_F(HfmNormalGlyphs, BuildPlacesASpikeAtEveryVertex) {
  open_first_mode();
  HFM_RIGID_DATA g = sized_geometry();
  g.vertex_list()[0].normal[1] = 2.0f;  // (0, 2, 0): the frame is not normalised
  g.vertex_list()[1].normal[1] = 0.0f;  // (0, 0, 0): the frame of (0, 1, 0)
  g.vertex_list()[3].normal[0] = 1.0f;
  g.vertex_list()[3].normal[1] = 0.0f;  // (1, 0, 0)
  HFM_NORMAL_GLYPHS glyphs;
  ASSERT_TRUE(glyphs.build(HFM_GLYPH_FLEXI, g, nullptr, 0));
  // 28 glyph vertices of position and normal, write-only, managed; 84 indices in system memory.
  const std::vector<std::string> made = calls("create_");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(without_name(made[0]), "create_vertex_buffer 672 8 12 1");
  EXPECT_EQ(without_name(made[1]), "create_index_buffer 168 8 101 2");
  const std::vector<uint16_t> indices = indices_of(glyphs.glyph_index_buffer);
  const std::vector<uint16_t> first = {1, 3, 0, 0, 3, 2, 2, 3, 1, 2, 1, 0};
  EXPECT_EQ(std::vector<uint16_t>(indices.begin(), indices.begin() + 12), first);
  for (uint32_t i = 0; i < indices.size(); ++i) ASSERT_EQ(indices[i], first[i % 12] + 4 * (i / 12)) << i;
  for (uint32_t v = 0; v < 7; ++v) EXPECT_EQ(glyphs.glyph_sizes[v], hfm_glyph_size(v, g));
  VERTEX_LOCK& lock = glyphs.glyph_vertex_buffer->lock();
  const auto glyph_vertex = [&](uint32_t i, uint32_t offset) {
    std::vector<float> f(3);
    std::memcpy(f.data(), lock.vertices + i * lock.stride + offset, 12);
    return f;
  };
  const float s0 = glyphs.glyph_sizes[0];
  // Vertex 0 along (0, 2, 0): rows (1, 0, 0), (0, 2, 0), (0, 0, 2); the apex 12 x size up y,
  // corner 1 at (0.866, 0, -1) x size.
  EXPECT_EQ(glyph_vertex(3, 0), (std::vector<float>{0, 6 * 2 * s0, 0}));
  EXPECT_EQ(glyph_vertex(1, 0), (std::vector<float>{0.866f * s0, 0, -1.0f * s0}));
  EXPECT_EQ(glyph_vertex(3, lock.normal_offset), (std::vector<float>{0, 2, 0}));
  // Vertex 1 has a zero normal and stands like (0, 1, 0): apex 6 x size above (3, 0, 0).
  const float s1 = glyphs.glyph_sizes[1];
  EXPECT_EQ(glyph_vertex(7, 0), (std::vector<float>{3, 6 * s1, 0}));
  // Vertex 3 along +x: row 0 = (0, -1, 0), row 2 = (0, 0, 1); apex 6 x size along x.
  const float s3 = glyphs.glyph_sizes[3];
  EXPECT_EQ(glyph_vertex(15, 0), (std::vector<float>{1 + 6 * s3, 1, 1}));
  EXPECT_EQ(glyph_vertex(12, lock.normal_offset), (std::vector<float>{-0.7071f, 0, 0.7071f}));
  // Vertex 6 is in no triangle: size 0, its glyph collapses onto the vertex.
  EXPECT_EQ(glyph_vertex(27, 0), (std::vector<float>{9, 9, 9}));
  glyphs.glyph_vertex_buffer->unlock();
  const MATERIAL m = glyphs.glyph_material;
  const auto colour = [](const GFX_COLOUR_VALUE& c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
  EXPECT_EQ(colour(m.diffuse), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(colour(m.emissive), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.0f}));
  EXPECT_EQ(colour(m.ambient), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(colour(m.specular), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(m.power, 0.0f);
  // Drawn: no texture on stage 0, the glyph material, every glyph triangle.
  gfx_recording_clear_log();
  glyphs.set_device_state();
  EXPECT_TRUE(glyphs.draw());
  EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 28 0 28"});
  ASSERT_NE(display_get_material(), nullptr);
  EXPECT_EQ(std::memcmp(display_get_material(), &glyphs.glyph_material, sizeof(MATERIAL)), 0);
  // Built once: a second build answers false and reports nothing.
  win_recorded_message_boxes_clear();
  EXPECT_FALSE(glyphs.build(HFM_GLYPH_FLEXI, g, nullptr, 0));
  EXPECT_TRUE(win_recorded_message_boxes().empty());
  glyphs.release();
  EXPECT_TRUE(glyphs.draw()) << "nothing to draw";
}

// The renderers hand their own working copies: the spikes stand on them.
TEST_F(HfmNormalGlyphs, BuildStandsOnTheVerticesGiven) {
  open_first_mode();
  const HFM_RIGID_DATA g = sized_geometry();
  struct WORKING {
    HFM_RIGID_VERTEX vertex;
    int32_t extra[5];
  };
  std::vector<WORKING> working(7);
  for (uint32_t i = 0; i < 7; ++i) {
    working[i].vertex = g.vertex_list()[6 - i];
  }
  HFM_NORMAL_GLYPHS glyphs;
  ASSERT_TRUE(glyphs.build(HFM_GLYPH_WEIGHTED, g, &working[0].vertex, sizeof(WORKING)));
  // Glyph 0 stands on working vertex 0, the geometry's vertex 6 at (9, 9, 9), with
  // the size of the geometry's vertex 0: its apex 6 x size above.
  VERTEX_LOCK& lock = glyphs.glyph_vertex_buffer->lock();
  float apex[3];
  std::memcpy(apex, lock.vertices + 3 * lock.stride, 12);
  EXPECT_EQ(apex[0], 9.0f);
  EXPECT_EQ(apex[1], 9 + 6 * hfm_glyph_size(0, g));
  EXPECT_EQ(apex[2], 9.0f);
  glyphs.glyph_vertex_buffer->unlock();
}

TEST_F(HfmNormalGlyphs, VertexLimitsReportTheKindsTextAndBuildNothing) {
  open_first_mode();
  struct CASE {
    HFM_GLYPH_KIND kind;
    uint32_t count;
    bool built;
  };
  const CASE cases[] = {
      {HFM_GLYPH_ANIM_MESH, 5461, true},   // 65532 indices
      {HFM_GLYPH_ANIM_MESH, 5462, false},  // 65544
      {HFM_GLYPH_RIGID, 5462, false},
      {HFM_GLYPH_PIECE, 16383, true},
      {HFM_GLYPH_PIECE, 16384, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.count);
    win_recorded_message_boxes_clear();
    HFM_NORMAL_GLYPHS glyphs;
    if (c.kind == HFM_GLYPH_PIECE) {
      EXPECT_EQ(glyphs.create_buffers(c.kind, c.count, true), c.built);
    } else {
      HFM_RIGID_DATA g;
      g.vertex_list().resize(c.count);
      g.triangle_list() = {{{0, 1, 2}}};
      EXPECT_EQ(glyphs.build(c.kind, g, nullptr, 0), c.built);
    }
    EXPECT_EQ(glyphs.exists(), c.built);
    if (c.built) {
      EXPECT_TRUE(win_recorded_message_boxes().empty());
      EXPECT_EQ(glyphs.glyph_index_buffer->get_count(), 12 * c.count);
    } else {
      ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
      EXPECT_EQ(win_recorded_message_boxes()[0].text, hfm_glyph_limit_text(c.kind));
      EXPECT_EQ(win_recorded_message_boxes()[0].buttons, WIN_BOX_OK);
      EXPECT_EQ(glyphs.glyph_index_buffer, nullptr);
      EXPECT_EQ(glyphs.glyph_sizes, nullptr);
    }
  }
}

TEST_F(HfmNormalGlyphs, AFailedBufferLeavesNoGlyphs) {
  open_first_mode();
  const HFM_RIGID_DATA g = sized_geometry();
  for (const char* refused : {"create_vertex_buffer", "create_index_buffer", "lock"}) {
    SCOPED_TRACE(refused);
    const uint32_t blocks = memory_live_block_count();
    gfx_recording_fail(refused, GFX_ERR_INVALIDCALL, 1);
    HFM_NORMAL_GLYPHS glyphs;
    EXPECT_FALSE(glyphs.build(HFM_GLYPH_FLEXI, g, nullptr, 0));
    EXPECT_FALSE(glyphs.exists());
    EXPECT_EQ(glyphs.glyph_index_buffer, nullptr);
    EXPECT_EQ(glyphs.glyph_sizes, nullptr);
    EXPECT_EQ(memory_live_block_count(), blocks);
  }
}

}  // namespace
