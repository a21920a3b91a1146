// MAP_REGION: one of the up to 200 regions of the campaign map, held inline
// by WORLD_MAP (world_map.h), with the records that hang off it:
// REGION_NEIGHBOUR (one per adjacent region), SEA_CONNECTION (a region
// reached by sea), LAND_MASS (a connected group of land regions) and
// COASTAL_CHAIN (the land regions along one sea's coast).
//
// MAP_REGION fields, in order (every list a DYNAMIC_ARRAY):
//   name, settlement_name, legion_name  id texts of the region, its
//                     settlement and its legion ("the sea" names sea regions)
//   legion            the legion record for legion_name, null none
//   index             the region's own index in WORLD_MAP::regions
//   road_level        0 to 3
//   farming_level     0 to 5
//   famine_threat     0 to 4
//   armies, forts, watchtowers  what stands in the region (not owned)
//   is_sea            the region is sea
//   coast_check       the regions build's coast analysis, 0 after clear
//   land_mass         the region's land mass, null for the sea
//   road              the region's road record
//   sea_connections   regions reachable by sea from the region's port
//   default_faction_creator  creator faction of a settlement whose campaign
//                     line names none, 21 after clear
//   active_trade_routes, active_trade_route_count, incoming_trade_routes
//                     the sea connections chosen for trade
//   mercenary_pool    the pool that serves the region (the last pool listing
//                     it), null none
//   coast_end_tiles, coast_tiles  the coast's ends and its landing tiles
//   devastated_tiles  tiles whose devastated bit is set, in order
//   religion_shares   one share per religion
//   previous_religion, religion  last and current religion state
//   edge_tiles        tiles on the map edge
//   hostile_strength  per faction, the strength of the armies at war with it
//   settlement        the settlement standing in the region, or null
//   tiles, fertile_tiles  every tile, the tiles of ground type 0 to 2
//   neighbours        one record per adjacent region
//   resources         the resources in the region (not owned)
//   resource_class_bits  bit per trade resource class the regions data names
//   hidden_resource_bits bit per hidden resource of the buildings (3 words)
//   settlement_x, settlement_y  the settlement's tile
//   port_x, port_y    the port's tile, (0, 0) none
//   colour            blue, green, red in the regions image
//   owner             the owning faction, null none
//   has_trade_route_tile  a tile of the region lies on a trade route
//   landmark          the region's landmark, null none
//   display_name, settlement_display_name, rebels_display_name  shown names
//   rebels            the rebel faction type's name
//   harvest_level     0 to 3, 1 after clear
//   region_value      the regions data's value; counted into the owner's
//                     total
//   spare_word        20 after clear; spare_word2 left as it is
// The campaign readers' own (after the record above):
//   rebel_faction     faction index of the region's rebels (21 none)
//   rebel_garrison    the value a rebel garrison of its settlement gets
//   port_allowed      the region may hold a port building
//   port_site         the map gives the region a port position
//   objects           map objects placed in the region (not owned)
//   saved_road, saved_neighbour_roads  road save ids read from a save (the
//                     region's, one per neighbour record, 0 none) until
//                     WORLD_MAP::resolve_saved_roads links them
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/campaign/map/map_tile.h"
#include "game/db/campaign/religion.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/dynamic_array.h"

class ARMY;
class CHARACTER;
class FACTION;
class FORT;
class INPUT_STREAM;
class LANDMARK;
class LEGION_DESCRIPTION;
class MERCENARY_POOL;
class PORT;
class RESOURCE;
class ROAD;
class SETTLEMENT;
class STRATEGY_MAP_OBJECT;
class WATCHTOWER;
struct EVENT_DETAILS;
struct REBEL_FACTION_TYPE;
struct LAND_MASS;
struct MAP_REGION;

// Factions with a slot in the world; index 21 means none.
constexpr int32_t MAP_FACTION_SLOTS = 21;

// A fixed set of bits: the count of words, then the words.
template <int32_t WORDS>
struct FIXED_BIT_SET {
  int32_t word_count = WORDS;
  uint32_t words[WORDS] = {};
  bool test(int32_t bit) const {
    return bit >= 0 && bit < 32 * WORDS && (words[bit / 32] >> (bit % 32) & 1u) != 0;
  }
  void set(int32_t bit) {
    if (bit >= 0 && bit < 32 * WORDS) words[bit / 32] |= 1u << (bit % 32);
  }
  void zero() {
    for (uint32_t& word : words) word = 0;
  }
};

struct REGION_NEIGHBOUR {
  // The crossing tiles of the border: filled by the build's route work
  // (map_sea_trade.cpp).
  void collect_crossing_tiles();
  // Cover tiles along the border for the owner region's armies, and the
  // forest among them (map_cover_tiles.cpp).
  void choose_cover_tiles(int32_t owner_region);
  void collect_cover_forest();
  // One neighbour block of the map cache (map_cache.cpp) into this new
  // record; the saved road slot is skipped, so road stays null. False when
  // the file ends first or a list counts more entries than bytes are left.
  bool read_map_cache(INPUT_STREAM& file);
  // Appends the tile to border_tiles unless it is there; answers its
  // position in the list, counted from 1.
  uint32_t add_border_tile(int32_t tile);

  MAP_REGION* region = nullptr;
  int32_t index = -1;
  float route_cost = -1.0f;  // 2000.0 when either region is sea
  uint8_t indirect = 0;
  ROAD* road = nullptr;
  int32_t spare = 0;
  DYNAMIC_ARRAY<int32_t> border_tiles;
  DYNAMIC_ARRAY<int32_t> cover_tiles;
  DYNAMIC_ARRAY<int32_t> cover_forest_tiles;
  DYNAMIC_ARRAY<int32_t> midpoint_tiles;
  DYNAMIC_ARRAY<int32_t> crossing_tiles;
};

struct COASTAL_TILE_COST {
  int32_t tile = 0;
  float cost = 0.0f;
};

struct SEA_CONNECTION {
  // One sea-connection block of the map cache into this new record
  // (sea_region, display_path and display_id keep their new values); false
  // as for a neighbour block.
  bool read_map_cache(INPUT_STREAM& file);

  int32_t region = -1;
  int32_t sea_region = -1;
  float cost = 0.0f;
  float length = 0.0f;
  int32_t income = 0;
  int32_t partner_income = 0;
  DYNAMIC_ARRAY<COASTAL_TILE_COST> coastal_tiles;
  struct POINT {
    int32_t x = 0, y = 0;
  };
  DYNAMIC_ARRAY<POINT> display_path;
  int32_t display_id = -1;
};

struct LAND_MASS {
  int32_t id = -1;
  DYNAMIC_ARRAY<int32_t> regions;
};

struct COASTAL_CHAIN {
  int32_t sea_region = -1;
  DYNAMIC_ARRAY<int32_t> regions;
};

// A coastal tile's land cost from its settlement, shared by the regions of
// one build while their sea connections are found.
struct SEA_COST_CACHE_ENTRY {
  int32_t x = 0;
  int32_t y = 0;
  float cost = 0.0f;
};

struct COAST_TILE {
  int32_t tile = 0;
  float cost = 0.0f;
  int32_t sea_tile = 0;
};

struct MAP_REGION {
  MAP_REGION() { clear(); }
  ~MAP_REGION() { clear(); }
  MAP_REGION(const MAP_REGION&) = delete;
  MAP_REGION& operator=(const MAP_REGION&) = delete;

  // Back to the empty region; is_sea and index keep their values, the
  // lists keep their storage.
  void clear();
  // Member-wise copy of every field and list (renumbering keeps the
  // other's index); nothing when other is this record.
  void assign(const MAP_REGION& other);

  HASHED_STRING name;
  HASHED_STRING settlement_name;
  HASHED_STRING legion_name;
  LEGION_DESCRIPTION* legion = nullptr;
  int32_t index = -1;
  uint8_t road_level = 0;
  uint32_t farming_level = 0;
  int32_t famine_threat = 0;
  DYNAMIC_ARRAY<ARMY*> armies;
  DYNAMIC_ARRAY<FORT*> forts;
  DYNAMIC_ARRAY<WATCHTOWER*> watchtowers;
  uint8_t is_sea = 0;
  uint8_t coast_check = 0;
  LAND_MASS* land_mass = nullptr;
  ROAD* road = nullptr;
  DYNAMIC_ARRAY<SEA_CONNECTION> sea_connections;
  int32_t default_faction_creator = MAP_NO_FACTION;
  SEA_CONNECTION* active_trade_routes[3] = {nullptr, nullptr, nullptr};
  DYNAMIC_ARRAY<SEA_CONNECTION*> incoming_trade_routes;
  int32_t active_trade_route_count = 0;
  MERCENARY_POOL* mercenary_pool = nullptr;
  DYNAMIC_ARRAY<int32_t> coast_end_tiles;
  DYNAMIC_ARRAY<COAST_TILE> coast_tiles;
  DYNAMIC_ARRAY<int32_t> devastated_tiles;
  BELIEF_VECTOR religion_shares;
  BELIEF_PAIR previous_religion;
  BELIEF_PAIR religion;
  DYNAMIC_ARRAY<int32_t> edge_tiles;
  int32_t hostile_strength[MAP_FACTION_SLOTS] = {};
  SETTLEMENT* settlement = nullptr;
  DYNAMIC_ARRAY<int32_t> tiles;
  DYNAMIC_ARRAY<int32_t> fertile_tiles;
  DYNAMIC_ARRAY<REGION_NEIGHBOUR> neighbours;
  DYNAMIC_ARRAY<RESOURCE*> resources;
  FIXED_BIT_SET<1> resource_class_bits;
  FIXED_BIT_SET<3> hidden_resource_bits;
  int32_t settlement_x = 0;
  int32_t settlement_y = 0;
  int32_t port_x = 0;
  int32_t port_y = 0;
  uint8_t colour[3] = {0, 0, 0};
  FACTION* owner = nullptr;
  uint8_t has_trade_route_tile = 0;
  LANDMARK* landmark = nullptr;
  UNISTRING display_name;
  UNISTRING settlement_display_name;
  UNISTRING rebels_display_name;
  HASHED_STRING rebels;
  int32_t harvest_level = 1;
  int32_t region_value = 0;
  int32_t spare_word = 20;
  int32_t spare_word2 = 0;

  int32_t rebel_faction = MAP_NO_FACTION;
  int32_t rebel_garrison = 0;
  bool port_allowed = false;
  bool port_site = false;
  std::vector<STRATEGY_MAP_OBJECT*> objects;
  uint32_t saved_road = 0;
  std::vector<uint32_t> saved_neighbour_roads;

  const char* name_text() const { return name.text_or_empty(); }
  const char* settlement_name_text() const { return settlement_name.text_or_empty(); }

  void set_road_level(uint32_t value) { road_level = static_cast<uint8_t>(value < 3 ? value : 2); }
  void raise_road_level() {
    if (road_level < 3) ++road_level;
  }
  void set_farming_level(uint32_t value) { farming_level = value < 5 ? value : 5; }
  void set_famine_threat(int32_t value) { famine_threat = value < 5 ? value : 4; }

  // For every living faction, the strength of the armies in the region at
  // war with it; a land region adds its fort garrisons at war with it and,
  // when its owner is at war with it, the settlement's garrison.
  void update_hostile_strength();
  // The owner of the region's settlement; 21 without one.
  int32_t owner_faction() const;
  void recompute_settlement_statistics();

  // Queries. The army lists are appended to.
  void armies_of_owner(DYNAMIC_ARRAY<ARMY*>& out) const;
  void armies_hostile_to(DYNAMIC_ARRAY<ARMY*>& out, const FACTION* faction) const;
  void armies_of(DYNAMIC_ARRAY<ARMY*>& out, const FACTION* faction) const;
  bool has_army_of(const FACTION* faction) const;
  int32_t unit_count_of(const FACTION* faction) const;
  int32_t strength_of(const FACTION* faction) const;
  void collect_army_leaders(std::vector<CHARACTER*>& out) const;
  bool is_coastal_with_port() const;
  REGION_NEIGHBOUR* first_sea_neighbour();
  REGION_NEIGHBOUR* find_neighbour_record(int32_t region_index);
  bool borders_faction(int32_t faction_index) const;
  bool has_active_resource(int32_t kind) const;
  // The rebel type named by rebels; null (and has_rebels false) when the
  // name is empty or unknown.
  const REBEL_FACTION_TYPE* rebel_type() const;
  bool has_rebels() const { return rebel_type() != nullptr; }
  // The port of the region's settlement (ask only with a settlement).
  PORT* port() const;

  // The event on every tile of the region.
  void apply_event(EVENT_DETAILS& event);

  // Region analysis of the map build. map_neighbours.cpp: the regions
  // reached by sea from the port, and the sea tiles at the two ends of the
  // coast. map_sea_trade.cpp: the sea route of one connection, false when
  // the connection lost every coastal tile and was removed.
  // map_cover_tiles.cpp: the landing tiles kept of coast_tiles.
  // map_coastal_chains.cpp: the other land regions whose coast touches
  // this one's; true when exactly one was found and met again apart.
  void find_sea_connections(DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY>& cache);
  // One coastal tile of other reached from the port: its land cost from
  // other's settlement (from the cache, else from the settlement's land
  // reach, then cached) goes into the connection to other, made when
  // missing, kept in ascending cost order (equal costs in arrival order).
  // Nothing when the tile is listed already or the settlement cannot reach
  // it.
  void add_sea_connection(MAP_REGION& other, int32_t tile, int32_t sea_region,
                          DYNAMIC_ARRAY<SEA_COST_CACHE_ENTRY>& cache);
  void find_coast_end_tiles();
  bool plan_sea_connection(SEA_CONNECTION& connection);
  void filter_landing_tiles();
  bool coastal_neighbours(DYNAMIC_ARRAY<int32_t>& out);

  // The record about other in neighbours, appended when missing (region
  // and index of other, the rest as append_neighbour makes it).
  REGION_NEIGHBOUR& neighbour_record(MAP_REGION& other);
  // New records at the end of neighbours and sea_connections, as the build
  // and the map cache reader make them: a neighbour with no region, index
  // -1, route_cost -1.0 and empty lists; a sea connection with region and
  // sea_region -1, cost and length -1.0, no incomes, display_id -1.
  // reserve_sea_connections makes room for count connections (never less).
  REGION_NEIGHBOUR& append_neighbour();
  SEA_CONNECTION& append_sea_connection();
  void reserve_sea_connections(uint32_t count) { sea_connections.reserve(count); }

  // The current religion record becomes the previous one (every region at
  // the start of a cycle).
  void keep_previous_religion() { previous_religion = religion; }

  // Religion: the settlement's record; the shares evaluated under the
  // influences; new shares and religion, the tally told of a change of
  // belief.
  void settlement_religion(BELIEF_PAIR& out) const;
  void religion_state(BELIEF_VECTOR& out, const BELIEF_VECTOR& influences) const;
  void set_religion(const int32_t shares[10], const BELIEF_PAIR& record);

  // One "MAP_REGIONS" record of a save (world_map_save.cpp), of the version
  // the save's version block gives: the region values, the road's save id
  // (road null until WORLD_MAP::resolve_saved_roads), the devastated tiles
  // appended, the religion; mercenary_pool none. False when the stream ends
  // first.
  bool read(INPUT_STREAM& stream);

  // One region block of the map cache (map_cache.cpp) into this cleared
  // region: the texts with their shown names, legion and rebels looked up;
  // the lists appended in file order; the region's religion counted into
  // the belief tally while beliefs exist. False when the file ends first,
  // a list counts more entries than bytes are left, or a bit set's word
  // count is not its own; WORLD_MAP::read_map_cache checks the indices.
  bool read_map_cache(INPUT_STREAM& file);
};
