// Sea trade between the regions' ports and the upkeep of the land routes
// between neighbouring regions: the choice of a region's trade routes and
// their incomes, the trade value of a sea connection, the routes' display on
// the campaign map, the goods reached through roads and sea routes, the
// neighbour records' route costs, roads and crossing tiles, and the sea
// route of one connection as the map build measures it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/road_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/resource_db.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"

namespace {

// The sea trade's constants.
constexpr float TRADE_VALUE_SCALE = 0.1f;
constexpr float TRADE_VALUE_MULTIPLIER = 8.0f;
constexpr float PARTNER_SHARE = 0.2f;
constexpr float NO_TREATY_FACTOR = 0.5f;
constexpr float HOSTILE_FORCES_FACTOR = 0.66f;
constexpr float UNPAIRED_PORT_FACTOR = 0.33f;
constexpr float LANDMARK_BONUS = 0.2f;
// The landmark whose owner earns the trade bonus.
constexpr int32_t TRADE_LANDMARK_ID = 5;
constexpr float ROUTE_WIDTH_BASE = 16000.0f;
constexpr float ROUTE_WIDTH_MIN = 8.0f;
constexpr float SEA_ROUTE_COST = 2000.0f;
constexpr float UNCOMPUTED_ROUTE_COST = -1.0f;
// The capability pair that counts the trade routes an estimate chooses.
constexpr int32_t TRADE_ROUTE_CAPABILITY = 5;
constexpr int32_t TRADE_ROUTE_SLOTS = 3;

int32_t faction_index_of(const FACTION* faction) {
  return faction != nullptr ? faction->index : MAP_NO_FACTION;
}

bool at_war(const FACTION* faction, const FACTION* other) {
  return faction != nullptr && other != nullptr && faction->is_at_war_with(other);
}

int32_t trade_value_of(const RESOURCE* resource) {
  return resource->description != nullptr ? resource->description->trade_value : 0;
}

bool played_by_person(const FACTION* faction) {
  return faction != nullptr && faction->controlled_by_player == 1;
}

// The port's level as a count of routes, 0 without a port.
int32_t port_level(const SETTLEMENT* settlement) {
  if (settlement == nullptr || settlement->port == nullptr) return 0;
  return std::clamp(settlement->port->level, 0, TRADE_ROUTE_SLOTS);
}

float route_width(int32_t income) {
  return std::max(ROUTE_WIDTH_MIN, ROUTE_WIDTH_BASE / static_cast<float>(std::max(income, 1)));
}

// The tile of a tile index; (-1, -1) off the map.
Point tile_point(const WORLD_MAP& map, int32_t index) {
  if (index < 0 || index >= map.width * map.height) return {-1, -1};
  return {index % map.width, index / map.width};
}

bool lists_neighbour(const MAP_REGION& region, int32_t index) {
  return std::any_of(region.neighbours.begin(), region.neighbours.end(),
                     [index](const REGION_NEIGHBOUR& neighbour) { return neighbour.index == index; });
}

}  // namespace

float fast_sqrt(float x) {
  const uint32_t offset = std::bit_cast<uint32_t>(x) - 0x3F800000u;
  const int32_t halved = static_cast<int32_t>(offset) >> 1;
  return std::bit_cast<float>(static_cast<uint32_t>(halved) + 0x3F800000u);
}

void sort_sea_connections(SEA_CONNECTION* first, SEA_CONNECTION* last) {
  for (SEA_CONNECTION* place = first; place != last; ++place) {
    SEA_CONNECTION* smallest = place;
    for (SEA_CONNECTION* other = place + 1; other != last; ++other) {
      if (other->cost < smallest->cost) smallest = other;
    }
    if (smallest != place) std::swap(*place, *smallest);
  }
}

SEA_CONNECTION* MAP_REGION::sea_connection_to(int32_t region_index) {
  for (SEA_CONNECTION& connection : sea_connections) {
    if (connection.region == region_index) return &connection;
  }
  return nullptr;
}

void MAP_REGION::copy_sea_connections(DYNAMIC_ARRAY<SEA_CONNECTION>& out) const {
  out = sea_connections;
  sort_sea_connections(out.begin(), out.end());
}

// ------------------------------------------------------------ trade value

float MAP_REGION::sea_trade_value(const SEA_CONNECTION& connection, int32_t bonus_percent) const {
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* partner = map != nullptr ? map->region(connection.region) : nullptr;
  if (partner == nullptr || settlement == nullptr || partner->settlement == nullptr ||
      connection.length <= 0.0f)
    return 0.0f;
  float value = fast_sqrt(settlement->size_value() + partner->settlement->size_value()) * TRADE_VALUE_SCALE;
  for (const RESOURCE* resource : resources) {
    const bool partner_has =
        std::any_of(partner->resources.begin(), partner->resources.end(), [&](const RESOURCE* other) {
          return other->resource_class == resource->resource_class && other->active &&
                 trade_value_of(other) != 0;
        });
    if (!partner_has) value += static_cast<float>(trade_value_of(resource));
  }
  value *= TRADE_VALUE_MULTIPLIER;
  if (owner != partner->owner) {
    const WORLD* world = get_world();
    if (at_war(owner, partner->owner)) {
      value = 0.0f;
    } else if (world != nullptr &&
               !world->diplomacy.has_treaty_flag(faction_index_of(owner), faction_index_of(partner->owner))) {
      value *= NO_TREATY_FACTOR;
    }
  }
  int32_t hostile = 0;
  for (const ARMY* army : armies) {
    if (at_war(army->get_faction(), owner)) ++hostile;
  }
  for (const FORT* fort : forts) {
    if (fort->garrison_army != nullptr && at_war(fort->garrison_army->get_faction(), owner)) ++hostile;
  }
  if (hostile != 0) value *= HOSTILE_FORCES_FACTOR;
  if (const PORT* port = partner->settlement->port) {
    if (port->is_blockaded()) {
      value = 0.0f;
    } else if (port->paired_object() == nullptr) {
      value *= UNPAIRED_PORT_FACTOR;
    }
  }
  return 100.0f * value / connection.length * (static_cast<float>(bonus_percent + 100) / 100.0f);
}

// ------------------------------------------------------- choosing routes

int32_t MAP_REGION::sea_trade_income(const SETTLEMENT_CAPABILITIES& caps, int32_t bonus_percent,
                                     bool estimate) {
  WORLD_MAP* map = get_world_map();
  if (settlement == nullptr || map == nullptr) return 0;
  const PORT* port = settlement->port;
  const bool usable = port != nullptr && !port->is_blockaded() && (road == nullptr || !road->is_blocked());
  AERIAL_MAP* renderer = get_aerial_map();

  int32_t routes = 0;
  if (!estimate) {
    for (SEA_CONNECTION*& slot : active_trade_routes) {
      SEA_CONNECTION* route = slot;
      slot = nullptr;
      if (route == nullptr) continue;
      route->income = 0;
      if (route->display_id != -1 && renderer != nullptr) renderer->remove_trade_path(route->display_id);
      route->display_id = -1;
      MAP_REGION* partner = map->region(route->region);
      SEA_CONNECTION* back = partner != nullptr ? partner->sea_connection_to(index) : nullptr;
      if (back == nullptr) continue;
      back->partner_income = 0;
      for (uint32_t i = 0; i < partner->incoming_trade_routes.count(); ++i) {
        if (partner->incoming_trade_routes[i] != back) continue;
        partner->incoming_trade_routes.remove_at(i);
        break;
      }
      back->display_id = -1;
    }
    active_trade_route_count = 0;
    // Only three routes can be stored, whatever the port's level says.
    routes = usable ? port_level(settlement) : 0;
  } else if (usable) {
    routes = capability_value(caps, TRADE_ROUTE_CAPABILITY);
  }

  std::vector<uint8_t> chosen(sea_connections.count(), 0);
  int32_t estimated = 0;
  for (int32_t pass = 0; pass < routes; ++pass) {
    int32_t best = -1;
    float best_value = 0.0f;
    for (uint32_t i = 0; i < sea_connections.count(); ++i) {
      const SEA_CONNECTION& connection = sea_connections[i];
      const MAP_REGION* partner = map->region(connection.region);
      if (chosen[i] != 0 || lists_neighbour(*this, connection.region) || partner == nullptr ||
          partner->settlement == nullptr || connection.length <= 0.0f) {
        continue;
      }
      const float value = sea_trade_value(connection, bonus_percent);
      if (value > best_value) {
        best = static_cast<int32_t>(i);
        best_value = value;
      }
    }
    if (best < 0) break;
    chosen[static_cast<uint32_t>(best)] = 1;
    SEA_CONNECTION& connection = sea_connections[static_cast<uint32_t>(best)];
    if (estimate) {
      estimated += static_cast<int32_t>(std::ceil(best_value));
      continue;
    }
    connection.income = static_cast<int32_t>(std::ceil(best_value));
    active_trade_routes[active_trade_route_count++] = &connection;
    MAP_REGION* partner = map->region(connection.region);
    if (SEA_CONNECTION* back = partner->sea_connection_to(index)) {
      back->partner_income = static_cast<int32_t>(std::ceil(best_value * PARTNER_SHARE));
      if (std::find(partner->incoming_trade_routes.begin(), partner->incoming_trade_routes.end(), back) ==
          partner->incoming_trade_routes.end()) {
        partner->incoming_trade_routes.append(back);
      }
    }
    show_trade_route(connection);
  }

  int32_t income = estimated;
  for (int32_t i = 0; i < active_trade_route_count && !estimate; ++i)
    income += active_trade_routes[i]->income;
  for (const SEA_CONNECTION* incoming : incoming_trade_routes) income += incoming->partner_income;
  const LANDMARK* landmark = get_landmark_manager()->find(TRADE_LANDMARK_ID);
  if (landmark != nullptr && owner != nullptr && landmark->owner == owner)
    income += static_cast<int32_t>(std::ceil(static_cast<float>(income) * LANDMARK_BONUS));
  return income;
}

// ------------------------------------------------------- route display

void MAP_REGION::show_trade_route(SEA_CONNECTION& connection) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  MAP_REGION* partner = map != nullptr ? map->region(connection.region) : nullptr;
  if (partner == nullptr || strategy_map == nullptr || settlement == nullptr || settlement->port == nullptr)
    return;
  const Point start = settlement->port->pair_position();
  Point end;
  if (partner->settlement != nullptr && partner->settlement->port != nullptr) {
    end = partner->settlement->port->pair_position();
  } else if (!connection.coastal_tiles.empty()) {
    end = tile_point(*map, connection.coastal_tiles[0].tile);
  } else {
    return;
  }
  SEA_CONNECTION* back = partner->sea_connection_to(index);

  if (connection.display_id == -1) {
    DYNAMIC_ARRAY<SEA_CONNECTION::POINT>& path = connection.display_path;
    const bool kept = !path.empty() && path[0].x == start.x && path[0].y == start.y &&
                      path.last().x == end.x && path.last().y == end.y;
    if (!kept) {
      path.clear();
      float cost = 0.0f;
      if (strategy_map->find_sea_path(1, cost, start, end, 3) != 0) return;
      for (const Point point : strategy_map->path_buffer)
        path.append(SEA_CONNECTION::POINT{point.x, point.y});
    }
  }

  AERIAL_MAP* renderer = get_aerial_map();
  if (renderer == nullptr) return;
  const float first_width = route_width(connection.income);
  float second_width = 0.0f;
  if (connection.display_id == -1) {
    std::vector<Point> points;
    for (const SEA_CONNECTION::POINT point : connection.display_path) points.push_back({point.x, point.y});
    const bool flag = !played_by_person(owner) && !played_by_person(partner->owner);
    connection.display_id = renderer->add_trade_path(points, flag);
    if (back != nullptr && back->display_id == -1) back->display_id = connection.display_id;
  }
  if (back != nullptr && back->income != 0) second_width = route_width(back->income);
  if (connection.display_id != -1)
    renderer->set_trade_path_widths(connection.display_id, first_width, second_width);
}

void WORLD_MAP::show_all_trade_routes() {
  for (MAP_REGION& region : used_regions()) {
    const int32_t shown = port_level(region.settlement);
    for (int32_t i = 0; i < shown; ++i) {
      if (region.active_trade_routes[i] != nullptr) region.show_trade_route(*region.active_trade_routes[i]);
    }
  }
}

void WORLD_MAP::hide_all_trade_routes() {
  for (MAP_REGION& region : used_regions()) {
    const int32_t shown = port_level(region.settlement);
    for (int32_t i = 0; i < shown; ++i) {
      if (region.active_trade_routes[i] != nullptr) region.active_trade_routes[i]->display_id = -1;
    }
  }
}

// ------------------------------------------------------- reachable goods

int32_t MAP_REGION::reachable_resources(int32_t kind, bool by_value) const {
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr) return 0;
  // Kept from call to call so that the walk allocates only once.
  static std::vector<uint8_t> visited;
  static std::vector<const MAP_REGION*> queue;
  visited.assign(MAP_MAX_REGIONS, 0);
  queue.clear();
  int32_t total = 0;
  // Every region is met, counted and queued once, so the walk ends.
  auto meet = [&](const MAP_REGION& region) {
    if (region.index < 0 || region.index >= static_cast<int32_t>(MAP_MAX_REGIONS) ||
        visited[region.index] != 0)
      return;
    visited[region.index] = 1;
    queue.push_back(&region);
    for (const RESOURCE* resource : region.resources) {
      if (resource->resource_class != kind || !resource->active) continue;
      total += by_value ? trade_value_of(resource) : 1;
      break;
    }
  };
  meet(*this);
  for (size_t head = 0; head < queue.size(); ++head) {
    for (const REGION_NEIGHBOUR& neighbour : queue[head]->neighbours) {
      if (!map->has_region(neighbour.index)) continue;
      const MAP_REGION& next = map->regions[neighbour.index];
      if (next.is_sea) {
        for (const SEA_CONNECTION* incoming : incoming_trade_routes) {
          if (incoming->region == index || !map->has_region(incoming->region)) continue;
          const MAP_REGION& trader = map->regions[incoming->region];
          if (trader.owner == owner) meet(trader);
        }
      } else if (next.index != index && next.road_level > 0 && next.owner == owner) {
        meet(next);
      }
    }
  }
  return total;
}

// ------------------------------------------------------- land routes

void WORLD_MAP::compute_neighbour_route_costs(int32_t region_index) {
  MAP_REGION* from = region(region_index);
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (from == nullptr) return;
  for (REGION_NEIGHBOUR& neighbour : from->neighbours) {
    MAP_REGION* to = region(neighbour.index);
    if (to == nullptr) continue;
    if (from->is_sea || to->is_sea) {
      neighbour.route_cost = SEA_ROUTE_COST;
      continue;
    }
    if (neighbour.route_cost != UNCOMPUTED_ROUTE_COST || strategy_map == nullptr) continue;
    float cost = 0.0f;
    const int32_t other = neighbour.index;
    bool indirect = strategy_map->region_path_cost(cost, region_index, other, 0) != 0;
    if (!indirect) {
      indirect =
          std::any_of(strategy_map->path_buffer.begin(), strategy_map->path_buffer.end(), [&](Point point) {
            const int32_t at = region_index_at(point.x, point.y);
            return at != region_index && at != other;
          });
    }
    REGION_NEIGHBOUR* back = to->find_neighbour_record(region_index);
    neighbour.indirect = indirect ? 1 : 0;
    neighbour.route_cost = indirect ? 0.0f : cost;
    if (back != nullptr) {
      back->indirect = neighbour.indirect;
      back->route_cost = neighbour.route_cost;
    }
  }
}

void WORLD_MAP::reset_neighbour_route_costs(int32_t region_index) {
  MAP_REGION* from = region(region_index);
  if (from == nullptr) return;
  for (REGION_NEIGHBOUR& neighbour : from->neighbours) {
    neighbour.route_cost = UNCOMPUTED_ROUTE_COST;
    neighbour.indirect = 0;
    MAP_REGION* to = region(neighbour.index);
    REGION_NEIGHBOUR* back = to != nullptr ? to->find_neighbour_record(region_index) : nullptr;
    if (back == nullptr) continue;
    back->route_cost = UNCOMPUTED_ROUTE_COST;
    back->indirect = 0;
  }
}

void WORLD_MAP::set_neighbour_road(int32_t region_index, int32_t neighbour_index, ROAD* road) {
  MAP_REGION* from = region(region_index);
  REGION_NEIGHBOUR* neighbour = from != nullptr ? from->find_neighbour_record(neighbour_index) : nullptr;
  if (neighbour != nullptr) neighbour->road = road;
}

void REGION_NEIGHBOUR::collect_crossing_tiles() {
  const WORLD_MAP* map = get_world_map();
  const STRATEGY_MAP* strategy_map = get_strategy_map();
  if (map == nullptr || !map->has_grids()) return;
  auto blocked = [&](int32_t tile_index) {
    const Point at = tile_point(*map, tile_index);
    if (strategy_map != nullptr) return strategy_map->tile_blocked_for(at.x, at.y);
    return STRATEGY_MAP::tile_blocked_for(map->tile(at.x, at.y), 4, 0);
  };
  for (const int32_t tile_index : border_tiles) {
    if (tile_point(*map, tile_index).x < 0 || blocked(tile_index)) continue;
    int32_t around[8];
    const int32_t count = map->tile_neighbours(tile_index, around);
    for (int32_t i = 0; i < count; ++i) {
      const Point at = tile_point(*map, around[i]);
      if (map->tile(at.x, at.y).region != index || blocked(around[i])) continue;
      crossing_tiles.append(tile_index);
      break;
    }
  }
}

// ------------------------------------------------------- sea connections

bool MAP_REGION::plan_sea_connection(SEA_CONNECTION& connection) {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy_map = get_strategy_map();
  if (map == nullptr || strategy_map == nullptr) return false;
  const Point port{port_x, port_y};
  while (!connection.coastal_tiles.empty()) {
    float cost = 0.0f;
    const Point from = tile_point(*map, connection.coastal_tiles[0].tile);
    if (strategy_map->find_sea_path(1, cost, from, port, 3) != 0) {
      connection.coastal_tiles.remove_at(0);
      continue;
    }
    connection.cost = cost;
    const MAP_REGION* reached = map->region(connection.region);
    if (reached == nullptr || (reached->port_x == 0 && reached->port_y == 0)) {
      connection.length = cost;
    } else if (strategy_map->find_sea_path(1, cost, {reached->port_x, reached->port_y}, port, 3) == 0) {
      connection.length = cost;
    }
    return false;
  }
  const SEA_CONNECTION* first = sea_connections.begin();
  if (&connection >= first && &connection < sea_connections.end())
    sea_connections.remove_at(static_cast<uint32_t>(&connection - first));
  return true;
}
