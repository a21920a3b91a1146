// The battle side of the building database: the records read from
// "descr_building_battle.txt" (and the files it includes from
// "descr_building_battle/"): texture variants by faction and season, spot
// items, stat categories, transition scripts and one battle description per
// building with its damage and construction levels. BUILDING_DB reads and owns
// them (building_battle.cpp); the battle buildings look them up by name.
//
// Grammar ("{" and "}" alone on their lines; keywords exact):
//   [texture_variants { <base> { [<faction|culture|season>...] <texture> ... } ... }]
//   [spot_items { <name> { <faction|any> <item> ... } ... }]
//   [stat_cats { <name> { full_health <n> [battle_stats <flammability> <impact>] } ... }]
//   transition_scripts { transition default { <script> } [transition <name> { <script> }]... }
//   then "include <file>" lines and descriptions:
//   <name> { stat_cat <cat> | full_health <n> [battle_stats ...]
//            localised_name <key|none> [health_excluded|unselectable|no_shadow|follow_terrain]...
//            level { ... } [transition [<name>] [{ <script> }]] ... (1..6)
//            [construction_level { ... }]... (0..6)  [shadow_models { <model>... }] (0..6) }
//   level block: min_health|minimum <n> [battle_stats ...] [basespec_item [<item>]] item [<item> [<item>]]
//                physical_info [no_3d_default] <info|none> [spot_fx <file>]
//   script: duration <n> (kill_zone|kill_platform <n> <file>)... physical_switch <n>
//           [start_items { ... }] [end_items { ... }] [item <name> { ... }]... (0..4)
//   item script line: <time> <function> <arguments> (at most 99 lines)
// Limits refused with their own message: 6 damage levels, 6 construction
// levels, 6 shadow models, 4 extra items, 99 item script lines.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/db/campaign/faction_db.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/hf_include/chunked_array.h"

class UNISTRING;

constexpr int32_t BUILDING_DAMAGE_LEVEL_MAXIMUM = 6;
constexpr int32_t BUILDING_SHADOW_MODEL_MAXIMUM = 6;
constexpr int32_t BUILDING_EXTRA_ITEM_MAXIMUM = 4;
constexpr int32_t BUILDING_ITEM_SCRIPT_MAXIMUM = 99;
// The faction of a spot item pair that stands for any faction.
constexpr int32_t SPOT_ITEM_ANY_FACTION = 21;

enum BUILDING_ITEM_FUNCTION : int32_t {
  ITEM_ENABLE,
  ITEM_DISABLE,
  ITEM_FADE,
  ITEM_ANIM,
  ITEM_FALL,
  ITEM_SHAKE,
  ITEM_DUST_BOUNDS,
  ITEM_DUST_ANIM,
};

// One timed action: the arguments as written (integers as int32, decimals as
// the bits of a float) and the function code in word 8.
struct BUILDING_ITEM_ACTION {
  int32_t words[9] = {};
};

struct BUILDING_ITEM_SCRIPT {
  HASHED_STRING item;                                 // extra items only
  uint16_t times[BUILDING_ITEM_SCRIPT_MAXIMUM] = {};  // time of each action
  BUILDING_ITEM_ACTION actions[BUILDING_ITEM_SCRIPT_MAXIMUM];
  int32_t action_count = 0;  // 0..99
};

// A kill zone or platform of a transition, built from its file by the
// battle buildings.
struct BUILDING_KILL_ZONE {
  HASHED_STRING file;  // below "data/models_building/kill_zone"
  int32_t number = 0;
  bool platform = false;  // kill_platform rather than kill_zone
};

struct BUILDING_TRANSITION_SCRIPT {
  HASHED_STRING name;  // empty for a script written inside a description
  bool has_start_items = false;
  BUILDING_ITEM_SCRIPT start_items;  // models of the level being left
  bool has_end_items = false;
  BUILDING_ITEM_SCRIPT end_items;  // models of the level being entered
  BUILDING_ITEM_SCRIPT extra_items[BUILDING_EXTRA_ITEM_MAXIMUM];
  int32_t extra_item_count = 0;  // 0..4
  uint16_t duration = 0;
  uint16_t physical_switch = 0;  // when the physical model changes
  CHUNKED_ARRAY<BUILDING_KILL_ZONE> kill_zones{4};
};

// One entry of the model info cache: one per distinct (info, item model).
struct BUILDING_MODEL_INFO {
  HASHED_STRING info_name;
  HASHED_STRING item_model;  // empty when the level has no item model
};

// A damage level or a construction level.
struct BUILDING_DAMAGE_LEVEL {
  int32_t model_info = -1;  // index in the model info cache, -1 none
  HASHED_STRING basespec_item;
  HASHED_STRING items[2];
  HASHED_STRING spot_fx;   // effect spot model file, empty when none
  int32_t item_count = 0;  // 0..2
  int32_t min_health = 0;
};

struct BUILDING_BATTLE_DESCRIPTION {
  HASHED_STRING name;
  int32_t flammability = 0;   // 0 none .. 3 high
  int32_t impact_damage = 3;  // 0 none .. 3 high
  int32_t full_health = 0;
  bool selectable = true;
  bool health_excluded = false;
  BUILDING_DAMAGE_LEVEL damage_levels[BUILDING_DAMAGE_LEVEL_MAXIMUM];
  int32_t damage_level_count = 0;  // 1..6
  // Script of the change after damage level i (index in the script table).
  int32_t transitions[BUILDING_DAMAGE_LEVEL_MAXIMUM - 1] = {};
  BUILDING_DAMAGE_LEVEL construction_levels[BUILDING_DAMAGE_LEVEL_MAXIMUM];
  int32_t construction_level_count = 0;       // 0..6
  const UNISTRING* localised_name = nullptr;  // battle text table, null for "none"
  bool follow_terrain = false;
  bool casts_shadow = true;
  HASHED_STRING shadow_models[BUILDING_SHADOW_MODEL_MAXIMUM];
  int32_t shadow_model_count = 0;  // 0..6
};

struct BUILDING_STAT_CATEGORY {
  HASHED_STRING name;
  int32_t full_health = 0;
  int32_t flammability = 0;
  int32_t impact_damage = 3;
};

struct BUILDING_SPOT_ITEM_PAIR {
  int32_t faction = SPOT_ITEM_ANY_FACTION;  // 0..20, 21 any
  HASHED_STRING item;
};

struct BUILDING_SPOT_ITEM {
  HASHED_STRING name;
  CHUNKED_ARRAY<BUILDING_SPOT_ITEM_PAIR> pairs{4};
};

// Textures of one base texture per faction: default and summer, and winter.
struct BUILDING_TEXTURE_VARIANT {
  HASHED_STRING base;
  HASHED_STRING summer[FACTION_COUNT_MAXIMUM];
  HASHED_STRING winter[FACTION_COUNT_MAXIMUM];
};
