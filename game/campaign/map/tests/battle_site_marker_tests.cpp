#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/campaign/world/world.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/display/battle/battle_display_stand_in.h"
#include "game/display/database/model_db_stand_in.h"
#include "game/util/text/version_registry.h"
#include "game/util/text/tests/test_bytes.h"

namespace {

FAMOUS_BATTLE_DETAIL detail(int32_t x, int32_t y, int32_t size) {
  FAMOUS_BATTLE_DETAIL made;
  made.date = STRATEGY_DATE{-270, 1};
  made.x = x;
  made.y = y;
  made.first_name = UNISTRING("Brennus");
  made.second_name = UNISTRING("Camillus");
  made.first_faction = UNISTRING("Gauls");
  made.second_faction = UNISTRING("Romans");
  made.winner_flag = 1;
  made.size = size;
  return made;
}

// A 16 x 8 campaign map with the game's strategy map over it.
class BattleSites : public ::testing::Test {
 protected:
  void SetUp() override {
    map.set_size(16, 8, 1);
    set_world_map(&map);
    set_strategy_map(&strategy);
    set_unit_scale(1.0f);
    ASSERT_TRUE(files.use_program_versions());
  }
  void TearDown() override {
    sites().clear();
    set_strategy_map(nullptr);
    set_world_map(nullptr);
    set_unit_scale(1.0f);
    VERSION_REGISTRY::release_instance();
  }
  static FAMOUS_BATTLE_SITE_MANAGER& sites() { return famous_battle_sites(); }
  static std::vector<int32_t> sizes() {
    std::vector<int32_t> out;
    for (uint32_t i = 0; i < sites().site_count(); ++i) out.push_back(sites().site(i)->detail.size);
    return out;
  }
  // The saved version of "FAMOUS_BATTLE_DETAIL" a save holds.
  void use_detail_version(uint32_t version) {
    BYTES block;
    block.u32(static_cast<uint32_t>(std::strlen("FAMOUS_BATTLE_SITE_MANAGER"))).u32(2);
    for (const char* key : {"FAMOUS_BATTLE_SITE_MANAGER", "FAMOUS_BATTLE_DETAIL"}) {
      block.data.insert(block.data.end(), key, key + std::strlen(key) + 1);
      block.u32(std::strcmp(key, "FAMOUS_BATTLE_DETAIL") == 0 ? version : 1);
    }
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, block.data));
    ASSERT_TRUE(VERSION_REGISTRY::instance().read(input));
  }
  bool read(const std::vector<uint8_t>& bytes) {
    return files.read_back(bytes, [](INPUT_STREAM& stream) { return sites().read(stream); });
  }

  WORLD_MAP map;
  STRATEGY_MAP strategy;
  SAVED_RECORD_FILES files;
};

TEST_F(BattleSites, AdmissionBySizeAndTile) {
  SETTLEMENT town;
  strategy.place_object(&town, 3, 3);
  FORT fort(0, nullptr);
  strategy.place_object(&fort, 4, 3);
  struct CASE {
    float unit_scale;
    int32_t x;
    int32_t size;
    bool admitted;
  };
  const CASE cases[] = {
      {1.0f, 1, 399, false},    {1.0f, 1, 400, true},      {0.5f, 1, 199, false},
      {0.5f, 1, 200, true},     {1.00125f, 1, 400, false},  // 400.5 rounds to 401
      {1.00125f, 1, 401, true}, {1.0f, 3, 5000, false},     // a settlement's tile
      {1.0f, 4, 5000, true},                                // a fort's tile takes a site
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unit_scale << " " << c.x << " " << c.size);
    sites().clear();
    set_unit_scale(c.unit_scale);
    sites().add_site(detail(c.x, 3, c.size));
    EXPECT_EQ(sites().site_count(), c.admitted ? 1u : 0u);
    EXPECT_EQ(sites().has_site_at(c.x, 3), c.admitted);
  }
  // The marker stands on its tile as an object of type 35 with no faction.
  const BATTLE_SITE_MARKER* marker = sites().site(0);
  EXPECT_EQ(map.tile(4, 3).objects, marker);
  EXPECT_EQ(marker->type_id(), 35);
  EXPECT_EQ(marker->get_faction_id(), 21);
  EXPECT_TRUE(marker->detail.second_faction.equals(UNISTRING("Romans")));
  sites().clear();
  EXPECT_EQ(map.tile(4, 3).objects, &fort);  // the marker left its tile
  strategy.remove_object(&fort);
  strategy.remove_object(&town);
}

TEST_F(BattleSites, SameTileReplacementAndTheFifteenSiteLimit) {
  struct CASE {
    const char* name;
    std::vector<int32_t> before;  // sizes on tiles (i, 0)
    int32_t x;                    // the new site's tile (x, 0)
    int32_t size;
    std::vector<int32_t> after;
  };
  const std::vector<int32_t> full = {900, 500, 700, 500, 800, 900, 900, 900,
                                     900, 900, 900, 900, 900, 900, 900};
  std::vector<int32_t> full_lost_first = full;
  full_lost_first.erase(full_lost_first.begin() + 1);
  full_lost_first.push_back(501);
  const CASE cases[] = {
      {"equal on the same tile replaces", {600, 700}, 0, 600, {700, 600}},
      {"larger on the same tile replaces", {600, 700}, 0, 650, {700, 650}},
      {"smaller on the same tile stays out", {600, 700}, 0, 599, {600, 700}},
      {"a sixteenth equal to the smallest stays out", full, 15, 500, full},
      {"on a marked tile no smallest goes", full, 2, 650, full},
      {"a sixteenth larger takes the first smallest", full, 15, 501, full_lost_first},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    sites().clear();
    for (size_t i = 0; i < c.before.size(); ++i)
      sites().add_site(detail(static_cast<int32_t>(i), 0, c.before[i]));
    ASSERT_EQ(sizes(), c.before);
    sites().add_site(detail(c.x, 0, c.size));
    EXPECT_EQ(sizes(), c.after);
    EXPECT_LE(sites().site_count(), FAMOUS_BATTLE_SITE_LIMIT);
  }
  EXPECT_FALSE(sites().has_site_at(1, 0));  // its marker is gone from the map as well
  EXPECT_EQ(map.tile(1, 0).objects, nullptr);
}

TEST_F(BattleSites, RecordRoundTripIsByteIdentical) {
  sites().add_site(detail(2, 5, 1200));
  sites().add_site(detail(7, 1, 450));
  const std::vector<uint8_t> bytes = files.bytes_of([](OUTPUT_FILE& file) { return sites().write(file); });
  BYTES expected;
  expected.u32(0).u32(2);
  for (auto [x, y, size] : {std::tuple{2u, 5u, 1200u}, std::tuple{7u, 1u, 450u}}) {
    expected.u32(static_cast<uint32_t>(-270)).u32(1).u32(x).u32(y);
    expected.text("Brennus").text("Camillus").text("Gauls").text("Romans").u8(1).u32(size);
  }
  expected.u32(static_cast<uint32_t>(expected.data.size()));
  EXPECT_EQ(bytes, expected.data);

  sites().clear();
  ASSERT_TRUE(read(bytes));
  EXPECT_EQ(sizes(), (std::vector<int32_t>{1200, 450}));
  EXPECT_EQ(map.tile(7, 1).objects, sites().site(1));
  EXPECT_EQ(files.bytes_of([](OUTPUT_FILE& file) { return sites().write(file); }), bytes);

  // Loading applies the admission again: a larger unit scale drops the small site.
  sites().clear();
  set_unit_scale(2.0f);
  ASSERT_TRUE(read(bytes));
  EXPECT_EQ(sizes(), (std::vector<int32_t>{1200}));
}

TEST_F(BattleSites, OlderDetailVersionsAndDamagedRecords) {
  // Version 2: winner flag but no size; version 1: neither.
  for (uint32_t version : {1u, 2u}) {
    SCOPED_TRACE(version);
    use_detail_version(version);
    BYTES record;
    record.u32(0)
        .u32(1)
        .u32(static_cast<uint32_t>(-3))
        .u32(0)
        .u32(4)
        .u32(6)
        .text("A")
        .text("")
        .text("F")
        .text("");
    if (version == 2) record.u8(1);
    record.u32(static_cast<uint32_t>(record.data.size()));
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, record.data));
    FAMOUS_BATTLE_DETAIL read_detail;
    input.seek(8);
    ASSERT_TRUE(read_detail.read(input));
    EXPECT_EQ(read_detail.date.year, -3);
    EXPECT_EQ(read_detail.y, 6);
    EXPECT_TRUE(read_detail.first_faction.equals(UNISTRING("F")));
    EXPECT_EQ(read_detail.winner_flag, version == 2 ? 1 : 0);
    EXPECT_EQ(read_detail.size, 0);
    // Size 0 fails the size rule: the site is dropped, the record still reads.
    sites().clear();
    EXPECT_TRUE(read(record.data));
    EXPECT_EQ(sites().site_count(), 0u);
  }
  use_detail_version(0);
  FAMOUS_BATTLE_DETAIL refused;
  EXPECT_FALSE(files.read_back(BYTES().u32(0).u32(0).data, [&](INPUT_STREAM& s) { return refused.read(s); }));

  // A detail cut short stops the load with false; the sites before it stay.
  ASSERT_TRUE(files.use_program_versions());
  sites().add_site(detail(1, 1, 900));
  sites().add_site(detail(2, 1, 800));
  std::vector<uint8_t> bytes = files.bytes_of([](OUTPUT_FILE& file) { return sites().write(file); });
  bytes.resize(bytes.size() - 10);
  sites().clear();
  EXPECT_FALSE(read(bytes));
  EXPECT_EQ(sizes(), (std::vector<int32_t>{900}));
  // A count larger than the record can hold is refused before any detail.
  sites().clear();
  EXPECT_FALSE(read(BYTES().u32(0).u32(0x10000000).u32(8).data));
  EXPECT_EQ(sites().site_count(), 0u);
}

TEST_F(BattleSites, DrawQueuesOneTiltedInstancePerMarker) {
  model_db_clear_created();
  sites().load_model();
  ASSERT_NE(sites().marker_model(), nullptr);
  EXPECT_STREQ(sites().marker_model()->file_name.text(), "data/models_strat/crossed_swords.hfm");
  EXPECT_EQ(sites().marker_model()->options[0], 2332);
  sites().add_site(detail(2, 5, 1200));
  sites().add_site(detail(7, 1, 450));
  aerial_map_set_ground_function([](float x, float y) { return x + 10.0f * y; });
  const uint32_t before = queued_model_instances().count;
  sites().draw();
  aerial_map_set_ground_function(nullptr);
  EXPECT_EQ(queued_model_instances().count - before, 2u);
  const QUEUED_MODEL_INSTANCES& last = queued_model_instances();
  EXPECT_EQ(last.last_model, sites().marker_model());
  const float* m = last.last_transform;
  EXPECT_FLOAT_EQ(m[0], 1.8f);
  EXPECT_NEAR(m[5], 1.8f * std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(m[6], 1.8f * std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(m[9], -1.8f * std::sqrt(0.5f), 1e-5f);
  EXPECT_FLOAT_EQ(m[12], 7.5f);
  EXPECT_FLOAT_EQ(m[13], 7.5f + 15.0f);
  EXPECT_FLOAT_EQ(m[14], 1.5f);
  model_db_clear_created();
}

}  // namespace
