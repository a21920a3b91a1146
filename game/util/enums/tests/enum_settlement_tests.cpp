#include "game/util/enums/enum_settlement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/util/enums/tests/enum_round_trip.h"

namespace {

TEST(EnumSettlement, EveryReaderAndWriterRoundTripsOverItsTable) {
  ENUM_MODULE_EXPECTED expected;
  expected.count = 23;
  // Writers whose texts read back as their own value; the wonder's 0 is
  // written but not read, the ground types write their enumerator texts.
  expected.read_back_same = {
      {"SETTLEMENT_LEVEL", 6}, {"FORTIFICATION_LEVEL", 6}, {"WONDER_TYPE", 9}, {"SEASON", 4},
      {"WIND_LEVEL", 5},       {"WORLD_EVENT", 47},        {"ROTATION", 4},    {"STRATEGY_GROUND_TYPE", 0},
  };
  uint32_t count = 0;
  const ENUM_CONVERSIONS* conversions = enum_settlement_conversions(&count);
  check_enum_module(conversions, count, expected);
}

TEST(EnumSettlement, ExactSpellingsReadAsWritten) {
  const ENUM_READ_CASE cases[] = {
      {settlement_level_from_name, "village", 0},
      {settlement_level_from_name, "large_town", 2},
      {settlement_level_from_name, "huge_city", 5},
      {settlement_level_from_name, "metropolis", 6},
      {fortification_level_from_name, "none", -1},
      {fortification_level_from_name, "0", 0},
      {fortification_level_from_name, "4", 4},
      {fortification_level_from_name, "5", 5},
      {fortification_level_from_name, "4,", 4},
      {port_level_from_name, "fishing_village", 0},
      {port_level_from_name, "dockyard", 3},
      {port_level_from_name, "Dockyard", 4},
      {tax_level_from_name, "tax_extortionate", 3},
      {tax_level_from_name, "tax_low,", 0},
      {tax_level_from_name, "tax_low 1", 4},  // a field: the blank belongs to it
      {loyalty_level_from_name, "loyalty_revolting", 50},
      {loyalty_level_from_name, "loyalty_rioting", 70},
      {loyalty_level_from_name, "loyalty_disillusioned", 80},
      {loyalty_level_from_name, "loyalty_content", 100},
      {loyalty_level_from_name, "loyalty_happy", 120},
      {loyalty_level_from_name, "loyalty_ecstatic", 121},
      {wonder_type_from_name, "temple_of_baal", 10},
      {wonder_type_from_name, "temple", 3},
      {wonder_type_from_name, "pyramids_and_sphinx", 1},
      {wonder_type_from_name, "stonehenge", 7},
      {wonder_type_from_name, "gardens", 9},
      {resource_type_from_name, "fine_timber", 5},
      {resource_type_from_name, "timber", 5},
      {resource_type_from_name, "olive_oil", 7},
      {resource_type_from_name, "purple_dye", 13},
      {resource_type_from_name, "wild_animals", 16},
      {resource_type_from_name, "pigs", 25},
      {resource_type_from_name, "fort", 26},  // strategy-map kinds are not resources
      {building_capability_from_name, "population_growth_bonus", 0},
      {building_capability_from_name, "trade_fleet", 5},
      {building_capability_from_name, "gate_defences", 11},
      {building_capability_from_name, "recruits_exp_bonus", 25},
      {building_capability_from_name, "construction_cost_bonus_military", 28},
      {building_capability_from_name, "construction_time_bonus_other", 35},
      {building_capability_from_name, "gate_defenses", 36},
      {best_build_type_from_name, "farms", 0},
      {best_build_type_from_name, "trade", 3},
      {rebel_type_from_name, "peasant_revolt", 2},
      {rebel_type_from_name, "gladiator_revolt", 3},
      {rebel_type_from_name, "bandits", 4},
      {season_from_name, "winter", 0},
      {season_from_name, "winter,", 0},  // a comma ends the word
      {season_from_name, "autumn", 3},
      {season_from_name, "fall", 4},
      {weather_from_name, "none", 0},
      {weather_from_name, "dust", 4},
      {weather_from_name, "sleet", 5},
      {precipitation_level_from_name, "drizzle", 1},
      {precipitation_level_from_name, "torrential", 4},
      {precipitation_level_from_name, "none", 5},
      {fog_level_from_name, "haze", 1},
      {fog_level_from_name, "heavy", 3},
      {fog_level_from_name, "dense", 4},
      {wind_from_name, "breezes", 1},
      {wind_from_name, "gales", 4},
      {wind_from_name, "gale", 5},
      {time_of_day_from_name, "midnight", 0},
      {time_of_day_from_name, "mid_morning", 2},
      {time_of_day_from_name, "morning", 3},
      {time_of_day_from_name, "mid_evening", 6},
      {time_of_day_from_name, "evening", 8},
      {world_event_from_name, "earthquake", 0},
      {world_event_from_name, "fire", 10},
      {world_event_from_name, "eruption_at_etna", 13},
      {world_event_from_name, "librarian_at_alexandria", 18},
      {world_event_from_name, "rites_of_bacchus_banned", 25},
      {world_event_from_name, "philosophy_is_foppish", 29},
      {world_event_from_name, "keshan_stoicism", 32},
      {world_event_from_name, "lex_papira", 33},
      {world_event_from_name, "lex_adulteriis_coercendis", 43},
      {world_event_from_name, "lex_fufia_caninia", 45},
      {world_event_from_name, "slavs_appear", 46},
      {world_event_from_name, "lex_papiria", 47},
      {event_category_from_name, "agent", 0},
      {event_category_from_name, "senate", 8},
      {event_category_from_name, "agents", 9},
      {strategy_ground_type_from_name, "fertile_low", 0},
      {strategy_ground_type_from_name, "mountains_high", 4},
      {strategy_ground_type_from_name, "mountains_low", 5},
      {strategy_ground_type_from_name, "sea_shallow", 12},
      {strategy_ground_type_from_name, "beach", 13},
      {strategy_ground_type_from_name, "SGT_BEACH", 14},
      {rotation_from_name, "rotation_0", 0},
      {rotation_from_name, "rotation_270", 3},
      {rotation_from_name, "rotation_360", 10},
  };
  expect_enum_reads(cases);
}

TEST(EnumSettlement, WritersGiveTheirTextsAndFallbacks) {
  EXPECT_STREQ("huge_city", settlement_level_name(5));
  EXPECT_STREQ("invalid_level", settlement_level_name(6));
  EXPECT_STREQ("invalid_level", settlement_level_name(-1));
  EXPECT_STREQ("none", fortification_level_name(-1));
  EXPECT_STREQ("0", fortification_level_name(0));
  EXPECT_STREQ("4", fortification_level_name(4));
  EXPECT_STREQ("invalid_level", fortification_level_name(5));
  EXPECT_STREQ("temple_of_baal", wonder_type_name(0));
  EXPECT_STREQ("barge", wonder_type_name(8));
  EXPECT_STREQ("timber", strategy_object_type_name(5));
  EXPECT_STREQ("gold", strategy_object_type_name(0));
  EXPECT_STREQ("pigs", strategy_object_type_name(25));
  EXPECT_STREQ("character", strategy_object_type_name(26));
  EXPECT_STREQ("fort", strategy_object_type_name(28));
  EXPECT_STREQ("rally_point_sundry", strategy_object_type_name(33));
  EXPECT_STREQ("battle_site_marker", strategy_object_type_name(35));
  EXPECT_STREQ("unknown", strategy_object_type_name(36));
  EXPECT_STREQ("NONE", settlement_change_reason_name(0));
  EXPECT_STREQ("GIVES_UP_DURING_SIEGE", settlement_change_reason_name(3));
  EXPECT_STREQ("SR_RAZES", settlement_change_reason_name(9));
  EXPECT_STREQ("SR_SHADOW_SWITCH_BACK", settlement_change_reason_name(10));
  EXPECT_STREQ("INVALID_REASON", settlement_change_reason_name(11));
  EXPECT_STREQ("summer", season_name(2));
  EXPECT_STREQ("gusts", wind_name(3));
  EXPECT_STREQ("unknown", wind_name(5));
  EXPECT_STREQ("earthquake", disaster_name(0));
  EXPECT_STREQ("slavs_appear", disaster_name(46));
  EXPECT_STREQ("SGT_FERTILE_LOW", strategy_ground_type_name(SGT_FERTILE_LOW));
  EXPECT_STREQ("SGT_SEA_DEEP", strategy_ground_type_name(11));
  EXPECT_STREQ("Unknown", strategy_ground_type_name(14));
  EXPECT_STREQ("PLACEMENT_IN_SEA", placement_error_name(0));
  EXPECT_STREQ("PLACEMENT_ON_EXISTING_VOLCANO", placement_error_name(8));
  EXPECT_STREQ("PLACEMENT_BLOCKED", placement_error_name(PLACEMENT_BLOCKED));
  EXPECT_STREQ("Unknown", placement_error_name(12));
  EXPECT_STREQ("rotation_90", rotation_name(1));
  // Table writers answer null outside their table instead of reading past it.
  EXPECT_EQ(nullptr, wonder_type_name(10));
  EXPECT_EQ(nullptr, season_name(4));
  EXPECT_EQ(nullptr, disaster_name(47));
  EXPECT_EQ(nullptr, rotation_name(-1));
}

}  // namespace
