#include "game/shell/game_start.h"

#include "game/shell/campaign_save.h"

#include <cstring>
#include <strings.h>

#include "game/battle/core/battle.h"
#include "game/battle/core/battle_setup_stand_in.h"
#include "game/campaign/world/campaign_header.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/script/commands/player_table.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/menu_game_setup.h"
#include "game/util/mod_folder.h"
#include "game/shell/movie_handler.h"
#include "game/shell/replay.h"
#include "game/shell/setup_stream.h"
#include "game/shell/shell_options.h"
#include "game/shell/static_blocks.h"
#include "game/util/text/stream_utils.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/input_file.h"

uint8_t game_running = 0;
OUTPUT_FILE replay_file;
OUTPUT_FILE check_file;
const char* recording_path = nullptr;
uint8_t recording_is_battle = 0;
int32_t games_started = 0;

namespace {

int32_t games_ended = 0;
// The name recording_path points at while a recording is kept.
char recording_name[512];
// The save being continued, read by the campaign handler when it opens.
INPUT_FILE* saved_game_file = nullptr;

// A program-wide game-set-up byte, set by every set_current.
uint8_t game_set_up = 0;

INPUT_FILE& saved_game_input() {
  if (saved_game_file == nullptr) {
    static INPUT_FILE file;
    saved_game_file = &file;
  }
  return *saved_game_file;
}

void set_recording_path(const char* path) {
  if (path == nullptr) {
    recording_path = nullptr;
    return;
  }
  std::strncpy(recording_name, path, sizeof recording_name - 1);
  recording_name[sizeof recording_name - 1] = '\0';
  recording_path = recording_name;
}

// Network battles: every used slot of a faction must carry one alliance, and
// more than one faction must take part. Any slot's faction must be a faction.
bool slots_pass_check(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].used != 0 && (slots[i].faction < 0 || slots[i].faction >= GAME_SETUP_SLOT_COUNT))
      return false;
  }
  if (setup.is_network_battle == 0) return true;
  int32_t alliance_of[GAME_SETUP_SLOT_COUNT];
  for (int32_t& value : alliance_of) value = GAME_SETUP_NO_SLOT;
  int32_t factions_seen = 0;
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    if (slots[i].used == 0) continue;
    int32_t& known = alliance_of[slots[i].faction];
    if (known == GAME_SETUP_NO_SLOT) {
      known = slots[i].alliance;
      ++factions_seen;
    } else if (known != slots[i].alliance) {
      return false;
    }
  }
  return factions_seen > 1;
}

UNISTRING wide_path(const char* path) { return UNISTRING(path); }

HANDLER* front_end_target() { return get_front_end_handler(); }

// A campaign whose ending script has finished goes to the front end
// through the loading screen.
struct CAMPAIGN_END_HOOK {
  CAMPAIGN_END_HOOK() {
    set_campaign_end_service([] { goto_loading_screen(get_front_end_handler(), nullptr, 21); });
  }
} campaign_end_hook;

}  // namespace

static_assert(sizeof(WORLD_SETUP::slots) / sizeof(WORLD_SETUP_SLOT) == GAME_SETUP_SLOT_COUNT);
WORLD_SETUP world_setup_of(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT]) {
  WORLD_SETUP world_setup;
  world_setup.playable_factions = setup.playable_factions;
  world_setup.map_name = setup.name;
  world_setup.description_path = setup.descr_path;
  world_setup.win_conditions_path = setup.win_conditions_path;
  world_setup.battle_folder = setup.map_name();
  world_setup.fog_of_war = setup.options.fog_of_war;
  world_setup.is_battle = setup.is_battle;
  world_setup.is_network_battle = setup.is_network_battle;
  world_setup.seed = setup.seed;
  world_setup.unit_scale = setup.options.unit_scale;
  world_setup.switches.disable_events = setup.options.disable_events;
  // The campaign options are in force before the world is built.
  if (const CAMPAIGN_OPTIONS* flags = front_end_flag_bytes()) {
    world_setup.switches.ai_can_win_campaign = flags->ai_can_win_campaign;
  }
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
    world_setup.slots[i] = {slots[i].used,      slots[i].human,
                            slots[i].faction,   static_cast<int32_t>(slots[i].slot_value_a),
                            static_cast<int32_t>(slots[i].slot_value_b), slots[i].alliance,
                            slots[i].battle};
  }
  world_setup.battle_world = setup.battle_world;
  return world_setup;
}

UNISTRING loading_text(uint32_t season, int32_t year) {
  if (strcasecmp(get_mod_folder(), "ostmere") == 0) return UNISTRING();
  UNISTRING text;
  if (season < 4) text = shared_text(183 + static_cast<int32_t>(season));
  text.append_text(", ");
  text.append(signed_year_text(year));
  return text;
}

void prepare_game_blocks() {
  create_campaign_block();
  create_battle_block();
}

void release_game_blocks() {
  if (battle_objects_exist != 0) destroy_battle_block();
  destroy_campaign_block();
}

void MENU_GAME_SETUP::set_current(const GAME_SETUP& game, const GAME_OPTIONS& game_options,
                                  const GAME_SETUP_SLOT game_slots[GAME_SETUP_SLOT_COUNT],
                                  const CHECK_LOG_SETTINGS& settings,
                                  const CAMPAIGN_OPTIONS& game_campaign_options) {
  active = 1;
  setup.copy(game);
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) slots[i] = game_slots[i];
  campaign_options = game_campaign_options;
  check_mask = DEFAULT_CHECK_MASK;
  check_record.clear();
  log_settings = settings;
  options = game_options;
  log_flags = 0;
  log_flag_byte = 0;
  history_oldest = history_newest = history_count = 0;
  game_set_up = 1;
  battle_note_new_game();
  checking_enabled = 1;
  ++games_started;
  get_interface_random().seed(clock_elapsed_milliseconds());
  check_mask = 5;
}

void MENU_GAME_SETUP::set_current(const GAME_SETUP& game,
                                  const GAME_SETUP_SLOT game_slots[GAME_SETUP_SLOT_COUNT],
                                  const CHECK_LOG_SETTINGS& settings,
                                  const CAMPAIGN_OPTIONS& game_campaign_options) {
  set_current(game, game.options, game_slots, settings, game_campaign_options);
}

void MENU_GAME_SETUP::end_current() {
  checking_enabled = 0;
  if (check_log.is_open()) check_log.close();
}

const CAMPAIGN_OPTIONS* front_end_flag_bytes() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  return menu != nullptr ? &menu->campaign_options : nullptr;
}

bool start_new_game(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT],
                    int32_t local_slot, const CHECK_LOG_SETTINGS& settings, int32_t second_flag,
                    const char* path) {
  return start_game_from_setup(setup, slots, local_slot, settings, second_flag, path);
}

bool start_game_from_setup(const GAME_SETUP& setup, const GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT],
                           int32_t local_slot, const CHECK_LOG_SETTINGS& settings, int32_t second_flag,
                           const char* path) {
  if (game_running != 0) end_current_game();
  if (!slots_pass_check(setup, slots)) return false;
  prepare_game_blocks();
  game_running = 0;
  folder_create(UNISTRING("temp"));
  if (replay_file.is_open()) replay_file.close();
  if (check_file.is_open()) check_file.close();
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  if (setup.valid == 0 || menu == nullptr) {
    release_game_blocks();
    return false;
  }
  const char* chosen = path;
  if (chosen == nullptr && setup.is_battle_game()) chosen = DEFAULT_REPLAY_PATH;
  if (setup.no_recording != 0) chosen = nullptr;
  CAMPAIGN_HEADER header;
  const CAMPAIGN_OPTIONS campaign_options =
      read_campaign_header(setup.descr_path, header) ? header.features : CAMPAIGN_OPTIONS();
  menu->set_current(setup, slots, settings, campaign_options);
  PLAYER_TABLE* players = get_player_table();
  WORLD* world = get_world();
  players->setup(slots, local_slot);
  if (second_flag != 0) players->set_second_flag();
  if (!world->build(world_setup_of(setup, slots))) {
    menu->end_current();
    release_game_blocks();
    return false;
  }
  world->assign_player_control();
  world->apply_initial_diplomacy();
  set_recording_path(chosen);
  recording_is_battle = setup.is_battle_game() ? 1 : 0;
  if (chosen != nullptr && replay_file.open(wide_path(chosen).chars(), false)) {
    UNISTRING check_name(chosen);
    check_name.append_text(".chk");
    file_delete(check_name);
    // The check file beside the replay is written from the first tick on;
    // without it a replay could never say in detail what differs.
    check_file.open(check_name.chars(), false);
    RECORDED_SETUP recorded;
    recorded.set_from_game(setup, setup.options, slots, static_cast<uint32_t>(local_slot), campaign_options, 1,
                           static_cast<uint32_t>(world->calendar.current_date.season), world->calendar.current_date.year);
    // On the disk at once: a game killed before its first record still
    // leaves a replay whose set-up can be read.
    recorded.write(replay_file);
    replay_file.flush();
  }
  NETWORK_MANAGER* network = get_network_manager();
  if (network != nullptr && network->is_network_game()) {
    set_game_session(get_network_session());
  } else {
    set_game_session(get_local_session());
  }
  const UNISTRING text = loading_text(static_cast<uint32_t>(world->calendar.current_date.season), world->calendar.current_date.year);
  const int32_t value = players->get_local_faction();
  if (setup.is_battle_game()) {
    world->prepare_battle();
    GAME_BATTLE_HANDLER* battle_handler = &get_battle_block()->battle_handler;
    battle_handler->replay_mode = 0;
    battle_handler->replay_restart_target.clear();
    goto_loading_screen(battle_handler, setup.is_network_battle != 0 ? nullptr : &text, value);
  } else {
    world->prepare_campaign();
    HANDLER* campaign = get_strategy_handler();
    const bool skip = front_end_flags.skip_introduction != 0;
    if (!skip && setup.name.equals(UNISTRING(PROLOGUE_CAMPAIGN))) {
      MOVIE_HANDLER* movie = get_movie_handler();
      movie->add_movie(UNISTRING(PROLOGUE_MOVIE), 1);
      movie->set_next(campaign, &text, value, 1);
      set_pending_handler(movie);
    } else {
      // The default campaign plays the local faction's intro movie first;
      // no faction has one until the faction database reads them.
      goto_loading_screen(campaign, &text, value);
    }
  }
  game_running = 1;
  return true;
}

bool start_replay(const char* path, const CHECK_LOG_SETTINGS& settings) {
  if (game_running != 0) end_current_game();
  prepare_game_blocks();
  game_running = 0;
  recording_is_battle = 0;
  recording_path = nullptr;
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  if (path == nullptr || menu == nullptr) {
    release_game_blocks();
    return false;
  }
  REPLAY_GAME_SESSION* session = get_replay_game_session();
  if (!session->open_replay(UNISTRING(path), 1.0f)) {
    release_game_blocks();
    return false;
  }
  RECORDED_SETUP& recorded = session->setup;
  if (recorded.setup.valid == 0) {
    session->close_replay();
    release_game_blocks();
    return false;
  }
  int32_t local = static_cast<int32_t>(recorded.local_slot);
  if (recorded.local_slot >= static_cast<uint32_t>(GAME_SETUP_SLOT_COUNT)) {
    for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) {
      if (recorded.slots[i].used != 0) {
        local = i;
        break;
      }
    }
  }
  menu->set_current(recorded.setup, recorded.options, recorded.slots, settings, recorded.campaign_options);
  get_player_table()->setup(recorded.slots, local);
  WORLD* world = get_world();
  if (!world->build(world_setup_of(recorded.setup, recorded.slots))) {
    menu->end_current();
    session->close_replay();
    release_game_blocks();
    return false;
  }
  world->assign_player_control();
  world->apply_initial_diplomacy();
  set_game_session(session);
  if (recorded.setup.is_battle_game()) {
    world->prepare_battle();
    GAME_BATTLE_HANDLER* battle_handler = &get_battle_block()->battle_handler;
    battle_handler->replay_mode = 1;
    battle_handler->replay_restart_target = path;
    if (!is_handler_running(battle_handler)) goto_loading_screen(battle_handler, nullptr, FACTION_NONE);
  } else {
    world->prepare_campaign();
    HANDLER* campaign = get_strategy_handler();
    if (!is_handler_running(campaign)) goto_loading_screen(campaign, nullptr, FACTION_NONE);
  }
  game_running = 1;
  return true;
}

bool load_saved_game(const char* path, const CHECK_LOG_SETTINGS& settings) {
  if (game_running != 0) end_current_game();
  prepare_game_blocks();
  game_running = 0;
  recording_is_battle = 0;
  recording_path = nullptr;
  INPUT_FILE& file = saved_game_input();
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  recover_save_file(path);
  if (path == nullptr || menu == nullptr || !file.open(UNISTRING(path), false)) {
    release_game_blocks();
    return false;
  }
  RECORDED_SETUP recorded;
  if (!recorded.read(file) || recorded.setup.valid == 0 || recorded.is_replay != 0) {
    file.close();
    release_game_blocks();
    return false;
  }
  menu->set_current(recorded.setup, recorded.options, recorded.slots, settings, recorded.campaign_options);
  get_player_table()->setup(recorded.slots, static_cast<int32_t>(recorded.local_slot));
  set_game_session(get_local_session());
  GAME_STRAT_HANDLER* campaign = &get_campaign_block()->strat_handler;
  campaign->pending_save = &file;
  const UNISTRING text = loading_text(recorded.season, recorded.year);
  const int32_t local = static_cast<int32_t>(recorded.local_slot);
  const int32_t faction =
      local >= 0 && local < GAME_SETUP_SLOT_COUNT ? recorded.slots[local].faction : FACTION_NONE;
  goto_loading_screen(campaign, &text, faction);
  game_running = 1;
  return true;
}

void end_current_game() {
  ++games_ended;
  if (game_running == 0) return;
  if (replay_file.is_open()) finish_recording_file(replay_file);
  if (check_file.is_open()) check_file.close();
  REPLAY_GAME_SESSION* session = get_replay_game_session();
  if (session != nullptr && session->is_open != 0) session->close_replay();
  if (WORLD* world = get_world()) world->release_game();
  game_running = 0;
  if (CAMPAIGN_BLOCK* block = get_campaign_block()) {
    // A save handed to the campaign handler and never read is let go.
    if (block->strat_handler.pending_save != nullptr) block->strat_handler.pending_save->close();
    block->strat_handler.pending_save = nullptr;
  }
  if (MENU_GAME_SETUP* menu = get_menu_game_setup()) menu->end_current();
  if (get_game_session() != nullptr && get_campaign_block() != nullptr) set_game_session(nullptr);
  release_game_blocks();
}

int32_t end_current_game_count() { return games_ended; }

void finish_recordings() {
  if (game_running == 0) return;
  if (replay_file.is_open()) finish_recording_file(replay_file);
  if (check_file.is_open()) check_file.close();
}

bool finish_recording_file(OUTPUT_FILE& file) {
  if (!file.is_open()) return false;
  const int64_t end = file.tell();
  if (end < 1 || !file.seek(0) || !file.put_byte(RECORDED_SETUP_FORMAT) || !file.seek(end)) return false;
  return file.close();
}

void forget_recording() {
  recording_path = nullptr;
  recording_is_battle = 0;
}

bool can_restart_game() {
  if (front_end_flags.mode_byte != 0) return false;
  REPLAY_GAME_SESSION* session = get_replay_game_session();
  if (session != nullptr && session->is_open != 0) return false;
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  return menu != nullptr && menu->checking_enabled != 0 && menu->setup.is_battle_game();
}

bool restart_current_game() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  PLAYER_TABLE* players = get_player_table();
  if (front_end_flags.mode_byte != 0 || menu == nullptr || players == nullptr ||
      menu->checking_enabled == 0 || !menu->setup.is_battle_game()) {
    return false;
  }
  GAME_START_HANDLER* handler = get_game_start_handler();
  handler->setup.copy(menu->setup);
  for (int32_t i = 0; i < GAME_SETUP_SLOT_COUNT; ++i) handler->slots[i] = menu->slots[i];
  handler->local_slot = players->get_local_slot();
  handler->log_settings = menu->log_settings;
  set_pending_handler(handler);
  return false;
}

void GAME_START_HANDLER::update() {
  end_current_game();
  if (!start_game_from_setup(setup, slots, local_slot, log_settings, 0, nullptr)) {
    goto_loading_screen(front_end_target(), nullptr, FACTION_NONE);
  }
}

GAME_START_HANDLER* get_game_start_handler() {
  static GAME_START_HANDLER handler;
  return &handler;
}

uint32_t log_flags_of_current() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  return menu != nullptr ? menu->log_flags : 0;
}

bool recording_file_is_open() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  return menu != nullptr && menu->check_log.is_open();
}

OUTPUT_FILE* recording_file() {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  return menu != nullptr ? &menu->check_log : nullptr;
}
