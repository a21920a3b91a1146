// The clock the benchmarks time their references with: this thread's CPU
// time, as Google Benchmark's own figures are, so that a ratio measured on a
// busy shared machine compares work done, not turns waited.
#pragma once

#include <time.h>

inline double bench_thread_seconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
