// Replays: a game recorded tick by tick, and played back as the third kind of
// game session.
//
// While a recording is open, GAME_HANDLER::update writes every tick it
// applies into the replay file, with the overall checksum of the game state
// before the tick, and the whole check record into the check file beside it
// (the replay's name followed by ".chk"). Playback reads the ticks back,
// releases each when enough scaled frame time has passed, and compares the
// recorded checksum with the replayed game's before the tick; the first
// difference is reported once ("logs/replay_desync.txt" and the multiplayer
// session's desync report), in detail when the check file is there.
//
// Replay file, little-endian: the recorded set-up (its first byte tells a
// finished recording), then one record per applied tick to the end:
//   u32 tick number (the checker's, before the tick), the tick's byte form,
//   u32 overall checksum before the tick.
// Check file: one 264-byte GAME_CHECKSUMS file form per tick record.
//
// Both files are outside input. A record whose tick claims more than 21
// queues or a queue longer than its buffer, a tick of other than 0 or 100
// ms, tick numbers that do not rise from record to record, or a last tick
// number of REPLAY_MAX_TICK_NUMBER or more make the replay fail to load, with
// a line in the log; a file that ends inside a record ends the replay before
// that record. Nothing is ever read past the data. With ticks of at most
// 100 ms and fewer than 2^22 records, total_time cannot wrap.
//
// REPLAY_TICK_RECORD fields, in order:
//   checksums    the check record of the check file (unchanged without one)
//   tick_number  the checker's tick number before the tick
//   checksum     overall sum of the check record before the tick
//   tick         the tick as the session handed it out
//   valid        the record was read whole
//
// REPLAY_GAME_SESSION fields, in order:
//   current            the next recorded tick, read ahead
//   read_next          read a new current at the next next_tick
//   speed              playback speed: 1.0 after activate, 0.0 pauses; the
//                      replay controls write it directly
//   accumulated        ms of playback time (frame steps times speed)
//   released           ms: the lengths of all ticks handed out
//   last_release_time  app_time_ms when the last tick was handed out
//   is_open            the replay file is open
//   total_time         ms: the lengths of all ticks in the file
//   last_tick_number   the tick number of the last record
//   tick_count         records in the file
//   command_ticks      last_tick_number + 1 words, one per tick number: the
//                      all-factions mask when a tick of that number carries
//                      commands, else 0 (the replay timeline marks them);
//                      null while no replay is open
//   out                what next_tick returns
//   desync_reported    the one desync report of this playback was made
//   setup              the recorded set-up read from the header
//   replay_file, check_file  the two files read
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/shell/check_record.h"
#include "game/shell/game_session.h"
#include "game/shell/setup_stream.h"
#include "zi_dudi/core/input_file.h"

class OUTPUT_FILE;
class UNISTRING;

// Tick numbers of a replay stay below this (about 116 hours of game time),
// which bounds command_ticks at 16 MB whatever a file claims.
constexpr uint32_t REPLAY_MAX_TICK_NUMBER = 1u << 22;

struct REPLAY_TICK_RECORD {
  GAME_CHECKSUMS checksums;
  uint32_t tick_number = 0;
  uint32_t checksum = 0;
  GAME_TICK tick;
  uint8_t valid = 0;
};

// What read_replay_tick found.
enum REPLAY_READ_RESULT : int32_t {
  REPLAY_READ_OK = 0,
  REPLAY_READ_END = 1,      // no bytes left, or the file ends inside the record
  REPLAY_READ_DAMAGED = 2,  // a tick with more than 21 queues or an overlong queue
};

// Reads one record from the replay file and, when check is given and open,
// its check record (a check file that ends is closed, so later records keep
// no stale detail). Sets valid on REPLAY_READ_OK only.
REPLAY_READ_RESULT read_replay_tick(REPLAY_TICK_RECORD& record, INPUT_FILE& replay, INPUT_FILE* check);

class REPLAY_GAME_SESSION : public GAME_SESSION {
 public:
  REPLAY_GAME_SESSION() = default;
  ~REPLAY_GAME_SESSION() override;

  // Opens a replay for playback at speed. False (both files closed) when the
  // file does not open, its set-up does not read or its records are damaged.
  // A replay already open is closed instead, and the call answers false.
  bool open_replay(const UNISTRING& file_name, float playback_speed);
  // Closes both files and frees command_ticks.
  void close_replay();
  // The totals for the replay timeline and camera; answers command_ticks.
  const uint32_t* get_totals(uint32_t& total, uint32_t& last_number, uint32_t& count) const;
  uint32_t get_total_time() const { return total_time; }
  // The smaller of total_time and accumulated.
  uint32_t position() const { return total_time < accumulated ? total_time : accumulated; }
  // The playback position has reached the end.
  bool at_end() const { return total_time <= position(); }
  // The recorded game is a battle or a network battle.
  bool is_battle_replay() const;

  void advance_time(uint32_t milliseconds) override;
  GAME_TICK* next_tick() override;
  uint32_t elapsed_in_tick() override;
  void activate() override;
  float game_speed() override { return speed; }
  bool is_paused() override { return speed == 0.0f; }
  bool is_replay() override { return true; }

  REPLAY_TICK_RECORD current;
  uint8_t read_next = 1;
  float speed = 1.0f;
  uint32_t accumulated = 0;
  uint32_t released = 0;
  uint32_t last_release_time = 0;
  uint8_t is_open = 0;
  uint32_t total_time = 0;
  uint32_t last_tick_number = 0;
  uint32_t tick_count = 0;
  uint32_t* command_ticks = nullptr;
  GAME_TICK out;
  uint8_t desync_reported = 0;
  RECORDED_SETUP setup;
  INPUT_FILE replay_file;
  INPUT_FILE check_file;

 private:
  // Closes the replay file, then opens it again and reads the set-up: the
  // next read is the first record. False when it does not open or read.
  bool reopen_at_first_record(const UNISTRING& file_name);
  // The one desync report of a playback.
  void report_desync(const GAME_CHECKSUMS& now);
  void free_command_ticks();
};

// The recording step of GAME_HANDLER::update, before the tick's commands and
// the checker's before_tick: the tick with the current check record into the
// replay recording (and the check recording when open); both are flushed
// after every record.
void record_tick(const GAME_TICK& tick);
// The replay recording is open.
bool replay_recording_is_open();
