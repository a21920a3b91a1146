// Fuzz target: the settlement blocks of a campaign description
// (read_campaign_settlement with its building blocks, ports and
// garrison armies).
//
// At start the target makes a small game folder (building_game_folder.h)
// and reads a fixed building tree with a port strand and a plugin. Each
// input is one block after the "settlement" line; the first byte chooses
// the owner (bits 0-2: red, blue, green, slave or none) and the strict flag
// (bit 3). The map is 16 x 16 tiles in three regions (0 sea, 1 with a port,
// 2 without). Checks that a settlement made has a level 0..5, at most one
// building a type, a port level 1..3 and garrisons of 1..20 units, and that
// the region holds it. Any read outside the buffer, undefined behaviour or
// leak is a finding.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_settlement_folder.h"
#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/campaign_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

void make_map(WORLD_MAP& map) {
  map.set_size(16, 16, 3);
  const char* const names[3][2] = {{"sea", ""}, {"north", "Kesh"}, {"south", "Constantinople"}};
  for (int32_t r = 0; r < 3; ++r) {
    map.regions[r].name.assign(names[r][0]);
    map.regions[r].settlement_name.assign(names[r][1]);
    map.regions[r].rebel_faction = 3;
    map.regions[r].settlement_x = 4 + 6 * r;
    map.regions[r].settlement_y = 5;
  }
  map.regions[1].port_allowed = map.regions[1].port_site = true;
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) map.set_region_at(x, y, x == 0 ? 0 : x < 8 ? 1 : 2);
}

void check(const SETTLEMENT& settlement, const WORLD_MAP& map) {
  if (settlement.get_level() < 0 || settlement.get_level() > 5) std::abort();
  for (uint32_t i = 0; i < settlement.building_count(); ++i) {
    for (uint32_t j = i + 1; j < settlement.building_count(); ++j) {
      if (settlement.get_at(i)->type == settlement.get_at(j)->type) std::abort();
    }
  }
  if (settlement.port && (settlement.port->level < 1 || settlement.port->level > 3)) std::abort();
  for (const ARMY* army : settlement.garrisons) {
    if (army->unit_count > 20) std::abort();
  }
  if (settlement.get_region() >= 0 && map.regions[settlement.get_region()].settlement != &settlement)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = make_settlement_fuzz_folder("/tmp/fuzz_settlement_XXXXXX");
  if (!ready) std::abort();
  if (size == 0 || size > (1u << 20)) return 0;
  const int32_t owners[8] = {0, 1, 2, 3, 21, 0, 1, 21};
  const int32_t owner = owners[data[0] & 7];
  const bool strict = (data[0] & 8) != 0;
  data_error_reset();
  WORLD world;
  WORLD_MAP map;
  STRATEGY_MAP strategy;
  make_map(map);
  set_world(&world);
  set_world_map(&map);
  set_strategy_map(&strategy);
  SCRIPT_READER reader(UNISTRING("descr_strat.txt"), data + 1, static_cast<uint32_t>(size - 1));
  if (SETTLEMENT* settlement = read_campaign_settlement(reader, owner, strict)) check(*settlement, map);
  world.settlements.clear();
  set_world(nullptr);
  set_world_map(nullptr);
  set_strategy_map(nullptr);
  return 0;
}
