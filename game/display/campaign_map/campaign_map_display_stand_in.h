// The campaign-map renderer's objects the campaign-map handler makes, in
// their least form until the renderer is built (game/util/battlefield_object.h:
// each notes its operations in the step trace and is a tracked allocation):
//   AERIAL_MAP_RENDERER  made by the handler's open, deleted by its close;
//                        its sea plane is opened by acquire
//   AERIAL_MAP_SHADOWS   made by acquire, deleted by release
// AERIAL_MAP keeps the campaign map's focus tile (and the tile of the second
// focus call), the rebuilds asked for and the battle-site markers' opens,
// and records the sea trade paths it is asked to show: add_trade_path
// answers the new path's id (its place in trade_paths, from 0),
// remove_trade_path marks it removed, set_trade_path_widths stores its two
// widths (unknown ids change nothing). The map code asks get_aerial_map,
// which is null (no renderer) unless a test installs one with
// set_aerial_map. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/map/map_tile.h"

#include "game/util/battlefield_object.h"

class MODEL;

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
  int32_t add_trade_path(const std::vector<Point>& points, bool flag);
  void remove_trade_path(int32_t id);
  void set_trade_path_widths(int32_t id, float first, float second);

  struct TRADE_PATH {
    std::vector<Point> points;
    bool flag = false;  // true unless a player's faction owns an end
    float widths[2] = {0.0f, 0.0f};
    bool removed = false;
  };
  std::vector<TRADE_PATH> trade_paths;

  int32_t focus_x = -1;
  int32_t focus_y = -1;
  int32_t second_x = -1;
  int32_t second_y = -1;
  int32_t rebuilds = 0;
  int32_t invalidated_x = -1;
  int32_t invalidated_y = -1;
  uint32_t invalidated_layers = 0;
  int32_t invalidations = 0;
  std::vector<Point> shown_tiles;  // tiles on screen and visible (tile_shown_on_screen)

  // Objects on the campaign map display.
  // The detailed area: tiles from (detail_x0, detail_y0) to (detail_x1,
  // detail_y1) inclusive; -1 for detail_x0 means the whole map (tests set a
  // smaller one). The fixed models (not owned, null none): the marker over
  // a settlement or fort, the common settlement base, the dock of a port;
  // base_flag_height raises the flag flown over a settlement or fort.
  bool tile_in_detail_area(int32_t x, int32_t y) const {
    return detail_x0 < 0 || (x >= detail_x0 && x <= detail_x1 && y >= detail_y0 && y <= detail_y1);
  }
  int32_t detail_x0 = -1, detail_y0 = -1, detail_x1 = -1, detail_y1 = -1;
  const MODEL* marker_model = nullptr;
  const MODEL* base_model = nullptr;
  const MODEL* dock_model = nullptr;
  float base_flag_height = 0.0f;
  // The fog-of-war fade of a tile and of a map position (x across, z the
  // map's y), 0 hidden .. 1 clear: here the values tests set, the same
  // everywhere.
  float tile_fade_factor(int32_t x, int32_t y) const {
    (void)x;
    (void)y;
    return tile_fade;
  }
  float position_fade_factor(float x, float z) const {
    (void)x;
    (void)z;
    return position_fade;
  }
  float tile_fade = 1.0f;
  float position_fade = 1.0f;
};

AERIAL_MAP& aerial_map();
// The renderer the map code draws trade paths with; null while none.
AERIAL_MAP* get_aerial_map();
void set_aerial_map(AERIAL_MAP* map);
// The map and both objects back to their state at start (tests; the objects
// are deleted, no renderer installed).
void campaign_map_display_reset();

// The screen test of a removed character
// Whether the tile is shown on the player's screen and visible: a tile the
// installed aerial map lists in shown_tiles (tests set it); false without an
// installed map (nothing is drawn).
bool tile_shown_on_screen(int32_t x, int32_t y);
