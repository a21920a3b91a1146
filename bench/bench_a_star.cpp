// A* searches on a 256 x 256 grid: nodes expanded per second, against a plain
// search of the same grid measured in the same run.
//
// Records are found by key and the open set is a heap, so the cost per node
// should stay flat as paths grow; the figures are given for paths of growing
// length to show that, on one grid:
//   walls/d    a grid with 20% walls and entering costs 1..4, 4-connected,
//              Manhattan estimate; start at the centre, goal d cells away on
//              the diagonal (the nearest open cell)
//   corner     the walls grid corner to corner: most of its 65,536 cells
//   open_run   the open grid of cost 1 corner to corner, 8-connected, with
//              the octile distance as the estimate nudged up by 0.1% so
//              equal-cost cells do not all tie: a long path meeting few nodes
// Counters: items_per_second = nodes expanded (neighbour lists asked) per
// second; records = distinct nodes met per search; vs_plain = time per node
// expanded over that of the reference, a best-first search written straight
// over the cost array (cell indices, std::priority_queue, no virtual calls, no
// node objects) with the same estimate, from the same start to the same goal.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "bench/bench_clock.h"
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
  bool open_cell(int32_t x, int32_t y) const {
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
        if ((dx == 0 && dy == 0) || (!diagonal_ && dx && dy) || !open_cell(c->x + dx, c->y + dy)) continue;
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
    return distance(a->x, a->y, b->x, b->y);
  }
  int64_t node_key(const A_STAR_NODE* node) override {
    const CELL* c = static_cast<const CELL*>(node);
    return static_cast<int64_t>(c->y) * SIDE + c->x;
  }

  float distance(int32_t ax, int32_t ay, int32_t bx, int32_t by) const {
    const float dx = static_cast<float>(ax > bx ? ax - bx : bx - ax);
    const float dy = static_cast<float>(ay > by ? ay - by : by - ay);
    if (!diagonal_) return dx + dy;
    const float lo = dx < dy ? dx : dy;
    const float hi = dx < dy ? dy : dx;
    return (hi - lo + lo * 1.41421356f) * 1.001f;
  }

  // The reference: the same best-first search over cell indices. Returns
  // the nodes it expanded.
  int64_t plain_search(int32_t sx, int32_t sy, int32_t gx, int32_t gy) const {
    std::vector<float> best(SIDE * SIDE, FLT_MAX);
    std::vector<uint8_t> closed(SIDE * SIDE, 0);
    using ENTRY = std::pair<float, int32_t>;  // cost + estimate, cell
    std::priority_queue<ENTRY, std::vector<ENTRY>, std::greater<ENTRY>> open;
    const int32_t goal = gy * SIDE + gx;
    best[sy * SIDE + sx] = 0.0f;
    open.push({distance(sx, sy, gx, gy), sy * SIDE + sx});
    int64_t expanded_here = 0;
    while (!open.empty()) {
      const int32_t cell = open.top().second;
      open.pop();
      if (closed[cell]) continue;
      closed[cell] = 1;
      if (cell == goal) break;
      ++expanded_here;
      const int32_t x = cell % SIDE;
      const int32_t y = cell / SIDE;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (!diagonal_ && dx && dy) || !open_cell(x + dx, y + dy)) continue;
          const int32_t next = (y + dy) * SIDE + x + dx;
          const float base = static_cast<float>(cost[next]);
          const float g = best[cell] + (dx && dy ? base * 1.41421356f : base);
          if (g < best[next]) {
            best[next] = g;
            closed[next] = 0;
            open.push({g + distance(x + dx, y + dy, gx, gy), next});
          }
        }
      }
    }
    return expanded_here;
  }

  std::vector<int32_t> cost;  // entering cost, 0 for a wall
  int64_t expanded = 0;

 private:
  bool diagonal_;
};

double seconds_since(double start) { return bench_thread_seconds() - start; }

void run(benchmark::State& state, GRID& grid, CELL start, CELL goal) {
  // The reference first, best of a few runs.
  double plain_per_node = 0.0;
  for (int32_t i = 0; i < 5; ++i) {
    const double begin = bench_thread_seconds();
    const int64_t nodes = grid.plain_search(start.x, start.y, goal.x, goal.y);
    const double per_node = seconds_since(begin) / static_cast<double>(nodes > 0 ? nodes : 1);
    if (i == 0 || per_node < plain_per_node) plain_per_node = per_node;
  }

  int64_t records = 0;
  int64_t found = 0;
  const double begin = bench_thread_seconds();
  for (auto _ : state) {
    A_STAR search;
    found += search.search(grid, &start, &goal, FLT_MAX) ? 1 : 0;
    records += search.count;
    search.clear();
  }
  const double per_node = seconds_since(begin) / static_cast<double>(grid.expanded > 0 ? grid.expanded : 1);
  state.counters["vs_plain"] = benchmark::Counter(per_node / plain_per_node);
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
  while (!grid.open_cell(gx, c + d)) --gx;
  run(state, grid, CELL(c, c, false), CELL(gx, c + d, false));
}

void BM_a_star_open_run(benchmark::State& state) {
  GRID grid(0, true, 1);
  for (int32_t& c : grid.cost) c = 1;
  run(state, grid, CELL(0, 0, false), CELL(SIDE - 1, SIDE - 1, false));
}

void BM_a_star_corner(benchmark::State& state) {
  GRID grid(20, false, 12345);
  grid.cost[0] = grid.cost[SIDE * SIDE - 1] = 1;
  run(state, grid, CELL(0, 0, false), CELL(SIDE - 1, SIDE - 1, false));
}

BENCHMARK(BM_a_star_walls)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_a_star_open_run)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_a_star_corner)->Unit(benchmark::kMillisecond);

}  // namespace
