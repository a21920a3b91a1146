// The battle's objectives, in their least form: the two kinds the battle
// world gives its alliances, "destroy_or_rout_enemy" (type value 1) and
// "capture_major_settlement" (type value 4), the same as the battle-script
// conditions of those names create.
//
// BATTLE_LOCATION fields: tile_x, tile_y (the place on the campaign map) and
// the settlement standing there (not owned).
//
// BATTLE_OBJECTIVE fields, in order:
//   type      type value (1 or 4)
//   state     1 at creation; 2 when a capture objective has nothing to take
//   alliance  the battle alliance index it belongs to
//   target    the battle location to take (kind 4; null none, not owned)
//
// BATTLE_OBJECTIVES: the objectives of one alliance while they are made
// (the battle block keeps one; the battle copies them when they are handed
// over, BATTLE::add_objectives). It notes its construction and destruction
// in the block trace (game/util/block_trace.h). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/block_trace.h"

class BATTLE;
class SETTLEMENT;

constexpr int32_t BATTLE_OBJECTIVE_DESTROY_OR_ROUT_ENEMY = 1;
constexpr int32_t BATTLE_OBJECTIVE_CAPTURE_MAJOR_SETTLEMENT = 4;

struct BATTLE_LOCATION {
  int32_t tile_x = 0;
  int32_t tile_y = 0;
  SETTLEMENT* settlement = nullptr;
};

struct BATTLE_OBJECTIVE {
  int32_t type = BATTLE_OBJECTIVE_DESTROY_OR_ROUT_ENEMY;
  int32_t state = 1;
  int32_t alliance = 0;
  const BATTLE_LOCATION* target = nullptr;

  static BATTLE_OBJECTIVE destroy_or_rout_enemy(int32_t alliance);
  // Made without a target; refresh_target finds it.
  static BATTLE_OBJECTIVE capture_major_settlement(int32_t alliance);
  // Kind 4: the target := the battle location of the settlement fought over
  // (made when the battle has none yet), state 1; in a battle without a
  // settlement the target := none, state 2. Other kinds: nothing.
  void refresh_target(BATTLE& battle);
  // location is this objective's target (kind 4 only; never for null).
  bool is_target(const BATTLE_LOCATION* location) const;
};

inline constexpr char BATTLE_OBJECTIVES_TRACE_NAME[] = "BATTLE_OBJECTIVES";
class BATTLE_OBJECTIVES : public TRACED_BLOCK_MEMBER<BATTLE_OBJECTIVES_TRACE_NAME> {
 public:
  void add(const BATTLE_OBJECTIVE& objective) { items.push_back(objective); }
  void clear() { items.clear(); }

  std::vector<BATTLE_OBJECTIVE> items;
};
