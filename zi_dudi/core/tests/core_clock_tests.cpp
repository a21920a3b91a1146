#include "zi_dudi/core/core_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/sys_clock.h"
#include "platform/sys/tests/test_support.h"

namespace {

std::atomic<uint64_t> fake_microseconds{0};
uint64_t fake_clock() { return fake_microseconds.load(); }

// Every read advances one microsecond, so racing readers see distinct times.
uint64_t ticking_clock() { return fake_microseconds.fetch_add(1) + 1; }

// Puts a fake clock source in place and the system counter back afterwards.
class CLOCK_WITH_FAKE_SOURCE : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_microseconds = 5'000'000'000;  // arbitrary origin, well above 0
    clock_set_source(&fake_clock);
  }
  void TearDown() override { clock_set_source(nullptr); }
};

TEST_F(CLOCK_WITH_FAKE_SOURCE, hooks_start_themselves_and_count_from_zero) {
  EXPECT_EQ(clock_milliseconds(), 0u);
  EXPECT_EQ(clock_milliseconds.get(), &clock_elapsed_milliseconds);
  EXPECT_EQ(clock_microseconds.get(), &clock_elapsed_microseconds);
  fake_microseconds += 250'000;
  EXPECT_EQ(clock_milliseconds(), 250u);
  EXPECT_EQ(clock_microseconds(), 250'000u);
  fake_microseconds += 999;
  EXPECT_EQ(clock_milliseconds(), 250u);  // whole milliseconds only

  // clock_reset restarts on purpose.
  EXPECT_EQ(clock_reset(), 0u);
  fake_microseconds += 40'000;
  EXPECT_EQ(clock_milliseconds(), 40u);
}

TEST_F(CLOCK_WITH_FAKE_SOURCE, microsecond_hook_also_starts_the_clocks) {
  EXPECT_EQ(clock_microseconds(), 0u);
  fake_microseconds += 7;
  EXPECT_EQ(clock_microseconds(), 7u);
  EXPECT_EQ(clock_milliseconds(), 0u);
}

TEST_F(CLOCK_WITH_FAKE_SOURCE, microseconds_do_not_wrap_and_milliseconds_wrap_at_32_bits) {
  clock_milliseconds();
  // Two hours: past the 71.6 minutes after which a 32-bit microsecond count wraps.
  const uint64_t two_hours = 2ull * 3600 * 1'000'000;
  fake_microseconds += two_hours;
  EXPECT_EQ(clock_microseconds(), two_hours);
  EXPECT_EQ(clock_milliseconds(), 7'200'000u);

  // Milliseconds wrap exactly like a 32-bit counter, so differences survive.
  const uint32_t before = clock_milliseconds();
  fake_microseconds += (1ull << 32) * 1000;  // 2^32 ms later
  fake_microseconds += 5'000;
  const uint32_t after = clock_milliseconds();
  EXPECT_EQ(after - before, 5u);
  EXPECT_EQ(clock_microseconds(), two_hours + (1ull << 32) * 1000 + 5'000);
}

TEST_F(CLOCK_WITH_FAKE_SOURCE, read_milliseconds_gives_and_stores_source_time) {
  fake_microseconds = 123'456'789;
  EXPECT_EQ(clock_read_milliseconds(), 123'456u);
  EXPECT_EQ(clock_last_read_milliseconds.load(), 123'456u);
  fake_microseconds = (1ull << 32) * 1000 + 9'000;  // low 32 bits of the millisecond count
  EXPECT_EQ(clock_read_milliseconds(), 9u);
}

TEST(clock_hooks, racing_first_use_starts_once_and_never_goes_back) {
  fake_microseconds = 1'000'000;
  clock_set_source(&ticking_clock);
  constexpr int THREADS = 4;
  constexpr int READS = 2000;
  std::atomic<int> ready{0};
  std::vector<std::vector<uint64_t>> seen(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < THREADS) {
      }
      for (int i = 0; i < READS; ++i) seen[t].push_back(clock_microseconds());
    });
  }
  for (std::thread& thread : threads) thread.join();
  clock_set_source(nullptr);
  for (int t = 0; t < THREADS; ++t) {
    EXPECT_LT(seen[t].back(), uint64_t{THREADS} * READS * 3) << t;
    for (int i = 1; i < READS; ++i) ASSERT_GE(seen[t][i], seen[t][i - 1]) << t << " " << i;
  }
}

TEST(clock_hooks, system_source_is_monotonic) {
  clock_set_source(nullptr);
  const uint32_t first = clock_milliseconds();
  EXPECT_EQ(first, 0u);
  uint64_t previous = clock_microseconds();
  for (int i = 0; i < 1000; ++i) {
    const uint64_t now = clock_microseconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
  EXPECT_GE(clock_milliseconds(), first);
}

TEST(calendar_time, update_stores_now) {
  const int64_t before = calendar_time_now();
  const int64_t stored = calendar_time_update();
  EXPECT_GE(stored, before);
  EXPECT_EQ(calendar_time_last_update.load(), stored);
  EXPECT_GT(stored, 1577836800);  // after 2020
}

TEST(calendar_time, zone_offset_keeps_half_hours_and_crosses_midnight) {
  struct CASE {
    const char* zone;
    int64_t utc;  // stored calendar time
    int32_t offset;
  };
  const CASE cases[] = {
      // 20:00 UTC is 01:30 the next day: the offset is +5:30, not -19 hours.
      {"IST-5:30", 1149364800, 19800},
      // 01:00 UTC is 21:30 the day before.
      {"NST3:30", 1149296400, -12600},
      {"UTC0", 1149364800, 0},
      // Quarter-hour zone, far past 2038.
      {"NPT-5:45", 4102444800, 20700},
  };
  const int64_t saved_update = calendar_time_last_update.load();
  for (const CASE& c : cases) {
    TIME_ZONE_SCOPE zone(c.zone);
    calendar_time_last_update = c.utc;
    EXPECT_EQ(calendar_time_zone_offset(), c.offset) << c.zone;
    EXPECT_EQ(calendar_zone_offset_seconds.load(), c.offset) << c.zone;
    EXPECT_EQ(calendar_time_to_local(c.utc), c.utc + c.offset) << c.zone;
  }
  calendar_time_last_update = saved_update;
  calendar_time_zone_offset();
}

std::string narrow(const UNISTRING& s) {
  std::string out;
  for (int i = 0; i < s.length(); ++i) out.push_back(static_cast<char>(s.char_at(i)));
  return out;
}

class CALENDAR_FORMAT : public ::testing::Test {
 protected:
  std::string format(int64_t t, const char* text) {
    UNISTRING result;
    calendar_format_time(result, t, UNISTRING(text), days_, months_, am_pm_);
    return narrow(result);
  }

  UNISTRING days_[7] = {UNISTRING("Sunday"),    UNISTRING("Monday"),   UNISTRING("Tuesday"),
                        UNISTRING("Wednesday"), UNISTRING("Thursday"), UNISTRING("Friday"),
                        UNISTRING("Saturday")};
  UNISTRING months_[12] = {UNISTRING("January"), UNISTRING("February"), UNISTRING("March"),
                           UNISTRING("April"),   UNISTRING("May"),      UNISTRING("June"),
                           UNISTRING("July"),    UNISTRING("August"),   UNISTRING("September"),
                           UNISTRING("October"), UNISTRING("November"), UNISTRING("December")};
  UNISTRING am_pm_[4] = {UNISTRING("AM"), UNISTRING("am"), UNISTRING("PM"), UNISTRING("pm")};
};

constexpr int64_t SATURDAY_140509 = 1149343509;  // 14:05:09 Saturday 3 June 2006
constexpr int64_t SATURDAY_150000 = 1149346800;  // 15:00:00 the same day
constexpr int64_t WEDNESDAY_7TH = 1149343509 + 4 * 86400;
constexpr int64_t SATURDAY_000700 = 1149293220;  // 00:07:00 the same day
constexpr int64_t YEAR_2100 = 4102444800;        // 00:00:00 Friday 1 January 2100

TEST_F(CALENDAR_FORMAT, conversions_widths_and_padding) {
  struct CASE {
    int64_t t;
    const char* format;
    std::string expected;
  };
  const CASE cases[] = {
      {SATURDAY_140509, "%D %d %M %Y, %h:%02S %p", "Saturday 3 June 2006, 2:05 pm"},
      {SATURDAY_140509, "%-4m|", "6   |"},
      {WEDNESDAY_7TH, "%03d", "007"},
      {WEDNESDAY_7TH, "%D", "Wednesday"},
      {SATURDAY_140509, "%2Y", "20"},
      {SATURDAY_150000, "%4A", "    "},
      {SATURDAY_150000, "%A", ""},
      {SATURDAY_150000, "[%-03a]", "[000]"},
      {SATURDAY_150000, "%P %p", "PM pm"},
      {SATURDAY_000700, "%A %a|%3P|%p", "AM am|   |"},
      {SATURDAY_000700, "%h:%02S %H", "12:07 0"},
      {SATURDAY_140509, "%q", ""},
      {SATURDAY_140509, "a%5qb", "ab"},
      {SATURDAY_140509, "100%%", "100%"},
      {SATURDAY_140509, "%H:%S:%s %m/%y", "14:5:9 6/06"},
      {SATURDAY_140509, "%-10D|%10M|", "Saturday  |      June|"},
      {SATURDAY_140509, "%3M", "Jun"},
      {SATURDAY_140509, "%99d", std::string(31, ' ') + "3"},
      {SATURDAY_140509, "%040D", std::string(24, '0') + "Saturday"},
      {SATURDAY_140509, "end%", "end"},
      {SATURDAY_140509, "end%-07", "end"},
      {YEAR_2100, "%D %d %M %Y", "Friday 1 January 2100"},
  };
  for (const CASE& c : cases) EXPECT_EQ(format(c.t, c.format), c.expected) << c.format;
}

TEST_F(CALENDAR_FORMAT, long_literal_runs_keep_every_character) {
  std::string long_text(600, 'x');
  long_text[0] = 'a';
  long_text[599] = 'z';
  EXPECT_EQ(format(SATURDAY_140509, (long_text + "%d" + long_text).c_str()), long_text + "3" + long_text);
}

TEST_F(CALENDAR_FORMAT, unrepresentable_time_gives_empty_result) {
  UNISTRING result("old text");
  calendar_format_time(result, INT64_MAX, UNISTRING("%Y"), days_, months_, am_pm_);
  EXPECT_EQ(result.length(), 0);
}

TEST_F(CALENDAR_FORMAT, null_tables_and_format_as_result) {
  UNISTRING result;
  calendar_format_time(result, SATURDAY_140509, UNISTRING("[%D|%3M|%A|%p]"), nullptr, nullptr, nullptr);
  EXPECT_EQ(narrow(result), "[|   ||]");

  UNISTRING same("%d %M");
  calendar_format_time(same, SATURDAY_140509, same, days_, months_, am_pm_);
  EXPECT_EQ(narrow(same), "3 June");
}

}  // namespace
