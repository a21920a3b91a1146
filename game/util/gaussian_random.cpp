#include "game/util/gaussian_random.h"

#include <cmath>

GAUSSIAN_RANDOM::GAUSSIAN_RANDOM(uint32_t seed) { generator.seed(seed); }

float GAUSSIAN_RANDOM::next() {
  float g = 0.0f;
  if (have_spare) {
    have_spare = false;
    g = spare_normal;
  } else {
    float u = 0.0f;
    float v = 0.0f;
    float s = 0.0f;
    // r is a multiple of 1/32767, so u and v are never 0 and s never 0;
    // about 79% of the pairs fall inside the unit circle.
    do {
      u = 2.0f * generator.next_unit() - 1.0f;
      v = 2.0f * generator.next_unit() - 1.0f;
      s = u * u + v * v;
    } while (!(s < 1.0f));
    const float f = static_cast<float>(std::sqrt(-2.0 * std::log(static_cast<double>(s)) / s));
    g = u * f;
    first_normal = g;
    spare_normal = v * f;
    have_spare = true;
  }
  const float x = g * deviation + mean;
  const float raised = x > lower_bound ? x : lower_bound;
  last_value = raised < upper_bound ? raised : upper_bound;
  return last_value;
}
