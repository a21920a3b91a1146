// The battle display, in its least form: the static blocks' display members
// note their construction and destruction in the block trace
// (game/util/block_trace.h); what the battlefield handler asks of the battle
// display notes itself in the step trace (game/util/battlefield_object.h).
// The real classes replace them here, under the same names.
//   CHARACTER_DISPLAY     campaign character figures (campaign block)
//   DEAD_PERSON_RENDERER  the store of dead bodies (battle block): reset at
//                         open, its buffers released with the display
//   WAYPOINT_DISPLAY      battle waypoints and markers (front-end block)
// Made by the battlefield open, deleted by its close (globals, null between):
//   OFFMAP_MODEL_SET      the off-map models ("descr_offmap_models.txt")
//   SIEGE_SAP_DISPLAY     the siege saps
//   UNIT_RENDER_SCRATCH   the unit renderer's per-frame scratch allocator
//   UNIT_SHADOWS          the unit-shadow renderer; open_display and release
//                         answer true unless refuse_open / refuse_release
// projectile_display_register_type: the projectile display's handle of a
// projectile type, a distinct dummy per call here.
// queue_model_instance: a model instance queued for this frame's model draw
// queue; here the calls are counted and the last one kept (model and its
// 4 x 4 row-vector transform).
// ARMY_STANDARDS: the standards flown over the campaign map's armies.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/util/battlefield_object.h"
#include "platform/gfx/gfx_types.h"

class ARMY;
class MODEL;

BLOCK_MEMBER_STAND_IN(CHARACTER_DISPLAY);
BATTLE_BLOCK_OBJECT_STAND_IN(DEAD_PERSON_RENDERER);
BLOCK_MEMBER_STAND_IN(WAYPOINT_DISPLAY);
BATTLEFIELD_OBJECT_STAND_IN(OFFMAP_MODEL_SET);
BATTLEFIELD_OBJECT_STAND_IN(SIEGE_SAP_DISPLAY);
BATTLEFIELD_OBJECT_STAND_IN(UNIT_RENDER_SCRATCH);

struct UNIT_SHADOWS : BATTLEFIELD_OBJECT {
  UNIT_SHADOWS() : BATTLEFIELD_OBJECT("UNIT_SHADOWS") {}
  bool open_display();
  bool release_display();

  static bool refuse_open;
  static bool refuse_release;
};

void* projectile_display_register_type(const void* projectile_type);

extern OFFMAP_MODEL_SET* offmap_model_set;
extern SIEGE_SAP_DISPLAY* siege_sap_display;
extern UNIT_RENDER_SCRATCH* unit_render_scratch;
extern UNIT_SHADOWS* unit_shadows;

void queue_model_instance(const MODEL* model, const float transform[16]);
struct QUEUED_MODEL_INSTANCES {
  uint32_t count = 0;  // calls so far
  const MODEL* last_model = nullptr;
  float last_transform[16] = {};  // rows of the last call's transform

  // Objects on the campaign map display: every instance queued (either
  // call), in order; detail is the level-of-detail setting of a
  // queue_model_instance_lod call, -1 for a whole model.
  struct INSTANCE {
    const MODEL* model;
    float transform[16];
    int32_t detail;
  };
  std::vector<INSTANCE> instances;
};
QUEUED_MODEL_INSTANCES& queued_model_instances();

// Objects on the campaign map display.
// A model queued per level of detail at the current detail setting
// (recorded as above).
void queue_model_instance_lod(const MODEL* model, const float transform[16], int32_t detail);
// The detail setting the campaign map draws models at (0 here).
int32_t model_detail_setting();
// The per-frame list of characters drawn on the campaign map: add appends
// a character (its animation, model, position and heading are the
// character's own); while suppress is set no army standards are drawn.
class CHARACTER;
struct CHARACTER_DRAW_LIST {
  void add(const CHARACTER* character) { characters.push_back(character); }
  std::vector<const CHARACTER*> characters;
  uint8_t suppress = 0;
};
CHARACTER_DRAW_LIST& character_draw_list();
// The army standards of the campaign map, one per army (keyed by the army,
// not owned): create makes an army's standard (counted in created) with the
// standard kind's own offset (kind_offset at the time); the campaign map's
// passes place it every frame they draw it (refreshes counted): position,
// 16-bit heading, scale and opacity. find answers null while it has none.
struct ARMY_STANDARD {
  GFX_VECTOR offset{0.0f, 0.0f, 0.0f};
  GFX_VECTOR position{0.0f, 0.0f, 0.0f};
  uint16_t heading = 0;
  float scale = 1.0f;
  float opacity = 1.0f;
  int32_t refreshes = 0;
};
struct ARMY_STANDARDS {
  ARMY_STANDARD* find(const ARMY* army);
  ARMY_STANDARD& create(const ARMY* army);
  std::map<const ARMY*, ARMY_STANDARD> standards;
  int32_t created = 0;
  GFX_VECTOR kind_offset{0.0f, 0.0f, 0.0f};
};
ARMY_STANDARDS& army_standards();
// A new frame: the recorded instances and the character draw list are
// emptied (the call count stays).
void model_draw_queue_reset();
