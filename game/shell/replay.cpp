#include "game/shell/replay.h"

#include <cstdio>
#include <string>

#include "game/battle/core/battle.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/util/text/byte_form.h"
#include "game/shell/game_start.h"
#include "game/shell/main_loop.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/shell_options.h"
#include "game/util/faction_set.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

// The battle's delay phase: playback does not wait for the clock in it.
constexpr uint32_t BATTLE_PHASE_DELAY = 2;

UNISTRING check_file_name(const UNISTRING& replay_name) {
  UNISTRING name(replay_name);
  name.append_text(".chk");
  return name;
}

// 8-bit text of a 16-bit one: the low byte of each character.
std::string narrow_text(const UNISTRING& name) {
  std::string text;
  for (int i = 0; i < name.length(); ++i) text.push_back(static_cast<char>(name.char_at(i)));
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Recording.

bool replay_recording_is_open() { return replay_file.is_open(); }

void record_tick(const GAME_TICK& tick) {
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  GAME_CHECKSUMS none;
  const GAME_CHECKSUMS& checksums = menu != nullptr ? menu->check_record : none;
  write_u32(replay_file, checksums.tick.tick_number);
  tick.write(replay_file);
  write_u32(replay_file, checksums.sum());
  if (check_file.is_open()) checksums.write(check_file);
  // Each record reaches the file as it is made: a battle ended by a kill
  // leaves a replay that plays back to its last record.
  replay_file.flush();
  if (check_file.is_open()) check_file.flush();
}

// ---------------------------------------------------------------------------
// Reading.

REPLAY_READ_RESULT read_replay_tick(REPLAY_TICK_RECORD& record, INPUT_FILE& replay, INPUT_FILE* check) {
  record.valid = 0;
  if (!replay.is_open() || replay.bytes_left() == 0) return REPLAY_READ_END;
  uint32_t number = 0, checksum = 0;
  if (!read_u32(replay, number)) return REPLAY_READ_END;
  if (!record.tick.read(replay)) return replay.at_end() ? REPLAY_READ_END : REPLAY_READ_DAMAGED;
  if (!read_u32(replay, checksum)) return REPLAY_READ_END;
  record.tick_number = number;
  record.checksum = checksum;
  if (check != nullptr && check->is_open()) {
    // The file form lacks some words (buildings, battle map, network stamp):
    // they start as the running record's, so that only words the file
    // carries can differ from it.
    if (MENU_GAME_SETUP* menu = get_menu_game_setup()) record.checksums = menu->check_record;
    if (!read_check_file_record(*check, record.checksums)) check->close();
  }
  record.valid = 1;
  return REPLAY_READ_OK;
}

// ---------------------------------------------------------------------------
// Playback.

REPLAY_GAME_SESSION::~REPLAY_GAME_SESSION() { free_command_ticks(); }

void REPLAY_GAME_SESSION::free_command_ticks() {
  if (command_ticks != nullptr) HF_DELETE_ARRAY(command_ticks);
  command_ticks = nullptr;
}

bool REPLAY_GAME_SESSION::is_battle_replay() const {
  return setup.setup.is_battle != 0 || setup.setup.is_network_battle != 0;
}

bool REPLAY_GAME_SESSION::reopen_at_first_record(const UNISTRING& file_name) {
  replay_file.close();
  if (!replay_file.open(file_name, false)) return false;
  setup.read(replay_file);
  return setup.read_ok != 0;
}

bool REPLAY_GAME_SESSION::open_replay(const UNISTRING& file_name, float playback_speed) {
  activate();
  free_command_ticks();
  if (is_open) {
    replay_file.close();
    if (check_file.is_open()) check_file.close();
    is_open = 0;
    return false;
  }
  std::string name = narrow_text(file_name);
  if (!replay_file.open(file_name, false)) {
    speed = playback_speed;
    return false;
  }
  setup.read(replay_file);
  if (!setup.read_ok) {
    log_write("Replay %s: its game set-up cannot be read\n", name.c_str());
    replay_file.close();
    return false;
  }
  // First pass: the totals, and whether the records can be played at all.
  total_time = 0;
  tick_count = 0;
  last_tick_number = 0;
  const char* damage = nullptr;
  REPLAY_READ_RESULT result;
  while ((result = read_replay_tick(current, replay_file, nullptr)) == REPLAY_READ_OK) {
    if (tick_count != 0 && current.tick_number <= last_tick_number) {
      damage = "its tick numbers do not rise";
      break;
    }
    if (current.tick_number >= REPLAY_MAX_TICK_NUMBER) {
      damage = "a tick number is out of range";
      break;
    }
    if (current.tick.milliseconds != 0 && current.tick.milliseconds != GAME_TICK_MILLISECONDS) {
      damage = "a tick's length is neither 0 nor 100 ms";
      break;
    }
    total_time += current.tick.milliseconds;
    last_tick_number = current.tick_number;
    ++tick_count;
  }
  if (result == REPLAY_READ_DAMAGED) damage = "a tick holds too many or too long command queues";
  if (damage != nullptr) {
    log_write("Replay %s is damaged: %s\n", name.c_str(), damage);
    replay_file.close();
    total_time = tick_count = last_tick_number = 0;
    return false;
  }
  // Second pass: which ticks carry commands.
  if (!reopen_at_first_record(file_name)) {
    replay_file.close();
    return false;
  }
  command_ticks = HF_NEW_ARRAY(uint32_t, last_tick_number + 1);
  for (uint32_t i = 0; i <= last_tick_number; ++i) command_ticks[i] = 0;
  FACTION_SET all_factions;
  all_factions.set_all();
  for (uint32_t n = 0; n < tick_count && read_replay_tick(current, replay_file, nullptr) == REPLAY_READ_OK;
       ++n) {
    // The file was checked in the first pass; a file changed since then is
    // still kept inside the array.
    if (current.tick_number > last_tick_number) break;
    for (uint32_t q = 0; q < current.tick.queue_count; ++q) {
      if (current.tick.queues[q].get_length() != 0) command_ticks[current.tick_number] = all_factions.bits;
    }
  }
  // Playback starts at the first record.
  is_open = reopen_at_first_record(file_name) ? 1 : 0;
  current.valid = 0;
  if (check_file.is_open()) check_file.close();
  check_file.open(check_file_name(file_name), false);
  speed = playback_speed;
  if (!is_open) replay_file.close();
  return is_open != 0;
}

void REPLAY_GAME_SESSION::close_replay() {
  if (is_open) {
    replay_file.close();
    if (check_file.is_open()) check_file.close();
  }
  is_open = 0;
  free_command_ticks();
}

const uint32_t* REPLAY_GAME_SESSION::get_totals(uint32_t& total, uint32_t& last_number,
                                                uint32_t& count) const {
  total = total_time;
  last_number = last_tick_number;
  count = tick_count;
  return command_ticks;
}

void REPLAY_GAME_SESSION::advance_time(uint32_t milliseconds) {
  accumulated += scale_milliseconds(milliseconds, speed);
}

uint32_t REPLAY_GAME_SESSION::elapsed_in_tick() {
  int32_t elapsed = static_cast<int32_t>(accumulated - released);
  if (elapsed >= 100) return 99;
  return elapsed > 0 ? static_cast<uint32_t>(elapsed) : 0;
}

void REPLAY_GAME_SESSION::activate() {
  speed = 1.0f;
  accumulated = 0;
  released = 0;
  read_next = 1;
  desync_reported = 0;
}

GAME_TICK* REPLAY_GAME_SESSION::next_tick() {
  if (read_next && is_open) read_replay_tick(current, replay_file, &check_file);
  if (!current.valid) {
    out.queue_count = 0;
    out.milliseconds = 0;
    return nullptr;
  }
  out.copy(current.tick);
  uint32_t due = released + out.milliseconds;
  if (is_battle_replay()) {
    BATTLE* battle = get_battle();
    if (battle != nullptr && battle->phase == BATTLE_PHASE_DELAY && accumulated < due) accumulated = due;
  }
  if (due > accumulated) {
    read_next = 0;
    return nullptr;
  }
  MENU_GAME_SETUP* menu = get_menu_game_setup();
  if (replay_comparison && menu != nullptr && current.checksum != menu->check_record.sum() &&
      !desync_reported) {
    report_desync(menu->check_record);
  }
  read_next = 1;
  released = due;
  last_release_time = get_app_time_ms();
  return &out;
}

void REPLAY_GAME_SESSION::report_desync(const GAME_CHECKSUMS& now) {
  bool detailed = check_file.is_open();
  char head[64];
  std::snprintf(head, sizeof head, "REPLAY checker difference at tick %d!\n",
                static_cast<int>(current.tick_number));
  std::string text = head;
  if (detailed) {
    UNISTRING differences;
    current.checksums.describe_differences(now, differences);
    text += narrow_text(differences);
    text += "\n";
  }
  get_network_manager()->report_desync(text.c_str());
  folder_create(UNISTRING("logs"));
  OUTPUT_FILE file;
  if (file.open(u"logs/replay_desync.txt", false)) {
    file.write(text.data(), text.size());
    if (detailed) current.checksums.dump_differences(now, file);
    file.close();
  }
  desync_reported = 1;
}
