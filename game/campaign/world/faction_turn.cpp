// The faction's hooks in the campaign's turn cycle (start and end of its
// turn and of a cycle, whether its turn may end, caught enemy agents, the
// neighbour scan, faction-wide capabilities, watched characters and
// missions), and its campaign start with the shared fog of war.
#include <algorithm>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/units/unit_db.h"
#include "game/db/campaign/character_db.h"
#include "game/campaign/world/disaster_report.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/shell/main_loop.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t AGENT_CAUGHT_SEVERITY = 30;
constexpr int32_t SETTLEMENT_LEVEL_HUGE_CITY = 5;
constexpr float AGENT_CATCH_FACTOR = 0.18f;
constexpr int32_t AGENT_THROWN_OUT = 3;  // the caught agent's outcome code

// Faction-wide capability kinds the landmarks give.
constexpr int32_t CAPABILITY_POPULATION_LOYALTY_BONUS = 1;
constexpr int32_t CAPABILITY_CONSTRUCTION_COST_BONUS_RELIGIOUS = 29;
constexpr int32_t CAPABILITY_CONSTRUCTION_TIME_BONUS_MILITARY = 32;
constexpr int32_t CAPABILITY_CONSTRUCTION_TIME_BONUS_OTHER = 35;

bool landmark_held_by(int32_t type, const FACTION& faction) {
  const LANDMARK_MANAGER* landmarks = get_landmark_manager();
  const LANDMARK* landmark = landmarks != nullptr ? landmarks->find(type) : nullptr;
  return landmark != nullptr && landmark->owner == &faction;
}

// Whether a garrison army of the world's forts is this army.
bool garrisons_a_fort(const ARMY* army) {
  const WORLD* world = get_world();
  if (world == nullptr) return false;
  for (const FORT* fort : world->forts) {
    if (fort->garrison_army == army) return true;
  }
  return false;
}

}  // namespace

int32_t agent_catch_chance(int32_t detection, int32_t skill) {
  const int32_t clamped = std::clamp(skill, 0, 10);
  if (clamped == 0) return 0;
  return static_cast<int32_t>(static_cast<float>(detection) / static_cast<float>(clamped) *
                              AGENT_CATCH_FACTOR * 100.0f);
}

// ---- cycle start and end

void FACTION::start_cycle() {
  ++cycle_starts;
  if (state == 0) {
    // 1
    for (const std::unique_ptr<CHARACTER_RECORD>& record : character_records) record->cycle_step();
    for (ARMY* army : armies) army->cycle_step();
    for (CHARACTER* character : characters) character->cycle_step();
    // 3
    for (CHARACTER* character : characters) character->update_movement_points();
    for (SETTLEMENT* settlement : settlements) settlement->cycle_step();
    // 5
    for (CHARACTER* character : characters) character->post_cycle_step();
    if (cooldown_a > 0) --cooldown_a;
    if (cooldown_b > 0) --cooldown_b;
  }
  // 6
  treasury_at_turn_start = economics.treasury;
  ranking_history.push_back(compute_ranking());
  ranking_score = ranking_history.back().score;
}

FACTION_RANKING FACTION::compute_ranking() const {
  FACTION_RANKING record;
  for (const ARMY* army : armies) {
    if (army->settlement == nullptr && !garrisons_a_fort(army))
      record.military += static_cast<float>(army->get_strength());
  }
  record.production = AI_PRODUCTION_ESTIMATE::of_faction(*this);
  record.regions = static_cast<float>(regions.size());
  record.treasury = static_cast<float>(std::max(economics.treasury, 0));
  int64_t population = 0;
  for (const SETTLEMENT* settlement : settlements) population += settlement->get_population();
  record.population = static_cast<float>(population);
  record.score = 0.5f * (record.military + 2.0f * record.production) + 100.0f * record.regions +
                 0.5f * record.population + 3.0f * std::min(record.treasury, 1200.0f * record.regions);
  return record;
}

bool FACTION::end_cycle() {
  ++cycle_ends;
  // 1
  STRATEGY_MAP* map = get_strategy_map();
  if (map != nullptr) {
    for (const ARMY* army : armies) map->refresh_army_tile(army);
  }
  // 2
  for (SETTLEMENT* settlement : settlements) settlement->cycle_end_step();
  const bool reform = meets_reform_condition();
  // 3
  run_plague_report();
  return reform;
}

bool FACTION::meets_reform_condition() const {
  const WORLD* world = get_world();
  if (world == nullptr || descriptor == nullptr || index < 0 || index >= WORLD_FACTION_SLOTS ||
      !faction_db().is_keshan_culture(index) || index == world->slave_faction) {
    return false;
  }
  const int32_t italy = building_db().hidden_resource_index("italy");
  if (italy < 0) return false;
  const WORLD_MAP* map = get_world_map();
  for (const SETTLEMENT* settlement : settlements) {
    if (settlement->get_level() != SETTLEMENT_LEVEL_HUGE_CITY || settlement == world->kesh_settlement())
      continue;
    const MAP_REGION* region = map != nullptr ? map->region(settlement->get_region()) : nullptr;
    if (region != nullptr && region->hidden_resource_bits.test(italy)) return true;
  }
  return false;
}

void FACTION::run_plague_report() {
  DISASTER_REPORT report(DISASTER_KIND_PLAGUE, 0);
  STRATEGY_MAP* map = get_strategy_map();
  RANDOM_GENERATOR& random = get_campaign_random();
  const auto garrison_losses = [&](ARMY* army) {
    const int32_t before = army->get_strength();
    army->apply_percentage_losses(random.next_in_range(4, 10));
    const int32_t lost = before - army->get_strength();
    if (index >= 0 && index < WORLD_FACTION_SLOTS) report.faction_losses[index] += lost;
    report.total_losses += lost;
  };
  for (SETTLEMENT* settlement : settlements) {
    if (map == nullptr || !map->plague_step(settlement)) continue;
    report.settlements.push_back(settlement);
    if (ARMY* garrison = settlement->garrisons.empty() ? nullptr : settlement->garrisons.front())
      garrison_losses(garrison);
  }
  for (FORT* fort : forts) {
    if (map != nullptr && map->plague_step(fort) && fort->garrison_army != nullptr)
      garrison_losses(fort->garrison_army);
  }
  for (CHARACTER* character : characters) {
    if (character->plague_step()) report.characters.push_back(character);
  }
  post_plague_message(index, report);
}

// ---- turn start and end

void FACTION::start_turn() {
  ++turn_starts;
  // 1
  turn_started_at = get_app_time_seconds();
  // 2
  for (CHARACTER* character : characters) character->turn_start_step();
  update_capabilities(false);
  for (SETTLEMENT* settlement : settlements) settlement->turn_start_step();
  for (FORT* fort : forts) fort->turn_start_step();
  // 3
  const WORLD* world = get_world();
  if (controlled_by_player != 0 && world != nullptr && world->current_faction == this) {
    if (STRATEGY_MAP* map = get_strategy_map()) map->restore_player_selection();
  }
  update_neighbours();
  // 4
  if (dev_console().ai_enabled && state < 2 && controller != nullptr) {
    controller->turn_start();
    AI_SUBTERFUGE_CONTROLLER::turn_start(controller);
  }
  // 5
  horde->watch_territory();
  raise_event({"FactionTurnStart", nullptr});
}

void FACTION::end_turn() {
  ++turn_ends;
  // 1
  if (STRATEGY_MAP* map = get_strategy_map()) {
    map->return_deferred_moves(index);
    map->clear_extents();
    map->refresh_sundry_markers();
  }
  // 2
  for (SETTLEMENT* settlement : settlements) settlement->recompute_statistics(1);
  // 3
  if (controller != nullptr && controller->is_active() && state < 2) controller->turn_end();
  // 4
  for (SETTLEMENT* settlement : settlements) settlement->turn_end_step();
  update_capabilities(true);
  for (CHARACTER* character : characters) character->turn_end_step();
  for (size_t i = settlements.size(); i-- > 0;) settlements[i]->late_turn_end_step();
  for (size_t i = forts.size(); i-- > 0;) forts[i]->late_turn_end_step();
  for (ARMY* army : armies) army->turn_end_step();
  // 5
  prune_watched_characters();
  review_missions();
  raise_event({"FactionTurnEnd", nullptr});
  for (SETTLEMENT* settlement : settlements) settlement->finalise_statistics();
}

bool FACTION::characters_idle() const {
  return std::none_of(characters.begin(), characters.end(), [](const CHARACTER* c) { return c->is_busy(); });
}

bool FACTION::may_end_turn(bool default_answer) const {
  // 1
  const WORLD* world = get_world();
  const STRATEGY_MAP* map = get_strategy_map();
  if (battle_camera_action_active()) return false;
  if (world != nullptr && world->diplomacy.negotiation_open()) return false;
  const BATTLE* battle = get_battle();
  if ((battle != nullptr && battle->phase > 0) || BATTLE::is_running()) return false;
  if (map != nullptr && (map->has_pending_engagement() || map->battle_state != 0 ||
                         map->moving_characters != 0 || !map->moving_queue.empty())) {
    return false;
  }
  // 2, 3, 4
  if (controlled_by_player != 0) return default_answer;
  if (controller == nullptr || !controller->is_active()) return true;
  const DEV_CONSOLE& console = dev_console();
  if (console.halt_turn_end) return false;
  // 5
  const auto stops_before = [&](int32_t faction) {
    return world != nullptr && world->next_faction_index(faction) == console.stop_faction;
  };
  if (state >= 2) return !stops_before(index);
  // 6
  if (state == 1) return default_answer;
  // 7
  if (!controller->turn_work_done()) return default_answer;
  const int32_t named = controller->next_faction();
  if (named == WORLD_NO_FACTION) return true;
  return !stops_before(named);
}

void FACTION::check_enemy_agent(CHARACTER* agent, int32_t detection, SETTLEMENT* settlement) {
  if (agent == nullptr || agent->record == nullptr) return;
  // 1, 2
  const int32_t skill = std::clamp(agent->record->skill, 0, 10);
  if (skill == 0) return;
  const int32_t chance = agent_catch_chance(detection, skill);
  const int32_t roll = get_campaign_random().next_percent();
  if (roll >= chance) return;
  // 3
  agent->expel(true, true, true);
  const bool watched =
      std::any_of(watched_characters.begin(), watched_characters.end(),
                  [agent](const std::unique_ptr<WATCHED_CHARACTER>& entry) { return entry->get() == agent; });
  if (!watched) watched_characters.push_back(std::make_unique<WATCHED_CHARACTER>(agent));
  // 4
  if (WORLD* world = get_world())
    world->diplomacy.handle_hostile_act(agent->get_faction(), index, AGENT_CAUGHT_SEVERITY);
  if (settlement != nullptr) record_agent_caught(agent->record, settlement, AGENT_THROWN_OUT);
}

// ---- neighbours, capabilities, watched characters, missions

void FACTION::update_neighbours() {
  ++neighbour_updates;
  faction_neighbour_scans().push_back(index);
  if (state != 0) return;
  // 1
  neighbour_factions = 0;
  neighbour_regions.clear();
  has_sea_region = 0;
  // 2
  WORLD_MAP* map = get_world_map();
  if (map == nullptr) return;
  for (const int32_t region_index : regions) {
    const MAP_REGION* region = map->region(region_index);
    if (region == nullptr) continue;
    for (const REGION_NEIGHBOUR& link : region->neighbours) {
      if (link.indirect != 0) continue;
      if (region->is_sea != 0) {
        has_sea_region = 1;
        continue;
      }
      const MAP_REGION* other = map->region(link.index);
      const FACTION* owner = other != nullptr ? other->owner : nullptr;
      if (owner == nullptr || owner == this) continue;
      if (std::find(neighbour_regions.begin(), neighbour_regions.end(), link.index) !=
          neighbour_regions.end())
        continue;
      neighbour_regions.push_back(link.index);
      if (owner->index >= 0 && owner->index < 32) neighbour_factions |= 1u << owner->index;
    }
  }
}

void FACTION::update_capabilities(bool refresh_settlements) {
  // 1
  capabilities.clear();
  // 2
  if (landmark_held_by(3, *this))
    capabilities.add_effect(CAPABILITY_CONSTRUCTION_COST_BONUS_RELIGIOUS, 30, 0);
  if (landmark_held_by(4, *this)) {
    for (int32_t kind = CAPABILITY_CONSTRUCTION_TIME_BONUS_MILITARY;
         kind <= CAPABILITY_CONSTRUCTION_TIME_BONUS_OTHER; ++kind) {
      capabilities.add_effect(kind, 20, 0);
    }
  }
  if (landmark_held_by(2, *this)) capabilities.add_effect(CAPABILITY_POPULATION_LOYALTY_BONUS, 0, 4);
  // 3
  for (const SETTLEMENT* settlement : settlements) settlement->add_faction_wide_effects(capabilities);
  for (SETTLEMENT* settlement : settlements) {
    settlement->merge_faction_capabilities(capabilities);
    if (refresh_settlements) {
      settlement->recompute_derived_values();
      settlement->recompute_statistics(1);
    }
  }
}

void FACTION::prune_watched_characters() {
  const WORLD_MAP* world_map = get_world_map();
  const STRATEGY_MAP* map = get_strategy_map();
  for (size_t i = 0; i < watched_characters.size();) {
    const CHARACTER* watched = watched_characters[i]->get();
    bool keep = false;
    if (watched != nullptr && world_map != nullptr && map != nullptr) {
      for (int32_t dy = -1; dy <= 1 && !keep; ++dy) {
        for (int32_t dx = -1; dx <= 1 && !keep; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int32_t x = watched->tile_x + dx;
          const int32_t y = watched->tile_y + dy;
          if (!world_map->tile_inside(x, y)) continue;
          for (STRATEGY_MAP_OBJECT* object = map->objects_at(x, y); object != nullptr && !keep;
               object = object->next) {
            keep = keeps_watch_on(*object);
          }
        }
      }
    }
    if (keep) {
      ++i;
    } else {
      watched_characters.erase(watched_characters.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

bool FACTION::keeps_watch_on(STRATEGY_MAP_OBJECT& object) const {
  if (CHARACTER* character = object.as_character()) {
    return character->get_faction() == index &&
           (character->get_army() != nullptr || character->get_type() == CHARACTER_TYPE_SPY);
  }
  const auto* place = dynamic_cast<const GARRISON_OBJECT*>(&object);
  return place != nullptr && place->get_faction() == index &&
         (place->garrison_army != nullptr || place->has_garrison_army());
}

void FACTION::review_missions() {
  // 1
  const WORLD* world = get_world();
  if (world == nullptr || world->superfactions.empty()) return;
  const FACTION* senate_faction = get_faction(world->superfactions.front().superfaction);
  if (senate_faction == nullptr) return;
  // 2
  if (senate_faction->state >= 2) {
    for (SENATE_MISSION_IMPL* mission : missions) HF_DELETE(mission);
    missions.clear();
    return;
  }
  // 3
  AI_SENATE_FACTION* senate_ai = world->senate;
  for (size_t i = 0; i < missions.size();) {
    SENATE_MISSION_IMPL* mission = missions[i];
    if (!mission->is_finished()) {
      ++i;
      continue;
    }
    if (senate_ai != nullptr && senate_ai->stops_review(this)) return;
    if (senate_ai != nullptr && senate_faction->state < 2) senate_ai->handle_finished_mission(mission, this);
    HF_DELETE(mission);
    missions.erase(missions.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---- campaign start

void FACTION::create_fog_of_war() {
  // A faction outside every group gets its own table; a member of a group
  // (a superfaction or one of its subfactions) shares the first table of
  // its own group in turn order, so that two groups never see for each
  // other.
  const int32_t group = subfactions != 0 ? index : superfaction;
  WORLD* world = get_world();
  if (world != nullptr && group != WORLD_NO_FACTION) {
    for (int32_t i = 0; i < world->faction_count; ++i) {
      const FACTION* other = world->turn_order[i];
      if (other == this || other->fog_of_war == nullptr) continue;
      const int32_t other_group = other->subfactions != 0 ? other->index : other->superfaction;
      if (other_group != group) continue;
      fog_of_war = other->fog_of_war;
      fog_of_war->add_faction(index);
      return;
    }
  }
  fog_of_war = std::make_shared<FOG_OF_WAR_TABLE>();
  const WORLD_MAP* map = get_world_map();
  fog_of_war->resize(map != nullptr ? map->width : 0, map != nullptr ? map->height : 0);
  fog_of_war->add_faction(index);
  if (const RESOURCE_MANAGER* resources = get_resource_manager()) {
    for (const RESOURCE* resource : resources->resources()) {
      if (fog_of_war->visibility(resource->tile_x, resource->tile_y) == 0)
        fog_of_war->remember_object(resource);
    }
  }
}

void FACTION::begin_campaign() {
  ++campaign_begins;
  // 1
  economics.attach(this);
  family.faction = this;
  // 2
  append_battle_records(static_cast<int32_t>(faction_db().count()));
  // 3
  if (win_condition != nullptr) win_condition->reveal_targets(*this);
  // 4
  turns_value = static_cast<int32_t>(regions.size());
  // 5
  for (SETTLEMENT* settlement : settlements) settlement->start_campaign();
  for (ARMY* army : armies) army->start_campaign();
  for (CHARACTER* character : characters) character->start_campaign();
  for (CHARACTER* character : characters) character->update_movement_points();
  // 6
  if (state == 0) create_controller();
  // 7
  const WORLD* world = get_world();
  for (SETTLEMENT* settlement : settlements) {
    const bool managed =
        (world != nullptr && world->player_manages_all_settlements()) || settlement->own_automation_setting;
    settlement->set_automation_level(managed ? 5 : settlement->default_automation_level(),
                                     controlled_by_player != 0);
  }
  // 8
  update_capabilities(false);
  update_neighbours();
}

void FACTION::create_controller() {
  if (controlled_by_player != 0) {
    controller = HF_NEW(AI_FACTION, this, AI_FACTION_ASSISTANT);
  } else if (subfactions != 0) {
    AI_SENATE_FACTION* senate = HF_NEW(AI_SENATE_FACTION, this);
    controller = senate;
    if (WORLD* world = get_world()) world->senate = senate;
  } else {
    controller = HF_NEW(AI_FACTION, this, AI_FACTION_COMPUTER);
  }
  controller->start();
  controller->set_personalities(economic_ai, military_ai);
}

int32_t FACTION::append_rankings(int32_t count) {
  if (count > 0) ranking_history.resize(ranking_history.size() + static_cast<size_t>(count));
  return -1;
}

int32_t FACTION::append_battle_records(int32_t count) {
  if (count > 0) battle_records.resize(battle_records.size() + static_cast<size_t>(count));
  return -1;
}

void FACTION::upgrade_general_units() {
  if (!UNIT_DB::faction_has_general_upgrade(index)) return;
  for (CHARACTER* character : characters) {
    if (character->get_type() == CHARACTER_TYPE_NAMED) character->upgrade_bodyguard();
  }
}
