#include "zi_dudi/display/dds_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/texture_formats.h"

namespace {

constexpr uint32_t DXT1 = pixel_four_cc('D', 'X', 'T', '1');
constexpr uint32_t DXT3 = pixel_four_cc('D', 'X', 'T', '3');
constexpr uint32_t DXT5 = pixel_four_cc('D', 'X', 'T', '5');

class Dds : public ::testing::Test {
 protected:
  INPUT_FILE& open_bytes(const std::string& bytes) {
    folder.write_text("file.dds", bytes);
    file = std::make_unique<INPUT_FILE>();
    EXPECT_TRUE(file->open(folder.wide("file.dds").c_str(), false));
    return *file;
  }
  TEST_FOLDER folder;
  std::unique_ptr<INPUT_FILE> file;
};

// Byte size of levels first..first+count-1 of a square DXT chain of side.
uint32_t chain_bytes(uint32_t side, uint32_t block, uint32_t first, uint32_t count) {
  uint32_t total = 0;
  for (uint32_t l = first; l < first + count; ++l) {
    uint32_t s = std::max(side >> l, 1u);
    total += std::max((s + 3) / 4, 1u) * std::max((s + 3) / 4, 1u) * block;
  }
  return total;
}

TEST(DdsFormats, CodesAndFallbackRows) {
  EXPECT_EQ(dds_pixel_format(DXT1), PIXEL_FORMAT_DXT1);
  EXPECT_EQ(dds_pixel_format(pixel_four_cc('D', 'X', 'T', '4')), PIXEL_FORMAT_DXT4);
  EXPECT_EQ(dds_pixel_format(21), PIXEL_FORMAT_8888);
  EXPECT_EQ(dds_pixel_format(pixel_four_cc('A', 'T', 'I', '2')), PIXEL_FORMAT_COUNT);
  EXPECT_EQ(dds_level_bytes(COMPRESSED_PIXEL_FORMAT_DXT1, 65536, 65536), uint64_t{1} << 31);
  EXPECT_EQ(dds_level_bytes(COMPRESSED_PIXEL_FORMAT_DXT5, 65536, 65536), uint64_t{1} << 32);

  const PIXEL_FORMAT* grey = texture_format_fallback(PIXEL_FORMAT_GREY);
  const PIXEL_FORMAT grey_row[] = {PIXEL_FORMAT_GREY, PIXEL_FORMAT_555,  PIXEL_FORMAT_888,  PIXEL_FORMAT_X888,
                                   PIXEL_FORMAT_4444, PIXEL_FORMAT_8888, PIXEL_FORMAT_1555, PIXEL_FORMAT_565,
                                   PIXEL_FORMAT_COUNT};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(grey[i], grey_row[i]) << i;
  EXPECT_EQ(texture_format_fallback(PIXEL_FORMAT_DXT3)[0], PIXEL_FORMAT_DXT3);
  EXPECT_EQ(texture_format_fallback(PIXEL_FORMAT_DXT3)[1], PIXEL_FORMAT_COUNT);
  EXPECT_EQ(texture_format_fallback(PIXEL_FORMAT_COUNT)[3], PIXEL_FORMAT_4444);
  EXPECT_EQ(texture_format_fallback(PIXEL_FORMAT_COUNT)[4], PIXEL_FORMAT_COUNT);
  EXPECT_EQ(texture_format_fallback(PIXEL_FORMAT(99)), texture_format_fallback(PIXEL_FORMAT_COUNT));

  // A mode with 565 and 4444 only: 8888 falls back to 4444, 888 to 565.
  display_set_texture_format_support((1u << PIXEL_FORMAT_565) | (1u << PIXEL_FORMAT_4444));
  EXPECT_EQ(texture_format_choose(PIXEL_FORMAT_8888), PIXEL_FORMAT_4444);
  EXPECT_EQ(texture_format_choose(PIXEL_FORMAT_888), PIXEL_FORMAT_565);
  EXPECT_EQ(texture_format_choose(PIXEL_FORMAT_DXT1), PIXEL_FORMAT_COUNT);
  EXPECT_FALSE(display_is_texture_format_supported(PIXEL_FORMAT_DXT1));
  EXPECT_FALSE(display_is_texture_format_supported(PIXEL_FORMAT_COUNT));
  EXPECT_FALSE(display_is_texture_format_supported(PIXEL_FORMAT(-1)));
  EXPECT_TRUE(display_is_surface_format_supported(PIXEL_FORMAT_DXT5));
  EXPECT_FALSE(display_is_surface_format_supported(PIXEL_FORMAT_COUNT));
  display_set_texture_format_support(0);
}

// Texture and surface plans: the levels, the first level's size and where
// the stream stands afterwards.
TEST_F(Dds, TexturePlansAndStreamPositions) {
  struct CASE {
    const char* name;
    DDS_FIXTURE fixture;
    uint32_t skip;
    bool mip_mapped;
    bool loads;
    uint32_t width, levels, remaining;
    uint32_t skipped_bytes;  // data before the first loaded level
    uint32_t tail = 0;       // bytes after the written levels
  };
  auto make_file = [](uint32_t code, uint32_t side, uint32_t mips, uint32_t levels) {
    DDS_FIXTURE f;
    f.four_cc = code;
    f.width = f.height = side;
    f.mip_count = mips;
    f.levels = levels;
    return f;
  };
  DDS_FIXTURE dxt2 = make_file(pixel_four_cc('D', 'X', 'T', '2'), 64, 0, 1);
  DDS_FIXTURE size_123 = make_file(DXT1, 64, 0, 1);
  size_123.header_size = 123;
  DDS_FIXTURE cube_bit = make_file(DXT1, 64, 0, 1);
  cube_bit.extra_caps2 = 0x400;
  DDS_FIXTURE zero = make_file(DXT1, 0, 0, 0);
  DDS_FIXTURE huge = make_file(DXT5, 8192, 0, 0);
  DDS_FIXTURE wide = make_file(DXT3, 256, 9, 9);
  wide.height = 128;
  const CASE cases[] = {
      {"1024 DXT1, 11 levels, skip 2", make_file(DXT1, 1024, 11, 11), 2, true, true, 256, 7, 0,
       chain_bytes(1024, 8, 0, 2)},
      {"same without mips", make_file(DXT1, 1024, 11, 11), 2, false, true, 256, 1, 6, chain_bytes(1024, 8, 0, 2)},
      {"no mip flag: one level", make_file(DXT5, 256, 0, 1), 0, true, true, 256, 1, 0, 0},
      {"skip beyond the levels: smallest usable", make_file(DXT3, 64, 7, 7), 9, true, true, 4, 1, 0,
       chain_bytes(64, 16, 0, 4)},
      {"non-square: levels by the smaller side", wide, 0, true, true, 256, 6, 0, 0},
      {"missing levels: load the level alone", make_file(DXT1, 256, 7, 1), 3, true, true, 128, 1, 0, 32768, 100},
      {"DXT2 refused", dxt2, 0, true, false, 0, 0, 0, 0},
      {"header size 123 refused", size_123, 0, true, false, 0, 0, 0, 0},
      {"cube face bit refused", cube_bit, 0, true, false, 0, 0, 0, 0},
      {"zero side refused", zero, 0, true, false, 0, 0, 0, 0},
      {"side above the maximum refused", huge, 0, true, false, 0, 0, 0, 0},
  };
  for (const CASE& c : cases) {
    const std::string bytes = "xx" + image_gen_dds_bytes(c.fixture) + std::string(c.tail, 'T');
    INPUT_FILE& stream = open_bytes(bytes);
    ASSERT_TRUE(stream.seek(2));
    DDS_PLAN plan{};
    ASSERT_EQ(dds_plan_texture(stream, c.skip, c.mip_mapped, 4096, &plan), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_EQ(stream.position(), 2u) << c.name;
      continue;
    }
    EXPECT_EQ(plan.width, c.width) << c.name;
    EXPECT_EQ(plan.levels, c.levels) << c.name;
    EXPECT_EQ(plan.remaining, c.remaining) << c.name;
    EXPECT_EQ(plan.start, 2u) << c.name;
    EXPECT_EQ(stream.position(), 2u + 128u + c.skipped_bytes) << c.name;
    // Read the levels, then move past the rest: the stream ends after the
    // last usable (4 x 4) level, level bytes as written.
    uint32_t width = plan.width, height = plan.height;
    for (uint32_t l = 0; l < plan.levels; ++l) {
      std::vector<uint8_t> level(dds_level_bytes(plan.code, width, height));
      ASSERT_TRUE(dds_read_level(stream, plan.code, width, height, level.data())) << c.name;
      if (l + 1 < plan.levels) {
        width >>= 1;
        height >>= 1;
      }
    }
    dds_skip_remaining(stream, plan, width, height);
    if (std::string(c.name).rfind("1024", 0) == 0 || std::string(c.name) == "same without mips") {
      EXPECT_EQ(stream.position(), 2u + 128u + chain_bytes(1024, 8, 0, 9)) << c.name;
    }
  }

  // Surfaces: skip must be below the usable levels; each skipped level must
  // be larger than 4 x 4 and lie in the file.
  const std::string chain = image_gen_dds_bytes(make_file(DXT1, 64, 5, 5));  // 64 .. 4: 5 usable
  DDS_PLAN plan{};
  ASSERT_TRUE(dds_plan_surface(open_bytes(chain), 4, 4096, &plan));
  EXPECT_EQ(plan.width, 4u);
  EXPECT_EQ(file->position(), 128u + chain_bytes(64, 8, 0, 4));
  EXPECT_FALSE(dds_plan_surface(open_bytes(chain), 5, 4096, &plan));
  EXPECT_EQ(file->position(), 0u);
  EXPECT_TRUE(dds_plan_texture(open_bytes(chain), 5, true, 4096, &plan));
  EXPECT_EQ(plan.width, 4u);
  EXPECT_FALSE(dds_plan_surface(open_bytes(image_gen_dds_bytes(make_file(DXT1, 64, 5, 1))), 2, 4096, &plan));
  EXPECT_EQ(file->position(), 0u);
}

TEST_F(Dds, ShortLevelsReadAsZeroBeyondTheirEnd) {
  DDS_FIXTURE fixture;
  fixture.four_cc = DXT5;
  fixture.width = fixture.height = 8;
  fixture.mip_count = fixture.levels = 2;  // 64 bytes of 0, then 16 bytes of 1
  std::string bytes = image_gen_dds_bytes(fixture);
  bytes.resize(bytes.size() - 10);
  INPUT_FILE& stream = open_bytes(bytes);
  DDS_PLAN plan{};
  ASSERT_TRUE(dds_plan_texture(stream, 0, true, 4096, &plan));
  ASSERT_EQ(plan.levels, 2u);
  std::vector<uint8_t> level(64, 0xEE);
  ASSERT_TRUE(dds_read_level(stream, plan.code, 8, 8, level.data()));
  std::fill(level.begin(), level.end(), 0xEE);
  ASSERT_TRUE(dds_read_level(stream, plan.code, 4, 4, level.data()));
  EXPECT_EQ(level[5], 1);
  EXPECT_EQ(level[6], 0);
  EXPECT_EQ(level[15], 0);
  EXPECT_EQ(level[16], 0xEE);
  EXPECT_FALSE(dds_read_level(stream, plan.code, 4, 4, level.data()));
}

TEST_F(Dds, CubeFilesOfEveryKind) {
  struct CASE {
    uint32_t four_cc;
    PIXEL_FORMAT format;
    uint32_t side, mips;
    uint32_t level_bytes;  // of level 0
  };
  const CASE cases[] = {
      {DXT1, PIXEL_FORMAT_COUNT, 8, 4, 32},  {DXT3, PIXEL_FORMAT_COUNT, 4, 3, 16},
      {DXT5, PIXEL_FORMAT_COUNT, 16, 0, 256}, {0, PIXEL_FORMAT_555, 4, 3, 32},
      {0, PIXEL_FORMAT_565, 4, 0, 32},        {0, PIXEL_FORMAT_1555, 2, 2, 8},
      {0, PIXEL_FORMAT_4444, 2, 2, 8},        {0, PIXEL_FORMAT_888, 4, 3, 48},
      {0, PIXEL_FORMAT_8888, 4, 3, 64},       {0, PIXEL_FORMAT_X888, 4, 1, 64},
      {0, PIXEL_FORMAT_GREY, 8, 4, 64},
  };
  for (const CASE& c : cases) {
    DDS_FIXTURE fixture;
    fixture.four_cc = c.four_cc;
    fixture.format = c.format;
    fixture.width = fixture.height = c.side;
    fixture.mip_count = c.mips;
    fixture.levels = std::max(c.mips, 1u);
    fixture.cube = true;
    const std::string bytes = image_gen_dds_bytes(fixture);
    INPUT_FILE& stream = open_bytes(bytes);
    DDS_CUBE cube;
    ASSERT_TRUE(dds_read_cube(stream, 4096, &cube)) << c.four_cc << " " << c.format;
    EXPECT_EQ(cube.format, c.four_cc ? dds_pixel_format(c.four_cc) : c.format);
    EXPECT_EQ(cube.levels, fixture.levels);
    EXPECT_EQ(cube.level_bytes(0), c.level_bytes);
    EXPECT_EQ(stream.position(), bytes.size());
    for (uint32_t face = 0; face < 6; ++face) {
      for (uint32_t level = 0; level < cube.levels; ++level) {
        EXPECT_EQ(cube.data[cube.offset(face, level)], 16 * face + level) << face << " " << level;
      }
    }
  }
  // Refused: a texture file, a missing face, a short file, an unknown mask.
  DDS_FIXTURE flat;
  flat.four_cc = DXT1;
  flat.width = flat.height = 8;
  DDS_FIXTURE cube = flat;
  cube.cube = true;
  std::string five_faces = image_gen_dds_bytes(cube);
  five_faces[4 + 108 + 1] = static_cast<char>(0x7E);  // -Z bit (0x8000) gone
  const std::string refused[] = {
      image_gen_dds_bytes(flat),
      five_faces,
      image_gen_dds_bytes(cube).substr(0, 128 + 5 * 32),
      std::string("DDS ") + std::string(124, '\0'),
  };
  for (const std::string& bytes : refused) {
    INPUT_FILE& stream = open_bytes(bytes);
    DDS_CUBE out;
    EXPECT_FALSE(dds_read_cube(stream, 4096, &out));
    EXPECT_EQ(stream.position(), 0u);
  }
}

}  // namespace
