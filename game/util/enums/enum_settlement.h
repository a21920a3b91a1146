// Settlement, economy and campaign-world enumerations: the names of
// settlement, wall and port levels, tax and loyalty levels, wonders, trade
// resources and strategy-map objects, settlement changes, building
// capabilities, best builds, rebels, seasons, weather, time of day, world
// events, event categories, strategic ground, placement errors and plan
// rotations, as the campaign databases, the settlement plans, the world and
// strategy maps, battle set-up, the conditions, the sound banks, the editors
// and the developer tools write them.
//
// Values are plain 32-bit integers; the readers return the enumeration's
// other value for a name they do not know, the writers a fallback text (see
// enum_names.h for the matching rules). Per enumeration: compare, other value.
//   SETTLEMENT_LEVEL          word           6   village .. huge_city (0..5);
//                                                writer fallback "invalid_level"
//   FORTIFICATION_LEVEL       word           5   "none" -1, "0" .. "4";
//                                                writer fallback "invalid_level"
//   PORT_LEVEL                word           4   fishing_village .. dockyard
//   TAX_LEVEL                 field          4   tax_low .. tax_extortionate
//   LOYALTY_LEVEL             field        121   public-order thresholds 50,
//                                                70, 80, 100, 120
//   WONDER_TYPE               field         10   pyramids_and_sphinx ..
//                                                gardens (1..9); 0 is written
//                                                "temple_of_baal" but not read
//   RESOURCE_TYPE             field         26   gold .. pigs (0..25);
//                                                "fine_timber" and "timber" 5
//   STRATEGY_OBJECT_TYPE      writer only        resources 0..25, character ..
//                                                battle_site_marker (26..35);
//                                                fallback "unknown"
//   SETTLEMENT_CHANGE_REASON  writer only        NONE .. SR_SHADOW_SWITCH_BACK
//                                                (0..10); fallback "INVALID_REASON"
//   BUILDING_CAPABILITY       word          36   population_growth_bonus ..
//                                                construction_time_bonus_other
//   BEST_BUILD_TYPE           word           4   farms, mines, tax, trade
//   REBEL_TYPE                field          4   brigands .. gladiator_revolt
//   SEASON                    word           4   winter .. autumn (0..3)
//   PRECIPITATION_TYPE        word           5   none, rain, hail, snow, dust
//   PRECIPITATION_LEVEL       word           5   dry .. torrential (0..4)
//   FOG_LEVEL                 word           4   clear, haze, light, heavy
//   WIND_LEVEL                word           5   calm .. gales (0..4); writer
//                                                fallback "unknown"
//   TIME_OF_DAY               word           8   midnight .. night (0..7)
//   WORLD_EVENT               word          47   earthquake .. slavs_appear
//                                                (0..46), written by disaster_name
//   EVENT_CATEGORY            word           9   agent .. senate (0..8)
//   STRATEGY_GROUND_TYPE      word          14   fertile_low .. beach (0..13);
//                                                writer gives SGT_*, fallback
//                                                "Unknown"
//   PLACEMENT_ERROR           writer only        PLACEMENT_IN_SEA ..
//                                                PLACEMENT_BLOCKED; fallback
//                                                "Unknown"
//   ROTATION                  word          10   rotation_0 .. rotation_270 (0..3)
// The table writers (wonder, season, world event, rotation) give null for a
// value outside their table.
#pragma once

#include <cstdint>

#include "game/util/enums/enum_names.h"

// Ground of a campaign map tile.
enum STRATEGY_GROUND_TYPE : int32_t {
  SGT_FERTILE_LOW = 0,
  SGT_FERTILE_MEDIUM = 1,
  SGT_FERTILE_HIGH = 2,
  SGT_WILDERNESS = 3,
  SGT_MOUNTAINS_HIGH = 4,
  SGT_MOUNTAINS_LOW = 5,
  SGT_HILLS = 6,
  SGT_FOREST_DENSE = 7,
  SGT_FOREST_SPARSE = 8,
  SGT_SWAMP = 9,
  SGT_OCEAN = 10,
  SGT_SEA_DEEP = 11,
  SGT_SEA_SHALLOW = 12,
  SGT_BEACH = 13,
};
constexpr int32_t STRATEGY_GROUND_TYPE_COUNT = 14;

// Why a campaign object cannot be placed on a tile.
enum PLACEMENT_ERROR : int32_t {
  PLACEMENT_IN_SEA = 0,
  PLACEMENT_NON_COASTAL = 1,
  PLACEMENT_IN_DENSE_FOREST = 2,
  PLACEMENT_FLOODED = 3,
  PLACEMENT_TOO_MOUNTAINOUS = 4,
  PLACEMENT_ON_CLIFF = 5,
  PLACEMENT_ON_INTERNAL_BORDER = 6,
  PLACEMENT_ON_EXISTING_LANDMARK = 7,
  PLACEMENT_ON_EXISTING_VOLCANO = 8,
  PLACEMENT_ON_WALL = 9,
  PLACEMENT_IN_RIVER = 10,
  PLACEMENT_BLOCKED = 11,
};

// Type ids of strategy-map objects: a resource object's id is its resource
// type (0..25), the other kinds follow.
constexpr int32_t RESOURCE_TYPE_COUNT = 26;
constexpr int32_t STRATEGY_OBJECT_CHARACTER = 26;
constexpr int32_t STRATEGY_OBJECT_BATTLE_SITE_MARKER = 35;

int32_t settlement_level_from_name(const char* text);
const char* settlement_level_name(int32_t value);
int32_t fortification_level_from_name(const char* text);
const char* fortification_level_name(int32_t value);
int32_t port_level_from_name(const char* text);
int32_t tax_level_from_name(const char* text);
int32_t loyalty_level_from_name(const char* text);
int32_t wonder_type_from_name(const char* text);
// 0..9, 0 "temple_of_baal"; null outside.
const char* wonder_type_name(int32_t value);
int32_t resource_type_from_name(const char* text);
// 0..35 (5 "timber"); anything else "unknown".
const char* strategy_object_type_name(int32_t value);
const char* settlement_change_reason_name(int32_t value);
int32_t building_capability_from_name(const char* text);
int32_t best_build_type_from_name(const char* text);
int32_t rebel_type_from_name(const char* text);
int32_t season_from_name(const char* text);
// 0..3; null outside.
const char* season_name(int32_t value);
// Precipitation type (the weather of a day type).
int32_t weather_from_name(const char* text);
int32_t precipitation_level_from_name(const char* text);
int32_t fog_level_from_name(const char* text);
int32_t wind_from_name(const char* text);
const char* wind_name(int32_t value);
int32_t time_of_day_from_name(const char* text);
int32_t world_event_from_name(const char* text);
// World event 0..46; null outside.
const char* disaster_name(int32_t value);
int32_t event_category_from_name(const char* text);
int32_t strategy_ground_type_from_name(const char* text);
const char* strategy_ground_type_name(int32_t value);
const char* placement_error_name(int32_t value);
int32_t rotation_from_name(const char* text);
// 0..3; null outside.
const char* rotation_name(int32_t value);

// Every conversion above with its table, for tests. RESOURCE_TYPE (reader)
// and STRATEGY_OBJECT_TYPE (writer) share one list of resource names.
const ENUM_CONVERSIONS* enum_settlement_conversions(uint32_t* count);
