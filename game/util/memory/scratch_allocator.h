// SCRATCH_ALLOCATOR: memory that lives for one battle frame.
//
// One arena per requested size; an arena is a list of chunks of 64 elements
// of that size. Nothing is freed one by one: reset rewinds every arena to its
// first chunk, and the chunks are reused by the next frame's requests. The
// battlefield handler makes the one allocator when a battle opens, resets it
// at the start of every rendered battle frame and deletes it when the battle
// closes; the unit and chariot renderers take 3072- and 92-byte work blocks
// from it. A reset costs one step per distinct size: chunks after the first
// are rewound only when allocation moves onto them again. Memory handed out
// before a reset must not be used after it. Elements are aligned as the
// element size allows from a 16-aligned chunk start (see fixed_size_pool.h).
//
// SCRATCH_CHUNK fields, in order:
//   data           capacity x element_size bytes from the general heap
//   capacity       elements, 64
//   used           elements handed out since the chunk was last rewound, 0..capacity
//   element_size   bytes per element, 1..
// SCRATCH_NODE fields, in order:
//   chunk          counted reference to the chunk
//   previous, next list links, null at the ends
// SCRATCH_ARENA fields, in order:
//   first, last    chunk nodes in creation order, null when empty
//   current        node being allocated from
//   element_size   bytes per element
//   elements_per_chunk  64
// SCRATCH_ALLOCATOR fields, in order:
//   entries        (element size, counted reference to its arena) in creation
//                  order, one per size; room for 8 at creation, doubled when full
#pragma once

#include <cstddef>
#include <cstdint>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/hf_include/dynamic_array.h"

constexpr uint32_t SCRATCH_ELEMENTS_PER_CHUNK = 64;
constexpr uint32_t SCRATCH_INITIAL_ENTRIES = 8;

// A shared handle: the object and a separately allocated count of handles.
// The last handle to go destroys the object and the count.
template <class T>
class SCRATCH_REFERENCE {
 public:
  SCRATCH_REFERENCE() = default;
  // Takes ownership of a tracked object (null gives an empty handle).
  explicit SCRATCH_REFERENCE(T* object) {
    if (!object) return;
    count_ = HF_NEW(int32_t, 1);
    if (!count_) {
      HF_DELETE(object);
      return;
    }
    object_ = object;
  }
  SCRATCH_REFERENCE(const SCRATCH_REFERENCE& other) : object_(other.object_), count_(other.count_) {
    if (count_) ++*count_;
  }
  SCRATCH_REFERENCE(SCRATCH_REFERENCE&& other) noexcept : object_(other.object_), count_(other.count_) {
    other.object_ = nullptr;
    other.count_ = nullptr;
  }
  SCRATCH_REFERENCE& operator=(SCRATCH_REFERENCE other) noexcept {
    T* object = object_;
    int32_t* count = count_;
    object_ = other.object_;
    count_ = other.count_;
    other.object_ = object;
    other.count_ = count;
    return *this;
  }
  ~SCRATCH_REFERENCE() { drop(); }

  void drop() {
    if (count_ && --*count_ == 0) {
      HF_DELETE(object_);
      HF_DELETE(count_);
    }
    object_ = nullptr;
    count_ = nullptr;
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  int32_t use_count() const { return count_ ? *count_ : 0; }

 private:
  T* object_ = nullptr;     // shared object, null when empty
  int32_t* count_ = nullptr;  // handles to it, null when empty
};

struct SCRATCH_CHUNK {
  uint8_t* data = nullptr;
  uint32_t capacity = 0;
  uint32_t used = 0;
  uint32_t element_size = 0;

  SCRATCH_CHUNK(uint32_t elements, uint32_t size);
  SCRATCH_CHUNK(const SCRATCH_CHUNK&) = delete;
  SCRATCH_CHUNK& operator=(const SCRATCH_CHUNK&) = delete;
  ~SCRATCH_CHUNK();

  // The next free element, or null when the chunk is full (or has no data).
  void* allocate();
};

struct SCRATCH_NODE {
  SCRATCH_REFERENCE<SCRATCH_CHUNK> chunk;
  SCRATCH_NODE* previous = nullptr;
  SCRATCH_NODE* next = nullptr;
};

struct SCRATCH_ARENA {
  SCRATCH_NODE* first = nullptr;
  SCRATCH_NODE* last = nullptr;
  SCRATCH_NODE* current = nullptr;
  uint32_t element_size;
  uint32_t elements_per_chunk;

  SCRATCH_ARENA(uint32_t size, uint32_t elements) : element_size(size), elements_per_chunk(elements) {}
  SCRATCH_ARENA(const SCRATCH_ARENA&) = delete;
  SCRATCH_ARENA& operator=(const SCRATCH_ARENA&) = delete;
  // Drops every node's chunk and frees the nodes, first to last.
  ~SCRATCH_ARENA();

  // One element; null only when memory runs out.
  void* allocate();
  // Adds an empty chunk after the last node and makes it current; false when
  // memory runs out.
  bool append_chunk();
  uint32_t chunk_count() const;
};

struct SCRATCH_ENTRY {
  uint32_t element_size;                     // bytes, the key
  SCRATCH_REFERENCE<SCRATCH_ARENA> arena;    // its arena
};

class SCRATCH_ALLOCATOR {
 public:
  SCRATCH_ALLOCATOR();
  SCRATCH_ALLOCATOR(const SCRATCH_ALLOCATOR&) = delete;
  SCRATCH_ALLOCATOR& operator=(const SCRATCH_ALLOCATOR&) = delete;
  // Drops the entries last to first.
  virtual ~SCRATCH_ALLOCATOR();

  // size bytes (0 is served as 1), valid until the next reset; null only when
  // memory runs out.
  void* allocate(uint32_t size);
  // Rewinds every arena to its first chunk.
  void reset();

  // The arena for that size, or null.
  const SCRATCH_ARENA* find_arena(uint32_t size) const;

  DYNAMIC_ARRAY<SCRATCH_ENTRY> entries;
};
