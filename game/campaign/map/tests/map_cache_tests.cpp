#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "game/campaign/map/tests/map_dump.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/climates.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/regions_db.h"
#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/util/text/stream_utils.h"
#include "platform/sys/tests/test_folder.h"

namespace {

// A 6 x 4 map filled by hand with a value in every field the cache keeps:
// three land regions and a sea, neighbours with all five lists, sea connections, coast and
// edge lists, land masses, a coastal chain, a volcano, and tiles, vertices
// and sub-tiles that differ from each other.
class MapCache : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string climate_text =
        "climates\n{\n\tmild\n\thot\n}\nclimate mild\n{\n\tcolour 1 2 3\n\theat 1\n}\n"
        "climate hot\n{\n\tcolour 4 5 6\n\theat 3\n}\n";
    ASSERT_TRUE(climate_table.load_text(climate_text.data(), static_cast<uint32_t>(climate_text.size())));
    KEYED_STRING_TABLE* names = create_empty_keyed_string_table();
    names->insert(UNISTRING("Fenmark"), UNISTRING("The Fens"));
    names->insert(UNISTRING("Marsh_Town"), UNISTRING("Marsh Town"));
    regions_db().set_name_table(names);
    fill(map);
  }
  void TearDown() override {
    regions_db().clear();
    regions_db().release_name_table();
    legion_registry_clear();
  }

  void fill(WORLD_MAP& m) {
    m.climates = &climate_table;
    ASSERT_TRUE(m.set_size(6, 4, 4));
    m.min_roughness = 12.5f;
    m.max_latitude = 0.75f;
    m.highest_chokepoint_value = 900;
    m.lowest_chokepoint_value = -3;
    for (int32_t i = 0; i < m.sub_tile_columns() * m.sub_tile_rows(); ++i) {
      m.sub_tiles[i].seed = static_cast<uint16_t>(1000 * i + 7);
      m.sub_tiles[i].roughness = static_cast<uint8_t>(3 * i);
    }
    for (int32_t i = 0; i < m.vertex_columns() * m.vertex_rows(); ++i) {
      VERTEX& v = m.vertices[i];
      v.height = -50.0f + 12.25f * static_cast<float>(i);
      v.climate = static_cast<uint8_t>(i % 2);
      v.ground_type = static_cast<uint8_t>(i % 15);
      v.shore = i % 3 == 0;
      v.farm_level = i % 4;
    }
    // Columns 0-1 region 0, 2-3 region 1, 4 region 2, 5 the sea (3).
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        TILE& t = m.tile(x, y);
        const int32_t i = m.tile_index(x, y);
        t.region = x < 2 ? 0 : x < 4 ? 1 : x == 4 ? 2 : 3;
        t.ground_type = x == 5 ? 12 : i % 10;
        t.model_id = static_cast<int16_t>(i % 3 == 0 ? -1 : 100 + 9 * i);
        t.model_variant = static_cast<uint8_t>(i % 5);
        t.chokepoint_value = 37 * i - 20;
        t.movement_cost_factor = i % 2 ? 0.8f : 1.0f;
        t.blocked_directions = static_cast<uint8_t>(i * 11);
        t.settlement_tile = i % 7 == 1;
        t.river_source = i % 5 == 2;
        t.river = i % 4 == 1;
        t.ford = i % 6 == 3;
        t.coast_code = i % 7;
        t.volcano = i % 8 == 4;
        t.trade_route = i % 3 == 1;
        t.region_border = x == 1 || x == 2;
        t.coastal_land = x == 4;
        t.coastal_sea = x == 5;
      }
    }
    m.list_region_tiles();
    const char* names[4] = {"Fenmark", "Hillmark", "Stonemark", "the sea"};
    for (int32_t r = 0; r < 4; ++r) {
      MAP_REGION& region = m.regions[r];
      region.name.assign(names[r]);
      region.colour[0] = static_cast<uint8_t>(10 * r);
      region.colour[1] = 140;
      region.colour[2] = static_cast<uint8_t>(r == 3 ? 41 : 200);
      region.region_value = 5 + r;
      region.default_faction_creator = r;
      region.religion_shares.values[r] = 60;
      region.religion = {r, 60};
      region.previous_religion = {9 - r, 4};
      region.is_sea = r == 3;
      region.coast_check = static_cast<uint8_t>(r);
      for (int32_t tile : region.tiles) {
        if (m.tiles[tile].ground_type <= 2) region.fertile_tiles.append(tile);
        if (tile % 6 == 0 || tile % 6 == 5 || tile < 6 || tile >= 18) region.edge_tiles.append(tile);
      }
      if (r == 3) continue;
      region.settlement_name.assign(r == 0 ? "Marsh_Town" : "Upton");
      region.settlement_x = 2 * r;
      region.settlement_y = 1 + r % 2;
      region.resource_class_bits.words[0] = 0x8001u << r;
      region.hidden_resource_bits.words[r] = 0xC0000003u;
    }
    m.regions[0].legion_name.assign("legio_fen");
    m.regions[1].rebels.assign("brigands");
    m.regions[2].port_x = 4;
    m.regions[2].port_y = 3;
    // Neighbours both ways, with every list.
    auto link = [&](int32_t a, int32_t b, float cost, uint8_t indirect, int32_t first_tile) {
      for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        REGION_NEIGHBOUR& n = m.regions[from].neighbours.append();
        n.index = to;
        n.region = &m.regions[to];
        n.route_cost = cost;
        n.indirect = indirect;
        n.spare = 70 + to;
        n.border_tiles.append(first_tile);
        n.border_tiles.append(first_tile + 6);
        n.cover_tiles.append(first_tile + 12);
        n.cover_forest_tiles.append(first_tile + 18);
        n.midpoint_tiles.append(first_tile);
        n.midpoint_tiles.append(first_tile + 1);
        n.crossing_tiles.append(first_tile + 6);
      }
    };
    link(0, 1, 14.5f, 0, 1);
    link(1, 2, 9.25f, 1, 3);
    link(2, 3, 2000.0f, 0, 4);
    SEA_CONNECTION& connection = m.regions[2].sea_connections.append();
    connection.region = 0;
    connection.cost = 31.5f;
    connection.length = 12.0f;
    connection.income = 140;
    connection.partner_income = 35;
    connection.coastal_tiles.append(COASTAL_TILE_COST{6, 2.5f});
    connection.coastal_tiles.append(COASTAL_TILE_COST{0, 4.0f});
    SEA_CONNECTION& back = m.regions[0].sea_connections.append();
    back.region = 2;
    back.cost = -1.0f;
    back.length = -1.0f;
    m.regions[2].coast_end_tiles.append(5);
    m.regions[2].coast_end_tiles.append(23);
    m.regions[2].coast_tiles.append(COAST_TILE{4, 1.5f, 5});
    m.regions[2].coast_tiles.append(COAST_TILE{22, 0.0f, 23});
    // Land masses: regions 0 and 1, region 2 alone.
    m.land_mass_count = 2;
    for (int32_t r : {0, 1}) m.land_masses[0].regions.append(r);
    m.land_masses[0].id = 0;
    m.land_masses[1].id = 1;
    m.land_masses[1].regions.append(2);
    m.regions[0].land_mass = m.regions[1].land_mass = &m.land_masses[0];
    m.regions[2].land_mass = &m.land_masses[1];
    COASTAL_CHAIN& chain = m.coastal_chains.append();
    chain.sea_region = 3;
    chain.regions.append(2);
    chain.regions.append(0);
    m.volcanoes.append(Point{1, 2});
  }

  std::vector<uint8_t> write(const WORLD_MAP& m, bool expect_ok = true) {
    EXPECT_EQ(m.write_map_cache(path), expect_ok);
    std::ifstream in(folder.file("map.rwm"), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // A cleared map, its climates linked, reads the bytes as "map.rwm".
  bool read(WORLD_MAP& m, const std::vector<uint8_t>& bytes) {
    folder.write("map.rwm", bytes);
    m.clear();
    m.climates = &climate_table;
    return m.read_map_cache(path);
  }

  TEST_FOLDER folder;
  const UNISTRING path = UNISTRING::construct_from_system_text(folder.file("map.rwm").c_str());
  CLIMATE_DB climate_table;
  WORLD_MAP map;
};

// Everything the cache keeps comes back, nothing else is left over (river
// sources and fords empty, every owner 21, no roads), the neighbours point at
// their regions and the regions at their land masses; written again, the
// cache is the same file.
TEST_F(MapCache, RoundTripGivesTheSameMapAndTheSameBytes) {
  map.river_sources.append(Point{2, 2});
  map.fords.append(Point{3, 1});
  map.tile(1, 1).owner = 4;
  const std::vector<uint8_t> bytes = write(map);
  map.river_sources.clear();
  map.fords.clear();
  map.tile(1, 1).owner = MAP_NO_FACTION;
  const std::string expected = map_dump(map);

  WORLD_MAP loaded;
  ASSERT_TRUE(read(loaded, bytes));
  EXPECT_EQ(map_dump(loaded), expected);
  EXPECT_EQ(write(loaded), bytes);
  EXPECT_EQ(loaded.regions[1].neighbours[1].region, &loaded.regions[2]);
  EXPECT_EQ(loaded.regions[2].land_mass, &loaded.land_masses[1]);
  EXPECT_EQ(loaded.regions[3].land_mass, nullptr);
  const SEA_CONNECTION& connection = loaded.regions[2].sea_connections[0];
  EXPECT_EQ(connection.sea_region, -1);
  EXPECT_EQ(connection.display_id, -1);
  EXPECT_EQ(connection.display_path.count(), 0u);

  // Shown names: from the regions' name table, the sea's from the shared
  // texts, a legion found or made for its name.
  EXPECT_STREQ(unistring_to_narrow(loaded.regions[0].display_name), "The Fens");
  EXPECT_STREQ(unistring_to_narrow(loaded.regions[0].settlement_display_name), "Marsh Town");
  EXPECT_EQ(loaded.regions[1].display_name.length(), 0);
  EXPECT_TRUE(loaded.regions[3].display_name.equals(shared_text(240)));
  ASSERT_NE(loaded.regions[0].legion, nullptr);
  EXPECT_EQ(loaded.regions[1].legion, nullptr);
}

TEST_F(MapCache, EitherSpellingOfTheSeaShowsSharedText240) {
  map.regions[2].name.assign("the_sea");
  WORLD_MAP loaded;
  ASSERT_TRUE(read(loaded, write(map)));
  EXPECT_TRUE(loaded.regions[2].display_name.equals(shared_text(240)));
  EXPECT_TRUE(loaded.regions[3].display_name.equals(loaded.regions[2].display_name));
}

// A 1 x 1 map of one region with nothing in its lists: the whole file is 332
// bytes by the format (45 header, 16 sub-tiles, 4 + 159 region, 4 land
// masses, 24 tile, 72 vertices, 4 volcanoes, 4 chains).
class MapCacheGolden : public MapCache {
 protected:
  void SetUp() override {
    MapCache::SetUp();
    tiny.set_size(1, 1, 1);
    tiny.regions[0].is_sea = 1;
    tiny.regions[0].coast_check = 2;
    TILE& t = tiny.tile(0, 0);
    t.ground_type = 11;
    t.model_id = 297;
    t.model_variant = 6;
    t.chokepoint_value = 0x01020304;
    t.movement_cost_factor = 0.9f;
    t.blocked_directions = 0x81;
    t.coast_code = 5;
    t.volcano = 1;
    t.river = 1;
    t.settlement_tile = 1;
    t.coastal_sea = 1;
    t.trade_route = 1;
  }
  static constexpr size_t REGION_COUNT_AT = 61;
  static constexpr size_t TILE_LIST_AT = 77;
  static constexpr size_t ITEM_20_AT = 200;
  static constexpr size_t LAND_MASSES_AT = 224;
  static constexpr size_t TILE_AT = 228;
  WORLD_MAP tiny;
};

TEST_F(MapCacheGolden, TileBlockAndRegionFlagsHaveTheirBytes) {
  const std::vector<uint8_t> bytes = write(tiny);
  ASSERT_EQ(bytes.size(), 332u);
  EXPECT_EQ(bytes[0], 120);
  // 0.9f is 0x3F666666.
  const std::vector<uint8_t> tile_block = {
      11,    0, 0, 0, 0, 0,    0,    0,    0x29, 0x01, 6,
      0,     4, 3, 2, 1, 0x66, 0x66, 0x66, 0x3F, 0x81, 5 * 16 + 128 + 4 + 1,
      1 + 8, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + TILE_AT, bytes.begin() + TILE_AT + 24), tile_block);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + ITEM_20_AT, bytes.begin() + ITEM_20_AT + 8),
            (std::vector<uint8_t>{1, 2, 0, 0, 2, 0, 0, 0}));

  // Reserved bytes carry nothing: filled with ones they read the same map.
  std::vector<uint8_t> noisy = bytes;
  for (size_t at : {TILE_AT + 1, TILE_AT + 2, TILE_AT + 3, TILE_AT + 11, TILE_AT + 23, ITEM_20_AT + 2,
                    ITEM_20_AT + 5, ITEM_20_AT + 8, size_t{60}})
    noisy[at] = 0xFF;
  WORLD_MAP loaded;
  ASSERT_TRUE(read(loaded, noisy));
  EXPECT_EQ(map_dump(loaded), map_dump(tiny));
  EXPECT_EQ(loaded.regions[0].coast_check, 2);
  EXPECT_EQ(loaded.regions[0].is_sea, 1);
}

// Damaged files are rejected; a cleared map then reads the good file to the
// same map as before.
TEST_F(MapCacheGolden, DamagedFilesAreRejected) {
  const std::vector<uint8_t> good = write(tiny);
  WORLD_MAP loaded;
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(read(loaded, std::vector<uint8_t>(good.begin(), good.begin() + cut))) << cut;
  }
  auto with_u32 = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
  };
  struct CASE {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> version_w = good;
  version_w[0] = 119;
  std::vector<uint8_t> huge = with_u32(29, 2048);
  huge = std::vector<uint8_t>(huge.begin(), huge.begin() + 33);
  for (int i = 0; i < 4; ++i) huge.push_back(i == 1 ? 8 : 0);  // height 2048
  const CASE cases[] = {
      {"version byte 119", version_w},
      {"width 0", with_u32(29, 0)},
      {"width 2049", with_u32(29, 2049)},
      {"negative height", with_u32(33, 0xFFFFFFFFu)},
      {"2048 x 2048 in a short file", huge},
      {"width 2 without the grids", with_u32(29, 2)},
      {"region count 0", with_u32(REGION_COUNT_AT, 0)},
      {"region count 201", with_u32(REGION_COUNT_AT, 201)},
      {"region count 2", with_u32(REGION_COUNT_AT, 2)},
      {"tile list beyond the bytes", with_u32(TILE_LIST_AT, 0x40000000u)},
      {"land mass count 21", with_u32(LAND_MASSES_AT, 21)},
      {"tile region 1", with_u32(TILE_AT + 4, 1)},
      {"tile region -1", with_u32(TILE_AT + 4, 0xFFFFFFFFu)},
  };
  for (const CASE& bad : cases) {
    SCOPED_TRACE(bad.name);
    EXPECT_FALSE(read(loaded, bad.bytes));
  }
  ASSERT_TRUE(read(loaded, good));
  EXPECT_EQ(map_dump(loaded), map_dump(tiny));
}

// Every index the file holds must lie inside the map it describes: a map
// damaged in one place is written and its cache refused.
TEST_F(MapCache, IndicesOutsideTheMapRejectTheFile) {
  struct CASE {
    const char* name;
    std::function<void(WORLD_MAP&)> damage;
  };
  const CASE cases[] = {
      {"own index", [](WORLD_MAP& m) { m.regions[1].index = 2; }},
      {"region tile", [](WORLD_MAP& m) { m.regions[0].tiles.append(24); }},
      {"fertile tile", [](WORLD_MAP& m) { m.regions[0].fertile_tiles.append(-1); }},
      {"edge tile", [](WORLD_MAP& m) { m.regions[3].edge_tiles.append(99); }},
      {"coast end", [](WORLD_MAP& m) { m.regions[2].coast_end_tiles.append(24); }},
      {"coast tile", [](WORLD_MAP& m) { m.regions[2].coast_tiles[0].tile = -5; }},
      {"coast sea tile", [](WORLD_MAP& m) { m.regions[2].coast_tiles[1].sea_tile = 24; }},
      {"neighbour region", [](WORLD_MAP& m) { m.regions[0].neighbours[0].index = 4; }},
      {"border tile", [](WORLD_MAP& m) { m.regions[1].neighbours[0].border_tiles.append(24); }},
      {"cover tile", [](WORLD_MAP& m) { m.regions[1].neighbours[1].cover_tiles.append(-1); }},
      {"cover forest", [](WORLD_MAP& m) { m.regions[2].neighbours[0].cover_forest_tiles.append(30); }},
      {"midpoint", [](WORLD_MAP& m) { m.regions[0].neighbours[0].midpoint_tiles.append(1000); }},
      {"crossing", [](WORLD_MAP& m) { m.regions[3].neighbours[0].crossing_tiles.append(24); }},
      {"sea connection region", [](WORLD_MAP& m) { m.regions[2].sea_connections[0].region = 200; }},
      {"sea connection tile",
       [](WORLD_MAP& m) { m.regions[2].sea_connections[0].coastal_tiles[1].tile = 24; }},
      {"settlement off the map", [](WORLD_MAP& m) { m.regions[0].settlement_x = 6; }},
      {"port off the map", [](WORLD_MAP& m) { m.regions[2].port_y = -1; }},
      {"creator faction", [](WORLD_MAP& m) { m.regions[1].default_faction_creator = 22; }},
      {"land mass region", [](WORLD_MAP& m) { m.land_masses[1].regions.append(4); }},
      {"chain sea region", [](WORLD_MAP& m) { m.coastal_chains[0].sea_region = -1; }},
      {"chain region", [](WORLD_MAP& m) { m.coastal_chains[0].regions.append(7); }},
      {"volcano",
       [](WORLD_MAP& m) {
         m.volcanoes.append(Point{0, 4});
       }},
      {"tile ground type", [](WORLD_MAP& m) { m.tiles[3].ground_type = 15; }},
      {"tile model", [](WORLD_MAP& m) { m.tiles[3].model_id = 337; }},
      {"tile model below none", [](WORLD_MAP& m) { m.tiles[3].model_id = -2; }},
      {"vertex ground type", [](WORLD_MAP& m) { m.vertices[5].ground_type = 15; }},
      {"vertex climate", [](WORLD_MAP& m) { m.vertices[5].climate = 2; }},
      {"bit set word count", [](WORLD_MAP& m) { m.regions[0].hidden_resource_bits.word_count = 4; }},
  };
  WORLD_MAP loaded;
  for (const CASE& bad : cases) {
    SCOPED_TRACE(bad.name);
    WORLD_MAP damaged;
    fill(damaged);
    bad.damage(damaged);
    EXPECT_FALSE(read(loaded, write(damaged)));
  }
}

TEST_F(MapCache, MissingFileAndUnwritablePlaceFail) {
  WORLD_MAP loaded;
  EXPECT_FALSE(loaded.read_map_cache(UNISTRING::construct_from_system_text(folder.file("none.rwm").c_str())));
  EXPECT_FALSE(
      map.write_map_cache(UNISTRING::construct_from_system_text(folder.file("no/such/map.rwm").c_str())));
  WORLD_MAP empty;
  EXPECT_FALSE(empty.write_map_cache(path));  // no grids to write
}

}  // namespace
