// What the regions of the world map hold (armies, forts, watchtowers,
// resources, landmark, settlement and owner), their hostile strengths and
// queries, the tile queries, devastation, events on tiles and the yearly
// harvest.
#include <cmath>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/disaster_report.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/util/enums/enum_settlement.h"

namespace {

bool is_alive(int32_t faction_index) {
  const WORLD* world = get_world();
  return world != nullptr && world->faction_is_alive(faction_index);
}

FACTION* world_faction(int32_t faction_index) {
  const WORLD* world = get_world();
  return world != nullptr ? world->faction_at(faction_index) : nullptr;
}

bool army_at_war_with(const ARMY* army, const FACTION* faction) {
  return army != nullptr && army->get_faction() != nullptr && army->get_faction()->is_at_war_with(faction);
}

int32_t faction_index_of(const FACTION* faction) { return faction != nullptr ? faction->index : MAP_NO_FACTION; }

}  // namespace

// ---------------------------------------------------------------- MAP_REGION

int32_t MAP_REGION::owner_faction() const { return settlement ? settlement->get_owner() : MAP_NO_FACTION; }

void MAP_REGION::update_hostile_strength() {
  for (int32_t i = 0; i < MAP_FACTION_SLOTS; ++i) {
    hostile_strength[i] = 0;
    if (!is_alive(i)) continue;
    const FACTION* faction = world_faction(i);
    for (const ARMY* army : armies) {
      if (army_at_war_with(army, faction)) hostile_strength[i] += army->get_strength();
    }
    if (is_sea) continue;
    for (const FORT* fort : forts) {
      if (army_at_war_with(fort->garrison_army, faction)) hostile_strength[i] += fort->garrison_army->get_strength();
    }
    if (owner != nullptr && owner->is_at_war_with(faction) && settlement != nullptr &&
        settlement->garrison_army != nullptr)
      hostile_strength[i] += settlement->garrison_army->get_strength();
  }
}

void MAP_REGION::recompute_settlement_statistics() {
  if (settlement != nullptr) settlement->recompute_statistics(1);
}

void MAP_REGION::armies_of_owner(DYNAMIC_ARRAY<ARMY*>& out) const {
  for (ARMY* army : armies) {
    if (army->get_faction() == owner) out.append(army);
  }
}

void MAP_REGION::armies_hostile_to(DYNAMIC_ARRAY<ARMY*>& out, const FACTION* faction) const {
  for (ARMY* army : armies) {
    if (army_at_war_with(army, faction)) out.append(army);
  }
}

void MAP_REGION::armies_of(DYNAMIC_ARRAY<ARMY*>& out, const FACTION* faction) const {
  for (ARMY* army : armies) {
    if (army->get_faction() == faction) out.append(army);
  }
}

bool MAP_REGION::has_army_of(const FACTION* faction) const {
  for (const ARMY* army : armies) {
    if (army->get_faction() != nullptr && army->get_faction()->index == faction_index_of(faction)) return true;
  }
  return false;
}

int32_t MAP_REGION::unit_count_of(const FACTION* faction) const {
  int32_t units = 0;
  for (const ARMY* army : armies) {
    if (army->get_faction() != nullptr && army->get_faction()->index == faction_index_of(faction))
      units += static_cast<int32_t>(army->unit_count);
  }
  return units;
}

int32_t MAP_REGION::strength_of(const FACTION* faction) const {
  int32_t strength = 0;
  for (const ARMY* army : armies) {
    if (army->get_faction() == faction) strength += army->get_strength();
  }
  if (!is_sea) {
    for (const FORT* fort : forts) {
      if (fort->garrison_army != nullptr && fort->garrison_army->get_faction() == faction)
        strength += fort->garrison_army->get_strength();
    }
  }
  if (faction != nullptr && faction == owner && settlement != nullptr && settlement->garrison_army != nullptr)
    strength += settlement->garrison_army->get_strength();
  return strength;
}

void MAP_REGION::collect_army_leaders(std::vector<CHARACTER*>& out) const {
  const STRATEGY_MAP* strategy_map = get_strategy_map();
  const WORLD_MAP* map = get_world_map();
  if (strategy_map == nullptr || map == nullptr || map->width <= 0) return;
  for (int32_t tile : tiles) strategy_map->collect_army_leaders_at(tile % map->width, tile / map->width, out);
}

bool MAP_REGION::is_coastal_with_port() const {
  if (port_x == 0 && port_y == 0) return false;
  for (const REGION_NEIGHBOUR& neighbour : neighbours) {
    if (neighbour.region != nullptr && neighbour.region->is_sea) return true;
  }
  return false;
}

REGION_NEIGHBOUR* MAP_REGION::first_sea_neighbour() {
  for (REGION_NEIGHBOUR& neighbour : neighbours) {
    if (neighbour.region != nullptr && neighbour.region->is_sea) return &neighbour;
  }
  return nullptr;
}

REGION_NEIGHBOUR* MAP_REGION::find_neighbour_record(int32_t region_index) {
  for (REGION_NEIGHBOUR& neighbour : neighbours) {
    if (neighbour.index == region_index) return &neighbour;
  }
  return nullptr;
}

bool MAP_REGION::borders_faction(int32_t faction_index) const {
  for (const REGION_NEIGHBOUR& neighbour : neighbours) {
    if (neighbour.region != nullptr && neighbour.region->owner != nullptr &&
        neighbour.region->owner->index == faction_index)
      return true;
  }
  return false;
}

bool MAP_REGION::has_active_resource(int32_t kind) const {
  for (const RESOURCE* resource : resources) {
    if (resource->type_id() == kind && resource->active && resource->description != nullptr &&
        resource->description->trade_value != 0)
      return true;
  }
  return false;
}

const REBEL_FACTION_TYPE* MAP_REGION::rebel_type() const {
  if (rebels.is_empty()) return nullptr;
  return rebel_faction_db().find(rebels);
}

PORT* MAP_REGION::port() const { return settlement->port; }

void MAP_REGION::apply_event(EVENT_DETAILS& event) {
  WORLD_MAP* map = get_world_map();
  if (map == nullptr || map->width <= 0) return;
  for (int32_t tile : tiles) map->apply_event_to_tile(Point{tile % map->width, tile / map->width}, event);
}

void MAP_REGION::settlement_religion(BELIEF_PAIR& out) const {
  if (settlement != nullptr) settlement->religion_record(out);
}

void MAP_REGION::religion_state(BELIEF_VECTOR& out, const BELIEF_VECTOR& influences) const {
  out = compute_belief_shares(religion_shares, influences);
}

void MAP_REGION::set_religion(const int32_t shares[10], const BELIEF_PAIR& record) {
  if (record.belief != religion.belief) religion_tally_change(religion.belief, record.belief);
  for (int32_t i = 0; i < 10; ++i) religion_shares.values[i] = shares[i];
  previous_religion = religion;
  religion = record;
}

// ---------------------------------------------------------------- WORLD_MAP

void WORLD_MAP::add_army_to_region(ARMY* army, int32_t region) {
  MAP_REGION& target = regions[region];
  for (const ARMY* listed : target.armies) {
    if (listed == army) return;
  }
  if (army->region_index != -1) remove_army_from_region(army);
  target.armies.append(army);
  army->region_index = region;
  target.update_hostile_strength();
}

int32_t WORLD_MAP::remove_army_from_region(ARMY* army) {
  const int32_t region = army->region_index;
  if (region == -1) return -1;
  MAP_REGION& source = regions[region];
  for (uint32_t i = 0; i < source.armies.count(); ++i) {
    if (source.armies[i] != army) continue;
    source.armies.remove_swap(i);
    army->region_index = -1;
    source.update_hostile_strength();
    break;
  }
  return region;
}

void WORLD_MAP::clear_region_armies(int32_t region) {
  for (ARMY* army : regions[region].armies) army->region_index = -1;
  regions[region].armies.clear();
}

void WORLD_MAP::add_fort_to_region(FORT* fort, int32_t region) {
  for (const FORT* listed : regions[region].forts) {
    if (listed == fort) return;
  }
  regions[region].forts.append(fort);
}

void WORLD_MAP::remove_fort_from_region(FORT* fort) {
  const int32_t region = fort->get_region();
  if (!has_region(region)) return;
  DYNAMIC_ARRAY<FORT*>& forts = regions[region].forts;
  for (uint32_t i = 0; i < forts.count(); ++i) {
    if (forts[i] == fort) {
      forts.remove_swap(i);
      return;
    }
  }
}

void WORLD_MAP::add_watchtower_to_region(WATCHTOWER* tower, int32_t region) {
  for (const WATCHTOWER* listed : regions[region].watchtowers) {
    if (listed == tower) return;
  }
  regions[region].watchtowers.append(tower);
}

void WORLD_MAP::add_resource_to_region(int32_t region, RESOURCE* resource) {
  regions[region].resources.append(resource);
  resource->region_index = region;
}

void WORLD_MAP::set_region_landmark(int32_t region, LANDMARK* landmark) {
  regions[region].landmark = landmark;
  if (landmark != nullptr) landmark->region_index = region;
}

void WORLD_MAP::set_region_settlement(int32_t region, SETTLEMENT* settlement) {
  MAP_REGION& record = regions[region];
  record.settlement = settlement;
  if (settlement == nullptr) return;
  settlement->set_region_index(region);
  const int32_t owner = settlement->get_owner();
  if (FACTION* faction = owner >= 0 && owner < MAP_NO_FACTION ? world_faction(owner) : nullptr)
    set_region_owner(region, faction);
  for (RESOURCE* resource : record.resources) resource->set_settlement(settlement);
}

void WORLD_MAP::set_region_owner(int32_t region, FACTION* faction) {
  MAP_REGION& record = regions[region];
  if (record.owner != nullptr) {
    if (record.owner == faction) return;
    FACTION* old_owner = record.owner;
    old_owner->remove_region(&record);
    record.owner = nullptr;
    faction->add_region(&record);
    record.owner = faction;
    if (record.landmark != nullptr) record.landmark->change_owner(faction, 1);
    old_owner->update_neighbours();
    faction->update_neighbours();
    for (const REGION_NEIGHBOUR& neighbour : record.neighbours) {
      if (neighbour.region != nullptr && neighbour.region->owner != nullptr)
        neighbour.region->owner->update_neighbours();
    }
  } else {
    faction->add_region(&record);
    record.owner = faction;
    if (record.landmark != nullptr) record.landmark->change_owner(faction, 0);
    faction->update_neighbours();
  }
  if (tiles != nullptr) {
    for (int32_t index : record.tiles) {
      tiles[index].owner = static_cast<uint32_t>(faction->index) & 31u;
      tiles[index].owner_changed = 1;
    }
  }
  if (record.settlement != nullptr) record.recompute_settlement_statistics();
}

void WORLD_MAP::clear_mercenary_pools() {
  for (MAP_REGION& region : used_regions()) region.mercenary_pool = nullptr;
}

int32_t WORLD_MAP::first_sea_neighbour_index(int32_t region) {
  const REGION_NEIGHBOUR* neighbour = regions[region].first_sea_neighbour();
  return neighbour != nullptr ? neighbour->index : -1;
}

int32_t WORLD_MAP::nearest_region_of_kind(int32_t x, int32_t y, bool sea) const {
  const int32_t limit = width > height ? width : height;
  auto matches = [&](int32_t tx, int32_t ty) {
    if (!tile_inside(tx, ty)) return false;
    const int32_t region = tile(tx, ty).region;
    return has_region(region) && (regions[region].is_sea != 0) == sea;
  };
  for (int32_t r = 1; r < limit; ++r) {
    for (int32_t dy = -r; dy <= r; ++dy) {
      if (dy == -r || dy == r) {
        for (int32_t dx = -r; dx <= r; ++dx) {
          if (matches(x + dx, y + dy)) return tile(x + dx, y + dy).region;
        }
      } else {
        if (matches(x - r, y + dy)) return tile(x - r, y + dy).region;
        if (matches(x + r, y + dy)) return tile(x + r, y + dy).region;
      }
    }
  }
  return tile(x, y).region;
}

bool WORLD_MAP::is_near_sea(int32_t x, int32_t y) const {
  if (tile(x, y).is_sea()) return false;
  int32_t around[8];
  const int32_t count = tile_neighbours(tile_index(x, y), around);
  for (int32_t i = 0; i < count; ++i) {
    if (tiles[around[i]].is_sea()) return true;
  }
  return false;
}

int32_t WORLD_MAP::forest_density(int32_t x, int32_t y) const {
  const TILE& at = tile(x, y);
  if (at.no_forest != 0) return 0;
  if (at.ground_type == SGT_FOREST_SPARSE) return 1;
  if (at.ground_type == SGT_FOREST_DENSE) return 3;
  return 0;
}

bool WORLD_MAP::farm_at_vertex(int32_t vx, int32_t vy) const {
  if (vx < 0 || vy < 0 || vx >= vertex_columns() || vy >= vertex_rows()) return false;
  if (!tile_inside(vx / 2, vy / 2)) return false;
  const uint32_t level = vertex(vx, vy).farm_level;
  if (level == 0) return false;
  const int32_t region = tile(vx / 2, vy / 2).region;
  return has_region(region) && regions[region].farming_level >= level;
}

bool WORLD_MAP::is_straight_crossing(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y) const {
  const bool along_column = from_x == to_x && from_y != to_y;
  const bool along_row = from_y == to_y && from_x != to_x;
  if (!along_column && !along_row) return false;
  const TILE& target = tile(to_x, to_y);
  // The crossing piece of the step's direction needs no road beside it; the
  // road test looks across the step, the passage test along it.
  const int16_t first_piece = along_column ? 108 : 110;
  const int32_t across_x = along_column ? 1 : 0, across_y = along_column ? 0 : 1;
  const int32_t along_x = along_column ? 0 : 1, along_y = along_column ? 1 : 0;
  if (target.model_id == first_piece || target.model_id == first_piece + 1) {
    for (int32_t side : {-1, 1}) {
      const int32_t x = to_x + side * across_x, y = to_y + side * across_y;
      if (tile_inside(x, y) && tile(x, y).road_level != 0) return false;
    }
    return true;
  }
  if (target.model_id != -1) return false;
  if (target.passage_bits == 0) return true;
  for (int32_t side : {-1, 1}) {
    const int32_t x = to_x + side * along_x, y = to_y + side * along_y;
    if (tile_inside(x, y) && tile(x, y).passage_bits != 0) return false;
  }
  return true;
}

void WORLD_MAP::devastate_tile(Point at) {
  TILE& target = tile(at.x, at.y);
  target.devastated = 1;
  const int32_t index = tile_index(at.x, at.y);
  if (!has_region(target.region)) return;
  DYNAMIC_ARRAY<int32_t>& devastated = regions[target.region].devastated_tiles;
  for (int32_t listed : devastated) {
    if (listed == index) return;
  }
  devastated.append(index);
}

void WORLD_MAP::apply_event_to_tile(Point at, EVENT_DETAILS& event) {
  if (event.report == nullptr) return;
  DISASTER_REPORT& report = *event.report;
  const int32_t strength = report.strength > 0 ? report.strength : 0;
  const uint32_t level = static_cast<uint32_t>(strength / 10 < 7 ? strength / 10 : 7);
  TILE& target = tile(at.x, at.y);
  target.earthquake_level = report.kind == 0 ? level : 0;
  target.flood_level = report.kind == 1 ? level : 0;
  target.storm_level = report.kind == 3 ? level : 0;
  bool settlement_hit = false;
  for (STRATEGY_MAP_OBJECT* object = target.objects; object != nullptr; object = object->next) {
    if (SETTLEMENT* settlement = object->as_settlement()) {
      settlement->disaster_damage(report);
      settlement_hit = true;
    }
  }
  if (settlement_hit) return;
  for (STRATEGY_MAP_OBJECT* object = target.objects; object != nullptr; object = object->next) {
    if (CHARACTER* character = object->as_character()) character->disaster_damage(report);
  }
}

void WORLD_MAP::refresh_region_roads(int32_t region) {
  // No campaign-map renderer draws roads yet: nothing to invalidate.
  (void)region;
}

void WORLD_MAP::yearly_harvest() {
  RANDOM_GENERATOR& random = get_campaign_random();
  std::vector<float> value(MAP_MAX_REGIONS, 0.0f);
  std::vector<bool> done(MAP_MAX_REGIONS, false);
  auto has_done_neighbour = [&](const MAP_REGION& region) {
    for (const REGION_NEIGHBOUR& neighbour : region.neighbours) {
      if (neighbour.index >= 0 && neighbour.index < static_cast<int32_t>(MAP_MAX_REGIONS) && done[neighbour.index])
        return true;
    }
    return false;
  };

  // 1. Random seeds on every land mass.
  int32_t draws = 0;
  for (uint32_t b = 0; b < land_mass_count; ++b) {
    const LAND_MASS& mass = land_masses[b];
    const int32_t n = static_cast<int32_t>(mass.regions.count());
    if (n == 0) continue;
    const int32_t target = n / 4 + 1;
    int32_t picks = 0;
    while (picks < target) {
      const int32_t d = random.next_in_range(0, n - 1);
      if (++draws >= 1000) {
        draws = 0;
        break;
      }
      const int32_t index = mass.regions[static_cast<uint32_t>(d)];
      if (done[index] || has_done_neighbour(regions[index])) continue;
      ++picks;
      done[index] = true;
      value[index] = random.next_up_to(1) == 1 ? 3.0f : 0.0f;
    }
  }

  // 2. The year's scheduled harvests.
  const WORLD* world = get_world();
  std::vector<const HARVEST_ENTRY*> entries;
  if (world != nullptr) world->harvests_this_year(entries);
  for (uint32_t i = 0; i < region_count; ++i) {
    const MAP_REGION& region = regions[i];
    if (region.is_sea) continue;
    for (const HARVEST_ENTRY* entry : entries) {
      if (entry->applies_to(region.index, faction_index_of(region.owner))) {
        done[i] = true;
        value[i] = 0.0f;
      }
    }
  }

  // 3. Spreading to the regions left, in index order.
  for (uint32_t i = 0; i < region_count; ++i) {
    const MAP_REGION& region = regions[i];
    if (region.is_sea || done[i]) continue;
    float sum = 0.0f;
    int32_t land = 0;
    for (const REGION_NEIGHBOUR& neighbour : region.neighbours) {
      if (!has_region(neighbour.index) || regions[neighbour.index].is_sea) continue;
      sum += value[neighbour.index];
      ++land;
    }
    if (land == 0) continue;
    value[i] = sum / static_cast<float>(land);
    done[i] = true;
  }

  // 4. Harvest levels, famine threats and the recovery of devastated land.
  for (uint32_t i = 0; i < region_count; ++i) {
    MAP_REGION& region = regions[i];
    if (region.is_sea) continue;
    int32_t level = static_cast<int32_t>(std::nearbyint(value[i]));
    if (level < 0) level = 0;
    if (level > 2) level = 3;
    region.harvest_level = level;
    if (level != 0) {
      region.famine_threat = 0;
    } else if (region.famine_threat < 4) {
      ++region.famine_threat;
    }
    // Every devastated tile of the region, in the region's tile order, may
    // recover; the devastated list keeps the order of the rest.
    if (tiles == nullptr) continue;
    for (const int32_t index : region.tiles) {
      if (index < 0 || index >= width * height || tiles[index].devastated == 0) continue;
      if (random.next_percent() > 10) continue;
      tiles[index].devastated = 0;
      for (uint32_t k = 0; k < region.devastated_tiles.count(); ++k) {
        if (region.devastated_tiles[k] == index) {
          region.devastated_tiles.remove_at(k);
          break;
        }
      }
    }
  }
}
