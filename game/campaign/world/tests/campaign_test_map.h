// The block map the campaign event and win-condition tests play on: 40 x 10
// tiles, land region i (Red_Hills, Blue_Vale, Fen_Marsh, Ash_Downs,
// Stone_Ford) on columns 8i..8i+7 of rows 0-7 with its settlement tile
// (8i+4, 4), rows 8-9 the sea region 5 (shallow sea, ground 12).
// Fen_Marsh has climate 1 (sandy_desert in the sample), every other tile
// climate 0. The map and a strategy map are the game's while it lives.
#pragma once

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"

struct CAMPAIGN_TEST_MAP {
  CAMPAIGN_TEST_MAP() {
    const char* const names[] = {"Red_Hills", "Blue_Vale", "Fen_Marsh", "Ash_Downs", "Stone_Ford", "Sea"};
    map.set_size(40, 10, 0);
    map.set_regions(names, 6);
    for (int32_t y = 0; y < 10; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        map.tile(x, y).region = y >= 8 ? 5 : x / 8;
        map.tile(x, y).ground_type = y >= 8 ? 12 : 0;
        map.vertex(2 * x + 1, 2 * y + 1).climate = y < 8 && x / 8 == 2 ? 1 : 0;
      }
    }
    map.list_region_tiles();
    for (int32_t i = 0; i < 5; ++i) {
      map.regions[static_cast<size_t>(i)].settlement_x = 8 * i + 4;
      map.regions[static_cast<size_t>(i)].settlement_y = 4;
    }
    set_world_map(&map);
    set_strategy_map(&strategy);
  }
  ~CAMPAIGN_TEST_MAP() {
    set_world_map(nullptr);
    set_strategy_map(nullptr);
  }
  CAMPAIGN_TEST_MAP(const CAMPAIGN_TEST_MAP&) = delete;
  CAMPAIGN_TEST_MAP& operator=(const CAMPAIGN_TEST_MAP&) = delete;

  WORLD_MAP map;
  STRATEGY_MAP strategy;
};
