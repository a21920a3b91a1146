// GAUSSIAN_RANDOM: normally distributed numbers drawn from the owner's own
// RANDOM_GENERATOR by the polar method, scaled by a deviation, shifted by a
// mean and clamped to a range. The battlefield generator makes one per pass
// (seeded with 0 or a 16-bit value of its tables) for its random offsets.
// The same seed and the same calls give the same values on every machine.
//
// Fields, in order:
//   generator     RANDOM_GENERATOR, seeded by the constructor
//   mean          float, added to every draw; 1.0 after construction
//   deviation     float, scales every draw; 0.0 after construction
//   lower_bound   float, results below are raised to it; -1.0e20 at first
//   upper_bound   float, results above are lowered to it; 1.0e20 at first
//   last_value    float, the last result; 0.0 at first
//   first_normal  float, the normal deviate the last fresh pair gave first
//   spare_normal  float, the second deviate of that pair, used next
//   have_spare    bool, spare_normal is unused; false at first
#pragma once

#include <cstdint>

#include "zi_dudi/core/random_generator.h"

struct GAUSSIAN_RANDOM {
  RANDOM_GENERATOR generator;    // the owner's own stream
  float mean = 1.0f;             // shift
  float deviation = 0.0f;        // scale
  float lower_bound = -1.0e20f;  // clamp below
  float upper_bound = 1.0e20f;   // clamp above
  float last_value = 0.0f;       // last result
  float first_normal = 0.0f;     // first deviate of the last pair
  float spare_normal = 0.0f;     // second deviate of the last pair
  bool have_spare = false;       // spare_normal not yet used

  explicit GAUSSIAN_RANDOM(uint32_t seed);

  // Sets the mean; returns the value.
  float set_word1(float value) { return mean = value; }
  // Sets the deviation; returns the value.
  float set_word2(float value) { return deviation = value; }

  // The next value: a fresh pair costs two generator steps per attempt and
  // the draw after it takes the spare without touching the generator.
  float next();
};
