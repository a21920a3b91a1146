// RANDOM_GENERATOR: the engine's pseudo-random generator.
//
// A plain value type. Every owner keeps and seeds its own generator (campaign,
// battle, pack reader, ...); nothing is shared, so a generator belongs to one
// thread. The same seed and the same calls give the same numbers on every
// machine: everything except next_unit is integer arithmetic.
//
// Each draw advances the state as state = state * 214013 + 2531011 (mod 2^32)
// and takes r = bits 16..30 of the new state (0 to 32767). The scaled forms
// map r onto a span as (r * span - 1) / 32767 with the quotient truncated
// toward zero, so r = 0 gives the low end and r = 32767 the high end.
//
// Fields:
//   state   - uint32_t, the whole generator; any value is a valid seed
//
// Spans: the products fit a signed 32-bit number for spans (n + 1 or
// hi - lo + 1) up to 65,538, and those results equal signed 32-bit arithmetic bit for
// bit. The arithmetic is done in 64 bits, so a larger span never overflows:
// it still returns a value inside lo..hi, spread over at most 32,768 evenly
// spaced values. A reversed range (hi < lo) keeps the same formula and
// gives hi + 1 to lo; it never leaves int32_t either.
#pragma once

#include <cstdint>

struct RANDOM_GENERATOR {
  uint32_t state = 0;  // last state; the next draw advances it first

  // Largest span (hi - lo + 1) whose product with 32767 fits int32_t.
  static constexpr int32_t MAXIMUM_EXACT_SPAN = 65538;

  void seed(uint32_t seed_value);

  // 0 to 32767.
  int32_t next();

  // 0 to 100; 0 for r 0..324, 100 for r 32443..32767.
  int32_t next_percent();

  // 0.0 to 1.0 inclusive: r times the single-precision value of 1/32767.
  float next_unit();

  // 0 to n (n = -1 gives 0; n < -1 gives n + 1 to 0).
  int32_t next_up_to(int32_t n);

  // lo to hi inclusive (see the note on spans above).
  int32_t next_in_range(int32_t lo, int32_t hi);
};
