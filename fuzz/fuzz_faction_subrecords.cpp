// Fuzz target: a faction's economics record and horde record read from a
// save's bytes under each saved version. The first byte chooses the reader
// and the versions the save claims:
//   byte % 2 == 0: "FACTION_ECONOMICS" 1 with "ECONOMICS_DATA" 1, 2, 3 or
//                  absent (byte / 2 % 4), the economics reader;
//   byte % 2 == 1: "HORDE" 1..5 or absent (byte / 2 % 6), the horde reader
//                  of a faction without descriptor.
// Checks the ring indices stay inside the ten rows and a horde's list keeps
// to its bound; any read outside the input, undefined behaviour or leak is
// a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/world/faction_economics.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/util/text/version_registry.h"

namespace {

// The save read last holds key at version (no key when version < 0).
void use_saved_versions(const char* key_a, int32_t version_a, const char* key_b, int32_t version_b) {
  std::vector<uint8_t> block;
  auto put_u32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put_u32(32);
  put_u32((version_a >= 0 ? 1 : 0) + (version_b >= 0 ? 1 : 0));
  for (auto [key, version] : {std::pair{key_a, version_a}, std::pair{key_b, version_b}}) {
    if (version < 0) continue;
    block.insert(block.end(), key, key + std::strlen(key) + 1);
    put_u32(static_cast<uint32_t>(version));
  }
  MEMORY_STREAM stream(block.data(), block.size());
  if (!VERSION_REGISTRY::instance().read(stream)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  MEMORY_STREAM stream(data + 1, size - 1);
  if (choice % 2 == 0) {
    const int32_t data_versions[] = {1, 2, 3, -1};
    use_saved_versions("FACTION_ECONOMICS", 1, "ECONOMICS_DATA", data_versions[choice / 2 % 4]);
    FACTION_ECONOMICS economics;
    if (economics.read(stream)) {
      if (economics.row_count > ECONOMICS_HISTORY_ROWS || economics.current_row >= ECONOMICS_HISTORY_ROWS ||
          economics.first_row != 0) {
        std::abort();
      }
      (void)economics.previous_turn_income();
    }
  } else {
    const int32_t horde_versions[] = {1, 2, 3, 4, 5, -1};
    use_saved_versions("HORDE", horde_versions[choice / 2 % 6], "ECONOMICS_DATA", 3);
    FACTION faction(0);
    HORDE horde(&faction);
    if (horde.read(stream) && horde.hordes_in_territory.size() > 64) std::abort();
  }
  return 0;
}
