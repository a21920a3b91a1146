#include "game/campaign/map/custom_tiles.h"

#include "game/campaign/map/world_map.h"
#include "game/shell/data_paths.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

bool expecting(SCRIPT_READER& reader, const char* message) {
  report_data_file_error(reader, message);
  return false;
}

}  // namespace

bool CUSTOM_TILE::read(SCRIPT_READER& reader) {
  id.assign(reader.read_field());
  if (!reader.next_field()) return expecting(reader, "Expecting x ordinate.");
  x = reader.read_int();
  if (!reader.next_token()) return expecting(reader, "Expecting z ordinate.");
  z = reader.read_int();
  if (!reader.next_field()) return expecting(reader, "Expecting rbm filename.");
  file = UNISTRING(reader.read_field());
  reader.next_line();
  return true;
}

bool CUSTOM_TILES_DB::read_all(SCRIPT_READER& reader) {
  if (reader.cursor() < reader.end() && reader.at_line_end()) reader.next_line();
  return DATABASE_TABLE::read_all(reader);
}

bool WORLD_MAP::custom_tile_path(int32_t x, int32_t z, UNISTRING& out) const {
  for (int32_t i = 0; i < custom_tiles.get_count(); ++i) {
    const CUSTOM_TILE& tile = custom_tiles.at(i);
    if (tile.x != x || tile.z != z) continue;
    out = UNISTRING::construct_from_system_text(resolve_data_dir_path("world/maps"));
    out.append_text("/");
    out.append(map_folder);
    out.append_text("/custom_tiles/");
    out.append(tile.file);
    return true;
  }
  return false;
}
