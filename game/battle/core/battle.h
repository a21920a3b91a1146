// BATTLE: the battle as a game object, as far as the shell's determinism
// checks, check log and game ticks read it.
//
// Least form until the battle subsystems are built: a small deterministic
// battle (alliances of armies of units of soldiers walking to their targets,
// tiring, shooting and dying) with the checksum and dump operations of every
// battle part the checkers fold: the battle itself, its units and soldiers,
// the battlefield grid, the battle map, the battle buildings, the projectiles
// and the dead soldiers. Each part keeps the name its subsystem will give it,
// so replacing it is a matter of moving it to its own folder.
//
// BATTLE fields, in order:
//   running        set while a battle runs (BATTLE::is_running)
//   phase          1 setup, 2 delay, 3-4 deployment, 5-6 conflict (6 end
//                  pending), 7-8 end, 9 finished
//   paused         pause byte
//   time_scale     the game speed during a battle (1.0 normal)
//   tick_count     battle ticks run
//   mode           mode value (4 stops campaign pause and speed)
//   setup_kind     set-up kind (1 keeps the weather's own random stream)
//   night          the battle's lighting reports night (is_night)
//   armies         storage of the battle's armies (at most 8)
//   army_count     armies in use
//   alliances      at most 4 alliances, each listing its armies
//   alliance_count alliances in use
//   grid, map, buildings, projectiles, dead_soldiers: the other battle-block
//                  parts the checkers read (reached through their accessors)
//   type           battle type 0..3 (1 and 3 fought on a campaign map folder,
//                  2 custom; the battlefield handler branches on it)
//   second_kind    the battle's second kind code (3 and 4 widen the extent)
//   tile_x, tile_y the battle's tile on the campaign map
//   map_folder     the map folder a type-3 battle names (plain name)
//   started        set once the simulation has started
//   prepared       the battle map is prepared (extent kept at open)
//   extent         the playable extent (two equal floats, m) and two more
//                  floats cleared with it
//   battle_flag    the flag the battlefield hands over at acquire
//   display_acquired, frames  display objects acquired; frame passes
//   resets         reset calls
//   setup_record   what the battle set-up (a battle description's set-up
//                  section, the battle world) handed to the battle, in one
//                  BATTLE_SETUP_RECORD (below); setup starts it afresh
//
// The set-up record, in order:
//   set_up             1 once setup ran
//   tile_x, tile_y     the battle position (tile)
//   script_kind        1 battle description, 3 prologue battle, 2 battle world
//   battle_kind        2 field battle, 3 settlement or siege battle
//   night              is_night as set up
//   settlement, siege  the settlement fought over (not owned), the siege flag
//   has_fort, fort     a fort set-up (BATTLE_FORT_SETUP) was given, and it
//   playable_area      origin (x, z), width, height; set when given
//   home_faction       faction index, 21 none
//   alliances          in creation order: factions, flags (can_delay,
//                      can_deploy, can_view, the value), defending, local,
//                      army entries (army, reinforcement flag), objectives
//   armies             armies added as main armies, in order (not owned)
//   reinforcements     (army, its main army or null, arrival time)
//   reform_points      (army, x, z)
//   deployment_areas   (army, points x z), in order
//   deployed_units     (army, unit index, x, z, angle in 65536ths of a
//                      turn, FORMATION_TYPE, width, -1.0 the formation's own,
//                      the area it was deployed in)
//   engines            (army, unit index, engine 0 ram, 1 ladder, 2 tower)
//   decided_at_time_limit  the battle is won at its time limit
//   settlement_location    the battle location of the settlement fought
//                          over, made when an objective first asks (owned)
//
// check_end ends a running battle in phase 9 and asks the handler to halt
// (next mode 0) when an alliance has no living soldier; the handler is
// reached through the halt hook the battle handler installs.
//
// Each tick (update) every unit moves its soldiers one step (50 cm) towards
// its target, drawing from the campaign random generator; every 10th tick
// each such unit with an enemy unit within 30 m shoots one projectile; a
// projectile lands after 5 ticks and kills the first living soldier of its
// target unit. All state is integer, so two runs with the same commands are
// identical.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/core/battle_objectives_stand_in.h"

#include "game/battle/fortification/building_battle_manager.h"
#include "game/battle/map/battle_map.h"
#include "game/battle/projectile/projectile_manager.h"
#include "game/battle/unit/unit.h"
#include "game/util/faction_set.h"
#include "game/util/memory/tracked_object.h"
#include "game/util/save_id.h"
#include "game/util/sync_check.h"
#include "zi_dudi/core/unistring.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class FACTION;
class SETTLEMENT;

// Soldiers the small battle places in each unit at most.
constexpr uint32_t UNIT_MAX_SOLDIERS = 16;
constexpr uint32_t ARMY_MAX_UNITS = 20;
constexpr uint32_t BATTLE_MAX_ARMIES = 8;
constexpr uint32_t BATTLE_MAX_ALLIANCES = 4;
constexpr uint32_t DEAD_SOLDIER_MAX = 256;

// ARMY: up to 20 units, each owned by the army (tracked allocation). On the
// campaign map an army has a general (the character leading it), characters
// travelling with it, and, for a fleet, the land armies it carries.
//
// Campaign fields, in order:
//   region_index     campaign map region, -1 none
//   faction          owning faction, null none
//   general          leading character, null none
//   settlement       the settlement it garrisons, null none
//   is_fleet         1 at sea (an admiral's navy)
//   travellers       characters travelling with it, not its general (not owned)
//   carried          land armies a fleet has aboard (not owned)
//   carrier          the fleet that carries this army, null none
//   siege_equipment  per engine type (ram 0, ladder 1, tower 2, sap_point 3)
//                    two 8-bit counters
//   rebel_type       rebel type of a slave army, null none
//   rebel_value      its sub-faction (or the region's rebel faction), 21 none
//   general_unit     the unit carrying the general, null none
//   battle_slot      sequence number of its block in a battle set-up, -1 none
//   battle_difficulty  the difficulty it fights that battle at
//   can_withdraw     1 unless the set-up forbids it to withdraw
//   supporting_armies  armies a set-up says support it
//   ai_values        two sets of four AI bytes a battle set-up gives it
//   save_id          the id a save links it by (game/util/save_id.h)
//   saved_links      the link ids its record read, kept until resolve_pointers
//
// Saved record (key "ARMY", inside its faction's record), little-endian:
// check word, save id, the links (faction, general, settlement, carrier,
// general's unit) as save ids, region, fleet, pause and disbanded bytes,
// the siege counters, the rebel origin (type name, value), the travellers'
// and carried armies' ids (counts at most 64 each), then the unit count (at
// most 20) and per unit the unit envelope (UNIT_DB::write_unit) followed by
// the unit's own saved record (UNIT::write), then a closing check word. A
// unit whose type the unit table no longer holds is dropped with a log
// line; counts past their limits or past the bytes left fail the read.
class CHARACTER;
class CHARACTER_ACTION_DETAILS;
class FORT;
class GARRISON_OBJECT;
class STRATEGY_MAP_OBJECT;
class SETTLEMENT_CAPABILITIES;
struct MAP_REGION;
struct REBEL_FACTION_TYPE;

constexpr int32_t ARMY_ENGINE_TYPES = 4;

class FORT;

// Tracked: the battle's sides and an opponent's link turn null when it goes.
class ARMY : public TRACKED_OBJECT {
 public:
  ARMY() = default;
  // An army led by leader (null none), a fleet when fleet is set; it takes
  // the leader's faction. The leader's own army link is not changed
  // (CHARACTER::set_army does that).
  ARMY(CHARACTER* leader, bool fleet);
  ARMY(const ARMY&) = delete;
  ARMY& operator=(const ARMY&) = delete;
  // Frees its units.
  ~ARMY() override;

  uint32_t checksum(uint32_t mask, SOLDIER_CHECKER* checker) const;
  // Writes its units' sums; adds their soldiers into checker.
  void dump(OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& checker) const;
  UNIT* get_unit(uint32_t index) { return index < unit_count ? units[index] : nullptr; }
  const UNIT* get_unit(uint32_t index) const { return index < unit_count ? units[index] : nullptr; }

  // Campaign side of the army.
  FACTION* get_faction() const { return faction; }
  void set_faction(FACTION* owner) { faction = owner; }
  int32_t get_faction_id() const;
  CHARACTER* get_general() const { return general; }
  // The region record of region_index on the world map; null none.
  MAP_REGION* get_region_record() const;
  // Its strength: the soldiers of its units.
  int32_t get_strength() const;
  // Room for n more units within 20.
  bool has_room_for(uint32_t n) const { return unit_count + n <= ARMY_MAX_UNITS; }
  // Takes unit (made with HF_NEW, any kind) at the end of the army
  // (position 0: the end); false, unit kept by the caller, when the army is
  // full.
  bool add_unit(UNIT* unit, int32_t position);
  // A character travelling with the army (not its general); it records the
  // army as the one it travels with. Added once.
  void add_character(CHARACTER* character);
  // The character leaves the travellers (nothing when it is not one).
  void remove_character(CHARACTER* character);
  // A fleet takes army aboard (added once); the army records its carrier.
  void carry_army(ARMY* army);
  // The first unit of a general's unit type (ability "general_unit" or
  // "general_unit_upgrade"); null when none.
  UNIT* find_general_unit() const;
  // unit (one of this army's) carries a character: it becomes the general's
  // unit and the character the general. Other units are ignored.
  void update_general_unit(UNIT* unit);
  // The origin of a slave army: rebel type (null none) and value.
  void set_rebel_origin(const REBEL_FACTION_TYPE* type, int32_t value) {
    rebel_type = type;
    rebel_value = value;
  }
  // Both counters of engine (0..3) := count; other engines are ignored.
  void set_siege_equipment(int32_t engine, uint8_t count);
  // The settlement it garrisons (null none) and its region.
  void set_location_info(SETTLEMENT* place, int32_t region) {
    settlement = place;
    region_index = region;
  }
  // Battle set-up of the army.
  void set_battle_slot(int32_t sequence, int32_t difficulty) {
    battle_slot = sequence;
    battle_difficulty = difficulty;
  }
  void set_can_withdraw(bool can) { can_withdraw = can ? 1 : 0; }
  void set_supporting_armies(int32_t count) { supporting_armies = count; }
  // Ends the army: its units go, it is marked disbanded; the four
  // arguments (the load repairs give 1, 1, 3 and 1 or 0) are kept in
  // disband_arguments.
  void disband(int32_t a, int32_t b, int32_t c, int32_t d);
  // Frees its units and returns every field to its value at construction.
  void reset();
  // Battle world: where the set-up places the army on the battlefield (x, z
  // in m, heading as the set-up gives it), and the army a battle script sets
  // against it (not owned, null none).
  void set_battle_position(float x, float z, float heading) {
    battle_x = x;
    battle_z = z;
    battle_heading = heading;
  }
  float battle_x = 0.0f;
  float battle_z = 0.0f;
  float battle_heading = 0.0f;
  ARMY* battle_enemy = nullptr;

  // The army's steps of the faction's turn cycle, counted.
  void turn_end_step() { ++turn_end_steps; }
  void cycle_step() { ++cycle_steps; }
  void start_campaign() { ++campaign_starts; }
  uint32_t turn_end_steps = 0, cycle_steps = 0, campaign_starts = 0;

  UNIT* units[ARMY_MAX_UNITS] = {};  // owned; the first unit_count in use
  uint32_t unit_count = 0;
  int32_t region_index = -1;         // campaign map region, -1 none
  FACTION* faction = nullptr;        // owning faction, null none
  CHARACTER* general = nullptr;      // leading character, null none
  SETTLEMENT* settlement = nullptr;  // the settlement it garrisons, null none
  uint8_t is_fleet = 0;              // 1 at sea
  uint8_t paused = 0;                // the army's copy of the battle's pause byte
  uint8_t disbanded = 0;             // 1 once disbanded
  std::vector<CHARACTER*> travellers;  // travelling characters (not owned)
  std::vector<ARMY*> carried;          // armies aboard a fleet (not owned)
  ARMY* carrier = nullptr;             // the fleet carrying it, null none
  uint8_t siege_equipment[ARMY_ENGINE_TYPES][2] = {};
  const REBEL_FACTION_TYPE* rebel_type = nullptr;  // slave armies' rebel type
  int32_t rebel_value = 21;                        // sub-faction or region value
  UNIT* general_unit = nullptr;                    // the general's unit, null none
  // Battle set-up of the army.
  int32_t battle_slot = -1;
  int32_t battle_difficulty = 0;
  uint8_t can_withdraw = 1;
  int32_t supporting_armies = 0;
  uint8_t ai_values[2][4] = {};

  // Saved record (see above). read fills a fresh army, registers it and its
  // units with SAVE_POINTER_MAP and keeps their links for resolve_pointers.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // Its links and its units' from the ids read (unknown: null).
  void resolve_pointers();
  uint32_t save_id = new_save_id();
  struct SAVED_LINKS {
    uint32_t faction = 0;
    uint32_t general = 0;
    uint32_t settlement = 0;
    uint32_t carrier = 0;
    uint32_t general_unit = 0;
    std::vector<uint32_t> travellers;
    std::vector<uint32_t> carried;
  } saved_links;

  // Load repairs and the uprising (army_campaign.cpp):
  //   is_on_map       its general stands on a map tile, or the fleet that
  //                   carries it is on the map
  //   count_agents, get_agent  the travellers that are agents (spy,
  //                   assassin, diplomat), in order; get_agent null past them
  //   remove_unit     takes the unit out of the army (not destroyed); false
  //                   when it is not one of the army's
  //   create_unit     the character's own unit (UNIT_DB::create_general_unit)
  //                   added at the end and made the general's unit; null, the
  //                   army unchanged, without a type or room
  //   fill_from_recruitment_list  the fill from a recruitment list, recorded
  //                   with its arguments in fills
  bool is_on_map() const;
  int32_t count_agents() const;
  CHARACTER* get_agent(int32_t index) const;
  bool remove_unit(UNIT* unit);
  UNIT* create_unit(CHARACTER* character);

  // Upkeep, losses and disbanding
  //   upkeep          the units' upkeep costs scaled by the faction's
  //                   upkeep_percent (truncated); a horde faction pays none
  //                   for its horde units
  //   get_position    its general's tile; without a general its holder's
  //                   (settlement or fort), else its carrier's; (-1, -1)
  //   disband_unit    the unit destroyed; the army is disbanded (0, 0, 0, 0)
  //                   when it was its last
  //   apply_percentage_losses  every unit loses that percentage of its men
  //                   (truncated), keeping at least one
  //   no_horde_fill   1: not filled when a horde forms
  int32_t upkeep() const;
  void get_position(int32_t& x, int32_t& y) const;
  void disband_unit(UNIT* unit);
  void apply_percentage_losses(int32_t percentage);
  uint8_t no_horde_fill = 0;
  struct FILL_NOTE {
    std::vector<int32_t> unit_types;  // the list's entries, in order
    std::vector<int32_t> levels;      // their levels (experience)
    int32_t a;
    float b;
    int32_t c, d;
  };
  void fill_from_recruitment_list(const SETTLEMENT_CAPABILITIES& list, int32_t a, float b, int32_t c, int32_t d);
  int32_t disband_arguments[4] = {0, 0, 0, 0};

  // What the removal of a character asks of its army
  // in_engagement: 1 while it takes part in the engagement being resolved;
  // marked_for_removal: 1 once the battle aftermath is to remove it.
  // choose_general: the first named character or general among its
  // travellers leads it (nothing when none).
  uint8_t in_engagement = 0;
  uint8_t marked_for_removal = 0;
  void choose_general();
  std::vector<FILL_NOTE> fills;

  // Unit group orders (army_orders.cpp).
  //   fort            the fort it garrisons (FORT::set_garrison), null none;
  //                   with settlement its holder (get_holder)
  //   take_leader_from_units  the best commander of the units (faction
  //                   leader first, else the highest battle command, the
  //                   first of equals) becomes its general when it has none,
  //                   every other commander travels with it (each leaving
  //                   the army it led or travelled with); still without a
  //                   general, a new one is made on the tile and answered
  //                   (null otherwise)
  //   create_leader   a new general (an admiral for a fleet) of its faction
  //                   on the tile, leading it; null when the character
  //                   database has no such type for the faction
  //   attack_target   the attack on a character, settlement, fort or port
  //                   with the prepared action (null none), recorded; false,
  //                   nothing recorded, while the test switch refuse_attacks
  //                   is set (for every army)
  //   find_commander_not_worse_than  the index of another unit whose
  //                   commander is the faction leader or commands at least
  //                   as well as the unit's; -1 when the unit's commander is
  //                   the faction leader, it has none, or no unit qualifies
  //   sort_ships      a fleet's ships re-sorted (counted)
  //   leave_campaign  an army emptied by its units' moves is disbanded and
  //                   leaves its faction (deleted): its general, travellers,
  //                   carrier and carried armies let go of it first
  GARRISON_OBJECT* get_holder() const;
  CHARACTER* take_leader_from_units(const std::vector<UNIT*>& group, int32_t tile_x, int32_t tile_y);
  CHARACTER* create_leader(int32_t tile_x, int32_t tile_y);
  bool attack_target(STRATEGY_MAP_OBJECT* target, const CHARACTER_ACTION_DETAILS* action);
  int32_t find_commander_not_worse_than(const UNIT* unit) const;
  void sort_ships() { ++ship_sorts; }
  void leave_campaign();
  struct ATTACK_NOTE {
    STRATEGY_MAP_OBJECT* target;
    std::string action;  // the action's description, empty none
  };
  FORT* fort = nullptr;
  static inline uint8_t refuse_attacks = 0;
  std::vector<ATTACK_NOTE> attacks;
  int32_t ship_sorts = 0;

  // Battle aftermath.
  // in_engagement above is the fought flag. withdrawing: it has to
  // withdraw after the battle. engagement_step: 0 none, 1 joined, 2
  // withdrawal being settled, 3 settled. opponent: the army it fought
  // (tracked). capture_marker: a character of the beaten side is to be
  // captured. fort (above) and settlement are its two residence
  // links. readiness: 0..150. aftermath_marker: the aftermath
  // code of its side (2: the army is beaten back). The results a battle
  // leaves are set numbers until the battle results are kept (tests set
  // them): result_code (0 lost, 1 drawn, 2 won), aftermath_code (0..4),
  // survives (survives_battle), withdraw_answer (0 could not withdraw, 1
  // withdrew, 2 withdrew with the lost-battle notice). withdraw and
  // recover_after_battle are counted (as is the lost-battle notice raised
  // for it); set_info_level records (faction,
  // level). check_viable: an army without units is disbanded (its general
  // and travellers let go of it) and leaves its faction, which deletes it:
  // false; true otherwise. clear_engagement: the fields of the engagement
  // back to none.
  uint8_t withdrawing = 0;
  int32_t engagement_step = 0;
  TRACKED_POINTER<ARMY> opponent;
  uint8_t capture_marker = 0;
  int32_t readiness = 100;
  int32_t aftermath_marker = 0;
  int32_t result_code = 1;
  int32_t aftermath_code = 0;
  uint8_t survives = 1;
  int32_t withdraw_answer = 1;
  uint32_t withdrawals = 0;
  uint32_t recoveries = 0;
  struct INFO_LEVEL_NOTE {
    int32_t faction, level;
  };
  std::vector<INFO_LEVEL_NOTE> info_levels;
  bool has_residence() const { return settlement != nullptr || fort != nullptr; }
  int32_t battle_result() const { return result_code; }
  int32_t aftermath_kind() const { return aftermath_code; }
  bool survives_battle() const { return survives != 0; }
  int32_t withdraw() {
    ++withdrawals;
    return withdraw_answer;
  }
  void recover_after_battle() { ++recoveries; }
  // The lost-battle notice raised for this army's side (counted).
  void raise_lost_battle_notice() { ++lost_battle_notices; }
  uint32_t lost_battle_notices = 0;
  void set_info_level(int32_t faction_index, int32_t level) { info_levels.push_back({faction_index, level}); }
  void clear_engagement();
  bool check_viable(FACTION& owner);

 private:
  void free_units();
};

struct BATTLE_ALLIANCE {
  ARMY* armies[BATTLE_MAX_ARMIES] = {};  // the alliance's armies
  uint32_t army_count = 0;
};

// The battle set-up record's parts (see BATTLE's comment).
struct BATTLE_FORT_SETUP {
  int32_t reserved = 0;
  ARMY* owning_army = nullptr;
  FACTION* owning_faction = nullptr;
  int32_t faction_index = 21;
  int32_t creator_index = 21;
  int32_t values[4] = {-1, 2, 2, 0};
};

struct BATTLE_ALLIANCE_FLAGS {
  uint8_t can_delay = 0;
  uint8_t can_deploy = 0;
  uint8_t can_view = 0;
  int32_t value = 3;
};

struct BATTLE_ARMY_ENTRY {
  ARMY* army = nullptr;
  uint8_t reinforcement = 0;
};

struct BATTLE_SETUP_ALLIANCE {
  FACTION_SET factions;
  BATTLE_ALLIANCE_FLAGS flags;
  uint8_t defending = 0;
  uint8_t local = 0;
  std::vector<BATTLE_ARMY_ENTRY> entries;
  std::vector<BATTLE_OBJECTIVE> objectives;
};

struct BATTLE_PLAYABLE_AREA {
  uint8_t set = 0;
  float x = 0.0f;
  float z = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

struct BATTLE_REINFORCEMENT {
  ARMY* army = nullptr;
  ARMY* main_army = nullptr;
  float time = 0.0f;
};

struct BATTLE_REFORM_POINT {
  ARMY* army = nullptr;
  float x = 0.0f;
  float z = 0.0f;
};

struct BATTLE_DEPLOYMENT_POINT {
  float x = 0.0f;
  float z = 0.0f;
};

struct BATTLE_DEPLOYMENT_AREA {
  ARMY* army = nullptr;
  std::vector<BATTLE_DEPLOYMENT_POINT> points;
};

struct BATTLE_DEPLOYED_UNIT {
  ARMY* army = nullptr;
  int32_t unit_index = 0;
  float x = 0.0f;
  float z = 0.0f;
  uint16_t angle = 0;
  int32_t formation = 11;
  float width = -1.0f;
  int32_t area = -1;  // index in deployment_areas, -1 none
};

struct BATTLE_ATTACHED_ENGINE {
  ARMY* army = nullptr;
  int32_t unit_index = 0;
  int32_t engine = 0;
};

struct BATTLE_SETUP_RECORD {
  uint8_t set_up = 0;
  int32_t tile_x = 0;
  int32_t tile_y = 0;
  int32_t script_kind = 0;
  int32_t battle_kind = 0;
  uint8_t night = 0;
  SETTLEMENT* settlement = nullptr;
  uint8_t siege = 0;
  uint8_t has_fort = 0;
  BATTLE_FORT_SETUP fort;
  BATTLE_PLAYABLE_AREA playable_area;
  int32_t home_faction = 21;
  std::vector<BATTLE_SETUP_ALLIANCE> alliances;
  std::vector<ARMY*> armies;
  std::vector<BATTLE_REINFORCEMENT> reinforcements;
  std::vector<BATTLE_REFORM_POINT> reform_points;
  std::vector<BATTLE_DEPLOYMENT_AREA> deployment_areas;
  std::vector<BATTLE_DEPLOYED_UNIT> deployed_units;
  std::vector<BATTLE_ATTACHED_ENGINE> engines;
  uint8_t decided_at_time_limit = 0;
  std::unique_ptr<BATTLE_LOCATION> settlement_location;
};

class SCRIPT_READER;

// Checks: dead_people (mask 0x60000); part DEAD_PEOPLE, its dump.
class DEAD_SOLDIER_SET : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  void write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& soldiers) const override;
  uint32_t checksum(uint32_t mask) const;
  void dump(OUTPUT_FILE& file, uint32_t mask) const;

  int32_t positions[DEAD_SOLDIER_MAX][2] = {};  // x, z of each body (the first 256 kept)
  uint32_t count = 0;                           // soldiers died
};

// Checks: battle_misc (mask 0x3), battle_units (mask 0xc, its soldiers into
// the checker's with 0x40); parts BATTLE_HEADER, BATTLE_MISC, UNITS,
// UNIT_SOLDIERS; detail PHASE.
class BATTLE : public SYNC_CHECKED {
 public:
  BATTLE() = default;
  // The alliances point into the battle's own armies.
  BATTLE(const BATTLE&) = delete;
  BATTLE& operator=(const BATTLE&) = delete;

  // A battle object exists and its running byte is set.
  static bool is_running();

  ARMY* get_army(uint32_t index) { return index < army_count ? &armies[index] : nullptr; }

  // The battle set-up, recorded in setup_record (see above).
  // Starts a new record: the battle around tile (x, y) of the given set-up
  // (script) kind and battle kind, night or day, with the settlement fought
  // over (null none) or a siege; setup_kind and night take the values.
  void setup(int32_t x, int32_t y, int32_t script_kind, int32_t battle_kind, bool night_now,
             SETTLEMENT* settlement = nullptr, bool siege = false);
  void set_fort(const BATTLE_FORT_SETUP& fort);
  void set_playable_area(float x, float z, float width, float height);
  void set_home_faction(int32_t faction);
  // A new alliance of factions; its index.
  int32_t add_alliance(const FACTION_SET& factions, const BATTLE_ALLIANCE_FLAGS& flags, bool defending,
                       bool local = false);
  // A main army joins the alliance of its faction (the entry is recorded
  // without an alliance when its faction has none).
  void add_army(ARMY* army);
  // A reinforcement joins the alliance of its faction, arriving at time
  // (seconds) to support main_army (null none).
  void add_reinforcement(ARMY* army, ARMY* main_army, float time);
  void set_reform_point(ARMY* army, float x, float z);
  void begin_deployment_area(ARMY* army, float x, float z);
  // A further point of the army's latest area (opened when it has none).
  void add_deployment_point(ARMY* army, float x, float z);
  void deploy_unit(ARMY* army, int32_t unit_index, float x, float z, uint16_t angle, int32_t formation,
                   float width);
  void attach_engine(ARMY* army, int32_t unit_index, int32_t engine);
  // The battle's lights, objectives and scripts sections: nothing is read
  // yet; true.
  bool read_lights(SCRIPT_READER& reader);
  bool read_objectives(SCRIPT_READER& reader);
  bool read_scripts(SCRIPT_READER& reader);
  // The index of the first alliance holding the faction; -1 none.
  int32_t get_alliance_of_faction(int32_t faction) const;
  // The set-up alliance of an index; null outside the list.
  BATTLE_SETUP_ALLIANCE* get_alliance(int32_t index);
  const BATTLE_SETUP_ALLIANCE* get_alliance(int32_t index) const;
  int32_t get_alliance_count() const { return static_cast<int32_t>(setup_record.alliances.size()); }
  // The alliance's objectives (copied) go to that alliance; false for an
  // alliance index outside the list.
  bool add_objectives(int32_t alliance, const BATTLE_OBJECTIVES& objectives);
  // The battle is won at its time limit.
  void set_decided_at_time_limit() { setup_record.decided_at_time_limit = 1; }
  // The battle location of the settlement fought over, made on the first
  // call; null in a battle without a settlement.
  const BATTLE_LOCATION* settlement_location();
  void set_night(bool value) { night = value ? 1 : 0; }

  // Adds an army of units of soldiers standing in a row at (x, z) to an
  // alliance (made when needed); null when the battle is full.
  ARMY* add_army(uint32_t alliance, uint32_t units, uint32_t soldiers_per_unit, int32_t x, int32_t z);
  // Running, phase 5, tick 0.
  void start();
  // Back to no battle: not running, phase 0, the tick count and the
  // started byte cleared.
  void reset();
  // The playable extent (open step 8): unless prepared, 1700.0 for type 1,
  // second kinds 3 and 4 and more than two armies in all, else 1000.0.
  void set_playable_extent();
  // The passes of the battle start (each counted in the step trace).
  void alliance_pass();
  void map_pass();
  void army_pass();
  // See above.
  void check_end();
  // The deployment zone of an army: two corner points (x, z in m); false
  // when the army has none.
  bool get_army_deployment_zone(uint32_t army, float zone[4]) const;
  // The pause byte of the battle and of every army.
  void set_pause(uint8_t value);
  void acquire_display_objects();
  void release_display_objects();
  void frame();
  // One battle tick (see above).
  void update();

  // Battle world: what the battle world and a prologue battle hand over
  // beyond the set-up record. The siege of a battle without a settlement is
  // described by the besieging side's first army, the defenders' faction and
  // the four settlement set-up values; alliances of a battle for a
  // settlement or a siege take their siege settings; a prologue battle's
  // script name. tick runs the battle's own tick while the campaign owns the
  // battle (the flag: the battlefield is only viewed); here it counts.
  void set_siege_description(ARMY* army, int32_t faction, const int32_t values[4]);
  void set_alliance_siege_settings(int32_t alliance);
  void rebuild_alliances() { ++alliance_rebuilds; }
  void tick(bool view_only) {
    ++world_ticks;
    last_tick_view_only = view_only ? 1 : 0;
  }

  // The battle's miscellaneous checksum and dump.
  uint32_t misc_checksum(uint32_t mask) const;
  void misc_dump(OUTPUT_FILE& file, uint32_t mask) const;
  // Fold of every unit's checksum; fills checker when given.
  uint32_t units_checksum(uint32_t mask, SOLDIER_CHECKER* checker) const;
  // Adds itself and its parts to the objects the checks walk: the battle,
  // grid, buildings, map, projectiles, dead soldiers.
  void add_sync_check_objects(SYNC_CHECK_OBJECTS& objects) const;

  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  void write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& soldiers) const override;
  bool append_check_detail(CHECK_PART part, std::string& text) const override;

  uint8_t running = 0;
  uint32_t phase = 0;
  uint8_t paused = 0;
  float time_scale = 1.0f;
  uint32_t tick_count = 0;
  uint32_t mode = 0;
  // The value the battle was set up with: 0 campaign engagements, 2 the
  // battle world; with 1 the weather keeps its own random stream.
  int32_t setup_kind = 0;
  // Whether the battle's time of day lies outside the lighting's daylight
  // window (set by its owner until the battle lighting is built).
  uint8_t night = 0;
  bool is_night() const { return night != 0; }
  // Battle world (see set_siege_description): the siege description, the
  // alliance indices with siege settings, the script name, the rebuilds of
  // the alliances and the ticks run with the flag of the last one.
  struct SIEGE_DESCRIPTION {
    uint8_t set = 0;
    ARMY* army = nullptr;
    int32_t faction = 21;
    int32_t values[4] = {-1, 2, 2, 0};
  } siege_description;
  std::vector<int32_t> siege_alliances;
  UNISTRING script_name;
  uint32_t alliance_rebuilds = 0;
  uint32_t world_ticks = 0;
  uint8_t last_tick_view_only = 0;
  ARMY armies[BATTLE_MAX_ARMIES];
  uint32_t army_count = 0;
  BATTLE_ALLIANCE alliances[BATTLE_MAX_ALLIANCES];
  uint32_t alliance_count = 0;

  BATTLE_OBJECT_GRID grid;
  BATTLE_MAP map;
  BUILDING_BATTLE_MANAGER buildings;
  PROJECTILE_MANAGER projectiles;
  DEAD_SOLDIER_SET dead_soldiers;

  int32_t type = 0;
  int32_t second_kind = 0;
  int32_t tile_x = 0;
  int32_t tile_y = 0;
  char map_folder[64] = {};
  uint8_t started = 0;
  uint8_t prepared = 0;
  float extent[2] = {0.0f, 0.0f};
  float extent_extra[2] = {0.0f, 0.0f};
  uint8_t battle_flag = 0;
  uint8_t display_acquired = 0;
  uint32_t frames = 0;
  uint32_t resets = 0;
  BATTLE_SETUP_RECORD setup_record;

  // Battle aftermath.
  // The campaign engagement being resolved: its kind (2, 3, 4 and 6 are
  // settled apart by the factions' aftermath; 3 an assault on the
  // residence of the beaten army, 4 a fight for a settlement or fort on
  // the battle tile), its two sides and the campaign's battle-mode flag
  // (set while the campaign shows the battle itself: only the characters'
  // steps run). A side: its armies (tracked), its result record (3: a
  // decisive result that moves readiness by 20 per cent), its commanding
  // faction (21 none) and the armies recorded as its losers.
  struct CAMPAIGN_SIDE {
    std::vector<TRACKED_POINTER<ARMY>> armies;
    int32_t result_record = 0;
    int32_t commanding_faction = 21;
    std::vector<TRACKED_POINTER<ARMY>> losers;
  };
  int32_t engagement_type = 0;
  CAMPAIGN_SIDE sides[2];
  uint8_t campaign_battle_mode = 0;
  // The side (0 or 1) holding the army; -1 none.
  int32_t side_of(const ARMY* army) const;
};

// The halt the battle asks for when it ends (the battlefield handler's
// request_halt with a next mode); installed by the battle handler, none at
// start.
void set_battle_halt_hook(void (*hook)(int32_t next_mode));

// The battle of the game in progress, null while the battle block is not
// built.
BATTLE* get_battle();
// Makes battle the game's battle (null: none). The battle block does this
// when it is built and torn down; tests do it directly.
void set_battle(BATTLE* battle);
// The battle phase lines of a phase code ("" for codes without one).
const char* battle_phase_text(uint32_t phase);
