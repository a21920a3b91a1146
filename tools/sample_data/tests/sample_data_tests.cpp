#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "tools/hfm_gen/hfm_gen_description.h"
#include "tools/image_gen/image_gen.h"
#include "tools/map_painter/map_painter.h"
#include "tools/pack/make_pack_command.h"
#include "tools/sample_data/sample_writers.h"
#include "tools/sprite_sheet/sprite_sheet_writer.h"
#include "tools/strings/string_table_writer.h"

// The committed sample pack must be exactly what its sources and the writer make.
TEST(SampleData, PackMatchesItsSources) {
  const std::string source = VALDREC_SOURCE_DIR;
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string out = folder.file("patch_0.pak");
  const std::string root = source + "/tools/sample_data/pack_sample";
  const std::string data = root + "/data";
  const char* argv[] = {"make_pack", "-v1", "-align", "16", "-root", root.c_str(), out.c_str(), data.c_str()};
  FILE* sink = std::fopen("/dev/null", "w");
  ASSERT_EQ(make_pack_run(8, argv, sink, sink), 0);
  std::fclose(sink);
  const std::string made = read_test_file(out);
  const std::string committed = read_test_file(source + "/data/packs/patch_0.pak");
  EXPECT_FALSE(made.empty());
  EXPECT_EQ(made, committed) << "run tools/sample_data/make_sample_data to regenerate data/packs/patch_0.pak";
}

// Every generated file of the sample (string tables, pictures) must be what
// its source and its writer make.
TEST(SampleData, GeneratedFilesMatchTheirSources) {
  const std::string source = VALDREC_SOURCE_DIR;
  uint32_t count = 0;
  const SAMPLE_FILE* files = sample_files(&count);
  for (uint32_t i = 0; i < count; ++i) {
    SCOPED_TRACE(files[i].path);
    std::string made, error;
    ASSERT_TRUE(sample_file_bytes(files[i], source, made, error)) << error;
    EXPECT_EQ(made, read_test_file(source + "/" + files[i].path))
        << "run tools/sample_data/make_sample_data to regenerate " << files[i].path;
  }
}

TEST(SampleData, StringTableWriterTakesUtf8Only) {
  struct CASE {
    std::string text;
    bool good;
    uint32_t offset;
    std::string units;
  };
  const CASE cases[] = {
      {"A\xC2\xAC", true, 0, std::string("\xFF\xFE" "A\0\xAC\0", 6)},
      {"\xF0\x9F\x98\x80", true, 0, std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)},
      {"ab\xC0\x80", false, 2, ""},      // overlong
      {"\xED\xA0\x80", false, 0, ""},    // a surrogate
      {"x\xE2\x82", false, 1, ""},       // cut short
      {"\x80", false, 0, ""},            // stray continuation byte
      {"\xC3(", false, 1, ""},           // bad continuation byte
  };
  for (const CASE& test : cases) {
    std::string out;
    uint32_t offset = 99;
    EXPECT_EQ(make_string_table(test.text, out, offset), test.good) << test.text;
    if (test.good) {
      EXPECT_EQ(out, test.units);
    } else {
      EXPECT_EQ(offset, test.offset) << test.text;
    }
  }
}

TEST(SampleData, FlatPictureIsA24BitTga) {
  const std::string tga = make_tga(2, 1, 1, 2, 3);
  ASSERT_EQ(tga.size(), 18u + 6u);
  EXPECT_EQ(tga[2], 2);
  EXPECT_EQ(tga[12], 2);
  EXPECT_EQ(tga[14], 1);
  EXPECT_EQ(tga[16], 24);
  EXPECT_EQ(tga.substr(18), std::string("\x01\x02\x03\x01\x02\x03"));
}

// The committed sprite sheet must be exactly what its description makes.
TEST(SampleData, SpriteSheetMatchesItsSource) {
  const std::string source = VALDREC_SOURCE_DIR;
  std::vector<uint8_t> made;
  std::string error;
  ASSERT_TRUE(sprite_sheet_from_text(read_test_file(source + "/tools/sample_data/leaves_sheet.txt"), &made, &error))
      << error;
  const std::string committed = read_test_file(source + "/data/textures/leaves.rsd");
  EXPECT_EQ(std::string(made.begin(), made.end()), committed)
      << "run tools/sample_data/make_sample_data to regenerate data/textures/leaves.rsd";
}

// The falling leaves' texture named by the sample's sprite sheet: a 64 x 64
// 32-bit TGA from our generator, clear around the leaves.
TEST(SampleData, LeavesTextureMatchesItsGenerator) {
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string out = folder.file("leaves.tga");
  const char* argv[] = {"image_gen", "leaves", out.c_str()};
  ASSERT_EQ(image_gen_run(3, argv), 0);
  const std::string made = read_test_file(out);
  ASSERT_EQ(made.size(), 18u + 64u * 64u * 4u);
  EXPECT_EQ(made[16], 32);
  const PICTURE leaves = image_gen_leaves(64);
  EXPECT_EQ(leaves.pixels[0].alpha, 0);            // a corner is clear
  EXPECT_EQ(leaves.pixels[16 * 64 + 16].alpha, 255);  // the middle of the first leaf is not
  const std::string committed = read_test_file(std::string(VALDREC_SOURCE_DIR) + "/data/textures/leaves.tga");
  EXPECT_TRUE(made == committed) << "run tools/sample_data/make_sample_data to regenerate data/textures/leaves.tga";
}

// The start-up's splash picture is our own generator's, byte for byte: a
// 1024 x 768 24-bit bottom-up TGA with nothing but header and pixels.
TEST(SampleData, SplashMatchesItsGenerator) {
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string out = folder.file("splash.tga");
  const char* argv[] = {"image_gen", "splash", out.c_str()};
  ASSERT_EQ(image_gen_run(3, argv), 0);
  const std::string made = read_test_file(out);
  ASSERT_EQ(made.size(), 18u + 1024u * 768u * 3u);
  EXPECT_EQ(made[2], 2);
  EXPECT_EQ(made[16], 24);
  EXPECT_EQ(made[17], 0);
  const std::string committed = read_test_file(std::string(VALDREC_SOURCE_DIR) + "/data/menu/splash.tga");
  EXPECT_TRUE(made == committed) << "run tools/sample_data/make_sample_data to regenerate data/menu/splash.tga";
}

// The sample models are the model tool's output from their descriptions,
// byte for byte, and the figure's texture is the leaves picture.
TEST(SampleData, ModelsMatchTheirDescriptions) {
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string source = VALDREC_SOURCE_DIR;
  for (const std::string name : {"sample_figure", "sample_scene"}) {
    std::string error;
    ASSERT_TRUE(hfm_gen_build(source + "/tools/sample_data/models/" + name + ".txt", folder.file(name + ".hfm"), error))
        << error;
    EXPECT_TRUE(read_test_file(folder.file(name + ".hfm")) == read_test_file(source + "/data/models/" + name + ".hfm"))
        << "run tools/sample_data/make_sample_data to regenerate data/models/" << name << ".hfm";
  }
  const std::string out = folder.file("figure.tga");
  const char* argv[] = {"image_gen", "leaves", out.c_str()};
  ASSERT_EQ(image_gen_run(3, argv), 0);
  EXPECT_TRUE(read_test_file(out) == read_test_file(source + "/data/models/sample_figure.tga"));
}

// The base campaign map's parameter file, images and height file are the
// map painter's output from their source, byte for byte.
TEST(SampleData, BaseMapMatchesItsSource) {
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string source = VALDREC_SOURCE_DIR;
  const std::string map_source = source + "/tools/sample_data/map_base/map_base.txt";
  const std::string out = folder.file("base");
  const char* argv[] = {"make_map", map_source.c_str(), out.c_str()};
  ASSERT_EQ(make_map_run(3, argv), 0);
  for (const char* name : {"descr_terrain.txt", "map_heights.hgt", "map_heights.tga", "map_roughness.tga",
                           "map_climates.tga", "map_ground_types.tga", "map_features.tga", "map_trade_routes.tga",
                           "map_regions.tga"}) {
    SCOPED_TRACE(name);
    const std::string made = read_test_file(out + "/" + name);
    EXPECT_FALSE(made.empty());
    EXPECT_TRUE(made == read_test_file(source + "/data/world/maps/base/" + name))
        << "run tools/sample_data/make_sample_data to regenerate data/world/maps/base/" << name;
  }
}
