#include "zi_dudi/maths/maths_calculus.h"

#include <cmath>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/random_generator.h"

float* shaping_table = nullptr;
int32_t shaping_table_count = 0;
int32_t shaping_table_size = 0;

namespace {

// 0.4 / sqrt(2 pi), to 7 places. Only ratios to the peak reach the table
// values and the repeat counts (k * p = 2.21 * sqrt(n) * p / p0).
constexpr float SHAPING_PEAK = 0.1595769f;

float shaping_density(float x) {
  return static_cast<float>(std::exp(-0.5 * static_cast<double>(x) * static_cast<double>(x))) * SHAPING_PEAK;
}

// One shaped value v in (0, 1]; 1 (no change) when there is no table.
float shaping_draw(RANDOM_GENERATOR& generator) {
  const int32_t index = generator.next_up_to(shaping_table_count - 1);
  if (!shaping_table || index < 0 || index >= shaping_table_count) return 1.0f;
  return shaping_table[index];
}

}  // namespace

bool shaping_table_build(int32_t count) {
  shaping_table_free();
  if (count <= 0) return true;
  // Each float is 4 bytes; the size is kept in 32 bits.
  if (count > 0x7FFFFFFF / 4) return false;
  float* table = HF_NEW_ARRAY(float, static_cast<size_t>(count));
  if (!table) return false;

  const float root = static_cast<float>(std::sqrt(static_cast<double>(count)));
  const float p0 = shaping_density(0.0f);
  const float k = 2.21f * root / p0;
  const float step = 7.5f / root;
  float t = 0.0f;
  float p = p0;
  int32_t filled = 0;
  while (filled < count) {
    const float wanted = k * p;
    const float value = p / p0;
    // At least once, then while fewer than wanted copies are stored.
    int32_t stored = 0;
    do {
      table[filled++] = value;
      ++stored;
    } while (filled < count && static_cast<float>(stored) < wanted);
    t += step;
    p = shaping_density(0.4f * t);
  }
  shaping_table = table;
  shaping_table_count = count;
  shaping_table_size = count * 4;
  return true;
}

void shaping_table_free() {
  HF_DELETE_ARRAY(shaping_table);
  shaping_table = nullptr;
  shaping_table_count = 0;
  shaping_table_size = 0;
}

int32_t random_in_range_shaped(int32_t a, int32_t b, RANDOM_GENERATOR& generator) {
  const bool lower = generator.next() < 0x4000;
  const float v = shaping_draw(generator);
  // Double holds every int32 and their differences exactly; the result lies
  // between a and b, so rounding it to an integer stays inside int32_t.
  const double half = (static_cast<double>(b) - static_cast<double>(a)) * 0.5;
  const double mid = static_cast<double>(a) + half;
  const double offset = half * (1.0 - static_cast<double>(v));
  return static_cast<int32_t>(std::nearbyint(lower ? mid - offset : mid + offset));
}

float random_float_in_range_shaped(float a, float b, RANDOM_GENERATOR& generator) {
  const bool lower = generator.next() < 0x4000;
  const float v = shaping_draw(generator);
  const float half = (b - a) * 0.5f;
  const float mid = a + half;
  const float offset = half * (1.0f - v);
  return lower ? mid - offset : mid + offset;
}

int32_t random_reduce_shaped(int32_t x, RANDOM_GENERATOR& generator) {
  const float v = shaping_draw(generator);
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(x) * (1.0 - static_cast<double>(v))));
}
