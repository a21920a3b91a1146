#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "hfm/loader/hfm_file.h"
#include "hfm/loader/tests/hfm_test_support.h"
#include "platform/sys/tests/test_folder.h"
#include "tools/hfm_gen/hfm_gen_model.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/display/display_image.h"

namespace {

class HfmFileLoad : public HfmBoxes {
 protected:
  bool load(HFM_FILE& file, const std::vector<uint8_t>& bytes, const char* name = "data/models/test.hfm") {
    MEMORY_STREAM stream(bytes.data(), bytes.size());
    return file.load_stream(stream, name, false);
  }
  static std::vector<uint8_t> bytes_of(const HFM_GEN_MODEL& model) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(hfm_gen_model_bytes(model, bytes));
    return bytes;
  }
  static std::string anim_name(const HFM_FILE& file) { return sys_utf16_to_utf8(file.animation.name.chars()); }
};

HFM_GEN_ANIMATION one_node(float x) {
  HFM_GEN_ANIMATION animation;
  animation.key_times = {0.0f};
  HFM_GEN_NODE node;
  node.name = "node";
  node.positions = {{x, 0, 0}};
  animation.nodes = {node};
  return animation;
}

HFM_GEN_LIGHT point_light(float range) {
  HFM_GEN_LIGHT light;
  light.keys.resize(1);
  light.keys[0].range = range;
  light.keys[0].diffuse_on = 1;
  return light;
}

// Every kind the tool writes, at one version (geometry only at the newest).
HFM_GEN_MODEL every_kind(float version) {
  HFM_GEN_MODEL model;
  model.version = version;
  model.scene.start_time = 1.0f;
  model.scene.end_time = 4.0f;
  model.scene.tracks[0] = {{5, 10, 20, 30}};
  HFM_GEN_ANIMATION animation = one_node(2.0f);
  animation.nodes[0].text = "node text";
  model.animations = {animation};
  HFM_GEN_MATERIAL_GROUP group;
  std::string tga = image_gen_tga_bytes(image_gen_test_card(2, 2, 1), TGA_FIXTURE{});
  group.frames = {{"skin.tga", 0.0f, std::vector<uint8_t>(tga.begin(), tga.end())}};
  model.material_groups = {group, HFM_GEN_MATERIAL_GROUP{}};
  HFM_GEN_CAMERA camera;
  camera.name = "cam";
  camera.text = "camera text";
  HFM_GEN_CAMERA_KEY key;
  key.position = {0, 10, 0};
  key.target = {0, 0, 0};
  key.distance = 7.0f;
  camera.keys = {key};
  model.cameras = {camera};
  HFM_GEN_LIGHT spot = point_light(9.0f);
  spot.type = 1;
  HFM_GEN_LIGHT sun = point_light(0.0f);
  sun.type = 2;
  model.lights = {point_light(3.0f), spot, sun};
  HFM_GEN_CURVE curve;
  curve.name = "path";
  curve.points = {{0, 0, 0}, {2, 0, 0}};
  curve.degrees = {1};
  model.curves = {curve};
  model.info_text = "made by the tests";
  if (version == HFM_LOADER_VERSION) {
    HFM_RIGID_DATA box = hfm_gen_box("shield", {0, 0, 0}, {1, 2, 1}, 0);
    box.set_material_index(0);
    model.rigid_records = {box};
  }
  return model;
}

TEST_F(HfmFileLoad, EveryVersionLoadsEveryKindWhereItsLayoutPutsIt) {
  const float versions[] = {1.8f,  2.00f, 2.10f, 2.13f, 2.15f, 2.16f, 2.20f, 2.21f, 2.22f,
                            2.24f, 3.00f, 3.02f, 3.03f, 3.04f, 3.045f, 3.05f, 3.06f, 3.07f,
                            3.09f, 3.10f, 3.13f, 3.17f, 3.18f, 3.22f, 3.23f};
  for (float v : versions) {
    SCOPED_TRACE(v);
    HFM_FILE file;
    ASSERT_TRUE(load(file, bytes_of(every_kind(v))));
    EXPECT_EQ(file.version, v);
    EXPECT_EQ(file.scene.duration, 3.0f);
    EXPECT_EQ(file.scene.first_colour_track.key_count, 1u);
    EXPECT_EQ(file.scene.first_colour_track.current_colour[0], 30) << "stored last byte first";
    EXPECT_EQ(file.scene.first_colour_track.current_colour[2], 10);
    EXPECT_EQ(anim_name(file), "test.hfm[0]");
    ASSERT_EQ(file.animation.objects.count(), 1u);
    EXPECT_STREQ(file.animation.objects[0].name, v >= 2.13f ? "node" : "");
    EXPECT_EQ(file.animation.objects[0].text.length() > 0, v >= 3.13f);
    EXPECT_EQ(file.animation.objects[0].matrix.at(3, 0), 2.0f);
    ASSERT_EQ(file.material_groups.count(), 2u);
    EXPECT_STREQ(file.material_groups[0].materials[0].name, v >= 2.16f ? "skin.tga" : "TGA stored in HFM file.");
    EXPECT_NE(file.material_groups[0].materials[0].image, nullptr);
    ASSERT_EQ(file.cameras.count(), 1u);
    EXPECT_STREQ(file.cameras[0].name, v >= 3.07f ? "cam" : "");
    EXPECT_EQ(file.cameras[0].text.length() > 0, v >= 3.06f);
    EXPECT_EQ(file.cameras[0].target_distance, v >= 3.23f ? 7.0f : 1.0f);
    HFM_MATRIX look;
    matrix_from_quaternion(look, file.cameras[0].rotation);
    EXPECT_NEAR(look.at(2, 1), v >= 3.0f && v < 3.18f ? -1.0f : 0.0f, 1e-5f) << "target points look down";
    ASSERT_EQ(file.lights.count(), 3u);
    EXPECT_EQ(file.lights[0].light.range, 3.0f);
    EXPECT_EQ(file.lights[1].light.range, 9.0f);
    EXPECT_EQ(file.lights[2].type, 2);
    ASSERT_EQ(file.model_data.curves.count(), 1u);
    EXPECT_EQ(file.model_data.curves[0].point_at(0.5f).x, 1.0f);
    EXPECT_EQ(sys_utf16_to_utf8(file.info_text.chars()), "made by the tests");
    if (v == HFM_LOADER_VERSION) {
      ASSERT_EQ(file.model_data.rigid_records.count(), 1u);
      const HFM_RIGID_DATA& shield = file.model_data.rigid_records[0];
      EXPECT_EQ(shield.material(), &file.material_groups[0]) << "linked after the load";
      EXPECT_EQ(shield.object_matrix().at(3, 0), 2.0f);
      EXPECT_EQ(shield.vertex_count(), 8u);
    }
  }
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(HfmFileLoad, VersionLimitAndTheFileItself) {
  HFM_FILE file;
  HFM_GEN_MODEL model;
  model.version = 3.23f;
  EXPECT_TRUE(load(file, bytes_of(model)));
  model.version = 3.2301f;
  EXPECT_FALSE(load(file, bytes_of(model), "x.hfm"));
  EXPECT_EQ(file.version, 3.2301f);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0],
            "Error: Hfm version in file 'x.hfm' is greater than the loader version.  Please update your hfm_loader libs.");

  TEST_FOLDER folder;
  folder.write("empty.hfm", {});
  model.version = 2.5f;
  folder.write("small.hfm", bytes_of(model));
  win_recorded_message_boxes_clear();
  HFM_FILE disk;
  EXPECT_FALSE(disk.load(folder.file("none.hfm").c_str(), false));
  EXPECT_FALSE(disk.load(folder.file("empty.hfm").c_str(), false));
  EXPECT_EQ(disk.version, -1.0f) << "nothing was read";
  EXPECT_TRUE(disk.load(folder.file("small.hfm").c_str(), false));
  EXPECT_EQ(disk.version, 2.5f);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"Error: Filename doesn't exist : " + folder.file("none.hfm"),
                                                    "Error: Hfm file is empty"}));
}

TEST_F(HfmFileLoad, ChunksAccumulateOrReplaceAndAnimationsAreNamedByTheirIndex) {
  HFM_GEN_MODEL model;
  model.animations = {one_node(1.0f), one_node(5.0f)};
  model.lights = {point_light(1), point_light(2), point_light(3)};
  std::vector<uint8_t> bytes = bytes_of(model);
  // A second lights chunk of 2, and a material chunk of count 0 and one of -4.
  HFM_GEN_BYTES more;
  hfm_gen_begin_chunk(more, 3.23f, HFM_GEN_CHUNK_LIGHTS);
  more.s32(2);
  hfm_gen_write_light(more, point_light(4));
  hfm_gen_write_light(more, point_light(5));
  for (int32_t count : {0, -4}) {
    hfm_gen_begin_chunk(more, 3.23f, HFM_GEN_CHUNK_MATERIAL_GROUPS);
    more.s32(count);
  }
  bytes.insert(bytes.end(), more.data.begin(), more.data.end());
  HFM_FILE file;
  ASSERT_TRUE(load(file, bytes, "data/models/tree.hfm"));
  EXPECT_EQ(anim_name(file), "tree.hfm[1]");
  EXPECT_EQ(file.animation.objects[0].matrix.at(3, 0), 5.0f) << "the last animation chunk remains";
  ASSERT_EQ(file.lights.count(), 5u);
  EXPECT_EQ(file.lights.capacity(), 8u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(file.lights[i].light.range, static_cast<float>(i + 1));
  EXPECT_EQ(file.material_groups.count(), 0u);

  HFM_GEN_MODEL first;
  first.animations = {one_node(0.0f)};
  ASSERT_TRUE(load(file, bytes_of(first), "C:\\art/x\\tree.hfm"));
  EXPECT_EQ(anim_name(file), "tree.hfm[0]");
  EXPECT_EQ(file.lights.count(), 0u) << "a load empties the file first";
}

TEST_F(HfmFileLoad, OldFilesHaveNoChunkWordsAndTrailingBytesEndTheFile) {
  HFM_GEN_MODEL model;
  model.version = 2.10f;
  model.animations = {one_node(3.0f)};
  std::vector<uint8_t> bytes = bytes_of(model);
  EXPECT_EQ(bytes[4 + 16], 0) << "the first chunk starts with its type right after the scene";
  bytes.push_back(0x0B);  // an incomplete type word at the very end
  bytes.push_back(0x00);
  HFM_FILE file;
  EXPECT_TRUE(load(file, bytes));
  EXPECT_EQ(file.animation.objects[0].matrix.at(3, 0), 3.0f);
  EXPECT_TRUE(box_texts().empty());

  HFM_GEN_MODEL bare;
  bare.version = 2.10f;
  EXPECT_TRUE(load(file, bytes_of(bare)));
  EXPECT_EQ(file.scene.first_colour_track.current_colour[0], 192) << "no keys keep the first colour";
  EXPECT_EQ(file.scene.first_colour_track.current_colour[1], 64);
}

TEST_F(HfmFileLoad, AWrongSceneTypeAsksAndReadsOnFromTheSamePlace) {
  HFM_GEN_MODEL model;
  model.scene.type = 7;
  model.scene.end_time = 9.0f;
  HFM_FILE file;
  EXPECT_TRUE(load(file, bytes_of(model)));
  EXPECT_EQ(file.scene.end_time, 9.0f);
  ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
  EXPECT_EQ(win_recorded_message_boxes()[0].text, "Scene data chunk not found - See Tools Department");
  EXPECT_EQ(win_recorded_message_boxes()[0].buttons, WIN_BOX_ABORT_RETRY_IGNORE);
}

TEST_F(HfmFileLoad, DamagedFilesAreRefusedWithTheirTextsOrReadWithinTheirBytes) {
  HFM_GEN_MODEL base;
  base.animations = {one_node(1.0f)};
  const std::vector<uint8_t> good = bytes_of(base);
  auto with = [&](const std::function<void(HFM_GEN_BYTES&)>& tail) {
    HFM_GEN_BYTES bytes;
    bytes.data = good;
    tail(bytes);
    return bytes.data;
  };
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
    std::vector<std::string> boxes;
    uint32_t objects = 1;  // animation objects after the load
  };
  const CASE cases[] = {
      {"type 4 mid-file", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 4); b.u32(0); }), false,
       {"Error in reading scene file"}},
      {"type 9 mid-file", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 9); b.u32(0); }), false,
       {"Error in reading scene file"}},
      {"light without keys", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 7); b.s32(1); b.s32(0); b.s32(0); }),
       false, {"Error reading light data"}},
      {"unknown light type",
       with([](HFM_GEN_BYTES& b) {
         hfm_gen_begin_chunk(b, 3.23f, 7);
         b.s32(1);
         HFM_GEN_LIGHT odd = point_light(1);
         odd.type = 9;
         hfm_gen_write_light(b, odd);
       }),
       true, {"Unknown light type"}},
      {"cut inside a chunk", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 0); b.u16(3); b.s32(-1); }), true, {}, 3},
      {"billions of groups", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 5); b.s32(0x7FFFFFFF); b.s32(0); }),
       true, {}},
      {"billions of lights", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 7); b.s32(0x7FFFFFFF); b.s32(0); b.s32(0x7FFFFFFF); }),
       true, {}},
      {"billions of rigid records", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 1); b.u32(0xFFFFFFFF); }), true, {}},
      {"billions of curves and points",
       with([](HFM_GEN_BYTES& b) {
         hfm_gen_begin_chunk(b, 3.23f, 11);
         b.u32(0xFFFFFFFF);
         b.u32(0xFFFFFFFF);  // name length
       }),
       true, {}},
      {"camera of billions of keys", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 6); b.u32(4); b.zero_text("cam"); b.f32(1); b.f32(2); b.u32(0xFFFFFFFF); b.f32(0); }),
       true, {}},
      {"text longer than the file", with([](HFM_GEN_BYTES& b) { hfm_gen_begin_chunk(b, 3.23f, 13); b.u32(0xFFFFFFF0); b.zero_text("ab"); }),
       true, {}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    win_recorded_message_boxes_clear();
    HFM_FILE file;
    EXPECT_EQ(load(file, c.bytes), c.loads);
    EXPECT_EQ(box_texts(), c.boxes);
    EXPECT_EQ(file.animation.objects.count(), c.objects) << "what was read before stays";
  }
}

TEST_F(HfmFileLoad, ModelDataListsAreReplacedPerChunkAndCopiedDeeply) {
  HFM_GEN_MODEL model;
  model.animations = {one_node(1.0f)};
  for (int i = 0; i < 9; ++i) model.rigid_records.push_back(hfm_gen_box("box", {0, 0, 0}, {1, 1, 1}, 0));
  HFM_GEN_CURVE curve;
  curve.points = {{0, 0, 0}, {1, 1, 1}};
  curve.degrees = {1};
  model.curves = {curve, curve};
  std::vector<uint8_t> bytes = bytes_of(model);
  // A second curves chunk of one curve, and an empty rigid chunk with translucent count 3 in a copy.
  HFM_GEN_BYTES more;
  hfm_gen_begin_chunk(more, 3.23f, HFM_GEN_CHUNK_CURVES);
  more.u32(1);
  curve.points = {{4, 4, 4}};
  curve.degrees = {0};
  hfm_gen_write_curve(more, curve);
  bytes.insert(bytes.end(), more.data.begin(), more.data.end());

  HFM_FILE file;
  ASSERT_TRUE(load(file, bytes));
  EXPECT_EQ(file.model_data.rigid_records.count(), 9u);
  EXPECT_EQ(file.model_data.rigid_records.capacity(), 9u) << "a chunk's records grow to the exact size";
  ASSERT_EQ(file.model_data.curves.count(), 1u);
  EXPECT_EQ(file.model_data.curves[0].point_at(0.5f).x, 4.0f);

  HFM_MODEL_DATA copy;
  copy.assign(file.model_data);
  file.clear();
  EXPECT_EQ(file.model_data.rigid_records.count(), 0u);
  ASSERT_EQ(copy.rigid_records.count(), 9u);
  EXPECT_EQ(copy.rigid_records[8].vertex_count(), 8u);
  EXPECT_EQ(copy.curves[0].point_at(0.0f).y, 4.0f);
  copy.assign(copy);
  EXPECT_EQ(copy.rigid_records.count(), 9u);

  HFM_GEN_BYTES empty_rigid;
  empty_rigid.u32(0);
  empty_rigid.u16(0);
  empty_rigid.u32(3);
  MEMORY_STREAM stream(empty_rigid.data.data(), empty_rigid.data.size());
  EXPECT_TRUE(copy.read_rigid(stream, 3.23f));
  EXPECT_EQ(copy.rigid_records.count(), 0u);
  EXPECT_EQ(copy.rigid_translucent_count, 3u);
  HFM_GEN_BYTES old_rigid;
  old_rigid.u32(0);
  old_rigid.u32(5);
  MEMORY_STREAM old_stream(old_rigid.data.data(), old_rigid.data.size());
  EXPECT_TRUE(copy.read_rigid(old_stream, 2.20f));
  EXPECT_EQ(copy.rigid_translucent_count, 5u) << "no selection-set count before 2.21";
}

}  // namespace
