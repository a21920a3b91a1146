#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using DisplayRenderState = DisplayRecording;
using DisplayStages = DisplayRecording;
using LINES = std::vector<std::string>;

const LINES ALPHA_SETUP = {"set_render_state 19 5", "set_render_state 20 6", "set_render_state 15 1",
                           "set_render_state 27 1", "set_render_state 171 1"};

TEST_F(DisplayRenderState, SameWordTwiceSendsOnlyTheAlphaSetUp) {
  open_first_mode();
  uint32_t word = (1u << 3) | (1u << 4);  // depth test and write, alpha bits clear
  ASSERT_TRUE(display_set_render_state_word(&word));
  gfx_recording_clear_log();
  ASSERT_TRUE(display_set_render_state_word(&word));
  EXPECT_EQ(gfx_recording_log(), (LINES{"set_render_state 15 1", "set_render_state 27 1"}));
  // Only bit 9 changes: addressing is sent, filtering is not.
  gfx_recording_clear_log();
  word |= 1u << 9;
  ASSERT_TRUE(display_set_render_state_word(&word));
  EXPECT_EQ(calls("set_texture_stage_state"), (LINES{"set_texture_stage_state 0 13 3", "set_texture_stage_state 0 14 3"}));
}

TEST_F(DisplayRenderState, LightBitsSendOnlyWhatChanged) {
  open_first_mode();
  uint32_t word = (1u << 20) | (1u << 22);
  ASSERT_TRUE(display_set_render_state_word(&word));
  EXPECT_EQ(calls("light_enable"), (LINES{"light_enable 0 1", "light_enable 2 1"}));
  gfx_recording_clear_log();
  LIGHT light(1);
  ASSERT_TRUE(display_set_light(0, light));
  word = (1u << 20) | (1u << 21);
  ASSERT_TRUE(display_set_render_state_word(&word));
  EXPECT_EQ(calls("light_enable"), (LINES{"light_enable 1 1", "light_enable 2 0"}));
  EXPECT_FALSE(display_set_light(8, light));
  EXPECT_FALSE(display_set_light(-1, light));
}

TEST_F(DisplayRenderState, MaterialSwitchesLightingAndSpecular) {
  open_first_mode();
  ASSERT_TRUE(display_set_material(nullptr));  // none current: only the specular switch
  EXPECT_EQ(gfx_recording_log(), LINES{});     // already cached off
  MATERIAL shiny;
  shiny.power = 8.0f;
  ASSERT_TRUE(display_set_material(&shiny));
  EXPECT_EQ(gfx_recording_log(), (LINES{"set_render_state 137 1", "set_material 8", "set_render_state 29 1"}));
  gfx_recording_clear_log();
  MATERIAL dull;
  ASSERT_TRUE(display_set_material(&dull));
  EXPECT_EQ(gfx_recording_log(), (LINES{"set_material 0", "set_render_state 29 0"}));
  EXPECT_FALSE(display_is_specular_enabled());
  EXPECT_EQ(display_get_material(), &dull);
}

TEST_F(DisplayRenderState, FailedSetKeepsTheTriedValueCached) {
  open_first_mode();
  gfx_recording_fail("set_render_state 24", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(display_set_alpha_reference(40));
  EXPECT_TRUE(display_set_alpha_reference(40));
  EXPECT_EQ(calls("set_render_state 24").size(), 1u);
  // Ambient ignores alpha; fog distances are fractions of the far plane.
  gfx_recording_clear_log();
  EXPECT_TRUE(display_set_ambient_colour(COLOUR::from_argb(0x00FFFFFFu)));
  EXPECT_EQ(gfx_recording_log(), LINES{});
  ASSERT_TRUE(display_set_projection(1.0f, 1000.0f, 1.0f));
  gfx_recording_clear_log();
  ASSERT_TRUE(display_set_vertex_fog(COLOUR::from_argb(0x80102030u), 0.25f, 0.5f));
  EXPECT_EQ(gfx_recording_log(), (LINES{"set_render_state 140 3", "set_render_state 36 1132068864",
                                        "set_render_state 37 1140457472", "set_render_state 34 1056816"}));
}

TEST_F(DisplayStages, BindingFollowsTheAdapterStageCount) {
  gfx_recording_adapters()[0].caps.max_texture_blend_stages = 4;
  open_first_mode();
  TEXTURE* texture = create_texture(8, 8, PIXEL_FORMAT_8888, false, 1);
  ASSERT_NE(texture, nullptr);
  const std::string made = calls("create_texture ").back();
  const std::string name = made.substr(made.rfind(' ') + 1);
  gfx_recording_clear_log();
  EXPECT_FALSE(display_set_texture(texture, 4));
  EXPECT_TRUE(display_set_texture(nullptr, 4));
  EXPECT_TRUE(display_set_texture(texture, 3));
  EXPECT_TRUE(display_set_texture(texture, 3));  // sent again
  EXPECT_FALSE(display_set_texture(texture, 8));
  EXPECT_EQ(calls("set_texture "), (LINES{"set_texture 4 null", "set_texture 3 " + name, "set_texture 3 " + name}));
  EXPECT_EQ(display_get_stage_state(3).texture, texture);
  // Destroying a bound texture unbinds it.
  gfx_recording_clear_log();
  destroy_texture(texture);
  EXPECT_EQ(calls("set_texture "), (LINES{"set_texture 3 null"}));
  EXPECT_EQ(display_get_stage_state(3).texture, nullptr);
}

TEST_F(DisplayStages, FilteringClampCoordinatesAndTransformsGoThroughTheirEntries) {
  open_first_mode();
  struct STEP {
    bool (*call)();
    LINES sent;
  };
  const STEP steps[] = {
      {[] { return display_set_texture_filtering(3, true, false, false); },
       {"set_texture_stage_state 3 16 2", "set_texture_stage_state 3 17 2", "set_texture_stage_state 3 18 2"}},
      {[] { return display_set_texture_filtering(3, true, false, false); }, {}},
      {[] { return display_set_texture_filtering(3, false, false, false); },
       {"set_texture_stage_state 3 16 1", "set_texture_stage_state 3 17 1", "set_texture_stage_state 3 18 1"}},
      {[] { return display_set_texture_filtering(3, false, false, true); }, {"set_texture_stage_state 3 18 0"}},
      {[] { return display_set_texture_filtering(3, false, false, true); }, {"set_texture_stage_state 3 18 0"}},
      {[] { return display_set_texture_coord_index(2, 9); }, {"set_texture_stage_state 2 11 131072"}},
      {[] { return display_set_texture_coord_index(2, 9); }, {}},
      {[] { return display_set_texture_matrix(1, display_identity_matrix()); },
       {"set_texture_stage_state 1 24 3", "set_transform 17 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"}},
      {[] { return display_set_texture_matrix(1, display_identity_matrix()); },
       {"set_transform 17 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"}},
      {[] { return display_disable_texture_transform(1); }, {"set_texture_stage_state 1 24 0"}},
      {[] { return display_disable_texture_transform(1); }, {}},
      {[] { return display_set_texture_clamp(5, true); },
       {"set_texture_stage_state 5 13 3", "set_texture_stage_state 5 14 3"}},
      {[] { return display_set_texture_factor(COLOUR::from_argb(0x80FF0000u)); }, {"set_render_state 60 2164195328"}},
      {[] { return display_set_mip_lod_bias(0, -1.0f); }, {"set_texture_stage_state 0 19 3212836864"}},
      {[] { return display_disable_texture_stage(1); }, {"set_texture_stage_state 1 4 1"}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    gfx_recording_clear_log();
    EXPECT_TRUE(steps[i].call());
    EXPECT_EQ(gfx_recording_log(), steps[i].sent);
  }
}

TEST_F(DisplayStages, FailedOperationStopsTheSetUpAndARepeatSendsTheRest) {
  open_first_mode();
  gfx_recording_fail("set_texture_stage_state 2 1 ", GFX_ERR_INVALIDCALL, 1);
  // texture, add, diffuse; alpha texture, modulate, factor; result temp.
  EXPECT_FALSE(display_set_texture_stage_ops(2, 2, 3, 0, 2, 0, 3, 1));
  EXPECT_EQ(gfx_recording_log(), LINES{"set_texture_stage_state 2 1 7"});
  gfx_recording_clear_log();
  EXPECT_TRUE(display_set_texture_stage_ops(2, 2, 3, 0, 2, 0, 3, 1));
  EXPECT_EQ(gfx_recording_log(), (LINES{"set_texture_stage_state 2 3 0", "set_texture_stage_state 2 4 4",
                                        "set_texture_stage_state 2 6 3", "set_texture_stage_state 2 28 5"}));
  // Indices outside their tables send nothing.
  gfx_recording_clear_log();
  EXPECT_FALSE(display_set_texture_stage_ops(2, 6, 0, 0, 0, 0, 0, 0));
  EXPECT_FALSE(display_set_texture_stage_ops(2, 0, 13, 0, 0, 0, 0, 0));
  EXPECT_FALSE(display_set_texture_stage_select(0, 0, 0, 2));
  EXPECT_FALSE(display_set_texture_stage_colour_ops(-1, 0, 0, 0, 0, 0));
  EXPECT_FALSE(display_set_texture_coord_index(0, 11));
  EXPECT_FALSE(display_set_texture_filtering(8, true, false, false));
  EXPECT_EQ(gfx_recording_log(), LINES{});
}

TEST_F(DisplayStages, ValidateNeedsExactlyOnePass) {
  open_first_mode();
  EXPECT_TRUE(display_validate_device());
  gfx_recording_set_passes(2);
  EXPECT_FALSE(display_validate_device());
}

}  // namespace
