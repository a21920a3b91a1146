// The campaign-map renderer's objects the campaign-map handler makes, in
// their least form until the renderer is built (game/util/battlefield_object.h:
// each notes its operations in the step trace and is a tracked allocation):
//   AERIAL_MAP_RENDERER  made by the handler's open, deleted by its close;
//                        its sea plane is opened by acquire
//   AERIAL_MAP_SHADOWS   made by acquire, deleted by release
// AERIAL_MAP keeps the campaign map's focus tile (and the tile of the second
// focus call), the rebuilds asked for and the battle-site markers' opens.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/battlefield_object.h"

BATTLEFIELD_OBJECT_STAND_IN(AERIAL_MAP_RENDERER);
BATTLEFIELD_OBJECT_STAND_IN(AERIAL_MAP_SHADOWS);

extern AERIAL_MAP_RENDERER* aerial_map_renderer;
extern AERIAL_MAP_SHADOWS* aerial_map_shadows;

struct AERIAL_MAP {
  void set_focus_tile(int32_t x, int32_t y);
  void set_second_focus_tile(int32_t x, int32_t y);
  void request_rebuild();
  // The renderer redraws the layers (bits) of a tile; the least form keeps
  // the last tile asked for and counts the calls.
  void invalidate_tile(int32_t x, int32_t y, uint32_t layers);

  int32_t focus_x = -1;
  int32_t focus_y = -1;
  int32_t second_x = -1;
  int32_t second_y = -1;
  int32_t rebuilds = 0;
  int32_t invalidated_x = -1;
  int32_t invalidated_y = -1;
  uint32_t invalidated_layers = 0;
  int32_t invalidations = 0;
};

AERIAL_MAP& aerial_map();
// The map and both objects back to their state at start (tests; the objects
// are deleted).
void campaign_map_display_reset();
