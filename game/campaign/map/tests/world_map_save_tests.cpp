#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/map/famous_battle_sites.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/util/save_pointer_map.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"

namespace {

// A saved and a loaded 8 x 4 map of three regions (rebuilt alike from the
// same images in a real load), the saved versions of this program's own
// version block and the pointer map of a load.
class WorldMapSave : public ::testing::Test {
 protected:
  void SetUp() override {
    for (WORLD_MAP* map : {&saved, &loaded}) map->set_size(8, 4, 3);
    ASSERT_TRUE(files.use_program_versions());
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
  }
  void TearDown() override { SAVE_POINTER_MAP::release(); }

  std::vector<uint8_t> bytes_of(const std::function<bool(OUTPUT_FILE&)>& write) { return files.bytes_of(write); }
  bool read_back(const std::vector<uint8_t>& bytes, const std::function<bool(INPUT_STREAM&)>& read) {
    return files.read_back(bytes, read);
  }

  SAVED_RECORD_FILES files;
  WORLD_MAP saved, loaded;
};

TEST_F(WorldMapSave, MapIdentityRoundTripsAndRefusesACutRecord) {
  const MAP_IDENTITY identity = MAP_IDENTITY(UNISTRING("imperial_campaign"), false, UNISTRING("fen"));
  const std::vector<uint8_t> bytes = bytes_of([&](OUTPUT_FILE& file) { return identity.write_parameters(file); });
  MAP_IDENTITY read;
  ASSERT_TRUE(read_back(bytes, [&](INPUT_STREAM& stream) { return read.read_parameters(stream); }));
  EXPECT_STREQ(unistring_to_narrow(read.name), "imperial_campaign");
  EXPECT_STREQ(unistring_to_narrow(read.folder), "campaign/fen");
  EXPECT_EQ(bytes_of([&](OUTPUT_FILE& file) { return read.write_parameters(file); }), bytes);
  MAP_IDENTITY untouched;
  EXPECT_FALSE(read_back(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),
                         [&](INPUT_STREAM& stream) { return untouched.read_parameters(stream); }));
  EXPECT_EQ(untouched.name.length(), 0u);
}

// The regions' changeable state comes back onto the rebuilt map and is
// written again to the same bytes; settlement and army links resolve
// through the pointer map or are dropped.
TEST_F(WorldMapSave, RegionStateRoundTripsAndItsLinksResolveOrMiss) {
  SETTLEMENT town, lost_town;
  ARMY army, lost_army;
  saved.set_region_settlement(&saved.regions[0], &town);
  saved.add_army_to_region(&army, &saved.regions[0]);
  saved.add_army_to_region(&lost_army, &saved.regions[0]);
  saved.set_region_settlement(&saved.regions[1], &lost_town);
  MAP_REGION& region = saved.regions[1];
  region.rebel_faction = 4;
  region.rebel_garrison = 12;
  region.farming_level = 3;
  region.famine_threat = -2;
  region.harvest_level = 2;
  region.resource_class_bits.words[0] = 0x2000001u;
  region.hidden_resource_bits.words[2] = 0x80000000u;
  region.religion_shares.values[9] = 70;
  region.religion = {9, 70};
  region.previous_religion = {3, 20};
  saved.regions[2].is_sea = true;

  const std::vector<uint8_t> bytes = bytes_of([&](OUTPUT_FILE& file) { return saved.write(file); });
  ASSERT_TRUE(read_back(bytes, [&](INPUT_STREAM& stream) { return loaded.read(stream); }));
  EXPECT_EQ(loaded.regions[1].religion.belief, 9);
  EXPECT_EQ(loaded.regions[1].hidden_resource_bits.words[2], 0x80000000u);
  EXPECT_EQ(loaded.regions[0].saved_armies, (std::vector<uint32_t>{army.save_id, lost_army.save_id}));

  // The settlement and the first army were made again by this load; the
  // others were not.
  ASSERT_TRUE(SAVE_POINTER_MAP::add_settlement(&town, town.save_id));
  ASSERT_TRUE(SAVE_POINTER_MAP::add_army(&army, army.save_id));
  army.region_index = -1;
  EXPECT_FALSE(loaded.resolve_pointers());
  EXPECT_EQ(loaded.regions[0].settlement, &town);
  ASSERT_EQ(loaded.regions[0].armies.count(), 1u);
  EXPECT_EQ(loaded.regions[0].armies[0], &army);
  EXPECT_EQ(army.region_index, 0);
  EXPECT_EQ(loaded.regions[1].settlement, nullptr);
  EXPECT_TRUE(loaded.regions[0].saved_armies.empty());

  // Written again once resolved, only the lost links differ.
  saved.regions[0].armies.clear();
  saved.regions[0].armies.append(&army);
  saved.set_region_settlement(&saved.regions[1], nullptr);
  EXPECT_EQ(bytes_of([&](OUTPUT_FILE& file) { return loaded.write(file); }),
            bytes_of([&](OUTPUT_FILE& file) { return saved.write(file); }));
}

// A record cut anywhere, one of another map, an army count beyond the bytes
// left and a save of another version fail the read.
TEST_F(WorldMapSave, DamagedRecordsFailTheRead) {
  const std::vector<uint8_t> good = bytes_of([&](OUTPUT_FILE& file) { return saved.write(file); });
  auto read = [&](INPUT_STREAM& stream) { return loaded.read(stream); };
  for (size_t cut = 0; cut < good.size(); ++cut)
    EXPECT_FALSE(read_back(std::vector<uint8_t>(good.begin(), good.begin() + cut), read)) << cut;
  struct CASE {
    const char* name;
    size_t at;
    uint8_t value;
  };
  // The first region's army count lies after the map's 12 bytes and its 24
  // words of state.
  const size_t army_count = 12 + 24 * 4;
  for (const CASE& bad : {CASE{"width", 0, 9}, CASE{"height", 4, 5}, CASE{"regions", 8, 2},
                          CASE{"army count", army_count, 0xFF}}) {
    SCOPED_TRACE(bad.name);
    std::vector<uint8_t> bytes = good;
    bytes[bad.at] = bad.value;
    EXPECT_FALSE(read_back(bytes, read));
  }
  VERSION_REGISTRY::release_instance();  // no save read: no saved versions
  EXPECT_FALSE(read_back(good, read));
}

TEST_F(WorldMapSave, BattleSitesAreAnEmptyList) {
  const std::vector<uint8_t> bytes = bytes_of([](OUTPUT_FILE& file) { return famous_battle_sites().write(file); });
  EXPECT_EQ(bytes, std::vector<uint8_t>(4, 0));
  auto read = [](INPUT_STREAM& stream) { return famous_battle_sites().read(stream); };
  EXPECT_TRUE(read_back(bytes, read));
  EXPECT_FALSE(read_back({1, 0, 0, 0}, read));  // sites this program cannot have written
  EXPECT_FALSE(read_back({0, 0}, read));
}

}  // namespace
