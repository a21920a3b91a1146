#include "game/util/memory/fixed_size_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zi_dudi/core/core_memory.h"

namespace {

// Where a block sits: the index of its size class, chunk and block. The same
// calls on two pools must give the same places whatever the heap addresses.
struct PLACE {
  int32_t size_class;
  int32_t chunk;
  int32_t block;
  bool operator==(const PLACE&) const = default;
};

PLACE place_of(const FIXED_SIZE_POOL& pool, const void* pointer) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  for (uint32_t s = 0; s < pool.size_classes.count(); ++s) {
    const POOL_SIZE_CLASS& size_class = pool.size_classes[s];
    for (uint32_t c = 0; c < size_class.chunks.count(); ++c) {
      const uintptr_t start = reinterpret_cast<uintptr_t>(size_class.chunks[c].data);
      const uintptr_t end = start + size_t{size_class.blocks_per_chunk} * size_class.block_size;
      if (address >= start && address < end) {
        return {static_cast<int32_t>(s), static_cast<int32_t>(c),
                static_cast<int32_t>((address - start) / size_class.block_size)};
      }
    }
  }
  return {-1, -1, -1};
}

// Fills n blocks of one size.
std::vector<void*> allocate_many(FIXED_SIZE_POOL& pool, size_t size, int n) {
  std::vector<void*> blocks;
  for (int i = 0; i < n; ++i) blocks.push_back(pool.allocate(size));
  return blocks;
}

void free_all(FIXED_SIZE_POOL& pool, size_t size, const std::vector<void*>& blocks, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) ASSERT_TRUE(pool.deallocate(blocks[i], size)) << i;
}

}  // namespace

TEST(FixedSizePool, BlocksPerChunkAndChunkBytes) {
  struct CASE {
    uint32_t size;
    uint32_t blocks;
  };
  const CASE cases[] = {
      {1, 255},  {4, 255},  {8, 255},  {16, 255},  // 256 would not fit a byte
      {20, 204}, {24, 170}, {28, 146}, {32, 128}, {40, 102}, {48, 85},
      {64, 64},  {72, 56},  {256, 16}, {4096, 1},
      {5000, 1},  // larger than a chunk: one block, never an empty chunk
  };
  FIXED_SIZE_POOL pool(4096, 8192);
  for (const CASE& c : cases) {
    EXPECT_EQ(pool_blocks_per_chunk(c.size), c.blocks) << c.size;
    void* block = pool.allocate(c.size);
    ASSERT_NE(block, nullptr);
    const POOL_SIZE_CLASS* size_class = pool.find_size_class(c.size);
    ASSERT_NE(size_class, nullptr);
    ASSERT_EQ(size_class->chunks.count(), 1u);
    const MEMORY_BLOCK_HEADER* header = memory_header_of(size_class->chunks[0].data);
    ASSERT_NE(header, nullptr) << "chunk data comes from the tracked allocator";
    EXPECT_EQ(header->size, c.blocks * c.size) << c.size;
    EXPECT_TRUE(pool.deallocate(block, c.size));
  }
  EXPECT_EQ(pool_blocks_per_chunk(0), 255u);

  // The particle pool's largest class.
  FIXED_SIZE_POOL& particles = fixed_size_pool_particles();
  EXPECT_EQ(particles.maximum_object_size, 256u);
  EXPECT_EQ(particles.chunk_size, 32768u);
  void* particle = particles.allocate(256);
  EXPECT_EQ(particles.find_size_class(256)->blocks_per_chunk, 16u);
  EXPECT_TRUE(particles.deallocate(particle, 256));
}

TEST(FixedSizePool, RequestsAboveTheMaximumGoToTheHeap) {
  FIXED_SIZE_POOL pool(4096, 64);
  const uint32_t blocks_before = memory_live_block_count();
  void* big = pool.allocate(72);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(pool.size_classes.count(), 0u);
  EXPECT_EQ(memory_live_block_count(), blocks_before);
  static_cast<char*>(big)[71] = 1;
  EXPECT_TRUE(pool.deallocate(big, 72));  // the sanitizer checks it was a heap block

  void* at_maximum = pool.allocate(64);
  EXPECT_NE(pool.find_size_class(64), nullptr);
  EXPECT_TRUE(pool.deallocate(at_maximum, 64));
}

TEST(FixedSizePool, ChunksFillInOrderAndFreedBlocksComeBackLastInFirstOut) {
  FIXED_SIZE_POOL pool(4096, 64);
  const std::vector<void*> blocks = allocate_many(pool, 16, 255);
  const POOL_SIZE_CLASS* size_class = pool.find_size_class(16);
  ASSERT_NE(size_class, nullptr);
  ASSERT_EQ(size_class->chunks.count(), 1u);
  for (int i = 0; i < 255; ++i) {
    ASSERT_EQ(blocks[i], size_class->chunks[0].data + i * 16) << i;
  }
  EXPECT_EQ(size_class->chunks[0].free_blocks, 0);

  // The 256th opens a second chunk.
  void* next = pool.allocate(16);
  ASSERT_EQ(size_class->chunks.count(), 2u);
  EXPECT_EQ(next, size_class->chunks[1].data);
  EXPECT_EQ(size_class->allocation_chunk, 1);
  EXPECT_EQ(size_class->deallocation_chunk, 0);

  // Freed blocks of a chunk are handed out again newest first.
  ASSERT_TRUE(pool.deallocate(blocks[5], 16));
  ASSERT_TRUE(pool.deallocate(blocks[9], 16));
  ASSERT_TRUE(pool.deallocate(blocks[7], 16));
  EXPECT_EQ(size_class->deallocation_chunk, 0);
  // The allocation chunk (1) still has room, so it is used first.
  EXPECT_EQ(pool.allocate(16), size_class->chunks[1].data + 16);
}

TEST(FixedSizePool, FreeingTheOnlyChunkKeepsIt) {
  FIXED_SIZE_POOL pool(4096, 64);
  const std::vector<void*> blocks = allocate_many(pool, 24, 170);
  const POOL_SIZE_CLASS* size_class = pool.find_size_class(24);
  const uint8_t* data = size_class->chunks[0].data;
  free_all(pool, 24, blocks, 0, blocks.size());
  ASSERT_EQ(size_class->chunks.count(), 1u);
  EXPECT_EQ(size_class->chunks[0].data, data);
  EXPECT_EQ(size_class->chunks[0].free_blocks, 170);
  // Freed first to last: the newest free block, 169, heads the free list.
  EXPECT_EQ(pool.allocate(24), data + 169 * 24);
}

TEST(FixedSizePool, EntirelyFreeChunksAreReleasedOrMovedLast) {
  FIXED_SIZE_POOL pool(4096, 64);
  const POOL_SIZE_CLASS* size_class = nullptr;

  // A (full), B (full), C (one block).
  std::vector<void*> blocks = allocate_many(pool, 16, 511);
  size_class = pool.find_size_class(16);
  ASSERT_EQ(size_class->chunks.count(), 3u);
  const uint8_t* a = size_class->chunks[0].data;
  const uint8_t* b = size_class->chunks[1].data;

  // C empties while B before it is in use: C is kept, still last.
  ASSERT_TRUE(pool.deallocate(blocks[510], 16));
  ASSERT_EQ(size_class->chunks.count(), 3u);
  EXPECT_TRUE(size_class->chunk_is_free(2));

  // A empties in the middle while the last chunk (C) is free: C is released
  // and the allocation chunk becomes A, where the free went.
  free_all(pool, 16, blocks, 0, 255);
  ASSERT_EQ(size_class->chunks.count(), 2u);
  EXPECT_EQ(size_class->chunks[0].data, a);
  EXPECT_EQ(size_class->chunks[1].data, b);
  EXPECT_EQ(size_class->allocation_chunk, 0);
  EXPECT_EQ(size_class->deallocation_chunk, 0);

  // B, now last, empties while A before it is free: B is released and both
  // chunk indexes go to the first chunk.
  free_all(pool, 16, blocks, 255, 510);
  ASSERT_EQ(size_class->chunks.count(), 1u);
  EXPECT_EQ(size_class->chunks[0].data, a);
  EXPECT_EQ(size_class->allocation_chunk, 0);
  EXPECT_EQ(size_class->deallocation_chunk, 0);
  EXPECT_TRUE(size_class->chunk_is_free(0));
}

TEST(FixedSizePool, AChunkEmptiedInTheMiddleIsSwappedToTheEnd) {
  FIXED_SIZE_POOL pool(4096, 64);
  std::vector<void*> blocks = allocate_many(pool, 32, 128 * 2 + 1);
  const POOL_SIZE_CLASS* size_class = pool.find_size_class(32);
  ASSERT_EQ(size_class->chunks.count(), 3u);
  const uint8_t* a = size_class->chunks[0].data;
  const uint8_t* b = size_class->chunks[1].data;
  const uint8_t* c = size_class->chunks[2].data;

  free_all(pool, 32, blocks, 0, 128);
  ASSERT_EQ(size_class->chunks.count(), 3u);
  EXPECT_EQ(size_class->chunks[0].data, c);
  EXPECT_EQ(size_class->chunks[1].data, b);
  EXPECT_EQ(size_class->chunks[2].data, a);
  EXPECT_EQ(size_class->chunks[0].free_blocks, 127);
  EXPECT_EQ(size_class->chunks[2].free_blocks, 128);
  EXPECT_EQ(size_class->allocation_chunk, 2);
  EXPECT_EQ(size_class->deallocation_chunk, 0);  // the freed chunk's old place

  // The swapped chunk keeps working: its blocks are found where they now sit.
  EXPECT_TRUE(pool.deallocate(blocks[256], 32));  // C's block, C is now first
  EXPECT_EQ(size_class->chunks[0].free_blocks, 128);
  // C (first) emptied while the last chunk (A) is free: A is released.
  ASSERT_EQ(size_class->chunks.count(), 2u);
  EXPECT_EQ(size_class->chunks[0].data, c);
  EXPECT_EQ(size_class->chunks[1].data, b);
  EXPECT_EQ(size_class->allocation_chunk, 0);
  free_all(pool, 32, blocks, 128, 256);
}

TEST(FixedSizePool, SizeClassesStaySortedAndTheCachesFollowInsertions) {
  FIXED_SIZE_POOL pool(4096, 64);
  void* p32 = pool.allocate(32);
  void* p8 = pool.allocate(8);
  void* p16 = pool.allocate(16);
  ASSERT_EQ(pool.size_classes.count(), 3u);
  EXPECT_EQ(pool.size_classes[0].block_size, 8u);
  EXPECT_EQ(pool.size_classes[1].block_size, 16u);
  EXPECT_EQ(pool.size_classes[2].block_size, 32u);
  EXPECT_EQ(pool.size_classes.capacity(), 4u);  // 1, 2, 4
  EXPECT_EQ(pool.last_allocation_class, 1);
  EXPECT_EQ(pool.last_deallocation_class, 0);

  // Frees and allocations of mixed sizes find their classes after the moves.
  EXPECT_TRUE(pool.deallocate(p32, 32));
  EXPECT_EQ(pool.last_deallocation_class, 2);
  EXPECT_TRUE(pool.deallocate(p8, 8));
  EXPECT_TRUE(pool.deallocate(p16, 16));
  void* q20 = pool.allocate(20);  // inserted between 16 and 32
  EXPECT_EQ(pool.size_classes[2].block_size, 20u);
  EXPECT_EQ(pool.allocate(32), pool.size_classes[3].chunks[0].data);  // the block freed above
  EXPECT_TRUE(pool.deallocate(q20, 20));
  EXPECT_TRUE(pool.deallocate(pool.size_classes[3].chunks[0].data, 32));
}

TEST(FixedSizePool, PointersThePoolCannotPlaceAreLeftAlone) {
  FIXED_SIZE_POOL pool(4096, 64);
  void* p16 = pool.allocate(16);
  void* p8 = pool.allocate(8);
  const POOL_SIZE_CLASS* class16 = pool.find_size_class(16);
  int on_stack = 0;

  EXPECT_FALSE(pool.deallocate(&on_stack, 16));                        // no chunk holds it
  EXPECT_FALSE(pool.deallocate(p16, 40));                              // no class of that size
  EXPECT_FALSE(pool.deallocate(p16, 8));                               // held by another class
  EXPECT_FALSE(pool.deallocate(static_cast<char*>(p16) + 4, 16));      // inside a block
  EXPECT_FALSE(pool.deallocate(nullptr, 16));
  EXPECT_EQ(class16->chunks[0].free_blocks, 254);

  EXPECT_TRUE(pool.deallocate(p16, 16));
  EXPECT_FALSE(pool.deallocate(p16, 16));  // second free of an already free chunk
  EXPECT_EQ(class16->chunks[0].free_blocks, 255);
  EXPECT_EQ(class16->chunks[0].first_free, 0);
  EXPECT_TRUE(pool.deallocate(p8, 8));
}

TEST(FixedSizePool, ADoubleFreeInAPartlyUsedChunkIsRefused) {
  // Freeing a block twice while other blocks of its chunk are in use would
  // thread it onto the free list twice and hand it out to two owners. The
  // second free is refused at every place in the chunk, for the first and the
  // last block, and after the free list has been reordered.
  FIXED_SIZE_POOL pool(4096, 64);
  std::vector<void*> blocks = allocate_many(pool, 16, 255);
  const POOL_SIZE_CLASS* class16 = pool.find_size_class(16);
  ASSERT_EQ(class16->chunks.count(), 1u);
  for (const size_t i : {size_t{0}, size_t{7}, size_t{254}}) {
    ASSERT_TRUE(pool.deallocate(blocks[i], 16)) << i;
    const uint8_t free_before = class16->chunks[0].free_blocks;
    const uint8_t first_before = class16->chunks[0].first_free;
    EXPECT_FALSE(pool.deallocate(blocks[i], 16)) << i;
    EXPECT_EQ(class16->chunks[0].free_blocks, free_before) << i;
    EXPECT_EQ(class16->chunks[0].first_free, first_before) << i;
  }
  // Each freed block is handed out exactly once again.
  void* a = pool.allocate(16);
  void* b = pool.allocate(16);
  void* c = pool.allocate(16);
  void* d = pool.allocate(16);  // a second chunk: the first is full again
  EXPECT_TRUE(a != b && b != c && a != c);
  EXPECT_EQ(class16->chunks.count(), 2u);
  EXPECT_EQ(class16->chunks[0].free_blocks, 0);
  EXPECT_EQ(place_of(pool, d).chunk, 1);
  // A reused block is in use again and frees once.
  EXPECT_TRUE(pool.deallocate(a, 16));
  EXPECT_FALSE(pool.deallocate(a, 16));
}

TEST(FixedSizePool, LayoutDependsOnTheCallsOnly) {
  // Two pools run the same mixed sequence; the places of the blocks must
  // match even though the chunks lie at different addresses.
  FIXED_SIZE_POOL first(4096, 64);
  FIXED_SIZE_POOL second(4096, 64);
  const size_t sizes[] = {8, 16, 20, 24, 28, 32, 36, 40, 48, 72};
  struct LIVE {
    void* a;
    void* b;
    size_t size;
  };
  std::vector<LIVE> live;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int step = 0; step < 20000; ++step) {
    const uint32_t r = next();
    if (live.empty() || r % 5 < 3) {
      const size_t size = sizes[next() % 10];
      LIVE block{first.allocate(size), second.allocate(size), size};
      ASSERT_TRUE(block.a && block.b);
      ASSERT_EQ(place_of(first, block.a), place_of(second, block.b)) << step;
      live.push_back(block);
    } else {
      const size_t index = next() % live.size();
      ASSERT_TRUE(first.deallocate(live[index].a, live[index].size));
      ASSERT_TRUE(second.deallocate(live[index].b, live[index].size));
      live[index] = live.back();
      live.pop_back();
    }
  }
  for (const LIVE& block : live) {
    ASSERT_TRUE(first.deallocate(block.a, block.size));
    ASSERT_TRUE(second.deallocate(block.b, block.size));
  }
  for (uint32_t s = 0; s < first.size_classes.count(); ++s) {
    const POOL_SIZE_CLASS& size_class = first.size_classes[s];
    EXPECT_EQ(size_class.chunks.count(), second.size_classes[s].chunks.count());
    for (uint32_t c = 0; c < size_class.chunks.count(); ++c) EXPECT_TRUE(size_class.chunk_is_free(c));
  }
}

TEST(FixedSizePool, DestructionAndTheRegistryReleaseEveryChunk) {
  const uint32_t blocks_before = memory_live_block_count();
  {
    FIXED_SIZE_POOL pool(4096, 64);
    allocate_many(pool, 8, 600);  // three chunks, never freed one by one
    allocate_many(pool, 48, 90);  // two chunks
    EXPECT_EQ(memory_live_block_count(), blocks_before + 5);
  }
  EXPECT_EQ(memory_live_block_count(), blocks_before);

  // Pools listed in the registry: destroy releases their memory, leaves them
  // usable, and a later registry starts empty.
  DYNAMIC_ARRAY<FIXED_SIZE_POOL*>* registry = fixed_size_pool_registry();
  ASSERT_NE(registry, nullptr);
  const uint32_t listed = registry->count();
  FIXED_SIZE_POOL one(4096, 64);
  FIXED_SIZE_POOL two(32768, 256);
  {
    FIXED_SIZE_POOL short_lived(4096, 64);
    fixed_size_pool_registry_add(&short_lived);
    EXPECT_EQ(registry->count(), listed + 1);
  }
  EXPECT_EQ(registry->count(), listed);  // a destroyed pool leaves the list
  fixed_size_pool_registry_add(&one);
  fixed_size_pool_registry_add(&two);
  allocate_many(one, 16, 300);
  allocate_many(two, 200, 3);
  // Other pools of the program may be listed too: count every listed chunk.
  uint32_t listed_chunks = 0;
  for (FIXED_SIZE_POOL* pool : *registry) {
    for (const POOL_SIZE_CLASS& size_class : pool->size_classes) listed_chunks += size_class.chunks.count();
  }
  EXPECT_GE(listed_chunks, 3u);
  const uint32_t blocks_with_pools = memory_live_block_count();
  fixed_size_pool_registry_destroy();
  EXPECT_EQ(memory_live_block_count(), blocks_with_pools - listed_chunks - 1);  // and the registry
  EXPECT_EQ(one.size_classes.count(), 0u);
  EXPECT_EQ(two.size_classes.count(), 0u);
  void* again = one.allocate(16);
  EXPECT_TRUE(one.deallocate(again, 16));
  DYNAMIC_ARRAY<FIXED_SIZE_POOL*>* fresh = fixed_size_pool_registry();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->count(), 0u);
}

namespace {

struct POOLED_THING : GENERAL_POOLED_OBJECT {
  virtual ~POOLED_THING() = default;
  int64_t value[2] = {1, 2};
};

struct BIG_POOLED_THING : POOLED_THING {
  int64_t more[7] = {};
};

}  // namespace

TEST(FixedSizePool, PooledClassesUseTheGeneralPool) {
  static_assert(sizeof(POOLED_THING) == 24);
  static_assert(sizeof(BIG_POOLED_THING) == 80);
  POOLED_THING* thing = new POOLED_THING;
  ASSERT_NE(thing, nullptr);
  FIXED_SIZE_POOL& general = fixed_size_pool_general();
  EXPECT_EQ(general.maximum_object_size, 64u);
  const POOL_SIZE_CLASS* class24 = general.find_size_class(24);
  ASSERT_NE(class24, nullptr);
  const int32_t chunk = class24->find_chunk(thing);
  ASSERT_GE(chunk, 0);
  const uint8_t free_before = class24->chunks[chunk].free_blocks;

  // Deleted through the base: the real size (80, above the maximum) goes
  // back to the heap, the base's 24 bytes to their block.
  POOLED_THING* big = new BIG_POOLED_THING;
  EXPECT_EQ(general.find_size_class(80), nullptr);
  delete big;
  delete thing;
  EXPECT_EQ(class24->chunks[chunk].free_blocks, free_before + 1);
  fixed_size_pool_registry_destroy();  // as at the end of the run
}
