// The animated mesh: its key block by version, morphing between keys, the
// key offset, copying vertices with keys, clearing, round trip and a key
// count larger than the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "hfm/loader/hfm_anim_mesh_data.h"
#include "hfm/loader/tests/hfm_test_bytes.h"

namespace {

// A 2.10 payload: 1024-byte name, object index, n vertices, k keys without
// offsets; vertex i at key j is at (i, j, 0) with normal (0, 1, 0).
HFM_GEN_BYTES old_mesh(uint32_t n, uint32_t k) {
  HFM_GEN_BYTES b;
  b.fixed("blob", 1024).s32(3).u16(n).u16(1).byte(0).byte(0).u32(k);
  for (uint32_t j = 0; j < k; ++j) b.f32(float(j));
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < k; ++j) b.floats({float(i), float(j), 0});
  for (uint32_t i = 0; i < n; ++i)
    for (uint32_t j = 0; j < k; ++j) b.floats({0, 1, 0});
  b.u16(0).u16(1).u16(2);  // the triangle; no index without uv, no group mask before 2.11
  return b;
}

HFM_ANIM_MESH_VERTEX keyed(std::vector<float> positions, std::vector<float> normals) {
  HFM_ANIM_MESH_VERTEX v;
  v.key_count = static_cast<uint32_t>(positions.size() / 3);
  v.key_positions = positions;
  v.key_normals = normals;
  return v;
}

}  // namespace

TEST(HfmAnimMeshData, Version210KeyBlockHasNoOffsets) {
  const HFM_GEN_BYTES b = old_mesh(10, 4);
  EXPECT_EQ(b.data.size(), 1024u + 4 + 6 + 4 + 16 + 480 + 480 + 6);
  HFM_PAYLOAD_FILE payload;
  ASSERT_TRUE(payload.open(b.data));
  HFM_ANIM_MESH_DATA mesh;
  mesh.read(payload.file, 2.10f);
  EXPECT_EQ(payload.file.position(), b.data.size());
  EXPECT_STREQ(mesh.name(), "blob");
  EXPECT_EQ(mesh.object_index(), 3);
  EXPECT_EQ(mesh.key_count, 4u);
  EXPECT_EQ(mesh.key_offsets(), std::vector<float>(12, 0.0f));
  ASSERT_EQ(mesh.vertex_count(), 10u);
  EXPECT_FLOAT_EQ(mesh.mesh_vertex(9).key_positions[3 * 2 + 1], 2.0f);
  EXPECT_FLOAT_EQ(mesh.mesh_vertex(9).key_normals[3 * 3 + 1], 1.0f);
  EXPECT_EQ(mesh.vertex(0)->normal[1], 0.0f);  // nothing applied yet

  mesh.step_time(1.5f);
  mesh.apply_key();
  EXPECT_FLOAT_EQ(mesh.vertex(4)->position[1], 1.5f);
  EXPECT_FLOAT_EQ(mesh.vertex(4)->position[0], 4.0f);
}

TEST(HfmAnimMeshData, ApplyKeyInterpolatesOnlyBetweenTwoKeys) {
  HFM_ANIM_MESH_DATA mesh;
  mesh.set_keys({0.0f, 1.0f}, {0, 0, 0, 2, 4, 6});
  mesh.vertex_list().push_back(keyed({0, 0, 0, 10, 0, 0}, {1, 0, 0, 0, 1, 0}));
  mesh.vertex_list().push_back(keyed({1, 1, 1, 1, 1, 1}, {0, 0, 1, 0, 0, -1}));
  struct CASE {
    uint32_t key;
    float fraction;
    float x;
  };
  for (CASE c : {CASE{0, 0.00005f, 0.0f}, CASE{0, 0.5f, 5.0f}, CASE{1, 0.5f, 10.0f}}) {
    mesh.current_key = c.key;
    mesh.fraction = c.fraction;
    mesh.apply_key();
    EXPECT_FLOAT_EQ(mesh.vertex(0)->position[0], c.x) << c.fraction;
  }
  mesh.current_key = 0;
  mesh.fraction = 0.5f;
  mesh.apply_key();
  const float* n = mesh.vertex(0)->normal;
  EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-6f);
  // Opposite normals blend to zero length, which stays zero.
  EXPECT_EQ(mesh.vertex(1)->normal[2], 0.0f);
  EXPECT_FALSE(std::isnan(mesh.vertex(1)->normal[0]));

  float offset[3];
  mesh.current_key_offset(offset);
  EXPECT_FLOAT_EQ(offset[1], 2.0f);
  // A key beyond the track is reported and answers the last key.
  mesh.current_key = 5;
  testing::internal::CaptureStderr();
  mesh.current_key_offset(offset);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("HFM_ANIM_MESH key is out of range!!"), std::string::npos);
  EXPECT_FLOAT_EQ(offset[2], 6.0f);

  HFM_ANIM_MESH_DATA empty;
  testing::internal::CaptureStderr();
  empty.current_key_offset(offset);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(offset[0], 0.0f);
}

TEST(HfmAnimMeshData, VertexAssignmentIntoFewerKeysReportsAndReallocates) {
  HFM_ANIM_MESH_VERTEX small = keyed({1, 1, 1}, {0, 1, 0});
  const HFM_ANIM_MESH_VERTEX big = keyed({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 0, 0, 1, 0, 0, 1, 0});
  testing::internal::CaptureStderr();
  small = big;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Too many verts in m2"), std::string::npos);
  EXPECT_EQ(small.key_count, 3u);
  EXPECT_FLOAT_EQ(small.key_positions[8], 9.0f);
}

TEST(HfmAnimMeshData, ClearThenAdvanceChangesNothing) {
  HFM_ANIM_MESH_DATA mesh;
  mesh.set_keys({0.0f, 1.0f}, {});
  mesh.vertex_list().push_back(keyed({0, 0, 0, 1, 1, 1}, {0, 1, 0, 0, 1, 0}));
  mesh.clear();
  EXPECT_EQ(mesh.advance(0.5f), 0.0f);
  mesh.reset();
  EXPECT_EQ(mesh.vertex_count(), 0u);
  EXPECT_EQ(mesh.key_count, 0u);
}

TEST(HfmAnimMeshData, RoundTripAndCopyKeepTheKeys) {
  HFM_ANIM_MESH_DATA mesh;
  std::strcpy(mesh.name(), "flag");
  mesh.set_object_index(1);
  mesh.set_material_index(0);
  mesh.set_keys({0.0f, 0.5f, 2.0f}, {1, 0, 0, 2, 0, 0, 3, 0, 0});
  for (int i = 0; i < 3; ++i) {
    HFM_ANIM_MESH_VERTEX v = keyed({float(i), 0, 0, float(i), 1, 0, float(i), 2, 0}, std::vector<float>(9, 0.5f));
    v.uv[1] = 0.25f * float(i);
    mesh.vertex_list().push_back(v);
  }
  mesh.triangle_list().push_back(HFM_TRIANGLE{{0, 1, 2}});
  const HFM_ANIM_MESH_DATA back = hfm_round_trip(mesh);
  EXPECT_STREQ(back.name(), "flag");
  EXPECT_EQ(back.object_index(), 1);
  ASSERT_EQ(back.key_count, 3u);
  EXPECT_FLOAT_EQ(back.key_times[1], 0.5f);
  EXPECT_EQ(back.key_offsets(), mesh.key_offsets());
  ASSERT_EQ(back.vertex_count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.mesh_vertex(i).key_positions, mesh.mesh_vertex(i).key_positions);
    EXPECT_EQ(back.mesh_vertex(i).key_normals, mesh.mesh_vertex(i).key_normals);
    EXPECT_FLOAT_EQ(back.vertex(i)->uv[1], 0.25f * float(i));
  }

  HFM_ANIM_MESH_DATA* source = new HFM_ANIM_MESH_DATA(mesh);
  source->current_key = 1;
  HFM_ANIM_MESH_DATA copy(*source);
  delete source;
  EXPECT_EQ(copy.current_key, 0u);
  copy.advance(1.0f);
  EXPECT_FLOAT_EQ(copy.vertex(2)->position[1], 1.0f + 0.5f / 1.5f);
}

TEST(HfmAnimMeshData, KeyCountIsCutToWhatTheFileHolds) {
  HFM_GEN_BYTES b;
  b.u32(0).u32(0).s32(-1).floats({0, 0, 0, 1, 0, 0, 0}).u16(2).u16(0).byte(0).byte(0).u32(0x7FFFFFFF);
  b.floats({0, 1, 2});  // three key times, then the file ends
  HFM_PAYLOAD_FILE payload;
  ASSERT_TRUE(payload.open(b.data));
  HFM_ANIM_MESH_DATA mesh;
  mesh.read(payload.file, 3.23f);
  EXPECT_EQ(mesh.key_count, 1u);  // one key of 4 + 12 + 48 bytes begins before the end
  EXPECT_FLOAT_EQ(mesh.key_times[0], 0.0f);
  EXPECT_EQ(mesh.mesh_vertex(1).key_positions.size(), 3u);
}
