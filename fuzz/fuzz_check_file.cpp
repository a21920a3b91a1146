// Fuzz target: the readers of the determinism records a replay leaves
// behind, and of the version block at the head of a save.
//
// The first byte chooses the reader, the rest is its file:
//   0  a check file: GAME_CHECKSUMS records (read_check_file_record) until
//      it answers false; consecutive records are compared and described
//   1  a replay's tick records: u32 tick number, GAME_TICK, u32 checksum,
//      until the data ends or a tick is refused
//   2  a version block (VERSION_REGISTRY::read), then a lookup of every key
//   3  a sync packet: GAME_CHECKSUMS::read_packet from at most 512 bytes
// The stream is an in-memory INPUT_STREAM, so a read past the input is a
// finding, as is a tick or table that breaks the readers' promises (at most
// 21 queues of at most 2047 bytes; nothing kept from a refused block).
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_memory_stream.h"
#include "game/multiplayer/lobby_packet_stream.h"
#include "game/util/text/byte_form.h"
#include "game/shell/check_record.h"
#include "game/shell/game_tick.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/unistring.h"

namespace {

void read_check_records(MEMORY_STREAM& stream) {
  GAME_CHECKSUMS previous, record;
  uint32_t records = 0;
  while (read_check_file_record(stream, record)) {
    if (records++) {
      UNISTRING text;
      record.describe_differences(previous, text);
      if (text.length() == 0) std::abort();  // always opens with "Checksum %d vs %d\n"
    }
    previous = record;
  }
  if (stream.bytes_left() >= GAME_CHECKSUMS_FILE_SIZE) std::abort();  // stopped with a whole record left
}

void read_ticks(MEMORY_STREAM& stream) {
  static GAME_TICK tick;
  uint32_t value = 0;
  while (stream.bytes_left() > 0) {
    if (!read_u32(stream, value)) break;
    bool ok = tick.read(stream);
    if (tick.queue_count > GAME_TICK_QUEUES) std::abort();
    for (uint32_t i = 0; i < tick.queue_count; ++i) {
      if (tick.queues[i].get_length() > COMMAND_QUEUE_MAX_LENGTH) std::abort();
      tick.queues[i].checksum();
    }
    if (!ok) {
      if (tick.queue_count != 0 || tick.milliseconds != 0) std::abort();
      break;
    }
    if (!read_u32(stream, value)) break;
  }
}

void read_version_block(MEMORY_STREAM& stream, const uint8_t* data, size_t size) {
  VERSION_REGISTRY registry;
  bool ok = registry.read(stream);
  if (!ok && registry.saved_key_count() != 0) std::abort();
  if (ok && size >= 8) {
    uint32_t count = static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                     static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24;
    if (registry.saved_key_count() > count) std::abort();
  }
  registry.saved_version("WORLD");
  registry.saved_version("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 0x100000) return 0;
  MEMORY_STREAM stream(data + 1, size - 1);
  switch (data[0] & 3) {
    case 0:
      read_check_records(stream);
      break;
    case 1:
      read_ticks(stream);
      break;
    case 2:
      read_version_block(stream, data + 1, size - 1);
      break;
    default: {
      LOBBY_PACKET_STREAM packet;
      packet.assign(data + 1,
                    size - 1 < LOBBY_PACKET_SIZE ? static_cast<uint32_t>(size - 1) : LOBBY_PACKET_SIZE);
      GAME_CHECKSUMS record;
      record.read_packet(packet);
      if (packet.get_read_position() > packet.get_write_position()) std::abort();
      break;
    }
  }
  return 0;
}
