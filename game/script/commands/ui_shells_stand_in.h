// The interface shells through which the interface reads game objects, in
// their least form: each holds the address of its object, given by the static
// block that holds both, and notes its construction and destruction in the
// block trace (game/util/block_trace.h). The real shells replace them here,
// under the same names.
//   WORLD_UISHELL         the campaign block's WORLD
//   WORLD_MAP_UISHELL     the campaign block's WORLD_MAP
//   STRATEGY_MAP_UISHELL  the campaign block's STRATEGY_MAP
//   BATTLE_UISHELL        the battle block's BATTLE
// Main thread only.
#pragma once

#include "game/util/block_trace.h"

class WORLD;
class WORLD_MAP;
class STRATEGY_MAP;
class BATTLE;

BLOCK_MEMBER_HANDLE(WORLD_UISHELL, WORLD);
BLOCK_MEMBER_HANDLE(WORLD_MAP_UISHELL, WORLD_MAP);
BLOCK_MEMBER_HANDLE(STRATEGY_MAP_UISHELL, STRATEGY_MAP);
BLOCK_MEMBER_HANDLE(BATTLE_UISHELL, BATTLE);

class ARMY;
class CHARACTER;
class SETTLEMENT;

// A shell pointed at one game object for the interface's notifications.
class UISHELL {
 public:
  void set_army(ARMY* army) { object = army; }
  const void* object = nullptr;  // the army (or other object) shown

  // Unit group orders: the shell pointed at a character or a settlement.
  void set_character(const CHARACTER* character) { object = character; }
  void set_settlement(const SETTLEMENT* settlement) { object = settlement; }
};

