// DYNAMIC_ARRAY: the program's growable array.
//
// Storage, capacity and count, in this order. Appending to a full array
// doubles the capacity (8 when it was 0), moves the elements into the new
// storage and frees the old one, so element addresses change on growth: keep
// indices, not pointers. Storage comes from the language heap.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

template <class T>
class DYNAMIC_ARRAY {
 public:
  DYNAMIC_ARRAY() = default;
  DYNAMIC_ARRAY(const DYNAMIC_ARRAY& other) { copy_from(other); }
  DYNAMIC_ARRAY& operator=(const DYNAMIC_ARRAY& other) {
    if (this != &other) {
      clear();
      copy_from(other);
    }
    return *this;
  }
  DYNAMIC_ARRAY(DYNAMIC_ARRAY&& other) noexcept
      : data_(other.data_), capacity_(other.capacity_), count_(other.count_) {
    other.data_ = nullptr;
    other.capacity_ = other.count_ = 0;
  }
  DYNAMIC_ARRAY& operator=(DYNAMIC_ARRAY&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      capacity_ = other.capacity_;
      count_ = other.count_;
      other.data_ = nullptr;
      other.capacity_ = other.count_ = 0;
    }
    return *this;
  }
  ~DYNAMIC_ARRAY() { release(); }

  template <class... ARGS>
  T& append(ARGS&&... args) {
    if (count_ == capacity_) reserve(capacity_ ? capacity_ * 2 : 8);
    T* element = ::new (static_cast<void*>(data_ + count_)) T(std::forward<ARGS>(args)...);
    ++count_;
    return *element;
  }

  // Inserts before index (index <= count), moving the later elements up.
  template <class... ARGS>
  T& insert_at(uint32_t index, ARGS&&... args) {
    if (index >= count_) return append(std::forward<ARGS>(args)...);
    T value(std::forward<ARGS>(args)...);
    // Grow first: the last element must not be moved out of storage that the
    // growth is about to free.
    if (count_ == capacity_) reserve(capacity_ * 2);
    ::new (static_cast<void*>(data_ + count_)) T(std::move(data_[count_ - 1]));
    ++count_;
    for (uint32_t i = count_ - 2; i > index; --i) data_[i] = std::move(data_[i - 1]);
    data_[index] = std::move(value);
    return data_[index];
  }

  // Removes the element at index keeping the order of the rest.
  void remove_at(uint32_t index) {
    if (index >= count_) return;
    for (uint32_t i = index; i + 1 < count_; ++i) data_[i] = std::move(data_[i + 1]);
    --count_;
    data_[count_].~T();
  }

  // Removes the element at index by moving the last element into its place.
  void remove_swap(uint32_t index) {
    if (index >= count_) return;
    if (index + 1 != count_) data_[index] = std::move(data_[count_ - 1]);
    --count_;
    data_[count_].~T();
  }

  void remove_last() {
    if (count_ == 0) return;
    --count_;
    data_[count_].~T();
  }

  // Makes room for at least capacity elements.
  void reserve(uint32_t capacity) {
    if (capacity <= capacity_) return;
    T* storage = static_cast<T*>(::operator new(sizeof(T) * capacity, std::align_val_t(alignof(T))));
    for (uint32_t i = 0; i < count_; ++i) {
      ::new (static_cast<void*>(storage + i)) T(std::move(data_[i]));
      data_[i].~T();
    }
    if (data_) ::operator delete(data_, std::align_val_t(alignof(T)));
    data_ = storage;
    capacity_ = capacity;
  }

  // Destroys the elements, keeps the storage.
  void clear() {
    for (uint32_t i = count_; i > 0; --i) data_[i - 1].~T();
    count_ = 0;
  }

  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](uint32_t index) { return data_[index]; }
  const T& operator[](uint32_t index) const { return data_[index]; }
  T& last() { return data_[count_ - 1]; }
  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

 private:
  void copy_from(const DYNAMIC_ARRAY& other) {
    reserve(other.count_);
    for (uint32_t i = 0; i < other.count_; ++i) append(other.data_[i]);
  }
  void release() {
    clear();
    if (data_) ::operator delete(data_, std::align_val_t(alignof(T)));
    data_ = nullptr;
    capacity_ = 0;
  }

  T* data_ = nullptr;      // storage of capacity elements, the first count constructed
  uint32_t capacity_ = 0;  // room in elements
  uint32_t count_ = 0;     // elements in use
};
