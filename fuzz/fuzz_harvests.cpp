// Fuzz target: the campaign's harvests file ("descr_harvests.txt") read by
// WORLD::read_harvests into a world on a map of three regions, then the
// entries of year 3 listed and each asked whether it concerns each region
// with each owner. Checks every entry's region is -1 or a region of the map
// and the listed entries are all of year 3. Any read outside the buffer,
// undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/world/world.h"
#include "game/util/text/script_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static WORLD_MAP* map = [] {
    static WORLD_MAP regions;
    const char* names[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh"};
    regions.set_regions(names, 3);
    return &regions;
  }();
  set_world_map(map);
  WORLD world;
  SCRIPT_READER reader(UNISTRING("descr_harvests.txt"), data, static_cast<uint32_t>(size));
  world.read_harvests(reader);
  for (const HARVEST_ENTRY& entry : world.harvests) {
    if (entry.region < -1 || entry.region >= static_cast<int32_t>(map->region_count)) std::abort();
  }
  world.calendar.current_date.set(3, 2);
  std::vector<const HARVEST_ENTRY*> listed;
  world.harvests_this_year(listed);
  for (const HARVEST_ENTRY* entry : listed) {
    if (entry->year != 3) std::abort();
    for (int32_t region = 0; region < 3; ++region) {
      for (int32_t owner = 0; owner <= 21; ++owner) entry->applies_to(region, owner);
    }
  }
  set_world_map(nullptr);
  return 0;
}
