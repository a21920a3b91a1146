#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/campaign/map/map_terrain.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/display/campaign_map/tile_models.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// A hand-made map from text rows, the top row (highest y) first:
//   '.' fertile land   '~' shallow sea   'M' high mountains   'm' low
//   mountains   'h' hills   'r' river   's' river source   'f' ford (river)
//   'c' cliff (land, coast code 1)   'X' impassable land (255)
// Every vertex lies at 10.0 except those of sea tiles, at -10.0; sub-tile
// seeds follow a fixed pattern so tile seeds differ from tile to tile.
// Region 0, which every tile holds, has its settlement and port off the map
// (a cleared region's (0, 0) would open the cliffs around the corner).
void paint(WORLD_MAP& map, const std::vector<std::string>& rows) {
  map.regions[0].settlement_x = map.regions[0].settlement_y = -1;
  map.regions[0].port_x = map.regions[0].port_y = -1;
  map.width = static_cast<int32_t>(rows[0].size());
  map.height = static_cast<int32_t>(rows.size());
  ASSERT_TRUE(map.allocate_grids());
  for (int32_t row = 0; row < map.sub_tile_rows(); ++row) {
    for (int32_t column = 0; column < map.sub_tile_columns(); ++column) {
      map.sub_tile(column, row).seed = static_cast<uint16_t>((column * 7919 + row * 104729) % 32768);
    }
  }
  for (int32_t row = 0; row < map.vertex_rows(); ++row) {
    for (int32_t column = 0; column < map.vertex_columns(); ++column) map.vertex(column, row).height = 10.0f;
  }
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const char c = rows[static_cast<size_t>(map.height - 1 - y)][static_cast<size_t>(x)];
      TILE& tile = map.tile(x, y);
      tile.ground_type = 0;
      switch (c) {
        case '~':
          tile.ground_type = 12;
          for (int32_t row = 2 * y; row <= 2 * y + 2; ++row) {
            for (int32_t column = 2 * x; column <= 2 * x + 2; ++column) map.vertex(column, row).height = -10.0f;
          }
          break;
        case 'M': tile.ground_type = 4; break;
        case 'm': tile.ground_type = 5; break;
        case 'h': tile.ground_type = 6; break;
        case 'r': tile.river = 1; break;
        case 's':
          tile.river_source = 1;
          map.river_sources.append(Point{x, y});
          break;
        case 'f':
          tile.river = 1;
          tile.ford = 1;
          map.fords.append(Point{x, y});
          break;
        case 'c': tile.coast_code = 1; break;
        case 'X': tile.blocked_directions = TILE_IMPASSABLE; break;
        default: break;
      }
    }
  }
}

// Every river piece's outflow reaches a tile that takes the water in from
// the opposite side, and every inflow comes from a tile that sends it.
void expect_linked_river(const WORLD_MAP& map) {
  static constexpr int32_t DX[4] = {-1, 1, 0, 0};
  static constexpr int32_t DY[4] = {0, 0, -1, 1};
  static constexpr int32_t OPPOSITE[4] = {1, 0, 3, 2};
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const int16_t id = map.tile(x, y).model_id;
      if (id < 0 || id > TILE_MODEL_FORD_LAST) continue;
      RIVER_CONNECTIONS own;
      river_piece_connections(id, own);
      for (int32_t side = 0; side < 4; ++side) {
        if (!own.inflow[side] && !own.outflow[side]) continue;
        ASSERT_TRUE(map.tile_inside(x + DX[side], y + DY[side])) << x << "," << y;
        RIVER_CONNECTIONS other;
        river_piece_connections(map.tile(x + DX[side], y + DY[side]).model_id, other);
        if (own.outflow[side]) {
          EXPECT_TRUE(other.inflow[OPPOSITE[side]]) << "outflow of " << x << "," << y;
        }
        if (own.inflow[side]) {
          EXPECT_TRUE(other.outflow[OPPOSITE[side]]) << "inflow of " << x << "," << y;
        }
      }
    }
  }
}

bool in_range(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

// The coast step writes its debug picture into the working folder's
// "logs/": each test runs in a folder of its own.
class MapTerrain : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
  }
  void TearDown() override { std::filesystem::current_path(previous); }
  TEST_FOLDER folder;
  std::filesystem::path previous;
};

TEST_F(MapTerrain, RiverFromSourceThroughFordAndBendToItsEnd) {
  WORLD_MAP map;
  paint(map, {"........",
              ".....r..",
              ".....r..",
              ".srfrf..",
              "........",
              "........"});
  map.build_rivers();
  EXPECT_EQ(map.tile(1, 2).model_id, 100);                // "source_top": the river leaves by x+1
  EXPECT_TRUE(in_range(map.tile(2, 2).model_id, 0, 2));   // straight, flowing to x+1
  EXPECT_EQ(map.tile(3, 2).model_id, 108);                // a ford on a straight piece
  EXPECT_TRUE(in_range(map.tile(4, 2).model_id, 0, 2));
  EXPECT_TRUE(in_range(map.tile(5, 2).model_id, 72, 75)); // a ford on a bend keeps the bend
  EXPECT_TRUE(in_range(map.tile(5, 3).model_id, 22, 24)); // straight, flowing to y+1
  EXPECT_EQ(map.tile(5, 4).model_id, 106);                // "end_left": inflow from y-1
  expect_linked_river(map);
}

TEST_F(MapTerrain, SecondRiverMeetingTheFirstMakesAJoin) {
  WORLD_MAP map;
  paint(map, {".......",
              "...s...",
              "...r...",
              ".srrr.r",
              "......."});
  map.build_rivers();
  EXPECT_EQ(map.tile(3, 1).model_id, 98);  // "join_out_r_in_tl"
  EXPECT_TRUE(in_range(map.tile(3, 2).model_id, 33, 35));
  EXPECT_EQ(map.tile(3, 3).model_id, 103);  // "source_right": leaves by y-1
  EXPECT_EQ(map.tile(1, 1).model_id, 100);
  EXPECT_EQ(map.tile(4, 1).model_id, 104);  // "end_top"
  // A lone river tile no trace reaches keeps no model.
  EXPECT_EQ(map.tile(6, 1).model_id, TILE_MODEL_NONE);
  expect_linked_river(map);
}

TEST_F(MapTerrain, RiverDrawnAsALoopOrABlockGetsNoPieces) {
  const std::vector<std::vector<std::string>> maps = {
      {".....", ".rrr.", "sr.r.", ".rrr.", "....."},
      {"....", ".rr.", ".rr.", ".s..", "...."},
  };
  for (const auto& rows : maps) {
    WORLD_MAP map;
    paint(map, rows);
    map.build_rivers();
    for (int32_t i = 0; i < map.width * map.height; ++i) EXPECT_EQ(map.tiles[i].model_id, TILE_MODEL_NONE) << i;
  }
}

TEST_F(MapTerrain, StraightRunsMeanderOnlyWhenClosedAndLongerThanOne) {
  WORLD_MAP map;
  paint(map, {"........", "........", "........", "........"});
  const int16_t row0[8] = {0, 1, 2, 0, -1, 11, 12, -1};
  const int16_t row1[8] = {-1, -1, -1, -1, 2, 0, 1, 2};  // reaches the row's end
  const int16_t row2[8] = {-1, 0, -1, 13, -1, -1, -1, -1};
  for (int32_t x = 0; x < 8; ++x) {
    map.tile(x, 0).model_id = row0[x];
    map.tile(x, 1).model_id = row1[x];
    map.tile(x, 2).model_id = row2[x];
  }
  map.build_rivers();

  // The lanes of the two closed runs, drawn in sweep order: the top run of
  // four from x = 0, then the bottom run of two walked from x = 6 to x = 5.
  static constexpr int32_t OFFSET[3][3] = {{8, 9, 10}, {3, -1, 4}, {5, 6, 7}};
  RANDOM_GENERATOR generator;
  generator.seed(25492);
  int32_t lanes[5] = {1, 0, 0, 0, 1};
  for (int32_t i = 1; i < 4; ++i) lanes[i] = generator.next_in_range(0, 2);
  for (int32_t x = 0; x < 4; ++x) {
    const int32_t offset = OFFSET[lanes[x]][lanes[x + 1]];
    EXPECT_EQ(map.tile(x, 0).model_id, offset < 0 ? row0[x] : offset) << x;
  }
  const int32_t middle = generator.next_in_range(0, 2);
  const int32_t bottom[2] = {OFFSET[1][middle], OFFSET[middle][1]};
  EXPECT_EQ(map.tile(6, 0).model_id, bottom[0] < 0 ? 12 : 11 + bottom[0]);
  EXPECT_EQ(map.tile(5, 0).model_id, bottom[1] < 0 ? 11 : 11 + bottom[1]);
  for (int32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(map.tile(x, 1).model_id, row1[x]);
    EXPECT_EQ(map.tile(x, 2).model_id, row2[x]);
  }
}

TEST_F(MapTerrain, MountainAndHillModelsOnlyOnTheirGroundTypes) {
  WORLD_MAP map;
  paint(map, {"..........",
              ".hh.....M.",
              ".hh.h...M.",
              "..........",
              "MMMM.mm.hh",
              "MMMM...hh.",
              "MMMM......",
              "MMMM....h~"});
  map.place_mountains();
  map.place_hills();
  int32_t shaped = 0;
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const TILE& tile = map.tile(x, y);
      if (tile.ground_type == 4) {
        EXPECT_TRUE(is_mountain_model(tile.model_id)) << x << "," << y;
        if (tile.model_id < 293) ++shaped;
      } else if (tile.ground_type == 6) {
        EXPECT_TRUE(tile.model_id == TILE_MODEL_NONE || is_hill_model(tile.model_id)) << x << "," << y;
      } else {
        EXPECT_EQ(tile.model_id, TILE_MODEL_NONE) << x << "," << y;
      }
    }
  }
  // Shapes go into the 4 x 4 block, four tiles each; the column of two is
  // too small for any shape and gets single mountains.
  EXPECT_GE(shaped, 4);
  EXPECT_EQ(shaped % 4, 0);
  EXPECT_TRUE(in_range(map.tile(8, 5).model_id, 293, 296));
  EXPECT_TRUE(in_range(map.tile(8, 6).model_id, 293, 296));
  // The raised 2 x 2 hills form one pair (tl, tr, bl, br of one base).
  const int16_t base = map.tile(1, 6).model_id;
  EXPECT_TRUE(base == 309 || base == 313 || base == 317 || base == 321);
  EXPECT_EQ(map.tile(2, 6).model_id, base + 1);
  EXPECT_EQ(map.tile(1, 5).model_id, base + 2);
  EXPECT_EQ(map.tile(2, 5).model_id, base + 3);
  // A hill beside the sea has vertices at or below 0.0: no model.
  EXPECT_EQ(map.tile(8, 0).model_id, TILE_MODEL_NONE);
}

TEST_F(MapTerrain, CoastCodesAndCliffModels) {
  struct CASE {
    const char* name;
    std::vector<std::string> rows;
    Point tile;
    uint32_t code;
    int16_t model;
  };
  const CASE cases[] = {
      {"pillar", {"~~~~~", "~~~~~", "~~c~~", "~~~~~", "~~~~~"}, {2, 2}, 1, 166},
      {"wall top", {"~~~~~", "..c..", ".....", "....."}, {2, 2}, 1, 154},
      {"wall right", {"...~", "..c~", "...~", "...~"}, {2, 2}, 1, 157},
      {"end anticlockwise", {"~~~~~", "..c..", ".....", "....."}, {1, 2}, 5, 175},
      {"end clockwise", {"~~~~~", "..c..", ".....", "....."}, {3, 2}, 4, 172},
      {"end both sides", {"~~~~~", "~~.~~", "~~c~~", "~~~~~"}, {2, 2}, 6, 177},
      {"outcrop below an end", {"~~~~~", "~~.~~", "~~c~~", "~~~~~"}, {2, 1}, 1, 163},
      {"coastal sea", {"~~~~~", "..c..", ".....", "....."}, {0, 3}, 2, TILE_MODEL_NONE},
  };
  for (const CASE& c : cases) {
    WORLD_MAP map;
    paint(map, c.rows);
    map.build_coastlines(0);
    const TILE& tile = map.tile(c.tile.x, c.tile.y);
    EXPECT_EQ(tile.coast_code, c.code) << c.name;
    EXPECT_EQ(tile.model_id, c.model) << c.name;
  }
}

TEST_F(MapTerrain, RiversAndLandingPlacesOpenGapsThatSpreadAlongThickCliffs) {
  struct CASE {
    const char* name;
    std::vector<std::string> rows;
    Point port;  // of region 0; (-1, -1) none
    std::vector<std::string> codes;  // coast codes after the gaps, top row first
  };
  const CASE cases[] = {
      {"thin line by a river", {"~~~~~~~~~", "ccccccccc", ".........", "....r....", "........."},
       {-1, -1}, {"222222222", "113333311", "000000000", "000000000", "000000000"}},
      {"thick cliffs by a river", {"~~~~~~~~~", "ccccccccc", "ccccccccc", ".........", "....r...."},
       {-1, -1}, {"222222222", "133313331", "133333331", "000000000", "000000000"}},
      {"port of the tile's region", {"~~~~~~~~~", "ccccccccc", ".........", "........."},
       {4, 2}, {"222222222", "113333311", "000000000", "000000000"}},
  };
  for (const CASE& c : cases) {
    WORLD_MAP map;
    paint(map, c.rows);
    map.regions[0].port_x = c.port.x;
    map.regions[0].port_y = c.port.y;
    for (int32_t i = 0; i < map.width * map.height; ++i) {
      if (map.tiles[i].is_sea()) map.tiles[i].coast_code = 2;
    }
    map.open_cliff_gaps();
    for (int32_t y = 0; y < map.height; ++y) {
      std::string row;
      for (int32_t x = 0; x < map.width; ++x) row += static_cast<char>('0' + map.tile(x, y).coast_code);
      EXPECT_EQ(row, c.codes[static_cast<size_t>(map.height - 1 - y)]) << c.name << " row " << y;
    }
  }
}

TEST_F(MapTerrain, CliffBetweenTiles) {
  WORLD_MAP map;
  paint(map, {"~~~~", "~c..", "..c.", "...."});
  map.tile(0, 2).coast_code = 2;
  struct CASE {
    Point from, to;
    bool blocked;
  };
  const CASE cases[] = {
      {{0, 2}, {1, 2}, true},   // coastal sea onto a cliff
      {{1, 2}, {0, 2}, true},   // and back
      {{1, 2}, {2, 2}, false},  // a cliff onto plain land
      {{2, 2}, {1, 1}, true},   // diagonal between cliffs (1, 2) and (2, 1)
      {{1, 1}, {2, 2}, true},
      {{2, 2}, {3, 1}, false},  // only one cliff beside the diagonal
      {{3, 3}, {2, 2}, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(map.cliff_between(c.from, c.to), c.blocked)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
  struct MATCH {
    uint32_t a, b;
    bool matches;
  };
  const MATCH matches[] = {{1, 1, true}, {1, 2, false}, {7, 0, true}, {7, 1, false}, {0, 7, true},
                           {8, 1, true}, {8, 2, false}, {2, 8, false}, {7, 8, true}};
  for (const MATCH& m : matches) EXPECT_EQ(cliff_code_matches(m.a, m.b), m.matches) << m.a << " " << m.b;
}

TEST_F(MapTerrain, BlockedDirectionsLogLinesAndDebugImage) {
  WORLD_MAP map;
  paint(map, {"~~~~~~", "~~~~~~", "~~c~X~", "~~~~~~", "X~~~~c"});
  testing::internal::CaptureStderr();
  map.build_coastlines(0);
  const std::string log = testing::internal::GetCapturedStderr();

  // The pillar at (2, 2) is cut off from its eight coastal neighbours; the
  // sea at (1, 2) may not be entered from the cliff at x + 1 (bit 4).
  EXPECT_EQ(map.tile(2, 2).blocked_directions, 255u);
  EXPECT_EQ(map.tile(1, 2).blocked_directions, 16u);
  EXPECT_EQ(map.tile(2, 3).blocked_directions, 2u);
  // Impassable tiles keep 255 and get no lines; border tiles get nothing.
  EXPECT_EQ(map.tile(4, 2).blocked_directions, 255u);
  EXPECT_EQ(map.tile(0, 0).blocked_directions, 255u);
  EXPECT_EQ(map.tile(4, 1).blocked_directions, 4u);  // the cliff (5, 0) at (+1, -1)
  EXPECT_EQ(map.tile(5, 1).blocked_directions, 0u);
  EXPECT_NE(log.find("Impassable cliff found.  From: (1, 1) To: (2, 2), Bitmask set to 1\n"), std::string::npos);
  EXPECT_NE(log.find("Impassable cliff found.  From: (3, 3) To: (2, 2), Bitmask set to 255\n"), std::string::npos);
  EXPECT_NE(log.find("Impassable cliff found.  From: (2, 2) To: (1, 2), Bitmask set to 16\n"), std::string::npos);
  EXPECT_NE(log.find("Impassable cliff found.  From: (5, 0) To: (4, 1), Bitmask set to 4\n"), std::string::npos);
  EXPECT_EQ(log.find("To: (4, 2)"), std::string::npos);
  EXPECT_EQ(log.find("To: (5, 1)"), std::string::npos);

  // The picture: 18 x 15 pixels, 32-bit, bottom-up; red where blocked.
  std::ifstream file("logs/cliffs_debug.tga", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 18u + 18u * 15u * 4u);
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 18);
  EXPECT_EQ(bytes[14] | bytes[15] << 8, 15);
  EXPECT_EQ(bytes[16], 32);
  const size_t pixels = 18 + bytes[0];
  auto red_at = [&](int32_t column, int32_t top_row) {
    const size_t at = pixels + (static_cast<size_t>(14 - top_row) * 18 + static_cast<size_t>(column)) * 4;
    return bytes[at] == 0 && bytes[at + 1] == 0 && bytes[at + 2] == 255;
  };
  // Tile (1, 2) blocked from (+1, 0): column 4, row 15 - 6 - 0 - 1 = 8.
  EXPECT_TRUE(red_at(4, 8));
  EXPECT_FALSE(red_at(3, 8));  // its centre
  EXPECT_FALSE(red_at(2, 8));  // open towards x - 1
  // Tile (2, 2): every neighbour red, centre black.
  EXPECT_TRUE(red_at(5, 7));
  EXPECT_TRUE(red_at(7, 9));
  EXPECT_FALSE(red_at(6, 8));
  // The impassable tile (4, 2) was not examined: all black.
  EXPECT_FALSE(red_at(11, 8));
  EXPECT_FALSE(red_at(13, 8));
}

TEST_F(MapTerrain, TileBlockedForLandAndSeaMovers) {
  struct CASE {
    const char* name;
    TILE tile;
    int32_t kind, crossing;
    bool blocked;
  };
  auto make = [](int32_t ground, bool river, bool source, int16_t model, uint32_t passage, uint32_t blocked) {
    TILE tile;
    tile.ground_type = ground;
    tile.river = river;
    tile.river_source = source;
    tile.model_id = model;
    tile.passage_bits = passage & 3;
    tile.blocked_directions = blocked & 255;
    return tile;
  };
  const CASE cases[] = {
      {"land", make(0, false, false, -1, 0, 0), 4, 0, false},
      {"land, some cliff bits", make(0, false, false, -1, 0, 16), 4, 0, false},
      {"impassable", make(0, false, false, -1, 0, 255), 4, 0, true},
      {"sea", make(11, false, false, -1, 0, 0), 4, 0, true},
      {"river", make(0, true, false, 0, 0, 0), 4, 0, true},
      {"river source", make(0, false, true, 100, 0, 0), 4, 0, true},
      {"ford, first", make(0, true, false, 108, 0, 0), 4, 0, false},
      {"ford, last", make(0, true, false, 111, 0, 0), 4, 0, false},
      {"river beside the fords", make(0, true, false, 112, 0, 0), 4, 0, true},
      {"river with a crossing", make(0, true, false, 0, 1, 0), 4, 0, false},
      {"river, crossing mode 3", make(0, true, false, 0, 0, 0), 4, 3, false},
      {"land for a sea mover", make(0, false, false, -1, 0, 0), 3, 0, true},
      {"sea for a sea mover", make(12, false, false, -1, 0, 0), 3, 0, false},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(STRATEGY_MAP::tile_blocked_for(c.tile, c.kind, c.crossing), c.blocked) << c.name;
  }
}

TEST_F(MapTerrain, ChokepointValues) {
  // Left and right land joined by an isthmus at y = 3 between two seas.
  WORLD_MAP map;
  paint(map, {"..~~~..",
              "..~~~..",
              "..~~~..",
              ".......",
              "..~~~..",
              "..~~~..",
              "..~~~.."});
  map.compute_chokepoint_values();
  // The isthmus touches both seas (12 then 8 from its neighbours) and both
  // seas face each other on its ring, so it also gains the highest value.
  EXPECT_EQ(map.highest_chokepoint_value, 20);
  EXPECT_EQ(map.tile(3, 3).chokepoint_value, 40);
  EXPECT_EQ(map.tile(2, 3).chokepoint_value, 40);
  // The shore that touches one sea only is negative: (1, 0) has 2 + 2 of
  // its own and 3 from (1, 1).
  EXPECT_EQ(map.tile(1, 0).chokepoint_value, -7);
  int32_t lowest = 0;
  for (int32_t i = 0; i < map.width * map.height; ++i) {
    if (map.tiles[i].chokepoint_value < lowest) lowest = map.tiles[i].chokepoint_value;
    if (map.tiles[i].is_sea()) {
      EXPECT_EQ(map.tiles[i].chokepoint_value, 0);
    }
  }
  EXPECT_EQ(map.lowest_chokepoint_value, lowest);

  // One coast only: nothing positive; far land keeps 0.
  WORLD_MAP coast;
  paint(coast, {"~......", "~......", "~......", "~......", "~......"});
  coast.compute_chokepoint_values();
  EXPECT_EQ(coast.highest_chokepoint_value, 0);
  EXPECT_LT(coast.lowest_chokepoint_value, 0);
  EXPECT_LT(coast.tile(1, 2).chokepoint_value, 0);
  EXPECT_EQ(coast.tile(4, 2).chokepoint_value, 0);

  // Nothing blocked: every value and both extremes 0.
  WORLD_MAP open;
  paint(open, {"....", "....", "...."});
  open.highest_chokepoint_value = 5;
  open.lowest_chokepoint_value = -5;
  open.compute_chokepoint_values();
  EXPECT_EQ(open.highest_chokepoint_value, 0);
  EXPECT_EQ(open.lowest_chokepoint_value, 0);
  for (int32_t i = 0; i < open.width * open.height; ++i) EXPECT_EQ(open.tiles[i].chokepoint_value, 0);
}

TEST_F(MapTerrain, TheStepsGiveTheSameMapTwice) {
  const std::vector<std::string> rows = {"~~~~~~~~~~~~~~~~", "~~cccc...MMMMM.~", "~.......rMMMMM.~",
                                         "~.hhh...rMMMM..~", "~.hhh..rr......~", "~....srr...X...~",
                                         "~.....r..MMMM..~", "~.....f..MMMM.h~", "~.....r..MM...h~",
                                         "~~....r.....hhh~", "~~~~~~r~~~~~~~~~", "~~~~~~~~~~~~~~~~"};
  WORLD_MAP first, second;
  for (WORLD_MAP* map : {&first, &second}) {
    paint(*map, rows);
    testing::internal::CaptureStderr();
    map->build_rivers();
    map->place_mountains();
    map->place_hills();
    map->build_coastlines(0);
    map->compute_chokepoint_values();
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(first.highest_chokepoint_value, second.highest_chokepoint_value);
  EXPECT_EQ(first.lowest_chokepoint_value, second.lowest_chokepoint_value);
  int32_t modelled = 0;
  for (int32_t i = 0; i < first.width * first.height; ++i) {
    const TILE& a = first.tiles[i];
    const TILE& b = second.tiles[i];
    EXPECT_EQ(a.model_id, b.model_id) << i;
    EXPECT_EQ(a.model_variant, b.model_variant) << i;
    EXPECT_EQ(a.coast_code, b.coast_code) << i;
    EXPECT_EQ(a.blocked_directions, b.blocked_directions) << i;
    EXPECT_EQ(a.chokepoint_value, b.chokepoint_value) << i;
    modelled += a.model_id != TILE_MODEL_NONE;
    if (is_mountain_model(a.model_id)) {
      EXPECT_EQ(a.ground_type, 4) << i;
    }
    if (is_hill_model(a.model_id)) {
      EXPECT_EQ(a.ground_type, 6) << i;
    }
  }
  EXPECT_GT(modelled, 30);
  expect_linked_river(first);
}

}  // namespace
