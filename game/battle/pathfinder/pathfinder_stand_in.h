// The battle's path-finding singletons, in their least form: the battle
// block's members note their construction and destruction in the block trace
// (game/util/block_trace.h); PATHFINDER's open, close and update note
// themselves in the step trace and keep the parameter block it was opened
// with. The real classes replace them here, under the same names.
//   PATHFINDER                 the battle path-finder
//   BATTLE_PATH_INTERFACE      the path-finding object with a two-operation interface
//   BATTLE_MOVEMENT_MODIFIERS  the path-finding object holding the climate's movement modifiers
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/battlefield_object.h"

// The eight parameter words a battlefield hands the path-finder when it
// opens it (their meaning is the path-finder's; none is used yet).
constexpr uint32_t PATH_FINDER_PARAMETER_WORD_COUNT = 8;
inline constexpr uint32_t PATH_FINDER_PARAMETER_WORDS[PATH_FINDER_PARAMETER_WORD_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0};

inline constexpr char PATHFINDER_TRACE_NAME[] = "PATHFINDER";
struct PATHFINDER : TRACED_BLOCK_MEMBER<PATHFINDER_TRACE_NAME>, BATTLEFIELD_OBJECT {
  PATHFINDER() : BATTLEFIELD_OBJECT("PATHFINDER") {}
  // Opens over the battle map, its areas, platform links and placed objects
  // with the eight parameter words.
  void open_with(const uint32_t words[PATH_FINDER_PARAMETER_WORD_COUNT]);

  uint32_t parameters[PATH_FINDER_PARAMETER_WORD_COUNT] = {};
};

BLOCK_MEMBER_STAND_IN(BATTLE_PATH_INTERFACE);
BLOCK_MEMBER_STAND_IN(BATTLE_MOVEMENT_MODIFIERS);
