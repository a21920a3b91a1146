// The flexi and weighted renderers on the recording device: what a draw
// writes and sends, the switches of draw_with_state, LOD levels, glyphs,
// buffer failures and the alpha items' distances.
#include <gtest/gtest.h>

#include <cmath>

#include "hfm/render/hfm_flexi_render.h"
#include "hfm/render/tests/hfm_mesh_render_fixture.h"
#include "zi_dudi/display/display_state.h"

namespace {

HFM_FLEXI_VERTEX flexi_vertex(float x, float y, float z, int32_t object) {
  HFM_FLEXI_VERTEX v;
  v.position[0] = x;
  v.position[1] = y;
  v.position[2] = z;
  v.normal[0] = 0;
  v.normal[1] = 0;
  v.normal[2] = 1;
  v.colour[0] = 0x10;
  v.colour[1] = 0x20;
  v.colour[2] = 0x30;
  v.colour[3] = 0x40;
  v.object_index = object;
  return v;
}

// Three vertices on objects 0, 1 and none, one triangle, with colours.
void make_triangle(HFM_FLEXI_DATA& record) {
  record.vertex_list() = {flexi_vertex(1, 2, 3, 0), flexi_vertex(1, 2, 3, 1), flexi_vertex(5, 5, 5, -1)};
  HFM_TRIANGLE t;
  t.corner[0] = 0;
  t.corner[1] = 1;
  t.corner[2] = 2;
  record.triangle_list() = {t};
  record.set_has_vertex_colours(true);
}

// A flat k x k grid of flexi vertices on object 0; its inner vertices can
// collapse.
void make_grid(HFM_FLEXI_DATA& record, uint16_t k) {
  for (uint16_t y = 0; y < k; ++y) {
    for (uint16_t x = 0; x < k; ++x) record.vertex_list().push_back(flexi_vertex(x, y, 0, 0));
  }
  hfm_test_grid_triangles(k, record.triangle_list());
}

}  // namespace

using HfmFlexiRender = HfmMeshRecording;

TEST_F(HfmFlexiRender, DrawSkinsTheBoundVerticesUnderTheCallersWorldMatrix) {
  HFM_FLEXI_DATA record;
  make_triangle(record);
  HFM_FLEXI_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  EXPECT_EQ(renderer.state_bits, 0x2964u | 0x18u | 0x2u);  // colours, no material
  HFM_ANIM_DATA animation{UNISTRING()};
  hfm_test_objects(animation, 2);
  animation.objects[1].matrix = hfm_test_turned_matrix();
  renderer.update_from_animation(animation);
  gfx_recording_clear_log();
  HFM_MATRIX parent;
  set_translation(parent, 0, 0, 7);
  ASSERT_TRUE(renderer.draw(parent));
  EXPECT_EQ(calls("set_transform 256"), std::vector<std::string>{"set_transform 256 1 0 0 0 0 1 0 0 0 0 1 0 0 0 7 1"});
  EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 3 0 1"});
  EXPECT_EQ(renderer.drawn_vertex_count(), 3);
  EXPECT_EQ(renderer.drawn_triangle_count(), 1);
  EXPECT_TRUE(calls("set_render_state").empty());  // draw leaves the pass state alone
  // Vertex 0 moved by object 0 (identity), vertex 1 turned, scaled and moved
  // by object 1; vertex 2 is unbound and keeps what create wrote.
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 0, 0, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 1, 0, 6), (std::vector<float>{6, 22, 36, 0, 0, 2}));
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 2, 0, 3), (std::vector<float>{5, 5, 5}));
  EXPECT_EQ(read_word(renderer.vertex_buffer, 1, 24), 0xFF302010u);
  // The box takes the skinned positions; the unbound vertex counts as vertex 0.
  const HFM_BOUNDING_BOX box = renderer.bounding_box();
  EXPECT_FLOAT_EQ(box.centre[0], 3.5f);
  EXPECT_FLOAT_EQ(box.size[1], 20.0f);
  EXPECT_FLOAT_EQ(box.size[2], 33.0f);
}

TEST_F(HfmFlexiRender, DrawWithStateHonoursItsSwitches) {
  HFM_FLEXI_DATA record;
  make_triangle(record);
  record.group_ids().set(3, true);
  record.group_ids().set(9, true);
  HFM_FLEXI_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  const HFM_MATRIX identity;
  struct CASE {
    bool exclude_lights;
    bool keep_device_state;
    uint32_t word_after;  // the cached render-state word after the draw
  };
  const uint32_t lights = 0xFFu << 20;
  const CASE cases[] = {
      {false, false, lights | renderer.state_bits},
      {true, false, (lights & ~(1u << 23)) | renderer.state_bits},  // light 9 is beyond the eight
      {true, true, 0x5u},                                           // nothing touched
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.exclude_lights * 2 + c.keep_device_state);
    uint32_t before = 0x5u;
    display_set_render_state_word(&before);
    gfx_recording_clear_log();
    ASSERT_TRUE(renderer.draw_with_state(identity, lights, c.exclude_lights, 0.0f, c.keep_device_state, false));
    EXPECT_EQ(display_get_render_state_word(), c.word_after);
    EXPECT_EQ(calls("draw_indexed_primitive").size(), 1u);
  }
  MATERIAL lit;
  display_set_material(&lit);
  ASSERT_TRUE(renderer.draw_with_state(identity, 0, false, 0.0f, false, true));
  EXPECT_EQ(display_get_material(), nullptr);  // no material: lighting off
}

TEST_F(HfmFlexiRender, LodFractionPicksTheLevelAndClampsOutsideZeroToOne) {
  HFM_FLEXI_DATA record;
  make_grid(record, 6);
  HFM_FLEXI_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, true, 0));
  const uint16_t levels = renderer.lod_level_count();
  ASSERT_GE(levels, 3);
  // After the hand-over working vertex i is the vertex the LOD buffer holds at i.
  for (uint32_t i = 0; i < renderer.vertices.size(); ++i) {
    const std::vector<float> stored = read_floats(renderer.lod.lod_vertex_buffer, i, 0, 3);
    EXPECT_EQ(stored[0], renderer.vertices[i].position[0]) << i;
    EXPECT_EQ(stored[1], renderer.vertices[i].position[1]) << i;
  }
  const HFM_MATRIX identity;
  struct CASE {
    float fraction;
    uint32_t level;
  };
  const CASE cases[] = {{0.0f, 0},
                        {-0.5f, 0},
                        {(2.0f + 0.5f) / levels, 2},
                        {0.9999f, levels - 1u},
                        {1.0f, levels - 1u},
                        {3.0f, levels - 1u}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.fraction);
    gfx_recording_clear_log();
    ASSERT_TRUE(renderer.draw_with_state(identity, 0, false, c.fraction, true, false));
    EXPECT_EQ(renderer.drawn_vertex_count(), 36 - c.level);
    EXPECT_EQ(renderer.drawn_triangle_count(), 50 - 2 * c.level);
    const std::string expected = "draw_indexed_primitive 4 0 " + std::to_string(36 - c.level) + " " +
                                 std::to_string(renderer.lod.lod_level_starts[c.level]) + " " +
                                 std::to_string(50 - 2 * c.level);
    EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{expected});
  }
}

TEST_F(HfmFlexiRender, WeightedVerticesBlendAndKeepTheirWeightInTheBuffer) {
  HFM_WEIGHTED_DATA record;
  HFM_WEIGHTED_VERTEX v;
  v.position[0] = 1;
  v.position[1] = 2;
  v.position[2] = 3;
  v.normal[0] = 1;
  v.normal[1] = 0;
  v.normal[2] = 0;
  v.first_object = 0;
  v.second_object = 1;
  for (float weight : {0.0f, 0.25f, 1.0f}) {
    v.weight = weight;
    record.weighted_list().push_back(v);
  }
  HFM_TRIANGLE t;
  t.corner[1] = 1;
  t.corner[2] = 2;
  record.triangle_list().push_back(t);
  HFM_WEIGHTED_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  HFM_ANIM_DATA animation{UNISTRING()};
  hfm_test_objects(animation, 2);
  set_translation(animation.objects[0].matrix, 100, 100, 100);  // must not show
  animation.objects[1].matrix = hfm_test_turned_matrix();
  renderer.update_from_animation(animation);
  ASSERT_TRUE(renderer.draw(HFM_MATRIX()));
  // Position, weight, normal: the weight sits after the position.
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 0, 0, 4), (std::vector<float>{11, 22, 33, 0.0f}));
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 1, 0, 4), (std::vector<float>{9.75f, 22, 33.75f, 0.25f}));
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 2, 0, 4), (std::vector<float>{6, 22, 36, 1.0f}));
  const std::vector<float> normal = read_floats(renderer.vertex_buffer, 1, 16, 3);
  EXPECT_NEAR(std::hypot(normal[0], normal[1], normal[2]), 1.0f, 1e-6f);
}

TEST_F(HfmFlexiRender, ABufferThatCannotBeMadeOrLockedLeavesTheRendererWithoutIt) {
  HFM_FLEXI_DATA record;
  make_triangle(record);
  for (const char* failing : {"create_vertex_buffer", "create_index_buffer", "lock"}) {
    SCOPED_TRACE(failing);
    gfx_recording_fail(failing, GFX_ERR_OUTOFVIDEOMEMORY, -1);
    HFM_FLEXI_RENDERER renderer;
    EXPECT_FALSE(renderer.create(record, false, 0));
    EXPECT_EQ(renderer.vertex_buffer, nullptr);
    gfx_recording_reset();
    gfx_recording_clear_log();
    EXPECT_TRUE(renderer.draw(HFM_MATRIX()));  // nothing to draw
    EXPECT_TRUE(calls("draw_indexed_primitive").empty());
    EXPECT_EQ(renderer.drawn_vertex_count(), 0);
  }
  // A lock that fails at draw time: the draw answers false, counts stay.
  HFM_FLEXI_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  ASSERT_TRUE(renderer.draw(HFM_MATRIX()));
  gfx_recording_fail("lock", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(renderer.draw(HFM_MATRIX()));
  EXPECT_EQ(renderer.drawn_vertex_count(), 3);
  // An LOD build the display library refuses (more than 8,191 vertices)
  // keeps the full-detail buffers and draws from them.
  HFM_FLEXI_DATA big;
  make_triangle(big);
  big.vertex_list().resize(8192, flexi_vertex(0, 0, 0, 0));
  HFM_FLEXI_RENDERER lod_less;
  EXPECT_FALSE(lod_less.create(big, true, 0));
  EXPECT_EQ(lod_less.lod_level_count(), 0);
  ASSERT_NE(lod_less.vertex_buffer, nullptr);
  EXPECT_TRUE(lod_less.draw_with_state(HFM_MATRIX(), 0, false, 0.5f, true, false));
  EXPECT_EQ(lod_less.drawn_vertex_count(), 8192);
}

TEST_F(HfmFlexiRender, GlyphsFollowTheBoundVerticesAndStopAtTheIndexLimit) {
  HFM_FLEXI_DATA record;
  record.vertex_list() = {flexi_vertex(0, 0, 0, 0), flexi_vertex(3, 0, 0, 0), flexi_vertex(0, 4, 0, -1)};
  HFM_TRIANGLE t;
  t.corner[1] = 1;
  t.corner[2] = 2;
  record.triangle_list() = {t};
  HFM_FLEXI_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  ASSERT_TRUE(renderer.build_normal_geometry(record));
  EXPECT_FALSE(renderer.build_normal_geometry(record));  // once only, silently
  EXPECT_TRUE(box_texts().empty());
  // One edge per use: 0->1 (3), 1->2 (5), 2->0 (4), each over 30.
  EXPECT_EQ(std::vector<float>(renderer.glyphs.glyph_sizes, renderer.glyphs.glyph_sizes + 3),
            (std::vector<float>{3.0f / 30, 5.0f / 30, 4.0f / 30}));
  HFM_ANIM_DATA animation{UNISTRING()};
  hfm_test_objects(animation, 1);
  set_translation(animation.objects[0].matrix, 1, 0, 0);
  renderer.update_from_animation(animation);
  gfx_recording_clear_log();
  ASSERT_TRUE(renderer.draw_normals(HFM_MATRIX(), 0));
  EXPECT_EQ(calls("set_texture 0"), std::vector<std::string>{"set_texture 0 null"});
  EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 12 0 12"});
  // The apex (glyph point 3, six units along the normal) of the two bound
  // vertices, in consecutive slots.
  const std::vector<float> apex0 = read_floats(renderer.glyphs.glyph_vertex_buffer, 3, 0, 3);
  const std::vector<float> apex1 = read_floats(renderer.glyphs.glyph_vertex_buffer, 7, 0, 3);
  EXPECT_FLOAT_EQ(apex0[0], 1.0f);
  EXPECT_FLOAT_EQ(apex0[2], 0.6f);
  EXPECT_FLOAT_EQ(apex1[0], 4.0f);
  EXPECT_FLOAT_EQ(apex1[2], 1.0f);
  EXPECT_EQ(renderer.drawn_vertex_count(), 0);  // glyph draws leave the counts

  struct LIMIT {
    uint32_t vertices;
    bool built;
  };
  for (const LIMIT& limit : {LIMIT{5461, true}, LIMIT{5462, false}}) {
    SCOPED_TRACE(limit.vertices);
    win_recorded_message_boxes_clear();
    HFM_WEIGHTED_DATA many;
    many.weighted_list().resize(limit.vertices);
    HFM_WEIGHTED_RENDERER weighted;
    weighted.create(many, false, 0);
    EXPECT_EQ(weighted.build_normal_geometry(many), limit.built);
    EXPECT_EQ(weighted.glyphs.glyph_index_buffer != nullptr ? weighted.glyphs.glyph_index_buffer->get_count() : 0u,
              limit.built ? 65532u : 0u);
    const std::vector<std::string> expected_boxes =
        limit.built ? std::vector<std::string>{}
                    : std::vector<std::string>{"Error - There are too many verticies in the normal geometry (max "
                                               "1365).\nNo normal geometries will be generated."};
    EXPECT_EQ(box_texts(), expected_boxes);
  }
}

TEST_F(HfmFlexiRender, AlphaItemsMeasureToTheFirstVertexObject) {
  HFM_FLEXI_DATA record;
  make_triangle(record);
  HFM_FLEXI_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  set_translation(renderer.vertices[0].object_matrix, 1, 2, 3);
  HFM_FLEXI_ALPHA_ITEM item(&renderer);
  EXPECT_EQ(item.vertex_count(), 3);
  item.set_distance_from(1, 2, 5);
  EXPECT_FLOAT_EQ(item.distance(), 4.0f);
  EXPECT_TRUE(box_texts().empty());
  renderer.vertices[0].object_index = -1;
  item.set_distance_from(1, 2, 5);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error - Shouldn't be in here"});
  renderer.release();
  item.set_distance_from(1, 2, 5);
  EXPECT_EQ(item.distance(), 0.0f);  // no vertices: no centre to measure to
  EXPECT_EQ(item.vertex_count(), 0);

  HFM_WEIGHTED_DATA weighted_record;
  weighted_record.weighted_list().resize(1);
  HFM_WEIGHTED_RENDERER weighted;
  weighted.create(weighted_record, false, 0);
  set_translation(weighted.vertices[0].second_matrix, 0, 3, 0);
  HFM_WEIGHTED_ALPHA_ITEM weighted_item(&weighted);
  win_recorded_message_boxes_clear();
  weighted_item.set_distance_from(4, 0, 0);
  EXPECT_FLOAT_EQ(weighted_item.distance(), 25.0f);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error - Shouldn't be in here - See Tools department"});
}
