// GAME_TICK: one game tick as a game session hands it out: the command
// queues to play back and the game time the tick advances.
//
// Fields, in order:
//   queues        21 COMMAND_QUEUE buffers (one per player in network play,
//                 one in local play), about 43 KB: sessions own one tick each
//                 and overwrite it, they never copy it per frame
//   queue_count   filled queues, 0..21
//   milliseconds  game time of the tick: 100, or 0 for a tick that carries
//                 commands only
//
// Byte form (replays; little-endian, no gaps):
//   u8   queue_count
//   u32  milliseconds
//   queue_count times: u32 used length n, then the queue's first n bytes
// A tick with no commands is 5 bytes. The reader takes outside input: a
// count above 21, a queue longer than 2047 bytes or a tick cut short fails
// and leaves an empty tick (queue_count and milliseconds 0).
#pragma once

#include <cstdint>

#include "game/script/commands/command_queue.h"

class INPUT_STREAM;
class OUTPUT_FILE;

constexpr uint32_t GAME_TICK_QUEUES = 21;
// Game time of a full tick.
constexpr uint32_t GAME_TICK_MILLISECONDS = 100;

struct GAME_TICK {
  COMMAND_QUEUE queues[GAME_TICK_QUEUES];
  uint32_t queue_count = 0;
  uint32_t milliseconds = 0;

  // Copies queue_count, milliseconds and the first queue_count queues (at
  // most 21); copying a tick onto itself does nothing.
  void copy(const GAME_TICK& from);
  // The byte form; false when the file is not open or a write fell short.
  bool write(OUTPUT_FILE& file) const;
  // Empties each queue it fills, then reads the byte form. False on a
  // damaged or short tick (see above).
  bool read(INPUT_STREAM& stream);
};
