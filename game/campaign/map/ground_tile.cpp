#include "game/campaign/map/ground_tile.h"

#include <bit>
#include <cstring>

#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

int32_t ground_tile_stream_version = -1;

namespace {

// n bytes of the stream; bytes past its end read as 255 (the end flag is set).
void take_bytes(INPUT_STREAM& stream, uint8_t* bytes, uint32_t n) {
  uint32_t got = stream.read(bytes, n);
  if (got < n) std::memset(bytes + got, 0xFF, n - got);
}

uint8_t take_u8(INPUT_STREAM& stream) {
  uint8_t byte;
  take_bytes(stream, &byte, 1);
  return byte;
}

uint16_t take_u16(INPUT_STREAM& stream) {
  uint8_t bytes[2];
  take_bytes(stream, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t take_u32(INPUT_STREAM& stream) {
  uint8_t bytes[4];
  take_bytes(stream, bytes, 4);
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

float take_f32(INPUT_STREAM& stream) { return std::bit_cast<float>(take_u32(stream)); }

}  // namespace

void ground_tile_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("GROUND_TILE", 1);
}

void GROUND_TILE::clear() { *this = GROUND_TILE(); }

void GROUND_TILE::clear_tags() {
  for (auto& column : cells)
    for (GROUND_TILE_CELL& c : column) c.tag = 0;
}

void GROUND_TILE_CELL::read(INPUT_STREAM& stream, GROUND_TILE_CELL& cell) {
  cell.aux_a = take_u8(stream);
  cell.aux_b = take_u8(stream);
  cell.aux_c = take_u8(stream);
  cell.noise = take_u16(stream);
  cell.height = take_f32(stream);
  for (float& n : cell.normal) n = take_f32(stream);
  cell.aux_d = take_u8(stream);
  cell.tag = take_u8(stream);
  cell.piece = take_u8(stream);
  cell.aux_e = take_u8(stream);
  cell.aux_f = take_u8(stream);
  if (ground_tile_stream_version < 4)
    cell.occupant = static_cast<int8_t>(take_u8(stream));
  else
    cell.occupant = static_cast<int16_t>(take_u16(stream));
  cell.ground_class = take_u8(stream);
  // The oldest streams marked an empty cell with piece 31.
  if (ground_tile_stream_version <= 1 && cell.piece == 31) cell.piece = GROUND_PIECE_NONE;
}

void GROUND_TILE_CELL::write(OUTPUT_FILE& file) const {
  write_u8(file, aux_a);
  write_u8(file, aux_b);
  write_u8(file, aux_c);
  write_u16(file, noise);
  write_f32(file, height);
  for (float n : normal) write_f32(file, n);
  write_u8(file, aux_d);
  write_u8(file, tag);
  write_u8(file, piece);
  write_u8(file, aux_e);
  write_u8(file, aux_f);
  write_u16(file, static_cast<uint16_t>(occupant));
  write_u8(file, ground_class);
}

INPUT_STREAM& GROUND_TILE::read(INPUT_STREAM& stream) {
  tile_x = take_u32(stream);
  tile_z = take_u32(stream);
  offset_x = take_u32(stream);
  offset_z = take_u32(stream);
  climate = take_u8(stream);
  forest_density = take_u8(stream);
  for (uint16_t& seed : neighbour_seeds) seed = take_u16(stream);
  has_road = take_u8(stream) != 0;
  road_kind = take_u8(stream);
  for (bool& exit : road_exits) exit = take_u8(stream) != 0;
  take_bytes(stream, reserved, sizeof reserved);
  has_river = take_u8(stream) != 0;
  for (bool& exit : river_exits) exit = take_u8(stream) != 0;
  for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y)
    for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) GROUND_TILE_CELL::read(stream, cells[x][y]);
  return stream;
}

bool GROUND_TILE::write(OUTPUT_FILE& file) const {
  // The file's error flag is sticky: one check at the end covers every field.
  write_u32(file, tile_x);
  write_u32(file, tile_z);
  write_u32(file, offset_x);
  write_u32(file, offset_z);
  write_u8(file, climate);
  write_u8(file, forest_density);
  for (uint16_t seed : neighbour_seeds) write_u16(file, seed);
  write_u8(file, has_road ? 1 : 0);
  write_u8(file, road_kind);
  for (bool exit : road_exits) write_u8(file, exit ? 1 : 0);
  for (uint8_t byte : reserved) write_u8(file, byte);
  write_u8(file, has_river ? 1 : 0);
  for (bool exit : river_exits) write_u8(file, exit ? 1 : 0);
  for (int32_t y = 0; y < GROUND_TILE_POINTS; ++y)
    for (int32_t x = 0; x < GROUND_TILE_POINTS; ++x) cells[x][y].write(file);
  return file.is_open() && !file.has_error();
}
