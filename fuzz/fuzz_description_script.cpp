// Fuzz target: the campaign description script.
//
// The input is written as "descr_strat.txt" of the sample campaign's folder
// in a private copy of the sample's data folder (its regions, win
// conditions, events, disasters, harvests, mercenaries and script stay the
// sample's), then WORLD::read_description reads it with the set-up the
// sample campaign gets by name (every allowed faction in a slot,
// blue_house the human player). The databases and the campaign blocks are
// made once for the run. Checks after every read: the read is over
// (world_kind 0), at most 21 factions in turn order, each at its own index
// and found there, the slave faction among them when the read succeeded,
// and every settlement on a tile of the map. The world is cleared for the
// next input. Any read outside the buffer, undefined behaviour or leak is a
// finding.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/util/text/data_error.h"
#include "fuzz/fuzz_sample_game.h"

namespace {

constexpr char DESCRIPTION[] = "data/world/maps/campaign/imperial_campaign/descr_strat.txt";

// The set-up of the sample campaign, made once while its own description
// is still in place.
const WORLD_SETUP& sample_setup() {
  static char folder[] = "/tmp/fuzz_description_script_XXXXXX";
  static const WORLD_SETUP setup = fuzz_sample_game(folder, "imperial_campaign", false, 1);
  return setup;
}

void check_world(const WORLD& world, bool read) {
  if (world.world_kind != 0) std::abort();
  if (world.faction_count < 0 || world.faction_count > WORLD_FACTION_SLOTS) std::abort();
  bool slave_found = false;
  for (int32_t i = 0; i < world.faction_count; ++i) {
    const FACTION* faction = world.turn_order[i];
    if (faction == nullptr || faction->index < 0 || faction->index >= WORLD_FACTION_SLOTS) std::abort();
    if (world.faction_at(faction->index) != faction) std::abort();
    slave_found = slave_found || faction->index == world.slave_faction;
  }
  if (read && !slave_found) std::abort();
  const WORLD_MAP* map = get_world_map();
  for (uint32_t i = 0; i < world.settlements.count(); ++i) {
    const SETTLEMENT* settlement = world.settlements.at(i);
    if (settlement->tile_x < 0 || settlement->tile_x >= map->width || settlement->tile_y < 0 ||
        settlement->tile_y >= map->height)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const WORLD_SETUP& setup = sample_setup();
  {
    std::ofstream out(DESCRIPTION, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  data_error_reset();
  WORLD& world = *get_world();
  const bool read = world.read_description(setup);
  check_world(world, read);
  world.clear();
  return 0;
}
