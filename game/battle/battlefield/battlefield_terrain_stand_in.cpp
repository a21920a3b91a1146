#include "game/battle/battlefield/battlefield_terrain_stand_in.h"

#include <cmath>

void BATTLEFIELD_TILE_GRID::create(int32_t count) {
  destroy();
  if (count <= 0) return;
  sample_count = count;
  scale = 1.0f;
  cells.assign(static_cast<size_t>(count) * static_cast<size_t>(count), BATTLEFIELD_TILE_CELL{});
}

void BATTLEFIELD_TILE_GRID::destroy() {
  sample_count = 0;
  scale = 0.0f;
  cells.clear();
}

BATTLEFIELD_TILE_CELL* BATTLEFIELD_TILE_GRID::square_cell(int32_t x, int32_t y) {
  if (!usable() || x < 0 || y < 0 || x > BATTLEFIELD_TILE_SQUARES || y > BATTLEFIELD_TILE_SQUARES)
    return nullptr;
  const int32_t s = step();
  return &cells[static_cast<size_t>(y * s) * static_cast<size_t>(sample_count) + static_cast<size_t>(x * s)];
}

float BATTLEFIELD_HEIGHT_LEVEL::height(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= sample_count || row >= sample_count) return 0.0f;
  const size_t index =
      (static_cast<size_t>(row) * static_cast<size_t>(sample_count) + static_cast<size_t>(column)) * 2;
  return index < samples.size() ? samples[index] : 0.0f;
}

BATTLEFIELD::BATTLEFIELD() {
  for (int32_t& value : leaf_values) value = 1;
}

void BATTLEFIELD::create_terrain(float (*height)(int32_t column, int32_t row)) {
  tile_grid.create(BATTLEFIELD_TILE_POINTS);
  BATTLEFIELD_HEIGHT_LEVEL level;
  level.number = 9;
  level.sample_count = BATTLEFIELD_TILE_POINTS;
  level.samples.assign(BATTLEFIELD_TILE_POINTS * BATTLEFIELD_TILE_POINTS * 2, 0.0f);
  for (int32_t row = 0; row < BATTLEFIELD_TILE_POINTS; ++row) {
    for (int32_t column = 0; column < BATTLEFIELD_TILE_POINTS; ++column) {
      level.samples[static_cast<size_t>(row * BATTLEFIELD_TILE_POINTS + column) * 2] = height(column, row);
    }
  }
  levels.clear();
  levels.push_back(std::move(level));
  for (int32_t& value : leaf_values) value = 1;
}

void BATTLEFIELD::destroy_terrain() {
  tile_grid.destroy();
  levels.clear();
}

namespace {
// The leaf (one per square) holding battlefield position (x, z); -1 off it.
int32_t leaf_index(float x, float z) {
  const float fx = std::floor(x / BATTLEFIELD_SQUARE_SIZE) + 16.0f;
  const float fz = std::floor(z / BATTLEFIELD_SQUARE_SIZE) + 16.0f;
  if (!(fx >= 0.0f && fx < 32.0f && fz >= 0.0f && fz < 32.0f)) return -1;
  return static_cast<int32_t>(fz) * BATTLEFIELD_TILE_SQUARES + static_cast<int32_t>(fx);
}
}  // namespace

void BATTLEFIELD::clear_leaf_value_at(float x, float z) {
  const int32_t leaf = leaf_index(x, z);
  if (leaf >= 0) leaf_values[leaf] = 0;
}

int32_t BATTLEFIELD::leaf_value_at(float x, float z) const {
  const int32_t leaf = leaf_index(x, z);
  return leaf >= 0 ? leaf_values[leaf] : -1;
}

BATTLEFIELD& battlefield() {
  static BATTLEFIELD the_battlefield;
  return the_battlefield;
}

float battlefield_test_height(int32_t column, int32_t row) {
  return 20.0f + 4.0f * static_cast<float>((column * 7 + row * 3) % 5);
}

void battlefield_point_position(POINT_2D& out, int32_t x, int32_t y, const POINT_2D& offset) {
  out.x = BATTLEFIELD_SQUARE_SIZE * (static_cast<float>(x) + offset.x - 16.0f);
  out.y = BATTLEFIELD_SQUARE_SIZE * (static_cast<float>(y) + offset.y - 16.0f);
}
