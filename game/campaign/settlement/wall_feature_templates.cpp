#include "game/campaign/settlement/wall_feature_templates.h"

#include <cmath>
#include <cstring>

namespace {

const char* const WALL_PIECE_NAMES[WALL_PIECE_KIND_COUNT] = {
    "straight",           "internal_corner_link", "external_corner_link",       "straight_link",
    "diagonal_link",      "internal_left_link",   "internal_right_link",        "external_left_link",
    "external_right_link", "gateway",             "tower_straight",             "tower_internal_corner_link",
    "tower_external_corner_link",
};
constexpr uint8_t LINKING[WALL_PIECE_KIND_COUNT] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};

constexpr float PIECE_LENGTH = 32.0f;
constexpr float PIECE_DIAGONAL = 45.2548f;  // 32 * sqrt 2
constexpr float MARGIN = 2.0f;
constexpr float SET_OFFSETS[2] = {0.0f, 10.0f};

// A piece running straight for length.
void straight(WALL_PIECE_TEMPLATE& t, float length, float e) {
  t.points[0][0] = 0.0f;
  t.points[0][1] = e;
  t.points[1][0] = length * 0.5f;
  t.points[1][1] = e;
  t.points[2][0] = length;
  t.points[2][1] = e;
}

// A piece running a along +x, turning by a quarter (tan_half 1) or an eighth
// (tan_half tan(pi/8)) to the right (side -1) or the left (side 1), then
// running b on. The outline stands e to the left: the outer side of a right
// turn reaches past the bend by e * tan_half, the inner side of a left turn
// stops short by as much.
void turn(WALL_PIECE_TEMPLATE& t, float a, float b, float side, bool quarter, float e) {
  const float root_half = std::sqrt(0.5f);
  const float tan_half = quarter ? 1.0f : std::sqrt(2.0f) - 1.0f;
  // Direction after the bend and its left normal.
  const float dx = quarter ? 0.0f : root_half;
  const float dz = quarter ? side : side * root_half;
  const float nx = -dz;
  const float nz = dx;
  t.points[0][0] = 0.0f;
  t.points[0][1] = e;
  t.points[1][0] = a - side * e * tan_half;
  t.points[1][1] = e;
  t.points[2][0] = a + b * dx + e * nx;
  t.points[2][1] = b * dz + e * nz;
}

WALL_PIECE_TEMPLATES build() {
  WALL_PIECE_TEMPLATES table{};
  std::memcpy(table.linking, LINKING, sizeof LINKING);
  for (int32_t set = 0; set < 2; ++set) {
    const float e = MARGIN + SET_OFFSETS[set];
    WALL_PIECE_TEMPLATE* t = table.sets[set];
    const float half = PIECE_LENGTH * 0.5f;
    straight(t[WALL_PIECE_STRAIGHT], PIECE_LENGTH, e);
    straight(t[WALL_PIECE_STRAIGHT_LINK], PIECE_LENGTH, e);
    straight(t[WALL_PIECE_GATEWAY], PIECE_LENGTH, e);
    straight(t[WALL_PIECE_TOWER_STRAIGHT], PIECE_LENGTH, e);
    straight(t[WALL_PIECE_DIAGONAL_LINK], PIECE_DIAGONAL, e);
    turn(t[WALL_PIECE_INTERNAL_CORNER_LINK], half, half, 1.0f, true, e);
    turn(t[WALL_PIECE_TOWER_INTERNAL_CORNER_LINK], half, half, 1.0f, true, e);
    turn(t[WALL_PIECE_EXTERNAL_CORNER_LINK], half, half, -1.0f, true, e);
    turn(t[WALL_PIECE_TOWER_EXTERNAL_CORNER_LINK], half, half, -1.0f, true, e);
    turn(t[WALL_PIECE_INTERNAL_LEFT_LINK], 0.0f, PIECE_DIAGONAL * 0.5f, 1.0f, false, e);
    turn(t[WALL_PIECE_INTERNAL_RIGHT_LINK], half, 0.0f, 1.0f, false, e);
    turn(t[WALL_PIECE_EXTERNAL_LEFT_LINK], 0.0f, PIECE_DIAGONAL * 0.5f, -1.0f, false, e);
    turn(t[WALL_PIECE_EXTERNAL_RIGHT_LINK], half, 0.0f, -1.0f, false, e);
    for (int32_t kind = 0; kind < WALL_PIECE_KIND_COUNT; ++kind) t[kind].kind = kind;
  }
  return table;
}

}  // namespace

WALL_PIECE_KIND wall_piece_kind_from_name(const char* name) {
  if (!name) return WALL_PIECE_NONE;
  for (int32_t i = 0; i < WALL_PIECE_KIND_COUNT; ++i) {
    if (std::strcmp(name, WALL_PIECE_NAMES[i]) == 0) return static_cast<WALL_PIECE_KIND>(i);
  }
  return WALL_PIECE_NONE;
}

const WALL_PIECE_TEMPLATES& wall_piece_templates() {
  static const WALL_PIECE_TEMPLATES table = build();
  return table;
}
