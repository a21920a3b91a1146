// CHUNKED_ARRAY: an array kept as a chain of chunks, addressed by element index.
//
// Elements never move once appended, so their addresses are stable handles
// (the string pool's slots, input-file state records, worker-thread records,
// database records). Each chunk holds its element storage, its capacity, its
// element count and the link to the next chunk. The first chunk is made with
// the array; a further chunk is made when an append finds the last one full,
// with either the same capacity or twice the capacity of the chunk before it.
//
// Emptying comes in two kinds: clear frees every chunk but the first, empty
// keeps every chunk for reuse (the model renderers' pools refill the same
// chunks on every build, and appends walk into the kept chunks in order).
//
// Chunk storage comes from the language heap: the array is used by the string
// pool before any other object of the program exists.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

template <class T>
class CHUNKED_ARRAY {
 public:
  struct CHUNK {
    T* data;            // element storage of capacity elements, first count constructed
    CHUNK* next;        // following chunk, null for the last
    uint32_t count;     // constructed elements in this chunk
    uint32_t capacity;  // room of this chunk
  };

  // first_capacity: room of the first chunk (at least 1); doubling: every
  // further chunk twice the one before it, else all chunks alike.
  explicit CHUNKED_ARRAY(uint32_t first_capacity = 8, bool doubling = true)
      : first_capacity_(first_capacity ? first_capacity : 1), doubling_(doubling) {
    first_ = make_chunk(first_capacity_);
    last_ = first_;
  }
  CHUNKED_ARRAY(const CHUNKED_ARRAY&) = delete;
  CHUNKED_ARRAY& operator=(const CHUNKED_ARRAY&) = delete;
  ~CHUNKED_ARRAY() {
    clear();
    destroy_chunk(first_);
  }

  // Constructs a new last element from the arguments; returns its stable address.
  template <class... ARGS>
  T* append(ARGS&&... args) {
    while (last_->count == last_->capacity && last_->next) last_ = last_->next;
    if (last_->count == last_->capacity) {
      CHUNK* chunk = make_chunk(doubling_ ? last_->capacity * 2 : last_->capacity);
      last_->next = chunk;
      last_ = chunk;
    }
    T* element = ::new (static_cast<void*>(last_->data + last_->count)) T(std::forward<ARGS>(args)...);
    ++last_->count;
    ++count_;
    return element;
  }

  // Destroys the last element (the chunk stays for the next append).
  void remove_last() {
    if (count_ == 0) return;
    CHUNK* chunk = first_;
    while (chunk->next && chunk->next->count) chunk = chunk->next;
    --chunk->count;
    chunk->data[chunk->count].~T();
    --count_;
    last_ = chunk;
  }

  uint32_t count() const { return count_; }
  // Elements of a chain of chunks: the first chunk's count plus the count of
  // the rest of the chain, which ends at a missing next chunk or at a next
  // chunk holding no elements. 0 for no chain.
  static uint32_t count(const CHUNK* chain) {
    if (chain == nullptr) return 0;
    uint32_t total = chain->count;
    for (const CHUNK* chunk = chain->next; chunk != nullptr && chunk->count != 0; chunk = chunk->next) {
      total += chunk->count;
    }
    return total;
  }
  // Room of every chunk made so far.
  uint32_t capacity() const {
    uint32_t total = 0;
    for (const CHUNK* c = first_; c; c = c->next) total += c->capacity;
    return total;
  }

  // Element at index (index < count()); walks the chunks.
  T& at(uint32_t index) {
    CHUNK* chunk = first_;
    while (index >= chunk->count) {
      index -= chunk->count;
      chunk = chunk->next;
    }
    return chunk->data[index];
  }
  const T& at(uint32_t index) const { return const_cast<CHUNKED_ARRAY*>(this)->at(index); }
  T& operator[](uint32_t index) { return at(index); }
  const T& operator[](uint32_t index) const { return at(index); }

  // Chunk walk for callers that visit every element in order.
  CHUNK* first_chunk() { return first_; }
  const CHUNK* first_chunk() const { return first_; }

  // Visits every element in index order.
  template <class VISIT>
  void for_each(VISIT&& visit) {
    for (CHUNK* c = first_; c; c = c->next) {
      for (uint32_t i = 0; i < c->count; ++i) visit(c->data[i]);
    }
  }

  // Destroys every element (each chunk's from its last to its first); every
  // chunk and its storage stay for the next appends.
  void empty() {
    for (CHUNK* chunk = first_; chunk; chunk = chunk->next) {
      for (uint32_t i = chunk->count; i > 0; --i) chunk->data[i - 1].~T();
      chunk->count = 0;
    }
    last_ = first_;
    count_ = 0;
  }

  // Destroys every element and every chunk but the first.
  void clear() {
    CHUNK* chunk = first_;
    while (chunk) {
      for (uint32_t i = chunk->count; i > 0; --i) chunk->data[i - 1].~T();
      chunk->count = 0;
      CHUNK* next = chunk->next;
      if (chunk != first_) destroy_chunk(chunk);
      chunk = next;
    }
    first_->next = nullptr;
    last_ = first_;
    count_ = 0;
  }

 private:
  static CHUNK* make_chunk(uint32_t capacity) {
    CHUNK* chunk = new CHUNK;
    chunk->data = static_cast<T*>(::operator new(sizeof(T) * capacity, std::align_val_t(alignof(T))));
    chunk->next = nullptr;
    chunk->count = 0;
    chunk->capacity = capacity;
    return chunk;
  }
  static void destroy_chunk(CHUNK* chunk) {
    ::operator delete(chunk->data, std::align_val_t(alignof(T)));
    delete chunk;
  }

  CHUNK* first_;             // first chunk, made with the array
  CHUNK* last_;              // chunk that receives the next append
  uint32_t count_ = 0;       // elements in all chunks
  uint32_t first_capacity_;  // room of the first chunk
  bool doubling_;            // further chunks double in room
};
