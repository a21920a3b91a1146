// THREAD_RECORD: one re-usable worker of the library's thread pool.
//
// A user takes a record with thread_start (job, argument, priority index),
// resumes it, and later makes its job return by a flag of its own and calls
// stop. The job runs again after every further resume. The record, and while
// it is bound its thread, is kept for the next user. The network transport's
// traffic loop is one such job.
//
// Fields, in order:
//   job            - function run on the worker, taking argument; null while unbound
//   argument       - untyped pointer handed to job
//   thread         - platform thread handle; null when the record has no thread
//   thread_id      - kernel id of that thread; compared with the calling thread's
//   priority_index - 0..6 into thread_priority_table; 3 (normal) when a thread is made
//   idle           - set by the worker each time the job returns; not cleared when a
//                    resumed job runs again: the job has returned at least once
//   stop_flag      - set to make the worker end instead of suspending again
//   free           - true while the record is not bound to a user
//
// The worker reads job, argument and stop_flag and writes idle and stop_flag;
// the flags are atomics written with release and read with acquire. job and
// argument are written only while the worker is suspended, and the resume
// that follows orders them before the worker's reads.
//
// Suspending other workers (thread_pool_suspend_others, used while the fatal
// message box is up) is cooperative: a running job is parked only at its next
// sys_thread_sleep or sys_thread_checkpoint, so a job that wants to freeze
// with the others must pass through one of them.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sys/sys_thread.h"

// Job of a worker: receives the record's argument.
typedef void (*THREAD_JOB)(void* argument);

// Thread priority (engine scale) for each priority index 0..6: idle, lowest,
// below normal, normal, above normal, highest, time critical.
constexpr int32_t thread_priority_table[7] = {-15, -2, -1, 0, 1, 2, 15};
constexpr uint8_t THREAD_PRIORITY_NORMAL_INDEX = 3;

// Exit code of a worker thread that ended by its stop flag.
constexpr int32_t THREAD_WORKER_EXIT_CODE = -260;

struct THREAD_RECORD {
  THREAD_JOB job = nullptr;
  void* argument = nullptr;
  SYS_THREAD* thread = nullptr;
  uint32_t thread_id = 0;
  uint8_t priority_index = THREAD_PRIORITY_NORMAL_INDEX;
  std::atomic<bool> idle{false};
  std::atomic<bool> stop_flag{false};
  std::atomic<bool> free{true};

  // Resumes the thread (first start, or one more run of the job once idle).
  // False when the record has no thread.
  bool resume();
  bool is_idle() const;
  // Waits until the job has returned (a job that never returns keeps the
  // caller waiting; so does a record never resumed), ends the thread, and
  // frees the record without a thread.
  void stop();
};

// Binds a record with a suspended thread for the job; the caller resumes it.
// Null when no thread can be made or the priority index is above 6.
THREAD_RECORD* thread_start(THREAD_JOB job, void* argument, uint8_t priority_index);

// Internal step of thread_start: a free record with a (new or kept) suspended
// thread, or null.
THREAD_RECORD* thread_pool_acquire();

// Entry of every worker thread; the argument is its THREAD_RECORD. Returns
// THREAD_WORKER_EXIT_CODE.
int32_t thread_worker_main(void* record);

// Library shut-down: ends every worker and empties the pool. Idle workers are
// ended and joined, never-resumed ones end without running their job. A job
// still running is not waited for: its thread is detached with its stop flag
// raised, so it ends as soon as the job returns, and the emptied pool's
// records are then kept (never freed) because that thread still writes its
// record. A later thread_start begins a fresh pool.
void thread_pool_stop_all();

// Parks every worker other than the calling thread whose job is running
// (idle false), at its next park point.
void thread_pool_suspend_others();
// Releases every worker other than the calling thread that a
// thread_pool_suspend_others left parked or waiting to park.
void thread_pool_resume_others();

// Records in the pool (bound or free), for tests and statistics.
uint32_t thread_pool_record_count();
