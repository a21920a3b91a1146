#include "game/util/enums/enum_character.h"

#include <cstring>

namespace {

// Entries in the order the readers test them (see enum_names.h).

// "named character" holds a blank, so it is read as a field on its own
// before the word names; the word table only writes it.
constexpr ENUM_NAME CHARACTER_TYPE_FIELD_NAMES[] = {
    {"named character", 5, ENUM_READ},
};
constexpr ENUM_TABLE CHARACTER_TYPE_FIELD_TABLE =
    enum_table("CHARACTER_TYPE", CHARACTER_TYPE_FIELD_NAMES, ENUM_COMPARE_FIELD, 6);

constexpr ENUM_NAME CHARACTER_TYPE_NAMES[] = {
    {"spy", 0},
    {"assassin", 1},
    {"diplomat", 2},
    {"admiral", 3},
    {"general", 4},
    {"named character", 5, ENUM_WRITE},
    {"named_character", 5, ENUM_READ},
    {"family", 5, ENUM_READ},
};
constexpr ENUM_TABLE CHARACTER_TYPE_TABLE =
    enum_table("CHARACTER_TYPE", CHARACTER_TYPE_NAMES, ENUM_COMPARE_WORD, 6, "unknown_character_type");

constexpr ENUM_NAME CHARACTER_ACTION_TYPE_NAMES[] = {
    {"idle", -1, ENUM_READ},
    {"moving_normal", 0, ENUM_READ},
    {"MOVING_NORMAL", 0, ENUM_WRITE},
    {"moving_quickmarch", 1, ENUM_READ},
    {"MOVING_QUICKMARCH", 1, ENUM_WRITE},
    {"fleeing", 2, ENUM_READ},
    {"FLEEING", 2, ENUM_WRITE},
    {"constructing_road", 3, ENUM_READ},
    {"CONSTRUCTING_ROAD", 3, ENUM_WRITE},
    {"constructing_bridge", 4, ENUM_READ},
    {"CONSTRUCTING_BRIDGE", 4, ENUM_WRITE},
    {"constructing_wall", 5, ENUM_READ},
    {"CONSTRUCTING_WALL", 5, ENUM_WRITE},
    {"land_rally_path", 6, ENUM_READ},
    {"LAND_RALLY_PATH", 6, ENUM_WRITE},
    {"sea_rally_path", 7, ENUM_READ},
    {"SEA_RALLY_PATH", 7, ENUM_WRITE},
    {"besiege", 8, ENUM_READ},
    {"BESIEGE", 8, ENUM_WRITE},
    {"entrench", 9, ENUM_READ},
    {"ENTRENCH", 9, ENUM_WRITE},
    {"ambush", 10, ENUM_READ},
    {"AMBUSH", 10, ENUM_WRITE},
    {"capture_residence", 11, ENUM_READ},
    {"CAPTURE_RESIDENCE", 11, ENUM_WRITE},
    {"capture_tile", 12, ENUM_READ},
    {"CAPTURE_TILE", 12, ENUM_WRITE},
    {"assault", 13, ENUM_READ},
    {"ASSAULT", 13, ENUM_WRITE},
    {"attack", 14, ENUM_READ},
    {"ATTACK", 14, ENUM_WRITE},
    {"building_fort", 15, ENUM_READ},
    {"BUILDING_FORT", 15, ENUM_WRITE},
    {"building_watchtower", 16, ENUM_READ},
    {"BUILDING_WATCHTOWER", 16, ENUM_WRITE},
    {"engineering", 17, ENUM_READ},
    {"ENGINEERING", 17, ENUM_WRITE},
    {"sapping", 18, ENUM_READ},
    {"SAPPING", 18, ENUM_WRITE},
    {"infiltrate", 19, ENUM_READ},
    {"INFILTRATE", 19, ENUM_WRITE},
    {"diplomacy", 20, ENUM_READ},
    {"DIPLOMACY", 20, ENUM_WRITE},
    {"bribe", 21, ENUM_READ},
    {"BRIBE", 21, ENUM_WRITE},
    {"quick_sail", 22, ENUM_READ},
    {"QUICK_SAIL", 22, ENUM_WRITE},
    {"blockade", 23, ENUM_READ},
    {"BLOCKADE", 23, ENUM_WRITE},
    {"disembark", 24, ENUM_READ},
    {"DISEMBARK", 24, ENUM_WRITE},
    {"spying", 25, ENUM_READ},
    {"SPYING", 25, ENUM_WRITE},
    {"assassinate", 26, ENUM_READ},
    {"ASSASSINATE", 26, ENUM_WRITE},
    {"insurrection", 27, ENUM_READ},
    {"INSURRECTION", 27, ENUM_WRITE},
    {"sabotage", 28, ENUM_READ},
    {"SABOTAGE", 28, ENUM_WRITE},
    {"dying", 29, ENUM_READ},
    {"DYING", 29, ENUM_WRITE},
    {"deploy", 30, ENUM_READ},
    {"DEPLOY", 30, ENUM_WRITE},
    {"delay_battle", 31, ENUM_READ},
    {"DELAY_BATTLE", 31, ENUM_WRITE},
    {"exchange", 32, ENUM_READ},
    {"EXCHANGE", 32, ENUM_WRITE},
};
constexpr ENUM_TABLE CHARACTER_ACTION_TYPE_TABLE = enum_table(
    "CHARACTER_ACTION_TYPE", CHARACTER_ACTION_TYPE_NAMES, ENUM_COMPARE_FIELD, 33, "UNKNOWN ACTION TYPE");

constexpr ENUM_NAME CHARACTER_MOVE_MODE_NAMES[] = {
    {"SM_NONE", SM_NONE, ENUM_WRITE},         {"SM_MOVE", SM_MOVE, ENUM_WRITE},
    {"SM_ATTACK", SM_ATTACK, ENUM_WRITE},     {"SM_ENTER_RESIDENCE", SM_ENTER_RESIDENCE, ENUM_WRITE},
    {"SM_BLOCKED", SM_BLOCKED, ENUM_WRITE},   {"SM_XCHANGE", SM_XCHANGE, ENUM_WRITE},
    {"SM_BESIEGE", SM_BESIEGE, ENUM_WRITE},   {"SM_CAPTURE_RESIDENCE", SM_CAPTURE_RESIDENCE, ENUM_WRITE},
    {"SM_BLOCKADE", SM_BLOCKADE, ENUM_WRITE}, {"SM_DEFAULT", SM_DEFAULT, ENUM_WRITE},
};
constexpr ENUM_TABLE CHARACTER_MOVE_MODE_TABLE = enum_table("CHARACTER_MOVE_MODE", CHARACTER_MOVE_MODE_NAMES,
                                                            ENUM_COMPARE_WORD, 0, "UNKNOWN ACTION MODE TYPE");

constexpr ENUM_NAME DEATH_TYPE_NAMES[] = {
    {"DET_ALIVE", DET_ALIVE, ENUM_WRITE},
    {"DET_NATURAL", DET_NATURAL, ENUM_WRITE},
    {"DET_DISASTER", DET_DISASTER, ENUM_WRITE},
    {"DET_BATTLE", DET_BATTLE, ENUM_WRITE},
    {"DET_ASSASSINATED", DET_ASSASSINATED, ENUM_WRITE},
    {"DET_EXECUTED", DET_EXECUTED, ENUM_WRITE},
    {"DET_POISONED", DET_POISONED, ENUM_WRITE},
    {"DET_PLAGUE", DET_PLAGUE, ENUM_WRITE},
    {"DET_STARVATION", DET_STARVATION, ENUM_WRITE},
    {"DET_LESSER_CHARACTER_REMOVAL", DET_LESSER_CHARACTER_REMOVAL, ENUM_WRITE},
    {"DET_REMOVED_FOR_RETRAINING", DET_REMOVED_FOR_RETRAINING, ENUM_WRITE},
    {"DET_INCOMPATIBLE_FACTION", DET_INCOMPATIBLE_FACTION, ENUM_WRITE},
    {"DET_BRIBED", DET_BRIBED, ENUM_WRITE},
    {"DET_SINKING_SHIP", DET_SINKING_SHIP, ENUM_WRITE},
};
constexpr ENUM_TABLE DEATH_TYPE_TABLE =
    enum_table("DEATH_TYPE", DEATH_TYPE_NAMES, ENUM_COMPARE_WORD, 0, "UNKNOWN DEATH TYPE");

// Fixed names: 0..26, "Negotiation" (a second name of 1), 28..33, 42..54,
// then "Combat_V_Slave". Nothing reads as 27.
constexpr ENUM_NAME CHARACTER_ATTRIBUTE_NAMES[] = {
    {"Command", 0, ENUM_READ},          {"Influence", 1, ENUM_READ},
    {"Management", 2, ENUM_READ},       {"Subterfuge", 3, ENUM_READ},
    {"Loyalty", 4, ENUM_READ},          {"TroopMorale", 5, ENUM_READ},
    {"MovementPoints", 6, ENUM_READ},   {"Attack", 7, ENUM_READ},
    {"Defence", 8, ENUM_READ},          {"SiegeAttack", 9, ENUM_READ},
    {"SiegeDefence", 10, ENUM_READ},    {"Ambush", 11, ENUM_READ},
    {"NavalCommand", 12, ENUM_READ},    {"SiegeEngineering", 13, ENUM_READ},
    {"NightBattle", 14, ENUM_READ},     {"PersonalSecurity", 15, ENUM_READ},
    {"PublicSecurity", 16, ENUM_READ},  {"Bribery", 17, ENUM_READ},
    {"BribeResistance", 18, ENUM_READ}, {"Electability", 19, ENUM_READ},
    {"LineOfSight", 20, ENUM_READ},     {"TrainingUnits", 21, ENUM_READ},
    {"TrainingAgents", 22, ENUM_READ},  {"Construction", 23, ENUM_READ},
    {"Trading", 24, ENUM_READ},         {"LocalPopularity", 25, ENUM_READ},
    {"FootInTheDoor", 26, ENUM_READ},   {"Negotiation", 1, ENUM_READ},
    {"Farming", 28, ENUM_READ},         {"Mining", 29, ENUM_READ},
    {"TaxCollection", 30, ENUM_READ},   {"Fertility", 31, ENUM_READ},
    {"CavalryCommand", 32, ENUM_READ},  {"InfantryCommand", 33, ENUM_READ},
    {"GrainTrading", 42, ENUM_READ},    {"SlaveTrading", 43, ENUM_READ},
    {"Health", 44, ENUM_READ},          {"Squalor", 45, ENUM_READ},
    {"Unrest", 46, ENUM_READ},          {"Law", 47, ENUM_READ},
    {"Looting", 48, ENUM_READ},         {"SenateStanding", 49, ENUM_READ},
    {"PopularStanding", 50, ENUM_READ}, {"BodyguardValour", 51, ENUM_READ},
    {"HitPoints", 52, ENUM_READ},       {"TrainingAnimalUnits", 53, ENUM_READ},
    {"BattleSurgery", 54, ENUM_READ},   {"Combat_V_Slave", CHARACTER_ATTRIBUTE_COMBAT_V_SLAVE, ENUM_READ},
};
constexpr ENUM_TABLE CHARACTER_ATTRIBUTE_TABLE = enum_table("CHARACTER_ATTRIBUTE", CHARACTER_ATTRIBUTE_NAMES,
                                                            ENUM_COMPARE_WORD, CHARACTER_ATTRIBUTE_COUNT);

constexpr ENUM_NAME ARMY_ANCILLARY_TYPE_NAMES[] = {
    {"doctor", 0}, {"quartermaster", 1}, {"priest", 2}, {"scout", 3}, {"engineer", 4},
};
constexpr ENUM_TABLE ARMY_ANCILLARY_TYPE_TABLE =
    enum_table("ARMY_ANCILLARY_TYPE", ARMY_ANCILLARY_TYPE_NAMES, ENUM_COMPARE_WORD, 5);

// An unknown name reads as 0, the same as "balanced".
constexpr ENUM_NAME AI_ECONOMIC_PERSONALITY_NAMES[] = {
    {"balanced", 0},   {"religious", 1}, {"trader", 2}, {"comfortable", 3},
    {"bureaucrat", 4}, {"craftsman", 5}, {"sailor", 6}, {"fortified", 7},
};
constexpr ENUM_TABLE AI_ECONOMIC_PERSONALITY_TABLE =
    enum_table("AI_ECONOMIC_PERSONALITY", AI_ECONOMIC_PERSONALITY_NAMES, ENUM_COMPARE_WORD, 0);

// An unknown name reads as 0, the same as "doriv".
constexpr ENUM_NAME AI_MILITARY_PERSONALITY_NAMES[] = {
    {"doriv", 0}, {"vud", 1}, {"dureduv", 2}, {"virovo", 3}, {"zevazozo", 4}, {"vozav", 5}, {"zazozo", 6},
};
constexpr ENUM_TABLE AI_MILITARY_PERSONALITY_TABLE =
    enum_table("AI_MILITARY_PERSONALITY", AI_MILITARY_PERSONALITY_NAMES, ENUM_COMPARE_WORD, 0);

constexpr ENUM_NAME CHARACTER_ACTION_ADVICE_NAMES[] = {
    {"attack_enemy", 0, ENUM_READ},  {"attack_settlement", 1, ENUM_READ}, {"merge_armies", 2, ENUM_READ},
    {"patrol_region", 3, ENUM_READ}, {"move_to_region", 4, ENUM_READ},    {"do_nothing", 5, ENUM_READ},
};
constexpr ENUM_TABLE CHARACTER_ACTION_ADVICE_TABLE =
    enum_table("CHARACTER_ACTION_ADVICE", CHARACTER_ACTION_ADVICE_NAMES, ENUM_COMPARE_WORD, 6);

// The stance values of the diplomacy table.
constexpr ENUM_NAME DIPLOMATIC_STANCE_NAMES[] = {
    {"Allied", 0, ENUM_READ},    {"Suspicious", 100, ENUM_READ}, {"Neutral", 200, ENUM_READ},
    {"Hostile", 400, ENUM_READ}, {"AtWar", 600, ENUM_READ},
};
constexpr ENUM_TABLE DIPLOMATIC_STANCE_TABLE =
    enum_table("DIPLOMATIC_STANCE", DIPLOMATIC_STANCE_NAMES, ENUM_COMPARE_WORD, 601);

// 0 and 8 have no name.
constexpr ENUM_NAME DIPLOMACY_MISSION_TYPE_NAMES[] = {
    {"protectorate", 1, ENUM_READ}, {"alliance", 2, ENUM_READ}, {"neutral", 3, ENUM_READ},
    {"war", 4, ENUM_READ},          {"trade", 5, ENUM_READ},    {"attack", 6, ENUM_READ},
    {"access", 7, ENUM_READ},
};
constexpr ENUM_TABLE DIPLOMACY_MISSION_TYPE_TABLE =
    enum_table("DIPLOMACY_MISSION_TYPE", DIPLOMACY_MISSION_TYPE_NAMES, ENUM_COMPARE_WORD, 9);

constexpr ENUM_NAME MISSION_SUCCESS_LEVEL_NAMES[] = {
    {"not_successful", 0, ENUM_READ},
    {"slightly_successful", 1, ENUM_READ},
    {"partly_successful", 2, ENUM_READ},
    {"highly_successful", 3, ENUM_READ},
};
constexpr ENUM_TABLE MISSION_SUCCESS_LEVEL_TABLE =
    enum_table("MISSION_SUCCESS_LEVEL", MISSION_SUCCESS_LEVEL_NAMES, ENUM_COMPARE_WORD, 4);

// "Combat_V_" is compared over exactly its nine characters, case-sensitively.
constexpr char COMBAT_V_PREFIX[] = "Combat_V_";
constexpr size_t COMBAT_V_PREFIX_LENGTH = sizeof(COMBAT_V_PREFIX) - 1;

}  // namespace

int32_t character_type_from_name(const char* text) {
  int32_t value = enum_from_name(CHARACTER_TYPE_FIELD_TABLE, text);
  if (value != CHARACTER_TYPE_FIELD_TABLE.other_value) return value;
  return enum_from_name(CHARACTER_TYPE_TABLE, text);
}
const char* character_type_name(int32_t value) { return enum_name(CHARACTER_TYPE_TABLE, value); }
int32_t character_action_type_from_name(const char* text) {
  return enum_from_name(CHARACTER_ACTION_TYPE_TABLE, text);
}
const char* character_action_type_name(int32_t value) {
  return enum_name(CHARACTER_ACTION_TYPE_TABLE, value);
}
const char* character_move_mode_name(int32_t value) { return enum_name(CHARACTER_MOVE_MODE_TABLE, value); }
const char* death_type_name(int32_t value) { return enum_name(DEATH_TYPE_TABLE, value); }

int32_t character_attribute_from_name(const char* text) {
  int32_t value = enum_from_name(CHARACTER_ATTRIBUTE_TABLE, text);
  if (value != CHARACTER_ATTRIBUTE_COUNT || !text) return value;
  // strncmp stops at the text's end (its terminator differs from the prefix).
  if (std::strncmp(text, COMBAT_V_PREFIX, COMBAT_V_PREFIX_LENGTH) != 0) return CHARACTER_ATTRIBUTE_COUNT;
  // A culture id that matches none gives the not-found index 7, so 41, the
  // same value as "Combat_V_Slave".
  return CHARACTER_ATTRIBUTE_COMBAT_V_CULTURE + culture_index_from_name(text + COMBAT_V_PREFIX_LENGTH);
}

int32_t army_ancillary_from_name(const char* text) { return enum_from_name(ARMY_ANCILLARY_TYPE_TABLE, text); }
const char* army_ancillary_name(int32_t value) { return enum_name(ARMY_ANCILLARY_TYPE_TABLE, value); }
int32_t ai_economic_personality_from_name(const char* text) {
  return enum_from_name(AI_ECONOMIC_PERSONALITY_TABLE, text);
}
const char* ai_economic_personality_name(int32_t value) {
  return enum_name(AI_ECONOMIC_PERSONALITY_TABLE, value);
}
int32_t ai_military_personality_from_name(const char* text) {
  return enum_from_name(AI_MILITARY_PERSONALITY_TABLE, text);
}
const char* ai_military_personality_name(int32_t value) {
  return enum_name(AI_MILITARY_PERSONALITY_TABLE, value);
}
int32_t character_action_advice_from_name(const char* text) {
  return enum_from_name(CHARACTER_ACTION_ADVICE_TABLE, text);
}
int32_t diplomatic_stance_from_name(const char* text) {
  return enum_from_name(DIPLOMATIC_STANCE_TABLE, text);
}
int32_t diplomacy_mission_type_from_name(const char* text) {
  return enum_from_name(DIPLOMACY_MISSION_TYPE_TABLE, text);
}
int32_t mission_success_level_from_name(const char* text) {
  return enum_from_name(MISSION_SUCCESS_LEVEL_TABLE, text);
}

const ENUM_CONVERSIONS* enum_character_conversions(uint32_t* count) {
  static const ENUM_CONVERSIONS conversions[] = {
      {&CHARACTER_TYPE_TABLE, character_type_from_name, character_type_name},
      {&CHARACTER_ACTION_TYPE_TABLE, character_action_type_from_name, character_action_type_name},
      {&CHARACTER_MOVE_MODE_TABLE, nullptr, character_move_mode_name},
      {&DEATH_TYPE_TABLE, nullptr, death_type_name},
      {&ARMY_ANCILLARY_TYPE_TABLE, army_ancillary_from_name, army_ancillary_name},
      {&AI_ECONOMIC_PERSONALITY_TABLE, ai_economic_personality_from_name, ai_economic_personality_name},
      {&AI_MILITARY_PERSONALITY_TABLE, ai_military_personality_from_name, ai_military_personality_name},
      {&CHARACTER_ACTION_ADVICE_TABLE, character_action_advice_from_name, nullptr},
      {&DIPLOMATIC_STANCE_TABLE, diplomatic_stance_from_name, nullptr},
      {&DIPLOMACY_MISSION_TYPE_TABLE, diplomacy_mission_type_from_name, nullptr},
      {&MISSION_SUCCESS_LEVEL_TABLE, mission_success_level_from_name, nullptr},
  };
  if (count) *count = static_cast<uint32_t>(sizeof(conversions) / sizeof(conversions[0]));
  return conversions;
}

const ENUM_TABLE& character_attribute_table() { return CHARACTER_ATTRIBUTE_TABLE; }
