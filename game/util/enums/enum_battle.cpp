#include "game/util/enums/enum_battle.h"

#include "game/front_end/shared_text.h"

namespace {

// Entries in the order the readers test them (see enum_names.h).

constexpr ENUM_NAME BATTLE_OBJECTIVE_TYPE_NAMES[] = {
    {"destroy_or_rout_enemy", 0},   {"balance_of_strength_percent", 1}, {"destroy_enemy_strength_percent", 2},
    {"capture_location", 3},        {"destroy_character", 4},           {"capture_major_settlement", 5},
    {"capture_army_settlement", 6},
};
constexpr ENUM_TABLE BATTLE_OBJECTIVE_TYPE_TABLE =
    enum_table("BATTLE_OBJECTIVE_TYPE", BATTLE_OBJECTIVE_TYPE_NAMES, ENUM_COMPARE_FIELD, -1);

constexpr ENUM_NAME CONFLICT_TYPE_NAMES[] = {
    {"SuccessfulAmbush", 0}, {"FailedAmbush", 1}, {"Normal", 2},   {"Siege", 3},
    {"SallyBesieger", 4},    {"Naval", 5},        {"Withdraw", 6},
};
constexpr ENUM_TABLE CONFLICT_TYPE_TABLE =
    enum_table("CONFLICT_TYPE", CONFLICT_TYPE_NAMES, ENUM_COMPARE_WORD, 7);

constexpr ENUM_NAME BATTLE_OUTCOME_NAMES[] = {
    {"win", BATTLE_OUTCOME_WIN},
    {"lose", BATTLE_OUTCOME_LOSE},
    {"draw", BATTLE_OUTCOME_DRAW},
};
constexpr ENUM_TABLE BATTLE_OUTCOME_TABLE =
    enum_table("BATTLE_OUTCOME", BATTLE_OUTCOME_NAMES, ENUM_COMPARE_WORD, -1);

constexpr ENUM_NAME VICTORY_MARGIN_NAMES[] = {
    {"close", 0},
    {"average", 1},
    {"clear", 2},
    {"crushing", 3},
};
constexpr ENUM_TABLE VICTORY_MARGIN_TABLE =
    enum_table("VICTORY_MARGIN", VICTORY_MARGIN_NAMES, ENUM_COMPARE_WORD, 4);

constexpr ENUM_NAME GROUND_TYPE_NAMES[] = {
    {"grass_short", PG_GRASS_SHORT, ENUM_READ},
    {"PG_GRASS_SHORT", PG_GRASS_SHORT, ENUM_WRITE},
    {"grass_long", PG_GRASS_LONG, ENUM_READ},
    {"PG_GRASS_LONG", PG_GRASS_LONG, ENUM_WRITE},
    {"sand", PG_SAND, ENUM_READ},
    {"PG_SAND", PG_SAND, ENUM_WRITE},
    {"rock", PG_ROCK, ENUM_READ},
    {"PG_ROCK", PG_ROCK, ENUM_WRITE},
    {"forest_dense", PG_FOREST_DENSE, ENUM_READ},
    {"PG_FOREST_DENSE", PG_FOREST_DENSE, ENUM_WRITE},
    {"scrub_dense", PG_SCRUB_DENSE, ENUM_READ},
    {"PG_SCRUB_DENSE", PG_SCRUB_DENSE, ENUM_WRITE},
    {"swamp", PG_SWAMP, ENUM_READ},
    {"PG_SWAMP", PG_SWAMP, ENUM_WRITE},
    {"mud", PG_MUD, ENUM_READ},
    {"PG_MUD", PG_MUD, ENUM_WRITE},
    {"mud_road", PG_MUD_ROAD, ENUM_READ},
    {"PG_MUD_ROAD", PG_MUD_ROAD, ENUM_WRITE},
    {"stone_road", PG_STONE_ROAD, ENUM_READ},
    {"PG_STONE_ROAD", PG_STONE_ROAD, ENUM_WRITE},
    {"water", PG_WATER, ENUM_READ},
    {"PG_WATER", PG_WATER, ENUM_WRITE},
    {"ice", PG_ICE, ENUM_READ},
    {"PG_ICE", PG_ICE, ENUM_WRITE},
    {"snow", PG_SNOW, ENUM_READ},
    {"PG_SNOW", PG_SNOW, ENUM_WRITE},
    {"wood", PG_WOOD, ENUM_READ},
    {"PG_WOOD", PG_WOOD, ENUM_WRITE},
    {"dirt", PG_DIRT, ENUM_READ},
    {"PG_DIRT", PG_DIRT, ENUM_WRITE},
};
constexpr ENUM_TABLE GROUND_TYPE_TABLE =
    enum_table("GROUND_TYPE", GROUND_TYPE_NAMES, ENUM_COMPARE_WORD, GROUND_TYPE_COUNT, "Unknown", true);

constexpr ENUM_NAME MATERIAL_TYPE_NAMES[] = {
    {"metal", 0}, {"leather", 1}, {"wood", 2}, {"flesh", 3}, {"ground", 4}, {"building", 5},
};
constexpr ENUM_TABLE MATERIAL_TYPE_TABLE =
    enum_table("MATERIAL_TYPE", MATERIAL_TYPE_NAMES, ENUM_COMPARE_WORD, 6, nullptr, true);

constexpr ENUM_NAME FLAMMABILITY_NAMES[] = {
    {"flammability_none", 0},
    {"flammability_low", 1},
    {"flammability_medium", 2},
    {"flammability_high", 3},
};
constexpr ENUM_TABLE FLAMMABILITY_TABLE =
    enum_table("FLAMMABILITY", FLAMMABILITY_NAMES, ENUM_COMPARE_WORD, 4);

constexpr ENUM_NAME IMPACT_DAMAGE_NAMES[] = {
    {"impact_damage_none", 0},
    {"impact_damage_low", 1},
    {"impact_damage_medium", 2},
    {"impact_damage_high", 3},
};
constexpr ENUM_TABLE IMPACT_DAMAGE_TABLE =
    enum_table("IMPACT_DAMAGE", IMPACT_DAMAGE_NAMES, ENUM_COMPARE_WORD, 4);

constexpr ENUM_NAME BATTLE_BUILDING_CATEGORY_NAMES[] = {
    {"ambient", 0}, {"major", 1}, {"wall", 2}, {"tower", 3}, {"gate", 4},
};
constexpr ENUM_TABLE BATTLE_BUILDING_CATEGORY_TABLE =
    enum_table("BATTLE_BUILDING_CATEGORY", BATTLE_BUILDING_CATEGORY_NAMES, ENUM_COMPARE_WORD, 5);

constexpr ENUM_NAME GATE_TRANSITION_NAMES[] = {
    {"open_to_closed", 0},        {"closed_to_open", 1},  {"open_to_next_damage", 2},
    {"closed_to_next_damage", 3}, {"closed_impacted", 4}, {"open_impacted", 5},
};
constexpr ENUM_TABLE GATE_TRANSITION_TABLE =
    enum_table("GATE_TRANSITION", GATE_TRANSITION_NAMES, ENUM_COMPARE_WORD, 6);

constexpr ENUM_NAME TOWER_DEFENCE_NAMES[] = {
    {"arrow_tower", 0},
    {"ballista_tower", 1},
    {"none", 2},
};
constexpr ENUM_TABLE TOWER_DEFENCE_TABLE =
    enum_table("TOWER_DEFENCE", TOWER_DEFENCE_NAMES, ENUM_COMPARE_WORD, 3);

constexpr ENUM_NAME GATE_DEFENCE_NAMES[] = {
    {"hot_sand", 0},
    {"boiling_oil", 1},
    {"none", 2},
};
constexpr ENUM_TABLE GATE_DEFENCE_TABLE =
    enum_table("GATE_DEFENCE", GATE_DEFENCE_NAMES, ENUM_COMPARE_WORD, 3);

constexpr ENUM_NAME SIEGE_TOWER_SIZE_NAMES[] = {
    {"too_small", 0}, {"small", 1}, {"medium", 2}, {"large", 3}, {"too_large", 4},
};
constexpr ENUM_TABLE SIEGE_TOWER_SIZE_TABLE =
    enum_table("SIEGE_TOWER_SIZE", SIEGE_TOWER_SIZE_NAMES, ENUM_COMPARE_WORD, 5);

// Shape 3 exists in the radius tables but has no name; unknown names give 4.
constexpr ENUM_NAME FOOTPRINT_SHAPE_NAMES[] = {
    {"ellipse", 0},
    {"rectangle", 1},
    {"drop", 2},
};
constexpr ENUM_TABLE FOOTPRINT_SHAPE_TABLE =
    enum_table("FOOTPRINT_SHAPE", FOOTPRINT_SHAPE_NAMES, ENUM_COMPARE_WORD, 4);

constexpr ENUM_NAME AI_BATTLE_OBJECTIVE_NAMES[] = {
    {"Invalid", 0, ENUM_WRITE},
    {"Move to point", 1, ENUM_WRITE},
    {"Attack enemy battlegroup", 2, ENUM_WRITE},
    {"Defend terrain hill", 3, ENUM_WRITE},
    {"Defend terrain forest", 4, ENUM_WRITE},
    {"Defend terrain area", 5, ENUM_WRITE},
    {"Defend terrain crossing", 6, ENUM_WRITE},
    {"Defend line", 7, ENUM_WRITE},
    {"Scout", 8, ENUM_WRITE},
    {"Withdraw", 9, ENUM_WRITE},
    {"Defend settlement", 10, ENUM_WRITE},
    {"Support defend settlement", 11, ENUM_WRITE},
    {"Attack settlement", 12, ENUM_WRITE},
    {"Skirmish", 13, ENUM_WRITE},
    {"Bombard", 14, ENUM_WRITE},
    {"Attack model", 15, ENUM_WRITE},
    {"Sally out", 16, ENUM_WRITE},
    {"Objective success", 17, ENUM_WRITE},
    {"Objective fail", 18, ENUM_WRITE},
    {"Battle retired", 19, ENUM_WRITE},
    {"Out of time", 20, ENUM_WRITE},
};
constexpr ENUM_TABLE AI_BATTLE_OBJECTIVE_TABLE =
    enum_table("AI_BATTLE_OBJECTIVE", AI_BATTLE_OBJECTIVE_NAMES, ENUM_COMPARE_FIELD, 0);

constexpr ENUM_NAME AI_DETACHMENT_TASK_NAMES[] = {
    {"Reinforcement", 0, ENUM_WRITE},
    {"Move to point", 1, ENUM_WRITE},
    {"Withdraw", 2, ENUM_WRITE},
    {"Scout", 3, ENUM_WRITE},
    {"Support group", 4, ENUM_WRITE},
    {"Attack enemy battlegroup", 5, ENUM_WRITE},
    {"Defend line", 6, ENUM_WRITE},
    {"Defend crossing", 7, ENUM_WRITE},
    {"Block crossing", 8, ENUM_WRITE},
    {"Assault crossing", 9, ENUM_WRITE},
    {"Seize crossing", 10, ENUM_WRITE},
    {"Skirmish", 11, ENUM_WRITE},
    {"Outflank", 12, ENUM_WRITE},
    {"Double envelopment", 13, ENUM_WRITE},
    {"Stop and shoot", 14, ENUM_WRITE},
    {"Warcry", 15, ENUM_WRITE},
    {"Attack building", 16, ENUM_WRITE},
    {"Assault gate", 17, ENUM_WRITE},
    {"Assault wall ladders", 18, ENUM_WRITE},
    {"Assault wall siege tower", 19, ENUM_WRITE},
    {"Sap", 20, ENUM_WRITE},
    {"Capture plaza", 21, ENUM_WRITE},
    {"Capture buildings", 22, ENUM_WRITE},
    {"General attack settlement", 23, ENUM_WRITE},
    {"Attack settlement surplus", 24, ENUM_WRITE},
    {"Defend walls", 25, ENUM_WRITE},
    {"Defend breaches", 26, ENUM_WRITE},
    {"Defend junctions", 27, ENUM_WRITE},
    {"Defend plaza", 28, ENUM_WRITE},
    {"General defend settlement", 29, ENUM_WRITE},
    {"Defend settlement surplus", 30, ENUM_WRITE},
    {"Support defend settlement", 31, ENUM_WRITE},
    {"Support defend settlement surplus", 32, ENUM_WRITE},
    {"Sally out", 33, ENUM_WRITE},
    {"Sally out surplus", 34, ENUM_WRITE},
};
constexpr ENUM_TABLE AI_DETACHMENT_TASK_TABLE =
    enum_table("AI_DETACHMENT_TASK", AI_DETACHMENT_TASK_NAMES, ENUM_COMPARE_FIELD, 0);

constexpr ENUM_NAME AI_ENCOUNTER_PHASE_NAMES[] = {
    {"None", 0, ENUM_WRITE},
    {"Waiting", 1, ENUM_WRITE},
    {"Moving", 2, ENUM_WRITE},
    {"Distant Approach", 3, ENUM_WRITE},
    {"Close Approach", 4, ENUM_WRITE},
    {"Contact", 5, ENUM_WRITE},
    {"Initial Assault", 6, ENUM_WRITE},
    {"General Melee", 7, ENUM_WRITE},
};
constexpr ENUM_TABLE AI_ENCOUNTER_PHASE_TABLE =
    enum_table("AI_ENCOUNTER_PHASE", AI_ENCOUNTER_PHASE_NAMES, ENUM_COMPARE_FIELD, 0);

}  // namespace

int32_t battle_objective_from_name(const char* text) {
  return enum_from_name(BATTLE_OBJECTIVE_TYPE_TABLE, text);
}
const char* battle_objective_name(int32_t value) { return enum_name(BATTLE_OBJECTIVE_TYPE_TABLE, value); }
int32_t conflict_type_from_name(const char* text) { return enum_from_name(CONFLICT_TYPE_TABLE, text); }
int32_t battle_outcome_from_name(const char* text) { return enum_from_name(BATTLE_OUTCOME_TABLE, text); }
int32_t victory_margin_from_name(const char* text) { return enum_from_name(VICTORY_MARGIN_TABLE, text); }

int32_t battle_result_title_number(int32_t outcome, int32_t margin) {
  bool named_margin = margin >= 0 && margin <= 3;
  switch (outcome) {
    case BATTLE_OUTCOME_LOSE:
      return named_margin ? 27 + margin : 248;
    case BATTLE_OUTCOME_DRAW:
      return 31;
    case BATTLE_OUTCOME_WIN:
      return named_margin ? 32 + margin : 247;
    case -1:
      return 36;
    default:
      return 32;
  }
}

UNISTRING battle_result_title(int32_t outcome, int32_t margin) {
  return shared_text(battle_result_title_number(outcome, margin));
}

int32_t ground_type_from_name(const char* text) { return enum_from_name(GROUND_TYPE_TABLE, text); }
const char* ground_type_name(int32_t value) { return enum_name(GROUND_TYPE_TABLE, value); }
int32_t material_from_name(const char* text) { return enum_from_name(MATERIAL_TYPE_TABLE, text); }
int32_t flammability_from_name(const char* text) { return enum_from_name(FLAMMABILITY_TABLE, text); }
int32_t impact_damage_from_name(const char* text) { return enum_from_name(IMPACT_DAMAGE_TABLE, text); }
int32_t battle_building_category_from_name(const char* text) {
  return enum_from_name(BATTLE_BUILDING_CATEGORY_TABLE, text);
}
int32_t gate_transition_from_name(const char* text) { return enum_from_name(GATE_TRANSITION_TABLE, text); }
int32_t tower_defence_from_name(const char* text) { return enum_from_name(TOWER_DEFENCE_TABLE, text); }
int32_t gate_defence_from_name(const char* text) { return enum_from_name(GATE_DEFENCE_TABLE, text); }
int32_t siege_tower_size_from_name(const char* text) { return enum_from_name(SIEGE_TOWER_SIZE_TABLE, text); }
int32_t footprint_shape_from_name(const char* text) { return enum_from_name(FOOTPRINT_SHAPE_TABLE, text); }
const char* ai_battle_objective_name(int32_t value) { return enum_name(AI_BATTLE_OBJECTIVE_TABLE, value); }
const char* ai_detachment_task_name(int32_t value) { return enum_name(AI_DETACHMENT_TASK_TABLE, value); }
const char* ai_encounter_phase_name(int32_t value) { return enum_name(AI_ENCOUNTER_PHASE_TABLE, value); }

const ENUM_CONVERSIONS* enum_battle_conversions(uint32_t* count) {
  static const ENUM_CONVERSIONS conversions[] = {
      {&BATTLE_OBJECTIVE_TYPE_TABLE, battle_objective_from_name, battle_objective_name},
      {&CONFLICT_TYPE_TABLE, conflict_type_from_name, nullptr},
      {&BATTLE_OUTCOME_TABLE, battle_outcome_from_name, nullptr},
      {&VICTORY_MARGIN_TABLE, victory_margin_from_name, nullptr},
      {&GROUND_TYPE_TABLE, ground_type_from_name, ground_type_name},
      {&MATERIAL_TYPE_TABLE, material_from_name, nullptr},
      {&FLAMMABILITY_TABLE, flammability_from_name, nullptr},
      {&IMPACT_DAMAGE_TABLE, impact_damage_from_name, nullptr},
      {&BATTLE_BUILDING_CATEGORY_TABLE, battle_building_category_from_name, nullptr},
      {&GATE_TRANSITION_TABLE, gate_transition_from_name, nullptr},
      {&TOWER_DEFENCE_TABLE, tower_defence_from_name, nullptr},
      {&GATE_DEFENCE_TABLE, gate_defence_from_name, nullptr},
      {&SIEGE_TOWER_SIZE_TABLE, siege_tower_size_from_name, nullptr},
      {&FOOTPRINT_SHAPE_TABLE, footprint_shape_from_name, nullptr},
      {&AI_BATTLE_OBJECTIVE_TABLE, nullptr, ai_battle_objective_name},
      {&AI_DETACHMENT_TASK_TABLE, nullptr, ai_detachment_task_name},
      {&AI_ENCOUNTER_PHASE_TABLE, nullptr, ai_encounter_phase_name},
  };
  if (count) *count = static_cast<uint32_t>(sizeof(conversions) / sizeof(conversions[0]));
  return conversions;
}
