// Fuzz target: the character type and mercenary pool readers.
//
// The first byte chooses the reader; the rest is its file: 0 the character
// types over the four factions of a fixed table (the portrait sets are built
// with no cultures), 1 the mercenary pools over four regions and three unit
// types. Checks the table bounds (6 types, 21 entries a type, every faction
// entry inside its type's entries; pool and entry indices at their
// positions, every region's pool one of the pools read). The target works in
// a fresh empty folder: every faction block probes four captain pictures on
// disk, and an empty folder answers those probes fastest.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "game/campaign/map/world_map.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

void check_types() {
  CHARACTER_TYPE_DB& database = character_type_db();
  if (database.type_count < 0 || database.type_count > CHARACTER_TYPE_COUNT) std::abort();
  for (const CHARACTER_TYPE_DESCRIPTOR& type : database.descriptors) {
    if (type.entry_count < 0 || type.entry_count > CHARACTER_TYPE_ENTRY_MAXIMUM) std::abort();
    for (const CHARACTER_TYPE_ENTRY* entry : type.faction_entry) {
      if (entry && (entry < type.entries || entry >= type.entries + CHARACTER_TYPE_ENTRY_MAXIMUM)) std::abort();
    }
  }
}

void check_pools(const MERCENARY_POOL_LIST& pools) {
  for (uint32_t i = 0; i < pools.count(); ++i) {
    const MERCENARY_POOL* pool = pools.pool_at(i);
    for (size_t e = 0; e < pool->entries.size(); ++e) {
      if (pool->entries[e]->pool_index != i || pool->entries[e]->entry_index != e) std::abort();
      if (pool->entries[e]->pool != pool) std::abort();
    }
  }
  for (const MAP_REGION& region : get_world_map()->used_regions()) {
    const MERCENARY_POOL* pool = region.mercenary_pool;
    if (!pool) continue;
    bool found = false;
    for (uint32_t i = 0; i < pools.count(); ++i) found = found || pools.pool_at(i) == pool;
    if (!found) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  static bool ready = [] {
    static char folder[] = "/tmp/fuzz_characters_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
    const char* factions[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(factions, 4);
    const char* regions[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh", "Empty_Coast"};
    static WORLD_MAP* map = new WORLD_MAP();  // kept for the whole run
    map->set_regions(regions, 4);
    set_world_map(map);
    const char* units[] = {"merc_spearmen", "merc_archers", "merc_slingers"};
    if (!load_unit_fixture(units, 3)) std::abort();
    return true;
  }();
  (void)ready;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  data_error_reset();
  if (data[0] % 2 == 0) {
    SCRIPT_READER reader(UNISTRING("descr_character.txt"), bytes, length);
    character_type_db().load(reader);
    check_types();
    unload_character_types();
  } else {
    SCRIPT_READER reader(UNISTRING("descr_mercenaries.txt"), bytes, length);
    MERCENARY_POOL_LIST pools;
    pools.load_from(reader);
    check_pools(pools);
    pools.clear();
  }
  return 0;
}
