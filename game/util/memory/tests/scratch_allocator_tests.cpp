#include "game/util/memory/scratch_allocator.h"

#include <gtest/gtest.h>

#include <vector>

#include "zi_dudi/core/core_memory.h"

namespace {

std::vector<void*> take(SCRATCH_ALLOCATOR& scratch, uint32_t size, int n) {
  std::vector<void*> elements;
  for (int i = 0; i < n; ++i) elements.push_back(scratch.allocate(size));
  return elements;
}

// The used counts of an arena's chunks, first to last.
std::vector<uint32_t> used_counts(const SCRATCH_ARENA* arena) {
  std::vector<uint32_t> counts;
  for (const SCRATCH_NODE* node = arena->first; node; node = node->next) counts.push_back(node->chunk->used);
  return counts;
}

}  // namespace

TEST(ScratchAllocator, SixtyFifthRequestMovesToTheNextChunkAndResetReusesTheSameMemory) {
  SCRATCH_ALLOCATOR scratch;
  const std::vector<void*> frame1 = take(scratch, 3072, 65);
  const SCRATCH_ARENA* arena = scratch.find_arena(3072);
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(arena->elements_per_chunk, 64u);
  ASSERT_EQ(arena->chunk_count(), 2u);
  const SCRATCH_CHUNK* first = arena->first->chunk.get();
  for (int i = 0; i < 64; ++i) ASSERT_EQ(frame1[i], first->data + i * 3072) << i;
  EXPECT_EQ(frame1[64], arena->last->chunk->data);
  EXPECT_EQ(arena->current, arena->last);
  static_cast<char*>(frame1[64])[3071] = 1;  // the whole element is ours

  scratch.reset();
  EXPECT_EQ(arena->current, arena->first);
  const std::vector<void*> frame2 = take(scratch, 3072, 65);
  EXPECT_EQ(frame2, frame1);
  EXPECT_EQ(arena->chunk_count(), 2u);  // no chunk made the second time
}

TEST(ScratchAllocator, ResetRewindsLaterChunksOnlyWhenAllocationReachesThem) {
  SCRATCH_ALLOCATOR scratch;
  const std::vector<void*> frame1 = take(scratch, 92, 150);
  const SCRATCH_ARENA* arena = scratch.find_arena(92);
  EXPECT_EQ(used_counts(arena), (std::vector<uint32_t>{64, 64, 22}));

  scratch.reset();
  EXPECT_EQ(used_counts(arena), (std::vector<uint32_t>{0, 64, 22}));
  const std::vector<void*> frame2 = take(scratch, 92, 70);
  EXPECT_EQ(used_counts(arena), (std::vector<uint32_t>{64, 6, 22}));
  EXPECT_EQ(frame2[64], frame1[64]);  // the second chunk's first element again

  // A bigger frame reaches the third chunk, rewinds it, and appends a fourth.
  scratch.reset();
  take(scratch, 92, 200);
  EXPECT_EQ(used_counts(arena), (std::vector<uint32_t>{64, 64, 64, 8}));
  EXPECT_EQ(arena->current, arena->last);
}

TEST(ScratchAllocator, OneArenaPerSizeInCreationOrder) {
  SCRATCH_ALLOCATOR scratch;
  EXPECT_EQ(scratch.entries.capacity(), 8u);
  const uint32_t sizes[] = {92, 3072, 4, 16, 8, 12, 200, 1, 33};
  for (int round = 0; round < 2; ++round) {
    for (uint32_t size : sizes) ASSERT_NE(scratch.allocate(size), nullptr);
  }
  ASSERT_EQ(scratch.entries.count(), 9u);
  EXPECT_EQ(scratch.entries.capacity(), 16u);  // the ninth size doubled the room
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(scratch.entries[i].element_size, sizes[i]);
    const SCRATCH_ARENA* arena = scratch.entries[i].arena.get();
    EXPECT_EQ(arena->element_size, sizes[i]);
    EXPECT_EQ(arena->first->chunk->used, 2u);
    EXPECT_EQ(scratch.entries[i].arena.use_count(), 1);
  }
  // Interleaved sizes do not share memory.
  void* a = scratch.allocate(92);
  void* b = scratch.allocate(3072);
  EXPECT_EQ(a, scratch.find_arena(92)->first->chunk->data + 2 * 92);
  EXPECT_EQ(b, scratch.find_arena(3072)->first->chunk->data + 2 * 3072);
  // A request of 0 bytes is served from the 1-byte arena.
  EXPECT_EQ(scratch.allocate(0), scratch.find_arena(1)->first->chunk->data + 2);
  EXPECT_EQ(scratch.find_arena(0), scratch.find_arena(1));
}

TEST(ScratchAllocator, DestructionReleasesEveryArenaChunkAndNode) {
  const uint32_t blocks_before = memory_live_block_count();
  {
    SCRATCH_ALLOCATOR scratch;
    take(scratch, 3072, 130);  // three chunks
    take(scratch, 92, 10);     // one chunk
    // Arena and its count, chunk and its count, node: 2 + 3 per chunk.
    EXPECT_EQ(memory_live_block_count(), blocks_before + 2 * 2 + 3 * 4);
  }
  EXPECT_EQ(memory_live_block_count(), blocks_before);

  // Handles: a copy shares, the last drop destroys.
  {
    SCRATCH_REFERENCE<SCRATCH_CHUNK> one(HF_NEW(SCRATCH_CHUNK, 4, 8));
    SCRATCH_REFERENCE<SCRATCH_CHUNK> two = one;
    EXPECT_EQ(one.use_count(), 2);
    EXPECT_EQ(two.get(), one.get());
    one.drop();
    EXPECT_EQ(one.get(), nullptr);
    EXPECT_EQ(two.use_count(), 1);
    EXPECT_EQ(memory_live_block_count(), blocks_before + 2);
  }
  EXPECT_EQ(memory_live_block_count(), blocks_before);
}
