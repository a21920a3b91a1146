#include "game/campaign/settlement/settlement_stand_in.h"

#include <algorithm>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/world.h"
#include "game/campaign/world/disaster_report.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"

int32_t capture_outcomes_applied = 0;
int32_t last_capture_choice = 0;

void settlement_apply_capture_outcome(SETTLEMENT* settlement, int32_t choice, int32_t, int32_t, int32_t, float) {
  ++capture_outcomes_applied;
  last_capture_choice = choice;
  // A settlement falling in Britain may raise the one-time uprising; the
  // flag is set before the army is asked for, so it happens once.
  WORLD* world = get_world();
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = settlement != nullptr && map != nullptr ? map->region(settlement->get_region()) : nullptr;
  if (world != nullptr && region != nullptr && world->can_start_keshano_british_uprising(region)) {
    world->keshano_british_uprising_done = 1;
    world->start_keshano_british_uprising();
  }
}

void SETTLEMENT::change_owner(FACTION* new_owner) {
  if (new_owner == nullptr || new_owner->index == owner) return;
  FACTION* old_owner = ::get_faction(owner);
  if (old_owner != nullptr) {
    if (old_owner->can_form_horde() && old_owner->settlements.size() == 1 &&
        old_owner->settlements[0] == this)
      old_owner->horde->taken_by_faction = new_owner->index;
    old_owner->remove_settlement(this);
    if (old_owner->capital == this) old_owner->choose_capital();
  }
  owner = new_owner->index;
  new_owner->add_settlement(this);
  WORLD_MAP* map = get_world_map();
  if (map != nullptr && map->has_region(region)) map->set_region_owner(region, new_owner);
}

bool SETTLEMENT::find_placement(int32_t& out_x, int32_t& out_y) const {
  if (has_room_for_characters(1)) {
    out_x = tile_x;
    out_y = tile_y;
    return true;
  }
  return find_free_tile_near(CHARACTER_TYPE_NAMED, tile_x, tile_y, out_x, out_y, 1);
}

void SETTLEMENT::capture(FACTION* captor) {
  if (captor == nullptr) return;
  change_owner(captor);
  if (captor->is_horde == 0) return;
  captor->settle();
  if (captor->horde->has_horde_units != 0) captor->horde->disband_on_settlement_capture(this);
}

void SETTLEMENT::remove_from_queues(UNIT* unit) {
  queue_removals.push_back(unit);
  ++scroll_refreshes;
}

void SETTLEMENT::set_garrison(ARMY* army) {
  GARRISON_OBJECT::set_garrison(army);
  if (army != nullptr) army->settlement = this;
}

SETTLEMENT::SETTLEMENT(const SETTLEMENT_PLAN_SET* plan_set, int32_t settlement_level,
                       const int32_t fortification_record[4], int32_t culture_faction_index)
    : plan(plan_set), level(settlement_level), culture_faction(culture_faction_index) {
  std::copy(fortification_record, fortification_record + 4, fortification);
}

SETTLEMENT::~SETTLEMENT() {
  while (!buildings.empty()) delete buildings.back();
  delete port;
  // The garrison may be an army the settlement does not own (a leader's,
  // taken on arrival): it must not keep pointing here.
  if (garrison_army != nullptr && garrison_army->settlement == this) garrison_army->settlement = nullptr;
  for (ARMY* army : garrisons) {
    army->settlement = nullptr;
    delete army;
  }
}

int32_t SETTLEMENT::get_culture() const {
  if (culture_faction < 0 || culture_faction >= FACTION_NONE) return CULTURE_NONE;
  return faction_db().culture_of(culture_faction);
}

bool SETTLEMENT::has_temple() const {
  return std::any_of(buildings.begin(), buildings.end(), [](const BUILDING* b) { return b->type->temple; });
}

bool SETTLEMENT::has_type(int32_t type) const {
  for (const BUILDING* building : buildings) {
    if (building->type->index == type) return true;
  }
  return std::any_of(queued.begin(), queued.end(), [type](const QUEUED& q) { return q.type == type; });
}

bool SETTLEMENT::has_building_level(int32_t type, int32_t building_level) const {
  for (const BUILDING* building : buildings) {
    if (building->type->index == type && building->level >= building_level) return true;
  }
  return false;
}

bool SETTLEMENT::add_building(BUILDING* building) {
  for (const BUILDING* held : buildings) {
    if (held->type == building->type) return false;
  }
  buildings.push_back(building);
  return true;
}

void SETTLEMENT::remove_building(const BUILDING* building) {
  buildings.erase(std::remove(buildings.begin(), buildings.end(), building), buildings.end());
}

void SETTLEMENT::set_region(const MAP_REGION* region_record, int32_t tile_x_at, int32_t tile_y_at) {
  region = region_record ? region_record->index : -1;
  x = (2 * tile_x_at + 1) * 100000;
  y = (2 * tile_y_at + 1) * 100000;
}

bool SETTLEMENT::create_port(int32_t port_level) {
  if (refuse_port) return false;
  if (!port) port = ::create_port(this);
  if (!port) return false;
  port->level = port_level;
  return true;
}

BUILDING::BUILDING(SETTLEMENT* owner_settlement, const BUILDING_TYPE* building_type, bool for_load_flag)
    : settlement(owner_settlement), type(building_type), for_load(for_load_flag) {}

BUILDING::~BUILDING() {
  if (settlement) settlement->remove_building(this);
}

bool BUILDING::is_core() const { return type == building_db().core_building_type(); }

void CONSTRUCTION_ITEM::commit() {
  committed = true;
  settlement->queued.push_back({type->index, level});
}

const SETTLEMENT_POPULATION_LEVEL SETTLEMENT_STATISTICS::population_levels[6] = {
    {400, 400, 400, 1500},     {400, 2000, 400, 3500},     {2000, 6000, 400, 9000},
    {6000, 12000, 400, 18000}, {12000, 24000, 400, 36000}, {24000, 10000000, 400, 72000},
};

int32_t SETTLEMENT_STATISTICS::minimum_population(int32_t level) {
  return population_levels[std::clamp(level, 0, 5)].entry;
}

int32_t SETTLEMENT_STATISTICS::maximum_population(int32_t level) {
  return population_levels[std::clamp(level, 0, 5)].upgrade;
}

void SETTLEMENT::disaster_damage(DISASTER_REPORT& report) { report.settlements.push_back(this); }

void SETTLEMENT_CAPABILITIES::add_effect(int32_t kind, int32_t value, int32_t bonus) {
  for (EFFECT& effect : effects) {
    if (effect.kind != kind) continue;
    effect.pair.value += value;
    effect.pair.bonus += bonus;
    return;
  }
  effects.push_back({kind, {value, bonus}});
}

void capability_pair(const SETTLEMENT_CAPABILITIES& capabilities, CAPABILITY_PAIR& out, int32_t index) {
  out = CAPABILITY_PAIR{};
  for (const SETTLEMENT_CAPABILITIES::EFFECT& effect : capabilities.effects) {
    if (effect.kind == index) out = effect.pair;
  }
}

int32_t capability_value(const SETTLEMENT_CAPABILITIES& capabilities, int32_t index) {
  CAPABILITY_PAIR pair;
  capability_pair(capabilities, pair, index);
  return pair.value;
}

// Senate services and unit gifts

int32_t SETTLEMENT::get_loyalty_level() const {
  if (loyalty <= 50) return 50;
  if (loyalty <= 70) return 70;
  if (loyalty <= 80) return 80;
  if (loyalty <= 100) return 100;
  return 120;
}

void SETTLEMENT::get_capabilities(SETTLEMENT_CAPABILITIES& out) const {
  out.recruitment.insert(out.recruitment.end(), recruitment.begin(), recruitment.end());
}

bool SETTLEMENT::find_exit_tile(int32_t& out_x, int32_t& out_y) const {
  if (exit_x < 0 || exit_y < 0) return false;
  out_x = exit_x;
  out_y = exit_y;
  return true;
}
