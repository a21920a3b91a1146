// The battle map's parts, in their least form (the areas are in
// battle_map_areas.h): the battle block's members
// note their construction and destruction in the block trace
// (game/util/block_trace.h), and what the battlefield handler asks of them
// (open, close, their passes) in the step trace (game/util/battlefield_object.h).
// The real classes replace them here, under the same names.
//   BATTLE_MAP_ITEM_HOLDER     items the battlefield handler applies to the areas
//   BATTLE_MAP_LINK_GRAPH      links between map areas (the platform-link graph)
//   BATTLE_MAP_BRIDGES         bridges
//   BATTLE_MAP_BRIDGE_TABLE    the bridges' second table
//   BATTLE_MAP_ENGINES         siege engines on the map
//   BATTLE_MAP_PLATFORM_LINKS  platform links
//   BATTLE_MAP_OBJECT_WORD     a one-word object opened and closed with the battlefield
//   BATTLE_MAP_ITEM_TABLE      items of siege, engine and platform-link code
//   BATTLE_MAP_WALLS           walls
//   UNIT_TREE                  the unit tree
// Not in a block; made by the battlefield open and deleted by its close:
//   BATTLE_MAP_WALL_AI_DB      the battle AI's wall data (one instance)
//   HEDGEROW_SET               the hedgerows
//   battle-grid lookup table   BATTLE_GRID_LOOKUP_BYTES bytes
// Main thread only.
#pragma once

#include <cstdint>

#include "game/battle/map/battle_map_areas.h"
#include "game/util/battlefield_object.h"

BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_ITEM_HOLDER);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_LINK_GRAPH);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_BRIDGES);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_BRIDGE_TABLE);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_ENGINES);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_PLATFORM_LINKS);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_OBJECT_WORD);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_ITEM_TABLE);
BATTLE_BLOCK_OBJECT_STAND_IN(BATTLE_MAP_WALLS);
BATTLE_BLOCK_OBJECT_STAND_IN(UNIT_TREE);
BATTLEFIELD_OBJECT_STAND_IN(BATTLE_MAP_WALL_AI_DB);
BATTLEFIELD_OBJECT_STAND_IN(HEDGEROW_SET);

constexpr uint32_t BATTLE_GRID_LOOKUP_BYTES = 512 * 1024;

// The wall data of the battle AI (its open and close mark its life).
BATTLE_MAP_WALL_AI_DB& battle_map_wall_ai_db();
// Made by the battlefield open, deleted by its close (null between).
extern HEDGEROW_SET* hedgerow_set;
extern uint8_t* battle_grid_lookup;
// The ground height of the battle map at (x, z) in metres: 0 everywhere
// until the battle map's heights are built.
inline float battle_map_ground_height(float, float) { return 0.0f; }
