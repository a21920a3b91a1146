// UNIT_GROUP_FORMATION_DB: the group formations, named sets of blocks that
// arrange several battle units at once. The player's come from
// "descr_formations.txt", the battle AI's from "descr_formations_ai.txt";
// both are read at start-up by the group formation parser (game/battle/unit)
// into two lists and kept until shut-down, never changed after reading.
//
// UNIT_PREFERENCE (one "unit_type" line of a block), fields in order:
//   kind         0..14 (UNIT_PREFERENCE_KIND); kinds outside match nothing.
//                Kind 3 (carrying_siege_engine) wants a unit whose first
//                engine is idle; units carry no engines yet, so it matches
//                no unit until they do.
//   unit_class   UNIT_CLASS 0..4, 5 any (kind 2 only)
//   category     UNIT_CATEGORY 0..5, 6 any (kind 2 only)
//   engine_type  siege engine type for "carrying_siege_engine", 10 any
//   priority     higher is tried first; 0.0 or less never covers a unit type
// GROUP_FORMATION_BLOCK, fields in order:
//   not_general         1: the army's general's unit may not take the block
//   preferences         the "unit_type" lines, sorted when the block is added
//   has_melee_state, melee_state        stance 0..7; 8 until set
//   has_unit_formation, unit_formation  formation code; 11 until set
//   has_density, density                1 close, 0 loose
//   min_unit_width, max_unit_width      men; 0 and GROUP_FORMATION_NO_LIMIT
//   block_formation     0 square, 1 column, 2 line
//   min_units, max_units  0 and GROUP_FORMATION_NO_LIMIT until set
//   position            where the block stands (GROUP_FORMATION_POSITION)
//   inter_unit_spacing  gap between neighbouring units of the block
//   priority            the block's weight when units are shared out
// GROUP_FORMATION_DEFINITION, fields in order:
//   name                the word after "begin_formation"
//   index               position in its list, from 0 in file order
//   purpose_bits        OR of its FORMATION_PURPOSE words
//   ai_priority         1.0 unless the file gives one
//   supported_factions  every faction of the database unless the file names some
//   position_mode       0 normalised, 1 relative (every block the same way)
//   min_units           sum of the blocks' min_units
//   max_units           sum of their max_units; GROUP_FORMATION_NO_LIMIT as
//                       soon as one block has no limit
//   blocks              in file order
//   general_order       unit voice announcing it (UNIT_VOICE_EVENT), 141 none
// UNIT_GROUP_FORMATION_DB fields: the definitions in list order (owned).
//
// Lookups answer null for a name or index that is not there. Main thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/unit/unit.h"
#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"

class GROUP_FORMATION_PARSER;

// "No limit" of the unit counts and widths (-1 as a signed value).
constexpr uint32_t GROUP_FORMATION_NO_LIMIT = 0xFFFFFFFFu;
// A block spans at most this many others.
constexpr uint32_t GROUP_FORMATION_MAX_SPANNED = 16;
// The unit voice index meaning no announcing voice.
constexpr int32_t GROUP_FORMATION_NO_VOICE = 141;

// FORMATION_PURPOSE bits (the role lines of a formation).
constexpr uint32_t FORMATION_PURPOSE_ATTACK = 0x1;
constexpr uint32_t FORMATION_PURPOSE_DEFEND = 0x2;
constexpr uint32_t FORMATION_PURPOSE_PURSUE = 0x4;

enum UNIT_PREFERENCE_KIND : int32_t {
  UNIT_PREFERENCE_ANY = 0,
  UNIT_PREFERENCE_GENERAL_UNIT = 1,
  UNIT_PREFERENCE_CLASS_CATEGORY = 2,
  UNIT_PREFERENCE_CARRYING_SIEGE_ENGINE = 3,
  UNIT_PREFERENCE_PHALANX = 4,
  UNIT_PREFERENCE_NON_PHALANX_SPEAR = 5,
  UNIT_PREFERENCE_SHIELD_WALL = 6,
  UNIT_PREFERENCE_CHANTING_SCREECHING = 7,
  UNIT_PREFERENCE_RANGED_MISSILE_INFANTRY = 8,
  UNIT_PREFERENCE_ELEPHANTS = 9,
  UNIT_PREFERENCE_HEAVY_CHARIOTS = 10,
  UNIT_PREFERENCE_LIGHT_PILUM_INFANTRY = 11,
  UNIT_PREFERENCE_HEAVY_PILUM_INFANTRY = 12,
  UNIT_PREFERENCE_SPEARMEN_PILUM_INFANTRY = 13,
  UNIT_PREFERENCE_SWIMMING = 14,
};

// "any" values of the preference fields.
constexpr int32_t UNIT_PREFERENCE_ANY_CLASS = 5;
constexpr int32_t UNIT_PREFERENCE_ANY_CATEGORY = 6;
constexpr int32_t UNIT_PREFERENCE_ANY_ENGINE = 10;

struct UNIT_PREFERENCE {
  int32_t kind = UNIT_PREFERENCE_ANY;
  int32_t unit_class = UNIT_PREFERENCE_ANY_CLASS;
  int32_t category = UNIT_PREFERENCE_ANY_CATEGORY;
  int32_t engine_type = UNIT_PREFERENCE_ANY_ENGINE;
  float priority = 0.0f;

  // The reader's three builders: a kind alone (class, category and engine
  // any); a kind with its special value (the engine type of kind 3); kind 2
  // with a class and a category.
  static UNIT_PREFERENCE of_kind(int32_t kind, float priority);
  static UNIT_PREFERENCE of_kind_and_special(int32_t kind, int32_t special, float priority);
  static UNIT_PREFERENCE of_class_and_category(int32_t unit_class, int32_t category, float priority);

  // Whether a unit of that class and category fits: kind 0 always, kind 2 by
  // its class and category (either may be any), every other kind never.
  bool matches_class(int32_t unit_class, int32_t unit_category) const;
  // Whether the unit fits the entry's kind (see UNIT_PREFERENCE_KIND); a
  // unit without a type fits only kinds 0 and 1.
  bool matches(const UNIT& unit) const;
};

// Where a block stands within its group.
struct GROUP_FORMATION_POSITION {
  // 0 anchor, 1 spanning dummy, 2 spacer dummy, 3 relative to an earlier
  // block, 4 normalised.
  int32_t kind = 0;
  float x = 0.0f;  // normalised 0..1, an offset, an anchor or a spacer place
  float y = 0.0f;
  uint16_t rotation = 0;        // 65536 a turn
  int32_t reference_block = 0;  // the block a relative position names
  int32_t spanned_blocks[GROUP_FORMATION_MAX_SPANNED] = {};
  uint32_t spanned_count = 0;
  float spacer_width = 0.0f;
  float spacer_depth = 0.0f;
};

struct GROUP_FORMATION_BLOCK {
  uint8_t not_general = 0;
  std::vector<UNIT_PREFERENCE> preferences;
  uint8_t has_melee_state = 0;
  int32_t melee_state = 8;
  uint8_t has_unit_formation = 0;
  int32_t unit_formation = 11;
  uint8_t has_density = 0;
  uint8_t density = 0;
  uint32_t min_unit_width = 0;
  uint32_t max_unit_width = GROUP_FORMATION_NO_LIMIT;
  int32_t block_formation = 0;
  uint32_t min_units = 0;
  uint32_t max_units = GROUP_FORMATION_NO_LIMIT;
  GROUP_FORMATION_POSITION position;
  float inter_unit_spacing = 0.0f;
  float priority = 0.0f;

  void add_preference(const UNIT_PREFERENCE& preference) { preferences.push_back(preference); }
  // False only for the army's general's unit in a not_general block.
  bool accepts_unit(const UNIT& unit) const { return !(not_general && unit.is_generals_unit()); }
  // Highest priority first: each position in turn takes the entry of highest
  // priority among it and those after it (the last of equals), by a swap.
  void sort_preferences();
  // Back to the values above, for the next block.
  void clear();
};

class GROUP_FORMATION_DEFINITION {
 public:
  void set_name(const char* text) { name_.assign(text); }
  void set_index(int32_t index) { index_ = index; }
  void set_purpose_bits(uint32_t bits) { purpose_bits_ = bits; }
  void set_ai_priority(float priority) { ai_priority_ = priority; }
  void set_supported_factions(FACTION_SET factions) { supported_factions_ = factions; }
  void set_position_mode(int32_t mode) { position_mode_ = mode; }
  void set_min_units(uint32_t count) { min_units_ = count; }
  void set_max_units(uint32_t count) { max_units_ = count; }
  void set_general_order(int32_t voice) { general_order_ = voice; }
  // Sorts the block's preferences, then keeps a copy of it.
  void add_block(GROUP_FORMATION_BLOCK& block);

  const HASHED_STRING& name() const { return name_; }
  int32_t index() const { return index_; }
  uint32_t purpose_bits() const { return purpose_bits_; }
  float ai_priority() const { return ai_priority_; }
  FACTION_SET supported_factions() const { return supported_factions_; }
  int32_t position_mode() const { return position_mode_; }
  uint32_t min_units() const { return min_units_; }
  uint32_t max_units() const { return max_units_; }
  int32_t general_order() const { return general_order_; }
  uint32_t block_count() const { return static_cast<uint32_t>(blocks_.size()); }
  // Block i; i below block_count().
  const GROUP_FORMATION_BLOCK& block(uint32_t i) const { return blocks_[i]; }
  uint32_t preference_count(uint32_t block_index) const {
    return static_cast<uint32_t>(blocks_[block_index].preferences.size());
  }
  const UNIT_PREFERENCE& preference(uint32_t block_index, uint32_t position) const {
    return blocks_[block_index].preferences[position];
  }

  // True when every class 0..4 of infantry, cavalry, siege and handler units
  // (non_combatant and ship are not tested) is taken by some preference of
  // some block with a priority above 0.0.
  bool covers_all_unit_types() const;

 private:
  HASHED_STRING name_;
  int32_t index_ = 0;
  uint32_t purpose_bits_ = 0;
  float ai_priority_ = 1.0f;
  FACTION_SET supported_factions_;
  int32_t position_mode_ = 0;
  uint32_t min_units_ = 0;
  uint32_t max_units_ = 0;
  std::vector<GROUP_FORMATION_BLOCK> blocks_;
  int32_t general_order_ = GROUP_FORMATION_NO_VOICE;
};

class UNIT_GROUP_FORMATION_DB {
 public:
  UNIT_GROUP_FORMATION_DB() = default;
  UNIT_GROUP_FORMATION_DB(const UNIT_GROUP_FORMATION_DB&) = delete;
  UNIT_GROUP_FORMATION_DB& operator=(const UNIT_GROUP_FORMATION_DB&) = delete;
  ~UNIT_GROUP_FORMATION_DB() { free_all(); }

  // Reads file_name (data-file rule: the mod folder first) and appends its
  // formations; true when at least one was read.
  bool load(const char* file_name);
  // The same from a parser already open; closes it.
  bool load(GROUP_FORMATION_PARSER& parser);
  // Destroys every definition.
  void free_all();

  // The first definition whose name equals name (hash, then text); null when
  // none or name is empty.
  const GROUP_FORMATION_DEFINITION* find(const HASHED_STRING& name) const;
  // The definition at index; null when index is not below count().
  const GROUP_FORMATION_DEFINITION* at(uint32_t index) const;
  uint32_t count() const { return static_cast<uint32_t>(definitions_.size()); }

  // The best definition for the units: the faction of the first unit must be
  // supported, every bit of purpose_mask among the purpose bits and the
  // number of units within min and max units; the fit evaluation's highest
  // score wins, the earliest among equals. Null when none fits or there are
  // no units.
  const GROUP_FORMATION_DEFINITION* choose(const UNIT* const* units, uint32_t unit_count,
                                           uint32_t purpose_mask) const;

 private:
  std::vector<GROUP_FORMATION_DEFINITION*> definitions_;  // owned, list order
};

// The player's list ("descr_formations.txt") and the AI's
// ("descr_formations_ai.txt").
UNIT_GROUP_FORMATION_DB& player_group_formations();
UNIT_GROUP_FORMATION_DB& ai_group_formations();
