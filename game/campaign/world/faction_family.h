// FACTION_FAMILY: a faction's side of its ruling family, embedded in the
// FACTION: the offers put to a human player's family.
//
// Fields, in order:
//   faction         the owning faction (not owned)
//   marriage_offer  the pending marriage offer (owned), null when none
//   adoption_offer  the pending adoption offer (owned), null when none
// Main thread only.
#pragma once

class FACTION;
class MARRIAGE_OFFER;
class ADOPTION_OFFER;

class FACTION_FAMILY {
 public:
  explicit FACTION_FAMILY(FACTION* owner) : faction(owner) {}
  FACTION_FAMILY(const FACTION_FAMILY&) = delete;
  FACTION_FAMILY& operator=(const FACTION_FAMILY&) = delete;

  FACTION* faction;
  MARRIAGE_OFFER* marriage_offer = nullptr;
  ADOPTION_OFFER* adoption_offer = nullptr;
};
