#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/road_stand_in.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"
#include "game/campaign/map/tests/three_region_map.h"
#include "game/util/text/tests/test_bytes.h"

namespace {

// A saved and a loaded three-region map (rebuilt alike from the same images
// in a real load). Three roads the load knows.
class WorldMapSave : public ::testing::Test {
 protected:
  void SetUp() override {
    for (WORLD_MAP* map : {&saved, &loaded}) build_three_region_map(*map);
    ASSERT_TRUE(files.use_program_versions());
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
    for (ROAD& road : roads) ASSERT_TRUE(SAVE_POINTER_MAP::add_road(&road, road.save_id));
  }
  void TearDown() override {
    SAVE_POINTER_MAP::release();
    VERSION_REGISTRY::release_instance();
  }

  // The saved versions of "WORLD_MAP" and "MAP_REGIONS" a save holds.
  void use_versions(uint32_t world_map, uint32_t map_regions) {
    const std::vector<uint8_t> block = map_versions_block(world_map, map_regions);
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, block));
    ASSERT_TRUE(VERSION_REGISTRY::instance().read(input));
  }

  std::vector<uint8_t> bytes_of(const WORLD_MAP& map) {
    return files.bytes_of([&](OUTPUT_FILE& file) { return map.write(file); });
  }
  // Reads into loaded; the bytes left after the read go to *left.
  bool read_back(const std::vector<uint8_t>& bytes, uint32_t* left = nullptr) {
    return files.read_back(bytes, [&](INPUT_STREAM& stream) {
      const bool read = loaded.read(stream);
      if (left != nullptr) *left = stream.is_open() ? stream.bytes_left() : 0xFFFFFFFFu;
      return read;
    });
  }

  SAVED_RECORD_FILES files;
  WORLD_MAP saved, loaded;
  ROAD roads[3];
};

TEST_F(WorldMapSave, MapIdentityRoundTripsAndRefusesACutRecord) {
  const MAP_IDENTITY identity = MAP_IDENTITY(UNISTRING("imperial_campaign"), false, UNISTRING("fen"));
  const std::vector<uint8_t> bytes =
      files.bytes_of([&](OUTPUT_FILE& file) { return identity.write_parameters(file); });
  MAP_IDENTITY read;
  ASSERT_TRUE(files.read_back(bytes, [&](INPUT_STREAM& stream) { return read.read_parameters(stream); }));
  EXPECT_STREQ(unistring_to_narrow(read.name), "imperial_campaign");
  EXPECT_STREQ(unistring_to_narrow(read.folder), "campaign/fen");
  EXPECT_EQ(files.bytes_of([&](OUTPUT_FILE& file) { return read.write_parameters(file); }), bytes);
  MAP_IDENTITY untouched;
  EXPECT_FALSE(files.read_back(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),
                               [&](INPUT_STREAM& stream) { return untouched.read_parameters(stream); }));
  EXPECT_EQ(untouched.name.length(), 0u);
}

TEST_F(WorldMapSave, TheMapRegistersItsFourKeys) {
  const VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  EXPECT_EQ(registry.current_version("WORLD_MAP_PARAMETERS"), 3);
  EXPECT_EQ(registry.current_version("WORLD_MAP_STREAMING_GAME_TILE"), 1);
  EXPECT_EQ(registry.current_version("WORLD_MAP"), 3);
  EXPECT_EQ(registry.current_version("MAP_REGIONS"), 5);
}

// The tile state, the regions' values and every road come back onto the
// rebuilt map, the roads through the pointer map once the save is read,
// and the record is written again to the same bytes.
TEST_F(WorldMapSave, ChangedStateRoundTripsByteIdentically) {
  TILE& road_tile = saved.tile(1, 1);
  road_tile.road = &roads[0];
  road_tile.road_level = 2;
  saved.tile(2, 0).passage_bits = 3;
  saved.tile(2, 0).earthquake_level = 1;
  saved.tile(4, 3).flood_level = 1;
  saved.tile(4, 3).storm_level = 1;
  saved.tile(4, 3).spare_level = 1;
  saved.tile(5, 2).devastated = 1;
  saved.tile(5, 2).aux_level = 5;
  saved.tile(5, 2).no_forest = 1;
  saved.tile(7, 3).road_level = 4;
  MAP_REGION& region = saved.regions[1];
  region.devastated_tiles.append(saved.tile_index(5, 2));
  region.road_level = 3;
  region.farming_level = 4;
  region.harvest_level = 0;
  region.famine_threat = -2;
  region.road = &roads[1];
  region.neighbours[1].road = &roads[2];
  region.religion_shares.values[9] = 70;
  region.religion = {9, 70};
  region.previous_religion = {3, 20};

  const std::vector<uint8_t> bytes = bytes_of(saved);
  EXPECT_EQ(bytes[0], 5);  // five tiles carry state
  uint32_t left = 1;
  ASSERT_TRUE(read_back(bytes, &left));
  EXPECT_EQ(left, 0u);
  // Until the fix-up the roads are only ids.
  EXPECT_EQ(loaded.tile(1, 1).road, nullptr);
  EXPECT_EQ(loaded.regions[1].road, nullptr);
  loaded.resolve_saved_roads();
  EXPECT_EQ(loaded.tile(1, 1).road, &roads[0]);
  EXPECT_EQ(loaded.regions[1].road, &roads[1]);
  EXPECT_EQ(loaded.regions[1].neighbours[0].road, nullptr);
  EXPECT_EQ(loaded.regions[1].neighbours[1].road, &roads[2]);
  EXPECT_EQ(loaded.tile(5, 2).aux_level, 5u);
  EXPECT_EQ(loaded.regions[1].religion.belief, 9);
  EXPECT_EQ(loaded.regions[1].famine_threat, -2);
  EXPECT_EQ(bytes_of(loaded), bytes);

  // A road the load did not make is no road.
  SAVE_POINTER_MAP::release();
  ASSERT_TRUE(SAVE_POINTER_MAP::create());
  WORLD_MAP again;
  build_three_region_map(again);
  ASSERT_TRUE(files.read_back(bytes, [&](INPUT_STREAM& stream) { return again.read(stream); }));
  again.resolve_saved_roads();
  EXPECT_EQ(again.tile(1, 1).road, nullptr);
  EXPECT_EQ(again.regions[1].road, nullptr);
}

// Only the lowest bit of each event level is kept: the tile record's bytes
// 4 and 5 and the levels read back, per field.
TEST_F(WorldMapSave, TileRecordPacksItsBits) {
  struct CASE {
    const char* name;
    std::function<void(TILE&)> set;
    uint8_t byte4, byte5;
    std::function<uint32_t(const TILE&)> read;
    uint32_t read_value;
  };
  const CASE cases[] = {
      {"road level 4", [](TILE& t) { t.road_level = 4; }, 4, 0, [](const TILE& t) { return t.road_level; },
       4},
      {"passage bits", [](TILE& t) { t.passage_bits = 2; }, 0x10, 0,
       [](const TILE& t) { return t.passage_bits; }, 2},
      {"earthquake 1", [](TILE& t) { t.earthquake_level = 1; }, 0x20, 0,
       [](const TILE& t) { return t.earthquake_level; }, 1},
      {"flood 2", [](TILE& t) { t.flood_level = 2; }, 0, 0, [](const TILE& t) { return t.flood_level; }, 0},
      {"flood 3", [](TILE& t) { t.flood_level = 3; }, 0x40, 0, [](const TILE& t) { return t.flood_level; },
       1},
      {"storm 7", [](TILE& t) { t.storm_level = 7; }, 0x80, 0, [](const TILE& t) { return t.storm_level; },
       1},
      {"spare 3", [](TILE& t) { t.spare_level = 3; }, 0, 1, [](const TILE& t) { return t.spare_level; }, 1},
      {"devastated", [](TILE& t) { t.devastated = 1; }, 0, 2, [](const TILE& t) { return t.devastated; }, 1},
      {"aux level 7", [](TILE& t) { t.aux_level = 7; }, 0, 0x1C, [](const TILE& t) { return t.aux_level; },
       7},
      {"no forest", [](TILE& t) { t.no_forest = 1; }, 0, 0x20, [](const TILE& t) { return t.no_forest; }, 1},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.name);
    WORLD_MAP map;
    build_three_region_map(map);
    test.set(map.tile(3, 2));
    const std::vector<uint8_t> bytes = bytes_of(map);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16),
              (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, test.byte4, test.byte5, 3, 0, 2, 0, 0, 0}));
    build_three_region_map(loaded);
    ASSERT_TRUE(read_back(bytes));
    EXPECT_EQ(test.read(loaded.tile(3, 2)), test.read_value);
  }
}

// A map without tile state writes N = 0 and the region part: per region 74
// bytes, a neighbour count and one road per neighbour.
TEST_F(WorldMapSave, MapWithoutTileStateWritesOnlyTheRegions) {
  const std::vector<uint8_t> bytes = bytes_of(saved);
  ASSERT_EQ(bytes.size(), 8u + (74 + 8) + (74 + 12) + (74 + 8));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{0, 0, 0, 0, 3, 0, 0, 0}));
}

// 300 devastated tiles of a region of 320, listed last tile first: the count byte says 255, the
// first 255 are written, and the read adds the other 45 from the tiles' bits
// in tile-list order, so the next save is the same.
TEST_F(WorldMapSave, MoreThan255DevastatedTilesAreAllKept) {
  for (WORLD_MAP* map : {&saved, &loaded}) {
    build_three_region_map(*map, 20, 16);
    for (int32_t i = 0; i < 20 * 16; ++i) map->tiles[i].region = 0;
    map->list_region_tiles();
  }
  MAP_REGION& region = saved.regions[0];
  std::vector<int32_t> listed;
  for (int32_t i = region.tiles.count(); i-- > 0;) {
    if (listed.size() == 300) break;
    saved.tiles[region.tiles[i]].devastated = 1;
    region.devastated_tiles.append(region.tiles[i]);
    listed.push_back(region.tiles[i]);
  }
  ASSERT_EQ(listed.size(), 300u);
  const std::vector<uint8_t> bytes = bytes_of(saved);
  ASSERT_TRUE(read_back(bytes));
  const DYNAMIC_ARRAY<int32_t>& read = loaded.regions[0].devastated_tiles;
  ASSERT_EQ(read.count(), 300u);
  for (uint32_t i = 0; i < 255; ++i) EXPECT_EQ(read[i], listed[i]) << i;
  for (uint32_t i = 255; i < 300; ++i) EXPECT_EQ(read[i], listed[299 - (i - 255)]) << i;
  EXPECT_EQ(bytes_of(loaded), bytes);
}

// A record cut anywhere, one whose tiles or regions do not fit the rebuilt
// map, and one of an unknown version fail the read with the stream closed.
TEST_F(WorldMapSave, RecordsThatDoNotFitTheMapFailTheRead) {
  saved.tile(5, 2).devastated = 1;
  saved.regions[1].devastated_tiles.append(saved.tile_index(5, 2));
  const std::vector<uint8_t> good = bytes_of(saved);
  for (size_t cut = 0; cut < good.size(); ++cut) {
    build_three_region_map(loaded);
    EXPECT_FALSE(read_back(std::vector<uint8_t>(good.begin(), good.begin() + cut))) << cut;
  }
  // N at 0, the tile record at 4 (x at 10, y at 12), the region count at
  // 16; region 0 from 20 (its neighbour count at 94), region 1 from 102 (its
  // one devastated tile at 120).
  struct CASE {
    const char* name;
    size_t at;
    uint32_t value;
  };
  const CASE cases[] = {{"tile column 8", 10, 8},
                        {"tile row 4", 12, 4},
                        {"4 regions", 16, 4},
                        {"2 regions", 16, 2},
                        {"2 neighbour roads", 94, 2},
                        {"devastated tile 32", 120, 32},
                        {"devastated tile -1", 120, 0xFFFFFFFFu}};
  for (const CASE& bad : cases) {
    SCOPED_TRACE(bad.name);
    std::vector<uint8_t> bytes = good;
    const size_t width = bad.at == 10 || bad.at == 12 ? 2 : 4;
    for (size_t i = 0; i < width; ++i) bytes[bad.at + i] = static_cast<uint8_t>(bad.value >> (8 * i));
    build_three_region_map(loaded);
    uint32_t left = 0;
    EXPECT_FALSE(read_back(bytes, &left));
    EXPECT_EQ(left, 0xFFFFFFFFu);  // closed
  }
  use_versions(4, 5);
  EXPECT_FALSE(read_back(good));
  VERSION_REGISTRY::release_instance();  // no save read: no saved versions
  EXPECT_FALSE(read_back(good));
}

// One region's "MAP_REGIONS" record of each version, inside a "WORLD_MAP"
// version 3 record with no tiles: the devastated tiles from version 2, the
// 16 ignored bytes of version 4, the religion of version 5.
TEST_F(WorldMapSave, OlderRegionRecordsRead) {
  for (uint32_t version = 1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    use_versions(3, version);
    BYTES bytes;
    bytes.u32(0).u32(3);
    for (int32_t i = 0; i < 3; ++i) {
      bytes.u8(2).u32(3).u32(2).u32(1).u32(0);
      if (version >= 2) bytes.u8(1).u32(4);
      if (version == 4) bytes.zeros(16);
      if (version >= 5) {
        for (int32_t share = 0; share < 10; ++share) bytes.u32(share == 2 ? 100 : 0);
        bytes.u32(1).u32(50).u32(2).u32(100);
      }
      const uint32_t neighbours = i == 1 ? 2 : 1;
      bytes.u32(neighbours);
      for (uint32_t j = 0; j < neighbours; ++j) bytes.u32(0);
    }
    build_three_region_map(loaded);
    loaded.regions[0].religion = {7, 7};
    uint32_t left = 1;
    ASSERT_TRUE(read_back(bytes.data, &left));
    EXPECT_EQ(left, 0u);
    const MAP_REGION& region = loaded.regions[0];
    EXPECT_EQ(region.road_level, 2);
    EXPECT_EQ(region.farming_level, 3u);
    EXPECT_EQ(region.harvest_level, 2);
    EXPECT_EQ(region.famine_threat, 1);
    EXPECT_EQ(region.devastated_tiles.count(), version >= 2 ? 1u : 0u);
    EXPECT_EQ(region.religion.belief, version >= 5 ? 2 : 7);
    EXPECT_EQ(region.previous_religion.value, version >= 5 ? 50 : 0);
    EXPECT_EQ(region.mercenary_pool, nullptr);
  }
}

// "WORLD_MAP" version 2 stores one road per neighbour the rebuilt region
// has; version 1 also keeps the map's own region count and ends with 8
// ignored bytes.
TEST_F(WorldMapSave, OlderMapRecordsRead) {
  for (uint32_t version : {1u, 2u}) {
    SCOPED_TRACE(version);
    use_versions(version, 1);
    BYTES bytes;
    bytes.u32(1).u32(roads[0].save_id).u8(1).u8(0x20).u16(6).u16(3).u16(0);
    bytes.u32(version == 1 ? 99 : 3);
    for (int32_t i = 0; i < 3; ++i) {
      bytes.u8(1).u32(0).u32(1).u32(0).u32(0);
      for (int32_t j = 0; j < (i == 1 ? 2 : 1); ++j) bytes.u32(i == 1 && j == 1 ? roads[2].save_id : 0);
    }
    if (version == 1) bytes.zeros(8);
    build_three_region_map(loaded);
    uint32_t left = 1;
    ASSERT_TRUE(read_back(bytes.data, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(loaded.region_count, 3u);
    loaded.resolve_saved_roads();
    EXPECT_EQ(loaded.tile(6, 3).road, &roads[0]);
    EXPECT_EQ(loaded.tile(6, 3).no_forest, 1u);
    EXPECT_EQ(loaded.regions[1].neighbours[1].road, &roads[2]);
    EXPECT_EQ(loaded.regions[2].road_level, 1);
  }
}

TEST_F(WorldMapSave, BattleSitesEmptyRecord) {
  // Position marker, count 0, position marker.
  const std::vector<uint8_t> bytes =
      files.bytes_of([](OUTPUT_FILE& file) { return famous_battle_sites().write(file); });
  EXPECT_EQ(bytes, BYTES().u32(0).u32(0).u32(8).data);
  auto read = [](INPUT_STREAM& stream) { return famous_battle_sites().read(stream); };
  EXPECT_TRUE(files.read_back(bytes, read));
  EXPECT_FALSE(files.read_back(BYTES().u32(1).u32(0).u32(8).data, read));  // a wrong marker
  EXPECT_FALSE(files.read_back(BYTES().u32(0).u32(1).u32(8).data, read));  // a site that is not there
  EXPECT_FALSE(files.read_back({0, 0}, read));
}

}  // namespace
