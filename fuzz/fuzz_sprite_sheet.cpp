// Fuzz target: SPRITE_SHEET::read_stream over arbitrary bytes, then find_uv
// for every sprite's own name and for no name. Whatever the counts and
// lengths say, nothing may read outside the input or allocate more than the
// input could describe; a quad must be all zero or hold finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_memory_stream.h"
#include "game/util/sprite_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MEMORY_STREAM stream(data, size);
  SPRITE_SHEET sheet;
  sheet.read_stream(stream);
  float quad[8];
  for (uint32_t i = 0; i < sheet.sprite_count(); ++i) {
    sheet.find_uv(quad, sheet.sprite(i).name.text());
    for (float value : quad) {
      if (!std::isfinite(value)) std::abort();
    }
  }
  sheet.find_uv(quad, nullptr);
  for (float value : quad) {
    if (value != 0.0f) std::abort();
  }
  return 0;
}
