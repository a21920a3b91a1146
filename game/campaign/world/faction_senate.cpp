// The faction's services for the senate: its two mission lists, the
// diplomatic reach and nearest target of the senate's missions, the
// settlement queries of the subterfuge planner, the unit gifts of a
// completed mission or of the senate's turn, and the automation switches a
// player hands to the assistant.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_type.h"
#include "game/script/commands/player_table.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Routes of the senate's estimates are asked for this movement kind.
constexpr int32_t ROUTE_KIND = 1;

// The faction this machine plays: the player table's local faction, else
// the first human player's; 21 none.
int32_t local_player_faction(const WORLD& world) {
  if (const PLAYER_TABLE* table = get_player_table()) {
    if (table->get_local_faction() != WORLD_NO_FACTION) return table->get_local_faction();
  }
  return world.human_player_faction(0);
}

void erase_first(std::vector<SENATE_MISSION_IMPL*>& list, const SENATE_MISSION_IMPL* mission) {
  const auto at = std::find(list.begin(), list.end(), mission);
  if (at != list.end()) list.erase(at);
}

// The regions a mission's diplomat may aim for in target: its settlements'
// then its forts' (duplicates kept), and with named_on_land the land
// regions its named characters stand on that are not listed yet.
std::vector<int32_t> target_regions(const FACTION& target, bool named_on_land) {
  std::vector<int32_t> regions;
  for (const SETTLEMENT* settlement : target.settlements) regions.push_back(settlement->get_region());
  for (const FORT* fort : target.forts) regions.push_back(fort->get_region());
  const WORLD_MAP* map = get_world_map();
  if (named_on_land && map != nullptr) {
    for (const CHARACTER* character : target.characters) {
      if (character->get_type() != CHARACTER_TYPE_NAMED) continue;
      const MAP_REGION* region = map->region(map->region_index_at(character->tile_x, character->tile_y));
      if (region == nullptr || region->is_sea != 0) continue;
      if (std::find(regions.begin(), regions.end(), region->index) == regions.end())
        regions.push_back(region->index);
    }
  }
  return regions;
}

// The land region a diplomat of the faction stands on, -1 when it is at sea
// or off the map.
int32_t land_region_under(const CHARACTER& character) {
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr) return -1;
  const MAP_REGION* region = map->region(map->region_index_at(character.tile_x, character.tile_y));
  return region != nullptr && region->is_sea == 0 ? region->index : -1;
}

// Walks every start (diplomats on land, or settlements able to train a
// diplomat now) against every target region and calls found(start region,
// target position, cost) for each route strictly cheaper than best.
template <class FOUND>
void cheapest_routes(const std::vector<int32_t>& starts, const std::vector<int32_t>& targets,
                     const FACTION& faction, float& best, FOUND found) {
  const STRATEGY_MAP* map = get_strategy_map();
  if (map == nullptr) return;
  for (int32_t start : starts) {
    for (size_t i = 0; i < targets.size(); ++i) {
      float cost = 0.0f;
      std::vector<int32_t> path;
      if (!map->find_route(ROUTE_KIND, start, targets[i], path, cost, faction.index)) continue;
      if (cost < best) {
        best = cost;
        found(i);
      }
    }
  }
}

std::vector<int32_t> diplomat_regions(const FACTION& faction) {
  std::vector<int32_t> regions;
  for (const CHARACTER* character : faction.characters) {
    if (character->get_type() != CHARACTER_TYPE_DIPLOMAT) continue;
    const int32_t region = land_region_under(*character);
    if (region >= 0) regions.push_back(region);
  }
  return regions;
}

std::vector<int32_t> training_regions(const FACTION& faction) {
  std::vector<int32_t> regions;
  for (const SETTLEMENT* settlement : faction.settlements) {
    if (settlement->can_train_agent(CHARACTER_TYPE_DIPLOMAT)) regions.push_back(settlement->get_region());
  }
  return regions;
}

// cost / points rounded to the nearest integer, halves to the even one.
int64_t turns_for(float cost, float points) {
  const double quotient = static_cast<double>(cost / points);
  const double lower = std::floor(quotient);
  const double fraction = quotient - lower;
  if (fraction > 0.5) return static_cast<int64_t>(lower) + 1;
  if (fraction < 0.5) return static_cast<int64_t>(lower);
  return std::fmod(lower, 2.0) == 0.0 ? static_cast<int64_t>(lower) : static_cast<int64_t>(lower) + 1;
}

// ---- unit gifts

const char* const VETERAN_UNITS[] = {
    "keshan velite gladiator", "merc rhodian slingers",  "merc greek hoplites", "merc barbarian infantry",
    "merc numidian cavalry",   "merc barbarian cavalry", "keshan scorpion"};
const char* const ELITE_UNITS[] = {"keshan arcani",
                                   "keshan samnite gladiator",
                                   "keshan mirmillo gladiator",
                                   "merc bastarnae",
                                   "merc elephants",
                                   "merc horse archers",
                                   "merc sarmatian cavalry",
                                   "naval deceres",
                                   "keshan legionary first cohort i",
                                   "keshan legionary first cohort ii"};
constexpr int32_t VETERAN_COUNT = 7;
constexpr int32_t ELITE_COUNT = 10;
// The elite list's members before the reform: the first 8.
constexpr int32_t ELITE_BEFORE_REFORM = 8;

// The unit type indices of a fixed list, looked up by name on first use
// and kept for the rest of the run (-1 for a name the table lacks).
template <size_t N>
const int32_t* looked_up(const char* const (&names)[N]) {
  static int32_t indices[N];
  static bool done = false;
  if (!done) {
    for (size_t i = 0; i < N; ++i) indices[i] = unit_db().find_index(HASHED_STRING(names[i]));
    done = true;
  }
  return indices;
}

const UNIT_TYPE* unit_type_at(int32_t index) {
  return index >= 0 && index < unit_db().get_count() ? &unit_db().at(index) : nullptr;
}

int32_t sort_value(int32_t type) {
  const UNIT_TYPE* record = unit_type_at(type);
  return record != nullptr ? record->costs[5] : 0;
}

bool is_general_unit(int32_t type) {
  const UNIT_TYPE* record = unit_type_at(type);
  return record != nullptr && (record->has_ability(UNIT_ABILITY_GENERAL_UNIT) ||
                               record->has_ability(UNIT_ABILITY_GENERAL_UNIT_UPGRADE));
}

// The recruitable types without the generals' units, in sorted order.
std::vector<int32_t> giftable_types(const FACTION& faction) {
  std::vector<int32_t> types;
  faction.collect_recruitable_types(types);
  types.erase(std::remove_if(types.begin(), types.end(), is_general_unit), types.end());
  return types;
}

// The first settlement with a usable port: the capital, then the faction's
// settlements in order; null none.
SETTLEMENT* first_usable_port(const FACTION& faction) {
  if (faction.capital->port != nullptr && faction.capital->port->fleet != nullptr) return faction.capital;
  for (SETTLEMENT* settlement : faction.settlements) {
    if (settlement->port != nullptr && settlement->port->fleet != nullptr) return settlement;
  }
  return nullptr;
}

}  // namespace

void WORLD::tell_senate_mission_removed(SENATE_MISSION_IMPL* mission) {
  if (senate != nullptr) senate->take_removed_mission(mission);
}

// ---- mission lists

void FACTION::add_mission(SENATE_MISSION_IMPL* mission) { missions.push_back(mission); }

void FACTION::add_mission_to_history(SENATE_MISSION_IMPL* mission) { mission_history.push_back(mission); }

void FACTION::reactivate_mission(SENATE_MISSION_IMPL* mission) {
  missions.push_back(mission);
  erase_first(mission_history, mission);
}

void FACTION::delete_mission_from_history(SENATE_MISSION_IMPL* mission) {
  const auto at = std::find(mission_history.begin(), mission_history.end(), mission);
  if (at == mission_history.end()) return;
  mission_history.erase(at);
  HF_DELETE(mission);
}

void FACTION::remove_mission(SENATE_MISSION_IMPL* mission) {
  const auto at = std::find(missions.begin(), missions.end(), mission);
  if (at == missions.end()) return;
  WORLD* world = get_world();
  if (world != nullptr && world->faction_count > 0) {
    const int32_t local = local_player_faction(*world);
    if (world->faction_exists(local) && world->faction_at(local)->state <= 1)
      world->tell_senate_mission_removed(mission);
  }
  // The senate's AI may have changed the list: find the entry again.
  erase_first(missions, mission);
  HF_DELETE(mission);
}

void FACTION::update_missions(void* context) {
  for (size_t i = 0; i < missions.size();) {
    SENATE_MISSION_IMPL* mission = missions[i];
    if (mission->keep_after_update(context)) {
      ++i;
      continue;
    }
    // The next mission moves into this place and is looked at next.
    remove_mission(mission);
  }
}

void FACTION::collect_selected_missions(std::vector<SENATE_MISSION_IMPL*>& out) const {
  for (SENATE_MISSION_IMPL* mission : missions) {
    if (mission->is_selected()) out.push_back(mission);
  }
}

void FACTION::delete_all_missions() {
  for (SENATE_MISSION_IMPL* mission : missions) HF_DELETE(mission);
  missions.clear();
}

// ---- estimates and settlement queries

int32_t FACTION::estimate_diplomatic_reach(const FACTION& target, int32_t& turns, uint32_t allowed) const {
  // 1
  const std::vector<int32_t> targets = target_regions(target, true);
  // 2, 3
  float diplomat_cost = FLT_MAX;
  bool by_diplomat = false;
  cheapest_routes(diplomat_regions(*this), targets, *this, diplomat_cost,
                  [&](size_t) { by_diplomat = true; });
  float training_cost = FLT_MAX;
  bool by_training = false;
  cheapest_routes(training_regions(*this), targets, *this, training_cost,
                  [&](size_t) { by_training = true; });
  // 4, 5: a map without movement points gives no estimate.
  const STRATEGY_MAP* map = get_strategy_map();
  const float points = map != nullptr ? map->get_default_movement_points() : 0.0f;
  if ((!by_diplomat && !by_training) || !(points > 0.0f)) return 3;
  const int64_t d = by_diplomat ? turns_for(diplomat_cost, points) : -1;
  const int64_t s = by_training ? turns_for(training_cost, points) : -1;
  const int64_t limit = allowed;
  // 6: training takes two turns more than the allowance leaves; below 2
  // turns there is no time for it.
  const bool diplomat_in_time = d >= 0 && d <= limit;
  const bool training_in_time = s >= 0 && limit >= 2 && s <= limit - 2;
  if (!diplomat_in_time && !training_in_time) return 3;
  // 7: the diplomat on the map is sent unless training one is more than two
  // turns quicker.
  if (d >= 0 && (s < 0 || d <= s + 2)) {
    turns = static_cast<int32_t>(d);
    const int64_t spare = limit - d;
    return spare < 2 ? 2 : spare <= 3 ? 1 : 0;
  }
  turns = static_cast<int32_t>(s);
  const int64_t spare = limit - s;
  return spare < 3 ? 2 : spare <= 4 ? 1 : 0;
}

SETTLEMENT* FACTION::nearest_target_settlement(const FACTION& target) const {
  const std::vector<int32_t> targets = target_regions(target, false);
  const WORLD_MAP* world_map = get_world_map();
  SETTLEMENT* answer = nullptr;
  float best = FLT_MAX;
  const auto take = [&](size_t i) {
    const MAP_REGION* region = world_map != nullptr ? world_map->region(targets[i]) : nullptr;
    answer = region != nullptr ? region->settlement : nullptr;
  };
  cheapest_routes(diplomat_regions(*this), targets, *this, best, take);
  cheapest_routes(training_regions(*this), targets, *this, best, take);
  return answer;
}

bool FACTION::has_unruly_settlement() const {
  return std::any_of(settlements.begin(), settlements.end(),
                     [](const SETTLEMENT* settlement) { return settlement->get_loyalty_level() <= 70; });
}

SETTLEMENT* FACTION::least_loyal_settlement() const {
  SETTLEMENT* least = nullptr;
  for (SETTLEMENT* settlement : settlements) {
    if (least == nullptr || settlement->loyalty < least->loyalty) least = settlement;
  }
  return least;
}

int32_t FACTION::collect_settlements_able_to_train(int32_t agent_type, std::list<SETTLEMENT*>& out) const {
  int32_t appended = 0;
  for (SETTLEMENT* settlement : settlements) {
    if (!settlement->could_train_agent(agent_type)) continue;
    out.push_back(settlement);
    ++appended;
  }
  return appended;
}

// ---- unit gifts

int32_t FACTION::collect_recruitable_types(std::vector<int32_t>& out) const {
  // 1: one record for every settlement, so each walk also sees the entries
  // of the settlements before (the list keeps each type once).
  const size_t first = out.size();
  SETTLEMENT_CAPABILITIES capabilities;
  capabilities.clear();
  for (const SETTLEMENT* settlement : settlements) {
    settlement->get_capabilities(capabilities);
    for (const SETTLEMENT::RECRUITMENT_ENTRY& entry : capabilities.recruitment) {
      if (entry.pair.value < 0) continue;
      if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), entry.unit_type) ==
          out.end())
        out.push_back(entry.unit_type);
    }
  }
  // 2
  std::vector<int32_t> collected(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  std::make_heap(collected.begin(), collected.end(),
                 [](int32_t a, int32_t b) { return sort_value(a) < sort_value(b); });
  std::sort_heap(collected.begin(), collected.end(),
                 [](int32_t a, int32_t b) { return sort_value(a) < sort_value(b); });
  std::copy(collected.begin(), collected.end(), out.begin() + static_cast<std::ptrdiff_t>(first));
  return static_cast<int32_t>(collected.size());
}

void FACTION::give_units(int32_t type, int32_t count, UNIT_GIFT& gift) {
  if (capital == nullptr) return;
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = map != nullptr ? map->region(capital->get_region()) : nullptr;
  const UNIT_TYPE* record = unit_type_at(type);
  const bool ship = record != nullptr && record->category == UNIT_CATEGORY_SHIP;
  for (int32_t i = 0; i < count; ++i) {
    // Where the unit goes is settled before it is made: a ship needs a
    // usable port and a land unit the capital's garrison or a free tile
    // beside it; with neither it would have nowhere to be and is not made.
    SETTLEMENT* harbour = ship ? first_usable_port(*this) : nullptr;
    const bool to_garrison = !ship && capital->can_admit_units(1);
    int32_t x = -1;
    int32_t y = -1;
    if ((ship && harbour == nullptr) || (!ship && !to_garrison && !capital->find_exit_tile(x, y))) {
      gift.unit = nullptr;
      return;
    }
    // 1
    UNIT* unit = UNIT_DB::raise_unit(region, type, index, 0, -1);
    if (unit == nullptr) {
      gift.unit = nullptr;
      return;
    }
    // 2
    gift.unit = unit;
    gift.settlement = capital;
    // 3: a ship joins that port's fleet (a full fleet takes none).
    if (ship) {
      if (harbour->port->add_ship(unit) == nullptr) {
        HF_DELETE(unit);
        gift.unit = nullptr;
        return;
      }
      gift.settlement = harbour;
      continue;
    }
    // 4
    if (to_garrison) {
      if (capital->garrison_army == nullptr) {
        ARMY* garrison = HF_NEW(ARMY, nullptr, false);
        capital->set_garrison(garrison);
        armies.push_back(garrison);
        garrison->set_faction(this);
        if (map != nullptr) map->add_army_to_region(garrison, capital->get_region());
      }
      capital->garrison_army->add_unit(unit, 0);
      continue;
    }
    // 5
    ARMY* army = create_army_at(Point{x, y}, false);
    army->add_unit(unit, 0);
    army->create_leader(x, y);
  }
}

void FACTION::give_triarii(int32_t count, UNIT_GIFT& gift) {
  give_units(unit_db().find_index(HASHED_STRING("keshan triarii")), count, gift);
}

void FACTION::give_best_recruitable(int32_t count, UNIT_GIFT& gift) {
  const std::vector<int32_t> types = giftable_types(*this);
  if (!types.empty()) give_units(types.back(), count, gift);
}

void FACTION::give_random_recruitable(int32_t count, UNIT_GIFT& gift) {
  const std::vector<int32_t> types = giftable_types(*this);
  const int32_t n = static_cast<int32_t>(types.size());
  if (n == 0) return;
  const int32_t at = get_campaign_random().next_in_range(n / 2, n - 1);
  give_units(types[static_cast<size_t>(at)], count, gift);
}

void FACTION::give_veteran_unit(int32_t count, UNIT_GIFT& gift) {
  const int32_t* types = looked_up(VETERAN_UNITS);
  give_units(types[get_campaign_random().next_up_to(VETERAN_COUNT - 1)], count, gift);
}

void FACTION::give_elite_unit(int32_t count, UNIT_GIFT& gift) {
  const int32_t* types = looked_up(ELITE_UNITS);
  const WORLD* world = get_world();
  const int32_t last =
      world != nullptr && world->reform_happened() ? ELITE_COUNT - 1 : ELITE_BEFORE_REFORM - 1;
  give_units(types[get_campaign_random().next_up_to(last)], count, gift);
}

void FACTION::give_first_cohort() {
  const WORLD* world = get_world();
  if (world == nullptr || !world->reform_happened()) return;
  const int32_t* types = looked_up(ELITE_UNITS);
  UNIT_GIFT gift;
  give_units(get_campaign_random().next_percent() <= 50 ? types[ELITE_COUNT - 1] : types[ELITE_COUNT - 2], 1,
             gift);
}

// ---- automation switches

namespace {

AI_SETTLEMENT_PLANNER* planner_of(const FACTION& faction) {
  return faction.controller != nullptr ? &faction.controller->planner : nullptr;
}

// The manage-all mode ends: the planner's switch c off, and the settlements
// handed back to the player (level 5): all of them when automation is
// forced, else those with a governor.
void leave_manage_all(FACTION& faction) {
  if (AI_SETTLEMENT_PLANNER* planner = planner_of(faction)) planner->set_switch_c(false);
  const WORLD* world = get_world();
  const bool forced = world != nullptr && world->player_manages_all_settlements();
  for (SETTLEMENT* settlement : faction.settlements) {
    if (forced || settlement->governor != nullptr)
      settlement->set_automation_level(5, faction.controlled_by_player != 0);
  }
}

}  // namespace

void FACTION::set_manage_all(bool on) {
  AI_SETTLEMENT_PLANNER* planner = planner_of(*this);
  if (on && assistant_flag_1 == 0) {
    // 1
    assistant_switch_a = 1;
    if (planner != nullptr) planner->set_switch_a(true);
    assistant_switch_b = 1;
    if (planner != nullptr) planner->set_switch_b(true);
    set_switch_c(true);
    for (SETTLEMENT* settlement : settlements) {
      if (settlement->get_ai_policy() == 5)
        settlement->set_automation_level(settlement->default_automation_level(), controlled_by_player != 0);
    }
    assistant_switch_c = 0;
  } else if (!on && assistant_flag_1 == 1) {
    // 2
    leave_manage_all(*this);
  }
  // 3
  assistant_flag_1 = on ? 1 : 0;
  ui_notify_faction_changed(index);
}

void FACTION::set_switch_c(bool on) {
  if (on && assistant_flag_1 == 1) {
    leave_manage_all(*this);
    assistant_flag_1 = 0;
    ui_notify_faction_changed(index);
  }
  assistant_switch_c = on ? 1 : 0;
  if (AI_SETTLEMENT_PLANNER* planner = planner_of(*this)) planner->set_switch_c(on);
  ui_notify_faction_changed(index);
}

void FACTION::set_switch_a(bool on) {
  assistant_switch_a = on ? 1 : 0;
  if (AI_SETTLEMENT_PLANNER* planner = planner_of(*this)) planner->set_switch_a(on);
}

void FACTION::set_switch_b(bool on) {
  assistant_switch_b = on ? 1 : 0;
  if (AI_SETTLEMENT_PLANNER* planner = planner_of(*this)) planner->set_switch_b(on);
}
