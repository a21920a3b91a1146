#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/campaign/map/tests/map_invariants.h"
#include "game/campaign/map/world_map.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/db/campaign/legions.h"
#include "platform/sys/sys_path.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_image.h"

namespace {

// A map of width x height drawn from rows of characters, the top row (y =
// height - 1) first: '~' sea of region 0 (shallow sea), letters land of
// region letter - 'a' + 1 (fertile low); every tile listed in its region,
// centre vertices at 10.0 on land and -10.0 at sea.
void draw(WORLD_MAP& map, const std::vector<std::string>& rows) {
  const int32_t height = static_cast<int32_t>(rows.size());
  const int32_t width = static_cast<int32_t>(rows[0].size());
  int32_t regions = 1;
  for (const std::string& row : rows) {
    for (char c : row) {
      if (c != '~') regions = std::max(regions, c - 'a' + 2);
    }
  }
  ASSERT_TRUE(map.set_size(width, height, regions));
  map.regions[0].is_sea = 1;
  for (int32_t r = 0; r < regions; ++r) map.regions[r].colour[0] = static_cast<uint8_t>(10 + r);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)];
      const bool sea = c == '~';
      map.tile(x, y).region = sea ? 0 : c - 'a' + 1;
      map.tile(x, y).ground_type = sea ? 12 : 0;
      map.vertex(2 * x + 1, 2 * y + 1).height = sea ? -10.0f : 10.0f;
      map.vertex(2 * x + 1, 2 * y + 1).ground_type = sea ? 12 : 0;
    }
  }
  map.list_region_tiles();
}

// The codes of check_region_colour: the region's own colour, the two dot
// colours, sea colour on land and land colour on sea, and a free colour.
TEST(MapEditing, RegionColourCodes) {
  WORLD_MAP map;
  draw(map, {"~~a", "~aa"});
  map.regions[1].colour[0] = 9;
  map.regions[1].colour[1] = 8;
  map.regions[1].colour[2] = 7;
  const struct {
    uint8_t colour[3];  // blue, green, red
    Point at;
    int32_t code;
  } cases[] = {
      {{9, 8, 7}, {2, 0}, 5}, {{9, 8, 7}, {0, 0}, 4},      {{255, 255, 255}, {2, 0}, 2},
      {{0, 0, 0}, {2, 0}, 1}, {{200, 140, 41}, {2, 0}, 3}, {{200, 140, 41}, {0, 0}, 0},
      {{1, 2, 3}, {0, 1}, 4}, {{1, 2, 3}, {1, 0}, 0},      {{7, 140, 41}, {1, 1}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.colour[0]) << "," << int(c.colour[1]) << ","
                                      << int(c.colour[2]) << " at " << c.at.x << "," << c.at.y);
    EXPECT_EQ(map.check_region_colour(c.colour, c.at), c.code);
  }
}

// Tiles moving between regions: a new region takes its first tile; a
// region that loses its last tile goes and the later ones move down a
// number, their tiles with them; a move into a region numbered after the
// removed one still reaches it; a tile cannot cross between sea and land.
TEST(MapEditing, AssignTileRemovesAndRenumbersRegions) {
  WORLD_MAP map;
  draw(map, {"~abc", "~abc"});
  campaign_map_display_reset();
  const uint8_t colour[3] = {1, 2, 3};
  ASSERT_TRUE(
      map.create_region(Point{1, 1}, colour, UNISTRING("Dale"), UNISTRING("Dale Town"), UNISTRING("")));
  ASSERT_EQ(map.region_count, 5u);
  EXPECT_TRUE(map.regions[4].name.equals_text("Dale"));
  EXPECT_EQ(map.regions[4].index, 4);
  EXPECT_EQ(map.tile(1, 1).region, 4);
  EXPECT_EQ(aerial_map().invalidations, 1);
  EXPECT_FALSE(map.create_region(Point{1, 1}, colour, UNISTRING("Dale"), UNISTRING(""), UNISTRING("")));
  // Its one tile assigned to it again stays (taking it out first would
  // remove the region and hand the tile to the next number).
  EXPECT_TRUE(map.assign_tile(Point{1, 1}, 4, false));
  EXPECT_EQ(map.region_count, 5u);
  EXPECT_EQ(map.tile(1, 1).region, 4);

  const struct {
    Point at;
    int32_t to;
    bool answer;
    uint32_t count_after;
    int32_t region_after;  // of the tile
  } steps[] = {
      {{0, 0}, 1, false, 5, 0},  // sea tile into a land region: refused
      {{1, 0}, 2, true, 4, 1},   // "a" (1) loses its last tile: "b" (2) becomes 1
      {{3, 1}, 3, true, 4, 3},   // "c" (now 2) into "Dale" (now 3)
      {{3, 0}, 3, true, 3, 2},   // "c" goes: the move lands in "Dale", now 2
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.at.x);
    EXPECT_EQ(map.assign_tile(step.at, step.to, false), step.answer);
    EXPECT_EQ(map.region_count, step.count_after);
    EXPECT_EQ(map.tile(step.at.x, step.at.y).region, step.region_after);
  }
  EXPECT_EQ(map.regions[1].colour[0], 12);  // "b"
  EXPECT_TRUE(map.regions[2].name.equals_text("Dale"));
  EXPECT_EQ(map.regions[2].index, 2);
  EXPECT_EQ(map.regions[3].tiles.count(), 0u);
  EXPECT_EQ(map.regions[4].tiles.count(), 0u);
  EXPECT_EQ(map.tile(1, 1).region, 2);
  EXPECT_EQ(map.tile(2, 0).region, 1);
  for (uint32_t r = 0; r < map.region_count; ++r) {
    for (int32_t index : map.regions[r].tiles) EXPECT_EQ(map.tiles[index].region, static_cast<int32_t>(r));
  }
  legion_registry_clear();
}

// The settlement position follows the region's first remaining tile when
// its tile leaves; the port position is dropped.
TEST(MapEditing, MovingTheSettlementTile) {
  WORLD_MAP map;
  draw(map, {"aab", "aab"});
  map.regions[1].settlement_x = 0;
  map.regions[1].settlement_y = 1;
  map.regions[1].port_x = 1;
  map.regions[1].port_y = 0;
  ASSERT_TRUE(map.assign_tile(Point{0, 1}, 2, false));
  EXPECT_EQ((Point{map.regions[1].settlement_x, map.regions[1].settlement_y}), (Point{0, 0}));
  ASSERT_TRUE(map.assign_tile(Point{1, 0}, 2, false));
  EXPECT_EQ((Point{map.regions[1].port_x, map.regions[1].port_y}), (Point{0, 0}));
  ASSERT_TRUE(map.assign_tile(Point{0, 0}, 2, false));
  EXPECT_EQ((Point{map.regions[1].settlement_x, map.regions[1].settlement_y}), (Point{1, 1}));
  // The last tile: "a" goes and "b" takes its number.
  ASSERT_TRUE(map.assign_tile(Point{1, 1}, 2, false));
  EXPECT_EQ(map.region_count, 2u);
  EXPECT_EQ(map.regions[1].colour[0], 12);
  EXPECT_EQ(map.regions[1].tiles.count(), 6u);
}

// Lifting a coastal vertex out of the water turns the sea tile centred on
// it into land of the nearest land region; lowering it again gives it back
// to the sea. Painting corrects types against the heights.
TEST(MapEditing, HeightsMoveTilesBetweenSeaAndLand) {
  WORLD_MAP map;
  draw(map, {"~~b", "~aa"});
  map.set_vertex_height(3, 1, 25.0f);  // centre of (1, 0)... already land
  map.set_vertex_height(3, 3, 5.0f);   // centre of (1, 1): sea until now
  EXPECT_EQ(map.tile(1, 1).ground_type, 0);
  EXPECT_EQ(map.vertex(3, 3).ground_type, 0);
  EXPECT_EQ(map.tile(1, 1).region, 1);  // "a" lies in the first ring, before "b"
  map.set_vertex_height(3, 3, 0.0f);
  EXPECT_EQ(map.tile(1, 1).ground_type, 11);
  EXPECT_EQ(map.tile(1, 1).region, 0);

  map.vertex(5, 1).ground_type = 5;  // low mountains under (2, 0)
  map.paint_ground_types(2, 0, 5, 5);
  EXPECT_EQ(map.tile(2, 0).ground_type, 5);
  EXPECT_EQ(map.tile(2, 0).blocked_directions, 255u);
  map.flatten_sea_floor(-80.0f);
  EXPECT_EQ(map.vertex(1, 1).height, -80.0f);
  EXPECT_EQ(map.vertex(0, 0).height, -80.0f);  // 0.0 counts as water
  EXPECT_EQ(map.vertex(3, 1).height, 25.0f);
}

// Each rule of the feature tests on a small river map: rows top first;
// 'S' source, 'r' river, 'F' ford, 'V' volcano, 'C' cliff, 'M' mountain
// model, '~' sea, '.' plain land.
TEST(MapEditing, FeaturePlacementTests) {
  const std::vector<std::string> rows = {
      "~~~~~~~~~",  //
      "~S......~",  //
      "~r.....S~",  //
      "~rrr....~",  //
      "~..r....~",  //
      "~..F..V.~",  //
      "~..r....~",  //
      "~C.r.M..~",  //
      "~~~~~~~~~",
  };
  WORLD_MAP map;
  std::vector<std::string> regions(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    for (char c : rows[i]) regions[i] += c == '~' ? '~' : 'a';
  }
  draw(map, regions);
  for (int32_t y = 0; y < 9; ++y) {
    for (int32_t x = 0; x < 9; ++x) {
      TILE& t = map.tile(x, y);
      switch (rows[static_cast<size_t>(8 - y)][static_cast<size_t>(x)]) {
        case 'S':
          t.river_source = 1;
          break;
        case 'r':
          t.river = 1;
          break;
        case 'F':
          t.river = t.ford = 1;
          break;
        case 'V':
          t.volcano = 1;
          break;
        case 'C':
          t.coast_code = 1;
          break;
        case 'M':
          t.model_id = TILE_MODEL_MOUNTAIN_FIRST;
          break;
        default:
          break;
      }
    }
  }
  enum KIND { SOURCE, RIVER, FORD, VOLCANO, CLIFF, ERASE };
  const struct {
    KIND kind;
    bool place;
    int32_t x, y;
    bool allowed;
  } cases[] = {
      {SOURCE, true, 5, 7, true},                                // open land
      {SOURCE, true, 2, 7, false},                               // the river beside
      {SOURCE, true, 5, 1, false},                               // on a mountain
      {SOURCE, true, 0, 4, false},                               // sea
      {SOURCE, false, 1, 7, false},                              // the river runs from it
      {SOURCE, false, 7, 6, true},                               // a lone source
      {RIVER, true, 4, 5, true},                                 // beside the bend
      {RIVER, true, 2, 6, false},                                // closes a loop through (1, 5) .. (2, 5)
      {RIVER, true, 6, 7, false},                                // no river beside
      {RIVER, true, 3, 1, false},                                // already a river
      {RIVER, false, 3, 1, true},                                // the river's end
      {RIVER, false, 3, 4, false},                               // the part below would keep no source
      {FORD, true, 3, 5, false},                                 // a bend: one river to the left, one below
      {FORD, true, 3, 4, true},                                  // straight through
      {FORD, false, 3, 3, true},    {FORD, false, 3, 2, false},  // no ford to remove
      {VOLCANO, true, 5, 6, true},                               // clear ground, its 5 x 5 block on the map
      {VOLCANO, true, 1, 2, false},                              // two tiles from the edge is not enough
      {VOLCANO, true, 5, 4, false},                              // another volcano within two tiles
      {CLIFF, true, 1, 2, true},                                 // on the coast
      {CLIFF, true, 5, 5, false},                                // no sea beside
      {CLIFF, false, 1, 1, true},   {ERASE, true, 1, 1, true},   // the cliff
      {ERASE, true, 3, 3, true},                                 // the ford
      {ERASE, true, 6, 3, true},                                 // the volcano
      {ERASE, true, 5, 5, false},                                // nothing there
      {ERASE, true, 9, 9, false},                                // off the map
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "kind " << c.kind << " place " << c.place << " at " << c.x << "," << c.y);
    bool allowed = false;
    switch (c.kind) {
      case SOURCE:
        allowed = map.can_place_river_source(c.place, c.x, c.y);
        break;
      case RIVER:
        allowed = map.can_place_river(c.place, c.x, c.y);
        break;
      case FORD:
        allowed = map.can_place_ford(c.place, c.x, c.y);
        break;
      case VOLCANO:
        allowed = map.can_place_volcano(c.x, c.y);
        break;
      case CLIFF:
        allowed = map.can_place_cliff(c.place, c.x, c.y);
        break;
      case ERASE:
        allowed = map.can_erase_feature(c.x, c.y);
        break;
    }
    EXPECT_EQ(allowed, c.allowed);
  }
  // With a source at the lower end as well, both parts keep one.
  map.tile(3, 1).river = 0;
  map.tile(3, 1).river_source = 1;
  EXPECT_TRUE(map.can_place_river(false, 3, 4));
}

// The heights picture's two scales, read back through the TGA reader: the
// top of the land white, the bottom of the sea blue 255 - 254 = 1, sea level
// blue 255; the height file holds the vertex grid's sizes and every height.
TEST(MapEditing, HeightsWriters) {
  WORLD_MAP map;
  draw(map, {"~a"});
  map.vertex(0, 0).height = map.min_sea_height;
  map.vertex(1, 0).height = map.max_land_height;
  map.vertex(2, 0).height = 0.0f;
  map.vertex(3, 0).height = map.max_land_height / 2.0f;
  TEST_FOLDER folder;
  const std::string image = folder.file("map_heights.tga");
  const std::string file = folder.file("map_heights.hgt");
  ASSERT_TRUE(map.write_heights_image(UNISTRING(sys_utf8_to_utf16(image.c_str()).c_str())));
  ASSERT_TRUE(map.write_heights_file(UNISTRING(sys_utf8_to_utf16(file.c_str()).c_str())));

  INPUT_FILE in;
  ASSERT_TRUE(in.open(sys_utf8_to_utf16(image.c_str()).c_str(), true));
  IMAGE* picture = load_tga_image(in, PIXEL_FORMAT_8888);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->get_width(), 5u);
  ASSERT_EQ(picture->get_height(), 3u);
  const struct {
    uint32_t column;
    uint8_t blue, green, red;
  } bottom_row[] = {{0, 1, 0, 0}, {1, 255, 255, 255}, {2, 255, 0, 0}, {3, 128, 128, 128}};
  for (const auto& c : bottom_row) {
    const COLOUR pixel = picture->get_pixel(c.column, 2);
    EXPECT_EQ(pixel.blue, c.blue) << c.column;
    EXPECT_EQ(pixel.green, c.green) << c.column;
    EXPECT_EQ(pixel.red, c.red) << c.column;
    EXPECT_EQ(pixel.alpha, 255) << c.column;
  }
  destroy_image(picture);

  const std::string bytes = read_test_file(file);
  ASSERT_EQ(bytes.size(), 8u + 4u * 15u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x05\0\0\0\x03\0\0\0", 8));
  float first;
  std::memcpy(&first, bytes.data() + 8, 4);
  EXPECT_EQ(first, map.min_sea_height);
}

// A vertex at exactly 0.0 is under water: the land beside it is shore, and
// so is the vertex itself; land among land is not.
TEST(MapEditing, ShoreAtHeightZero) {
  WORLD_MAP map;
  ASSERT_TRUE(map.set_size(2, 1, 1));
  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 5; ++column) map.vertex(column, row).height = 5.0f;
  }
  map.vertex(0, 1).height = 0.0f;
  map.mark_shore_vertices();
  const struct {
    int32_t column, row;
    uint8_t shore;
  } cases[] = {{0, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 1}, {2, 1, 0}, {4, 2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(map.vertex(c.column, c.row).shore, c.shore) << c.column << "," << c.row;
}

}  // namespace
