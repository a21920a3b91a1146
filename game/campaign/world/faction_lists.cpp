// The faction's lists of what it holds, its capital, the small queries over
// them, and how it stands towards other factions.
#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/character/diplomacy_stand_in.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Removes value from the list: the last entry takes its place; nothing when
// it is not there.
template <class T>
void swap_remove(std::vector<T>& list, const T& value) {
  const auto found = std::find(list.begin(), list.end(), value);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}

constexpr uint32_t TREATY_PASSAGE_RIGHT = 1u << 1;
constexpr uint32_t PROPOSAL_BOUND = 1u << 3;

}  // namespace

// ---- lists ----

void FACTION::add_region(MAP_REGION* region) {
  regions.push_back(region->index);
  region_value_total += region->region_value;
}

void FACTION::remove_region(MAP_REGION* region) {
  const auto found = std::find(regions.begin(), regions.end(), region->index);
  if (found == regions.end()) return;
  const bool last = regions.size() == 1;
  *found = regions.back();
  regions.pop_back();
  if (last && can_form_horde()) {
    // The horde gathers at the lost settlement and raises its people: a
    // region without a settlement raises none.
    horde->position_x = region->settlement_x;
    horde->position_y = region->settlement_y;
    const uint32_t per_unit = descriptor->horde_unit_per_settlement_population;
    const SETTLEMENT* settlement = region->settlement;
    horde->units_to_raise =
        settlement != nullptr && per_unit != 0
            ? static_cast<int32_t>(static_cast<uint32_t>(settlement->get_population()) / per_unit)
            : 0;
  }
  region_value_total -= region->region_value;
}

void FACTION::add_settlement(SETTLEMENT* settlement) {
  if (settlement == nullptr) return;
  settlements.push_back(settlement);
  region_value_total += settlement->settlement_value;
}

void FACTION::remove_settlement(SETTLEMENT* settlement) {
  const auto found = std::find(settlements.begin(), settlements.end(), settlement);
  if (settlement == nullptr || found == settlements.end()) return;
  *found = settlements.back();
  settlements.pop_back();
  region_value_total -= settlement->settlement_value;
}

void FACTION::add_fort(FORT* fort) {
  if (fort != nullptr) forts.push_back(fort);
}

void FACTION::remove_fort(FORT* fort) { swap_remove(forts, fort); }

void FACTION::add_watchtower(WATCHTOWER* watchtower) {
  if (watchtower != nullptr) watchtowers.push_back(watchtower);
}

void FACTION::remove_watchtower(WATCHTOWER* watchtower) { swap_remove(watchtowers, watchtower); }

void FACTION::add_port(PORT* port) {
  if (port != nullptr) ports.push_back(port);
}

void FACTION::remove_port(PORT* port) { swap_remove(ports, port); }

void FACTION::remove_army(ARMY* army) {
  const auto found = std::find(armies.begin(), armies.end(), army);
  if (army == nullptr || found == armies.end()) return;
  *found = armies.back();
  armies.pop_back();
  HF_DELETE(army);
}

// ---- capital ----

bool FACTION::set_capital(SETTLEMENT* settlement) {
  if (capital != nullptr) capital->is_capital = 0;
  capital = settlement;
  if (settlement == nullptr) return false;
  settlement->is_capital = 1;
  const WORLD* world = get_world();
  if (world == nullptr || !world->is_loading()) {
    for (SETTLEMENT* held : settlements) held->recompute_statistics(1);
  }
  return true;
}

void FACTION::choose_capital() {
  SETTLEMENT* largest = nullptr;
  for (SETTLEMENT* settlement : settlements) {
    if (largest == nullptr || settlement->get_population() > largest->get_population()) largest = settlement;
  }
  set_capital(largest);
}

// ---- queries ----

int32_t FACTION::count_land_armies() const {
  return static_cast<int32_t>(
      std::count_if(armies.begin(), armies.end(), [](const ARMY* army) { return army->is_fleet == 0; }));
}

int32_t FACTION::count_men() const {
  int32_t men = 0;
  for (const ARMY* army : armies) {
    for (uint32_t i = 0; i < army->unit_count; ++i) {
      const UNIT* unit = army->units[i];
      if (unit != nullptr) men += static_cast<int32_t>(unit->soldier_count()) + unit->count_officers();
    }
  }
  return men;
}

bool FACTION::has_siege_in_progress() const {
  return std::any_of(armies.begin(), armies.end(), [](const ARMY* army) {
    return army->general != nullptr && army->general->siege_target != nullptr;
  });
}

bool FACTION::has_besieged_settlement() const {
  return std::any_of(settlements.begin(), settlements.end(),
                     [](const SETTLEMENT* settlement) { return settlement->siege_count != 0; });
}

int32_t FACTION::collect_held_regions(std::vector<MAP_REGION*>& out) const {
  WORLD_MAP* map = get_world_map();
  int32_t added = 0;
  for (int32_t index : regions) {
    MAP_REGION* region = map != nullptr ? map->region(index) : nullptr;
    if (region == nullptr) continue;
    out.push_back(region);
    ++added;
  }
  return added;
}

namespace {

// The region of the settlement, null when it has none on the map.
MAP_REGION* settlement_region(const SETTLEMENT* settlement) {
  WORLD_MAP* map = get_world_map();
  return map != nullptr ? map->region(settlement->get_region()) : nullptr;
}

}  // namespace

int32_t FACTION::collect_border_regions(std::vector<MAP_REGION*>& out) const {
  int32_t added = 0;
  for (const SETTLEMENT* settlement : settlements) {
    MAP_REGION* region = settlement_region(settlement);
    if (region == nullptr) continue;
    const bool border = std::any_of(
        region->neighbours.begin(), region->neighbours.end(),
        [this](const REGION_NEIGHBOUR& n) { return n.region != nullptr && n.region->owner != this; });
    if (!border) continue;
    out.push_back(region);
    ++added;
  }
  return added;
}

int32_t FACTION::collect_frontier_regions(std::vector<MAP_REGION*>& out) const {
  return collect_border_regions(out);
}

int32_t FACTION::collect_interior_regions(std::vector<MAP_REGION*>& out) const {
  int32_t added = 0;
  for (const SETTLEMENT* settlement : settlements) {
    MAP_REGION* region = settlement_region(settlement);
    if (region == nullptr) continue;
    const bool foreign =
        std::any_of(region->neighbours.begin(), region->neighbours.end(), [this](const REGION_NEIGHBOUR& n) {
          return n.region != nullptr && n.region->owner != nullptr && n.region->owner != this;
        });
    if (foreign) continue;
    out.push_back(region);
    ++added;
  }
  return added;
}

SETTLEMENT* FACTION::find_settlement_by_id(const char* id) const {
  if (id == nullptr || id[0] == '\0') return nullptr;
  const HASHED_STRING wanted(id);
  for (SETTLEMENT* settlement : settlements) {
    if (!settlement->name.is_empty() && settlement->name.equals(wanted)) return settlement;
  }
  return nullptr;
}

SETTLEMENT* FACTION::find_settlement_by_display_name(const UNISTRING& name) const {
  for (SETTLEMENT* settlement : settlements) {
    if (settlement->display_name.equals(name)) return settlement;
  }
  return nullptr;
}

// ---- stances and relations ----

int32_t FACTION::stance_towards(const FACTION* other) const {
  if (other == nullptr || other == this) return DIPLOMACY_STANCE_NEUTRAL;
  return stance_towards_index(other->index);
}

int32_t FACTION::stance_towards_index(int32_t other_index) const {
  const WORLD* world = get_world();
  return world != nullptr ? world->diplomacy.stance(index, other_index) : DIPLOMACY_STANCE_NEUTRAL;
}

bool FACTION::is_allied_with(const FACTION* other) const {
  const int32_t stance = stance_towards(other);
  return stance == 0 || stance == 100;
}

bool FACTION::is_at_war_with(const FACTION* other) const {
  return stance_towards(other) == DIPLOMACY_STANCE_WAR;
}

bool FACTION::has_passage_right(const FACTION* other) const {
  if (other == nullptr || other == this) return true;
  const WORLD* world = get_world();
  return world != nullptr && (world->diplomacy.treaty_flags(index, other->index) & TREATY_PASSAGE_RIGHT) != 0;
}

void FACTION::note_trespass(const CHARACTER* character) {
  WORLD* world = get_world();
  if (world == nullptr || character == nullptr) return;
  const int32_t intruder = character->get_faction();
  if (intruder == index || character->get_type() == CHARACTER_TYPE_DIPLOMAT ||
      character->get_army() == nullptr)
    return;
  world->diplomacy.handle_hostile_act(index, intruder, 20);
}

void FACTION::end_sieges_with_allies() {
  for (CHARACTER* character : characters) character->end_siege_if_allied();
}

int32_t FACTION::count_regions_with_bound_factions() const {
  int32_t count = static_cast<int32_t>(regions.size());
  const WORLD* world = get_world();
  if (world == nullptr || state != 0) return count;
  for (int32_t i = 0; i < world->faction_count; ++i) {
    const FACTION* other = world->faction_at(i);
    if (other == nullptr) continue;
    if ((world->diplomacy.proposal_flags(i, index) & PROPOSAL_BOUND) != 0)
      count += static_cast<int32_t>(other->regions.size());
  }
  return count;
}
