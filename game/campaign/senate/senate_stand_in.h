// The senate, its missions and subterfuge planning, in the least form the
// database loader and the factions use. Each piece is replaced here, under
// its name, when the senate is built.
//
// The start-up loads read nothing and answer true (the database loader's
// step table names them stand-ins); each unload has nothing to free.
//
// AI_SENATE_FACTION: the senate's controller of a superfaction (controller
// kind 1), an AI_FACTION (game/ai/campaign).
//   cycle_steps      cycle_step calls
//   finished_handled missions handed to handle_finished_mission
//   stop_review      answer of stops_review (0)
//   removed_missions missions handed over by WORLD::tell_senate_mission_removed
//                    just before they are destroyed, in order (not owned)
//
// SENATE_MISSION_IMPL: a mission given to a faction, owned by the
// faction's mission lists (a tracked allocation: HF_NEW, HF_DELETE). The
// faction uses it only through its virtual operations: the destructor,
// after_load (run on each active mission once a save was read),
// is_selected, keep_after_update (false once the mission is over) and
// resolve_after_load (the object that stands in the list after a load;
// here the mission itself).
//   finished   1 once the mission is over (tests set it)
//   selected   answer of is_selected (0)
//   keep       answer of keep_after_update (1)
//   resolves   resolve_after_load calls
//   after_loads  after_load calls
//   target     the faction or object index the mission names (saved)
//   fail_write tests: write answers false
// A mission's saved record: its kind word (1; the mission factory skips a
// record of kind 0, a kind this program no longer gives), then target.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"

class FACTION;
class INPUT_STREAM;
class OUTPUT_FILE;

bool load_senate_settings();
void unload_senate_settings();
void unload_senate_missions();

class SENATE_MISSION_IMPL {
 public:
  SENATE_MISSION_IMPL() = default;
  SENATE_MISSION_IMPL(const SENATE_MISSION_IMPL&) = delete;
  SENATE_MISSION_IMPL& operator=(const SENATE_MISSION_IMPL&) = delete;
  virtual ~SENATE_MISSION_IMPL() = default;

  bool is_finished() const { return finished != 0; }
  virtual void after_load() { ++after_loads; }
  virtual bool is_selected() const { return selected != 0; }
  virtual bool keep_after_update(void* context) {
    (void)context;
    return keep != 0;
  }
  virtual SENATE_MISSION_IMPL* resolve_after_load() {
    ++resolves;
    return this;
  }

  uint8_t finished = 0;
  uint8_t selected = 0;
  uint8_t keep = 1;
  uint32_t resolves = 0;
  uint32_t after_loads = 0;

  // Faction save record.
  bool write(OUTPUT_FILE& file) const;
  int32_t target = 0;
  uint8_t fail_write = 0;
};

// The mission factory reading one saved mission: 1 with the new mission
// (HF_NEW) in out; -1 for a record of a skipped kind (read past, out null);
// 0 for an unknown kind or a record cut short (out null).
int32_t read_mission(INPUT_STREAM& stream, SENATE_MISSION_IMPL*& out);

class AI_SENATE_FACTION : public AI_FACTION {
 public:
  explicit AI_SENATE_FACTION(FACTION* owner) : AI_FACTION(owner, AI_FACTION_SENATE) {}

  void cycle_step() { ++cycle_steps; }
  // Rewards and penalties of a finished mission (counted).
  void handle_finished_mission(SENATE_MISSION_IMPL* mission, FACTION* to) {
    (void)mission;
    (void)to;
    ++finished_handled;
  }
  bool stops_review(const FACTION* of) const {
    (void)of;
    return stop_review != 0;
  }

  uint32_t cycle_steps = 0;
  uint32_t finished_handled = 0;
  uint8_t stop_review = 0;

  // Senate services.
  // A mission about to be destroyed by its faction (recorded).
  void take_removed_mission(const SENATE_MISSION_IMPL* mission) { removed_missions.push_back(mission); }
  std::vector<const SENATE_MISSION_IMPL*> removed_missions;
};
