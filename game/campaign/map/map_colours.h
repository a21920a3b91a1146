// The fixed colours of the map images, shared by their readers
// (map_images.cpp) and the campaign editor's writers (map_editing.cpp):
// the ground types image's colour per STRATEGY_GROUND_TYPE, the features
// image's five colours (tested in the order listed, the first equal one
// wins) and the trade routes' white. BGR holds a colour as it lies in an
// 888 pixel: blue, green, red.
#pragma once

#include <cstdint>

#include "game/util/enums/enum_settlement.h"

struct BGR {
  uint8_t blue, green, red;
  bool matches(const uint8_t* pixel) const {
    return pixel[0] == blue && pixel[1] == green && pixel[2] == red;
  }
};

constexpr BGR rgb(uint8_t red, uint8_t green, uint8_t blue) { return BGR{blue, green, red}; }

constexpr BGR GROUND_TYPE_COLOURS[STRATEGY_GROUND_TYPE_COUNT] = {
    rgb(0, 128, 128), rgb(96, 160, 64),  rgb(101, 124, 0), rgb(0, 0, 0),       rgb(196, 128, 128),
    rgb(98, 65, 65),  rgb(128, 128, 64), rgb(0, 64, 0),    rgb(0, 128, 0),     rgb(0, 255, 128),
    rgb(64, 0, 0),    rgb(128, 0, 0),    rgb(196, 0, 0),   rgb(255, 255, 255),
};

constexpr BGR FEATURE_RIVER_SOURCE = rgb(255, 255, 255);
constexpr BGR FEATURE_RIVER = rgb(0, 0, 255);
constexpr BGR FEATURE_FORD = rgb(0, 255, 255);
constexpr BGR FEATURE_CLIFF = rgb(255, 255, 0);
constexpr BGR FEATURE_VOLCANO = rgb(255, 0, 0);

constexpr BGR TRADE_ROUTE_COLOUR = rgb(255, 255, 255);
