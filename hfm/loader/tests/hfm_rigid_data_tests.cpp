// The rigid record: every version branch of its payload, the writer's newest
// layout and its round trip, the link and its material report, damaged input.
#include <gtest/gtest.h>

#include <string>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_rigid_data.h"
#include "hfm/loader/tests/hfm_test_bytes.h"

namespace {

// Positions and normals of n vertices (vertex i at (i, 2i, 3i), normal (0, 0, 1)).
void add_vertex_block(HFM_GEN_BYTES& b, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) b.floats({float(i), float(2 * i), float(3 * i)});
  for (uint32_t i = 0; i < n; ++i) b.floats({0, 0, 1});
}

std::vector<uint32_t> ids_of(const HFM_GROUP_SET& set) {
  std::vector<uint32_t> ids;
  for (uint32_t i = 0; i < set.count(); ++i) ids.push_back(set.id(i));
  return ids;
}

}  // namespace

TEST(HfmRigidData, Version18HasNoNameAndFlipsV) {
  HFM_GEN_BYTES b;
  b.s32(4).u16(3).u16(1).byte(1).byte(0);
  add_vertex_block(b, 3);
  b.u16(0).u16(1).u16(2).s32(0);  // triangle, then the index before the uv
  b.floats({0.25f, 0.25f, 0.5f, 1.0f, 1.0f, 0.0f});
  uint32_t consumed = 0;
  HFM_RIGID_DATA r = hfm_read_payload<HFM_RIGID_DATA>(b.data, 1.8f, &consumed);
  EXPECT_EQ(consumed, b.data.size());
  EXPECT_STREQ(r.name(), "");
  EXPECT_EQ(r.object_index(), 4);
  EXPECT_EQ(r.material_index(), 0);
  ASSERT_EQ(r.vertex_count(), 3u);
  EXPECT_FLOAT_EQ(r.vertex(0)->uv[1], 0.75f);
  EXPECT_FLOAT_EQ(r.vertex(1)->uv[1], 0.0f);
  EXPECT_FLOAT_EQ(r.vertex(2)->uv[1], 1.0f);
  EXPECT_FLOAT_EQ(r.vertex(2)->position[2], 6.0f);
  EXPECT_EQ(r.group_ids().count(), 0u);
}

// One row per layout boundary: the bytes before the counts and after the
// triangles, and what lands where.
TEST(HfmRigidData, VersionBoundariesPlaceEveryField) {
  struct CASE {
    float version;
    bool has_uv;
    const char* expected_name;
    int32_t expected_material;
    std::vector<uint32_t> expected_ids;
  };
  const CASE cases[] = {
      {2.00f, false, "box", -1, {}},      // 1024 name bytes, no mask yet
      {2.10f, true, "box", 2, {}},        // index before the uv
      {2.11f, false, "box", -1, {0, 2}},  // mask byte 0x05
      {2.13f, false, "box", -1, {0, 2}},  // sized name
      {2.20f, false, "box", -1, {0, 2}},  // no index without uv
      {2.20f, true, "box", 2, {0, 2}},
      {2.22f, false, "box", 2, {0, 2}},   // index always
      {2.24f, false, "box", 2, {0, 2}},   // transform
      {3.01f, false, "box", 2, {0, 2}},   // secondary name
      {3.03f, false, "box", 2, {0, 2}},   // text
      {3.17f, true, "box", 2, {7, 0}},    // id list (256 is 0)
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.version);
    const float v = c.version;
    HFM_GEN_BYTES b;
    if (v >= 2.13f)
      b.u32(3).raw("box");
    else
      b.fixed("box", 1024);
    if (v >= 3.03f) b.sized_name("note");
    if (v >= 3.01f) b.u32(3).raw("alt");
    b.s32(1);
    if (v >= 2.24f) b.floats({0, 0, 0, 1, 5, 6, 7});
    b.u16(2).u16(1).byte(c.has_uv).byte(0);
    add_vertex_block(b, 2);
    b.u16(0).u16(1).u16(1);
    if (v >= 2.22f || c.has_uv) b.s32(2);
    if (c.has_uv) b.floats({0.5f, 0.5f, 0.25f, 0.75f});
    if (v >= 3.17f)
      b.s32(3).u32(7).u32(256).u32(0);
    else if (v >= 2.11f)
      b.byte(0x05);
    uint32_t consumed = 0;
    HFM_RIGID_DATA r = hfm_read_payload<HFM_RIGID_DATA>(b.data, v, &consumed);
    EXPECT_EQ(consumed, b.data.size());
    EXPECT_STREQ(r.name(), c.expected_name);
    EXPECT_STREQ(r.secondary_name(), v >= 3.01f ? "alt" : "");
    EXPECT_EQ(r.text()->length(), v >= 3.03f ? 4 : 0);
    EXPECT_EQ(r.material_index(), c.expected_material);
    EXPECT_EQ(ids_of(r.group_ids()), c.expected_ids);
    EXPECT_FLOAT_EQ(r.local_matrix()->at(3, 0), v >= 2.24f ? 5.0f : 0.0f);
    EXPECT_FLOAT_EQ(r.vertex(1)->position[1], 2.0f);
    if (c.has_uv) {
      EXPECT_FLOAT_EQ(r.vertex(1)->uv[1], 0.75f);
    }
    EXPECT_EQ(r.triangles()[0].corner[2], 1);
  }
}

TEST(HfmRigidData, EmptyTextAt303HasNoBytes) {
  HFM_GEN_BYTES b;
  b.u32(1).raw("a").u32(0).u32(0).s32(9).floats({0, 0, 0, 1, 0, 0, 0}).u16(0).u16(0).byte(0).byte(0).s32(-1).byte(0);
  uint32_t consumed = 0;
  HFM_RIGID_DATA r = hfm_read_payload<HFM_RIGID_DATA>(b.data, 3.03f, &consumed);
  EXPECT_EQ(consumed, b.data.size());
  EXPECT_EQ(r.object_index(), 9);
  EXPECT_EQ(r.text()->length(), 0);
}

TEST(HfmRigidData, ColoursHaveThreeBytesBefore302AndFourFrom) {
  for (float v : {3.00f, 3.02f}) {
    HFM_GEN_BYTES b;
    b.u32(0);  // name
    if (v >= 3.01f) b.u32(0);  // secondary name
    b.s32(0).floats({0, 0, 0, 1, 0, 0, 0}).u16(1).u16(0).byte(0).byte(1);
    add_vertex_block(b, 1);
    b.s32(-1).byte(10).byte(20).byte(30);
    if (v >= 3.02f) b.byte(40);
    b.byte(0);
    uint32_t consumed = 0;
    HFM_RIGID_DATA r = hfm_read_payload<HFM_RIGID_DATA>(b.data, v, &consumed);
    EXPECT_EQ(consumed, b.data.size());
    const uint8_t* colour = r.vertex(0)->colour;
    EXPECT_EQ(colour[2], 10);  // red
    EXPECT_EQ(colour[1], 20);
    EXPECT_EQ(colour[0], 30);
    EXPECT_EQ(colour[3], v >= 3.02f ? 40 : 255);
    EXPECT_TRUE(r.has_vertex_colours());
  }
}

TEST(HfmRigidData, WriteGivesNewestLayoutAndReadsBackTheSameRecord) {
  HFM_RIGID_DATA r;
  std::strcpy(r.name(), "shield");
  std::strcpy(r.secondary_name(), "second");
  *r.text() = UNISTRING("exported");
  r.set_object_index(2);
  matrix_from_quaternion(*r.local_matrix(), HFM_QUATERNION{0.0f, 0.70710677f, 0.0f, 0.70710677f});
  set_translation(*r.local_matrix(), 1, 2, 3);
  r.set_material_index(0);
  r.set_has_vertex_colours(true);
  for (int i = 0; i < 3; ++i) {
    HFM_RIGID_VERTEX v;
    v.position[0] = float(i);
    v.normal[2] = float(i);
    v.uv[0] = 0.5f * float(i);
    v.colour[0] = uint8_t(i);
    v.colour[3] = 7;
    r.vertex_list().push_back(v);
  }
  r.triangle_list().push_back(HFM_TRIANGLE{{0, 2, 1}});
  r.group_ids().set(3, true);
  r.group_ids().set(200, true);
  std::vector<uint8_t> bytes;
  HFM_RIGID_DATA back = hfm_round_trip(r, &bytes);
  // name 4+6, text 4+9, second 4+6, index 4, transform 28, counts 6,
  // 3 x 24 vertex floats, triangle 6, index 4, uv 24, colours 12, ids 4+8.
  EXPECT_EQ(bytes.size(), 10u + 13 + 10 + 4 + 28 + 6 + 72 + 6 + 4 + 24 + 12 + 12);
  EXPECT_STREQ(back.name(), "shield");
  EXPECT_STREQ(back.secondary_name(), "second");
  EXPECT_TRUE(back.text()->equals(UNISTRING("exported")));
  EXPECT_EQ(back.object_index(), 2);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.local_matrix()->m[i], r.local_matrix()->m[i], 1e-6f) << i;
  ASSERT_EQ(back.vertex_count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(back.vertex(i), r.vertex(i), sizeof(HFM_RIGID_VERTEX)), 0) << i;
  }
  EXPECT_EQ(back.triangles()[0].corner[1], 2);
  EXPECT_EQ(back.material_index(), 0);
  EXPECT_EQ(ids_of(back.group_ids()), (std::vector<uint32_t>{3, 200}));

  // Without a material the texture coordinates are not written.
  r.set_material_index(-1);
  HFM_RIGID_DATA untextured = hfm_round_trip(r);
  EXPECT_EQ(untextured.material_index(), -1);
  EXPECT_FLOAT_EQ(untextured.vertex(2)->uv[0], 0.0f);
  EXPECT_EQ(untextured.vertex(2)->colour[3], 7);
}

TEST(HfmRigidData, LinkBindsTheObjectAndReportsAnIndexBeyondTheGroups) {
  HFM_ANIM_DATA animation{UNISTRING()};
  animation.objects.emplace();
  animation.objects.emplace();
  animation.objects[1].matrix.m[12] = 4.0f;
  animation.objects[1].parent_matrix = &animation.objects[0].matrix;
  animation.objects[0].matrix.m[13] = 9.0f;
  HFM_MATERIAL_GROUP groups[2];
  groups[1].single_sided = 0;

  struct CASE {
    int32_t object_index;
    int32_t material_index;
    bool reported;
    bool resolved;
  };
  const CASE cases[] = {{1, 1, false, true}, {1, 2, true, false}, {-1, -1, false, false},
                        {5, -3, false, false}, {0, 0, false, true}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.material_index);
    HFM_RIGID_DATA r;
    std::strcpy(r.name(), "hull");
    r.set_object_index(c.object_index);
    r.set_material_index(c.material_index);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(r.link(animation, groups, 2));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("Material index on rigid:\n\nhull\n\nis greater than number of materials") !=
                  std::string::npos,
              c.reported);
    EXPECT_EQ(r.material() != nullptr, c.resolved);
    const bool bound = c.object_index == 1;
    EXPECT_FLOAT_EQ(r.object_matrix().m[12], bound ? 4.0f : 0.0f);
    EXPECT_FLOAT_EQ(r.object_offset_matrix().m[13], bound ? 9.0f : 0.0f);
  }
  HFM_RIGID_DATA two_sided;
  two_sided.set_material_index(1);
  two_sided.link(animation, groups, 2);
  EXPECT_FALSE(two_sided.is_one_sided());
}

TEST(HfmRigidData, DamagedInputIsBoundedOrRepaired) {
  // A name longer than its field, a corner beyond the vertices, and a file
  // that ends inside the colours.
  HFM_GEN_BYTES b;
  b.u32(1500).raw(std::string(1500, 'n'));
  b.u32(0).u32(0).s32(0).floats({0, 0, 0, 1, 0, 0, 0}).u16(2).u16(2).byte(0).byte(1);
  add_vertex_block(b, 2);
  b.u16(0).u16(1).u16(7).u16(1).u16(0).u16(1).s32(-1).byte(1).byte(2).byte(3).byte(4).byte(5);
  testing::internal::CaptureStderr();
  HFM_RIGID_DATA r = hfm_read_payload<HFM_RIGID_DATA>(b.data, 3.17f);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::strlen(r.name()), 1023u);
  EXPECT_FLOAT_EQ(r.vertex(1)->position[0], 1.0f);  // read on after the long name
  EXPECT_EQ(r.triangles()[0].corner[2], 0);
  EXPECT_EQ(said.find("rigid record"), said.rfind("rigid record"));  // one line
  EXPECT_NE(said.find("payload.bin"), std::string::npos);
  EXPECT_EQ(r.vertex(1)->colour[2], 5);
  EXPECT_EQ(r.vertex(1)->colour[1], 255);
  EXPECT_EQ(r.vertex(1)->colour[0], 255);
  EXPECT_EQ(r.group_ids().count(), 0u);
}

TEST(HfmRigidData, GroupSetAddsOnceAndRemovesInOrder) {
  HFM_GROUP_SET set;
  for (uint8_t id : {4, 1, 4, 9}) set.set(id, true);
  set.set(1, false);
  EXPECT_EQ(ids_of(set), (std::vector<uint32_t>{4, 9}));
  for (uint8_t id = 10; id < 17; ++id) set.set(id, true);
  EXPECT_EQ(set.capacity(), 16u);
}
