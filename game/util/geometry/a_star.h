// A_STAR: the generic best-first path search.
//
// It knows nothing of maps: the caller's A_STAR_GRAPH enumerates neighbours,
// prices steps, estimates the remaining cost and gives each node a key, and
// its A_STAR_NODE objects say whether two of them stand for the same place.
// The campaign ground grid searches tile paths with it; the battle map its
// areas, platform links and link graphs.
//
// Records are found by the graph's node key (an open-addressed table that
// grows with the records) and the open set is a binary heap of (cost +
// estimate, record index) entries; an entry left behind by a record that got
// cheaper is passed over when it comes up. Each selection and each neighbour
// costs O(log n), so a search of a 256 x 256 grid takes milliseconds.
//
// Selection order is fixed for lockstep play: the open record with the
// smallest cost + estimate wins, ties going to the lowest record index
// (records are numbered in the order their nodes were first met). The heap's
// key is exactly that pair, so the order is that of a scan of every record.
//
// Bounds the search keeps whatever the graph does:
//   - It meets at most max_nodes distinct nodes (at least 1, for the start).
//     A graph that meets more than it declared ends the search with false
//     and no result; the records stay until clear.
//   - A neighbour count above max_neighbours (or below 0) is cut to the
//     buffer.
//   - A negative step cost counts as 0 and a step whose total is not a
//     number is skipped like one beyond the maximum cost, so a record's cost
//     only falls through cheaper real paths and the search always ends.
//   - An estimate that is not a number (or that makes cost + estimate not a
//     number) refuses the step the same way; at the start it ends the search
//     with false.
//   - A node the search owns that is dropped (beyond the maximum cost, met
//     again, or past the declared count) is destroyed at once.
//
// A_STAR fields, in order:
//   capacity    int32_t, records allocated: max_nodes at the search's start
//   count       int32_t, records in use, 0..capacity
//   open_count  int32_t, records in the open state
//   records     A_STAR_RECORD*, tracked array of capacity records
//   result      A_STAR_RECORD*, the record that reached the goal, or null
//
// A_STAR_RECORD fields, in order:
//   node      A_STAR_NODE*, the place
//   parent    A_STAR_RECORD*, the record it was reached from; null at the start
//   cost      float, best known cost from the start
//   estimate  float, the graph's estimate from the node to the goal
//   state     int32_t, A_STAR_OPEN, A_STAR_CLOSED or A_STAR_NEW
//
// Main thread (or one owner thread) per A_STAR; no shared state.
#pragma once

#include <cstdint>
#include <vector>

enum : int32_t {
  A_STAR_OPEN = 0,
  A_STAR_CLOSED = 1,
  A_STAR_NEW = 2,
};

// The caller's node.
class A_STAR_NODE {
 public:
  virtual ~A_STAR_NODE() = default;
  // True when the object was made for the search (typically by neighbours,
  // with HF_NEW) and the search destroys it (HF_DELETE) when it drops it or
  // on clear.
  virtual bool is_owned_by_search() const = 0;
  // True when both stand for the same place.
  virtual bool equals(const A_STAR_NODE* other) const = 0;
};

// The caller's graph.
class A_STAR_GRAPH {
 public:
  virtual ~A_STAR_GRAPH() = default;
  // Largest number of distinct nodes one search can meet; sizes the records.
  virtual int32_t max_nodes() = 0;
  // Largest number of neighbours of one node; sizes the neighbour buffer.
  virtual int32_t max_neighbours() = 0;
  // Writes the node's neighbours into buffer (room for max_neighbours) and
  // their number into count.
  virtual void neighbours(A_STAR_NODE* node, A_STAR_NODE** buffer, int32_t& count) = 0;
  // Cost of the step from one node to the next.
  virtual float step_cost(const A_STAR_NODE* from, const A_STAR_NODE* to) = 0;
  // Estimated remaining cost from node to goal.
  virtual float estimate(const A_STAR_NODE* node, const A_STAR_NODE* goal) = 0;
  // The node's key: equal exactly when the nodes are equal (such as the grid
  // cell index); records are found by it.
  virtual int64_t node_key(const A_STAR_NODE* node) = 0;
};

struct A_STAR_RECORD {
  A_STAR_NODE* node = nullptr;      // the place
  A_STAR_RECORD* parent = nullptr;  // reached from; null at the start
  float cost = 0.0f;                // from the start
  float estimate = 0.0f;            // to the goal
  int32_t state = A_STAR_NEW;       // A_STAR_OPEN, A_STAR_CLOSED, A_STAR_NEW
};

class A_STAR {
 public:
  A_STAR() = default;
  A_STAR(const A_STAR&) = delete;
  A_STAR& operator=(const A_STAR&) = delete;
  // Does what clear does, so owned nodes never outlive the search object.
  ~A_STAR() { clear(); }

  // True when the goal was reached within maximum_cost (a total exactly
  // equal to it is allowed); result is then set. Call clear between
  // searches; when that was forgotten, the earlier search's owned nodes are
  // destroyed here, except the objects passed as start and goal (a caller
  // may start from the end of its last path).
  bool search(A_STAR_GRAPH& graph, A_STAR_NODE* start, A_STAR_NODE* goal, float maximum_cost);
  // Nodes from the start to the result, both included; 0 without a result.
  int32_t path_length() const;
  // Writes path_length() node pointers, the start at index 0 and the goal at
  // the last index. The nodes stay valid until the next search or clear.
  void get_path(A_STAR_NODE** out) const;
  // Destroys every record's node that is owned by the search, frees the
  // records and the working state, and sets capacity, count and open count
  // to 0.
  void clear();

  int32_t capacity = 0;              // records allocated
  int32_t count = 0;                 // records in use
  int32_t open_count = 0;            // records open
  A_STAR_RECORD* records = nullptr;  // tracked array
  A_STAR_RECORD* result = nullptr;   // goal record, or null

 private:
  // An open-set entry; it stands for its record only while the stamps agree.
  struct OPEN_ENTRY {
    float total;     // cost + estimate when pushed
    int32_t record;  // record index
    uint32_t stamp;  // the record's stamp when pushed
  };

  static bool comes_later(const OPEN_ENTRY& a, const OPEN_ENTRY& b);
  int32_t find_record(int64_t key) const;
  void add_key(int64_t key, int32_t record);
  void push_open(int32_t record);
  int32_t pop_open();

  // Working state of the last search; clear frees it.
  std::vector<OPEN_ENTRY> open_heap_;  // min-heap on (total, record)
  std::vector<uint32_t> stamps_;       // per record: stamp of its live entry
  std::vector<int64_t> record_keys_;   // per record: the node key
  std::vector<int32_t> key_slots_;     // record index per slot, -1 empty; size a power of 2
};
