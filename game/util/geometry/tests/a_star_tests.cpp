#include "game/util/geometry/a_star.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// A node naming a place by number; owned ones are made per neighbour list.
class ID_NODE final : public A_STAR_NODE {
 public:
  ID_NODE(int32_t node_id, bool owned) : id(node_id), owned_(owned) {}
  bool is_owned_by_search() const override { return owned_; }
  bool equals(const A_STAR_NODE* other) const override {
    return static_cast<const ID_NODE*>(other)->id == id;
  }

  int32_t id;

 private:
  bool owned_;
};

int32_t id_of(const A_STAR_NODE* node) { return static_cast<const ID_NODE*>(node)->id; }

// A graph given by its edges and a table of estimates. With owned set, every
// neighbour list is made of fresh HF_NEW nodes the search must destroy.
class EDGE_GRAPH final : public A_STAR_GRAPH {
 public:
  struct EDGE {
    int32_t from;
    int32_t to;
    float cost;
  };

  EDGE_GRAPH(int32_t node_count, std::vector<EDGE> graph_edges, std::vector<float> estimates, bool owned)
      : edges(std::move(graph_edges)), h(std::move(estimates)), owned_(owned) {
    declared_nodes = node_count;
    for (int32_t i = 0; i < node_count; ++i) nodes.emplace_back(i, false);
    estimate_calls.assign(node_count, 0);
  }

  int32_t max_nodes() override { return declared_nodes; }
  int32_t max_neighbours() override { return 8; }
  void neighbours(A_STAR_NODE* node, A_STAR_NODE** buffer, int32_t& count) override {
    const int32_t from = id_of(node);
    expanded.push_back(from);
    count = 0;
    for (const EDGE& e : edges) {
      if (e.from != from) continue;
      buffer[count++] = owned_ ? HF_NEW(ID_NODE, e.to, true) : &nodes[e.to];
    }
  }
  float step_cost(const A_STAR_NODE* from, const A_STAR_NODE* to) override {
    for (const EDGE& e : edges) {
      if (e.from == id_of(from) && e.to == id_of(to)) return e.cost;
    }
    return 0.0f;
  }
  float estimate(const A_STAR_NODE* node, const A_STAR_NODE*) override {
    ++estimate_calls[id_of(node)];
    return h[id_of(node)];
  }
  int64_t node_key(const A_STAR_NODE* node) override { return id_of(node); }

  std::vector<EDGE> edges;
  std::vector<float> h;
  std::vector<ID_NODE> nodes;  // the persistent nodes when not owned
  std::vector<int32_t> expanded;
  std::vector<int32_t> estimate_calls;
  int32_t declared_nodes = 0;

 private:
  bool owned_;
};

std::vector<int32_t> path_ids(const A_STAR& search) {
  std::vector<A_STAR_NODE*> path(search.path_length());
  search.get_path(path.data());
  std::vector<int32_t> ids;
  for (A_STAR_NODE* n : path) ids.push_back(id_of(n));
  return ids;
}

TEST(AStar, SmallGraphCases) {
  struct CASE {
    const char* name;
    int32_t node_count;
    std::vector<EDGE_GRAPH::EDGE> edges;
    std::vector<float> h;
    int32_t start;
    int32_t goal;
    float maximum_cost;
    bool found;
    std::vector<int32_t> path;      // when found
    std::vector<int32_t> expanded;  // the order of expansion, when given
    int32_t records;                // records in use at the end, -1 untested
  };
  const CASE cases[] = {
      {"start is goal", 2, {{0, 1, 1}}, {0, 0}, 0, 0, FLT_MAX, true, {0}, {}, 1},
      {"line within the maximum exactly",
       3,
       {{0, 1, 1}, {1, 2, 1}},
       {0, 0, 0},
       0,
       2,
       2.0f,
       true,
       {0, 1, 2},
       {},
       3},
      // The last step would total 2 > 1.5: node 2 is never recorded.
      {"beyond the maximum", 3, {{0, 1, 1}, {1, 2, 1}}, {0, 0, 0}, 0, 2, 1.5f, false, {}, {0, 1}, 2},
      {"start without neighbours", 2, {}, {0, 0}, 0, 1, FLT_MAX, false, {}, {0}, 1},
      // 1 and 2 tie on cost + estimate: the lower record index (met first) goes first.
      {"tie to the lower index",
       4,
       {{0, 1, 1}, {0, 2, 1}, {1, 3, 5}, {2, 3, 5}},
       {0, 0, 0, 0},
       0,
       3,
       FLT_MAX,
       true,
       {0, 1, 3},
       {0, 1, 2},
       4},
      {"tie follows the neighbour order",
       4,
       {{0, 2, 1}, {0, 1, 1}, {1, 3, 5}, {2, 3, 5}},
       {0, 0, 0, 0},
       0,
       3,
       FLT_MAX,
       true,
       {0, 2, 3},
       {0, 2, 1},
       4},
      // The goal test is made on selection: the dear direct edge to 3 is
      // recorded first, yet the cheaper way through 1 and 2 wins.
      {"goal tested on selection",
       4,
       {{0, 3, 10}, {0, 1, 1}, {1, 2, 1}, {2, 3, 1}},
       {0, 0, 0, 0},
       0,
       3,
       FLT_MAX,
       true,
       {0, 1, 2, 3},
       {0, 1, 2},
       4},
      // A is closed at cost 4, then reached through B at cost 2: reopened.
      {"closed record reopened",
       4,
       {{0, 1, 4}, {0, 2, 1}, {2, 1, 1}, {1, 3, 10}},
       {0, 0, 5, 0},
       0,
       3,
       FLT_MAX,
       true,
       {0, 2, 1, 3},
       {0, 1, 2, 1},
       4},
      // Node 1 has no estimate (NaN): it is refused like a step beyond the
      // maximum and never recorded.
      {"estimate not a number",
       4,
       {{0, 1, 1}, {0, 2, 5}, {1, 3, 1}, {2, 3, 1}},
       {0, NAN, 0, 0},
       0,
       3,
       FLT_MAX,
       true,
       {0, 2, 3},
       {0, 2},
       3},
      {"start estimate not a number", 2, {{0, 1, 1}}, {NAN, 0}, 0, 1, FLT_MAX, false, {}, {}, 0},
      // Negative costs count as 0: the search ends and finds the 0-cost way.
      {"negative step",
       3,
       {{0, 1, -5}, {1, 0, -5}, {1, 2, 1}},
       {0, 0, 0},
       0,
       2,
       FLT_MAX,
       true,
       {0, 1, 2},
       {},
       3},
  };
  for (bool owned : {false, true}) {
    for (const CASE& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (owned ? " (owned nodes)" : ""));
      const uint32_t blocks = memory_live_block_count();
      {
        EDGE_GRAPH graph(c.node_count, c.edges, c.h, owned);
        ID_NODE start(c.start, false);
        ID_NODE goal(c.goal, false);
        A_STAR search;
        EXPECT_EQ(search.search(graph, &start, &goal, c.maximum_cost), c.found);
        EXPECT_EQ(search.result != nullptr, c.found);
        if (c.found) {
          EXPECT_EQ(path_ids(search), c.path);
          EXPECT_EQ(search.records[0].node, &start);
        } else {
          EXPECT_EQ(search.path_length(), 0);
        }
        if (!c.expanded.empty()) {
          EXPECT_EQ(graph.expanded, c.expanded);
        }
        if (c.records >= 0) {
          EXPECT_EQ(search.count, c.records);
        }
        EXPECT_EQ(search.capacity, c.node_count);
        search.clear();
        EXPECT_EQ(search.records, nullptr);
        EXPECT_EQ(search.count, 0);
        EXPECT_EQ(search.capacity, 0);
        EXPECT_EQ(search.open_count, 0);
      }
      // Every owned node (recorded, duplicate or beyond the maximum) is gone.
      EXPECT_EQ(memory_live_block_count(), blocks);
    }
  }
}

TEST(AStar, ReopenedRecordGetsNewCostParentAndEstimate) {
  EDGE_GRAPH graph(4, {{0, 1, 4}, {0, 2, 1}, {2, 1, 1}, {1, 3, 10}}, {0, 0, 5, 0}, false);
  A_STAR search;
  ASSERT_TRUE(search.search(graph, &graph.nodes[0], &graph.nodes[3], FLT_MAX));
  // Records: 0 start, 1 node 1 (met first), 2 node 2, 3 the goal.
  EXPECT_EQ(search.records[1].cost, 2.0f);
  EXPECT_EQ(search.records[1].parent, &search.records[2]);
  EXPECT_EQ(graph.estimate_calls[1], 2);  // when met, and again when reopened
  EXPECT_EQ(search.result->cost, 12.0f);
  search.clear();
}

TEST(AStar, MoreNodesThanDeclaredStopsWithFailure) {
  // A line of 6 nodes declared as 3: the fourth distinct node ends the search.
  for (bool owned : {false, true}) {
    const uint32_t blocks = memory_live_block_count();
    {
      EDGE_GRAPH graph(6, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}, {4, 5, 1}}, {0, 0, 0, 0, 0, 0}, owned);
      graph.declared_nodes = 3;
      ID_NODE start(0, false);
      ID_NODE goal(5, false);
      A_STAR search;
      EXPECT_FALSE(search.search(graph, &start, &goal, FLT_MAX));
      EXPECT_EQ(search.result, nullptr);
      EXPECT_EQ(search.count, 3);
      EXPECT_EQ(search.path_length(), 0);
      // A graph declaring no nodes at all still searches its start.
      graph.declared_nodes = 0;
      EXPECT_TRUE(search.search(graph, &start, &start, FLT_MAX));
      EXPECT_EQ(search.path_length(), 1);
    }
    EXPECT_EQ(memory_live_block_count(), blocks);
  }
}

TEST(AStar, SecondSearchWithoutClearLosesNothing) {
  const uint32_t blocks = memory_live_block_count();
  {
    EDGE_GRAPH graph(4, {{0, 1, 1}, {1, 2, 1}, {2, 3, 1}, {1, 0, 1}, {2, 1, 1}, {3, 2, 1}}, {0, 0, 0, 0},
                     true);
    ID_NODE start(0, false);
    ID_NODE middle(2, false);
    A_STAR search;
    ASSERT_TRUE(search.search(graph, &start, &middle, FLT_MAX));
    // Continue from the end of the path: an owned node of the first search.
    std::vector<A_STAR_NODE*> path(search.path_length());
    search.get_path(path.data());
    A_STAR_NODE* end = path.back();
    ASSERT_TRUE(end->is_owned_by_search());
    ID_NODE goal(3, false);
    ASSERT_TRUE(search.search(graph, end, &goal, FLT_MAX));
    EXPECT_EQ(path_ids(search), (std::vector<int32_t>{2, 3}));
    // The destructor clears like clear does.
  }
  EXPECT_EQ(memory_live_block_count(), blocks);
}

// A grid of cells with entering costs 1..9 and walls; 4- or 8-connected.
class GRID_GRAPH final : public A_STAR_GRAPH {
 public:
  class CELL final : public A_STAR_NODE {
   public:
    CELL(int32_t cell_x, int32_t cell_y, bool owned = false) : x(cell_x), y(cell_y), owned_(owned) {}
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

  GRID_GRAPH(int32_t grid_width, int32_t grid_height, uint32_t seed, int32_t wall_percent, bool diagonal)
      : width(grid_width), height(grid_height), diagonal_(diagonal) {
    RANDOM_GENERATOR random;
    random.seed(seed);
    cost.resize(width * height);
    scale.resize(width * height);
    for (int32_t i = 0; i < width * height; ++i) {
      cost[i] = random.next_percent() < wall_percent ? 0 : 1 + random.next_up_to(8);
      scale[i] = random.next_up_to(4);
    }
    expansions.assign(width * height, 0);
  }

  bool wall(int32_t x, int32_t y) const {
    return x < 0 || y < 0 || x >= width || y >= height || !cost[y * width + x];
  }

  int32_t max_nodes() override { return width * height; }
  int32_t max_neighbours() override { return 8; }
  void neighbours(A_STAR_NODE* node, A_STAR_NODE** buffer, int32_t& count) override {
    const CELL* c = static_cast<const CELL*>(node);
    ++expansions[c->y * width + c->x];
    count = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || (!diagonal_ && dx != 0 && dy != 0)) continue;
        if (!wall(c->x + dx, c->y + dy)) buffer[count++] = HF_NEW(CELL, c->x + dx, c->y + dy, true);
      }
    }
  }
  float step_cost(const A_STAR_NODE*, const A_STAR_NODE* to) override {
    const CELL* c = static_cast<const CELL*>(to);
    return static_cast<float>(cost[c->y * width + c->x]);
  }
  int64_t node_key(const A_STAR_NODE* node) override {
    const CELL* c = static_cast<const CELL*>(node);
    return static_cast<int64_t>(c->y) * width + c->x;
  }
  // Cheapest entering cost (1) times the steps still needed: admissible.
  // With inconsistent set the estimate is cut by a random quarter per cell:
  // still admissible but no longer consistent, so closed cells reopen.
  float estimate(const A_STAR_NODE* node, const A_STAR_NODE* goal) override {
    const CELL* a = static_cast<const CELL*>(node);
    const CELL* b = static_cast<const CELL*>(goal);
    const int32_t dx = a->x > b->x ? a->x - b->x : b->x - a->x;
    const int32_t dy = a->y > b->y ? a->y - b->y : b->y - a->y;
    const int32_t steps = diagonal_ ? (dx > dy ? dx : dy) : dx + dy;
    if (zero_estimate) return 0.0f;
    if (!inconsistent) return static_cast<float>(steps);
    return static_cast<float>(steps * scale[a->y * width + a->x] / 4);
  }

  // Plain Dijkstra over the same grid: the cheapest total cost, -1 when the
  // goal cannot be reached.
  int32_t dijkstra(int32_t sx, int32_t sy, int32_t gx, int32_t gy) const {
    std::vector<int32_t> best(width * height, INT32_MAX);
    using ENTRY = std::pair<int32_t, int32_t>;  // cost, cell
    std::priority_queue<ENTRY, std::vector<ENTRY>, std::greater<ENTRY>> open;
    best[sy * width + sx] = 0;
    open.push({0, sy * width + sx});
    while (!open.empty()) {
      const auto [d, cell] = open.top();
      open.pop();
      if (d != best[cell]) continue;
      const int32_t x = cell % width;
      const int32_t y = cell / width;
      if (x == gx && y == gy) return d;
      for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (!diagonal_ && dx != 0 && dy != 0) || wall(x + dx, y + dy)) continue;
          const int32_t next = (y + dy) * width + x + dx;
          if (d + cost[next] < best[next]) {
            best[next] = d + cost[next];
            open.push({best[next], next});
          }
        }
      }
    }
    return -1;
  }

  int32_t width;
  int32_t height;
  std::vector<int32_t> cost;   // entering cost, 0 for a wall
  std::vector<int32_t> scale;  // 0..4 quarters of the estimate when inconsistent
  std::vector<int32_t> expansions;
  bool inconsistent = false;
  bool zero_estimate = false;  // Dijkstra order: every cell of one cost ties

 private:
  bool diagonal_;
};

TEST(AStar, GridPathsMatchDijkstra) {
  int32_t reopened_searches = 0;
  int32_t reachable = 0;
  const uint32_t blocks = memory_live_block_count();
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    const bool diagonal = seed % 2 == 0;
    GRID_GRAPH graph(16, 12, seed, 25, diagonal);
    graph.inconsistent = seed % 3 != 0;
    RANDOM_GENERATOR pick;
    pick.seed(seed * 7919u);
    int32_t sx, sy, gx, gy;
    do {
      sx = pick.next_up_to(graph.width - 1);
      sy = pick.next_up_to(graph.height - 1);
      gx = pick.next_up_to(graph.width - 1);
      gy = pick.next_up_to(graph.height - 1);
    } while (graph.wall(sx, sy) || graph.wall(gx, gy));
    SCOPED_TRACE("seed " + std::to_string(seed));

    const int32_t expected = graph.dijkstra(sx, sy, gx, gy);
    GRID_GRAPH::CELL start(sx, sy);
    GRID_GRAPH::CELL goal(gx, gy);
    A_STAR search;
    const bool found = search.search(graph, &start, &goal, FLT_MAX);
    ASSERT_EQ(found, expected >= 0);
    if (found) {
      ++reachable;
      EXPECT_EQ(search.result->cost, static_cast<float>(expected));
      // The path is a chain of open neighbouring cells whose costs add up.
      std::vector<A_STAR_NODE*> path(search.path_length());
      search.get_path(path.data());
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.front(), &start);
      EXPECT_TRUE(path.back()->equals(&goal));
      int32_t total = 0;
      for (size_t i = 1; i < path.size(); ++i) {
        const auto* a = static_cast<const GRID_GRAPH::CELL*>(path[i - 1]);
        const auto* b = static_cast<const GRID_GRAPH::CELL*>(path[i]);
        const int32_t dx = b->x - a->x;
        const int32_t dy = b->y - a->y;
        EXPECT_TRUE(dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1 && (dx || dy));
        if (!diagonal) {
          EXPECT_TRUE(dx == 0 || dy == 0);
        }
        EXPECT_FALSE(graph.wall(b->x, b->y));
        total += graph.cost[b->y * graph.width + b->x];
      }
      EXPECT_EQ(total, expected);
    } else {
      EXPECT_EQ(search.path_length(), 0);
    }
    for (int32_t n : graph.expansions) {
      if (n > 1) {
        ++reopened_searches;
        break;
      }
    }
    search.clear();
  }
  EXPECT_GT(reachable, 30);
  // The inconsistent estimates must have made closed cells reopen somewhere.
  EXPECT_GT(reopened_searches, 0);
  EXPECT_EQ(memory_live_block_count(), blocks);
}

TEST(AStar, SameSearchTwiceGivesTheSameRecords) {
  // Lockstep peers must agree record for record.
  GRID_GRAPH graph(20, 20, 77, 20, true);
  graph.inconsistent = true;
  GRID_GRAPH::CELL start(0, 0);
  GRID_GRAPH::CELL goal(19, 19);
  graph.cost[0] = graph.cost[399] = 1;
  std::vector<int32_t> first;
  for (int32_t run = 0; run < 2; ++run) {
    A_STAR search;
    search.search(graph, &start, &goal, FLT_MAX);
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < search.count; ++i) {
      const auto* c = static_cast<const GRID_GRAPH::CELL*>(search.records[i].node);
      cells.push_back(c->y * 20 + c->x);
      cells.push_back(search.records[i].state);
    }
    if (run == 0) {
      first = cells;
    } else {
      EXPECT_EQ(cells, first);
    }
  }
}

// The search as first written, kept as the reference for the keyed one: each
// selection scans every record in index order, each neighbour is looked up by
// scanning the records with equals.
struct REFERENCE_RECORD {
  A_STAR_NODE* node;
  int32_t parent;  // record index, -1 at the start
  float cost;
  float estimate;
  int32_t state;
};

bool reference_search(A_STAR_GRAPH& graph, A_STAR_NODE* start, A_STAR_NODE* goal, float maximum_cost,
                      std::vector<REFERENCE_RECORD>& records, int32_t& result) {
  const auto drop = [](A_STAR_NODE* node) {
    if (node->is_owned_by_search()) HF_DELETE(node);
  };
  records.clear();
  result = -1;
  const size_t capacity = static_cast<size_t>(graph.max_nodes());
  std::vector<A_STAR_NODE*> buffer(static_cast<size_t>(graph.max_neighbours()));
  records.push_back({start, -1, 0.0f, graph.estimate(start, goal), A_STAR_OPEN});
  int32_t open_count = 1;
  while (open_count > 0) {
    int32_t selected = -1;
    float best = 0.0f;
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].state != A_STAR_OPEN) continue;
      const float f = records[i].cost + records[i].estimate;
      if (selected < 0 || f < best) {
        selected = static_cast<int32_t>(i);
        best = f;
      }
    }
    --open_count;
    if (records[selected].node->equals(goal)) {
      result = selected;
      return true;
    }
    int32_t met = 0;
    graph.neighbours(records[selected].node, buffer.data(), met);
    for (int32_t b = 0; b < met; ++b) {
      A_STAR_NODE* n = buffer[b];
      const float g = records[selected].cost + graph.step_cost(records[selected].node, n);
      if (!(g <= maximum_cost)) {
        drop(n);
        continue;
      }
      size_t index = 0;
      while (index < records.size() && !records[index].node->equals(n)) ++index;
      if (index == records.size()) {
        if (records.size() == capacity) ADD_FAILURE() << "more nodes than declared";
        records.push_back({n, -1, 0.0f, 0.0f, A_STAR_NEW});
      } else if (records[index].node != n) {
        drop(n);
      }
      REFERENCE_RECORD& r = records[index];
      if (r.state != A_STAR_NEW && !(g < r.cost)) continue;
      r.cost = g;
      r.estimate = graph.estimate(r.node, goal);
      r.parent = selected;
      if (r.state != A_STAR_OPEN) {
        r.state = A_STAR_OPEN;
        ++open_count;
      }
    }
    records[selected].state = A_STAR_CLOSED;
  }
  return false;
}

TEST(AStar, KeyedSearchMatchesTheScanningReference) {
  // Seeded grids of every kind: flat costs with the estimate 0 (every cell of
  // one distance ties) or the step count, costs 1..9 with consistent or
  // inconsistent estimates (closed cells reopen), some capped by a maximum
  // cost, some with the goal walled off. Record for record (node, state,
  // cost, estimate, parent) and expansion for expansion, the keyed search
  // must be the scanning one.
  int32_t found_count = 0;
  const uint32_t blocks = memory_live_block_count();
  for (uint32_t seed = 1; seed <= 320; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RANDOM_GENERATOR pick;
    pick.seed(seed * 104729u);
    const int32_t width = 3 + pick.next_up_to(13);
    const int32_t height = 3 + pick.next_up_to(13);
    GRID_GRAPH graph(width, height, seed, pick.next_up_to(35), seed % 2 == 0);
    const uint32_t kind = seed / 2 % 4;
    if (kind <= 1) {
      for (int32_t& c : graph.cost) c = c ? 1 : 0;
    }
    graph.zero_estimate = kind == 0;
    graph.inconsistent = kind == 3;
    const float maximum_cost = seed % 5 == 0 ? static_cast<float>(pick.next_up_to(20)) : FLT_MAX;
    int32_t sx, sy, gx, gy;
    do {
      sx = pick.next_up_to(width - 1);
      sy = pick.next_up_to(height - 1);
      gx = pick.next_up_to(width - 1);
      gy = pick.next_up_to(height - 1);
    } while (graph.wall(sx, sy) || graph.wall(gx, gy));
    GRID_GRAPH::CELL start(sx, sy);
    GRID_GRAPH::CELL goal(gx, gy);

    std::vector<REFERENCE_RECORD> expected;
    int32_t expected_result = -1;
    const bool expected_found = reference_search(graph, &start, &goal, maximum_cost, expected, expected_result);
    const std::vector<int32_t> expected_expansions = graph.expansions;
    graph.expansions.assign(graph.expansions.size(), 0);

    A_STAR search;
    ASSERT_EQ(search.search(graph, &start, &goal, maximum_cost), expected_found);
    found_count += expected_found ? 1 : 0;
    EXPECT_EQ(graph.expansions, expected_expansions);
    ASSERT_EQ(search.count, static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < search.count; ++i) {
      const A_STAR_RECORD& r = search.records[i];
      const REFERENCE_RECORD& e = expected[i];
      SCOPED_TRACE("record " + std::to_string(i));
      EXPECT_EQ(graph.node_key(r.node), graph.node_key(e.node));
      EXPECT_EQ(r.state, e.state);
      EXPECT_EQ(r.cost, e.cost);
      EXPECT_EQ(r.estimate, e.estimate);
      EXPECT_EQ(r.parent ? r.parent - search.records : -1, e.parent);
    }
    EXPECT_EQ(search.result ? search.result - search.records : -1, expected_result);
    for (const REFERENCE_RECORD& e : expected) {
      if (e.node->is_owned_by_search()) HF_DELETE(e.node);
    }
    search.clear();
  }
  // Both outcomes occur often enough to mean something.
  EXPECT_GT(found_count, 100);
  EXPECT_LT(found_count, 300);
  EXPECT_EQ(memory_live_block_count(), blocks);
}

}  // namespace
