// The armies' side of the faction's unit group orders, in their least form:
// leaders taken from a group's commanders or made new, attacks recorded,
// units moving between armies and an emptied army leaving the campaign.
#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The age of a general made for an army without one.
constexpr int32_t NEW_LEADER_AGE = 30;

// Whether a commander beats the one chosen so far: the faction leader wins
// at once, otherwise only a strictly higher battle command.
int32_t command_of(const CHARACTER& character) {
  return character.record != nullptr ? character.record->get_battle_command(nullptr) : 0;
}

bool is_leader(const CHARACTER& character) {
  return character.record != nullptr && character.record->is_faction_leader();
}

// The character lets go of the army it leads or travels with, unless that
// army is army.
void leave_other_army(CHARACTER& character, const ARMY* army) {
  if (character.army != nullptr && character.army != army) character.clear_army();
  if (character.travelling_with != nullptr && character.travelling_with != army)
    character.travelling_with->remove_character(&character);
}

}  // namespace

GARRISON_OBJECT* ARMY::get_holder() const {
  if (settlement != nullptr) return settlement;
  return fort;
}

CHARACTER* ARMY::take_leader_from_units(const std::vector<UNIT*>& group, int32_t tile_x, int32_t tile_y) {
  CHARACTER* best = nullptr;
  for (const UNIT* unit : group) {
    CHARACTER* commander = unit != nullptr ? unit->character : nullptr;
    if (commander == nullptr) continue;
    if (best != nullptr && is_leader(*best)) break;
    if (best == nullptr || is_leader(*commander) || command_of(*commander) > command_of(*best))
      best = commander;
  }
  if (general == nullptr && best != nullptr) {
    leave_other_army(*best, this);
    best->set_army(this);
  }
  for (const UNIT* unit : group) {
    CHARACTER* commander = unit != nullptr ? unit->character : nullptr;
    if (commander == nullptr || commander == general) continue;
    leave_other_army(*commander, this);
    if (commander->travelling_with != this) add_character(commander);
  }
  if (general != nullptr) return nullptr;
  return create_leader(tile_x, tile_y);
}

CHARACTER* ARMY::create_leader(int32_t tile_x, int32_t tile_y) {
  if (faction == nullptr) return nullptr;
  const int32_t type = is_fleet != 0 ? CHARACTER_TYPE_ADMIRAL : CHARACTER_TYPE_GENERAL;
  CHARACTER* leader =
      create_character_of_type(type, faction->index, NEW_LEADER_AGE, nullptr, nullptr, 21, nullptr);
  if (leader == nullptr) return nullptr;
  faction->add_character(leader);
  leader->set_army(this);
  if (STRATEGY_MAP* map = get_strategy_map()) {
    map->place_object(leader, tile_x, tile_y);
  } else {
    leader->tile_x = tile_x;
    leader->tile_y = tile_y;
  }
  return leader;
}

bool ARMY::attack_target(STRATEGY_MAP_OBJECT* target, const CHARACTER_ACTION_DETAILS* action) {
  if (refuse_attacks != 0 || target == nullptr) return false;
  attacks.push_back({target, action != nullptr ? action->description() : ""});
  return true;
}

int32_t ARMY::find_commander_not_worse_than(const UNIT* unit) const {
  const CHARACTER* commander = unit != nullptr ? unit->character : nullptr;
  if (commander == nullptr || is_leader(*commander)) return -1;
  for (uint32_t i = 0; i < unit_count; ++i) {
    const CHARACTER* other = units[i] != unit ? units[i]->character : nullptr;
    if (other != nullptr && (is_leader(*other) || command_of(*other) >= command_of(*commander)))
      return static_cast<int32_t>(i);
  }
  return -1;
}

void ARMY::leave_campaign() {
  if (general != nullptr) general->clear_army();
  while (!travellers.empty()) remove_character(travellers.back());
  if (carrier != nullptr) {
    std::vector<ARMY*>& aboard = carrier->carried;
    aboard.erase(std::remove(aboard.begin(), aboard.end(), this), aboard.end());
    carrier = nullptr;
  }
  for (ARMY* army : carried) {
    if (army->carrier == this) army->carrier = nullptr;
  }
  carried.clear();
  disband(0, 0, 0, 0);
  // A settlement's own garrison belongs to the settlement, every other army
  // to its faction.
  if (settlement != nullptr) {
    std::vector<ARMY*>& kept = settlement->garrisons;
    const auto found = std::find(kept.begin(), kept.end(), this);
    if (found != kept.end()) {
      kept.erase(found);
      delete this;
      return;
    }
  }
  if (faction != nullptr) faction->remove_army(this);
}

bool UNIT::move_to_army(ARMY* target, int32_t tile_x, int32_t tile_y) {
  (void)tile_x;
  (void)tile_y;
  ARMY* old = army;
  if (target == nullptr || target == old || !target->has_room_for(1)) return false;
  if (old != nullptr) old->remove_unit(this);
  target->add_unit(this, 0);
  if (character != nullptr && character == target->general) target->update_general_unit(this);
  if (old == nullptr || old->unit_count != 0) return false;
  old->leave_campaign();
  return true;
}
