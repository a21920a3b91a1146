// Tracked memory: every heap object of the program is allocated here.
//
// Each allocation carries a MEMORY_BLOCK_HEADER directly in front of the
// caller's bytes recording where in the source it was made, its size and its
// element count; live blocks form one doubly linked list with running totals,
// and the blocks still alive at exit are listed in the leak report (log
// channel 0). A free checks the guard word first, so a pointer that did not
// come from here (or was already freed) is left alone.
//
// Allocate objects and arrays through the typed helpers at the end of this
// file (HF_NEW, HF_NEW_ARRAY, HF_ALLOC), which record the translation unit,
// the source file and the line; never call the raw functions with made-up
// locations. The element count of an array lives in the header, so freeing an
// array never probes the bytes in front of the elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Header in front of every tracked block. 144 bytes, a multiple of 16, so the
// caller's bytes keep the 16-byte alignment of the system heap.
struct alignas(16) MEMORY_BLOCK_HEADER {
  char unit_path[48];             // translation unit path, zero padded; byte 47 always 0
  char source_path[44];           // file of the allocating statement, blank padded, no terminator
  char line[12];                  // "  %8i" of the line, zero terminated; at most 11 characters kept
  MEMORY_BLOCK_HEADER* previous;  // towards the list head
  MEMORY_BLOCK_HEADER* next;      // towards the list tail
  uint32_t guard;                 // MEMORY_GUARD in a live block, cleared when freed
  uint32_t size;                  // bytes the caller asked for, without the header
  int32_t element_count;          // 1 single object, n array of n, 0 untyped (memory_allocate_other)
  uint32_t serial;                // allocation serial counter after this allocation
};

constexpr uint32_t MEMORY_GUARD = 0x87cdf6cc;
constexpr uint32_t MEMORY_SENTINEL_GUARD = 0xFFFFFFFF;

// Raw interface. Returns the caller's bytes or null when the system heap refuses
// (or the size does not fit 32 bits).
void* memory_allocate(size_t size, const char* unit_path, const char* source_path, int line,
                      int32_t element_count);
// First half of a free: returns the raw block for memory_free, or null (nothing
// changed) when no guard word stands in front of the pointer. The location
// arguments are accepted for symmetry with the allocation and not used.
void* memory_unlink(void* pointer, const char* unit_path, const char* source_path, int line,
                    int32_t* out_element_count, uint32_t* out_size);
void memory_free(void* raw_block);
void* memory_allocate_other(size_t size, const char* unit_path, const char* source_path, int line);
void memory_free_other(void* pointer);

// Fill byte of new blocks (low 8 bits of value); 0xCD at start.
void memory_set_fill_byte(int value);
// Sorts the live blocks by size (ascending) in the list and writes one line per
// block (the first 250) to the log. Returns the number of live blocks. Runs
// once by itself at exit; may be called earlier for diagnostics.
uint32_t memory_report_leaks();

// Totals, for statistics and tests.
uint32_t memory_live_block_count();
uint32_t memory_serial();
uint32_t memory_live_bytes();
uint32_t memory_peak_bytes();
// Header of a live tracked block, or null.
const MEMORY_BLOCK_HEADER* memory_header_of(const void* pointer);
// First live block after the list head (null when none); walk with ->next until
// a header whose guard is MEMORY_SENTINEL_GUARD.
const MEMORY_BLOCK_HEADER* memory_first_block();

// Block routines of the library. Copy is correct for any overlap, like move.
void* core_copy_memory(void* destination, const void* source, size_t byte_count);
void* core_move_memory(void* destination, const void* source, size_t byte_count);
void* core_fill_memory(void* destination, int byte_value, size_t byte_count);
void* core_zero_memory(void* destination, size_t byte_count);

// ---------------------------------------------------------------------------
// Typed helpers.

template <class T, class... ARGS>
T* memory_new(const char* unit_path, const char* source_path, int line, ARGS&&... args) {
  void* bytes = memory_allocate(sizeof(T), unit_path, source_path, line, 1);
  if (!bytes) return nullptr;
  return ::new (bytes) T(std::forward<ARGS>(args)...);
}

template <class T>
void memory_delete(T* object) {
  if (!object) return;
  void* address;
  if constexpr (std::is_polymorphic_v<T>) {
    address = dynamic_cast<void*>(object);  // the most derived object's start
  } else {
    address = const_cast<void*>(static_cast<const void*>(object));
  }
  int32_t count = 0;
  uint32_t size = 0;
  void* raw = memory_unlink(address, nullptr, nullptr, 0, &count, &size);
  if (!raw) return;
  object->~T();
  memory_free(raw);
}

template <class T>
T* memory_new_array(size_t count, const char* unit_path, const char* source_path, int line) {
  if (count > 0x7FFFFFFF || (count != 0 && sizeof(T) > SIZE_MAX / count)) return nullptr;
  void* bytes = memory_allocate(sizeof(T) * count, unit_path, source_path, line,
                                static_cast<int32_t>(count));
  if (!bytes) return nullptr;
  T* elements = static_cast<T*>(bytes);
  for (size_t i = 0; i < count; ++i) ::new (static_cast<void*>(elements + i)) T();
  return elements;
}

template <class T>
void memory_delete_array(T* elements) {
  if (!elements) return;
  int32_t count = 0;
  uint32_t size = 0;
  void* raw = memory_unlink(elements, nullptr, nullptr, 0, &count, &size);
  if (!raw) return;
  for (int32_t i = count; i > 0; --i) elements[i - 1].~T();
  memory_free(raw);
}

// Untyped bytes, freed with HF_FREE.
inline void memory_release(void* pointer) {
  if (!pointer) return;
  int32_t count = 0;
  uint32_t size = 0;
  void* raw = memory_unlink(pointer, nullptr, nullptr, 0, &count, &size);
  if (raw) memory_free(raw);
}

#define HF_NEW(T, ...) memory_new<T>(__BASE_FILE__, __FILE__, __LINE__ __VA_OPT__(, ) __VA_ARGS__)
#define HF_DELETE(pointer) memory_delete(pointer)
#define HF_NEW_ARRAY(T, count) memory_new_array<T>((count), __BASE_FILE__, __FILE__, __LINE__)
#define HF_DELETE_ARRAY(pointer) memory_delete_array(pointer)
#define HF_ALLOC(bytes) memory_allocate((bytes), __BASE_FILE__, __FILE__, __LINE__, 1)
#define HF_FREE(pointer) memory_release(pointer)
