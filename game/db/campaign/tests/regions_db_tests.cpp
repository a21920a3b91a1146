#include <gtest/gtest.h>

#include <string>

#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/regions_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/db/campaign/tests/unit_type_fixture.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

std::string narrow(const UNISTRING& text) { return std::string(unistring_to_narrow(text)); }

// The sample's factions, cultures, beliefs and buildings (hidden resources
// river_port and sacred_grove) in a copy of the sample game.
class RegionsDb : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(building_db().load()) << data_error_text();
    regions_db().clear();
    // One rebel type, "brigands", of one unit type the slave faction owns.
    ASSERT_TRUE(load_unit_type_fixture({{"rebel brigands", "infantry", "slave"}})) << data_error_text();
    const std::string rebels =
        "rebel_type brigands\ncategory brigands\nchance 10\ndescription brigands_descr\nunit rebel brigands\n";
    SCRIPT_READER reader(UNISTRING("descr_rebel_factions.txt"), rebels.data(), static_cast<uint32_t>(rebels.size()));
    ASSERT_TRUE(rebel_faction_db().read(reader)) << data_error_text();
  }
  void TearDown() override {
    regions_db().release_name_table();
    regions_db().clear();
    rebel_faction_db().unload();
    unload_unit_type_fixture();
    legion_registry_clear();  // filling a region registers its legion
    religion_tally_reset();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  // Reads text as "descr_regions.txt" with a name table holding every key
  // of keys.
  bool read(const std::string& text, std::initializer_list<const char*> keys) {
    KEYED_STRING_TABLE* table = create_empty_keyed_string_table();
    for (const char* key : keys) table->insert(UNISTRING(key), UNISTRING(key));
    regions_db().set_name_table(table);
    SCRIPT_READER reader(UNISTRING("descr_regions.txt"), text.data(), static_cast<uint32_t>(text.size()));
    return regions_db().read(reader);
  }
};

// One region in the sample's shape: name, settlement, owner, rebels, colour,
// resources, two numbers, beliefs.
std::string region(const char* name, const char* owner, const char* resources, const char* colour = "1 2 3",
                   const char* beliefs = "sun_faith 60 old_ways 40\n") {
  return std::string(name) + "\nTown\n" + owner + "\nbrigands\n" + colour + "\n" + resources + "\n7\n9\n" + beliefs;
}

// The sample's painted map: the sea first (the picture's top rows), then
// the land regions in the order the picture meets them from its top row,
// each filled from the database by its colour, with its settlement and port
// dots.
TEST_F(RegionsDb, SampleBuildsThePaintedMap) {
  WORLD_MAP map;
  set_world_map(&map);
  const MAP_IDENTITY identity = MAP_IDENTITY(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"));
  ASSERT_TRUE(map.build_world_map_from_images(identity));
  set_world_map(nullptr);

  ASSERT_EQ(regions_db().count(), 5u);
  ASSERT_EQ(static_cast<int32_t>(map.region_count), 6);
  EXPECT_EQ(map.width, 24);
  EXPECT_EQ(map.height, 16);
  EXPECT_TRUE(map.is_sea_region(0));
  EXPECT_EQ(map.region_at(0, 0)->index, 0);
  EXPECT_EQ(map.region_at(23, 15)->index, 0);
  const struct {
    const char* name;
    Point settlement, port;
    uint32_t tiles;
  } cases[] = {
      {"Red_Hills", {4, 9}, {4, 13}, 41},  {"Ash_Downs", {10, 8}, {13, 13}, 44},
      {"Fen_Marsh", {20, 10}, {20, 12}, 12}, {"Blue_Vale", {6, 3}, {4, 2}, 40},
      {"Stone_Ford", {13, 4}, {11, 2}, 47},
  };
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].name);
    const MAP_REGION& region = map.regions[i + 1];
    EXPECT_EQ(region.index, i + 1);
    EXPECT_TRUE(region.name.equals_text(cases[i].name));
    EXPECT_EQ(map.find_region_index(cases[i].name), i + 1);
    EXPECT_EQ(map.region_at(cases[i].settlement.x, cases[i].settlement.y), &region);
    EXPECT_EQ(map.region_at(cases[i].port.x, cases[i].port.y), &region);
    EXPECT_EQ((Point{region.settlement_x, region.settlement_y}), cases[i].settlement);
    EXPECT_EQ((Point{region.port_x, region.port_y}), cases[i].port);
    EXPECT_EQ(map.tile(cases[i].settlement.x, cases[i].settlement.y).settlement_tile, 1u);
    EXPECT_EQ(region.tiles.count(), cases[i].tiles);
    EXPECT_FALSE(map.is_sea_region(i + 1));
  }
  EXPECT_EQ(map.climate_at(14, 7), 1);  // the sandy desert strip
  EXPECT_EQ(map.climate_at(4, 9), 0);
  regions_db().check_default_factions(FACTION_SET(faction_db().index_of("red_house")));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\n\nREGIONS_DB::default faction for region (0) isn't present in the "
               "descr_strat.txt file");

  MAP_REGION filled;
  EXPECT_FALSE(regions_db().fill_map_region(filled, no_colour));
  ASSERT_TRUE(regions_db().fill_map_region(filled, dale_colour));
  EXPECT_TRUE(filled.name.equals_text("Dale"));
  EXPECT_EQ(filled.religion.belief, 0);  // all equal: the first
  EXPECT_EQ(filled.religion.value, 0);
  EXPECT_EQ(narrow(filled.display_name), "Dale");
}

// The build reads the campaign folder's custom tiles afresh each time (a
// save loaded over the same campaign builds the map again); a broken file
// fails the build after the map is made.
TEST_F(RegionsDb, SampleBuildReadsTheCampaignsCustomTiles) {
  WORLD_MAP map;
  set_world_map(&map);
  const MAP_IDENTITY identity(UNISTRING("imperial_campaign"), false, UNISTRING("imperial_campaign"));
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(map.build_world_map_from_images(identity)) << data_error_text();
    EXPECT_EQ(map.custom_tiles.get_count(), 1);
    UNISTRING path;
    EXPECT_TRUE(map.custom_tile_path(3, 4, path));
    EXPECT_EQ(narrow(path), "data/world/maps/campaign/imperial_campaign/custom_tiles/west_ford.rbm");
  }
  folder.write_text("data/world/maps/campaign/imperial_campaign/custom_tiles_db.txt", "tile_a,5\n");
  EXPECT_FALSE(map.build_world_map_from_images(identity));
  EXPECT_STREQ(data_error_text(),
               "Script Error in data/world/maps/campaign/imperial_campaign/custom_tiles_db.txt, at line 1, column "
               "9.\n\nExpecting z ordinate.");
  EXPECT_EQ(map.width, 24);
  set_world_map(nullptr);
}

}  // namespace
