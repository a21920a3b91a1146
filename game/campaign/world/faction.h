// FACTION: one campaign faction, one of the world's 21 slots (index 0..20;
// 21 means no faction). It owns its people (character records and the
// characters on the map), its campaign armies, its controller, win
// condition, horde record and missions; it refers to its settlements,
// forts, watchtowers, ports, capital and regions without owning them. Made
// by FACTION_DB::create_faction, which sets the descriptor, and owned by the
// world; a faction may also live on the stack for an index only, as a
// temporary argument. Main thread only.
//
// FACTION fields, in order:
//   listeners  ten listener lists; the faction notifies only the tenth
//   index      faction index 0..20 (the descriptor's and the world slot's)
//   culture    culture index (FACTION_DB::culture_of), 7 none
//   capital    its capital settlement (not owned), null none
//   leader, heir   members of character_records with the matching title
//              flag, null none; only family-tree records take either title
//   descriptor its FACTION_DESCRIPTOR (not owned, not saved)
//   controlled_by_player  1 a human player plays it, 0 the computer
//   controller its AI_FACTION (owned): kind 0 or 2 the computer's, 1 the
//              senate's (AI_SENATE_FACTION), 3 the player's assistant; null
//   economic_ai  0 balanced, 1 religious, 2 trader, 3 comfortable,
//              4 bureaucrat, 5 craftsman, 6 sailor, 7 fortified
//   military_ai  0 tarvel, 1 quennor, 2 brodask, 3 vemmar, 4 lindrove,
//              5 calvet, 6 durmont
//   do_not_attack_faction  the faction its computer player never attacks,
//              21 none
//   aux_records  fixed-size records, kept empty (owned, not saved)
//   win_condition  its WIN_CONDITION (owned), null until the campaign start
//   turns_value  count of regions when the campaign began
//   character_records  everybody of the faction, alive or dead (owned)
//   characters its characters on the map (owned, tracked allocation)
//   armies     its campaign armies and fleets (owned, tracked allocation)
//   regions    region indices it holds (rebuilt, not saved)
//   settlements, forts, watchtowers, ports  held objects (not owned)
//   neighbour_factions  factions holding a region next to one of ours
//   neighbour_regions   those regions, without duplicates
//   has_sea_region      1 when one of regions is a sea region
//   work_list_a, work_list_b  word lists, kept empty (not saved)
//   turn_number   saved word
//   turn_started_at  application time in seconds its last turn started
//   reserved_word 1 at construction
//   state      0 alive, 1 defeated (being wound up), 2 destroyed, 3 dormant
//   re_emergent 1: goes dormant instead of destroyed while its related
//              faction lives
//   fog_of_war its FOG_OF_WAR_TABLE, shared by a superfaction group; null
//              until create_fog_of_war
//   missions, mission_history  the senate's missions (owned; removal keeps
//              their order)
//   region_value_total  running total of held regions' and settlements'
//              values
//   saved_word_a, saved_word_b  saved words
//   pending_characters  characters waiting to be placed at the capital
//   watched_characters  enemy characters it has seen; an entry turns null
//              when its character is destroyed
//   ranking_history  one FACTION_RANKING per cycle
//   cooldown_a, cooldown_b  counters the cycle start takes towards 0
//   assistant_flag_1, assistant_switch_a, _b, _c  the player's settlement
//              switches for the assistant (0, 1, 1, 0)
//   assistant_level  management level 0.0..1.0 (1.0)
//   capabilities  faction-wide settlement capabilities
//   characters_changed  1 once a character was removed
//   treasury_at_turn_start  treasury when the ranking record was made
//   subfactions  FACTION_SET bits of its members when it is a superfaction
//   superfaction faction index of its superfaction, 21 none
//   is_horde   1 while the faction wanders as a horde
//   horde      its HORDE record (owned, made by the constructor)
//   just_merged  1 once its lands went to the faction it shadows
//   economics  FACTION_ECONOMICS (faction_economics.h)
//   family     FACTION_FAMILY (faction_family.h)
//   battle_records  one FACTION_BATTLE_RECORD per faction index
//   battles_won, battles_lost  campaign battles won and lost
//   last_battle_opponent  faction of the last battle, 21 none
// Fields outside the saved record:
//   reformed   1 once the reform applied (not saved)
//   ranking_score  its latest ranking score, 0.0 until rankings are kept;
//              a load takes it from the last ranking record
//   emergence_x, emergence_y, emergence_strength  where and how it emerged
//              (not saved)
//   turn_starts .. neighbour_updates  calls of the turn hooks (not saved)
//   save_id    the id a save links it by (game/util/save_id.h)
//   saved_links  the link ids its record read, kept until resolve_pointers
//
// Lists start with room for 8 and double when full; removal moves the last
// entry into the freed place, except in the two mission lists.
//
// SETTLEMENT_LIST: the world's settlements in the order they were added;
// the list owns them and deletes them when it is cleared or destroyed (a
// moved-from list is empty). Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction_economics.h"
#include "game/campaign/world/faction_family.h"
#include "game/util/memory/tracked_object.h"
#include "game/util/save_id.h"
#include "zi_dudi/core/unistring.h"

class AI_FACTION;
class ARMY;
class FOG_OF_WAR_TABLE;
class FORT;
class HORDE;
class INPUT_STREAM;
class OUTPUT_FILE;
class PORT;
class SENATE_MISSION_IMPL;
class SETTLEMENT;
class STRATEGY_MAP_OBJECT;
class UNIT;
class WATCHTOWER;
class WIN_CONDITION;
struct MAP_REGION;
struct FACTION_DESCRIPTOR;

constexpr int32_t FACTION_LISTENER_LISTS = 10;
constexpr uint32_t FACTION_LIST_START_CAPACITY = 8;

// An observer of a faction: notify is called with an argument the listener
// may not interpret.
class FACTION_LISTENER {
 public:
  virtual void notify(void* argument) = 0;

 protected:
  ~FACTION_LISTENER() = default;
};

// One listener list: a doubly linked list of nodes (owned, freed with the
// list) and the iteration stack of the walk in progress, so that a
// listener may detach itself or another while being notified.
struct FACTION_LISTENER_NODE {
  FACTION_LISTENER* listener;
  FACTION_LISTENER_NODE* previous;
  FACTION_LISTENER_NODE* next;
};

class FACTION_LISTENER_LIST {
 public:
  FACTION_LISTENER_LIST() = default;
  FACTION_LISTENER_LIST(const FACTION_LISTENER_LIST&) = delete;
  FACTION_LISTENER_LIST& operator=(const FACTION_LISTENER_LIST&) = delete;
  ~FACTION_LISTENER_LIST();

  void attach(FACTION_LISTENER* listener);
  // Nothing when the listener is not attached.
  void detach(FACTION_LISTENER* listener);
  // Every listener in attachment order.
  void notify_all(void* argument);

  FACTION_LISTENER_NODE* first = nullptr;
  FACTION_LISTENER_NODE* last = nullptr;
  // Each walk in progress keeps its next node here, so a detach moves it on.
  std::vector<FACTION_LISTENER_NODE**> walks;
};

// A faction's record of its battles against another faction: wins, losses
// and the last result (2 won, 0 lost, -1 before any battle).
struct FACTION_BATTLE_RECORD {
  int32_t wins = 0;
  int32_t losses = 0;
  int32_t last_result = -1;

  // The relationship code the battle set-up reads: 0 never fought, 5 never
  // won, 3 never lost, 4 lost the last, 2 more than 12 battles, 6 five or
  // more, else 1.
  int32_t classify() const;
};

// A faction's ranking in one cycle, six floats in this order.
struct FACTION_RANKING {
  float score = 0.0f;
  float military = 0.0f;
  float production = 0.0f;
  float regions = 0.0f;
  float treasury = 0.0f;
  float population = 0.0f;
};

// An enemy character a faction has seen; null once the character is gone.
using WATCHED_CHARACTER = TRACKED_POINTER<CHARACTER>;

// A fixed-size record of the auxiliary list.
struct FACTION_AUX_RECORD {
  int32_t words[4];
};

class FACTION {
 public:
  // Index and culture (from the faction database); lists empty with room
  // for 8; 21 for the no-faction fields; assistant switches 0, 1, 1, 0 and
  // level 1.0; its HORDE made.
  explicit FACTION(int32_t faction_index);
  FACTION(const FACTION&) = delete;
  FACTION& operator=(const FACTION&) = delete;
  ~FACTION();

  // The map's regions it holds, recorded with their values' running total.
  void add_region(MAP_REGION* region);
  void remove_region(MAP_REGION* region);
  // kind 1: played by a player; 0: by the computer.
  void set_controller(int32_t kind) { controlled_by_player = kind == 1 ? 1 : 0; }
  // Whether the faction may become a horde: never while hordes are switched
  // off (horde_formation_disabled) or without the descriptor's horde
  // settings; else while its horde's unit_cap_reduction is below
  // "horde_max_units".
  bool can_form_horde() const;
  // Stores is_horde and marks the characters changed.
  void set_horde_mode(bool on);
  // Replaces (destroys) the previous condition; owned from now on.
  void set_win_condition(WIN_CONDITION* condition);
  // The first character whose forename is name; null when none.
  CHARACTER* find_character_by_name(const char* name) const;
  // The first record whose full name is name; null when none.
  CHARACTER_RECORD* find_record(const char* name) const;
  // A new record of this faction (alive, male), owned by it.
  CHARACTER_RECORD* new_record();
  // Battle set-up: the army led by the faction's first character whose
  // record's full name is name; null when none leads one.
  ARMY* find_army_led_by(const char* name) const;
  // Takes an army (made with HF_NEW) into the faction, which owns it, and
  // tells the army its faction.
  void add_army(ARMY* army);
  // Takes a character (made with HF_NEW) into the faction, which owns it.
  void add_character(CHARACTER* character) { characters.push_back(character); }
  // Characters of the faction of that type (CHARACTER_TYPE values).
  int32_t count_characters_of_type(int32_t type) const;
  SETTLEMENT* get_capital() const { return capital; }

  // Load repairs and the uprising (faction.cpp):
  // create_army: a new army led by leader (HF_NEW, owned by the faction),
  // the leader's army, in the region under it. transfer_army (an army
  // bribed over): its units the new owner may not own and that have no
  // general of their own are deleted; with units left the army and its
  // characters go over (a dead one, or one who may not change sides going
  // to the rebels, is killed instead); with none its characters go over
  // and the army is disbanded and deleted.
  ARMY* create_army(CHARACTER* leader);
  void transfer_army(ARMY* army, FACTION* to);
  // A load repair: the army only leaves this faction's list for to's, in
  // the list's order, and takes to as its faction.
  void move_army_to(ARMY* army, FACTION* to);

  // Listeners of the tenth list are told, in attachment order; a listener
  // may detach itself or another during the walk.
  void notify_listeners(void* argument) { listeners[FACTION_LISTENER_LISTS - 1].notify_all(argument); }
  // The relationship code of the battle record against a faction index
  // (FACTION_BATTLE_RECORD::classify); 0 for an index without a record.
  int32_t battle_record_code(int32_t faction_index) const;
  // Its id text equals text exactly; false without a descriptor or text.
  bool has_id(const char* text) const;
  // Appends to characters / swap-removes (nothing when absent).
  void remove_character_from_list(CHARACTER* character);
  // The record joins the faction (its faction set to this one).
  void add_character_record(CHARACTER_RECORD* record);
  // Records whose character exists, is a named character, and is alive
  // and male.
  int32_t count_living_family_men() const;
  // Records alive with no death type.
  int32_t count_living_records() const;
  // The first record with the family-root flag; null when none.
  CHARACTER_RECORD* find_family_root() const;
  // Sum of its settlements' populations.
  int32_t total_population() const;
  // Mean settlement value over its settlements (integer division), 0
  // without settlements.
  int32_t average_settlement_value() const;
  // Watched enemy characters: watch_character answers 0 and does nothing
  // for a null or own character or one already watched, else appends and
  // answers 1; a watched character that dies leaves a null entry.
  bool is_watching(const CHARACTER* character) const;
  int32_t watch_character(CHARACTER* character);
  void stop_watching(const CHARACTER* character);
  // Appends its armies in list order, leaving out those inside a
  // settlement or fort (skip_in_residence), those standing on a
  // settlement's or fort's tile (skip_on_garrison_tile) and those whose
  // region is a sea region (skip_at_sea).
  void collect_armies(std::vector<ARMY*>& out, bool skip_on_garrison_tile, bool skip_in_residence,
                      bool skip_at_sea) const;
  // Its first settlement is its new home: remembered, stamped with the
  // faction's index as founder; the horde ends and the controller takes
  // the settlement's region as its base. Nothing without a settlement.
  void settle();
  // Every character with no action target or on a settlement's or fort's
  // tile moves towards the tile.
  void send_characters_towards(int32_t x, int32_t y, int32_t flag);
  // One of its characters' records passes the record's match test.
  bool any_record_matches(int32_t value) const;
  // 1: a player's assistant (kind 3) replaces any other controller; 0: a
  // computer AI (kind 0) replaces the assistant; a new controller is
  // started and handed the personalities (the assistant also the switches
  // and level) and, for the world's current faction, the neighbour scan
  // runs and the controller's turn starts. Without a controller only the
  // flag is set.
  void set_player_control(int32_t value);
  // Stores the level and hands the assistant's planner a step: below 0.2
  // gives 4, below 0.4 3, below 0.6 2, below 0.8 1, else 0.
  void set_assistant_level(float level);
  // Lets go of the fog-of-war table; a group member first clears the
  // pointer of every other faction of the world holding the same table.
  void release_fog_of_war();

  // ---- family and succession (faction_family.cpp) ----
  // Takes the record out of its family (CHARACTER_RECORD::remove), clears
  // the leader or heir it was, and deletes it: the last record moves into
  // its place in the list.
  void remove_character_record(CHARACTER_RECORD* record);
  // Ignored for a record outside the family tree; null clears the title.
  // The current holder gets "CeasedFactionLeader" ("CeasedFactionHeir"); a
  // given record gets the leader (heir) flag and "BecomesFactionLeader"
  // ("BecomesFactionHeir").
  void set_leader(CHARACTER_RECORD* record);
  void set_heir(CHARACTER_RECORD* record);
  // The current heir loses the flag ("CeasedFactionHeir"); then record
  // becomes the heir, or without one the best of the characters on the map
  // in list order whose records are alive family-tree members without the
  // leader flag: ratings clamped to 0..10, a candidate replacing the best
  // when the best's rating is 0 or below its own (the first of equal
  // positive ones, the last of zeros). announce: a new heir raises the
  // new-heir faction event.
  void choose_heir(CHARACTER_RECORD* record = nullptr, bool announce = false);
  // The leader's title ends ("CeasedFactionLeader"); the heir leads, or
  // without one the best family member on the map by the same rule; then a
  // new heir is chosen. A new leader raises the new-leader faction event.
  void choose_leader();
  // Takes a dead or departing character out of the faction: out of the
  // pending moves (on screen the removal waits: false, try again later),
  // the death message, off its tile, out of the army it travels with, no
  // longer governor; while the faction lives its titles pass on and the
  // army it leads is disbanded, marked for removal (in_aftermath, the
  // engagement being resolved) or given a new general; a named character's
  // record enters its dead state, any other record is destroyed; the
  // character is deleted and characters_changed set. True once removed.
  bool remove_character(CHARACTER* character, bool in_aftermath, bool keep_army);
  // Out of pending_characters onto the capital's tile, shown and without a
  // planned move; without a capital it keeps waiting.
  void place_pending_character(CHARACTER* character);
  // A family member comes of age onto the map: at the settlement where his
  // father is offered (its placement tile, joining its garrison army or the
  // army on that tile), else joining the leader's army or the first army
  // with room for a unit, else on the first free land tile around one of
  // its armies. There he gets a named character, his own army and
  // bodyguard (a settlement's training raises its upgrades, at most 7),
  // sight, the arrival and the coming-of-age event. Null when no place is
  // found or the bodyguard cannot be made (the character is killed).
  CHARACTER* bring_character_of_age(CHARACTER_RECORD* record);

  // ---- turn cycle, campaign start (faction_turn.cpp) ----
  // The world's hooks, in the order it calls them. start_cycle: every
  // cycle, in turn order (only while alive: the records', armies' and
  // characters' cycle steps, characters marked for removal removed,
  // movement points, settlements' cycle steps, a player's family offers,
  // post-cycle steps, the two cooldowns down by one; in every state:
  // treasury_at_turn_start and a ranking record appended). start_turn:
  // when its turn begins and it is alive (last its horde's territory watch
  // and "FactionTurnStart"). end_turn: when it ends its turn
  // (watched characters pruned, missions reviewed). end_cycle: after the
  // last faction's turn; answers the reform condition (a keshan-culture
  // faction but the slaves holding a "huge_city" other than Kesh in a
  // region with the hidden resource "italy") and runs the plague report.
  void start_cycle();
  void start_turn();
  void end_turn();
  bool end_cycle();
  // Neighbour scan (only while alive): the regions next to ours held by
  // another faction, without duplicates, and those factions; a sea region
  // of ours sets has_sea_region and gives no neighbours.
  void update_neighbours();
  // Faction-wide capabilities: the held landmarks' effects (type 3, 4, 2),
  // then the settlements' own, merged into every settlement; with
  // refresh_settlements each one recomputes its derived values.
  void update_capabilities(bool refresh_settlements);
  // Whether its turn may end: never while a camera action, a negotiation,
  // a battle or an engagement runs or a character still has a pending
  // move; a player's faction answers default_answer; without an active
  // controller true; the console's halt stops computer factions; a
  // destroyed faction or a controller whose turn work is done ends unless
  // the console's stop faction moves next.
  bool may_end_turn(bool default_answer) const;
  // No character reports a pending action.
  bool characters_idle() const;
  // An enemy agent inside one of its settlements (null none) is caught
  // when a percent roll of the campaign generator falls below
  // agent_catch_chance: thrown out, watched, a hostile act of its faction
  // (severity 30) and, with a settlement, the caught-agent event record.
  void check_enemy_agent(CHARACTER* agent, int32_t detection, SETTLEMENT* settlement);
  // Watched characters stay only while one of ours (an army leader, a spy,
  // a garrisoned settlement or fort) stands on one of the 8 tiles around
  // them; the order of the others is kept.
  void prune_watched_characters();
  // Finished missions are handed to the senate and dropped (all of them
  // when the senate is destroyed); the senate may stop the review.
  void review_missions();
  // This cycle's ranking record (score, military outside settlements and
  // forts, production estimate, regions, treasury >= 0, population).
  FACTION_RANKING compute_ranking() const;
  // Its fog-of-war table: a member of a superfaction group shares the
  // first table of its group in turn order (and joins its viewers); any
  // other faction gets a table of the map's size whose never-seen tiles
  // remember the resources on them.
  void create_fog_of_war();
  // Campaign start, for every faction in turn order: economics attached,
  // battle records for every faction descriptor, the win condition started,
  // turns_value, the settlements', armies' and characters' campaign starts,
  // the controller (alive only: the player's assistant, the senate's AI for
  // a superfaction, else the computer's), the settlements' automation, the
  // capabilities and the neighbour scan.
  void begin_campaign();
  // Growth of the lists (the save reader, begin_campaign): n zeroed ranking
  // records, n default battle records; both answer -1.
  int32_t append_rankings(int32_t count);
  int32_t append_battle_records(int32_t count);
  // The reform: every named character gets the upgraded bodyguard when the
  // unit database holds a general upgrade the faction may own.
  void upgrade_general_units();
  bool meets_reform_condition() const;
  void run_plague_report();
  bool keeps_watch_on(STRATEGY_MAP_OBJECT& object) const;
  void create_controller();

  // ---- lists, small queries, relations (faction_lists.cpp) ----

  // Lists (removal: the last entry takes the freed place; an object not in
  // its list changes nothing). Settlements add their settlement_value to
  // region_value_total and take it back; null is ignored by the adders.
  void add_settlement(SETTLEMENT* settlement);
  void remove_settlement(SETTLEMENT* settlement);
  void add_fort(FORT* fort);
  void remove_fort(FORT* fort);
  void add_watchtower(WATCHTOWER* watchtower);
  void remove_watchtower(WATCHTOWER* watchtower);
  void add_port(PORT* port);
  void remove_port(PORT* port);
  // Takes the army out of armies and destroys it (a disbanded army).
  void remove_army(ARMY* army);
  // The old capital loses its flag; null clears the capital and answers
  // false; otherwise the settlement is flagged and, unless a save is being
  // read, every settlement of the faction recomputes its statistics.
  bool set_capital(SETTLEMENT* settlement);
  // The most populous settlement (the first of equals) becomes the capital;
  // none without settlements.
  void choose_capital();
  // Armies that are not fleets.
  int32_t count_land_armies() const;
  // Soldiers and officers of every unit of every army.
  int32_t count_men() const;
  // One of its armies besieges a settlement.
  bool has_siege_in_progress() const;
  // One of its settlements is besieged.
  bool has_besieged_settlement() const;
  // Each appends regions and answers how many it appended: the held ones
  // in list order; the regions of its settlements (in list order) with a
  // neighbour owned by nobody or another faction (border and frontier are
  // one answer), or with no neighbour owned by another faction (interior;
  // a region without neighbours is interior).
  int32_t collect_held_regions(std::vector<MAP_REGION*>& out) const;
  int32_t collect_border_regions(std::vector<MAP_REGION*>& out) const;
  int32_t collect_frontier_regions(std::vector<MAP_REGION*>& out) const;
  int32_t collect_interior_regions(std::vector<MAP_REGION*>& out) const;
  // The first settlement whose id (hashed name) equals id; null for an
  // empty or null id or none.
  SETTLEMENT* find_settlement_by_id(const char* id) const;
  // The first settlement whose shown name equals name; null when none.
  SETTLEMENT* find_settlement_by_display_name(const UNISTRING& name) const;
  // Stance in the world's diplomacy table: 200 towards null or itself
  // (and without a world); 0 allied, 100 counted as allied, 200 neutral,
  // 600 at war. stance_towards_index reads the pair as it stands (0..20).
  int32_t stance_towards(const FACTION* other) const;
  int32_t stance_towards_index(int32_t other_index) const;
  bool is_allied_with(const FACTION* other) const;
  bool is_at_war_with(const FACTION* other) const;
  // True towards null or itself; else the pair's right-of-passage bit.
  bool has_passage_right(const FACTION* other) const;
  // A character stepped onto a tile of this faction: an army led by
  // someone of another faction who is not a diplomat is a hostile act of
  // severity 20.
  void note_trespass(const CHARACTER* character);
  // Every character in list order ends a siege of an ally's settlement.
  void end_sieges_with_allies();
  // Its region count plus, while it is alive, the region count of every
  // faction bound to it (bit 3 of that faction's proposal flags towards it).
  int32_t count_regions_with_bound_factions() const;

  // ---- hordes (horde.cpp) ----
  // The faction turns into a horde: is_horde and characters_changed set,
  // its HORDE formed (HORDE::form), the became-a-horde message for a
  // computer faction, a leader chosen when it has none, "HordeFormed"
  // raised and the faction windows refreshed.
  void become_horde();

  // ---- defeat, dormancy and re-emergence (faction_defeat.cpp) ----
  // The descriptor's relations as faction indices: "shadowed_by" (the
  // faction shadowing this one) and "shadowing" (the one this faction
  // shadows); 21 when the descriptor names none.
  int32_t shadowed_by_faction() const;
  int32_t shadowing_faction() const;
  // Called by the world for a living faction it finds defeated. A computer
  // faction shadowed by a living faction takes over that faction's people,
  // settlements and forts (message 158) and stays alive. Otherwise it is
  // defeated (state 1): a shadowing faction's defeat raises message 162
  // unless its lands went to the faction it shadows; its characters,
  // armies, settlements and forts go to the dormant faction it shadows or
  // to the slave faction; the capital and the leader's (else the heir's)
  // title end. Either way the two empires' union is checked (message 156).
  void on_defeated();
  // Called by the world for a defeated faction without characters: dormant
  // (state 3, controller destroyed) when re_emergent and its related
  // faction lives, else destroyed (state 2, treasury 0); its armies and
  // characters are deleted, its records dead on the current date.
  void finish_destruction();
  // A faction emerges at a tile with a value (a campaign event): the horde
  // record takes the tile, the owner of its region and the value; a
  // dormant faction comes alive with a computer controller and message 146
  // (with a shadow relation) or 150 (none for "slavs").
  void emerge_at(int32_t x, int32_t y, int32_t value);
  // A dormant faction gains a settlement or army (character may be null):
  // alive with a computer controller; "keshano_british" becomes a horde
  // when no settlement or fort stands on the character's tile; the
  // character's record becomes the family root when the faction has none
  // and leads; the messages of emerge_at.
  void re_emerge(CHARACTER* character);
  // Each settlement (or the one given) goes: a village, or any settlement
  // for reason 1 or 10, goes directly to target with the reason and its
  // sieges are lifted; any other revolts with mode and reason.
  void hand_over_settlements(int32_t target, int32_t mode, int32_t reason);
  void hand_over_settlement(SETTLEMENT* settlement, int32_t target, int32_t mode, int32_t reason);
  // Disbands an army that cannot survive a battle's aftermath.
  void disband_defeated_army(ARMY* army);

  // ---- update and battle aftermath (faction_aftermath.cpp) ----
  // One campaign update, called by the world for every faction in turn
  // order. Outside the campaign's battle mode the engagement being
  // resolved is settled for its armies, the armies collected for
  // disbanding are disbanded, then dead characters are removed (others
  // run their update step); the capital goes without settlements;
  // settlements and forts run their update step; the totals are recomputed
  // when characters changed. True when nothing waits: no army of the
  // faction was still being settled and no removal had to wait.
  bool update();
  // The battle statistics of army against the opposing faction (21 none):
  // the winner's and loser's counters, records, last opponents and the
  // diplomacy table's count of battles won; a draw changes nothing.
  void record_battle_statistics(const ARMY& army, int32_t opponent_faction);

  // ---- unit group orders and two-stack exchange (faction_orders.cpp) ----
  // A group is a list of units of one army (the first unit's army is its
  // source); a tile is a map column and row. No order reports a result:
  // the interface learns it from the selection notice and the objects.
  // move_units_to_tile: the group goes to the tile, joining the own
  // garrison or stack there (exchange) or moving there; the whole army
  // moves itself when every unit goes with its general and no unit has a
  // commander as good (order true: the interface's or the computer's
  // order; false: fleets re-sorted by exchange_units), otherwise the group
  // is split into a new army with the best commander or a new general. A
  // person's group sent onto a neighbouring own stack that cannot take it
  // opens the exchange panel instead (UI_REQUEST_EXCHANGE) and nothing
  // moves. A refused plan leaves everything as it was: no new army or
  // general stays, the commanders are back where they were.
  // move_unit_array_to_tile: the computer's form over a plain array (count
  // at most an army's 20 units are taken).
  // attack_with_units: the group against the character leading an army,
  // settlement or fort on the tile, else the port blockaded from it, else
  // the free character there; an army with a general attacks whole when
  // the group is all of it or the target is next to it. A refused attack
  // leaves everything as it was.
  // create_army_at: a new empty army (a fleet when naval) of the faction on
  // the tile, in its region's list; a slave army takes the region's
  // default creator as its rebel origin.
  // exchange_units: the exchange panel's result: a_leaving of army a go to
  // b's side and b_leaving of b to a's; a fleet beside a land army stands
  // for the army it carries (none: nothing happens).
  void move_units_to_tile(const std::vector<UNIT*>& units, Point tile, bool order);
  void move_unit_array_to_tile(UNIT* const* units, int32_t count, Point tile);
  void attack_with_units(const std::vector<UNIT*>& units, Point tile);
  ARMY* create_army_at(Point tile, bool naval);
  void exchange_units(ARMY* a, const std::vector<UNIT*>& a_leaving, ARMY* b,
                      const std::vector<UNIT*>& b_leaving);

  // ---- senate services, unit gifts, automation (faction_senate.cpp) ----
  // Mission lists (the faction owns every mission in either list; removal
  // keeps the order of the others). reactivate_mission: back into missions,
  // out of mission_history. delete_mission_from_history: out and destroyed.
  // remove_mission: an active mission is erased (below); nothing when it is
  // not in missions. Erasing hands the mission to the senate's AI first
  // (WORLD::tell_senate_mission_removed) while the local player's faction is
  // alive or defeated, then destroys it. update_missions: every mission
  // whose keep_after_update (context) is false is erased, in order.
  // collect_selected_missions appends the selected ones in order;
  // delete_all_missions destroys every active one (no hand-over).
  void add_mission(SENATE_MISSION_IMPL* mission);
  void add_mission_to_history(SENATE_MISSION_IMPL* mission);
  void reactivate_mission(SENATE_MISSION_IMPL* mission);
  void delete_mission_from_history(SENATE_MISSION_IMPL* mission);
  void remove_mission(SENATE_MISSION_IMPL* mission);
  void update_missions(void* context);
  void collect_selected_missions(std::vector<SENATE_MISSION_IMPL*>& out) const;
  void delete_all_missions();
  // How hard it is to bring a diplomat to target within allowed turns:
  // grade 0 (easiest) .. 2, and in turns the estimate used; 3 (turns
  // untouched) when target cannot be reached in time. A diplomat of ours
  // on land and a settlement of ours able to train one now each give the
  // cheapest route (movement kind 1) to one of target's regions (its
  // settlements', forts' and, for the diplomat, its named characters' on
  // land), in turns of the default movement points rounded half to even.
  // The diplomat's estimate stands whenever it is at most 2 turns slower
  // than training one (or there is no training estimate); it must fit in
  // allowed, training one in allowed - 2. Grades: diplomat 2 when fewer
  // than 2 turns are spare, 1 for 2 or 3, else 0; training 2 below 3
  // spare, 1 for 3 or 4, else 0.
  int32_t estimate_diplomatic_reach(const FACTION& target, int32_t& turns, uint32_t allowed) const;
  // The settlement of target's region (settlements', then forts') with the
  // cheapest route from one of our diplomats on land or settlements able to
  // train one now; null without a route.
  SETTLEMENT* nearest_target_settlement(const FACTION& target) const;
  // A settlement at loyalty level 70 or lower (rioting or revolting).
  bool has_unruly_settlement() const;
  // The settlement of the lowest loyalty (the first of equals); null none.
  SETTLEMENT* least_loyal_settlement() const;
  // Appends every settlement whose options rebuilt from its capabilities
  // include an agent of the type; answers how many.
  int32_t collect_settlements_able_to_train(int32_t agent_type, std::list<SETTLEMENT*>& out) const;

  // Senate unit gifts. Each gives count units of one type at the capital
  // through give_units; the gift record names the last unit made (null
  // when none) and where it went. give_triarii: "keshan triarii".
  // give_best_recruitable: the recruitable type of the highest sort value
  // (generals' units left out); give_random_recruitable: one drawn from the
  // upper half of them. give_veteran_unit / give_elite_unit: one of the
  // fixed lists (the elite list's two first cohorts only once the reform
  // happened). give_first_cohort: after the reform, one unit of a first
  // cohort. collect_recruitable_types: every unit type its settlements may
  // recruit, once each, sorted by ascending sort value; answers the count.
  // give_units: each unit is raised for the capital's region; a ship joins
  // the fleet of the first usable port (the capital's, then the
  // settlements' in order) and is not made when no port is usable; a land
  // unit joins the capital's garrison (made when missing) while it has
  // room, else a new army with a new general on the capital's exit tile.
  // Nothing without a capital or for an unknown type.
  struct UNIT_GIFT {
    UNIT* unit = nullptr;
    SETTLEMENT* settlement = nullptr;
  };
  void give_units(int32_t type, int32_t count, UNIT_GIFT& gift);
  void give_triarii(int32_t count, UNIT_GIFT& gift);
  void give_best_recruitable(int32_t count, UNIT_GIFT& gift);
  void give_random_recruitable(int32_t count, UNIT_GIFT& gift);
  void give_veteran_unit(int32_t count, UNIT_GIFT& gift);
  void give_elite_unit(int32_t count, UNIT_GIFT& gift);
  void give_first_cohort();
  int32_t collect_recruitable_types(std::vector<int32_t>& out) const;

  // Automation switches of a faction a person plays. set_manage_all: on
  // (from off) the planner gets switches a and b on and, through
  // set_switch_c, c on; settlements without an automation level (5) take
  // their default; assistant_switch_c then reads 0 while the planner keeps
  // c on. Off (from on): the planner's switch c off and the settlements
  // handed back (level 5): all of them when automation is forced, else
  // those with a governor. Then assistant_flag_1 = on and the interface
  // refreshes the faction. set_switch_c: on while managing all leaves that
  // mode first; stores and hands over the switch, interface refreshed.
  // set_switch_a / set_switch_b: store and hand over, no refresh.
  void set_manage_all(bool on);
  void set_switch_a(bool on);
  void set_switch_b(bool on);
  void set_switch_c(bool on);

  // ---- objects on the campaign map display (faction_display.cpp) ----
  // One pass per object kind, every frame: the objects in the renderer's
  // detailed area whose sphere (radius 2.0) is not outside the view and,
  // with the fog of war on, whose tile the local player sees (2 or more)
  // have their models queued (a tile object stands at tile + 0.5, a
  // watchtower at tile + 0.2, on the ground; ports turned by their
  // heading, docks a further quarter turn). draw_characters puts the
  // visible characters on the character draw list and settles the pending
  // visibility change of the others; drawn settlements and characters are
  // noted with the campaign HUD.
  void draw_characters();
  void draw_settlements();
  void draw_forts();
  void draw_watchtowers();
  void draw_ports();

  // ---- economics (faction_economics.cpp) ----
  // The settlements' tax levels (0 low .. 3 extortionate): the median is the
  // value at count / 2 of the sorted levels (the upper middle one for an
  // even count), the mode the most frequent level (a tie to the lower);
  // both 0 without settlements.
  int32_t median_tax_level() const;
  int32_t mode_tax_level() const;

  FACTION_LISTENER_LIST listeners[FACTION_LISTENER_LISTS];
  int32_t index = 21;
  int32_t culture = 7;
  SETTLEMENT* capital = nullptr;
  CHARACTER_RECORD* leader = nullptr;
  CHARACTER_RECORD* heir = nullptr;
  const FACTION_DESCRIPTOR* descriptor = nullptr;
  int32_t controlled_by_player = 0;
  AI_FACTION* controller = nullptr;
  int32_t economic_ai = 0;
  int32_t military_ai = 0;
  int32_t do_not_attack_faction = 21;
  std::vector<FACTION_AUX_RECORD> aux_records;
  WIN_CONDITION* win_condition = nullptr;
  int32_t turns_value = 0;
  std::vector<std::unique_ptr<CHARACTER_RECORD>> character_records;
  std::vector<CHARACTER*> characters;
  std::vector<ARMY*> armies;
  std::vector<int32_t> regions;
  std::vector<SETTLEMENT*> settlements;
  std::vector<FORT*> forts;
  std::vector<WATCHTOWER*> watchtowers;
  std::vector<PORT*> ports;
  uint32_t neighbour_factions = 0;
  std::vector<int32_t> neighbour_regions;
  uint8_t has_sea_region = 0;
  std::vector<uint32_t> work_list_a;
  std::vector<uint32_t> work_list_b;
  int32_t turn_number = 0;
  float turn_started_at = 0.0f;
  int32_t reserved_word = 1;
  int32_t state = 0;
  uint8_t re_emergent = 0;
  std::shared_ptr<FOG_OF_WAR_TABLE> fog_of_war;
  std::vector<SENATE_MISSION_IMPL*> missions;
  std::vector<SENATE_MISSION_IMPL*> mission_history;
  int32_t region_value_total = 0;
  int32_t saved_word_a = 0;
  int32_t saved_word_b = 0;
  std::vector<CHARACTER*> pending_characters;
  std::vector<std::unique_ptr<WATCHED_CHARACTER>> watched_characters;
  std::vector<FACTION_RANKING> ranking_history;
  int32_t cooldown_a = 0;
  int32_t cooldown_b = 0;
  uint8_t assistant_flag_1 = 0;
  uint8_t assistant_switch_a = 1;
  uint8_t assistant_switch_b = 1;
  uint8_t assistant_switch_c = 0;
  float assistant_level = 1.0f;
  SETTLEMENT_CAPABILITIES capabilities;
  uint8_t characters_changed = 0;
  int32_t treasury_at_turn_start = 0;
  uint32_t subfactions = 0;
  int32_t superfaction = 21;
  uint8_t is_horde = 0;
  HORDE* horde = nullptr;
  uint8_t just_merged = 0;
  FACTION_ECONOMICS economics;
  FACTION_FAMILY family;
  std::vector<FACTION_BATTLE_RECORD> battle_records;
  int32_t battles_won = 0;
  int32_t battles_lost = 0;
  int32_t last_battle_opponent = 21;

  SETTLEMENT* last_settled = nullptr;  // the home a horde settled last (not owned, not saved)
  uint8_t reformed = 0;
  float ranking_score = 0.0f;  // latest ranking score (its history's first value)
  int32_t emergence_x = -1, emergence_y = -1, emergence_strength = 0;
  uint32_t turn_starts = 0;
  uint32_t turn_ends = 0;
  uint32_t cycle_starts = 0;
  uint32_t cycle_ends = 0;
  uint32_t campaign_begins = 0;
  uint32_t neighbour_updates = 0;

  // Saved record (key "FACTION" 23, faction_save.cpp; the world writes the
  // faction index before it and calls read on a faction just made for the
  // index, lists empty). write first drops watched characters that are gone
  // or now belong to this faction; false when the file is not open or a
  // piece (the controller, a mission, a record) fails. read accepts every
  // saved version from 0 to 23, registers the faction and every object it
  // makes with SAVE_POINTER_MAP and keeps the links it read for
  // resolve_pointers; false for a damaged or truncated record (the faction
  // is then left partly filled). Two records naming one character: the
  // later is removed with the once-only data error; a character no record
  // names fails the read with it.
  bool write(OUTPUT_FILE& file);
  bool read(INPUT_STREAM& stream);
  // After the whole world is read: the links of the faction, its family,
  // records, armies and characters from the ids read (a list entry whose id
  // this load does not know is dropped; a single link becomes null), then
  // the controller finishes its load and gets the personalities (the
  // assistant also the switches and level).
  void resolve_pointers();
  // Every mission of both lists finishes its own load.
  void resolve_missions_after_load();
  // The faction's fog-of-war table as the world saves it, apart from the
  // record: marker, the table's record, marker. read makes a new table of
  // the world map's size first (no map: an empty table).
  bool write_fog_of_war(OUTPUT_FILE& file) const;
  bool read_fog_of_war(INPUT_STREAM& stream);
  // The two passes after the world's repairs: what the record does not keep
  // is rebuilt from what it does.
  void post_load_pass_1();
  void post_load_pass_2();
  uint32_t save_id = new_save_id();
  struct SAVED_LINKS {
    uint32_t leader = 0;
    uint32_t heir = 0;
    uint32_t capital = 0;
    std::vector<uint32_t> settlements, forts, watchtowers, ports;
    std::vector<uint32_t> pending, watched;
  } saved_links;

 private:
  // Pieces of read: the character records (any_family_root: one carries the
  // flag), the characters claiming them, the family-root repair of saves
  // before 18, and the horde state saves 13 to 19 keep inline.
  bool read_records(INPUT_STREAM& stream, bool& any_family_root);
  bool read_characters(INPUT_STREAM& stream);
  void repair_family_root();
  bool read_inline_horde(INPUT_STREAM& stream, int32_t version);
};

// The chance in per cent that a settlement's detection catches an enemy
// agent of the skill (clamped to 0..10): detection / skill x 0.18 x 100,
// truncated; 0 for skill 0, which is never caught.
int32_t agent_catch_chance(int32_t detection, int32_t skill);

// The neighbour scans of every faction in the order they ran, by faction
// index (tests read and clear it).
std::vector<int32_t>& faction_neighbour_scans();

// The world's faction of an index; null outside 0..20, without a world or
// for an empty slot.
FACTION* get_faction(int32_t index);

// The settlement list's saved record (settlement_save.cpp).
class INPUT_STREAM;
class OUTPUT_FILE;

class SETTLEMENT_LIST {
 public:
  SETTLEMENT_LIST() = default;
  SETTLEMENT_LIST(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST& operator=(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST(const SETTLEMENT_LIST&) = delete;
  SETTLEMENT_LIST& operator=(const SETTLEMENT_LIST&) = delete;
  ~SETTLEMENT_LIST() { clear(); }

  void add(SETTLEMENT* settlement) { items.push_back(settlement); }
  uint32_t count() const { return static_cast<uint32_t>(items.size()); }
  SETTLEMENT* at(uint32_t index) const { return index < items.size() ? items[index] : nullptr; }
  // The settlement standing on the tile, or null.
  SETTLEMENT* find_at(int32_t x, int32_t y) const;
  void clear();

  // Saved record of the settlement manager (game/campaign/settlement/
  // settlement_save.cpp): the settlements in list order. read appends the
  // settlements it makes, each placed back on its tile and registered as the
  // description reader registers them; false on a short or damaged record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // The saved links of every settlement become objects.
  void resolve_pointers();

 private:
  std::vector<SETTLEMENT*> items;  // owned
};
