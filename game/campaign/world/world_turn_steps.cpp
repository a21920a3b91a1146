// The world's turn steps: a new game's players and stances, the start of a
// cycle and of a faction's turn, the four faction standings, the factions at
// war with their superfaction and the trade-route regions.
#include <algorithm>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/religion.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"

namespace {

constexpr int32_t STANDING_CATEGORIES = 4;

// The value of a standings category (0 regions, 1 treasury, 2 military,
// 3 production) in a ranking record.
float standing_value(const FACTION_RANKING& record, int32_t category) {
  switch (category) {
    case 0:
      return record.regions;
    case 1:
      return record.treasury;
    case 2:
      return record.military;
    default:
      return record.production;
  }
}

}  // namespace

void WORLD::assign_player_control() {
  setup_in_progress = 1;
  for (int32_t i = 0; i < human_player_count; ++i) {
    const int32_t index = human_players[i].faction;
    if (faction_exists(index)) faction_by_index[index]->set_player_control(1);
  }
  current_faction = faction_count > 0 ? turn_order[current_turn_index] : nullptr;
  setup_in_progress = 0;
  ai_campaign_resources().turn_step();
}

void WORLD::apply_initial_diplomacy() {
  UI_ADVISOR::reset(1);
  setup_in_progress = 1;
  turn_number = 0;
  diplomacy.init_from_attitudes();
  setup_in_progress = 0;
}

void WORLD::start_faction_turn() {
  // 1
  current_faction = faction_count > 0 ? turn_order[current_turn_index] : nullptr;
  if (STRATEGY_MAP* map = get_strategy_map()) {
    map->phase = 3;
    map->turn_start_step();
  }
  ai_campaign_resources().turn_step();
  if (current_faction == nullptr) return;
  // 2
  if (current_faction->state == 0) current_faction->start_turn();
  // 3: what the current faction knew of every other object is forgotten.
  const int32_t viewer = current_faction->index;
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    for (CHARACTER* character : faction->characters) character->clear_info_level(viewer);
    for (SETTLEMENT* settlement : faction->settlements) settlement->clear_info_level(viewer);
    for (size_t f = 0; f < forts.size();) {
      FORT* fort = forts[f];
      if (fort->get_faction() != faction->index) {
        ++f;
        continue;
      }
      fort->clear_info_level(viewer);
      if (setup_in_progress != 0 && fort->garrison_army == nullptr && !fort->has_garrison_army() &&
          fort->count_free_characters(1) == 0 && fort->get_faction() == viewer) {
        ui_notify_fort_removed(fort);
        if (WORLD_MAP* world_map = get_world_map()) world_map->remove_fort_from_region(fort);
        forts.erase(forts.begin() + static_cast<std::ptrdiff_t>(f));
        delete fort;
        continue;
      }
      ++f;
    }
  }
  // 4
  post_campaign_message({CAMPAIGN_MESSAGE_TURN_START, current_faction->index});
}

void WORLD::start_new_cycle() {
  // 1, 2
  ++turn_number;
  check_time_limits();
  // 3
  current_faction = faction_count > 0 ? turn_order[current_turn_index] : nullptr;
  update_speed_up_flag();
  calendar.advance_date();
  if (RESOURCE_MANAGER* resources = get_resource_manager()) resources->advance_countdowns();
  // 4
  if (WORLD_MAP* map = get_world_map()) {
    for (MAP_REGION& region : map->used_regions()) region.keep_previous_religion();
  }
  // 5: every living faction's money starts the turn's booking row.
  for (int32_t i = 0; i < faction_count; ++i) {
    if (turn_order[i]->state != 0) continue;
    turn_order[i]->economics.start_turn_row();
    turn_order[i]->economics.recompute(true, true);
  }
  for (int32_t i = 0; i < faction_count; ++i) {
    turn_order[i]->start_cycle();
    turn_order[i]->update_neighbours();
  }
  // 6
  diplomacy.attitudes_cycle_step();
  if (skip_cycle_ai == 0) {
    if (STRATEGY_MAP* map = get_strategy_map()) map->cycle_step();
    ai_campaign().cycle_step();
  }
  event_manager().start_of_campaign_turn();
  if (senate != nullptr && !superfactions.empty()) {
    const FACTION* senate_faction = get_faction(superfactions.front().superfaction);
    if (senate_faction != nullptr && senate_faction->state == 0) senate->cycle_step();
  }
  // 7, 8
  update_standings();
  if (belief_count() != 0) religion_cycle_step();
}

void WORLD::update_standings() {
  float best[STANDING_CATEGORIES] = {};
  int32_t leaders[STANDING_CATEGORIES];
  std::fill(std::begin(leaders), std::end(leaders), WORLD_NO_FACTION);
  for (int32_t i = 0; i < faction_count; ++i) {
    const FACTION* faction = turn_order[i];
    if (faction->state != 0 || faction->index == slave_faction || faction->ranking_history.empty()) continue;
    const FACTION_RANKING& record = faction->ranking_history.back();
    for (int32_t category = 0; category < STANDING_CATEGORIES; ++category) {
      const float value = standing_value(record, category);
      if (value > best[category]) {
        best[category] = value;
        leaders[category] = faction->index;
      }
    }
  }
  for (int32_t category = 0; category < STANDING_CATEGORIES; ++category) {
    if (leaders[category] == ranking_leaders[category]) continue;
    EVENT_MESSAGES::standings_changed(category, leaders[category], ranking_leaders[category]);
    ranking_leaders[category] = leaders[category];
  }
}

int32_t WORLD::factions_at_war_with_superfaction(FACTION* out[WORLD_FACTION_SLOTS]) const {
  // The row is the faction's own index: players moved to the front of the
  // turn order make turn positions and faction indices differ.
  int32_t count = 0;
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    if (faction->superfaction == WORLD_NO_FACTION) continue;
    if (diplomacy.stance(faction->index, faction->superfaction) == DIPLOMACY_STANCE_WAR)
      out[count++] = faction;
  }
  return count;
}

void WORLD::flag_trade_route_regions() {
  ++flagged_region_refreshes;
  WORLD_MAP* map = get_world_map();
  if (map == nullptr || !map->has_grids()) return;
  for (int32_t y = 0; y < map->height; ++y) {
    for (int32_t x = 0; x < map->width; ++x) {
      if (map->tile(x, y).trade_route == 0) continue;
      const int32_t region = map->region_index_at(x, y);
      if (map->has_region(region)) map->set_has_trade_route_tile(region);
    }
  }
}
