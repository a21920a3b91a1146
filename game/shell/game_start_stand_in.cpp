#include "game/shell/game_start_stand_in.h"

CHECK_LOG_SETTINGS program_check_log_settings;
uint8_t game_options_default_desync = 0;

namespace {

int32_t games_ended = 0;

}  // namespace

void GAME_SETUP::set_up_by_name(const char*, const char* map_name, bool battle_flag, bool, int32_t) {
  valid = false;
  battle = battle_flag;
  name = map_name != nullptr ? map_name : "";
}

void NETWORK_GAME_SETTINGS::set(int32_t battle_season, int32_t battle_time, int32_t battle_weather,
                                const char* map) {
  season = battle_season;
  time_of_day = battle_time;
  weather = battle_weather;
  map_name = map != nullptr ? map : "";
}

void game_setup_network_battle(GAME_SETUP& setup, const NETWORK_GAME_SETTINGS& settings) {
  setup.valid = false;
  setup.battle = true;
  setup.name = settings.map_name;
}

void GAME_SETUP_SLOT::reset(const FACTION_SET& used_set, const FACTION_SET& human_set) {
  alliance = 0;
  army = 0;
  used = faction != 21 && used_set.contains(faction);
  human = faction != 21 && human_set.contains(faction);
}

void GAME_SETUP_SLOT::reset_all(GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], const FACTION_SET& used_set,
                                const FACTION_SET& human_set) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    slots[i].faction = used_set.contains(i) ? i : 21;
    slots[i].reset(used_set, human_set);
  }
}

int32_t GAME_SETUP_SLOT::slot_of_faction(const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT], int32_t faction) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].faction == faction) return i;
  }
  return 0;
}

bool start_new_game(const GAME_SETUP&, const GAME_SETUP_SLOT[GAME_SETUP_SLOT_COUNT], int32_t,
                    const CHECK_LOG_SETTINGS&, int32_t, const char*) {
  return false;
}

void end_current_game() { ++games_ended; }

bool start_replay(const char*, const CHECK_LOG_SETTINGS&) { return false; }

int32_t end_current_game_count() { return games_ended; }

HANDLER* get_strategy_handler() { return nullptr; }
HANDLER* get_battle_handler() { return nullptr; }
HANDLER* get_loading_screen_handler() { return nullptr; }
HANDLER* loading_screen_target(HANDLER*) { return nullptr; }
GAME_SESSION* campaign_block_replay_session() { return nullptr; }
int32_t front_end_game_mode() { return 0; }
