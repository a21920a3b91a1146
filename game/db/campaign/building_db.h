// BUILDING_DB: the settlement buildings of "export_descr_buildings.txt".
//
// load reads, in order: the picture name variants of "descr_ui_buildings.txt";
// the item database again (a stand-in); the building text table (keys
// "export_descr_buildings_enums.txt", texts "text/export_buildings.txt") and the
// battle building text table ("descr_building_battle_enums.txt",
// "text/building_battle.txt"); the four generic repair and dismantle texts;
// the battle descriptions of "descr_building_battle.txt" (building_battle.h);
// the building types; the checks after
// loading; last the walls database, whose answer is the load's.
//
// Grammar (SCRIPT_READER; keywords case-sensitive; "{" and "}" alone on
// their lines; faction and culture ids in lists compared without case):
//   hidden_resources <name>...          optional, at most 64
//   building <type> { [classification <c>] [factions <list>]
//     levels <name>... (1..9) { <level block>... } [plugins <name>... (1..9)
//     { <plugin block>... }] }
//   level block: <name> [requires <condition>] { capability { <cap>... }
//     [faction_capability { <cap>... }] construction <n> cost <n>
//     settlement_min <level> upgrades { <level> [requires <cond>]... } }
//   faction list: all | { <id>, <id>, ... }   (every entry ends at a comma)
// Type names starting "temple_", "hinterland_farms", "hinterland_" set the
// type's flags. Every error is a fatal data error with the reader's place;
// the checks after loading report and go on, then the load fails.
//
// Limits (refused with their own message): 64 hidden resources, 64 types (a
// settlement keeps one slot per type), 9 levels, 9 plugins, at least one level
// name after "levels".
//
// BUILDING_DB fields, in order (see the member comments). Records never move
// once added (CHUNKED_ARRAY). Main thread only; read once at start-up, queried
// after, released at shut-down.
#pragma once

#include <cstdint>

#include "game/campaign/settlement/building_condition.h"
#include "game/db/campaign/building_battle.h"
#include "game/db/campaign/faction_db.h"
#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/hf_include/chunked_array.h"

#include <vector>

class SCRIPT_READER;
class KEYED_STRING_TABLE;
class UNISTRING;
class SETTLEMENT;
class BUILDING;
class CONSTRUCTION_ITEM;

constexpr int32_t BUILDING_TYPE_MAXIMUM = 64;
constexpr int32_t BUILDING_HIDDEN_RESOURCE_MAXIMUM = 64;
constexpr int32_t BUILDING_LEVEL_MAXIMUM = 9;
constexpr int32_t BUILDING_PLUGIN_MAXIMUM = 9;
constexpr int32_t BUILDING_CULTURE_SLOTS = 7;
constexpr int32_t BUILDING_SIMPLE_CAPABILITY_COUNT = 36;

enum BUILDING_CLASSIFICATION : int32_t {
  BUILDING_FORTIFICATION,
  BUILDING_INFRASTRUCTURE,
  BUILDING_MILITARY,
  BUILDING_RELIGIOUS,
  BUILDING_OTHER,
};

enum BUILDING_CAPABILITY_KIND : int32_t {
  CAPABILITY_SIMPLE,
  CAPABILITY_RECRUIT,
  CAPABILITY_AGENT,
  CAPABILITY_ANCILLARY,
  CAPABILITY_RELIGIOUS_BELIEF,
};

// Condition contexts of read_condition.
enum BUILDING_CONDITION_CONTEXT : int32_t {
  CONDITION_LEVEL_REQUIREMENT,
  CONDITION_COMPOUND_GUARD,
  CONDITION_SIMPLE_GUARD,
};

struct BUILDING_CAPABILITY {
  int32_t kind = CAPABILITY_SIMPLE;     // BUILDING_CAPABILITY_KIND
  int16_t amount = 0;                   // the number given; -1 for a bonus entry
  int16_t bonus = 0;                    // the number after "bonus", else 0
  int32_t belief = 10;                  // religious belief: belief index (10 none)
  int32_t belief_value = 0;             // religious belief: its value
  int32_t subject = 0;                  // capability, unit type, agent or ancillary index
  BUILDING_CONDITION* guard = nullptr;  // owned, null when none
};

struct BUILDING_UPGRADE {
  uint8_t target = 0;                   // level index, above the source level
  BUILDING_CONDITION* guard = nullptr;  // owned, null when none
};

// Texts per faction (pointers into the building text table) and pictures per
// culture (slot 7 holds the generic picture).
struct BUILDING_LEVEL_TEXTS {
  const UNISTRING* name[FACTION_COUNT_MAXIMUM] = {};
  const UNISTRING* description[FACTION_COUNT_MAXIMUM] = {};
  const UNISTRING* short_description[FACTION_COUNT_MAXIMUM] = {};
  HASHED_STRING picture[BUILDING_CULTURE_SLOTS + 1];
  HASHED_STRING constructed[BUILDING_CULTURE_SLOTS + 1];
  HASHED_STRING preconstructed[BUILDING_CULTURE_SLOTS + 1];
};

// A level of a type or of a plugin (plugins use building_min and upgrades
// only; their capability lists stay empty).
struct BUILDING_LEVEL {
  BUILDING_LEVEL() = default;
  BUILDING_LEVEL(const BUILDING_LEVEL&) = delete;
  BUILDING_LEVEL& operator=(const BUILDING_LEVEL&) = delete;
  ~BUILDING_LEVEL();

  HASHED_STRING name;  // level id, also its text key
  BUILDING_LEVEL_TEXTS texts;
  BUILDING_CONDITION* requirement = nullptr;  // owned, null when none
  uint16_t cost = 0;
  uint8_t construction = 0;                                     // turns
  int32_t settlement_min = 0;                                   // village 0 .. huge_city 5
  uint8_t building_min = 0;                                     // plugins: host level index
  CHUNKED_ARRAY<BUILDING_CAPABILITY> capabilities{4};           // simple
  CHUNKED_ARRAY<BUILDING_CAPABILITY> compound_capabilities{4};  // recruit .. religious belief
  CHUNKED_ARRAY<BUILDING_CAPABILITY> faction_capabilities{4};   // both kinds
  CHUNKED_ARRAY<BUILDING_UPGRADE> upgrades{4};
  FACTION_SET available;  // factions that may build it
};

struct BUILDING_PLUGIN {
  FACTIONS_CONDITION availability;
  HASHED_STRING name;
  BUILDING_LEVEL levels[BUILDING_LEVEL_MAXIMUM];
  int32_t level_count = 0;  // 1..9
};

struct BUILDING_TYPE {
  FACTIONS_CONDITION availability;                // who may build level 0
  int32_t index = 0;                              // position in the table
  int32_t classification = BUILDING_OTHER;        // BUILDING_CLASSIFICATION
  HASHED_STRING picture[BUILDING_CULTURE_SLOTS];  // type picture per culture
  HASHED_STRING construction_picture;             // the generic construction picture
  bool defenses = false, port = false, core = false;
  bool temple = false, hinterland = false, hinterland_farms = false;
  const UNISTRING* localised_name = nullptr;  // "%s_name", null when absent
  HASHED_STRING name;                         // type id
  BUILDING_LEVEL levels[BUILDING_LEVEL_MAXIMUM];
  int32_t level_count = 0;  // 1..9
  BUILDING_PLUGIN plugins[BUILDING_PLUGIN_MAXIMUM];
  int32_t plugin_count = 0;  // 0..9

  // Resolves the building names of every condition; false at the first failure.
  bool resolve_conditions();
};

// A name of "descr_ui_buildings.txt" and its variants, in file order.
struct BUILDING_PICTURE_VARIANTS {
  HASHED_STRING name;
  CHUNKED_ARRAY<HASHED_STRING> variants{4};
};

class BUILDING_DB {
 public:
  BUILDING_DB() = default;
  BUILDING_DB(const BUILDING_DB&) = delete;
  BUILDING_DB& operator=(const BUILDING_DB&) = delete;
  ~BUILDING_DB() { unload(); }

  // Everything above through the data-file rule; false at the first failure.
  bool load();
  // The same with the two building files given by the caller (tests and
  // fuzzing); the text tables and pictures still come from the data folder.
  bool load_from(SCRIPT_READER& ui_buildings, SCRIPT_READER& buildings);
  void unload();

  uint32_t count() const { return types.count(); }
  BUILDING_TYPE* type_at(int32_t index);
  const BUILDING_TYPE* type_at(int32_t index) const;
  const BUILDING_TYPE* find_type(const HASHED_STRING& name) const;
  bool find_type_by_name(const char* name, int32_t* type) const;
  bool find_type_and_level(const char* type_name, const char* level_name, int32_t* type,
                           int32_t* level) const;
  const BUILDING_TYPE* defenses_type() const { return defenses; }
  const BUILDING_TYPE* core_building_type() const { return core; }
  const BUILDING_TYPE* port_buildings_type() const { return port; }
  // Every type whose availability holds the faction, in table order; count.
  int32_t types_for_faction(int32_t faction, const BUILDING_TYPE** out, int32_t room) const;
  int32_t hidden_resource_index(const char* name) const;
  const char* hidden_resource_name(int32_t index) const;
  // The highest core_building level the faction may build, plus one.
  int32_t max_settlement_level(int32_t faction) const;
  // The highest defenses level the faction may build at this settlement
  // level; -1 when none.
  int32_t best_defenses_level(int32_t faction, int32_t settlement_level) const;
  const UNISTRING* generic_text(int32_t which) const { return generic_texts[which]; }
  KEYED_STRING_TABLE* battle_text_table() const { return battle_texts; }

  // Battle descriptions (building_battle.h). The first description of the
  // name; null, with the once-only data error, when there is none.
  const BUILDING_BATTLE_DESCRIPTION* find_battle_description(const char* name) const;
  uint32_t battle_description_count() const { return battle_descriptions.count(); }
  // Description index (< battle_description_count()), in file order.
  const BUILDING_BATTLE_DESCRIPTION& battle_description_at(uint32_t index) const {
    return battle_descriptions[index];
  }
  // The texture of the faction for the season kind (2 summer and default,
  // else winter); the base name when there is no variant.
  const char* texture_variant(const char* base, int32_t season, int32_t faction) const;
  int32_t spot_item_index(const char* name) const;
  const BUILDING_SPOT_ITEM& spot_item_at(int32_t index) const {
    return spot_items[static_cast<uint32_t>(index)];
  }
  uint32_t spot_item_count() const { return spot_items.count(); }
  // The first pair of the faction or of any faction; the first pair when none.
  const BUILDING_SPOT_ITEM_PAIR* spot_item_for_faction(const BUILDING_SPOT_ITEM& item, int32_t faction) const;
  const BUILDING_TRANSITION_SCRIPT* default_transition() const {
    return transitions.count() ? &transitions[0] : nullptr;
  }
  const BUILDING_TRANSITION_SCRIPT& transition_at(int32_t index) const {
    return transitions[static_cast<uint32_t>(index)];
  }
  uint32_t transition_count() const { return transitions.count(); }
  const BUILDING_MODEL_INFO& model_info_at(int32_t index) const {
    return model_infos[static_cast<uint32_t>(index)];
  }
  // The cache entry of (info, item model or null), added when missing.
  int32_t find_model_info(const char* info_name, const char* item_model);
  // "descr_building_battle.txt" and its includes through the data-file rule.
  bool read_battle_descriptions();
  // One battle file; an included one holds descriptions only.
  bool read_battle_file(SCRIPT_READER& reader, bool included);
  KEYED_STRING_TABLE* text_table() const { return building_texts; }

  // Settlement buildings (settlement_buildings.cpp). A building
  // block of a campaign description (the caller has read its
  // keyword): "{", "type <type> <level>", then any of "health <n>",
  // "plugin <plugin> <level> [<faction>]", "position_offset <x> <y>",
  // "creator <faction>", then "}". Null after a data error, or when the
  // building may not be made (port in a region without one, no faction may
  // build the level).
  BUILDING* read_settlement_building(SETTLEMENT* settlement, SCRIPT_READER& reader, bool check_core_level);
  // "plugin" line after the keyword: plugin and level indices; a faction
  // given becomes *creator.
  bool read_settlement_plugin(SCRIPT_READER& reader, const BUILDING_TYPE& type, int32_t* plugin,
                              int32_t* plugin_level, int32_t* creator);
  // plugin_levels: 255 for a plugin not given; offset: two floats (not kept
  // by the building yet).
  BUILDING* create_building_from_block(SETTLEMENT* settlement, const BUILDING_TYPE& type, int32_t level,
                                      int32_t health, const int32_t plugin_levels[BUILDING_PLUGIN_MAXIMUM],
                                      const int32_t plugin_creators[BUILDING_PLUGIN_MAXIMUM],
                                      const float offset[2], int32_t creator);
  // A newly constructed building; null for a port in a region without one.
  BUILDING* create_building(SETTLEMENT* settlement, const BUILDING_TYPE& type);
  // An empty building of the named type for the saved-game reader.
  BUILDING* create_building_for_load(SETTLEMENT* settlement, const char* type_name);
  void destroy_building(BUILDING* building);
  // Appends an item (level 0, data) for every type the settlement's owner
  // may start now; commit: items the settlement accepts are committed;
  // relaxed: a second temple type is allowed.
  void add_construction_options(SETTLEMENT* settlement, std::vector<CONSTRUCTION_ITEM>& options, int32_t data,
                                bool commit, bool relaxed);
  // Whether the faction may build the level of the type.
  static bool level_available(const BUILDING_TYPE& type, int32_t level, int32_t faction);

  // Picture variants of "descr_ui_buildings.txt".
  bool read_picture_variants(SCRIPT_READER& reader);
  void add_picture_variant(const char* name, const char* variant);
  const BUILDING_PICTURE_VARIANTS* find_picture_variants(const char* name) const;

  // The condition at the reader's cursor to the end of the line.
  bool read_condition(SCRIPT_READER& reader, BUILDING_CONDITION** out, int32_t context);
  // Texts and pictures of a level of the type name.
  bool read_level_texts(SCRIPT_READER& reader, const char* level_name, BUILDING_LEVEL_TEXTS& texts,
                        const FACTION_SET& available);

 private:
  bool read_buildings(SCRIPT_READER& reader);
  bool read_type(SCRIPT_READER& reader, BUILDING_TYPE& type);
  bool read_level(SCRIPT_READER& reader, BUILDING_TYPE& type, int32_t index);
  bool read_plugin(SCRIPT_READER& reader, BUILDING_TYPE& type, BUILDING_PLUGIN& plugin);
  bool read_plugin_level(SCRIPT_READER& reader, BUILDING_TYPE& type, BUILDING_PLUGIN& plugin, int32_t index,
                         const FACTION_SET& start);
  bool read_capabilities(SCRIPT_READER& reader, BUILDING_LEVEL& level, bool faction_list);
  bool read_upgrades(SCRIPT_READER& reader, BUILDING_LEVEL* levels, int32_t level_count, int32_t index,
                     const FACTION_SET& start, bool plugin);
  bool read_type_pictures(SCRIPT_READER& reader, BUILDING_TYPE& type);
  bool read_condition_node(SCRIPT_READER& reader, BUILDING_CONDITION** out, int32_t context);
  bool check_after_loading(SCRIPT_READER& reader);
  bool read_texture_variants(SCRIPT_READER& reader);
  bool read_spot_items(SCRIPT_READER& reader);
  bool read_stat_categories(SCRIPT_READER& reader);
  bool read_transition_section(SCRIPT_READER& reader);
  bool read_transition_script(SCRIPT_READER& reader, BUILDING_TRANSITION_SCRIPT& script);
  bool read_item_script(SCRIPT_READER& reader, BUILDING_ITEM_SCRIPT& script, bool named);
  int32_t find_named_transition(const char* name) const;
  bool read_battle_description(SCRIPT_READER& reader, BUILDING_BATTLE_DESCRIPTION& record);
  bool read_damage_level(SCRIPT_READER& reader, BUILDING_DAMAGE_LEVEL& level);
  bool make_text_tables();

  HASHED_STRING hidden_resources[BUILDING_HIDDEN_RESOURCE_MAXIMUM];  // in file order
  int32_t hidden_resource_count = 0;                                 // 0..64
  CHUNKED_ARRAY<BUILDING_PICTURE_VARIANTS> picture_variants;         // descr_ui_buildings.txt
  KEYED_STRING_TABLE* building_texts = nullptr;                      // owned, null outside a load
  KEYED_STRING_TABLE* battle_texts = nullptr;                        // owned, null outside a load
  const BUILDING_TYPE* defenses = nullptr;                           // the "defenses" strand
  const BUILDING_TYPE* port = nullptr;                               // the "port_buildings" strand
  const BUILDING_TYPE* core = nullptr;                               // the "core_building" strand
  CHUNKED_ARRAY<BUILDING_TYPE> types;                                // in file order
  const UNISTRING* generic_texts[4] = {};
  CHUNKED_ARRAY<BUILDING_TEXTURE_VARIANT> texture_variants;        // by base name
  CHUNKED_ARRAY<BUILDING_BATTLE_DESCRIPTION> battle_descriptions;  // file order, includes in place
  CHUNKED_ARRAY<BUILDING_MODEL_INFO> model_infos;                  // the model info cache
  CHUNKED_ARRAY<BUILDING_TRANSITION_SCRIPT> transitions;           // named first, then inline
  int32_t named_transition_count = 0;
  CHUNKED_ARRAY<BUILDING_SPOT_ITEM> spot_items;
  CHUNKED_ARRAY<BUILDING_STAT_CATEGORY>
      stat_categories;  // repair, its description, dismantle, its description
};

// The one building database.
BUILDING_DB& building_db();

// Reads a faction list ("all" or "{ id, id, }") into record (tests use it).
bool read_faction_list(SCRIPT_READER& reader, FACTIONS_CONDITION& record);
