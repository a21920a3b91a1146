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
      {"Red_Hills", {4, 9}, {4, 13}, 41},    {"Ash_Downs", {10, 9}, {13, 13}, 44},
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
  const MAP_REGION& red = map.regions[1];
  EXPECT_TRUE(red.legion_name.equals_text("Legio_Rubra"));
  ASSERT_NE(red.legion, nullptr);
  EXPECT_EQ(narrow(red.legion->display_text), "The Red Legion");
  EXPECT_EQ(narrow(red.display_name), "The Red Hills");
  EXPECT_EQ(red.colour[0], 40);  // blue, green, red
  EXPECT_EQ(red.colour[2], 200);
  EXPECT_EQ(red.resource_class_bits.words[0], (1u << 4) | (1u << 6));
  EXPECT_EQ(red.hidden_resource_bits.words[0], 1u << building_db().hidden_resource_index("river_port"));
  EXPECT_EQ(red.default_faction_creator, faction_db().index_of("red_house"));
  EXPECT_EQ(red.region_value, 5);
  EXPECT_EQ(red.religion.belief, 0);
  EXPECT_EQ(red.religion.value, 80);
  EXPECT_EQ(red.previous_religion.belief, 0);
  const MAP_REGION& vale = map.regions[4];
  EXPECT_TRUE(vale.settlement_name.equals_text("Blue Harbour"));
  EXPECT_EQ(narrow(vale.settlement_display_name), "Blue Harbour");
  EXPECT_EQ(vale.resource_class_bits.words[0], (1u << 5) | (1u << 8));  // fine_timber is timber's bit
  const MAP_REGION& fen = map.regions[3];
  EXPECT_EQ(fen.default_faction_creator, faction_db().index_of("green_house"));  // the fenlander culture's first
  EXPECT_EQ(fen.religion.belief, 1);
  EXPECT_EQ(map.regions[2].resource_class_bits.words[0], 0u);  // Ash_Downs
  EXPECT_EQ(regions_db().region(1)->region_value, 2u);
  // The builder releases the name table.
  EXPECT_EQ(regions_db().localised_text(HASHED_STRING("Red_Hills")), nullptr);
  EXPECT_EQ(regions_db().region(0)->localised_name, nullptr);
}

TEST_F(RegionsDb, MalformedFilesAndTheirMessages) {
  const std::string prefix = "Script Error in descr_regions.txt, at line ";
  struct ROW {
    const char* what;
    std::string text;
    bool result;
    uint32_t count;
    std::string message;  // empty: no data error
  };
  std::string many;
  for (int32_t i = 0; i < 201; ++i) many += region("Hills", "red_house", "none");
  const ROW rows[] = {
      {"unknown region key", region("Nowhere", "red_house", "none"), false, 0,
       prefix + "1, column 1.\n\nCouldn't find region name 'Nowhere' in stringtable"},
      {"unknown settlement key", "Hills\nNo Town\nred_house\nbrigands\n1 2 3\nnone\n1\n1\n", false, 0,
       prefix + "2, column 1.\n\nCouldn't find settlement name 'No Town' in stringtable"},
      {"slave as default owner", region("Hills", "slave", "none"), true, 1,
       prefix + "3, column 1.\n\ncan't setup slave faction as the default faction for this region,  (red_house)"},
      {"neither faction nor culture", region("Hills", "purple_house", "none"), true, 1,
       prefix + "3, column 1.\n\ncan't setup default faction for this region, going to set it to (red_house)"},
      {"unknown rebel type", "Hills\nTown\nred_house\npirates\n1 2 3\nnone\n7\n9\nsun_faith 60 old_ways 40\n", true, 1,
       prefix + "4, column 1.\n\ncouldn't find rebel faction(pirates), going to set it to (brigands)"},
      {"unknown resource", region("Hills", "red_house", "grain, gold_dust"), false, 0,
       prefix + "6, column 8.\n\nUnrecognised: 'gold_dust' as a region resource class (or hidden resource)"},
      {"a 201st region", many, false, 200, prefix + "1801, column 1.\n\nToo many regions, the maximum is 200"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    data_error_reset();
    EXPECT_EQ(read(row.text, {"Hills", "Town", "No"}), row.result);
    EXPECT_EQ(regions_db().count(), row.count);
    EXPECT_EQ(std::string(data_error_text()), row.message);
  }
  // Both refusals of the owner line still give faction 0 and read on.
  data_error_reset();
  ASSERT_TRUE(read(region("Hills", "slave", "none") + region("Dale", "purple_house", "none"), {"Hills", "Dale", "Town"}));
  EXPECT_EQ(regions_db().region(0)->default_faction, 0);
  EXPECT_EQ(regions_db().region(1)->default_faction, 0);
  // Without rebel types the rebel line is reported and the region kept.
  rebel_faction_db().unload();
  data_error_reset();
  EXPECT_TRUE(read(region("Hills", "red_house", "none"), {"Hills", "Town"}));
  EXPECT_EQ(regions_db().count(), 1u);
  EXPECT_EQ(std::string(data_error_text()),
            prefix + "4, column 1.\n\ncouldn't find rebel faction(brigands) because there are no rebel faction set up yet");
}

TEST_F(RegionsDb, ResourcesOwnersBeliefsAndLookups) {
  const int32_t river_port = building_db().hidden_resource_index("river_port");
  const int32_t grove = building_db().hidden_resource_index("sacred_grove");
  // Dale has no belief line while beliefs are in use: the line after its
  // numbers is the next region's name.
  read(region("Hills", "fenlander", "timber, fine_timber , pigs,sacred_grove", "300 -1 7") +
           "Dale\nlegion: Legio_Dale\nTown\nRED_HOUSE\nbrigands\n9 9 9\nriver_port\n1\n4\n" +
           region("Marsh", "keshan", "none", "9 9 9", ""),
       {"Hills", "Town", "Dale", "Marsh"});
  ASSERT_EQ(regions_db().count(), 3u);
  const REGION_DESCRIPTION& hills = *regions_db().region(0);
  EXPECT_EQ(hills.resources[0], (1u << 5) | (1u << 25));
  EXPECT_TRUE(hills.has_hidden_resource(grove));
  EXPECT_FALSE(hills.has_hidden_resource(river_port));
  EXPECT_EQ(hills.colour[0], 7);    // blue
  EXPECT_EQ(hills.colour[1], 255);  // -1, low 8 bits
  EXPECT_EQ(hills.colour[2], 44);   // 300
  EXPECT_EQ(hills.default_faction, faction_db().index_of("green_house"));
  EXPECT_EQ(hills.beliefs[0], 60);
  EXPECT_EQ(hills.beliefs[1], 40);
  EXPECT_EQ(hills.map_value, 7u);
  EXPECT_EQ(hills.region_value, 9u);
  const REGION_DESCRIPTION& dale = *regions_db().region(1);
  EXPECT_TRUE(dale.legion.equals_text("Legio_Dale"));
  EXPECT_EQ(dale.default_faction, faction_db().index_of("red_house"));
  EXPECT_TRUE(dale.has_hidden_resource(river_port));
  EXPECT_EQ(dale.resources[0], 0u);
  EXPECT_EQ(dale.beliefs[0], 0);
  const REGION_DESCRIPTION& marsh = *regions_db().region(2);
  EXPECT_TRUE(marsh.name.equals_text("Marsh"));
  EXPECT_EQ(marsh.default_faction, faction_db().first_of_culture(culture_index_from_name("keshan")));

  // Lookups by colour (blue, green, red) and name, and the owners check.
  const uint8_t dale_colour[3] = {9, 9, 9};
  const uint8_t no_colour[3] = {1, 2, 3};
  data_error_reset();
  EXPECT_EQ(regions_db().Colour(dale_colour), 4u);  // the first record of that colour
  EXPECT_FALSE(data_error_reported());
  EXPECT_EQ(regions_db().Colour(no_colour), 0u);
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nREGIONS_DB::Colour(3,2,1) does not exist in this map_regions.tga\n");
  data_error_reset();
  EXPECT_TRUE(regions_db().check_region_name(HASHED_STRING("Dale")));
  EXPECT_FALSE(data_error_reported());
  EXPECT_FALSE(regions_db().check_region_name(HASHED_STRING("Dal")));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nREGIONS_DB::Region name(Dal) does not exist in this region db\n");
  data_error_reset();
  FACTION_SET owners(faction_db().index_of("red_house"));
  owners.add(faction_db().index_of("green_house"));
  regions_db().check_default_factions(owners);
  EXPECT_FALSE(data_error_reported());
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
