#include "game/util/geometry/a_star.h"

#include "zi_dudi/core/core_memory.h"

namespace {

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

  A_STAR_RECORD& first = records[0];
  first.node = start;
  first.parent = nullptr;
  first.cost = 0.0f;
  first.estimate = graph.estimate(start, goal);
  first.state = A_STAR_OPEN;
  count = 1;
  open_count = 1;

  bool found = false;
  bool overflow = false;
  while (open_count > 0 && !overflow) {
    // Smallest cost + estimate; a later record wins only when strictly
    // smaller, so ties go to the lowest index.
    A_STAR_RECORD* selected = nullptr;
    float best = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
      A_STAR_RECORD& r = records[i];
      if (r.state != A_STAR_OPEN) continue;
      const float f = r.cost + r.estimate;
      if (!selected || f < best) {
        selected = &r;
        best = f;
      }
    }
    if (!selected) break;  // open count out of step: cannot happen, but never spin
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

      A_STAR_RECORD* record = nullptr;
      for (int32_t i = 0; i < count; ++i) {
        if (records[i].node->equals(n)) {
          record = &records[i];
          break;
        }
      }
      if (!record) {
        if (count >= capacity) {
          // More distinct nodes than the graph declared: stop with failure.
          overflow = true;
          drop_node(n);
          continue;
        }
        record = &records[count++];
        record->node = n;
        record->parent = nullptr;
        record->cost = 0.0f;
        record->estimate = 0.0f;
        record->state = A_STAR_NEW;
      } else if (n != record->node) {
        drop_node(n);  // the record keeps its own object
      }

      if (record->state != A_STAR_NEW && !(g < record->cost)) continue;
      record->cost = g;
      record->estimate = graph.estimate(record->node, goal);
      record->parent = selected;
      if (record->state != A_STAR_OPEN) {
        record->state = A_STAR_OPEN;  // closed records reopen on a cheaper way
        ++open_count;
      }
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
