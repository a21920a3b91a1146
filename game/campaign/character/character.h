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
//   skill            an agent's skill, against which a settlement's
//                    detection is tested (0..10 once clamped; not saved yet)
//   cycle_steps      cycle_step calls (the least form of its ageing)
//   character        its CHARACTER on the map, null while it has none (set
//                    and cleared by the character itself)
//   father, spouse   other records of the faction, null none
//   children         four slots, oldest first; child_count of them in use
//   father_relation  how it came to its father (5: a child of the family
//                    tree), 0 none
//   save_id          the id a save links it by (game/util/save_id.h)
//   saved_links      the link ids its record read, kept until resolve_pointers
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
//   arrivals         process_arrival calls
//   siege_target     the settlement of its last begin_siege, null none
// Action and movement state (kept by saves; the agent actions and moves
// replace the least forms):
//   action           its current action: kind (3 afloat, 0 none), the army
//                    it names (null none), its answers to the four queries
//                    (bit n: query n + 1 answers true), and whether it is
//                    queued among the moving characters once moved
//   status           the status word (0 and 1: free to act on the map)
//   army_flag        1 while it leads or travels as an army
//   save_id, saved_links  as for the record
// MAP_GENERAL adds map_flag (0 when made).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/character/character_actions_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/util/memory/tracked_object.h"
#include "game/util/save_id.h"
#include "game/util/text/hashed_string.h"

class ARMY;
struct ANIMATION_INSTANCE;
class CHARACTER;
class FACTION;
class INPUT_STREAM;
class OUTPUT_FILE;
class SETTLEMENT;
class UNIT;
struct DISASTER_REPORT;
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
  // The record's cycle step (ageing), counted in cycle_steps.
  void cycle_step() { ++cycle_steps; }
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
  // Everything but the faction, the map character and the save id of other.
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

  // Family links, titles and the life of a record
  // The rating leader and heir choices compare, clamped to 0..10.
  int32_t clamped_rating() const;
  // Marries wife: each becomes the other's spouse.
  void marry(CHARACTER_RECORD& wife);
  // Takes child as a son of the family tree (relation 5), in the next free
  // child slot; the child joins the family tree. False, nothing changed, with
  // four children already or for itself.
  bool adopt(CHARACTER_RECORD& child);
  // A record that may be adopted: alive, male, grown and outside the family
  // tree.
  bool may_be_adopted() const;
  // A daughter the family may marry off: alive, female, unmarried, aged 12
  // to 50, with a father.
  bool is_marriageable_daughter() const;
  // One year older; a boy is grown from 16, a girl from 12.
  void grow_older();
  // The record of one who died or left: no longer alive, no map character;
  // its family links stay for the family tree.
  void enter_dead_state();
  // Defeat: the leader and heir status end (both flags cleared). The head
  // of the family tree (re-emergence, and saves written before the flag was
  // kept): the family-member and family-root flags set.
  void end_title_status() { set_flag(CHARACTER_RECORD_LEADER | CHARACTER_RECORD_HEIR, false); }
  void make_family_root() { set_flag(CHARACTER_RECORD_FAMILY_TREE | CHARACTER_RECORD_FAMILY_ROOT, true); }
  // The campaign date of its death, kept when its faction is destroyed
  // (year, season; 0 and -1 none).
  int32_t death_year = 0;
  int32_t death_season = -1;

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
  int32_t skill = 0;
  uint32_t cycle_steps = 0;  // cycle_step calls
  CHARACTER* character = nullptr;
  CHARACTER_RECORD* father = nullptr;
  CHARACTER_RECORD* spouse = nullptr;
  CHARACTER_RECORD* children[CHARACTER_RECORD_CHILD_SLOTS] = {};
  int32_t child_count = 0;
  int32_t father_relation = 0;

  // What the faction's queries read
  // The record's match test (FACTION::any_record_matches): equal to the
  // value a test set, -1 matches nothing.
  bool matches(int32_t value) const { return match_value != -1 && value == match_value; }
  int32_t match_value = -1;

  // Saved record (key "CHARACTER_RECORD"): every field above, traits and
  // ancillaries by name, links as save ids. read fills a fresh record,
  // registers it with SAVE_POINTER_MAP and keeps the links for
  // resolve_pointers; false for a damaged or truncated record. A trait or
  // ancillary the databases no longer hold is dropped.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // Its map character and family links from the ids read (unknown: null).
  void resolve_pointers();
  uint32_t save_id = new_save_id();
  struct SAVED_LINKS {
    uint32_t character = 0;
    uint32_t father = 0;
    uint32_t spouse = 0;
    uint32_t children[CHARACTER_RECORD_CHILD_SLOTS] = {};
  } saved_links;

  // Unit group orders.
  // The command value in a battle (null: on the campaign map); tests set
  // battle_command. The faction leader is the record with the leader flag.
  int32_t get_battle_command(const void* battle) const {
    (void)battle;
    return battle_command;
  }
  bool is_faction_leader() const { return (flags & CHARACTER_RECORD_LEADER) != 0; }
  int32_t battle_command = 0;
};

// A character's current action, as far as the world's repairs ask it.
struct CHARACTER_ACTION {
  static constexpr int32_t AFLOAT = 3;
  int32_t kind = 0;         // 0 none, 3 afloat
  ARMY* army = nullptr;     // the army it names, null none
  uint32_t answers = 0;     // bit n: query n + 1 answers true
  uint8_t queue_moving = 0; // 1: queued among the moving characters once moved
  // Query n (1..4) of the action.
  bool query(int32_t n) const { return n >= 1 && n <= 32 && (answers >> (n - 1) & 1u) != 0; }
};

// Tracked: a faction's watched-character references turn null when it dies.
class CHARACTER : public STRATEGY_MAP_OBJECT, public TRACKED_OBJECT {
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
  // Leads army (null: none); the army takes it as its general and, led,
  // the army flag is set.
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
  // Arrival on its tile (counted in arrivals): leading a land army with no
  // current action onto a settlement or fort of its own faction, the place
  // takes the army as its garrison (when it can) and becomes the
  // character's residence. Other arrivals are not handled yet.
  void process_arrival();
  // A disaster on its tile: the report lists it (the least form draws no
  // chance of being hit).
  void disaster_damage(DISASTER_REPORT& report);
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

  // Action and movement state (see above).
  CHARACTER_ACTION action;
  uint32_t status = 0;
  uint8_t army_flag = 0;

  // Saved record (key "CHARACTER"): type key (word: 0 character, 1 map
  // general) and save id, then type, tile, every field above but the
  // counters, links as save ids. The faction's reader takes the first two
  // words itself (read_head), finds the record that names the character,
  // makes the object (create_for_key) and hands the id to read, which fills
  // the rest, registers it with SAVE_POINTER_MAP and keeps the links for
  // resolve_pointers; false for a damaged or truncated record. The character
  // is not put on its tile here: the world's repairs register it there.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream, uint32_t id);
  // The two words that open a character record; false when the stream ends,
  // the key is unknown or the id is 0.
  static bool read_head(INPUT_STREAM& stream, uint32_t& type_key, uint32_t& id);
  // The object of a type key around record (HF_NEW); null for another key.
  static CHARACTER* create_for_key(uint32_t type_key, CHARACTER_RECORD* record);
  // Its record, army, residence, unit and other links from the ids read.
  void resolve_pointers();
  uint32_t save_id = new_save_id();
  struct SAVED_LINKS {
    uint32_t record = 0;
    uint32_t army = 0;
    uint32_t travelling_with = 0;
    uint32_t residence = 0;
    uint32_t unit = 0;
    uint32_t siege_target = 0;
    uint32_t action_army = 0;
  } saved_links;

  // The least forms of the moves the load repairs and the uprising ask for
  // (character_map_moves.cpp). join_army: travels with the army
  // (ARMY::add_character) on its general's tile. move_to_nearest_free_tile:
  // false for a dead character; otherwise the rings of radius 1 to 5 around
  // its tile, nearest first, each walked with dx from -r to r outside and dy
  // from -r to r inside over the cells on the ring; the first cell that
  // lies on the map and allows the character's type takes it (true) when
  // it holds a settlement or fort of the character's faction that can
  // admit its army's units (without an army: has room for one more
  // character), else a fleet of its faction that can carry it (any fleet
  // for an agent; none for a fleet), else, free of fleets and garrisons,
  // no character and ground it may stop on (sea for an admiral, land for
  // the others). False, the character staying, when no cell does. Sieges
  // are not kept yet, so no place counts as besieged. kill: the record is
  // no longer alive, the character leaves the map and killed := 1.
  void join_army(ARMY* joined);
  bool move_to_nearest_free_tile();
  void kill();
  uint8_t killed = 0;

  // The steps the faction runs at fixed points of the turn
  // cycle, counted in their least form: the turn start and end, the cycle
  // and post-cycle steps, the plague step (plagued: false here), the
  // campaign start, the movement points recomputed, the bodyguard upgraded
  // by the reform. is_busy: a pending
  // action (never here). expel: thrown out of a settlement with its three
  // options (counted).
  void turn_start_step() { ++turn_start_steps; }
  void turn_end_step() { ++turn_end_steps; }
  void cycle_step() { ++cycle_steps; }
  void post_cycle_step() { ++post_cycle_steps; }
  bool plague_step() { return false; }
  void start_campaign() { ++campaign_starts; }
  void update_movement_points() { ++movement_updates; }
  void upgrade_bodyguard() { ++bodyguard_upgrades; }
  bool is_busy() const { return busy != 0; }
  void expel(bool a, bool b, bool c) {
    (void)a, (void)b, (void)c;
    ++expulsions;
  }
  uint32_t turn_start_steps = 0, turn_end_steps = 0, cycle_steps = 0, post_cycle_steps = 0;
  uint32_t campaign_starts = 0, movement_updates = 0, expulsions = 0, bodyguard_upgrades = 0;
  // What the faction asks of its characters
  // The point a move_towards call aims at (-1 none) and its flag; with a
  // point set the character has an action target.
  bool has_action_target() const { return move_target_x >= 0; }
  void move_towards(int32_t x, int32_t y, int32_t flag) {
    move_target_x = x;
    move_target_y = y;
    move_flag = flag;
  }
  // Whether it may go over to another faction (tests set keeps_sides).
  bool may_change_faction() const { return keeps_sides == 0; }
  // Ends a siege of an ally's settlement; counted here.
  void end_siege_if_allied() { ++siege_end_checks; }
  int32_t move_target_x = -1;
  int32_t move_target_y = -1;
  int32_t move_flag = 0;
  uint8_t keeps_sides = 0;
  int32_t siege_end_checks = 0;
  // What the family and the removal of characters ask
  // A named character (the family tree's kind).
  bool is_named() const;
  // Hidden: not drawn (visible 0).
  bool is_hidden() const { return visible == 0; }
  // Ends its leader status: the record loses the leader flag.
  void end_leader_status();
  // Leaves the strategy map's pending moves: its current action ends.
  void leave_pending_moves() { action = CHARACTER_ACTION(); }
  // Its planned move is dropped (the least form plans none: counted).
  void clear_path() { ++path_clears; }
  int32_t path_clears = 0;
  // Its move's progress: 0 idle, 1 on its first step, above 1 beyond it.
  int32_t movement_state = 0;

  // Objects on the campaign map display.
  // map_animation: its running map animation (not owned), null none;
  // heading: the way it faces, 16-bit (65536 per turn); model_scale: its
  // map model's scale, 0 without a model.
  ANIMATION_INSTANCE* map_animation = nullptr;
  uint16_t heading = 0;
  float model_scale = 0.0f;
  // settle_visibility finishes a fade (the map object's fade_state and
  // alpha) at once: fading in ends visible at full alpha, fading out hidden
  // at 0.
  void settle_visibility() {
    if (fade_state == 1) {
      visible = 1;
      alpha = 1.0f;
    } else if (fade_state == 2) {
      visible = 0;
      alpha = 0.0f;
    }
    fade_state = 0;
  }

  // Unit group orders (character_orders.cpp), in their least form.
  // carry_out_action plans the action towards its target (adjacent: the
  // target is on a neighbouring tile) and order_move towards a tile (force,
  // strict as the mover's search takes them); both refuse (false, nothing
  // planned) while the test switch refuse_plans is set, else give the
  // action plan_steps path steps (special_step from plan_special_step) and
  // record the call. The switches hold for every character. set_action keeps a copy of the action as its
  // current action details and queues the character for movement (counted). take_over_from: the new general
  // inherits the previous one's siege and, for an admiral, its movement points; the previous one is recorded.
  // clear_path_and_marker and reset_path_progress are counted;
  // fire_first_entry_trigger sets first_entry_fired. wants_movement_slot
  // answers wants_slot (the real check draws a random number).
  bool carry_out_action(CHARACTER_ACTION_DETAILS& action, bool adjacent);
  bool order_move(CHARACTER_ACTION_DETAILS& action, Point tile, bool force, bool strict);
  void set_action(const CHARACTER_ACTION_DETAILS& action);
  void take_over_from(CHARACTER* previous);
  void clear_path_and_marker() { ++path_marker_clears; }
  void reset_path_progress(CHARACTER_ACTION_DETAILS& action) {
    action.special_step = 0;
    ++path_progress_resets;
  }
  void fire_first_entry_trigger() {
    first_entry_fired = 1;
    ++first_entry_triggers;
  }
  bool wants_movement_slot() const { return wants_slot != 0; }
  struct PLANNED_ACTION {
    std::string description;
    Point tile;     // order_move's tile; (-1, -1) for carry_out_action
    bool adjacent;  // carry_out_action's flag
    bool force, strict;
  };
  static inline uint8_t refuse_plans = 0;
  static inline int32_t plan_steps = 1;
  static inline uint8_t plan_special_step = 0;
  uint8_t wants_slot = 1;
  std::vector<PLANNED_ACTION> planned_actions;
  std::unique_ptr<CHARACTER_ACTION_DETAILS> action_details;
  int32_t movement_queued = 0;
  CHARACTER* taken_over_from = nullptr;
  int32_t path_marker_clears = 0;
  int32_t path_progress_resets = 0;
  uint8_t first_entry_fired = 0;
  int32_t first_entry_triggers = 0;

  // Defeat and battle aftermath (character_sides.cpp).
  // change_faction: the character and its record leave their faction's
  // lists for to's (titles dropped), the record taking to's index; the
  // old faction's characters_changed is set. capture: the settlement or
  // fort goes to the character's faction with the reason (4 or 8 after a
  // battle), recorded in captures. remove_lesser_character: ends any
  // siege, leaves the map, takes the death type of a lesser character's
  // removal and is killed. The aftermath's least forms: end_movement and
  // update_step (its per-update step) and restart_map_animation are
  // counted; busy is the pending-action byte is_busy reads; move_next_to
  // keeps the place it was sent beside or into; move_onto_tile puts it on
  // the tile; has_free_tile_within answers whether a free tile lies within
  // that many rings (no_free_tile set by tests makes it false).
  // is_army_commander_type: a general or a named character.
  void change_faction(FACTION* to);
  void capture(GARRISON_OBJECT* place, int32_t reason);
  void remove_lesser_character();
  void end_movement() { ++movement_ends; }
  void update_step() { ++update_steps; }
  void restart_map_animation() { ++animation_restarts; }
  void move_next_to(STRATEGY_MAP_OBJECT* place) { sent_to = place; }
  void move_onto_tile(int32_t x, int32_t y);
  bool has_free_tile_within(int32_t rings) const {
    (void)rings;
    return no_free_tile == 0;
  }
  bool is_army_commander_type() const;
  struct CAPTURE_NOTE {
    GARRISON_OBJECT* place;
    int32_t reason;
  };
  std::vector<CAPTURE_NOTE> captures;
  uint8_t busy = 0;
  uint8_t no_free_tile = 0;
  STRATEGY_MAP_OBJECT* sent_to = nullptr;
  uint32_t movement_ends = 0, update_steps = 0, animation_restarts = 0;
};

// The general the strategy map keeps for the local player's faction: a
// general with one flag of its own (cleared when made).
class MAP_GENERAL : public CHARACTER {
 public:
  using CHARACTER::CHARACTER;
  uint8_t map_flag = 0;
};
