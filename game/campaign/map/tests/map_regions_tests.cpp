#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/tests/map_image_files.h"
#include "game/campaign/map/tests/map_invariants.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/tests/sample_game_blocks.h"
#include "game/db/campaign/regions_db.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "tools/map_painter/map_painter.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

// 13 x 8: Red_Hills (A) and Blue_Vale (B) in the north, Fen_Marsh (C, all
// wilderness) in the south, kept from Blue_Vale by a lake of a second blue
// (t), the island Ash_Downs (I) in the east, the sea (s) around them. Settlement dots
// (S) and port dots (P) stand where their region has been met already in
// the picture's scan, so each stores its position; the settlement dot at
// (5, 0) lies on the sea and is corrected away.
const char* const DEMO_MAP = R"(width 13
height 8
climate c 80 160 60
region s 41 140 200
region t 41 140 100
region A 200 40 40
region B 40 40 200
region C 40 160 40
region I 160 160 40
layer heights
~~~~~~~~~~~~~
~22222222~~~~
~22222222~22~
~22222222~22~
~222~~~~~~~~~
~222222~~~~~~
~22222222~~~~
~~~~~~~~~~~~~
end
layer ground_types
sssssssssssss
sLLLLLLLLssss
sLLLLLLLLsLLs
sLLLLLLLLsLLs
sWWWsssssssss
sWWWWWWssssss
sWWWWWWWWssss
sssssssssssss
end
layer climates
ccccccccccccc
ccccccccccccc
ccccccccccccc
ccccccccccccc
ccccccccccccc
ccccccccccccc
ccccccccccccc
ccccccccccccc
end
layer regions
sssssssssssss
sAAAABBBBssss
sAAAABBBBsIIs
sAAAABBBBsIIs
sCCCtttttssss
sCCCCCCttssss
sCCCCCCCCssss
sssssssssssss
end
layer dots
.............
........P....
.PS...S......
..........S..
.............
...S.........
.......P.....
.....S.......
end
)";

struct PIXEL_AT {
  int32_t column, row;  // row from the top of the picture
  MAP_RGB colour;
};

constexpr MAP_RGB SEA{41, 140, 200};
constexpr MAP_RGB OTHER_SEA{41, 140, 100};
constexpr MAP_RGB RED_HILLS{200, 40, 40};
constexpr MAP_RGB BLUE_VALE{40, 40, 200};
constexpr MAP_RGB WHITE{255, 255, 255};
constexpr MAP_RGB BLACK{0, 0, 0};

bool same(const uint8_t* pixel, MAP_RGB colour) {
  return pixel[0] == colour.blue && pixel[1] == colour.green && pixel[2] == colour.red;
}

// An 888 picture of the size, every pixel fill, then the listed pixels.
IMAGE* make_picture(int32_t columns, int32_t rows, MAP_RGB fill, const std::vector<PIXEL_AT>& pixels) {
  IMAGE* image = create_image(static_cast<uint32_t>(columns), static_cast<uint32_t>(rows), PIXEL_FORMAT_888);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column)
      image->set_pixel(column, row, COLOUR{fill.blue, fill.green, fill.red, 255});
  }
  for (const PIXEL_AT& at : pixels)
    image->set_pixel(at.column, at.row, COLOUR{at.colour.blue, at.colour.green, at.colour.red, 255});
  return image;
}

std::vector<int32_t> list_of(const DYNAMIC_ARRAY<int32_t>& list) {
  return std::vector<int32_t>(list.begin(), list.end());
}

// The sample game's databases and blocks in a copy of its data, whose base
// map is replaced by the painting; the campaign block's map and strategy map
// are the ones the build fills.
class MapRegions : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    ASSERT_TRUE(load_sample_game()) << data_error_text();
    load_string_tables();
    map = get_world_map();
    ASSERT_NE(map, nullptr);
  }
  void TearDown() override {
    regions_db().release_name_table();
    release_string_tables();
    unload_sample_game();
  }

  // Paints the source into the base map folder (the sample's
  // "descr_regions.txt" stays) and builds the terrain and the regions.
  void build(const char* source) {
    MAP_PAINTING painting;
    std::string error;
    ASSERT_TRUE(map_painting_parse(source, painting, error)) << error;
    ASSERT_TRUE(map_painting_write(painting, "data/world/maps/base", error)) << error;
    map->reset();
    map->climates = &climate_db();
    ASSERT_TRUE(map->build_terrain(identity));
    UNISTRING path;
    ASSERT_TRUE(map_file_path("descr_regions.txt", identity.folder, path));
    ASSERT_TRUE(regions_db().load(path, identity)) << data_error_text();
    ASSERT_TRUE(map_file_path("map_regions.tga", identity.folder, path));
    map->build_regions(path);
  }

  SHELL_TEST_FOLDER folder;
  WORLD_MAP* map = nullptr;
  const MAP_IDENTITY identity{UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign")};
};

// A working folder of its own (the step writes "logs/") and the world map
// of a test.
class MapRegionsFolder : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override { data_error_reset(); }
  SHELL_TEST_FOLDER folder;
  WORLD_MAP own_map;
  WORLD_MAP* map = &own_map;
};

}  // namespace

TEST_F(MapRegions, DemoMapGetsItsRegions) {
  build(DEMO_MAP);
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  ASSERT_EQ(map->region_count, 6u);

  // In order of creation along the picture's scan, top row first.
  struct EXPECTED {
    const char* name;
    const char* settlement;
    bool sea;
    MAP_RGB colour;
    int32_t settlement_x, settlement_y, port_x, port_y;
    uint32_t tiles, edge_tiles, fertile_tiles;
  };
  const EXPECTED expected[6] = {
      {"the sea", "", true, SEA, 0, 0, 0, 0, 52, 38, 0},
      {"Red_Hills", "Kesh", false, RED_HILLS, 2, 5, 1, 5, 12, 0, 12},
      {"Blue_Vale", "Blue Harbour", false, BLUE_VALE, 6, 5, 8, 6, 12, 0, 12},
      {"Ash_Downs", "Ashby", false, {160, 160, 40}, 10, 4, 0, 0, 4, 0, 4},
      {"Fen_Marsh", "Marshmere", false, {40, 160, 40}, 3, 2, 7, 1, 17, 0, 0},
      {"the sea", "", true, OTHER_SEA, 0, 0, 0, 0, 7, 0, 0},
  };
  for (int32_t i = 0; i < 6; ++i) {
    const MAP_REGION& region = map->regions[i];
    const EXPECTED& want = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(region.index, i);
    EXPECT_STREQ(region.name_text(), want.name);
    EXPECT_STREQ(region.settlement_name_text(), want.settlement);
    EXPECT_EQ(region.is_sea != 0, want.sea);
    EXPECT_TRUE(same(region.colour, want.colour));
    EXPECT_EQ(region.settlement_x, want.settlement_x);
    EXPECT_EQ(region.settlement_y, want.settlement_y);
    EXPECT_EQ(region.port_x, want.port_x);
    EXPECT_EQ(region.port_y, want.port_y);
    EXPECT_EQ(region.tiles.count(), want.tiles);
    EXPECT_EQ(region.edge_tiles.count(), want.edge_tiles);
    EXPECT_EQ(region.fertile_tiles.count(), want.fertile_tiles);
    if (want.sea) {
      EXPECT_TRUE(region.display_name.equals(shared_text(240)));
    } else {
      // The shown names come from the campaign's name table.
      EXPECT_GT(region.display_name.length(), 0);
      EXPECT_GT(region.settlement_display_name.length(), 0);
    }
  }
  EXPECT_GT(shared_text(240).length(), 0);
  EXPECT_FALSE(shared_text(240).equals(UNISTRING("#240")));

  // Every tile lies in the region of its colour, listed once, sea tiles in
  // sea regions; the settlement tiles are the dots that stored a position.
  std::vector<int32_t> listed(static_cast<size_t>(map->width * map->height), 0);
  for (const MAP_REGION& region : map->used_regions()) {
    for (int32_t tile : region.tiles) {
      ++listed[static_cast<size_t>(tile)];
      EXPECT_EQ(map->tiles[tile].region, region.index) << tile;
      EXPECT_EQ(map->tiles[tile].is_sea(), region.is_sea != 0) << tile;
    }
  }
  for (int32_t count : listed) EXPECT_EQ(count, 1);
  for (int32_t y = 0; y < map->height; ++y) {
    for (int32_t x = 0; x < map->width; ++x) {
      const bool dot = (x == 2 && y == 5) || (x == 6 && y == 5) || (x == 10 && y == 4) || (x == 3 && y == 2);
      EXPECT_EQ(map->tile(x, y).settlement_tile != 0, dot) << x << ", " << y;
    }
  }
  EXPECT_EQ(map->tile(5, 0).region, 0);

  // The region analysis after the regions: neighbour records in the order
  // the row scan first meets them (top row first, partners right, upper
  // right, below, lower right); one land mass of the three joined regions
  // and one of the island; no coast meets one region at two stretches;
  // Blue_Vale and Fen_Marsh end the one coast of the big sea (the lake of 7
  // tiles starts nothing), the walk from Blue_Vale lists it and Red_Hills,
  // Fen_Marsh's own turn as a start adds it.
  const std::vector<std::vector<int32_t>> neighbours = {{1, 2, 3, 4, 5}, {0, 2, 4, 5}, {0, 1, 5}, {0},
                                                        {0, 1, 5},       {1, 2, 4, 0}};
  for (int32_t i = 0; i < 6; ++i) {
    std::vector<int32_t> indices;
    for (const REGION_NEIGHBOUR& record : map->regions[i].neighbours) indices.push_back(record.index);
    EXPECT_EQ(indices, neighbours[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(map->regions[i].coast_check, 0) << i;
  }
  ASSERT_EQ(map->land_mass_count, 2u);
  EXPECT_EQ(list_of(map->land_masses[0].regions), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(list_of(map->land_masses[1].regions), (std::vector<int32_t>{3}));
  EXPECT_EQ(map->regions[0].land_mass, nullptr);
  EXPECT_EQ(map->regions[4].land_mass, &map->land_masses[0]);
  DYNAMIC_ARRAY<int32_t> coastal;
  EXPECT_FALSE(map->coastal_neighbours_of(1, coastal));
  EXPECT_EQ(list_of(coastal), (std::vector<int32_t>{2, 4}));
  EXPECT_TRUE(map->coastal_chains.empty());
  map->build_coastal_chains();
  ASSERT_EQ(map->coastal_chains.count(), 1u);
  EXPECT_EQ(map->coastal_chains[0].sea_region, 0);
  EXPECT_EQ(list_of(map->coastal_chains[0].regions), (std::vector<int32_t>{2, 1, 4}));

  // The corrected picture: the low settlement dot took the sea colour of
  // its nearest sea pixel, every other pixel is the painted one.
  INPUT_FILE file;
  ASSERT_TRUE(file.open(UNISTRING("logs/corrected_regions.tga"), true));
  IMAGE* corrected = load_tga_image(file, PIXEL_FORMAT_888);
  ASSERT_NE(corrected, nullptr);
  ASSERT_EQ(corrected->get_width(), 13u);
  ASSERT_EQ(corrected->get_height(), 8u);
  MAP_PAINTING painting;
  std::string error;
  ASSERT_TRUE(map_painting_parse(DEMO_MAP, painting, error));
  const MAP_PICTURE painted = map_painting_regions(painting);
  const IMAGE_VIEW view = corrected->lock_read();
  for (int32_t row = 0; row < 8; ++row) {
    for (int32_t column = 0; column < 13; ++column) {
      const COLOUR want =
          column == 5 && row == 7 ? COLOUR{200, 140, 41, 255} : painted.pixels[row * 13 + column];
      const uint8_t* pixel = view.pixel(column, row);
      EXPECT_TRUE(pixel[0] == want.blue && pixel[1] == want.green && pixel[2] == want.red)
          << column << ", " << row;
    }
  }
  destroy_image(corrected);

  // The rest of the full build's steps, then every invariant of a built map.
  for (MAP_REGION& region : map->used_regions()) region.filter_landing_tiles();
  map->mark_shore_vertices();
  map->find_midpoint_tiles();
  map->build_coastal_chains();
  // Coast ends: the farthest pair of the sea tiles beside the coast, e.g.
  // Blue_Vale's (4, 7) and (9, 3). Landing tiles: the coast tiles a fleet
  // from the open water beyond a coast end reaches, less settlement and
  // port, with their step cost from the settlement and the first sea tile
  // beside them, sorted by cost with the later of equal costs first.
  // Red_Hills keeps none: every water near its coast ends touches land.
  struct LANDING {
    int32_t tile;
    float cost;
    int32_t sea_tile;
  };
  const std::vector<std::vector<int32_t>> coast_ends = {{}, {91, 44}, {95, 48}, {87, 51}, {52, 9}, {}};
  const std::vector<std::vector<LANDING>> landing = {{},
                                                     {},
                                                     {{59, 1, 47},
                                                      {83, 1, 95},
                                                      {84, 1, 96},
                                                      {85, 1, 97},
                                                      {58, 1, 46},
                                                      {57, 1, 45},
                                                      {60, 2, 74},
                                                      {73, 2, 87}},
                                                     {{63, 1, 77}, {75, 1, 74}, {76, 1, 88}},
                                                     {{17, 1, 5},
                                                      {42, 1, 43},
                                                      {30, 1, 43},
                                                      {16, 1, 4},
                                                      {15, 1, 3},
                                                      {18, 2, 6},
                                                      {14, 2, 13},
                                                      {31, 2, 43},
                                                      {19, 3, 33},
                                                      {32, 3, 44},
                                                      {21, 5, 33}},
                                                     {}};
  for (int32_t i = 0; i < 6; ++i) {
    const MAP_REGION& region = map->regions[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(list_of(region.coast_end_tiles), coast_ends[static_cast<size_t>(i)]);
    const std::vector<LANDING>& want = landing[static_cast<size_t>(i)];
    ASSERT_EQ(region.coast_tiles.count(), want.size());
    for (size_t j = 0; j < want.size(); ++j) {
      EXPECT_EQ(region.coast_tiles[j].tile, want[j].tile) << j;
      EXPECT_EQ(region.coast_tiles[j].cost, want[j].cost) << j;
      EXPECT_EQ(region.coast_tiles[j].sea_tile, want[j].sea_tile) << j;
    }
  }

  // Sea connections from each port, in the order the port's sea reach lists
  // the regions (bottom row first), through the big sea; each with the
  // reached coast tiles of the other region and their step cost from its
  // settlement, cheapest first. The island has no port and the seas none.
  struct SEA_LINK {
    int32_t region;
    std::vector<std::pair<int32_t, float>> tiles;
  };
  const std::vector<std::pair<int32_t, float>> to_fen_marsh = {{29, 0}, {15, 1}, {16, 1}, {17, 1}, {30, 1},
                                                               {42, 1}, {14, 2}, {18, 2}, {27, 2}, {31, 2},
                                                               {40, 2}, {19, 3}, {32, 3}, {20, 4}, {21, 5}};
  const std::vector<std::pair<int32_t, float>> to_blue_vale = {{57, 1}, {58, 1}, {59, 1}, {83, 1}, {84, 1},
                                                               {85, 1}, {60, 2}, {73, 2}, {86, 2}};
  const std::vector<std::pair<int32_t, float>> to_ash_downs = {{62, 0}, {63, 1}, {75, 1}, {76, 1}};
  const std::vector<std::pair<int32_t, float>> to_red_hills = {{53, 1}, {55, 1}, {66, 1}, {79, 1},
                                                               {80, 1}, {81, 1}, {56, 2}, {82, 2}};
  const std::vector<std::vector<SEA_LINK>> sea_links = {
      {},
      {{4, to_fen_marsh}, {2, to_blue_vale}, {3, to_ash_downs}},
      {{4, to_fen_marsh}, {1, to_red_hills}, {3, to_ash_downs}},
      {},
      {{1, to_red_hills}, {2, to_blue_vale}, {3, to_ash_downs}},
      {}};
  for (int32_t i = 0; i < 6; ++i) {
    const MAP_REGION& region = map->regions[i];
    const std::vector<SEA_LINK>& want = sea_links[static_cast<size_t>(i)];
    SCOPED_TRACE(i);
    ASSERT_EQ(region.sea_connections.count(), want.size());
    for (size_t j = 0; j < want.size(); ++j) {
      const SEA_CONNECTION& connection = region.sea_connections[j];
      EXPECT_EQ(connection.region, want[j].region) << j;
      EXPECT_EQ(connection.sea_region, 0) << j;
      std::vector<std::pair<int32_t, float>> tiles;
      for (const COASTAL_TILE_COST& entry : connection.coastal_tiles)
        tiles.emplace_back(entry.tile, entry.cost);
      EXPECT_EQ(tiles, want[j].tiles) << j;
    }
  }

  // Land borders: the open border tiles are all crossings; one cover tile
  // behind each border (Red_Hills against Blue_Vale: (3, 5) and (4, 5) cover
  // the three border tiles alike, (3, 5) has the larger chokepoint value);
  // the midpoint between the settlements and its passable neighbours. Any
  // border with a sea has none of these.
  struct LAND_BORDER {
    int32_t region, neighbour;
    std::vector<int32_t> cover, midpoint;
  };
  const LAND_BORDER land_borders[] = {{1, 2, {68}, {69, 68, 81, 82}},
                                      {1, 4, {54}, {41, 40, 53, 54}},
                                      {2, 1, {70}, {69, 68, 81, 82}},
                                      {4, 1, {41}, {41, 40, 53, 54}}};
  EXPECT_GT(map->tiles[68].chokepoint_value, map->tiles[69].chokepoint_value);
  for (const MAP_REGION& region : map->used_regions()) {
    for (const REGION_NEIGHBOUR& record : region.neighbours) {
      SCOPED_TRACE(std::to_string(region.index) + " -> " + std::to_string(record.index));
      const LAND_BORDER* want = nullptr;
      for (const LAND_BORDER& border : land_borders) {
        if (border.region == region.index && border.neighbour == record.index) want = &border;
      }
      if (want == nullptr) {
        EXPECT_TRUE(region.is_sea != 0 || map->regions[record.index].is_sea != 0);
        EXPECT_EQ(record.cover_tiles.count(), 0u);
        EXPECT_EQ(record.midpoint_tiles.count(), 0u);
        EXPECT_EQ(record.crossing_tiles.count(), 0u);
        continue;
      }
      EXPECT_EQ(list_of(record.crossing_tiles), list_of(record.border_tiles));
      EXPECT_EQ(list_of(record.cover_tiles), want->cover);
      EXPECT_EQ(list_of(record.midpoint_tiles), want->midpoint);
      EXPECT_EQ(record.cover_forest_tiles.count(), 0u);
    }
  }

  std::string faults;
  for (const std::string& fault : map_invariant_faults(*map)) faults += fault + "\n";
  EXPECT_EQ(faults, "");
}

// Dots that find no land beside them: a port dot among sea becomes sea and
// stores no port; dots and land colour below the sea level take the nearest
// sea colour. Driven through the whole step on painted files.
TEST_F(MapRegions, DotsAndColoursAgainstTheSeaLevel) {
  build(R"(width 6
height 4
climate c 80 160 60
region s 41 140 200
region A 200 40 40
layer heights
~~~~~~
~22~~~
~22~2~
~~~~~~
end
layer ground_types
ssssss
sLLsss
sLLsLs
ssssss
end
layer climates
cccccc
cccccc
cccccc
cccccc
end
layer regions
ssssss
sAAAss
sAAsss
ssssss
end
layer dots
......
......
.P..P.
.....S
end
)");
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  ASSERT_EQ(map->region_count, 2u);
  const MAP_REGION& hills = map->regions[1];
  EXPECT_STREQ(hills.name_text(), "Red_Hills");
  // (1, 1): the sea below it is passed over for the land to its right.
  EXPECT_EQ(hills.port_x, 1);
  EXPECT_EQ(hills.port_y, 1);
  EXPECT_EQ(list_of(hills.tiles), (std::vector<int32_t>{13, 14, 7, 8}));
  // (4, 1): high ground, sea all round: a sea pixel, no port.
  EXPECT_EQ(map->tile(4, 1).region, 0);
  // (3, 2) painted land and (5, 0) a settlement dot, both on the sea.
  EXPECT_EQ(map->tile(3, 2).region, 0);
  EXPECT_EQ(map->tile(5, 0).region, 0);
  EXPECT_EQ(map->tile(5, 0).settlement_tile, 0u);
  EXPECT_EQ(map->regions[0].tiles.count(), 20u);
}

// A settlement dot on land with only sea beside it keeps white; white is no
// region of the database, which reports it as its own error.
TEST_F(MapRegions, LoneSettlementDotMakesAWhiteRegion) {
  map->reset();
  ASSERT_TRUE(map->set_size(3, 3, 0));
  IMAGE* picture = make_picture(3, 3, SEA, {{1, 1, WHITE}});
  EXPECT_TRUE(map->assign_regions(picture->lock_read()));
  destroy_image(picture);
  ASSERT_EQ(map->region_count, 2u);
  EXPECT_TRUE(same(map->regions[1].colour, WHITE));
  EXPECT_EQ(map->regions[1].is_sea, 0);
  EXPECT_EQ(map->tile(1, 1).region, 1);
  EXPECT_NE(std::string(data_error_text()).find("REGIONS_DB::Colour(255,255,255) does not exist"),
            std::string::npos)
      << data_error_text();
}

// Pictures the step refuses: nothing is made and the one data error says
// why.
TEST_F(MapRegionsFolder, RefusedPictures) {
  struct CASE {
    const char* name;
    int32_t columns, rows;  // 0: no file; -1: a file that is no picture
    const char* message;
  };
  const CASE cases[] = {
      {"missing", 0, 0, "Failed to open file"},
      {"narrower than the map", 3, 4, "must have dimensions 4, 4"},
      {"lower than the map", 4, 3, "must have dimensions 4, 4"},
      {"not a picture", -1, 0, "must have dimensions 4, 4"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    data_error_reset();
    map->reset();
    ASSERT_TRUE(map->set_size(4, 4, 0));
    std::filesystem::remove("regions.tga");
    if (c.columns > 0) {
      write_map_picture("regions.tga", c.columns, c.rows, [](int32_t, int32_t) { return SEA; });
    } else if (c.columns < 0) {
      std::FILE* file = std::fopen("regions.tga", "wb");
      std::fputs("no picture", file);
      std::fclose(file);
    }
    map->build_regions(UNISTRING("regions.tga"));
    EXPECT_EQ(map->region_count, 0u);
    EXPECT_NE(std::string(data_error_text()).find(c.message), std::string::npos) << data_error_text();
  }
  // A larger picture is fine: the pixels beyond the map are ignored.
  data_error_reset();
  map->reset();
  ASSERT_TRUE(map->set_size(4, 4, 0));
  write_map_picture("regions.tga", 6, 5,
                    [](int32_t column, int32_t) { return column < 4 ? SEA : OTHER_SEA; });
  map->build_regions(UNISTRING("regions.tga"));
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(map->region_count, 1u);
  EXPECT_EQ(map->regions[0].tiles.count(), 16u);
}

// 201 sea colours: the step stops at the 201st region with the regions
// database's text; 200 are made.
TEST_F(MapRegionsFolder, TooManyRegions) {
  map->reset();
  ASSERT_TRUE(map->set_size(15, 14, 0));  // heights 0.0: all low
  write_map_picture("regions.tga", 15, 14, [](int32_t column, int32_t row) {
    const int32_t n = row * 15 + column;
    return MAP_RGB{41, 140, static_cast<uint8_t>(n < 201 ? n : 0)};
  });
  map->build_regions(UNISTRING("regions.tga"));
  EXPECT_EQ(map->region_count, 200u);
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nToo many regions, the maximum is 200\n");
}

// The ring search of nearest_region_colour: rings outwards, each ring's top
// row left to right, then the left and right pixel of each row between,
// then its bottom row; dots never answer; only pixels inside the picture.
TEST(RegionColours, NearestColourRingOrder) {
  const MAP_RGB a{41, 140, 1}, b{41, 140, 2}, land{200, 40, 40}, land2{40, 40, 200};
  struct CASE {
    const char* name;
    int32_t x, y;
    bool want_sea;
    std::vector<PIXEL_AT> pixels;
    int32_t found_x, found_y;  // the pixel itself when none
  };
  const CASE cases[] = {
      {"top row before the sides", 2, 2, true, {{1, 2, a}, {3, 1, b}}, 3, 1},
      {"top row left to right", 2, 2, true, {{3, 1, a}, {1, 1, b}}, 1, 1},
      {"left before right", 2, 2, true, {{3, 2, a}, {1, 2, b}}, 1, 2},
      {"right side before the bottom row", 2, 2, true, {{1, 3, a}, {3, 2, b}}, 3, 2},
      {"bottom row left to right", 2, 2, true, {{3, 3, a}, {2, 3, b}}, 2, 3},
      {"inner ring before outer", 2, 2, true, {{0, 0, a}, {3, 3, b}}, 3, 3},
      {"dots never answer", 2, 2, true, {{1, 1, {255, 255, 255}}, {2, 1, {0, 0, 0}}, {4, 0, a}}, 4, 0},
      {"corner: only pixels inside", 0, 0, true, {{1, 1, a}}, 1, 1},
      {"land wanted skips sea", 2, 2, false, {{1, 1, a}, {2, 1, a}, {3, 1, land2}}, 3, 1},
      {"nothing of the kind", 2, 2, true, {}, 2, 2},
      {"outer ring, second row of it", 2, 2, false, {{0, 1, land2}, {4, 0, land}}, 4, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything else is land when sea is wanted, sea when land is.
    IMAGE* picture = make_picture(5, 5, c.want_sea ? land : MAP_RGB{41, 140, 77}, c.pixels);
    const IMAGE_VIEW view = picture->lock_read();
    const uint8_t* found = nearest_region_colour(view, c.x, c.y, c.want_sea);
    EXPECT_EQ(found, view.pixel(c.found_x, c.found_y));
    destroy_image(picture);
  }
}

// The correction of a whole picture agrees pixel for pixel with the ring
// search of each pixel that needs one (the search of the step starts at the
// pixel's distance to the nearest pixel of the kind).
TEST(RegionColours, CorrectionAgreesWithTheRingSearch) {
  WORLD_MAP map;
  ASSERT_TRUE(map.set_size(23, 17, 0));
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7FFF;
  };
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x)
      map.vertex(2 * x + 1, 2 * y + 1).height = next() % 3 == 0 ? -5.0f : 40.0f;
  }
  const MAP_RGB palette[6] = {{41, 140, 10}, {41, 140, 20}, {200, 40, 40}, {40, 40, 200}, WHITE, BLACK};
  std::vector<PIXEL_AT> pixels;
  for (int32_t row = 0; row < 17; ++row) {
    for (int32_t column = 0; column < 23; ++column) pixels.push_back({column, row, palette[next() % 6]});
  }
  IMAGE* source = make_picture(23, 17, SEA, pixels);
  IMAGE* corrected = make_picture(23, 17, BLACK, {});
  const IMAGE_VIEW in = source->lock_read();
  map.correct_region_image(in, corrected->lock_write());
  const IMAGE_VIEW out = corrected->lock_read();
  int32_t changed = 0;
  for (int32_t row = 0; row < 17; ++row) {
    for (int32_t column = 0; column < 23; ++column) {
      const uint8_t* pixel = in.pixel(column, row);
      const bool low = map.is_below_sea_level(column, 16 - row);
      const uint8_t* want = is_sea_colour(pixel) == low ? pixel : nearest_region_colour(in, column, row, low);
      const uint8_t* got = out.pixel(column, row);
      EXPECT_TRUE(std::memcmp(got, want, 3) == 0) << column << ", " << row;
      changed += std::memcmp(got, pixel, 3) != 0;
    }
  }
  EXPECT_GT(changed, 50);
  destroy_image(source);
  destroy_image(corrected);
}

namespace {

void link(WORLD_MAP& map, int32_t a, int32_t b) {
  REGION_NEIGHBOUR& record = map.regions[a].neighbours.append();
  record.index = b;
  record.region = &map.regions[b];
}

}  // namespace

// Land masses: depth first through the neighbour records in list order, sea
// regions skipped; a 21st land mass stops the step.
TEST(RegionLandMasses, DepthFirstThroughNeighbours) {
  WORLD_MAP map;
  ASSERT_TRUE(map.set_size(4, 4, 6));
  map.regions[1].is_sea = 1;
  // 0 - 3 - 2 and 0 - 5 across the sea region 1; 4 alone.
  const std::initializer_list<std::pair<int32_t, int32_t>> links = {{0, 1}, {0, 3}, {0, 5}, {1, 0}, {1, 5},
                                                                    {3, 0}, {3, 2}, {2, 3}, {5, 0}, {5, 1}};
  for (const auto& [a, b] : links) link(map, a, b);
  ASSERT_TRUE(map.build_land_masses());
  ASSERT_EQ(map.land_mass_count, 2u);
  EXPECT_EQ(list_of(map.land_masses[0].regions), (std::vector<int32_t>{0, 3, 2, 5}));
  EXPECT_EQ(list_of(map.land_masses[1].regions), (std::vector<int32_t>{4}));
  EXPECT_EQ(map.land_masses[1].id, 1);
  EXPECT_EQ(map.land_masses[2].id, -1);
  EXPECT_EQ(map.regions[1].land_mass, nullptr);
  EXPECT_EQ(map.regions[2].land_mass, &map.land_masses[0]);
  EXPECT_EQ(map.regions[4].land_mass, &map.land_masses[1]);

  // Built again: the same result, nothing appended twice.
  ASSERT_TRUE(map.build_land_masses());
  EXPECT_EQ(list_of(map.land_masses[0].regions), (std::vector<int32_t>{0, 3, 2, 5}));

  data_error_reset();
  for (int32_t count : {20, 21}) {
    WORLD_MAP islands;
    ASSERT_TRUE(islands.set_size(2, 2, count));
    EXPECT_EQ(islands.build_land_masses(), count == 20) << count;
    EXPECT_EQ(islands.land_mass_count, 20u);
  }
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nToo many land masses, the maximum is 20\n");
  data_error_reset();
}

namespace {

// A map painted one character per tile, top row first: lower-case letters
// are sea regions, others land; region numbers follow the order of keys.
// Every pair of touching tiles of two regions makes the regions neighbours
// (records in the order met, rows from y = 0) and sets the coast and border
// bits as the neighbour step does.
void paint_regions(WORLD_MAP& map, const std::vector<std::string>& rows, const std::string& keys) {
  const int32_t height = static_cast<int32_t>(rows.size());
  const int32_t width = static_cast<int32_t>(rows[0].size());
  ASSERT_TRUE(map.set_size(width, height, static_cast<int32_t>(keys.size())));
  for (size_t k = 0; k < keys.size(); ++k) map.regions[k].is_sea = std::islower(keys[k]) ? 1 : 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const char key = rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)];
      const size_t region = keys.find(key);
      ASSERT_NE(region, std::string::npos) << key;
      map.tile(x, y).region = static_cast<int32_t>(region);
      map.tile(x, y).ground_type = std::islower(key) ? 12 : 0;
    }
  }
  map.list_region_tiles();
  for (int32_t index = 0; index < width * height; ++index) {
    int32_t around[8];
    const int32_t count = map.tile_neighbours(index, around);
    TILE& tile = map.tiles[index];
    for (int32_t k = 0; k < count; ++k) {
      const TILE& other = map.tiles[around[k]];
      if (other.region == tile.region) continue;
      if (map.regions[tile.region].find_neighbour_record(other.region) == nullptr)
        link(map, tile.region, other.region);
      const bool sea = map.regions[tile.region].is_sea, other_sea = map.regions[other.region].is_sea;
      if (sea == other_sea) {
        tile.region_border = 1;
      } else if (sea) {
        tile.coastal_sea = 1;
      } else {
        tile.coastal_land = 1;
      }
    }
  }
}

std::vector<int32_t> coastal_of(const WORLD_MAP& map, int32_t region, bool* met_again = nullptr) {
  DYNAMIC_ARRAY<int32_t> out;
  const bool answer = map.coastal_neighbours_of(region, out);
  if (met_again) *met_again = answer;
  return list_of(out);
}

std::vector<std::vector<int32_t>> chains_of(const WORLD_MAP& map) {
  std::vector<std::vector<int32_t>> chains;
  for (const COASTAL_CHAIN& chain : map.coastal_chains) {
    std::vector<int32_t> entry{chain.sea_region};
    for (int32_t region : chain.regions) entry.push_back(region);
    chains.push_back(entry);
  }
  return chains;
}

}  // namespace

// coastal_neighbours: the first other coastal region beside each coastal
// tile, once per stretch of coast; true only for one region met at two
// separate stretches; shores of a lake of fewer than 30 tiles count for
// nothing.
TEST(CoastalChains, CoastalNeighbours) {
  struct CASE {
    const char* name;
    std::vector<std::string> rows;
    std::string keys;
    int32_t region;
    std::vector<int32_t> out;
    bool met_again;
  };
  const CASE cases[] = {
      {"one neighbour, one stretch",
       {"AAAABBBB", "AAAABBBB", "ssssssss", "ssssssss", "ssssssss", "ssssssss"},
       "ABs",
       0,
       {1},
       false},
      {"one neighbour at two stretches",
       {"XXXXXXXX", "XYYYYYYX", "ssssssss", "ssssssss", "ssssssss", "ssssssss"},
       "XYs",
       0,
       {1},
       true},
      {"the neighbour inside the bay too",
       {"XXXXXXXX", "XYYYYYYX", "ssssssss", "ssssssss", "ssssssss", "ssssssss"},
       "XYs",
       1,
       {0},
       true},
      {"two neighbours",
       {"AAABBBCCC", "AAABBBCCC", "sssssssss", "sssssssss", "sssssssss", "sssssssss"},
       "ABCs",
       1,
       {0, 2},
       false},
      {"a lake's shore", {"AAAABBBB", "AAAABBBB", "AAlllBBB", "AAAABBBB"}, "ABl", 0, {}, false},
      {"no coast", {"AAAABBBB", "AAAABBBB"}, "AB", 0, {}, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    WORLD_MAP map;
    paint_regions(map, c.rows, c.keys);
    bool met_again = !c.met_again;
    EXPECT_EQ(coastal_of(map, c.region, &met_again), c.out);
    EXPECT_EQ(met_again, c.met_again);
  }

  // The region's own answer works on the campaign block's map only.
  WORLD_MAP map;
  paint_regions(map, cases[1].rows, cases[1].keys);
  DYNAMIC_ARRAY<int32_t> out;
  EXPECT_FALSE(map.regions[0].coastal_neighbours(out));
  EXPECT_TRUE(out.empty());
  set_world_map(&map);
  EXPECT_TRUE(map.regions[0].coastal_neighbours(out));
  set_world_map(nullptr);
  EXPECT_EQ(list_of(out), (std::vector<int32_t>{1}));
  EXPECT_TRUE(map.is_coastal_land(0, 4));
  EXPECT_FALSE(map.is_coastal_land(0, 5));
  EXPECT_FALSE(map.is_coastal_land(-1, 4));
  EXPECT_FALSE(map.is_coastal_land(8, 4));
}

// Chains along one big sea: the starts are the coast's two ends; the walk
// from the first lists every region but the last, which its own start adds.
TEST(CoastalChains, ChainsAlongASea) {
  struct CASE {
    const char* name;
    std::vector<std::string> rows;
    std::string keys;
    std::vector<int32_t> coast_checks;  // regions whose coast_check is set first
    std::vector<int32_t> starts;
    std::vector<std::vector<int32_t>> chains;  // sea region, then its land regions
  };
  const CASE cases[] = {
      {"a coast with two ends",
       {"PPPPQQQQRRRR", "PPPPQQQQRRRR", "PPPPQQQQRRRR", "ssssssssssss", "ssssssssssss", "ssssssssssss"},
       "PQRs",
       {},
       {0, 2},
       {{3, 0, 1, 2}}},
      {"a sea of exactly 30 tiles starts none",
       {"PPPPPQQQQQRRRRR", "sssssssssssssss", "sssssssssssssss"},
       "PQRs",
       {},
       {},
       {}},
      {"a sea of 31 tiles",
       {"PPPPPQQQQQRRRRR", "PPPPPQQQQQRRRRs", "sssssssssssssss", "sssssssssssssss"},
       "PQRs",
       {},
       {0, 2},
       {{3, 0, 1, 2}}},
      {"a lake starts none",
       {"PPPPQQQQRRRR", "PPPPQQQQRRRR", "PPllllllllRR", "PPPPQQQQRRRR"},
       "PQRl",
       {},
       {},
       {}},
      {"a region with its coast_check is no start",
       {"PPPPQQQQRRRR", "PPPPQQQQRRRR", "PPPPQQQQRRRR", "ssssssssssss", "ssssssssssss", "ssssssssssss"},
       "PQRs",
       {0},
       {2},
       {{3, 2}}},
      {"an island is no start",
       {"ssssssssssss", "sPPPPsssQQQs", "sPPPPsssQQQs", "ssssssssssss"},
       "PQs",
       {},
       {},
       {}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    WORLD_MAP map;
    paint_regions(map, c.rows, c.keys);
    for (int32_t region : c.coast_checks) map.regions[region].coast_check = 1;
    DYNAMIC_ARRAY<int32_t> starts;
    map.find_chain_starts(starts);
    EXPECT_EQ(list_of(starts), c.starts);
    map.build_coastal_chains();
    EXPECT_EQ(chains_of(map), c.chains);
  }
}
