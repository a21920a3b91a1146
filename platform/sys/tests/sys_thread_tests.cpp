// Worker threads: suspended start, self-suspend, cooperative suspend of
// another thread, exit codes, priorities and closing.
#include "platform/sys/sys_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sys/tests/test_support.h"

namespace {

// Shared between a test and its thread; statics outlive a detached thread.
struct PROBE {
  std::atomic<int32_t> runs{0};        // passes through the entry's loop
  std::atomic<bool> release{false};    // the test lets the entry go on or end
  std::atomic<uint32_t> seen_id{0};    // sys_thread_current_id inside the thread
  std::atomic<bool> self_suspend_result{false};
};

int32_t count_once(void* argument) {
  PROBE* probe = static_cast<PROBE*>(argument);
  probe->seen_id.store(sys_thread_current_id(), std::memory_order_release);
  probe->runs.fetch_add(1, std::memory_order_acq_rel);
  return -260;
}

// Runs, suspends itself, runs again once resumed.
int32_t suspend_between_runs(void* argument) {
  PROBE* probe = static_cast<PROBE*>(argument);
  probe->runs.fetch_add(1, std::memory_order_acq_rel);
  probe->self_suspend_result.store(sys_thread_suspend_self(), std::memory_order_release);
  probe->runs.fetch_add(1, std::memory_order_acq_rel);
  return 7;
}

// Loops through a park point until released.
int32_t loop_checkpoint(void* argument) {
  PROBE* probe = static_cast<PROBE*>(argument);
  while (!probe->release.load(std::memory_order_acquire)) {
    probe->runs.fetch_add(1, std::memory_order_acq_rel);
    sys_thread_checkpoint();
  }
  return 0;
}

int32_t loop_sleep(void* argument) {
  PROBE* probe = static_cast<PROBE*>(argument);
  while (!probe->release.load(std::memory_order_acquire)) {
    probe->runs.fetch_add(1, std::memory_order_acq_rel);
    sys_thread_sleep(1);
  }
  return 0;
}

// Spins (no park point) until released, then suspends itself once.
int32_t spin_then_suspend(void* argument) {
  PROBE* probe = static_cast<PROBE*>(argument);
  probe->runs.fetch_add(1, std::memory_order_acq_rel);
  while (!probe->release.load(std::memory_order_acquire)) std::this_thread::yield();
  sys_thread_suspend_self();
  probe->runs.fetch_add(1, std::memory_order_acq_rel);
  return 0;
}

int32_t exit_code_of(SYS_THREAD* thread) {
  int32_t code = 0;
  EXPECT_TRUE(sys_thread_exit_code(thread, &code));
  return code;
}

}  // namespace

TEST(SysThread, EntryRunsOnlyAfterResumeAndReportsItsExitCode) {
  PROBE probe;
  uint32_t id = 0;
  SYS_THREAD* thread = sys_thread_create_suspended(count_once, &probe, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(sys_thread_id(thread), id);
  EXPECT_NE(id, sys_thread_current_id());
  EXPECT_TRUE(eventually([&] { return sys_thread_is_waiting(thread); }));
  EXPECT_EQ(probe.runs.load(), 0);
  EXPECT_EQ(exit_code_of(thread), SYS_THREAD_STILL_ACTIVE);
  EXPECT_FALSE(sys_thread_wait(thread, 1));

  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(sys_thread_wait(thread, 10000));
  EXPECT_EQ(probe.runs.load(), 1);
  EXPECT_EQ(probe.seen_id.load(), id);
  EXPECT_EQ(exit_code_of(thread), -260);
  // Resuming an ended thread does no harm either.
  EXPECT_TRUE(sys_thread_resume(thread));
  EXPECT_TRUE(sys_thread_close(thread));
}

TEST(SysThread, ClosingANeverResumedThreadEndsItWithoutRunningTheEntry) {
  PROBE probe;
  SYS_THREAD* thread = sys_thread_create_suspended(count_once, &probe, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_TRUE(sys_thread_close(thread));  // joined, not left blocked
  EXPECT_EQ(probe.runs.load(), 0);
}

TEST(SysThread, SelfSuspendBlocksUntilResumed) {
  PROBE probe;
  SYS_THREAD* thread = sys_thread_create_suspended(suspend_between_runs, &probe, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(eventually([&] { return probe.runs.load() == 1 && sys_thread_is_waiting(thread); }));
  EXPECT_EQ(exit_code_of(thread), SYS_THREAD_STILL_ACTIVE);
  EXPECT_FALSE(sys_thread_wait(thread, 20));
  EXPECT_EQ(probe.runs.load(), 1);

  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(sys_thread_wait(thread, 10000));
  EXPECT_EQ(probe.runs.load(), 2);
  EXPECT_TRUE(probe.self_suspend_result.load());
  EXPECT_EQ(exit_code_of(thread), 7);
  EXPECT_TRUE(sys_thread_close(thread));
}

TEST(SysThread, ResumingARunningThreadIsNotBankedForALaterSuspend) {
  PROBE probe;
  SYS_THREAD* thread = sys_thread_create_suspended(spin_then_suspend, &probe, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(eventually([&] { return probe.runs.load() == 1; }));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(sys_thread_resume(thread));
  probe.release.store(true, std::memory_order_release);
  // The extra resumes must not have pushed the count below 0: the thread
  // really suspends, and one resume lets it finish.
  ASSERT_TRUE(eventually([&] { return sys_thread_is_waiting(thread) || probe.runs.load() == 2; }));
  EXPECT_EQ(probe.runs.load(), 1);
  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(sys_thread_wait(thread, 10000));
  EXPECT_EQ(probe.runs.load(), 2);
  EXPECT_TRUE(sys_thread_close(thread));
}

TEST(SysThread, SuspendOtherParksAtTheNextParkPointUntilResumeOther) {
  const SYS_THREAD_ENTRY loops[] = {loop_checkpoint, loop_sleep};
  for (SYS_THREAD_ENTRY entry : loops) {
    PROBE probe;
    SYS_THREAD* thread = sys_thread_create_suspended(entry, &probe, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(sys_thread_resume(thread));
    ASSERT_TRUE(eventually([&] { return probe.runs.load() > 0; }));

    sys_thread_suspend_other(thread);
    ASSERT_TRUE(eventually([&] { return sys_thread_is_waiting(thread); }));
    int32_t parked_at = probe.runs.load();
    EXPECT_FALSE(sys_thread_wait(thread, 20));
    EXPECT_EQ(probe.runs.load(), parked_at);
    // A plain resume does not lift a park request.
    EXPECT_TRUE(sys_thread_resume(thread));
    EXPECT_TRUE(sys_thread_is_waiting(thread));

    sys_thread_resume_other(thread);
    EXPECT_TRUE(eventually([&] { return probe.runs.load() > parked_at; }));
    sys_thread_resume_other(thread);  // no request standing: nothing happens
    probe.release.store(true, std::memory_order_release);
    ASSERT_TRUE(sys_thread_wait(thread, 10000));
    EXPECT_TRUE(sys_thread_close(thread));
  }
}

TEST(SysThread, ClosingABusyThreadLetsItRunOn) {
  static PROBE probe;  // the detached thread may outlive this scope's stack
  probe.runs.store(0);
  probe.release.store(false);
  SYS_THREAD* thread = sys_thread_create_suspended(loop_checkpoint, &probe, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(eventually([&] { return probe.runs.load() > 0; }));
  EXPECT_FALSE(sys_thread_close(thread));
  int32_t at_close = probe.runs.load();
  EXPECT_TRUE(eventually([&] { return probe.runs.load() > at_close; }));
  probe.release.store(true, std::memory_order_release);
}

TEST(SysThread, PriorityIsBestEffortAndCounted) {
  PROBE probe;
  SYS_THREAD* thread = sys_thread_create_suspended(count_once, &probe, nullptr);
  ASSERT_NE(thread, nullptr);
  uint32_t before = sys_thread_priority_call_count();
  // Every step of the scale is accepted, whether or not the system grants it.
  for (int32_t priority : {-15, -2, -1, 0, 1, 2, 15}) {
    EXPECT_TRUE(sys_thread_set_priority(thread, priority)) << priority;
  }
  EXPECT_EQ(sys_thread_priority_call_count() - before, 7u);
  EXPECT_FALSE(sys_thread_set_priority(nullptr, 0));
  ASSERT_TRUE(sys_thread_resume(thread));
  ASSERT_TRUE(sys_thread_wait(thread, 10000));
  EXPECT_TRUE(sys_thread_set_priority(thread, 2));  // ended: nothing to change
  EXPECT_TRUE(sys_thread_close(thread));
}

TEST(SysThread, CallsFromThreadsNotMadeHereAndNullHandles) {
  EXPECT_FALSE(sys_thread_suspend_self());  // the test's own thread
  sys_thread_checkpoint();                  // a plain thread never parks
  sys_thread_sleep(0);
  EXPECT_FALSE(sys_thread_resume(nullptr));
  int32_t code = 0;
  EXPECT_FALSE(sys_thread_exit_code(nullptr, &code));
  EXPECT_FALSE(sys_thread_wait(nullptr, 1));
  EXPECT_EQ(sys_thread_id(nullptr), 0u);
  EXPECT_FALSE(sys_thread_is_waiting(nullptr));
  sys_thread_suspend_other(nullptr);
  sys_thread_resume_other(nullptr);
  EXPECT_TRUE(sys_thread_close(nullptr));
  EXPECT_EQ(sys_thread_create_suspended(nullptr, nullptr, nullptr), nullptr);
}
