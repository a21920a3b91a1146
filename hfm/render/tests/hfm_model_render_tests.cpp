#include <gtest/gtest.h>

#include "hfm/loader/hfm_file.h"
#include "hfm/loader/hfm_model_data.h"
#include "hfm/render/hfm_model_render.h"
#include "hfm/render/tests/hfm_render_fixture.h"

namespace {

class HfmModelRender : public HfmRenderRecording {
 protected:
  // n rigid records (fans of 3 + i vertices) and m bezier records (fans of
  // 20 + i vertices), so each draw names its record by its vertex count.
  void fill(uint32_t n, uint32_t m) {
    for (uint32_t i = 0; i < n; ++i) hfm_test_fan(model.rigid_records.emplace(), 3 + i, 0.0f, -1, -1);
    for (uint32_t i = 0; i < m; ++i) hfm_test_fan(model.bezier_records.emplace(), 20 + i, 0.0f, -1, -1);
  }
  // Vertex counts of the draws in the log, in order.
  static std::vector<int> drawn() {
    std::vector<int> counts;
    for (const std::string& line : calls("draw_indexed_primitive 4 0 ")) counts.push_back(std::stoi(line.substr(27)));
    return counts;
  }

  HFM_MODEL_DATA model;
  HFM_MODEL_RENDERER renderer;
};

TEST_F(HfmModelRender, OpaqueKindsFirstThenTranslucentItemsInBuildOrder) {
  struct CASE {
    uint32_t rigid_translucent;
    uint32_t bezier_translucent;
    std::vector<int> order;
    uint32_t items;
  } cases[] = {
      {0, 0, {3, 4, 5, 20, 21}, 0},
      {1, 1, {3, 4, 20, 5, 21}, 2},
      {2, 0, {3, 20, 21, 4, 5}, 2},
      {7, 2, {3, 4, 5, 20, 21}, 5},  // a count above the renderers: all translucent
  };
  fill(3, 2);
  for (const CASE& c : cases) {
    model.rigid_translucent_count = c.rigid_translucent;
    model.bezier_translucent_count = c.bezier_translucent;
    renderer.build(model, false, false);
    EXPECT_EQ(renderer.alpha.item_count, c.items);
    gfx_recording_clear_log();
    EXPECT_TRUE(renderer.alpha.draw(hfm_identity_matrix()));
    EXPECT_EQ(drawn(), c.order) << c.rigid_translucent << " " << c.bezier_translucent;
  }
}

TEST_F(HfmModelRender, FailedDrawStopsTheAlphaRender) {
  fill(2, 1);
  model.rigid_translucent_count = 1;
  renderer.build(model, false, false);
  gfx_recording_fail("draw_indexed_primitive", GFX_ERR_INVALIDCALL, 1);
  gfx_recording_clear_log();
  EXPECT_FALSE(renderer.alpha.draw(hfm_identity_matrix()));
  EXPECT_EQ(calls("draw_indexed_primitive").size(), 1u);
}

TEST_F(HfmModelRender, NineRecordsGrowASecondChunkAndBuildingTwiceKeepsOnePerRecord) {
  fill(9, 0);
  model.rigid_translucent_count = 9;
  model.pieces.emplace();
  model.pieces.emplace();
  renderer.build(model, false, false);
  std::vector<HFM_RIGID_RENDERER*> first;
  for (uint32_t i = 0; i < 9; ++i) first.push_back(&renderer.rigid[i]);
  const auto* chunk = renderer.rigid.first_chunk();
  EXPECT_EQ(chunk->capacity, 8u);
  ASSERT_NE(chunk->next, nullptr);
  EXPECT_EQ(chunk->next->capacity, 16u);
  EXPECT_EQ(&renderer.rigid[8], chunk->next->data);
  EXPECT_EQ(renderer.alpha.items[8]->renderer, &renderer.rigid[8]);

  renderer.build(model, false, false);
  EXPECT_EQ(renderer.rigid.count(), 9u);
  EXPECT_EQ(renderer.pieces.count(), 2u);
  EXPECT_EQ(renderer.alpha.item_count, 9u);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(&renderer.rigid[i], first[i]);
  gfx_recording_clear_log();
  EXPECT_TRUE(renderer.alpha.draw(hfm_identity_matrix()));
  EXPECT_EQ(drawn().size(), 9u);

  // Clearing destroys every renderer's buffers and leaves nothing to draw.
  renderer.clear();
  EXPECT_EQ(renderer.rigid.count(), 0u);
  EXPECT_EQ(renderer.pieces.count(), 0u);
  gfx_recording_clear_log();
  EXPECT_TRUE(renderer.alpha.draw(hfm_identity_matrix()));
  EXPECT_TRUE(drawn().empty());
}

TEST_F(HfmModelRender, AnimatedMeshListsBindPairwise) {
  model.anim_mesh_records.emplace();
  model.anim_mesh_records.emplace();
  renderer.build(model, false, false);
  struct CASE {
    uint32_t records;
    bool result;
    bool reported;
  } cases[] = {{2, true, false}, {1, false, true}, {3, false, true}};
  for (const CASE& c : cases) {
    HFM_ARRAY<HFM_ANIM_MESH_DATA> records;
    for (uint32_t i = 0; i < c.records; ++i) records.emplace();
    win_recorded_message_boxes_clear();
    EXPECT_EQ(renderer.bind_anim_meshes(records), c.result) << c.records;
    EXPECT_EQ(box_texts(), c.reported ? std::vector<std::string>{"Error: Animated mesh lists do not match"}
                                      : std::vector<std::string>{});
  }
  HFM_MODEL_RENDERER empty;
  HFM_MODEL_DATA nothing;
  empty.build(nothing, false, false);
  EXPECT_TRUE(empty.bind_anim_meshes(HFM_ARRAY<HFM_ANIM_MESH_DATA>()));
  EXPECT_TRUE(empty.alpha.draw(hfm_identity_matrix()));
}

TEST_F(HfmModelRender, SampleFigureAndSceneBuildWithLodAndGlyphsFromTheirFiles) {
  for (const char* name : {"data/models/sample_figure.hfm", "data/models/sample_scene.hfm"}) {
    const std::string path = std::string(VALDREC_SOURCE_DIR) + "/" + name;
    HFM_FILE file;
    ASSERT_TRUE(file.load(path.c_str(), true)) << name;
    renderer.build(file.model_data, true, true);
    HFM_ANIM_DATA animation(UNISTRING{});
    animation.assign(file.animation);
    file.clear();
    EXPECT_TRUE(renderer.update_from_animation(animation));
    renderer.reset_material_animations();
    renderer.advance_material_animations(0.1f);
    gfx_recording_clear_log();
    EXPECT_TRUE(renderer.alpha.draw(hfm_identity_matrix())) << name;
    EXPECT_TRUE(box_texts().empty()) << name;
  }
  EXPECT_EQ(renderer.curves.count(), 1u);
  EXPECT_EQ(renderer.pieces.count(), 1u);
  EXPECT_NE(renderer.curves[0].vertex_buffer, nullptr);
  EXPECT_NE(renderer.pieces[0]->group_vertex_buffers[0], nullptr);
  EXPECT_TRUE(renderer.pieces[0]->glyphs.exists());
  ASSERT_EQ(renderer.bezier.count(), 1u);
  EXPECT_TRUE(renderer.bezier[0].glyphs.exists());
}

}  // namespace
