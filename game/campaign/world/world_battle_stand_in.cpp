// The battle world, in its least form until the battle world is built: it
// is built from the set-up's slots and dates.
#include "game/campaign/world/event_manager.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"

bool WORLD::build_battle(const WORLD_SETUP& setup) {
  clear();
  apply_setup_slots(setup.slots);
  world_kind = 3;
  event_manager().read_disasters();
  for (const WORLD_SETUP_SLOT& slot : setup.slots) {
    if (slot.used != 0) add_faction(slot.faction);
  }
  if (slave_faction == WORLD_NO_FACTION) add_faction(faction_db().get_slave_index());
  calendar.set_start_date(setup.start_year, setup.start_season);
  calendar.current_date.set(setup.start_year, setup.start_season);
  calendar.set_end_date(setup.end_year, setup.end_season);
  for (int32_t i = 0; i < human_player_count; ++i) {
    if (FACTION* faction = faction_by_index[human_players[i].faction]) faction->set_controller(1);
  }
  put_players_first();
  world_kind = 0;
  if (faction_count == 0) return false;
  current_turn_index = 0;
  current_faction = turn_order[0];
  built = 1;
  return true;
}
