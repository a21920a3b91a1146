// The wall pieces a settlement's border is drawn with, and their shapes.
//
// WALL_PIECE_KIND numbers the 13 piece names (13 for an unknown name); the
// linking flag of each kind says which class it belongs to: a wall alternates
// plain pieces (straight, tower_straight) with linking ones (corners, links,
// gateways).
//
// WALL_PIECE_TEMPLATES: per set (0: the limits, 1: the wall line 10 metres
// further out) and kind, three points (x, z) in the piece's own frame and the
// kind: the first where the piece joins the one before it, the third where
// the next one joins it, the first two drawn into the outlines. A piece runs
// along +x from its origin; the outline points stand to its left, 2 metres
// (set 0) or 12 metres (set 1) from the wall's centre line, so a loop walked
// clockwise (x right, z up) has them outside. Shapes: straight pieces 32
// long (diagonal_link 32 * sqrt 2), corners a quarter turn after 16
// (external to the right, internal to the left), the left and right links an
// eighth turn at their start or after 16. Built once, before first use.
// Main thread only.
#pragma once

#include <cstdint>

enum WALL_PIECE_KIND : int32_t {
  WALL_PIECE_STRAIGHT,
  WALL_PIECE_INTERNAL_CORNER_LINK,
  WALL_PIECE_EXTERNAL_CORNER_LINK,
  WALL_PIECE_STRAIGHT_LINK,
  WALL_PIECE_DIAGONAL_LINK,
  WALL_PIECE_INTERNAL_LEFT_LINK,
  WALL_PIECE_INTERNAL_RIGHT_LINK,
  WALL_PIECE_EXTERNAL_LEFT_LINK,
  WALL_PIECE_EXTERNAL_RIGHT_LINK,
  WALL_PIECE_GATEWAY,
  WALL_PIECE_TOWER_STRAIGHT,
  WALL_PIECE_TOWER_INTERNAL_CORNER_LINK,
  WALL_PIECE_TOWER_EXTERNAL_CORNER_LINK,
  WALL_PIECE_NONE,
};
constexpr int32_t WALL_PIECE_KIND_COUNT = 13;

// The kind of a name (exact, case-sensitive); WALL_PIECE_NONE when unknown.
WALL_PIECE_KIND wall_piece_kind_from_name(const char* name);

struct WALL_PIECE_TEMPLATE {
  float points[3][2];  // (x, z): joins the predecessor, outline, joins the successor
  int32_t kind;
};

struct WALL_PIECE_TEMPLATES {
  WALL_PIECE_TEMPLATE sets[2][WALL_PIECE_KIND_COUNT];
  uint8_t linking[WALL_PIECE_KIND_COUNT];  // 1 for the linking kinds
};

// The one table, built on first use.
const WALL_PIECE_TEMPLATES& wall_piece_templates();
