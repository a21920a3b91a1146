// System time sources: the monotonic counter, calendar time and its
// break-down, and sleeping.
//
// The monotonic counter never goes backwards and is unaffected by changes to
// the wall clock; it is a 64-bit count, so it does not wrap in practice
// (2^64 microseconds is over 580,000 years). Calendar time is seconds since
// 1970-01-01 00:00 UTC held in 64 bits, so it is good beyond 2038.
//
// SYS_BROKEN_DOWN_TIME: a calendar time split into its fields.
//   second          - 0..60 (60 only for a leap second)
//   minute          - 0..59
//   hour            - 0..23
//   day_of_month    - 1..31
//   month           - 0..11, 0 = January
//   year            - full year, e.g. 2006
//   day_of_week     - 0..6, 0 = Sunday
//   day_of_year     - 0..365, 0 = 1 January
//   daylight_saving - 1 in summer time, 0 not, -1 unknown
//   utc_offset      - seconds east of UTC of this local time, e.g. 19800 for
//                     UTC+5:30; 0 for a UTC break-down
#pragma once

#include <cstdint>

struct SYS_BROKEN_DOWN_TIME {
  int32_t second;
  int32_t minute;
  int32_t hour;
  int32_t day_of_month;
  int32_t month;
  int32_t year;
  int32_t day_of_week;
  int32_t day_of_year;
  int32_t daylight_saving;
  int32_t utc_offset;
};

// Monotonic counter since an arbitrary fixed point (boot on Linux).
uint64_t sys_clock_milliseconds();
uint64_t sys_clock_microseconds();

// Seconds since 1970 UTC, now.
int64_t sys_calendar_time_now();

// Break t down in the process's time zone (TZ) or as UTC. False, with *out
// zeroed, when t is outside what the C library can represent.
bool sys_calendar_time_local(int64_t t, SYS_BROKEN_DOWN_TIME* out);
bool sys_calendar_time_utc(int64_t t, SYS_BROKEN_DOWN_TIME* out);

// Re-reads the TZ setting (after a change to the environment).
void sys_calendar_time_zone_reload();

// Sleeps at least the given milliseconds (continues after signals).
void sys_sleep_milliseconds(uint32_t milliseconds);
