// The campaign map's list of ambient effects, in its least form: nothing is
// shown yet, and the list only counts how often the world empties it (at the
// end of every campaign turn). The effects code replaces it here, under the
// same name. Main thread only.
#pragma once

#include <cstdint>

class CAMPAIGN_EFFECT_LIST {
 public:
  static void clear() { ++clears; }
  static uint32_t clears;
};
