// HORDE: the horde record of a faction, made by the faction's constructor
// and owned by it.
//
// Fields, in order:
//   faction    the owning faction (not owned)
// Main thread only.
#pragma once

class FACTION;

class HORDE {
 public:
  explicit HORDE(FACTION* owner) : faction(owner) {}
  HORDE(const HORDE&) = delete;
  HORDE& operator=(const HORDE&) = delete;

  FACTION* faction;
};
