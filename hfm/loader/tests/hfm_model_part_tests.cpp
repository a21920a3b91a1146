// Model pieces and their parts: the payload by version, the transform, the
// links, deep copies and the repairs of damaged face groups.
#include <gtest/gtest.h>

#include <memory>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/hfm_model_part.h"
#include "hfm/loader/tests/hfm_test_bytes.h"

namespace {

// A face group over triangle (a, b, c) with normals, corners and colour
// indices for normal_count / corner_count / colour_count triangles.
void face_group(HFM_GEN_BYTES& b, int32_t material, std::vector<uint16_t> corners, uint32_t normal_count,
                uint32_t corner_count, uint32_t colour_count) {
  b.s32(material).u32(1).byte(9).u32(77);
  b.u32(1).u16(corners[0]).u16(corners[1]).u16(corners[2]);
  b.u32(normal_count);
  for (uint32_t i = 0; i < normal_count * 9; ++i) b.f32(0.5f);
  b.u32(corner_count);
  for (uint32_t i = 0; i < corner_count * 3; ++i) b.u32(1).u32(2).u32(3).u32(4).byte(5).u32(6).f32(0.25f).f32(0.75f);
  b.u32(colour_count);
  for (uint32_t i = 0; i < colour_count; ++i) b.u16(0).u16(1).u16(1);
}

// Node (object, mask 0x81 before 3.17 or ids 0 and 7 from it, "lid", text
// "x"), position (1, 2, 3), identity rotation, three positions, two colours.
HFM_GEN_BYTES piece_head(float version, int32_t object) {
  HFM_GEN_BYTES b;
  b.s32(object);
  if (version >= 3.17f)
    b.s32(2).u32(0).u32(7);
  else
    b.byte(0x81);
  b.u32(3).raw("lid").sized_name("x").floats({1, 2, 3, 0, 0, 0, 1});
  b.u32(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
  b.u32(2).byte(1).byte(2).byte(3).byte(4).byte(5).byte(6).byte(7).byte(8);
  return b;
}

}  // namespace

TEST(HfmModelPiece, EmptyPieceReadsItsFixedBytesAfterTheNode) {
  HFM_GEN_BYTES b;
  b.s32(-1).byte(0).u32(0).u32(0).floats({1, 2, 3, 0, 0, 0, 1}).u32(0).u32(0).u32(0).u32(0);
  EXPECT_EQ(b.data.size(), 4u + 1 + 4 + 4 + 12 + 16 + 4 + 4 + 4 + 4);
  uint32_t consumed = 0;
  HFM_MODEL_PIECE piece = hfm_read_payload<HFM_MODEL_PIECE>(b.data, 3.10f, &consumed);
  EXPECT_EQ(consumed, b.data.size());
  EXPECT_TRUE(piece.positions.empty());
  EXPECT_TRUE(piece.face_groups.empty());
  HFM_MATRIX expected;
  set_translation(expected, 1, 2, 3);
  EXPECT_TRUE(piece.local_matrix == expected);
}

TEST(HfmModelPiece, PayloadPartsLandInTheirFields) {
  for (float version : {3.10f, 3.17f}) {
    SCOPED_TRACE(version);
    HFM_GEN_BYTES b = piece_head(version, 1);
    b.u32(1);
    face_group(b, 0, {0, 1, 2}, 1, 1, 1);
    b.u32(2);
    b.u32(2).raw("nt").u32(1).raw("abcdefghijkl").u32(5).u32(1).u32(6).u32(7);
    b.u32(4).raw(std::string("ab\0c", 4)).u32(0).u32(0);
    uint32_t consumed = 0;
    HFM_MODEL_PIECE piece = hfm_read_payload<HFM_MODEL_PIECE>(b.data, version, &consumed);
    EXPECT_EQ(consumed, b.data.size());
    EXPECT_EQ(piece.node.object_index, 1);
    EXPECT_TRUE(piece.node.group_ids.contains(0));
    EXPECT_TRUE(piece.node.group_ids.contains(7));
    EXPECT_EQ(piece.node.group_ids.count(), 2u);
    EXPECT_EQ(piece.node.name, "lid");
    ASSERT_EQ(piece.working_positions.size(), 3u);
    EXPECT_FLOAT_EQ(piece.working_positions[2].xyz[1], 1.0f);
    EXPECT_EQ(piece.colours[1].bytes[3], 8);
    ASSERT_EQ(piece.face_groups.size(), 1u);
    const HFM_PIECE_FACE_GROUP& group = piece.face_groups[0];
    EXPECT_EQ(group.flag, 9);
    EXPECT_EQ(group.value, 77u);
    EXPECT_EQ(group.triangles[0].corner[2], 2);
    EXPECT_EQ(group.corners.size(), 3u);
    EXPECT_FLOAT_EQ(group.corners[2].v, 0.75f);
    EXPECT_EQ(group.corners[2].byte, 5);
    EXPECT_EQ(group.positions, &piece.working_positions);
    ASSERT_EQ(piece.named_tables.size(), 2u);
    EXPECT_EQ(piece.named_tables[0].name, "nt");
    EXPECT_EQ(piece.named_tables[0].first[0].word, 5u);
    EXPECT_EQ(piece.named_tables[0].second[0].second, 7u);
    EXPECT_EQ(piece.named_tables[1].name, "ab");  // kept up to its zero
    EXPECT_EQ(piece.named_tables[1].first.capacity(), 8u);
  }
}

TEST(HfmModelPiece, LinkTakesTheObjectOrKeepsIdentity) {
  HFM_ANIM_DATA animation{UNISTRING()};
  for (int i = 0; i < 2; ++i) animation.objects.emplace().matrix.m[12] = float(i + 1);
  animation.objects[1].parent_matrix = &animation.objects[0].matrix;
  HFM_MATERIAL_GROUP groups[1];

  struct CASE {
    int32_t object;
    float x;
    float parent_x;
  };
  for (CASE c : {CASE{1, 2.0f, 1.0f}, CASE{0, 1.0f, 0.0f}, CASE{-1, 0.0f, 0.0f}, CASE{4, 0.0f, 0.0f}}) {
    HFM_GEN_BYTES b = piece_head(3.17f, c.object);
    b.u32(1);
    face_group(b, 0, {0, 1, 2}, 1, 1, 1);
    b.u32(0);
    HFM_MODEL_PIECE piece = hfm_read_payload<HFM_MODEL_PIECE>(b.data, 3.17f);
    piece.link(animation, groups, 1);
    EXPECT_FLOAT_EQ(piece.object_matrix.m[12], c.x) << c.object;
    EXPECT_FLOAT_EQ(piece.parent_matrix.m[12], c.parent_x) << c.object;
    EXPECT_EQ(piece.face_groups[0].material, &groups[0]);
  }
}

TEST(HfmModelPiece, CopyOwnsItsTablesAfterTheSourceGoes) {
  HFM_GEN_BYTES b = piece_head(3.17f, 0);
  b.u32(2);
  face_group(b, 0, {0, 1, 2}, 1, 1, 1);
  face_group(b, -1, {2, 1, 0}, 1, 1, 1);
  b.u32(0);
  auto source = std::make_unique<HFM_MODEL_PIECE>(hfm_read_payload<HFM_MODEL_PIECE>(b.data, 3.17f));
  HFM_MODEL_PIECE copy(*source);
  HFM_MODEL_PIECE assigned;
  assigned = *source;
  source.reset();
  for (const HFM_MODEL_PIECE* piece : {&copy, &assigned}) {
    for (const HFM_PIECE_FACE_GROUP& group : piece->face_groups) {
      EXPECT_EQ(group.positions, &piece->working_positions);
      EXPECT_EQ(group.colours, &piece->colours);
    }
    EXPECT_FLOAT_EQ((*piece->face_groups[1].positions)[1].xyz[0], 1.0f);
    EXPECT_EQ(piece->node.name, "lid");
  }
}

TEST(HfmModelPiece, DamagedFaceGroupsAreRepaired) {
  // Corner 9 beyond three positions, colour index beyond two colours, no
  // normals and too few corners for the one triangle.
  HFM_GEN_BYTES b = piece_head(3.17f, 0);
  b.u32(1);
  b.s32(0).u32(1).byte(9).u32(77).u32(1).u16(0).u16(9).u16(2).u32(0).u32(0).u32(1).u16(0).u16(5).u16(1);
  b.u32(0);
  testing::internal::CaptureStderr();
  HFM_MODEL_PIECE piece = hfm_read_payload<HFM_MODEL_PIECE>(b.data, 3.17f);
  const std::string said = testing::internal::GetCapturedStderr();
  const HFM_PIECE_FACE_GROUP& group = piece.face_groups[0];
  EXPECT_EQ(group.triangles[0].corner[1], 0);
  EXPECT_EQ(group.colour_indices[0].corner[1], 0);
  EXPECT_TRUE(group.normals.empty());
  EXPECT_TRUE(group.corners.empty());
  EXPECT_NE(said.find("piece 'lid': 2 face corners"), std::string::npos);

  // A face group whose file ends at its flag reads 255 there.
  HFM_GEN_BYTES cut = piece_head(3.17f, 0);
  cut.u32(1).s32(0).u32(0);
  HFM_MODEL_PIECE short_piece = hfm_read_payload<HFM_MODEL_PIECE>(cut.data, 3.17f);
  ASSERT_EQ(short_piece.face_groups.size(), 1u);
  EXPECT_EQ(short_piece.face_groups[0].flag, 255);

  HFM_TRIANGLE triangle{{4, 5, 6}};
  EXPECT_EQ(hfm_triangle_index(triangle, 2), 6);
  testing::internal::CaptureStderr();
  EXPECT_EQ(hfm_triangle_index(triangle, 3), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Index into card16 triple is too high"), std::string::npos);
}
