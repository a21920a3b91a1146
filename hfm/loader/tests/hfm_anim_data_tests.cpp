#include <gtest/gtest.h>

#include <cmath>

#include "hfm/loader/hfm_anim_data.h"
#include "hfm/loader/tests/hfm_test_support.h"

namespace {

using HfmAnim = HfmBoxes;

constexpr float HALF_PI = 1.5707963f;

void expect_row(const HFM_MATRIX& m, int row, float x, float y, float z) {
  EXPECT_NEAR(m.at(row, 0), x, 1e-5f) << "row " << row;
  EXPECT_NEAR(m.at(row, 1), y, 1e-5f) << "row " << row;
  EXPECT_NEAR(m.at(row, 2), z, 1e-5f) << "row " << row;
}

// Two keys; a root turning a quarter about z and moving along x, a child
// offset by (1, 0, 0) under it, and a keyless node offset by (0, 0, 2).
HFM_GEN_ANIMATION two_key_chain() {
  HFM_GEN_ANIMATION animation;
  animation.key_times = {0.0f, 1.0f};
  HFM_GEN_NODE root;
  root.name = "root";
  root.rotations = {HFM_QUATERNION{}, hfm_test_axis_turn('z', HALF_PI)};
  root.positions = {{0, 0, 0}, {4, 0, 0}};
  root.flags[0] = 7;
  root.text = "root text";
  HFM_GEN_NODE child;
  child.name = "child";
  child.parent = 0;
  child.offset = {1, 0, 0};
  HFM_GEN_NODE still;
  still.name = "still";
  still.parent = 2;  // names itself: a root
  still.offset = {0, 0, 2};
  animation.nodes = {root, child, still};
  return animation;
}

HFM_ANIM_DATA& read_into(HFM_ANIM_DATA& anim, const HFM_GEN_BYTES& bytes, float version) {
  MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
  EXPECT_TRUE(anim.read(stream, version, UNISTRING("test.hfm[0]")));
  EXPECT_EQ(stream.bytes_left(), 0u) << "the chunk reader consumes exactly its bytes";
  return anim;
}

TEST_F(HfmAnim, EvaluationFollowsKeysSlerpAndTheParentChain) {
  HFM_GEN_BYTES bytes;
  hfm_gen_write_animation(bytes, 3.23f, two_key_chain());
  HFM_ANIM_DATA anim{UNISTRING()};
  read_into(anim, bytes, 3.23f);
  ASSERT_EQ(anim.objects.count(), 3u);
  EXPECT_STREQ(anim.objects[0].name, "root");
  EXPECT_EQ(anim.objects[0].flags[0], 7);
  EXPECT_EQ(sys_utf16_to_utf8(anim.objects[0].text.chars()), "root text");
  EXPECT_EQ(anim.objects[1].parent_matrix, &anim.objects[0].matrix);
  EXPECT_EQ(anim.objects[2].parent_matrix, nullptr);

  // Key 0: identity everywhere, the child at its offset, the still node at its own.
  expect_row(anim.objects[1].matrix, 3, 1, 0, 0);
  expect_row(anim.objects[2].matrix, 3, 0, 0, 2);

  // Halfway: an eighth turn about z, the root at (2, 0, 0); the child's
  // offset turned by the eighth and carried by the root.
  anim.fraction = 0.5f;
  anim.apply_key();
  const float c = std::cos(HALF_PI / 2), s = std::sin(HALF_PI / 2);
  expect_row(anim.objects[0].matrix, 0, c, s, 0);
  expect_row(anim.objects[0].matrix, 1, -s, c, 0);
  expect_row(anim.objects[0].matrix, 3, 2, 0, 0);
  expect_row(anim.objects[1].matrix, 3, 2 + c, s, 0);
  expect_row(anim.objects[1].previous_matrix, 3, 1, 0, 0);

  // A fraction at or below 0.0001 takes the key as it is.
  anim.fraction = 0.00005f;
  anim.evaluate();
  expect_row(anim.objects[0].matrix, 0, 1, 0, 0);
  expect_row(anim.objects[0].matrix, 3, 0, 0, 0);

  // The last key: a quarter turn, x maps onto y.
  anim.current_key = 1;
  anim.evaluate();
  expect_row(anim.objects[0].matrix, 0, 0, 1, 0);
  expect_row(anim.objects[1].matrix, 3, 4, 1, 0);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(HfmAnim, OppositeQuaternionsTakeTheShorterArcAsALinearBlend) {
  const HFM_QUATERNION q0 = hfm_test_axis_turn('y', 0.3f);
  const HFM_QUATERNION q1 = {-q0.x, -q0.y, -q0.z, -q0.w};
  HFM_QUATERNION q = hfm_quaternion_blend(q0, q1, 0.5f);
  EXPECT_FLOAT_EQ(q.y, q0.y);
  EXPECT_FLOAT_EQ(q.w, q0.w);
  // Near each other: plain per-component blend, not normalised.
  const HFM_QUATERNION near = hfm_test_axis_turn('y', 0.31f);
  q = hfm_quaternion_blend(q0, near, 0.5f);
  EXPECT_FLOAT_EQ(q.y, (q0.y + near.y) / 2);
  EXPECT_FLOAT_EQ(q.w, (q0.w + near.w) / 2);
}

TEST_F(HfmAnim, KeyOutOfRangeIsReportedAndEveryTrackUsesItsLastKey) {
  HFM_GEN_BYTES bytes;
  hfm_gen_write_animation(bytes, 3.23f, two_key_chain());
  HFM_ANIM_DATA anim{UNISTRING()};
  read_into(anim, bytes, 3.23f);
  anim.current_key = 2;
  anim.evaluate();
  expect_row(anim.objects[0].matrix, 3, 4, 0, 0);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "HFM_ANIM key is out of range!!");

  HFM_ANIM_DATA empty{UNISTRING()};
  empty.evaluate();
  EXPECT_EQ(box_texts().size(), 1u) << "key 0 of no keys is not out of range";
}

TEST_F(HfmAnim, LayoutsOfEveryVersionReadAlike) {
  struct CASE {
    float version;
    bool names;
    bool flags;
    bool text;
  };
  const CASE cases[] = {{2.10f, false, false, false}, {2.11f, false, true, false}, {2.13f, true, true, false},
                        {2.16f, true, true, false},   {3.04f, true, true, false},  {3.045f, true, true, false},
                        {3.13f, true, true, true},    {3.23f, true, true, true}};
  for (const CASE& c : cases) {
    HFM_GEN_BYTES bytes;
    hfm_gen_write_animation(bytes, c.version, two_key_chain());
    HFM_ANIM_DATA anim{UNISTRING()};
    read_into(anim, bytes, c.version);
    ASSERT_EQ(anim.objects.count(), 3u) << c.version;
    EXPECT_STREQ(anim.objects[1].name, c.names ? "child" : "") << c.version;
    EXPECT_EQ(anim.objects[0].flags[0], c.flags ? 7 : 0) << c.version;
    EXPECT_EQ(anim.objects[0].text.length() > 0, c.text) << c.version;
    EXPECT_EQ(anim.key_count, 2u);
    expect_row(anim.objects[2].matrix, 3, 0, 0, 2);
  }
  // 300 objects need the 16-bit count of 3.045.
  HFM_GEN_ANIMATION many;
  many.nodes.resize(300);
  HFM_GEN_BYTES bytes;
  hfm_gen_write_animation(bytes, 3.045f, many);
  HFM_ANIM_DATA anim{UNISTRING()};
  read_into(anim, bytes, 3.045f);
  EXPECT_EQ(anim.objects.count(), 300u);
}

TEST_F(HfmAnim, AssignedCopySurvivesItsSource) {
  HFM_GEN_BYTES bytes;
  hfm_gen_write_animation(bytes, 3.23f, two_key_chain());
  HFM_ANIM_DATA copy{UNISTRING()};
  {
    HFM_ANIM_DATA source{UNISTRING()};
    read_into(source, bytes, 3.23f);
    source.fraction = 0.5f;
    copy.assign(source);
  }
  EXPECT_EQ(sys_utf16_to_utf8(copy.name.chars()), "test.hfm[0]");
  ASSERT_EQ(copy.objects.count(), 3u);
  EXPECT_EQ(copy.objects[1].parent_matrix, &copy.objects[0].matrix);
  EXPECT_EQ(copy.fraction, 0.5f);
  copy.current_key = 1;
  copy.fraction = 0.0f;
  copy.evaluate();
  expect_row(copy.objects[1].matrix, 3, 4, 1, 0);
  copy.assign(copy);
  EXPECT_EQ(copy.objects.count(), 3u);
}

TEST_F(HfmAnim, TruncatedChunksAreCutToWhatTheFileHolds) {
  // Counts claiming billions of keys: memory stays with the file's size and
  // every object's slice lies inside the arrays that were read.
  HFM_GEN_BYTES bytes;
  bytes.u16(2);
  bytes.s32(-1);
  bytes.s32(0);
  bytes.u32(1);  // key count
  bytes.f32(0.0f);
  for (int node = 0; node < 2; ++node) {
    bytes.sized_name(node ? "b" : "a");
    bytes.u32(0x80000000u);  // rotation keys
    bytes.u32(0x80000000u);  // position keys
    bytes.u32(0);
    bytes.u32(0);
    bytes.u32(0);
    bytes.u32(0);
  }
  bytes.quaternion(hfm_test_axis_turn('x', HALF_PI));
  bytes.f32(0.5f);  // half a quaternion
  HFM_ANIM_DATA anim{UNISTRING()};
  MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
  EXPECT_TRUE(anim.read(stream, 3.23f, UNISTRING()));
  EXPECT_EQ(anim.key_count, 1u);
  EXPECT_EQ(anim.objects[0].rotation_key_count, 2u);
  EXPECT_EQ(anim.objects[1].rotation_key_count, 0u);
  EXPECT_EQ(anim.objects[0].position_key_count + anim.objects[1].position_key_count, 0u);
  EXPECT_FLOAT_EQ(anim.rotation_keys[1].x, 0.5f);
  EXPECT_FLOAT_EQ(anim.rotation_keys[1].w, 1.0f) << "missing components keep their defaults";

  // A key count past the end takes the bytes that are there as key times.
  HFM_GEN_BYTES keys;
  keys.u16(0);
  keys.u32(0xFFFFFFF0u);
  keys.f32(1.0f);
  keys.f32(2.0f);
  MEMORY_STREAM key_stream(keys.data.data(), keys.data.size());
  EXPECT_TRUE(anim.read(key_stream, 3.23f, UNISTRING()));
  EXPECT_EQ(anim.key_count, 2u);
  EXPECT_EQ(anim.key_times[1], 2.0f);
}

}  // namespace
