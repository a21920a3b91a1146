#include "game/display/campaign_map/campaign_map_display_stand_in.h"

#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

AERIAL_MAP_RENDERER* aerial_map_renderer = nullptr;
AERIAL_MAP_SHADOWS* aerial_map_shadows = nullptr;

namespace {

AERIAL_MAP the_map;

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

AERIAL_MAP& aerial_map() { return the_map; }

void campaign_map_display_reset() {
  the_map = AERIAL_MAP{};
  HF_DELETE(aerial_map_renderer);
  aerial_map_renderer = nullptr;
  HF_DELETE(aerial_map_shadows);
  aerial_map_shadows = nullptr;
}
