#include "game/campaign/map/ground_roads.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "game/battle/battlefield/battlefield_terrain_stand_in.h"
#include "game/battle/fortification/building_group_site.h"
#include "game/battle/map/battle_map_areas.h"
#include "game/campaign/map/battle_building_ground_models.h"
#include "game/campaign/map/ground_tile.h"
#include "game/util/geometry/a_star.h"
#include "game/util/geometry/outline_ring.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

DYNAMIC_ARRAY<ROAD_SQUARE> GROUND_ROADS::connection_points;
uint8_t GROUND_ROADS::flag = 0;

namespace {

constexpr int32_t KIND_A = 'A';
constexpr int32_t KIND_B = 'B';
constexpr int32_t LAST_SQUARE = 31;
constexpr int32_t SEARCH_NODES = 1024;

bool on_tile(int32_t x, int32_t y) { return x >= 0 && x <= LAST_SQUARE && y >= 0 && y <= LAST_SQUARE; }

BATTLEFIELD_TILE_CELL* grid_square(int32_t x, int32_t y) {
  return on_tile(x, y) ? battlefield().tile_grid.square_cell(x, y) : nullptr;
}

// Class of square (x, y); squares off the tile count as ordinary ground.
int32_t square_class(int32_t x, int32_t y) {
  const BATTLEFIELD_TILE_CELL* cell = grid_square(x, y);
  return cell ? cell->ground_class : 3;
}

// The square holding a battlefield coordinate: floor(c / 64) + 16, clamped.
int32_t square_index(float coordinate) {
  const float index = std::floor(coordinate / BATTLEFIELD_SQUARE_SIZE) + 16.0f;
  if (!(index >= 0.0f)) return 0;
  if (index > static_cast<float>(LAST_SQUARE)) return LAST_SQUARE;
  return static_cast<int32_t>(index);
}

// The sign of the sum is kept, as C++'s remainder does.
int32_t facing_direction(int32_t rotation) { return (rotation + 2) % 4; }

// The square containing (x, z) moved distance units in direction d: 0 +z,
// 1 +x, 2 -z, 3 -x, anything else +z.
ROAD_SQUARE square_in_front(float x, float z, int32_t direction, float distance) {
  switch (direction) {
    case 1:
      x += distance;
      break;
    case 2:
      z -= distance;
      break;
    case 3:
      x -= distance;
      break;
    default:
      z += distance;
      break;
  }
  return ROAD_SQUARE{square_index(x), square_index(z)};
}

void reshape_around(int32_t x, int32_t y) {
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const BATTLEFIELD_TILE_CELL* cell = grid_square(x + dx, y + dy);
      if (!cell) continue;
      if (road_piece_has_kind(cell->piece, KIND_A)) {
        shape_road_piece(x + dx, y + dy, KIND_A);
      } else if (road_piece_has_kind(cell->piece, KIND_B)) {
        shape_road_piece(x + dx, y + dy, KIND_B);
      }
    }
  }
}

// One search node: a square.
class GROUND_PATH_NODE : public A_STAR_NODE {
 public:
  GROUND_PATH_NODE(int32_t node_x, int32_t node_y, bool owned_by_search)
      : x(node_x), y(node_y), owned(owned_by_search ? 1 : 0) {}
  bool is_owned_by_search() const override { return owned != 0; }
  bool equals(const A_STAR_NODE* other) const override {
    const auto* node = static_cast<const GROUND_PATH_NODE*>(other);
    return node->x == x && node->y == y;
  }

  int32_t x;
  int32_t y;
  int32_t owned;  // 1 for nodes the graphs make
};

const GROUND_PATH_NODE* as_square(const A_STAR_NODE* node) {
  return static_cast<const GROUND_PATH_NODE*>(node);
}

// Shared by both graphs: 1024 squares, 4 neighbours, keyed by square.
class SQUARE_GRAPH : public A_STAR_GRAPH {
 public:
  int32_t max_nodes() override { return SEARCH_NODES; }
  int32_t max_neighbours() override { return 4; }
  int64_t node_key(const A_STAR_NODE* node) override {
    return static_cast<int64_t>(as_square(node)->y) * 32 + as_square(node)->x;
  }
};

// Roads over the battlefield's tile grid, preferring level ground.
class ROAD_SEARCH_GRAPH : public SQUARE_GRAPH {
 public:
  explicit ROAD_SEARCH_GRAPH(const BATTLEFIELD_HEIGHT_LEVEL& height_level) : level(height_level) {
    const int32_t shift = level.number - 9 < 30 ? level.number - 9 : 30;
    spacing = 1 << shift;
    usable = shift == 0 ? level.sample_count : ((level.sample_count - 1) >> shift) + 1;
  }

  // Height of tile point (x, y).
  float height(int32_t x, int32_t y) const {
    return level.height((usable / 2 - 16 + x) * spacing, (usable / 2 - 16 + y) * spacing);
  }

  // Every diagonal neighbour of (x, y) on the tile is ordinary ground.
  static bool diagonals_open(int32_t x, int32_t y) {
    static const int32_t offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& offset : offsets) {
      const BATTLEFIELD_TILE_CELL* cell = grid_square(x + offset[0], y + offset[1]);
      if (cell && cell->ground_class != 3) return false;
    }
    return true;
  }

  bool admissible(int32_t x, int32_t y, bool along_x) const {
    const BATTLEFIELD_TILE_CELL* cell = grid_square(x, y);
    if (!cell) return false;
    const bool open_ground = cell->occupant == -1 && diagonals_open(x, y) &&
                             (cell->piece == ROAD_PIECE_NONE || is_road_piece(cell->piece));
    const int32_t crossing = along_x ? RIVER_CROSSING_ALONG_Y : RIVER_CROSSING_ALONG_X;
    if (!open_ground && cell->ground_class == 3 && cell->piece != crossing) return false;
    return height(x, y) > 0.0f && height(x + 1, y) > 0.0f && height(x, y + 1) > 0.0f &&
           height(x + 1, y + 1) > 0.0f;
  }

  void neighbours(A_STAR_NODE* node, A_STAR_NODE** buffer, int32_t& count) override {
    const int32_t x = as_square(node)->x;
    const int32_t y = as_square(node)->y;
    const bool inner_row = y != 0 && y != LAST_SQUARE;
    const bool inner_column = x != 0 && x != LAST_SQUARE;
    count = 0;
    const auto offer = [&](int32_t to_x, int32_t to_y, bool along_x) {
      if (admissible(to_x, to_y, along_x)) buffer[count++] = HF_NEW(GROUND_PATH_NODE, to_x, to_y, true);
    };
    if (x != 0 && inner_row) offer(x - 1, y, true);
    if (x != LAST_SQUARE && inner_row) offer(x + 1, y, true);
    if (y != 0 && inner_column) offer(x, y - 1, false);
    if (y != LAST_SQUARE && inner_column) offer(x, y + 1, false);
  }

  float step_cost(const A_STAR_NODE* from, const A_STAR_NODE* to) override {
    return std::fabs(height(as_square(to)->x, as_square(to)->y) -
                     height(as_square(from)->x, as_square(from)->y)) +
           64.0f;
  }

  float estimate(const A_STAR_NODE* node, const A_STAR_NODE* goal) override {
    return 64.0f * static_cast<float>(std::abs(as_square(node)->x - as_square(goal)->x) +
                                      std::abs(as_square(node)->y - as_square(goal)->y));
  }

  const BATTLEFIELD_HEIGHT_LEVEL& level;
  int32_t spacing = 1;  // samples between points: 2^(number - 9)
  int32_t usable = 0;   // usable samples per side
};

// Rivers over the ground tile's cells, preferring falling ground.
class RIVER_SEARCH_GRAPH : public SQUARE_GRAPH {
 public:
  explicit RIVER_SEARCH_GRAPH(const GROUND_TILE& ground_tile) : tile(ground_tile) {}

  void neighbours(A_STAR_NODE* node, A_STAR_NODE** buffer, int32_t& count) override {
    const int32_t x = as_square(node)->x;
    const int32_t y = as_square(node)->y;
    count = 0;
    const auto offer = [&](int32_t to_x, int32_t to_y) {
      const GROUND_TILE_CELL& cell = tile.cell(to_x, to_y);
      if (cell.occupant == -1 && cell.piece == ROAD_PIECE_NONE) {
        buffer[count++] = HF_NEW(GROUND_PATH_NODE, to_x, to_y, true);
      }
    };
    if (x > 0) offer(x - 1, y);
    if (x < LAST_SQUARE) offer(x + 1, y);
    if (y > 0) offer(x, y - 1);
    if (y < LAST_SQUARE) offer(x, y + 1);
  }

  float step_cost(const A_STAR_NODE* from, const A_STAR_NODE* to) override {
    return 64.0f + height(to) - height(from);
  }

  float estimate(const A_STAR_NODE* node, const A_STAR_NODE* goal) override {
    return 64.0f + height(goal) - height(node);
  }

  float height(const A_STAR_NODE* node) const {
    return tile.cell(as_square(node)->x, as_square(node)->y).height;
  }

  const GROUND_TILE& tile;
};

// The squares of the search's path, start first.
std::vector<ROAD_SQUARE> path_squares(const A_STAR& search) {
  std::vector<A_STAR_NODE*> nodes(static_cast<size_t>(search.path_length()));
  if (!nodes.empty()) search.get_path(nodes.data());
  std::vector<ROAD_SQUARE> squares;
  squares.reserve(nodes.size());
  for (const A_STAR_NODE* node : nodes)
    squares.push_back(ROAD_SQUARE{as_square(node)->x, as_square(node)->y});
  return squares;
}

// Links of a square, in the order y+, y-, x-, x+.
enum : int32_t { LINK_Y_PLUS = 1, LINK_Y_MINUS = 2, LINK_X_MINUS = 4, LINK_X_PLUS = 8 };

int32_t link_toward(const ROAD_SQUARE& from, const ROAD_SQUARE& to) {
  if (to.x < from.x) return LINK_X_MINUS;
  if (to.x > from.x) return LINK_X_PLUS;
  if (to.y < from.y) return LINK_Y_MINUS;
  if (to.y > from.y) return LINK_Y_PLUS;
  return 0;
}

// The link toward the tile edge a square lies on; 0 inside.
int32_t edge_link(const ROAD_SQUARE& square) {
  if (square.x == 0) return LINK_X_MINUS;
  if (square.x == LAST_SQUARE) return LINK_X_PLUS;
  if (square.y == 0) return LINK_Y_MINUS;
  if (square.y == LAST_SQUARE) return LINK_Y_PLUS;
  return 0;
}

int32_t river_piece(int32_t links) {
  const auto has = [links](int32_t a, int32_t b) { return (links & a) != 0 && (links & b) != 0; };
  if (has(LINK_X_MINUS, LINK_X_PLUS)) return RIVER_PIECE_ALONG_X;
  if (has(LINK_Y_PLUS, LINK_Y_MINUS)) return RIVER_PIECE_ALONG_Y;
  if (has(LINK_Y_MINUS, LINK_X_PLUS)) return 32;
  if (has(LINK_Y_MINUS, LINK_X_MINUS)) return 33;
  if (has(LINK_Y_PLUS, LINK_X_PLUS)) return 34;
  if (has(LINK_Y_PLUS, LINK_X_MINUS)) return 35;
  return ROAD_PIECE_NONE;
}

// Offset within square (x, y), in square units, of the midpoint of its side
// toward the link; the centre for no link.
POINT_2D side_midpoint(int32_t link) {
  switch (link) {
    case LINK_X_PLUS:
      return POINT_2D{1.0f, 0.5f};
    case LINK_X_MINUS:
      return POINT_2D{0.0f, 0.5f};
    case LINK_Y_PLUS:
      return POINT_2D{0.5f, 1.0f};
    case LINK_Y_MINUS:
      return POINT_2D{0.5f, 0.0f};
    default:
      return POINT_2D{0.5f, 0.5f};
  }
}

float clamp_outline(float value) { return value < -1000.0f ? -1000.0f : (value > 1000.0f ? 1000.0f : value); }

POINT_2D outline_point(const ROAD_SQUARE& square, const POINT_2D& offset) {
  POINT_2D position;
  battlefield_point_position(position, square.x, square.y, offset);
  return POINT_2D{clamp_outline(position.x), clamp_outline(position.y)};
}

// The river as a battle-map area: a ring through (1000, -1000), (-1000,
// -1000) and the river's points, with a passage across the crossing.
void add_river_area(const std::vector<POINT_2D>& points, const ROAD_SQUARE* crossing,
                    int32_t crossing_piece) {
  BATTLE_MAP_AREAS* areas = battle_map_areas();
  if (!areas) return;
  const int32_t needed = static_cast<int32_t>(points.size()) + 2;
  if (BATTLE_MAP_MAX_OUTLINE_VERTICES - areas->vertex_count < needed) return;
  const int32_t index = areas->add_area();
  if (index < 0) return;
  BATTLE_MAP_AREA& area = areas->areas[index];
  area.kind = 1;
  std::vector<POINT_2D> ring = {POINT_2D{1000.0f, -1000.0f}, POINT_2D{-1000.0f, -1000.0f}};
  ring.insert(ring.end(), points.begin(), points.end());
  OUTLINE_EDGE* first = nullptr;
  OUTLINE_EDGE* previous = nullptr;
  for (const POINT_2D& point : ring) {
    OUTLINE_EDGE* vertex = &areas->vertices[areas->new_outline_vertex()];
    if (previous) {
      vertex->construct_after(point, point, previous);
    } else {
      vertex->position = point;
      first = vertex;
    }
    previous = vertex;
  }
  first->update_ring();
  area.outline = first;
  area.signed_area = outline_signed_area(first);
  areas->link_area(index);
  if (!crossing) return;
  POINT_2D centre;
  battlefield_point_position(centre, crossing->x, crossing->y, POINT_2D{0.5f, 0.5f});
  const POINT_2D half =
      crossing_piece == RIVER_CROSSING_ALONG_X ? POINT_2D{0.0f, 10.0f} : POINT_2D{10.0f, 0.0f};
  areas->add_passage(2, POINT_2D{centre.x + half.x, centre.y + half.y},
                     POINT_2D{centre.x - half.x, centre.y - half.y}, 20.0f);
}

}  // namespace

bool is_road_piece(int32_t piece) { return piece >= 0 && piece <= 29; }

bool road_piece_has_kind(int32_t piece, int32_t kind) {
  if (kind == KIND_A) return piece >= 0 && piece <= 14;
  if (kind == KIND_B) return piece >= 15 && piece <= 29;
  return false;
}

int32_t road_piece_from_links(bool y_plus, bool y_minus, bool x_minus, bool x_plus, int32_t kind) {
  // Indexed by y+ | y- << 1 | x- << 2 | x+ << 3.
  static const int32_t shapes[16] = {
      1,   // none
      12,  // y+
      11,  // y-
      1,   // y+ y-
      14,  // x-
      5,   // y+ x-
      3,   // y- x-
      9,   // x- y+ y-
      13,  // x+
      4,   // y+ x+
      2,   // y- x+
      8,   // x+ y+ y-
      0,   // x- x+
      7,   // x- x+ y+
      6,   // x- x+ y-
      10,  // all four
  };
  const int32_t links = (y_plus ? 1 : 0) | (y_minus ? 2 : 0) | (x_minus ? 4 : 0) | (x_plus ? 8 : 0);
  return shapes[links] + (kind == KIND_B ? 15 : 0);
}

void shape_road_piece(int32_t x, int32_t y, int32_t kind) {
  BATTLEFIELD_TILE_CELL* cell = grid_square(x, y);
  if (!cell) return;
  const int32_t base = kind == KIND_B ? 15 : 0;
  if (y == LAST_SQUARE || square_class(x, y + 1) != 3) {
    cell->piece = 11 + base;
  } else if (y == 0 || square_class(x, y - 1) != 3) {
    cell->piece = 12 + base;
  } else if (x == 0 || square_class(x - 1, y) != 3) {
    cell->piece = 13 + base;
  } else if (x == LAST_SQUARE || square_class(x + 1, y) != 3) {
    cell->piece = 14 + base;
  } else {
    const auto linked = [kind](int32_t to_x, int32_t to_y) {
      const BATTLEFIELD_TILE_CELL* neighbour = grid_square(to_x, to_y);
      if (neighbour && road_piece_has_kind(neighbour->piece, kind)) return true;
      for (const ROAD_SQUARE& point : GROUND_ROADS::connection_points) {
        if (point.x == to_x && point.y == to_y) return true;
      }
      return false;
    };
    cell->piece =
        road_piece_from_links(linked(x, y + 1), linked(x, y - 1), linked(x - 1, y), linked(x + 1, y), kind);
  }
}

POINT_2D square_centre(int32_t x, int32_t y) {
  return POINT_2D{32.0f + BATTLEFIELD_SQUARE_SIZE * static_cast<float>(x - 16),
                  32.0f + BATTLEFIELD_SQUARE_SIZE * static_cast<float>(y - 16)};
}

void GROUND_ROADS::finalise_pieces() {
  BATTLEFIELD_TILE_GRID& grid = battlefield().tile_grid;
  if (!grid.usable()) return;
  for (int32_t i = 0; i <= BATTLEFIELD_TILE_SQUARES; ++i) {
    grid.square_cell(i, BATTLEFIELD_TILE_SQUARES)->piece = ROAD_PIECE_NONE;
    grid.square_cell(BATTLEFIELD_TILE_SQUARES, i)->piece = ROAD_PIECE_NONE;
  }
  for (int32_t y = 0; y <= LAST_SQUARE; ++y) {
    for (int32_t x = 0; x <= LAST_SQUARE; ++x) {
      const int32_t piece = grid.square_cell(x, y)->piece;
      if (is_road_piece(piece)) shape_road_piece(x, y, road_piece_has_kind(piece, KIND_A) ? KIND_A : KIND_B);
    }
  }
}

void GROUND_ROADS::place_road(int32_t x, int32_t y, int32_t kind) {
  if (!grid_square(x, y)) return;
  shape_road_piece(x, y, kind);
  reshape_around(x, y);
}

void GROUND_ROADS::erase_road(int32_t x, int32_t y) {
  BATTLEFIELD_TILE_CELL* cell = grid_square(x, y);
  if (!cell) return;
  cell->piece = ROAD_PIECE_NONE;
  const POINT_2D centre = square_centre(x, y);
  battlefield().clear_leaf_value_at(centre.x, centre.y);
  reshape_around(x, y);
}

void GROUND_ROADS::place_plan_joiners(const ROAD_JOINER* joiners, int32_t joiner_count,
                                      BUILDING_GROUP_SITE& site) {
  for (int32_t i = 0; i < joiner_count; ++i) {
    ROAD_JOINER placed =
        BATTLE_BUILDING_GROUND_MODELS::placed_joiner(joiners[i], site.rotation, site.x, site.y, site.z);
    const int32_t direction = facing_direction(placed.rotation);
    const ROAD_SQUARE probe = square_in_front(placed.x, placed.z, direction, 96.0f);
    const BATTLEFIELD_TILE_CELL* cell = grid_square(probe.x, probe.y);
    if (cell && is_road_piece(cell->piece)) {
      placed.value = road_piece_has_kind(cell->piece, KIND_A) ? 1 : 2;
      connection_points.append(square_in_front(placed.x, placed.z, direction, 32.0f));
    }
    site.joiners.append(placed);
  }
}

void GROUND_ROADS::unload() { connection_points.clear(); }

bool GROUND_ROADS::lay_road_segment(GROUND_TILE& tile, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                    int32_t kind) {
  (void)tile;
  BATTLEFIELD& field = battlefield();
  if (field.levels.empty() || field.levels.back().number < 9 || !field.tile_grid.usable()) return false;
  if (!on_tile(x0, y0) || !on_tile(x1, y1)) return false;
  const BATTLEFIELD_HEIGHT_LEVEL* level = nullptr;
  for (const BATTLEFIELD_HEIGHT_LEVEL& candidate : field.levels) {
    if (candidate.number >= 9) {
      level = &candidate;
      break;
    }
  }
  ROAD_SEARCH_GRAPH graph(*level);
  GROUND_PATH_NODE start(x0, y0, false);
  GROUND_PATH_NODE goal(x1, y1, false);
  A_STAR search;
  const bool found = search.search(graph, &start, &goal, FLT_MAX);
  if (found) {
    for (const ROAD_SQUARE& square : path_squares(search)) {
      BATTLEFIELD_TILE_CELL* cell = grid_square(square.x, square.y);
      if (cell->piece == ROAD_PIECE_NONE && cell->ground_class == 3) cell->piece = kind == KIND_B ? 15 : 0;
    }
  }
  search.clear();
  return found;
}

void GROUND_ROADS::lay_river(GROUND_TILE& tile, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!on_tile(x0, y0) || !on_tile(x1, y1)) return;
  RIVER_SEARCH_GRAPH graph(tile);
  GROUND_PATH_NODE start(x0, y0, false);
  GROUND_PATH_NODE goal(x1, y1, false);
  A_STAR search;
  std::vector<POINT_2D> points;
  const ROAD_SQUARE first{x0, y0};
  points.push_back(outline_point(first, side_midpoint(edge_link(first))));
  bool has_crossing = false;
  ROAD_SQUARE crossing;
  int32_t crossing_piece = ROAD_PIECE_NONE;
  if (search.search(graph, &start, &goal, FLT_MAX)) {
    const std::vector<ROAD_SQUARE> path = path_squares(search);
    int32_t nearest = 0;
    for (size_t i = 0; i < path.size(); ++i) {
      const ROAD_SQUARE& square = path[i];
      int32_t links = 0;
      if (i > 0) links |= link_toward(square, path[i - 1]);
      if (i + 1 < path.size()) links |= link_toward(square, path[i + 1]);
      if (i == 0 || i + 1 == path.size()) links |= edge_link(square);
      const int32_t piece = river_piece(links);
      GROUND_TILE_CELL& cell = tile.cell(square.x, square.y);
      if (piece != ROAD_PIECE_NONE && cell.piece == ROAD_PIECE_NONE && cell.ground_class == 3) {
        cell.piece = static_cast<uint8_t>(piece);
      }
      if (piece != RIVER_PIECE_ALONG_X && piece != RIVER_PIECE_ALONG_Y) {
        points.push_back(outline_point(square, POINT_2D{0.5f, 0.5f}));
      } else {
        const int32_t distance = (square.x - 16) * (square.x - 16) + (square.y - 16) * (square.y - 16);
        if (!has_crossing || distance < nearest) {
          has_crossing = true;
          nearest = distance;
          crossing = square;
          crossing_piece = piece;
        }
      }
      const int32_t onward = i + 1 < path.size() ? link_toward(square, path[i + 1]) : edge_link(square);
      points.push_back(outline_point(square, side_midpoint(onward)));
    }
    if (has_crossing) {
      crossing_piece =
          crossing_piece == RIVER_PIECE_ALONG_X ? RIVER_CROSSING_ALONG_X : RIVER_CROSSING_ALONG_Y;
      tile.cell(crossing.x, crossing.y).piece = static_cast<uint8_t>(crossing_piece);
    }
  }
  search.clear();
  if (points.size() > 2) add_river_area(points, has_crossing ? &crossing : nullptr, crossing_piece);
}

void GROUND_ROADS::lay_roads_and_rivers(GROUND_TILE& tile, BUILDING_GROUP_SITE* first_group) {
  // One generator per side, in the order y + 1, y - 1, x - 1, x + 1: the
  // tile's own seed plus that of the sub-tile across the side.
  static const int32_t across[GROUND_SIDE_COUNT] = {1, 7, 3, 5};
  RANDOM_GENERATOR sides[GROUND_SIDE_COUNT];
  for (int32_t side = 0; side < GROUND_SIDE_COUNT; ++side) {
    sides[side].seed(static_cast<uint32_t>(tile.neighbour_seeds[4]) + tile.neighbour_seeds[across[side]]);
  }
  if (tile.has_river) {
    int32_t q[GROUND_SIDE_COUNT];
    for (int32_t side = 0; side < GROUND_SIDE_COUNT; ++side) q[side] = sides[side].next_in_range(5, 26);
    const bool* exits = tile.river_exits;
    if (exits[GROUND_SIDE_Y_PLUS] && exits[GROUND_SIDE_Y_MINUS]) {
      lay_river(tile, q[0], LAST_SQUARE, q[1], 0);
    } else if (exits[GROUND_SIDE_X_MINUS] && exits[GROUND_SIDE_X_PLUS]) {
      lay_river(tile, 0, q[2], LAST_SQUARE, q[3]);
    }
  }
  if (!tile.has_road) return;
  int32_t r[GROUND_SIDE_COUNT];
  for (int32_t side = 0; side < GROUND_SIDE_COUNT; ++side) r[side] = sides[side].next_in_range(10, 20);
  const int32_t kind = tile.road_kind;
  const bool* exits = tile.road_exits;
  const ROAD_SQUARE side_squares[GROUND_SIDE_COUNT] = {
      {r[0], LAST_SQUARE}, {r[1], 0}, {0, r[2]}, {LAST_SQUARE, r[3]}};
  const auto lay_chain = [&](std::initializer_list<ROAD_SQUARE> chain) {
    const ROAD_SQUARE* previous = nullptr;
    for (const ROAD_SQUARE& square : chain) {
      if (previous) lay_road_segment(tile, previous->x, previous->y, square.x, square.y, kind);
      previous = &square;
    }
  };
  const bool y_through = exits[GROUND_SIDE_Y_PLUS] && exits[GROUND_SIDE_Y_MINUS];
  const bool x_through = exits[GROUND_SIDE_X_MINUS] && exits[GROUND_SIDE_X_PLUS];
  if (first_group) {
    DYNAMIC_ARRAY<ROAD_JOINER>& joiners = first_group->joiners;
    for (int32_t side = 0; side < GROUND_SIDE_COUNT && !joiners.empty(); ++side) {
      if (!exits[side]) continue;
      const ROAD_SQUARE& from = side_squares[side];
      const POINT_2D centre = square_centre(from.x, from.y);
      uint32_t nearest = 0;
      float best = 0.0f;
      for (uint32_t j = 0; j < joiners.count(); ++j) {
        const float dx = joiners[j].x - centre.x;
        const float dz = joiners[j].z - centre.y;
        const float distance = dx * dx + dz * dz;
        if (j == 0 || distance < best) {
          best = distance;
          nearest = j;
        }
      }
      ROAD_JOINER& joiner = joiners[nearest];
      const int32_t direction = facing_direction(joiner.rotation);
      const ROAD_SQUARE target = square_in_front(joiner.x, joiner.z, direction, 96.0f);
      if (lay_road_segment(tile, from.x, from.y, target.x, target.y, kind)) {
        joiner.value = kind == KIND_B ? 2 : 1;
        connection_points.append(square_in_front(joiner.x, joiner.z, direction, 32.0f));
      }
    }
  } else {
    bool found = false;
    BATTLEFIELD_TILE_GRID& grid = battlefield().tile_grid;
    for (int32_t y = 0; y <= LAST_SQUARE && grid.usable(); ++y) {
      for (int32_t x = 0; x <= LAST_SQUARE; ++x) {
        if (grid.square_cell(x, y)->ground_class == 3) continue;
        found = true;
        if (y_through) {
          lay_chain(
              {side_squares[0], {r[0], 30}, {x, y + 2}, {x, y}, {x, y - 2}, {r[1], 1}, side_squares[1]});
        } else if (x_through) {
          lay_chain(
              {side_squares[2], {1, r[2]}, {x - 2, y}, {x, y}, {x + 2, y}, {30, r[3]}, side_squares[3]});
        }
      }
    }
    if (!found) {
      bool served[GROUND_SIDE_COUNT] = {};
      if (y_through) {
        lay_chain({side_squares[0], {r[0], 30}, {r[1], 1}, side_squares[1]});
        served[GROUND_SIDE_Y_PLUS] = served[GROUND_SIDE_Y_MINUS] = true;
      }
      if (x_through) {
        lay_chain({side_squares[2], {1, r[2]}, {30, r[3]}, side_squares[3]});
        served[GROUND_SIDE_X_MINUS] = served[GROUND_SIDE_X_PLUS] = true;
      }
      // Corners: the y side's two squares, then the x side's two.
      struct CORNER {
        int32_t y_side, x_side;
      };
      static const CORNER corners[4] = {{GROUND_SIDE_Y_PLUS, GROUND_SIDE_X_MINUS},
                                        {GROUND_SIDE_Y_PLUS, GROUND_SIDE_X_PLUS},
                                        {GROUND_SIDE_Y_MINUS, GROUND_SIDE_X_MINUS},
                                        {GROUND_SIDE_Y_MINUS, GROUND_SIDE_X_PLUS}};
      for (const CORNER& corner : corners) {
        if (!exits[corner.y_side] || !exits[corner.x_side]) continue;
        if (served[corner.y_side] && served[corner.x_side]) continue;
        const ROAD_SQUARE y_inner =
            corner.y_side == GROUND_SIDE_Y_PLUS ? ROAD_SQUARE{r[0], 30} : ROAD_SQUARE{r[1], 1};
        const ROAD_SQUARE x_inner =
            corner.x_side == GROUND_SIDE_X_MINUS ? ROAD_SQUARE{1, r[2]} : ROAD_SQUARE{30, r[3]};
        lay_chain({side_squares[corner.y_side], y_inner, x_inner, side_squares[corner.x_side]});
        served[corner.y_side] = served[corner.x_side] = true;
      }
    }
  }
  finalise_pieces();
}
