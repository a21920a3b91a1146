// River pieces of the campaign map: every river source traces its river
// tile by tile, each tile taking the piece that joins its inflows to its
// outflows; straight runs then get lane shifts so long rivers meander.

#include <vector>

#include "game/campaign/map/map_terrain.h"
#include "game/campaign/map/world_map.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr uint8_t L = 1 << RIVER_SIDE_LEFT;
constexpr uint8_t R = 1 << RIVER_SIDE_RIGHT;
constexpr uint8_t B = 1 << RIVER_SIDE_BOTTOM;
constexpr uint8_t T = 1 << RIVER_SIDE_TOP;

struct PIECE_SIDES {
  uint8_t in;
  uint8_t out;
};

// Straight groups top, bottom, left, right (also the fords 108-111).
constexpr PIECE_SIDES STRAIGHT[4] = {{L, R}, {R, L}, {B, T}, {T, B}};
constexpr int16_t STRAIGHT_BASE[4] = {0, 11, 22, 33};
constexpr int32_t STRAIGHT_GROUP_SIZE = 11;
// Bends cw_tl, cw_tr, cw_bl, cw_br, acw_tl, acw_tr, acw_bl, acw_br; four
// variants each from 44.
constexpr PIECE_SIDES BENDS[8] = {{B, R}, {L, B}, {R, T}, {T, L}, {R, B}, {B, L}, {T, R}, {L, T}};
constexpr int16_t BEND_FIRST = 44;
// Splits 76-87 and joins 88-99.
constexpr PIECE_SIDES SPLITS[12] = {{T, L | R}, {T, L | B}, {T, R | B}, {B, L | R}, {B, L | T}, {B, R | T},
                                    {L, T | B}, {L, T | R}, {L, B | R}, {R, T | B}, {R, T | L}, {R, B | L}};
constexpr PIECE_SIDES JOINS[12] = {{L | R, T}, {L | B, T}, {R | B, T}, {L | R, B}, {L | T, B}, {R | T, B},
                                   {T | B, L}, {T | R, L}, {B | R, L}, {T | B, R}, {T | L, R}, {B | L, R}};
constexpr int16_t SPLIT_FIRST = 76;
constexpr int16_t JOIN_FIRST = 88;
// Sources 100-103 (outflow only), ends 104-107 (inflow only).
constexpr uint8_t SOURCE_OUT[4] = {R, L, T, B};
constexpr uint8_t END_IN[4] = {L, R, B, T};
constexpr int16_t SOURCE_FIRST = 100;
constexpr int16_t END_FIRST = 104;

constexpr int32_t SIDE_DX[RIVER_SIDE_COUNT] = {-1, 1, 0, 0};
constexpr int32_t SIDE_DY[RIVER_SIDE_COUNT] = {0, 0, -1, 1};
// The order a tile traces onward: y+1, y-1, x-1, x+1.
constexpr RIVER_SIDE ONWARD[RIVER_SIDE_COUNT] = {RIVER_SIDE_TOP, RIVER_SIDE_BOTTOM, RIVER_SIDE_LEFT,
                                                 RIVER_SIDE_RIGHT};

PIECE_SIDES piece_sides(int32_t id) {
  if (id < 0) return {0, 0};
  if (id < BEND_FIRST) return STRAIGHT[id / STRAIGHT_GROUP_SIZE];
  if (id < SPLIT_FIRST) return BENDS[(id - BEND_FIRST) / 4];
  if (id < JOIN_FIRST) return SPLITS[id - SPLIT_FIRST];
  if (id < SOURCE_FIRST) return JOINS[id - JOIN_FIRST];
  if (id < END_FIRST) return {0, SOURCE_OUT[id - SOURCE_FIRST]};
  if (id < TILE_MODEL_FORD_FIRST) return {END_IN[id - END_FIRST], 0};
  if (id <= TILE_MODEL_FORD_LAST) return STRAIGHT[id - TILE_MODEL_FORD_FIRST];
  return {0, 0};
}

uint8_t side_mask(const bool flags[RIVER_SIDE_COUNT]) {
  uint8_t mask = 0;
  for (int32_t side = 0; side < RIVER_SIDE_COUNT; ++side) {
    if (flags[side]) mask = static_cast<uint8_t>(mask | (1 << side));
  }
  return mask;
}

bool fits(PIECE_SIDES piece, uint8_t in, uint8_t out) {
  return (piece.in & ~in) == 0 && (piece.out & ~out) == 0;
}

bool in_list(const DYNAMIC_ARRAY<Point>& list, int32_t x, int32_t y) {
  for (uint32_t i = 0; i < list.count(); ++i) {
    if (list[i].x == x && list[i].y == y) return true;
  }
  return false;
}

// One tile of the river path being traced.
struct TRACE_FRAME {
  int32_t x, y;
  RIVER_CONNECTIONS connections;
  int32_t next_side;   // index into ONWARD of the next side to trace
  int32_t child_side;  // side whose trace is running above this frame
};

// Steps 1-3 of the trace: the tile takes the river from (from_x, from_y)
// and joins the path, or the trace fails at once.
bool enter_river_tile(WORLD_MAP& map, std::vector<uint8_t>& on_path, std::vector<TRACE_FRAME>& path,
                      int32_t from_x, int32_t from_y, int32_t x, int32_t y) {
  if (!map.tile_inside(x, y)) return false;
  const TILE& tile = map.tile(x, y);
  const size_t index = static_cast<size_t>(map.tile_index(x, y));
  if (!tile.river || tile.river_source || on_path[index]) return false;
  TRACE_FRAME frame{x, y, {}, 0, 0};
  RIVER_SIDE inflow = RIVER_SIDE_RIGHT;
  if (y < from_y) {
    inflow = RIVER_SIDE_TOP;
  } else if (y > from_y) {
    inflow = RIVER_SIDE_BOTTOM;
  } else if (x > from_x) {
    inflow = RIVER_SIDE_LEFT;
  }
  frame.connections.inflow[inflow] = true;
  river_piece_connections(tile.model_id, frame.connections);
  on_path[index] = 1;
  path.push_back(frame);
  return true;
}

// Steps 5-8 of the trace, once every side has been tried.
bool finish_river_tile(WORLD_MAP& map, const TRACE_FRAME& frame) {
  const uint8_t in = side_mask(frame.connections.inflow);
  const uint8_t out = side_mask(frame.connections.outflow);
  int32_t connections = 0;
  for (int32_t side = 0; side < RIVER_SIDE_COUNT; ++side) connections += ((in | out) >> side) & 1;
  if (connections == 1) {
    for (int32_t side = 0; side < RIVER_SIDE_COUNT; ++side) {
      if (in & (1 << side)) continue;
      const int32_t nx = frame.x + SIDE_DX[side];
      const int32_t ny = frame.y + SIDE_DY[side];
      if (map.tile_inside(nx, ny) && (map.tile(nx, ny).river || map.tile(nx, ny).river_source)) return false;
    }
  }

  int32_t piece = -1;
  for (int32_t i = 0; i < 12 && piece < 0; ++i) {
    if (fits(JOINS[i], in, out)) piece = JOIN_FIRST + i;
  }
  for (int32_t i = 0; i < 12 && piece < 0; ++i) {
    if (fits(SPLITS[i], in, out)) piece = SPLIT_FIRST + i;
  }
  RANDOM_GENERATOR generator;
  for (int32_t i = 0; i < 4 && piece < 0; ++i) {
    if (!fits(STRAIGHT[i], in, out)) continue;
    generator.seed(map.tile_seed(frame.x, frame.y));
    piece = STRAIGHT_BASE[i] + generator.next_in_range(0, 2);
    if (in_list(map.fords, frame.x, frame.y)) piece = TILE_MODEL_FORD_FIRST + i;
  }
  for (int32_t i = 0; i < 8 && piece < 0; ++i) {
    if (!fits(BENDS[i], in, out)) continue;
    generator.seed(map.tile_seed(frame.x, frame.y));
    piece = BEND_FIRST + 4 * i + generator.next_in_range(0, 3);
  }
  for (int32_t i = 0; i < 4 && piece < 0; ++i) {
    if (fits({END_IN[i], 0}, in, out)) piece = END_FIRST + i;
  }
  if (piece < 0) return false;
  map.tile(frame.x, frame.y).model_id = static_cast<int16_t>(piece);
  return true;
}

bool in_straight_group(int16_t id, int32_t group) {
  return id >= STRAIGHT_BASE[group] && id <= STRAIGHT_BASE[group] + 2;
}

}  // namespace

void river_piece_connections(int32_t model_id, RIVER_CONNECTIONS& connections) {
  const PIECE_SIDES sides = piece_sides(model_id);
  for (int32_t side = 0; side < RIVER_SIDE_COUNT; ++side) {
    if (sides.in & (1 << side)) connections.inflow[side] = true;
    if (sides.out & (1 << side)) connections.outflow[side] = true;
  }
}

bool WORLD_MAP::trace_river(int32_t from_x, int32_t from_y, int32_t x, int32_t y) {
  if (!has_grids()) return false;
  const size_t tile_count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (river_trace_marks.size() != tile_count) river_trace_marks.assign(tile_count, 0);
  std::vector<TRACE_FRAME> path;
  if (!enter_river_tile(*this, river_trace_marks, path, from_x, from_y, x, y)) return false;
  bool result = false;
  while (!path.empty()) {
    TRACE_FRAME& frame = path.back();
    if (frame.next_side < RIVER_SIDE_COUNT) {
      const RIVER_SIDE side = ONWARD[frame.next_side++];
      if (frame.connections.inflow[side] || frame.connections.outflow[side]) continue;
      frame.child_side = side;
      const int32_t fx = frame.x;
      const int32_t fy = frame.y;
      enter_river_tile(*this, river_trace_marks, path, fx, fy, fx + SIDE_DX[side], fy + SIDE_DY[side]);
      continue;
    }
    result = finish_river_tile(*this, frame);
    river_trace_marks[static_cast<size_t>(tile_index(frame.x, frame.y))] = 0;
    path.pop_back();
    if (result && !path.empty()) path.back().connections.outflow[path.back().child_side] = true;
  }
  return result;
}

void WORLD_MAP::build_rivers() {
  if (!has_grids()) return;
  // The first side that took the river names the source piece: a river
  // leaving by y+1 is "source_left", by y-1 "source_right", by x-1
  // "source_bottom", by x+1 "source_top".
  static constexpr int32_t SOURCE_DX[4] = {0, 0, -1, 1};
  static constexpr int32_t SOURCE_DY[4] = {1, -1, 0, 0};
  static constexpr int16_t SOURCE_PIECE[4] = {102, 103, 101, 100};
  for (uint32_t i = 0; i < river_sources.count(); ++i) {
    const Point source = river_sources[i];
    if (!tile_inside(source.x, source.y)) continue;
    int16_t piece = TILE_MODEL_NONE;
    for (int32_t k = 0; k < 4; ++k) {
      const bool traced = trace_river(source.x, source.y, source.x + SOURCE_DX[k], source.y + SOURCE_DY[k]);
      if (traced && piece == TILE_MODEL_NONE) piece = SOURCE_PIECE[k];
    }
    if (piece != TILE_MODEL_NONE) tile(source.x, source.y).model_id = piece;
  }
  river_trace_marks.clear();
  river_trace_marks.shrink_to_fit();

  // Meanders: runs of straight pieces along rows (top, bottom), then along
  // columns (left, right), all from one generator.
  RANDOM_GENERATOR generator;
  generator.seed(25492);
  for (int32_t sweep = 0; sweep < 2; ++sweep) {
    const bool rows = sweep == 0;
    const int32_t lines = rows ? height : width;
    const int32_t length = rows ? width : height;
    const int32_t first_group = rows ? 0 : 2;
    for (int32_t line = 0; line < lines; ++line) {
      int32_t open_group = -1;
      int32_t start = 0;
      for (int32_t at = 0; at < length; ++at) {
        const int16_t id = rows ? tile(at, line).model_id : tile(line, at).model_id;
        if (open_group >= 0) {
          if (in_straight_group(id, open_group)) continue;
          const int32_t run = at - start;
          if (run >= 2) {
            // Top and left runs are walked from their first tile, bottom
            // and right runs (flowing towards lower x or y) from their last.
            const int32_t from = open_group == first_group ? start : at - 1;
            meander_river_run(generator, rows ? from : line, rows ? line : from, open_group, run);
          }
          open_group = -1;
          continue;
        }
        if (in_straight_group(id, first_group)) {
          open_group = first_group;
          start = at;
        } else if (in_straight_group(id, first_group + 1)) {
          open_group = first_group + 1;
          start = at;
        }
      }
    }
  }
}

void WORLD_MAP::meander_river_run(RANDOM_GENERATOR& generator, int32_t x, int32_t y, int32_t kind,
                                  int32_t length) {
  if (kind < 0 || kind > 3 || length < 1) return;
  // Piece offsets in a straight group by (entry lane, exit lane); -1 keeps
  // the tile's own straight piece.
  static constexpr int32_t OFFSET[3][3] = {{8, 9, 10}, {3, -1, 4}, {5, 6, 7}};
  static constexpr int32_t STEP_X[4] = {1, -1, 0, 0};
  static constexpr int32_t STEP_Y[4] = {0, 0, 1, -1};
  std::vector<int32_t> lanes(static_cast<size_t>(length) + 1, 1);
  for (int32_t i = 1; i < length; ++i) lanes[static_cast<size_t>(i)] = generator.next_in_range(0, 2);
  for (int32_t i = 0; i < length; ++i) {
    const int32_t tx = x + STEP_X[kind] * i;
    const int32_t ty = y + STEP_Y[kind] * i;
    const int32_t offset = OFFSET[lanes[static_cast<size_t>(i)]][lanes[static_cast<size_t>(i) + 1]];
    if (offset < 0 || !tile_inside(tx, ty)) continue;
    tile(tx, ty).model_id = static_cast<int16_t>(STRAIGHT_BASE[kind] + offset);
  }
}
