#include "game/display/campaign_map/campaign_map_display_stand_in.h"

#include <algorithm>

#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

AERIAL_MAP_RENDERER* aerial_map_renderer = nullptr;
AERIAL_MAP_SHADOWS* aerial_map_shadows = nullptr;

namespace {

AERIAL_MAP the_map;
AERIAL_MAP* installed_map = nullptr;

}  // namespace

void AERIAL_MAP::set_focus_tile(int32_t x, int32_t y) {
  step_trace_note("AERIAL_MAP::set_focus_tile");
  focus_x = x;
  focus_y = y;
}

void AERIAL_MAP::set_second_focus_tile(int32_t x, int32_t y) {
  step_trace_note("AERIAL_MAP::set_second_focus_tile");
  second_x = x;
  second_y = y;
}

void AERIAL_MAP::request_rebuild() {
  step_trace_note("AERIAL_MAP::request_rebuild");
  ++rebuilds;
}

void AERIAL_MAP::invalidate_tile(int32_t x, int32_t y, uint32_t layers) {
  invalidated_x = x;
  invalidated_y = y;
  invalidated_layers = layers;
  ++invalidations;
}

int32_t AERIAL_MAP::add_trade_path(const std::vector<Point>& points, bool flag) {
  trade_paths.push_back({points, flag});
  return static_cast<int32_t>(trade_paths.size()) - 1;
}

void AERIAL_MAP::remove_trade_path(int32_t id) {
  if (id >= 0 && static_cast<size_t>(id) < trade_paths.size())
    trade_paths[static_cast<size_t>(id)].removed = true;
}

void AERIAL_MAP::set_trade_path_widths(int32_t id, float first, float second) {
  if (id < 0 || static_cast<size_t>(id) >= trade_paths.size()) return;
  trade_paths[static_cast<size_t>(id)].widths[0] = first;
  trade_paths[static_cast<size_t>(id)].widths[1] = second;
}

AERIAL_MAP& aerial_map() { return the_map; }

AERIAL_MAP* get_aerial_map() { return installed_map; }

void set_aerial_map(AERIAL_MAP* map) { installed_map = map; }

void campaign_map_display_reset() {
  the_map = AERIAL_MAP{};
  installed_map = nullptr;
  HF_DELETE(aerial_map_renderer);
  aerial_map_renderer = nullptr;
  HF_DELETE(aerial_map_shadows);
  aerial_map_shadows = nullptr;
}

bool tile_shown_on_screen(int32_t x, int32_t y) {
  const AERIAL_MAP* map = get_aerial_map();
  if (map == nullptr) return false;
  return std::any_of(map->shown_tiles.begin(), map->shown_tiles.end(),
                     [x, y](const Point& tile) { return tile.x == x && tile.y == y; });
}
