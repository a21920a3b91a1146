#include "game/util/memory/fixed_size_pool.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

// ---------------------------------------------------------------------------
// Chunks.

bool POOL_CHUNK::init(uint32_t block_size, uint8_t blocks) {
  data = static_cast<uint8_t*>(HF_ALLOC(static_cast<size_t>(blocks) * block_size));
  if (!data) {
    first_free = free_blocks = 0;
    return false;
  }
  first_free = 0;
  free_blocks = blocks;
  for (uint64_t& word : in_use) word = 0;
  // Block i links to block i + 1; the last link (blocks) is never followed
  // because the free count runs out first.
  for (uint32_t i = 0; i < blocks; ++i) data[i * block_size] = static_cast<uint8_t>(i + 1);
  return true;
}

void* POOL_CHUNK::allocate(uint32_t block_size) {
  if (free_blocks == 0) return nullptr;
  const uint32_t index = first_free;
  uint8_t* block = data + static_cast<size_t>(index) * block_size;
  in_use[index / 64] |= uint64_t{1} << (index % 64);
  first_free = *block;
  --free_blocks;
  return block;
}

void POOL_CHUNK::deallocate(void* pointer, uint32_t block_size) {
  uint8_t* block = static_cast<uint8_t*>(pointer);
  const uint32_t index = static_cast<uint32_t>(static_cast<size_t>(block - data) / block_size);
  in_use[index / 64] &= ~(uint64_t{1} << (index % 64));
  *block = first_free;
  first_free = static_cast<uint8_t>(index);
  ++free_blocks;
}

void POOL_CHUNK::release() {
  HF_FREE(data);
  data = nullptr;
}

bool POOL_CHUNK::owns(const void* pointer, uint32_t block_size, uint8_t blocks) const {
  // Compared as integers: the pointer may come from any allocation.
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  return data && address >= start && address < start + static_cast<uintptr_t>(blocks) * block_size;
}

uint8_t pool_blocks_per_chunk(uint32_t block_size) {
  if (block_size == 0) block_size = 1;
  uint32_t blocks = POOL_CHUNK_BYTES / block_size;
  if (blocks > POOL_MAXIMUM_BLOCKS_PER_CHUNK) blocks = POOL_MAXIMUM_BLOCKS_PER_CHUNK;
  // A block larger than 4096 bytes still gets a chunk of its own rather than
  // a chunk of no blocks, which would never satisfy a request.
  if (blocks == 0) blocks = 1;
  return static_cast<uint8_t>(blocks);
}

// ---------------------------------------------------------------------------
// Size classes.

POOL_SIZE_CLASS::POOL_SIZE_CLASS(uint32_t size)
    : block_size(size ? size : 1), blocks_per_chunk(pool_blocks_per_chunk(size)) {}

POOL_SIZE_CLASS::POOL_SIZE_CLASS(POOL_SIZE_CLASS&& other) noexcept
    : block_size(other.block_size),
      blocks_per_chunk(other.blocks_per_chunk),
      chunks(std::move(other.chunks)),
      allocation_chunk(other.allocation_chunk),
      deallocation_chunk(other.deallocation_chunk) {
  other.allocation_chunk = other.deallocation_chunk = -1;
}

POOL_SIZE_CLASS& POOL_SIZE_CLASS::operator=(POOL_SIZE_CLASS&& other) noexcept {
  if (this != &other) {
    release_chunks();
    block_size = other.block_size;
    blocks_per_chunk = other.blocks_per_chunk;
    chunks = std::move(other.chunks);
    allocation_chunk = other.allocation_chunk;
    deallocation_chunk = other.deallocation_chunk;
    other.allocation_chunk = other.deallocation_chunk = -1;
  }
  return *this;
}

POOL_SIZE_CLASS::~POOL_SIZE_CLASS() { release_chunks(); }

void POOL_SIZE_CLASS::release_chunks() {
  for (POOL_CHUNK& chunk : chunks) chunk.release();
  chunks.clear();
  allocation_chunk = deallocation_chunk = -1;
}

void* POOL_SIZE_CLASS::allocate() {
  if (allocation_chunk < 0 || chunks[allocation_chunk].free_blocks == 0) {
    allocation_chunk = -1;
    for (uint32_t i = 0; i < chunks.count(); ++i) {
      if (chunks[i].free_blocks != 0) {
        allocation_chunk = static_cast<int32_t>(i);
        break;
      }
    }
    if (allocation_chunk < 0) {
      POOL_CHUNK chunk;
      if (!chunk.init(block_size, blocks_per_chunk)) return nullptr;
      // Exactly one more slot: chunks are few and made rarely.
      chunks.reserve(chunks.count() + 1);
      chunks.append(chunk);
      allocation_chunk = static_cast<int32_t>(chunks.count()) - 1;
      deallocation_chunk = 0;
    }
  }
  return chunks[allocation_chunk].allocate(block_size);
}

int32_t POOL_SIZE_CLASS::find_chunk(const void* pointer) const {
  const int32_t count = static_cast<int32_t>(chunks.count());
  if (count == 0) return -1;
  const int32_t start = deallocation_chunk >= 0 && deallocation_chunk < count ? deallocation_chunk : 0;
  if (chunks[start].owns(pointer, block_size, blocks_per_chunk)) return start;
  // Alternately after and before the start; each side stops at its end and
  // the search ends when both have.
  for (int32_t distance = 1;; ++distance) {
    bool searched = false;
    if (start + distance < count) {
      searched = true;
      if (chunks[start + distance].owns(pointer, block_size, blocks_per_chunk)) return start + distance;
    }
    if (start - distance >= 0) {
      searched = true;
      if (chunks[start - distance].owns(pointer, block_size, blocks_per_chunk)) return start - distance;
    }
    if (!searched) return -1;
  }
}

bool POOL_SIZE_CLASS::deallocate(void* pointer) {
  const int32_t index = find_chunk(pointer);
  if (index < 0) {
    log_write("FIXED_SIZE_POOL: %p is not a block of the %u-byte class; left alone\n", pointer, block_size);
    return false;
  }
  POOL_CHUNK& chunk = chunks[index];
  const size_t offset = static_cast<size_t>(static_cast<uint8_t*>(pointer) - chunk.data);
  if (offset % block_size != 0) {
    log_write("FIXED_SIZE_POOL: %p is inside a %u-byte block, not at its start; left alone\n", pointer,
              block_size);
    return false;
  }
  if (!chunk.block_in_use(static_cast<uint32_t>(offset / block_size))) {
    log_write("FIXED_SIZE_POOL: %p freed twice (the %u-byte block is not in use); left alone\n", pointer,
              block_size);
    return false;
  }
  deallocation_chunk = index;
  chunk.deallocate(pointer, block_size);
  if (chunk.free_blocks != blocks_per_chunk) return true;

  // The chunk is entirely free: keep at most one such chunk, at the end.
  const int32_t last = static_cast<int32_t>(chunks.count()) - 1;
  if (index == last) {
    if (last >= 1 && chunk_is_free(last - 1)) {
      chunks[last].release();
      chunks.remove_last();
      allocation_chunk = deallocation_chunk = 0;
    }
  } else if (chunk_is_free(last)) {
    chunks[last].release();
    chunks.remove_last();
    allocation_chunk = deallocation_chunk;
  } else {
    std::swap(chunks[index], chunks[last]);
    allocation_chunk = last;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Pools.

FIXED_SIZE_POOL::FIXED_SIZE_POOL(uint32_t chunk_bytes, uint32_t maximum_object_bytes)
    : chunk_size(chunk_bytes), maximum_object_size(maximum_object_bytes) {}

FIXED_SIZE_POOL::~FIXED_SIZE_POOL() {
  fixed_size_pool_registry_remove(this);
  release_all();
}

void FIXED_SIZE_POOL::release_all() {
  size_classes.clear();
  last_allocation_class = last_deallocation_class = -1;
}

uint32_t FIXED_SIZE_POOL::lower_bound(uint32_t size) const {
  uint32_t low = 0;
  uint32_t high = size_classes.count();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    if (size_classes[middle].block_size < size) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

const POOL_SIZE_CLASS* FIXED_SIZE_POOL::find_size_class(size_t size) const {
  if (size == 0) size = 1;
  if (size > maximum_object_size) return nullptr;
  const uint32_t index = lower_bound(static_cast<uint32_t>(size));
  if (index == size_classes.count() || size_classes[index].block_size != size) return nullptr;
  return &size_classes[index];
}

void* FIXED_SIZE_POOL::allocate(size_t size) {
  if (size == 0) size = 1;
  if (size > maximum_object_size) return std::malloc(size);
  const uint32_t block_size = static_cast<uint32_t>(size);
  if (last_allocation_class >= 0 && size_classes[last_allocation_class].block_size == block_size) {
    return size_classes[last_allocation_class].allocate();
  }
  const uint32_t index = lower_bound(block_size);
  if (index == size_classes.count() || size_classes[index].block_size != block_size) {
    if (size_classes.count() == size_classes.capacity()) {
      size_classes.reserve(size_classes.capacity() ? size_classes.capacity() * 2 : 1);
    }
    size_classes.insert_at(index, block_size);
    // The classes after the insertion moved up one place.
    last_deallocation_class = 0;
  }
  last_allocation_class = static_cast<int32_t>(index);
  return size_classes[index].allocate();
}

bool FIXED_SIZE_POOL::deallocate(void* pointer, size_t size) {
  if (!pointer) return false;
  if (size == 0) size = 1;
  if (size > maximum_object_size) {
    std::free(pointer);
    return true;
  }
  const uint32_t block_size = static_cast<uint32_t>(size);
  if (last_deallocation_class < 0 || size_classes[last_deallocation_class].block_size != block_size) {
    const uint32_t index = lower_bound(block_size);
    if (index == size_classes.count() || size_classes[index].block_size != block_size) {
      log_write("FIXED_SIZE_POOL: %p freed with size %u, which no class of the pool has; left alone\n",
                pointer, block_size);
      return false;
    }
    last_deallocation_class = static_cast<int32_t>(index);
  }
  return size_classes[last_deallocation_class].deallocate(pointer);
}

// ---------------------------------------------------------------------------
// Registry.

namespace {

DYNAMIC_ARRAY<FIXED_SIZE_POOL*>* pool_registry = nullptr;

// Storage of the program's pools: constructed in place on first use and
// never destroyed by the language, so no exit-time destructor runs after
// fixed_size_pool_registry_destroy has released them.
alignas(FIXED_SIZE_POOL) unsigned char general_pool_storage[sizeof(FIXED_SIZE_POOL)];
alignas(FIXED_SIZE_POOL) unsigned char particle_pool_storage[sizeof(FIXED_SIZE_POOL)];

FIXED_SIZE_POOL* make_registered_pool(void* storage, uint32_t chunk_bytes, uint32_t maximum_bytes) {
  FIXED_SIZE_POOL* pool = ::new (storage) FIXED_SIZE_POOL(chunk_bytes, maximum_bytes);
  fixed_size_pool_registry_add(pool);
  return pool;
}

}  // namespace

DYNAMIC_ARRAY<FIXED_SIZE_POOL*>* fixed_size_pool_registry() {
  if (!pool_registry) pool_registry = HF_NEW(DYNAMIC_ARRAY<FIXED_SIZE_POOL*>);
  return pool_registry;
}

void fixed_size_pool_registry_add(FIXED_SIZE_POOL* pool) {
  DYNAMIC_ARRAY<FIXED_SIZE_POOL*>* registry = fixed_size_pool_registry();
  if (!registry || !pool) return;
  if (registry->count() == registry->capacity()) {
    registry->reserve(registry->capacity() ? registry->capacity() * 2 : 1);
  }
  registry->append(pool);
}

void fixed_size_pool_registry_remove(FIXED_SIZE_POOL* pool) {
  if (!pool_registry) return;
  for (uint32_t i = 0; i < pool_registry->count(); ++i) {
    if ((*pool_registry)[i] == pool) {
      pool_registry->remove_at(i);
      return;
    }
  }
}

void fixed_size_pool_registry_destroy() {
  if (!pool_registry) return;
  for (FIXED_SIZE_POOL* pool : *pool_registry) pool->release_all();
  HF_DELETE(pool_registry);
  pool_registry = nullptr;
}

FIXED_SIZE_POOL& fixed_size_pool_general() {
  static FIXED_SIZE_POOL* pool = make_registered_pool(general_pool_storage, 4096, 64);
  return *pool;
}

FIXED_SIZE_POOL& fixed_size_pool_particles() {
  static FIXED_SIZE_POOL* pool = make_registered_pool(particle_pool_storage, 32768, 256);
  return *pool;
}
