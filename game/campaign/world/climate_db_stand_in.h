// CLIMATE_DB: the climate table, in its least form: the climate names that
// tests give (set_climate_names), none in a real run until the climate
// reader ("descr_climates.txt") is built. Day types size their climate
// flags by climate_count and look their climate names up with find_climate,
// so in a real run every climate name of a day type is ignored for now.
//
// Fields:
//   names   the climates' ids in table order (the climate index)
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CLIMATE_DB {
 public:
  int32_t climate_count() const { return static_cast<int32_t>(names.size()); }
  // Index of the climate named name (bytes equal); -1 when none.
  int32_t find_climate(const char* name) const;
  // Replaces the table by these names (tests).
  void set_climate_names(const char* const* climate_names, uint32_t count);

 private:
  std::vector<std::string> names;  // by climate index
};

CLIMATE_DB& climate_db();
