#include "game/util/enums/enum_settlement.h"

namespace {

// Entries in the order the readers test them (see enum_names.h).

constexpr ENUM_NAME SETTLEMENT_LEVEL_NAMES[] = {
    {"village", 0}, {"town", 1}, {"large_town", 2}, {"city", 3}, {"large_city", 4}, {"huge_city", 5},
};
constexpr ENUM_TABLE SETTLEMENT_LEVEL_TABLE =
    enum_table("SETTLEMENT_LEVEL", SETTLEMENT_LEVEL_NAMES, ENUM_COMPARE_WORD, 6, "invalid_level");

constexpr ENUM_NAME FORTIFICATION_LEVEL_NAMES[] = {
    {"none", -1}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4},
};
constexpr ENUM_TABLE FORTIFICATION_LEVEL_TABLE =
    enum_table("FORTIFICATION_LEVEL", FORTIFICATION_LEVEL_NAMES, ENUM_COMPARE_WORD, 5, "invalid_level");

constexpr ENUM_NAME PORT_LEVEL_NAMES[] = {
    {"fishing_village", 0},
    {"sea_port", 1},
    {"shipwright", 2},
    {"dockyard", 3},
};
constexpr ENUM_TABLE PORT_LEVEL_TABLE = enum_table("PORT_LEVEL", PORT_LEVEL_NAMES, ENUM_COMPARE_WORD, 4);

constexpr ENUM_NAME TAX_LEVEL_NAMES[] = {
    {"tax_low", 0},
    {"tax_normal", 1},
    {"tax_high", 2},
    {"tax_extortionate", 3},
};
constexpr ENUM_TABLE TAX_LEVEL_TABLE = enum_table("TAX_LEVEL", TAX_LEVEL_NAMES, ENUM_COMPARE_FIELD, 4);

// Thresholds on the public-order scale.
constexpr ENUM_NAME LOYALTY_LEVEL_NAMES[] = {
    {"loyalty_revolting", 50}, {"loyalty_rioting", 70}, {"loyalty_disillusioned", 80},
    {"loyalty_content", 100},  {"loyalty_happy", 120},
};
constexpr ENUM_TABLE LOYALTY_LEVEL_TABLE =
    enum_table("LOYALTY_LEVEL", LOYALTY_LEVEL_NAMES, ENUM_COMPARE_FIELD, 121);

// 0 is written but never read.
constexpr ENUM_NAME WONDER_TYPE_NAMES[] = {
    {"temple_of_baal", 0, ENUM_WRITE},
    {"pyramids_and_sphinx", 1},
    {"statue", 2},
    {"temple", 3},
    {"mausoleum", 4},
    {"colossus", 5},
    {"pharos", 6},
    {"stonehenge", 7},
    {"barge", 8},
    {"gardens", 9},
};
constexpr ENUM_TABLE WONDER_TYPE_TABLE = enum_table("WONDER_TYPE", WONDER_TYPE_NAMES, ENUM_COMPARE_FIELD, 10);

// Trade resources 0..25 (read and written), then the other kinds of
// strategy-map object (written only). Resource 5 reads "fine_timber" first
// and writes "timber".
constexpr ENUM_NAME STRATEGY_OBJECT_TYPE_NAMES[] = {
    {"gold", 0},
    {"silver", 1},
    {"pottery", 2},
    {"furs", 3},
    {"grain", 4},
    {"fine_timber", 5, ENUM_READ},
    {"timber", 5},
    {"iron", 6},
    {"olive_oil", 7},
    {"wine", 8},
    {"slaves", 9},
    {"glass", 10},
    {"marble", 11},
    {"textiles", 12},
    {"purple_dye", 13},
    {"incense", 14},
    {"silk", 15},
    {"wild_animals", 16},
    {"hides", 17},
    {"tin", 18},
    {"copper", 19},
    {"lead", 20},
    {"amber", 21},
    {"elephants", 22},
    {"camels", 23},
    {"dogs", 24},
    {"pigs", 25},
    {"character", 26, ENUM_WRITE},
    {"settlement", 27, ENUM_WRITE},
    {"fort", 28, ENUM_WRITE},
    {"port", 29, ENUM_WRITE},
    {"watchtower", 30, ENUM_WRITE},
    {"landmark", 31, ENUM_WRITE},
    {"sundry", 32, ENUM_WRITE},
    {"rally_point_sundry", 33, ENUM_WRITE},
    {"floating_general", 34, ENUM_WRITE},
    {"battle_site_marker", 35, ENUM_WRITE},
};
constexpr ENUM_TABLE RESOURCE_TYPE_TABLE =
    enum_table("RESOURCE_TYPE", STRATEGY_OBJECT_TYPE_NAMES, ENUM_COMPARE_FIELD, RESOURCE_TYPE_COUNT);
constexpr ENUM_TABLE STRATEGY_OBJECT_TYPE_TABLE =
    enum_table("STRATEGY_OBJECT_TYPE", STRATEGY_OBJECT_TYPE_NAMES, ENUM_COMPARE_FIELD, 36, "unknown");

constexpr ENUM_NAME SETTLEMENT_CHANGE_REASON_NAMES[] = {
    {"NONE", 0, ENUM_WRITE},
    {"CAPTURED", 1, ENUM_WRITE},
    {"REVOLTS", 2, ENUM_WRITE},
    {"GIVES_UP_DURING_SIEGE", 3, ENUM_WRITE},
    {"SUCCESSFUL_ASSAULT", 4, ENUM_WRITE},
    {"DIPLOMACY", 5, ENUM_WRITE},
    {"FACTION_DEATH", 6, ENUM_WRITE},
    {"BRIBED", 7, ENUM_WRITE},
    {"FAILED_SALLY", 8, ENUM_WRITE},
    {"SR_RAZES", 9, ENUM_WRITE},
    {"SR_SHADOW_SWITCH_BACK", 10, ENUM_WRITE},
};
constexpr ENUM_TABLE SETTLEMENT_CHANGE_REASON_TABLE = enum_table(
    "SETTLEMENT_CHANGE_REASON", SETTLEMENT_CHANGE_REASON_NAMES, ENUM_COMPARE_WORD, 0, "INVALID_REASON");

constexpr ENUM_NAME BUILDING_CAPABILITY_NAMES[] = {
    {"population_growth_bonus", 0},
    {"population_loyalty_bonus", 1},
    {"population_health_bonus", 2},
    {"trade_base_income_bonus", 3},
    {"trade_level_bonus", 4},
    {"trade_fleet", 5},
    {"taxable_income_bonus", 6},
    {"mine_resource", 7},
    {"farming_level", 8},
    {"road_level", 9},
    {"gate_strength", 10},
    {"gate_defences", 11},
    {"wall_level", 12},
    {"tower_level", 13},
    {"armour", 14},
    {"stage_games", 15},
    {"stage_races", 16},
    {"fire_risk", 17},
    {"weapon_simple", 18},
    {"weapon_missile", 19},
    {"weapon_bladed", 20},
    {"weapon_siege", 21},
    {"weapon_other", 22},
    {"upgrade_bodyguard", 23},
    {"recruits_morale_bonus", 24},
    {"recruits_exp_bonus", 25},
    {"happiness_bonus", 26},
    {"law_bonus", 27},
    {"construction_cost_bonus_military", 28},
    {"construction_cost_bonus_religious", 29},
    {"construction_cost_bonus_defensive", 30},
    {"construction_cost_bonus_other", 31},
    {"construction_time_bonus_military", 32},
    {"construction_time_bonus_religious", 33},
    {"construction_time_bonus_defensive", 34},
    {"construction_time_bonus_other", 35},
};
constexpr ENUM_TABLE BUILDING_CAPABILITY_TABLE =
    enum_table("BUILDING_CAPABILITY", BUILDING_CAPABILITY_NAMES, ENUM_COMPARE_WORD, 36);

constexpr ENUM_NAME BEST_BUILD_TYPE_NAMES[] = {
    {"farms", 0},
    {"mines", 1},
    {"tax", 2},
    {"trade", 3},
};
constexpr ENUM_TABLE BEST_BUILD_TYPE_TABLE =
    enum_table("BEST_BUILD_TYPE", BEST_BUILD_TYPE_NAMES, ENUM_COMPARE_WORD, 4);

constexpr ENUM_NAME REBEL_TYPE_NAMES[] = {
    {"brigands", 0},
    {"pirates", 1},
    {"peasant_revolt", 2},
    {"gladiator_revolt", 3},
};
constexpr ENUM_TABLE REBEL_TYPE_TABLE = enum_table("REBEL_TYPE", REBEL_TYPE_NAMES, ENUM_COMPARE_FIELD, 4);

constexpr ENUM_NAME SEASON_NAMES[] = {
    {"winter", 0},
    {"spring", 1},
    {"summer", 2},
    {"autumn", 3},
};
constexpr ENUM_TABLE SEASON_TABLE = enum_table("SEASON", SEASON_NAMES, ENUM_COMPARE_WORD, 4, nullptr, true);

constexpr ENUM_NAME PRECIPITATION_TYPE_NAMES[] = {
    {"none", 0}, {"rain", 1}, {"hail", 2}, {"snow", 3}, {"dust", 4},
};
constexpr ENUM_TABLE PRECIPITATION_TYPE_TABLE =
    enum_table("PRECIPITATION_TYPE", PRECIPITATION_TYPE_NAMES, ENUM_COMPARE_WORD, 5, nullptr, true);

constexpr ENUM_NAME PRECIPITATION_LEVEL_NAMES[] = {
    {"dry", 0}, {"drizzle", 1}, {"light", 2}, {"heavy", 3}, {"torrential", 4},
};
constexpr ENUM_TABLE PRECIPITATION_LEVEL_TABLE =
    enum_table("PRECIPITATION_LEVEL", PRECIPITATION_LEVEL_NAMES, ENUM_COMPARE_WORD, 5, nullptr, true);

constexpr ENUM_NAME FOG_LEVEL_NAMES[] = {
    {"clear", 0},
    {"haze", 1},
    {"light", 2},
    {"heavy", 3},
};
constexpr ENUM_TABLE FOG_LEVEL_TABLE =
    enum_table("FOG_LEVEL", FOG_LEVEL_NAMES, ENUM_COMPARE_WORD, 4, nullptr, true);

constexpr ENUM_NAME WIND_LEVEL_NAMES[] = {
    {"calm", 0}, {"breezes", 1}, {"wind", 2}, {"gusts", 3}, {"gales", 4},
};
constexpr ENUM_TABLE WIND_LEVEL_TABLE =
    enum_table("WIND_LEVEL", WIND_LEVEL_NAMES, ENUM_COMPARE_WORD, 5, "unknown", true);

constexpr ENUM_NAME TIME_OF_DAY_NAMES[] = {
    {"midnight", 0}, {"sunrise", 1}, {"mid_morning", 2}, {"morning", 3},
    {"midday", 4},   {"sunset", 5},  {"mid_evening", 6}, {"night", 7},
};
constexpr ENUM_TABLE TIME_OF_DAY_TABLE = enum_table("TIME_OF_DAY", TIME_OF_DAY_NAMES, ENUM_COMPARE_WORD, 8);

// Disasters, then the historic events.
constexpr ENUM_NAME WORLD_EVENT_NAMES[] = {
    {"earthquake", 0},
    {"flood", 1},
    {"horde", 2},
    {"storm", 3},
    {"volcano", 4},
    {"dustbowl", 5},
    {"locusts", 6},
    {"famine", 7},
    {"plague", 8},
    {"riot", 9},
    {"fire", 10},
    {"espionage_in_carthage", 11},
    {"a_new_religion", 12},
    {"eruption_at_etna", 13},
    {"the_world_is_round", 14},
    {"plague_in_macedonia", 15},
    {"stoic_philosophy", 16},
    {"hand_pump_invented", 17},
    {"librarian_at_alexandria", 18},
    {"great_library_completed", 19},
    {"through_a_glass_clearly", 20},
    {"archimedes_screw", 21},
    {"greek_logic", 22},
    {"star_catalogue", 23},
    {"plague_in_alexandria", 24},
    {"rites_of_bacchus_banned", 25},
    {"earthquake_in_pontus", 26},
    {"concrete_invented", 27},
    {"eruption_at_vesuvius", 28},
    {"philosophy_is_foppish", 29},
    {"astronomy_advances", 30},
    {"lex_aebutia", 31},
    {"keshan_stoicism", 32},
    {"lex_papira", 33},
    {"plague_in_italy", 34},
    {"vestal_virgin_struck_down", 35},
    {"de_rerum_natura", 36},
    {"plague_in_asia_minor", 37},
    {"lex_pompeia", 38},
    {"de_materia_medica", 39},
    {"julian_calendar", 40},
    {"earthquake_in_iberia", 41},
    {"the_aeneid", 42},
    {"lex_adulteriis_coercendis", 43},
    {"trouble_in_judea", 44},
    {"lex_fufia_caninia", 45},
    {"slavs_appear", 46},
};
constexpr ENUM_TABLE WORLD_EVENT_TABLE =
    enum_table("WORLD_EVENT", WORLD_EVENT_NAMES, ENUM_COMPARE_WORD, 47, nullptr, true);

constexpr ENUM_NAME EVENT_CATEGORY_NAMES[] = {
    {"agent", 0},      {"military", 1}, {"diplomacy", 2}, {"battle", 3}, {"historic", 4},
    {"settlement", 5}, {"faction", 6},  {"disaster", 7},  {"senate", 8},
};
constexpr ENUM_TABLE EVENT_CATEGORY_TABLE =
    enum_table("EVENT_CATEGORY", EVENT_CATEGORY_NAMES, ENUM_COMPARE_WORD, 9);

constexpr ENUM_NAME STRATEGY_GROUND_TYPE_NAMES[] = {
    {"fertile_low", SGT_FERTILE_LOW, ENUM_READ},
    {"SGT_FERTILE_LOW", SGT_FERTILE_LOW, ENUM_WRITE},
    {"fertile_medium", SGT_FERTILE_MEDIUM, ENUM_READ},
    {"SGT_FERTILE_MEDIUM", SGT_FERTILE_MEDIUM, ENUM_WRITE},
    {"fertile_high", SGT_FERTILE_HIGH, ENUM_READ},
    {"SGT_FERTILE_HIGH", SGT_FERTILE_HIGH, ENUM_WRITE},
    {"wilderness", SGT_WILDERNESS, ENUM_READ},
    {"SGT_WILDERNESS", SGT_WILDERNESS, ENUM_WRITE},
    {"mountains_high", SGT_MOUNTAINS_HIGH, ENUM_READ},
    {"SGT_MOUNTAINS_HIGH", SGT_MOUNTAINS_HIGH, ENUM_WRITE},
    {"mountains_low", SGT_MOUNTAINS_LOW, ENUM_READ},
    {"SGT_MOUNTAINS_LOW", SGT_MOUNTAINS_LOW, ENUM_WRITE},
    {"hills", SGT_HILLS, ENUM_READ},
    {"SGT_HILLS", SGT_HILLS, ENUM_WRITE},
    {"forest_dense", SGT_FOREST_DENSE, ENUM_READ},
    {"SGT_FOREST_DENSE", SGT_FOREST_DENSE, ENUM_WRITE},
    {"forest_sparse", SGT_FOREST_SPARSE, ENUM_READ},
    {"SGT_FOREST_SPARSE", SGT_FOREST_SPARSE, ENUM_WRITE},
    {"swamp", SGT_SWAMP, ENUM_READ},
    {"SGT_SWAMP", SGT_SWAMP, ENUM_WRITE},
    {"ocean", SGT_OCEAN, ENUM_READ},
    {"SGT_OCEAN", SGT_OCEAN, ENUM_WRITE},
    {"sea_deep", SGT_SEA_DEEP, ENUM_READ},
    {"SGT_SEA_DEEP", SGT_SEA_DEEP, ENUM_WRITE},
    {"sea_shallow", SGT_SEA_SHALLOW, ENUM_READ},
    {"SGT_SEA_SHALLOW", SGT_SEA_SHALLOW, ENUM_WRITE},
    {"beach", SGT_BEACH, ENUM_READ},
    {"SGT_BEACH", SGT_BEACH, ENUM_WRITE},
};
constexpr ENUM_TABLE STRATEGY_GROUND_TYPE_TABLE =
    enum_table("STRATEGY_GROUND_TYPE", STRATEGY_GROUND_TYPE_NAMES, ENUM_COMPARE_WORD,
               STRATEGY_GROUND_TYPE_COUNT, "Unknown", true);

constexpr ENUM_NAME PLACEMENT_ERROR_NAMES[] = {
    {"PLACEMENT_IN_SEA", PLACEMENT_IN_SEA, ENUM_WRITE},
    {"PLACEMENT_NON_COASTAL", PLACEMENT_NON_COASTAL, ENUM_WRITE},
    {"PLACEMENT_IN_DENSE_FOREST", PLACEMENT_IN_DENSE_FOREST, ENUM_WRITE},
    {"PLACEMENT_FLOODED", PLACEMENT_FLOODED, ENUM_WRITE},
    {"PLACEMENT_TOO_MOUNTAINOUS", PLACEMENT_TOO_MOUNTAINOUS, ENUM_WRITE},
    {"PLACEMENT_ON_CLIFF", PLACEMENT_ON_CLIFF, ENUM_WRITE},
    {"PLACEMENT_ON_INTERNAL_BORDER", PLACEMENT_ON_INTERNAL_BORDER, ENUM_WRITE},
    {"PLACEMENT_ON_EXISTING_LANDMARK", PLACEMENT_ON_EXISTING_LANDMARK, ENUM_WRITE},
    {"PLACEMENT_ON_EXISTING_VOLCANO", PLACEMENT_ON_EXISTING_VOLCANO, ENUM_WRITE},
    {"PLACEMENT_ON_WALL", PLACEMENT_ON_WALL, ENUM_WRITE},
    {"PLACEMENT_IN_RIVER", PLACEMENT_IN_RIVER, ENUM_WRITE},
    {"PLACEMENT_BLOCKED", PLACEMENT_BLOCKED, ENUM_WRITE},
};
constexpr ENUM_TABLE PLACEMENT_ERROR_TABLE =
    enum_table("PLACEMENT_ERROR", PLACEMENT_ERROR_NAMES, ENUM_COMPARE_WORD, 0, "Unknown");

// Quarter turns of a settlement plan. An unknown name gives 10, not 4.
constexpr ENUM_NAME ROTATION_NAMES[] = {
    {"rotation_0", 0},
    {"rotation_90", 1},
    {"rotation_180", 2},
    {"rotation_270", 3},
};
constexpr ENUM_TABLE ROTATION_TABLE =
    enum_table("ROTATION", ROTATION_NAMES, ENUM_COMPARE_WORD, 10, nullptr, true);

}  // namespace

int32_t settlement_level_from_name(const char* text) { return enum_from_name(SETTLEMENT_LEVEL_TABLE, text); }
const char* settlement_level_name(int32_t value) { return enum_name(SETTLEMENT_LEVEL_TABLE, value); }
int32_t fortification_level_from_name(const char* text) {
  return enum_from_name(FORTIFICATION_LEVEL_TABLE, text);
}
const char* fortification_level_name(int32_t value) { return enum_name(FORTIFICATION_LEVEL_TABLE, value); }
int32_t port_level_from_name(const char* text) { return enum_from_name(PORT_LEVEL_TABLE, text); }
int32_t tax_level_from_name(const char* text) { return enum_from_name(TAX_LEVEL_TABLE, text); }
int32_t loyalty_level_from_name(const char* text) { return enum_from_name(LOYALTY_LEVEL_TABLE, text); }
int32_t wonder_type_from_name(const char* text) { return enum_from_name(WONDER_TYPE_TABLE, text); }
const char* wonder_type_name(int32_t value) { return enum_name(WONDER_TYPE_TABLE, value); }
int32_t resource_type_from_name(const char* text) { return enum_from_name(RESOURCE_TYPE_TABLE, text); }
const char* strategy_object_type_name(int32_t value) { return enum_name(STRATEGY_OBJECT_TYPE_TABLE, value); }
const char* settlement_change_reason_name(int32_t value) {
  return enum_name(SETTLEMENT_CHANGE_REASON_TABLE, value);
}
int32_t building_capability_from_name(const char* text) {
  return enum_from_name(BUILDING_CAPABILITY_TABLE, text);
}
int32_t best_build_type_from_name(const char* text) { return enum_from_name(BEST_BUILD_TYPE_TABLE, text); }
int32_t rebel_type_from_name(const char* text) { return enum_from_name(REBEL_TYPE_TABLE, text); }
int32_t season_from_name(const char* text) { return enum_from_name(SEASON_TABLE, text); }
const char* season_name(int32_t value) { return enum_name(SEASON_TABLE, value); }
int32_t weather_from_name(const char* text) { return enum_from_name(PRECIPITATION_TYPE_TABLE, text); }
int32_t precipitation_level_from_name(const char* text) {
  return enum_from_name(PRECIPITATION_LEVEL_TABLE, text);
}
int32_t fog_level_from_name(const char* text) { return enum_from_name(FOG_LEVEL_TABLE, text); }
int32_t wind_from_name(const char* text) { return enum_from_name(WIND_LEVEL_TABLE, text); }
const char* wind_name(int32_t value) { return enum_name(WIND_LEVEL_TABLE, value); }
int32_t time_of_day_from_name(const char* text) { return enum_from_name(TIME_OF_DAY_TABLE, text); }
int32_t world_event_from_name(const char* text) { return enum_from_name(WORLD_EVENT_TABLE, text); }
const char* disaster_name(int32_t value) { return enum_name(WORLD_EVENT_TABLE, value); }
int32_t event_category_from_name(const char* text) { return enum_from_name(EVENT_CATEGORY_TABLE, text); }
int32_t strategy_ground_type_from_name(const char* text) {
  return enum_from_name(STRATEGY_GROUND_TYPE_TABLE, text);
}
const char* strategy_ground_type_name(int32_t value) { return enum_name(STRATEGY_GROUND_TYPE_TABLE, value); }
const char* placement_error_name(int32_t value) { return enum_name(PLACEMENT_ERROR_TABLE, value); }
int32_t rotation_from_name(const char* text) { return enum_from_name(ROTATION_TABLE, text); }
const char* rotation_name(int32_t value) { return enum_name(ROTATION_TABLE, value); }

const ENUM_CONVERSIONS* enum_settlement_conversions(uint32_t* count) {
  static const ENUM_CONVERSIONS conversions[] = {
      {&SETTLEMENT_LEVEL_TABLE, settlement_level_from_name, settlement_level_name},
      {&FORTIFICATION_LEVEL_TABLE, fortification_level_from_name, fortification_level_name},
      {&PORT_LEVEL_TABLE, port_level_from_name, nullptr},
      {&TAX_LEVEL_TABLE, tax_level_from_name, nullptr},
      {&LOYALTY_LEVEL_TABLE, loyalty_level_from_name, nullptr},
      {&WONDER_TYPE_TABLE, wonder_type_from_name, wonder_type_name},
      {&RESOURCE_TYPE_TABLE, resource_type_from_name, nullptr},
      {&STRATEGY_OBJECT_TYPE_TABLE, nullptr, strategy_object_type_name},
      {&SETTLEMENT_CHANGE_REASON_TABLE, nullptr, settlement_change_reason_name},
      {&BUILDING_CAPABILITY_TABLE, building_capability_from_name, nullptr},
      {&BEST_BUILD_TYPE_TABLE, best_build_type_from_name, nullptr},
      {&REBEL_TYPE_TABLE, rebel_type_from_name, nullptr},
      {&SEASON_TABLE, season_from_name, season_name},
      {&PRECIPITATION_TYPE_TABLE, weather_from_name, nullptr},
      {&PRECIPITATION_LEVEL_TABLE, precipitation_level_from_name, nullptr},
      {&FOG_LEVEL_TABLE, fog_level_from_name, nullptr},
      {&WIND_LEVEL_TABLE, wind_from_name, wind_name},
      {&TIME_OF_DAY_TABLE, time_of_day_from_name, nullptr},
      {&WORLD_EVENT_TABLE, world_event_from_name, disaster_name},
      {&EVENT_CATEGORY_TABLE, event_category_from_name, nullptr},
      {&STRATEGY_GROUND_TYPE_TABLE, strategy_ground_type_from_name, strategy_ground_type_name},
      {&PLACEMENT_ERROR_TABLE, nullptr, placement_error_name},
      {&ROTATION_TABLE, rotation_from_name, rotation_name},
  };
  if (count) *count = static_cast<uint32_t>(sizeof(conversions) / sizeof(conversions[0]));
  return conversions;
}
