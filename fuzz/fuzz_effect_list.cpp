// Fuzz target: the battlefield's effect list ("descr_effects.txt", one effect
// file name a line) over arbitrary text. Every name the loop takes must
// reach the effect database exactly once, the loop must end, and no more
// names may come out than the text has lines. A missing effect file is
// reported through the once-only data-error text, which is reset per input.
#include <cstdint>
#include <cstdlib>

#include "game/display/effects/interaction_effects_stand_in.h"
#include "game/shell/battlefield_handler.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  data_error_reset();
  SCRIPT_READER reader(UNISTRING("descr_effects.txt"), data, static_cast<uint32_t>(size));
  INTERACTION_EFFECT_DB effects;
  const uint32_t names = read_effect_names(reader, effects);
  if (names != effects.files.size()) std::abort();
  size_t lines = 1;
  for (size_t i = 0; i < size; ++i) lines += (data[i] == '\n' || data[i] == '\r') ? 1 : 0;
  if (names > lines) std::abort();
  for (const auto& file : effects.files) {
    if (file.first.empty()) std::abort();
  }
  return 0;
}
