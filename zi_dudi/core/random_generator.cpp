#include "zi_dudi/core/random_generator.h"

namespace {

// Maps r (0..32767) onto 0..span-1 as (r * span - 1) / 32767, truncating
// toward zero. Done in 64 bits so that no span overflows; for spans up to
// 65,538 (and down to -65,536) this equals the signed 32-bit result exactly.
// |span| <= 2^32 here, so the product stays far inside int64_t.
int64_t scale_draw(int32_t r, int64_t span) { return (static_cast<int64_t>(r) * span - 1) / 32767; }

}  // namespace

void RANDOM_GENERATOR::seed(uint32_t seed_value) { state = seed_value; }

int32_t RANDOM_GENERATOR::next() {
  state = state * 214013u + 2531011u;
  return static_cast<int32_t>((state >> 16) & 0x7FFFu);
}

int32_t RANDOM_GENERATOR::next_percent() { return static_cast<int32_t>(scale_draw(next(), 101)); }

float RANDOM_GENERATOR::next_unit() {
  // 3.0518509e-05f is 1/32767 rounded to single precision; the product is
  // one float multiply, identical on every SSE machine.
  return static_cast<float>(next()) * 3.0518509e-05f;
}

int32_t RANDOM_GENERATOR::next_up_to(int32_t n) {
  return static_cast<int32_t>(scale_draw(next(), static_cast<int64_t>(n) + 1));
}

int32_t RANDOM_GENERATOR::next_in_range(int32_t lo, int32_t hi) {
  const int64_t span = static_cast<int64_t>(hi) - lo + 1;
  return static_cast<int32_t>(lo + scale_draw(next(), span));
}
