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

// The best (shortest) thread time of runs calls of body: a reference's
// figure, measured in the same run as the benchmark it is compared with.
template <typename BODY>
double bench_best_seconds(int runs, BODY body) {
  double best = 0.0;
  for (int i = 0; i < runs; ++i) {
    const double begin = bench_thread_seconds();
    body();
    const double seconds = bench_thread_seconds() - begin;
    if (i == 0 || seconds < best) best = seconds;
  }
  return best;
}
