#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/tests/map_image_files.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr MAP_RGB SEA{0, 0, 128};
constexpr MAP_RGB BLACK{0, 0, 0};
constexpr MAP_RGB WHITE{255, 255, 255};

// A 4 x 3 map in the base folder of a game folder: a sea border round land,
// ground painted all sea_deep (so the ground types follow the heights), one
// climate of heat 2, a river source, a volcano on the map's corner and a
// trade route. A campaign "fen" whose folder is empty to begin with.
class TerrainBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    terrain("base", 4, 3);
    picture("base/map_heights.tga", 9, 7, [](int32_t column, int32_t row) {
      const bool border = column == 0 || row == 0 || column == 8 || row == 6;
      return border ? SEA : MAP_RGB{90, 90, 90};
    });
    picture("base/map_roughness.tga", 8, 6, [](int32_t column, int32_t) {
      return MAP_RGB{30, 30, uint8_t(column)};
    });
    picture("base/map_climates.tga", 9, 7, [](int32_t, int32_t) { return MAP_RGB{10, 20, 30}; });
    picture("base/map_ground_types.tga", 9, 7, [](int32_t, int32_t) { return MAP_RGB{128, 0, 0}; });
    // Top picture row is tile row 2: a river source at (2, 2), the volcano
    // at (0, 0).
    picture("base/map_features.tga", 4, 3, [](int32_t column, int32_t row) {
      if (column == 2 && row == 0) return WHITE;
      return column == 0 && row == 2 ? MAP_RGB{255, 0, 0} : BLACK;
    });
    picture("base/map_trade_routes.tga", 4, 3, [](int32_t, int32_t row) { return row == 1 ? WHITE : BLACK; });
    // A height file of the tile grid's sizes: not this map's, so the image
    // is read.
    folder.write("data/world/maps/base/map_heights.hgt", hgt_bytes(4, 3, std::vector<float>(12, 99.0f)));
    const std::string climates = "climates\n{\n\tmild\n}\nclimate mild\n{\n\tcolour 10 20 30\n\theat 2\n}\n";
    table.load_text(climates.data(), static_cast<uint32_t>(climates.size()));
  }
  void TearDown() override { data_error_reset(); }

  void terrain(const std::string& map_folder, int32_t width, int32_t height) {
    folder.write_text("data/world/maps/" + map_folder + "/descr_terrain.txt",
                      "dimensions\n{\n\twidth " + std::to_string(width) + "\n\theight " +
                          std::to_string(height) +
                          "\n}\nheights\n{\n\tmin_sea_height -300\n\tmax_land_height 1000\n}\n");
  }
  void picture(const std::string& name, int32_t columns, int32_t rows, const MAP_PAINT& paint) {
    ASSERT_TRUE(folder.make_folder("data/world/maps/" + name.substr(0, name.rfind('/'))));
    write_map_picture(folder.file("data/world/maps/" + name), columns, rows, paint);
  }
  bool build(WORLD_MAP& map) {
    map.climates = &table;
    return map.build_terrain(fen);
  }

  SHELL_TEST_FOLDER folder;
  CLIMATE_DB table;
  const MAP_IDENTITY fen{UNISTRING("fen"), false, UNISTRING("fen")};
};

// The whole order on the base folder's files: heights from the image (the
// ".hgt" has the wrong sizes), ground types corrected against them, climates
// and their costs, seeds and farm levels drawn from 25492 in grid order,
// features, trade routes and the volcano stamped dormant, clipped at the
// map's corner. A second build on another map gives the same grids.
TEST_F(TerrainBuild, BaseFolderFilesGiveTheSameMapEveryTime) {
  WORLD_MAP first, second;
  ASSERT_TRUE(build(first));
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  ASSERT_EQ(first.width, 4);
  ASSERT_EQ(first.height, 3);
  EXPECT_EQ(first.min_sea_height, -300.0f);
  EXPECT_EQ(first.vertex(0, 0).height, -300.0f * 127.0f / 255.0f);
  EXPECT_EQ(first.vertex(4, 3).height, 90.0f * 1000.0f / 255.0f);
  EXPECT_EQ(first.vertex(0, 0).ground_type, 11);
  EXPECT_EQ(first.vertex(4, 3).ground_type, 0);
  EXPECT_EQ(first.tile(1, 1).ground_type, 0);
  EXPECT_EQ(first.tile(1, 1).movement_cost_factor, 0.8f);
  EXPECT_EQ(first.sub_tile(5, 2).roughness, (30 + 30 + 5) / 3);
  EXPECT_EQ(first.region_count, 0u);

  RANDOM_GENERATOR seeds, farms;
  seeds.seed(25492);
  farms.seed(25492);
  for (int32_t row = 0; row < 6; ++row) {
    for (int32_t column = 0; column < 8; ++column) ASSERT_EQ(first.sub_tile(column, row).seed, seeds.next());
  }
  for (int32_t row = 0; row < 7; ++row) {
    for (int32_t column = 0; column < 9; ++column)
      ASSERT_EQ(first.vertex(column, row).farm_level, farms.next_in_range(0, 3));
  }

  ASSERT_EQ(first.river_sources.count(), 1u);
  EXPECT_EQ(first.river_sources[0], (Point{2, 2}));
  ASSERT_EQ(first.volcanoes.count(), 1u);
  EXPECT_EQ(first.tile(0, 0).blocked_directions, 255u);
  EXPECT_EQ(first.tile(0, 0).model_id, TILE_MODEL_DORMANT_VOLCANO_FIRST + 4);
  EXPECT_EQ(first.tile(1, 1).model_id, TILE_MODEL_DORMANT_VOLCANO_FIRST + 2);
  EXPECT_EQ(first.tile(1, 0).model_id, TILE_MODEL_DORMANT_VOLCANO_FIRST + 5);
  EXPECT_EQ(first.tile(3, 1).trade_route, 1u);
  EXPECT_EQ(first.tile(3, 2).trade_route, 0u);

  ASSERT_TRUE(build(second));
  // A second build on the same map starts its lists afresh.
  ASSERT_TRUE(build(first));
  EXPECT_EQ(first.river_sources.count(), 1u);
  EXPECT_EQ(first.volcanoes.count(), 1u);
  for (int32_t row = 0; row < 7; ++row) {
    for (int32_t column = 0; column < 9; ++column) {
      const VERTEX& a = first.vertex(column, row);
      const VERTEX& b = second.vertex(column, row);
      EXPECT_EQ(a.height, b.height);
      EXPECT_EQ(a.farm_level, b.farm_level);
      EXPECT_EQ(a.ground_type, b.ground_type);
    }
  }
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(first.tile(x, y).model_id, second.tile(x, y).model_id);
      EXPECT_EQ(first.tile(x, y).chokepoint_value, second.tile(x, y).chokepoint_value);
      EXPECT_EQ(first.tile(x, y).blocked_directions, second.tile(x, y).blocked_directions);
    }
  }
}

// The campaign's own files win over the base folder's; a height file of the
// vertex grid's sizes is read instead of the image.
TEST_F(TerrainBuild, CampaignFilesAndAHeightFileOfTheRightSizeWin) {
  folder.write("data/world/maps/campaign/fen/map_heights.hgt", hgt_bytes(9, 7, std::vector<float>(63, 7.5f)));
  picture("campaign/fen/map_trade_routes.tga", 4, 3, [](int32_t, int32_t) { return WHITE; });
  WORLD_MAP map;
  ASSERT_TRUE(build(map));
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(map.vertex(0, 0).height, 7.5f);
  EXPECT_EQ(map.vertex(0, 0).ground_type, 0);  // land now: sea_deep became fertile_low
  EXPECT_EQ(map.tile(3, 2).trade_route, 1u);
}

// A size no grid can have stops the build after the parameter file: one
// message, no grids, no image read.
TEST_F(TerrainBuild, AMapSizeOutsideTheLimitsStopsTheBuild) {
  terrain("campaign/fen", 0, 3);
  std::filesystem::remove(folder.file("data/world/maps/base/map_features.tga"));
  WORLD_MAP map;
  EXPECT_FALSE(build(map));
  EXPECT_FALSE(map.has_grids());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nThe campaign map's size 0 x 3 is outside 1 to 2048 tiles a side\n");
}

}  // namespace
