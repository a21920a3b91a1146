// Fuzz target: the campaign folder's event files read over a 40 x 10 map of
// six regions and a world of four factions (red_house, blue_house,
// green_house, slave). The first byte chooses the reader:
//   0 "descr_events.txt"      EVENT_MANAGER::load_events, then a turn's pass
//   1 "descr_disasters.txt"   EVENT_MANAGER::read_disasters, then a turn's pass
//   2 "descr_win_conditions.txt"  WORLD::read_win_conditions, then
//     read_win_condition line by line over the same text
// Checks every descriptor's scales lie in 1..6 with min <= max, its
// frequency at most 50, its positions on the map and its regions the map's;
// every pending event's positions on the map. Any read outside the input,
// undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_block_map.h"
#include "game/campaign/map/world_map_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/sky_weather/campaign_effects_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

void check_events(const WORLD_MAP& map) {
  for (const DISASTER_DESCRIPTOR& descriptor : event_manager().disasters) {
    if (descriptor.min_scale < 1 || descriptor.max_scale > 6 || descriptor.min_scale > descriptor.max_scale ||
        descriptor.frequency > 50 || descriptor.name.is_empty()) {
      std::abort();
    }
    for (const MAP_TILE_POSITION& position : descriptor.positions) {
      if (!map.tile_inside(position.x, position.y)) std::abort();
    }
    for (int32_t region : descriptor.regions) {
      if (region < 0 || region >= map.region_count()) std::abort();
    }
  }
  for (const EVENT_DETAILS& event : event_manager().pending) {
    for (const MAP_TILE_POSITION& position : event.positions) {
      if (!map.tile_inside(position.x, position.y)) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool factions = [] {
    const char* ids[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(ids, 4);
    return true;
  }();
  (void)factions;
  WORLD_MAP& map = fuzz_block_map();
  STRATEGY_MAP strategy;
  set_world_map(&map);
  set_strategy_map(&strategy);
  WORLD world;
  set_world(&world);
  for (int32_t i = 0; i < 4; ++i) world.add_faction(i);
  world.calendar.set_start_date(-2, SEASON_SUMMER);
  world.calendar.current_date.set(-2, SEASON_SUMMER);
  static const char* const names[] = {"descr_events.txt", "descr_disasters.txt", "descr_win_conditions.txt"};
  const uint32_t selector = data[0] % 3;
  SCRIPT_READER reader(UNISTRING(names[selector]), data + 1, static_cast<uint32_t>(size - 1));
  if (selector == 0) {
    event_manager().load_events(reader);
  } else if (selector == 1) {
    event_manager().read_disasters(reader);
  } else {
    world.read_win_conditions(reader);
    SCRIPT_READER lines(UNISTRING(names[selector]), data + 1, static_cast<uint32_t>(size - 1));
    while (lines.cursor() < lines.end()) {
      const char* before = lines.cursor();
      WIN_CONDITION* condition = read_win_condition(lines);
      HF_DELETE(condition);
      if (lines.cursor() == before && !lines.next_line()) break;
    }
  }
  check_events(map);
  if (selector != 2) {
    event_manager().start_of_campaign_turn();
    check_events(map);
  }
  event_manager().clear();
  world.clear();
  raised_events().clear();
  posted_event_messages().clear();
  disaster_display_notes().clear();
  map.damage_notes.clear();
  set_world(nullptr);
  set_strategy_map(nullptr);
  set_world_map(nullptr);
  return 0;
}
