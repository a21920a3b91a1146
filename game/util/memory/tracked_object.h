// TRACKED_OBJECT and TRACKED_REFERENCE: objects that tell their watchers
// when they die.
//
// A game object that others point at for a long time (characters, armies,
// units) derives from TRACKED_OBJECT. Whoever keeps a pointer to it keeps it
// in a TRACKED_REFERENCE attached to the object; the object's destructor
// calls object_destroyed on every attached reference, newest first, so no
// link to a dead object survives. TRACKED_POINTER is the usual reference: a
// pointer that becomes null when its object dies.
//
// TRACKED_OBJECT fields, in order (after the virtual table):
//   references        head of this object's registration nodes, newest
//                     first; null when nobody watches
//   being_destroyed   false until the destructor starts; detaches are
//                     ignored from then on, so a reference may detach itself
//                     inside its notification
//
// Registration nodes come from one global pool of blocks of 200 nodes
// (tracked allocations); a block is added only when the free list runs dry
// and nodes go back to the free list, never to the heap, until exit frees
// every block. Attaching and detaching allocate nothing else.
//
// Main thread only: the pool is global and unguarded.
#pragma once

#include <cstdint>

class TRACKED_REFERENCE;

// One registration: the watching reference and the next node of its object.
struct TRACKED_NODE {
  TRACKED_REFERENCE* reference;  // the watcher; null while the node is free
  TRACKED_NODE* next;            // next node of the object's list or of the free list
};

constexpr uint32_t TRACKED_NODES_PER_BLOCK = 200;

class TRACKED_OBJECT {
 public:
  TRACKED_OBJECT() = default;
  // A copy is a new object: nobody watches it yet.
  TRACKED_OBJECT(const TRACKED_OBJECT&) {}
  TRACKED_OBJECT& operator=(const TRACKED_OBJECT&) { return *this; }
  // Notifies every attached reference, newest first, and frees their nodes.
  virtual ~TRACKED_OBJECT();

  // Registers reference at the head of this object's list; returns its node
  // (null only when a node block could not be allocated).
  TRACKED_NODE* add_reference(TRACKED_REFERENCE* reference);

  // For inspection and tests.
  const TRACKED_NODE* first_reference_node() const { return references; }
  bool is_being_destroyed() const { return being_destroyed; }

 private:
  friend class TRACKED_REFERENCE;

  TRACKED_NODE* references = nullptr;  // newest first
  bool being_destroyed = false;        // set when destruction begins
};

class TRACKED_REFERENCE {
 public:
  // Called when a watched object is being destroyed. The object is still
  // valid only as far as its TRACKED_OBJECT part goes.
  virtual void object_destroyed() = 0;

  // Registers this reference with object (null: nothing).
  void attach(TRACKED_OBJECT* object);
  // Removes this reference's node from object's list; nothing while the
  // object is being destroyed, for a null object or when not attached.
  void detach(TRACKED_OBJECT* object);

 protected:
  ~TRACKED_REFERENCE() = default;
};

// A pointer to a tracked object of type T that becomes null when the object
// dies. Setting it detaches from the old object and attaches to the new one;
// destroying it detaches.
template <class T>
class TRACKED_POINTER final : public TRACKED_REFERENCE {
 public:
  TRACKED_POINTER() = default;
  explicit TRACKED_POINTER(T* object) { set(object); }
  TRACKED_POINTER(const TRACKED_POINTER& other) : TRACKED_REFERENCE() { set(other.object); }
  TRACKED_POINTER& operator=(const TRACKED_POINTER& other) {
    set(other.object);
    return *this;
  }
  virtual ~TRACKED_POINTER() { set(nullptr); }

  void set(T* new_object) {
    if (new_object == object) return;
    if (object) detach(object);
    object = new_object;
    if (object) attach(object);
  }
  T* get() const { return object; }
  T* operator->() const { return object; }
  explicit operator bool() const { return object != nullptr; }

  void object_destroyed() override { object = nullptr; }

 private:
  T* object = nullptr;  // the watched object, null when none or dead
};

// Pool figures, for tests and statistics.
uint32_t tracked_node_block_count();
uint32_t tracked_nodes_in_use();
// Frees every node block and zeroes the counters; runs by itself at exit.
// Refused (false, nothing freed) while any node is in use: an object still
// alive at exit keeps its nodes, and the leak report lists their blocks.
bool tracked_node_pool_release();
