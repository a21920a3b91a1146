// Fuzz target: opening and playing a replay (REPLAY_GAME_SESSION), its
// check file beside it, as a player's "temp/battle.rpy" would be.
//
// Input: u16 word (little-endian), then n bytes of the replay file, n being
// the word's low 15 bits (fewer when the input ends), then the rest as the
// check file ("<replay>.chk"; none when empty). The word's top bit puts the
// battle in its delay phase, so a battle replay plays without waiting. Both go to files in a private
// temporary folder that is the working folder (the desync report writes "logs/replay_desync.txt").
//
// A replay that opens is played to its end with large frame steps, the
// game's check record differing from the recorded sums so that the desync
// report and its detail run. Findings besides sanitizer reports: a tick
// with more than 21 queues or a queue over 2047 bytes, more ticks or more
// time released than the first pass counted, a command-tick table missing
// or too short, or playback that does not reach its end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/battle/core/battle.h"
#include "game/shell/menu_game_setup.h"
#include "game/shell/replay.h"
#include "game/shell/static_blocks.h"
#include "zi_dudi/core/unistring.h"

namespace {

bool write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* out = std::fopen(name, "wb");
  if (out == nullptr) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, out) == size;
  return std::fclose(out) == 0 && ok;
}

bool enter_private_folder() {
  char pattern[] = "/tmp/valdrec_fuzz_replay_XXXXXX";
  const char* made = mkdtemp(pattern);
  return made != nullptr && chdir(made) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = enter_private_folder();
  static std::unique_ptr<REPLAY_GAME_SESSION> session = std::make_unique<REPLAY_GAME_SESSION>();
  static std::unique_ptr<BATTLE> battle = std::make_unique<BATTLE>();
  if (!ready || size < 2) return 0;
  size_t replay_size = data[0] | static_cast<size_t>(data[1]) << 8;
  bool delay_phase = (data[1] & 0x80) != 0;
  replay_size &= 0x7FFF;
  data += 2;
  size -= 2;
  if (replay_size > size) replay_size = size;
  std::remove("replay.rpy.chk");
  if (!write_file("replay.rpy", data, replay_size)) return 0;
  if (size > replay_size && !write_file("replay.rpy.chk", data + replay_size, size - replay_size)) return 0;

  create_front_end_block();
  get_menu_game_setup()->check_record.campaign_total = 0x5EED;
  battle->phase = delay_phase ? 2 : 5;
  set_battle(battle.get());

  if (session->open_replay(UNISTRING("replay.rpy"), 1.0f)) {
    uint32_t total = 0, last = 0, count = 0;
    const uint32_t* marks = session->get_totals(total, last, count);
    if (count != 0 && (marks == nullptr || last >= REPLAY_MAX_TICK_NUMBER)) std::abort();
    if (marks != nullptr) {
      volatile uint32_t touch = marks[last];  // the table reaches the last tick number
      (void)touch;
    }
    uint32_t released = 0, released_time = 0;
    for (int frame = 0; frame < 100000; ++frame) {
      session->advance_time(400);
      while (GAME_TICK* tick = session->next_tick()) {
        if (tick->queue_count > GAME_TICK_QUEUES) std::abort();
        for (uint32_t i = 0; i < tick->queue_count; ++i) {
          if (tick->queues[i].get_length() > COMMAND_QUEUE_MAX_LENGTH) std::abort();
        }
        ++released;
        released_time += tick->milliseconds;
        if (released > count || released_time > total) std::abort();
      }
      if (session->current.valid == 0) break;  // past the last record
    }
    if (!session->at_end() || released != count) std::abort();
  } else if (session->is_open != 0 || session->command_ticks != nullptr) {
    std::abort();
  }
  session->close_replay();
  set_battle(nullptr);
  destroy_front_end_block();
  return 0;
}
