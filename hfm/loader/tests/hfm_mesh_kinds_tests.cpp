// The flexi, weighted and bezier records: their payload differences from the
// rigid one, their links and their write -> read round trips.
#include <gtest/gtest.h>

#include <cstring>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_bezier_data.h"
#include "hfm/loader/hfm_flexi_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_weighted_data.h"
#include "hfm/loader/tests/hfm_test_bytes.h"

namespace {

// Three objects: 0 a root, 1 a child of 0, 2 a child of 1; matrix i carries
// the translation x = 10 i.
void make_animation(HFM_ANIM_DATA& animation) {
  for (int i = 0; i < 3; ++i) {
    HFM_ANIM_OBJECT& object = animation.objects.emplace();
    object.parent_index = i - 1;
    object.matrix.m[12] = 10.0f * float(i);
  }
}

}  // namespace

TEST(HfmFlexiData, ObjectIndicesFollowTheFlagBytes) {
  HFM_GEN_BYTES b;
  b.u32(5).raw("body").byte(0).sized_name("t").floats({0, 0, 0, 1, 0, 0, 0}).u16(3).u16(1).byte(0).byte(0);
  b.s32(2).s32(0).s32(7);  // 12 bytes of object indices before the first position
  for (int i = 0; i < 3; ++i) b.floats({float(i), 0, 0});
  for (int i = 0; i < 3; ++i) b.floats({0, 1, 0});
  b.u16(0).u16(1).u16(2).s32(-1).s32(0);
  uint32_t consumed = 0;
  HFM_FLEXI_DATA r = hfm_read_payload<HFM_FLEXI_DATA>(b.data, 3.17f, &consumed);
  EXPECT_EQ(consumed, b.data.size());
  EXPECT_STREQ(r.name(), "body");
  EXPECT_EQ(r.flexi_vertex(0).object_index, 2);
  EXPECT_EQ(r.flexi_vertex(2).object_index, 7);
  EXPECT_FLOAT_EQ(r.vertex(2)->position[0], 2.0f);

  HFM_ANIM_DATA animation{UNISTRING()};
  make_animation(animation);
  HFM_MATERIAL_GROUP group;
  testing::internal::CaptureStderr();
  r.set_material_index(1);
  r.link(animation, &group, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Material index on flexi:\n\nbody\n\nis greater"),
            std::string::npos);
  EXPECT_FLOAT_EQ(r.flexi_vertex(0).object_matrix.m[12], 20.0f);
  EXPECT_TRUE(r.flexi_vertex(2).object_matrix == hfm_identity_matrix());  // 7: no such object

  HFM_ANIM_DATA none{UNISTRING()};
  r.set_material_index(-1);
  r.link(none, nullptr, 0);
  EXPECT_TRUE(r.flexi_vertex(0).object_matrix == hfm_identity_matrix());
}

TEST(HfmFlexiData, RoundTripKeepsObjectIndicesAndDropsUvWithoutMaterial) {
  HFM_FLEXI_DATA r;
  std::strcpy(r.name(), "cloak");
  set_translation(*r.local_matrix(), 0, 4, 0);
  r.set_has_vertex_colours(true);
  for (int i = 0; i < 4; ++i) {
    HFM_FLEXI_VERTEX v;
    v.position[1] = float(i);
    v.uv[0] = 0.25f;
    v.colour[2] = uint8_t(10 * i);
    v.object_index = i % 2;
    r.vertex_list().push_back(v);
  }
  r.triangle_list().push_back(HFM_TRIANGLE{{0, 1, 2}});
  r.triangle_list().push_back(HFM_TRIANGLE{{2, 1, 3}});
  r.group_ids().set(5, true);
  for (int32_t material : {0, -1}) {
    r.set_material_index(material);
    HFM_FLEXI_DATA back = hfm_round_trip(r);
    EXPECT_STREQ(back.name(), "cloak");
    EXPECT_FLOAT_EQ(back.local_matrix()->at(3, 1), 4.0f);
    ASSERT_EQ(back.vertex_count(), 4u);
    EXPECT_EQ(back.flexi_vertex(3).object_index, 1);
    EXPECT_EQ(back.vertex(3)->colour[2], 30);
    EXPECT_FLOAT_EQ(back.vertex(3)->uv[0], material >= 0 ? 0.25f : 0.0f);
    EXPECT_EQ(back.triangles()[1].corner[2], 3);
    EXPECT_EQ(back.material_index(), material);
    EXPECT_TRUE(back.group_ids().contains(5));
  }
}

TEST(HfmWeightedData, ObjectIndexBefore309ComesFromTheRecordAndLinkBlendsWithTheParent) {
  HFM_GEN_BYTES b;
  b.u32(3).raw("arm").u32(0).s32(2).floats({0, 0, 0, 1, 0, 0, 0}).u16(2).u16(0).byte(0).byte(0);
  b.floats({1, 2, 3, 4, 5, 6}).u32(0x3F000000).f32(1.0f);  // positions, weights (0.5 bit for bit)
  b.floats({0, 1, 0, 0, 1, 0}).s32(-1).byte(0x01);
  uint32_t consumed = 0;
  HFM_WEIGHTED_DATA r = hfm_read_payload<HFM_WEIGHTED_DATA>(b.data, 3.05f, &consumed);
  EXPECT_EQ(consumed, b.data.size());
  EXPECT_EQ(r.object_index(), 2);
  ASSERT_EQ(r.vertex_count(), 2u);
  EXPECT_FLOAT_EQ(r.weighted_vertex(0).weight, 0.5f);
  EXPECT_EQ(r.weighted_vertex(1).second_object, 2);
  EXPECT_FLOAT_EQ(r.vertex(1)->position[2], 6.0f);

  HFM_ANIM_DATA animation{UNISTRING()};
  make_animation(animation);
  r.link(animation, nullptr, 0);
  EXPECT_EQ(r.weighted_vertex(0).first_object, 1);  // the parent of object 2
  EXPECT_FLOAT_EQ(r.weighted_vertex(0).first_matrix.m[12], 20.0f);  // bound before the fix-up
  EXPECT_FLOAT_EQ(r.weighted_vertex(0).second_matrix.m[12], 20.0f);
}

TEST(HfmWeightedData, From309TheIndicesArePerVertexAndRoundTrip) {
  HFM_GEN_BYTES b;
  b.u32(0).sized_name("").floats({0, 0, 0, 1, 0, 0, 0}).u16(0).u16(0).byte(0).byte(0).s32(-1).s32(0);
  uint32_t consumed = 0;
  HFM_WEIGHTED_DATA empty = hfm_read_payload<HFM_WEIGHTED_DATA>(b.data, 3.17f, &consumed);
  EXPECT_EQ(consumed, b.data.size());
  EXPECT_EQ(empty.object_index(), -1);

  HFM_WEIGHTED_DATA r;
  std::strcpy(r.name(), "leg");
  r.set_material_index(0);
  for (int i = 0; i < 3; ++i) {
    HFM_WEIGHTED_VERTEX v;
    v.position[0] = float(i);
    v.normal[0] = 1.0f;
    v.weight = 0.25f * float(i);
    v.first_object = i;
    v.second_object = 4 + i;
    v.uv[1] = 0.5f;
    r.weighted_list().push_back(v);
  }
  r.triangle_list().push_back(HFM_TRIANGLE{{2, 1, 0}});
  HFM_WEIGHTED_DATA back = hfm_round_trip(r);
  ASSERT_EQ(back.vertex_count(), 3u);
  EXPECT_EQ(back.object_index(), 4);  // the second object of vertex 0
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(back.vertex(i), r.vertex(i), sizeof(HFM_RIGID_VERTEX)), 0);
    EXPECT_FLOAT_EQ(back.weighted_vertex(i).weight, r.weighted_vertex(i).weight);
    EXPECT_EQ(back.weighted_vertex(i).first_object, int(i));
    EXPECT_EQ(back.weighted_vertex(i).second_object, int(4 + i));
  }
  EXPECT_EQ(back.triangles()[0].corner[0], 2);

  // A copy keeps the leading words and starts its matrices again.
  HFM_ANIM_DATA animation{UNISTRING()};
  make_animation(animation);
  r.bind_animation(animation);
  HFM_WEIGHTED_DATA copy(r);
  EXPECT_FLOAT_EQ(r.weighted_vertex(1).first_matrix.m[12], 10.0f);
  EXPECT_TRUE(copy.weighted_vertex(1).first_matrix == hfm_identity_matrix());
  EXPECT_FLOAT_EQ(copy.weighted_vertex(2).weight, 0.5f);
}

TEST(HfmBezierData, PatchesFollowTheRigidPayloadAndRoundTrip) {
  HFM_BEZIER_DATA r;
  std::strcpy(r.name(), "dome");
  std::vector<uint8_t> bytes;
  HFM_BEZIER_DATA none = hfm_round_trip(r, &bytes);
  EXPECT_EQ(bytes[bytes.size() - 1], 0);  // rigid payload, then a zero u16
  EXPECT_EQ(bytes[bytes.size() - 2], 0);
  EXPECT_TRUE(none.patches().empty());

  for (int p = 0; p < 9; ++p) {
    HFM_BEZIER_PATCH patch;
    patch.points[15][2] = float(p);
    patch.points[0][0] = 1.0f;
    r.patches().push_back(patch);
  }
  EXPECT_EQ(r.patches().capacity(), 16u);
  HFM_BEZIER_DATA back = hfm_round_trip(r, &bytes);
  ASSERT_EQ(back.patches().size(), 9u);
  EXPECT_FLOAT_EQ(back.patches()[8].points[15][2], 8.0f);
  EXPECT_STREQ(back.name(), "dome");

  // A file that ends inside a patch keeps zeros for the missing points.
  bytes.resize(bytes.size() - 100);
  HFM_PAYLOAD_FILE payload;
  ASSERT_TRUE(payload.open(bytes));
  HFM_BEZIER_DATA cut;
  cut.read(payload.file, 3.23f);
  ASSERT_EQ(cut.patches().size(), 9u);
  EXPECT_FLOAT_EQ(cut.patches()[8].points[0][0], 1.0f);
  EXPECT_FLOAT_EQ(cut.patches()[8].points[15][2], 0.0f);
}
