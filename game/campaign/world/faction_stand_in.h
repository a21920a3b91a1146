// FACTION: a faction of the campaign world, in its least form: its capital
// (FACTION::set_capital), which the campaign description's settlements set.
// The world holds one per faction index (WORLD::get_faction). The real
// faction replaces it here, under the same name.
//
// SETTLEMENT_LIST: the world's settlements in the order they were added;
// the list owns them and deletes them when it is cleared or destroyed (a
// moved-from list is empty). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class SETTLEMENT;

class FACTION {
 public:
  void set_capital(SETTLEMENT* settlement) { capital = settlement; }
  SETTLEMENT* get_capital() const { return capital; }

 private:
  SETTLEMENT* capital = nullptr;  // not owned; null when none
};

class SETTLEMENT_LIST {
 public:
  SETTLEMENT_LIST() = default;
  SETTLEMENT_LIST(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST& operator=(SETTLEMENT_LIST&& other) noexcept;
  SETTLEMENT_LIST(const SETTLEMENT_LIST&) = delete;
  SETTLEMENT_LIST& operator=(const SETTLEMENT_LIST&) = delete;
  ~SETTLEMENT_LIST() { clear(); }

  void add(SETTLEMENT* settlement) { items.push_back(settlement); }
  uint32_t count() const { return static_cast<uint32_t>(items.size()); }
  SETTLEMENT* at(uint32_t index) const { return index < items.size() ? items[index] : nullptr; }
  void clear();

 private:
  std::vector<SETTLEMENT*> items;  // owned
};
