#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hfm/render/hfm_render_maths.h"
#include "hfm/render/hfm_rigid_render.h"
#include "hfm/render/tests/hfm_render_fixture.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

class HfmRigidRender : public HfmRenderRecording {
 protected:
  void SetUp() override {
    HfmRenderRecording::SetUp();
    hfm_test_objects(animation, 3);
  }
  // Links the record to the animation and the groups made so far.
  void link(HFM_RIGID_DATA& record) { record.link(animation, groups.begin(), groups.count()); }
  HFM_MATERIAL_GROUP& add_group(float diffuse_alpha, uint8_t single_sided, bool textured) {
    HFM_MATERIAL_GROUP& group = groups.emplace();
    group.lighting_material.diffuse.a = diffuse_alpha;
    group.single_sided = single_sided;
    if (textured) hfm_test_add_frame(group, "stone.tga", true);
    return group;
  }

  HFM_ANIM_DATA animation{UNISTRING()};
  HFM_ARRAY<HFM_MATERIAL_GROUP> groups;
};

TEST_F(HfmRigidRender, StateBitsFollowColoursAlphaAndSides) {
  add_group(1.0f, 1, false);
  add_group(0.999f, 1, false);
  add_group(1.0f, 0, false);
  struct CASE {
    int32_t material;
    bool colours;
    uint32_t bits;
  } cases[] = {
      {-1, false, 0x964 | 0x18 | 0x2}, {-1, true, 0x2964 | 0x18 | 0x2}, {0, false, 0x964 | 0x18 | 0x2},
      {1, false, 0x964 | 0x2},         {2, true, 0x2964 | 0x18},
  };
  for (const CASE& c : cases) {
    HFM_RIGID_DATA record;
    hfm_test_fan(record, 4, 0.0f, 0, c.material, c.colours);
    link(record);
    HFM_RIGID_RENDERER renderer;
    EXPECT_TRUE(renderer.create(record, false, 0));
    EXPECT_EQ(renderer.state_bits, c.bits) << c.material << " " << c.colours;
  }
}

TEST_F(HfmRigidRender, DrawSetsTextureMaterialWorldAndDrawsEverything) {
  add_group(1.0f, 1, true);
  HFM_RIGID_DATA record;
  hfm_test_fan(record, 5, 0.0f, 2, 0, true);
  link(record);
  HFM_RIGID_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  // Colour word: blue, green, red bytes of the vertex and 255.
  const VERTEX_FORMAT format = VERTEX_FORMAT::from_code(renderer.vertex_buffer->data().code);
  EXPECT_EQ(format.stride, 12u + 12u + 4u + 8u);
  const uint32_t state_before = display_get_render_state_word();
  gfx_recording_clear_log();

  HFM_MATRIX parent;
  parent.at(0, 0) = 2.0f;  // scale x by 2, then move by (0, 0, 5)
  parent.at(0, 3) = 7.0f;  // a projective entry the affine product drops
  set_translation(parent, 0.0f, 0.0f, 5.0f);
  ASSERT_TRUE(renderer.draw(parent));
  const std::vector<std::string> calls = draw_calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].rfind("set_texture 0 ", 0), 0u);
  EXPECT_NE(calls[0], "set_texture 0 null");
  EXPECT_EQ(calls[1], "set_render_state 137 1");
  EXPECT_EQ(calls[2], "set_material 0");
  EXPECT_EQ(calls[3].rfind("set_transform 256 ", 0), 0u);
  EXPECT_EQ(calls[4], "draw_indexed_primitive 4 0 5 0 3");
  EXPECT_EQ(display_get_render_state_word(), state_before);
  // World = object (translation 2, 20, 0) x parent, fourth column 0, 0, 0, 1.
  const GFX_MATRIX& world = display_get_world_matrix();
  EXPECT_FLOAT_EQ(world.m[0][0], 2.0f);
  EXPECT_FLOAT_EQ(world.m[0][3], 0.0f);
  EXPECT_FLOAT_EQ(world.m[3][0], 4.0f);
  EXPECT_FLOAT_EQ(world.m[3][1], 20.0f);
  EXPECT_FLOAT_EQ(world.m[3][2], 5.0f);
  EXPECT_FLOAT_EQ(world.m[3][3], 1.0f);
  EXPECT_EQ(renderer.drawn_vertex_count(), 5);
  EXPECT_EQ(renderer.drawn_triangle_count(), 3);

  // The box of the last draw's parent: x from 0..4 -> (0 + 2) * 2 .. (4 + 2) * 2.
  const HFM_BOUNDING_BOX box = renderer.bounding_box();
  EXPECT_FLOAT_EQ(box.centre[0], 8.0f);
  EXPECT_FLOAT_EQ(box.size[0], 8.0f);
  EXPECT_FLOAT_EQ(box.centre[1], 20.5f);
  EXPECT_FLOAT_EQ(box.centre[2], 5.0f);
}

TEST_F(HfmRigidRender, DrawWithStateWordLightsKeepStateAndNoMaterial) {
  add_group(1.0f, 1, true);
  HFM_RIGID_DATA record;
  hfm_test_fan(record, 4, 0.0f, 1, 0);
  record.group_ids().set(1, true);
  record.group_ids().set(7, true);
  record.group_ids().set(9, true);
  link(record);
  HFM_RIGID_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, false, 0));
  const uint32_t lights = 0xFFu << 20;
  const uint32_t own = 0x964 | 0x18 | 0x2;

  struct CASE {
    bool exclude;
    bool no_material;
    uint32_t word;         // expected cached word after the draw
    bool lit;              // a material in force after the draw
  } cases[] = {
      {false, false, lights | own, true},
      {true, false, (lights & ~((1u << 21) | (1u << 27))) | own, true},
      {true, true, (lights & ~((1u << 21) | (1u << 27))) | own, false},
  };
  for (const CASE& c : cases) {
    gfx_recording_clear_log();
    ASSERT_TRUE(renderer.draw_with_state(hfm_identity_matrix(), lights, c.exclude, 0.0f, false, c.no_material));
    EXPECT_EQ(display_get_render_state_word(), c.word);
    EXPECT_EQ(calls("set_texture ").size(), 1u);
    EXPECT_EQ(display_get_material() != nullptr, c.lit);
    EXPECT_EQ(calls("draw_indexed_primitive").size(), 1u);
  }
  // Keep device state: no state word, texture or material reaches the device.
  const uint32_t kept = display_get_render_state_word();
  gfx_recording_clear_log();
  ASSERT_TRUE(renderer.draw_with_state(hfm_identity_matrix(), 0, false, 0.0f, true, false));
  EXPECT_EQ(display_get_render_state_word(), kept);
  EXPECT_TRUE(calls("set_render_state").empty());
  EXPECT_TRUE(calls("set_texture").empty());
  EXPECT_TRUE(calls("set_material").empty());
  EXPECT_EQ(calls("set_transform 256 ").size(), 1u);
  EXPECT_EQ(calls("draw_indexed_primitive").size(), 1u);
  // draw_with_state does not move the box's parent: identity still.
  EXPECT_FLOAT_EQ(renderer.bounding_box().centre[1], 10.5f);
}

TEST_F(HfmRigidRender, EmptyOrFailedBuffersDrawNothingAndReportSuccess) {
  struct CASE {
    uint32_t vertices;
    const char* failing;  // device call made to fail once, or null
    bool created;
    bool has_vertices;
    bool has_indices;
  } cases[] = {
      {0, nullptr, true, false, false},
      {4, "create_vertex_buffer", false, false, true},
      {4, "create_index_buffer", false, true, false},
      {4, "lock vertices", false, false, true},
      {4, "lock indices", false, true, false},
  };
  for (const CASE& c : cases) {
    HFM_RIGID_DATA record;
    hfm_test_fan(record, c.vertices, 0.0f, 0, -1);
    link(record);
    if (c.failing) gfx_recording_fail(c.failing, GFX_ERR_INVALIDCALL, 1);
    HFM_RIGID_RENDERER renderer;
    EXPECT_EQ(renderer.create(record, false, 0), c.created) << (c.failing ? c.failing : "none");
    EXPECT_EQ(renderer.vertex_buffer != nullptr, c.has_vertices);
    EXPECT_EQ(renderer.index_buffer != nullptr, c.has_indices);
    EXPECT_EQ(renderer.state_bits, 0x964u | 0x18u | 0x2u);
    gfx_recording_clear_log();
    EXPECT_TRUE(renderer.draw(hfm_identity_matrix()));
    EXPECT_TRUE(renderer.draw_with_state(hfm_identity_matrix(), 0, true, 0.5f, false, false));
    EXPECT_TRUE(calls("draw_indexed_primitive").empty());
    HFM_RIGID_ALPHA_ITEM item(&renderer);
    item.set_distance_from(100.0f, 0.0f, 0.0f);
    EXPECT_EQ(item.distance(), c.has_vertices ? 100.0f * 100.0f : 0.0f);
  }
}

TEST_F(HfmRigidRender, AnimationUpdateTakesTheObjectOrIdentity) {
  for (int32_t index : {-1, 3, 1}) {
    HFM_RIGID_DATA record;
    hfm_test_fan(record, 3, 0.0f, 2, -1);
    link(record);
    HFM_RIGID_RENDERER renderer;
    renderer.create(record, false, 0);
    EXPECT_EQ(renderer.object_matrix.m[13], 20.0f);
    renderer.object_index = index;
    renderer.update_from_animation(animation);
    EXPECT_EQ(renderer.object_matrix.m[13], index == 1 ? 10.0f : 0.0f) << index;
  }
}

TEST_F(HfmRigidRender, DistanceReportsANegativeObject) {
  HFM_RIGID_DATA record;
  hfm_test_fan(record, 3, 0.0f, 1, -1);
  link(record);
  HFM_RIGID_RENDERER renderer;
  renderer.create(record, false, 0);
  HFM_RIGID_ALPHA_ITEM item(&renderer);
  EXPECT_EQ(item.vertex_count(), 3);
  item.set_distance_from(1.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(item.distance(), 100.0f);
  EXPECT_TRUE(box_texts().empty());
  renderer.object_index = -1;
  item.set_distance_from(1.0f, 0.0f, 0.0f);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error - Shouldn't be in here - See Tools Department"});
}

}  // namespace

namespace {

// A closed sphere of `bands` latitude bands and `segments` meridians (poles
// shared), so every vertex may collapse.
void sphere(HFM_RIGID_DATA& record, uint16_t bands, uint16_t segments) {
  auto add = [&](float theta, float phi) {
    HFM_RIGID_VERTEX v;
    v.position[0] = std::sin(theta) * std::cos(phi);
    v.position[1] = std::cos(theta);
    v.position[2] = std::sin(theta) * std::sin(phi);
    std::memcpy(v.normal, v.position, sizeof v.normal);
    record.vertex_list().push_back(v);
  };
  add(0.0f, 0.0f);
  for (uint16_t b = 1; b < bands; ++b) {
    for (uint16_t s = 0; s < segments; ++s) add(3.14159265f * b / bands, 6.2831853f * s / segments);
  }
  add(3.14159265f, 0.0f);
  const uint16_t south = static_cast<uint16_t>(record.vertex_list().size() - 1);
  auto ring = [&](uint16_t b, uint16_t s) { return static_cast<uint16_t>(1 + (b - 1) * segments + s % segments); };
  for (uint16_t s = 0; s < segments; ++s) {
    record.triangle_list().push_back({{0, ring(1, s + 1), ring(1, s)}});
    for (uint16_t b = 1; b + 1 < bands; ++b) {
      record.triangle_list().push_back({{ring(b, s), ring(b, s + 1), ring(b + 1, s)}});
      record.triangle_list().push_back({{ring(b, s + 1), ring(b + 1, s + 1), ring(b + 1, s)}});
    }
    record.triangle_list().push_back({{south, ring(bands - 1, s), ring(bands - 1, s + 1)}});
  }
}

TEST_F(HfmRigidRender, LodFractionPicksTheLevelRoundedDown) {
  HFM_RIGID_DATA record;
  sphere(record, 6, 8);
  const uint32_t vertices = record.vertex_count(), triangles = record.triangle_count();
  link(record);
  HFM_RIGID_RENDERER renderer;
  ASSERT_TRUE(renderer.create(record, true, static_cast<uint16_t>(vertices - 10)));
  ASSERT_EQ(renderer.lod_level_count(), 10);
  struct CASE {
    float fraction;
    uint32_t level;
  } cases[] = {{0.55f, 5}, {0.0f, 0}, {0.999f, 9}, {1.0f, 9}, {-0.5f, 0}};
  for (const CASE& c : cases) {
    gfx_recording_clear_log();
    ASSERT_TRUE(renderer.draw_with_state(hfm_identity_matrix(), 0, false, c.fraction, true, false));
    EXPECT_EQ(renderer.drawn_vertex_count(), vertices - c.level) << c.fraction;
    EXPECT_EQ(renderer.drawn_triangle_count(), triangles - 2 * c.level) << c.fraction;
    const std::vector<std::string> draws = calls("draw_indexed_primitive");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].find(" 0 " + std::to_string(vertices - c.level) + " "), std::string::npos) << draws[0];
  }
  ASSERT_TRUE(renderer.draw(hfm_identity_matrix()));
  EXPECT_EQ(renderer.drawn_triangle_count(), triangles);
  renderer.release();
  EXPECT_EQ(renderer.lod_level_count(), 0);
}

}  // namespace

namespace {

TEST_F(HfmRigidRender, NormalGlyphsUpToTheIndexLimit) {
  const std::string limit_text =
      "Error - There are too many verticies in the normal geometry.\nNo normal geometries will be generated.\n\n";
  HFM_RIGID_DATA large;
  hfm_test_fan(large, 5462, 0.0f, 0, -1);
  link(large);
  HFM_RIGID_RENDERER renderer;
  ASSERT_TRUE(renderer.create(large, false, 0));
  EXPECT_FALSE(renderer.build_normal_geometry(large));
  EXPECT_EQ(box_texts(), std::vector<std::string>{limit_text});
  EXPECT_TRUE(renderer.draw_normals(hfm_identity_matrix(), 0));

  win_recorded_message_boxes_clear();
  large.vertex_list().pop_back();
  large.triangle_list().pop_back();
  ASSERT_TRUE(renderer.create(large, false, 0));
  ASSERT_TRUE(renderer.build_normal_geometry(large));
  EXPECT_EQ(renderer.glyphs.glyph_index_buffer->get_count(), 65532u);
  EXPECT_FALSE(renderer.build_normal_geometry(large));  // glyphs exist: no second build, no report
  EXPECT_TRUE(box_texts().empty());

  gfx_recording_clear_log();
  ASSERT_TRUE(renderer.draw_normals(hfm_identity_matrix(), 1u << 20));
  EXPECT_EQ(display_get_render_state_word(), (1u << 20) | renderer.state_bits);
  EXPECT_EQ(calls("set_texture 0 "), std::vector<std::string>{"set_texture 0 null"});
  EXPECT_EQ(calls("draw_indexed_primitive"), std::vector<std::string>{"draw_indexed_primitive 4 0 21844 0 21844"});
  EXPECT_EQ(renderer.drawn_triangle_count(), 0);  // glyph draws leave the counts
  renderer.release();
  EXPECT_FALSE(renderer.glyphs.exists());
}

}  // namespace
