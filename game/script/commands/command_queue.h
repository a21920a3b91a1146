// COMMAND_QUEUE: the player commands of one tick, as records that every peer
// and every replay plays back in the same order on the same tick.
//
// The interface never changes the game directly; it writes one record per
// command into the game's queue, the game session takes the queue into its
// tick, and the game handler plays the tick's queues back before it advances
// the game. The bytes are a wire format: they travel between peers and into
// replays.
//
// Fields, in order:
//   buffer             the records, back to back from the start (2048 bytes)
//   playing            1 while the queue is being played back
//   overflow           set when a write did not fit; cleared only by reset
//   read_position      next byte to read during playback
//   length             bytes in use, never more than 2047
//   issued             set by begin_command, cleared by reset and by copying
//   record_open        1 between begin_record and end_command
//   open_record_start  offset of the open record's header
//
// Record: byte 0, the command-set id (0..10), a u16 record length (header
// included), then tagged arguments: the command id (tag 1, one byte) and the
// command's own arguments (tag 4: a 32-bit integer, little-endian, ...).
//
// Least form until the command sets exist: the integer arguments only, and
// playback hands each record to one program-wide playback function (set with
// command_queue_set_playback) in place of the eleven command sets.
// Main thread only.
#pragma once

#include <cstdint>

class INPUT_STREAM;
class OUTPUT_FILE;
class COMMAND_QUEUE;

constexpr uint32_t COMMAND_QUEUE_BUFFER_SIZE = 2048;
// Most bytes a queue holds.
constexpr uint32_t COMMAND_QUEUE_MAX_LENGTH = 2047;
// Command sets 0..10.
constexpr uint8_t COMMAND_SET_COUNT = 11;

// Plays one record back: the read position stands after the record header;
// reads the record's arguments and applies the command. False drops the
// record and every later record of the queue.
using COMMAND_SET_PLAYBACK = bool (*)(COMMAND_QUEUE& queue, uint8_t set_id);

class COMMAND_QUEUE {
 public:
  // Zeroes the buffer and every field.
  COMMAND_QUEUE();

  // Empties the queue and closes an open record; overflow, playing and
  // issued are cleared.
  void reset();
  // Sets issued, then begin_record.
  bool begin_command(uint8_t set_id);
  // Starts a record (drops an unfinished one). False while playing or after
  // an overflow; a header that does not fit resets the queue and sets overflow.
  bool begin_record(uint8_t set_id);
  // Closes the open record by storing its length; false when none is open.
  bool end_command();
  // Drops an unfinished record.
  void abandon_open_record();
  bool write_command_id(uint8_t id);
  bool write_int32(int32_t value);

  // Readers of the playback: false when the tag or its payload is not there.
  bool read_record_header(uint8_t& set_id, uint16_t& record_length);
  bool read_command_id(uint8_t& id);
  bool read_int32(int32_t& value);

  // Plays every record back in order (see COMMAND_SET_PLAYBACK), then empties
  // the queue.
  void apply_all();
  // Resets, then copies the source's read position, length, playing flag and
  // its first length bytes; issued stays clear.
  void copy_from(const COMMAND_QUEUE& source);
  // u32 length, then the length bytes.
  bool write_to_file(OUTPUT_FILE& file) const;
  // Resets, reads the u32 length and that many bytes. False (queue empty)
  // when the length is above 2047 or the stream ends first.
  bool read_from_file(INPUT_STREAM& stream);
  // sync_checksum_mix_bytes over the length bytes, from 0.
  uint32_t checksum() const;
  uint32_t unread_bytes() const { return length - read_position; }

  uint32_t get_length() const { return length; }
  const uint8_t* data() const { return buffer; }
  bool has_overflowed() const { return overflow != 0; }
  bool was_issued() const { return issued != 0; }

 private:
  // Appends tag and payload; on overflow resets and sets overflow.
  bool append_argument(uint8_t tag, const uint8_t* payload, uint32_t n);
  // Reads the payload of an argument of tag (see the reader rules).
  bool read_argument(uint8_t tag, uint8_t* payload, uint32_t n);

  uint8_t buffer[COMMAND_QUEUE_BUFFER_SIZE];
  uint8_t playing;
  uint8_t overflow;
  uint32_t read_position;
  uint32_t length;
  uint8_t issued;
  uint8_t record_open;
  uint32_t open_record_start;
};

// The program-wide playback function of apply_all; null drops every record.
void command_queue_set_playback(COMMAND_SET_PLAYBACK playback);
