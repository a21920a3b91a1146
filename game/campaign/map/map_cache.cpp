// The map cache "map.rwm": the whole built campaign map in one file, written
// at the end of every full build and read instead of the build whenever it
// exists. Byte layout (little-endian, no padding; a list is a u32 count and
// that many u32 values; a text is a u16 length counting its zero, then the
// bytes with the zero, 0 for none):
//   u8 version 120; seven f32 terrain parameters (min and max roughness, max
//   land height, min sea height, fractal multiplier, min and max latitude);
//   i32 width, height, highest and lowest chokepoint value; the sub-tile grid
//   row by row (u16 seed, u8 roughness, u8 reserved); u32 region count and
//   one region block per region; u32 land mass count, per land mass i32 id
//   and its list of regions; one 24-byte tile block per tile, row by row; the
//   vertex grid row by row (f32 height, u8 climate, u8 ground type, u8 flags:
//   bit 0 shore, bits 1-2 farm level; u8 reserved); u32 volcano count and
//   i32 x, y each; u32 chain count, per chain i32 sea region and its list of
//   land regions.
// Region block: texts name, legion name, settlement name, rebels; i32 index;
//   lists tiles, fertile tiles; u32 neighbour count and neighbour blocks;
//   u32 sea-connection count and their blocks; resource class bits (u32
//   word count 1, one u32) and hidden resource bits (u32 word count 3, three
//   u32); i32 default faction creator; i32 settlement x, y, port x, y; u8
//   blue, green, red; i32 region value; 10 i32 religion shares; previous and
//   current religion (i32 belief, value); 8 bytes: is_sea, coast_check, 2
//   reserved, coast_check, 3 reserved; u32 reserved (the road, none after a
//   build); lists coast end tiles; u32 count and (i32 tile, f32 land cost,
//   i32 sea tile) coast tiles; list edge tiles.
// Neighbour block: i32 index, f32 route cost, u8 indirect, u32 reserved (the
//   road), u32 spare word, lists border, cover, cover forest, midpoint and
//   crossing tiles. Sea-connection block: i32 region, f32 cost, f32 length,
//   i32 income, i32 partner income, u32 count and (u32 tile, f32 land cost)
//   coastal tiles.
// Tile block: u8 ground type, 3 reserved, i32 region, i16 model id, u8 model
//   variant, 1 reserved, i32 chokepoint value, f32 movement cost factor, u8
//   blocked directions; u8 bit 0 settlement tile, 1 river source, 2 river,
//   3 ford, 4-6 coast code, 7 volcano; u8 bit 0 trade route, 1 region border,
//   2 coastal land, 3 coastal sea; 1 reserved. Reserved bytes are written 0
//   and ignored when read.
//
// The reader trusts nothing: sizes outside 1-2048, a file too short for its
// grids (known before anything is allocated), a region count of 0 or above
// 200, more than 20 land masses, any count larger than the bytes left, and
// any tile, region, land mass, ground type, climate, faction or model number
// outside what the map holds reject the file, and the build then clears the
// map and builds it from its images. No message is given either way.
#include <bit>
#include <cstring>
#include <vector>

#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/regions_db.h"
#include "game/front_end/shared_text.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/byte_form.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr uint8_t MAP_CACHE_VERSION = 120;
// Bytes per cell of the sub-tile grid, per tile block and per vertex.
constexpr uint64_t SUB_TILE_BYTES = 4;
constexpr uint64_t TILE_BLOCK_BYTES = 24;
constexpr uint64_t VERTEX_BYTES = 8;
// Highest tile model id (the last hill).
constexpr int32_t TILE_MODEL_LAST = TILE_MODEL_HILL_LAST;
// Shared text shown for a sea region.
constexpr int32_t SEA_REGION_TEXT = 240;
// Bytes the writer gathers before it hands them to the file.
constexpr size_t WRITE_CHUNK = 1 << 16;

// Gathers the little-endian fields and writes them in chunks; the first
// failed write is kept and nothing more is written after it.
class CACHE_WRITER {
 public:
  explicit CACHE_WRITER(OUTPUT_FILE& file) : file_(file) { buffer_.reserve(WRITE_CHUNK + 16); }
  void u8(uint8_t value) {
    buffer_.push_back(value);
    if (buffer_.size() >= WRITE_CHUNK) flush();
  }
  void u16(uint16_t value) {
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
  }
  void u32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) u8(static_cast<uint8_t>(value >> shift));
  }
  void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void f32(float value) { u32(std::bit_cast<uint32_t>(value)); }
  void zeros(int32_t count) {
    for (int32_t i = 0; i < count; ++i) u8(0);
  }
  void list(const DYNAMIC_ARRAY<int32_t>& values) {
    u32(values.count());
    for (int32_t value : values) i32(value);
  }
  // The stream form of a hashed string; a text too long for its u16 length
  // fails the write.
  void text(const HASHED_STRING& value) {
    if (value.text() == nullptr) {
      u16(0);
      return;
    }
    const size_t length = std::strlen(value.text()) + 1;
    if (length > 0xFFFF) {
      ok_ = false;
      return;
    }
    u16(static_cast<uint16_t>(length));
    for (size_t i = 0; i < length; ++i) u8(static_cast<uint8_t>(value.text()[i]));
  }
  bool flush() {
    if (ok_ && !buffer_.empty()) ok_ = file_.write(buffer_.data(), buffer_.size()) == buffer_.size();
    buffer_.clear();
    return ok_;
  }

 private:
  OUTPUT_FILE& file_;
  std::vector<uint8_t> buffer_;
  bool ok_ = true;
};

void write_neighbour(CACHE_WRITER& out, const REGION_NEIGHBOUR& neighbour) {
  out.i32(neighbour.index);
  out.f32(neighbour.route_cost);
  out.u8(neighbour.indirect);
  out.u32(0);
  out.i32(neighbour.spare);
  out.list(neighbour.border_tiles);
  out.list(neighbour.cover_tiles);
  out.list(neighbour.cover_forest_tiles);
  out.list(neighbour.midpoint_tiles);
  out.list(neighbour.crossing_tiles);
}

void write_sea_connection(CACHE_WRITER& out, const SEA_CONNECTION& connection) {
  out.i32(connection.region);
  out.f32(connection.cost);
  out.f32(connection.length);
  out.i32(connection.income);
  out.i32(connection.partner_income);
  out.u32(connection.coastal_tiles.count());
  for (const COASTAL_TILE_COST& entry : connection.coastal_tiles) {
    out.i32(entry.tile);
    out.f32(entry.cost);
  }
}

void write_region(CACHE_WRITER& out, const MAP_REGION& region) {
  out.text(region.name);
  out.text(region.legion_name);
  out.text(region.settlement_name);
  out.text(region.rebels);
  out.i32(region.index);
  out.list(region.tiles);
  out.list(region.fertile_tiles);
  out.u32(region.neighbours.count());
  for (const REGION_NEIGHBOUR& neighbour : region.neighbours) write_neighbour(out, neighbour);
  out.u32(region.sea_connections.count());
  for (const SEA_CONNECTION& connection : region.sea_connections) write_sea_connection(out, connection);
  out.i32(region.resource_class_bits.word_count);
  for (uint32_t word : region.resource_class_bits.words) out.u32(word);
  out.i32(region.hidden_resource_bits.word_count);
  for (uint32_t word : region.hidden_resource_bits.words) out.u32(word);
  out.i32(region.default_faction_creator);
  out.i32(region.settlement_x);
  out.i32(region.settlement_y);
  out.i32(region.port_x);
  out.i32(region.port_y);
  for (uint8_t channel : region.colour) out.u8(channel);
  out.i32(region.region_value);
  for (int32_t share : region.religion_shares.values) out.i32(share);
  out.i32(region.previous_religion.belief);
  out.i32(region.previous_religion.value);
  out.i32(region.religion.belief);
  out.i32(region.religion.value);
  out.u8(region.is_sea);
  out.u8(region.coast_check);
  out.zeros(2);
  out.u8(region.coast_check);
  out.zeros(3);
  out.u32(0);
  out.list(region.coast_end_tiles);
  out.u32(region.coast_tiles.count());
  for (const COAST_TILE& entry : region.coast_tiles) {
    out.i32(entry.tile);
    out.f32(entry.cost);
    out.i32(entry.sea_tile);
  }
  out.list(region.edge_tiles);
}

void write_tile(CACHE_WRITER& out, const TILE& tile) {
  out.u8(static_cast<uint8_t>(tile.ground_type));
  out.zeros(3);
  out.i32(tile.region);
  out.u16(static_cast<uint16_t>(tile.model_id));
  out.u8(tile.model_variant);
  out.u8(0);
  out.i32(tile.chokepoint_value);
  out.f32(tile.movement_cost_factor);
  out.u8(static_cast<uint8_t>(tile.blocked_directions));
  out.u8(static_cast<uint8_t>(tile.settlement_tile | tile.river_source << 1 | tile.river << 2 |
                              tile.ford << 3 | tile.coast_code << 4 | tile.volcano << 7));
  out.u8(static_cast<uint8_t>(tile.trade_route | tile.region_border << 1 | tile.coastal_land << 2 |
                              tile.coastal_sea << 3));
  out.u8(0);
}

// Reading. Every reader answers false when the file ends before its field.
bool read_i32_list(INPUT_STREAM& file, DYNAMIC_ARRAY<int32_t>& list) {
  uint32_t count = 0;
  if (!read_u32(file, count) || count > file.bytes_left() / 4) return false;
  list.reserve(list.count() + count);
  for (uint32_t i = 0; i < count; ++i) {
    int32_t value = 0;
    if (!read_s32(file, value)) return false;
    list.append(value);
  }
  return true;
}

bool read_belief_pair(INPUT_STREAM& file, BELIEF_PAIR& pair) {
  return read_s32(file, pair.belief) && read_s32(file, pair.value);
}

// A fixed bit set: its word count must be the set's own.
template <int32_t WORDS>
bool read_bit_set(INPUT_STREAM& file, FIXED_BIT_SET<WORDS>& set) {
  int32_t words = 0;
  if (!read_s32(file, words) || words != WORDS) return false;
  for (uint32_t& word : set.words) {
    if (!read_u32(file, word)) return false;
  }
  return true;
}

// What the indices read must stay inside.
struct CACHE_BOUNDS {
  int32_t width = 0;
  int32_t height = 0;
  uint32_t regions = 0;

  bool tile(int32_t index) const {
    return index >= 0 && static_cast<int64_t>(index) < int64_t{width} * height;
  }
  bool tiles(const DYNAMIC_ARRAY<int32_t>& list) const {
    for (int32_t index : list) {
      if (!tile(index)) return false;
    }
    return true;
  }
  bool region(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < regions; }
  bool position(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The lists and numbers of region i that index the map stay inside it.
bool region_fits(const MAP_REGION& region, uint32_t i, const CACHE_BOUNDS& bounds) {
  if (region.index != static_cast<int32_t>(i) || !bounds.tiles(region.tiles) ||
      !bounds.tiles(region.fertile_tiles) || !bounds.tiles(region.coast_end_tiles) ||
      !bounds.tiles(region.edge_tiles) || !bounds.position(region.settlement_x, region.settlement_y) ||
      !bounds.position(region.port_x, region.port_y) || region.default_faction_creator < 0 ||
      region.default_faction_creator > MAP_NO_FACTION) {
    return false;
  }
  for (const COAST_TILE& entry : region.coast_tiles) {
    if (!bounds.tile(entry.tile) || !bounds.tile(entry.sea_tile)) return false;
  }
  for (const REGION_NEIGHBOUR& neighbour : region.neighbours) {
    if (!bounds.region(neighbour.index) || !bounds.tiles(neighbour.border_tiles) ||
        !bounds.tiles(neighbour.cover_tiles) || !bounds.tiles(neighbour.cover_forest_tiles) ||
        !bounds.tiles(neighbour.midpoint_tiles) || !bounds.tiles(neighbour.crossing_tiles)) {
      return false;
    }
  }
  for (const SEA_CONNECTION& connection : region.sea_connections) {
    if (!bounds.region(connection.region)) return false;
    for (const COASTAL_TILE_COST& entry : connection.coastal_tiles) {
      if (!bounds.tile(entry.tile)) return false;
    }
  }
  return true;
}

bool read_tile(INPUT_STREAM& file, TILE& tile, const CACHE_BOUNDS& bounds) {
  uint8_t block[TILE_BLOCK_BYTES];
  if (file.read(block, sizeof(block)) != sizeof(block)) return false;
  auto word = [&block](int at) {
    return static_cast<uint32_t>(block[at]) | static_cast<uint32_t>(block[at + 1]) << 8 |
           static_cast<uint32_t>(block[at + 2]) << 16 | static_cast<uint32_t>(block[at + 3]) << 24;
  };
  const int32_t region = static_cast<int32_t>(word(4));
  const int16_t model = static_cast<int16_t>(block[8] | block[9] << 8);
  if (block[0] > STRATEGY_GROUND_TYPE_COUNT || !bounds.region(region) || model < TILE_MODEL_NONE ||
      model > TILE_MODEL_LAST) {
    return false;
  }
  tile.ground_type = block[0];
  tile.region = region;
  tile.model_id = model;
  tile.model_variant = block[10];
  tile.chokepoint_value = static_cast<int32_t>(word(12));
  tile.movement_cost_factor = std::bit_cast<float>(word(16));
  tile.blocked_directions = block[20];
  const uint8_t features = block[21];
  tile.settlement_tile = features & 1u;
  tile.river_source = features >> 1 & 1u;
  tile.river = features >> 2 & 1u;
  tile.ford = features >> 3 & 1u;
  tile.coast_code = features >> 4 & 7u;
  tile.volcano = features >> 7 & 1u;
  const uint8_t borders = block[22];
  tile.trade_route = borders & 1u;
  tile.region_border = borders >> 1 & 1u;
  tile.coastal_land = borders >> 2 & 1u;
  tile.coastal_sea = borders >> 3 & 1u;
  return true;
}

}  // namespace

bool REGION_NEIGHBOUR::read_map_cache(INPUT_STREAM& file) {
  uint32_t reserved = 0;
  uint32_t spare_word = 0;
  if (!read_s32(file, index) || !read_f32(file, route_cost) || !read_u8(file, indirect) ||
      !read_u32(file, reserved) || !read_u32(file, spare_word)) {
    return false;
  }
  spare = static_cast<int32_t>(spare_word);
  return read_i32_list(file, border_tiles) && read_i32_list(file, cover_tiles) &&
         read_i32_list(file, cover_forest_tiles) && read_i32_list(file, midpoint_tiles) &&
         read_i32_list(file, crossing_tiles);
}

bool SEA_CONNECTION::read_map_cache(INPUT_STREAM& file) {
  uint32_t count = 0;
  if (!read_s32(file, region) || !read_f32(file, cost) || !read_f32(file, length) ||
      !read_s32(file, income) || !read_s32(file, partner_income) || !read_u32(file, count) ||
      count > file.bytes_left() / 8) {
    return false;
  }
  coastal_tiles.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    COASTAL_TILE_COST entry;
    if (!read_s32(file, entry.tile) || !read_f32(file, entry.cost)) return false;
    coastal_tiles.append(entry);
  }
  return true;
}

bool MAP_REGION::read_map_cache(INPUT_STREAM& file) {
  // 1-4: the texts and what they name.
  if (!name.read(file)) return false;
  if (name.is_empty()) {
    display_name = UNISTRING();
  } else if (name.equals_text("the sea") || name.equals_text("the_sea")) {
    display_name = shared_text(SEA_REGION_TEXT);
  } else {
    const UNISTRING* shown = regions_db().localised_text(name);
    display_name = shown != nullptr ? *shown : UNISTRING();
  }
  if (!legion_name.read(file)) return false;
  // A legion new to the registry gets its shown name from the campaign's
  // name table, as the full build's regions give it.
  legion = nullptr;
  if (!legion_name.is_empty()) {
    const UNISTRING* shown = regions_db().localised_text(legion_name);
    legion = LEGION_DESCRIPTION::find_or_create_with_text(legion_name.text(), shown ? *shown : UNISTRING(""));
  }
  if (!settlement_name.read(file)) return false;
  if (!settlement_name.is_empty()) {
    const UNISTRING* shown = regions_db().localised_text(settlement_name);
    settlement_display_name = shown != nullptr ? *shown : UNISTRING();
  }
  if (!rebels.read(file)) return false;
  if (!rebels.is_empty()) {
    if (const REBEL_FACTION_TYPE* type = rebel_faction_db().find(rebels))
      rebels_display_name = type->description != nullptr ? *type->description : UNISTRING();
  }

  // 5-9: the index, the tile lists, the neighbours and the sea connections.
  uint32_t count = 0;
  if (!read_s32(file, index) || !read_i32_list(file, tiles) || !read_i32_list(file, fertile_tiles) ||
      !read_u32(file, count) || count > file.bytes_left() / 4) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (!append_neighbour().read_map_cache(file)) return false;
  }
  if (!read_u32(file, count) || count > file.bytes_left() / 4) return false;
  reserve_sea_connections(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (!append_sea_connection().read_map_cache(file)) return false;
  }

  // 10-21: the fixed fields.
  uint8_t flags[8];
  uint32_t road_slot = 0;
  if (!read_bit_set(file, resource_class_bits) || !read_bit_set(file, hidden_resource_bits) ||
      !read_s32(file, default_faction_creator) || !read_s32(file, settlement_x) ||
      !read_s32(file, settlement_y) || !read_s32(file, port_x) || !read_s32(file, port_y) ||
      file.read(colour, 3) != 3 || !read_s32(file, region_value)) {
    return false;
  }
  for (int32_t& share : religion_shares.values) {
    if (!read_s32(file, share)) return false;
  }
  if (!read_belief_pair(file, previous_religion) || !read_belief_pair(file, religion) ||
      file.read(flags, sizeof(flags)) != sizeof(flags) || !read_u32(file, road_slot)) {
    return false;
  }
  is_sea = flags[0];
  coast_check = flags[4];
  if (belief_count() > 0) religion_tally_count(religion);

  // 22-24: the coast and the map's edge.
  if (!read_i32_list(file, coast_end_tiles) || !read_u32(file, count) || count > file.bytes_left() / 12)
    return false;
  coast_tiles.reserve(coast_tiles.count() + count);
  for (uint32_t i = 0; i < count; ++i) {
    COAST_TILE entry;
    if (!read_s32(file, entry.tile) || !read_f32(file, entry.cost) || !read_s32(file, entry.sea_tile))
      return false;
    coast_tiles.append(entry);
  }
  return read_i32_list(file, edge_tiles);
}

bool WORLD_MAP::write_map_cache(const UNISTRING& path) const {
  if (!has_grids()) return false;
  OUTPUT_FILE file;
  if (!file.open(path.chars(), false)) return false;
  CACHE_WRITER out(file);
  out.u8(MAP_CACHE_VERSION);
  for (float parameter : {min_roughness, max_roughness, max_land_height, min_sea_height, fractal_multiplier,
                          min_latitude, max_latitude}) {
    out.f32(parameter);
  }
  out.i32(width);
  out.i32(height);
  out.i32(highest_chokepoint_value);
  out.i32(lowest_chokepoint_value);
  const int64_t sub_tile_count = int64_t{sub_tile_columns()} * sub_tile_rows();
  for (int64_t i = 0; i < sub_tile_count; ++i) {
    out.u16(sub_tiles[i].seed);
    out.u8(sub_tiles[i].roughness);
    out.u8(0);
  }
  out.u32(region_count);
  for (uint32_t i = 0; i < region_count; ++i) write_region(out, regions[i]);
  out.u32(land_mass_count);
  for (uint32_t i = 0; i < land_mass_count; ++i) {
    out.i32(land_masses[i].id);
    out.list(land_masses[i].regions);
  }
  const int64_t tile_count = int64_t{width} * height;
  for (int64_t i = 0; i < tile_count; ++i) write_tile(out, tiles[i]);
  const int64_t vertex_count = int64_t{vertex_columns()} * vertex_rows();
  for (int64_t i = 0; i < vertex_count; ++i) {
    const VERTEX& vertex = vertices[i];
    out.f32(vertex.height);
    out.u8(vertex.climate);
    out.u8(vertex.ground_type);
    out.u8(static_cast<uint8_t>(vertex.shore | vertex.farm_level << 1));
    out.u8(0);
  }
  out.u32(volcanoes.count());
  for (const Point& volcano : volcanoes) {
    out.i32(volcano.x);
    out.i32(volcano.y);
  }
  out.u32(coastal_chains.count());
  for (const COASTAL_CHAIN& chain : coastal_chains) {
    out.i32(chain.sea_region);
    out.list(chain.regions);
  }
  // A failed write leaves the partial file, which the next read rejects.
  if (!out.flush() || file.has_error()) return false;
  return file.close();
}

bool WORLD_MAP::read_map_cache(const UNISTRING& path) {
  INPUT_FILE file;
  if (!file.open(path, true)) return false;
  uint8_t version = 0;
  if (!read_u8(file, version) || version != MAP_CACHE_VERSION) return false;
  float parameters[7];
  for (float& parameter : parameters) {
    if (!read_f32(file, parameter)) return false;
  }
  int32_t cache_width = 0, cache_height = 0;
  if (!read_s32(file, cache_width) || !read_s32(file, cache_height) ||
      !read_s32(file, highest_chokepoint_value) || !read_s32(file, lowest_chokepoint_value)) {
    return false;
  }
  min_roughness = parameters[0];
  max_roughness = parameters[1];
  max_land_height = parameters[2];
  min_sea_height = parameters[3];
  fractal_multiplier = parameters[4];
  min_latitude = parameters[5];
  max_latitude = parameters[6];

  // The grids are made only for a size the file can hold.
  if (cache_width < 1 || cache_height < 1 || cache_width > MAP_MAX_SIDE || cache_height > MAP_MAX_SIDE)
    return false;
  const uint64_t cells = uint64_t(cache_width) * uint64_t(cache_height);
  const uint64_t grid_bytes = 4 * cells * SUB_TILE_BYTES + cells * TILE_BLOCK_BYTES +
                              uint64_t(2 * cache_width + 1) * uint64_t(2 * cache_height + 1) * VERTEX_BYTES;
  if (grid_bytes > file.bytes_left()) return false;
  width = cache_width;
  height = cache_height;
  if (!allocate_grids()) return false;
  for (int64_t i = 0, count = int64_t{sub_tile_columns()} * sub_tile_rows(); i < count; ++i) {
    uint8_t cell[SUB_TILE_BYTES];
    if (file.read(cell, sizeof(cell)) != sizeof(cell)) return false;
    sub_tiles[i].seed = static_cast<uint16_t>(cell[0] | cell[1] << 8);
    sub_tiles[i].roughness = cell[2];
  }

  uint32_t count = 0;
  if (!read_u32(file, count) || count == 0 || count > MAP_MAX_REGIONS) return false;
  region_count = count;
  const CACHE_BOUNDS bounds{width, height, region_count};
  const bool beliefs = belief_count() > 0;
  if (beliefs) religion_tally_reset();
  for (uint32_t i = 0; i < region_count; ++i) {
    if (!regions[i].read_map_cache(file) || !region_fits(regions[i], i, bounds)) return false;
  }
  if (beliefs) religion_tally_recompute();
  if (STRATEGY_MAP* strategy = get_strategy_map()) strategy->create_searches();
  for (uint32_t i = 0; i < region_count; ++i) {
    for (REGION_NEIGHBOUR& neighbour : regions[i].neighbours) neighbour.region = &regions[neighbour.index];
  }

  if (!read_u32(file, count) || count > MAP_MAX_LAND_MASSES || count > file.bytes_left() / 8) return false;
  land_mass_count = count;
  for (uint32_t i = 0; i < land_mass_count; ++i) {
    LAND_MASS& mass = land_masses[i];
    if (!read_s32(file, mass.id) || !read_i32_list(file, mass.regions)) return false;
    for (int32_t region : mass.regions) {
      if (!bounds.region(region)) return false;
      regions[region].land_mass = &mass;
    }
  }

  for (int64_t i = 0, tile_count = int64_t{width} * height; i < tile_count; ++i) {
    if (!read_tile(file, tiles[i], bounds)) return false;
  }
  const int32_t climate_count = climates != nullptr ? climates->climate_count() : 0;
  for (int64_t i = 0, vertex_count = int64_t{vertex_columns()} * vertex_rows(); i < vertex_count; ++i) {
    uint8_t cell[VERTEX_BYTES];
    if (file.read(cell, sizeof(cell)) != sizeof(cell)) return false;
    if (cell[5] > STRATEGY_GROUND_TYPE_COUNT || (climate_count > 0 && cell[4] >= climate_count)) return false;
    VERTEX& vertex = vertices[i];
    vertex.height =
        std::bit_cast<float>(static_cast<uint32_t>(cell[0]) | static_cast<uint32_t>(cell[1]) << 8 |
                             static_cast<uint32_t>(cell[2]) << 16 | static_cast<uint32_t>(cell[3]) << 24);
    vertex.climate = cell[4];
    vertex.ground_type = cell[5];
    vertex.shore = cell[6] & 1u;
    vertex.farm_level = cell[6] >> 1 & 3u;
  }

  if (!read_u32(file, count) || count > file.bytes_left() / 8) return false;
  volcanoes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Point volcano;
    if (!read_s32(file, volcano.x) || !read_s32(file, volcano.y) || !bounds.position(volcano.x, volcano.y))
      return false;
    volcanoes.append(volcano);
  }

  if (!read_u32(file, count) || count > file.bytes_left() / 8) return false;
  for (uint32_t i = 0; i < count; ++i) {
    COASTAL_CHAIN& chain = coastal_chains.append();
    if (!read_s32(file, chain.sea_region) || !bounds.region(chain.sea_region) ||
        !read_i32_list(file, chain.regions)) {
      return false;
    }
    for (int32_t region : chain.regions) {
      if (!bounds.region(region)) return false;
    }
  }
  return file.close();
}
