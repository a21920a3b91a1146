// TERRAIN, the terrain renderer's mode switch, in its least form until the
// campaign-map renderer is built: it keeps the last mode record it was given
// and counts what else it was asked; nothing is built or drawn.
//
// TERRAIN_MODE fields, in order:
//   mode      0 closed, 1 the battle surroundings, 2 the campaign map
//   has_file  a terrain file is named
//   path      the file (8-bit path as resolved by the caller), empty without one
//
// TERRAIN fields, in order: current (the last record set), modes (every
// record set, in order; tests), battle_opens, closes, frames.
// One instance, terrain(). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TERRAIN_MODE {
  int32_t mode = 0;
  bool has_file = false;
  std::string path;
};

struct TERRAIN {
  void set_mode(const TERRAIN_MODE& record);
  // Opens the surroundings' display for a battle.
  void open_for_battle();
  void close();
  void frame();

  TERRAIN_MODE current;
  std::vector<TERRAIN_MODE> modes;
  int32_t battle_opens = 0;
  int32_t closes = 0;
  int32_t frames = 0;
};

TERRAIN& terrain();
// Back to the state at start (tests).
void terrain_reset();
