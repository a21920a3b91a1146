#include "zi_dudi/core/input_file.h"

#include <string>

#include "platform/sys/sys_file.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/pack_file.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/hf_include/chunked_array.h"
#include "zi_dudi/hf_include/dynamic_array.h"

namespace {

// Set when the pool has been destroyed at exit: files destroyed after it
// (statics of other files) must not touch their freed records.
bool pool_closed = false;

// The state records of every INPUT_FILE: one chunked array (1 record, then
// chunks of twice the last) and a stack of the free ones. Records never move
// and are never freed before exit; each keeps a buffer of up to 2048 bytes for
// its next user, so opening small files allocates nothing after the first few.
struct INPUT_FILE_STATE_POOL {
  CHUNKED_ARRAY<INPUT_FILE_STATE> records{1, true};  // every record made
  DYNAMIC_ARRAY<INPUT_FILE_STATE*> free_stack;        // records bound to no file

  INPUT_FILE_STATE_POOL() {
    free_stack.reserve(1);
    free_stack.append(records.append());
  }
  ~INPUT_FILE_STATE_POOL() {
    // Files still bound at exit (statics destroyed later) lose their records
    // here: their streams are closed and their buffers freed once.
    records.for_each([](INPUT_FILE_STATE& record) {
      if (record.stream) std::fclose(record.stream);
      record.stream = nullptr;
      HF_FREE(record.buffer);
      record.buffer = nullptr;
    });
    pool_closed = true;
  }

  INPUT_FILE_STATE* take() {
    if (free_stack.empty()) {
      // One more chunk (twice the last), every record of it pushed.
      free_stack.append(records.append());
      const uint32_t room = records.capacity();
      while (records.count() < room) free_stack.append(records.append());
    }
    INPUT_FILE_STATE* record = free_stack.last();
    free_stack.remove_last();
    return record;
  }

  void give(INPUT_FILE_STATE* record) {
    record->stream = nullptr;
    record->pack = nullptr;
    record->consumed = 0;
    record->entry_start = record->entry_end = 0;
    if (record->capacity > INPUT_FILE_WINDOW_SIZE) {
      HF_FREE(record->buffer);
      record->buffer = nullptr;
      record->capacity = 0;
    }
    free_stack.append(record);
  }
};

INPUT_FILE_STATE_POOL& state_pool() {
  static INPUT_FILE_STATE_POOL pool;
  return pool;
}

}  // namespace

void input_file_pool_start() { state_pool(); }
uint32_t input_file_pool_record_count() { return state_pool().records.count(); }
uint32_t input_file_pool_free_count() { return state_pool().free_stack.count(); }

INPUT_FILE::INPUT_FILE(const UNISTRING& file_name, bool whole_file) { open(file_name, whole_file); }

INPUT_FILE::~INPUT_FILE() {
  if (!pool_closed) {
    if (is_open()) close();
    if (handle) give_back_state();
  }
  limit = 0;
  HF_DELETE(name);
  name = nullptr;
}

bool INPUT_FILE::is_open() const {
  const INPUT_FILE_STATE* record = state();
  return record && (record->stream || record->pack);
}

void INPUT_FILE::give_back_state() {
  state_pool().give(state_record());
  handle = nullptr;
  window_begin = window_end = read_pointer = nullptr;
  base = 0;
  limit = 0;
}

bool INPUT_FILE::open(const char16_t* file_name, bool whole_file) {
  // The name is copied into this file's string first: file_name may point
  // into the string pool, whose records move when a record is made.
  if (!name) {
    name = HF_NEW(UNISTRING, file_name ? file_name : u"");
    if (!name) return false;
  } else {
    *name = UNISTRING(file_name ? file_name : u"");
  }
  return open_named(whole_file);
}

bool INPUT_FILE::open(const UNISTRING& file_name, bool whole_file) {
  if (!name) {
    name = HF_NEW(UNISTRING, file_name);
    if (!name) return false;
  } else {
    *name = file_name;
  }
  return open_named(whole_file);
}

bool INPUT_FILE::open_named(bool whole_file) {
  // A source still open would leak its stream (or keep its pack from ever
  // unmounting): reopening closes it first.
  if (is_open()) close();
  limit = 0;
  end_flag = false;
  if (!handle) handle = state_pool().take();
  INPUT_FILE_STATE* record = state_record();
  record->consumed = 0;
  const char16_t* text = name->chars();

  uint64_t total = 0;
  PACK_FILE* pack = nullptr;
  uint32_t entry_start = 0, entry_end = 0;
  if (pack_lookup(text, &pack, &entry_start, &entry_end)) {
    record->pack = pack;
    record->entry_start = entry_start;
    record->entry_end = entry_end;
    total = entry_end >= entry_start ? entry_end - entry_start : 0;  // mounting checks start <= end
  } else {
    FILE* stream = sys_file_open(text, "rb");
    if (!stream) {
      give_back_state();
      return false;
    }
    long end_position = -1;
    bool sized = std::fseek(stream, 0, SEEK_END) == 0 && (end_position = std::ftell(stream)) >= 0 &&
                 std::fseek(stream, 0, SEEK_SET) == 0;
    // Positions are 32-bit: a file of 4 GB or more is refused, not wrapped.
    if (!sized || static_cast<uint64_t>(end_position) > 0xFFFFFFFFull) {
      std::fclose(stream);
      give_back_state();
      return false;
    }
    record->stream = stream;
    total = static_cast<uint64_t>(end_position);
  }

  uint32_t size32 = static_cast<uint32_t>(total);
  uint32_t capacity = (whole_file && size32 >= INPUT_FILE_WINDOW_SIZE) ? size32 : INPUT_FILE_WINDOW_SIZE;
  if (record->capacity < capacity || !record->buffer) {
    HF_FREE(record->buffer);
    record->buffer = static_cast<uint8_t*>(HF_ALLOC(capacity));
    record->capacity = record->buffer ? capacity : 0;
    if (!record->buffer) {
      if (record->stream) std::fclose(record->stream);
      give_back_state();
      return false;
    }
  }
  uint32_t want = record->capacity < size32 ? record->capacity : size32;
  window_begin = read_pointer = record->buffer;
  base = reinterpret_cast<uintptr_t>(record->buffer);
  limit = base + size32;

  uint32_t obtained = 0;
  if (record->pack) {
    // A pack that cannot be positioned leaves the window empty; the open
    // still succeeds and the first refill tries again.
    if (want && pack->seek(entry_start)) obtained = pack->read(record->buffer, want);
    ++pack->open_entry_count;
  } else {
    obtained = want ? static_cast<uint32_t>(std::fread(record->buffer, 1, want, record->stream)) : 0;
    if (obtained < want) {
      std::fclose(record->stream);
      give_back_state();
      return false;
    }
  }
  window_end = record->buffer + obtained;
  record->consumed += obtained;
  if (!record->pack) {
    // The file-open log lists disk files only, one name a line.
    std::string utf8 = sys_utf16_to_utf8(text);
    log_file_open("%s\n", utf8.c_str());
  }
  return true;
}

bool INPUT_FILE::close() {
  INPUT_FILE_STATE* record = state_record();
  if (!record) return true;
  bool closed = true;
  if (record->pack) {
    --record->pack->open_entry_count;
    record->pack = nullptr;
  } else if (record->stream) {
    closed = std::fclose(record->stream) == 0;
    record->stream = nullptr;
  }
  if (record->capacity > INPUT_FILE_WINDOW_SIZE) {
    HF_FREE(record->buffer);
    record->buffer = nullptr;
    record->capacity = 0;
  }
  // An empty window at position 0: nothing of the old buffer stays reachable.
  window_begin = window_end = read_pointer = record->buffer;
  base = reinterpret_cast<uintptr_t>(record->buffer);
  limit = 0;
  return closed;
}

bool INPUT_FILE::seek_disk_to(uint32_t at) {
  INPUT_FILE_STATE* record = state_record();
  if (record->consumed == at) return true;
  if (std::fseek(record->stream, static_cast<long>(at), SEEK_SET) != 0) {
    end_flag = true;
    return false;
  }
  record->consumed = at;
  return true;
}

bool INPUT_FILE::refill() {
  INPUT_FILE_STATE* record = state_record();
  if (!record || !is_open()) {
    end_flag = true;
    return false;
  }
  const uint32_t at = position();
  const uint32_t total = size();
  const uint32_t left = bytes_left();
  const uint32_t chunk = left < INPUT_FILE_WINDOW_SIZE ? left : INPUT_FILE_WINDOW_SIZE;
  uint32_t obtained = 0;
  if (chunk) {
    if (record->pack) {
      // The pack could not be positioned: nothing is delivered, and the end
      // flag stays as it was (the entry itself has not ended).
      if (!record->pack->seek(record->entry_start + at)) return false;
      obtained = record->pack->read(record->buffer, chunk);
    } else {
      // The source normally stands at the position already; after a failed
      // seek or a put_back at the window begin it is moved there first.
      if (!seek_disk_to(at)) return false;
      obtained = static_cast<uint32_t>(std::fread(record->buffer, 1, chunk, record->stream));
    }
  }
  if (obtained == 0) end_flag = true;
  record->consumed = at + obtained;
  window_begin = read_pointer = record->buffer;
  window_end = record->buffer + obtained;
  base = reinterpret_cast<uintptr_t>(record->buffer) - at;
  limit = base + total;
  return obtained != 0;
}

uint32_t INPUT_FILE::read_source(void* destination, uint32_t count) {
  INPUT_FILE_STATE* record = state_record();
  if (!record || !is_open()) {
    if (count) end_flag = true;
    return 0;
  }
  if (read_pointer == window_end && count < INPUT_FILE_WINDOW_SIZE) {
    refill();
    uint32_t in_window = static_cast<uint32_t>(window_end - read_pointer);
    uint32_t taken = count < in_window ? count : in_window;
    if (taken) std::memcpy(destination, read_pointer, taken);
    read_pointer += taken;
    if (taken < count) end_flag = true;
    return taken;
  }

  // Past the buffer, straight into the destination.
  const uint32_t at = position();
  const uint32_t total = size();
  const uint32_t left = bytes_left();
  uint32_t want = count;
  if (want > left) {
    end_flag = true;
    want = left;
  }
  uint32_t got = 0;
  if (want) {
    if (record->pack) {
      if (!record->pack->seek(record->entry_start + at)) return 0;
      got = record->pack->read(destination, want);
    } else {
      if (!seek_disk_to(at)) return 0;
      got = static_cast<uint32_t>(std::fread(destination, 1, want, record->stream));
    }
  }
  if (got < count) end_flag = true;
  const uint32_t now = at + got;
  window_begin = window_end = read_pointer = record->buffer;
  base = reinterpret_cast<uintptr_t>(record->buffer) - now;
  limit = base + total;
  record->consumed = now;
  return got;
}

bool INPUT_FILE::sync_position() {
  INPUT_FILE_STATE* record = state_record();
  if (!record || !is_open()) {
    end_flag = true;
    return false;
  }
  const uint32_t at = position();
  // A pack entry needs no seek: the next refill or read positions the pack.
  if (record->stream && std::fseek(record->stream, static_cast<long>(at), SEEK_SET) != 0) {
    end_flag = true;
    return false;
  }
  record->consumed = at;
  window_begin = record->buffer;
  empty_window_at(at);
  return true;
}

bool INPUT_FILE::put_back(uint8_t byte) {
  INPUT_FILE_STATE* record = state_record();
  if (!record || !is_open()) return false;
  if (read_pointer > window_begin) {
    *--read_pointer = byte;
    return true;
  }
  // At the window begin (a second put_back in a row, or one right after a
  // seek or a direct read): the window moves up one byte and the byte goes in
  // front of it, one position back, so that every byte put back comes out
  // again, last in first out, and the rest of the window stays valid. The
  // source, if the window now ends short of it, is repositioned by the next
  // refill. Refused at position 0 (no byte was delivered) and when the window
  // fills the whole buffer (no room to move; nothing is lost either way).
  const uint32_t at = position();
  const uint32_t held = static_cast<uint32_t>(window_end - window_begin);
  if (at == 0 || held >= record->capacity) return false;
  const uint32_t total = size();
  if (held) std::memmove(record->buffer + 1, record->buffer, held);
  record->buffer[0] = byte;
  window_begin = read_pointer = record->buffer;
  window_end = record->buffer + held + 1;
  base = reinterpret_cast<uintptr_t>(record->buffer) - (at - 1);
  limit = base + total;
  return true;
}
