// Tracked allocator: the block list, totals, leak report and block routines.
#include "zi_dudi/core/core_memory.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "zi_dudi/core/core_log.h"

static_assert(sizeof(MEMORY_BLOCK_HEADER) % 16 == 0, "caller bytes must stay 16-byte aligned");

extern MEMORY_BLOCK_HEADER memory_tail;
// Sentinels: constant-initialised, so allocation works before any constructor runs.
MEMORY_BLOCK_HEADER memory_head = {{}, {}, {}, nullptr, &memory_tail, MEMORY_SENTINEL_GUARD, 0, 0, 0};
MEMORY_BLOCK_HEADER memory_tail = {{}, {}, {}, &memory_head, nullptr, MEMORY_SENTINEL_GUARD, 0, 0, 0};

namespace {

// Worker threads (the network traffic loop) allocate too, so the list and the
// totals are kept, and read, under one lock. The fill byte is set from one
// thread while others allocate: an atomic on its own.
std::mutex memory_lock;
std::atomic<uint8_t> memory_fill_byte{0xCD};
uint32_t memory_block_count = 0;
uint32_t memory_serial_counter = 0;
uint32_t memory_bytes_live = 0;
uint32_t memory_bytes_peak = 0;

MEMORY_BLOCK_HEADER* header_of(void* pointer) {
  return reinterpret_cast<MEMORY_BLOCK_HEADER*>(static_cast<char*>(pointer) -
                                                sizeof(MEMORY_BLOCK_HEADER));
}

void write_location(MEMORY_BLOCK_HEADER* header, const char* unit_path, const char* source_path,
                    int line) {
  std::memset(header->unit_path, 0, sizeof header->unit_path);
  if (unit_path) std::strncpy(header->unit_path, unit_path, sizeof header->unit_path - 1);
  std::memset(header->source_path, ' ', sizeof header->source_path);
  if (source_path) {
    size_t n = std::strlen(source_path);
    if (n > sizeof header->source_path) n = sizeof header->source_path;
    std::memcpy(header->source_path, source_path, n);
  }
  char text[32];
  std::snprintf(text, sizeof text, "  %8i", line);
  std::memset(header->line, 0, sizeof header->line);
  std::memcpy(header->line, text, std::min(std::strlen(text), sizeof header->line - 1));
}

void* allocate_block(size_t size, const char* unit_path, const char* source_path, int line,
                     int32_t element_count) {
  if (size > 0xFFFFFFFFu - sizeof(MEMORY_BLOCK_HEADER)) return nullptr;
  const size_t total = size + sizeof(MEMORY_BLOCK_HEADER);
  auto* header = static_cast<MEMORY_BLOCK_HEADER*>(std::malloc(total));
  if (!header) return nullptr;
  std::memset(header, memory_fill_byte.load(std::memory_order_relaxed), total);
  write_location(header, unit_path, source_path, line);
  header->guard = MEMORY_GUARD;
  header->size = static_cast<uint32_t>(size);
  header->element_count = element_count;

  std::lock_guard<std::mutex> hold(memory_lock);
  ++memory_block_count;
  header->serial = ++memory_serial_counter;
  header->previous = &memory_head;
  header->next = memory_head.next;
  memory_head.next->previous = header;
  memory_head.next = header;
  memory_bytes_live += header->size;
  if (memory_bytes_live > memory_bytes_peak) memory_bytes_peak = memory_bytes_live;
  return header + 1;
}

// Unlinks a live block; null when the guard is not there. The guard is
// cleared so that a second free of the same pointer finds nothing.
MEMORY_BLOCK_HEADER* unlink_block(void* pointer) {
  if (!pointer) return nullptr;
  MEMORY_BLOCK_HEADER* header = header_of(pointer);
  std::lock_guard<std::mutex> hold(memory_lock);
  if (header->guard != MEMORY_GUARD) return nullptr;
  header->guard = 0;
  header->previous->next = header->next;
  header->next->previous = header->previous;
  --memory_block_count;
  memory_bytes_live -= header->size;
  return header;
}

// Runs the leak report after every other static object of the program is gone.
struct MEMORY_LEAK_REPORTER {
  ~MEMORY_LEAK_REPORTER() { memory_report_leaks(); }
};
__attribute__((init_priority(101))) MEMORY_LEAK_REPORTER memory_leak_reporter;

}  // namespace

void* memory_allocate(size_t size, const char* unit_path, const char* source_path, int line,
                      int32_t element_count) {
  return allocate_block(size, unit_path, source_path, line, element_count);
}

void* memory_unlink(void* pointer, const char*, const char*, int, int32_t* out_element_count,
                    uint32_t* out_size) {
  MEMORY_BLOCK_HEADER* header = unlink_block(pointer);
  if (!header) return nullptr;
  if (out_element_count) *out_element_count = header->element_count;
  if (out_size) *out_size = header->size;
  return header;
}

void memory_free(void* raw_block) { std::free(raw_block); }

void* memory_allocate_other(size_t size, const char* unit_path, const char* source_path, int line) {
  return allocate_block(size, unit_path, source_path, line, 0);
}

void memory_free_other(void* pointer) {
  MEMORY_BLOCK_HEADER* header = unlink_block(pointer);
  if (header) std::free(header);
}

void memory_set_fill_byte(int value) {
  memory_fill_byte.store(static_cast<uint8_t>(value), std::memory_order_relaxed);
}

uint32_t memory_report_leaks() {
  struct LIVE_BLOCK {
    MEMORY_BLOCK_HEADER* header;
    int32_t size;
  };
  LIVE_BLOCK* blocks = nullptr;
  uint32_t count = 0;
  {
    std::lock_guard<std::mutex> hold(memory_lock);
    for (MEMORY_BLOCK_HEADER* h = memory_head.next; h != &memory_tail; h = h->next) ++count;
    if (count == 0) return 0;
    // Untracked: the report must not change what it reports.
    blocks = static_cast<LIVE_BLOCK*>(std::malloc(sizeof(LIVE_BLOCK) * count));
    if (!blocks) return count;
    uint32_t i = 0;
    for (MEMORY_BLOCK_HEADER* h = memory_head.next; h != &memory_tail; h = h->next) {
      blocks[i++] = {h, static_cast<int32_t>(h->size)};
    }
    // Ascending by size as signed 32-bit numbers; equal sizes in no fixed order.
    std::sort(blocks, blocks + count,
              [](const LIVE_BLOCK& a, const LIVE_BLOCK& b) { return a.size < b.size; });
    MEMORY_BLOCK_HEADER* previous = &memory_head;
    for (i = 0; i < count; ++i) {
      previous->next = blocks[i].header;
      blocks[i].header->previous = previous;
      previous = blocks[i].header;
    }
    previous->next = &memory_tail;
    memory_tail.previous = previous;
  }
  std::free(blocks);

  log_select_channel(0);
  log_write("Memory: %u tracked blocks still alive\n", count);
  uint32_t listed = 0;
  for (const MEMORY_BLOCK_HEADER* h = memory_head.next; h != &memory_tail && listed < 250;
       h = h->next, ++listed) {
    char location[48];
    std::memcpy(location, h->source_path, sizeof h->source_path);
    location[sizeof h->source_path] = 0;
    log_write("0x%016llx %10u bytes %.44s%s\n",
              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h + 1)), h->size,
              location, h->line);
  }
  return count;
}

namespace {

uint32_t read_locked(const uint32_t& counter) {
  std::lock_guard<std::mutex> hold(memory_lock);
  return counter;
}

}  // namespace

uint32_t memory_live_block_count() { return read_locked(memory_block_count); }
uint32_t memory_serial() { return read_locked(memory_serial_counter); }
uint32_t memory_live_bytes() { return read_locked(memory_bytes_live); }
uint32_t memory_peak_bytes() { return read_locked(memory_bytes_peak); }

const MEMORY_BLOCK_HEADER* memory_header_of(const void* pointer) {
  if (!pointer) return nullptr;
  const MEMORY_BLOCK_HEADER* header = header_of(const_cast<void*>(pointer));
  std::lock_guard<std::mutex> hold(memory_lock);
  return header->guard == MEMORY_GUARD ? header : nullptr;
}

const MEMORY_BLOCK_HEADER* memory_first_block() {
  std::lock_guard<std::mutex> hold(memory_lock);
  return memory_head.next == &memory_tail ? nullptr : memory_head.next;
}

void* core_copy_memory(void* destination, const void* source, size_t byte_count) {
  return std::memmove(destination, source, byte_count);
}

void* core_move_memory(void* destination, const void* source, size_t byte_count) {
  return std::memmove(destination, source, byte_count);
}

void* core_fill_memory(void* destination, int byte_value, size_t byte_count) {
  return std::memset(destination, static_cast<uint8_t>(byte_value), byte_count);
}

void* core_zero_memory(void* destination, size_t byte_count) {
  return std::memset(destination, 0, byte_count);
}
