#include "game/shell/game_tick.h"

#include "game/util/text/byte_form.h"

void GAME_TICK::copy(const GAME_TICK& from) {
  if (&from == this) return;
  queue_count = from.queue_count < GAME_TICK_QUEUES ? from.queue_count : GAME_TICK_QUEUES;
  milliseconds = from.milliseconds;
  for (uint32_t i = 0; i < queue_count; ++i) queues[i].copy_from(from.queues[i]);
}

bool GAME_TICK::write(OUTPUT_FILE& file) const {
  if (!file.is_open()) return false;
  uint32_t count = queue_count < GAME_TICK_QUEUES ? queue_count : GAME_TICK_QUEUES;
  bool ok = write_u8(file, static_cast<uint8_t>(count)) && write_u32(file, milliseconds);
  for (uint32_t i = 0; ok && i < count; ++i) ok = queues[i].write_to_file(file);
  return ok;
}

bool GAME_TICK::read(INPUT_STREAM& stream) {
  uint8_t count = 0;
  uint32_t time = 0;
  bool ok = read_u8(stream, count) && read_u32(stream, time) && count <= GAME_TICK_QUEUES;
  for (uint32_t i = 0; ok && i < count; ++i) ok = queues[i].read_from_file(stream);
  if (!ok) {
    queue_count = 0;
    milliseconds = 0;
    return false;
  }
  queue_count = count;
  milliseconds = time;
  return true;
}
