// Battle enumerations: the names of battle objectives, kinds of engagement,
// outcomes and victory margins, battlefield ground and materials, building
// flammability and impact damage, battle building categories, gate
// transitions, tower and gate defences, siege tower sizes and engine
// footprints, the battle result titles, and the texts of the battle AI's
// objectives, detachment tasks and encounter phases, as battle set-up, the
// building battle descriptions, the battle conditions, the unit and
// campaign databases, the display databases, the sound banks and the battle
// editor write them.
//
// Values are plain 32-bit integers; the readers return the enumeration's
// other value for a name they do not know, the writers a fallback text (see
// enum_names.h for the matching rules). Per enumeration: compare, other value.
//   BATTLE_OBJECTIVE_TYPE     field    -1   destroy_or_rout_enemy ..
//                                           capture_army_settlement (0..6);
//                                           writer null outside 0..6
//   CONFLICT_TYPE             word      7   SuccessfulAmbush .. Withdraw (0..6)
//   BATTLE_OUTCOME            word     -1   lose 0, draw 1, win 2 (win tested
//                                           first)
//   VICTORY_MARGIN            word      4   close, average, clear, crushing
//   GROUND_TYPE               word     15   grass_short .. dirt (0..14); writer
//                                           gives PG_*, fallback "Unknown"
//   MATERIAL_TYPE             word      6   metal .. building (0..5)
//   FLAMMABILITY              word      4   flammability_none .. _high
//   IMPACT_DAMAGE             word      4   impact_damage_none .. _high
//   BATTLE_BUILDING_CATEGORY  word      5   ambient, major, wall, tower, gate
//   GATE_TRANSITION           word      6   open_to_closed .. open_impacted
//   TOWER_DEFENCE             word      3   arrow_tower, ballista_tower, none
//   GATE_DEFENCE              word      3   hot_sand, boiling_oil, none
//   SIEGE_TOWER_SIZE          word      5   too_small .. too_large (0..4)
//   FOOTPRINT_SHAPE           word      4   ellipse, rectangle, drop (3 has
//                                           no name)
//   AI_BATTLE_OBJECTIVE       writer only   "Invalid" .. "Out of time" (0..20)
//   AI_DETACHMENT_TASK        writer only   "Reinforcement" .. "Sally out
//                                           surplus" (0..34)
//   AI_ENCOUNTER_PHASE        writer only   "None" .. "General Melee" (0..7)
// The table writers (objective and the three battle AI texts) give null for a
// value outside their table.
#pragma once

#include <cstdint>

#include "game/util/enums/enum_names.h"
#include "zi_dudi/core/unistring.h"

// Battlefield ground under a soldier.
enum GROUND_TYPE : int32_t {
  PG_GRASS_SHORT = 0,
  PG_GRASS_LONG = 1,
  PG_SAND = 2,
  PG_ROCK = 3,
  PG_FOREST_DENSE = 4,
  PG_SCRUB_DENSE = 5,
  PG_SWAMP = 6,
  PG_MUD = 7,
  PG_MUD_ROAD = 8,
  PG_STONE_ROAD = 9,
  PG_WATER = 10,
  PG_ICE = 11,
  PG_SNOW = 12,
  PG_WOOD = 13,
  PG_DIRT = 14,
};
constexpr int32_t GROUND_TYPE_COUNT = 15;

// Battle outcome from one side's view; -1 not known.
constexpr int32_t BATTLE_OUTCOME_LOSE = 0;
constexpr int32_t BATTLE_OUTCOME_DRAW = 1;
constexpr int32_t BATTLE_OUTCOME_WIN = 2;

int32_t battle_objective_from_name(const char* text);
// 0..6 their names; -1, 7 and every other value null.
const char* battle_objective_name(int32_t value);
int32_t conflict_type_from_name(const char* text);
int32_t battle_outcome_from_name(const char* text);
int32_t victory_margin_from_name(const char* text);
// The localised title of a battle result: outcome (BATTLE_OUTCOME, -1 not
// known) and margin (VICTORY_MARGIN) choose a text of the shared string
// table: loss 27..30 by margin (248 other margins), draw 31, win 32..35 (247
// other margins), unknown outcome 36, any other outcome 32.
UNISTRING battle_result_title(int32_t outcome, int32_t margin);
int32_t ground_type_from_name(const char* text);
const char* ground_type_name(int32_t value);
int32_t material_from_name(const char* text);
int32_t flammability_from_name(const char* text);
int32_t impact_damage_from_name(const char* text);
int32_t battle_building_category_from_name(const char* text);
int32_t gate_transition_from_name(const char* text);
int32_t tower_defence_from_name(const char* text);
int32_t gate_defence_from_name(const char* text);
int32_t siege_tower_size_from_name(const char* text);
int32_t footprint_shape_from_name(const char* text);
// Battle AI debug texts; null outside their tables (objective 21..23 hold none).
const char* ai_battle_objective_name(int32_t value);
const char* ai_detachment_task_name(int32_t value);
const char* ai_encounter_phase_name(int32_t value);

// The shared-text number of a battle result title (see battle_result_title).
int32_t battle_result_title_number(int32_t outcome, int32_t margin);

// Every conversion above with its table, for tests.
const ENUM_CONVERSIONS* enum_battle_conversions(uint32_t* count);
