// The change notifications of the campaign interface, in their least form:
// UI_NOTIFY, one word in the campaign block, never constructed, so that it
// starts every game as zero. The real notifications replace it here, under
// the same name. Main thread only.
#pragma once

#include <cstdint>

struct UI_NOTIFY {
  uint32_t word;  // pending change bits, 0 at the start of every game
};
