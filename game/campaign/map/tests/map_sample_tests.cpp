#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"

namespace {

const std::string SAMPLE_BASE = std::string(VALDREC_SOURCE_DIR) + "/data/world/maps/base/";

UNISTRING wide_path(const std::string& path) { return UNISTRING(sys_utf8_to_utf16(path.c_str()).c_str()); }

}  // namespace

// The sample's parameter file reads without a message and writes back byte
// for byte.
TEST(SampleMap, ParameterFileRoundTrips) {
  data_error_reset();
  WORLD_MAP map;
  map.read_terrain_parameters(wide_path(SAMPLE_BASE + "descr_terrain.txt"));
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(map.width, 24);
  EXPECT_EQ(map.height, 16);
  TEST_FOLDER folder;
  ASSERT_FALSE(folder.path.empty());
  ASSERT_TRUE(map.write_terrain_parameters(wide_path(folder.file("descr_terrain.txt"))));
  EXPECT_EQ(read_test_file(folder.file("descr_terrain.txt")), read_test_file(SAMPLE_BASE + "descr_terrain.txt"));
}

// The sample's base map goes through every reader and terrain step without a
// message; its height file and heights picture agree; the parameter file
// still writes back byte for byte after the build.
TEST(SampleMap, BuildsWithoutAMessage) {
  SHELL_TEST_FOLDER folder;
  std::filesystem::create_directories(std::filesystem::path(folder.path) / "data/world/maps");
  std::filesystem::copy(SAMPLE_BASE, std::filesystem::path(folder.path) / "data/world/maps/base");
  const std::string climate_text = read_test_file(std::string(VALDREC_SOURCE_DIR) + "/data/descr_climates.txt");
  CLIMATE_DB climates;
  ASSERT_TRUE(climates.load_text(climate_text.data(), static_cast<uint32_t>(climate_text.size())));
  data_error_reset();
  WORLD_MAP map;
  map.climates = &climates;
  ASSERT_TRUE(map.build_terrain(MAP_IDENTITY(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"))));
  EXPECT_FALSE(data_error_reported()) << data_error_text();

  // Painted features reached the grids and the steps: the river source
  // below the mountains flows south, the ford sits on the trade road, the
  // volcano is stamped, the high mountains carry mountain models.
  EXPECT_EQ(map.tile(12, 9).model_id, 103);
  EXPECT_EQ(map.tile(15, 4).model_id, 111);
  EXPECT_EQ(map.tile(15, 4).trade_route, 1u);
  EXPECT_EQ(map.tile(14, 10).model_id, TILE_MODEL_DORMANT_VOLCANO_FIRST + 4);
  EXPECT_GE(map.tile(5, 10).model_id, TILE_MODEL_MOUNTAIN_FIRST);
  EXPECT_LE(map.tile(5, 10).model_id, TILE_MODEL_MOUNTAIN_LAST);
  EXPECT_EQ(map.tile(2, 8).coast_code, 1u);
  EXPECT_FLOAT_EQ(map.tile(20, 10).movement_cost_factor, 0.9f);  // default climate, heat 1
  EXPECT_FLOAT_EQ(map.tile(14, 7).movement_cost_factor, 1.0f);   // sandy desert, heat 4

  // The height file the build read holds the heights the picture gives.
  WORLD_MAP from_picture;
  from_picture.width = map.width;
  from_picture.height = map.height;
  ASSERT_TRUE(from_picture.allocate_grids());
  ASSERT_TRUE(from_picture.read_heights_image(wide_path(SAMPLE_BASE + "map_heights.tga")));
  for (int32_t row = 0; row < map.vertex_rows(); ++row) {
    for (int32_t column = 0; column < map.vertex_columns(); ++column) {
      EXPECT_FLOAT_EQ(map.vertex(column, row).height, from_picture.vertex(column, row).height) << column << ", " << row;
    }
  }

  TEST_FOLDER out;
  ASSERT_TRUE(map.write_terrain_parameters(wide_path(out.file("descr_terrain.txt"))));
  EXPECT_EQ(read_test_file(out.file("descr_terrain.txt")), read_test_file(SAMPLE_BASE + "descr_terrain.txt"));
}
