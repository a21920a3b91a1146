#include "platform/sys/sys_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sys/tests/test_support.h"

namespace {

constexpr int64_t SATURDAY_3_JUNE_2006_140509_UTC = 1149343509;

TEST(sys_clock, monotonic_counters_never_go_back_and_sleep_waits) {
  const uint64_t first_us = sys_clock_microseconds();
  const uint64_t first_ms = sys_clock_milliseconds();
  sys_sleep_milliseconds(2);
  const uint64_t second_ms = sys_clock_milliseconds();
  const uint64_t second_us = sys_clock_microseconds();
  EXPECT_GE(second_us - first_us, 2000u);  // a sleep lasts at least its time
  EXPECT_GE(second_ms, first_ms + 1);
  // The two counters share one source: milliseconds are microseconds / 1000.
  EXPECT_LE(first_ms, first_us / 1000 + 1);
  EXPECT_GE(second_ms, second_us / 1000);
  sys_sleep_milliseconds(0);
}

TEST(sys_clock, calendar_now_is_after_2020) {
  EXPECT_GT(sys_calendar_time_now(), 1577836800);  // 2020-01-01
}

TEST(sys_clock, utc_break_down_of_fixed_time) {
  SYS_BROKEN_DOWN_TIME t;
  ASSERT_TRUE(sys_calendar_time_utc(SATURDAY_3_JUNE_2006_140509_UTC, &t));
  EXPECT_EQ(t.year, 2006);
  EXPECT_EQ(t.month, 5);
  EXPECT_EQ(t.day_of_month, 3);
  EXPECT_EQ(t.day_of_week, 6);
  EXPECT_EQ(t.hour, 14);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 9);
  EXPECT_EQ(t.utc_offset, 0);

  // Beyond 2038 (where 32-bit seconds end).
  ASSERT_TRUE(sys_calendar_time_utc(int64_t{4102444800}, &t));  // 2100-01-01
  EXPECT_EQ(t.year, 2100);
  EXPECT_EQ(t.month, 0);
  EXPECT_EQ(t.day_of_month, 1);
}

TEST(sys_clock, local_break_down_in_half_hour_zone_across_midnight) {
  TIME_ZONE_SCOPE zone("IST-5:30");
  SYS_BROKEN_DOWN_TIME t;
  // 20:00 UTC on 3 June is 01:30 on 4 June at UTC+5:30.
  ASSERT_TRUE(sys_calendar_time_local(int64_t{1149364800}, &t));
  EXPECT_EQ(t.utc_offset, 5 * 3600 + 30 * 60);
  EXPECT_EQ(t.day_of_month, 4);
  EXPECT_EQ(t.hour, 1);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.day_of_week, 0);
}

TEST(sys_clock, local_break_down_west_of_utc) {
  TIME_ZONE_SCOPE zone("NST3:30");  // UTC-3:30, no summer time
  SYS_BROKEN_DOWN_TIME t;
  ASSERT_TRUE(sys_calendar_time_local(SATURDAY_3_JUNE_2006_140509_UTC, &t));
  EXPECT_EQ(t.utc_offset, -(3 * 3600 + 30 * 60));
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 35);
}

TEST(sys_clock, unrepresentable_time_fails_and_zeroes) {
  SYS_BROKEN_DOWN_TIME t;
  t.year = 99;
  // Past the year range of int tm_year.
  EXPECT_FALSE(sys_calendar_time_utc(INT64_MAX, &t));
  EXPECT_EQ(t.year, 0);
  EXPECT_FALSE(sys_calendar_time_local(INT64_MIN, &t));
}

}  // namespace
