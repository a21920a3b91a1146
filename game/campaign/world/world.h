// WORLD: the one campaign world of a running game. It owns the calendar, the
// weather, the campaign random generator, the 21 faction slots with their
// turn order, the diplomacy table, the settlements and the map objects'
// lists, and the campaign-wide switches of the campaign description; it
// drives the campaign clock (world_update.cpp) and writes the automatic
// saves. It lives in the campaign block; get_world answers null while no
// world exists. Faction index 0..20, 21 none. Main thread only.
//
// WORLD fields, in order:
//   campaign_started     set by the first tick once its start pass has run
//   turn_start_pending   set after a load; the next tick refreshes the turn
//   world_kind           2 reading a campaign description, 3 a battle one or
//                        a battle world, 1 fixing up a load, else 0
//   built                set by a complete build; cleared by clear
//   game_factions        FACTION_SET of the playable factions (the used slots)
//   human_players        21 x (flags, faction index); an empty entry is (0, 21)
//   human_player_count   used entries of human_players
//   human_factions       FACTION_SET of the human players' factions
//   campaign_difficulty, battle_difficulty  21 each, per faction index
//   turn_order           21 FACTIONs in turn order; the first faction_count used
//   faction_by_index     the FACTION of each index, null for an empty slot
//   faction_count        factions in the game
//   game_faction_set     FACTION_SET of every faction in the game
//   senate               the senate faction's AI object (not owned), null none
//   ranking_leaders      faction leading each of the four standings (regions,
//                        treasury, military, production), 21 none
//   current_faction      the FACTION whose turn it is
//   current_turn_index   its position in turn_order
//   campaign_title       path of the description being read
//   fog_of_war           fog-of-war switch (fog_of_war_enabled)
//   speed_up_active      set while a computer faction moves and the preference
//                        CAMPAIGN_MAP_CAMERA is 1
//   normal_speed_forced  when set the game speed is 1.0
//   paused               campaign pause switch
//   tick_count           campaign ticks run (100 ms each)
//   elapsed_ms           100 per tick
//   elapsed_seconds      elapsed_ms x 0.001
//   turn_number          campaign turns started
//   end_turn_requested   the current faction has asked to end its turn
//   campaign_turn_complete  the last faction of the campaign turn has ended
//   kesh_city, constantinople_city  the settlements "Kesh" and
//                        "Constantinople" (not owned), null until recorded
//   battle_setup_read    1 once a battle description's set-up section starts
//   battle_date_pending  a battle date is stored and waits to be applied
//   battle_hour, battle_day_of_year (0..364), battle_latitude  the battle date
//   battle_day_type, battle_weather_event  the battle weather's ids
//   saved_year, saved_season  the campaign date put aside during a battle
//                        date; season 4 after construction
//   volcanoes            (x, z) points of the battle set-up
//   fords                (start x, z, end x, z, width) of the battle set-up
//   water_boundary_height_adjust  of the battle set-up; 0 after construction
//   loading_screen_image, victory_screen_image, defeat_screen_image,
//   unlock_file          picture and unlock paths of a battle description
//   unlock_earned        1 once the battle handed back a result of value 1
//   world_script         the campaign script being run (owned), null none
//   script_monitors      running monitors in order (owned nodes)
//   prologue_declared, prologue_active  the prologue switches; while active
//                        no automatic saves and no elimination checks
//   marian_reforms_activated, marian_reforms_disabled, rebelling_characters_active,
//   gladiator_uprising_disabled, night_battles_enabled  description switches
//   brigand_spawn_value, pirate_spawn_value  10.0 after construction and clear
//   keshano_british_uprising_done  the uprising has happened
//   show_date_as_turns_remaining   description switch
//   superfactions        (superfaction index, FACTION_SET bits of its members)
//   slave_faction        faction index of the rebels, 21 none
//   harvests             entries of "descr_harvests.txt"
//   calendar, weather, random  CALENDER, WEATHER, the campaign generator
//   diplomacy            FACTION_DIPLOMACY, 21 x 21 entries
//   settlements          the campaign's settlements (owned)
//   forts, ports, watchtowers  the map objects' lists: forts and watchtowers
//                        owned, ports owned by their settlements
//   mercenary_pools      the campaign's mercenary pools
//   map_folder           MAP_IDENTITY of the campaign's map
//   autosave             the autosave options taken from the set-up, with
//                        the launch and save counters of numbered saves
//   game_switches        the events' and win conditions' switches of the set-up
//   saving_lock .. aerial_map_rebuild: the game part's switches and counts
//                        (commented at their declarations)
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "game/battle/core/battle_setup_stand_in.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/world/calendar.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/weather.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/util/faction_set.h"
#include "game/util/sync_check.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/random_generator.h"
#include "zi_dudi/core/unistring.h"

class AI_SENATE_FACTION;
class SENATE_MISSION_IMPL;
class ARMY;
class FORT;
class OUTPUT_FILE;
class INPUT_STREAM;
class PORT;
class SCRIPT;
class SCRIPT_MONITOR;
class SCRIPT_READER;
class SCRIPT_MONITOR_OWNER;
class VERSION_REGISTRY;
class WATCHTOWER;
class WIN_CONDITION;
class WORLD_MAP;
struct MAP_REGION;
struct TRIGGER_EVENT;

constexpr int32_t WORLD_FACTION_SLOTS = 21;
constexpr int32_t WORLD_NO_FACTION = 21;

// What the world takes from the game's set-up; the game start fills it from
// its set-up and slots, so the world needs nothing of the shell's records.
//   playable_factions  the allowed factions (the set-up's playable set)
//   map_name           the campaign or battle name, maybe "custom/..."
//   description_path   full path of "descr_strat.txt" (or the battle's
//                      description)
//   win_conditions_path  the campaign's "descr_win_conditions.txt"; empty
//                      for battles
//   battle_folder      the battle's folder name (no "custom/"): its loading
//                      pictures and "unlock.txt"
//   fog_of_war         the game options' fog-of-war switch
//   is_battle          a battle set-up (built as a battle world)
//   is_network_battle  1 in network battles
//   seed               the campaign generator's seed
//   slots              per set-up slot (21): used, human, faction (21 none),
//                      campaign and battle difficulty, alliance (0..7) and
//                      the army with its unit records (BATTLE_SETUP)
//   battle_world       the battle world's date, settlement, tile, weather
//                      and the slots' generals (BATTLE_WORLD_SETUP)
//   autosave           the game options' autosave settings (below)
//   unit_scale         the game options' unit scale (soldiers per unit
//                      against the standard size, 0.33..4.0), installed as
//                      get_unit_scale by every build
//   switches           the events' and win conditions' switches (below)
struct WORLD_SETUP_SLOT {
  uint8_t used = 0;
  uint8_t human = 0;
  int32_t faction = WORLD_NO_FACTION;
  int32_t campaign_difficulty = 1;
  int32_t battle_difficulty = 1;
  int32_t alliance = 0;
  BATTLE_SETUP army;
};
// The autosave options: end-of-turn saves, numbered saves with their keep
// count (0 keeps counting), the quick-save form, and the win-check switch
// that stops every win-condition test.
struct WORLD_AUTOSAVE {
  uint8_t end_of_turn_saves = 1;
  uint8_t numbered_saves = 0;
  uint32_t keep_count = 0;
  uint8_t quick_saves = 0;
  uint8_t win_checks_off = 0;
};
// The counters of numbered saves, kept for the program's run: the run's
// number from "session_log" (0 until the run's first numbered save) and the
// save within the run.
// The game's switches the campaign reads: the game options' DISABLE_EVENTS
// copy and the campaign set-up's checkbox that runs the events all the same
// (events run unless the first is on and the second off), and the campaign
// options' byte 1 (ai_can_win_campaign: a computer faction may win).
struct WORLD_GAME_SWITCHES {
  uint8_t disable_events = 0;
  uint8_t events_reenabled = 0;
  uint8_t ai_can_win_campaign = 0;
};
struct WORLD_AUTOSAVE_COUNTERS {
  uint32_t launch_counter = 0;
  uint32_t save_counter = 0;
};
extern WORLD_AUTOSAVE_COUNTERS world_autosave_counters;
struct WORLD_SETUP {
  FACTION_SET playable_factions;
  UNISTRING map_name;
  UNISTRING description_path;
  UNISTRING win_conditions_path;
  UNISTRING battle_folder;
  uint8_t fog_of_war = 0;
  uint8_t is_battle = 0;
  uint8_t is_network_battle = 0;
  uint32_t seed = 0;
  WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS];
  BATTLE_WORLD_SETUP battle_world;
  WORLD_AUTOSAVE autosave;
  float unit_scale = 1.0f;
  WORLD_GAME_SWITCHES switches;
};

struct HUMAN_PLAYER {
  uint32_t flags = 0;
  int32_t faction = WORLD_NO_FACTION;
};

struct VOLCANO_POINT {
  int32_t x = 0;
  int32_t z = 0;
};

struct FORD {
  float start_x = 0.0f, start_z = 0.0f, end_x = 0.0f, end_z = 0.0f, width = 0.0f;
};

struct SUPERFACTION_ENTRY {
  int32_t superfaction = WORLD_NO_FACTION;
  uint32_t members = 0;  // FACTION_SET bits
};

// One record of "descr_harvests.txt".
//   year     as read
//   faction  the named faction, empty when the record names none
//   region   region index, -1 when the record names none (or an unknown one)
struct HARVEST_ENTRY {
  // Whether the entry concerns the region (index region_index, owner
  // owner_faction, 21 none): false for another named region; true without a
  // named faction; else true when the named faction owns the region, so a
  // region without owner never matches a named faction.
  bool applies_to(int32_t region_index, int32_t owner_faction) const;

  uint32_t year = 0;
  HASHED_STRING faction;
  int32_t region = -1;
};

struct SCRIPT_MONITOR_NODE {
  SCRIPT_MONITOR* monitor = nullptr;
  SCRIPT_MONITOR_OWNER* owner = nullptr;
};

// The shell's services the automatic saves use; the shell installs them.
//   saves_file_path    a file's path in the saves folder
//   save_game_to_file  saves the running game (path, quick-save flag); 5 saved
struct WORLD_SAVE_SERVICES {
  UNISTRING (*saves_file_path)(const char* name) = nullptr;
  int32_t (*save_game_to_file)(const UNISTRING& path, bool quick_save) = nullptr;
};
void set_world_save_services(const WORLD_SAVE_SERVICES& services);

class WORLD {
 public:
  WORLD();
  ~WORLD();
  WORLD(const WORLD&) = delete;
  WORLD& operator=(const WORLD&) = delete;

  // Builds a game: the unit id counter := 1; unless the front end's campaign
  // mode is 1, false when a human slot's faction is not allowed or (for a
  // campaign) an allowed faction has no used slot; seeds random with the
  // set-up's seed, reshuffles the names and the portraits, clears the
  // prologue; then a battle set-up builds the battle world (build_battle),
  // any other reads its description (read_description).
  bool build(const WORLD_SETUP& setup);
  // The battle world (world_battle.cpp): the world emptied and rebuilt
  // around the set-up's battle tile with one army per used slot (a general
  // of a drawn name and the slot's units), an optional settlement from the
  // plan set "default_set", the date, time of day and weather, and the
  // game's BATTLE set up with the alliances, home faction, armies and
  // objectives (without a campaign map, when its build fails, the battle has
  // no tile, settlement or climate of its own). False without the battle
  // flag, and (the set-up comes from a peer in network battles) for a tile
  // off the map or a slot whose faction
  // or alliance (0..7) is out of range; a unit record whose type is not in
  // the unit table is left out. Both refusals and the skip are logged.
  bool build_battle(const WORLD_SETUP& setup);
  // Battle date and time (world_battle.cpp). apply_battle_date: when a
  // battle opens on the campaign, the stored battle date and weather (false
  // when none is pending or the weather knows not its day type or event;
  // the campaign date is put aside first either way). restore_campaign_date:
  // when it closes, the campaign date back and nothing pending.
  bool apply_battle_date();
  void restore_campaign_date();
  // One battle tick while the campaign owns the battle: unless a battle date
  // applies, the time of day and the weather's hour move on once the battle
  // fights (past phase 4); the wind always follows the battle clock, then
  // the battle runs its tick with the flag (the battlefield is only viewed).
  void battle_tick(bool view_only);
  // The battle's update for one tick (BATTLE::update).
  void battle_update();
  // A prologue battle: the battle's "descr_battle.txt" of the battle maps,
  // its set-up section (after the second "battle" line) read in prologue
  // kind, then the two sides' first armies set against each other, the
  // alliances rebuilt, the network clients' alliances refreshed and the
  // strategy map's pending engagement started. False for a missing file or
  // a failed section.
  bool load_battle_script(const UNISTRING& battle_name);
  // Human players, faction sets and difficulties from the used slots.
  void apply_setup_slots(const WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS]);
  // Builds the world from the set-up's description file
  // (world_description.cpp): the reset, the header (map type, faction
  // lists, dates, switches), the sections in their order, the win
  // conditions, the campaign folder's mercenaries, events and harvests, and
  // the finishing steps. False when the file cannot be opened or a fatal
  // data error ends the read (the error goes through the shared report).
  bool read_description(const WORLD_SETUP& setup);
  // The battle set-up section (world_battle_setup.cpp), read from its
  // "battle" line: location, time and weather, fort, playable area, home
  // faction, alliances, army and reinforcement blocks with their deployment,
  // lights, objectives, scripts, volcanoes, fords and the water line, all
  // handed to the game's BATTLE. script_kind 1 for a battle description, 3
  // for a prologue battle; slots (null none) give the armies' difficulties.
  // False after a data error (reported through the shared report); what was
  // applied before it stays.
  bool read_battle_setup(SCRIPT_READER& reader, int32_t script_kind, const WORLD_SETUP_SLOT slots[WORLD_FACTION_SLOTS]);
  // The optional time and weather line after the location: variable weather
  // sets the calendar's battle time and duration (and seeds the weather),
  // constant weather stores the battle date (set_battle_date); the reader
  // moves past a line it reads. False after a data error.
  bool read_battle_time_and_weather(SCRIPT_READER& reader);
  // Stores a battle date (hour, day of the year, latitude in radians, the
  // day type and weather event ids as written) and sets battle_date_pending.
  void set_battle_date(float hour, int32_t day_of_year, float latitude, const char* day_type,
                       const char* weather_event);
  // The campaign map built for map_folder with the climate table linked;
  // false when there is no map or the build failed (it has reported why).
  bool build_campaign_map();
  // The world map's region pass over flagged tiles, run once after the map
  // is built and the disasters are read (the least form counts its runs).
  // Every tile of the world map, row by row, with its trade_route bit set
  // flags its region as crossed by a trade route (it reads only tiles).
  void flag_trade_route_regions();
  // The description script's readers, by section (each answers false when
  // the read must stop; errors go through the shared data-error report):
  // the attitude lines (world_description.cpp), the faction sections with
  // their characters and armies (world_faction_sections.cpp), the map
  // placements (world_placements.cpp), the character records, relatives
  // and family-tree checks (world_family.cpp). sieging_armies collects the
  // armies marked "sieging" for settle_regions.
  bool read_core_attitudes(SCRIPT_READER& reader);
  bool read_faction_relationships(SCRIPT_READER& reader);
  bool read_faction_sections(SCRIPT_READER& reader, std::vector<ARMY*>& sieging_armies);
  bool read_characters(SCRIPT_READER& reader, FACTION& faction, std::vector<ARMY*>& sieging_armies);
  ARMY* read_army(SCRIPT_READER& reader, CHARACTER& character, int32_t character_type,
                  std::vector<ARMY*>& sieging_armies, int32_t sub_faction);
  bool read_landmarks_and_resources(SCRIPT_READER& reader);
  bool settle_regions(SCRIPT_READER& reader, std::vector<ARMY*>& sieging_armies);
  bool read_region_sections(SCRIPT_READER& reader);
  bool read_character_records(SCRIPT_READER& reader, FACTION& faction);
  bool read_relatives(SCRIPT_READER& reader, FACTION& faction);
  // The family-tree checks of a campaign faction once its section is read;
  // their reports carry the reader's position.
  void check_family_tree(SCRIPT_READER& reader, FACTION& faction);
  // The win-conditions lines of an open file: a faction name, then its
  // condition and optionally a "short_campaign" second one (taken while the
  // front end's short campaign is chosen); an unknown faction or one
  // without a FACTION in the world ends the read.
  void read_win_conditions(SCRIPT_READER& reader);
  // Empties the world for the next game (factions, script, lists, switches
  // of the description); the calendar, weather and generator stay.
  void clear();
  // Appends a FACTION (made for index by the faction database) to the turn
  // order; the faction already there when the slot is taken.
  FACTION* add_faction(int32_t index);
  // Each faction in turn order gets its default win condition.
  void assign_win_conditions();
  void prepare_battle();
  void prepare_campaign();
  // The world releases the game when it ends.
  void release_game();

  // The campaign clock (world_update.cpp).
  bool update();
  void request_end_turn();
  void end_faction_turn();
  void begin_next_campaign_turn();
  // The turn steps (world_turn_steps.cpp). start_new_cycle: the cycle
  // number (turn_number) + 1, the win conditions' time limits, the current
  // faction, the computer-turn flag, the calendar, the resources'
  // countdowns, the regions' religion records, a new booking row of every
  // living faction's economics (start_turn_row, recompute (true, true)),
  // every faction's cycle start and neighbour scan in turn order, the attitudes, strategy map, campaign
  // AI, events and senate steps, the standings, the religion step.
  // start_faction_turn: the faction at the current turn position starts its
  // turn (when alive) and every faction forgets what it knew (empty forts of
  // the current faction go while setup_in_progress is set). update_standings:
  // the leader of each of the four categories (regions, treasury, military,
  // production) by the factions' last ranking records, alive factions but
  // the slave faction in turn order, the first of equal values winning and a
  // best of 0.0 none (21); a changed leader raises the standings message.
  // factions_at_war_with_superfaction: the factions of the turn order at war
  // (600) with their superfaction, by their own faction index's row.
  // assign_player_control: the human players' factions under player
  // control. apply_initial_diplomacy: cycle 0 and the campaign's initial
  // stances (below 200 allied 0, 200 neutral, above war 600).
  void start_new_cycle();
  void start_faction_turn();
  void update_standings();
  int32_t factions_at_war_with_superfaction(FACTION* out[WORLD_FACTION_SLOTS]) const;
  void assign_player_control();
  void apply_initial_diplomacy();
  bool autosave(bool end_of_turn);
  void update_speed_up_flag();
  bool faction_eliminated(FACTION& faction);

  // Script monitors.
  SCRIPT_MONITOR_NODE* add_script_monitor(SCRIPT_MONITOR* monitor, SCRIPT_MONITOR_OWNER* owner);
  void offer_event_to_monitors(const TRIGGER_EVENT& event);
  // Runs the head monitor without an event: its answer, 0 without one.
  int32_t step_first_monitor();
  bool has_script_monitors() const { return !script_monitors.empty(); }

  // Harvests: "descr_harvests.txt" of the campaign folder (a missing file
  // adds nothing), and the entries of the calendar's current year.
  void read_harvests(const UNISTRING& campaign_folder);
  // The records of an open harvests file, appended to harvests.
  void read_harvests(SCRIPT_READER& reader);
  uint32_t harvests_this_year(std::vector<const HARVEST_ENTRY*>& out) const;

  // Accessors.
  FACTION* faction_at(int32_t index) const { return faction_by_index[index]; }
  bool faction_exists(int32_t index) const { return index != WORLD_NO_FACTION && faction_by_index[index] != nullptr; }
  bool faction_is_alive(int32_t index) const {
    return faction_exists(index) && faction_by_index[index]->state == 0;
  }
  int32_t alive_faction_count() const;
  int32_t next_faction_index(int32_t index) const;
  WIN_CONDITION* faction_win_condition(int32_t index) const;
  int32_t campaign_difficulty_of(int32_t index) const { return campaign_difficulty[index]; }
  int32_t battle_difficulty_of(int32_t index) const { return battle_difficulty[index]; }
  int32_t human_player_faction(int32_t n) const;
  CHARACTER* find_character(const char* name) const;
  CHARACTER_RECORD* find_character_record(const char* name) const;
  bool fog_of_war_enabled() const { return fog_of_war != 0; }
  void set_fog_of_war(bool on) { fog_of_war = on ? 1 : 0; }
  void clear_fog_of_war() { fog_of_war = 0; }
  SETTLEMENT* kesh_settlement() const { return kesh_city; }
  void set_kesh_settlement(SETTLEMENT* settlement) { kesh_city = settlement; }
  SETTLEMENT* constantinople_settlement() const { return constantinople_city; }
  void set_constantinople_settlement(SETTLEMENT* settlement) { constantinople_city = settlement; }
  void set_paused(bool value) { paused = value ? 1 : 0; }
  // A battle exists and reports its own time control (it runs).
  bool battle_time_applies() const;
  // The battle's pause byte while its time applies; false for battle mode
  // 4; else paused.
  bool is_paused() const;
  // The battle's time scale while its time applies; 1.0 for battle mode 4;
  // the preference CAMPAIGN_MAP_GAME_SPEED while speed_up_active is set and
  // normal_speed_forced clear; else 1.0.
  float game_speed() const;
  bool player_manages_all_settlements() const;
  // False when the first faction of the turn order is not alive, a
  // negotiation is open, the strategy map holds more than one pending
  // action or an engagement, a script runs, or the saving lock refuses.
  bool may_save() const;
  bool no_script_running() const { return world_script == nullptr; }
  bool may_end_turn() const;
  int32_t count_superfaction_war_members(FACTION* out[WORLD_FACTION_SLOTS]) const {
    return factions_at_war_with_superfaction(out);
  }
  void add_superfaction_member(int32_t faction, int32_t superfaction);

  // The world record of a campaign save (world_save.cpp): written at
  // version 27 of "WORLD", read from every version since 2 into a cleared
  // world. A damaged record, a bad count, an unknown faction index or a
  // failed record of a family fails the read (the stream is closed); the
  // write fails when a record the save needs fails.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  // The save's version of a record key (VERSION_REGISTRY::saved_version).
  static int32_t saved_version(const char* key);
  // The repairs after a load (world_post_load.cpp), run once right after a
  // successful read: faction_by_index rebuilt from the turn order, the
  // current faction found through the save's pointer map by its saved id,
  // the families' pointer fix-ups in their order, every character and army
  // made consistent with the strategy map (residences on another tile
  // given up with the bodyguard, leaders moved off settlements, afloat
  // characters put back at sea or their armies disbanded, armies without a
  // map position garrisoned or disbanded, armies handed to their own
  // faction), the factions' two post-load passes, the superfaction links
  // from superfactions; world_kind := 0.
  void post_load_fixup();
  // The one-time uprising in Britain (world_uprising.cpp). The test: not
  // yet done; the buildings' hidden resource "britain" exists; the region
  // carries it and is not owned by "keshano_british"; no region carrying it
  // is owned by a keshan-culture faction that is not the slave faction.
  // The start: a free tile of "Britannia_Superior" (at most 1000 draws),
  // a named character of "keshano_british" on it with a new army, its own
  // unit, its sight, the faction woken, and the army filled from the
  // region's recruitment list. The caller sets keshano_british_uprising_done
  // before it asks for the army.
  bool can_start_keshano_british_uprising(const MAP_REGION* region) const;
  void start_keshano_british_uprising();
  // Completes the first queued world action once it is done (no world
  // actions exist yet: counts the calls).
  void update_action_queue() { ++action_queue_updates; }
  // The battle hooks, in their least form: each notes itself in the step
  // trace and counts.
  void start_battle();
  void end_battle();
  // The campaign map's display hooks, in their least form: each notes
  // itself in the step trace and counts.
  void start_display();
  void end_display();
  void display_pass();
  // The seven per-frame display passes, then the last one.
  void frame_passes();
  void last_display_pass();
  // The battle-site signs' drawing pass (the battle-site manager's draw).
  void draw_battle_sites();
  // The factions' map objects, one kind per pass over every faction in turn
  // order (faction_display.cpp): 1 settlements, 2 forts, 3 ports, 4
  // watchtowers (frame_passes runs these four), 5 characters, drawn by the
  // campaign-map handler after the fog-of-war overlay.
  void draw_faction_objects_1();
  void draw_faction_objects_2();
  void draw_faction_objects_3();
  void draw_faction_objects_4();
  void draw_faction_objects_5();

  // Senate services (faction_senate.cpp). tell_senate_mission_removed: a
  // mission about to be destroyed goes to the senate's AI object when the
  // world has one. reform_happened: the reform message was raised (or the
  // description started the game with the reforms active).
  void tell_senate_mission_removed(SENATE_MISSION_IMPL* mission);
  bool reform_happened() const { return marian_reforms_activated != 0; }

  uint8_t campaign_started = 0;
  uint8_t turn_start_pending = 0;
  int32_t world_kind = 0;
  uint8_t built = 0;
  FACTION_SET game_factions;
  HUMAN_PLAYER human_players[WORLD_FACTION_SLOTS];
  int32_t human_player_count = 0;
  FACTION_SET human_factions;
  int32_t campaign_difficulty[WORLD_FACTION_SLOTS];
  int32_t battle_difficulty[WORLD_FACTION_SLOTS];
  FACTION* turn_order[WORLD_FACTION_SLOTS] = {};
  FACTION* faction_by_index[WORLD_FACTION_SLOTS] = {};
  int32_t faction_count = 0;
  FACTION_SET game_faction_set;
  AI_SENATE_FACTION* senate = nullptr;
  int32_t ranking_leaders[4];
  FACTION* current_faction = nullptr;
  int32_t current_turn_index = 0;
  UNISTRING campaign_title;
  uint8_t fog_of_war = 0;
  uint8_t speed_up_active = 0;
  uint8_t normal_speed_forced = 0;
  uint8_t paused = 0;
  uint32_t tick_count = 0;
  uint32_t elapsed_ms = 0;
  float elapsed_seconds = 0.0f;
  uint32_t turn_number = 0;
  uint8_t end_turn_requested = 0;
  uint8_t campaign_turn_complete = 0;
  SETTLEMENT* kesh_city = nullptr;
  SETTLEMENT* constantinople_city = nullptr;
  uint8_t battle_setup_read = 0;
  uint8_t battle_date_pending = 0;
  float battle_hour = 0.0f;
  int32_t battle_day_of_year = 0;
  float battle_latitude = 0.0f;
  HASHED_STRING battle_day_type;
  HASHED_STRING battle_weather_event;
  int32_t saved_year = 0;
  int32_t saved_season = 4;
  std::vector<VOLCANO_POINT> volcanoes;
  std::vector<FORD> fords;
  float water_boundary_height_adjust = 0.0f;
  UNISTRING loading_screen_image;
  UNISTRING victory_screen_image;
  UNISTRING defeat_screen_image;
  UNISTRING unlock_file;
  uint8_t unlock_earned = 0;
  SCRIPT* world_script = nullptr;
  std::list<SCRIPT_MONITOR_NODE> script_monitors;
  uint8_t prologue_declared = 0;
  uint8_t prologue_active = 0;
  uint8_t marian_reforms_activated = 0;
  uint8_t marian_reforms_disabled = 0;
  uint8_t rebelling_characters_active = 0;
  uint8_t gladiator_uprising_disabled = 0;
  uint8_t night_battles_enabled = 0;
  float brigand_spawn_value = 10.0f;
  float pirate_spawn_value = 10.0f;
  uint8_t keshano_british_uprising_done = 0;
  uint8_t show_date_as_turns_remaining = 0;
  std::vector<SUPERFACTION_ENTRY> superfactions;
  int32_t slave_faction = WORLD_NO_FACTION;
  std::vector<HARVEST_ENTRY> harvests;
  CALENDER calendar;
  WEATHER weather;
  RANDOM_GENERATOR random;
  FACTION_DIPLOMACY diplomacy;
  SETTLEMENT_LIST settlements;
  std::vector<FORT*> forts;
  std::vector<PORT*> ports;
  std::vector<WATCHTOWER*> watchtowers;
  MERCENARY_POOL_LIST mercenary_pools;
  MAP_IDENTITY map_folder;
  WORLD_AUTOSAVE autosave_options;
  WORLD_GAME_SWITCHES game_switches;

  uint8_t saving_lock = 0;     // save_game answers 1 while set
  uint8_t saving_refused = 0;  // may_save is false while set
  uint8_t prepared = 0;        // 0 none, 1 battle, 2 campaign
  uint32_t clears = 0;         // clear calls (tests)
  uint32_t flagged_region_refreshes = 0;  // flag_trade_route_regions calls (tests)
  // Set while the set-up steps run (player control, initial diplomacy): a
  // faction turn started then also removes the current faction's empty forts.
  uint8_t setup_in_progress = 0;
  // The strategy map's and the campaign AI's cycle steps are skipped while set.
  uint8_t skip_cycle_ai = 0;
  uint32_t action_queue_updates = 0;  // update_action_queue calls (tests)
  uint32_t battle_starts = 0;         // start_battle calls
  uint32_t battle_steps = 0;          // battle_tick calls
  uint32_t view_only_steps = 0;       // of which with view_only
  uint32_t battle_updates = 0;        // battle_update calls
  uint32_t battle_ends = 0;           // end_battle calls
  uint32_t display_starts = 0;        // start_display calls
  uint32_t display_ends = 0;          // end_display calls
  uint32_t display_passes = 0;        // display_pass calls
  uint32_t frames_shown = 0;          // frame_passes calls
  uint8_t first_switch = 1;           // cleared once the campaign map first opens
  uint8_t limited_speed = 0;          // the campaign speed is bounded to 5 (with CAMPAIGN_MAP_CAMERA 0)
  uint8_t aerial_map_rebuild = 0;     // 1: the next frame rebuilds the aerial map
  // The program-clock second and tick count of the last turn hand-over and
  // of the start of the player's turn (read by the interface).
  uint32_t turn_time_second = 0, turn_time_tick = 0;
  uint32_t turn_start_second = 0, turn_start_tick = 0;
  uint8_t turn_time_stamped = 0;  // the first tick has set the stamps
  // The post-load repairs: the save id of the current faction as the world
  // record holds it (item 7), turned into current_faction by
  // post_load_fixup; 0 none.
  uint32_t saved_current_faction = 0;
  // 1 while a save is being read (WORLD::read).
  uint8_t loading = 0;
  bool is_loading() const { return loading != 0; }

 private:
  void destroy_factions();
  // For i from the first to the last position of the turn order, j after
  // it: a computer's faction at i and a player's at j change places, so the
  // players' factions come first (in their order); others keep their place.
  void put_players_first();
  void finish_monitor(std::list<SCRIPT_MONITOR_NODE>::iterator node);
  void run_start_of_campaign();
  void run_turn_start_refresh();
  // Unless the win checks are off, every win condition's time limit.
  void check_time_limits();
  // The reform message once, for the first faction whose cycle end reported
  // the condition (null none), unless the reforms are active or disabled;
  // then every faction's generals get the upgraded bodyguard.
  void marian_reform_check(FACTION* reformer);
};

// The battle world's rule for its tile (world_battle.cpp): whether tile
// (x, y) of map may take the battle's settlement. A river or river-source
// tile takes none unless the set-up names one; unless it is also a ford, the
// tile and two neighbours then get road level 2: left and right for river
// models 22..43, above and below for the others (neighbours off the map are
// passed over). A tile off the map or without grids takes one.
bool battle_tile_takes_settlement(WORLD_MAP& map, int32_t x, int32_t y, bool settlement_named);

// The world's record keys ("WORLD" 27, the calendar's among them).
void world_register_versions(VERSION_REGISTRY& registry);

// 1 unless the description holds "do_not_rescale_units": soldier counts of
// battle scripts are then multiplied by the unit scale. Set by every
// description read.
extern uint8_t rescale_units;

// The world of the game in progress, null while none exists.
WORLD* get_world();
// Makes world the game's world (null: none). The campaign block does this
// when it is built and torn down; tests do it directly.
void set_world(WORLD* world);
// The world's generator; while no world exists, a generator of the module's
// own (state 0 until drawn from), as the zeroed block storage would read.
RANDOM_GENERATOR& get_campaign_random();
// The game options' unit scale, as the last world build installed it (1.0
// until then); unit creation sizes units by it. Tests set it directly.
float get_unit_scale();
void set_unit_scale(float scale);
