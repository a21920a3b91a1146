// WORLD_MAP: the one campaign map, a member of the campaign block (its life
// is noted in the block trace, game/util/block_trace.h): the terrain
// parameters and identity, the tile grid (TILE, map_tile.h) with the vertex
// and sub-tile grids at double resolution, the river sources, fords and
// volcanoes, 200 inline regions (MAP_REGION, map_region.h) of which
// region_count are in use, 20 land masses and the coastal chains. A tile
// index is y x width + x; the grids are stored row by row.
//
// build_world_map_from_images fills the map for a map identity: from the
// map cache "map.rwm" when one is present and reads whole, else by the full
// build from the map folder's files, which then writes the cache.
//
// get_world_map answers null while no campaign block exists. Main thread
// only.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/campaign/map/custom_tiles.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/map_tile.h"
#include "game/util/block_trace.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/dynamic_array.h"

class ARMY;
class CLIMATE_DB;
class FACTION;
class FORT;
class LANDMARK;
class RESOURCE;
class ROAD;
class WATCHTOWER;
struct EVENT_DETAILS;
class INPUT_STREAM;
class OUTPUT_FILE;
class SETTLEMENT;
class UNISTRING;
struct RANDOM_GENERATOR;
struct DISASTER_REPORT;
struct HARVEST_ENTRY;
struct MAP_IDENTITY;

// The files the terrain build reads, each a full path.
struct TERRAIN_FILES {
  UNISTRING parameters;     // "descr_terrain.txt"
  UNISTRING heights_hgt;    // "map_heights.hgt", read when it has the right sizes
  UNISTRING heights_image;  // "map_heights.tga" otherwise
  UNISTRING roughness;      // "map_roughness.tga"
  UNISTRING climates;       // "map_climates.tga"
  UNISTRING ground_types;   // "map_ground_types.tga"
  UNISTRING features;       // "map_features.tga"
  UNISTRING trade_routes;   // "map_trade_routes.tga"
};

inline constexpr char WORLD_MAP_TRACE_NAME[] = "WORLD_MAP";
// Regions and land masses a map holds at most.
constexpr uint32_t MAP_MAX_REGIONS = 200;
constexpr uint32_t MAP_MAX_LAND_MASSES = 20;

class WORLD_MAP : public TRACED_BLOCK_MEMBER<WORLD_MAP_TRACE_NAME> {
 public:
  // The default identity ("imperial_campaign" in "campaign/imperial_campaign"),
  // 200 cleared regions, 20 free land masses, then clear.
  WORLD_MAP();
  WORLD_MAP(const WORLD_MAP&) = delete;
  WORLD_MAP& operator=(const WORLD_MAP&) = delete;
  ~WORLD_MAP();
  // Before a new campaign or an editor's map: the strategy map drops its
  // map state, the custom tiles table is emptied, the map is cleared and the
  // regions database forgets its map data.
  void reset();
  // Empties the map: parameters to their defaults, no grids, no points, all
  // 200 regions cleared, no land masses or coastal chains. Answers 0.
  int32_t clear();

  // A map of width x height tiles with its grids, every tile in region 0,
  // and region_count regions numbered in order (tests).
  // False when the grids could not be made.
  bool set_size(int32_t map_width, int32_t map_height, int32_t region_count);
  // Replaces the regions by the named ones, indices in order (tests).
  void set_regions(const char* const* names, uint32_t count);
  bool tile_inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The region number of a tile inside the map; -1 outside or without grids.
  int32_t region_index_at(int32_t x, int32_t y) const;
  // The region record under a tile; null outside the map.
  MAP_REGION* region_at(int32_t x, int32_t y);
  void set_region_at(int32_t x, int32_t y, int32_t region);
  // Null outside 0 .. region_count - 1.
  MAP_REGION* region(int32_t index);
  const MAP_REGION* region(int32_t index) const { return has_region(index) ? &regions[index] : nullptr; }
  // The regions in use, regions[0 .. region_count - 1].
  std::span<MAP_REGION> used_regions() { return {regions, region_count}; }
  std::span<const MAP_REGION> used_regions() const { return {regions, region_count}; }
  bool has_region(int32_t index) const { return index >= 0 && static_cast<uint32_t>(index) < region_count; }
  // The first region (index order) whose name equals the text, backslashes
  // read as slashes; an empty name never matches. Null when none.
  MAP_REGION* find_region(const char* name);
  // The index of that region, -1 when none.
  int32_t find_region_index(const char* name);
  bool is_sea_region(int32_t index) const { return has_region(index) && regions[index].is_sea != 0; }
  // Tiles: ground type (STRATEGY_GROUND_TYPE; 10, 11 and 12 are sea) and
  // the climate of the tile's centre vertex; off the map or without grids
  // 14 (none) and -1.
  int32_t ground_at(int32_t x, int32_t y) const;
  bool is_sea_tile(int32_t x, int32_t y) const;
  int32_t climate_at(int32_t x, int32_t y) const;
  // Each region's tiles list from the tile grid, in tile order (what the
  // regions build does; the block map and tests paint regions first).
  void list_region_tiles();
  // Links every region that carries a legion name to its legion
  // description (made when new), as setting up or reading the regions does.
  void link_region_legions();
  // The first coastal chain of the sea region; null when none.
  COASTAL_CHAIN* find_coastal_chain(int32_t sea_region);
  // Appends regions[i] for every index i of the list, in order.
  void append_regions(const DYNAMIC_ARRAY<int32_t>& indices, DYNAMIC_ARRAY<MAP_REGION*>& out);
  // The square window of the radius around the centre, clipped to the grid.
  void clamp_window(Point centre, int32_t& max_x, int32_t& min_x, int32_t& max_y, int32_t& min_y,
                    int32_t radius) const;
  // The first tile of the window of the radius around at (column by column,
  // each from its lowest row; at itself and tiles off the map skipped)
  // whose every neighbour on the map is a sea tile or coastal sea; false
  // when none. The tile itself may be anything.
  bool open_water_near(Point at, Point& out, int32_t radius) const;

  // Saved records ("WORLD_MAP" 3 with "MAP_REGIONS" 5, world_map_save.cpp):
  // the tiles that carry game state (road, road level, passage bits, the
  // lowest bit of each event level, devastated, aux level, no forest) and
  // per region its road and values, devastated tiles, religion and the roads
  // of its neighbour records. The world's read rebuilds the map from its
  // folder first and read lays the record on it (versions 1-3); false, the
  // stream closed, on another version, a cut record or one that does not
  // fit the rebuilt map. Roads stay save ids (saved_tile_roads and the
  // regions' saved ids) until resolve_saved_roads turns them into the
  // loaded roads SAVE_POINTER_MAP knows (none when unknown).
  bool write(OUTPUT_FILE& file) const;
  bool read(INPUT_STREAM& stream);
  void resolve_saved_roads();
  struct SAVED_TILE_ROAD {
    int32_t tile = 0;   // tile index
    uint32_t road = 0;  // the road's save id
  };
  std::vector<SAVED_TILE_ROAD> saved_tile_roads;

  // Region contents (world_map_regions.cpp). No index is checked: callers
  // pass regions below region_count.
  // add: nothing when already in that region's list; else out of its old
  // region first, appended, its region index set, the hostile strength of
  // the region recomputed. remove: -1 when the army is in no region; else
  // swap-removed from its region (when listed), index -1, strength
  // recomputed; answers the region it left. clear: every army of the region
  // gets index -1, no strengths recomputed.
  void add_army_to_region(ARMY* army, int32_t region);
  int32_t remove_army_from_region(ARMY* army);
  void clear_region_armies(int32_t region);
  void add_fort_to_region(FORT* fort, int32_t region);
  // From the region the fort reports for itself; nothing when not listed.
  void remove_fort_from_region(FORT* fort);
  void add_watchtower_to_region(WATCHTOWER* tower, int32_t region);
  void add_resource_to_region(int32_t region, RESOURCE* resource);
  void set_region_landmark(int32_t region, LANDMARK* landmark);
  // The settlement (null none) and its owner become the region's; the
  // resources of the region are told the settlement.
  void set_region_settlement(int32_t region, SETTLEMENT* settlement);
  // The faction (not null) owns the region: the factions' region lists, the
  // landmark's owner, the neighbour scans (old owner, new owner, then the
  // owner of each neighbour region in list order), every tile's owner and
  // owner_changed, the renderer, the settlement's statistics.
  void set_region_owner(int32_t region, FACTION* faction);
  void set_has_trade_route_tile(int32_t region) { regions[region].has_trade_route_tile = 1; }
  void clear_mercenary_pools();
  // Index of the region's first neighbour that is sea; -1 none.
  int32_t first_sea_neighbour_index(int32_t region);
  // The region of the first tile, in growing square rings around (x, y),
  // whose region is (or is not) sea; the region of (x, y) when none.
  int32_t nearest_region_of_kind(int32_t x, int32_t y, bool sea) const;

  // Tile queries (no range checks but where said).
  bool is_near_sea(int32_t x, int32_t y) const;
  bool is_sea_coast_tile(int32_t x, int32_t y) const { return tile(x, y).coastal_sea != 0; }
  bool has_road(int32_t x, int32_t y) const { return tile(x, y).road_level != 0 && tile(x, y).road_level != 4; }
  bool has_river(int32_t x, int32_t y) const { return tile(x, y).river != 0 || tile(x, y).river_source != 0; }
  // 0 cleared or no forest, 1 sparse, 3 dense.
  int32_t forest_density(int32_t x, int32_t y) const;
  // Farmland at a vertex: false off the grids; else the vertex's farm level
  // is set and the tile's region farms at least that level.
  bool farm_at_vertex(int32_t vx, int32_t vy) const;
  bool farm_at_tile(int32_t x, int32_t y) const { return farm_at_vertex(2 * x + 1, 2 * y + 1); }
  // Whether a step between adjacent tiles crosses the target straight: by
  // its river crossing piece (108/109 along a column, 110/111 along a row)
  // with no road beside it, or, without a model, unless the target's and
  // the next tile's passage bits across the step are both set.
  bool is_straight_crossing(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y) const;

  // Devastation and events.
  void devastate_tile(Point at);
  // A disaster on a tile: the levels from the event's report (min(strength
  // / 10, 7) for its kind, the other two cleared), then the tile's
  // settlements, or without one its characters, take the report.
  void apply_event_to_tile(Point at, EVENT_DETAILS& event);
  void refresh_region_roads(int32_t region);
  // The summer harvest: random seeds per land mass, the year's scheduled
  // harvests, spreading to the rest, then harvest levels, famine threats
  // and the recovery of devastated tiles.
  void yearly_harvest();


  // The three grids, row by row. tile() and vertex() check nothing: callers
  // keep 0 <= x < width and 0 <= y < height (vertex columns 0 .. 2 width,
  // rows 0 .. 2 height).
  int32_t vertex_columns() const { return 2 * width + 1; }
  int32_t vertex_rows() const { return 2 * height + 1; }
  int32_t sub_tile_columns() const { return 2 * width; }
  int32_t sub_tile_rows() const { return 2 * height; }
  int32_t tile_index(int32_t x, int32_t y) const { return y * width + x; }
  TILE& tile(int32_t x, int32_t y) { return tiles[tile_index(x, y)]; }
  const TILE& tile(int32_t x, int32_t y) const { return tiles[tile_index(x, y)]; }
  VERTEX& vertex(int32_t column, int32_t row) { return vertices[row * vertex_columns() + column]; }
  const VERTEX& vertex(int32_t column, int32_t row) const { return vertices[row * vertex_columns() + column]; }
  SUB_TILE& sub_tile(int32_t column, int32_t row) { return sub_tiles[row * sub_tile_columns() + column]; }
  const SUB_TILE& sub_tile(int32_t column, int32_t row) const { return sub_tiles[row * sub_tile_columns() + column]; }
  // Frees the grids and allocates them for width x height, every record as
  // at allocation. A width or height below 1 or above MAP_MAX_SIDE (or a
  // failed allocation) leaves no grids, reports a data error and answers
  // false; no reader or step may then run.
  bool allocate_grids();
  void free_grids();
  bool has_grids() const { return tiles != nullptr && vertices != nullptr && sub_tiles != nullptr; }

  // The terrain parameters ("descr_terrain.txt") and the map's identity.
  uint8_t built = 0;
  UNISTRING campaign_name;
  UNISTRING map_folder;
  float min_roughness = 50.0f;
  float max_roughness = 150.0f;
  float max_land_height = 3500.0f;
  float min_sea_height = -200.0f;
  float fractal_multiplier = 0.55f;
  float min_latitude = 0.5235988f;
  float max_latitude = 1.0471976f;
  // The climate table that colours climates; callers link it before a build.
  const CLIMATE_DB* climates = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  float height_scale = 1024.0f;
  float lowest_vertex_height = 1e9f;
  float highest_vertex_height = -1e9f;
  SUB_TILE* sub_tiles = nullptr;
  VERTEX* vertices = nullptr;
  TILE* tiles = nullptr;
  DYNAMIC_ARRAY<Point> river_sources;
  DYNAMIC_ARRAY<Point> fords;
  DYNAMIC_ARRAY<Point> volcanoes;
  int32_t highest_chokepoint_value = 0;
  int32_t lowest_chokepoint_value = 0;

  // The map images and the parameter file (map_images.cpp,
  // map_parameters.cpp). Each reader takes the path map_file_path gave and
  // answers true when the file was read and applied.
  void read_terrain_parameters(const UNISTRING& path);
  bool write_terrain_parameters(UNISTRING path);
  bool read_heights_hgt(const UNISTRING& path);
  bool read_heights_image(const UNISTRING& path);
  bool read_roughness_image(const UNISTRING& path);
  bool read_climates_image(const UNISTRING& path);
  bool read_ground_types_image(const UNISTRING& path);
  bool read_features_image(const UNISTRING& path);
  bool read_trade_routes_image(const UNISTRING& path);
  void assign_tile_ground_types();
  bool is_below_sea_level(int32_t x, int32_t y) const { return vertex(2 * x + 1, 2 * y + 1).height <= 0.0f; }

  // The terrain steps of the build (map_rivers.cpp, map_coastlines.cpp,
  // map_chokepoints.cpp).
  void build_rivers();
  void place_mountains();
  void place_hills();
  void build_coastlines(int32_t mode);
  void compute_chokepoint_values();
  // Stages of the terrain steps. trace_river: the river flowing from tile
  // (from_x, from_y) into (x, y); true when (x, y) took a river piece. It
  // never enters a tile already on the path being traced (a looped river's
  // trace fails there) and keeps its path on an explicit stack, so a long
  // river needs no deep recursion. meander_river_run: lane shifts on one
  // straight run of length tiles from (x, y), kind 0 top, 1 bottom, 2 left,
  // 3 right (the flow direction: x+1, x-1, y+1, y-1).
  bool trace_river(int32_t from_x, int32_t from_y, int32_t x, int32_t y);
  void meander_river_run(RANDOM_GENERATOR& generator, int32_t x, int32_t y, int32_t kind, int32_t length);
  void open_cliff_gaps();
  void set_cliff_ends();
  void place_cliff_models();
  void build_blocked_directions();
  // Whether moving from tile from to its neighbour to crosses a cliff.
  bool cliff_between(Point from, Point to) const;
  // The coast code of a tile, 0 outside the map.
  uint32_t coast_code_at(int32_t x, int32_t y) const { return tile_inside(x, y) ? tile(x, y).coast_code : 0; }
  // Tiles on the river path being traced (1), one byte per tile while
  // build_rivers runs.
  std::vector<uint8_t> river_trace_marks;

  // Tile helpers every step uses.
  int32_t tile_neighbours(int32_t index, int32_t out[8]) const;
  int32_t tile_ring2(int32_t index, int32_t out[12]) const;
  uint16_t tile_seed(int32_t x, int32_t y) const;
  void stamp_volcano(int32_t x, int32_t y, bool dormant);
  bool has_volcano_model(int32_t x, int32_t y) const {
    const int16_t id = tile(x, y).model_id;
    return id >= TILE_MODEL_ACTIVE_VOLCANO_FIRST && id <= TILE_MODEL_VOLCANO_LAST;
  }

  // The first steps of the full build, from the parameter file to the
  // chokepoint values: parameters, grids, the six images, sub-tile seeds,
  // tile ground types, farm levels, features, trade routes, volcanoes,
  // rivers, mountains, hills, coastlines, chokepoints. False when the grids
  // could not be made (nothing after the parameters ran). The files are
  // located with map_file_path in the identity's folder (else "base");
  // build_terrain_from_files takes them as given (tests, fuzzing).
  bool build_terrain(const MAP_IDENTITY& identity);
  bool build_terrain_from_files(const TERRAIN_FILES& files);

  // The whole build for the map identity, steps in this fixed order: the map
  // emptied (the linked climate table kept) and marked built with the
  // identity; the cache located; the regions database loaded from the map
  // folder's "descr_regions.txt"; the cache read when present, else (or when
  // the reader refuses it, after emptying the map again) the full build:
  // build_terrain, build_regions, each region's landing tiles, the shore
  // vertices, the midpoint tiles, the coastal chains, the cache written;
  // the name table released; the campaign folder's custom tiles read.
  // Nothing compares the cache with the files: a cache is used until it is
  // deleted. False when the custom tiles file fails to read, or when the
  // parameter file's size gives no grids (the data error says which; no
  // region step ran).
  bool build_world_map_from_images(const MAP_IDENTITY& identity);
  // The full build after the regions database is loaded; false when the
  // grids could not be made.
  bool build_from_folder(const MAP_IDENTITY& identity, const UNISTRING& cache_path);
  // Every vertex's shore bit: set when one of the up to eight vertices
  // around it lies on the other side of height 0.0 (0.0 counts as under
  // water).
  void mark_shore_vertices();

  // Region analysis of the full build. build_regions (map_regions_image.cpp)
  // reads the regions image and runs every region step after it;
  // build_region_neighbours and find_midpoint_tiles (map_neighbours.cpp);
  // compute_neighbour_route_costs (map_sea_trade.cpp) fills route_cost and
  // indirect of the region's neighbour records; build_coastal_chains
  // (map_coastal_chains.cpp).
  void build_regions(const UNISTRING& image_path);
  // The stages of build_regions (map_regions_image.cpp). The images are
  // 888 views (blue, green, red), picture row 0 the top row (tile row
  // height - 1), at least the map's size; pixels beyond the map are copied
  // and otherwise ignored. correct_region_image writes into corrected (same
  // size as source) the picture whose sea colour agrees with the sea level.
  // assign_regions creates the regions from the corrected picture; false,
  // with a data error, at a 201st region. build_land_masses groups the land
  // regions through their neighbour records; false, with a data error, at a
  // 21st land mass.
  void correct_region_image(IMAGE_VIEW source, IMAGE_VIEW corrected) const;
  bool assign_regions(IMAGE_VIEW corrected);
  bool build_land_masses();
  void build_region_neighbours();
  void find_midpoint_tiles();
  void compute_neighbour_route_costs(int32_t region);
  // Route upkeep (map_sea_trade.cpp): every neighbour record of the region,
  // and the neighbour's record for it, back to uncomputed (-1.0, not
  // indirect); the region's record for the neighbour region index gets the
  // road (nothing without such a record).
  void reset_neighbour_route_costs(int32_t region);
  void set_neighbour_road(int32_t region, int32_t neighbour_index, ROAD* road);
  // Around rebuilds of the campaign-map renderer: for every region whose
  // settlement has a port, its first (port level) active routes are shown
  // again, or forget their display ids without telling the renderer.
  void show_all_trade_routes();
  void hide_all_trade_routes();
  void build_coastal_chains();
  // The chains' stages (map_coastal_chains.cpp): the land regions that
  // start a chain appended to starts (each once), then the chains built
  // from them. is_coastal_land: the tile's coastal_land bit, false off the
  // map.
  void find_chain_starts(DYNAMIC_ARRAY<int32_t>& starts);
  void link_coastal_chains(const DYNAMIC_ARRAY<int32_t>& starts);
  bool is_coastal_land(int32_t x, int32_t y) const;
  // MAP_REGION::coastal_neighbours of regions[region] on this map (the
  // region's own answers for the campaign block's map).
  bool coastal_neighbours_of(int32_t region, DYNAMIC_ARRAY<int32_t>& out) const;

  // The campaign editor's operations (map_editing.cpp).
  // check_region_colour: whether a new region of the colour (blue, green,
  // red) may start at p: 0 yes; 5 the region at p has that colour; 2
  // white; 1 black (the dot colours); 4 p is sea and the colour is not the
  // sea colour (red 41, green 140); 3 p is land and it is.
  int32_t check_region_colour(const uint8_t colour[3], Point p) const;
  // Region region_count made at p (0 from check_region_colour, fewer than
  // 200 regions): the colour, the names (shown as given, ids narrowed to 8
  // bits), its legion, sea when p is; then p assigned to it. False when
  // refused.
  bool create_region(Point p, const uint8_t colour[3], const UNISTRING& name, const UNISTRING& settlement_name,
                     const UNISTRING& legion_name);
  // Moves tile p into region (region_count makes it a new one): refused
  // (false, nothing changed) when the tile's sea state differs from the
  // region's. The old region loses the tile (its settlement position moves
  // to its first remaining tile, (0, 0) with none; its port position to
  // (0, 0)); an old region left without tiles is removed and every later
  // region moves down one number, tiles included. With refresh (always
  // after a removal) the renderer redraws the tile. True when the tile was
  // listed in its old region.
  bool assign_tile(Point p, int32_t region, bool refresh);
  // The tile's ground type from its centre vertex, sea and land types
  // corrected to the heights (sea_deep under water, fertile_low above);
  // mountains, dense forest and ocean made impassable.
  void correct_tile_ground(int32_t x, int32_t y);
  // correct_tile_ground over the rectangle's tiles inside the map.
  void paint_ground_types(int32_t x0, int32_t y0, int32_t w, int32_t h);
  // Stores the height; a vertex raised out of the water becomes
  // fertile_low; the up to four tiles whose centres are next to it are
  // corrected, and one that changed between land and sea moves to the
  // nearest region of its new kind.
  void set_vertex_height(int32_t vx, int32_t vy, float height_value);
  // Developer tools: every interior vertex with water and land in its 3 x 3
  // block takes the block's mean (outer weight 2, centre 9, over 25), all
  // computed before any is set; every vertex at or below 0.0 to depth
  // (nothing for a depth above 0.0).
  void smooth_coast();
  void flatten_sea_floor(float depth);
  // The writers of the files the build reads, 32-bit pictures (alpha 255)
  // whose top row is the grid's last: climates and ground types (vertex
  // grid, the climate table's and the ground type table's colours), heights
  // (grey height x 255 / max_land_height above 0.0; below, blue 255 -
  // height x 254 / min_sea_height), roughness (sub-tile grid, grey),
  // trade routes and features (tile grid); "map_heights.hgt" (the two
  // vertex counts, then every height, row 0 first). False when the file
  // cannot be made.
  bool write_climates_image(const UNISTRING& path) const;
  bool write_ground_types_image(const UNISTRING& path) const;
  bool write_heights_image(const UNISTRING& path) const;
  bool write_heights_file(const UNISTRING& path) const;
  bool write_roughness_image(const UNISTRING& path) const;
  bool write_trade_routes_image(const UNISTRING& path) const;
  bool write_features_image(const UNISTRING& path) const;
  // The editor's save into the identity's folder, in this order: features,
  // climates, ground types, the parameter file (its failure stops the
  // save), heights image, heights file, trade routes, roughness; then the
  // folder's "map.rwm" deleted, the map reset and built again from the
  // folder (the climate table kept). False when a file could not be
  // written or the build failed.
  bool save_map_folder(const MAP_IDENTITY& identity);
  // Whether the editor may place (place) or remove a feature at tile (x, y);
  // false outside the map. can_erase_feature picks the test by what the
  // tile holds: river source, river, ford, volcano, cliff.
  bool can_place_river_source(bool place, int32_t x, int32_t y) const;
  bool can_place_river(bool place, int32_t x, int32_t y) const;
  bool can_place_ford(bool place, int32_t x, int32_t y) const;
  bool can_place_volcano(int32_t x, int32_t y) const;
  bool can_place_cliff(bool place, int32_t x, int32_t y) const;
  bool can_erase_feature(int32_t x, int32_t y) const;
  // Helpers of the tests: a tile passing the test in the block of the
  // radius around (x, y) inside the map; the orthogonal neighbours carrying
  // a river source, river or ford; whether a river on (x, y) would close a
  // loop; whether from reaches a river source along river tiles without
  // passing avoid.
  bool any_in_block(int32_t x, int32_t y, int32_t radius, bool (*test)(const TILE&)) const;
  int32_t river_neighbours(int32_t x, int32_t y, Point out[4]) const;
  bool river_would_loop(int32_t x, int32_t y) const;
  bool reaches_river_source(Point from, Point avoid) const;

  // The map cache "map.rwm" (map_cache.cpp, which states the layout): the
  // whole built map in one file. write: false when the map has no grids, the
  // file cannot be opened or a write fails (the partial file stays and the
  // next read rejects it). read expects a cleared map (clear, identity and
  // climates linked) and answers true when the whole file was read and the
  // map filled; false for a missing, damaged or foreign file, after which
  // the map is partly filled and must be cleared before the full build.
  bool write_map_cache(const UNISTRING& path) const;
  bool read_map_cache(const UNISTRING& path);

  // The map's custom battle terrain files (custom_tiles.h). custom_tile_path:
  // for the first record on tile (x, z), out = the data folder's
  // "world/maps/<map_folder>/custom_tiles/<file>" and true; false (out
  // unchanged) when no record lies there.
  CUSTOM_TILES_DB custom_tiles;
  bool custom_tile_path(int32_t x, int32_t z, UNISTRING& out) const;

  MAP_REGION regions[MAP_MAX_REGIONS];
  uint32_t region_count = 0;
  LAND_MASS land_masses[MAP_MAX_LAND_MASSES];
  uint32_t land_mass_count = 0;
  DYNAMIC_ARRAY<COASTAL_CHAIN> coastal_chains;

};

// Largest width or height of a campaign map, in tiles.
constexpr int32_t MAP_MAX_SIDE = 2048;

// Where the build keeps the map's cache: the campaign folder's "map.rwm"
// when that folder holds on disk (packs are not consulted) any file the map
// is made from, else the base folder's, which every campaign without files
// of its own shares.
UNISTRING map_cache_path(const MAP_IDENTITY& identity);

// The map's record keys, in this order: "WORLD_MAP_PARAMETERS" 3,
// "WORLD_MAP_STREAMING_GAME_TILE" 1 (registered, never written), "WORLD_MAP"
// 3, "MAP_REGIONS" 5. They join the program's registry before main runs.
class VERSION_REGISTRY;
void world_map_register_versions(VERSION_REGISTRY& registry);

// A region-image pixel's colour kinds: sea colour (red 41, green 140, any
// blue), settlement dot (white) and port dot (black); pixels are blue,
// green, red.
inline bool is_sea_colour(const uint8_t* pixel) { return pixel[2] == 41 && pixel[1] == 140; }
inline bool is_settlement_dot(const uint8_t* pixel) {
  return pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255;
}
inline bool is_port_dot(const uint8_t* pixel) { return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0; }

// The pixel nearest to image pixel (x, y) (column, row from the top) that is
// no dot and whose sea colour equals want_sea: square rings of radius 1, 2,
// ... below the larger side, each ring its top row (dy = -r) left to
// right, then per row between only the left and the right pixel, then its
// bottom row. The pixel itself when there is none.
const uint8_t* nearest_region_colour(IMAGE_VIEW image, int32_t x, int32_t y, bool want_sea);

// The world map of the campaign block; null while none exists. The campaign
// block sets it when it is built and torn down; tests set it directly.
WORLD_MAP* get_world_map();
void set_world_map(WORLD_MAP* map);
