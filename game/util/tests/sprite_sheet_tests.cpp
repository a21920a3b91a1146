#include "game/util/sprite_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/tests/test_folder.h"

namespace {

// A sheet file built field by field, as the format states it.
struct SHEET_BYTES {
  std::vector<uint8_t> bytes;
  SHEET_BYTES& u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  SHEET_BYTES& u16(uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  SHEET_BYTES& u8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  SHEET_BYTES& text(const std::string& t) {
    u32(static_cast<uint32_t>(t.size()));
    bytes.insert(bytes.end(), t.begin(), t.end());
    return *this;
  }
  SHEET_BYTES& texture(const std::string& name, const std::string& file, uint32_t w, uint32_t h,
                       uint32_t skip) {
    text(name).text(file).u8(3).u32(w).u32(h).u32(skip);
    for (uint32_t i = 0; i < skip; ++i) u8(0xEE);
    return *this;
  }
  SHEET_BYTES& sprite(const std::string& name, uint16_t texture, uint16_t l, uint16_t r, uint16_t t,
                      uint16_t b) {
    return text(name).u16(texture).u16(l).u16(r).u16(t).u16(b).u8(9).u8(8).u16(7).u16(6);
  }
};

SHEET_BYTES leaves() {
  SHEET_BYTES s;
  s.u32(5).u32(2).u32(3).text("leaves");
  s.texture("leaves", "leaves.tga", 64, 32, 5).texture("flat", "flat.tga", 0, 32, 0);
  s.sprite("default", 0, 16, 48, 8, 24).sprite("oak", 0, 0, 64, 0, 32).sprite("broken", 1, 0, 1, 0, 1);
  return s;
}

bool read_bytes(const std::vector<uint8_t>& bytes, SPRITE_SHEET& sheet) {
  TEST_FOLDER folder;
  folder.write("sheet.rsd", bytes);
  return sheet.read(folder.file("sheet.rsd").c_str());
}

TEST(SpriteSheet, ReadsTexturesAndSpritesAndFindsQuadsByName) {
  SPRITE_SHEET sheet;
  ASSERT_TRUE(read_bytes(leaves().bytes, sheet));
  EXPECT_STREQ(sheet.name(), "leaves");
  ASSERT_EQ(sheet.texture_count(), 2u);
  EXPECT_STREQ(sheet.texture_file(0), "leaves.tga");
  ASSERT_EQ(sheet.sprite_count(), 3u);
  const SPRITE_SHEET_SPRITE& first = sheet.sprite(0);
  EXPECT_STREQ(first.name.text(), "default");
  EXPECT_EQ(first.right, 48);
  EXPECT_EQ(first.byte_a, 9);
  EXPECT_EQ(first.word_b, 6);

  float quad[8];
  sheet.find_uv(quad, "DeFault");
  const float expected[8] = {0.25f, 0.75f, 0.75f, 0.75f, 0.25f, 0.25f, 0.75f, 0.25f};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(quad[i], expected[i]) << i;
  // Unknown names and a texture with a zero side give zeros.
  for (const char* name : {"birch", "broken"}) {
    sheet.find_uv(quad, name);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(quad[i], 0.0f) << name;
  }
}

struct DAMAGED_CASE {
  const char* what;
  SHEET_BYTES bytes;
  uint32_t textures, sprites;  // entries kept
};

TEST(SpriteSheet, DamagedFilesAreRefusedKeepingWhatWasRead) {
  const std::string limit(1023, 'n');
  std::vector<DAMAGED_CASE> cases;
  cases.push_back({"version 4", SHEET_BYTES().u32(4).u32(0).u32(0).text("x"), 0, 0});
  cases.push_back({"version 6", SHEET_BYTES().u32(6).u32(0).u32(0).text("x"), 0, 0});
  cases.push_back({"short header", SHEET_BYTES().u32(5).u32(0), 0, 0});
  cases.push_back({"1024-byte name", SHEET_BYTES().u32(5).u32(0).u32(0).text(limit + "n"), 0, 0});
  cases.push_back(
      {"texture count past the file", SHEET_BYTES().u32(5).u32(0x10000000).u32(0).text("x"), 0, 0});
  cases.push_back({"sprite count past the file",
                   SHEET_BYTES().u32(5).u32(1).u32(1000).text("x").texture("t", "t.tga", 8, 8, 0), 1, 0});
  cases.push_back(
      {"skipped block past the file",
       SHEET_BYTES().u32(5).u32(1).u32(0).text("x").text("t").text("t.tga").u8(0).u32(8).u32(8).u32(
           0xFFFFFFF0u),
       1, 0});
  SHEET_BYTES cut = leaves();
  cut.bytes.resize(cut.bytes.size() - 3);
  cases.push_back({"last sprite cut", cut, 2, 3});
  for (DAMAGED_CASE& c : cases) {
    SPRITE_SHEET sheet;
    EXPECT_FALSE(read_bytes(c.bytes.bytes, sheet)) << c.what;
    EXPECT_EQ(sheet.texture_count(), c.textures) << c.what;
    EXPECT_EQ(sheet.sprite_count(), c.sprites) << c.what;
  }
  // A name of exactly 1023 bytes is accepted.
  SPRITE_SHEET sheet;
  EXPECT_TRUE(read_bytes(SHEET_BYTES().u32(5).u32(0).u32(0).text(limit).bytes, sheet));
  EXPECT_FALSE(sheet.read(nullptr));
  EXPECT_FALSE(sheet.read("no/such/sheet.rsd"));
}

}  // namespace

namespace {

TEST(SpriteSheet, TheSampleLeavesSheetHasADefaultSprite) {
  SPRITE_SHEET sheet;
  ASSERT_TRUE(sheet.read(VALDREC_SOURCE_DIR "/data/textures/leaves.rsd"));
  ASSERT_EQ(sheet.texture_count(), 1u);
  EXPECT_STREQ(sheet.texture_file(0), "leaves.tga");
  EXPECT_EQ(sheet.sprite_count(), 4u);
  float quad[8];
  sheet.find_uv(quad, "default");
  const float expected[8] = {0.0f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f, 0.0f};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(quad[i], expected[i]) << i;
}

}  // namespace
