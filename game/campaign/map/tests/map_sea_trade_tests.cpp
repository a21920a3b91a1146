#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/road_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/resource_db.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t SEA = 0;
constexpr int32_t HOME = 1;
constexpr int32_t FIRST_PARTNER = 2;
constexpr int32_t LAST_PARTNER = 7;

// A 10 x 6 sea (region 0) with the home region 1 along the left edge (its
// settlement at (0, 1), its port at (0, 2)) and the partner regions 2..7,
// one tile each, down the right edge at (9, region - 2), without ports.
// Every region has a settlement owned by faction 0; faction 1 is neutral
// towards it. The home region's sea connections reach regions 2..7 in that
// order, each 3 long with the partner's tile as its coastal tile; every
// partner has one connection back. Settlement sizes: home 0, partners 4, 16,
// 64, 256, 9, 1, so a connection's value is fast_sqrt(size) x 0.8 x 100 / 3:
// 53.33, 106.67, 213.33, 426.67, 83.33, 26.67.
struct TRADE_SEA {
  TRADE_SEA() {
    map.set_size(10, 6, 8);
    for (int32_t y = 0; y < 6; ++y) {
      for (int32_t x = 0; x < 10; ++x) {
        const int32_t region = x == 0 ? HOME : x == 9 ? y + FIRST_PARTNER : SEA;
        map.tile(x, y).region = region;
        map.tile(x, y).ground_type = region == SEA ? 12 : 0;
      }
    }
    map.regions[SEA].is_sea = 1;
    map.list_region_tiles();
    set_world_map(&map);
    set_world(&world);
    set_strategy_map(&strategy);
    for (int32_t i = 0; i < 2; ++i) faction[i] = world.add_faction(i);
    const float sizes[] = {0, 0, 4, 16, 64, 256, 9, 1};
    for (int32_t r = HOME; r <= LAST_PARTNER; ++r) {
      settlements[r] = std::make_unique<SETTLEMENT>();
      settlements[r]->size_answer = sizes[r];
      map.regions[r].settlement = settlements[r].get();
      map.regions[r].owner = faction[0];
      map.regions[r].neighbours.append().index = SEA;
    }
    home().port_x = 0;
    home().port_y = 2;
    home_port = give_port(HOME, {0, 2});
    home_port->level = 3;
    home_port->paired = &pair_object;
    for (int32_t r = FIRST_PARTNER; r <= LAST_PARTNER; ++r) {
      SEA_CONNECTION& out = home().sea_connections.append();
      out.region = r;
      out.sea_region = SEA;
      out.length = 3.0f;
      out.coastal_tiles.append(COASTAL_TILE_COST{map.tile_index(9, r - FIRST_PARTNER), 1.0f});
      SEA_CONNECTION& back = map.regions[r].sea_connections.append();
      back.region = HOME;
      back.sea_region = SEA;
      back.length = 3.0f;
      back.coastal_tiles.append(COASTAL_TILE_COST{map.tile_index(0, 2), 1.0f});
    }
  }
  ~TRADE_SEA() {
    clear_landmark_manager();
    campaign_map_display_reset();
    set_strategy_map(nullptr);
    set_world(nullptr);
    set_world_map(nullptr);
  }
  TRADE_SEA(const TRADE_SEA&) = delete;
  TRADE_SEA& operator=(const TRADE_SEA&) = delete;
  MAP_REGION& home() { return map.regions[HOME]; }
  PORT* give_port(int32_t region, Point tile) {
    PORT* port = new PORT(settlements[region].get());
    port->tile_x = tile.x;
    port->tile_y = tile.y;
    settlements[region]->port = port;
    return port;
  }
  // The partner regions of the home region's active routes, slot order.
  std::vector<int32_t> chosen() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < home().active_trade_route_count; ++i)
      out.push_back(home().active_trade_routes[i]->region);
    return out;
  }

  WORLD_MAP map;
  WORLD world;
  STRATEGY_MAP strategy;
  FACTION* faction[2] = {};
  std::unique_ptr<SETTLEMENT> settlements[8];
  PORT* home_port = nullptr;
  STRATEGY_MAP_OBJECT pair_object;
  SETTLEMENT_CAPABILITIES caps;
};

class SeaTrade : public ::testing::Test, public TRADE_SEA {};

TEST(SeaTradeChoice, ChoosingRoutes) {
  RESOURCE_DESCRIPTION goods;
  goods.trade_value = 3;
  RESOURCE own_goods(3, 1), partner_goods(3, 1);
  own_goods.description = &goods;
  partner_goods.description = &goods;

  struct CASE {
    const char* what;
    std::function<void(TRADE_SEA&)> change;
    int32_t income;
    std::vector<int32_t> routes;
  };
  const CASE cases[] = {
      {"level 3 takes the three best", [](TRADE_SEA&) {}, 427 + 214 + 107, {5, 4, 3}},
      {"level 1 takes the best", [](TRADE_SEA& t) { t.home_port->level = 1; }, 427, {5}},
      {"a road that is not blocked keeps the port usable",
       [](TRADE_SEA& t) {
         static ROAD road;
         t.home().road = &road;
       },
       748,
       {5, 4, 3}},
      {"a level above 3 stores three routes", [](TRADE_SEA& t) { t.home_port->level = 5; }, 748, {5, 4, 3}},
      {"equal values: the earlier connection wins",
       [](TRADE_SEA& t) {
         t.home_port->level = 1;
         t.settlements[5]->size_answer = 64;
       },
       214,
       {4}},
      {"a partner at war is never chosen",
       [](TRADE_SEA& t) {
         t.map.regions[5].owner = t.faction[1];
         t.world.diplomacy.set_stance(0, 1, 600);
         t.world.diplomacy.set_stance(1, 0, 600);
       },
       214 + 107 + 84,
       {4, 3, 6}},
      {"another owner without trade rights halves, ties to the earlier",
       [](TRADE_SEA& t) {
         t.home_port->level = 2;
         t.map.regions[5].owner = t.faction[1];
       },
       214 + 214,
       {4, 5}},
      {"another owner with trade rights keeps the value",
       [](TRADE_SEA& t) {
         t.map.regions[5].owner = t.faction[1];
         t.world.diplomacy.entries[0][1][DIPLOMACY_TREATY_WORD] = 1;
       },
       748,
       {5, 4, 3}},
      {"hostile army in the region: x 0.66",
       [](TRADE_SEA& t) {
         t.world.diplomacy.set_stance(0, 1, 600);
         t.world.diplomacy.set_stance(1, 0, 600);
         ARMY* army = HF_NEW(ARMY);
         army->faction = t.faction[1];
         t.faction[1]->add_army(army);
         t.home().armies.append(army);
       },
       282 + 141 + 71,
       {5, 4, 3}},
      {"partner port without its pair: x 0.33",
       [](TRADE_SEA& t) {
         t.give_port(5, {9, 3});
       },
       214 + 141 + 107,
       {4, 5, 3}},
      {"blockaded partner port: 0",
       [](TRADE_SEA& t) {
         t.give_port(5, {9, 3})->blockaded = 1;
       },
       214 + 107 + 84,
       {4, 3, 6}},
      {"a land neighbour is skipped",
       [](TRADE_SEA& t) { t.home().neighbours.append().index = 5; },
       214 + 107 + 84,
       {4, 3, 6}},
      {"a partner without settlement is skipped",
       [](TRADE_SEA& t) { t.map.regions[5].settlement = nullptr; },
       214 + 107 + 84,
       {4, 3, 6}},
      {"a connection without length is skipped",
       [](TRADE_SEA& t) { t.home().sea_connections[3].length = 0.0f; },
       214 + 107 + 84,
       {4, 3, 6}},
      {"own goods the partner lacks add their trade value",
       [&](TRADE_SEA& t) {
         t.home().resources.append(&own_goods);
         t.map.regions[3].resources.append(&partner_goods);
       },
       1227 + 1014 + 884,
       {5, 4, 6}},
      {"an inactive partner resource does not count",
       [&](TRADE_SEA& t) {
         t.home().resources.append(&own_goods);
         t.map.regions[3].resources.append(&partner_goods);
         partner_goods.active = false;
       },
       1227 + 1014 + 907,
       {5, 4, 3}},
      {"no usable port: only the shares of others, landmark 11 -> 14",
       [](TRADE_SEA& t) {
         t.home_port->blockaded = 1;
         SEA_CONNECTION& incoming = t.home().sea_connections[0];
         incoming.partner_income = 11;
         t.home().incoming_trade_routes.append(&incoming);
         LANDMARK* landmark = HF_NEW(LANDMARK, 5, nullptr);
         landmark->owner = t.faction[0];
         get_landmark_manager()->add(landmark);
       },
       14,
       {}},
      {"landmark of another owner adds nothing",
       [](TRADE_SEA& t) {
         LANDMARK* landmark = HF_NEW(LANDMARK, 5, nullptr);
         landmark->owner = t.faction[1];
         get_landmark_manager()->add(landmark);
       },
       748,
       {5, 4, 3}},
      {"landmark 5 of the owner: + ceil(0.2 x 748)",
       [](TRADE_SEA& t) {
         LANDMARK* landmark = HF_NEW(LANDMARK, 5, nullptr);
         landmark->owner = t.faction[0];
         get_landmark_manager()->add(landmark);
       },
       748 + 150,
       {5, 4, 3}},
      {"no settlement earns nothing", [](TRADE_SEA& t) { t.home().settlement = nullptr; }, 0, {}},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    own_goods.active = partner_goods.active = true;
    TRADE_SEA t;
    c.change(t);
    EXPECT_EQ(t.home().sea_trade_income(t.caps, 0, false), c.income);
    EXPECT_EQ(t.chosen(), c.routes);
  }
}

// The value with a bonus percent, and the partner's side of a commit: its
// share, its incoming list, and its own income from it.
TEST_F(SeaTrade, ValueBonusAndPartnerShare) {
  const SEA_CONNECTION& to_five = home().sea_connections[3];
  EXPECT_FLOAT_EQ(home().sea_trade_value(to_five, 0), 1280.0f / 3.0f);
  EXPECT_FLOAT_EQ(home().sea_trade_value(to_five, 10), 1280.0f / 3.0f * 1.1f);
  EXPECT_EQ(home().sea_trade_value(home().sea_connections[0], -100), 0.0f);

  home_port->level = 1;
  EXPECT_EQ(home().sea_trade_income(caps, 10, false), 470);
  MAP_REGION& five = map.regions[5];
  ASSERT_EQ(five.incoming_trade_routes.count(), 1u);
  EXPECT_EQ(five.incoming_trade_routes[0], &five.sea_connections[0]);
  EXPECT_EQ(five.sea_connections[0].partner_income, 94);  // ceil(469.33 x 0.2)
  EXPECT_EQ(five.sea_trade_income(caps, 0, false), 94);   // no port of its own

  // Choosing again replaces the route and the share; none is listed twice.
  EXPECT_EQ(home().sea_trade_income(caps, 0, false), 427);
  EXPECT_EQ(five.incoming_trade_routes.count(), 1u);
  EXPECT_EQ(five.sea_connections[0].partner_income, 86);
  home_port->blockaded = 1;
  EXPECT_EQ(home().sea_trade_income(caps, 0, false), 0);
  EXPECT_TRUE(five.incoming_trade_routes.empty());
  EXPECT_EQ(five.sea_connections[0].partner_income, 0);
  EXPECT_EQ(home().sea_connections[3].income, 0);
}

// Estimate mode sums the n best of capability 5 (five here, more than the
// slots) plus the shares, and leaves every field as it was.
TEST_F(SeaTrade, EstimateStoresNothing) {
  home_port->level = 1;
  ASSERT_EQ(home().sea_trade_income(caps, 0, false), 427);
  SEA_CONNECTION& incoming = home().sea_connections[1];
  incoming.partner_income = 5;
  home().incoming_trade_routes.append(&incoming);
  caps.add_effect(5, 3, 0);
  caps.add_effect(5, 2, 7);
  caps.add_effect(4, 9, 0);
  EXPECT_EQ(home().sea_trade_income(caps, 0, true), 427 + 214 + 107 + 84 + 54 + 5);
  EXPECT_EQ(chosen(), std::vector<int32_t>{5});
  EXPECT_EQ(home().sea_connections[3].income, 427);
  EXPECT_EQ(home().sea_connections[2].income, 0);
  EXPECT_EQ(map.regions[4].sea_connections[0].partner_income, 0);
  // Without a usable port nothing is chosen, only the shares count.
  home_port->blockaded = 1;
  EXPECT_EQ(home().sea_trade_income(caps, 0, true), 5);
}

// The displays: paths from port to port (or to the partner's first coastal
// tile), the flag off for a player's route, widths 16000 / income at least
// 8, the back connection sharing the id, hiding and showing around a
// rebuild, dropping on a new choice.
TEST_F(SeaTrade, RouteDisplays) {
  AERIAL_MAP renderer;
  set_aerial_map(&renderer);
  home_port->level = 1;
  faction[0]->controlled_by_player = 1;
  ASSERT_EQ(home().sea_trade_income(caps, 0, false), 427);
  SEA_CONNECTION& to_five = home().sea_connections[3];
  ASSERT_EQ(renderer.trade_paths.size(), 1u);
  EXPECT_EQ(to_five.display_id, 0);
  EXPECT_EQ(map.regions[5].sea_connections[0].display_id, 0);
  const AERIAL_MAP::TRADE_PATH& path = renderer.trade_paths[0];
  EXPECT_FALSE(path.flag);
  ASSERT_EQ(path.points.size(), 10u);  // nine steps across the sea
  EXPECT_EQ(path.points.front(), (Point{0, 2}));
  EXPECT_EQ(path.points.back(), (Point{9, 3}));
  EXPECT_FLOAT_EQ(path.widths[0], 16000.0f / 427.0f);
  EXPECT_EQ(path.widths[1], 0.0f);
  ASSERT_EQ(to_five.display_path.count(), 10u);

  // Region 5 gets a paired port and chooses home back: the shared display
  // gets both widths; its end is home's port's first-of-pair tile.
  home_port->pair_tile = {0, 3};
  PORT* port = give_port(5, {9, 3});
  port->paired = &pair_object;
  EXPECT_EQ(map.regions[5].sea_trade_income(caps, 0, false), 427 + 86);
  EXPECT_EQ(renderer.trade_paths.size(), 1u);
  EXPECT_FLOAT_EQ(renderer.trade_paths[0].widths[0], 16000.0f / 427.0f);
  EXPECT_FLOAT_EQ(renderer.trade_paths[0].widths[1], 16000.0f / 427.0f);

  // Around a renderer rebuild: hidden ids are forgotten, shown again anew.
  map.hide_all_trade_routes();
  EXPECT_EQ(to_five.display_id, -1);
  EXPECT_EQ(map.regions[5].sea_connections[0].display_id, -1);
  renderer.trade_paths.clear();
  map.show_all_trade_routes();
  // Home's route comes first; region 5's shares its new id and adds none.
  ASSERT_EQ(renderer.trade_paths.size(), 1u);
  EXPECT_EQ(to_five.display_id, 0);
  EXPECT_EQ(map.regions[5].sea_connections[0].display_id, 0);
  EXPECT_EQ(renderer.trade_paths[0].points.front(), (Point{0, 3}));
  EXPECT_EQ(renderer.trade_paths[0].points.back(), (Point{9, 3}));
  EXPECT_FLOAT_EQ(renderer.trade_paths[0].widths[1], 16000.0f / 427.0f);

  // A new choice drops the old display first.
  home_port->level = 1;
  settlements[4]->size_answer = 1024;
  // fast_sqrt(1024) = 32: 853.33, and region 5's share of its route home.
  EXPECT_EQ(home().sea_trade_income(caps, 0, false), 854 + 86);
  EXPECT_TRUE(renderer.trade_paths[0].removed);
  EXPECT_EQ(to_five.display_id, -1);
  EXPECT_EQ(chosen(), std::vector<int32_t>{4});
  // Widths stay at least 8.
  EXPECT_FLOAT_EQ(renderer.trade_paths.back().widths[0], 16000.0f / 854.0f);
  home().sea_connections[2].income = 4000;
  home().show_trade_route(home().sea_connections[2]);
  EXPECT_EQ(renderer.trade_paths.back().widths[0], 8.0f);
}

// Goods reached by owned roads and by the sea routes of regions trading
// with the home region, each region counted once even where neighbours list
// each other in a loop.
TEST_F(SeaTrade, ReachableResources) {
  RESOURCE_DESCRIPTION types[8];
  std::vector<std::unique_ptr<RESOURCE>> made;
  auto put = [&](int32_t region, int32_t kind, int16_t value) {
    RESOURCE_DESCRIPTION& type = types[made.size()];
    type.trade_value = value;
    made.push_back(std::make_unique<RESOURCE>(kind, 1));
    made.back()->description = &type;
    map.regions[region].resources.append(made.back().get());
  };
  auto link = [&](int32_t a, int32_t b) {
    map.regions[a].neighbours.append().index = b;
    map.regions[b].neighbours.append().index = a;
  };
  put(HOME, 3, 2);
  put(2, 3, 5);   // road, own owner
  put(3, 3, 7);   // no road
  put(4, 3, 11);  // road, another owner
  put(5, 4, 1);   // behind 2 by road; first a resource of another kind
  put(5, 3, 13);
  put(6, 3, 17);  // trades with home
  put(7, 3, 19);  // trades with home, another owner
  link(HOME, 2);
  link(HOME, 3);
  link(HOME, 4);
  link(2, 5);
  for (int32_t r : {2, 4, 5}) map.regions[r].road_level = 1;
  map.regions[4].owner = faction[1];
  map.regions[7].owner = faction[1];
  for (int32_t r : {6, 7}) home().incoming_trade_routes.append(&home().sea_connections[r - FIRST_PARTNER]);

  EXPECT_EQ(home().reachable_resources(3, false), 4);  // home, 2, 5, 6
  EXPECT_EQ(home().reachable_resources(3, true), 2 + 5 + 13 + 17);
  EXPECT_EQ(home().reachable_resources(4, true), 1);
  made[5]->active = false;  // region 5's resource of kind 3
  EXPECT_EQ(home().reachable_resources(3, false), 3);
}

TEST(SeaConnections, SortEarlierWinsTies) {
  struct CASE {
    std::vector<float> costs;
    std::vector<int32_t> order;  // original places, sorted
  };
  const CASE cases[] = {
      {{3, 1, 2, 1, 3}, {1, 3, 2, 0, 4}},
      // The swap moves the earlier 2 behind the later one.
      {{2, 2, 1}, {2, 1, 0}},
      {{1, 1, 1}, {0, 1, 2}},
      {{}, {}},
  };
  for (const CASE& c : cases) {
    DYNAMIC_ARRAY<SEA_CONNECTION> list;
    for (size_t i = 0; i < c.costs.size(); ++i) {
      list.append().cost = c.costs[i];
      list.last().region = static_cast<int32_t>(i);
    }
    sort_sea_connections(list.begin(), list.end());
    std::vector<int32_t> order;
    for (const SEA_CONNECTION& connection : list) order.push_back(connection.region);
    EXPECT_EQ(order, c.order);
  }
}

TEST(SeaConnections, CopyIsDeepAndSorted) {
  MAP_REGION region;
  for (float cost : {5.0f, 2.0f}) {
    SEA_CONNECTION& connection = region.sea_connections.append();
    connection.cost = cost;
    connection.coastal_tiles.append(COASTAL_TILE_COST{static_cast<int32_t>(cost), cost});
    connection.display_path.append(SEA_CONNECTION::POINT{1, 2});
  }
  DYNAMIC_ARRAY<SEA_CONNECTION> copy;
  copy.append().cost = 99.0f;
  region.copy_sea_connections(copy);
  ASSERT_EQ(copy.count(), 2u);
  EXPECT_EQ(copy[0].cost, 2.0f);
  EXPECT_EQ(copy[0].coastal_tiles[0].tile, 2);
  copy[0].coastal_tiles[0].tile = 7;
  copy[0].display_path[0].x = 7;
  EXPECT_EQ(region.sea_connections[1].coastal_tiles[0].tile, 2);
  EXPECT_EQ(region.sea_connections[1].display_path[0].x, 1);
  EXPECT_EQ(region.sea_connections[0].cost, 5.0f);
}

TEST(SeaTradeMaths, FastSqrtBits) {
  struct CASE {
    float x;
    uint32_t bits;
  };
  const CASE cases[] = {
      {1.0f, 0x3F800000u},   // 1
      {4.0f, 0x40000000u},   // 2
      {16.0f, 0x40800000u},  // 4
      {0.25f, 0x3F000000u},  // 0.5
      {2.0f, 0x3FC00000u},   // 1.5
      {3.0f, 0x3FE00000u},   // 1.75
      {9.0f, 0x40480000u},   // 3.125
      {0.0f, 0x1FC00000u},   // halving keeps the sign of -0x3F800000
  };
  for (const CASE& c : cases) EXPECT_EQ(std::bit_cast<uint32_t>(fast_sqrt(c.x)), c.bits) << c.x;
}

// Land routes on a 9 x 5 map: the sea (region 0) along row 0; land regions
// 1, 2, 3 in columns 0-2, 3-5, 6-8 of rows 1-4 with settlements at (1, 2),
// (4, 2), (7, 2). 1 and 3 are listed as neighbours though only region 2
// lies between them.
class LandRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.set_size(9, 5, 4));
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 9; ++x) {
        map.tile(x, y).region = y == 0 ? 0 : 1 + x / 3;
        map.tile(x, y).ground_type = y == 0 ? 12 : 0;
      }
    }
    map.regions[0].is_sea = 1;
    for (int32_t r = 1; r <= 3; ++r) {
      map.regions[r].settlement_x = 3 * r - 2;
      map.regions[r].settlement_y = 2;
    }
    map.list_region_tiles();
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {1, 3}, {1, 0}, {2, 0}, {3, 0}}) {
      link(a, b);
      link(b, a);
    }
    set_world_map(&map);
    set_strategy_map(&strategy);
  }
  void TearDown() override {
    set_strategy_map(nullptr);
    set_world_map(nullptr);
  }
  void link(int32_t a, int32_t b) {
    REGION_NEIGHBOUR& record = map.regions[a].neighbours.append();
    record.index = b;
    record.region = &map.regions[b];
  }
  REGION_NEIGHBOUR& record(int32_t a, int32_t b) { return *map.regions[a].find_neighbour_record(b); }

  WORLD_MAP map;
  STRATEGY_MAP strategy;
};

TEST_F(LandRoutes, RouteCosts) {
  struct CASE {
    const char* what;
    bool wall;  // column 6 impassable
    int32_t a, b;
    float cost;
    uint8_t indirect;
  };
  const CASE cases[] = {
      {"direct", false, 1, 2, 3.0f, 0},
      {"direct", false, 2, 3, 3.0f, 0},
      {"through a third region", false, 1, 3, 0.0f, 1},
      {"sea", false, 1, 0, 2000.0f, 0},
      {"no path", true, 2, 3, 0.0f, 1},
      {"wall elsewhere", true, 1, 2, 3.0f, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t y = 1; y < 5; ++y) map.tile(6, y).blocked_directions = c.wall ? TILE_IMPASSABLE : 0;
    for (int32_t r = 0; r <= 3; ++r) map.reset_neighbour_route_costs(r);
    map.compute_neighbour_route_costs(c.a);
    EXPECT_EQ(record(c.a, c.b).route_cost, c.cost);
    EXPECT_EQ(record(c.a, c.b).indirect, c.indirect);
    if (c.b != 0) {
      EXPECT_EQ(record(c.b, c.a).route_cost, c.cost);
      EXPECT_EQ(record(c.b, c.a).indirect, c.indirect);
    }
  }
}

// A sea pair needs no search; a computed cost is kept; a reset puts both
// sides back; roads go on the record for the neighbour's index and stay.
TEST_F(LandRoutes, SeaKeptResetAndRoads) {
  strategy.path_buffer = {{5, 5}};
  map.compute_neighbour_route_costs(0);
  for (const REGION_NEIGHBOUR& neighbour : map.regions[0].neighbours)
    EXPECT_EQ(neighbour.route_cost, 2000.0f);
  EXPECT_EQ(strategy.path_buffer, std::vector<Point>{(Point{5, 5})});
  EXPECT_EQ(record(1, 0).route_cost, -1.0f);

  record(1, 2).route_cost = 5.0f;
  map.compute_neighbour_route_costs(1);
  EXPECT_EQ(record(1, 2).route_cost, 5.0f);
  EXPECT_EQ(record(2, 1).route_cost, -1.0f);
  EXPECT_EQ(record(1, 3).indirect, 1);

  ROAD road;
  map.set_neighbour_road(1, 3, &road);
  map.set_neighbour_road(1, 7, &road);
  EXPECT_EQ(record(1, 3).road, &road);
  EXPECT_EQ(record(1, 2).road, nullptr);
  map.reset_neighbour_route_costs(1);
  for (int32_t other : {0, 2, 3}) {
    EXPECT_EQ(record(1, other).route_cost, -1.0f);
    EXPECT_EQ(record(other, 1).route_cost, -1.0f);
    EXPECT_EQ(record(other, 1).indirect, 0);
  }
  EXPECT_EQ(record(1, 3).road, &road);
  map.compute_neighbour_route_costs(1);
  EXPECT_EQ(record(1, 2).route_cost, 3.0f);  // a road changes nothing in the least path search
}

TEST_F(LandRoutes, CrossingTiles) {
  strategy.refuse_tile(2, 1, 3);
  map.tile(2, 2).blocked_directions = TILE_IMPASSABLE;
  map.tile(3, 3).blocked_directions = TILE_IMPASSABLE;
  map.tile(3, 4).blocked_directions = TILE_IMPASSABLE;
  struct CASE {
    Point tile;
    bool taken;
    const char* why;
  };
  const CASE cases[] = {
      {{2, 1}, false, "refused by the strategy map"},
      {{2, 2}, false, "impassable"},
      {{2, 3}, true, "(3, 2) open beside it"},
      {{2, 4}, false, "its region-2 neighbours (3, 3), (3, 4) blocked"},
      {{1, 1}, false, "no region-2 neighbour"},
  };
  REGION_NEIGHBOUR& border = record(1, 2);
  std::vector<int32_t> expected;
  for (const CASE& c : cases) {
    border.border_tiles.append(map.tile_index(c.tile.x, c.tile.y));
    if (c.taken) expected.push_back(map.tile_index(c.tile.x, c.tile.y));
  }
  border.crossing_tiles.append(-5);
  expected.insert(expected.begin(), -5);
  border.collect_crossing_tiles();
  EXPECT_EQ(std::vector<int32_t>(border.crossing_tiles.begin(), border.crossing_tiles.end()), expected);
}

// Sea routes on an 80 x 5 sea: the home region 1 in column 0 (port (0, 2)),
// region 2 in column 79 (port (79, 2), 79 steps away), region 3 the block
// of columns 40-42, rows 2-4 (port (42, 2)), region 4 the island (10, 0)
// without a port.
TEST(SeaRoutes, PlanSeaConnection) {
  WORLD_MAP map;
  STRATEGY_MAP strategy;
  ASSERT_TRUE(map.set_size(80, 5, 5));
  for (int32_t y = 0; y < 5; ++y) {
    for (int32_t x = 0; x < 80; ++x) {
      int32_t region = 0;
      if (x == 0) region = 1;
      if (x == 79) region = 2;
      if (x >= 40 && x <= 42 && y >= 2) region = 3;
      if (x == 10 && y == 0) region = 4;
      map.tile(x, y).region = region;
      map.tile(x, y).ground_type = region == 0 ? 12 : 0;
    }
  }
  map.regions[0].is_sea = 1;
  map.regions[1].port_x = 0;
  map.regions[1].port_y = 2;
  map.regions[2].port_x = 79;
  map.regions[2].port_y = 2;
  map.regions[3].port_x = 42;
  map.regions[3].port_y = 2;
  set_world_map(&map);
  set_strategy_map(&strategy);
  MAP_REGION& home = map.regions[1];
  auto connect = [&](int32_t region, std::vector<int32_t> tiles) {
    SEA_CONNECTION& connection = home.sea_connections.append();
    connection.region = region;
    connection.length = -1.0f;
    for (int32_t tile : tiles) connection.coastal_tiles.append(COASTAL_TILE_COST{tile, 0.0f});
  };
  connect(3, {-7, map.tile_index(41, 3), map.tile_index(40, 2), map.tile_index(42, 2)});
  connect(2, {map.tile_index(79, 2), 80 * 5});
  connect(4, {map.tile_index(10, 0)});

  // Off the map and walled in: dropped; (40, 2) is 40 steps off; the
  // length runs from region 3's port, 42 steps.
  EXPECT_FALSE(home.plan_sea_connection(home.sea_connections[0]));
  const SEA_CONNECTION& to_three = home.sea_connections[0];
  EXPECT_EQ(to_three.cost, 40.0f);
  EXPECT_EQ(to_three.length, 42.0f);
  ASSERT_EQ(to_three.coastal_tiles.count(), 2u);
  EXPECT_EQ(to_three.coastal_tiles[0].tile, map.tile_index(40, 2));

  // 79 steps is beyond the 71-step limit: every tile goes, so does the
  // connection, and region 4's moves down.
  EXPECT_TRUE(home.plan_sea_connection(home.sea_connections[1]));
  ASSERT_EQ(home.sea_connections.count(), 2u);
  EXPECT_EQ(home.sea_connections[1].region, 4);

  // Without a port at the other end the length is the cost.
  EXPECT_FALSE(home.plan_sea_connection(home.sea_connections[1]));
  EXPECT_EQ(home.sea_connections[1].cost, 10.0f);
  EXPECT_EQ(home.sea_connections[1].length, 10.0f);

  // The stand-in search's answers.
  struct CASE {
    Point from, to;
    int32_t result;
  };
  const CASE cases[] = {
      {{0, 2}, {10, 0}, 0}, {{0, 2}, {80, 2}, 1}, {{-1, 2}, {0, 2}, 1},
      {{41, 3}, {0, 2}, 2}, {{79, 2}, {0, 2}, 3}, {{8, 1}, {79, 2}, 0},  // 71 steps
      {{7, 1}, {79, 2}, 3},                                              // 72 steps
  };
  for (const CASE& c : cases) {
    float cost = -1.0f;
    EXPECT_EQ(strategy.find_sea_path(1, cost, c.from, c.to, 3), c.result) << c.from.x << "," << c.from.y;
  }
  set_strategy_map(nullptr);
  set_world_map(nullptr);
}

}  // namespace
