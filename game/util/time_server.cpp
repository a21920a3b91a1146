#include "game/util/time_server.h"

#include "platform/sys/sys_cpu_counter.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"

TIMER_NODE::~TIMER_NODE() {
  // The sibling chain is freed here in a loop, each node detached first, so
  // a long chain does not nest one destructor call per node.
  TIMER_NODE* sibling = siblings;
  siblings = nullptr;
  while (sibling) {
    TIMER_NODE* next = sibling->siblings;
    sibling->siblings = nullptr;
    HF_DELETE(sibling);
    sibling = next;
  }
  HF_DELETE(children);
  children = nullptr;
}

TIMER_NODE* TIMER_NODE::add_child(const char* node_name) {
  TIMER_NODE* node = HF_NEW(TIMER_NODE, node_name);
  if (!node) return nullptr;
  TIMER_NODE** link = &children;
  while (*link) link = &(*link)->siblings;
  *link = node;
  return node;
}

void TIMER_NODE::reset_tree() {
  for (TIMER_NODE* node = this; node; node = node->siblings) {
    node->call_count = 0;
    node->total_counts = 0;
    node->maximum_counts = 0;
    node->minimum_seconds = 10000000.0f;
    if (node->children) node->children->reset_tree();
  }
}

namespace {

uint32_t engine_milliseconds() { return clock_milliseconds(); }

}  // namespace

TIME_SERVER::TIME_SERVER(TIME_SERVER_CLOCK source) : clock(source ? source : &engine_milliseconds) {
  counter_frequency = static_cast<float>(sys_cpu_counter_frequency());
  counter_period = 1.0f / counter_frequency;
  start_time = clock();
  last_time = start_time;
}

void TIME_SERVER::restart() {
  last_time = clock();
  frame_seconds = TIME_SERVER_RESTART_FRAME_SECONDS;
  clear_recent();
}

void TIME_SERVER::clear_recent() {
  recent_sum = 0.0f;
  recent_count_copy = 0;
  ring_head = 0;
  ring_tail = 0;
  ring_count = 0;
}

void TIME_SERVER::tick() {
  const uint32_t now = clock();
  frame_seconds = static_cast<float>(now - last_time) * 0.001f;
  last_time = now;

  accumulated += frame_seconds;
  if (reset_period > 0.0005f && accumulated > reset_period) {
    reset_timers();
    accumulated = 0.0f;
  }

  if (ring_count == TIME_SERVER_RECENT_SIZE) {
    recent_sum -= recent[ring_head];
    ring_head = (ring_head + 1) % TIME_SERVER_RECENT_SIZE;
    --ring_count;
  }
  if (ring_count != 0) ring_tail = (ring_tail + 1) % TIME_SERVER_RECENT_SIZE;
  recent[ring_tail] = frame_seconds;
  ++ring_count;
  recent_sum += frame_seconds;
  recent_count_copy = ring_count;
}

void TIME_SERVER::reset_timers() { root.reset_tree(); }

float TIME_SERVER::recent_average() const {
  if (recent_count_copy <= 0) return frame_seconds;
  return recent_sum / static_cast<float>(recent_count_copy);
}

TIME_SERVER& frame_time_server() {
  static TIME_SERVER server;
  return server;
}

void read_cycle_counter(uint64_t* value) { *value = sys_cpu_counter_read(); }
