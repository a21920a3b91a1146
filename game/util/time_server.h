// TIME_SERVER: the frame timer of the main loop.
//
// The main loop ticks one time server per pass and restarts it after every
// change of top-level handler; the battlefield handler reads the last frame
// time to adapt its detail to the frame rate. Local time servers are made on
// the stack where code wants cycle-counter readings (database loading, the
// battlefield area division). Frame times come from the engine's millisecond
// clock; the unsigned 32-bit difference keeps a frame short across the
// clock's wrap every 49.7 days. The recent ring keeps the last 10 frame
// times for an average. Each server also carries a tree of named timing
// nodes under a root "Root"; the program adds nothing below the root, the
// tree is reset every 10 s of accumulated frame time and on reset_timers.
//
// TIME_SERVER fields, in order:
//   start_time          u32 ms, the clock at construction
//   last_time           u32 ms, the clock at the last tick or restart
//   frame_seconds       seconds between the last two ticks; 0.1 after construction or restart
//   recent_sum          seconds, sum of the frame times in the recent ring
//   recent_count_copy   the ring's entry count after the last tick (0..10)
//   accumulated         seconds of frame time since the last periodic reset
//   reset_period        seconds between periodic resets, 10.0; 0.0005 or less disables them
//   recent              the last up to 10 frame times, seconds
//   ring_head           index of the oldest entry, 0..9
//   ring_tail           index of the newest entry, 0..9
//   ring_count          entries in the ring, 0..10
//   counter_frequency   cycle-counter counts per second (read_cycle_counter)
//   counter_period      seconds per count, 1 / counter_frequency
//   root                timing-node tree, named "Root"
//   current             node being timed, the root
//   clock               millisecond source; clock_milliseconds unless a test gives its own
#pragma once

#include <cstdint>

// One node of a time server's timing tree. The three statistics and the
// minimum are what a timed section records; reset_tree puts them back.
//
// TIMER_NODE fields, in order:
//   name              8-bit text, not owned (a literal or longer-lived text)
//   call_count        times the section ran since the last reset
//   total_counts      cycle counts spent in it since the last reset, low 32 bits
//   maximum_counts    longest single run in cycle counts since the last reset
//   minimum_seconds   shortest single run, 10,000,000.0 after a reset
//   children          first child node, owned; null when none
//   siblings          next node of the same parent, owned; null at the end
struct TIMER_NODE {
  const char* name;
  uint32_t call_count = 0;
  uint32_t total_counts = 0;
  uint32_t maximum_counts = 0;
  float minimum_seconds = 10000000.0f;
  TIMER_NODE* children = nullptr;
  TIMER_NODE* siblings = nullptr;

  explicit TIMER_NODE(const char* node_name) : name(node_name) {}
  TIMER_NODE(const TIMER_NODE&) = delete;
  TIMER_NODE& operator=(const TIMER_NODE&) = delete;
  // Destroys the children and every later sibling.
  ~TIMER_NODE();

  // Appends a child named node_name after the existing children; null when
  // memory runs out.
  TIMER_NODE* add_child(const char* node_name);
  // Zeroes the statistics and sets the minimum to 10,000,000.0 on this node,
  // on every node reached through its sibling links and on all their children.
  void reset_tree();
};

using TIME_SERVER_CLOCK = uint32_t (*)();

constexpr float TIME_SERVER_RESTART_FRAME_SECONDS = 0.1f;
constexpr float TIME_SERVER_RESET_PERIOD_SECONDS = 10.0f;
constexpr int32_t TIME_SERVER_RECENT_SIZE = 10;

class TIME_SERVER {
 public:
  // clock: the millisecond source; null reads clock_milliseconds.
  explicit TIME_SERVER(TIME_SERVER_CLOCK clock = nullptr);
  TIME_SERVER(const TIME_SERVER&) = delete;
  TIME_SERVER& operator=(const TIME_SERVER&) = delete;

  // Starts a new run of frames: last time = now, frame time 0.1 s, ring empty.
  void restart();
  // Empties the recent ring.
  void clear_recent();
  // Ends a frame: frame time = time since the last tick, periodic reset of
  // the timing tree, frame time into the recent ring.
  void tick();
  // Resets the statistics of every node of the timing tree.
  void reset_timers();
  // Seconds between the last two ticks.
  float frame_time() const { return frame_seconds; }
  // Mean of the recent frame times; the last frame time while the ring is empty.
  float recent_average() const;

  uint32_t start_time;
  uint32_t last_time;
  float frame_seconds = TIME_SERVER_RESTART_FRAME_SECONDS;
  float recent_sum = 0.0f;
  int32_t recent_count_copy = 0;
  float accumulated = 0.0f;
  float reset_period = TIME_SERVER_RESET_PERIOD_SECONDS;
  float recent[TIME_SERVER_RECENT_SIZE] = {};
  int32_t ring_head = 0;
  int32_t ring_tail = 0;
  int32_t ring_count = 0;
  float counter_frequency;
  float counter_period;
  TIMER_NODE root{"Root"};
  TIMER_NODE* current = &root;
  TIME_SERVER_CLOCK clock;
};

// The main loop's time server, made on first use and destroyed at exit.
TIME_SERVER& frame_time_server();

// Stores the processor's cycle counter (counter_frequency counts per second).
void read_cycle_counter(uint64_t* value);
