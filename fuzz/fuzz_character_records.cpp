// Fuzz target: the saved records of the portrait sets ("CHARACTER_DB"), the
// mercenary pools ("MERCENARY_DESCRIPTION") and the legions
// ("LEGION_DESCRIPTION").
//
// The first byte chooses the reader (low two bits) and the version it reads
// under (next two bits: 0 to 3, as old and new saves hold them); the rest is
// the record as a save holds it, through an in-memory stream. Checks the
// promises of the readers: every portrait list's numbers match its count and
// next is inside them; the pools are linked only to regions of the map; the
// legions keep their names. Reads outside the input, undefined behaviour or
// leaks are findings.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/map/world_map.h"
#include "game/db/campaign/character_portraits.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/db/units/tests/support/unit_fixture.h"
#include "game/util/text/data_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  static bool ready = [] {
    const char* regions[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh"};
    static WORLD_MAP* map = new WORLD_MAP();  // kept for the whole run
    map->set_regions(regions, 3);
    set_world_map(map);
    const char* units[] = {"merc_spearmen", "merc_archers"};
    if (!load_unit_fixture(units, 2)) std::abort();
    return true;
  }();
  (void)ready;
  data_error_reset();
  MEMORY_STREAM stream(data + 1, size - 1);
  const int32_t version = (data[0] >> 2) & 3;
  switch (data[0] & 3) {
    case 0: {
      if (read_portrait_sets(stream, version == 3 ? -1 : version)) {
        for (int32_t s = 0; s < PORTRAIT_SET_COUNT; ++s) {
          for (const auto& kinds : portrait_set(s).lists) {
            for (const PORTRAIT_LIST& list : kinds) {
              if (list.numbers.size() != list.count) std::abort();
              if (list.next < 0 || (list.count != 0 && static_cast<uint32_t>(list.next) >= list.count)) std::abort();
            }
          }
        }
      }
      clear_portrait_sets();
      break;
    }
    case 1: {
      MERCENARY_POOL_LIST pools;
      if (pools.read(stream, version)) pools.relink_regions();
      for (uint32_t i = 0; i < pools.count(); ++i) {
        for (const MAP_REGION* region : pools.pool_at(i)->regions) {
          if (region != get_world_map()->region(region->index)) std::abort();
        }
      }
      pools.clear();
      break;
    }
    default: {
      LEGION_DESCRIPTION::find_or_create("Legio I", nullptr);
      LEGION_DESCRIPTION::find_or_create("Legio II", nullptr);
      legion_registry_read(stream, version);
      if (legion_registry_count() != 2) std::abort();
      legion_registry_clear();
      break;
    }
  }
  return 0;
}
