// The world's turn steps in their least form: the steps of the factions,
// the calendar, the regions' religion records and the events that exist are
// run in their order; the resources, rankings records, campaign AI and
// senate are not built yet.
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"

void WORLD::start_new_cycle() {
  ++turn_number;
  check_time_limits();
  current_faction = faction_count > 0 ? turn_order[current_turn_index] : nullptr;
  update_speed_up_flag();
  calendar.advance_date();
  if (WORLD_MAP* map = get_world_map()) {
    for (MAP_REGION& region : map->used_regions()) region.keep_previous_religion();
  }
  for (int32_t i = 0; i < faction_count; ++i) {
    turn_order[i]->start_cycle();
    turn_order[i]->update_neighbours();
  }
  event_manager().start_of_campaign_turn();
  update_standings();
}

void WORLD::start_faction_turn() {
  current_faction = faction_count > 0 ? turn_order[current_turn_index] : nullptr;
  if (STRATEGY_MAP* map = get_strategy_map()) map->phase = 3;
  if (current_faction == nullptr) return;
  if (current_faction->state == 0) current_faction->start_turn();
  post_campaign_message({CAMPAIGN_MESSAGE_TURN_START, current_faction->index});
}

void WORLD::update_standings() {
  // No faction keeps ranking records yet: every category is led by none.
  for (int32_t& leader : ranking_leaders) leader = WORLD_NO_FACTION;
}

int32_t WORLD::factions_at_war_with_superfaction(FACTION* out[WORLD_FACTION_SLOTS]) const {
  int32_t count = 0;
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    if (faction->superfaction == WORLD_NO_FACTION) continue;
    if (diplomacy.stance(i, faction->superfaction) == DIPLOMACY_STANCE_WAR) out[count++] = faction;
  }
  return count;
}
