// SYS_THREAD: a worker thread with the suspend/resume life the engine expects.
//
// A thread is made suspended: its entry does not run until the first
// sys_thread_resume. It keeps a suspend count as the engine's model of a
// thread does: made suspended is 1, sys_thread_suspend_self adds 1 and blocks
// while the count is above 0, sys_thread_resume takes 1 off (never below 0),
// so resuming a running thread does nothing.
//
// Another thread cannot be frozen safely on Linux (it may hold the heap lock or
// be half way through a write). sys_thread_suspend_other therefore only raises
// a park request; the target parks at its next park point and stays there
// until sys_thread_resume_other withdraws the request. Park points: the start
// of the entry, the return from sys_thread_suspend_self, sys_thread_sleep
// (before and after the sleep) and sys_thread_checkpoint. A thread blocked in
// a system call (a socket receive, a file read) runs on until it reaches one.
//
// Fields of the handle (the state the thread and its owners share):
//   thread          - std::thread running the wrapper; joined or detached by close
//   state           - shared with the thread itself, freed by whichever lets go last
//     entry         - function run once resumed; its return value is the exit code
//     argument      - untyped pointer handed to entry
//     id            - kernel thread id (gettid), known before create returns; never 0
//     suspend_count - 0 running, >0 suspended; atomic, changed under the state's mutex
//     park_request  - set by suspend_other, cleared by resume_other
//     started       - the entry has begun (set once, before it runs)
//     abandoned     - the handle was closed before the entry began: the entry never runs
//     finished      - the entry has returned; exit_code is then valid
//     waiting       - the thread is blocked in a suspension or a park right now
//     exit_code     - the entry's return value; SYS_THREAD_STILL_ACTIVE while running
//
// Every flag shared between threads is std::atomic, written with release and
// read with acquire; changes that a waiter sleeps on are made under the
// state's mutex so that no wake-up is lost.
#pragma once

#include <cstdint>

struct SYS_THREAD;

// The entry of a thread. The value returned is the thread's exit code.
typedef int32_t (*SYS_THREAD_ENTRY)(void* argument);

// Exit code reported while the thread has not ended.
constexpr int32_t SYS_THREAD_STILL_ACTIVE = 259;

// Makes a suspended thread with the default stack size. Writes its id to
// out_id when given. Null (and out_id untouched) when the system refuses.
SYS_THREAD* sys_thread_create_suspended(SYS_THREAD_ENTRY entry, void* argument, uint32_t* out_id);

// Takes one off the suspend count and wakes the thread when it reaches 0.
// True for any live handle (a running thread is left as it is); false for null.
bool sys_thread_resume(SYS_THREAD* thread);

// On a thread made here: adds 1 to the own suspend count and blocks until it
// is back at 0, then parks while a park request stands. False, without
// blocking, when the calling thread was not made by sys_thread_create_suspended.
bool sys_thread_suspend_self();

// Raises the park request of the thread (cooperative, see above). A request on
// the calling thread's own handle parks it at its own next park point.
void sys_thread_suspend_other(SYS_THREAD* thread);
// Withdraws the park request and releases the thread if it is parked. Does
// nothing when no request stands.
void sys_thread_resume_other(SYS_THREAD* thread);

// Park point for long-running loops that do not sleep.
void sys_thread_checkpoint();

// Sleeps for the given milliseconds (0 yields the processor). A park point on
// threads made here; on other threads a plain sleep.
void sys_thread_sleep(uint32_t milliseconds);

// Kernel id of the calling thread (the same value create reported for threads
// made here).
uint32_t sys_thread_current_id();

// Id of a thread made here, 0 for null.
uint32_t sys_thread_id(const SYS_THREAD* thread);

// Best-effort priority in the engine's scale: -15 idle, -2 lowest,
// -1 below normal, 0 normal, 1 above normal, 2 highest, 15 time critical.
// Mapped onto the thread's nice value (19, 10, 5, 0, -5, -10, -20). Raising a
// priority above normal needs CAP_SYS_NICE or an RLIMIT_NICE allowance; when
// the system refuses, the thread keeps its priority and true is still
// returned: no caller may fail over scheduling. False only for null.
bool sys_thread_set_priority(SYS_THREAD* thread, int32_t priority);

// Number of sys_thread_set_priority calls made so far in the process, so that
// tests can see whether a priority was asked for at all.
uint32_t sys_thread_priority_call_count();

// Writes the exit code, or SYS_THREAD_STILL_ACTIVE while the thread has not
// ended (not begun, running, suspended or parked). False for null.
bool sys_thread_exit_code(const SYS_THREAD* thread, int32_t* out_code);

// True while the thread is blocked in a suspension (including the one it was
// made with) or parked. Lets a caller know that a suspend has taken hold.
bool sys_thread_is_waiting(const SYS_THREAD* thread);

// Waits up to timeout_ms for the thread's entry to return. True when it has.
bool sys_thread_wait(SYS_THREAD* thread, uint32_t timeout_ms);

// Releases the handle. A thread that has ended is joined. A thread whose
// entry never began is ended without running it and joined. A thread still
// running (or suspended, or parked) is detached and runs on until its entry
// returns or the process ends; its shared state lives until then, but whatever
// its argument points to is the caller's business. Returns true when the
// thread was joined, false when it was let go. Null does nothing (true).
bool sys_thread_close(SYS_THREAD* thread);
