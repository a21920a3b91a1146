// The records of the campaign map's three grids: TILE (one per campaign
// tile), VERTEX (the (2w + 1) x (2h + 1) terrain points; vertex (2x + 1,
// 2y + 1) is the centre of tile (x, y)) and SUB_TILE (the 2w x 2h quarters of
// the tiles), and Point, a tile position. WORLD_MAP holds the grids row by
// row.
//
// TILE fields, in order:
//   objects            head of the list of strategy-map objects on the tile
//   road               the road crossing the tile, or null
//   word_a             0 at allocation and after a cache read; unused
//   owner_changed      set when an ownership change rewrites the owner
//   model_id           tile model, -1 none: river pieces 0-111 (fords
//                      108-111), walls 112-135, active volcano 136-144,
//                      dormant volcano 145-153, cliffs 154-180, mountains
//                      181-296, hills 297-336
//   model_variant      variant stored with mountain models
//   ground_type        STRATEGY_GROUND_TYPE, 14 (none) at allocation
//   region             region index, 0 at allocation
//   chokepoint_value   computed by the map build
// first bit group (from the lowest bit):
//   owner (5)          owning faction index, 21 none
//   river_source, river, ford (1 each)   the feature flags of the features
//                      image; a ford also carries river
//   coast_code (3)     0 none, 1 cliff, 2 coastal sea, 3 cliff gap, 4-6
//                      cliff ends
//   volcano (1), road_level (3; 4 marks a settlement's tile), passage_bits
//   (2), landmark (1), earthquake_level, flood_level, storm_level,
//   spare_level (3 each), devastated (1), trade_route (1)
// second bit group: aux_level (3), no_forest (1), aux_kind (4),
//   region_border, coastal_land, coastal_sea (1 each)
// third bit group: settlement_tile, fort, port_dock, port, watchtower,
//   fleet, army, spare_bit (1 each), blocked_directions (8: bit k set when
//   entering from neighbour k is blocked; 255 nothing may enter)
//   zone_factions      bit per faction whose object's zone covers the tile
//   character_factions bit per faction with a character on the tile
//   movement_cost_factor  1.0 at allocation; set from the climate's heat
//
// VERTEX: height (0.0 or below is under water), climate (index into the
// climate table), ground_type, then shore (1 bit) and farm_level (2 bits).
// SUB_TILE: seed (drawn by the build, 0..32767), roughness.
#pragma once

#include <cstdint>

class ROAD;
class STRATEGY_MAP_OBJECT;

struct Point {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// Faction index of no faction (a tile or region without owner).
constexpr int32_t MAP_NO_FACTION = 21;
// blocked_directions of a tile nothing may enter.
constexpr uint32_t TILE_IMPASSABLE = 255;

struct TILE {
  STRATEGY_MAP_OBJECT* objects = nullptr;
  ROAD* road = nullptr;
  uint16_t word_a = 0;
  uint8_t owner_changed = 0;
  int16_t model_id = -1;
  uint8_t model_variant = 0;
  int32_t ground_type = 14;
  int32_t region = 0;
  int32_t chokepoint_value = 0;

  uint32_t owner : 5 = MAP_NO_FACTION;
  uint32_t river_source : 1 = 0;
  uint32_t river : 1 = 0;
  uint32_t ford : 1 = 0;
  uint32_t coast_code : 3 = 0;
  uint32_t volcano : 1 = 0;
  uint32_t road_level : 3 = 0;
  uint32_t passage_bits : 2 = 0;
  uint32_t landmark : 1 = 0;
  uint32_t earthquake_level : 3 = 0;
  uint32_t flood_level : 3 = 0;
  uint32_t storm_level : 3 = 0;
  uint32_t spare_level : 3 = 0;
  uint32_t devastated : 1 = 0;
  uint32_t trade_route : 1 = 0;

  uint32_t aux_level : 3 = 0;
  uint32_t no_forest : 1 = 0;
  uint32_t aux_kind : 4 = 0;
  uint32_t region_border : 1 = 0;
  uint32_t coastal_land : 1 = 0;
  uint32_t coastal_sea : 1 = 0;

  uint32_t settlement_tile : 1 = 0;
  uint32_t fort : 1 = 0;
  uint32_t port_dock : 1 = 0;
  uint32_t port : 1 = 0;
  uint32_t watchtower : 1 = 0;
  uint32_t fleet : 1 = 0;
  uint32_t army : 1 = 0;
  uint32_t spare_bit : 1 = 0;
  uint32_t blocked_directions : 8 = 0;

  uint32_t zone_factions = 0;
  uint32_t character_factions = 0;
  float movement_cost_factor = 1.0f;

  bool is_sea() const { return ground_type >= 10 && ground_type <= 12; }
  bool is_impassable() const { return blocked_directions == TILE_IMPASSABLE; }
  // The feature flags: river source, river or ford.
  bool has_river_feature() const { return river_source != 0 || river != 0 || ford != 0; }
};

struct VERTEX {
  float height = 0.0f;
  uint8_t climate = 0;
  uint8_t ground_type = 0;
  uint8_t shore : 1 = 0;
  uint8_t farm_level : 2 = 0;
};

struct SUB_TILE {
  uint16_t seed = 0;
  uint8_t roughness = 0;
};

// Tile model ids (the table the campaign-map renderer shares).
constexpr int16_t TILE_MODEL_NONE = -1;
constexpr int16_t TILE_MODEL_FORD_FIRST = 108;
constexpr int16_t TILE_MODEL_FORD_LAST = 111;
constexpr int16_t TILE_MODEL_ACTIVE_VOLCANO_FIRST = 136;
constexpr int16_t TILE_MODEL_DORMANT_VOLCANO_FIRST = 145;
constexpr int16_t TILE_MODEL_VOLCANO_LAST = 153;
constexpr int16_t TILE_MODEL_MOUNTAIN_FIRST = 181;
constexpr int16_t TILE_MODEL_MOUNTAIN_LAST = 296;
constexpr int16_t TILE_MODEL_HILL_FIRST = 297;
constexpr int16_t TILE_MODEL_HILL_LAST = 336;

inline bool is_ford_model(int32_t id) { return id >= TILE_MODEL_FORD_FIRST && id <= TILE_MODEL_FORD_LAST; }
