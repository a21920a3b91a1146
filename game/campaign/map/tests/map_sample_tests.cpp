#include <gtest/gtest.h>

#include <string>

#include "game/campaign/map/world_map.h"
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
