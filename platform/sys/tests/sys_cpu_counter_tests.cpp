#include "platform/sys/sys_cpu_counter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/sys/sys_clock.h"

TEST(SysCpuCounter, NeverGoesBackOnOneThread) {
  uint64_t previous = sys_cpu_counter_read();
  for (int i = 0; i < 100000; ++i) {
    const uint64_t now = sys_cpu_counter_read();
    ASSERT_GE(now, previous) << "read " << i;
    previous = now;
  }
}

TEST(SysCpuCounter, RateIsStableAndMatchesTheMonotonicClock) {
  const double rate = sys_cpu_counter_frequency();
  EXPECT_GT(rate, 1e6);
  EXPECT_LT(rate, 1e11);
  EXPECT_EQ(sys_cpu_counter_frequency(), rate);
  if (!sys_cpu_counter_is_time_stamp()) {
    EXPECT_EQ(rate, 1e9);
  }

  // Counts over a 20 ms stretch of the monotonic clock, converted with the
  // rate, give the same stretch. Each end reads the counter between two clock
  // reads and a try whose brackets are wide (the thread was pre-empted) is not
  // counted, so a loaded machine does not fail the comparison.
  auto reading = [](uint64_t* counts, uint64_t* us) {
    const uint64_t before = sys_clock_microseconds();
    *counts = sys_cpu_counter_read();
    const uint64_t after = sys_clock_microseconds();
    *us = before + (after - before) / 2;
    return after - before <= 20;
  };
  double best_error = 1.0;
  for (int attempt = 0; attempt < 50 && best_error > 0.02; ++attempt) {
    uint64_t counts0 = 0, us0 = 0, counts1 = 0, us1 = 0;
    if (!reading(&counts0, &us0)) continue;
    do {
      if (!reading(&counts1, &us1)) us1 = us0;  // spin on until a clean reading
    } while (us1 - us0 < 20000);
    const double counted = static_cast<double>(counts1 - counts0) / rate;
    const double clocked = static_cast<double>(us1 - us0) * 1e-6;
    best_error = std::fmin(best_error, std::fabs(counted - clocked) / clocked);
  }
  EXPECT_LT(best_error, 0.02);
}
