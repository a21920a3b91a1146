// Worker threads over std::thread, a mutex and two condition variables per
// thread. See sys_thread.h for the suspend model and its park points.
#include "platform/sys/sys_thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

struct SYS_THREAD_STATE {
  SYS_THREAD_ENTRY entry = nullptr;  // run once resumed
  void* argument = nullptr;          // handed to entry
  std::mutex mutex;                  // guards every change a waiter sleeps on
  std::condition_variable wake;      // suspend count reached 0, park released, abandoned
  std::condition_variable changed;   // id published, finished
  std::atomic<uint32_t> id{0};                    // kernel tid; 0 until the thread has published it
  std::atomic<int32_t> suspend_count{1};          // made suspended
  std::atomic<bool> park_request{false};          // cooperative suspend by another thread
  std::atomic<bool> started{false};               // entry has begun
  std::atomic<bool> abandoned{false};             // closed before the entry began
  std::atomic<bool> finished{false};              // entry returned (or abandoned)
  std::atomic<bool> waiting{false};               // blocked in a suspension or a park
  std::atomic<int32_t> exit_code{SYS_THREAD_STILL_ACTIVE};

  // Blocks while suspended or parked. Called with the mutex held.
  void wait_until_runnable(std::unique_lock<std::mutex>& lock) {
    waiting.store(true, std::memory_order_release);
    wake.wait(lock, [this] {
      return abandoned.load(std::memory_order_acquire) ||
             (suspend_count.load(std::memory_order_acquire) == 0 &&
              !park_request.load(std::memory_order_acquire));
    });
    waiting.store(false, std::memory_order_release);
  }
};

// State of the calling thread when it was made here. Valid for the thread's
// whole life: the thread itself holds a reference to its state.
thread_local SYS_THREAD_STATE* current_state = nullptr;

std::atomic<uint32_t> priority_calls{0};

uint32_t kernel_thread_id() {
  static thread_local uint32_t id = static_cast<uint32_t>(syscall(SYS_gettid));
  return id;
}

void park_if_requested(SYS_THREAD_STATE* state) {
  if (!state || !state->park_request.load(std::memory_order_acquire)) return;
  std::unique_lock<std::mutex> lock(state->mutex);
  state->wait_until_runnable(lock);
}

void thread_wrapper(std::shared_ptr<SYS_THREAD_STATE> state) {
  current_state = state.get();
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->id.store(kernel_thread_id(), std::memory_order_release);
    state->changed.notify_all();
    // Made suspended: wait for the first resume (or for the handle to be
    // closed, which ends the thread without running the entry).
    state->wait_until_runnable(lock);
    if (state->abandoned.load(std::memory_order_acquire)) {
      state->exit_code.store(0, std::memory_order_release);
      state->finished.store(true, std::memory_order_release);
      state->changed.notify_all();
      current_state = nullptr;
      return;
    }
    state->started.store(true, std::memory_order_release);
  }
  int32_t code = state->entry(state->argument);
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->exit_code.store(code, std::memory_order_release);
    state->finished.store(true, std::memory_order_release);
    state->changed.notify_all();
  }
  current_state = nullptr;
}

// Engine priority (-15..15) to nice value (19..-20).
int priority_to_nice(int32_t priority) {
  if (priority <= -15) return 19;
  if (priority >= 15) return -20;
  switch (priority) {
    case -2: return 10;
    case -1: return 5;
    case 0: return 0;
    case 1: return -5;
    case 2: return -10;
    default: return priority < 0 ? 15 : -15;  // between the named steps
  }
}

}  // namespace

struct SYS_THREAD {
  std::thread thread;                      // joined or detached by sys_thread_close
  std::shared_ptr<SYS_THREAD_STATE> state;  // shared with the running thread
};

SYS_THREAD* sys_thread_create_suspended(SYS_THREAD_ENTRY entry, void* argument, uint32_t* out_id) {
  if (!entry) return nullptr;
  SYS_THREAD* handle = new (std::nothrow) SYS_THREAD;
  if (!handle) return nullptr;
  // The standard library reports a refused thread or a full heap by throwing;
  // the layer turns that into a null handle at once.
  try {
    handle->state = std::make_shared<SYS_THREAD_STATE>();
    handle->state->entry = entry;
    handle->state->argument = argument;
    handle->thread = std::thread(thread_wrapper, handle->state);
  } catch (const std::exception&) {
    delete handle;
    return nullptr;
  }
  // The id is known before the caller sees the handle, so that it can be
  // compared with sys_thread_current_id at once and priorities can be set.
  SYS_THREAD_STATE* state = handle->state.get();
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    state->changed.wait(lock, [state] { return state->id.load(std::memory_order_acquire) != 0; });
  }
  if (out_id) *out_id = state->id.load(std::memory_order_acquire);
  return handle;
}

bool sys_thread_resume(SYS_THREAD* thread) {
  if (!thread) return false;
  SYS_THREAD_STATE* state = thread->state.get();
  std::lock_guard<std::mutex> lock(state->mutex);
  int32_t count = state->suspend_count.load(std::memory_order_acquire);
  if (count > 0) {
    state->suspend_count.store(count - 1, std::memory_order_release);
    if (count == 1) state->wake.notify_all();
  }
  return true;
}

bool sys_thread_suspend_self() {
  SYS_THREAD_STATE* state = current_state;
  if (!state) return false;
  std::unique_lock<std::mutex> lock(state->mutex);
  state->suspend_count.store(state->suspend_count.load(std::memory_order_acquire) + 1,
                             std::memory_order_release);
  state->wait_until_runnable(lock);
  return true;
}

void sys_thread_suspend_other(SYS_THREAD* thread) {
  if (!thread) return;
  SYS_THREAD_STATE* state = thread->state.get();
  std::lock_guard<std::mutex> lock(state->mutex);
  state->park_request.store(true, std::memory_order_release);
}

void sys_thread_resume_other(SYS_THREAD* thread) {
  if (!thread) return;
  SYS_THREAD_STATE* state = thread->state.get();
  std::lock_guard<std::mutex> lock(state->mutex);
  if (!state->park_request.load(std::memory_order_acquire)) return;
  state->park_request.store(false, std::memory_order_release);
  state->wake.notify_all();
}

void sys_thread_checkpoint() { park_if_requested(current_state); }

void sys_thread_sleep(uint32_t milliseconds) {
  park_if_requested(current_state);
  if (milliseconds == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  park_if_requested(current_state);
}

uint32_t sys_thread_current_id() { return kernel_thread_id(); }

uint32_t sys_thread_id(const SYS_THREAD* thread) {
  return thread ? thread->state->id.load(std::memory_order_acquire) : 0;
}

bool sys_thread_set_priority(SYS_THREAD* thread, int32_t priority) {
  if (!thread) return false;
  priority_calls.fetch_add(1, std::memory_order_acq_rel);
  SYS_THREAD_STATE* state = thread->state.get();
  // Under the mutex a thread that has not finished cannot exit, so its tid
  // cannot have been handed to another thread meanwhile. On Linux
  // setpriority with a tid changes that one thread. A refusal (no right to
  // lower the nice value) is ignored: scheduling is a wish, never a failure.
  std::lock_guard<std::mutex> lock(state->mutex);
  if (state->finished.load(std::memory_order_acquire)) return true;
  id_t tid = static_cast<id_t>(state->id.load(std::memory_order_acquire));
  (void)setpriority(PRIO_PROCESS, tid, priority_to_nice(priority));
  return true;
}

uint32_t sys_thread_priority_call_count() { return priority_calls.load(std::memory_order_acquire); }

bool sys_thread_exit_code(const SYS_THREAD* thread, int32_t* out_code) {
  if (!thread || !out_code) return false;
  const SYS_THREAD_STATE* state = thread->state.get();
  *out_code = state->finished.load(std::memory_order_acquire)
                  ? state->exit_code.load(std::memory_order_acquire)
                  : SYS_THREAD_STILL_ACTIVE;
  return true;
}

bool sys_thread_is_waiting(const SYS_THREAD* thread) {
  return thread && thread->state->waiting.load(std::memory_order_acquire);
}

bool sys_thread_wait(SYS_THREAD* thread, uint32_t timeout_ms) {
  if (!thread) return false;
  SYS_THREAD_STATE* state = thread->state.get();
  std::unique_lock<std::mutex> lock(state->mutex);
  return state->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [state] {
    return state->finished.load(std::memory_order_acquire);
  });
}

bool sys_thread_close(SYS_THREAD* thread) {
  if (!thread) return true;
  SYS_THREAD_STATE* state = thread->state.get();
  bool join = false;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->finished.load(std::memory_order_acquire)) {
      join = true;
    } else if (!state->started.load(std::memory_order_acquire) &&
               state->suspend_count.load(std::memory_order_acquire) > 0) {
      // Never resumed: nobody could resume it after this, so end it here
      // rather than leave a thread blocked until the process ends.
      state->abandoned.store(true, std::memory_order_release);
      state->wake.notify_all();
      join = true;
    }
  }
  // A std::thread destroyed while joinable ends the process, so a thread that
  // is still busy is detached; it keeps its own reference to the state.
  if (join) {
    thread->thread.join();
  } else {
    thread->thread.detach();
  }
  delete thread;
  return join;
}
