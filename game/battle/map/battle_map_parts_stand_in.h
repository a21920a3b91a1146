// The battle map's parts in the battle block, in their least form: empty
// classes that note their construction and destruction in the block trace
// (game/util/block_trace.h). The real classes replace them here, under the
// same names.
//   BATTLE_MAP_ITEM_HOLDER     items the battlefield handler applies to the areas
//   BATTLE_MAP_LINK_GRAPH      links between map areas
//   BATTLE_MAP_AREAS           the battle map areas
//   BATTLE_MAP_BRIDGES         bridges
//   BATTLE_MAP_BRIDGE_TABLE    the bridges' second table
//   BATTLE_MAP_ENGINES         siege engines on the map
//   BATTLE_MAP_PLATFORM_LINKS  platform links
//   BATTLE_MAP_OBJECT_WORD     a one-word object opened and closed with the battlefield
//   BATTLE_MAP_ITEM_TABLE      items of siege, engine and platform-link code
//   BATTLE_MAP_WALLS           walls
//   UNIT_TREE                  the unit tree
// Main thread only.
#pragma once

#include "game/util/block_trace.h"

BLOCK_MEMBER_STAND_IN(BATTLE_MAP_ITEM_HOLDER);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_LINK_GRAPH);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_AREAS);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_BRIDGES);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_BRIDGE_TABLE);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_ENGINES);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_PLATFORM_LINKS);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_OBJECT_WORD);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_ITEM_TABLE);
BLOCK_MEMBER_STAND_IN(BATTLE_MAP_WALLS);
BLOCK_MEMBER_STAND_IN(UNIT_TREE);
