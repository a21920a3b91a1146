// The worker thread pool: records in one CHUNKED_ARRAY (first chunk 8,
// doubling), so a record's address, which its thread holds, never changes.
//
// Records are acquired, started, resumed and stopped by the thread that
// entered the program, but thread_pool_suspend_others may run on a worker
// (the fatal message box can be raised from the traffic thread). The walk of
// the pool and every change of a record's thread handle therefore happen under
// pool_mutex; nothing waits for a thread while holding it.
#include "zi_dudi/core/thread_pool.h"

#include <mutex>

#include "zi_dudi/hf_include/chunked_array.h"

namespace {

typedef CHUNKED_ARRAY<THREAD_RECORD> THREAD_POOL;

// A pool emptied while one of its jobs was still running. Its thread was let
// go and still holds its record's address, so the records are kept for the
// rest of the process: the link from retired_pools keeps them reachable and
// nothing ever frees them.
struct RETIRED_POOL {
  THREAD_POOL* pool;   // the records a let-go thread may still write
  RETIRED_POOL* next;  // earlier retired pool, null for the first
};

std::mutex pool_mutex;
// Made on first use and never destroyed by an exit-time destructor: a worker
// let go at shut-down may still touch its record while the process exits.
// The pool's storage comes from the language heap, like its chunks.
THREAD_POOL* thread_pool = nullptr;
RETIRED_POOL* retired_pools = nullptr;

THREAD_POOL& pool_locked() {
  if (!thread_pool) thread_pool = new THREAD_POOL(8, true);
  return *thread_pool;
}

bool make_thread(THREAD_RECORD& record) {
  uint32_t id = 0;
  SYS_THREAD* thread = sys_thread_create_suspended(thread_worker_main, &record, &id);
  if (!thread) return false;
  record.thread = thread;
  record.thread_id = id;
  return true;
}

THREAD_RECORD* acquire_locked() {
  THREAD_POOL& pool = pool_locked();
  for (THREAD_POOL::CHUNK* chunk = pool.first_chunk(); chunk; chunk = chunk->next) {
    for (uint32_t i = 0; i < chunk->count; ++i) {
      THREAD_RECORD& record = chunk->data[i];
      if (!record.free.load(std::memory_order_acquire)) continue;
      if (record.thread) return &record;
      if (make_thread(record)) {
        record.priority_index = THREAD_PRIORITY_NORMAL_INDEX;
        return &record;
      }
    }
  }
  THREAD_RECORD* record = pool.append();
  if (!make_thread(*record)) {
    pool.remove_last();
    return nullptr;
  }
  return record;
}

// Step 2 of stop: raise the stop flag and resume until the thread has ended.
// A resume that reaches the worker before it has suspended itself does
// nothing, so it is repeated; the wait returns as soon as the thread ends.
void end_worker(THREAD_RECORD& record) {
  for (;;) {
    record.stop_flag.store(true, std::memory_order_release);
    sys_thread_resume(record.thread);
    sys_thread_wait(record.thread, 1);
    int32_t code = 0;
    if (!sys_thread_exit_code(record.thread, &code) || code != SYS_THREAD_STILL_ACTIVE) return;
  }
}

}  // namespace

bool THREAD_RECORD::resume() { return thread && sys_thread_resume(thread); }

bool THREAD_RECORD::is_idle() const { return idle.load(std::memory_order_acquire); }

void THREAD_RECORD::stop() {
  if (!thread) {
    free.store(true, std::memory_order_release);
    return;
  }
  // The worker stores idle and then notifies, so this sleeps until the job
  // has returned rather than polling.
  idle.wait(false, std::memory_order_acquire);
  end_worker(*this);
  SYS_THREAD* ended;
  {
    std::lock_guard<std::mutex> lock(pool_mutex);
    ended = thread;
    thread = nullptr;
    thread_id = 0;
  }
  sys_thread_close(ended);
  idle.store(false, std::memory_order_release);
  stop_flag.store(false, std::memory_order_release);
  free.store(true, std::memory_order_release);
}

THREAD_RECORD* thread_pool_acquire() {
  std::lock_guard<std::mutex> lock(pool_mutex);
  return acquire_locked();
}

THREAD_RECORD* thread_start(THREAD_JOB job, void* argument, uint8_t priority_index) {
  // The index selects a row of thread_priority_table; a larger one would read
  // past it.
  if (priority_index >= sizeof(thread_priority_table) / sizeof(thread_priority_table[0])) {
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(pool_mutex);
  THREAD_RECORD* record = acquire_locked();
  if (!record) return nullptr;
  record->job = job;
  record->argument = argument;
  record->free.store(false, std::memory_order_release);
  if (priority_index != record->priority_index) {
    sys_thread_set_priority(record->thread, thread_priority_table[priority_index]);
    record->priority_index = priority_index;
  }
  return record;
}

int32_t thread_worker_main(void* argument) {
  THREAD_RECORD* record = static_cast<THREAD_RECORD*>(argument);
  for (;;) {
    if (record->job) record->job(record->argument);
    record->idle.store(true, std::memory_order_release);
    record->idle.notify_all();
    if (record->stop_flag.load(std::memory_order_acquire)) break;
    if (!sys_thread_suspend_self()) break;
    // Also the park point where a suspend_others request catches a worker
    // that has just been resumed.
    sys_thread_sleep(1);
    if (record->stop_flag.load(std::memory_order_acquire)) break;
  }
  record->stop_flag.store(true, std::memory_order_release);
  return THREAD_WORKER_EXIT_CODE;
}

void thread_pool_stop_all() {
  THREAD_POOL* pool;
  {
    // The pool is taken out whole, so that a worker calling suspend_others
    // meanwhile finds it empty instead of records being torn down.
    std::lock_guard<std::mutex> lock(pool_mutex);
    pool = thread_pool;
    thread_pool = nullptr;
  }
  if (!pool) return;
  uint32_t self = sys_thread_current_id();
  bool let_go = false;
  pool->for_each([&](THREAD_RECORD& record) {
    if (!record.thread) return;
    // A worker calling this from inside its own job cannot wait for itself.
    if (record.idle.load(std::memory_order_acquire) && !record.free.load(std::memory_order_acquire) &&
        record.thread_id != self) {
      end_worker(record);
    } else {
      // The job is running (or never started): when it returns, the worker
      // finds the stop flag and ends instead of suspending for ever.
      record.stop_flag.store(true, std::memory_order_release);
    }
    bool joined = sys_thread_close(record.thread);
    record.thread = nullptr;
    record.thread_id = 0;
    record.idle.store(false, std::memory_order_release);
    if (joined) {
      record.stop_flag.store(false, std::memory_order_release);
    } else {
      let_go = true;
    }
    record.free.store(true, std::memory_order_release);
  });
  if (let_go) {
    RETIRED_POOL* retired = new RETIRED_POOL{pool, nullptr};
    std::lock_guard<std::mutex> lock(pool_mutex);
    retired->next = retired_pools;
    retired_pools = retired;
  } else {
    delete pool;
  }
}

void thread_pool_suspend_others() {
  std::lock_guard<std::mutex> lock(pool_mutex);
  if (!thread_pool) return;
  uint32_t self = sys_thread_current_id();
  thread_pool->for_each([self](THREAD_RECORD& record) {
    if (record.thread && record.thread_id != self && !record.idle.load(std::memory_order_acquire)) {
      sys_thread_suspend_other(record.thread);
    }
  });
}

void thread_pool_resume_others() {
  // Every worker but the caller is released, not only those still busy: a
  // parked request can outlive the job's run (the job returns before reaching
  // a park point and sets idle), and a request left standing would freeze the
  // worker at its next resume.
  std::lock_guard<std::mutex> lock(pool_mutex);
  if (!thread_pool) return;
  uint32_t self = sys_thread_current_id();
  thread_pool->for_each([self](THREAD_RECORD& record) {
    if (record.thread && record.thread_id != self) sys_thread_resume_other(record.thread);
  });
}

uint32_t thread_pool_record_count() {
  std::lock_guard<std::mutex> lock(pool_mutex);
  return thread_pool ? thread_pool->count() : 0;
}
