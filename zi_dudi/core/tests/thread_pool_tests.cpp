// Worker thread pool: run, suspend, resume, stop, re-use, shut-down and the
// freezing of other workers.
#include "zi_dudi/core/thread_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/sys/tests/test_support.h"

namespace {

struct JOB_CONTEXT {
  std::atomic<int32_t> runs{0};        // job entries
  std::atomic<int32_t> loops{0};       // passes through a busy job's loop
  std::atomic<bool> quit{false};       // ends a busy job's current run
  std::atomic<bool> freeze_others{false};  // asks a busy job to call suspend_others
};

void count_job(void* argument) { static_cast<JOB_CONTEXT*>(argument)->runs.fetch_add(1); }

// Loops through a park point until quit; then returns (quit is re-armed by the test).
void busy_job(void* argument) {
  JOB_CONTEXT* context = static_cast<JOB_CONTEXT*>(argument);
  context->runs.fetch_add(1);
  while (!context->quit.load(std::memory_order_acquire)) {
    if (context->freeze_others.exchange(false)) thread_pool_suspend_others();
    context->loops.fetch_add(1);
    sys_thread_checkpoint();
  }
}

// Spins with no park point until quit, then returns.
void spin_job(void* argument) {
  JOB_CONTEXT* context = static_cast<JOB_CONTEXT*>(argument);
  context->runs.fetch_add(1);
  while (!context->quit.load(std::memory_order_acquire)) std::this_thread::yield();
}

class ThreadPool : public ::testing::Test {
 protected:
  void SetUp() override { thread_pool_stop_all(); }
  void TearDown() override { thread_pool_stop_all(); }
};

}  // namespace

TEST_F(ThreadPool, JobRunsSuspendsRunsAgainOnResumeAndStops) {
  JOB_CONTEXT context;
  THREAD_RECORD* record = thread_start(count_job, &context, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->thread, nullptr);
  EXPECT_FALSE(record->free.load());
  // Bound but not resumed: the job has not run.
  EXPECT_TRUE(eventually([&] { return sys_thread_is_waiting(record->thread); }));
  EXPECT_EQ(context.runs.load(), 0);
  EXPECT_FALSE(record->is_idle());

  ASSERT_TRUE(record->resume());
  ASSERT_TRUE(eventually([&] { return record->is_idle(); }));
  EXPECT_EQ(context.runs.load(), 1);
  // Once idle the worker suspends itself and stays so until resumed.
  ASSERT_TRUE(eventually([&] { return sys_thread_is_waiting(record->thread); }));
  EXPECT_EQ(context.runs.load(), 1);

  ASSERT_TRUE(record->resume());
  ASSERT_TRUE(eventually([&] { return context.runs.load() == 2; }));
  EXPECT_TRUE(record->is_idle());

  record->stop();
  EXPECT_EQ(record->thread, nullptr);
  EXPECT_EQ(record->thread_id, 0u);
  EXPECT_TRUE(record->free.load());
  EXPECT_FALSE(record->idle.load());
  EXPECT_FALSE(record->stop_flag.load());
  EXPECT_FALSE(record->resume());
  EXPECT_EQ(context.runs.load(), 2);
}

TEST_F(ThreadPool, StopWaitsForARunningJobToReturn) {
  JOB_CONTEXT context;
  THREAD_RECORD* record = thread_start(busy_job, &context, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->resume());
  ASSERT_TRUE(eventually([&] { return context.loops.load() > 0; }));
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    context.quit.store(true, std::memory_order_release);
  });
  record->stop();  // returns only once the job has returned and the thread ended
  stopper.join();
  EXPECT_EQ(record->thread, nullptr);
  EXPECT_TRUE(record->free.load());
  EXPECT_EQ(context.runs.load(), 1);
}

TEST_F(ThreadPool, RecordIsReusedWithANewThreadAfterStop) {
  JOB_CONTEXT first;
  JOB_CONTEXT second;
  THREAD_RECORD* record = thread_start(count_job, &first, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->resume());
  record->stop();
  ASSERT_EQ(record->thread, nullptr);

  THREAD_RECORD* again = thread_start(count_job, &second, THREAD_PRIORITY_NORMAL_INDEX);
  EXPECT_EQ(again, record);
  EXPECT_EQ(thread_pool_record_count(), 1u);
  ASSERT_NE(again->thread, nullptr);
  ASSERT_TRUE(again->resume());
  ASSERT_TRUE(eventually([&] { return again->is_idle(); }));
  EXPECT_EQ(first.runs.load(), 1);
  EXPECT_EQ(second.runs.load(), 1);
  again->stop();
}

TEST_F(ThreadPool, PriorityIsSetOnlyWhenTheIndexDiffers) {
  JOB_CONTEXT context;
  struct CASE {
    uint8_t index;
    uint32_t calls;
  };
  const CASE cases[] = {{3, 0}, {4, 1}, {0, 1}, {6, 1}};
  for (const CASE& c : cases) {
    uint32_t before = sys_thread_priority_call_count();
    THREAD_RECORD* record = thread_start(count_job, &context, c.index);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(sys_thread_priority_call_count() - before, c.calls) << int(c.index);
    EXPECT_EQ(record->priority_index, c.index);
    ASSERT_TRUE(record->resume());
    record->stop();
  }
  // Outside the table: refused before any record is bound.
  uint32_t records = thread_pool_record_count();
  EXPECT_EQ(thread_start(count_job, &context, 7), nullptr);
  EXPECT_EQ(thread_pool_record_count(), records);
}

TEST_F(ThreadPool, StopAllEndsEveryWorkerAndKeepsABusyOnesRecordAlive) {
  JOB_CONTEXT idle_context;
  JOB_CONTEXT unstarted_context;
  static JOB_CONTEXT busy_context;  // the let-go worker may use it after this test
  busy_context.runs.store(0);
  busy_context.loops.store(0);
  busy_context.quit.store(false);

  THREAD_RECORD* idle = thread_start(count_job, &idle_context, THREAD_PRIORITY_NORMAL_INDEX);
  THREAD_RECORD* unstarted = thread_start(count_job, &unstarted_context, THREAD_PRIORITY_NORMAL_INDEX);
  THREAD_RECORD* busy = thread_start(busy_job, &busy_context, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(unstarted, nullptr);
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(thread_pool_record_count(), 3u);
  ASSERT_TRUE(idle->resume());
  ASSERT_TRUE(busy->resume());
  ASSERT_TRUE(eventually([&] { return idle->is_idle() && busy_context.loops.load() > 0; }));

  thread_pool_stop_all();
  EXPECT_EQ(thread_pool_record_count(), 0u);
  EXPECT_EQ(idle_context.runs.load(), 1);
  EXPECT_EQ(unstarted_context.runs.load(), 0);  // ended without ever running its job

  // The busy job runs on after shut-down; once it returns, its worker writes
  // its record (idle) and ends on the stop flag. The record's storage must
  // still be there (AddressSanitizer reports it otherwise).
  EXPECT_TRUE(busy->stop_flag.load());
  int32_t loops = busy_context.loops.load();
  EXPECT_TRUE(eventually([&] { return busy_context.loops.load() > loops; }));
  busy_context.quit.store(true, std::memory_order_release);
  EXPECT_TRUE(eventually([&] { return busy->is_idle(); }));
  EXPECT_EQ(busy_context.runs.load(), 1);

  // A fresh pool starts empty after shut-down.
  JOB_CONTEXT later;
  THREAD_RECORD* record = thread_start(count_job, &later, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(thread_pool_record_count(), 1u);
  ASSERT_TRUE(record->resume());
  record->stop();
}

TEST_F(ThreadPool, SuspendOthersFromAWorkerLeavesThatWorkerRunning) {
  JOB_CONTEXT caller_context;
  JOB_CONTEXT other_context;
  THREAD_RECORD* caller = thread_start(busy_job, &caller_context, THREAD_PRIORITY_NORMAL_INDEX);
  THREAD_RECORD* other = thread_start(busy_job, &other_context, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(caller, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(caller->resume());
  ASSERT_TRUE(other->resume());
  ASSERT_TRUE(eventually([&] { return caller_context.loops.load() > 0 && other_context.loops.load() > 0; }));

  caller_context.freeze_others.store(true);
  ASSERT_TRUE(eventually([&] { return sys_thread_is_waiting(other->thread); }));
  int32_t frozen_at = other_context.loops.load();
  int32_t caller_at = caller_context.loops.load();
  EXPECT_TRUE(eventually([&] { return caller_context.loops.load() > caller_at + 100; }));
  EXPECT_EQ(other_context.loops.load(), frozen_at);
  EXPECT_FALSE(sys_thread_is_waiting(caller->thread));

  thread_pool_resume_others();
  EXPECT_TRUE(eventually([&] { return other_context.loops.load() > frozen_at; }));

  caller_context.quit.store(true);
  other_context.quit.store(true);
  caller->stop();
  other->stop();
}

TEST_F(ThreadPool, ResumeOthersReleasesAWorkerWhoseJobReturnedBeforeParking) {
  JOB_CONTEXT context;
  THREAD_RECORD* record = thread_start(spin_job, &context, THREAD_PRIORITY_NORMAL_INDEX);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->resume());
  ASSERT_TRUE(eventually([&] { return context.runs.load() == 1; }));

  thread_pool_suspend_others();  // busy, so a park request is raised
  context.quit.store(true, std::memory_order_release);
  // The job returns without passing a park point and the worker suspends
  // itself as usual.
  ASSERT_TRUE(eventually([&] { return record->is_idle() && sys_thread_is_waiting(record->thread); }));
  thread_pool_resume_others();

  // The next run must not be caught by the old request.
  ASSERT_TRUE(record->resume());
  EXPECT_TRUE(eventually([&] { return context.runs.load() == 2; }));
  record->stop();
}
