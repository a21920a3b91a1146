// The ground tile record: its reset, its stream form under the versions of
// custom battlefield files (hand-made streams, field values from the form)
// and the writer's round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/campaign/map/ground_tile.h"
#include "game/shell/tests/byte_form_files.h"
#include "game/util/text/version_registry.h"

namespace {

// Restores the stream version a test changed.
struct STREAM_VERSION_SCOPE {
  explicit STREAM_VERSION_SCOPE(int32_t version) { ground_tile_stream_version = version; }
  ~STREAM_VERSION_SCOPE() { ground_tile_stream_version = -1; }
};

void push_u16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void push_f32(std::vector<uint8_t>& bytes, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  push_u32(bytes, bits);
}

// The 56-byte header: tile (3, 4), offsets (32, 64), climate 2, forest 3,
// seeds 100 + i, road kind 'B' leaving toward y - 1 and x + 1, reserved
// 1..9, river leaving toward y + 1 and x - 1.
std::vector<uint8_t> stream_header() {
  std::vector<uint8_t> bytes;
  push_u32(bytes, 3);
  push_u32(bytes, 4);
  push_u32(bytes, 32);
  push_u32(bytes, 64);
  bytes.push_back(2);
  bytes.push_back(3);
  for (uint16_t i = 0; i < 9; ++i) push_u16(bytes, static_cast<uint16_t>(100 + i));
  for (uint8_t b : {1, 66, 0, 1, 0, 1}) bytes.push_back(b);
  for (uint8_t b = 1; b <= 9; ++b) bytes.push_back(b);
  for (uint8_t b : {1, 1, 0, 1, 0}) bytes.push_back(b);
  return bytes;
}

// One streamed cell; occupant_bytes are 1 (v < 4) or 2 (v >= 4) bytes.
void push_cell(std::vector<uint8_t>& bytes, uint16_t noise, uint8_t piece,
               const std::vector<uint8_t>& occupant_bytes) {
  for (uint8_t b : {10, 11, 12}) bytes.push_back(b);
  push_u16(bytes, noise);
  push_f32(bytes, 1.5f);
  for (float n : {0.25f, 0.5f, -0.75f}) push_f32(bytes, n);
  for (uint8_t b : {20, 21}) bytes.push_back(b);
  bytes.push_back(piece);
  for (uint8_t b : {22, 23}) bytes.push_back(b);
  bytes.insert(bytes.end(), occupant_bytes.begin(), occupant_bytes.end());
  bytes.push_back(5);
}

// A whole stream whose every cell carries the given piece and occupant
// bytes, and noise = 33 y + x so that the cell order shows.
std::vector<uint8_t> stream_of(uint8_t piece, const std::vector<uint8_t>& occupant_bytes) {
  std::vector<uint8_t> bytes = stream_header();
  for (int y = 0; y < GROUND_TILE_POINTS; ++y)
    for (int x = 0; x < GROUND_TILE_POINTS; ++x)
      push_cell(bytes, static_cast<uint16_t>(33 * y + x), piece, occupant_bytes);
  return bytes;
}

}  // namespace

TEST(GroundTile, AClearedTileHasNoCulturesNoGroundTypeNoExitsAndPieceZero) {
  GROUND_TILE tile;
  tile.settlement_culture = 2;
  tile.region_culture = 3;
  tile.ground_type = 4;
  tile.farm_level = 2;
  tile.has_road = tile.has_river = true;
  tile.road_exits[1] = tile.river_exits[3] = true;
  tile.neighbour_seeds[4] = 77;
  tile.cell(5, 6).piece = 31;
  tile.cell(5, 6).occupant = -1;
  tile.cell(32, 0).ground_class = 3;
  tile.cell(0, 32).tag = 9;
  tile.clear();

  EXPECT_EQ(tile.settlement_culture, 7);
  EXPECT_EQ(tile.region_culture, 7);
  EXPECT_EQ(tile.ground_type, 14);
  EXPECT_EQ(tile.farm_level, 0);
  EXPECT_FALSE(tile.has_road);
  EXPECT_FALSE(tile.has_river);
  for (int side = 0; side < GROUND_SIDE_COUNT; ++side) {
    EXPECT_FALSE(tile.road_exits[side]);
    EXPECT_FALSE(tile.river_exits[side]);
  }
  EXPECT_EQ(tile.neighbour_seeds[4], 0);
  for (int x = 0; x < GROUND_TILE_POINTS; ++x)
    for (int y = 0; y < GROUND_TILE_POINTS; ++y) {
      const GROUND_TILE_CELL& c = tile.cell(x, y);
      ASSERT_EQ(c.piece, 0) << x << "," << y;
      ASSERT_EQ(c.occupant, 0);
      ASSERT_EQ(c.ground_class, 0);
      ASSERT_EQ(c.tag, 0);
    }

  tile.cell(7, 8).tag = 1;
  tile.cell(32, 32).tag = 2;
  tile.cell(7, 8).piece = 4;
  tile.clear_tags();
  EXPECT_EQ(tile.cell(7, 8).tag, 0);
  EXPECT_EQ(tile.cell(32, 32).tag, 0);
  EXPECT_EQ(tile.cell(7, 8).piece, 4);
}

TEST(GroundTile, GridPositionsFollowTheCentrePoint) {
  struct CASE {
    int32_t index, point, square_centre, frame;
  } cases[] = {{0, -1024, -992, 14336}, {16, 0, 32, 15360}, {31, 960, 992, 16320}, {32, 1024, 1056, 16384}};
  for (const CASE& c : cases) {
    EXPECT_EQ(ground_point_position(c.index), c.point) << c.index;
    EXPECT_EQ(ground_square_centre(c.index), c.square_centre) << c.index;
    EXPECT_EQ(ground_frame_position(c.index), c.frame) << c.index;
  }
}

TEST(GroundTile, OldStreamsWidenTheOccupantAndMapTheOldEmptyPiece) {
  struct CASE {
    int32_t version;
    uint8_t piece_byte;
    std::vector<uint8_t> occupant_bytes;
    uint8_t piece;
    int16_t occupant;
  } cases[] = {
      {0, 31, {0xFF}, 255, -1},      {1, 31, {0x80}, 255, -128},     {1, 30, {0x7F}, 30, 127},
      {2, 31, {0xFF}, 31, -1},       {3, 31, {0x80}, 31, -128},      {3, 255, {0x05}, 255, 5},
      {4, 31, {0xFF, 0xFF}, 31, -1}, {5, 31, {0x80, 0x00}, 31, 128}, {5, 7, {0x00, 0x80}, 7, -32768},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.version);
    STREAM_VERSION_SCOPE version(c.version);
    BYTE_FORM_FILES files;
    std::vector<uint8_t> bytes = stream_of(c.piece_byte, c.occupant_bytes);
    ASSERT_EQ(bytes.size(), 56u + 1089u * (c.version >= 4 ? 29u : 28u));
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, bytes));

    GROUND_TILE tile;
    tile.clear();
    tile.farm_level = 3;
    tile.has_watchtower = true;
    tile.read(input);
    EXPECT_FALSE(input.at_end());
    EXPECT_EQ(input.bytes_left(), 0u);

    // Header fields from the stream; campaign facts untouched.
    EXPECT_EQ(tile.tile_x, 3u);
    EXPECT_EQ(tile.tile_z, 4u);
    EXPECT_EQ(tile.offset_x, 32u);
    EXPECT_EQ(tile.offset_z, 64u);
    EXPECT_EQ(tile.climate, 2);
    EXPECT_EQ(tile.forest_density, 3);
    EXPECT_EQ(tile.neighbour_seeds[0], 100);
    EXPECT_EQ(tile.neighbour_seeds[8], 108);
    EXPECT_TRUE(tile.has_road);
    EXPECT_EQ(tile.road_kind, 66);
    EXPECT_FALSE(tile.road_exits[GROUND_SIDE_Y_PLUS]);
    EXPECT_TRUE(tile.road_exits[GROUND_SIDE_Y_MINUS]);
    EXPECT_FALSE(tile.road_exits[GROUND_SIDE_X_MINUS]);
    EXPECT_TRUE(tile.road_exits[GROUND_SIDE_X_PLUS]);
    EXPECT_EQ(tile.reserved[0], 1);
    EXPECT_EQ(tile.reserved[8], 9);
    EXPECT_TRUE(tile.has_river);
    EXPECT_TRUE(tile.river_exits[GROUND_SIDE_Y_PLUS]);
    EXPECT_FALSE(tile.river_exits[GROUND_SIDE_Y_MINUS]);
    EXPECT_TRUE(tile.river_exits[GROUND_SIDE_X_MINUS]);
    EXPECT_FALSE(tile.river_exits[GROUND_SIDE_X_PLUS]);
    EXPECT_EQ(tile.settlement_culture, 7);
    EXPECT_EQ(tile.region_culture, 7);
    EXPECT_EQ(tile.ground_type, 14);
    EXPECT_EQ(tile.farm_level, 3);
    EXPECT_TRUE(tile.has_watchtower);

    // Cells y outer, x inner.
    EXPECT_EQ(tile.cell(1, 0).noise, 1);
    EXPECT_EQ(tile.cell(0, 1).noise, 33);
    EXPECT_EQ(tile.cell(32, 32).noise, 1088);
    for (int x = 0; x < GROUND_TILE_POINTS; ++x)
      for (int y = 0; y < GROUND_TILE_POINTS; ++y) {
        const GROUND_TILE_CELL& cell = tile.cell(x, y);
        ASSERT_EQ(cell.piece, c.piece) << x << "," << y;
        ASSERT_EQ(cell.occupant, c.occupant) << x << "," << y;
        ASSERT_EQ(cell.ground_class, 5) << x << "," << y;
      }
    const GROUND_TILE_CELL& cell = tile.cell(9, 17);
    EXPECT_EQ(cell.aux_a, 10);
    EXPECT_EQ(cell.aux_b, 11);
    EXPECT_EQ(cell.aux_c, 12);
    EXPECT_EQ(cell.height, 1.5f);
    EXPECT_EQ(cell.normal[0], 0.25f);
    EXPECT_EQ(cell.normal[1], 0.5f);
    EXPECT_EQ(cell.normal[2], -0.75f);
    EXPECT_EQ(cell.aux_d, 20);
    EXPECT_EQ(cell.tag, 21);
    EXPECT_EQ(cell.aux_e, 22);
    EXPECT_EQ(cell.aux_f, 23);
  }
}

TEST(GroundTile, AStreamCutShortReadsTheMissingBytesAs255AndStaysInside) {
  STREAM_VERSION_SCOPE version(5);
  BYTE_FORM_FILES files;
  std::vector<uint8_t> bytes = stream_of(4, {0x02, 0x00});
  // Cut inside the height of cell (1, 0): its noise is whole, its height is not.
  bytes.resize(56 + 29 + 6);
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, bytes));
  GROUND_TILE tile;
  tile.read(input);
  EXPECT_TRUE(input.at_end());
  EXPECT_EQ(tile.cell(0, 0).piece, 4);
  EXPECT_EQ(tile.cell(0, 0).occupant, 2);
  EXPECT_EQ(tile.cell(1, 0).noise, 1);
  EXPECT_EQ(tile.cell(1, 0).piece, 255);
  EXPECT_EQ(tile.cell(1, 0).occupant, -1);
  EXPECT_EQ(tile.cell(32, 32).ground_class, 255);
  EXPECT_EQ(tile.cell(32, 32).noise, 0xFFFF);
}

TEST(GroundTile, TheWriterGivesTheCurrentFormAndReadsBackField) {
  BYTE_FORM_FILES files;
  GROUND_TILE tile;
  tile.tile_x = 70000;
  tile.tile_z = 2;
  tile.offset_x = 96;
  tile.climate = 4;
  tile.forest_density = 1;
  for (int i = 0; i < 9; ++i) tile.neighbour_seeds[i] = static_cast<uint16_t>(32767 - i);
  tile.has_road = true;
  tile.road_kind = GROUND_ROAD_KIND_A;
  tile.road_exits[GROUND_SIDE_X_MINUS] = true;
  tile.reserved[4] = 0xAB;
  tile.has_river = true;
  tile.river_exits[GROUND_SIDE_Y_MINUS] = true;
  for (int x = 0; x < GROUND_TILE_POINTS; ++x)
    for (int y = 0; y < GROUND_TILE_POINTS; ++y) {
      GROUND_TILE_CELL& c = tile.cell(x, y);
      c.aux_a = static_cast<uint8_t>(x);
      c.aux_b = 255;
      c.aux_c = static_cast<uint8_t>(y);
      c.noise = static_cast<uint16_t>(x * 1000 + y);
      c.height = static_cast<float>(x) * 0.5f - static_cast<float>(y);
      c.normal[0] = 0.1f * static_cast<float>(x);
      c.normal[1] = 1.0f;
      c.normal[2] = -0.1f * static_cast<float>(y);
      c.aux_d = 1;
      c.tag = 2;
      c.piece = static_cast<uint8_t>((x + y) % 38);
      c.aux_e = 3;
      c.aux_f = 4;
      c.occupant = static_cast<int16_t>(x == y ? -1 : 300 * x - y);
      c.ground_class = static_cast<uint8_t>(x % 7);
    }
  std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { EXPECT_TRUE(tile.write(file)); });
  ASSERT_EQ(bytes.size(), 56u + 1089u * 29u);
  // Header bytes from the form: tile_x 70000 = 0x11170, then the seeds at 18.
  EXPECT_EQ(bytes[0], 0x70);
  EXPECT_EQ(bytes[1], 0x11);
  EXPECT_EQ(bytes[2], 0x01);
  EXPECT_EQ(bytes[18], 0xFF);
  EXPECT_EQ(bytes[19], 0x7F);
  EXPECT_EQ(bytes[36], 1);     // has_road
  EXPECT_EQ(bytes[37], 65);    // road_kind
  EXPECT_EQ(bytes[40], 1);     // road exit toward x - 1
  EXPECT_EQ(bytes[46], 0xAB);  // reserved[4]
  EXPECT_EQ(bytes[51], 1);     // has_river
  EXPECT_EQ(bytes[53], 1);     // river exit toward y - 1
  // Cell (1, 0) follows cell (0, 0): aux_a 1, piece 1 at byte 23, occupant
  // 300 at bytes 26-27, ground class 1 at byte 28.
  EXPECT_EQ(bytes[56 + 29], 1);
  EXPECT_EQ(bytes[56 + 29 + 23], 1);
  EXPECT_EQ(bytes[56 + 29 + 26], 0x2C);
  EXPECT_EQ(bytes[56 + 29 + 27], 0x01);
  EXPECT_EQ(bytes[56 + 29 + 28], 1);

  STREAM_VERSION_SCOPE version(5);
  INPUT_FILE input;
  ASSERT_TRUE(files.open(input, bytes));
  GROUND_TILE back;
  back.read(input);
  EXPECT_FALSE(input.at_end());
  std::vector<uint8_t> again = files.written([&](OUTPUT_FILE& file) { EXPECT_TRUE(back.write(file)); });
  EXPECT_EQ(again, bytes);
  EXPECT_EQ(back.cell(3, 3).occupant, -1);
  EXPECT_EQ(back.cell(20, 5).occupant, 5995);
  EXPECT_EQ(back.cell(32, 31).normal[2], tile.cell(32, 31).normal[2]);

  OUTPUT_FILE closed;
  EXPECT_FALSE(tile.write(closed));
}

TEST(GroundTile, RegistersItsVersion) {
  VERSION_REGISTRY registry;
  ground_tile_register_versions(registry);
  EXPECT_EQ(registry.current_version("GROUND_TILE"), 1);
  EXPECT_EQ(VERSION_REGISTRY::instance().current_version("GROUND_TILE"), 1);
}
