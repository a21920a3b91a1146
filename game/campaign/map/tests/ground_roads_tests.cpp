#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "game/battle/battlefield/battlefield_terrain_stand_in.h"
#include "game/battle/fortification/building_group_site.h"
#include "game/battle/map/battle_map_areas.h"
#include "game/campaign/map/ground_roads.h"
#include "game/campaign/map/ground_tile.h"
#include "game/util/geometry/outline_queries.h"
#include "zi_dudi/core/random_generator.h"

namespace {

float flat_height(int32_t, int32_t) { return 10.0f; }

// A fresh battlefield (33 x 33 grid, level 9 at height 10) and no
// connection points.
void fresh_battlefield(float (*height)(int32_t, int32_t) = flat_height) {
  battlefield().create_terrain(height);
  GROUND_ROADS::unload();
}

BATTLEFIELD_TILE_CELL& grid(int32_t x, int32_t y) { return *battlefield().tile_grid.square_cell(x, y); }

// A ground tile as the campaign fill leaves it: no pieces, no occupants,
// ordinary ground, heights falling toward y = 0.
std::unique_ptr<GROUND_TILE> filled_tile() {
  auto tile = std::make_unique<GROUND_TILE>();
  for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) {
    for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y) {
      GROUND_TILE_CELL& cell = tile->cell(x, y);
      cell.piece = GROUND_PIECE_NONE;
      cell.occupant = -1;
      cell.ground_class = GROUND_CLASS_DEFAULT;
      cell.height = 2.0f * static_cast<float>(y);
    }
  }
  for (int32_t i = 0; i < 9; ++i) tile->neighbour_seeds[i] = static_cast<uint16_t>(1000 + 37 * i);
  return tile;
}

// Road squares of the grid, (x, y).
std::vector<std::pair<int32_t, int32_t>> road_squares() {
  std::vector<std::pair<int32_t, int32_t>> squares;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x)
      if (is_road_piece(grid(x, y).piece)) squares.emplace_back(x, y);
  return squares;
}

// The four crossing draws of a tile's sides (y + 1, y - 1, x - 1, x + 1),
// after skip draws on each.
std::vector<int32_t> side_draws(const GROUND_TILE& tile, int32_t lo, int32_t hi, int32_t skip) {
  const int32_t across[4] = {1, 7, 3, 5};
  std::vector<int32_t> draws;
  for (int32_t side : across) {
    RANDOM_GENERATOR generator;
    generator.seed(static_cast<uint32_t>(tile.neighbour_seeds[4]) + tile.neighbour_seeds[side]);
    for (int32_t i = 0; i < skip; ++i) generator.next();
    draws.push_back(generator.next_in_range(lo, hi));
  }
  return draws;
}

}  // namespace

TEST(GroundRoads, PieceFromEveryLinkSet) {
  struct CASE {
    bool y_plus, y_minus, x_minus, x_plus;
    int32_t id;
  };
  const CASE cases[] = {
      {true, true, true, true, 10},    {false, false, true, true, 0},   {false, true, true, true, 6},
      {true, false, true, true, 7},    {true, true, false, false, 1},   {true, true, false, true, 8},
      {false, true, false, true, 2},   {true, true, true, false, 9},    {false, true, true, false, 3},
      {false, false, true, false, 14}, {true, false, false, true, 4},   {false, false, false, true, 13},
      {true, false, true, false, 5},   {true, false, false, false, 12}, {false, true, false, false, 11},
      {false, false, false, false, 1},
  };
  std::set<int32_t> link_sets;
  for (const CASE& c : cases) {
    link_sets.insert(c.y_plus | c.y_minus << 1 | c.x_minus << 2 | c.x_plus << 3);
    EXPECT_EQ(road_piece_from_links(c.y_plus, c.y_minus, c.x_minus, c.x_plus, 'A'), c.id);
    EXPECT_EQ(road_piece_from_links(c.y_plus, c.y_minus, c.x_minus, c.x_plus, 'B'), c.id + 15);
  }
  EXPECT_EQ(link_sets.size(), 16u);

  struct KIND_CASE {
    int32_t piece, kind;
    bool has;
  };
  const KIND_CASE kinds[] = {{0, 'A', true},   {14, 'A', true},  {15, 'A', false},  {15, 'B', true},
                             {29, 'B', true},  {30, 'B', false}, {255, 'A', false}, {3, 'C', false},
                             {-1, 'A', false}, {14, 'B', false}};
  for (const KIND_CASE& k : kinds) EXPECT_EQ(road_piece_has_kind(k.piece, k.kind), k.has) << k.piece;
  EXPECT_TRUE(is_road_piece(29));
  EXPECT_FALSE(is_road_piece(30));
}

TEST(GroundRoads, ShapingRules) {
  struct SQUARE {
    int32_t x, y, piece;
  };
  struct CASE {
    const char* name;
    int32_t x, y, kind;
    std::vector<SQUARE> roads;             // pieces set around it
    std::vector<SQUARE> classes;           // ground classes set (piece field holds the class)
    std::vector<ROAD_SQUARE> connections;  // connection points
    int32_t expected;
  };
  const CASE cases[] = {
      {"isolated", 10, 10, 'A', {}, {}, {}, 1},
      {"isolated kind B", 10, 10, 'B', {}, {}, {}, 16},
      {"row 31 whatever its neighbours", 10, 31, 'A', {{9, 31, 0}, {11, 31, 0}}, {}, {}, 11},
      {"row 0", 10, 0, 'B', {{9, 0, 15}}, {}, {}, 27},
      {"column 0", 0, 10, 'A', {{0, 11, 0}}, {}, {}, 13},
      {"column 31", 31, 10, 'A', {}, {}, {}, 14},
      {"row before column", 0, 31, 'A', {}, {}, {}, 11},
      {"row 0 before column 31", 31, 0, 'A', {}, {}, {}, 12},
      {"class above", 10, 10, 'A', {{9, 10, 0}}, {{10, 11, 5}}, {}, 11},
      {"class below", 10, 10, 'A', {}, {{10, 9, 0}}, {}, 12},
      {"class left", 10, 10, 'B', {}, {{9, 10, 2}}, {}, 28},
      {"class right", 10, 10, 'A', {}, {{11, 10, 4}}, {}, 14},
      {"class on a diagonal only", 10, 10, 'A', {}, {{11, 11, 4}}, {}, 1},
      {"crossing of two kind A roads",
       10,
       10,
       'A',
       {{9, 10, 0}, {11, 10, 0}, {10, 9, 1}, {10, 11, 1}},
       {},
       {},
       10},
      {"kind B neighbours of a kind A square", 10, 10, 'A', {{9, 10, 15}, {11, 10, 15}}, {}, {}, 1},
      {"kind B among kind A and B", 10, 10, 'B', {{9, 10, 15}, {11, 10, 0}, {10, 11, 16}}, {}, {}, 20},
      {"river piece is no link", 10, 10, 'A', {{9, 10, 30}, {11, 10, 36}}, {}, {}, 1},
      {"connection point beside", 10, 10, 'A', {}, {}, {{11, 10}}, 13},
      {"connection points above and left", 10, 10, 'A', {}, {}, {{10, 11}, {9, 10}}, 5},
      {"connection point on the square", 10, 10, 'A', {}, {}, {{10, 10}}, 1},
      {"connection point diagonal", 10, 10, 'A', {}, {}, {{11, 11}}, 1},
  };
  for (const CASE& c : cases) {
    fresh_battlefield();
    for (const SQUARE& s : c.roads) grid(s.x, s.y).piece = s.piece;
    for (const SQUARE& s : c.classes) grid(s.x, s.y).ground_class = s.piece;
    for (const ROAD_SQUARE& point : c.connections) GROUND_ROADS::connection_points.append(point);
    shape_road_piece(c.x, c.y, c.kind);
    EXPECT_EQ(grid(c.x, c.y).piece, c.expected) << c.name;
  }
  GROUND_ROADS::unload();
}

TEST(GroundRoads, EditorPlacesAndErasesSquares) {
  fresh_battlefield();
  for (int32_t x = 8; x <= 12; ++x) GROUND_ROADS::place_road(x, 10, 'A');
  for (int32_t x = 9; x <= 11; ++x) EXPECT_EQ(grid(x, 10).piece, 0) << x;
  EXPECT_EQ(grid(8, 10).piece, 13);
  EXPECT_EQ(grid(12, 10).piece, 14);

  // A kind B road joining from above: the crossing square links only its kind.
  GROUND_ROADS::place_road(10, 11, 'B');
  EXPECT_EQ(grid(10, 11).piece, 16);
  EXPECT_EQ(grid(10, 10).piece, 0);

  const POINT_2D centre = square_centre(10, 10);
  ASSERT_EQ(battlefield().leaf_value_at(centre.x, centre.y), 1);
  GROUND_ROADS::erase_road(10, 10);
  EXPECT_EQ(grid(10, 10).piece, 255);
  EXPECT_EQ(grid(9, 10).piece, 14);   // lower side points away from the gap
  EXPECT_EQ(grid(11, 10).piece, 13);  // upper side
  EXPECT_EQ(battlefield().leaf_value_at(centre.x, centre.y), 0);

  // Off the tile: nothing happens, nothing is read outside the grid.
  GROUND_ROADS::place_road(32, 5, 'A');
  GROUND_ROADS::place_road(-1, 5, 'A');
  GROUND_ROADS::erase_road(5, 32);
  EXPECT_EQ(grid(32, 5).piece, 255);

  // Without a usable grid every operation does nothing.
  battlefield().destroy_terrain();
  GROUND_ROADS::place_road(3, 3, 'A');
  GROUND_ROADS::erase_road(3, 3);
  GROUND_ROADS::finalise_pieces();
  shape_road_piece(3, 3, 'A');
}

TEST(GroundRoads, FinaliseClearsTheOuterRowAndColumnAndReshapes) {
  fresh_battlefield();
  for (int32_t i = 0; i <= 32; ++i) grid(i, 32).piece = grid(32, i).piece = 0;
  grid(5, 5).piece = 15;
  grid(5, 6).piece = 15;
  grid(6, 5).piece = 3;
  GROUND_ROADS::finalise_pieces();
  for (int32_t i = 0; i <= 32; ++i) {
    EXPECT_EQ(grid(i, 32).piece, 255) << i;
    EXPECT_EQ(grid(32, i).piece, 255) << i;
  }
  EXPECT_EQ(grid(5, 5).piece, 27);  // kind B: only the B square above
  EXPECT_EQ(grid(5, 6).piece, 26);
  EXPECT_EQ(grid(6, 5).piece, 1);  // kind A alone
}

TEST(GroundRoads, PlanJoinersTurnedAndJoinedToRoads) {
  fresh_battlefield();
  struct CASE {
    int32_t site_rotation;
    float x, z;        // expected position before the site's offset
    int32_t rotation;  // expected placed rotation for joiner rotation 3
  };
  const CASE cases[] = {{0, 10.0f, 20.0f, 3},  {1, 20.0f, -10.0f, 0}, {2, -10.0f, -20.0f, 1},
                        {3, -20.0f, 10.0f, 2}, {5, -10.0f, 20.0f, 0}, {6, 10.0f, -20.0f, 1},
                        {10, 10.0f, 20.0f, 1}, {-5, 10.0f, 20.0f, -2}};
  for (const CASE& c : cases) {
    BUILDING_GROUP_SITE site;
    site.rotation = c.site_rotation;
    site.x = 100.0f;
    site.y = 5.0f;
    site.z = -200.0f;
    const ROAD_JOINER joiner{10.0f, 1.0f, 20.0f, 3, 7};
    GROUND_ROADS::place_plan_joiners(&joiner, 1, site);
    ASSERT_EQ(site.joiners.count(), 1u);
    EXPECT_FLOAT_EQ(site.joiners[0].x, c.x + 100.0f) << c.site_rotation;
    EXPECT_FLOAT_EQ(site.joiners[0].y, 6.0f);
    EXPECT_FLOAT_EQ(site.joiners[0].z, c.z - 200.0f) << c.site_rotation;
    EXPECT_EQ(site.joiners[0].rotation, c.rotation) << c.site_rotation;
    EXPECT_EQ(site.joiners[0].value, 7);
  }
  EXPECT_EQ(GROUND_ROADS::connection_points.count(), 0u);

  // Facing direction (rotation + 2) mod 4: rotation 2 faces +z. A joiner at
  // (10, 0, 0) on a site turned by code 2 stands at (-10, 0, 0); 96 units
  // toward +z lies square (15, 17), 32 units square (15, 16).
  grid(15, 17).piece = 16;
  BUILDING_GROUP_SITE site;
  site.rotation = 2;
  const ROAD_JOINER joiners[2] = {{10.0f, 0.0f, 0.0f, 0, 0}, {10.0f, 0.0f, 0.0f, 1, 0}};
  GROUND_ROADS::place_plan_joiners(joiners, 2, site);
  ASSERT_EQ(site.joiners.count(), 2u);
  EXPECT_FLOAT_EQ(site.joiners[0].x, -10.0f);
  EXPECT_FLOAT_EQ(site.joiners[0].z, 0.0f);
  EXPECT_EQ(site.joiners[0].value, 2);  // a kind B road in front
  EXPECT_EQ(site.joiners[1].value, 0);  // faces -x: no road there
  ASSERT_EQ(GROUND_ROADS::connection_points.count(), 1u);
  EXPECT_EQ(GROUND_ROADS::connection_points[0].x, 15);
  EXPECT_EQ(GROUND_ROADS::connection_points[0].y, 16);

  // A joiner far off the tile probes a clamped square.
  BUILDING_GROUP_SITE far;
  far.rotation = 0;
  const ROAD_JOINER outside{5000.0f, 0.0f, -5000.0f, 2, 0};  // faces +z
  grid(31, 0).piece = 0;
  GROUND_ROADS::place_plan_joiners(&outside, 1, far);
  EXPECT_EQ(far.joiners[0].value, 1);
  EXPECT_EQ(GROUND_ROADS::connection_points[1].x, 31);
  EXPECT_EQ(GROUND_ROADS::connection_points[1].y, 0);

  GROUND_ROADS::unload();
  EXPECT_EQ(GROUND_ROADS::connection_points.count(), 0u);
  EXPECT_GE(GROUND_ROADS::connection_points.capacity(), 8u);
}

namespace {

// The river squares of a tile (pieces 30-37), and its crossings.
struct RIVER_CELLS {
  std::vector<std::pair<int32_t, int32_t>> squares;
  std::vector<std::pair<int32_t, int32_t>> crossings;
};

RIVER_CELLS river_cells(const GROUND_TILE& tile) {
  RIVER_CELLS river;
  for (int32_t x = 0; x < 32; ++x) {
    for (int32_t y = 0; y < 32; ++y) {
      const int32_t piece = tile.cell(x, y).piece;
      if (piece >= 30 && piece <= 37) river.squares.emplace_back(x, y);
      if (piece == 36 || piece == 37) river.crossings.emplace_back(x, y);
    }
  }
  return river;
}

// The one road square on a tile side: row 31 or 0 (its x), column 0 or 31
// (its y); -1 when there is not exactly one.
int32_t road_on_side(int32_t side) {
  int32_t found = -1;
  int32_t count = 0;
  for (int32_t i = 0; i < 32; ++i) {
    const int32_t x = side == 0 ? i : side == 1 ? i : side == 2 ? 0 : 31;
    const int32_t y = side == 0 ? 31 : side == 1 ? 0 : i;
    if (is_road_piece(grid(x, y).piece)) {
      found = i;
      ++count;
    }
  }
  return count == 1 ? found : -1;
}

// Every inner road square carries the shape of its road neighbours of its kind.
void expect_shapes_follow_links() {
  for (const auto& [x, y] : road_squares()) {
    const int32_t piece = grid(x, y).piece;
    const int32_t kind = piece < 15 ? 'A' : 'B';
    if (x == 0 || x == 31 || y == 0 || y == 31) continue;
    const auto linked = [kind](int32_t to_x, int32_t to_y) {
      if (road_piece_has_kind(grid(to_x, to_y).piece, kind)) return true;
      for (const ROAD_SQUARE& p : GROUND_ROADS::connection_points)
        if (p.x == to_x && p.y == to_y) return true;
      return false;
    };
    EXPECT_EQ(piece, road_piece_from_links(linked(x, y + 1), linked(x, y - 1), linked(x - 1, y),
                                           linked(x + 1, y), kind))
        << x << "," << y;
  }
}

}  // namespace

TEST(GroundRoads, TileWithFourRoadExitsAndARiver) {
  fresh_battlefield(battlefield_test_height);
  auto areas = std::make_unique<BATTLE_MAP_AREAS>();
  auto tile = filled_tile();
  tile->has_road = true;
  tile->road_kind = GROUND_ROAD_KIND_A;
  for (bool& exit : tile->road_exits) exit = true;
  tile->has_river = true;
  tile->river_exits[GROUND_SIDE_Y_PLUS] = tile->river_exits[GROUND_SIDE_Y_MINUS] = true;
  grid(32, 7).piece = 0;
  grid(4, 32).piece = 3;

  GROUND_ROADS::lay_roads_and_rivers(*tile, nullptr);

  // Roads: two straight roads ending on the four side squares drawn by the
  // sides' generators after the river's draws; no corner.
  const std::vector<int32_t> q = side_draws(*tile, 5, 26, 0);
  const std::vector<int32_t> r = side_draws(*tile, 10, 20, 1);
  EXPECT_EQ(road_on_side(0), r[0]);
  EXPECT_EQ(road_on_side(1), r[1]);
  EXPECT_EQ(road_on_side(2), r[2]);
  EXPECT_EQ(road_on_side(3), r[3]);
  std::set<int32_t> ids;
  for (const auto& [x, y] : road_squares()) ids.insert(grid(x, y).piece);
  EXPECT_TRUE(ids.count(10) || ids.count(6) || ids.count(7) || ids.count(8) || ids.count(9)) << "roads meet";
  for (int32_t id : ids) EXPECT_LE(id, 14);
  expect_shapes_follow_links();
  for (int32_t i = 0; i <= 32; ++i) {
    EXPECT_EQ(grid(i, 32).piece, 255);
    EXPECT_EQ(grid(32, i).piece, 255);
  }

  // River: a connected path from (q1, 31) to (q2, 0) with one crossing, the
  // straight square nearest the centre.
  const RIVER_CELLS river = river_cells(*tile);
  ASSERT_FALSE(river.squares.empty());
  const std::set<std::pair<int32_t, int32_t>> on_river(river.squares.begin(), river.squares.end());
  EXPECT_TRUE(on_river.count({q[0], 31}));
  EXPECT_TRUE(on_river.count({q[1], 0}));
  for (const auto& [x, y] : river.squares) {
    int32_t neighbours = 0;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
      neighbours += on_river.count({x + dx, y + dy});
    EXPECT_LE(neighbours, 2) << x << "," << y;
    EXPECT_GE(neighbours, 1) << x << "," << y;
  }
  ASSERT_EQ(river.crossings.size(), 1u);
  const auto [cx, cy] = river.crossings[0];
  const int32_t crossing_piece = tile->cell(cx, cy).piece;
  const int32_t crossing_distance = (cx - 16) * (cx - 16) + (cy - 16) * (cy - 16);
  for (const auto& [x, y] : river.squares) {
    const int32_t piece = tile->cell(x, y).piece;
    if (piece == 30 || piece == 31) {
      EXPECT_GE((x - 16) * (x - 16) + (y - 16) * (y - 16), crossing_distance);
    }
  }
  EXPECT_TRUE(crossing_piece == 36 || crossing_piece == 37);

  // Its battle-map area: outline through the river's side midpoints, the
  // passage across the crossing with one end on either side.
  ASSERT_EQ(areas->area_count, 1);
  const BATTLE_MAP_AREA& area = areas->areas[0];
  EXPECT_EQ(area.kind, 1);
  EXPECT_EQ(areas->first_area, 0);
  ASSERT_NE(area.outline, nullptr);
  EXPECT_GT(area.outline->count(), 2u + river.squares.size());
  EXPECT_FLOAT_EQ(area.outline->position.x, 1000.0f);
  EXPECT_FLOAT_EQ(area.outline->next->position.x, -1000.0f);
  const POINT_2D entry = area.outline->next->next->position;
  EXPECT_FLOAT_EQ(entry.x, 64.0f * (static_cast<float>(q[0]) + 0.5f - 16.0f));
  EXPECT_FLOAT_EQ(entry.y, 1000.0f);  // the edge, clamped
  EXPECT_FLOAT_EQ(area.outline->prev->position.x, 64.0f * (static_cast<float>(q[1]) + 0.5f - 16.0f));
  EXPECT_FLOAT_EQ(area.outline->prev->position.y, -1000.0f);
  EXPECT_NE(area.signed_area, 0.0f);
  ASSERT_EQ(areas->passage_count, 1);
  const BATTLE_MAP_PASSAGE& passage = areas->passages[0];
  EXPECT_EQ(passage.kind, 2);
  EXPECT_FLOAT_EQ(passage.width, 20.0f);
  const POINT_2D centre = square_centre(cx, cy);
  EXPECT_FLOAT_EQ((passage.from.x + passage.to.x) / 2.0f, centre.x);
  EXPECT_FLOAT_EQ((passage.from.y + passage.to.y) / 2.0f, centre.y);
  EXPECT_FLOAT_EQ(std::abs(passage.from.x - passage.to.x) + std::abs(passage.from.y - passage.to.y), 20.0f);
  EXPECT_EQ(passage.from.x != passage.to.x, crossing_piece == 37);
  EXPECT_NE(passage.from_area, passage.to_area);
  EXPECT_TRUE(passage.from_area == 0 || passage.to_area == 0);
}

TEST(GroundRoads, NeighbouringTilesCrossTheirSharedSideAtOneSquare) {
  // Sub-tile seeds of a 5 x 5 patch; a tile's neighbour_seeds are read
  // from it, row + 1 first.
  const auto seed = [](int32_t c, int32_t r) { return static_cast<uint16_t>(7919 * c + 104729 * r + 13); };
  const auto tile_at = [&](int32_t c, int32_t r) {
    auto tile = filled_tile();
    int32_t i = 0;
    for (int32_t dr = 1; dr >= -1; --dr)
      for (int32_t dc = -1; dc <= 1; ++dc) tile->neighbour_seeds[i++] = seed(c + dc, r + dr);
    tile->has_road = true;
    tile->road_kind = GROUND_ROAD_KIND_B;
    for (bool& exit : tile->road_exits) exit = true;
    return tile;
  };
  struct CASE {
    int32_t c, r, other_c, other_r;
    int32_t side, other_side;
  };
  const CASE cases[] = {{2, 2, 2, 3, 0, 1}, {2, 2, 3, 2, 3, 2}, {1, 1, 1, 0, 1, 0}, {1, 1, 0, 1, 2, 3}};
  for (const CASE& c : cases) {
    fresh_battlefield();
    GROUND_ROADS::lay_roads_and_rivers(*tile_at(c.c, c.r), nullptr);
    const int32_t here = road_on_side(c.side);
    fresh_battlefield();
    GROUND_ROADS::lay_roads_and_rivers(*tile_at(c.other_c, c.other_r), nullptr);
    const int32_t there = road_on_side(c.other_side);
    EXPECT_GE(here, 10);
    EXPECT_EQ(here, there) << c.c << "," << c.r << " side " << c.side;
    for (const auto& [x, y] : road_squares()) EXPECT_GE(grid(x, y).piece, 15);
  }
}

TEST(GroundRoads, RoadLayoutsWithoutBuildingGroups) {
  struct CASE {
    const char* name;
    bool exits[4];                 // y+, y-, x-, x+
    std::vector<int32_t> touched;  // sides holding a road square
  };
  const CASE cases[] = {
      {"y+ and x- only: one corner", {true, false, true, false}, {0, 2}},
      {"single exit: no road", {false, true, false, false}, {}},
      {"three exits: straight y and the corners to x-", {true, true, true, false}, {0, 1, 2}},
      {"no exits", {false, false, false, false}, {}},
  };
  for (const CASE& c : cases) {
    fresh_battlefield();
    auto tile = filled_tile();
    tile->has_road = true;
    tile->road_kind = GROUND_ROAD_KIND_A;
    for (int32_t i = 0; i < 4; ++i) tile->road_exits[i] = c.exits[i];
    GROUND_ROADS::lay_roads_and_rivers(*tile, nullptr);
    const std::vector<int32_t> r = side_draws(*tile, 10, 20, 0);
    for (int32_t side = 0; side < 4; ++side) {
      const bool expected = std::find(c.touched.begin(), c.touched.end(), side) != c.touched.end();
      EXPECT_EQ(road_on_side(side), expected ? r[side] : -1) << c.name << " side " << side;
    }
    if (c.touched.empty()) {
      EXPECT_TRUE(road_squares().empty()) << c.name;
    }
    expect_shapes_follow_links();
  }
}

TEST(GroundRoads, RoadsThroughASquareOfAnotherClass) {
  fresh_battlefield();
  grid(14, 12).ground_class = 0;  // a settlement's square
  auto tile = filled_tile();
  tile->has_road = true;
  tile->road_kind = GROUND_ROAD_KIND_A;
  tile->road_exits[GROUND_SIDE_Y_PLUS] = tile->road_exits[GROUND_SIDE_Y_MINUS] = true;
  tile->road_exits[GROUND_SIDE_X_MINUS] = true;
  GROUND_ROADS::lay_roads_and_rivers(*tile, nullptr);
  const std::vector<int32_t> r = side_draws(*tile, 10, 20, 0);
  EXPECT_EQ(road_on_side(0), r[0]);
  EXPECT_EQ(road_on_side(1), r[1]);
  EXPECT_EQ(road_on_side(2), -1);  // the road goes through the settlement, no corner
  EXPECT_EQ(grid(14, 12).piece, 255);
  EXPECT_EQ(grid(14, 13).piece, 12);  // ends toward the square of the other class
  EXPECT_EQ(grid(14, 11).piece, 11);
}

TEST(GroundRoads, RoadsLeadToTheFirstBuildingGroupsJoiners) {
  fresh_battlefield();
  auto tile = filled_tile();
  tile->has_road = true;
  tile->road_kind = GROUND_ROAD_KIND_B;
  tile->road_exits[GROUND_SIDE_Y_MINUS] = tile->road_exits[GROUND_SIDE_X_PLUS] = true;

  // A group at the centre with joiners facing -z (rotation 0) and +x
  // (rotation 3); its footprint is of another class.
  for (int32_t x = 14; x <= 17; ++x)
    for (int32_t y = 14; y <= 17; ++y) grid(x, y).ground_class = 1;
  BUILDING_GROUP_SITE site;
  site.placed = true;
  site.rotation = 0;
  const ROAD_JOINER joiners[2] = {{0.0f, 0.0f, -130.0f, 0, 0}, {130.0f, 0.0f, 0.0f, 3, 0}};
  GROUND_ROADS::place_plan_joiners(joiners, 2, site);
  ASSERT_EQ(site.joiners.count(), 2u);
  EXPECT_EQ(GROUND_ROADS::connection_points.count(), 0u);

  GROUND_ROADS::lay_roads_and_rivers(*tile, &site);
  EXPECT_EQ(site.joiners[0].value, 2);
  EXPECT_EQ(site.joiners[1].value, 2);
  ASSERT_EQ(GROUND_ROADS::connection_points.count(), 2u);
  // 32 units in front: (0, -162) is square (16, 13); (162, 0) square (18, 16).
  EXPECT_EQ(GROUND_ROADS::connection_points[0].x, 16);
  EXPECT_EQ(GROUND_ROADS::connection_points[0].y, 13);
  EXPECT_EQ(GROUND_ROADS::connection_points[1].x, 18);
  EXPECT_EQ(GROUND_ROADS::connection_points[1].y, 16);
  // Each road ends on the square 96 units in front and links to the
  // connection point beside it.
  EXPECT_TRUE(road_piece_has_kind(grid(16, 12).piece, 'B'));
  EXPECT_TRUE(road_piece_has_kind(grid(19, 16).piece, 'B'));
  expect_shapes_follow_links();
  const std::vector<int32_t> r = side_draws(*tile, 10, 20, 0);
  EXPECT_EQ(road_on_side(1), r[1]);
  EXPECT_EQ(road_on_side(3), r[3]);
  EXPECT_EQ(road_on_side(0), -1);

  // A group whose site has no placed joiners: no road, yet the pieces are
  // finalised.
  fresh_battlefield();
  grid(3, 32).piece = 0;
  grid(6, 6).piece = 0;
  BUILDING_GROUP_SITE bare;
  GROUND_ROADS::lay_roads_and_rivers(*tile, &bare);
  EXPECT_EQ(grid(3, 32).piece, 255);
  EXPECT_EQ(grid(6, 6).piece, 1);
  EXPECT_EQ(road_squares().size(), 1u);
  GROUND_ROADS::unload();
}

namespace {

// Occupies every cell of the tile except the listed squares.
void open_only(GROUND_TILE& tile, const std::vector<std::pair<int32_t, int32_t>>& open) {
  for (int32_t x = 0; x < 32; ++x)
    for (int32_t y = 0; y < 32; ++y) tile.cell(x, y).occupant = 5;
  for (const auto& [x, y] : open) tile.cell(x, y).occupant = -1;
}

}  // namespace

TEST(GroundRoads, RiverPiecesAlongAForcedCourse) {
  struct CASE {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> course;  // start to goal
    std::vector<int32_t> pieces;                      // expected, by course index
    int32_t crossing;                                 // course index of the crossing
    int32_t crossing_piece;
  };
  std::vector<std::pair<int32_t, int32_t>> straight;
  for (int32_t y = 31; y >= 0; --y) straight.emplace_back(5, y);
  std::vector<int32_t> straight_pieces(32, 31);
  straight_pieces[15] = 37;  // (5, 16) nearest the centre
  std::vector<std::pair<int32_t, int32_t>> turning = {{5, 31}};
  std::vector<int32_t> turning_pieces = {34, 33};
  for (int32_t y = 31; y >= 0; --y) turning.emplace_back(6, y);
  for (int32_t y = 30; y >= 0; --y) turning_pieces.push_back(y == 16 ? 37 : 31);
  std::vector<std::pair<int32_t, int32_t>> bend = {{0, 16}, {1, 16}, {2, 16}};
  std::vector<int32_t> bend_pieces = {30, 30, 33};
  for (int32_t x = 2; x <= 31; ++x) {
    bend.emplace_back(x, 15);
    bend_pieces.push_back(x == 2 ? 34 : x == 16 ? 36 : 30);
  }
  const CASE cases[] = {
      {"straight along y", straight, straight_pieces, 15, 37},
      {"turns on its first square", turning, turning_pieces, 16, 37},
      {"along x with a bend", bend, bend_pieces, 17, 36},
  };
  for (const CASE& c : cases) {
    auto tile = filled_tile();
    open_only(*tile, c.course);
    auto areas = std::make_unique<BATTLE_MAP_AREAS>();
    GROUND_ROADS::lay_river(*tile, c.course.front().first, c.course.front().second, c.course.back().first,
                            c.course.back().second);
    for (size_t i = 0; i < c.course.size(); ++i) {
      EXPECT_EQ(tile->cell(c.course[i].first, c.course[i].second).piece, c.pieces[i]) << c.name << " " << i;
    }
    EXPECT_EQ(river_cells(*tile).squares.size(), c.course.size()) << c.name;
    ASSERT_EQ(areas->passage_count, 1) << c.name;
    const auto [cx, cy] = c.course[static_cast<size_t>(c.crossing)];
    const POINT_2D centre = square_centre(cx, cy);
    const BATTLE_MAP_PASSAGE& passage = areas->passages[0];
    const bool across_y = c.crossing_piece == 36;
    EXPECT_FLOAT_EQ(passage.from.x, centre.x + (across_y ? 0.0f : 10.0f)) << c.name;
    EXPECT_FLOAT_EQ(passage.from.y, centre.y + (across_y ? 10.0f : 0.0f)) << c.name;
    EXPECT_FLOAT_EQ(passage.to.x, centre.x - (across_y ? 0.0f : 10.0f)) << c.name;
    EXPECT_FLOAT_EQ(passage.to.y, centre.y - (across_y ? 10.0f : 0.0f)) << c.name;
  }
}

TEST(GroundRoads, CrossingWrittenWhereTheRiverPieceWasNot) {
  auto tile = filled_tile();
  std::vector<std::pair<int32_t, int32_t>> course;
  for (int32_t y = 31; y >= 0; --y) course.emplace_back(16, y);
  open_only(*tile, course);
  tile->cell(16, 16).ground_class = 2;
  tile->cell(16, 20).ground_class = 2;
  auto areas = std::make_unique<BATTLE_MAP_AREAS>();
  GROUND_ROADS::lay_river(*tile, 16, 31, 16, 0);
  EXPECT_EQ(tile->cell(16, 16).piece, 37);
  EXPECT_EQ(tile->cell(16, 20).piece, 255);
  EXPECT_EQ(tile->cell(16, 17).piece, 31);
}

TEST(GroundRoads, RoadsCrossRiversOnlyAtTheCrossing) {
  fresh_battlefield();
  for (int32_t y = 0; y < 32; ++y) grid(16, y).piece = 31;
  grid(16, 5).piece = 37;
  grid(16, 25).piece = 36;  // a crossing of a river along x: not for a move along x
  auto tile = filled_tile();
  ASSERT_TRUE(GROUND_ROADS::lay_road_segment(*tile, 10, 20, 22, 20, 'A'));
  EXPECT_EQ(grid(15, 5).piece, 0);
  EXPECT_EQ(grid(17, 5).piece, 0);
  EXPECT_EQ(grid(16, 5).piece, 37);
  EXPECT_EQ(grid(15, 25).piece, 255);
  for (int32_t y = 0; y < 32; ++y) {
    if (y != 5) {
      EXPECT_EQ(grid(16, y).piece, y == 25 ? 36 : 31) << y;
    }
  }

  // Without a crossing there is no way over.
  grid(16, 5).piece = 31;
  EXPECT_FALSE(GROUND_ROADS::lay_road_segment(*tile, 10, 20, 22, 20, 'A'));
}

TEST(GroundRoads, SegmentsNeedHeightsAboveZeroALevelAndTheTile) {
  struct CASE {
    const char* name;
    int32_t x0, y0, x1, y1;
    bool found;
  };
  // The scan's squares two beyond a square of another class near the edges.
  const CASE cases[] = {
      {"inside", 3, 3, 8, 3, true},
      {"goal below the tile", 3, 1, 3, -1, false},
      {"start left of the tile", -2, 5, 4, 5, false},
      {"goal past column 31", 29, 5, 33, 5, false},
      {"start past row 31", 5, 33, 5, 29, false},
      {"start is goal", 7, 7, 7, 7, true},
  };
  for (const CASE& c : cases) {
    fresh_battlefield();
    auto tile = filled_tile();
    EXPECT_EQ(GROUND_ROADS::lay_road_segment(*tile, c.x0, c.y0, c.x1, c.y1, 'A'), c.found) << c.name;
    if (!c.found) {
      EXPECT_TRUE(road_squares().empty()) << c.name;
    }
    GROUND_ROADS::lay_river(*tile, c.x0, c.y0, c.x1, c.y1);
    if (!c.found) {
      EXPECT_TRUE(river_cells(*tile).squares.empty()) << c.name;
    }
  }

  auto tile = filled_tile();
  // Ground at or below 0 around a square's corners shuts it.
  fresh_battlefield([](int32_t column, int32_t) { return column == 12 ? 0.0f : 5.0f; });
  EXPECT_FALSE(GROUND_ROADS::lay_road_segment(*tile, 5, 5, 20, 5, 'A'));
  EXPECT_TRUE(GROUND_ROADS::lay_road_segment(*tile, 5, 5, 10, 5, 'A'));
  // Without a level numbered 9 or more, or without the grid, nothing is laid.
  fresh_battlefield();
  battlefield().levels.back().number = 8;
  EXPECT_FALSE(GROUND_ROADS::lay_road_segment(*tile, 5, 5, 10, 5, 'A'));
  battlefield().levels.back().number = 10;  // read every 2nd sample: (33 - 1) / 2 + 1 = 17 per side
  EXPECT_FALSE(GROUND_ROADS::lay_road_segment(*tile, 5, 5, 10, 5, 'A'));  // outside its samples: height 0
  battlefield().tile_grid.create(32);
  battlefield().levels.back().number = 9;
  EXPECT_FALSE(GROUND_ROADS::lay_road_segment(*tile, 5, 5, 10, 5, 'A'));
}

TEST(GroundRoads, LongRiversAndFullAreaTables) {
  // A winding course through every row: its outline holds far more than 64
  // points.
  std::vector<std::pair<int32_t, int32_t>> course;
  bool left_to_right = true;
  for (int32_t y = 31; y >= 0; --y) {
    if (y % 2 == 1) {
      for (int32_t i = 0; i < 30; ++i) course.emplace_back(left_to_right ? 1 + i : 30 - i, y);
    } else {
      course.emplace_back(left_to_right ? 30 : 1, y);
      left_to_right = !left_to_right;
    }
  }
  auto tile = filled_tile();
  open_only(*tile, course);
  auto areas = std::make_unique<BATTLE_MAP_AREAS>();
  GROUND_ROADS::lay_river(*tile, 1, 31, course.back().first, 0);
  const size_t river = river_cells(*tile).squares.size();
  EXPECT_GT(river, 400u);
  ASSERT_EQ(areas->area_count, 1);
  EXPECT_GT(areas->areas[0].outline->count(), static_cast<uint32_t>(river) + 2);
  EXPECT_EQ(static_cast<uint32_t>(areas->vertex_count), areas->areas[0].outline->count());

  // A full area table, then a pool without room for the ring: the river is
  // laid, its area and passage are not.
  struct CASE {
    const char* name;
    int32_t areas_used, vertices_used;
  };
  const CASE full[] = {{"area table full", BATTLE_MAP_MAX_AREAS, 0},
                       {"vertex pool nearly used up", 0, BATTLE_MAP_MAX_OUTLINE_VERTICES - 10}};
  for (const CASE& c : full) {
    auto table = std::make_unique<BATTLE_MAP_AREAS>();
    for (int32_t i = 0; i < c.areas_used; ++i) table->add_area();
    for (int32_t i = 0; i < c.vertices_used; ++i) table->new_outline_vertex();
    auto fresh = filled_tile();
    std::vector<std::pair<int32_t, int32_t>> straight;
    for (int32_t y = 31; y >= 0; --y) straight.emplace_back(9, y);
    open_only(*fresh, straight);
    GROUND_ROADS::lay_river(*fresh, 9, 31, 9, 0);
    EXPECT_EQ(river_cells(*fresh).squares.size(), 32u) << c.name;
    EXPECT_EQ(table->area_count, c.areas_used) << c.name;
    EXPECT_EQ(table->vertex_count, c.vertices_used) << c.name;
    EXPECT_EQ(table->passage_count, 0) << c.name;
  }
}
