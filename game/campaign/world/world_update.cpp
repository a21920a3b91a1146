// The campaign clock: the world's tick, the hand-over of turns, the end of a
// campaign turn and the automatic saves.
#include "game/battle/core/battle.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/display/sky_weather/campaign_effects_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/util/text/byte_form.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

WORLD_AUTOSAVE_COUNTERS world_autosave_counters;

namespace {

WORLD_SAVE_SERVICES save_services;

constexpr uint32_t TICK_MS = 100;
constexpr int32_t SAVE_STATUS_SAVED = 5;
constexpr int32_t SHARED_TEXT_AUTOSAVE = 283;
constexpr int32_t STRAT_TEXT_REFORM_TITLE = 763;
constexpr int32_t STRAT_TEXT_REFORM_BODY = 798;

uint32_t clock_second() { return static_cast<uint32_t>(static_cast<double>(clock_elapsed_milliseconds()) * 0.001); }

bool map_busy_or_moving(const STRATEGY_MAP* map) {
  return map != nullptr && (map->is_busy() || map->character_moving());
}

// The launch counter of this run: "session_log" of the saves folder read (4
// bytes when it can be opened), counted up and written back.
bool count_launch() {
  const UNISTRING path = save_services.saves_file_path("session_log");
  uint32_t launches = 0;
  INPUT_FILE input;
  if (input.open(path, false)) {
    if (!read_u32(input, launches)) launches = 0;
    input.close();
  }
  ++launches;
  OUTPUT_FILE output;
  if (!output.open(path.chars(), false)) return false;
  write_u32(output, launches);
  const bool written = !output.has_error();
  if (!output.close() || !written) return false;
  world_autosave_counters.launch_counter = launches;
  return true;
}

}  // namespace

void set_world_save_services(const WORLD_SAVE_SERVICES& services) { save_services = services; }

void WORLD::run_start_of_campaign() {
  for (int32_t i = 0; i < faction_count; ++i) {
    turn_order[i]->begin_campaign();
    turn_order[i]->update_neighbours();
  }
  ui_notify_allow_campaign_messages();
  ui_notify_refresh();
  ui_notify_select_faction(current_faction != nullptr ? current_faction->index : WORLD_NO_FACTION);
  start_faction_turn();
  campaign_started = 1;
}

void WORLD::check_time_limits() {
  if (autosave_options.win_checks_off == 0) {
    for (int32_t i = 0; i < faction_count; ++i) {
      if (turn_order[i]->win_condition != nullptr) turn_order[i]->win_condition->check_time_limit();
    }
  }
}

void WORLD::run_turn_start_refresh() {
  if (current_faction != nullptr) {
    post_campaign_message({CAMPAIGN_MESSAGE_TURN_START, current_faction->index});
    ui_notify_select_faction(current_faction->index);
  }
  check_time_limits();
  turn_start_pending = 0;
}

bool WORLD::update() {
  STRATEGY_MAP* map = get_strategy_map();
  const bool win_checks = autosave_options.win_checks_off == 0;
  // 1
  if (turn_time_stamped == 0) {
    turn_time_second = clock_second();
    turn_time_tick = tick_count;
    turn_time_stamped = 1;
  }
  // 2, 3
  if (campaign_started == 0) run_start_of_campaign();
  if (turn_start_pending != 0) run_turn_start_refresh();
  // 4
  ++tick_count;
  elapsed_ms += TICK_MS;
  elapsed_seconds = static_cast<float>(elapsed_ms) * 0.001f;
  // 5: the faction pass.
  bool all_finished = true;
  bool someone_remains = false;
  for (int32_t i = 0; i < faction_count;) {
    FACTION* faction = turn_order[i];
    if (!faction->update()) all_finished = false;
    if (win_checks && !map_busy_or_moving(map) && faction->win_condition != nullptr) {
      faction->win_condition->evaluate(*faction);
    }
    if (faction->state == 1) {
      if (map == nullptr || !map->is_busy()) {
        if (win_checks) ui_notify_faction_destroyed(faction->index);
        if (faction->characters.empty()) {
          raise_event({"FactionDestroyed", nullptr});
          faction->finish_destruction();
        }
      }
      someone_remains = true;
    } else if (faction->state == 0 && faction_eliminated(*faction)) {
      faction->on_defeated();
      all_finished = false;
    } else {
      someone_remains = true;
    }
    // A faction that left the turn order leaves its place to the next one.
    if (i < faction_count && turn_order[i] == faction) ++i;
  }
  // 6
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    if (faction->index == slave_faction || faction->state != 0) continue;
    if (faction_eliminated(*faction)) return true;
  }
  // 7
  if (end_turn_requested != 0) {
    if (map != nullptr && (map->character_moving() || map->pending_actions != 0 || map->has_pending_engagement())) {
      return false;
    }
    if (BATTLE::is_running()) return false;
    if (current_faction != nullptr && !current_faction->characters_idle()) return false;
  }
  // 8
  if (!(all_finished && someone_remains)) return false;
  if (end_turn_requested == 0) {
    if (current_faction != nullptr && current_faction->may_end_turn(campaign_turn_complete != 0)) {
      end_turn_requested = 1;
    }
    return false;
  }
  if (campaign_turn_complete != 0) {
    begin_next_campaign_turn();
    autosave(false);
  } else {
    end_faction_turn();
  }
  return false;
}

bool WORLD::faction_eliminated(FACTION& faction) {
  const STRATEGY_MAP* map = get_strategy_map();
  if (map != nullptr && (map->is_busy() || map->character_moving() || map->has_pending_engagement())) return false;
  if (faction.index == slave_faction) return false;
  if (faction.subfactions != 0) {
    bool keshan_player = false;
    for (int32_t i = 0; i < faction_count; ++i) {
      const FACTION* other = turn_order[i];
      if (faction_db().is_keshan_culture(other->index) && other->index != slave_faction &&
          other->controlled_by_player != 0) {
        keshan_player = true;
      }
    }
    if (keshan_player) {
      FACTION* at_war[WORLD_FACTION_SLOTS];
      if (count_superfaction_war_members(at_war) == 0) return false;
    }
    return faction.settlements.empty();
  }
  if (prologue_active == 0 && faction.settlements.empty() && faction.can_form_horde() &&
      faction.is_horde == 0) {
    if (faction.horde->taken_by_faction == WORLD_NO_FACTION) {
      // Nobody took its lands: it only wanders with what it has.
      faction.set_horde_mode(true);
      faction.horde->has_horde_units = 1;
      faction.horde->unit_cap = faction.horde->count_horde_units();
      if (faction.controlled_by_player == 0) post_campaign_message({CAMPAIGN_MESSAGE_HORDE, faction.index});
      raise_event({"HordeFormed", nullptr});
      ui_notify_refresh();
    } else {
      faction.become_horde();
    }
  }
  if (faction.settlements.empty() && faction.is_horde == 0) return true;
  if (faction.leader != nullptr) {
    if (faction.is_horde == 0) return false;
    if (!faction.armies.empty()) return false;
  }
  // Without a leader (or a horde without a field army): settlements with
  // queued work keep the faction; the least form's settlements queue nothing.
  return true;
}

void WORLD::request_end_turn() {
  autosave(true);
  end_turn_requested = 1;
  if (current_faction == nullptr || current_faction->characters_idle()) end_faction_turn();
}

void WORLD::end_faction_turn() {
  STRATEGY_MAP* map = get_strategy_map();
  // 1
  const int32_t previous_index = current_turn_index;
  end_turn_requested = 0;
  if (map != nullptr) {
    map->phase = 4;
    map->notify_turn_end();
  }
  // 2
  FACTION* previous = current_faction;
  if (previous != nullptr) {
    post_campaign_message({CAMPAIGN_MESSAGE_TURN_END, previous->index});
    previous->end_turn();
    if (previous->win_condition != nullptr) previous->win_condition->evaluate_income(*previous);
  }
  // 3
  bool wrapped = false;
  int32_t index = previous_index;
  for (int32_t step = 0; step < faction_count; ++step) {
    if (++index >= faction_count) {
      index = 0;
      wrapped = true;
    }
    if (turn_order[index]->state < 2) break;
  }
  current_turn_index = index;
  // 4
  update_speed_up_flag();
  // 5: the turn-time stamps.
  const FACTION* next = faction_count > 0 ? turn_order[current_turn_index] : nullptr;
  const bool previous_player = previous != nullptr && previous->controlled_by_player != 0;
  const bool next_player = next != nullptr && next->controlled_by_player != 0;
  if (previous_player && !next_player) {
    turn_time_second = turn_start_second;
    turn_time_tick = turn_start_tick;
  }
  if (next_player) {
    turn_time_second = turn_start_second = clock_second();
    turn_time_tick = turn_start_tick = tick_count;
  }
  // 6
  if (!wrapped) {
    start_faction_turn();
    return;
  }
  // 7: the end of the campaign turn.
  CAMPAIGN_EFFECT_LIST::clear();
  diplomacy.campaign_turn_update();
  if (calendar.summer_or_winter() == SEASON_SUMMER) {
    if (WORLD_MAP* world_map = get_world_map()) world_map->yearly_harvest();
  }
  FACTION* reformer = nullptr;
  for (int32_t i = 0; i < faction_count; ++i) {
    FACTION* faction = turn_order[i];
    if (faction->state != 0) continue;
    post_campaign_message({CAMPAIGN_MESSAGE_NEW_TURN, faction->index});
    if (faction->end_cycle() && reformer == nullptr) reformer = faction;
  }
  marian_reform_check(reformer);
  if (map != nullptr) map->clear_extents();
  campaign_turn_complete = 1;
  if (map != nullptr) map->phase = 5;
}

void WORLD::marian_reform_check(FACTION* reformer) {
  if (reformer == nullptr || marian_reforms_activated != 0 || marian_reforms_disabled != 0) return;
  post_campaign_message({CAMPAIGN_MESSAGE_EVENT, reformer->index, STRAT_TEXT_REFORM_TITLE,
                         STRAT_TEXT_REFORM_BODY, "marian_reform"});
  marian_reforms_activated = 1;
  for (int32_t i = 0; i < faction_count; ++i) turn_order[i]->upgrade_general_units();
}

void WORLD::begin_next_campaign_turn() {
  campaign_turn_complete = 0;
  end_turn_requested = 0;
  current_turn_index = 0;
  start_new_cycle();
  start_faction_turn();
}

void WORLD::update_speed_up_flag() {
  speed_up_active = current_faction != nullptr && current_faction->controlled_by_player == 0 &&
                            player_preferences.campaign_map_camera == 1
                        ? 1
                        : 0;
}

bool WORLD::autosave(bool end_of_turn) {
  // 1
  if (player_preferences.auto_save == 0 || prologue_active != 0) return true;
  if (save_services.saves_file_path == nullptr || save_services.save_game_to_file == nullptr) return false;
  const bool end_of_turn_form = end_of_turn && autosave_options.end_of_turn_saves != 0;
  // 2
  const UNISTRING text = shared_text(SHARED_TEXT_AUTOSAVE);
  UNISTRING name;
  if (autosave_options.numbered_saves != 0) {
    // 3
    WORLD_AUTOSAVE_COUNTERS& counters = world_autosave_counters;
    if (counters.launch_counter == 0 && !count_launch()) return false;
    if (!end_of_turn_form) ++counters.save_counter;
    if (autosave_options.keep_count != 0) counters.save_counter %= autosave_options.keep_count;
    name = UNISTRING::format(UNISTRING(end_of_turn_form ? "eot_%S_%03d_%03d.sav" : "%S_%03d_%03d.sav"), &text,
                             counters.launch_counter, counters.save_counter);
  } else {
    // 4
    name = UNISTRING::format(UNISTRING(end_of_turn_form ? "end_of_turn_%S.sav" : "%S.sav"), &text);
  }
  // 5
  const UNISTRING path = save_services.saves_file_path(sys_utf16_to_utf8(name.chars()).c_str());
  const bool quick = !end_of_turn && autosave_options.quick_saves != 0;
  return save_services.save_game_to_file(path, quick) == SAVE_STATUS_SAVED;
}
