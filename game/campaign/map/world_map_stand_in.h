// The world map (tiles, regions, the map built from the map images) as a
// member of the campaign block, in its least form: the size in tiles, the
// region number and ground type of every tile and the region records
// (map_region_stand_in.h). It notes its construction and destruction in the
// block trace (game/util/block_trace.h). The real world map replaces it here,
// under the same name.
//
// build_world_map_from_images makes a block map from the campaign's regions
// database instead of its images: land region i (in the order of
// "descr_regions.txt") covers columns 8i .. 8i+7 of rows 0-7 with its
// settlement tile at (8i + 4, 4); rows 8 and 9 are one sea region (ground 12,
// sea_shallow), whose index is the land region count. Land tiles are ground 0
// (fertile_low); every tile has climate 0; there are no ports or volcanoes.
//
// WORLD_MAP fields: width and height in tiles, the region number per tile,
// the regions (their addresses hold until the next set_size, set_regions or
// build), the ground type and climate per tile (row by row). get_world_map
// answers null while no campaign block exists. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/map/map_region_stand_in.h"
#include "game/util/block_trace.h"

class ARMY;
class INPUT_STREAM;
class OUTPUT_FILE;
class SETTLEMENT;
class UNISTRING;
struct DISASTER_REPORT;
struct HARVEST_ENTRY;
struct MAP_IDENTITY;

inline constexpr char WORLD_MAP_TRACE_NAME[] = "WORLD_MAP";
class WORLD_MAP : public TRACED_BLOCK_MEMBER<WORLD_MAP_TRACE_NAME> {
 public:
  // A map of width x height tiles, every tile in region 0, and region_count
  // regions numbered in order (tests name and fill them).
  void set_size(int32_t map_width, int32_t map_height, int32_t region_count);
  // Replaces the regions by the named ones, indices in order (tests).
  void set_regions(const char* const* names, uint32_t count);
  bool tile_inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The region number of a tile inside the map; -1 outside.
  int32_t region_index_at(int32_t x, int32_t y) const;
  // The region record under a tile; null outside the map.
  MAP_REGION* region_at(int32_t x, int32_t y);
  void set_region_at(int32_t x, int32_t y, int32_t region);
  int32_t region_count() const { return static_cast<int32_t>(regions.size()); }
  // Null outside 0 .. region_count - 1.
  MAP_REGION* region(int32_t index);
  // The region whose name equals the text (exact); null when none.
  MAP_REGION* find_region(const char* name);
  // The index of the named region, -1 when none.
  int32_t region_index(const char* name);
  bool is_sea_region(int32_t index) const;
  // Tiles: ground type (strategy ground types 0..13; 10, 11 and 12 are
  // sea, 12 shallow sea) and climate index, both 0 for every tile after
  // set_size; tests set them.
  uint8_t ground_at(int32_t x, int32_t y) const;
  bool is_sea_tile(int32_t x, int32_t y) const;
  int32_t climate_at(int32_t x, int32_t y) const;
  // The region's tiles as y x width + x, in row order; empty for an index
  // outside the regions.
  std::vector<int32_t> region_tiles(int32_t region) const;
  void set_region_settlement(MAP_REGION* region, SETTLEMENT* settlement);
  // Places the army in the region: its region index and the region's armies.
  void add_army_to_region(ARMY* army, MAP_REGION* region);
  // Every land region to which one of the entries applies (its index and
  // owner) counts one more harvest per entry; the sea is skipped.
  void apply_harvests(const std::vector<const HARVEST_ENTRY*>& entries);
  // Empties the map: no tiles, no regions, no volcanoes, no damage notes.
  void clear();
  // Links every region that carries a legion name to its legion
  // description (made when new), as setting up or reading the regions does.
  void link_region_legions();

  // Saved record ("WORLD_MAP" 3 with the regions' part "MAP_REGIONS" 5):
  // the map's size and region count (a save of another map fails the read),
  // then each region's changeable state: settlement and armies as save ids,
  // rebels, farming, famine, hostile strength, harvests, resource bits and
  // beliefs. Tiles and grids are not saved: the world's read rebuilds them
  // from the map images first. read keeps the links as ids until
  // resolve_pointers turns them into the settlements and armies
  // SAVE_POINTER_MAP knows (unknown ids give none; false when one is
  // unknown). False on a damaged record.
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  bool resolve_pointers();

  // A disaster on the region: damage levels of the report's kind on its
  // tiles, then its settlements and characters. Here it only records the
  // region (-1 for none) with the report's kind and strength.
  void region_damage(MAP_REGION* region, DISASTER_REPORT& report);
  struct DAMAGE_NOTE {
    int32_t region, kind, strength;
  };
  std::vector<DAMAGE_NOTE> damage_notes;
  struct TILE_POINT {
    int32_t x, y;
  };

  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> tile_regions;
  std::vector<MAP_REGION> regions;
  std::vector<uint8_t> tile_ground;
  std::vector<uint8_t> tile_climate;
  std::vector<TILE_POINT> volcano_points;  // none on the block map; tests add them
};

// Side of a land block of the block map, in tiles.
constexpr int32_t BLOCK_MAP_BLOCK = 8;
// Rows of the sea below the land blocks.
constexpr int32_t BLOCK_MAP_SEA_ROWS = 2;

// The campaign map of map (campaign or battle kind) built into
// get_world_map() as the block map above: the regions database is cleared
// and loaded from the map folder's "descr_regions.txt" (else the base
// folder's), each land region filled from it by its colour, and its name
// table released. False when there is no world map or the regions cannot be
// read.
bool build_world_map_from_images(const MAP_IDENTITY& map, int32_t kind);
// The full name of file in the map's own folder under "world/maps" when it
// exists there, else in "world/maps/base"; false when neither exists.
bool find_campaign_map_file(const char* file, const MAP_IDENTITY& map, UNISTRING& path);

// The world map of the campaign block; null while none exists. The campaign
// block sets it when it is built and torn down; tests set it directly.
WORLD_MAP* get_world_map();
void set_world_map(WORLD_MAP* map);
