// What other subsystems ask of settlements before they are built, in its
// least form: each class records what it is given, so the readers that make
// settlements and buildings can be tested. The real settlement code replaces
// them here, under the same names. Main thread only. A settlement is also
// a map object on its tile, with the name its label shows.
//
// settlement_apply_capture_outcome applies the outcome of a captured
// settlement (choice, three stored words, multiplier); here it only counts
// the calls and keeps the last choice.
//
// SETTLEMENT fields, in order:
//   plan, level (0 village .. 5 huge_city), fortification (the four words of
//   the campaign description), culture_faction (whose culture it shows);
//   owner and founding_faction (21 none), year_founded, triumphs,
//   population, region (-1 none), x and y (position in map units,
//   100000 per half tile), name (the region's settlement id) and
//   display_name, placed; the battle position (x, y, z, rotation, value and
//   its flag); buildings (owned, at most one per type), queued (type, level
//   of committed construction items), port (owned, null when none),
//   garrisons (owned armies); refuse_construction (tests: the construction
//   list accepts nothing); refuse_port (tests: no port can be made);
//   refreshes (refresh calls); script_building_checks
//   (check_script_buildings calls). As a GARRISON_OBJECT its faction is the
//   owner.
// BUILDING: its settlement and type, level and creator (21 none), the level
//   and creator of each plugin (255 and 21 when not given), health, and
//   for_load (made empty for the saved-game reader).
// CONSTRUCTION_ITEM: settlement, type, level, the caller's data, committed.
// SETTLEMENT_STATISTICS: the population table by settlement level (entry
//   population, upgrade population, floor, reference).
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/db/campaign/religion.h"
#include "game/util/save_id.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class ARMY;
class CHARACTER;
class FACTION;
class INPUT_STREAM;
class OUTPUT_FILE;
class MERCENARY_POOL_ENTRY;
class SCRIPT_READER;
class BUILDING;
class UNIT;
class MODEL;
struct BUILDING_TYPE;
struct DISASTER_REPORT;
class SETTLEMENT_CAPABILITIES;
struct MAP_REGION;
struct SETTLEMENT_PLAN_SET;

void settlement_apply_capture_outcome(SETTLEMENT* settlement, int32_t choice, int32_t a, int32_t b, int32_t c,
                                      float multiplier);
// Calls so far and the last choice applied (tests).
extern int32_t capture_outcomes_applied;
extern int32_t last_capture_choice;

struct SETTLEMENT_BATTLE_POSITION {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int32_t rotation = 10;  // 0..3 by quarter turns; 10 until read
  int32_t value = -1;
};

inline constexpr int32_t NO_FORTIFICATION[4] = {};

// A capability's (value, bonus) pair (SETTLEMENT_CAPABILITIES below).
struct CAPABILITY_PAIR {
  int32_t value = 0;
  int32_t bonus = 0;
};

// Settlement economy figures
// The shares of faction-wide money a settlement's statistics show: its
// population's part of the current row's diplomatic gifts and bribes,
// army upkeep, wages, diplomatic gifts received and loot.
struct SETTLEMENT_ECONOMY_SHARES {
  int32_t gifts_and_bribes = 0;
  int32_t army_upkeep = 0;
  int32_t wages = 0;
  int32_t diplomatic_gifts = 0;
  int32_t loot = 0;
};

class SETTLEMENT : public GARRISON_OBJECT {
 public:
  SETTLEMENT(const SETTLEMENT_PLAN_SET* plan_set, int32_t settlement_level, const int32_t fortification_record[4],
             int32_t culture_faction_index);
  ~SETTLEMENT() override;
  SETTLEMENT(const SETTLEMENT&) = delete;
  SETTLEMENT& operator=(const SETTLEMENT&) = delete;
  // A settlement of no plan that only shows the name (tests of the map's
  // drawing); the default one has no name.
  SETTLEMENT() : SETTLEMENT(nullptr, 0, NO_FORTIFICATION, 21) {}
  explicit SETTLEMENT(const char16_t* shown_name) : SETTLEMENT() { display_name = UNISTRING(shown_name); }

  int32_t type_id() const override { return STRATEGY_MAP_OBJECT_SETTLEMENT; }
  SETTLEMENT* as_settlement() override { return this; }
  // The name its label shows; null when it has none.
  const UNISTRING* shown_name() const { return display_name.length() > 0 ? &display_name : nullptr; }

  int32_t get_owner() const { return owner; }
  int32_t get_faction() const override { return owner; }
  // The settlement goes over to new_owner: an owner that may become a
  // horde and loses its last settlement notes who took it (its horde's
  // taken_by_faction); the old owner's list gives it up (its capital
  // chosen again when this was it), the new owner's takes it, and the
  // region follows (WORLD_MAP::set_region_owner).
  void change_owner(FACTION* new_owner);
  // Where a new character of the settlement stands: its own tile while it
  // has room for one more character, else the first free land tile around
  // it (find_free_tile_near, radius 1); false when neither.
  bool find_placement(int32_t& out_x, int32_t& out_y) const;
  // The weapon and armour levels its training gives a new unit (0..7;
  // tests set them).
  uint32_t weapon_training_level = 0;
  uint32_t armour_training_level = 0;
  // Taken by captor: the owner changes; a horde captor settles
  // (FACTION::settle) and, with horde units left, part of the horde
  // disbands (HORDE::disband_on_settlement_capture).
  void capture(FACTION* captor);
  bool has_garrison_army() const override { return !garrisons.empty(); }
  // Joins the region (its index) at the tile: position (2 x tile + 1) x
  // 100000 map units per coordinate.
  void set_region(const MAP_REGION* region_record, int32_t tile_x_at, int32_t tile_y_at);
  // Brings what depends on its buildings and owner up to date (counted here).
  void refresh() { ++refreshes; }
  int32_t get_level() const { return level; }
  // The culture index of the culture faction (7 none).
  int32_t get_culture() const;
  int32_t get_region() const { return region; }
  void set_region_index(int32_t index) { region = index; }
  // SETTLEMENT_MECHANICS_STATS::recompute (counted here).
  void recompute_statistics(int32_t mode) {
    (void)mode;
    ++statistics_recomputes;
  }
  // A disaster hits it: the report lists it (no losses in the least form).
  void disaster_damage(DISASTER_REPORT& report);
  void religion_record(BELIEF_PAIR& out) const { out = religion; }
  int32_t get_population() const { return population; }
  bool is_village() const { return level == 0; }
  bool has_temple() const;
  // The type is held or queued.
  bool has_type(int32_t type) const;
  // SETTLEMENT_BUILDINGS::has_building_level: the type held at the level or above.
  bool has_building_level(int32_t type, int32_t building_level) const;
  uint32_t building_count() const { return static_cast<uint32_t>(buildings.size()); }
  // SETTLEMENT_BUILDINGS::get_at.
  BUILDING* get_at(uint32_t index) const { return index < buildings.size() ? buildings[index] : nullptr; }
  // Takes the building; false (not taken) when the type is already held.
  bool add_building(BUILDING* building);
  void remove_building(const BUILDING* building);
  // Port of the level (1..3): the culture's port when the region has a site
  // for one (create_port of the culture database), else false (also while
  // refuse_port is set).
  bool create_port(int32_t port_level);
  // The construction list's acceptance of an item.
  bool accept_construction() const { return !refuse_construction; }
  // Takes the army (owned); the first one taken is its garrison army.
  void add_garrison(ARMY* army) {
    garrisons.push_back(army);
    if (garrison_army == nullptr) garrison_army = army;
  }
  // The buildings' check a description asks for ("-check_script_buildings");
  // the least form counts the checks.
  void check_script_buildings(SCRIPT_READER& reader) {
    (void)reader;
    ++script_building_checks;
  }

  const SETTLEMENT_PLAN_SET* plan;
  int32_t level;
  int32_t fortification[4];
  int32_t culture_faction;
  int32_t owner = 21;
  int32_t founding_faction = 21;
  int32_t year_founded = 0;
  int32_t triumphs = 0;
  int32_t population = 0;
  int32_t region = -1;
  int32_t x = 0, y = 0;
  HASHED_STRING name;
  UNISTRING display_name;
  bool placed = false;
  SETTLEMENT_BATTLE_POSITION battle_position;
  bool has_battle_position = false;
  std::vector<BUILDING*> buildings;
  struct QUEUED {
    int32_t type, level;
  };
  std::vector<QUEUED> queued;
  PORT* port = nullptr;
  int32_t statistics_recomputes = 0;
  BELIEF_PAIR religion;
  std::vector<ARMY*> garrisons;
  bool refuse_construction = false;
  bool refuse_port = false;
  int32_t refreshes = 0;

  // What the faction's lists and queries read
  int32_t settlement_value = 0;        // counted into the owner's region_value_total
  uint8_t is_capital = 0;              // 1 while it is its faction's capital
  int32_t siege_count = 0;             // armies besieging it
  int32_t script_building_checks = 0;  // check_script_buildings calls

  // Saved records (settlement_save.cpp).
  // The settlement's record ("SETTLEMENT"): everything above that play
  // reads, its buildings, queue and garrison armies; links as save ids (the
  // port comes back through the port list's record).
  bool write(OUTPUT_FILE& file) const;
  // Fills a settlement made empty for the read; false on a short or damaged
  // record. Links stay ids until resolve_pointers.
  bool read(INPUT_STREAM& stream);
  // The saved governor and garrison army ids become objects (unknown ids:
  // null); the garrison armies resolve their links.
  void resolve_pointers();
  uint32_t save_id = new_save_id();
  CHARACTER* governor = nullptr;  // the governing character (not owned), null none
  uint32_t saved_governor_id = 0;  // governor's save id between read and resolve
  uint32_t saved_garrison_army_id = 0;  // garrison_army's save id between read and resolve
  uint8_t saved_displayed = 0;     // read: registered with the map's display when saved

  // Load repairs and the uprising: the governor dropped; a unit taken out of the
  // four queues (recorded in queue_removals, the interface's open scrolls
  // refreshed: scroll_refreshes); the size value the army fill reads (the
  // level until the settlement's statistics are kept); set_garrison also
  // makes the settlement the army's.
  void drop_governor() { governor = nullptr; }
  void remove_from_queues(UNIT* unit);
  // A test may set size_answer (>= 0) for the size value to answer (the sea
  // trade's settlement sizes).
  float size_value() const { return size_answer >= 0.0f ? size_answer : static_cast<float>(level); }
  float size_answer = -1.0f;
  void set_garrison(ARMY* army) override;
  std::vector<const UNIT*> queue_removals;
  int32_t scroll_refreshes = 0;

  // Economy figures of the statistics
  // The statistics' figures the faction's books sum, as set numbers (tests
  // set them): the four income figures, two further income words, the
  // entertainment expense word and two further expense words. The
  // population figure weights the faction's shares. refresh_economy_shares
  // copies the wages and upkeep shares to the shown figures and counts.
  int32_t population_figure() const { return population; }
  void refresh_economy_shares() {
    shown_wages = economy_shares.wages;
    shown_upkeep = economy_shares.army_upkeep;
    ++share_refreshes;
  }
  int32_t income_figures[4] = {};
  int32_t further_income[2] = {};
  int32_t entertainment_expense = 0;
  int32_t further_expenses[2] = {};
  SETTLEMENT_ECONOMY_SHARES economy_shares;
  int32_t shown_wages = 0;
  int32_t shown_upkeep = 0;
  int32_t share_refreshes = 0;
  int32_t tax_level = 1;  // 0 low, 1 normal, 2 high, 3 extortionate
  // The settlement's steps of its faction's turn cycle,
  // counted (turn_start_step and late_turn_end_step are the garrison
  // object's): the turn end, the cycle and cycle-end steps, the campaign
  // start, the statistics finalised at the turn end, the derived values.
  // Faction-wide capabilities: add_faction_wide_effects adds nothing of its
  // own yet; merge_faction_capabilities keeps the faction's record it was
  // given (tests read it). Automation: automation_level 5 means none set;
  // own_automation_setting marks a level the player chose; the default from
  // the neighbourhood is default_automation_answer (1 unless a test sets it).
  void turn_end_step() { ++turn_end_steps; }
  void cycle_step() { ++cycle_steps; }
  void cycle_end_step() { ++cycle_end_steps; }
  void start_campaign() { ++campaign_starts; }
  void finalise_statistics() { ++statistics_finalised; }
  void recompute_derived_values() { ++derived_recomputes; }
  void add_faction_wide_effects(SETTLEMENT_CAPABILITIES& capabilities) const { (void)capabilities; }
  void merge_faction_capabilities(const SETTLEMENT_CAPABILITIES& capabilities) {
    faction_capabilities = &capabilities;
  }
  int32_t default_automation_level() const { return default_automation_answer; }
  // Only for a settlement of a player-controlled faction (player_faction).
  void set_automation_level(int32_t value, bool player_faction) {
    if (player_faction) automation_level = value;
  }
  uint32_t turn_end_steps = 0, cycle_steps = 0, cycle_end_steps = 0, campaign_starts = 0;
  uint32_t statistics_finalised = 0, derived_recomputes = 0;
  const SETTLEMENT_CAPABILITIES* faction_capabilities = nullptr;
  int32_t automation_level = 5;
  bool own_automation_setting = false;
  int32_t default_automation_answer = 1;

  // Senate services and unit gifts.
  // loyalty: the loyalty value; get_loyalty_level: 50 up to 50
  // (revolting), 70 up to 70 (rioting), 80, 100, else 120.
  // agents_now / agents_possible: bit n set when an agent of character
  // type n is among the current recruitment options / among the options
  // rebuilt from its capabilities. recruitment: its recruitment entries,
  // which get_capabilities appends to a capabilities record.
  // exit_x, exit_y: the free tile next to it for a new army (-1 none).
  // get_ai_policy: the automation level (5 without an AI record).
  int32_t loyalty = 100;
  uint32_t agents_now = 0;
  uint32_t agents_possible = 0;
  struct RECRUITMENT_ENTRY {
    int32_t unit_type;
    CAPABILITY_PAIR pair;
  };
  std::vector<RECRUITMENT_ENTRY> recruitment;
  int32_t exit_x = -1, exit_y = -1;
  int32_t get_loyalty_level() const;
  bool can_train_agent(int32_t character_type) const { return agent_bit(agents_now, character_type); }
  bool could_train_agent(int32_t character_type) const { return agent_bit(agents_possible, character_type); }
  void get_capabilities(SETTLEMENT_CAPABILITIES& out) const;
  bool find_exit_tile(int32_t& out_x, int32_t& out_y) const;
  int32_t get_ai_policy() const { return automation_level; }

  // Objects on the campaign map display.
  // The campaign model and walls model (not owned, null none), each drawn
  // per level of detail when lod is set; marker: the marker model is drawn
  // over it; fortification_level: -1 without walls; recorded_faction: the
  // faction slot whose second flag model it flies, 21: the first flag model
  // of its culture faction.
  const MODEL* campaign_model = nullptr;
  const MODEL* walls_model = nullptr;
  uint8_t lod = 0;
  uint8_t marker = 0;
  int32_t fortification_level = -1;
  int32_t recorded_faction = 21;
  int32_t get_fortification_level() const { return fortification_level; }

  // Defeat.
  // revolt: the settlement leaves its owner, to target when it is not 21,
  // else by mode (1 the slave faction, 2 the owner's shadow relation, 3 its
  // "spawns_on_revolt" faction), with a flag and a reason (6 its owner's
  // defeat). Revolts are not built yet: each is recorded and the
  // settlement stays with its owner.
  struct REVOLT_NOTE {
    int32_t mode, flag, reason, target;
  };
  void revolt(int32_t mode, int32_t flag, int32_t reason, int32_t target) {
    revolts.push_back({mode, flag, reason, target});
  }
  std::vector<REVOLT_NOTE> revolts;

 private:
  static bool agent_bit(uint32_t bits, int32_t type) {
    return type >= 0 && type < 32 && (bits >> type & 1u) != 0;
  }
};

// A recruitment list of a settlement: unit types (or mercenary entries)
// with a level or experience and a weight. clear empties it, add_unit_entry
// appends, finish closes it (counted). It also carries the (value, bonus)
// pair of every capability kind: add_effect adds to the pair of its kind,
// capability_pair and capability_value read it ((0, 0) for a kind never
// added); clear empties them too.
class SETTLEMENT_CAPABILITIES {
 public:
  struct ENTRY {
    int32_t unit_type;                    // UNIT_DB index
    int32_t level;                        // experience level of the units
    int32_t weight;                       // choice weight
    const MERCENARY_POOL_ENTRY* mercenary;  // the pool entry, null for the settlement's own
  };
  void clear() {
    entries.clear();
    effects.clear();
    recruitment.clear();
    finished = 0;
  }
  void add_effect(int32_t kind, int32_t value, int32_t bonus);
  void add_unit_entry(int32_t unit_type, int32_t level, int32_t weight, const MERCENARY_POOL_ENTRY* mercenary) {
    entries.push_back({unit_type, level, weight, mercenary});
  }
  void finish() { ++finished; }

  std::vector<ENTRY> entries;
  int32_t finished = 0;
  struct EFFECT {
    int32_t kind;
    CAPABILITY_PAIR pair;
  };
  std::vector<EFFECT> effects;  // one per kind added, in order of first addition

  // Senate unit gifts: the recruitment entries settlements append (a unit
  // type and its capability pair; a negative value bars the type).
  std::vector<SETTLEMENT::RECRUITMENT_ENTRY> recruitment;
};

void capability_pair(const SETTLEMENT_CAPABILITIES& capabilities, CAPABILITY_PAIR& out, int32_t index);
int32_t capability_value(const SETTLEMENT_CAPABILITIES& capabilities, int32_t index);

// Registers "SETTLEMENT_MANAGER" 1, "SETTLEMENT" 10, "BUILDING" 1 and
// "BUILDING_CONSTRUCTION_ITEM" 2.
class VERSION_REGISTRY;
void settlement_register_versions(VERSION_REGISTRY& registry);

class BUILDING {
 public:
  // A new building of the type for the settlement (level 0, health 100), or
  // with for_load_flag an empty one the saved-game reader fills.
  BUILDING(SETTLEMENT* owner_settlement, const BUILDING_TYPE* building_type, bool for_load_flag = false);
  // Leaves its settlement's list.
  ~BUILDING();
  BUILDING(const BUILDING&) = delete;
  BUILDING& operator=(const BUILDING&) = delete;

  void set_level(int32_t building_level, int32_t creator_faction) {
    level = building_level;
    creator = creator_faction;
  }
  void set_plugin_level(int32_t plugin, int32_t plugin_level, int32_t plugin_creator) {
    plugin_levels[plugin] = plugin_level;
    plugin_creators[plugin] = plugin_creator;
  }
  bool is_core() const;

  SETTLEMENT* settlement;
  const BUILDING_TYPE* type;
  int32_t level = 0;
  int32_t creator = 21;
  int32_t plugin_levels[9] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  int32_t plugin_creators[9] = {21, 21, 21, 21, 21, 21, 21, 21, 21};
  int32_t health = 100;
  bool for_load;

  // Saved record ("BUILDING", settlement_save.cpp): type by name, levels,
  // creators and health.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  uint32_t save_id = new_save_id();
};

class CONSTRUCTION_ITEM {
 public:
  CONSTRUCTION_ITEM(SETTLEMENT* owner_settlement, const BUILDING_TYPE* building_type, int32_t building_level,
                    int32_t caller_data)
      : settlement(owner_settlement), type(building_type), level(building_level), data(caller_data) {}
  // Queues the item in its settlement.
  void commit();

  SETTLEMENT* settlement;
  const BUILDING_TYPE* type;
  int32_t level;
  int32_t data;
  bool committed = false;
};

struct SETTLEMENT_POPULATION_LEVEL {
  int32_t entry, upgrade, floor, reference;
};

struct SETTLEMENT_STATISTICS {
  static const SETTLEMENT_POPULATION_LEVEL population_levels[6];
  // The entry population of the level (the fewest people it starts with).
  static int32_t minimum_population(int32_t level);
  // The upgrade population of the level (at which it rises).
  static int32_t maximum_population(int32_t level);
};
