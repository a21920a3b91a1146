// The unit id counter: one 32-bit counter numbering every unit made from a
// unit type. 0 at program start; every build of a campaign world sets it to
// 1; each unit made takes its value as the unit's id, and the counter then
// counts up by one. Main thread only.
#pragma once

#include <cstdint>

extern uint32_t unit_id_counter;
