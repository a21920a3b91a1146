#include "zi_dudi/core/core_clock.h"

#include "platform/sys/sys_clock.h"

namespace {

uint32_t clock_start_milliseconds();
uint64_t clock_start_microseconds();

enum : int32_t { CLOCK_UNSTARTED = 0, CLOCK_STARTING = 1, CLOCK_STARTED = 2 };

std::atomic<uint64_t (*)()> clock_source{&sys_clock_microseconds};
std::atomic<uint64_t> clock_base{0};
std::atomic<int32_t> clock_state{CLOCK_UNSTARTED};

uint64_t clock_source_now() { return clock_source.load(std::memory_order_acquire)(); }

// Starts the clocks once. The thread that wins the start gets 0; a thread that
// arrives while the start is under way also gets 0 (the clocks are at 0 then);
// one that arrives later through a stale hook reads the elapsed time, so no
// caller ever moves the base after others have read it.
bool clock_start_once() {
  int32_t expected = CLOCK_UNSTARTED;
  if (clock_state.compare_exchange_strong(expected, CLOCK_STARTING, std::memory_order_acq_rel)) {
    clock_reset();
    clock_state.store(CLOCK_STARTED, std::memory_order_release);
    return true;
  }
  return expected == CLOCK_STARTING;
}

uint32_t clock_start_milliseconds() { return clock_start_once() ? 0u : clock_elapsed_milliseconds(); }

uint64_t clock_start_microseconds() { return clock_start_once() ? 0u : clock_elapsed_microseconds(); }

}  // namespace

constinit CLOCK_HOOK<uint32_t> clock_milliseconds{&clock_start_milliseconds};
constinit CLOCK_HOOK<uint64_t> clock_microseconds{&clock_start_microseconds};

constinit std::atomic<uint32_t> clock_last_read_milliseconds{0};
constinit std::atomic<int64_t> calendar_time_last_update{0};
constinit std::atomic<int32_t> calendar_zone_offset_seconds{0};

uint32_t clock_reset() {
  clock_base.store(clock_source_now(), std::memory_order_release);
  clock_milliseconds.set(&clock_elapsed_milliseconds);
  clock_microseconds.set(&clock_elapsed_microseconds);
  return 0;
}

uint32_t clock_elapsed_milliseconds() {
  // The 64-bit difference cut to 32 bits wraps exactly like a 32-bit counter.
  return static_cast<uint32_t>(clock_elapsed_microseconds() / 1000u);
}

uint64_t clock_elapsed_microseconds() {
  const uint64_t base = clock_base.load(std::memory_order_acquire);
  const uint64_t now = clock_source_now();
  // A base set a moment ago by another thread's clock_reset can lie after the
  // time read here; read that as 0 rather than as a wrap to 2^64.
  return now >= base ? now - base : 0u;
}

uint32_t clock_read_milliseconds() {
  const uint32_t now = static_cast<uint32_t>(clock_source_now() / 1000u);
  clock_last_read_milliseconds.store(now, std::memory_order_release);
  return now;
}

void clock_set_source(uint64_t (*microseconds)()) {
  clock_source.store(microseconds ? microseconds : &sys_clock_microseconds, std::memory_order_release);
  clock_base.store(0, std::memory_order_release);
  clock_state.store(CLOCK_UNSTARTED, std::memory_order_release);
  clock_milliseconds.set(&clock_start_milliseconds);
  clock_microseconds.set(&clock_start_microseconds);
}

int64_t calendar_time_now() { return sys_calendar_time_now(); }

int64_t calendar_time_update() {
  const int64_t now = calendar_time_now();
  calendar_time_last_update.store(now, std::memory_order_release);
  return now;
}

int32_t calendar_time_zone_offset() {
  SYS_BROKEN_DOWN_TIME local;
  // The offset of the moment itself, minutes and date included (a plain
  // difference of hours is a day off across midnight and loses half hours).
  const int32_t offset =
      sys_calendar_time_local(calendar_time_last_update.load(std::memory_order_acquire), &local)
          ? local.utc_offset
          : 0;
  calendar_zone_offset_seconds.store(offset, std::memory_order_release);
  return offset;
}

int64_t calendar_time_to_local(int64_t t) {
  return t + calendar_zone_offset_seconds.load(std::memory_order_acquire);
}

namespace {

constexpr int CALENDAR_FORMAT_MAXIMUM_WIDTH = 32;

// Decimal digits of value (0 or more), at least minimum_digits long.
UNISTRING calendar_number_text(int64_t value, int minimum_digits) {
  char16_t digits[24];
  int count = 0;
  const bool negative = value < 0;
  uint64_t magnitude = negative ? 0u - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0 || count < minimum_digits);
  UNISTRING text = UNISTRING::construct_reserved(count + 1);
  if (negative) text.append_char(u'-');
  while (count > 0) text.append_char(digits[--count]);
  return text;
}

// Appends text as a field of exactly width characters (width 0: as it is).
void calendar_append_field(UNISTRING& result, const UNISTRING& text, int width, bool left, char16_t pad) {
  if (width == 0) {
    result.append(text);
    return;
  }
  const int length = text.length();
  if (length >= width) {
    for (int i = 0; i < width; ++i) result.append_char(text.char_at(i));
    return;
  }
  if (!left)
    for (int i = length; i < width; ++i) result.append_char(pad);
  result.append(text);
  if (left)
    for (int i = length; i < width; ++i) result.append_char(pad);
}

const UNISTRING& calendar_name(const UNISTRING* table, int index) {
  return table ? table[index] : unistring_empty;
}

}  // namespace

void calendar_format_time(UNISTRING& result, int64_t t, const UNISTRING& format, const UNISTRING* day_names,
                          const UNISTRING* month_names, const UNISTRING* am_pm_names) {
  SYS_BROKEN_DOWN_TIME fields;
  if (!sys_calendar_time_utc(t, &fields)) {
    result = unistring_empty;
    return;
  }
  // Built in a local handle so that format may be result itself. Characters
  // are read through the handle each time: appends may move pool records.
  UNISTRING built = UNISTRING::construct_reserved(256);
  const bool before_noon = fields.hour < 12;
  const int format_length = format.length();
  int i = 0;
  while (i < format_length) {
    const char16_t c = format.char_at(i++);
    if (c != u'%') {
      built.append_char(c);
      continue;
    }
    if (i >= format_length) break;
    if (format.char_at(i) == u'%') {
      built.append_char(u'%');
      ++i;
      continue;
    }
    bool left = false;
    char16_t pad = u' ';
    int width = 0;
    if (format.char_at(i) == u'-') {
      left = true;
      ++i;
    }
    if (i < format_length && format.char_at(i) == u'0') {
      pad = u'0';
      ++i;
    }
    while (i < format_length && format.char_at(i) >= u'0' && format.char_at(i) <= u'9') {
      width = width * 10 + (format.char_at(i) - u'0');
      if (width > CALENDAR_FORMAT_MAXIMUM_WIDTH) width = CALENDAR_FORMAT_MAXIMUM_WIDTH;
      ++i;
    }
    if (i >= format_length) break;
    const char16_t letter = format.char_at(i++);
    switch (letter) {
      case u'D':
        calendar_append_field(built, calendar_name(day_names, fields.day_of_week), width, left, pad);
        break;
      case u'M':
        calendar_append_field(built, calendar_name(month_names, fields.month), width, left, pad);
        break;
      case u'd':
        calendar_append_field(built, calendar_number_text(fields.day_of_month, 1), width, left, pad);
        break;
      case u'm':
        calendar_append_field(built, calendar_number_text(fields.month + 1, 1), width, left, pad);
        break;
      case u'Y':
        calendar_append_field(built, calendar_number_text(fields.year, 4), width, left, pad);
        break;
      case u'y': {
        const int32_t last_two = fields.year % 100;
        calendar_append_field(built, calendar_number_text(last_two < 0 ? -last_two : last_two, 2), width,
                              left, pad);
        break;
      }
      case u'H':
        calendar_append_field(built, calendar_number_text(fields.hour, 1), width, left, pad);
        break;
      case u'h': {
        const int32_t hour = fields.hour % 12;
        calendar_append_field(built, calendar_number_text(hour == 0 ? 12 : hour, 1), width, left, pad);
        break;
      }
      case u'S':
        calendar_append_field(built, calendar_number_text(fields.minute, 1), width, left, pad);
        break;
      case u's':
        calendar_append_field(built, calendar_number_text(fields.second, 1), width, left, pad);
        break;
      case u'A':
      case u'a':
      case u'P':
      case u'p': {
        // A and a name the morning, P and p the afternoon; the other half of
        // the day keeps only the field's padding.
        const bool morning_name = letter == u'A' || letter == u'a';
        const int index = letter == u'A' ? 0 : letter == u'a' ? 1 : letter == u'P' ? 2 : 3;
        calendar_append_field(
            built, morning_name == before_noon ? calendar_name(am_pm_names, index) : unistring_empty, width,
            left, pad);
        break;
      }
      default:
        // An unknown letter adds nothing, not even its padding.
        break;
    }
  }
  result = built;
}
