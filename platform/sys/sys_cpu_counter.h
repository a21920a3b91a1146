// The processor's cycle counter, for timing short stretches of code.
//
// On x86-64 with an invariant time-stamp counter (one that ticks at a constant
// rate whatever the core's clock and sleep state) the counter is the
// time-stamp counter itself, read with rdtsc; its rate is measured once, on
// first use, against the monotonic clock over a 2 ms window, which puts the
// rate within about 0.01 % of the true one. Elsewhere (other processors, or a
// virtual machine that does not promise an invariant counter) the counter is
// the monotonic clock in nanoseconds and the rate is exactly 1e9 per second.
// Either way the count never goes backwards on one thread and the rate is
// constant for the life of the process.
//
// Module state: the rate and the source choice, fixed on the first call of
// either function below (thread-safe, done once).
#pragma once

#include <cstdint>

// The counter now (counts since an arbitrary fixed point).
uint64_t sys_cpu_counter_read();

// Counts per second of sys_cpu_counter_read; always above 0.
double sys_cpu_counter_frequency();

// True when the counter is the time-stamp counter, false when it is the
// monotonic clock.
bool sys_cpu_counter_is_time_stamp();
