#include "platform/sys/sys_clock.h"

#include <cerrno>
#include <ctime>
#include <limits>

namespace {

uint64_t monotonic_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void fill_broken_down(const tm& fields, int32_t utc_offset, SYS_BROKEN_DOWN_TIME* out) {
  out->second = fields.tm_sec;
  out->minute = fields.tm_min;
  out->hour = fields.tm_hour;
  out->day_of_month = fields.tm_mday;
  out->month = fields.tm_mon;
  out->year = fields.tm_year + 1900;
  out->day_of_week = fields.tm_wday;
  out->day_of_year = fields.tm_yday;
  out->daylight_saving = fields.tm_isdst > 0 ? 1 : (fields.tm_isdst == 0 ? 0 : -1);
  out->utc_offset = utc_offset;
}

// time_t is 64-bit on every target we build for; the check keeps a narrower
// one from silently truncating.
bool to_time_t(int64_t t, time_t* out) {
  if (t < static_cast<int64_t>(std::numeric_limits<time_t>::min()) ||
      t > static_cast<int64_t>(std::numeric_limits<time_t>::max()))
    return false;
  *out = static_cast<time_t>(t);
  return true;
}

}  // namespace

uint64_t sys_clock_milliseconds() { return monotonic_nanoseconds() / 1000000u; }

uint64_t sys_clock_microseconds() { return monotonic_nanoseconds() / 1000u; }

int64_t sys_calendar_time_now() { return static_cast<int64_t>(time(nullptr)); }

bool sys_calendar_time_local(int64_t t, SYS_BROKEN_DOWN_TIME* out) {
  *out = SYS_BROKEN_DOWN_TIME{};
  time_t value;
  tm fields{};
  if (!to_time_t(t, &value) || !localtime_r(&value, &fields)) return false;
  fill_broken_down(fields, static_cast<int32_t>(fields.tm_gmtoff), out);
  return true;
}

bool sys_calendar_time_utc(int64_t t, SYS_BROKEN_DOWN_TIME* out) {
  *out = SYS_BROKEN_DOWN_TIME{};
  time_t value;
  tm fields{};
  if (!to_time_t(t, &value) || !gmtime_r(&value, &fields)) return false;
  fill_broken_down(fields, 0, out);
  return true;
}

void sys_calendar_time_zone_reload() { tzset(); }

void sys_sleep_milliseconds(uint32_t milliseconds) {
  timespec wanted{};
  wanted.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  wanted.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
  // Interrupted sleeps continue with the remaining time.
  while (nanosleep(&wanted, &wanted) != 0 && errno == EINTR) {
  }
}
