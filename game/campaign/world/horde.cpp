#include "game/campaign/world/horde.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_type.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t HORDE_VERSION = 5;
constexpr int32_t HORDE_LOOT_PER_ARMY = 2000;
// Bounds on the saved lists: the reported hordes are faction indices, the
// word list older records carry was never long.
constexpr uint32_t HORDE_SAVED_LIST_LIMIT = 64;
constexpr uint32_t HORDE_SAVED_DROPPED_LIMIT = 4096;
// The movement kind of a land character in the strategy map's tile checks.
constexpr int32_t MOVEMENT_ON_LAND = 5;

const VERSION_KEYS horde_version_keys(horde_register_versions);

bool is_peasant_name(const char* name) { return name != nullptr && std::strstr(name, "peasant") != nullptr; }

bool stands_on_fort(const STRATEGY_MAP& map, int32_t x, int32_t y) {
  return dynamic_cast<const FORT*>(map.get_garrison_object_at(x, y)) != nullptr;
}

// The distance of two tiles as the campaign AI estimates it: the square
// root of the squared distance taken by halving the float's exponent (the
// mantissa halves with it), exact for even powers of two and never out of
// order.
float estimated_distance(int32_t dx, int32_t dy) {
  const float squared = static_cast<float>(dx * dx + dy * dy);
  if (squared <= 0.0f) return 0.0f;
  const uint32_t bits = std::bit_cast<uint32_t>(squared);
  return std::bit_cast<float>(((bits - 0x00800000u) >> 1) + 0x20000000u);
}

bool is_on_land(const ARMY* army) {
  return army->is_fleet == 0 && army->carrier == nullptr && army->disbanded == 0;
}

int32_t live_army_count(const FACTION& faction) {
  int32_t count = 0;
  for (const ARMY* army : faction.armies) count += army->disbanded == 0 ? 1 : 0;
  return count;
}

// The free tile next to (x, y) (radius 1) a character of the type may stand
// on; false when none.
bool free_tile_near(const STRATEGY_MAP& map, int32_t x, int32_t y, int32_t& out_x, int32_t& out_y) {
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const int32_t tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0) continue;
      if (map.get_garrison_object_at(tx, ty) == nullptr && map.get_free_character_at(tx, ty) == nullptr &&
          map.can_stand(tx, ty, MOVEMENT_ON_LAND, 1)) {
        out_x = tx;
        out_y = ty;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void horde_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("HORDE", HORDE_VERSION);
}

uint8_t& horde_formation_disabled() {
  static uint8_t disabled = 0;
  return disabled;
}

bool FACTION::can_form_horde() const {
  if (horde_formation_disabled() != 0 || descriptor == nullptr || descriptor->horde == 0 || horde == nullptr)
    return false;
  return horde->unit_cap_reduction() < static_cast<int32_t>(descriptor->horde_max_units);
}

void FACTION::become_horde() {
  is_horde = 1;
  characters_changed = 1;
  horde->form();
  if (controlled_by_player == 0) post_campaign_message({CAMPAIGN_MESSAGE_HORDE, index});
  if (leader == nullptr) choose_leader();
  raise_event({"HordeFormed", nullptr});
  ui_notify_refresh();
}

HORDE::HORDE(FACTION* owner) : faction(owner) { hordes_in_territory.reserve(8); }

const FACTION_DESCRIPTOR* HORDE::settings() const {
  return faction != nullptr ? faction->descriptor : nullptr;
}

int32_t HORDE::count_horde_units() const {
  int32_t count = 0;
  if (faction == nullptr) return 0;
  for (const ARMY* army : faction->armies) {
    for (uint32_t i = 0; i < army->unit_count; ++i) count += army->units[i]->is_horde_unit() ? 1 : 0;
  }
  return count;
}

int32_t HORDE::unit_cap_reduction() const {
  const FACTION_DESCRIPTOR* descriptor = settings();
  if (descriptor == nullptr || faction->controlled_by_player != 1) return 0;
  return times_horded * static_cast<int32_t>(descriptor->horde_max_units_reduction_every_horde);
}

int32_t HORDE::status() const {
  if (faction == nullptr || faction->settlements.size() != 1) return HORDE_STATUS_NOT_ONE_SETTLEMENT;
  if (surrendered_this_turn != 0) return HORDE_STATUS_SURRENDERED;
  const FACTION_DESCRIPTOR* descriptor = settings();
  const int32_t max_units = descriptor != nullptr ? static_cast<int32_t>(descriptor->horde_max_units) : 0;
  if (unit_cap_reduction() >= max_units) return HORDE_STATUS_EXHAUSTED;
  return HORDE_STATUS_ALLOWED;
}

int32_t HORDE::army_size(int32_t max_percent_army_stack) {
  const int32_t size = static_cast<int32_t>(static_cast<float>(max_percent_army_stack) * 0.2f);
  return std::clamp(size, 2, HORDE_FULL_ARMY);
}

void HORDE::fill_army(ARMY* army, std::vector<const char*>& names, int32_t size) {
  const MAP_REGION* region = army->get_region_record();
  while (!names.empty() && static_cast<int32_t>(army->unit_count) < size) {
    const char* name = names.back();
    names.pop_back();
    UNIT* unit = UNIT_DB::create_default_unit(region, name, faction->index, 0);
    if (unit != nullptr && !army->add_unit(unit, 0)) HF_DELETE(unit);
  }
}

void HORDE::form() {
  const FACTION_DESCRIPTOR* descriptor = settings();
  if (descriptor == nullptr) return;
  RANDOM_GENERATOR& random = get_campaign_random();
  if (position_x == 0 && position_y == 0 && !faction->armies.empty()) {
    const int32_t pick = random.next_up_to(static_cast<int32_t>(faction->armies.size()) - 1);
    faction->armies[static_cast<size_t>(pick)]->get_position(position_x, position_y);
  }
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = map != nullptr ? map->region_at(position_x, position_y) : nullptr;
  const FACTION* region_owner = region != nullptr ? region->owner : nullptr;
  AI_FACTION* controller = faction->controller;
  if (controller != nullptr) {
    controller->set_horde_target(region_owner != nullptr ? region_owner->index : WORLD_NO_FACTION);
    if (faction->controlled_by_player != 1)
      controller->reset_strategy(region != nullptr ? region->index : -1);
  }

  const int32_t min_units = static_cast<int32_t>(descriptor->horde_min_units);
  const int32_t max_units = static_cast<int32_t>(descriptor->horde_max_units);
  units_to_raise = std::max(min_units, std::min(units_to_raise, max_units)) - unit_cap_reduction();
  const int32_t diff = units_to_raise - count_horde_units();
  if (diff <= 0) {
    units_to_raise = diff;
  } else {
    if (unit_cap == 0) {
      units_to_raise = unit_cap = diff;
    } else {
      units_to_raise = std::min(unit_cap, diff);
    }
    std::vector<const char*> main_names, peasant_names;
    const int32_t list_size = static_cast<int32_t>(descriptor->horde_units.size());
    for (int32_t i = 0; i < units_to_raise && list_size > 0; ++i) {
      const char* name =
          descriptor->horde_units[static_cast<size_t>(random.next_up_to(list_size - 1))].text();
      (is_peasant_name(name) ? peasant_names : main_names).push_back(name);
    }
    const int32_t size = army_size(static_cast<int32_t>(descriptor->horde_max_percent_army_stack));
    const STRATEGY_MAP* strategy = get_strategy_map();
    // Existing armies of the region first, in list order.
    const std::vector<ARMY*> armies = faction->armies;
    for (ARMY* army : armies) {
      if (main_names.empty()) break;
      int32_t x = 0, y = 0;
      army->get_position(x, y);
      if (region == nullptr || army->region_index != region->index || army->no_horde_fill != 0 ||
          army->disbanded != 0 || static_cast<int32_t>(army->unit_count) >= size ||
          (strategy != nullptr && stands_on_fort(*strategy, x, y))) {
        continue;
      }
      fill_army(army, main_names, size);
    }
    // Then new armies: named characters while fewer than wanted, generals
    // after; the peasants last.
    int32_t named = std::max(0, static_cast<int32_t>(descriptor->horde_min_named_characters) -
                                    faction->count_characters_of_type(CHARACTER_TYPE_NAMED));
    for (std::vector<const char*>* names : {&main_names, &peasant_names}) {
      while (!names->empty()) {
        const int32_t type = named > 0 ? CHARACTER_TYPE_NAMED : CHARACTER_TYPE_GENERAL;
        if (named > 0) --named;
        ARMY* army = spawn_army_character(type);
        if (army != nullptr) {
          fill_army(army, *names, size);
        } else if (type == CHARACTER_TYPE_GENERAL) {
          // No character can lead these units: they are not raised.
          names->clear();
        }
      }
    }
  }

  const int32_t armies = live_army_count(*faction);
  if (region_owner == nullptr || !faction_db().is_slave_faction(region_owner->index))
    faction->economics.add_income(HORDE_LOOT_PER_ARMY * armies, ECONOMICS_INCOME_LOOT);

  const int32_t diplomats = std::min(armies / 6, 1);
  if (faction->count_characters_of_type(CHARACTER_TYPE_DIPLOMAT) < diplomats) {
    for (int32_t i = 0; i < diplomats; ++i) spawn_agent(CHARACTER_TYPE_DIPLOMAT);
  }

  move_off(region);
  ++times_horded;
  has_horde_units = 1;
}

void HORDE::leave_settlements() {
  const STRATEGY_MAP* strategy = get_strategy_map();
  if (strategy == nullptr) return;
  for (CHARACTER* character : faction->characters) {
    if (strategy->get_settlement_at(character->tile_x, character->tile_y) != nullptr)
      character->set_residence(nullptr);
  }
}

void HORDE::move_off(const MAP_REGION* region) {
  if (faction->controlled_by_player == 1) {
    leave_settlements();
    return;
  }
  for (CHARACTER* character : faction->characters)
    character->set_movement_points(character->get_max_movement_points());
  const STRATEGY_MAP* strategy = get_strategy_map();
  const AI_FACTION* controller = faction->controller;
  if (strategy == nullptr || controller == nullptr || region == nullptr ||
      strategy->get_settlement_at(position_x, position_y) == nullptr) {
    return;
  }
  // a. Outmatched by a player: away from the player's armies.
  const FACTION* target = get_faction(controller->horde_target);
  if (target != nullptr && target->controlled_by_player == 1 &&
      2.0f * ai_faction_strength(faction->index) < ai_faction_strength(target->index)) {
    int32_t x = 0, y = 0;
    if (find_escape_tile(*target, x, y)) {
      faction->send_characters_towards(x, y, 0);
      return;
    }
  }
  // b. Towards the strategy's region, or the first land neighbour the
  // target does not hold; with neither, out of the settlements.
  const WORLD_MAP* map = get_world_map();
  const int32_t aim = controller->strategic_target_region();
  if (aim != region->index && map != nullptr && map->has_region(aim)) {
    const MAP_REGION* goal = map->region(aim);
    faction->send_characters_towards(goal->settlement_x, goal->settlement_y, 0);
    return;
  }
  for (const REGION_NEIGHBOUR& neighbour : region->neighbours) {
    const MAP_REGION* next = neighbour.region;
    if (next == nullptr || next->is_sea != 0) continue;
    if (next->owner != nullptr && next->owner->index == controller->horde_target) continue;
    faction->send_characters_towards(next->settlement_x, next->settlement_y, 0);
    return;
  }
  leave_settlements();
}

bool HORDE::find_escape_tile(const FACTION& target, int32_t& out_x, int32_t& out_y) const {
  STRATEGY_MAP* strategy = get_strategy_map();
  const WORLD_MAP* map = get_world_map();
  if (strategy == nullptr || map == nullptr) return false;
  const CHARACTER* guide = nullptr;
  for (const CHARACTER* character : faction->characters) {
    if (character->is_named() &&
        strategy->get_settlement_at(character->tile_x, character->tile_y) != nullptr) {
      guide = character;
      break;
    }
  }
  if (guide == nullptr) return false;
  const EXTENTS_GRID* reach = strategy->extents.get_tile_extents(
      guide->get_type(), 0, guide->tile_y * map->width + guide->tile_x, 0, 1);
  if (reach == nullptr) return false;
  // Where the target's armies stand and what they reach.
  struct ENEMY {
    int32_t x, y;
    const EXTENTS_GRID* reach;
  };
  std::vector<ENEMY> enemies;
  for (const ARMY* army : target.armies) {
    if (army->disbanded != 0) continue;
    int32_t x = 0, y = 0;
    army->get_position(x, y);
    if (x < 0 || y < 0 || x >= map->width || y >= map->height) continue;
    enemies.push_back({x, y, nullptr});
  }
  // Each enemy's grid is taken after the guide's: the cache keeps them all.
  for (ENEMY& enemy : enemies)
    enemy.reach =
        strategy->extents.get_tile_extents(CHARACTER_TYPE_GENERAL, 0, enemy.y * map->width + enemy.x, 0, 1);
  bool found = false;
  float best = -1.0f;
  for (int32_t dy = -EXTENTS_RADIUS; dy <= EXTENTS_RADIUS; ++dy) {
    for (int32_t dx = -EXTENTS_RADIUS; dx <= EXTENTS_RADIUS; ++dx) {
      const Point tile{reach->start.x + dx, reach->start.y + dy};
      const EXTENTS_CELL* cell = EXTENTS_MANAGER::cell_at(reach, 1, tile);
      if (cell == nullptr || cell->reached == 0) continue;
      if (!strategy->tile_passable(tile, 4) || strategy->objects_at(tile.x, tile.y) != nullptr) continue;
      bool reachable = false;
      float sum = 0.0f;
      for (const ENEMY& enemy : enemies) {
        const EXTENTS_CELL* theirs = EXTENTS_MANAGER::cell_at(enemy.reach, 1, tile);
        reachable = reachable || (theirs != nullptr && theirs->reached != 0);
        sum += estimated_distance(tile.x - enemy.x, tile.y - enemy.y);
      }
      if (reachable || sum <= best) continue;
      best = sum;
      out_x = tile.x;
      out_y = tile.y;
      found = true;
    }
  }
  return found;
}

ARMY* HORDE::spawn_army_character(int32_t type) {
  const CHARACTER_TYPE_DESCRIPTOR* kind = character_type_db().descriptor(type);
  if (faction == nullptr || kind == nullptr) return nullptr;
  RANDOM_GENERATOR& random = get_campaign_random();
  int32_t forename = -1, surname = -1;
  names_db().draw_name(faction->index, true, &forename, &surname);
  const int32_t age = random.next_in_range(20, 50);
  CHARACTER* character =
      create_character(kind->name, faction->index, WORLD_NO_FACTION, age, forename, surname);
  if (character == nullptr) return nullptr;
  faction->add_character(character);
  character->record->set_flag(CHARACTER_RECORD_ALIVE, true);

  int32_t x = position_x, y = position_y;
  if (STRATEGY_MAP* strategy = get_strategy_map()) {
    const bool taken = strategy->get_garrison_object_at(x, y) != nullptr ||
                       strategy->get_free_character_at(x, y) != nullptr ||
                       !strategy->can_stand(x, y, MOVEMENT_ON_LAND, 1);
    bool found = !taken || free_tile_near(*strategy, position_x, position_y, x, y);
    for (size_t i = 0; !found && i < faction->armies.size(); ++i) {
      int32_t ax = 0, ay = 0;
      faction->armies[i]->get_position(ax, ay);
      found = ax >= 0 && free_tile_near(*strategy, ax, ay, x, y);
    }
    if (!found) {
      x = position_x;
      y = position_y;
    }
    strategy->place_object(character, x, y);
  }
  ARMY* army = faction->create_army(character);
  if (type == CHARACTER_TYPE_NAMED && faction->leader == nullptr) faction->set_leader(character->record);
  if (army->create_unit(character) == nullptr) {
    army->disband(0, 0, 0, 0);
    return nullptr;
  }
  if (faction->fog_of_war != nullptr) faction->fog_of_war->apply_sight(*character, true);
  character->set_movement_points(character->get_max_movement_points());
  if (type == CHARACTER_TYPE_NAMED) {
    TRIGGER_EVENT adoption;
    adoption.name = "OfferedForAdoption";
    adoption.record = character->record;
    raise_event(adoption);
  }
  return army;
}

void HORDE::spawn_agent(int32_t type) {
  const CHARACTER_TYPE_DESCRIPTOR* kind = character_type_db().descriptor(type);
  if (faction == nullptr || kind == nullptr) return;
  int32_t forename = -1, surname = -1;
  names_db().draw_name(faction->index, true, &forename, &surname);
  const int32_t age = get_campaign_random().next_in_range(20, 40);
  CHARACTER* character =
      create_character(kind->name, faction->index, WORLD_NO_FACTION, age, forename, surname);
  if (character == nullptr) return;
  faction->add_character(character);
  character->record->set_flag(CHARACTER_RECORD_ALIVE, true);
  int32_t x = position_x, y = position_y;
  if (STRATEGY_MAP* strategy = get_strategy_map()) {
    if (strategy->get_garrison_object_at(x, y) != nullptr || !strategy->can_stand(x, y, MOVEMENT_ON_LAND, 1))
      free_tile_near(*strategy, position_x, position_y, x, y);
    strategy->place_object(character, x, y);
  }
  character->register_on_tile();
  if (faction->fog_of_war != nullptr) faction->fog_of_war->apply_sight(*character, true);
  character->set_movement_points(character->get_max_movement_points());
}

std::vector<std::pair<ARMY*, UNIT*>> HORDE::horde_units_on_land() const {
  std::vector<std::pair<ARMY*, UNIT*>> units;
  for (ARMY* army : faction->armies) {
    if (!is_on_land(army)) continue;
    for (uint32_t i = 0; i < army->unit_count; ++i) {
      if (army->units[i]->is_horde_unit()) units.emplace_back(army, army->units[i]);
    }
  }
  return units;
}

void HORDE::disband_on_settlement_capture(const SETTLEMENT* captured) {
  const FACTION_DESCRIPTOR* descriptor = settings();
  if (descriptor == nullptr) return;
  std::vector<std::pair<ARMY*, UNIT*>> units = horde_units_on_land();
  if (units.empty()) {
    has_horde_units = 0;
    return;
  }
  const size_t settlements = faction->settlements.size();
  const std::vector<uint32_t>& percents = descriptor->horde_disband_percents;
  if (settlements == 0) return;
  if (percents.size() < settlements || percents[settlements - 1] >= 100) {
    for (auto& [army, unit] : units) army->disband_unit(unit);
  } else {
    // A count of 0 (a small horde, a low percentage) disbands nothing.
    int32_t count = static_cast<int32_t>(static_cast<float>(units.size()) / 100.0f *
                                         static_cast<float>(percents[settlements - 1]));
    disband_peasants(count);
    disband_garrison_surplus(count, captured);
    disband_nearest(count, captured);
    units = horde_units_on_land();
    for (size_t i = 0; count > 0 && i < units.size(); ++i, --count)
      units[i].first->disband_unit(units[i].second);
  }
  has_horde_units = count_horde_units() > 0 ? 1 : 0;
}

void HORDE::disband_peasants(int32_t& count) {
  for (auto& [army, unit] : horde_units_on_land()) {
    if (count <= 0) return;
    if (army->settlement != nullptr || !is_peasant_name(unit->get_type()->id.text())) continue;
    army->disband_unit(unit);
    --count;
  }
}

void HORDE::disband_garrison_surplus(int32_t& count, const SETTLEMENT* captured) {
  const AI_FACTION* controller = faction->controller;
  if (count <= 0 || controller == nullptr || controller->has_strategy == 0 || captured == nullptr) return;
  ARMY* garrison = captured->garrison_army;
  if (garrison == nullptr) return;
  float surplus = static_cast<float>(garrison->get_strength() - controller->wanted_strength(captured));
  std::vector<UNIT*> units;
  for (uint32_t i = 0; i < garrison->unit_count; ++i) {
    if (garrison->units[i]->is_horde_unit()) units.push_back(garrison->units[i]);
  }
  std::stable_sort(units.begin(), units.end(),
                   [](const UNIT* a, const UNIT* b) { return a->strength_value() > b->strength_value(); });
  for (UNIT* unit : units) {
    if (surplus <= 0.0f || count <= 0) return;
    surplus -= unit->strength_value();
    garrison->disband_unit(unit);
    --count;
  }
}

void HORDE::disband_nearest(int32_t& count, const SETTLEMENT* captured) {
  if (count <= 0) return;
  const int32_t cx = captured != nullptr ? captured->tile_x : 0,
                cy = captured != nullptr ? captured->tile_y : 0;
  struct NEAR_ARMY {
    ARMY* army;
    float distance;
  };
  std::vector<NEAR_ARMY> armies;
  for (ARMY* army : faction->armies) {
    if (!is_on_land(army)) continue;
    bool holds = false;
    for (uint32_t i = 0; i < army->unit_count && !holds; ++i) holds = army->units[i]->is_horde_unit();
    if (!holds) continue;
    int32_t x = 0, y = 0;
    army->get_position(x, y);
    armies.push_back({army, estimated_distance(x - cx, y - cy)});
  }
  std::stable_sort(armies.begin(), armies.end(),
                   [](const NEAR_ARMY& a, const NEAR_ARMY& b) { return a.distance < b.distance; });
  for (const NEAR_ARMY& entry : armies) {
    ARMY* army = entry.army;
    std::vector<UNIT*> units;
    for (uint32_t i = 0; i < army->unit_count; ++i) {
      if (army->units[i]->is_horde_unit()) units.push_back(army->units[i]);
    }
    std::stable_sort(units.begin(), units.end(),
                     [](const UNIT* a, const UNIT* b) { return a->strength_value() < b->strength_value(); });
    for (UNIT* unit : units) {
      if (count <= 0) return;
      const bool last = army->unit_count == 1;
      army->disband_unit(last ? army->units[0] : unit);
      --count;
      if (last) break;
    }
  }
}

void HORDE::watch_territory() {
  surrendered_this_turn = 0;
  const WORLD* world = get_world();
  if (world == nullptr || faction == nullptr || faction->controlled_by_player != 1) return;
  for (int32_t index = 0; index < FACTION_COUNT_MAXIMUM; ++index) {
    const FACTION* other = world->faction_at(index);
    if (other == nullptr || other == faction || other->is_horde != 1) continue;
    const ARMY* inside = nullptr;
    for (const ARMY* army : other->armies) {
      if (std::find(faction->regions.begin(), faction->regions.end(), army->region_index) !=
          faction->regions.end()) {
        inside = army;
        break;
      }
    }
    const auto listed = std::find(hordes_in_territory.begin(), hordes_in_territory.end(), index);
    if (inside == nullptr) {
      if (listed != hordes_in_territory.end()) hordes_in_territory.erase(listed);
    } else if (listed == hordes_in_territory.end()) {
      territory_reports.push_back({index, inside->region_index});
      hordes_in_territory.push_back(index);
    }
  }
}

bool HORDE::write(OUTPUT_FILE& file) const {
  bool ok = write_s32(file, position_x) && write_s32(file, position_y) && write_s32(file, units_to_raise);
  ok = write_u8(file, surrendered_this_turn) && write_s32(file, times_horded) && ok;
  ok = write_u32(file, static_cast<uint32_t>(hordes_in_territory.size())) && ok;
  for (int32_t index : hordes_in_territory) ok = write_s32(file, index) && ok;
  ok =
      write_u8(file, has_horde_units) && write_s32(file, unit_cap) && write_s32(file, taken_by_faction) && ok;
  return ok && !file.has_error();
}

bool HORDE::read(INPUT_STREAM& stream) {
  const int32_t version = VERSION_REGISTRY::instance().saved_version("HORDE");
  if (!read_s32(stream, position_x) || !read_s32(stream, position_y) || !read_s32(stream, units_to_raise) ||
      !read_u8(stream, surrendered_this_turn) || !read_s32(stream, times_horded)) {
    return false;
  }
  uint32_t count = 0;
  if (version < 4) {
    if (!read_saved_count(stream, HORDE_SAVED_DROPPED_LIMIT, 4, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      int32_t dropped = 0;
      if (!read_s32(stream, dropped)) return false;
    }
  }
  if (!read_saved_count(stream, HORDE_SAVED_LIST_LIMIT, 4, count)) return false;
  hordes_in_territory.clear();
  for (uint32_t i = 0; i < count; ++i) {
    int32_t index = 0;
    if (!read_s32(stream, index)) return false;
    hordes_in_territory.push_back(index);
  }
  const FACTION_DESCRIPTOR* descriptor = settings();
  const int32_t max_units = descriptor != nullptr ? static_cast<int32_t>(descriptor->horde_max_units) : 0;
  if (version < 2) {
    has_horde_units = 1;
    unit_cap = max_units;
    return true;
  }
  if (!read_u8(stream, has_horde_units)) return false;
  if (version == 2) {
    unit_cap = max_units;
    return true;
  }
  if (!read_s32(stream, unit_cap)) return false;
  return version < 5 || read_s32(stream, taken_by_faction);
}
