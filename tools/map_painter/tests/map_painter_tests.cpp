#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sys/tests/test_folder.h"
#include "tools/map_painter/map_painter.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_image.h"

namespace {

COLOUR rgb(uint8_t red, uint8_t green, uint8_t blue) { return COLOUR{blue, green, red, 255}; }

// Pixel (column, grid row) of a picture: grid row 0 is the picture's bottom.
COLOUR at(const MAP_PICTURE& picture, int32_t column, int32_t row) {
  return picture.pixels[static_cast<size_t>(picture.height - 1 - row) * static_cast<size_t>(picture.width) +
                        static_cast<size_t>(column)];
}

// A 3 x 2 map: sea in the west, land rising to the east; the top row is y 1.
const char* const SMALL_MAP =
    "width 3\n"
    "height 2\n"
    "max_land_height 900   ; a comment after a value\n"
    "climate a 1 2 3\n"
    "climate b 4 5 6\n"
    "region x 41 140 9\n"
    "region y 7 8 9\n"
    "layer heights\n"
    "~19\n"
    "=36\n"
    "end\n"
    "layer ground_types\n"
    "sLh\n"
    "D^n\n"
    "end\n"
    "layer climates\n"
    "aab\n"
    "abb\n"
    "end\n"
    "layer features\n"
    "SrC\n"
    ".FV\n"
    "end\n"
    "layer trade_routes\n"
    ".##\n"
    "...\n"
    "end\n"
    "layer regions\n"
    "xyy\n"
    "xyy\n"
    "end\n"
    "layer dots\n"
    "..S\n"
    ".P.\n"
    "end\n";

MAP_PAINTING small_map() {
  MAP_PAINTING painting;
  std::string error;
  EXPECT_TRUE(map_painting_parse(SMALL_MAP, painting, error)) << error;
  return painting;
}

}  // namespace

TEST(MapPainter, RefusesBadSources) {
  const std::string layers = "layer heights\n1\nend\nlayer ground_types\nL\nend\n";
  struct CASE {
    std::string text;
    std::string error;
  };
  const CASE cases[] = {
      {"width 0\n", "line 1: width must be a whole number from 1 to 2048"},
      {"width 2049\n", "line 1: width must be a whole number from 1 to 2048"},
      {"height 1x\n", "line 1: height must be a whole number from 1 to 2048"},
      {"min_sea_height deep\n", "line 1: min_sea_height must be a number"},
      {"colour 1\n", "line 1: unknown line 'colour'"},
      {"climate ab 1 2 3\n", "line 1: climate takes one character and red, green, blue from 0 to 255"},
      {"region a 1 2 256\n", "line 1: region takes one character and red, green, blue from 0 to 255"},
      {"region a 1 2 3\nregion a 3 2 1\n", "line 2: region 'a' is given twice"},
      {"layer heights\n", "line 1: width and height come before the layers"},
      {"width 1\nheight 1\nlayer sky\n", "line 3: unknown layer sky"},
      {"width 2\nheight 1\nlayer heights\n1\n", "line 4: a row of 2 characters without blanks expected"},
      {"width 2\nheight 1\nlayer heights\n1 1\n", "line 4: a row of 2 characters without blanks expected"},
      {"width 1\nheight 2\nlayer heights\n1\nend\n", "line 5: heights has 1 rows, not 2"},
      {"width 1\nheight 1\nlayer heights\n1\n1\n", "line 5: heights has more than 1 rows"},
      {"width 2\nheight 1\nlayer heights\n1x\nend\n", "line 4: 'x' in column 2 is not a heights character"},
      {"width 1\nheight 1\nlayer climates\na\nend\n", "line 4: 'a' in column 1 is not a climates character"},
      {"width 1\nheight 1\nlayer heights\n1\n", "line 4: layer heights has no end"},
      {"width 1\nheight 1\n" + layers + "width 2\n", "line 9: width and height come before the layers"},
      {"width 1\nheight 1\n" + layers + "layer heights\n", "line 9: layer heights is given twice"},
      {"width 1\nheight 1\nlayer ground_types\nL\nend\n", "line 5: no heights layer"},
      {"width 1\nheight 1\nlayer heights\n1\nend\n", "line 5: no ground_types layer"},
      {"width 1\nheight 1\n" + layers + "layer dots\nS\nend\n", "line 11: dots need a regions layer"},
  };
  for (const CASE& test : cases) {
    MAP_PAINTING painting;
    std::string error;
    EXPECT_FALSE(map_painting_parse(test.text, painting, error)) << test.text;
    EXPECT_EQ(error, test.error) << test.text;
  }
}

// Vertices between tiles: sea wins with its shallowest depth, else the
// lowest land; the categorical layers take the tile above and to the right.
TEST(MapPainter, VertexPicturesFollowTheTileRule) {
  const MAP_PAINTING painting = small_map();
  const MAP_PICTURE heights = map_painting_heights(painting);
  ASSERT_EQ(heights.width, 7);
  ASSERT_EQ(heights.height, 5);
  const COLOUR grey_1 = rgb(28, 28, 28), grey_3 = rgb(85, 85, 85), grey_6 = rgb(170, 170, 170);
  const COLOUR shallow = rgb(0, 0, 255), deep = rgb(0, 0, 64);
  struct CASE {
    int32_t column, row;
    COLOUR colour;
  };
  const CASE height_cases[] = {
      {1, 1, deep},            // centre of the deep tile (0, 0)
      {1, 3, shallow},         // centre of the shallow tile (0, 1)
      {3, 3, grey_1},          // centre of (1, 1)
      {5, 3, rgb(255, 255, 255)},  // centre of (2, 1): level 9 is white
      {2, 2, shallow},         // corner of four tiles, two of them sea: the shallower
      {2, 1, deep},            // edge between the deep sea and land 3
      {4, 2, grey_1},          // corner of land 1, 9, 3, 6: the lowest
      {6, 1, grey_6},          // right border beside (2, 0) alone
      {0, 4, shallow},         // top-left corner
  };
  for (const CASE& test : height_cases) {
    EXPECT_EQ(at(heights, test.column, test.row), test.colour) << test.column << ", " << test.row;
  }
  EXPECT_EQ(at(heights, 3, 1), grey_3);

  const MAP_PICTURE ground = map_painting_ground_types(painting);
  const COLOUR sea_shallow = rgb(196, 0, 0), sea_deep = rgb(128, 0, 0), fertile_low = rgb(0, 128, 128),
               hills = rgb(128, 128, 64), mountains_high = rgb(196, 128, 128), mountains_low = rgb(98, 65, 65);
  const CASE ground_cases[] = {
      {1, 1, sea_deep},   {3, 1, mountains_high}, {5, 1, mountains_low}, {1, 3, sea_shallow},
      {3, 3, fertile_low}, {5, 3, hills},
      {0, 0, sea_deep},        // takes tile (0, 0)
      {2, 2, fertile_low},     // tile (1, 1), above and to the right
      {6, 4, hills},           // top-right corner: the last tile
      {6, 0, mountains_low},   // right border, bottom row
  };
  for (const CASE& test : ground_cases) {
    EXPECT_EQ(at(ground, test.column, test.row), test.colour) << test.column << ", " << test.row;
  }
  const MAP_PICTURE climates = map_painting_climates(painting);
  EXPECT_EQ(at(climates, 2, 3), rgb(1, 2, 3));
  EXPECT_EQ(at(climates, 2, 1), rgb(4, 5, 6));

  const MAP_PICTURE roughness = map_painting_roughness(painting);
  EXPECT_EQ(roughness.width, 6);
  EXPECT_EQ(roughness.height, 4);
  EXPECT_EQ(roughness.pixels[0], rgb(128, 128, 128));
}

TEST(MapPainter, TilePicturesAreFlippedAndDotted) {
  const MAP_PAINTING painting = small_map();
  const MAP_PICTURE features = map_painting_features(painting);
  ASSERT_EQ(features.width, 3);
  ASSERT_EQ(features.height, 2);
  // The source's first row is the picture's first row, the map's top row.
  EXPECT_EQ(features.pixels[0], rgb(255, 255, 255));  // source (0, 1)
  EXPECT_EQ(at(features, 1, 1), rgb(0, 0, 255));       // river
  EXPECT_EQ(at(features, 2, 1), rgb(255, 255, 0));     // cliff
  EXPECT_EQ(at(features, 0, 0), rgb(0, 0, 0));
  EXPECT_EQ(at(features, 1, 0), rgb(0, 255, 255));     // ford
  EXPECT_EQ(at(features, 2, 0), rgb(255, 0, 0));       // volcano
  const MAP_PICTURE routes = map_painting_trade_routes(painting);
  EXPECT_EQ(at(routes, 1, 1), rgb(255, 255, 255));
  EXPECT_EQ(at(routes, 1, 0), rgb(0, 0, 0));
  const MAP_PICTURE regions = map_painting_regions(painting);
  EXPECT_EQ(at(regions, 0, 0), rgb(41, 140, 9));
  EXPECT_EQ(at(regions, 1, 1), rgb(7, 8, 9));
  EXPECT_EQ(at(regions, 2, 1), rgb(255, 255, 255));  // settlement dot
  EXPECT_EQ(at(regions, 1, 0), rgb(0, 0, 0));        // port dot
}

// make_map writes every file, and the pictures read back through the
// display library as the painter drew them.
TEST(MapPainter, MakeMapWritesTheFolder) {
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string source = folder.write_text("map.txt", std::string(SMALL_MAP) + "hgt\n");
  const std::string out = folder.file("base");
  const char* argv[] = {"make_map", source.c_str(), out.c_str()};
  ASSERT_EQ(make_map_run(3, argv), 0);
  const MAP_PAINTING painting = small_map();
  // The parameter file as the map writer writes it; the latitudes go there
  // and back through radians.
  EXPECT_EQ(read_test_file(out + "/descr_terrain.txt"),
            "dimensions\r\n{\r\n\twidth  3\r\n\theight  2\r\n}\r\n"
            "heights\r\n{\r\n\tmin_sea_height  -200.000\r\n\tmax_land_height  900.000\r\n}\r\n"
            "roughness\r\n{\r\n\tmin  50.000\r\n\tmax  150.000\r\n}\r\n"
            "fractal\r\n{\r\n\tmultiplier  0.550\r\n}\r\n"
            "lattitude\r\n{\r\n\tmin  30.000\r\n\tmax  60.000\r\n}\r\n");
  const struct {
    const char* name;
    MAP_PICTURE (*make)(const MAP_PAINTING&);
  } pictures[] = {{"map_heights.tga", map_painting_heights},   {"map_roughness.tga", map_painting_roughness},
                  {"map_climates.tga", map_painting_climates}, {"map_ground_types.tga", map_painting_ground_types},
                  {"map_features.tga", map_painting_features}, {"map_trade_routes.tga", map_painting_trade_routes},
                  {"map_regions.tga", map_painting_regions}};
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.name);
    INPUT_FILE file;
    ASSERT_TRUE(file.open(sys_utf8_to_utf16((out + "/" + picture.name).c_str()).c_str(), true));
    IMAGE* image = load_tga_image(file, PIXEL_FORMAT_888);
    ASSERT_NE(image, nullptr);
    const MAP_PICTURE drawn = picture.make(painting);
    ASSERT_EQ(image->get_width(), static_cast<uint32_t>(drawn.width));
    ASSERT_EQ(image->get_height(), static_cast<uint32_t>(drawn.height));
    for (int32_t row = 0; row < drawn.height; ++row) {
      for (int32_t column = 0; column < drawn.width; ++column) {
        const COLOUR read = image->get_pixel(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
        const COLOUR want = drawn.pixels[static_cast<size_t>(row * drawn.width + column)];
        EXPECT_TRUE(read.red == want.red && read.green == want.green && read.blue == want.blue)
            << column << ", " << row;
      }
    }
    destroy_image(image);
  }
  // The height file: sizes, then grid row 0 first; the deep tile's centre
  // (1, 1) is -200 x (255 - 64) / 255, the white vertex (5, 3) 900.
  const std::string hgt = read_test_file(out + "/map_heights.hgt");
  ASSERT_EQ(hgt.size(), 8u + 4u * 7u * 5u);
  EXPECT_EQ(hgt.substr(0, 8), std::string("\x07\0\0\0\x05\0\0\0", 8));
  auto value = [&](int32_t column, int32_t row) {
    float height;
    std::memcpy(&height, hgt.data() + 8 + 4 * (row * 7 + column), 4);
    return height;
  };
  EXPECT_FLOAT_EQ(value(1, 1), -200.0f * 191.0f / 255.0f);
  EXPECT_FLOAT_EQ(value(1, 3), -30.0f);
  EXPECT_FLOAT_EQ(value(5, 3), 900.0f);
  EXPECT_FLOAT_EQ(value(3, 3), 28.0f * 900.0f / 255.0f);
  // No regions layer, no regions picture.
  MAP_PAINTING bare;
  std::string error;
  ASSERT_TRUE(map_painting_parse("width 1\nheight 1\nlayer heights\n1\nend\nlayer ground_types\nL\nend\n", bare, error));
  ASSERT_TRUE(map_painting_write(bare, folder.path, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(folder.file("map_regions.tga")));
  EXPECT_FALSE(map_painting_write(bare, folder.file("missing"), error));
  EXPECT_EQ(error, "cannot write " + folder.file("missing") + "/descr_terrain.txt");
}
