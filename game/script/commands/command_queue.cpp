#include "game/script/commands/command_queue.h"

#include <cstring>

#include "game/util/text/byte_form.h"
#include "game/util/sync_checksum.h"

namespace {

COMMAND_SET_PLAYBACK set_playback = nullptr;

constexpr uint8_t TAG_COMMAND_ID = 1;
constexpr uint8_t TAG_INT32 = 4;

}  // namespace

void command_queue_set_playback(COMMAND_SET_PLAYBACK playback) { set_playback = playback; }

COMMAND_QUEUE::COMMAND_QUEUE()
    : playing(0), overflow(0), read_position(0), length(0), issued(0), record_open(0), open_record_start(0) {
  std::memset(buffer, 0, sizeof buffer);
}

void COMMAND_QUEUE::reset() {
  length = 0;
  read_position = 0;
  playing = 0;
  overflow = 0;
  issued = 0;
  record_open = 0;
}

bool COMMAND_QUEUE::begin_command(uint8_t set_id) {
  issued = 1;
  return begin_record(set_id);
}

bool COMMAND_QUEUE::begin_record(uint8_t set_id) {
  if (overflow) return false;
  if (playing) {
    record_open = 0;
    return false;
  }
  if (record_open) length = open_record_start;
  record_open = 1;
  open_record_start = length;
  // The tag byte and the set id, then the two bytes end_command fills in.
  const uint8_t header[2][2] = {{0, set_id}, {0, 0}};
  for (const uint8_t* pair : header) {
    if (length + 2 > COMMAND_QUEUE_MAX_LENGTH) {
      reset();
      overflow = 1;
      return false;
    }
    buffer[length++] = pair[0];
    buffer[length++] = pair[1];
  }
  return true;
}

bool COMMAND_QUEUE::end_command() {
  if (!record_open) return false;
  record_open = 0;
  uint32_t record_length = length - open_record_start;
  buffer[open_record_start + 2] = static_cast<uint8_t>(record_length);
  buffer[open_record_start + 3] = static_cast<uint8_t>(record_length >> 8);
  return true;
}

void COMMAND_QUEUE::abandon_open_record() {
  if (!record_open) return;
  length = open_record_start;
  record_open = 0;
}

bool COMMAND_QUEUE::append_argument(uint8_t tag, const uint8_t* payload, uint32_t n) {
  if (length + 1 + n > COMMAND_QUEUE_MAX_LENGTH) {
    reset();
    overflow = 1;
    return false;
  }
  buffer[length++] = tag;
  std::memcpy(buffer + length, payload, n);
  length += n;
  return true;
}

bool COMMAND_QUEUE::write_command_id(uint8_t id) { return append_argument(TAG_COMMAND_ID, &id, 1); }

bool COMMAND_QUEUE::write_int32(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                      static_cast<uint8_t>(v >> 24)};
  return append_argument(TAG_INT32, bytes, 4);
}

bool COMMAND_QUEUE::read_argument(uint8_t tag, uint8_t* payload, uint32_t n) {
  if (read_position >= length) return false;
  if (buffer[read_position] != tag || length - read_position - 1 < n) {
    ++read_position;
    return false;
  }
  std::memcpy(payload, buffer + read_position + 1, n);
  read_position += 1 + n;
  return true;
}

bool COMMAND_QUEUE::read_record_header(uint8_t& set_id, uint16_t& record_length) {
  if (read_position + 4 > length || buffer[read_position] != 0) return false;
  set_id = buffer[read_position + 1];
  record_length = static_cast<uint16_t>(buffer[read_position + 2] | buffer[read_position + 3] << 8);
  read_position += 4;
  return true;
}

bool COMMAND_QUEUE::read_command_id(uint8_t& id) { return read_argument(TAG_COMMAND_ID, &id, 1); }

bool COMMAND_QUEUE::read_int32(int32_t& value) {
  uint8_t bytes[4];
  if (!read_argument(TAG_INT32, bytes, 4)) return false;
  value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                               static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  return true;
}

void COMMAND_QUEUE::apply_all() {
  abandon_open_record();
  read_position = 0;
  playing = 1;
  while (read_position < length) {
    uint32_t start = read_position;
    uint8_t set_id = 0;
    uint16_t record_length = 0;
    if (!read_record_header(set_id, record_length) || set_id >= COMMAND_SET_COUNT) break;
    if (!set_playback || !set_playback(*this, set_id)) break;
    if (read_position != start + record_length) break;
  }
  length = 0;
  read_position = 0;
  playing = 0;
  issued = 0;
}

void COMMAND_QUEUE::copy_from(const COMMAND_QUEUE& source) {
  reset();
  read_position = source.read_position;
  length = source.length;
  playing = source.playing;
  std::memcpy(buffer, source.buffer, length);
}

bool COMMAND_QUEUE::write_to_file(OUTPUT_FILE& file) const {
  return write_u32(file, length) && file.write(buffer, length) == length;
}

bool COMMAND_QUEUE::read_from_file(INPUT_STREAM& stream) {
  reset();
  uint32_t stored = 0;
  if (!read_u32(stream, stored) || stored > COMMAND_QUEUE_MAX_LENGTH) return false;
  if (stream.read(buffer, stored) != stored) return false;
  length = stored;
  return true;
}

uint32_t COMMAND_QUEUE::checksum() const { return sync_checksum_mix_bytes(0, buffer, length); }
