// The splash reader on any bytes: it must refuse what it cannot show and
// never read past the file, whatever the header says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "zi_dudi/display/display_splash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels;
  if (display_read_splash(data, size, &width, &height, &pixels)) {
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) __builtin_trap();
  }
  return 0;
}
