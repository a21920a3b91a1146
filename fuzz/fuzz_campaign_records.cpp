// Fuzz target: the campaign records of the events and the win conditions
// read from a save's bytes. The first byte chooses the reader and the form:
//   0..5  EVENT_MANAGER::read, version 3, 2 or 1 (byte / 2 % 3), load mode 0
//         or 1 (byte % 2); the events read are then fired by a campaign
//         turn's pass on a 40 x 10 map of six regions and written back
//   6..11 read_saved_win_condition with the "WIN_CONDITION" version 3, 2
//         or 1 and load mode 0..2 in turn; keys of the older kinds missing
//         for odd bytes; a condition read is written back
//   other the victory state
// Checks every region of a condition read is a region of the map and every
// pending event's position count is what the bytes could hold. Any read
// outside the input, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_block_map.h"
#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/display/sky_weather/campaign_effects_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/output_file.h"

namespace {

void clear_recorders(WORLD_MAP& map, STRATEGY_MAP& strategy) {
  raised_events().clear();
  posted_event_messages().clear();
  disaster_display_notes().clear();
  map.damage_notes.clear();
  strategy.damage_notes.clear();
  strategy.plagued.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  WORLD_MAP& map = fuzz_block_map();
  static STRATEGY_MAP strategy;
  set_world_map(&map);
  set_strategy_map(&strategy);
  WORLD world;
  set_world(&world);
  world.calendar.current_date.set(1, 2);
  const uint8_t selector = data[0];
  MEMORY_STREAM stream(data + 1, size - 1);
  if (selector < 6) {
    static const int32_t versions[] = {3, 2, 1};
    EVENT_MANAGER& events = event_manager();
    if (events.read(stream, versions[selector / 2 % 3], selector % 2)) {
      for (const EVENT_DETAILS& event : events.pending) {
        if (event.positions.size() + event.regions.size() > size) std::abort();
      }
      events.start_of_campaign_turn();
      OUTPUT_FILE out;
      events.write(out);
    }
    events.clear();
  } else if (selector < 12) {
    WIN_CONDITION_SAVED_FORM form;
    form.win_condition = 3 - (selector - 6) % 3;
    form.load_mode = (selector - 6) % 3;
    if (selector % 2 != 0) form.imperator = form.take_kesh = form.outlive_factions = -1;
    if (WIN_CONDITION* condition = read_saved_win_condition(stream, form)) {
      std::vector<int32_t> regions;
      condition->target_regions(regions);
      for (int32_t region : regions) {
        if (region < 0 || region >= static_cast<int32_t>(map.region_count)) std::abort();
      }
      OUTPUT_FILE out;
      condition->write(out);
      HF_DELETE(condition);
    }
  } else {
    read_victory_state(stream);
    reset_victory_state();
  }
  clear_recorders(map, strategy);
  set_world(nullptr);
  set_strategy_map(nullptr);
  set_world_map(nullptr);
  return 0;
}
