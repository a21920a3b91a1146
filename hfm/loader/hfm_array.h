// HFM_ARRAY: the model library's growable array of objects.
//
// Fields, in order: elements (tracked block of capacity slots), capacity,
// count. A new array holds a block of 8 slots and no element. Appending to a
// full array doubles the block (the elements are copy-constructed into the
// new block in order, then destroyed); reserve_exact grows the block to
// exactly the size asked, which is how a chunk's records are allocated at
// once. Arrays never shrink: clear destroys the elements from the last to the
// first and keeps the block. Elements do not move except while the block
// grows, so pointers into an array stay valid until the next growth.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "zi_dudi/core/core_memory.h"

template <typename T>
class HFM_ARRAY {
 public:
  static constexpr uint32_t INITIAL_CAPACITY = 8;

  HFM_ARRAY() { allocate(INITIAL_CAPACITY); }
  explicit HFM_ARRAY(uint32_t initial_capacity) { allocate(initial_capacity ? initial_capacity : INITIAL_CAPACITY); }
  HFM_ARRAY(const HFM_ARRAY& other) {
    allocate(other.count_ ? other.count_ : INITIAL_CAPACITY);
    for (uint32_t i = 0; i < other.count_; ++i) append(other.elements_[i]);
  }
  HFM_ARRAY& operator=(const HFM_ARRAY& other) {
    if (this == &other) return *this;
    clear();
    reserve_exact(other.count_);
    for (uint32_t i = 0; i < other.count_; ++i) append(other.elements_[i]);
    return *this;
  }
  ~HFM_ARRAY() {
    clear();
    HF_FREE(elements_);
  }

  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  T& operator[](uint32_t i) { return elements_[i]; }
  const T& operator[](uint32_t i) const { return elements_[i]; }
  T* begin() { return elements_; }
  T* end() { return elements_ + count_; }
  const T* begin() const { return elements_; }
  const T* end() const { return elements_ + count_; }

  // Grows the block to exactly wanted slots when it holds fewer; false (the
  // block as it was) when the heap refuses.
  bool reserve_exact(uint32_t wanted) { return wanted <= capacity_ || move_to(wanted); }
  // Constructs one element at the end (doubling a full block); returns it.
  // Readers that construct many elements reserve first and stop at the
  // capacity, so the heap refusing a doubling here is the end of the program.
  template <typename... ARGS>
  T& emplace(ARGS&&... arguments) {
    if (count_ == capacity_ && !move_to(capacity_ ? capacity_ * 2 : INITIAL_CAPACITY)) std::abort();
    T* slot = new (elements_ + count_) T(std::forward<ARGS>(arguments)...);
    ++count_;
    return *slot;
  }
  void append(const T& value) { emplace(value); }
  // Destroys every element from the last to the first; the block stays.
  void clear() {
    while (count_) elements_[--count_].~T();
  }

 private:
  void allocate(uint32_t slots) {
    elements_ = static_cast<T*>(HF_ALLOC(sizeof(T) * slots));
    capacity_ = elements_ ? slots : 0;
  }
  bool move_to(uint32_t slots) {
    T* moved = static_cast<T*>(HF_ALLOC(sizeof(T) * size_t{slots}));
    if (!moved) return false;
    for (uint32_t i = 0; i < count_; ++i) {
      new (moved + i) T(elements_[i]);
      elements_[i].~T();
    }
    HF_FREE(elements_);
    elements_ = moved;
    capacity_ = slots;
    return true;
  }

  T* elements_ = nullptr;  // tracked block of capacity_ slots
  uint32_t capacity_ = 0;  // slots in the block
  uint32_t count_ = 0;     // constructed elements
};
