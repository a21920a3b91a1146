// The "settlement" blocks of a campaign description: read_campaign_settlement
// reads one block for its owning faction, checks it against the world map,
// builds the SETTLEMENT with its culture, places it on the strategy map,
// registers it with the world (and as one of the special cities "Kesh" and
// "Constantinople"), then reads its buildings and garrison armies.
//
// Grammar after the "settlement" line (SCRIPT_READER; each line tested once
// in this order):
//   {
//   level <level> [capital]              required
//   founding_faction <faction>           optional
//   tile <x>, <y>  |  region <name>      one of the two (another line is skipped)
//   triumph <n>  name <text>             optional
//   year_founded <n>                     required
//   fortification none|0..4 [<culture>]  optional (record below)
//   population <n>                       required; outside the level's
//                                        entry..upgrade population: reported,
//                                        the entry population taken
//   settlement_tax ...                   optional, skipped
//   battle_pos <x> <y> <z> <rotation> <n>  optional
//   plan_set <name>                      required
//   faction_creator <faction>, position_offset <x> <y>, rand_seed <n>  any
//   building { ... }, garrisoned_army { unit <type> ... }  any, then "}"
// Fortification record: none -1,2,2,0; 0 0,0,2,0; 1 1,0,2,1; 2 2,0,1,1;
// 3 3,0,1,2; 4 4,1,1,2. Position: (2 * tile + 1) * 100000 plus the offset
// times 100 rounded, per coordinate.
//
// strict (the description reader's mode 2): the tile's region must be a
// map region without a settlement, the region's recorded tile is used, the
// tile is flagged occupied and the settlement registered with the display,
// a settlement above village level needs a core building and the "name"
// line is not applied. Clear: only the map bounds of a tile are tested and
// "name" renames the region's settlement.
//
// Every error goes through the data error reporter and the answer is null;
// population limits, a second special city, buildings in a village and an
// unreachable region tile are reported and reading goes on. Needs the
// world, world map and strategy map of the campaign block (null without
// them). Main thread only.
#pragma once

#include <cstdint>

class SCRIPT_READER;
class SETTLEMENT;
struct MAP_REGION;
struct SETTLEMENT_PLAN_SET;

SETTLEMENT* read_campaign_settlement(SCRIPT_READER& reader, int32_t owning_faction, bool strict);

// A new village of the slave faction for a region without settlement: plan
// set (null allowed), the value handed to its construction, the four
// settlement set-up values (-1, 2, 2, 0 from the description reader),
// named and shown after the region's settlement, entry population of a
// village, placed on the strategy map at the region's settlement tile. The
// caller adds it to the world. Null without a region or a strategy map.
SETTLEMENT* create_village(const SETTLEMENT_PLAN_SET* plan_set, int32_t value, const int32_t setup[4],
                           MAP_REGION* region);
