// The battle set-up as the battle records it (BATTLE::setup_record), and the
// battle's objectives of the battle world.
#include "game/battle/core/battle.h"
#include "game/battle/core/battle_objectives_stand_in.h"
#include "game/campaign/world/faction.h"

void BATTLE::setup(int32_t x, int32_t y, int32_t script_kind, int32_t battle_kind, bool night_now,
                   SETTLEMENT* settlement, bool siege) {
  setup_record = BATTLE_SETUP_RECORD();
  setup_record.set_up = 1;
  setup_record.tile_x = x;
  setup_record.tile_y = y;
  setup_record.script_kind = script_kind;
  setup_record.battle_kind = battle_kind;
  setup_record.night = night_now ? 1 : 0;
  setup_record.settlement = settlement;
  setup_record.siege = siege ? 1 : 0;
  setup_kind = script_kind;
  set_night(night_now);
}

void BATTLE::set_fort(const BATTLE_FORT_SETUP& fort) {
  setup_record.has_fort = 1;
  setup_record.fort = fort;
}

void BATTLE::set_playable_area(float x, float z, float width, float height) {
  setup_record.playable_area = BATTLE_PLAYABLE_AREA{1, x, z, width, height};
}

void BATTLE::set_home_faction(int32_t faction) { setup_record.home_faction = faction; }

int32_t BATTLE::add_alliance(const FACTION_SET& factions, const BATTLE_ALLIANCE_FLAGS& flags, bool defending,
                             bool local) {
  BATTLE_SETUP_ALLIANCE alliance;
  alliance.factions = factions;
  alliance.flags = flags;
  alliance.defending = defending ? 1 : 0;
  alliance.local = local ? 1 : 0;
  setup_record.alliances.push_back(std::move(alliance));
  return static_cast<int32_t>(setup_record.alliances.size()) - 1;
}

namespace {

int32_t army_faction_index(const ARMY* army) {
  return army != nullptr && army->get_faction() != nullptr ? army->get_faction()->index : 21;
}

}  // namespace

void BATTLE::add_army(ARMY* army) {
  setup_record.armies.push_back(army);
  if (BATTLE_SETUP_ALLIANCE* alliance = get_alliance(get_alliance_of_faction(army_faction_index(army)))) {
    alliance->entries.push_back(BATTLE_ARMY_ENTRY{army, 0});
  }
}

void BATTLE::add_reinforcement(ARMY* army, ARMY* main_army, float time) {
  setup_record.reinforcements.push_back(BATTLE_REINFORCEMENT{army, main_army, time});
  if (BATTLE_SETUP_ALLIANCE* alliance = get_alliance(get_alliance_of_faction(army_faction_index(army)))) {
    alliance->entries.push_back(BATTLE_ARMY_ENTRY{army, 1});
  }
}

void BATTLE::set_reform_point(ARMY* army, float x, float z) {
  setup_record.reform_points.push_back(BATTLE_REFORM_POINT{army, x, z});
}

void BATTLE::begin_deployment_area(ARMY* army, float x, float z) {
  BATTLE_DEPLOYMENT_AREA area;
  area.army = army;
  area.points.push_back(BATTLE_DEPLOYMENT_POINT{x, z});
  setup_record.deployment_areas.push_back(std::move(area));
}

void BATTLE::add_deployment_point(ARMY* army, float x, float z) {
  std::vector<BATTLE_DEPLOYMENT_AREA>& areas = setup_record.deployment_areas;
  for (auto area = areas.rbegin(); area != areas.rend(); ++area) {
    if (area->army == army) {
      area->points.push_back(BATTLE_DEPLOYMENT_POINT{x, z});
      return;
    }
  }
  begin_deployment_area(army, x, z);
}

void BATTLE::deploy_unit(ARMY* army, int32_t unit_index, float x, float z, uint16_t angle, int32_t formation,
                         float width) {
  int32_t area = -1;
  const std::vector<BATTLE_DEPLOYMENT_AREA>& areas = setup_record.deployment_areas;
  for (size_t i = areas.size(); i > 0; --i) {
    if (areas[i - 1].army == army) {
      area = static_cast<int32_t>(i - 1);
      break;
    }
  }
  setup_record.deployed_units.push_back(BATTLE_DEPLOYED_UNIT{army, unit_index, x, z, angle, formation, width, area});
}

void BATTLE::attach_engine(ARMY* army, int32_t unit_index, int32_t engine) {
  setup_record.engines.push_back(BATTLE_ATTACHED_ENGINE{army, unit_index, engine});
}

bool BATTLE::read_lights(SCRIPT_READER&) { return true; }
bool BATTLE::read_objectives(SCRIPT_READER&) { return true; }
bool BATTLE::read_scripts(SCRIPT_READER&) { return true; }

int32_t BATTLE::get_alliance_of_faction(int32_t faction) const {
  const std::vector<BATTLE_SETUP_ALLIANCE>& alliances_set_up = setup_record.alliances;
  for (size_t i = 0; i < alliances_set_up.size(); ++i) {
    if (alliances_set_up[i].factions.contains(faction)) return static_cast<int32_t>(i);
  }
  return -1;
}

BATTLE_SETUP_ALLIANCE* BATTLE::get_alliance(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= setup_record.alliances.size()) return nullptr;
  return &setup_record.alliances[static_cast<size_t>(index)];
}

const BATTLE_SETUP_ALLIANCE* BATTLE::get_alliance(int32_t index) const {
  return const_cast<BATTLE*>(this)->get_alliance(index);
}

bool BATTLE::add_objectives(int32_t alliance, const BATTLE_OBJECTIVES& objectives) {
  BATTLE_SETUP_ALLIANCE* target = get_alliance(alliance);
  if (target == nullptr) return false;
  target->objectives.insert(target->objectives.end(), objectives.items.begin(), objectives.items.end());
  return true;
}

const BATTLE_LOCATION* BATTLE::settlement_location() {
  if (setup_record.settlement == nullptr) return nullptr;
  if (!setup_record.settlement_location) {
    setup_record.settlement_location = std::make_unique<BATTLE_LOCATION>(
        BATTLE_LOCATION{setup_record.tile_x, setup_record.tile_y, setup_record.settlement});
  }
  return setup_record.settlement_location.get();
}

BATTLE_OBJECTIVE BATTLE_OBJECTIVE::destroy_or_rout_enemy(int32_t alliance) {
  return BATTLE_OBJECTIVE{BATTLE_OBJECTIVE_DESTROY_OR_ROUT_ENEMY, 1, alliance, nullptr};
}

BATTLE_OBJECTIVE BATTLE_OBJECTIVE::capture_major_settlement(int32_t alliance) {
  return BATTLE_OBJECTIVE{BATTLE_OBJECTIVE_CAPTURE_MAJOR_SETTLEMENT, 1, alliance, nullptr};
}

void BATTLE_OBJECTIVE::refresh_target(BATTLE& battle) {
  if (type != BATTLE_OBJECTIVE_CAPTURE_MAJOR_SETTLEMENT) return;
  target = battle.settlement_location();
  state = target != nullptr ? 1 : 2;
}

bool BATTLE_OBJECTIVE::is_target(const BATTLE_LOCATION* location) const {
  return type == BATTLE_OBJECTIVE_CAPTURE_MAJOR_SETTLEMENT && location != nullptr && location == target;
}
