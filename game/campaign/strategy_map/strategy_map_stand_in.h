// The strategy map's singletons, in their least form: each notes its
// construction and destruction in the block trace (game/util/block_trace.h)
// and holds only what the static blocks give it. The real classes replace
// them here, under the same names.
//   SUNDRY_MANAGER    selection and highlight markers (campaign block)
//   SUNDRY_HANDLE     the address of the campaign block's SUNDRY_MANAGER
//   STRATEGY_MAP      objects on the map; holds the capture decision below
//   RESOURCE_MANAGER  map resources (campaign block)
//   LANDMARK_MANAGER  the landmark list, outside the blocks, kept from game to game
//
// SETTLEMENT_CAPTURE_DECISION settles a captured settlement once the player
// (or the AI) has chosen. Fields, in order:
//   settlement  the captured settlement
//   stored_a    first word handed on to the outcome
//   stored_b    second word handed on to the outcome
//   answered    1 once decided
//   stored_c    third word handed on to the outcome
//   conversion  1: choice 1 becomes 3
//   further     a further byte, unused so far
//   multiplier  handed on to the outcome, 1.0
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/block_trace.h"

class SETTLEMENT;

// An object standing on a tile of the campaign map, on its tile's list.
class STRATEGY_MAP_OBJECT {
 public:
  STRATEGY_MAP_OBJECT() = default;
  STRATEGY_MAP_OBJECT(const STRATEGY_MAP_OBJECT&) = delete;
  STRATEGY_MAP_OBJECT& operator=(const STRATEGY_MAP_OBJECT&) = delete;
  virtual ~STRATEGY_MAP_OBJECT() = default;
  virtual int32_t type_id() const = 0;
  // The settlement this object is, or null.
  virtual SETTLEMENT* as_settlement() { return nullptr; }

  STRATEGY_MAP_OBJECT* next = nullptr;  // the next object on the same tile
};

constexpr int32_t STRATEGY_MAP_OBJECT_SETTLEMENT = 27;

struct STRATEGY_MAP_TILE {
  STRATEGY_MAP_OBJECT* objects = nullptr;  // head of the tile's object list, not owned
};

BLOCK_MEMBER_STAND_IN(SUNDRY_MANAGER);
BLOCK_MEMBER_HANDLE(SUNDRY_HANDLE, SUNDRY_MANAGER);

class SETTLEMENT_CAPTURE_DECISION {
 public:
  virtual ~SETTLEMENT_CAPTURE_DECISION() = default;
  // Choice 1 with the conversion flag set becomes 3; the outcome is applied
  // (settlement_apply_capture_outcome) and the decision is answered.
  virtual void decide(int32_t choice);

  SETTLEMENT* settlement = nullptr;
  int32_t stored_a = 0;
  int32_t stored_b = 0;
  uint8_t answered = 0;
  int32_t stored_c = 0;
  uint8_t conversion = 0;
  uint8_t further = 0;
  float multiplier = 1.0f;
};

inline constexpr char STRATEGY_MAP_TRACE_NAME[] = "STRATEGY_MAP";
class STRATEGY_MAP : public TRACED_BLOCK_MEMBER<STRATEGY_MAP_TRACE_NAME> {
 public:
  // Back to the start state (least form: counts the resets).
  void reset() { ++resets; }
  SETTLEMENT_CAPTURE_DECISION capture_decision;
  int32_t resets = 0;
  // The tile grid, row 0 first (width x height tiles).
  int32_t width = 0;
  int32_t height = 0;
  std::vector<STRATEGY_MAP_TILE> tiles;
};

BLOCK_MEMBER_STAND_IN(RESOURCE_MANAGER);
BLOCK_MEMBER_STAND_IN(LANDMARK_MANAGER);
