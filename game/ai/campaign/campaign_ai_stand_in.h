// The campaign AI in its least form: what the world and the factions call.
// The campaign AI replaces each piece here, under its name.
//
// AI_REGION_ANALYSER: the analysis of the map's regions: the world's clear
// resets it and the end of a description read analyses the land regions;
// both are only counted.
//   resets    reset calls since the program started
//   analyses  analyse_land_regions calls since the program started
//
// AI_SETTLEMENT_PLANNER: the assistant's settlement planner; it records the
// switches and the management level it is handed.
//   switch_a, switch_b, switch_c  the player's settlement switches
//   level     management step 0 (most) .. 4 (least), -1 never set
//   level_sets  set_level calls
//   switch_calls  every set_switch_a/_b/_c call in order: the switch ('a',
//              'b', 'c') and the value handed over
//
// AI_FACTION: a faction's controller. Kind 0 or 2 a computer faction AI,
// kind 1 the senate's (AI_SENATE_FACTION, game/campaign/senate), kind 3
// the player's assistant. Its answers are set by tests.
//   faction      the faction it plays (not owned)
//   kind         0..3 as above
//   starts, turn_starts, turn_ends  calls so far
//   active       answer of is_active (1)
//   work_done    answer of turn_work_done (1: a controller with no work
//                has done it)
//   next_faction answer of next_faction (21: names none)
//   economic_ai, military_ai  personalities handed over, -1 none yet
//   planner      its AI_SETTLEMENT_PLANNER
//   horde_target faction the horde goes after, 21 none
//   base_region  region of its home settlement, -1 none
//   has_strategy 1 while it has its strategy object (tests clear it)
//   target_region  region its strategy aims at, -1 none
//   strategy_resets  reset_strategy calls
//   wanted_garrison_strength  the strength its settlement evaluation wants
//                in a settlement's garrison (tests set it; 0)
//   loads_finished  finish_load calls
//   fail_write   tests: write answers false
// Its saved record (after the kind word its faction writes): horde_target
// and base_region, two words.
//
// AI_PRODUCTION_ESTIMATE::of_faction and ai_faction_income_bonus answer
// per-faction values that tests set (0 by default); find_free_tile_near
// searches the world map; the subterfuge planner's turn start is counted.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class FACTION;
class SETTLEMENT;
class INPUT_STREAM;
class OUTPUT_FILE;

struct AI_REGION_ANALYSER {
  void reset() { ++resets; }
  void analyse_land_regions() { ++analyses; }

  uint32_t resets = 0;
  uint32_t analyses = 0;
};

// The one region analyser.
AI_REGION_ANALYSER& ai_region_analyser();

constexpr int32_t AI_FACTION_COMPUTER = 0;
constexpr int32_t AI_FACTION_SENATE = 1;
constexpr int32_t AI_FACTION_COMPUTER_B = 2;
constexpr int32_t AI_FACTION_ASSISTANT = 3;

struct AI_SETTLEMENT_PLANNER {
  void set_switch_a(bool on) {
    switch_a = on ? 1 : 0;
    switch_calls.push_back({'a', switch_a});
  }
  void set_switch_b(bool on) {
    switch_b = on ? 1 : 0;
    switch_calls.push_back({'b', switch_b});
  }
  void set_switch_c(bool on) {
    switch_c = on ? 1 : 0;
    switch_calls.push_back({'c', switch_c});
  }
  void set_level(int32_t step) {
    level = step;
    ++level_sets;
  }

  uint8_t switch_a = 0;
  uint8_t switch_b = 0;
  uint8_t switch_c = 0;
  int32_t level = -1;
  uint32_t level_sets = 0;

  // Automation switches.
  struct SWITCH_CALL {
    char which;
    uint8_t on;
    bool operator==(const SWITCH_CALL&) const = default;
  };
  std::vector<SWITCH_CALL> switch_calls;
};

class AI_FACTION {
 public:
  AI_FACTION(FACTION* owner, int32_t controller_kind) : faction(owner), kind(controller_kind) {}
  AI_FACTION(const AI_FACTION&) = delete;
  AI_FACTION& operator=(const AI_FACTION&) = delete;
  virtual ~AI_FACTION() = default;

  virtual void start() { ++starts; }
  void turn_start() { ++turn_starts; }
  void turn_end() { ++turn_ends; }
  bool is_active() const { return active != 0; }
  bool turn_work_done() const { return work_done != 0; }
  // The faction index the controller names as the next to play; 21 none.
  int32_t next_faction() const { return next_faction_index; }
  void set_personalities(int32_t economic, int32_t military) {
    economic_ai = economic;
    military_ai = military;
  }
  // A settled horde: no faction to go after, the region as its base.
  void drop_horde_target() { horde_target = 21; }
  void set_base_region(int32_t region) { base_region = region; }
  // A forming horde: the faction it goes after; a computer faction's
  // strategy starts again (goal cleared, plans emptied) aimed at region.
  void set_horde_target(int32_t faction_index) { horde_target = faction_index; }
  void reset_strategy(int32_t region) {
    target_region = region;
    ++strategy_resets;
  }
  int32_t strategic_target_region() const { return target_region; }
  // The garrison strength its settlement evaluation wants for a settlement.
  int32_t wanted_strength(const SETTLEMENT* settlement) const {
    (void)settlement;
    return wanted_garrison_strength;
  }

  FACTION* faction;
  int32_t kind;
  uint32_t starts = 0;
  uint32_t turn_starts = 0;
  uint32_t turn_ends = 0;
  uint8_t active = 1;
  uint8_t work_done = 1;
  int32_t next_faction_index = 21;
  int32_t economic_ai = -1;
  int32_t military_ai = -1;
  AI_SETTLEMENT_PLANNER planner;
  int32_t horde_target = 21;
  int32_t base_region = -1;
  uint8_t has_strategy = 1;
  int32_t target_region = -1;
  uint32_t strategy_resets = 0;
  int32_t wanted_garrison_strength = 0;

  // Faction save record. read: false when the stream ends; finish_load runs
  // once the faction's links are resolved.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  void finish_load() { ++loads_finished; }
  uint32_t loads_finished = 0;
  uint8_t fail_write = 0;
};

struct AI_PRODUCTION_ESTIMATE {
  // The production figure of the faction's ranking record.
  static float of_faction(const FACTION& faction);
  // Tests set the figure of a faction index 0..20 (others are ignored).
  static void set_for_test(int32_t faction_index, float value);
};

// The strength the AI rates a faction index at (its per-faction strength
// table); 0 unless a test set one (index 0..20).
float ai_faction_strength(int32_t faction_index);
void set_ai_faction_strength(int32_t faction_index, float strength);
// The AI's per-turn income bonus per settlement of a faction index; 0
// unless a test set one (index 0..20).
int32_t ai_faction_income_bonus(int32_t faction_index);
void set_ai_faction_income_bonus(int32_t faction_index, int32_t bonus);
// Every test-set answer above back to 0.
void reset_ai_test_answers();

// A free tile near (x, y): no object on it, on the world map, of the same
// land or sea kind as (x, y), at most radius tiles away (square rings from
// the nearest out, each ring from its lowest row, left to right); true with
// the tile in out_x, out_y. character_type is not yet read.
bool find_free_tile_near(int32_t character_type, int32_t x, int32_t y, int32_t& out_x, int32_t& out_y,
                         int32_t radius);

struct AI_SUBTERFUGE_CONTROLLER {
  static void turn_start(AI_FACTION* controller) {
    if (controller != nullptr) ++turn_starts();
  }
  // Calls since the program started.
  static uint32_t& turn_starts();
};

// The campaign AI's steps the world runs, counted.
// AI_CAMPAIGN_RESOURCES::turn_step: the resource step of the player set-up
// and of every faction turn's start. AI_CAMPAIGN::cycle_step: its work at
// the start of a cycle.
struct AI_CAMPAIGN_RESOURCES {
  void turn_step() { ++turn_steps; }
  uint32_t turn_steps = 0;
};
AI_CAMPAIGN_RESOURCES& ai_campaign_resources();
struct AI_CAMPAIGN {
  void cycle_step() { ++cycle_steps; }
  uint32_t cycle_steps = 0;
};
AI_CAMPAIGN& ai_campaign();
