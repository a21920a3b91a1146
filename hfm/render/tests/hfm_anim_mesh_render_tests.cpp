// The animated-mesh renderer on the recording device: the record's current
// vertices reach the buffer through update_mesh, draws hang the mesh on its
// node, LOD levels, a record of the wrong size, and the item's distance.
#include <gtest/gtest.h>

#include "hfm/render/hfm_anim_mesh_render.h"
#include "hfm/render/tests/hfm_mesh_render_fixture.h"

namespace {

HFM_ANIM_MESH_VERTEX keyed(float x0, float y0, float x1, float y1) {
  HFM_ANIM_MESH_VERTEX v;
  v.key_count = 2;
  v.key_positions = {x0, y0, 0, x1, y1, 0};
  v.key_normals = {0, 0, 1, 0, 0, 1};
  return v;
}

// A k x k flat grid whose vertices move up by one unit between keys 0 and
// 1, on object 0, keys at times 0 and 1 with offsets 0 and (0, 0, 2).
void make_morph_grid(HFM_ANIM_MESH_DATA& record, uint16_t k) {
  record.set_keys({0.0f, 1.0f}, {0, 0, 0, 0, 0, 2});
  record.set_object_index(0);
  for (uint16_t y = 0; y < k; ++y) {
    for (uint16_t x = 0; x < k; ++x) record.vertex_list().push_back(keyed(x, y, x, y + 1.0f));
  }
  hfm_test_grid_triangles(k, record.triangle_list());
  record.apply_key();
}

}  // namespace

using HfmAnimMeshRender = HfmMeshRecording;

TEST_F(HfmAnimMeshRender, UpdateMeshTakesTheCurrentKeyAndDrawsHangOnTheNode) {
  HFM_ANIM_MESH_DATA record;
  make_morph_grid(record, 2);
  HFM_ANIM_MESH_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 3, 0, 3), (std::vector<float>{1, 1, 0}));  // key 0 as created
  // The box stays as it was until a record is bound.
  EXPECT_EQ(renderer.bounding_box().size[0], 0.0f);

  record.step_time(0.5f);
  record.apply_key();
  renderer.update_mesh(record);
  EXPECT_EQ(read_floats(renderer.vertex_buffer, 3, 0, 3), (std::vector<float>{1, 1.5f, 0}));
  EXPECT_EQ(renderer.key_offset[2], 1.0f);

  HFM_ANIM_DATA animation{UNISTRING()};
  hfm_test_objects(animation, 1);
  animation.objects[0].matrix = hfm_test_turned_matrix();
  renderer.update_from_animation(animation);
  HFM_MATRIX parent;
  set_translation(parent, 0, 0, 1);
  gfx_recording_clear_log();
  ASSERT_TRUE(renderer.draw(parent));
  // node x parent, the fourth column forced to (0, 0, 0, 1).
  EXPECT_EQ(calls("set_transform 256"),
            std::vector<std::string>{"set_transform 256 0 2 0 0 -2 0 0 0 0 0 2 0 10 20 31 1"});
  EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 4 0 2"});
  EXPECT_TRUE(calls("lock").empty());  // draws write no vertex

  // draw_with_state leaves the box's matrix: the box is in the last draw's space.
  HFM_MATRIX elsewhere;
  set_translation(elsewhere, 100, 0, 0);
  ASSERT_TRUE(renderer.draw_with_state(elsewhere, 0, false, 0.0f, true, false));
  const HFM_BOUNDING_BOX box = renderer.bounding_box();
  // Grid x 0..1, y 0.5..1.5 turned and doubled: x from -3 to -1, y from 0 to 2.
  EXPECT_FLOAT_EQ(box.centre[0], 10.0f - 2.0f);
  EXPECT_FLOAT_EQ(box.centre[2], 31.0f);
  EXPECT_FLOAT_EQ(box.size[0], 2.0f);
  EXPECT_FLOAT_EQ(box.size[1], 2.0f);

  HFM_ANIM_MESH_ALPHA_ITEM item(&renderer);
  item.set_distance_from(10, 20, 30);
  EXPECT_FLOAT_EQ(item.distance(), 1.0f);  // node translation + key offset (0, 0, 1)
  EXPECT_TRUE(box_texts().empty());
  renderer.object = -1;
  item.set_distance_from(10, 20, 30);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error - Shouldn't be in here - See Tools Department"});
}

TEST_F(HfmAnimMeshRender, LodLevelsAndARecordOfTheWrongSize) {
  HFM_ANIM_MESH_DATA record;
  make_morph_grid(record, 6);
  HFM_ANIM_MESH_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, true, 33));  // three levels asked
  EXPECT_EQ(renderer.lod_level_count(), 3);
  ASSERT_EQ(renderer.lod_vertex_map.size(), 36u);
  record.step_time(1.0f);
  record.apply_key();
  renderer.update_mesh(record);
  for (uint32_t i = 0; i < 36; ++i) {
    const float* shown = record.vertex(renderer.lod_vertex_map[i])->position;
    EXPECT_EQ(read_floats(renderer.lod.lod_vertex_buffer, i, 0, 3), (std::vector<float>{shown[0], shown[1], 0})) << i;
  }
  for (uint32_t level = 0; level < 3; ++level) {
    gfx_recording_clear_log();
    ASSERT_TRUE(renderer.draw_with_state(HFM_MATRIX(), 0, false, (level + 0.5f) / 3.0f, true, false));
    EXPECT_EQ(renderer.drawn_vertex_count(), 36 - level);
    EXPECT_EQ(renderer.drawn_triangle_count(), 50 - 2 * level);
  }
  ASSERT_TRUE(renderer.draw_with_state(HFM_MATRIX(), 0, false, 1.0f, true, false));
  EXPECT_EQ(renderer.drawn_vertex_count(), 34);  // 1.0 draws the last level

  // A record one vertex short: reported, and the last position not written.
  HFM_ANIM_MESH_DATA shorter;
  shorter.assign(record);
  shorter.vertex_list().pop_back();
  for (HFM_ANIM_MESH_VERTEX& v : shorter.vertex_list()) v.key_positions = {7, 7, 7, 7, 7, 7};
  shorter.apply_key();
  const std::vector<float> last_before = read_floats(renderer.lod.lod_vertex_buffer, 35, 0, 3);
  renderer.update_mesh(shorter);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error - invalid mesh given to render"});
  EXPECT_EQ(read_floats(renderer.lod.lod_vertex_buffer, 35, 0, 3), last_before);
}

TEST_F(HfmAnimMeshRender, GlyphsAreRewrittenFromEveryBoundRecord) {
  HFM_ANIM_MESH_DATA record;
  make_morph_grid(record, 2);
  HFM_ANIM_MESH_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  ASSERT_TRUE(renderer.build_normal_geometry(record));
  record.step_time(1.0f);
  record.apply_key();
  renderer.update_mesh(record);
  // Vertex 2 (0, 1) moved to (0, 2): its glyph's apex follows, along +z.
  const std::vector<float> apex = read_floats(renderer.glyphs.glyph_vertex_buffer, 4 * 2 + 3, 0, 3);
  EXPECT_FLOAT_EQ(apex[1], 2.0f);
  EXPECT_FLOAT_EQ(apex[2], 6.0f * renderer.glyphs.glyph_sizes[2]);
  gfx_recording_clear_log();
  ASSERT_TRUE(renderer.draw_normals(HFM_MATRIX(), 0));
  EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 16 0 16"});
}
