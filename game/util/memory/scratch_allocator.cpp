#include "game/util/memory/scratch_allocator.h"

#include <cstdlib>

SCRATCH_CHUNK::SCRATCH_CHUNK(uint32_t elements, uint32_t size) : element_size(size) {
  data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(elements) * size));
  capacity = data ? elements : 0;
}

SCRATCH_CHUNK::~SCRATCH_CHUNK() { std::free(data); }

void* SCRATCH_CHUNK::allocate() {
  if (used == capacity) return nullptr;
  return data + static_cast<size_t>(used++) * element_size;
}

SCRATCH_ARENA::~SCRATCH_ARENA() {
  SCRATCH_NODE* node = first;
  while (node) {
    SCRATCH_NODE* next = node->next;
    node->chunk.drop();
    HF_DELETE(node);
    node = next;
  }
  first = last = current = nullptr;
}

bool SCRATCH_ARENA::append_chunk() {
  SCRATCH_REFERENCE<SCRATCH_CHUNK> chunk(HF_NEW(SCRATCH_CHUNK, elements_per_chunk, element_size));
  if (!chunk.get() || chunk->capacity == 0) return false;
  SCRATCH_NODE* node = HF_NEW(SCRATCH_NODE);
  if (!node) return false;
  node->chunk = chunk;
  node->previous = last;
  if (last) {
    last->next = node;
  } else {
    first = node;
  }
  last = node;
  current = node;
  return true;
}

void* SCRATCH_ARENA::allocate() {
  if (current) {
    if (void* element = current->chunk->allocate()) return element;
    current = current->next;
    if (current) {
      // Rewound only now: a reset touches the first chunk alone.
      current->chunk->used = 0;
      return current->chunk->allocate();
    }
  }
  if (!append_chunk()) return nullptr;
  return current->chunk->allocate();
}

uint32_t SCRATCH_ARENA::chunk_count() const {
  uint32_t count = 0;
  for (const SCRATCH_NODE* node = first; node; node = node->next) ++count;
  return count;
}

SCRATCH_ALLOCATOR::SCRATCH_ALLOCATOR() { entries.reserve(SCRATCH_INITIAL_ENTRIES); }

SCRATCH_ALLOCATOR::~SCRATCH_ALLOCATOR() {
  for (uint32_t i = entries.count(); i > 0; --i) entries.remove_last();
}

void* SCRATCH_ALLOCATOR::allocate(uint32_t size) {
  if (size == 0) size = 1;
  for (SCRATCH_ENTRY& entry : entries) {
    if (entry.element_size == size) return entry.arena->allocate();
  }
  SCRATCH_REFERENCE<SCRATCH_ARENA> arena(HF_NEW(SCRATCH_ARENA, size, SCRATCH_ELEMENTS_PER_CHUNK));
  if (!arena.get() || !arena->append_chunk()) return nullptr;
  if (entries.count() == entries.capacity()) entries.reserve(entries.capacity() * 2);
  entries.append(SCRATCH_ENTRY{size, arena});
  return arena->allocate();
}

void SCRATCH_ALLOCATOR::reset() {
  for (SCRATCH_ENTRY& entry : entries) {
    SCRATCH_ARENA* arena = entry.arena.get();
    arena->current = arena->first;
    if (arena->first) arena->first->chunk->used = 0;
  }
}

const SCRATCH_ARENA* SCRATCH_ALLOCATOR::find_arena(uint32_t size) const {
  if (size == 0) size = 1;
  for (const SCRATCH_ENTRY& entry : entries) {
    if (entry.element_size == size) return entry.arena.get();
  }
  return nullptr;
}
