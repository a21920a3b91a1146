// Clocks and calendar time.
//
// Two clock hooks give the time since the clocks started: clock_milliseconds
// (u32, wraps after 49.7 days, so callers compare differences) and
// clock_microseconds (u64, taken from a 64-bit count, never wraps in
// practice). Both start themselves: at load they point at a start function,
// so the first call through either one starts the clocks, returns 0 and
// points both hooks at the elapsed readers. clock_reset restarts the clocks
// on purpose. The hooks, the base and the stored words are atomics, so the
// network traffic thread may read the clocks while the main thread does; the
// first start happens once even when two threads race for it.
//
// Calendar time is seconds since 1970-01-01 00:00 UTC in 64 bits (good past
// 2038). The zone offset is the local time's offset from UTC in seconds,
// half-hour and quarter-hour zones included, taken for the stored calendar
// time (so summer time follows that moment).
//
// Module state, in order:
//   clock base                      - u64 microseconds of the clock source when the clocks started
//   clock_last_read_milliseconds    - u32, the source's milliseconds at the last clock_read_milliseconds
//   calendar_time_last_update       - int64 seconds since 1970 at the last calendar_time_update; 0 at load
//   calendar_zone_offset_seconds    - int32 seconds east of UTC from the last calendar_time_zone_offset; 0 at
//   load
//
// The clock source is the system's monotonic counter; tests and tools may put
// a fake source in its place with clock_set_source.
#pragma once

#include <atomic>
#include <cstdint>

#include "zi_dudi/core/unistring.h"

// A global function hook read as clock_milliseconds() from any thread.
template <typename RESULT>
struct CLOCK_HOOK {
  std::atomic<RESULT (*)()> target;  // function called; never null

  RESULT operator()() const { return target.load(std::memory_order_acquire)(); }
  void set(RESULT (*function)()) { target.store(function, std::memory_order_release); }
  RESULT (*get() const)() { return target.load(std::memory_order_acquire); }
};

extern CLOCK_HOOK<uint32_t> clock_milliseconds;  // milliseconds since the clocks started
extern CLOCK_HOOK<uint64_t> clock_microseconds;  // microseconds since the clocks started

extern std::atomic<uint32_t> clock_last_read_milliseconds;
extern std::atomic<int64_t> calendar_time_last_update;
extern std::atomic<int32_t> calendar_zone_offset_seconds;

// Sets the base to the source's time now and points both hooks at the elapsed
// readers; returns 0.
uint32_t clock_reset();
// Milliseconds since the base, wrapping at 2^32.
uint32_t clock_elapsed_milliseconds();
// Microseconds since the base, full 64 bits.
uint64_t clock_elapsed_microseconds();
// The source's own millisecond count (not relative to the base), low 32 bits;
// also stored in clock_last_read_milliseconds.
uint32_t clock_read_milliseconds();

// Replaces the clock source (microseconds, any fixed origin, never going back)
// and returns the hooks to their load state, so the next hook call starts the
// clocks on the new source. Null puts the system counter back. Call it only
// while no other thread reads the clocks.
void clock_set_source(uint64_t (*microseconds)());

// Seconds since 1970 now.
int64_t calendar_time_now();
// calendar_time_now, also stored in calendar_time_last_update.
int64_t calendar_time_update();
// The local zone's offset from UTC at calendar_time_last_update, in seconds
// (19800 for UTC+5:30, -12600 for UTC-3:30); stored in
// calendar_zone_offset_seconds. 0 when the time cannot be broken down.
int32_t calendar_time_zone_offset();
// t + calendar_zone_offset_seconds: the local time written as if it were UTC,
// ready for calendar_format_time.
int64_t calendar_time_to_local(int64_t t);

// Writes t (broken down as UTC) through format into result; result is empty
// when t cannot be broken down. The format is text with conversions
// %[-][0][width]letter: '-' pads on the right (else on the left), '0' pads
// with '0' (else a blank), width 1..32 (larger is taken as 32) makes the field
// exactly that long, cutting longer text; no width keeps the text as it is.
//   D day_names[day of week, 0 = Sunday]    M month_names[month, 0 = January]
//   d day of month 1..31   m month 1..12   Y year   y last two digits of the year
//   H hour 0..23   h hour 1..12   S minute   s second   %% one '%'
//   A a  am_pm_names[0] / [1] before noon, only the padding from noon on
//   P p  am_pm_names[2] / [3] from noon on, only the padding before noon
// Any other letter adds nothing. day_names holds 7 strings from Sunday,
// month_names 12 from January, am_pm_names 4 ("AM", "am", "PM", "pm" in
// English); a null table reads as empty names.
void calendar_format_time(UNISTRING& result, int64_t t, const UNISTRING& format, const UNISTRING* day_names,
                          const UNISTRING* month_names, const UNISTRING* am_pm_names);
