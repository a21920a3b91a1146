// A faction leaving play and coming back: defeat (the merge with a
// shadowing faction, the winding down into the faction it shadows or into
// the slaves), the final destruction or dormancy, and the emergence of a
// dormant faction.
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Event kinds of the messages raised here.
constexpr int32_t MESSAGE_RE_EMERGED_SHADOW = 146;
constexpr int32_t MESSAGE_RE_EMERGED = 150;
constexpr int32_t MESSAGE_EMPIRES_UNITED = 156;
constexpr int32_t MESSAGE_SHADOW_MERGED = 158;
constexpr int32_t MESSAGE_SHADOWING_DEFEATED = 162;

// Reasons of a change of owner.
constexpr int32_t REASON_DEFEAT = 6;
constexpr int32_t REASON_SHADOW_MERGE = 10;
// Revolt modes: to the slave faction, to the owner's shadow relation.
constexpr int32_t REVOLT_TO_SLAVES = 1;
constexpr int32_t REVOLT_TO_SHADOW = 2;

int32_t relation_or_none(int32_t index) {
  return index >= 0 && index < WORLD_FACTION_SLOTS ? index : WORLD_NO_FACTION;
}

bool is_dead(const CHARACTER& character) {
  return character.killed != 0 || (character.record != nullptr && !character.record->is_alive());
}

// Every fort goes directly to target with the reason; its sieges end.
void hand_over_forts(FACTION& faction, int32_t target, int32_t reason) {
  const std::vector<FORT*> forts = faction.forts;
  for (FORT* fort : forts) {
    fort->set_owner(false, target, reason);
    fort->lift_sieges(false);
  }
}

// Every character, from the last to the first: the dead are killed again,
// those who may change sides go to target, the others are killed (or, with
// keep_loyal_to_target, go to target as well).
void send_characters_to(FACTION& faction, FACTION* target, bool keep_loyal_to_target) {
  for (size_t i = faction.characters.size(); i > 0; --i) {
    if (i > faction.characters.size()) continue;
    CHARACTER* character = faction.characters[i - 1];
    if (is_dead(*character)) {
      character->kill();
    } else if (character->may_change_faction() || keep_loyal_to_target) {
      if (target != nullptr) {
        character->change_faction(target);
      } else {
        character->kill();
      }
    } else {
      character->kill();
    }
  }
}

void disband_all_armies(FACTION& faction) {
  for (size_t i = faction.armies.size(); i > 0; --i) faction.armies[i - 1]->disband(0, 0, 0, 0);
}

// A horde's own units leave its armies that stand in the field, the last
// first; an army that loses its last unit starts the visit again.
void drop_horde_units(FACTION& faction) {
  size_t i = faction.armies.size();
  while (i > 0) {
    ARMY* army = faction.armies[i - 1];
    bool emptied = false;
    if (!army->has_residence()) {
      for (uint32_t u = army->unit_count; u > 0; --u) {
        UNIT* unit = army->units[u - 1];
        if (unit == nullptr || !unit->is_horde_unit()) continue;
        army->remove_unit(unit);
        if (unit->character != nullptr) unit->character->set_unit(nullptr);
        HF_DELETE(unit);
        if (army->unit_count == 0) {
          emptied = true;
          break;
        }
      }
    }
    i = emptied ? faction.armies.size() : i - 1;
  }
}

void raise_emergence_message(const FACTION& faction) {
  if (faction.shadowed_by_faction() != WORLD_NO_FACTION || faction.shadowing_faction() != WORLD_NO_FACTION) {
    EVENT_MESSAGES::raise(MESSAGE_RE_EMERGED_SHADOW, faction.index);
  } else if (!faction.has_id("slavs")) {
    EVENT_MESSAGES::raise(MESSAGE_RE_EMERGED, faction.index);
  }
}

// A dormant faction comes alive under a new computer controller.
void wake(FACTION& faction) {
  faction.state = 0;
  HF_DELETE(faction.controller);
  faction.controller = HF_NEW(AI_FACTION, &faction, AI_FACTION_COMPUTER);
  faction.controller->start();
  faction.controller->set_personalities(faction.economic_ai, faction.military_ai);
}

// The two empires are one when either holds both Kesh and Constantinople.
void check_empires_united(const FACTION& faction) {
  const WORLD* world = get_world();
  if (world == nullptr) return;
  const SETTLEMENT* kesh = world->kesh_settlement();
  const SETTLEMENT* constantinople = world->constantinople_settlement();
  if (kesh == nullptr || constantinople == nullptr) return;
  const int32_t west = faction_db().index_of("empire_west");
  const int32_t east = faction_db().index_of("empire_east");
  if (faction.index != west && faction.index != east) return;
  for (const int32_t empire : {west, east}) {
    if (empire != WORLD_NO_FACTION && kesh->get_owner() == empire && constantinople->get_owner() == empire) {
      EVENT_MESSAGES::raise(MESSAGE_EMPIRES_UNITED, faction.index);
      return;
    }
  }
}

}  // namespace

int32_t FACTION::shadowed_by_faction() const {
  return descriptor != nullptr ? relation_or_none(descriptor->shadowed_by_index) : WORLD_NO_FACTION;
}

int32_t FACTION::shadowing_faction() const {
  return descriptor != nullptr ? relation_or_none(descriptor->shadowing_index) : WORLD_NO_FACTION;
}

void FACTION::hand_over_settlement(SETTLEMENT* settlement, int32_t target, int32_t mode, int32_t reason) {
  if (settlement == nullptr) return;
  if (!settlement->is_village() && reason != 1 && reason != REASON_SHADOW_MERGE) {
    settlement->revolt(mode, 0, reason, WORLD_NO_FACTION);
    return;
  }
  settlement->set_owner(false, target, reason);
  settlement->lift_sieges(false);
}

void FACTION::hand_over_settlements(int32_t target, int32_t mode, int32_t reason) {
  const std::vector<SETTLEMENT*> held = settlements;
  for (SETTLEMENT* settlement : held) hand_over_settlement(settlement, target, mode, reason);
}

void FACTION::disband_defeated_army(ARMY* army) {
  if (army != nullptr) army->disband(0, 0, 0, 0);
}

void FACTION::on_defeated() {
  const WORLD* world = get_world();
  const int32_t slave = world != nullptr ? world->slave_faction : WORLD_NO_FACTION;

  // 1. A computer faction takes over the lands of the living faction that
  // shadows it, and lives on.
  FACTION* shadow = shadowed_by_faction() != WORLD_NO_FACTION ? get_faction(shadowed_by_faction()) : nullptr;
  if (shadow != nullptr && shadow != this && controlled_by_player == 0 && shadow->state == 0) {
    shadow->just_merged = 1;
    shadow->notify_listeners(nullptr);
    send_characters_to(*shadow, this, index != slave);
    const std::vector<SETTLEMENT*> held = shadow->settlements;
    for (SETTLEMENT* settlement : held)
      shadow->hand_over_settlement(settlement, index, 0, REASON_SHADOW_MERGE);
    hand_over_forts(*shadow, index, REASON_SHADOW_MERGE);
    choose_leader();
    EVENT_MESSAGES::raise(MESSAGE_SHADOW_MERGED, index);
    check_empires_united(*this);
    return;
  }

  // 2. The defeat of a shadowing faction is announced unless its lands just
  // went to the faction it shadows.
  if (shadowing_faction() != WORLD_NO_FACTION) {
    if (just_merged != 0) {
      just_merged = 0;
    } else {
      EVENT_MESSAGES::raise(MESSAGE_SHADOWING_DEFEATED, index);
    }
  }

  // A leader who goes over to another faction takes his title off with him;
  // the heir's title still ends only when the faction had no leader.
  const bool had_leader = leader != nullptr;
  FACTION* shadowed = shadowing_faction() != WORLD_NO_FACTION ? get_faction(shadowing_faction()) : nullptr;
  if (shadowed != nullptr && shadowed != this && shadowed->state == 3) {
    // 3. Everything goes to the dormant faction it shadows.
    state = 1;
    notify_listeners(nullptr);
    send_characters_to(*this, shadowed, false);
    disband_all_armies(*this);
    hand_over_settlements(shadowed->index, REVOLT_TO_SHADOW, REASON_DEFEAT);
    hand_over_forts(*this, shadowed->index, REASON_DEFEAT);
  } else {
    // 4. An ordinary defeat: everything goes to the slaves.
    if (is_horde != 0) drop_horde_units(*this);
    state = 1;
    notify_listeners(nullptr);
    send_characters_to(*this, slave != index ? get_faction(slave) : nullptr, false);
    disband_all_armies(*this);
    hand_over_settlements(slave, REVOLT_TO_SLAVES, REASON_DEFEAT);
    hand_over_forts(*this, slave, REASON_DEFEAT);
  }

  // 5. No capital, and the leader's title (else the heir's) ends.
  if (capital != nullptr) capital->is_capital = 0;
  capital = nullptr;
  if (had_leader) {
    if (leader != nullptr) {
      leader->end_title_status();
      leader->set_flag(CHARACTER_RECORD_LEADER, false);
    }
    leader = nullptr;
  } else if (heir != nullptr) {
    heir->end_title_status();
    heir->set_flag(CHARACTER_RECORD_HEIR, false);
    heir = nullptr;
  }

  // 6.
  check_empires_united(*this);
}

void FACTION::finish_destruction() {
  const WORLD* world = get_world();
  const int32_t related =
      shadowed_by_faction() != WORLD_NO_FACTION ? shadowed_by_faction() : shadowing_faction();
  const bool dormant =
      re_emergent != 0 && related != WORLD_NO_FACTION && world != nullptr && world->faction_is_alive(related);
  if (dormant) {
    state = 3;
    HF_DELETE(controller);
    controller = nullptr;
  } else {
    state = 2;
    economics.treasury = 0;
  }

  // Armies and characters go, the last first; no link to either survives
  // in the characters and armies that changed sides.
  while (!armies.empty()) {
    ARMY* army = armies.back();
    if (army->general != nullptr) army->general->clear_army();
    for (CHARACTER* traveller : army->travellers) {
      if (traveller->travelling_with == army) traveller->travelling_with = nullptr;
    }
    army->travellers.clear();
    army->disband(0, 0, 0, 0);
    remove_army(army);
  }
  STRATEGY_MAP* strategy = get_strategy_map();
  while (!characters.empty()) {
    CHARACTER* character = characters.back();
    characters.pop_back();
    if (strategy != nullptr) strategy->remove_object(character);
    character->clear_army();
    if (ARMY* host = character->travelling_with) host->remove_character(character);
    for (SETTLEMENT* settlement : settlements) {
      if (settlement->governor == character) settlement->drop_governor();
    }
    HF_DELETE(character);
  }
  pending_characters.clear();
  STRATEGY_DATE date;
  if (world != nullptr) date = world->calendar.current_date;
  for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) {
    record->character = nullptr;
    record->set_flag(CHARACTER_RECORD_ALIVE, false);
    record->death_year = date.year;
    record->death_season = date.season;
  }
  characters_changed = 1;
  economics.recompute(false, false);
}

void FACTION::emerge_at(int32_t x, int32_t y, int32_t value) {
  WORLD_MAP* map = get_world_map();
  const MAP_REGION* region = map != nullptr ? map->region_at(x, y) : nullptr;
  horde->taken_by_faction =
      region != nullptr && region->owner != nullptr ? region->owner->index : WORLD_NO_FACTION;
  horde->position_x = x;
  horde->position_y = y;
  horde->units_to_raise = value;
  emergence_x = x;
  emergence_y = y;
  emergence_strength = value;
  if (state != 3) return;
  wake(*this);
  raise_emergence_message(*this);
}

void FACTION::re_emerge(CHARACTER* character) {
  if (state != 3) return;
  // 1
  state = 0;
  const STRATEGY_MAP* strategy = get_strategy_map();
  if (character != nullptr && has_id("keshano_british") &&
      (strategy == nullptr ||
       strategy->get_garrison_object_at(character->tile_x, character->tile_y) == nullptr)) {
    set_horde_mode(true);
  }
  // 2
  wake(*this);
  // 3
  if (character != nullptr && character->record != nullptr) {
    if (find_family_root() == nullptr) character->record->make_family_root();
    set_leader(character->record);
  }
  // 4
  raise_emergence_message(*this);
}
