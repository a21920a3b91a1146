#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "hfm/loader/hfm_material_group.h"
#include "hfm/loader/tests/hfm_test_support.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/display/display_image.h"

namespace {

class HfmMaterial : public HfmBoxes {
 protected:
  void SetUp() override {
    HfmBoxes::SetUp();
    folder = std::filesystem::temp_directory_path() / ("hfm_material_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "models");
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    HfmBoxes::TearDown();
  }
  static std::vector<uint8_t> tga(uint32_t width, uint32_t height) {
    std::string bytes = image_gen_tga_bytes(image_gen_test_card(width, height, 5), TGA_FIXTURE{});
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  bool read(HFM_MATERIAL_GROUP& group, const HFM_GEN_MATERIAL_GROUP& description, float version,
            const std::string& model_name, bool load_textures) {
    HFM_GEN_BYTES bytes;
    hfm_gen_write_material_group(bytes, version, description);
    MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
    bool result = group.read(stream, model_name.c_str(), load_textures, version);
    EXPECT_EQ(stream.bytes_left(), 0u) << "the group reader consumes exactly its bytes";
    return result;
  }
  std::filesystem::path folder;
};

TEST_F(HfmMaterial, TexturesComeFromBesideTheModelOrFromTheFile) {
  const std::vector<uint8_t> picture = tga(4, 2);
  std::ofstream((folder / "models" / "bark.tga").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));

  HFM_GEN_MATERIAL_GROUP description;
  description.frames = {{"bark.tga", 0.0f, {}}};
  description.diffuse_alpha = 0.5f;
  description.ambient[0] = 0.25f;
  description.specular[2] = 0.75f;
  description.power = 8.0f;
  description.single_sided = 0;
  HFM_MATERIAL_GROUP group;
  const std::string model = (folder / "models" / "tree.hfm").string();
  ASSERT_TRUE(read(group, description, 3.23f, model, true));
  ASSERT_EQ(group.materials.count(), 1u);
  EXPECT_STREQ(group.materials[0].name, "bark.tga");
  ASSERT_NE(group.materials[0].image, nullptr);
  EXPECT_EQ(group.materials[0].image->get_width(), 4u);
  EXPECT_FLOAT_EQ(group.lighting_material.diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(group.lighting_material.diffuse.r, 1.0f);
  EXPECT_FLOAT_EQ(group.lighting_material.ambient.r, 0.25f);
  EXPECT_FLOAT_EQ(group.lighting_material.specular.b, 0.75f);
  EXPECT_FLOAT_EQ(group.lighting_material.power, 8.0f);
  EXPECT_EQ(group.single_sided, 0);

  // Without load_textures nothing is opened, and no message.
  HFM_MATERIAL_GROUP names_only;
  read(names_only, description, 3.23f, model, false);
  EXPECT_EQ(names_only.materials[0].image, nullptr);
  EXPECT_STREQ(names_only.materials[0].name, "bark.tga");

  // Stored in the file: named from 2.16, the fixed name before.
  HFM_GEN_MATERIAL_GROUP stored;
  stored.frames = {{"inside.tga", 0.0f, tga(2, 3)}};
  for (float version : {2.15f, 2.16f}) {
    HFM_MATERIAL_GROUP inside;
    read(inside, stored, version, model, false);
    EXPECT_STREQ(inside.materials[0].name, version < 2.16f ? "TGA stored in HFM file." : "inside.tga");
    ASSERT_NE(inside.materials[0].image, nullptr);
    EXPECT_EQ(inside.materials[0].image->get_height(), 3u);
    EXPECT_EQ(inside.stored_flag, 1);
  }

  // A deep copy keeps its own image.
  HFM_MATERIAL_GROUP copy;
  copy.assign(group);
  ASSERT_NE(copy.materials[0].image, nullptr);
  EXPECT_NE(copy.materials[0].image, group.materials[0].image);
  group.clear();
  EXPECT_EQ(copy.materials[0].image->get_width(), 4u);
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(HfmMaterial, MissingTexturesAreReportedWithTheFolderOfTheLastBackslash) {
  HFM_GEN_MATERIAL_GROUP description;
  description.frames = {{"bark.tga", 0.0f, {}}};
  const std::string cases[][2] = {{"data\\models/tree.hfm", "data\\bark.tga"},
                                  {"data/models/tree.hfm", "data/models/bark.tga"},
                                  {"tree.hfm", "bark.tga"}};
  for (const auto& c : cases) {
    win_recorded_message_boxes_clear();
    HFM_MATERIAL_GROUP group;
    EXPECT_TRUE(read(group, description, 3.23f, c[0], true));
    EXPECT_EQ(group.materials[0].image, nullptr);
    ASSERT_EQ(box_texts().size(), 1u);
    EXPECT_EQ(box_texts()[0], "Error reading texture:\n\n" + c[1] + "\n\nfrom model:\n\n" + c[0]);
  }
}

TEST_F(HfmMaterial, FrameCountsWithoutFramesStillCarryTheColours) {
  for (int32_t count : {0, -3}) {
    HFM_GEN_BYTES bytes;
    bytes.s32(count);
    bytes.f32(0.25f);
    for (int i = 0; i < 12; ++i) bytes.f32(static_cast<float>(i));
    bytes.f32(4.0f);
    bytes.byte(0);
    MEMORY_STREAM stream(bytes.data.data(), bytes.data.size());
    HFM_MATERIAL_GROUP group;
    EXPECT_TRUE(group.read(stream, "m.hfm", false, 3.23f));
    EXPECT_EQ(stream.bytes_left(), 0u);
    EXPECT_EQ(group.materials.count(), 0u);
    EXPECT_FLOAT_EQ(group.lighting_material.specular.b, 11.0f);
    EXPECT_EQ(group.single_sided, 0);
    EXPECT_EQ(group.advance_animation(0.5f), 0.5f);
  }
  // A name longer than its field is cut at 255 characters and read to its zero.
  HFM_GEN_MATERIAL_GROUP long_name;
  long_name.frames = {{std::string(300, 'n'), 0.0f, {}}};
  HFM_MATERIAL_GROUP group;
  read(group, long_name, 3.23f, "m.hfm", false);
  EXPECT_EQ(std::string(group.materials[0].name), std::string(255, 'n'));
}

TEST_F(HfmMaterial, FrameAnimationLoopsBouncesOrPlaysOnce) {
  struct CASE {
    uint32_t mode;
    float step;
    uint32_t frame;
    float time;
  };
  const CASE cases[] = {
      {0, 0.5f, 0, 0.5f}, {0, 1.5f, 1, 1.5f}, {0, 2.5f, 0, 0.5f}, {0, -0.5f, 1, 1.5f},
      {2, 3.0f, 2, 3.0f}, {2, -1.0f, 0, -1.0f}, {2, 1.5f, 1, 1.5f},
      {1, 2.5f, 1, 1.5f},  // bounced off the end, running back
  };
  for (const CASE& c : cases) {
    HFM_MATERIAL_GROUP group;
    for (float t : {0.0f, 1.0f, 2.0f}) group.materials.emplace().frame_time = t;
    group.animation_mode = c.mode;
    EXPECT_EQ(group.advance_animation(c.step), 0.0f);
    EXPECT_EQ(group.current_frame, c.frame) << c.mode << " " << c.step;
    EXPECT_FLOAT_EQ(group.time, c.time) << c.mode << " " << c.step;
  }
  HFM_MATERIAL_GROUP one;
  one.materials.emplace();
  EXPECT_EQ(one.advance_animation(5.0f), 0.0f);
  EXPECT_EQ(one.current_frame, 0u);

  // A cycle of no length or a huge step still ends.
  HFM_MATERIAL_GROUP flat;
  flat.materials.emplace();
  flat.materials.emplace();
  flat.advance_animation(1.0f);
  EXPECT_EQ(flat.time, 0.0f);
  HFM_MATERIAL_GROUP tiny;
  tiny.materials.emplace();
  tiny.materials.emplace().frame_time = 1e-6f;
  tiny.advance_animation(1e30f);
  EXPECT_LT(tiny.time, 1e-6f);
}

}  // namespace
