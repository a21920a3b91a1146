// Mountain and hill models of the campaign map. High mountains are tiled
// with four-cell shapes where they fit, the rest get single mountains; hills
// on raised ground form 2 x 2 groups or single hills. Every choice comes from
// a generator seeded with a tile, so a map always gets the same models.

#include <optional>

#include "game/campaign/map/world_map.h"
#include "game/shell/database_loader.h"
#include "game/util/tetris_set.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr int32_t GROUND_MOUNTAINS_HIGH = 4;
constexpr int32_t GROUND_HILLS = 6;
// First model of each cell of the seven shapes; the rotation is added.
constexpr int16_t SHAPE_CELL_BASE[TETRIS_SHAPE_COUNT][4] = {
    {181, 185, 189, 193}, {197, 201, 205, 209}, {213, 217, 221, 225}, {229, 233, 237, 241},
    {245, 249, 253, 257}, {261, 265, 269, 273}, {277, 281, 285, 289}};
constexpr int16_t SINGLE_MOUNTAIN = 293;
constexpr int16_t HILL_PAIR_FIRST = 309;

bool free_for(const TILE& tile, int32_t ground) {
  return tile.ground_type == ground && tile.model_id == TILE_MODEL_NONE;
}

// All nine vertices of the tile above sea level.
bool raised(const WORLD_MAP& map, int32_t x, int32_t y) {
  for (int32_t row = 2 * y; row <= 2 * y + 2; ++row) {
    for (int32_t column = 2 * x; column <= 2 * x + 2; ++column) {
      if (!(map.vertex(column, row).height > 0.0f)) return false;
    }
  }
  return true;
}

bool hill_site(const WORLD_MAP& map, int32_t x, int32_t y) {
  return free_for(map.tile(x, y), GROUND_HILLS) && raised(map, x, y);
}

}  // namespace

void WORLD_MAP::place_mountains() {
  if (!has_grids()) return;
  // The loader's shape set; a map built without the databases (tools,
  // tests) uses one of its own, which holds the same shapes.
  std::optional<TETRIS_SET> own_set;
  const TETRIS_SET* shapes = get_shape_set();
  if (!shapes) shapes = &own_set.emplace();

  RANDOM_GENERATOR generator;
  for (int32_t pass = 0;; ++pass) {
    const int32_t step = pass < 3 ? 4 - pass : 1;
    bool placed = false;
    for (int32_t b = 0; b < height - 4; b += step) {
      for (int32_t c = 0; c < width - 4; c += step) {
        uint8_t grid[TETRIS_BOX_SIZE * TETRIS_BOX_SIZE];
        for (int32_t i = 0; i < TETRIS_BOX_SIZE; ++i) {
          for (int32_t j = 0; j < TETRIS_BOX_SIZE; ++j) {
            grid[i * TETRIS_BOX_SIZE + j] = free_for(tile(c + i, b + j), GROUND_MOUNTAINS_HIGH) ? 0 : 1;
          }
        }
        const TETRIS_FIT_LIST fits(grid, *shapes);
        if (fits.count() == 0) continue;
        generator.seed(tile_seed(c, b));
        const TETRIS_FIT fit =
            fits[static_cast<uint32_t>(generator.next_in_range(0, static_cast<int32_t>(fits.count()) - 1))];
        const TETRIS_SHAPE* shape = shapes->shape(fit.shape);
        uint8_t variant = 0;
        for (int32_t k = 0; k < shape->cell_count && k < 4; ++k) {
          int32_t cx = shape->cells[k].box_x;
          int32_t cy = shape->cells[k].box_y;
          tetris_rotate_cell(&cx, &cy, fit.rotation);
          TILE& cell = tile(c + cx, b + cy);
          if (k == 0) variant = static_cast<uint8_t>(tile_seed(c + cx, b + cy));
          cell.model_variant = variant;
          cell.model_id = static_cast<int16_t>(SHAPE_CELL_BASE[fit.shape][k] + fit.rotation);
        }
        placed = true;
      }
    }
    if (!placed) break;
  }

  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      TILE& single = tile(x, y);
      if (!free_for(single, GROUND_MOUNTAINS_HIGH)) continue;
      generator.seed(tile_seed(x, y));
      single.model_id = static_cast<int16_t>(SINGLE_MOUNTAIN + generator.next_in_range(0, 3));
      single.model_variant = static_cast<uint8_t>(generator.next_in_range(0, 255));
    }
  }
}

void WORLD_MAP::place_hills() {
  if (!has_grids()) return;
  RANDOM_GENERATOR generator;
  for (int32_t y = 0; y + 1 < height; ++y) {
    for (int32_t x = 0; x + 1 < width; ++x) {
      if (!hill_site(*this, x, y) || !hill_site(*this, x + 1, y) || !hill_site(*this, x, y + 1) ||
          !hill_site(*this, x + 1, y + 1)) {
        continue;
      }
      generator.seed(tile_seed(x, y));
      const int16_t base = static_cast<int16_t>(HILL_PAIR_FIRST + 4 * generator.next_in_range(0, 3));
      tile(x, y + 1).model_id = base;
      tile(x + 1, y + 1).model_id = static_cast<int16_t>(base + 1);
      tile(x, y).model_id = static_cast<int16_t>(base + 2);
      tile(x + 1, y).model_id = static_cast<int16_t>(base + 3);
    }
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (!hill_site(*this, x, y)) continue;
      generator.seed(tile_seed(x, y));
      if (generator.next_unit() >= 0.5f) continue;
      const bool single_hill = generator.next_unit() < 0.75f;
      tile(x, y).model_id = static_cast<int16_t>(single_hill ? generator.next_in_range(297, 308)
                                                             : generator.next_in_range(325, 328));
    }
  }
}
