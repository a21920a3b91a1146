#include <gtest/gtest.h>

#include <cmath>

#include "hfm/loader/hfm_camera_data.h"
#include "hfm/loader/tests/hfm_test_support.h"

namespace {

using HfmCamera = HfmBoxes;

HFM_GEN_CAMERA two_key_camera() {
  HFM_GEN_CAMERA camera;
  camera.name = "cam";
  camera.near_distance = 0.5f;
  camera.far_distance = 900.0f;
  camera.text = "camera text";
  HFM_GEN_CAMERA_KEY first;
  first.time = 0.0f;
  first.fov = 0.5f;
  first.position = {0, 10, 0};
  first.target = {0, 0, 0};
  first.distance = 3.0f;
  HFM_GEN_CAMERA_KEY second = first;
  second.time = 1.0f;
  second.fov = 1.0f;
  second.position = {2, 10, 0};
  second.rotation = hfm_test_axis_turn('y', 1.0f);
  second.target = {2, 0, 0};
  second.distance = 5.0f;
  camera.keys = {first, second};
  return camera;
}

void read_camera(HFM_CAMERA_DATA& camera, float version, const HFM_GEN_CAMERA& description) {
  HFM_GEN_BYTES bytes;
  hfm_gen_write_camera(bytes, version, description);
  MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
  EXPECT_TRUE(camera.read(stream, version));
  EXPECT_EQ(stream.bytes_left(), 0u) << version;
}

TEST_F(HfmCamera, KeyLayoutsOfEveryVersion) {
  struct CASE {
    float version;
    bool name, text, target_points, distance;
  };
  const CASE cases[] = {{2.99f, false, false, false, false}, {3.0f, false, false, true, false},
                        {3.06f, false, true, true, false},   {3.07f, true, true, true, false},
                        {3.17f, true, true, true, false},    {3.18f, true, true, false, false},
                        {3.22f, true, true, false, false},   {3.23f, true, true, false, true}};
  for (const CASE& c : cases) {
    HFM_CAMERA_DATA camera;
    read_camera(camera, c.version, two_key_camera());
    ASSERT_EQ(camera.key_count, 2u) << c.version;
    EXPECT_STREQ(camera.name, c.name ? "cam" : "") << c.version;
    EXPECT_EQ(camera.text.length() > 0, c.text) << c.version;
    EXPECT_EQ(camera.far_distance, 900.0f);
    EXPECT_EQ(camera.version, c.version);
    EXPECT_EQ(camera.target_distance, c.distance ? 3.0f : 1.0f) << c.version;
    EXPECT_EQ(camera.distance_keys[2], camera.distance_keys[1]) << "the extra entry repeats the last key";
    if (c.target_points) {
      // Looking straight down from (0, 10, 0): x is the first axis, the
      // direction (0, -1, 0) the third row.
      HFM_MATRIX m;
      matrix_from_quaternion(m, camera.rotation);
      EXPECT_NEAR(m.at(0, 0), 1.0f, 1e-5f) << c.version;
      EXPECT_NEAR(m.at(2, 1), -1.0f, 1e-5f) << c.version;
    } else {
      EXPECT_FLOAT_EQ(camera.rotation_keys[1].y, hfm_test_axis_turn('y', 1.0f).y) << c.version;
    }
  }
}

TEST_F(HfmCamera, KeysBlendAndTheLastKeyStands) {
  HFM_CAMERA_DATA camera;
  read_camera(camera, 3.23f, two_key_camera());
  camera.fraction = 0.5f;
  camera.apply_key();
  EXPECT_FLOAT_EQ(camera.fov, 0.75f);
  EXPECT_FLOAT_EQ(camera.position.x, 1.0f);
  EXPECT_FLOAT_EQ(camera.target_distance, 4.0f);
  camera.current_key = 1;
  camera.apply_key();
  EXPECT_FLOAT_EQ(camera.fov, 1.0f) << "the last key with a fraction is the last key";
  camera.current_key = 5;
  camera.fraction = 0.0f;
  camera.apply_key();
  EXPECT_FLOAT_EQ(camera.position.x, 2.0f) << "after the range message the last key";
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0], "Camera Key is out of range!!");

  HFM_CAMERA_DATA copy(camera);
  camera.clear();
  EXPECT_EQ(copy.key_count, 2u);
  EXPECT_FLOAT_EQ(copy.position_keys[1].x, 2.0f);

  HFM_CAMERA_DATA no_keys;
  HFM_GEN_CAMERA empty;
  read_camera(no_keys, 3.23f, empty);
  EXPECT_EQ(no_keys.position.z, -3.75f);
  EXPECT_EQ(no_keys.rotation.w, 1.0f);
  EXPECT_FLOAT_EQ(no_keys.fov, 0.78539816f);
}

TEST_F(HfmCamera, LightKeysTakeTheirTypesBytesAndFlags) {
  struct CASE {
    int32_t type;
    size_t key_bytes;
  };
  for (const CASE& c : {CASE{2, 31}, CASE{0, 55}, CASE{1, 67}}) {
    HFM_GEN_LIGHT description;
    description.type = c.type;
    HFM_LIGHT_KEY key;
    key.colour[0] = 0.5f;
    key.colour[1] = 0.25f;
    key.range = 40.0f;
    key.position = {1, 2, 3};
    key.direction = {0, -1, 0};
    key.diffuse_on = 1;
    key.specular_on = 0;
    key.ambient_on = 0;
    HFM_LIGHT_KEY second = key;
    second.range = 80.0f;
    second.diffuse_on = 0;
    description.keys = {key, second};
    HFM_GEN_BYTES bytes;
    hfm_gen_write_light(bytes, description);
    EXPECT_EQ(bytes.data.size(), 8 + 2 * c.key_bytes);
    MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
    HFM_LIGHT_DATA light;
    ASSERT_TRUE(light.read(stream));
    EXPECT_EQ(stream.bytes_left(), 0u);
    ASSERT_EQ(light.keys.count(), 2u);
    EXPECT_FLOAT_EQ(light.light.diffuse.r, 0.5f);
    EXPECT_EQ(light.light.specular.r, 0.0f);
    EXPECT_EQ(light.light.ambient.g, 0.0f);
    if (c.type != 2) {
      EXPECT_FLOAT_EQ(light.light.position.z, 3.0f);
      light.fraction = 0.5f;
      light.apply();
      EXPECT_FLOAT_EQ(light.light.range, 60.0f);
      EXPECT_FLOAT_EQ(light.light.diffuse.r, 0.5f) << "the flags of the current key";
    }
    if (c.type != 0) {
      EXPECT_FLOAT_EQ(light.light.direction.y, -1.0f);
    }
  }
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(HfmCamera, LightsWithoutKeysFailAndUnknownTypesAreReported) {
  HFM_GEN_BYTES none;
  none.s32(0);
  none.s32(0);
  MEMORY_STREAM stream(none.data.data(), none.data.size());
  HFM_LIGHT_DATA light;
  EXPECT_FALSE(light.read(stream));
  HFM_GEN_LIGHT odd;
  odd.type = 5;
  odd.keys.resize(1);
  HFM_GEN_BYTES bytes;
  hfm_gen_write_light(bytes, odd);
  MEMORY_STREAM odd_stream(bytes.data.data(), bytes.data.size());
  HFM_LIGHT_DATA unknown;
  EXPECT_TRUE(unknown.read(odd_stream));
  EXPECT_EQ(odd_stream.bytes_left(), 0u);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Error reading light data", "Unknown light type"}));
}

}  // namespace
