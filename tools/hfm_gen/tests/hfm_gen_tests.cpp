#include <gtest/gtest.h>

#include <string>

#include "fuzz/fuzz_memory_stream.h"
#include "hfm/loader/hfm_file.h"
#include "platform/win/win_events.h"
#include "tools/hfm_gen/hfm_gen_description.h"

namespace {

TEST(HfmGen, DescriptionsBecomeFilesTheLoaderReadsBack) {
  const std::string text =
      "version 3.23\n"
      "keys 0 1\n"
      "node root -1 0 0 0   # a comment\n"
      "node arm 0 1 0 0\n"
      "position 0 0 0 0\n"
      "position 0 2 0 0\n"
      "material skin.tga\n"
      "box crate 0 0 0 0 0 1 1 1\n"
      "flexi body 0 1 0 0.5 0 1 4\n"
      "weighted limb 0 1 0 0.2 0 1 3\n"
      "morph sack 1 0 0.5 0 1 5 1 2\n"
      "bezier tile 0 -1 0 0 0 2 0.1 2\n"
      "camera eye 1 100\n"
      "camera_key 0 0.7 0 1 -5 0 0 0 1 5\n"
      "light spot 1 1 1 20 0 5 0 0 -1 0\n"
      "curve path 1 / 0 0 0 1 0 0\n"
      "piece stone 0 -1 0 0 0 1\n"
      "info hello there\n";
  HFM_GEN_MODEL model;
  std::string error;
  ASSERT_TRUE(hfm_gen_parse(text, ".", model, error)) << error;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(hfm_gen_model_bytes(model, bytes));
  win_use_recording_backend(true);
  MEMORY_STREAM stream(bytes.data(), bytes.size());
  HFM_FILE file;
  ASSERT_TRUE(file.load_stream(stream, "gen.hfm", false));
  win_use_recording_backend(false);
  EXPECT_EQ(file.animation.objects.count(), 2u);
  EXPECT_EQ(file.animation.key_count, 2u);
  EXPECT_EQ(file.material_groups.count(), 1u);
  EXPECT_EQ(file.model_data.rigid_records.count(), 1u);
  EXPECT_EQ(file.model_data.flexi_records.count(), 1u);
  EXPECT_EQ(file.model_data.weighted_records.count(), 1u);
  EXPECT_EQ(file.model_data.anim_mesh_records.count(), 1u);
  EXPECT_EQ(file.model_data.bezier_records.count(), 1u);
  EXPECT_EQ(file.model_data.curves.count(), 1u);
  EXPECT_EQ(file.model_data.pieces.count(), 1u);
  EXPECT_EQ(file.cameras.count(), 1u);
  EXPECT_EQ(file.lights.count(), 1u);
  EXPECT_EQ(file.lights[0].type, 1);
  EXPECT_EQ(file.model_data.flexi_records[0].flexi_vertex(4).object_index, 1) << "the upper ring follows the arm";
  EXPECT_EQ(file.model_data.weighted_records[0].weighted_vertex(3).second_object, 1);
}

TEST(HfmGen, BadStatementsNameTheirLineAndGeometryNeedsTheNewestVersion) {
  HFM_GEN_MODEL model;
  std::string error;
  EXPECT_FALSE(hfm_gen_parse("keys 0\nnode a -1 0 0\n", ".", model, error));
  EXPECT_EQ(error, "line 2: cannot read \"node a -1 0 0\"");
  HFM_GEN_MODEL unknown;
  EXPECT_FALSE(hfm_gen_parse("\nteapot 1\n", ".", unknown, error));
  EXPECT_EQ(error, "line 2: cannot read \"teapot 1\"");
  HFM_GEN_MODEL old;
  ASSERT_TRUE(hfm_gen_parse("version 3.1\nbox b 0 -1 0 0 0 1 1 1\n", ".", old, error));
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(hfm_gen_model_bytes(old, bytes));
}

}  // namespace
