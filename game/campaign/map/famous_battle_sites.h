// FAMOUS_BATTLE_SITE_MANAGER: the sites of famous battles marked on the
// campaign map, in its least form: no site is ever recorded yet, so the list
// is always empty. Its saved record ("FAMOUS_BATTLE_SITE_MANAGER" 1) is the
// u32 site count, 0; a record that claims sites is one this program cannot
// have written and fails the read. The battle-site markers replace it here,
// under the same name.
// Main thread only.
#pragma once

#include <cstdint>

class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;

class FAMOUS_BATTLE_SITE_MANAGER {
 public:
  // Sites on the map: none in the least form.
  uint32_t site_count() const { return 0; }
  bool write(OUTPUT_FILE& file) const;
  // False on a short record, a count above 0 or a saved version other
  // than 1.
  bool read(INPUT_STREAM& stream);
};

// The campaign's battle-site list (program-wide; it holds nothing).
FAMOUS_BATTLE_SITE_MANAGER& famous_battle_sites();

// "FAMOUS_BATTLE_SITE_MANAGER" 1, "FAMOUS_BATTLE_DETAIL" 3.
void famous_battle_sites_register_versions(VERSION_REGISTRY& registry);
