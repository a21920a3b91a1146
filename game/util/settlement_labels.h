// SETTLEMENT_LABELS: a render item that writes every settlement's name over
// the campaign map at its projected point, in white with a dark outline
// (light with the light-outline switch), right-aligned in the two rightmost
// columns and centred elsewhere, "Byzantium" 10 units up and "Nicomedia" 10
// down. Points are projected into the 1024 x 768 virtual screen.
//
// Fields, in order (after the render-item base, enabled byte clear when
// made): the UI font of slot 3 (taken when made; null draws nothing), the
// view and projection matrices (row vectors), refreshed from the display's
// current ones at each render, and the strategy map whose objects are
// drawn, walked on the game's world map tiles (handed in by the campaign-map
// handler; null draws nothing).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/display/render_core/render_item_stand_in.h"
#include "platform/gfx/gfx_types.h"

class STRATEGY_MAP;
class UI_FONT;

class SETTLEMENT_LABELS : public RENDER_ITEM {
 public:
  explicit SETTLEMENT_LABELS(STRATEGY_MAP* campaign_map);
  // Takes the display's view and projection, then draws without the light outline.
  void render() override;
  void draw(bool light_outline);
  // The point's place on the virtual screen; false when it is behind the eye.
  bool project(int32_t* out_x, int32_t* out_y, const GFX_VECTOR& point) const;

  UI_FONT* font = nullptr;
  GFX_MATRIX view{};
  GFX_MATRIX projection{};
  STRATEGY_MAP* map = nullptr;
};
