// Coasts and cliffs of the campaign map: coastal sea codes, gaps in cliffs
// near rivers and landing places, cliff ends and models, and the directions
// from which a cliff bars entering a tile. The blocked directions are drawn
// into "logs/cliffs_debug.tga" of the game folder for the map's makers.

#include <vector>

#include "game/campaign/map/map_terrain.h"
#include "game/campaign/map/world_map.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_image.h"

namespace {

constexpr uint32_t CODE_CLIFF = 1;
constexpr uint32_t CODE_COASTAL_SEA = 2;
constexpr uint32_t CODE_GAP = 3;
constexpr uint32_t CODE_END_CLOCKWISE = 4;
constexpr uint32_t CODE_END_ANTICLOCKWISE = 5;
constexpr uint32_t CODE_END_BOTH = 6;

// Neighbour k of blocked_directions, (dx, dy).
constexpr int32_t BLOCK_DX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t BLOCK_DY[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// Cliff patterns, tried in order: the models of rotations 0-3, the tile's
// own code and the codes of its neighbours y+1, y-1, x-1, x+1 in rotation 0.
struct CLIFF_PATTERN {
  int16_t models[4];
  uint32_t own;
  uint32_t top, bottom, left, right;
};
constexpr CLIFF_PATTERN CLIFF_PATTERNS[8] = {
    {{154, 157, 155, 156}, 1, 2, 8, 8, 8},  // wall
    {{158, 159, 161, 160}, 1, 2, 8, 2, 8},  // corner
    {{162, 165, 163, 164}, 1, 2, 8, 2, 2},  // outcrop
    {{166, 166, 166, 166}, 1, 2, 2, 2, 2},  // pillar
    {{167, 168, 167, 168}, 1, 2, 2, 8, 8},  // bridge
    {{172, 170, 171, 169}, 4, 7, 7, 1, 7},  // end, clockwise
    {{175, 173, 176, 174}, 5, 7, 7, 7, 1},  // end, anticlockwise
    {{179, 177, 180, 178}, 6, 7, 7, 7, 1},  // end, both sides
};

bool sea_neighbour(const WORLD_MAP& map, int32_t x, int32_t y, bool want_sea) {
  int32_t around[8];
  const int32_t count = map.tile_neighbours(map.tile_index(x, y), around);
  for (int32_t i = 0; i < count; ++i) {
    if (map.tiles[around[i]].is_sea() == want_sea) return true;
  }
  return false;
}

// Turns every cliff of the 5 x 5 (radius 2) or 3 x 3 (radius 1) block
// around the tile into a gap; true when one changed.
bool open_block(WORLD_MAP& map, int32_t x, int32_t y, int32_t radius) {
  bool changed = false;
  for (int32_t by = y - radius; by <= y + radius; ++by) {
    for (int32_t bx = x - radius; bx <= x + radius; ++bx) {
      if (!map.tile_inside(bx, by) || map.tile(bx, by).coast_code != CODE_CLIFF) continue;
      map.tile(bx, by).coast_code = CODE_GAP;
      changed = true;
    }
  }
  return changed;
}

int32_t orthogonal_cliffs(const WORLD_MAP& map, int32_t x, int32_t y) {
  return (map.coast_code_at(x, y + 1) == CODE_CLIFF) + (map.coast_code_at(x, y - 1) == CODE_CLIFF) +
         (map.coast_code_at(x - 1, y) == CODE_CLIFF) + (map.coast_code_at(x + 1, y) == CODE_CLIFF);
}

// examined: one byte per tile, 1 for the tiles build_blocked_directions
// looked at (inside the border and not impassable before it ran).
void write_cliffs_debug_image(const WORLD_MAP& map, const std::vector<uint8_t>& examined) {
  IMAGE* image = create_image(static_cast<uint32_t>(3 * map.width), static_cast<uint32_t>(3 * map.height),
                              PIXEL_FORMAT_888);
  if (!image) return;
  const COLOUR black{0, 0, 0, 255};
  const COLOUR red{0, 0, 255, 255};
  image->lock_write().fill(0, 0, 3 * map.width, 3 * map.height, black);
  for (int32_t y = 1; y < map.height - 1; ++y) {
    for (int32_t x = 1; x < map.width - 1; ++x) {
      const TILE& tile = map.tile(x, y);
      if (!examined[static_cast<size_t>(map.tile_index(x, y))]) continue;
      for (int32_t k = 0; k < 8; ++k) {
        if (!(tile.blocked_directions & (1u << k))) continue;
        image->set_pixel(static_cast<uint32_t>(3 * x + BLOCK_DX[k]),
                         static_cast<uint32_t>(3 * map.height - 3 * y - BLOCK_DY[k] - 1), red);
      }
    }
  }
  // The picture is only an aid: a folder or file that cannot be written is
  // not an error of the map.
  folder_create(UNISTRING("logs"));
  image->save_tga(u"logs/cliffs_debug.tga", PIXEL_FORMAT_8888);
  destroy_image(image);
}

}  // namespace

bool cliff_code_matches(uint32_t a, uint32_t b) {
  if (a == b) return true;
  if ((a == 7 && b != CODE_CLIFF) || (b == 7 && a != CODE_CLIFF)) return true;
  return (a == 8 && b != CODE_COASTAL_SEA) || (b == 8 && a != CODE_COASTAL_SEA);
}

// mode: the build from images passes 0, the only mode there is.
void WORLD_MAP::build_coastlines(int32_t /*mode*/) {
  if (!has_grids()) return;
  const int32_t count = width * height;
  for (int32_t i = 0; i < count; ++i) {
    if (tiles[i].coast_code != CODE_CLIFF) tiles[i].coast_code = 0;
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (tile(x, y).is_sea() && sea_neighbour(*this, x, y, false)) tile(x, y).coast_code = CODE_COASTAL_SEA;
    }
  }
  open_cliff_gaps();
  set_cliff_ends();
  place_cliff_models();
  std::vector<uint8_t> examined(static_cast<size_t>(count), 0);
  for (int32_t y = 1; y < height - 1; ++y) {
    for (int32_t x = 1; x < width - 1; ++x)
      examined[static_cast<size_t>(tile_index(x, y))] = !tile(x, y).is_impassable();
  }
  build_blocked_directions();
  write_cliffs_debug_image(*this, examined);
}

void WORLD_MAP::open_cliff_gaps() {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const TILE& at = tile(x, y);
      if (at.has_river_feature()) {
        open_block(*this, x, y, 2);
        continue;
      }
      // Landing places stay open: the settlement and port of the tile's
      // region (during a build every tile still holds region 0, whose
      // positions are then those a cleared region keeps).
      if (at.region < 0 || at.region >= static_cast<int32_t>(MAP_MAX_REGIONS)) continue;
      const MAP_REGION& owner = regions[at.region];
      if ((owner.port_x == x && owner.port_y == y) || (owner.settlement_x == x && owner.settlement_y == y)) {
        open_block(*this, x, y, 2);
      }
    }
  }
  // Widen the gaps until no gap touches two cliff tiles of a line.
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        if (tile(x, y).coast_code != CODE_GAP || orthogonal_cliffs(*this, x, y) <= 1) continue;
        if (open_block(*this, x, y, 1)) changed = true;
      }
    }
  }
}

void WORLD_MAP::set_cliff_ends() {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      TILE& at = tile(x, y);
      if (at.is_sea() || at.coast_code == CODE_CLIFF || !sea_neighbour(*this, x, y, true)) continue;
      if (orthogonal_cliffs(*this, x, y) != 1) continue;
      // The two diagonal tiles beyond the one cliff neighbour, first and
      // second in the clockwise sense.
      Point first{}, second{};
      if (coast_code_at(x, y + 1) == CODE_CLIFF) {
        first = {x + 1, y + 1};
        second = {x - 1, y + 1};
      } else if (coast_code_at(x, y - 1) == CODE_CLIFF) {
        first = {x - 1, y - 1};
        second = {x + 1, y - 1};
      } else if (coast_code_at(x - 1, y) == CODE_CLIFF) {
        first = {x - 1, y + 1};
        second = {x - 1, y - 1};
      } else {
        first = {x + 1, y - 1};
        second = {x + 1, y + 1};
      }
      const bool first_sea = coast_code_at(first.x, first.y) == CODE_COASTAL_SEA;
      const bool second_sea = coast_code_at(second.x, second.y) == CODE_COASTAL_SEA;
      if (first_sea && second_sea) {
        at.coast_code = CODE_END_BOTH;
      } else if (first_sea) {
        at.coast_code = CODE_END_CLOCKWISE;
      } else if (second_sea) {
        at.coast_code = CODE_END_ANTICLOCKWISE;
      }
    }
  }
}

void WORLD_MAP::place_cliff_models() {
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      TILE& at = tile(x, y);
      if (at.model_id != TILE_MODEL_NONE) continue;
      const uint32_t top = coast_code_at(x, y + 1);
      const uint32_t bottom = coast_code_at(x, y - 1);
      const uint32_t left = coast_code_at(x - 1, y);
      const uint32_t right = coast_code_at(x + 1, y);
      for (const CLIFF_PATTERN& pattern : CLIFF_PATTERNS) {
        if (!cliff_code_matches(at.coast_code, pattern.own)) continue;
        // The pattern's codes for y+1, y-1, x-1, x+1 in each rotation.
        const uint32_t rotated[4][4] = {{pattern.top, pattern.bottom, pattern.left, pattern.right},
                                        {pattern.left, pattern.right, pattern.bottom, pattern.top},
                                        {pattern.bottom, pattern.top, pattern.right, pattern.left},
                                        {pattern.right, pattern.left, pattern.top, pattern.bottom}};
        for (int32_t rotation = 0; rotation < 4 && at.model_id == TILE_MODEL_NONE; ++rotation) {
          const uint32_t* codes = rotated[rotation];
          if (cliff_code_matches(top, codes[0]) && cliff_code_matches(bottom, codes[1]) &&
              cliff_code_matches(left, codes[2]) && cliff_code_matches(right, codes[3])) {
            at.model_id = pattern.models[rotation];
          }
        }
        if (at.model_id != TILE_MODEL_NONE) break;
      }
    }
  }
}

bool WORLD_MAP::cliff_between(Point from, Point to) const {
  const uint32_t from_code = coast_code_at(from.x, from.y);
  const uint32_t to_code = coast_code_at(to.x, to.y);
  if ((from_code == CODE_CLIFF && to_code == CODE_COASTAL_SEA) ||
      (from_code == CODE_COASTAL_SEA && to_code == CODE_CLIFF)) {
    return true;
  }
  const int32_t dx = to.x - from.x;
  const int32_t dy = to.y - from.y;
  if (dx == 0 || dy == 0) return false;
  return coast_code_at(from.x + dx, from.y) == CODE_CLIFF && coast_code_at(from.x, from.y + dy) == CODE_CLIFF;
}

void WORLD_MAP::build_blocked_directions() {
  for (int32_t y = 1; y < height - 1; ++y) {
    for (int32_t x = 1; x < width - 1; ++x) {
      TILE& at = tile(x, y);
      if (at.is_impassable()) continue;
      // Bits may fill the mask to 255 below: the tile is still examined whole.
      for (int32_t k = 0; k < 8; ++k) {
        const Point neighbour{x + BLOCK_DX[k], y + BLOCK_DY[k]};
        if (!cliff_between(neighbour, Point{x, y})) continue;
        at.blocked_directions = at.blocked_directions | (1u << k);
        log_write("Impassable cliff found.  From: (%d, %d) To: (%d, %d), Bitmask set to %d\n", neighbour.x,
                  neighbour.y, x, y, static_cast<int32_t>(at.blocked_directions));
      }
    }
  }
}
