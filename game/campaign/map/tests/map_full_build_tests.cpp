#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/tests/map_dump.h"
#include "game/campaign/map/tests/map_invariants.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/religion.h"
#include "game/campaign/world/tests/sample_game_blocks.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"
#include "platform/sys/tests/test_folder.h"
#include "tools/map_painter/map_painter.h"

namespace {

namespace fs = std::filesystem;

// The sample game in a copy of its data folder with every database loaded
// and the campaign block made (its world map and strategy map, which the
// region analysis searches). build() builds the campaign map of a campaign
// as the world does.
class FullBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    ASSERT_TRUE(load_sample_game()) << data_error_text();
    map = get_world_map();
    ASSERT_NE(map, nullptr);
    fs::remove(maps() / "base/map.rwm");
  }
  void TearDown() override { unload_sample_game(); }

  bool build(const char* campaign = "imperial_campaign") {
    map->reset();
    map->climates = &climate_db();
    return map->build_world_map_from_images(MAP_IDENTITY(UNISTRING(campaign), false, UNISTRING(campaign)));
  }
  fs::path maps() const { return fs::path(folder.path) / "data/world/maps"; }

  SHELL_TEST_FOLDER folder;
  WORLD_MAP* map = nullptr;
};

std::string faults_text(const WORLD_MAP& map) {
  std::string text;
  for (const std::string& fault : map_invariant_faults(map)) text += fault + "\n";
  return text;
}

// Where the cache goes: the base folder's while the campaign folder holds
// none of the map's files on disk; the campaign folder's as soon as it holds
// any one of them (regions description, a picture, even the beliefs file
// the build never reads). A folder of such a name does not count.
TEST_F(FullBuild, CacheLocation) {
  const struct {
    const char* own;  // made in the campaign folder ("" none)
    bool as_folder;
    bool campaign_cache;
  } cases[] = {
      {"", false, false},
      {"descr_regions.txt", false, true},
      {"map_regions.tga", false, true},
      {"descr_beliefs.txt", false, true},
      {"map_heights.hgt", true, false},
      {"custom_tiles_db.txt", false, false},
  };
  const fs::path campaign = maps() / "campaign/fen";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.own);
    fs::remove_all(campaign);
    fs::create_directories(campaign);
    if (c.own[0] != 0) {
      if (c.as_folder) {
        fs::create_directories(campaign / c.own);
      } else {
        folder.write_text("data/world/maps/campaign/fen/" + std::string(c.own), "x");
      }
    }
    const UNISTRING path = map_cache_path(MAP_IDENTITY(UNISTRING("fen"), false, UNISTRING("fen")));
    EXPECT_EQ(std::string(unistring_to_narrow(path)),
              c.campaign_cache ? "data/world/maps/campaign/fen/map.rwm" : "data/world/maps/base/map.rwm");
  }
}

// The sample campaign's map built for real: its regions, the analysis
// steps and the shore, sound by every invariant; a second build from the
// images (the cache deleted) gives the same map bit for bit.
TEST_F(FullBuild, SampleMapIsSoundAndTheSameEveryTime) {
  ASSERT_TRUE(build()) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(map->built, 1u);
  EXPECT_EQ(map->region_count, 6u);
  EXPECT_EQ(faults_text(*map), "");
  // The coast of Red_Hills: land (2, 10) above the sea column x = 1.
  EXPECT_EQ(map->vertex(2 * 2, 2 * 10 + 1).shore, 1u);
  EXPECT_EQ(map->vertex(2 * 5 + 1, 2 * 10 + 1).shore, 0u);
  const std::string first = map_dump(*map);

  fs::remove(maps() / "base/map.rwm");
  ASSERT_TRUE(build()) << data_error_text();
  EXPECT_EQ(map_dump(*map), first);
}

// The full build writes the cache where the location says; a build that
// finds it reads it instead and gives the same map (less the river sources
// and fords, which the cache does not keep), and writing the read map's
// cache gives the same bytes. A campaign with a file of its own gets a cache
// of its own.
TEST_F(FullBuild, CacheReadGivesTheBuiltMap) {
  ASSERT_TRUE(build()) << data_error_text();
  const fs::path cache = maps() / "base/map.rwm";
  ASSERT_TRUE(fs::exists(cache));
  map->river_sources.clear();
  map->fords.clear();
  const std::string built = map_dump(*map);
  const std::string bytes = read_test_file(cache.string());
  const RELIGION_TALLY tally = religion_tally();

  // A loaded game starts without legions: the cache read makes them again
  // with their shown names.
  legion_registry_clear();
  ASSERT_TRUE(build()) << data_error_text();
  ASSERT_NE(map->regions[1].legion, nullptr);
  EXPECT_EQ(std::string(unistring_to_narrow(map->regions[1].legion->display_text)), "The Red Legion");
  EXPECT_EQ(map_dump(*map), built);
  // The belief tally the regions are counted into, as the full build left it.
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(religion_tally().counts[i], tally.counts[i]) << i;
  EXPECT_EQ(religion_tally().total, tally.total);
  EXPECT_EQ(religion_tally().majority, tally.majority);
  EXPECT_EQ(faults_text(*map), "");
  fs::remove(cache);
  ASSERT_TRUE(map->write_map_cache(UNISTRING("data/world/maps/base/map.rwm")));
  EXPECT_EQ(read_test_file(cache.string()), bytes);

  fs::copy_file(maps() / "base/descr_regions.txt", maps() / "campaign/imperial_campaign/descr_regions.txt");
  ASSERT_TRUE(build()) << data_error_text();
  EXPECT_TRUE(fs::exists(maps() / "campaign/imperial_campaign/map.rwm"));
}

// A cache that cannot be read leaves no trace: the map built after it is
// the fresh one, no list doubled, and a sound cache replaces it.
TEST_F(FullBuild, ARejectedCacheGivesTheFreshMap) {
  ASSERT_TRUE(build()) << data_error_text();
  const std::string fresh = map_dump(*map);
  const fs::path cache = maps() / "base/map.rwm";
  const std::string sound = read_test_file(cache.string());
  // The region count follows the version, the parameters, the sizes, the
  // chokepoint extremes and the sub-tile grid (4 bytes a sub-tile).
  const size_t region_count_at = 1 + 28 + 16 + 4 * 48 * 32;
  const auto with_byte = [&sound](size_t at, char value) {
    std::string damaged = sound;
    damaged[at] = value;
    return damaged;
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not a cache", "w not a map cache"},
      {"version 119", with_byte(0, 119)},
      {"cut in the sub-tiles", sound.substr(0, 100)},
      {"cut in the regions", sound.substr(0, region_count_at + 40)},
      {"cut in the vertices", sound.substr(0, sound.size() - 400)},
      {"no regions", with_byte(region_count_at, 0)},
      {"201 regions", with_byte(region_count_at, static_cast<char>(201))},
  };
  ASSERT_EQ(static_cast<uint8_t>(sound[region_count_at]), 6u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write_text("data/world/maps/base/map.rwm", c.bytes);
    ASSERT_TRUE(build()) << data_error_text();
    EXPECT_EQ(map_dump(*map), fresh);
    EXPECT_EQ(read_test_file(cache.string()), sound);
  }
}

// A parameter file whose size gives no grids stops the build after it: one
// message, no regions, false.
TEST_F(FullBuild, AnUnbuildableSizeStopsTheBuild) {
  folder.write_text("data/world/maps/campaign/imperial_campaign/descr_terrain.txt",
                    "dimensions\n{\n\twidth -4\n\theight 16\n}\n");
  EXPECT_FALSE(build());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nThe campaign map's size -4 x 16 is outside 1 to 2048 tiles a side\n");
  EXPECT_EQ(map->region_count, 0u);
  EXPECT_FALSE(map->has_grids());
}

// The painter's generated map of 64 x 64 tiles, built as a campaign of its
// own: several land regions each with its settlement, seas of different
// blue, all of it sound.
TEST_F(FullBuild, GeneratedMapIsSound) {
  MAP_GENERATED generated;
  std::string error;
  ASSERT_TRUE(map_generate(7, 64, 64, generated, error)) << error;
  const fs::path target = maps() / "campaign/generated";
  fs::create_directories(target);
  ASSERT_TRUE(map_generated_write(generated, target.string(), "generated", error)) << error;
  ASSERT_TRUE(build("generated")) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_EQ(map->width, 64);
  int32_t seas = 0;
  int32_t settled = 0;
  for (const MAP_REGION& region : map->used_regions()) {
    seas += region.is_sea;
    settled += region.settlement_x != 0 || region.settlement_y != 0;
  }
  EXPECT_GE(seas, 2);
  EXPECT_EQ(static_cast<int32_t>(map->region_count) - seas, generated.land_regions);
  EXPECT_EQ(settled, generated.land_regions);
  EXPECT_EQ(faults_text(*map), "");
}

// The editor's save writes the campaign's own files, drops the cache and
// builds again: the map is the one it saved, now built from the campaign
// folder (whose cache it then has).
TEST_F(FullBuild, EditorSaveThenRebuildGivesTheSameMap) {
  ASSERT_TRUE(build()) << data_error_text();
  const std::string before = map_dump(*map);
  const MAP_IDENTITY identity(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"));
  folder.write_text("data/world/maps/campaign/imperial_campaign/map.rwm", "stale");
  ASSERT_TRUE(map->save_map_folder(identity)) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  for (const char* name :
       {"map_features.tga", "map_climates.tga", "map_ground_types.tga", "descr_terrain.txt",
        "map_heights.tga", "map_heights.hgt", "map_trade_routes.tga", "map_roughness.tga"}) {
    EXPECT_TRUE(fs::exists(maps() / "campaign/imperial_campaign" / name)) << name;
  }
  EXPECT_EQ(map_dump(*map), before);
  EXPECT_EQ(faults_text(*map), "");
}

}  // namespace
