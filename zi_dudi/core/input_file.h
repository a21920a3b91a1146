// INPUT_STREAM, INPUT_FILE: the buffered binary reader every file of the
// program is read through.
//
// INPUT_STREAM is the abstract reader: a window of buffered bytes over a
// source, eight virtual operations and the inline readers (read, get_byte,
// position, seek) that take bytes from the window without a call and fall back
// to the virtual operations when it is drained. INPUT_FILE is its one
// implementation, over disk files and pack entries; a name is looked up in the
// mounted packs first (pack_file.h), then opened on disk.
//
// INPUT_STREAM fields, in order:
//   handle        the source's state (an INPUT_FILE_STATE for INPUT_FILE); null when none
//   window_begin  first valid buffered byte
//   window_end    one past the last valid buffered byte
//   base          address value such that position = read_pointer - base (the
//                 position within the file or pack entry); kept as an integer,
//                 it is an offset, not a pointer into the buffer
//   limit         base + size of the file or entry; 0 when nothing is open
//   read_pointer  next byte to deliver, inside [window_begin, window_end]
//   name          heap UNISTRING made at the first open, overwritten by later opens
//   end_flag      sticky: set by a read delivering fewer bytes than asked, by a
//                 refill delivering nothing and by a failed repositioning;
//                 cleared only by the next open
//
// Sizes and positions are 32-bit (pack offsets are u32); a disk file of 4 GB or
// more is refused at open rather than read with wrapped positions.
//
// Virtual operations, in slot order: destroy (the destructor), open, close,
// is_open, put_back, refill, read_source (the virtual read: callers call it
// with the window drained, the inline read() does), sync_position.
//
// Window: 2048 bytes. A file opened without the whole-file flag holds its
// first 2048 bytes (or all of a smaller file) in memory after the open;
// refills take at most 2048 bytes; a request of 2048 bytes or more with the
// window drained goes straight from the source into the caller's memory. A
// file opened with the whole-file flag lies entirely in one buffer after the
// open. Main thread only: the state pool and the pack list are unsynchronised.
// The little-endian readers (read_card16, read_card32) belong to every stream,
// so that readers written against INPUT_STREAM can be fed from memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

class UNISTRING;
class PACK_FILE;

// Bytes in the window of a file not opened whole, and the most a refill reads.
constexpr uint32_t INPUT_FILE_WINDOW_SIZE = 2048;

class INPUT_STREAM {
 public:
  INPUT_STREAM() = default;
  INPUT_STREAM(const INPUT_STREAM&) = delete;
  INPUT_STREAM& operator=(const INPUT_STREAM&) = delete;
  virtual ~INPUT_STREAM() = default;

  // Opens a 16-bit name; whole_file reads all of it into memory at once.
  virtual bool open(const char16_t* file_name, bool whole_file) = 0;
  virtual bool close() = 0;
  virtual bool is_open() const = 0;
  // Returns a byte just delivered, so that the next read delivers it again.
  virtual bool put_back(uint8_t byte) = 0;
  // Refills the drained window from the source; false when nothing came.
  virtual bool refill() = 0;
  // Reads count bytes with the window drained; returns the count delivered.
  virtual uint32_t read_source(void* destination, uint32_t count) = 0;
  // Makes the source follow the position after the read pointer was moved
  // outside the window.
  virtual bool sync_position() = 0;

  // Copies n bytes; returns the count delivered (short only at the end, with
  // the end flag set).
  uint32_t read(void* destination, uint32_t n) {
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t available = static_cast<uint32_t>(window_end - read_pointer);
    if (n < available) {
      std::memcpy(out, read_pointer, n);
      read_pointer += n;
      return n;
    }
    if (available) std::memcpy(out, read_pointer, available);
    read_pointer += available;
    if (available == n) return n;
    return available + read_source(out + available, n - available);
  }

  // The next byte as 0..255, or -1 at the end.
  int get_byte() {
    if (read_pointer < window_end) return *read_pointer++;
    if (!refill()) return -1;
    return *read_pointer++;
  }

  // Bytes delivered since the start of the file or entry.
  uint32_t position() const { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(read_pointer) - base); }
  // Bytes of the file or entry; 0 when nothing is open.
  uint32_t size() const { return limit ? static_cast<uint32_t>(limit - base) : 0; }
  // Bytes still to deliver (0 past the end).
  uint32_t bytes_left() const {
    uint32_t at = position(), total = size();
    return at < total ? total - at : 0;
  }

  // Moves to a position: inside the window only the read pointer moves;
  // elsewhere the window is emptied there and sync_position runs. A position
  // past the end is allowed and reads nothing.
  bool seek(uint32_t new_position) {
    uintptr_t target = base + new_position;
    uintptr_t first = reinterpret_cast<uintptr_t>(window_begin);
    if (target >= first && target < reinterpret_cast<uintptr_t>(window_end)) {
      read_pointer = window_begin + (target - first);
      return true;
    }
    empty_window_at(new_position);
    return sync_position();
  }

  // 4 bytes, little-endian; false (destination unchanged) when fewer came.
  bool read_card32(uint32_t* destination) {
    if (window_end - read_pointer > 4) {
      *destination = static_cast<uint32_t>(read_pointer[0]) | static_cast<uint32_t>(read_pointer[1]) << 8 |
                     static_cast<uint32_t>(read_pointer[2]) << 16 | static_cast<uint32_t>(read_pointer[3]) << 24;
      read_pointer += 4;
      return true;
    }
    uint8_t bytes[4];
    if (read(bytes, 4) != 4) return false;
    *destination = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
  }
  // The same, returning the file for chained reads (check at_end() after).
  INPUT_STREAM& read_card32_into(uint32_t& destination) {
    read_card32(&destination);
    return *this;
  }

  // 2 bytes, little-endian; false (destination unchanged) when fewer came.
  bool read_card16(uint16_t* destination) {
    if (window_end - read_pointer > 2) {
      *destination = static_cast<uint16_t>(read_pointer[0] | read_pointer[1] << 8);
      read_pointer += 2;
      return true;
    }
    uint8_t bytes[2];
    if (read(bytes, 2) != 2) return false;
    *destination = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    return true;
  }

  bool at_end() const { return end_flag; }
  // The name of the last open (null before the first).
  const UNISTRING* file_name() const { return name; }

 protected:
  // Empties the window at a position, keeping the size.
  void empty_window_at(uint32_t new_position) {
    uint32_t total = size();
    read_pointer = window_end = window_begin;
    base = reinterpret_cast<uintptr_t>(window_begin) - new_position;
    limit = limit ? base + total : 0;
  }

  void* handle = nullptr;          // INPUT_FILE_STATE* for INPUT_FILE; null when none
  uint8_t* window_begin = nullptr; // first valid buffered byte
  uint8_t* window_end = nullptr;   // one past the last valid byte
  uintptr_t base = 0;              // position = read_pointer - base
  uintptr_t limit = 0;             // base + size; 0 when nothing is open
  uint8_t* read_pointer = nullptr; // next byte to deliver
  UNISTRING* name = nullptr;       // name of the last open, heap, owned
  bool end_flag = false;           // sticky short-read flag
};

// The per-open-file record, pooled for the whole program. Fields in order.
struct INPUT_FILE_STATE {
  FILE* stream = nullptr;      // disk stream; null for a pack entry or when closed
  uint8_t* buffer = nullptr;   // window storage (tracked allocation), kept while <= 2048 bytes
  uint32_t capacity = 0;       // bytes of buffer
  uint32_t consumed = 0;       // the source's own position: bytes taken from it since the open
  PACK_FILE* pack = nullptr;   // pack of an open entry; null for a disk file
  uint32_t entry_start = 0;    // entry's first byte in the pack file
  uint32_t entry_end = 0;      // one past the entry's last byte in the pack file
};

class INPUT_FILE : public INPUT_STREAM {
 public:
  // Closed: no state record, limit 0, no name, end flag clear.
  INPUT_FILE() = default;
  // construct_open: constructs, then opens the name's characters.
  INPUT_FILE(const UNISTRING& file_name, bool whole_file);
  ~INPUT_FILE() override;

  // Opens a pack entry (mounted packs first, in mount order) or a disk file.
  // A file still open is closed first. False when neither exists, the disk
  // file cannot be read whole at open, is 4 GB or larger, or its buffer
  // cannot be had; the state record then goes back to the pool.
  bool open(const char16_t* file_name, bool whole_file) override;
  bool open(const UNISTRING& file_name, bool whole_file);
  // Ends the source (true when a disk stream closed cleanly, or nothing was
  // open); the state record and the name stay with the file.
  bool close() override;
  bool is_open() const override;
  // Moves one position back and stores the byte there (only the window
  // changes, never the source); bytes put back come out last in first out.
  // At the window begin the window shifts up one byte to make room. False at
  // position 0, when nothing is open, or when the window fills its buffer.
  bool put_back(uint8_t byte) override;
  bool refill() override;
  uint32_t read_source(void* destination, uint32_t count) override;
  bool sync_position() override;

  // The bound state record (null before the first open or after a failed one).
  const INPUT_FILE_STATE* state() const { return static_cast<const INPUT_FILE_STATE*>(handle); }

 private:
  INPUT_FILE_STATE* state_record() { return static_cast<INPUT_FILE_STATE*>(handle); }
  bool open_named(bool whole_file);
  void give_back_state();
  bool seek_disk_to(uint32_t at);
};

// Makes the state pool now. A static object whose destructor closes files
// calls this from its constructor, so that the pool outlives it.
void input_file_pool_start();
// Pool figures, for tests: records made so far, records on the free stack.
uint32_t input_file_pool_record_count();
uint32_t input_file_pool_free_count();
