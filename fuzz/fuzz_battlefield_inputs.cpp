// Fuzz target: the battlefield ground's outside inputs. The first byte
// chooses (modulo 5):
//   0 "descr_terrain_generation.txt", 1 "descr_landscape_ambient_settlements.txt",
//   2 "descr_landscape_general_features.txt" (each read from the rest as
//     text, over a table of three climates, then emptied),
//   3 a ground-tile stream under version (second byte modulo 6) of the
//     custom battlefield file,
//   4 a famous battle-site record (this program's saved versions), then
//     written back and cleared.
// Any read outside the input, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/map/ambient_settlements.h"
#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/general_features.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/terrain_generation_db.h"
#include "game/campaign/world/climates.h"
#include "game/util/text/data_error.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr char CLIMATES[] = "climates\n{\n temperate\n sandy_desert\n tundra\n}\n";

// The climates, and the battle sites' saved versions as a save of this
// program holds them.
void set_up_once() {
  static bool done = false;
  if (done) return;
  done = true;
  climate_db().load_text(CLIMATES, sizeof CLIMATES - 1);
  const char* keys[] = {"FAMOUS_BATTLE_SITE_MANAGER", "FAMOUS_BATTLE_DETAIL"};
  VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  std::vector<uint8_t> block;
  auto put_u32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put_u32(static_cast<uint32_t>(std::strlen(keys[0])));
  put_u32(2);
  for (const char* key : keys) {
    block.insert(block.end(), key, key + std::strlen(key) + 1);
    put_u32(static_cast<uint32_t>(registry.current_version(key)));
  }
  MEMORY_STREAM stream(block.data(), block.size());
  if (!registry.read(stream)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  set_up_once();
  data_error_reset();
  const uint8_t* rest = data + 1;
  const uint32_t rest_size = static_cast<uint32_t>(size - 1);
  switch (data[0] % 5) {
    case 0:
      terrain_generation_db().load_text("descr_terrain_generation.txt", rest, rest_size);
      terrain_generation_db().unload();
      break;
    case 1:
      ambient_settlement_db().load_text(&climate_db(), rest, rest_size);
      ambient_settlement_db().unload();
      break;
    case 2:
      general_feature_db().load_text(&climate_db(), rest, rest_size);
      general_feature_db().unload();
      break;
    case 3: {
      if (rest_size < 1) break;
      ground_tile_stream_version = rest[0] % 6;
      MEMORY_STREAM stream(rest + 1, rest_size - 1);
      static GROUND_TILE tile;
      tile.clear();
      tile.read(stream);
      ground_tile_stream_version = -1;
      break;
    }
    default: {
      MEMORY_STREAM stream(rest, rest_size);
      if (famous_battle_sites().read(stream)) {
        OUTPUT_FILE out;
        famous_battle_sites().write(out);
      }
      if (famous_battle_sites().site_count() > FAMOUS_BATTLE_SITE_LIMIT) std::abort();
      famous_battle_sites().clear();
      break;
    }
  }
  return 0;
}
