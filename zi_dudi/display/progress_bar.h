// PROGRESS_BAR: a loading bar that learns how long each section of a load
// takes and moves smoothly through the sections of the next run.
//
// The record lives in the registry (core_registry.h) under
// "progress_bars\<name>": "section_count" and "duration_<i>" for each
// section, decimal milliseconds (defaults "0" and "1000"). The name's 16-bit
// characters are narrowed to their low bytes; a name whose registry path
// would not fit in 256 bytes keeps no record (never cut into another bar's
// path). A record with a zero duration sum acts as no record, and
// "section_count" is clamped to 1000.
//
// Without a record the bar learns: each section aims halfway from its start
// to the end and expects as long as the previous section took (1000 ms for
// the first). With one, the range is spread over the sections in proportion
// to the recorded durations, and later sections expect their recorded time
// scaled by how fast this run has been so far. finish() stores the mean of
// the old record and this run (rounded up) for every section that ran.
//
// Arithmetic is unsigned; products and sums are taken in 64 bits and the
// results clamped to 32, so a long section of a long load cannot wrap.
//
// PROGRESS_BAR fields, in order (times in ms of clock_milliseconds):
//   range                   the value of a full bar (the loading screen passes 100)
//   section_start_position  position when the current section began
//   section_target          position the current section moves towards
//   section_start_time      clock when the current section began
//   expected                how long the current section should take
//   sections                the owned PROGRESS_BAR_SECTIONS
// PROGRESS_BAR_SECTIONS fields: name (copy of the bar's name), total (sum of
// the recorded expected durations, 0 without a record), entries (expected
// and measured ms per section), current (index of the section in progress).
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/chunked_array.h"

// Longest registry path of a bar, terminating zero included.
constexpr uint32_t PROGRESS_BAR_PATH_SIZE = 256;
// Most sections a record may list.
constexpr uint32_t PROGRESS_BAR_MAX_SECTIONS = 1000;

struct PROGRESS_SECTION {
  uint32_t expected;  // ms
  uint32_t measured;  // ms, 0 until the section has run
};

struct PROGRESS_BAR_SECTIONS {
  UNISTRING name;                              // the bar's name
  uint32_t total = 0;                          // sum of expected, 0 = no record
  CHUNKED_ARRAY<PROGRESS_SECTION> entries{8};  // one per section
  uint32_t current = 0;                        // section in progress
};

class PROGRESS_BAR {
 public:
  // Reads the bar's record and starts the first run.
  PROGRESS_BAR(const UNISTRING& name, uint32_t bar_range);
  ~PROGRESS_BAR();
  PROGRESS_BAR(const PROGRESS_BAR&) = delete;
  PROGRESS_BAR& operator=(const PROGRESS_BAR&) = delete;

  // Begins a run at position 0.
  void start();
  // Ends the section in progress and begins the next.
  void next_section();
  // Ends the last section, stores the record and shows the bar full.
  void finish();
  // expected = elapsed + 1.
  void stretch_section(uint32_t elapsed);
  // The position to show now: the start position plus the way to the target
  // in proportion to elapsed / expected; a section that overruns stretches
  // its expectation, so the bar creeps on without reaching the target.
  uint32_t position();

  uint32_t range;
  uint32_t section_start_position = 0;
  uint32_t section_target = 0;
  uint32_t section_start_time = 0;
  uint32_t expected = 0;
  PROGRESS_BAR_SECTIONS* sections;

 private:
  // The registry path of one of the bar's values; false when it does not fit.
  bool value_path(const char* value_name, char (&path)[PROGRESS_BAR_PATH_SIZE]) const;
  void read_record();
  uint32_t position(uint32_t* out_elapsed);
};
