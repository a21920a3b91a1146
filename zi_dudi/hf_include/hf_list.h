// HF_LIST: the library's intrusive doubly linked list.
//
// An element carries its own links (an HF_LIST_LINK member named by the list's
// second template argument), so linking and unlinking allocate nothing and an
// element can sit in several lists through several links. The list keeps its
// first and last element and a count; new elements go at the end unless
// inserted elsewhere. An element must be unlinked before it is destroyed.
#pragma once

#include <cstdint>

template <class T>
struct HF_LIST_LINK {
  T* previous = nullptr;  // towards the first element, null at the first
  T* next = nullptr;      // towards the last element, null at the last
};

template <class T, HF_LIST_LINK<T> T::*LINK>
class HF_LIST {
 public:
  T* first() const { return first_; }
  T* last() const { return last_; }
  uint32_t count() const { return count_; }
  bool empty() const { return first_ == nullptr; }
  static T* next(const T* element) { return (element->*LINK).next; }
  static T* previous(const T* element) { return (element->*LINK).previous; }

  void append(T* element) { insert_after(last_, element); }
  void prepend(T* element) { insert_before(first_, element); }

  // Links element after position (null position: at the front).
  void insert_after(T* position, T* element) {
    HF_LIST_LINK<T>& link = element->*LINK;
    link.previous = position;
    link.next = position ? (position->*LINK).next : first_;
    if (link.next) {
      (link.next->*LINK).previous = element;
    } else {
      last_ = element;
    }
    if (position) {
      (position->*LINK).next = element;
    } else {
      first_ = element;
    }
    ++count_;
  }

  // Links element before position (null position: at the end).
  void insert_before(T* position, T* element) {
    insert_after(position ? (position->*LINK).previous : last_, element);
  }

  // Unlinks an element of this list.
  void remove(T* element) {
    HF_LIST_LINK<T>& link = element->*LINK;
    if (link.previous) {
      (link.previous->*LINK).next = link.next;
    } else {
      first_ = link.next;
    }
    if (link.next) {
      (link.next->*LINK).previous = link.previous;
    } else {
      last_ = link.previous;
    }
    link.previous = link.next = nullptr;
    --count_;
  }

 private:
  T* first_ = nullptr;   // first element, null when empty
  T* last_ = nullptr;    // last element, null when empty
  uint32_t count_ = 0;   // linked elements
};
