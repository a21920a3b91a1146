#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/campaign/map/tests/map_image_files.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/util/text/data_error.h"

namespace {

// A 3 x 2 map (vertex grid 7 x 5, sub-tiles 6 x 4) with fresh grids, in a
// folder of its own for the images the test writes.
class MapImages : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             (std::string("valdrec_map_images_") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    map.width = 3;
    map.height = 2;
    ASSERT_TRUE(map.allocate_grids());
    data_error_reset();
  }
  void TearDown() override {
    data_error_reset();
    std::filesystem::remove_all(folder);
  }

  std::string file(const char* name) const { return (folder / name).string(); }
  UNISTRING path(const char* name) const { return UNISTRING(file(name).c_str()); }
  void write_image(const char* name, int32_t columns, int32_t rows, const MAP_PAINT& paint,
                   bool right_to_left = false, bool top_to_bottom = false) const {
    write_map_picture(file(name), columns, rows, paint, right_to_left, top_to_bottom);
  }
  void write_bytes(const char* name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path folder;
  WORLD_MAP map;
};

MAP_RGB single(MAP_RGB colour, int32_t at_column, int32_t at_row, int32_t column, int32_t row,
               MAP_RGB other = {0, 0, 0}) {
  return column == at_column && row == at_row ? colour : other;
}

// The 18-byte header of a 24-bit bottom-up file of the size, as the library
// reads it.
std::vector<uint8_t> header_24(uint16_t width, uint16_t height) {
  return {0,
          0,
          2,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          0,
          uint8_t(width),
          uint8_t(width >> 8),
          uint8_t(height),
          uint8_t(height >> 8),
          24,
          0};
}

struct IMAGE_READER {
  const char* file;
  bool (WORLD_MAP::*read)(const UNISTRING&);
  int32_t columns, rows;  // the size the reader asks for on the 3 x 2 map
};

const IMAGE_READER IMAGE_READERS[] = {
    {"map_heights.tga", &WORLD_MAP::read_heights_image, 7, 5},
    {"map_roughness.tga", &WORLD_MAP::read_roughness_image, 6, 4},
    {"map_climates.tga", &WORLD_MAP::read_climates_image, 7, 5},
    {"map_ground_types.tga", &WORLD_MAP::read_ground_types_image, 7, 5},
    {"map_features.tga", &WORLD_MAP::read_features_image, 3, 2},
    {"map_trade_routes.tga", &WORLD_MAP::read_trade_routes_image, 3, 2},
};

// Every reader gives the same four messages with the path it was handed;
// the header is judged before any pixel is decoded, so a header that claims
// a huge picture is refused by its size without a picture being made.
TEST_F(MapImages, EveryReaderReportsEachBadFileOnceWithItsPath) {
  enum FILE_KIND {
    MISSING,
    GARBAGE,
    EMPTY,
    MAPPED_24_BIT_INDICES,
    INDEX_OUTSIDE_MAP,
    WRONG_SIZE,
    HUGE_HEADER
  };
  struct CASE {
    FILE_KIND kind;
    const char* format;  // %s the path, then columns and rows for the size message
  };
  const CASE cases[] = {
      {MISSING, "Generic Error:\n\nFailed to open file '%s'\n"},
      {GARBAGE, "Generic Error:\n\nFailed to create image from file '%s'\n"},
      {EMPTY, "Generic Error:\n\nFailed to create image from file '%s'\n"},
      {MAPPED_24_BIT_INDICES, "Generic Error:\n\nFailed to create image from file '%s'\n"},
      {INDEX_OUTSIDE_MAP, "Generic Error:\n\nFailed to create image from file '%s'\n"},
      {WRONG_SIZE, "Generic Error:\n\nFile '%s' must have dimensions %d, %d\n"},
      {HUGE_HEADER, "Generic Error:\n\nFile '%s' must have dimensions %d, %d\n"},
  };
  for (const IMAGE_READER& reader : IMAGE_READERS) {
    for (const CASE& c : cases) {
      SCOPED_TRACE(std::string(reader.file) + " case " + std::to_string(c.kind));
      std::filesystem::remove(file(reader.file));
      const uint16_t w = static_cast<uint16_t>(reader.columns);
      const uint16_t h = static_cast<uint16_t>(reader.rows);
      switch (c.kind) {
        case MISSING:
          break;
        case GARBAGE:
          write_bytes(reader.file, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
          break;
        case EMPTY:
          write_bytes(reader.file, {});
          break;
        case MAPPED_24_BIT_INDICES: {
          std::vector<uint8_t> bytes = {0, 1, 1, 0,          0, 1,          0, 24, 0,
                                        0, 0, 0, uint8_t(w), 0, uint8_t(h), 0, 24, 0};
          bytes.resize(bytes.size() + 3 + size_t{w} * h * 3u, 0);
          write_bytes(reader.file, bytes);
          break;
        }
        case INDEX_OUTSIDE_MAP: {
          // A map of one entry, and an index 1 among the pixels.
          std::vector<uint8_t> bytes = {0, 1, 1, 0,          0, 1,          0, 24, 0,
                                        0, 0, 0, uint8_t(w), 0, uint8_t(h), 0, 8,  0};
          bytes.insert(bytes.end(), {255, 255, 255});
          bytes.resize(bytes.size() + size_t{w} * h, 0);
          bytes.back() = 1;
          write_bytes(reader.file, bytes);
          break;
        }
        case WRONG_SIZE:
          write_image(reader.file, reader.columns + 1, reader.rows, [](int32_t, int32_t) {
            return MAP_RGB{9, 9, 9};
          });
          break;
        case HUGE_HEADER:
          write_bytes(reader.file, header_24(8000, 8000));  // 192 MB at 888
          break;
      }
      data_error_reset();
      EXPECT_FALSE((map.*reader.read)(path(reader.file)));
      char expected[DATA_ERROR_TEXT_SIZE];
      std::snprintf(expected, sizeof(expected), c.format, file(reader.file).c_str(), reader.columns,
                    reader.rows);
      EXPECT_TRUE(data_error_reported());
      EXPECT_STREQ(data_error_text(), expected);
      // Only the first report stands.
      EXPECT_FALSE((map.*reader.read)(path("elsewhere.tga")));
      EXPECT_STREQ(data_error_text(), expected);
    }
  }
  // Nothing any refused file held reached the grids.
  for (int32_t row = 0; row < map.vertex_rows(); ++row) {
    for (int32_t column = 0; column < map.vertex_columns(); ++column) {
      EXPECT_EQ(map.vertex(column, row).height, 0.0f);
      EXPECT_EQ(map.vertex(column, row).ground_type, 0);
    }
  }
  EXPECT_EQ(map.river_sources.count(), 0u);
  EXPECT_EQ(map.tile(0, 0).trade_route, 0u);
}

// Sea is pure blue scaled from min_sea_height and never shallower than
// -30.0; every other pixel is land by its grey value. Picture row 0 is the
// grid's top row.
TEST_F(MapImages, HeightsImageScalesSeaAndLandAndFlipsTheRows) {
  map.min_sea_height = -200.0f;
  map.max_land_height = 3500.0f;
  struct CASE {
    MAP_RGB colour;
    float height;
  };
  const CASE cases[] = {
      {{0, 0, 1}, -200.0f + 200.0f / 255.0f},   // deepest blue but one: about -199.2
      {{0, 0, 200}, -200.0f * 55.0f / 255.0f},  // about -43.1
      {{0, 0, 255}, -30.0f},                    // would be 0.0: held at -30.0
      {{255, 255, 255}, 3500.0f},               // white: max_land_height
      {{0, 0, 0}, 0.0f},                        // black is land at 0.0
      {{0, 1, 255}, 85.0f * 3500.0f / 255.0f},  // not pure blue: land of grey 85
      {{1, 0, 255}, 85.0f * 3500.0f / 255.0f},  // likewise with red
  };
  static_assert(std::size(cases) == 7);
  write_image("map_heights.tga", 7, 5, [&](int32_t column, int32_t row) {
    return row == 0 ? cases[column].colour : MAP_RGB{0, 0, 0};
  });
  ASSERT_TRUE(map.read_heights_image(path("map_heights.tga")));
  EXPECT_FALSE(data_error_reported());
  for (int32_t column = 0; column < 7; ++column) {
    SCOPED_TRACE(column);
    EXPECT_NEAR(map.vertex(column, 4).height, cases[column].height, 0.01f);
    EXPECT_EQ(map.vertex(column, 0).height, 0.0f);
  }
  // Negative max_land_height never gives land below 0.0.
  map.max_land_height = -10.0f;
  ASSERT_TRUE(map.read_heights_image(path("map_heights.tga")));
  EXPECT_EQ(map.vertex(3, 4).height, 0.0f);
}

// The height file is copied as it stands, first row first; any file that
// does not hold exactly the vertex grid is refused without a word and
// leaves the grid as it was.
TEST_F(MapImages, HeightFileIsCopiedUnflippedOrRefusedSilently) {
  std::vector<float> values(35);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * -7.25f + 12.5f;
  values[34] = 1e30f;  // no clamping
  write_bytes("good.hgt", hgt_bytes(7, 5, values));
  ASSERT_TRUE(map.read_heights_hgt(path("good.hgt")));
  for (int32_t row = 0; row < 5; ++row) {
    for (int32_t column = 0; column < 7; ++column)
      EXPECT_EQ(map.vertex(column, row).height, values[row * 7 + column]);
  }

  struct CASE {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> short_by_one = hgt_bytes(7, 5, values);
  short_by_one.resize(short_by_one.size() - 1);
  const std::vector<float> zeros(35, 0.0f);
  const CASE cases[] = {
      {"columns of the tile grid", hgt_bytes(3, 5, zeros)},
      {"rows one short", hgt_bytes(7, 4, zeros)},
      {"negative sizes", hgt_bytes(-7, -5, zeros)},
      {"values end early", short_by_one},
      {"sizes only", hgt_bytes(7, 5, {})},
      {"cut inside the sizes", {7, 0, 0, 0, 5}},
      {"empty", {}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes("bad.hgt", c.bytes);
    EXPECT_FALSE(map.read_heights_hgt(path("bad.hgt")));
    EXPECT_EQ(map.vertex(1, 0).height, values[1]);
  }
  EXPECT_FALSE(map.read_heights_hgt(path("missing.hgt")));
  EXPECT_FALSE(data_error_reported());
}

// Each vertex takes the first ground colour equal to its pixel (14 for
// none), corrected against the heights read before: no sea on land, only
// sea under water (a height of exactly 0.0 is water).
TEST_F(MapImages, GroundTypesAreCorrectedAgainstTheHeights) {
  struct CASE {
    float height;
    MAP_RGB colour;
    int32_t ground;
  };
  const CASE cases[] = {
      {10.0f, {128, 0, 0}, 0},      // sea_deep painted on land: fertile_low
      {10.0f, {196, 0, 0}, 0},      // sea_shallow on land
      {-50.0f, {0, 64, 0}, 11},     // forest_dense under water: sea_deep
      {10.0f, {1, 2, 3}, 14},       // unknown colour on land stays none
      {-50.0f, {1, 2, 3}, 11},      // unknown under water: sea_deep
      {0.0f, {64, 0, 0}, 10},       // ocean at height 0.0 is water and stays
      {0.0f, {255, 255, 255}, 11},  // beach at height 0.0 is water
      {10.0f, {128, 128, 64}, 6},   // hills
      {10.0f, {98, 65, 65}, 5},     // mountains_low
      {10.0f, {0, 255, 128}, 9},    // swamp
      {10.0f, {101, 124, 0}, 2},    // fertile_high
  };
  // One case per vertex of the top picture row (grid row 4) and the next.
  auto case_at = [&](int32_t column, int32_t row) -> const CASE* {
    const size_t i = static_cast<size_t>(row * 7 + column);
    return row < 2 && i < std::size(cases) ? &cases[i] : nullptr;
  };
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t column = 0; column < 7; ++column) {
      if (const CASE* c = case_at(column, row)) map.vertex(column, 4 - row).height = c->height;
    }
  }
  write_image("map_ground_types.tga", 7, 5, [&](int32_t column, int32_t row) {
    const CASE* c = case_at(column, row);
    return c ? c->colour : MAP_RGB{0, 0, 0};
  });
  ASSERT_TRUE(map.read_ground_types_image(path("map_ground_types.tga")));
  for (int32_t row = 0; row < 2; ++row) {
    for (int32_t column = 0; column < 7; ++column) {
      const CASE* c = case_at(column, row);
      if (!c) continue;
      SCOPED_TRACE(row * 7 + column);
      EXPECT_EQ(map.vertex(column, 4 - row).ground_type, c->ground);
    }
  }
}

// A tile takes its centre vertex's ground type, corrected again against
// the centre's height; mountains, dense forest and ocean are impassable.
TEST_F(MapImages, TilesTakeTheCentreVertexGroundType) {
  struct CASE {
    float height;
    uint8_t vertex_ground;
    int32_t tile_ground;
    uint32_t blocked;
  };
  const CASE cases[] = {
      {10.0f, 14, 14, 0}, {10.0f, 5, 5, 255},  {10.0f, 4, 4, 255}, {10.0f, 7, 7, 255}, {10.0f, 8, 8, 0},
      {10.0f, 10, 0, 0},  {0.0f, 10, 10, 255}, {-5.0f, 7, 11, 0},  {-5.0f, 12, 12, 0}, {0.0f, 3, 11, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " ground " + std::to_string(c.vertex_ground));
    ASSERT_TRUE(map.allocate_grids());
    map.vertex(3, 1).height = c.height;  // centre of tile (1, 0)
    map.vertex(3, 1).ground_type = c.vertex_ground;
    map.vertex(2, 1).ground_type = 4;  // not a centre
    map.assign_tile_ground_types();
    EXPECT_EQ(map.tile(1, 0).ground_type, c.tile_ground);
    EXPECT_EQ(map.tile(1, 0).blocked_directions, c.blocked);
    EXPECT_EQ(map.tile(0, 0).ground_type, 11);  // centre at 0.0, ground 0
    EXPECT_EQ(map.tile(0, 0).blocked_directions, 0u);
  }
}

// Features: the first equal colour wins, flags are only ever set, and the
// position lists follow the picture's rows from the top; the file's origin
// bits change nothing.
TEST_F(MapImages, FeaturesSetFlagsAndListPositionsFromTheTopRow) {
  const MAP_RGB white{255, 255, 255}, blue{0, 0, 255}, cyan{0, 255, 255}, yellow{255, 255, 0}, red{255, 0, 0};
  // Picture (top row first): W C Y / R B W, so tile row 1 is W C Y.
  const MAP_RGB picture[2][3] = {{white, cyan, yellow}, {red, blue, white}};
  struct ORIGIN {
    bool right_to_left, top_to_bottom;
  };
  for (const ORIGIN origin :
       {ORIGIN{false, false}, ORIGIN{false, true}, ORIGIN{true, false}, ORIGIN{true, true}}) {
    SCOPED_TRACE(std::to_string(origin.right_to_left) + std::to_string(origin.top_to_bottom));
    ASSERT_TRUE(map.allocate_grids());
    map.river_sources.clear();
    map.fords.clear();
    map.volcanoes.clear();
    map.tile(2, 1).river = 1;  // set before: the cliff leaves it
    write_image(
        "map_features.tga", 3, 2, [&](int32_t column, int32_t row) { return picture[row][column]; },
        origin.right_to_left, origin.top_to_bottom);
    ASSERT_TRUE(map.read_features_image(path("map_features.tga")));
    ASSERT_EQ(map.river_sources.count(), 2u);
    EXPECT_EQ(map.river_sources[0], (Point{0, 1}));
    EXPECT_EQ(map.river_sources[1], (Point{2, 0}));
    ASSERT_EQ(map.fords.count(), 1u);
    EXPECT_EQ(map.fords[0], (Point{1, 1}));
    ASSERT_EQ(map.volcanoes.count(), 1u);
    EXPECT_EQ(map.volcanoes[0], (Point{0, 0}));
    const TILE& source = map.tile(0, 1);
    EXPECT_EQ(source.river_source + source.river + source.ford, 1u);
    EXPECT_EQ(map.tile(1, 1).river + map.tile(1, 1).ford, 2u);
    EXPECT_EQ(map.tile(2, 1).coast_code, 1u);
    EXPECT_EQ(map.tile(2, 1).river, 1u);
    EXPECT_EQ(map.tile(0, 0).volcano, 1u);
    EXPECT_EQ(map.tile(0, 0).blocked_directions, 255u);
    EXPECT_EQ(map.tile(1, 0).river, 1u);
    EXPECT_EQ(map.tile(1, 0).ford, 0u);
  }
}

// Roughness is the grey value of each sub-tile; only white marks a trade
// route. Both flip the rows.
TEST_F(MapImages, RoughnessAndTradeRoutesFollowTheFlippedRows) {
  write_image("map_roughness.tga", 6, 4, [](int32_t column, int32_t row) {
    return MAP_RGB{static_cast<uint8_t>(column * 40), static_cast<uint8_t>(row * 50), 2};
  });
  ASSERT_TRUE(map.read_roughness_image(path("map_roughness.tga")));
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t column = 0; column < 6; ++column) {
      EXPECT_EQ(map.sub_tile(column, 3 - row).roughness, (column * 40 + row * 50 + 2) / 3);
    }
  }
  write_image("map_trade_routes.tga", 3, 2, [](int32_t column, int32_t row) {
    return single({255, 255, 255}, 1, 0, column, row, MAP_RGB{255, 255, 254});
  });
  ASSERT_TRUE(map.read_trade_routes_image(path("map_trade_routes.tga")));
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(map.tile(x, y).trade_route, x == 1 && y == 1 ? 1u : 0u);
  }
}

// Climates by colour (the last equal climate wins, unknown colours give 0),
// then each tile's movement cost from its centre's heat, also when the
// image could not be read; with no climate table the costs stay 1.0.
TEST_F(MapImages, ClimatesByColourAndMovementCostsByHeat) {
  const std::string text =
      "climates\n{\n\tzero\n\tone\n\ttwo\n\tthree\n\tfour\n\tseven\n\tlast_twin\n}\n"
      "climate zero\n{\n\tcolour 10 10 10\n\theat 2\n}\n"
      "climate one\n{\n\tcolour 20 20 20\n\theat 1\n}\n"
      "climate two\n{\n\tcolour 30 31 32\n\theat 2\n}\n"
      "climate three\n{\n\tcolour 40 40 40\n\theat 3\n}\n"
      "climate four\n{\n\tcolour 50 50 50\n\theat 4\n}\n"
      "climate seven\n{\n\tcolour 60 60 60\n\theat 7\n}\n"
      "climate last_twin\n{\n\tcolour 20 20 20\n\theat 0\n}\n";
  CLIMATE_DB table;
  table.load_text(text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_EQ(table.climate_count(), 7);
  map.climates = &table;
  // Tile centres: (1, 1), (3, 1), (5, 1) on grid row 1 = picture row 3,
  // (1, 3), (3, 3), (5, 3) on grid row 3 = picture row 1.
  struct CASE {
    int32_t x, y;
    MAP_RGB colour;
    int32_t climate;
    float factor;
  };
  const CASE cases[] = {
      {0, 0, {20, 20, 20}, 6, 1.0f},  // two climates share the colour: the last, heat 0
      {1, 0, {30, 31, 32}, 2, 0.8f}, {2, 0, {40, 40, 40}, 3, 0.9f},
      {0, 1, {50, 50, 50}, 4, 1.0f}, {1, 1, {60, 60, 60}, 5, 1.0f},  // heat 7 leaves the factor as it was
      {2, 1, {32, 31, 30}, 0, 0.8f},  // colour of no climate: climate 0, heat 2
  };
  write_image("map_climates.tga", 7, 5, [&](int32_t column, int32_t row) {
    for (const CASE& c : cases) {
      if (column == 2 * c.x + 1 && row == 4 - (2 * c.y + 1)) return c.colour;
    }
    return MAP_RGB{1, 1, 1};
  });
  ASSERT_TRUE(map.read_climates_image(path("map_climates.tga")));
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(map.vertex(2 * c.x + 1, 2 * c.y + 1).climate, c.climate);
    EXPECT_EQ(map.tile(c.x, c.y).movement_cost_factor, c.factor);
  }

  // A missing image still sets the costs, from climate 0 after a fresh
  // allocation.
  ASSERT_TRUE(map.allocate_grids());
  EXPECT_FALSE(map.read_climates_image(path("missing.tga")));
  EXPECT_TRUE(data_error_reported());
  EXPECT_EQ(map.tile(2, 1).movement_cost_factor, 0.8f);

  // No table linked: every vertex climate 0, every cost still 1.0.
  data_error_reset();
  ASSERT_TRUE(map.allocate_grids());
  map.climates = nullptr;
  ASSERT_TRUE(map.read_climates_image(path("map_climates.tga")));
  EXPECT_EQ(map.vertex(1, 1).climate, 0);
  EXPECT_EQ(map.tile(1, 0).movement_cost_factor, 1.0f);
}

// Readers never touch a map without grids (the failed allocation reported).
TEST_F(MapImages, NothingIsReadIntoAMapWithoutGrids) {
  write_image("map_trade_routes.tga", 3, 2, [](int32_t, int32_t) { return MAP_RGB{255, 255, 255}; });
  map.width = 0;
  EXPECT_FALSE(map.allocate_grids());
  data_error_reset();
  map.width = 3;
  EXPECT_FALSE(map.read_trade_routes_image(path("map_trade_routes.tga")));
  EXPECT_FALSE(map.read_heights_hgt(path("map_trade_routes.tga")));
  map.assign_tile_ground_types();
  EXPECT_FALSE(data_error_reported());
}

}  // namespace
