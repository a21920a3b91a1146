#include "game/front_end/shared_text.h"

#include <cstdio>

UNISTRING shared_text(int32_t number) {
  // "#-2147483648" is the longest: 12 characters and the terminator.
  char text[16];
  std::snprintf(text, sizeof(text), "#%d", static_cast<int>(number));
  return UNISTRING(text);
}
