#include "game/battle/pathfinder/pathfinder_stand_in.h"

void PATHFINDER::open_with(const uint32_t words[PATH_FINDER_PARAMETER_WORD_COUNT]) {
  for (uint32_t i = 0; i < PATH_FINDER_PARAMETER_WORD_COUNT; ++i) parameters[i] = words[i];
  open();
}
