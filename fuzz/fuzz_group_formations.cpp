// Fuzz target: the group-formation files read by GROUP_FORMATION_PARSER into
// a UNIT_GROUP_FORMATION_DB over four factions, then find and at over the
// names read and choose for sets of 1, 3 and 40 units of each faction with
// each single purpose and with none. Checks every index is its list position,
// find answers the first of a name, every block has preferences sorted
// highest first, a position in 0..1 and a shape 0..2, the unit totals are
// the sums of the blocks' (or no limit), and a chosen formation accepts the
// faction, purpose and count. Any read outside the buffer,
// undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/unit/group_formation_parser.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/util/text/data_error.h"

namespace {

void check_definition(const UNIT_GROUP_FORMATION_DB& list, uint32_t index) {
  const GROUP_FORMATION_DEFINITION* definition = list.at(index);
  if (!definition || definition->index() != static_cast<int32_t>(index)) std::abort();
  const GROUP_FORMATION_DEFINITION* found = list.find(definition->name());
  if (!found || found->index() > definition->index()) std::abort();
  uint32_t min_total = 0;
  uint32_t max_total = 0;
  for (uint32_t b = 0; b < definition->block_count(); ++b) {
    const GROUP_FORMATION_BLOCK& block = definition->block(b);
    for (uint32_t p = 1; p < definition->preference_count(b); ++p) {
      if (definition->preference(b, p).priority > definition->preference(b, p - 1).priority) std::abort();
    }
    if (definition->preference_count(b) == 0) std::abort();
    if (!(block.position.x >= 0.0f && block.position.x <= 1.0f)) std::abort();
    if (!(block.position.y >= 0.0f && block.position.y <= 1.0f)) std::abort();
    if (block.block_formation < 0 || block.block_formation > 2) std::abort();
    min_total += block.min_units;
    if (max_total != GROUP_FORMATION_NO_LIMIT) {
      max_total = block.max_units == GROUP_FORMATION_NO_LIMIT ? GROUP_FORMATION_NO_LIMIT
                                                              : max_total + block.max_units;
    }
  }
  if (definition->min_units() != min_total || definition->max_units() != max_total) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool factions_set = [] {
    const char* ids[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(ids, 4);
    return true;
  }();
  (void)factions_set;
  data_error_reset();

  UNIT_GROUP_FORMATION_DB list;
  GROUP_FORMATION_PARSER parser;
  parser.open("descr_formations_ai.txt", data, static_cast<uint32_t>(size));
  const bool loaded = list.load(parser);
  if (loaded != (list.count() > 0)) std::abort();
  for (uint32_t i = 0; i < list.count(); ++i) check_definition(list, i);
  if (list.at(list.count())) std::abort();

  std::vector<UNIT> units(40);
  std::vector<const UNIT*> set;
  for (UNIT& unit : units) set.push_back(&unit);
  for (int32_t faction = 0; faction < 4; ++faction) {
    for (UNIT& unit : units) unit.faction = faction;
    for (uint32_t count : {1u, 3u, 40u}) {
      for (uint32_t mask : {0u, 0x1u, 0x2u, 0x4u, 0x10000u}) {
        const GROUP_FORMATION_DEFINITION* chosen = list.choose(set.data(), count, mask);
        if (!chosen) continue;
        if (!chosen->supported_factions().contains(faction)) std::abort();
        if ((chosen->purpose_bits() & mask) != mask) std::abort();
        if (count < chosen->min_units() || count > chosen->max_units()) std::abort();
      }
    }
  }
  list.free_all();
  return 0;
}
