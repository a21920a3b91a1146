#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "tools/map_painter/map_painter.h"

namespace {

// A 12 x 12 island inside a one-tile sea ring (ocean along the top): high
// mountains (2..3, 8..9) and low ones (4, 8..9), a volcano at (3, 3) among
// wilds, a 2 x 2 hill block at (5..6, 5..6) and two lone hills, a cliff line
// on the west coast (1, 5..7), and a river from its source at (6, 8) east
// and then south to the sea at (8, 1), with a ford at (8, 4). Two tiles are
// painted against their height: forest on the sea at (11, 6), deep sea on
// land at (9, 2). White is 2000 high.
const char* const DEMO_MAP = R"(width 12
height 12
max_land_height 2000
climate 0 80 160 60
climate 1 230 200 120
layer heights
~~~~~~~~~~~-
~2222222222-
~2997222242-
~2997222222-
~2222222222-
~2242442222-
~2222442222-
~2666222222-
~2686222222-
~2666222222-
~2222222222-
~~~~~~~~~~~-
end
layer ground_types
OOOOOOOOOOOO
sLLLLfFFLLLs
sL^^nLLLLhLs
sL^^nLLLLLLs
sLLLLLLLLLLs
sLLhLhhLLLLF
sLLLLhhLLLLs
sLWWWLLLLLLs
sLWWWLLLLLLs
sLWWWLLLLDLs
sLLLLLLLLLLs
ssssssssssss
end
layer climates
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
000000111111
end
layer features
............
............
............
......Srr...
.C......r...
.C......r...
.C......r...
........F...
...V....r...
........r...
........r...
............
end
)";

const char* const DEMO_CLIMATES = R"(climates
{
	temperate
	desert
}
climate temperate
{
	colour 80, 160, 60
	heat 1
}
climate desert
{
	colour 230, 200, 120
	heat 4
}
)";

// Every field of the three grids and the map's lists and extremes, as text.
std::string dump_map(const WORLD_MAP& map) {
  std::string text;
  auto add = [&](long long value) { text += std::to_string(value) + ' '; };
  auto add_float = [&](float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    add(bits);
  };
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const TILE& t = map.tile(x, y);
      for (long long value :
           {(long long)t.word_a, (long long)t.owner_changed, (long long)t.model_id, (long long)t.model_variant,
            (long long)t.ground_type, (long long)t.region, (long long)t.chokepoint_value, (long long)t.owner,
            (long long)t.river_source, (long long)t.river, (long long)t.ford, (long long)t.coast_code,
            (long long)t.volcano, (long long)t.road_level, (long long)t.passage_bits, (long long)t.landmark,
            (long long)t.earthquake_level, (long long)t.flood_level, (long long)t.storm_level,
            (long long)t.spare_level, (long long)t.devastated, (long long)t.trade_route, (long long)t.aux_level,
            (long long)t.no_forest, (long long)t.aux_kind, (long long)t.region_border, (long long)t.coastal_land,
            (long long)t.coastal_sea, (long long)t.settlement_tile, (long long)t.fort, (long long)t.port_dock,
            (long long)t.port, (long long)t.watchtower, (long long)t.fleet, (long long)t.army,
            (long long)t.spare_bit, (long long)t.blocked_directions, (long long)t.zone_factions,
            (long long)t.character_factions}) {
        add(value);
      }
      add_float(t.movement_cost_factor);
      text += '\n';
    }
  }
  for (int32_t row = 0; row < map.vertex_rows(); ++row) {
    for (int32_t column = 0; column < map.vertex_columns(); ++column) {
      const VERTEX& v = map.vertex(column, row);
      add_float(v.height);
      add(v.climate);
      add(v.ground_type);
      add(v.shore);
      add(v.farm_level);
    }
    text += '\n';
  }
  for (int32_t row = 0; row < map.sub_tile_rows(); ++row) {
    for (int32_t column = 0; column < map.sub_tile_columns(); ++column) {
      add(map.sub_tile(column, row).seed);
      add(map.sub_tile(column, row).roughness);
    }
    text += '\n';
  }
  for (const DYNAMIC_ARRAY<Point>* list : {&map.river_sources, &map.fords, &map.volcanoes}) {
    for (const Point& at : *list) {
      add(at.x);
      add(at.y);
    }
    text += '\n';
  }
  add(map.highest_chokepoint_value);
  add(map.lowest_chokepoint_value);
  return text;
}

// FNV-1a, 64 bits.
uint64_t checksum(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

class MapDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    MAP_PAINTING painting;
    std::string error;
    ASSERT_TRUE(map_painting_parse(DEMO_MAP, painting, error)) << error;
    ASSERT_TRUE(folder.make_folder("data/world/maps/base"));
    ASSERT_TRUE(map_painting_write(painting, "data/world/maps/base", error)) << error;
    ASSERT_TRUE(climates.load_text(DEMO_CLIMATES, static_cast<uint32_t>(std::strlen(DEMO_CLIMATES))));
  }
  void TearDown() override { data_error_reset(); }

  // One build of the painted folder into a fresh map.
  void build(WORLD_MAP& map) {
    map.climates = &climates;
    ASSERT_TRUE(map.build_terrain(MAP_IDENTITY(UNISTRING("demo"), false, UNISTRING("demo"))));
    EXPECT_FALSE(data_error_reported()) << data_error_text();
  }

  SHELL_TEST_FOLDER folder;
  CLIMATE_DB climates;
};

}  // namespace

TEST_F(MapDemo, PaintedMapBuildsItsTerrain) {
  WORLD_MAP map;
  build(map);
  ASSERT_EQ(map.width, 12);
  ASSERT_EQ(map.height, 12);

  // Heights: the brightest sea blue lies at -30.0, white at the highest land.
  EXPECT_EQ(map.vertex(1, 1).height, -30.0f);
  EXPECT_EQ(map.vertex(2 * 2 + 1, 2 * 9 + 1).height, 2000.0f);
  EXPECT_FLOAT_EQ(map.vertex(2 * 5 + 1, 2 * 5 + 1).height, 113.0f * 2000.0f / 255.0f);

  // Ground types painted against the sea level are corrected; impassable
  // ground and the volcano are closed on every side.
  EXPECT_EQ(map.tile(9, 2).ground_type, 0);
  EXPECT_EQ(map.tile(11, 6).ground_type, 11);
  struct CLOSED {
    int32_t x, y;
  };
  for (const CLOSED& at : {CLOSED{3, 3}, CLOSED{2, 8}, CLOSED{4, 9}, CLOSED{6, 10}, CLOSED{5, 11}}) {
    EXPECT_EQ(map.tile(at.x, at.y).blocked_directions, 255u) << at.x << ", " << at.y;
  }
  EXPECT_EQ(map.tile(3, 3).volcano, 1u);
  EXPECT_EQ(map.tile(3, 3).model_id, TILE_MODEL_DORMANT_VOLCANO_FIRST + 4);

  // The river: its source flows east (source_top), the bend turns it south
  // (bend_cw_tr), the southward pieces take in from y + 1 and give out to
  // y - 1 (the "right" group), the ford keeps that direction, the end meets
  // the sea.
  EXPECT_EQ(map.tile(6, 8).model_id, 100);
  EXPECT_GE(map.tile(7, 8).model_id, 0);
  EXPECT_LE(map.tile(7, 8).model_id, 2);
  EXPECT_GE(map.tile(8, 8).model_id, 48);
  EXPECT_LE(map.tile(8, 8).model_id, 51);
  for (int32_t y : {7, 6, 5, 3, 2}) {
    EXPECT_GE(map.tile(8, y).model_id, 33) << y;
    EXPECT_LE(map.tile(8, y).model_id, 43) << y;
  }
  EXPECT_EQ(map.tile(8, 4).model_id, 111);
  EXPECT_TRUE(is_ford_model(map.tile(8, 4).model_id));
  EXPECT_EQ(map.tile(8, 1).model_id, 107);

  // Mountain models only on high mountains, hill models only on hills; every
  // high mountain has one, and the hill block takes a four-tile hill.
  for (int32_t y = 0; y < map.height; ++y) {
    for (int32_t x = 0; x < map.width; ++x) {
      const TILE& t = map.tile(x, y);
      const bool mountain = t.model_id >= TILE_MODEL_MOUNTAIN_FIRST && t.model_id <= TILE_MODEL_MOUNTAIN_LAST;
      const bool hill = t.model_id >= TILE_MODEL_HILL_FIRST && t.model_id <= TILE_MODEL_HILL_LAST;
      EXPECT_EQ(mountain, t.ground_type == 4) << x << ", " << y;
      if (hill) {
        EXPECT_EQ(t.ground_type, 6) << x << ", " << y;
      }
    }
  }
  EXPECT_GE(map.tile(5, 6).model_id, 309);
  EXPECT_LE(map.tile(5, 6).model_id, 324);
  EXPECT_EQ(map.tile(6, 6).model_id, map.tile(5, 6).model_id + 1);
  EXPECT_EQ(map.tile(5, 5).model_id, map.tile(5, 6).model_id + 2);
  EXPECT_EQ(map.tile(6, 5).model_id, map.tile(5, 6).model_id + 3);

  // Coasts: sea beside land is coastal sea, the painted cliff stays a cliff
  // with its wall model, inland stays without a code.
  EXPECT_EQ(map.tile(0, 5).coast_code, 2u);
  EXPECT_EQ(map.tile(5, 0).coast_code, 2u);
  EXPECT_EQ(map.tile(1, 6).coast_code, 1u);
  EXPECT_EQ(map.tile(1, 6).model_id, 156);  // wall_1_left: the sea lies at x - 1
  EXPECT_EQ(map.tile(5, 5).coast_code, 0u);

  // Chokepoints: land between the sea and the mountains counts both; the
  // extremes are the map's own.
  int32_t lowest = 0;
  for (int32_t i = 0; i < map.width * map.height; ++i) lowest = std::min(lowest, map.tiles[i].chokepoint_value);
  EXPECT_LT(map.lowest_chokepoint_value, 0);
  EXPECT_EQ(map.lowest_chokepoint_value, lowest);
  EXPECT_GT(map.highest_chokepoint_value, 0);
  EXPECT_GT(map.tile(3, 10).chokepoint_value, 0);
}

// Two builds of the same files give the same map, field for field, and the
// map the committed checksum stands for.
TEST_F(MapDemo, BuildsAreRepeatable) {
  WORLD_MAP first, second;
  build(first);
  build(second);
  const std::string dump = dump_map(first);
  EXPECT_EQ(dump, dump_map(second));
  EXPECT_EQ(checksum(dump), 7073756988065973214ull);
}
