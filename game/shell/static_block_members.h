// The members of the static blocks whose subsystems are not built yet, each
// in its least form: an empty class (or a handle or handler holding what the
// blocks give it at construction) that notes its construction and
// destruction in the block trace, so the order in which a block builds and
// tears down its members can be seen. Each keeps the name its subsystem will
// give it; replacing one means moving it to its subsystem's folder.
//
// Members held elsewhere already: WORLD (campaign/world), BATTLE and the
// battle parts it holds for now (battle/core: BATTLE_MAP, BATTLE_OBJECT_GRID,
// BUILDING_BATTLE_MANAGER, PROJECTILE_MANAGER), PLAYER_TABLE and
// COMMAND_QUEUE (script/commands), the game sessions (shell), MENU_GAME_SETUP
// (shell), FRONT_END_HANDLER (shell, static_blocks.h: it is the blocks' own)
// and RTM_HANDLER (devtools). The handlers here are QUIET_HANDLERs that do
// only what their least form needs.
//
// The block trace: one text per event, "+NAME" when a member is built and
// "-NAME" when it is destroyed, in order. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/main_loop.h"
#include "zi_dudi/core/unistring.h"

class SETTLEMENT;
class INPUT_STREAM;

// The block trace (see above) and its reset (tests).
std::vector<std::string>& static_block_trace();
void static_block_trace_note(const char* event, const char* name);

// An empty member that notes its life in the block trace.
template <const char* NAME>
class TRACED_BLOCK_MEMBER {
 public:
  TRACED_BLOCK_MEMBER() { static_block_trace_note("+", NAME); }
  ~TRACED_BLOCK_MEMBER() { static_block_trace_note("-", NAME); }
  TRACED_BLOCK_MEMBER(const TRACED_BLOCK_MEMBER&) = delete;
  TRACED_BLOCK_MEMBER& operator=(const TRACED_BLOCK_MEMBER&) = delete;
};

#define STATIC_BLOCK_STAND_IN(TYPE)                  \
  inline constexpr char TYPE##_TRACE_NAME[] = #TYPE; \
  class TYPE : public TRACED_BLOCK_MEMBER<TYPE##_TRACE_NAME> {}

// A one-word member holding another member's address.
#define STATIC_BLOCK_HANDLE(TYPE, TARGET)                                     \
  inline constexpr char TYPE##_TRACE_NAME[] = #TYPE;                          \
  class TYPE : public TRACED_BLOCK_MEMBER<TYPE##_TRACE_NAME> {                \
   public:                                                                    \
    explicit TYPE(TARGET* target_object = nullptr) : object(target_object) {} \
    TARGET* object;                                                           \
  }

class WORLD;
class BATTLE;

// Campaign block.
STATIC_BLOCK_STAND_IN(WORLD_MAP);
STATIC_BLOCK_STAND_IN(DIPLOMATIC_ATTITUDE_LIST);
STATIC_BLOCK_STAND_IN(SUNDRY_MANAGER);
STATIC_BLOCK_HANDLE(SUNDRY_HANDLE, SUNDRY_MANAGER);

// Settles a captured settlement once the player (or the AI) has chosen.
// Fields, in order: settlement, three stored words, answered, conversion
// flag, a further byte, multiplier (1.0).
class SETTLEMENT_CAPTURE_DECISION {
 public:
  virtual ~SETTLEMENT_CAPTURE_DECISION() = default;
  // Choice 1 with the conversion flag set becomes 3; the outcome is applied
  // and the decision is answered.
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

// Applies the outcome of a captured settlement (settlements; least form:
// counts the calls and keeps the last choice).
void settlement_apply_capture_outcome(SETTLEMENT* settlement, int32_t choice, int32_t a, int32_t b, int32_t c,
                                      float multiplier);
extern int32_t capture_outcomes_applied;
extern int32_t last_capture_choice;

inline constexpr char STRATEGY_MAP_TRACE_NAME[] = "STRATEGY_MAP";
class STRATEGY_MAP : public TRACED_BLOCK_MEMBER<STRATEGY_MAP_TRACE_NAME> {
 public:
  // Back to the start state (least form: counts the resets).
  void reset() { ++resets; }
  SETTLEMENT_CAPTURE_DECISION capture_decision;
  int32_t resets = 0;
};

STATIC_BLOCK_HANDLE(WORLD_UISHELL, WORLD);
STATIC_BLOCK_HANDLE(WORLD_MAP_UISHELL, WORLD_MAP);
STATIC_BLOCK_HANDLE(STRATEGY_MAP_UISHELL, STRATEGY_MAP);
// One word, never constructed: it starts every game as zero.
struct UI_NOTIFY {
  uint32_t word;
};
// The campaign-map handler: a saved game handed to it is read when it opens.
inline constexpr char GAME_STRAT_HANDLER_TRACE_NAME[] = "GAME_STRAT_HANDLER";
class GAME_STRAT_HANDLER : public QUIET_HANDLER, public TRACED_BLOCK_MEMBER<GAME_STRAT_HANDLER_TRACE_NAME> {
 public:
  // Reads the rest of the pending save into the campaign (load_campaign_save);
  // a failed load leads back to the front end.
  void open() override;

  uint8_t first_flag = 1;
  INPUT_STREAM* pending_save = nullptr;  // the save file to read at open
  int32_t loads = 0;                     // saves read (tests)
  uint8_t load_ok = 0;                   // the last one read whole
};
STATIC_BLOCK_STAND_IN(CHARACTER_DISPLAY);
STATIC_BLOCK_STAND_IN(RESOURCE_MANAGER);

// Battle block.
STATIC_BLOCK_HANDLE(BATTLE_UISHELL, BATTLE);
// The battle handler: in replay mode it plays the replay of replay_name.
inline constexpr char GAME_BATTLE_HANDLER_TRACE_NAME[] = "GAME_BATTLE_HANDLER";
class GAME_BATTLE_HANDLER : public QUIET_HANDLER, public TRACED_BLOCK_MEMBER<GAME_BATTLE_HANDLER_TRACE_NAME> {
 public:
  uint8_t first_flag = 1;
  uint8_t replay_mode = 0;
  UNISTRING replay_name;
};
STATIC_BLOCK_STAND_IN(PATHFINDER);
STATIC_BLOCK_STAND_IN(DEAD_PERSON_RENDERER);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_ITEM_HOLDER);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_LINK_GRAPH);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_AREAS);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_BRIDGES);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_BRIDGE_TABLE);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_ENGINES);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_PLATFORM_LINKS);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_OBJECT_WORD);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_ITEM_TABLE);
STATIC_BLOCK_STAND_IN(BATTLE_MAP_WALLS);
STATIC_BLOCK_STAND_IN(BATTLE_PATH_INTERFACE);
STATIC_BLOCK_STAND_IN(BATTLE_MOVEMENT_MODIFIERS);
STATIC_BLOCK_STAND_IN(UNIT_TREE);
STATIC_BLOCK_STAND_IN(BATTLE_OBJECTIVES);

// Front-end block.
STATIC_BLOCK_STAND_IN(CAMERA_INPUT);
STATIC_BLOCK_STAND_IN(WAYPOINT_DISPLAY);
STATIC_BLOCK_STAND_IN(PREFERENCES_TARGET);
STATIC_BLOCK_STAND_IN(UI_MANAGER);
STATIC_BLOCK_STAND_IN(UI_CARD_MANAGER);
STATIC_BLOCK_STAND_IN(UI_MESSAGE_HANDLER);

// Outside the blocks: the landmark list, built once and kept from game to game.
STATIC_BLOCK_STAND_IN(LANDMARK_MANAGER);

// The steps of other subsystems that clearing and loading a campaign ask
// for (strategy map, handle pools, markers, ambient effects, the campaign
// AI, the interface), in their least form: each notes "=NAME" in the trace.
void campaign_load_step(const char* name);
