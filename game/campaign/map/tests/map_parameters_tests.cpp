#include <gtest/gtest.h>

#include <string>

#include "game/campaign/map/world_map.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"

namespace {

UNISTRING wide_path(const TEST_FOLDER& folder, const std::string& name) {
  return UNISTRING(folder.wide(name).c_str());
}

// What the map holds after one file is read over a map whose fields are
// marked: a field the file does not name keeps its mark.
struct READ_CASE {
  const char* name;
  const char* text;
  int32_t width, height;
  float min_sea, max_land, min_rough, max_rough, fractal, min_lat, max_lat;
};

constexpr float LAT_30 = 0.5235988f;
constexpr float LAT_60 = 1.0471976f;

TEST(MapParameters, ReadSetsOnlyTheFieldsTheFileNames) {
  const READ_CASE cases[] = {
      {"whole file, tabs, blanks and a comment",
       "dimensions\n{\n\twidth 24 ; tiles\n\theight  16\n}\nheights\n{\nmin_sea_height -150.5\nmax_land_height "
       "2000\n}\nroughness\n{\nmin 10\nmax 20\n}\nfractal\n{\nmultiplier 0.25\n}\nlattitude\n{\nmin 30\nmax 60\n}\n",
       24, 16, -150.5f, 2000.0f, 10.0f, 20.0f, 0.25f, LAT_30, LAT_60},
      {"width alone keeps the height", "dimensions\n{\nwidth 12\n}\n", 12, 7, -1, -2, -3, -4, -5, -6, -7},
      {"one t in latitude is another block", "latitude\n{\nmin 30\nmax 60\n}\n", 3, 7, -1, -2, -3, -4, -5, -6, -7},
      {"titles and keys keep their case", "Dimensions\n{\nwidth 12\n}\nheights\n{\nMIN_SEA_HEIGHT 5\n}\n", 3, 7, -1,
       -2, -3, -4, -5, -6, -7},
      {"the last of a repeated key or block wins",
       "fractal\n{\nmultiplier 0.1\nmultiplier 0.2\n}\nfractal\n{\nmultiplier 0.3\n}\n", 3, 7, -1, -2, -3, -4,
       0.3f, -6, -7},
      {"no number and no value read as zero", "dimensions\n{\nwidth wide\nheight\n}\nroughness\n{\nmax x1\n}\n", 0,
       0, -1, -2, -3, 0.0f, -5, -6, -7},
      {"keys of one block mean nothing in another", "roughness\n{\nwidth 99\nmultiplier 9\n}\n", 3, 7, -1, -2, -3,
       -4, -5, -6, -7},
      {"an empty file", "", 3, 7, -1, -2, -3, -4, -5, -6, -7},
  };
  for (const READ_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    TEST_FOLDER folder;
    folder.write_text("descr_terrain.txt", with_crlf(c.text));
    WORLD_MAP map;
    map.width = 3;
    map.height = 7;
    map.min_sea_height = -1;
    map.max_land_height = -2;
    map.min_roughness = -3;
    map.max_roughness = -4;
    map.fractal_multiplier = -5;
    map.min_latitude = -6;
    map.max_latitude = -7;
    map.read_terrain_parameters(wide_path(folder, "descr_terrain.txt"));
    EXPECT_EQ(map.width, c.width);
    EXPECT_EQ(map.height, c.height);
    EXPECT_EQ(map.min_sea_height, c.min_sea);
    EXPECT_EQ(map.max_land_height, c.max_land);
    EXPECT_EQ(map.min_roughness, c.min_rough);
    EXPECT_EQ(map.max_roughness, c.max_rough);
    EXPECT_EQ(map.fractal_multiplier, c.fractal);
    EXPECT_EQ(map.min_latitude, c.min_lat);
    EXPECT_EQ(map.max_latitude, c.max_lat);
  }
}

TEST(MapParameters, AMissingFileChangesNothing) {
  TEST_FOLDER folder;
  WORLD_MAP map;
  map.width = 5;
  map.read_terrain_parameters(wide_path(folder, "descr_terrain.txt"));
  EXPECT_EQ(map.width, 5);
  EXPECT_EQ(map.min_sea_height, -200.0f);
}

// The file as the editor writes it, byte for byte, for a 24 x 16 map with
// the default parameters.
constexpr char DEFAULT_FILE[] =
    "dimensions\r\n{\r\n\twidth  24\r\n\theight  16\r\n}\r\n"
    "heights\r\n{\r\n\tmin_sea_height  -200.000\r\n\tmax_land_height  3500.000\r\n}\r\n"
    "roughness\r\n{\r\n\tmin  50.000\r\n\tmax  150.000\r\n}\r\n"
    "fractal\r\n{\r\n\tmultiplier  0.550\r\n}\r\n"
    "lattitude\r\n{\r\n\tmin  30.000\r\n\tmax  60.000\r\n}\r\n";

TEST(MapParameters, WriterGivesTheExactBytesAndReadsBackToThem) {
  TEST_FOLDER folder;
  WORLD_MAP map;
  map.width = 24;
  map.height = 16;
  ASSERT_TRUE(map.write_terrain_parameters(wide_path(folder, "descr_terrain.txt")));
  EXPECT_EQ(folder.read_text("descr_terrain.txt"), DEFAULT_FILE);

  WORLD_MAP again;
  again.read_terrain_parameters(wide_path(folder, "descr_terrain.txt"));
  EXPECT_EQ(again.width, 24);
  EXPECT_EQ(again.min_latitude, LAT_30);
  ASSERT_TRUE(again.write_terrain_parameters(wide_path(folder, "again.txt")));
  EXPECT_EQ(folder.read_text("again.txt"), DEFAULT_FILE);
}

// Signs and rounding of the written numbers: "-" before the magnitude, three
// decimals rounded half away from zero.
TEST(MapParameters, WrittenNumbersKeepSignAndRounding) {
  struct CASE {
    int32_t width;
    float fractal;
    const char* width_line;
    const char* fractal_line;
  };
  const CASE cases[] = {
      {-5, -0.0004f, "\twidth  -5\r\n", "\tmultiplier  -0.000\r\n"},
      {0, 0.0005f, "\twidth  0\r\n", "\tmultiplier  0.001\r\n"},
      {-2147483647 - 1, -0.0625f, "\twidth  -2147483648\r\n", "\tmultiplier  -0.063\r\n"},
      {2048, 12.3456f, "\twidth  2048\r\n", "\tmultiplier  12.346\r\n"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.width_line);
    TEST_FOLDER folder;
    WORLD_MAP map;
    map.width = c.width;
    map.fractal_multiplier = c.fractal;
    ASSERT_TRUE(map.write_terrain_parameters(wide_path(folder, "t.txt")));
    const std::string text = folder.read_text("t.txt");
    EXPECT_NE(text.find(c.width_line), std::string::npos) << text;
    EXPECT_NE(text.find(c.fractal_line), std::string::npos) << text;
  }
}

// The height limits take in the terrain: a vertex below the sea limit
// lowers it in the map and the file; terrain inside the limits leaves them.
TEST(MapParameters, WriterWidensTheHeightLimitsToTheTerrain) {
  TEST_FOLDER folder;
  WORLD_MAP map;
  map.width = 2;
  map.height = 2;
  ASSERT_TRUE(map.allocate_grids());
  map.vertex(1, 1).height = 100.0f;
  ASSERT_TRUE(map.write_terrain_parameters(wide_path(folder, "inside.txt")));
  EXPECT_NE(folder.read_text("inside.txt").find("-200.000\r\n\tmax_land_height  3500.000\r\n"), std::string::npos);

  map.vertex(0, 0).height = -250.0f;
  map.vertex(4, 4).height = 3600.5f;
  ASSERT_TRUE(map.write_terrain_parameters(wide_path(folder, "wide.txt")));
  EXPECT_NE(folder.read_text("wide.txt").find("\tmin_sea_height  -250.000\r\n\tmax_land_height  3600.500\r\n"),
            std::string::npos);
  EXPECT_EQ(map.min_sea_height, -250.0f);
  EXPECT_EQ(map.max_land_height, 3600.5f);
}

TEST(MapParameters, WriterFailsWhenTheFileCannotBeWritten) {
  TEST_FOLDER folder;
  WORLD_MAP map;
  EXPECT_FALSE(map.write_terrain_parameters(wide_path(folder, "no_such_folder/descr_terrain.txt")));
  // A device that takes no byte: the open works, the writes do not.
  EXPECT_FALSE(map.write_terrain_parameters(UNISTRING("/dev/full")));
}

}  // namespace
