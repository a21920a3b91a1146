#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "game/campaign/world/calendar.h"
#include "game/campaign/world/solar_system.h"
#include "game/campaign/world/world.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/version_registry.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr float PI = 3.14159265f;

STRATEGY_DATE date(int32_t year, int32_t season) {
  STRATEGY_DATE d;
  d.set(year, season);
  return d;
}

TEST(StrategyDate, StepsAndTurnsSkipYearZero) {
  struct CASE {
    STRATEGY_DATE from;
    int32_t turns;
    STRATEGY_DATE to;
  };
  const CASE cases[] = {
      {date(-1, 0), 1, date(1, 2)},    // (-1, winter) is followed by (1, summer)
      {date(1, 2), -1, date(-1, 0)},   // and back
      {date(5, 2), 1, date(5, 0)},     {date(5, 0), 1, date(6, 2)},   {date(6, 2), -1, date(5, 0)},
      {date(-1, 2), 2, date(1, 2)},    // two turns from (-1, summer)
      {date(-2, 0), 3, date(1, 2)},    {date(-3, 2), 6, date(1, 2)},  {date(1, 2), -2, date(-1, 2)},
      {date(2, 0), -5, date(-1, 2)},   {date(10, 2), 0, date(10, 2)}, {date(-270, 2), 541, date(1, 0)},
  };
  for (const CASE& c : cases) {
    STRATEGY_DATE stepped = c.from;
    if (c.turns == 1) {
      stepped.next();
    } else if (c.turns == -1) {
      stepped.previous();
    }
    STRATEGY_DATE added = c.from;
    added.add_turns(c.turns);
    SCOPED_TRACE(testing::Message() << c.from.year << "/" << c.from.season << " + " << c.turns);
    if (c.turns == 1 || c.turns == -1) {
      EXPECT_TRUE(stepped.equals(c.to));
    }
    EXPECT_TRUE(added.equals(c.to)) << added.year << "/" << added.season;
    EXPECT_EQ(c.to.turns_since(c.from), c.turns);
    EXPECT_EQ(c.from.turns_since(c.to), -c.turns);
    // The turn count equals the number of single steps.
    STRATEGY_DATE walked = c.from;
    for (int32_t i = 0; i < std::abs(c.turns); ++i) {
      if (c.turns > 0) {
        walked.next();
      } else {
        walked.previous();
      }
    }
    EXPECT_TRUE(walked.equals(c.to));
  }
}

TEST(StrategyDate, OrderIsYearThenSummerBeforeWinter) {
  struct CASE {
    STRATEGY_DATE a, b;
    bool before;
  };
  const CASE cases[] = {{date(3, 2), date(3, 0), true},  {date(3, 0), date(3, 2), false}, {date(-1, 0), date(1, 2), true},
                        {date(4, 2), date(3, 0), false}, {date(3, 2), date(3, 2), false}, {date(3, 1), date(3, 0), true}};
  for (const CASE& c : cases) {
    EXPECT_EQ(c.a.before(c.b), c.before);
    EXPECT_EQ(c.a.not_before(c.b), !c.before);
    EXPECT_EQ(c.a.not_after(c.b), c.before || c.a.equals(c.b));
  }
  const int32_t codes[][2] = {{0, 0}, {1, 2}, {2, 2}, {3, 2}, {4, 0}, {-1, 0}};
  for (const auto& code : codes) EXPECT_EQ(date(1, code[0]).summer_or_winter(), code[1]) << code[0];
}

TEST(Calender, ConstructionAndDateQueries) {
  CALENDER c;
  EXPECT_TRUE(c.current_date.equals(date(1, 2)) && c.start_date.equals(date(1, 2)) && c.end_date.equals(date(1, 2)));
  EXPECT_EQ(c.current_time.day, 14);
  EXPECT_EQ(c.current_time.hour, 9.0f);
  EXPECT_EQ(c.end_time.day, 14);
  EXPECT_EQ(c.end_time.hour, 21.0f);
  EXPECT_EQ(c.time_period, 0);
  EXPECT_EQ(c.date_changed, 0);
  c.current_date.set(-1, 0);
  c.set_end_date(2, 0);
  EXPECT_EQ(c.turns_remaining(), 4);
  c.advance_date();
  EXPECT_TRUE(c.current_date.equals(date(1, 2)));
  EXPECT_EQ(c.date_changed, 1);
  EXPECT_EQ(c.next_season_index(), 3);
  c.current_date.season = 3;
  EXPECT_EQ(c.next_season_index(), 0);
}

TEST(Calender, TimeOfDayCases) {
  struct CASE {
    int32_t day;
    float hour;
    int32_t start_day;
    float start_hour;
    int32_t end_day;
    float end_hour;
  };
  const CASE cases[] = {{182, 10.0f, 90, 10.0f, 90, 22.0f},
                        {46, 14.0f, 46, 14.0f, 47, 2.0f},
                        {46, 30.0f, 47, 6.0f, 47, 18.0f},
                        {92, 12.0f, 92, 12.0f, 92, 24.0f}};
  for (const CASE& c : cases) {
    CALENDER calendar;
    calendar.set_battle_time(c.day, c.hour);
    EXPECT_EQ(calendar.start_time.day, c.start_day) << c.day;
    EXPECT_EQ(calendar.start_time.hour, c.start_hour) << c.day;
    EXPECT_EQ(calendar.current_time.day, c.start_day);
    EXPECT_EQ(calendar.end_time.day, c.end_day) << c.day;
    EXPECT_EQ(calendar.end_time.hour, c.end_hour) << c.day;
  }
  const int32_t season_days[][2] = {{10, 3}, {35, 3}, {36, 0}, {126, 0}, {127, 1}, {218, 1},
                                    {219, 2}, {309, 2}, {310, 3}, {364, 3}};
  for (const auto& d : season_days) EXPECT_EQ(CALENDER::season_of_day(d[0]), d[1]) << d[0];
  EXPECT_EQ(CALENDER::day_in_season(10, 3), 10);
  EXPECT_EQ(CALENDER::day_in_season(320, 3), 11);
  EXPECT_EQ(CALENDER::day_in_season(140, 1), 14);

  struct PERIOD_CASE {
    float angle;
    int32_t period;
  };
  const PERIOD_CASE periods[] = {{0.0f, 0},
                                 {3 * PI / 8, 0},
                                 {PI / 2, 1},
                                 {std::nextafter(PI / 2, 4.0f), 2},
                                 {3.0f, 4},
                                 {std::nextafter(7 * PI / 4, 7.0f), 7},
                                 {7 * PI / 4, 6}};
  for (const PERIOD_CASE& p : periods) {
    CALENDER calendar;
    calendar.sun_angle = p.angle;
    calendar.update_time_period();
    EXPECT_EQ(calendar.time_period, p.period) << p.angle;
    EXPECT_GE(calendar.time_period_fraction(), 0.0f);
    EXPECT_LE(calendar.time_period_fraction(), 1.0f);
  }

  CALENDER calendar;
  calendar.set_battle_time(10, 20.0f);
  calendar.set_battle_duration(25.0f);
  EXPECT_EQ(calendar.battle_length_ticks, 36000);
  EXPECT_EQ(calendar.end_time.day, 11);
  EXPECT_EQ(calendar.end_time.hour, 21.0f);
  EXPECT_FLOAT_EQ(calendar.battle_length_hours(), 25.0f);
  calendar.set_battle_duration(2.5f);
  EXPECT_EQ(calendar.battle_length_ticks, 4500);
  calendar.set_both_times(50.5f);
  EXPECT_EQ(calendar.start_time.day, 2);
  EXPECT_EQ(calendar.start_time.hour, 2.5f);
}

TEST(Calender, RandomBattleTimeDrawsOnceFromTheCampaignGenerator) {
  WORLD world;
  set_world(&world);
  const float spans[4][2] = {{8, 16}, {7, 17}, {6, 18}, {7, 17}};
  for (int32_t season = 0; season < 4; ++season) {
    for (uint32_t seed : {0u, 77u, 123456u}) {
      CALENDER c;
      c.current_date.season = season;
      world.random.seed(seed);
      RANDOM_GENERATOR expected = world.random;
      const float r = expected.next_unit();
      c.randomise_battle_time(false);
      EXPECT_EQ(world.random.state, expected.state);
      EXPECT_EQ(c.start_time.day, 0);
      EXPECT_FLOAT_EQ(c.start_time.hour, spans[season][0] + r * (spans[season][1] - spans[season][0]));
      EXPECT_EQ(c.battle_length_ticks, 27000);
      EXPECT_FLOAT_EQ(c.battle_length_hours(), 15.0f);
      c.randomise_battle_time(true);
      const float night = c.start_time.hour;
      EXPECT_TRUE((night >= 22.0f && night <= 24.0f) || night <= 2.0f) << night;
    }
  }
  set_world(nullptr);
}

TEST(Calender, SyncSumFoldsYearSeasonDayAndHourBits) {
  CALENDER c;
  c.current_date.set(-264, 3);
  c.current_time = {17, 6.25f};
  uint32_t expected = sync_checksum_mix(0, static_cast<uint32_t>(-264));
  expected = sync_checksum_mix(expected, 3);
  expected = sync_checksum_mix(expected, 17);
  expected = sync_checksum_mix(expected, std::bit_cast<uint32_t>(6.25f));
  EXPECT_EQ(c.sync_sum(), expected);
}

// The record of a calendar with every field distinct, as the format gives it.
std::vector<uint8_t> record_bytes(int32_t version) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto f32 = [&](float f) { u32(std::bit_cast<uint32_t>(f)); };
  u32(static_cast<uint32_t>(-5)), u32(0);  // current date
  if (version == 3) u32(static_cast<uint32_t>(-10)), u32(2);
  u32(20), u32(0);                  // end date
  u32(33), f32(7.5f);               // current time
  u32(34), f32(1.25f);              // end time
  u32(3), f32(1.0f), f32(1.5f), f32(2.0f);
  if (version == 1) {
    u32(17);
  } else {
    out.push_back(17);
  }
  f32(100.0f), f32(-200.0f), f32(300.0f), f32(4.0f);  // moon direction, brightness
  f32(5.5f), f32(1.0f), f32(2.0f), f32(3.0f), f32(6.0f), f32(0.75f);  // sun angle, direction, brightness, latitude
  return out;
}

TEST(Calender, RecordRoundTripAndOlderVersions) {
  TEST_FOLDER folder;
  const std::vector<uint8_t> v3 = record_bytes(3);
  ASSERT_EQ(v3.size(), CALENDER_RECORD_BYTES);
  folder.write("v3.bin", v3);
  folder.write("v2.bin", record_bytes(2));
  folder.write("v1.bin", record_bytes(1));
  for (const char* name : {"v3.bin", "v2.bin", "v1.bin"}) {
    SCOPED_TRACE(name);
    const int32_t version = name[1] - '0';
    CALENDER c;
    INPUT_FILE in;
    ASSERT_TRUE(in.open(UNISTRING(folder.file(name).c_str()), true));
    ASSERT_TRUE(c.read(in, version));
    EXPECT_EQ(in.position(), in.size());
    EXPECT_TRUE(c.current_date.equals(date(-5, 0)));
    EXPECT_TRUE(c.start_date.equals(version == 3 ? date(-10, 2) : date(-270, 2)));
    EXPECT_TRUE(c.end_date.equals(date(20, 0)));
    EXPECT_EQ(c.current_time.day, 33);
    EXPECT_EQ(c.end_time.hour, 1.25f);
    EXPECT_EQ(c.time_period, 3);
    EXPECT_EQ(c.moon_phase, 17);
    EXPECT_EQ(c.moon_direction[1], -200.0f);
    EXPECT_EQ(c.sun_brightness, 6.0f);
    EXPECT_EQ(c.latitude, 0.75f);
    if (version != 3) continue;
    // Written back, the version-3 record is the same bytes.
    OUTPUT_FILE out(UNISTRING(folder.file("again.bin").c_str()), false);
    ASSERT_TRUE(out.is_open());
    ASSERT_TRUE(c.write(out));
    out.close();
    EXPECT_EQ(folder.read("again.bin"), v3);
  }

  // A record cut short changes nothing; an unknown version reads nothing.
  folder.write("short.bin", std::vector<uint8_t>(v3.begin(), v3.end() - 1));
  CALENDER c;
  INPUT_FILE cut;
  ASSERT_TRUE(cut.open(UNISTRING(folder.file("short.bin").c_str()), true));
  EXPECT_FALSE(c.read(cut, 3));
  EXPECT_TRUE(c.current_date.equals(date(1, 2)));
  INPUT_FILE other;
  ASSERT_TRUE(other.open(UNISTRING(folder.file("v3.bin").c_str()), true));
  EXPECT_TRUE(c.read(other, 4));
  EXPECT_EQ(other.position(), 0u);
}

TEST(Calender, WorldRegistersItsRecordKeys) {
  VERSION_REGISTRY::release_instance();
  WORLD world;
  EXPECT_EQ(VERSION_REGISTRY::instance().current_version("CALENDER"), 3);
  EXPECT_EQ(VERSION_REGISTRY::instance().current_version("STRATEGY_DATE"), 1);
  VERSION_REGISTRY::release_instance();
  EXPECT_EQ(VERSION_REGISTRY::instance().current_version("CALENDER"), 3);
}

TEST(Calender, SunAndMoonFollowTheSolarSystem) {
  solar_system().load_text("", 0);
  CALENDER c;
  c.current_date.set(1, 2);
  c.current_time = {0, 12.0f};
  c.latitude = 0.7f;
  c.update_sun_and_moon();
  const float sun_length = std::sqrt(c.sun_direction[0] * c.sun_direction[0] + c.sun_direction[1] * c.sun_direction[1] +
                                     c.sun_direction[2] * c.sun_direction[2]);
  EXPECT_NEAR(sun_length, 30000.0f, 1.0f);
  EXPECT_GE(c.sun_angle, 0.0f);
  EXPECT_LT(c.sun_angle, 2 * PI);
  EXPECT_LE(c.moon_phase, 28);
  EXPECT_NEAR(c.sun_brightness, 676313.0f / 149600000.0f * 5.0f * 30000.0f, 1.0f);
  // A day of ticks moves the sun once around the sky.
  float previous = c.sun_angle;
  int32_t wraps = 0;
  for (int32_t tick = 0; tick < 24 * BATTLE_TICKS_PER_HOUR; tick += 60) {
    for (int32_t i = 0; i < 60; ++i) c.current_time.add_hours(1.0f / BATTLE_TICKS_PER_HOUR);
    c.update_sun_and_moon();
    if (std::fabs(c.sun_angle - previous) > PI) ++wraps;
    previous = c.sun_angle;
  }
  EXPECT_EQ(wraps, 1);
  solar_system().unload();
}

}  // namespace
