// Saved records of the campaign map (world_map.h): only what a game changes
// on a map that the build can always make again from its folder. The map
// identity's record is in map_identity.cpp; this file registers the map's
// four record keys.
//
// "WORLD_MAP" version 3 (little-endian):
//   u32 N, then N tile records of 12 bytes in tile order: u32 road save id
//   (0 none); u8 bits 0-2 road_level, 3-4 passage_bits, 5 earthquake, 6
//   flood, 7 storm (the lowest bit of each level); u8 bit 0 the lowest bit
//   of spare_level, 1 devastated, 2-4 aux_level, 5 no_forest; u16 x; u16 y;
//   2 bytes 0. A tile is written when any of these fields is not 0.
//   u32 region count, then per region one "MAP_REGIONS" record, u32 M and M
//   road save ids of its neighbour records in list order.
// "MAP_REGIONS" version 5: u8 road_level; u32 farming_level; i32
//   harvest_level; i32 famine_threat; u32 road save id; u8 D and D tile
//   indices of devastated_tiles; 10 i32 religion shares; previous religion
//   and religion (i32 belief, i32 value each).
// Older versions read: "WORLD_MAP" 2 stores one road per neighbour the
// rebuilt region has; 1 also keeps the map's own region count and ends with
// 8 ignored bytes. "MAP_REGIONS" 1 ends after the road, 2 and 3 after the
// devastated tiles, 4 with 16 ignored bytes after them.
//
// Sound forms: a region with more than 255 devastated tiles writes the count
// 255 and its first 255 tiles, and the read appends the region's tiles whose
// devastated bit came back but which its list lacks, in tile-list order. A
// read fails (stream closed, false) on a saved tile outside the rebuilt grid,
// a region count other than the rebuilt map's, a neighbour count above the
// rebuilt region's records, or a devastated tile outside the grid.
// Road links stay save ids (saved_tile_roads, saved_road,
// saved_neighbour_roads) until resolve_saved_roads.
#include <algorithm>

#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/road_stand_in.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"

namespace {

constexpr int32_t WORLD_MAP_VERSION = 3;
// The saved devastated tiles of a region fit a one-byte count.
constexpr uint32_t MAX_SAVED_DEVASTATED = 255;
constexpr uint32_t SAVED_TILE_BYTES = 12;

const VERSION_KEYS world_map_version_keys(world_map_register_versions);

bool tile_has_saved_state(const TILE& tile) {
  return tile.road != nullptr || tile.road_level != 0 || tile.passage_bits != 0 ||
         tile.earthquake_level != 0 || tile.flood_level != 0 || tile.storm_level != 0 ||
         tile.spare_level != 0 || tile.devastated != 0 || tile.aux_level != 0 || tile.no_forest != 0;
}

bool write_belief_pair(OUTPUT_FILE& file, const BELIEF_PAIR& pair) {
  return write_s32(file, pair.belief) && write_s32(file, pair.value);
}

bool read_belief_pair(INPUT_STREAM& stream, BELIEF_PAIR& pair) {
  return read_s32(stream, pair.belief) && read_s32(stream, pair.value);
}

void write_region(OUTPUT_FILE& file, const MAP_REGION& region) {
  write_u8(file, region.road_level);
  write_u32(file, region.farming_level);
  write_s32(file, region.harvest_level);
  write_s32(file, region.famine_threat);
  write_u32(file, save_id_of(region.road));
  const uint32_t devastated = std::min(region.devastated_tiles.count(), MAX_SAVED_DEVASTATED);
  write_u8(file, static_cast<uint8_t>(devastated));
  for (uint32_t i = 0; i < devastated; ++i) write_s32(file, region.devastated_tiles[i]);
  for (int32_t share : region.religion_shares.values) write_s32(file, share);
  write_belief_pair(file, region.previous_religion);
  write_belief_pair(file, region.religion);
  write_u32(file, region.neighbours.count());
  for (const REGION_NEIGHBOUR& neighbour : region.neighbours) write_u32(file, save_id_of(neighbour.road));
}

bool fail_closed(INPUT_STREAM& stream) {
  stream.close();
  return false;
}

}  // namespace

void world_map_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("WORLD_MAP_PARAMETERS", 3);
  registry.register_version("WORLD_MAP_STREAMING_GAME_TILE", 1);
  registry.register_version("WORLD_MAP", WORLD_MAP_VERSION);
  registry.register_version("MAP_REGIONS", 5);
  // The ground tile's key rides with the map's so that every program that
  // saves a map carries it (its stream lives in custom battlefield files).
  ground_tile_register_versions(registry);
}

bool MAP_REGION::read(INPUT_STREAM& stream) {
  if (!read_u8(stream, road_level) || !read_u32(stream, farming_level) || !read_s32(stream, harvest_level) ||
      !read_s32(stream, famine_threat) || !read_u32(stream, saved_road)) {
    return false;
  }
  road = nullptr;
  mercenary_pool = nullptr;
  const int32_t version = VERSION_REGISTRY::instance().saved_version("MAP_REGIONS");
  if (version <= 1) return true;
  uint8_t count = 0;
  if (!read_u8(stream, count)) return false;
  for (uint8_t i = 0; i < count; ++i) {
    int32_t tile = 0;
    if (!read_s32(stream, tile)) return false;
    devastated_tiles.append(tile);
  }
  if (version == 4) {
    uint8_t ignored[16];
    if (stream.read(ignored, sizeof(ignored)) != sizeof(ignored)) return false;
  }
  if (version < 5) return true;
  for (int32_t& share : religion_shares.values) {
    if (!read_s32(stream, share)) return false;
  }
  return read_belief_pair(stream, previous_religion) && read_belief_pair(stream, religion);
}

bool WORLD_MAP::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  const int32_t tile_count = tiles != nullptr ? width * height : 0;
  uint32_t saved = 0;
  for (int32_t i = 0; i < tile_count; ++i) saved += tile_has_saved_state(tiles[i]) ? 1 : 0;
  write_u32(file, saved);
  if (file.has_error()) return false;
  for (int32_t i = 0; i < tile_count; ++i) {
    const TILE& tile = tiles[i];
    if (!tile_has_saved_state(tile)) continue;
    const uint32_t road = save_id_of(tile.road);
    const uint8_t record[SAVED_TILE_BYTES] = {
        static_cast<uint8_t>(road),
        static_cast<uint8_t>(road >> 8),
        static_cast<uint8_t>(road >> 16),
        static_cast<uint8_t>(road >> 24),
        static_cast<uint8_t>(tile.road_level | tile.passage_bits << 3 | (tile.earthquake_level & 1u) << 5 |
                             (tile.flood_level & 1u) << 6 | (tile.storm_level & 1u) << 7),
        static_cast<uint8_t>((tile.spare_level & 1u) | tile.devastated << 1 | tile.aux_level << 2 |
                             tile.no_forest << 5),
        static_cast<uint8_t>(i % width),
        static_cast<uint8_t>(i % width >> 8),
        static_cast<uint8_t>(i / width),
        static_cast<uint8_t>(i / width >> 8),
        0,
        0};
    file.write(record, sizeof(record));
    if (file.has_error()) return false;
  }
  write_u32(file, region_count);
  for (uint32_t i = 0; i < region_count; ++i) write_region(file, regions[i]);
  return !file.has_error();
}

bool WORLD_MAP::read(INPUT_STREAM& stream) {
  if (!stream.is_open()) return false;
  const int32_t version = VERSION_REGISTRY::instance().saved_version("WORLD_MAP");
  if (version < 1 || version > WORLD_MAP_VERSION) return fail_closed(stream);

  // The saved tiles land on the rebuilt grid, each inside it.
  uint32_t saved = 0;
  if (!read_saved_count(stream, UINT32_MAX, SAVED_TILE_BYTES, saved)) return fail_closed(stream);
  saved_tile_roads.clear();
  for (uint32_t i = 0; i < saved; ++i) {
    uint8_t record[SAVED_TILE_BYTES];
    if (stream.read(record, sizeof(record)) != sizeof(record)) return fail_closed(stream);
    const int32_t x = record[6] | record[7] << 8;
    const int32_t y = record[8] | record[9] << 8;
    if (!tile_inside(x, y) || tiles == nullptr) return fail_closed(stream);
    TILE& tile = this->tile(x, y);
    const uint32_t road = static_cast<uint32_t>(record[0]) | static_cast<uint32_t>(record[1]) << 8 |
                          static_cast<uint32_t>(record[2]) << 16 | static_cast<uint32_t>(record[3]) << 24;
    tile.road = nullptr;
    if (road != 0) saved_tile_roads.push_back({tile_index(x, y), road});
    tile.road_level = record[4] & 7u;
    tile.passage_bits = record[4] >> 3 & 3u;
    tile.earthquake_level = record[4] >> 5 & 1u;
    tile.flood_level = record[4] >> 6 & 1u;
    tile.storm_level = record[4] >> 7 & 1u;
    tile.spare_level = record[5] & 1u;
    tile.devastated = record[5] >> 1 & 1u;
    tile.aux_level = record[5] >> 2 & 7u;
    tile.no_forest = record[5] >> 5 & 1u;
  }

  // The regions: a save of another map's regions cannot be laid on this one.
  uint32_t count = 0;
  if (!read_u32(stream, count) || (version >= 2 && count != region_count)) return fail_closed(stream);
  const int32_t tile_count = tiles != nullptr ? width * height : 0;
  for (uint32_t i = 0; i < region_count; ++i) {
    MAP_REGION& region = regions[i];
    region.devastated_tiles.clear();
    if (!region.read(stream)) return fail_closed(stream);
    for (int32_t tile : region.devastated_tiles) {
      if (tile < 0 || tile >= tile_count) return fail_closed(stream);
    }
    // A list cut at 255 entries gets the rest back from the tiles' own bits.
    for (int32_t tile : region.tiles) {
      if (tiles[tile].devastated == 0) continue;
      const auto& listed = region.devastated_tiles;
      if (std::find(listed.begin(), listed.end(), tile) == listed.end()) region.devastated_tiles.append(tile);
    }
    uint32_t roads = region.neighbours.count();
    if (version == 3 && (!read_u32(stream, roads) || roads > region.neighbours.count()))
      return fail_closed(stream);
    region.saved_neighbour_roads.assign(region.neighbours.count(), 0);
    for (uint32_t j = 0; j < roads; ++j) {
      if (!read_u32(stream, region.saved_neighbour_roads[j])) return fail_closed(stream);
      region.neighbours[j].road = nullptr;
    }
  }
  if (version == 1) {
    uint8_t ignored[8];
    if (stream.read(ignored, sizeof(ignored)) != sizeof(ignored)) return fail_closed(stream);
  }
  return true;
}

void WORLD_MAP::resolve_saved_roads() {
  for (const SAVED_TILE_ROAD& saved : saved_tile_roads) {
    if (tiles != nullptr && saved.tile >= 0 && saved.tile < width * height)
      tiles[saved.tile].road = SAVE_POINTER_MAP::find_road(saved.road);
  }
  saved_tile_roads.clear();
  for (MAP_REGION& region : used_regions()) {
    if (region.saved_road != 0) region.road = SAVE_POINTER_MAP::find_road(region.saved_road);
    region.saved_road = 0;
    const uint32_t count =
        std::min(region.neighbours.count(), static_cast<uint32_t>(region.saved_neighbour_roads.size()));
    for (uint32_t i = 0; i < count; ++i) {
      if (region.saved_neighbour_roads[i] != 0)
        region.neighbours[i].road = SAVE_POINTER_MAP::find_road(region.saved_neighbour_roads[i]);
    }
    region.saved_neighbour_roads.clear();
  }
}
