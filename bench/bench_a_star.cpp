// A* searches on a 256 x 256 grid: nodes expanded per second.
//
// The search scans every record for each selection and each neighbour, so
// its cost grows with the square of the nodes it meets; the figures are
// given for paths of growing length to show that, on one grid:
//   walls/d    a grid with 20% walls and entering costs 1..4, 4-connected,
//              Manhattan estimate; start at the centre, goal d cells away on
//              the diagonal (the nearest open cell)
//   open_run   the open grid of cost 1 corner to corner, 8-connected, with
//              the octile distance as the estimate nudged up by 0.1% so
//              equal-cost cells do not all tie: a long path meeting few nodes
// Counters: items_per_second = nodes expanded (neighbour lists asked) per
// second; records = distinct nodes met per search.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "game/util/geometry/a_star.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

namespace {

constexpr int32_t SIDE = 256;

class CELL final : public A_STAR_NODE {
 public:
  CELL(int32_t cell_x, int32_t cell_y, bool owned) : x(cell_x), y(cell_y), owned_(owned) {}
  bool is_owned_by_search() const override { return owned_; }
  bool equals(const A_STAR_NODE* other) const override {
    const CELL* c = static_cast<const CELL*>(other);
    return c->x == x && c->y == y;
  }
  int32_t x;
  int32_t y;

 private:
  bool owned_;
};

class GRID final : public A_STAR_GRAPH {
 public:
  GRID(int32_t wall_percent, bool diagonal, uint32_t seed) : diagonal_(diagonal) {
    RANDOM_GENERATOR random;
    random.seed(seed);
    cost.resize(SIDE * SIDE);
    for (int32_t& c : cost) c = random.next_percent() < wall_percent ? 0 : 1 + random.next_up_to(3);
  }
  bool open(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < SIDE && y < SIDE && cost[y * SIDE + x];
  }

  int32_t max_nodes() override { return SIDE * SIDE; }
  int32_t max_neighbours() override { return 8; }
  void neighbours(A_STAR_NODE* node, A_STAR_NODE** buffer, int32_t& count) override {
    const CELL* c = static_cast<const CELL*>(node);
    ++expanded;
    count = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || (!diagonal_ && dx && dy) || !open(c->x + dx, c->y + dy)) continue;
        buffer[count++] = HF_NEW(CELL, c->x + dx, c->y + dy, true);
      }
    }
  }
  float step_cost(const A_STAR_NODE* from, const A_STAR_NODE* to) override {
    const CELL* a = static_cast<const CELL*>(from);
    const CELL* b = static_cast<const CELL*>(to);
    const float base = static_cast<float>(cost[b->y * SIDE + b->x]);
    return a->x != b->x && a->y != b->y ? base * 1.41421356f : base;
  }
  float estimate(const A_STAR_NODE* node, const A_STAR_NODE* goal) override {
    const CELL* a = static_cast<const CELL*>(node);
    const CELL* b = static_cast<const CELL*>(goal);
    const float dx = static_cast<float>(a->x > b->x ? a->x - b->x : b->x - a->x);
    const float dy = static_cast<float>(a->y > b->y ? a->y - b->y : b->y - a->y);
    if (!diagonal_) return dx + dy;
    const float lo = dx < dy ? dx : dy;
    const float hi = dx < dy ? dy : dx;
    return (hi - lo + lo * 1.41421356f) * 1.001f;
  }

  std::vector<int32_t> cost;  // entering cost, 0 for a wall
  int64_t expanded = 0;

 private:
  bool diagonal_;
};

void run(benchmark::State& state, GRID& grid, CELL start, CELL goal) {
  int64_t records = 0;
  int64_t found = 0;
  for (auto _ : state) {
    A_STAR search;
    found += search.search(grid, &start, &goal, FLT_MAX) ? 1 : 0;
    records += search.count;
    search.clear();
  }
  state.SetItemsProcessed(grid.expanded);
  state.counters["records"] =
      benchmark::Counter(static_cast<double>(records) / static_cast<double>(state.iterations()));
  state.counters["found"] =
      benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void BM_a_star_walls(benchmark::State& state) {
  GRID grid(20, false, 12345);
  const int32_t d = static_cast<int32_t>(state.range(0));
  const int32_t c = SIDE / 2;
  grid.cost[c * SIDE + c] = 1;
  int32_t gx = c + d;
  while (!grid.open(gx, c + d)) --gx;
  run(state, grid, CELL(c, c, false), CELL(gx, c + d, false));
}

void BM_a_star_open_run(benchmark::State& state) {
  GRID grid(0, true, 1);
  for (int32_t& c : grid.cost) c = 1;
  run(state, grid, CELL(0, 0, false), CELL(SIDE - 1, SIDE - 1, false));
}

BENCHMARK(BM_a_star_walls)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_a_star_open_run)->Unit(benchmark::kMillisecond);

}  // namespace
