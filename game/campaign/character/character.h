// CHARACTER_RECORD and CHARACTER: a campaign character's lasting record and
// the character on the map, in the least form the character type database,
// its factory and the portraits use. The full characters (agent actions,
// moves, traits) replace them here, under the same names.
//
// CHARACTER_RECORD fields, in order:
//   flags            bit 0 alive, bit 1 male, bit 2 child, bit 3 faction
//                    leader, bit 4 faction heir, bit 5 has led the faction,
//                    bit 16 in the family tree, bit 18 family root
//   age              years, 0 to 127 (the 7-bit age field)
//   birth_year       campaign year minus age at creation
//   random_value     0 or 2, drawn when the record is made
//   origin_faction   the faction the character came from (21 none)
//   faction          the record's faction (21 none)
//   death_type       DEATH_TYPE (12 bribed)
//   portrait_number  the picture number drawn for it, -1 none yet
//   custom_portrait  folder under "data/ui/custom_portraits", empty none
//   card_path        small card picture
//   portrait_path    large portrait picture
//   forename, surname  names as texts; name_type the record type given with them
//   bodyguard_rating  a 0..10 rating; half of it (cut to 0..10) joins the
//                    size of the character's bodyguard unit
//   bodyguard_size_bonus  soldiers added to (or taken from) that size
//   bodyguard_experience_bonus  experience the bodyguard unit starts with
//                    beyond the one given (a negative bonus counts as 0)
//   traits           the traits it holds, with their levels
//   ancillaries      the ancillaries it holds, at most 8
//   rating           the attribute leader and heir choices rate by (0..10
//                    once clamped; 0 until the attributes are kept)
//   character        its CHARACTER on the map, null while it has none (set
//                    and cleared by the character itself)
//   father, spouse   other records of the faction, null none
//   children         four slots, oldest first; child_count of them in use
//   father_relation  how it came to its father (5: a child of the family
//                    tree), 0 none
//
// CHARACTER fields, in order:
//   record           its CHARACTER_RECORD (owned by the faction)
//   entry            its type's entry for the faction (CHARACTER_TYPE_ENTRY)
//   default_action   CHARACTER_ACTION_TYPE chosen at creation
//   movement_points  points left this turn
//   animation        campaign-map model entry, null when not bound
//   army             the army it leads, null none
//   origin_faction   a named character's origin (21: its own faction)
//   pending_replans  replan_pending_move calls (a move planner is not built)
// Map side (a CHARACTER is a STRATEGY_MAP_OBJECT: tile_x, tile_y, -1 until
// placed):
//   travelling_with  the army it travels with without leading it, null none
//   residence        the settlement or fort it stays in, null none
//   unit             the unit carrying it (a general's bodyguard), null none
//   strat_model_name, battle_model_name  models a description names, empty none
//   registered       registrations on its tile (register_on_tile)
//   arrivals         process_arrival calls (the arrival actions are not built)
//   siege_target     the settlement of its last begin_siege, null none
// MAP_GENERAL adds map_flag (0 when made).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/text/hashed_string.h"

class ARMY;
class CHARACTER;
class SETTLEMENT;
class UNIT;
struct ANCILLARY;
struct CHARACTER_TYPE_ENTRY;
struct TRAIT;
struct MODEL_DB_ENTRY;

constexpr uint32_t CHARACTER_RECORD_ALIVE = 1u << 0;
constexpr uint32_t CHARACTER_RECORD_MALE = 1u << 1;
constexpr uint32_t CHARACTER_RECORD_CHILD = 1u << 2;
constexpr uint32_t CHARACTER_RECORD_LEADER = 1u << 3;
constexpr uint32_t CHARACTER_RECORD_HEIR = 1u << 4;
constexpr uint32_t CHARACTER_RECORD_HAS_LED = 1u << 5;
constexpr uint32_t CHARACTER_RECORD_FAMILY_TREE = 1u << 16;
constexpr uint32_t CHARACTER_RECORD_FAMILY_ROOT = 1u << 18;

constexpr int32_t CHARACTER_RECORD_CHILD_SLOTS = 4;
constexpr int32_t CHARACTER_RECORD_ANCILLARY_ROOM = 8;
// The relation kind of a child linked to its father by the family tree.
constexpr int32_t CHARACTER_RELATION_FAMILY_CHILD = 5;

struct TRAIT_HOLDING {
  const TRAIT* trait = nullptr;
  int32_t level = 0;   // slot of the trait's levels, 0..level_count-1
  int32_t points = 0;  // that level's threshold
};

class CHARACTER_RECORD {
 public:
  CHARACTER_RECORD() = default;
  CHARACTER_RECORD(const CHARACTER_RECORD&) = default;
  CHARACTER_RECORD& operator=(const CHARACTER_RECORD&) = default;
  // Its map character, if any, lets go of it.
  ~CHARACTER_RECORD();

  bool is_alive() const { return (flags & CHARACTER_RECORD_ALIVE) != 0; }
  bool is_male() const { return (flags & CHARACTER_RECORD_MALE) != 0; }
  bool is_child() const { return (flags & CHARACTER_RECORD_CHILD) != 0; }
  bool has_led() const { return (flags & CHARACTER_RECORD_HAS_LED) != 0; }
  bool in_family_tree() const { return (flags & CHARACTER_RECORD_FAMILY_TREE) != 0; }
  bool is_family_root() const { return (flags & CHARACTER_RECORD_FAMILY_ROOT) != 0; }
  void set_flag(uint32_t flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
  // Ages above 127 keep their low 7 bits, as the field does.
  void set_age(int32_t years) { age = static_cast<uint8_t>(years & 0x7F); }
  // Copies of the texts (null: empty).
  void set_names(const char* forename_text, const char* surname_text, int32_t type);
  // "forename surname", or the forename alone without a surname; empty
  // without a forename.
  std::string full_name() const;
  // The full name equals text, character by character; never for an empty
  // text (a record without a name is found by no name).
  bool name_equals(const char* text) const;
  // Everything but the faction and the map character of other.
  void copy_from(const CHARACTER_RECORD& other);

  // Gives the trait at a level (clamped to the trait's levels); a held trait
  // takes the new level. Only males whose map character, if any, is not a
  // general take traits; false when refused. first_time is the caller's
  // "newly gained" flag (messages are not shown at set-up).
  bool add_trait(const TRAIT* trait, int32_t level, bool first_time);
  bool has_trait(const TRAIT* trait) const;
  // The trait's level held, 0 when not held.
  int32_t trait_level(const TRAIT* trait) const;
  void remove_trait(const TRAIT* trait);
  // Refused (false) without a map character or for a general's, with 8
  // held, when already held, when it excludes the culture of the record's
  // faction or a held one excludes it.
  bool add_ancillary(const ANCILLARY* ancillary);
  bool has_ancillary(const ANCILLARY* ancillary) const;
  // The child's link to its father, with how it came to him.
  void inherit_from_father(CHARACTER_RECORD& parent, int32_t relation);
  // Takes the record out of its family: the spouse's link, the father's
  // child slot (the later children move up) and the children's father link
  // are cleared, as is its own map character's record. The faction drops
  // the record itself (FACTION::remove_character_record).
  void remove();

  uint32_t flags = 0;
  uint8_t age = 0;
  int32_t birth_year = 0;
  int32_t random_value = 0;
  int32_t origin_faction = 21;
  int32_t faction = 21;
  int32_t death_type = 0;
  int32_t portrait_number = -1;
  HASHED_STRING custom_portrait;
  HASHED_STRING card_path;
  HASHED_STRING portrait_path;
  HASHED_STRING forename;
  HASHED_STRING surname;
  int32_t name_type = 0;
  int32_t bodyguard_rating = 0;
  int32_t bodyguard_size_bonus = 0;
  int32_t bodyguard_experience_bonus = 0;
  std::vector<TRAIT_HOLDING> traits;
  std::vector<const ANCILLARY*> ancillaries;
  int32_t rating = 0;
  CHARACTER* character = nullptr;
  CHARACTER_RECORD* father = nullptr;
  CHARACTER_RECORD* spouse = nullptr;
  CHARACTER_RECORD* children[CHARACTER_RECORD_CHILD_SLOTS] = {};
  int32_t child_count = 0;
  int32_t father_relation = 0;
};

class CHARACTER : public STRATEGY_MAP_OBJECT {
 public:
  CHARACTER(CHARACTER_RECORD* character_record, const CHARACTER_TYPE_ENTRY* type_entry);
  CHARACTER(const CHARACTER&) = delete;
  CHARACTER& operator=(const CHARACTER&) = delete;
  // The record's link to it is cleared.
  ~CHARACTER() override;
  CHARACTER* as_character() override { return this; }
  // The entry's type value; 6 without an entry.
  int32_t get_type() const;
  int32_t get_faction() const { return record ? record->faction : 21; }
  ARMY* get_army() const { return army; }
  // Leads army (null: none); the army takes it as its general.
  void set_army(ARMY* led);
  // Leaves the army it leads: the army loses its general, the link goes.
  void clear_army();
  // unit carries the character (null: none); the unit records it.
  void set_unit(UNIT* carrying_unit);
  void set_residence(STRATEGY_MAP_OBJECT* place) { residence = place; }
  // The least forms of the map hooks: each is recorded. A character that
  // stands on a map tile (tile_x >= 0) is also put on that tile's list of
  // the game's strategy map unless it is already there.
  void register_on_tile();
  void process_arrival() { ++arrivals; }
  void begin_siege(SETTLEMENT* settlement) { siege_target = settlement; }
  // The type database's starting points for a character without an army.
  int32_t get_max_movement_points() const;
  void set_movement_points(int32_t points) { movement_points = points; }
  void replan_pending_move(int32_t flag) {
    (void)flag;
    ++pending_replans;
  }

  CHARACTER_RECORD* record = nullptr;
  const CHARACTER_TYPE_ENTRY* entry = nullptr;
  int32_t default_action = -1;
  int32_t movement_points = 0;
  const MODEL_DB_ENTRY* animation = nullptr;
  ARMY* army = nullptr;
  int32_t origin_faction = 21;
  int32_t pending_replans = 0;
  ARMY* travelling_with = nullptr;
  STRATEGY_MAP_OBJECT* residence = nullptr;
  UNIT* unit = nullptr;
  HASHED_STRING strat_model_name;
  HASHED_STRING battle_model_name;
  int32_t registered = 0;
  int32_t arrivals = 0;
  SETTLEMENT* siege_target = nullptr;

  // Map repairs after a load and the uprising (character_map_moves.cpp):
  // the army flag, the status word, the current action's answers, and the
  // least forms of the moves they ask for.
  //   army_flag  1 while the character counts as leading an army
  //   status     status word; 0 and 1 are the states in which a leader may
  //              be moved on after a load
  //   action     the current action: kind (3 afloat), the army it names
  //              (null none), its fourth query (clears the army flag of a
  //              character without an army) and whether its details queue
  //              the character among the moving ones after a move
  //   killed     1 once kill ran
  // join_army: travels with army (ARMY::add_character) on its general's
  // tile. move_to_nearest_free_tile: the nearest tile, ring by ring (rows
  // then columns within a ring), that lies on the map, allows the
  // character's type and holds no character and no settlement or fort;
  // false, the character staying, when none does. kill: the record is no
  // longer alive and the character leaves the map.
  struct CURRENT_ACTION {
    int32_t kind = 0;
    ARMY* army = nullptr;
    uint8_t clears_army_flag = 0;
    uint8_t queues_move = 0;
  };
  void join_army(ARMY* joined);
  bool move_to_nearest_free_tile();
  void kill();
  uint8_t army_flag = 0;
  int32_t status = 0;
  CURRENT_ACTION action;
  uint8_t killed = 0;
};

// The current action kind of a character afloat.
constexpr int32_t CHARACTER_ACTION_KIND_AFLOAT = 3;

// The general the strategy map keeps for the local player's faction: a
// general with one flag of its own (cleared when made).
class MAP_GENERAL : public CHARACTER {
 public:
  using CHARACTER::CHARACTER;
  uint8_t map_flag = 0;
};
