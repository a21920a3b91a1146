// FIXED_SIZE_POOL: the allocator behind the classes the game makes and
// destroys in large numbers (sounds, effects, projectiles, soldiers, ...).
//
// A pool keeps one size class per block size, sorted by size. A size class
// carves equal blocks out of chunks of 4096 / block size blocks (at most 255,
// so a block index fits a byte; at least 1) and threads the free blocks of a
// chunk through their first byte, so blocks in use carry no header and a
// request costs an index lookup and a byte read. Freeing finds the owning
// chunk by searching outward from the chunk freed into last. A size class
// keeps at most one entirely free chunk, at the end, so a workload swinging
// across a chunk boundary does not make and release a chunk every frame.
// Requests above the maximum object size go to the plain heap.
//
// Which block a request gets depends only on the order of earlier requests
// and frees, never on the addresses the system heap hands out, so the same
// sequence of calls lays objects out the same way on every peer.
//
// Blocks are aligned to 16 at the chunk start and to the block size's own
// factors after it: an object whose size is a multiple of its alignment (all
// C++ objects, alignment up to 16) is aligned.
//
// POOL_CHUNK fields, in order:
//   data          blocks-per-chunk x block size bytes from the tracked allocator
//   first_free    index of the first free block (meaningless when none is free)
//   free_blocks   number of free blocks, 0..blocks per chunk
//   in_use        one bit per block (bit i of word i / 64), set while the
//                 block is handed out: a second free of any block is refused
// POOL_SIZE_CLASS fields, in order:
//   block_size          bytes per block, 1..; the size requested
//   blocks_per_chunk    4096 / block_size, capped to 1..255
//   chunks              chunk records in creation order (swaps move a free chunk last)
//   allocation_chunk    index of the chunk allocated from last, -1 none
//   deallocation_chunk  index of the chunk freed into last, -1 none
// FIXED_SIZE_POOL fields, in order:
//   size_classes              sorted by ascending block size, one per size
//   last_allocation_class     index of the class allocated from last, -1 none
//   last_deallocation_class   index of the class freed into last, -1 none
//   chunk_size                bytes; kept for the record, the chunk rule above uses 4096
//   maximum_object_size       bytes; larger requests bypass the pool
#pragma once

#include <cstddef>
#include <cstdint>

#include "zi_dudi/hf_include/dynamic_array.h"

constexpr uint32_t POOL_CHUNK_BYTES = 4096;
constexpr uint32_t POOL_MAXIMUM_BLOCKS_PER_CHUNK = 255;

struct POOL_CHUNK {
  uint8_t* data = nullptr;
  uint8_t first_free = 0;
  uint8_t free_blocks = 0;
  uint64_t in_use[4] = {0, 0, 0, 0};

  // Obtains the blocks and threads them all onto the free list; false (and
  // nothing held) when the tracked allocator refuses.
  bool init(uint32_t block_size, uint8_t blocks);
  // A free block, or null when none is left.
  void* allocate(uint32_t block_size);
  // Puts a block of this chunk back at the head of the free list.
  void deallocate(void* pointer, uint32_t block_size);
  // True while block number index is handed out.
  bool block_in_use(uint32_t index) const { return (in_use[index / 64] >> (index % 64)) & 1u; }
  // Returns the data to the tracked allocator.
  void release();
  // True when pointer lies inside the chunk's blocks.
  bool owns(const void* pointer, uint32_t block_size, uint8_t blocks) const;
};

// Blocks per chunk for a block size (see above).
uint8_t pool_blocks_per_chunk(uint32_t block_size);

struct POOL_SIZE_CLASS {
  uint32_t block_size;
  uint8_t blocks_per_chunk;
  DYNAMIC_ARRAY<POOL_CHUNK> chunks;
  int32_t allocation_chunk = -1;
  int32_t deallocation_chunk = -1;

  explicit POOL_SIZE_CLASS(uint32_t size);
  // A moved class takes over the chunks; the source is left empty. The pool's
  // sorted array moves classes when it grows or inserts.
  POOL_SIZE_CLASS(POOL_SIZE_CLASS&& other) noexcept;
  POOL_SIZE_CLASS& operator=(POOL_SIZE_CLASS&& other) noexcept;
  POOL_SIZE_CLASS(const POOL_SIZE_CLASS&) = delete;
  POOL_SIZE_CLASS& operator=(const POOL_SIZE_CLASS&) = delete;
  // Releases the data of every chunk.
  ~POOL_SIZE_CLASS();

  // One block; null only when a new chunk was needed and memory ran out.
  void* allocate();
  // Gives a block back and applies the free-chunk rules. False (nothing
  // changed, a line in the log) for a pointer no chunk holds, one off a block
  // boundary, or a block that is not handed out (freed twice).
  bool deallocate(void* pointer);
  // Index of the chunk holding pointer, searched outward from the
  // deallocation chunk; -1 when none holds it.
  int32_t find_chunk(const void* pointer) const;
  bool chunk_is_free(int32_t index) const { return chunks[index].free_blocks == blocks_per_chunk; }
  void release_chunks();
};

class FIXED_SIZE_POOL {
 public:
  FIXED_SIZE_POOL(uint32_t chunk_bytes, uint32_t maximum_object_bytes);
  FIXED_SIZE_POOL(const FIXED_SIZE_POOL&) = delete;
  FIXED_SIZE_POOL& operator=(const FIXED_SIZE_POOL&) = delete;
  // Releases every chunk and leaves the registry if it is listed there.
  virtual ~FIXED_SIZE_POOL();

  // size bytes (a request of 0 is served as 1). Null when memory runs out.
  void* allocate(size_t size);
  // size must be the size the block was allocated with. False (nothing
  // changed, a line in the log) when the pool cannot place the pointer.
  bool deallocate(void* pointer, size_t size);
  // Releases every size class and chunk; the pool stays usable and empty.
  void release_all();

  // The class of that block size, or null.
  const POOL_SIZE_CLASS* find_size_class(size_t size) const;

  DYNAMIC_ARRAY<POOL_SIZE_CLASS> size_classes;
  int32_t last_allocation_class = -1;
  int32_t last_deallocation_class = -1;
  uint32_t chunk_size;
  uint32_t maximum_object_size;

 private:
  // Index of the first class whose block size is not below size.
  uint32_t lower_bound(uint32_t size) const;
};

// The registry of every pool, so the end of the run can release all pool
// memory. Made on first use (null only when memory ran out).
DYNAMIC_ARRAY<FIXED_SIZE_POOL*>* fixed_size_pool_registry();
// Appends a pool (room doubles when full, starting at 1).
void fixed_size_pool_registry_add(FIXED_SIZE_POOL* pool);
// Drops a pool from the registry if it is listed.
void fixed_size_pool_registry_remove(FIXED_SIZE_POOL* pool);
// The last act of the game's main routine: releases the memory of every
// registered pool (each pool stays an empty, usable object), then frees the
// registry and forgets it.
void fixed_size_pool_registry_destroy();

// The program's two pools, made and registered on first use and never
// destroyed by the language (fixed_size_pool_registry_destroy releases them).
// general: maximum object size 64, every pooled class but the particles.
// particles: maximum object size 256, the particles of the interaction effects.
FIXED_SIZE_POOL& fixed_size_pool_general();
FIXED_SIZE_POOL& fixed_size_pool_particles();

// Base of a pooled class: new and delete go through the pool. The deleting
// destructor passes the object's real size, so a pooled class that is
// derived from needs a virtual destructor. new gives null when memory runs out.
template <FIXED_SIZE_POOL& (*POOL)()>
struct POOLED_OBJECT {
  static void* operator new(size_t size) noexcept { return POOL().allocate(size); }
  static void operator delete(void* pointer, size_t size) noexcept {
    if (pointer) POOL().deallocate(pointer, size);
  }
};
using GENERAL_POOLED_OBJECT = POOLED_OBJECT<fixed_size_pool_general>;
using PARTICLE_POOLED_OBJECT = POOLED_OBJECT<fixed_size_pool_particles>;
