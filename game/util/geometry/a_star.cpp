#include "game/util/geometry/a_star.h"

#include <algorithm>
#include <cmath>

#include "zi_dudi/core/core_memory.h"

namespace {

// Slots of the key table before it grows; kept at most half full.
constexpr size_t FIRST_KEY_SLOTS = 64;

// Spreads a key over the table's bits (grid indices are dense and regular).
inline size_t key_hash(int64_t key) {
  uint64_t x = static_cast<uint64_t>(key);
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return static_cast<size_t>(x);
}

// Destroys a node the search owns; the caller's own nodes are left alone.
void drop_node(A_STAR_NODE* node) {
  if (node && node->is_owned_by_search()) HF_DELETE(node);
}

}  // namespace

void A_STAR::clear() {
  for (int32_t i = 0; i < count; ++i) {
    drop_node(records[i].node);
    records[i].node = nullptr;
  }
  HF_DELETE_ARRAY(records);
  records = nullptr;
  result = nullptr;
  capacity = 0;
  count = 0;
  open_count = 0;
  std::vector<OPEN_ENTRY>().swap(open_heap_);
  std::vector<uint32_t>().swap(stamps_);
  std::vector<int64_t>().swap(record_keys_);
  std::vector<int32_t>().swap(key_slots_);
}

int32_t A_STAR::find_record(int64_t key) const {
  const size_t mask = key_slots_.size() - 1;
  for (size_t slot = key_hash(key) & mask;; slot = (slot + 1) & mask) {
    const int32_t record = key_slots_[slot];
    if (record < 0 || record_keys_[static_cast<size_t>(record)] == key) return record;
  }
}

void A_STAR::add_key(int64_t key, int32_t record) {
  record_keys_.push_back(key);
  if (record_keys_.size() * 2 > key_slots_.size()) {
    key_slots_.assign(key_slots_.size() * 2, -1);
    const size_t mask = key_slots_.size() - 1;
    for (size_t i = 0; i < record_keys_.size(); ++i) {
      size_t slot = key_hash(record_keys_[i]) & mask;
      while (key_slots_[slot] >= 0) slot = (slot + 1) & mask;
      key_slots_[slot] = static_cast<int32_t>(i);
    }
    return;
  }
  const size_t mask = key_slots_.size() - 1;
  size_t slot = key_hash(key) & mask;
  while (key_slots_[slot] >= 0) slot = (slot + 1) & mask;
  key_slots_[slot] = record;
}

// Heap order: the entry that comes out later compares less, so the smallest
// (total, record) pair sits at the front. Totals are never NaN.
bool A_STAR::comes_later(const OPEN_ENTRY& a, const OPEN_ENTRY& b) {
  return a.total > b.total || (a.total == b.total && a.record > b.record);
}

void A_STAR::push_open(int32_t record) {
  const A_STAR_RECORD& r = records[record];
  const uint32_t stamp = ++stamps_[static_cast<size_t>(record)];
  open_heap_.push_back({r.cost + r.estimate, record, stamp});
  std::push_heap(open_heap_.begin(), open_heap_.end(), comes_later);
}

int32_t A_STAR::pop_open() {
  while (!open_heap_.empty()) {
    std::pop_heap(open_heap_.begin(), open_heap_.end(), comes_later);
    const OPEN_ENTRY entry = open_heap_.back();
    open_heap_.pop_back();
    // An entry of a record since made cheaper (or closed) is stale.
    if (records[entry.record].state == A_STAR_OPEN && stamps_[static_cast<size_t>(entry.record)] == entry.stamp) {
      return entry.record;
    }
  }
  return -1;
}

bool A_STAR::search(A_STAR_GRAPH& graph, A_STAR_NODE* start, A_STAR_NODE* goal, float maximum_cost) {
  result = nullptr;
  // Records of a search that was never cleared: its owned nodes would be
  // lost, so they go now; start and goal may be such nodes and survive.
  for (int32_t i = 0; i < count; ++i) {
    A_STAR_NODE* node = records[i].node;
    if (node != start && node != goal) drop_node(node);
  }
  HF_DELETE_ARRAY(records);
  records = nullptr;
  capacity = 0;
  count = 0;
  open_count = 0;
  if (!start || !goal) return false;

  // The start always needs a record, whatever the graph declares.
  const int32_t declared = graph.max_nodes();
  const int32_t wanted = declared > 1 ? declared : 1;
  records = HF_NEW_ARRAY(A_STAR_RECORD, static_cast<size_t>(wanted));
  if (!records) return false;
  capacity = wanted;

  const int32_t buffer_size = graph.max_neighbours() > 0 ? graph.max_neighbours() : 0;
  A_STAR_NODE** buffer = nullptr;
  if (buffer_size > 0) {
    buffer = HF_NEW_ARRAY(A_STAR_NODE*, static_cast<size_t>(buffer_size));
    if (!buffer) return false;
  }

  const float start_estimate = graph.estimate(start, goal);
  if (std::isnan(start_estimate)) {
    HF_DELETE_ARRAY(buffer);
    return false;
  }

  open_heap_.clear();
  stamps_.clear();
  record_keys_.clear();
  key_slots_.assign(FIRST_KEY_SLOTS, -1);

  A_STAR_RECORD& first = records[0];
  first.node = start;
  first.parent = nullptr;
  first.cost = 0.0f;
  first.estimate = start_estimate;
  first.state = A_STAR_OPEN;
  count = 1;
  open_count = 1;
  stamps_.push_back(0);
  add_key(graph.node_key(start), 0);
  push_open(0);

  bool found = false;
  bool overflow = false;
  while (open_count > 0 && !overflow) {
    // Smallest cost + estimate, ties to the lowest index.
    const int32_t selected_index = pop_open();
    if (selected_index < 0) break;  // open count out of step: cannot happen, but never spin
    A_STAR_RECORD* selected = &records[selected_index];
    --open_count;

    // The goal test is made on selection, not when a node is first reached.
    if (selected->node->equals(goal)) {
      result = selected;
      found = true;
      break;
    }

    int32_t met = 0;
    if (buffer) {
      // Emptied first: a graph that reports more than it wrote yields nulls,
      // which are skipped, never stale pointers.
      for (int32_t b = 0; b < buffer_size; ++b) buffer[b] = nullptr;
      graph.neighbours(selected->node, buffer, met);
    }
    if (met < 0) met = 0;
    if (met > buffer_size) met = buffer_size;

    for (int32_t b = 0; b < met; ++b) {
      A_STAR_NODE* n = buffer[b];
      if (!n) continue;
      if (overflow) {
        // The search has already stopped: the rest of the buffer is dropped.
        drop_node(n);
        continue;
      }
      float step = graph.step_cost(selected->node, n);
      if (step < 0.0f) step = 0.0f;
      const float g = selected->cost + step;
      // Written so that a total that is not a number is skipped too.
      if (!(g <= maximum_cost)) {
        drop_node(n);
        continue;
      }

      const int64_t key = graph.node_key(n);
      int32_t index = find_record(key);
      if (index >= 0) {
        A_STAR_RECORD& known = records[index];
        if (n != known.node) drop_node(n);  // the record keeps its own object
        if (!(g < known.cost)) continue;    // open or closed, and no cheaper
        const float estimate = graph.estimate(known.node, goal);
        if (std::isnan(estimate) || std::isnan(g + estimate)) continue;
        known.cost = g;
        known.estimate = estimate;
        known.parent = selected;
        if (known.state != A_STAR_OPEN) {
          known.state = A_STAR_OPEN;  // closed records reopen on a cheaper way
          ++open_count;
        }
        push_open(index);
        continue;
      }
      if (count >= capacity) {
        // More distinct nodes than the graph declared: stop with failure.
        overflow = true;
        drop_node(n);
        continue;
      }
      const float estimate = graph.estimate(n, goal);
      if (std::isnan(estimate) || std::isnan(g + estimate)) {
        drop_node(n);
        continue;
      }
      index = count++;
      A_STAR_RECORD& fresh = records[index];
      fresh.node = n;
      fresh.parent = selected;
      fresh.cost = g;
      fresh.estimate = estimate;
      fresh.state = A_STAR_OPEN;
      ++open_count;
      stamps_.push_back(0);
      add_key(key, index);
      push_open(index);
    }
    selected->state = A_STAR_CLOSED;
  }

  HF_DELETE_ARRAY(buffer);
  return found;
}

int32_t A_STAR::path_length() const {
  int32_t length = 0;
  // Parent links never form a loop (a record's parent is never dearer than
  // it); the walk is bounded by the record count all the same.
  for (const A_STAR_RECORD* r = result; r && length <= count; r = r->parent) ++length;
  return length;
}

void A_STAR::get_path(A_STAR_NODE** out) const {
  if (!out) return;
  const int32_t length = path_length();
  const A_STAR_RECORD* r = result;
  for (int32_t i = length - 1; i >= 0 && r; --i, r = r->parent) out[i] = r->node;
}
