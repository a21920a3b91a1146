// Tracked objects: destroying an object clears every watching reference;
// the node pool's blocks and counts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/util/memory/tracked_object.h"

namespace {

struct WATCHED : TRACKED_OBJECT {
  int value = 0;
};

// A reference that records the order of its notifications.
class RECORDING_REFERENCE final : public TRACKED_REFERENCE {
 public:
  RECORDING_REFERENCE(int id_value, std::vector<int>* log_value) : id(id_value), log(log_value) {}
  void object_destroyed() override {
    log->push_back(id);
    if (detach_inside) detach(watched);
  }
  int id;
  std::vector<int>* log;
  bool detach_inside = false;
  TRACKED_OBJECT* watched = nullptr;
};

int list_length(const TRACKED_OBJECT& object) {
  int n = 0;
  for (const TRACKED_NODE* node = object.first_reference_node(); node; node = node->next) ++n;
  return n;
}

}  // namespace

TEST(TrackedObject, DestroyingClearsEveryPointerAndNotifiesNewestFirst) {
  uint32_t in_use = tracked_nodes_in_use();
  std::vector<int> log;
  RECORDING_REFERENCE r1(1, &log), r2(2, &log), r3(3, &log);
  TRACKED_POINTER<WATCHED> p1, p2;
  {
    WATCHED object;
    r1.attach(&object);
    r2.attach(&object);
    p1.set(&object);
    r3.attach(&object);
    p2.set(&object);
    EXPECT_EQ(list_length(object), 5);
    EXPECT_EQ(tracked_nodes_in_use(), in_use + 5);
    EXPECT_EQ(p1.get(), &object);
    EXPECT_EQ(p1->value, 0);
  }
  EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(p1.get(), nullptr);
  EXPECT_FALSE(p2);
  EXPECT_EQ(tracked_nodes_in_use(), in_use);  // every node back on the free list
}

TEST(TrackedObject, ReferenceDetachingInsideItsNotificationChangesNothing) {
  uint32_t in_use = tracked_nodes_in_use();
  std::vector<int> log;
  RECORDING_REFERENCE a(1, &log), b(2, &log);
  {
    WATCHED object;
    a.attach(&object);
    b.attach(&object);
    b.detach_inside = true;
    b.watched = &object;
    a.detach_inside = true;
    a.watched = &object;
  }
  EXPECT_EQ(log, (std::vector<int>{2, 1}));
  EXPECT_EQ(tracked_nodes_in_use(), in_use);
}

TEST(TrackedObject, SettingMovesTheReferenceAndDetachingEmptiesTheList) {
  uint32_t in_use = tracked_nodes_in_use();
  WATCHED first, second;
  TRACKED_POINTER<WATCHED> p(&first);
  EXPECT_EQ(list_length(first), 1);
  p.set(&second);
  EXPECT_EQ(list_length(first), 0);
  EXPECT_EQ(first.first_reference_node(), nullptr);
  EXPECT_EQ(list_length(second), 1);
  {
    TRACKED_POINTER<WATCHED> copy(p);
    EXPECT_EQ(copy.get(), &second);
    EXPECT_EQ(list_length(second), 2);
  }  // a dying reference detaches itself
  EXPECT_EQ(list_length(second), 1);
  p.set(nullptr);
  EXPECT_EQ(second.first_reference_node(), nullptr);
  EXPECT_EQ(tracked_nodes_in_use(), in_use);

  // Detaching from an object the reference never joined, or from null, is ignored.
  std::vector<int> log;
  RECORDING_REFERENCE stranger(9, &log);
  TRACKED_POINTER<WATCHED> keeper(&first);
  stranger.detach(&first);
  stranger.detach(nullptr);
  EXPECT_EQ(list_length(first), 1);
}

TEST(TrackedObject, TheTwoHundredAndFirstRegistrationTakesASecondBlock) {
  ASSERT_TRUE(tracked_node_pool_release());  // start from no blocks
  WATCHED object;
  std::vector<std::unique_ptr<TRACKED_POINTER<WATCHED>>> pointers;
  for (int i = 0; i < 200; ++i) pointers.push_back(std::make_unique<TRACKED_POINTER<WATCHED>>(&object));
  EXPECT_EQ(tracked_node_block_count(), 1u);
  EXPECT_EQ(tracked_nodes_in_use(), 200u);
  pointers.push_back(std::make_unique<TRACKED_POINTER<WATCHED>>(&object));
  EXPECT_EQ(tracked_node_block_count(), 2u);
  EXPECT_EQ(tracked_nodes_in_use(), 201u);
  EXPECT_EQ(list_length(object), 201);

  // Nodes go back to the free list, never to the heap.
  pointers.clear();
  EXPECT_EQ(tracked_nodes_in_use(), 0u);
  EXPECT_EQ(tracked_node_block_count(), 2u);
  EXPECT_EQ(object.first_reference_node(), nullptr);
}

TEST(TrackedObject, PoolReleaseIsRefusedWhileNodesAreInUse) {
  WATCHED object;
  TRACKED_POINTER<WATCHED> p(&object);
  EXPECT_FALSE(tracked_node_pool_release());
  EXPECT_GT(tracked_node_block_count(), 0u);
  p.set(nullptr);
  EXPECT_TRUE(tracked_node_pool_release());
  EXPECT_EQ(tracked_node_block_count(), 0u);
  EXPECT_EQ(tracked_nodes_in_use(), 0u);
  // The pool refills on the next registration.
  p.set(&object);
  EXPECT_EQ(tracked_node_block_count(), 1u);
}
