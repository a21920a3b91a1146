// Fuzz target: the campaign map's small files. The first byte chooses
// (modulo 3):
//   0  the rest as "descr_terrain.txt": read into a map, written, and the
//      written file read into a second map, which must give back the width
//      and height;
//   1  the rest as "custom_tiles_db.txt": the custom tiles table reads it,
//      then every record's tile is looked up (each must find a path);
//   2  the rest as a saved "WORLD_MAP_PARAMETERS" record, whose version is
//      the next byte modulo 5 (0 stands for a save without the key); a record
//      of version 1 or 2 read as the default campaign must end in
//      "/old_imperial_campaign".
// Any read outside the input, undefined behaviour or leak is a finding.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/map/map_identity.h"
#include "game/campaign/map/world_map.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/unistring.h"

namespace {

// A temporary file that every run reuses, removed at exit.
struct TEMP_FILE {
  char path[40] = "/tmp/fuzz_map_text_files_XXXXXX";
  bool made = false;
  TEMP_FILE() {
    const int fd = mkstemp(path);
    made = fd >= 0;
    if (made) close(fd);
  }
  ~TEMP_FILE() {
    if (made) unlink(path);
  }
  bool write(const uint8_t* data, size_t size) const {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool whole = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && whole;
  }
};

void parameter_file(const uint8_t* data, size_t size) {
  static const TEMP_FILE input, output;
  if (!input.made || !output.made || !input.write(data, size)) return;
  // The maps live for the whole run: every map made notes itself in the
  // block trace.
  static WORLD_MAP map, again;
  map.width = map.height = 0;
  map.min_sea_height = -200.0f;
  map.max_land_height = 3500.0f;
  map.read_terrain_parameters(UNISTRING(input.path));
  if (!map.write_terrain_parameters(UNISTRING(output.path))) std::abort();
  again.width = again.height = -1;
  again.read_terrain_parameters(UNISTRING(output.path));
  if (again.width != map.width || again.height != map.height) std::abort();
}

void custom_tiles(const uint8_t* data, size_t size) {
  data_error_reset();
  static WORLD_MAP map;
  map.custom_tiles.clear();
  SCRIPT_READER reader(UNISTRING("custom_tiles_db.txt"), data, static_cast<uint32_t>(size));
  map.custom_tiles.read_all(reader);
  if (map.custom_tiles.get_count() > CUSTOM_TILES_MAXIMUM) std::abort();
  for (int32_t i = 0; i < map.custom_tiles.get_count(); ++i) {
    const CUSTOM_TILE& tile = map.custom_tiles.at(i);
    UNISTRING path;
    if (!map.custom_tile_path(tile.x, tile.z, path)) std::abort();
  }
  data_error_reset();
}

// The save read last held version of "WORLD_MAP_PARAMETERS" (none for 0).
void use_saved_version(uint32_t version) {
  const char key[] = "WORLD_MAP_PARAMETERS";
  std::vector<uint8_t> block;
  auto put_u32 = [&](uint32_t value) {
    for (int i = 0; i < 4; ++i) block.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put_u32(sizeof key - 1);
  put_u32(version == 0 ? 0 : 1);
  if (version != 0) {
    block.insert(block.end(), key, key + sizeof key);
    put_u32(version);
  }
  MEMORY_STREAM stream(block.data(), block.size());
  if (!VERSION_REGISTRY::instance().read(stream)) std::abort();
}

void parameters_record(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const uint32_t version = data[0] % 5;
  use_saved_version(version);
  MEMORY_STREAM stream(data + 1, size - 1);
  MAP_IDENTITY identity;
  const bool read = identity.read_parameters(stream);
  if (read && (version < 1 || version > 3)) std::abort();
  if (read && version < 3 && identity.name.equals(UNISTRING("imperial_campaign")) &&
      !identity.folder.ends_with(UNISTRING("/old_imperial_campaign"))) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0:
      parameter_file(data + 1, size - 1);
      break;
    case 1:
      custom_tiles(data + 1, size - 1);
      break;
    default:
      parameters_record(data + 1, size - 1);
      break;
  }
  return 0;
}
