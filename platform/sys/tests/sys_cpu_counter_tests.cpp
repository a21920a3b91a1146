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
  // rate, give the same stretch. The stretch is spun, not slept, and a
  // pre-emption between the paired reads only lengthens one side, so the
  // best of a few tries is compared.
  double best_error = 1.0;
  for (int attempt = 0; attempt < 5 && best_error > 0.02; ++attempt) {
    const uint64_t counts0 = sys_cpu_counter_read();
    const uint64_t us0 = sys_clock_microseconds();
    uint64_t us1 = us0;
    while (us1 - us0 < 20000) us1 = sys_clock_microseconds();
    const uint64_t counts1 = sys_cpu_counter_read();
    const double counted = static_cast<double>(counts1 - counts0) / rate;
    const double clocked = static_cast<double>(us1 - us0) * 1e-6;
    best_error = std::fmin(best_error, std::fabs(counted - clocked) / clocked);
  }
  EXPECT_LT(best_error, 0.02);
}
