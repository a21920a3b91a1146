// DISASTER_REPORT: what one disaster did, built on the stack by the event
// handlers (and the faction code) and filled by the damage operations of the
// map, the settlements and the characters; the disaster messages read it.
//
// Fields, in order:
//   kind          disaster number (0 earthquake, 1 flood, 3 storm, 4 volcano,
//                 5 plague)
//   strength      damage strength (12 x scale for an earthquake ...)
//   characters    the characters hit
//   faction_losses  per faction slot, the losses of its settlements
//   settlements   the settlements hit
//   total_losses  all settlement losses
//   values        what the settlement damage adds, one value each
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CHARACTER;
class SETTLEMENT;

constexpr int32_t DISASTER_KIND_PLAGUE = 5;

struct DISASTER_REPORT {
  DISASTER_REPORT(int32_t disaster_kind, int32_t disaster_strength) : kind(disaster_kind), strength(disaster_strength) {}

  int32_t kind;
  int32_t strength;
  std::vector<CHARACTER*> characters;
  int32_t faction_losses[21] = {};
  std::vector<SETTLEMENT*> settlements;
  int32_t total_losses = 0;
  std::vector<uint32_t> values;
};
