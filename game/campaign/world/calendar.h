// STRATEGY_DATE and CALENDER: the campaign's date and the world's calendar.
//
// A date is a year (no year 0: -1 is followed by 1) and a season (0 winter,
// 1 spring, 2 summer, 3 autumn); the campaign moves by half-years, summer
// then winter of the same year, then the summer of the next. Dates order by
// year, then summer before winter (seasons 1 to 3 count as summer).
//
// The calendar holds the campaign's current, start and end dates and the time
// of day of a battle fought on the campaign: start, current and end time, the
// battle's length, and the sun and moon computed from the solar system
// (solar_system.h) with the time-of-day period that lighting and weather use.
// Season start days (day of the year, 365 days): 36, 126, 218, 309. A battle
// tick is 1/1800 hour. Periods by sun angle a: 7 above 7pi/4, 6 above 3pi/2,
// 5 above 5pi/4, 4 above 7pi/8, 3 above 5pi/8, 2 above pi/2, 1 above 3pi/8,
// else 0.
//
// STRATEGY_DATE fields: year (signed), season (0..3).
// CALENDAR_TIME fields: day (within the season, 0..92), hour (0..24).
// CALENDER fields, in order:
//   current_date, start_date, end_date   STRATEGY_DATE each
//   start_time, current_time, end_time   CALENDAR_TIME each
//   battle_length_ticks  battle ticks (1800 an hour, at most 36000)
//   time_period          0..7 (above)
//   period_start_angle, period_end_angle  that period's sun angles (radians)
//   moon_angle           around the sky, 0..2pi
//   moon_phase           0..28
//   moon_direction       the moon's direction x 30000
//   moon_brightness      apparent size x scale x 30000
//   sun_angle, sun_direction, sun_brightness  the same for the sun
//   latitude             observer latitude (radians) handed to the solar system
//   date_changed         set when the date advances
//
// Record (key "CALENDER", version 3; the date's key "STRATEGY_DATE" is 1),
// little-endian: current_date, start_date, end_date (i32 year, i32 season
// each), current_time, end_time (i32 day, f32 hour each), i32 time_period,
// f32 period_start_angle, period_end_angle, moon_angle, u8 moon_phase,
// f32 x 3 moon_direction, f32 moon_brightness, f32 sun_angle, f32 x 3
// sun_direction, f32 sun_brightness, f32 latitude: 97 bytes. start_time and
// battle_length_ticks are not saved. Version 2 has no start_date; version 1
// also stores moon_phase in 4 bytes (its low byte kept); both read
// start_date as (-270, summer). Another version reads nothing.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/sync_check.h"

class INPUT_STREAM;
class OUTPUT_FILE;
class VERSION_REGISTRY;

constexpr int32_t SEASON_WINTER = 0;
constexpr int32_t SEASON_SUMMER = 2;
// Bytes of the calendar record this program writes.
constexpr uint32_t CALENDER_RECORD_BYTES = 97;
// Battle ticks in an hour, and the longest battle.
constexpr int32_t BATTLE_TICKS_PER_HOUR = 1800;
constexpr int32_t BATTLE_LENGTH_MAX_TICKS = 36000;

struct STRATEGY_DATE {
  int32_t year = 1;
  int32_t season = SEASON_SUMMER;

  void set(int32_t new_year, int32_t new_season) { year = new_year, season = new_season; }
  // (Y, summer) -> (Y, winter) -> (Y + 1, summer); year 0 becomes 1.
  void next();
  // The reverse; year 0 becomes -1.
  void previous();
  // Moves by n campaign turns, skipping year 0 both ways.
  void add_turns(int32_t n);
  // Campaign turns from other to this date (negative when other is later).
  int32_t turns_since(const STRATEGY_DATE& other) const;
  bool equals(const STRATEGY_DATE& other) const { return year == other.year && season == other.season; }
  bool differs(const STRATEGY_DATE& other) const { return !equals(other); }
  bool not_after(const STRATEGY_DATE& other) const;
  bool before(const STRATEGY_DATE& other) const;
  bool not_before(const STRATEGY_DATE& other) const { return !before(other); }
  // 2 (summer) for seasons 1 to 3, 0 (winter) for 0 and any other value.
  int32_t summer_or_winter() const;
};

struct CALENDAR_TIME {
  int32_t day = 0;
  float hour = 0.0f;

  float total_hours() const { return static_cast<float>(day) * 24.0f + hour; }
  // day := whole hours / 24, hour := the rest.
  static CALENDAR_TIME from_hours(float hours);
  // this - other, as a time.
  CALENDAR_TIME difference(const CALENDAR_TIME& other) const;
  // The hour rolls over 24 into the next day.
  void add_hours(float hours);
};

// Checks: calendar (mask 0x1800), its sync_sum.
class CALENDER : public SYNC_CHECKED {
 public:
  // Dates (1, summer); start and current time day 14, 9.0; end day 14, 21.0.
  CALENDER();
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;

  int32_t summer_or_winter() const { return current_date.summer_or_winter(); }
  void current_date_words(int32_t& year, int32_t& season) const;
  void set_start_date(int32_t year, int32_t season) { start_date.set(year, season); }
  void set_end_date(int32_t year, int32_t season) { end_date.set(year, season); }
  // The next campaign turn's date; date_changed := 1.
  void advance_date();
  int32_t turns_remaining() const { return end_date.turns_since(current_date); }
  int32_t next_season_index() const;
  // Start and current time (day, hour), hours past 24 carried into days and
  // days past 92 reduced by 92; the end twelve hours later.
  void set_battle_time(int32_t day, float hour);
  void set_both_times(float hours);
  // A random start hour for the season of current_date (night: 22 to 2),
  // drawn once from the campaign generator, and a battle of 15 hours.
  void randomise_battle_time(bool night);
  void set_battle_duration(float hours);
  float battle_length_hours() const;
  // One battle tick of time of day, then the sky and the period.
  void update_time_of_day();
  void update_sun_and_moon();
  void update_time_period();
  float time_period_fraction() const;
  float season_progress() const { return static_cast<float>(current_time.day) / 91.0f; }
  static int32_t season_of_day(int32_t day_of_year);
  static int32_t day_in_season(int32_t day_of_year, int32_t season);
  // The determinism checks' sum: year, season, day, bits of the hour.
  uint32_t sync_sum() const;
  // The record (above); false on a short write.
  bool write(OUTPUT_FILE& file) const;
  // Reads the record of that version; false (calendar unchanged) when the
  // stream ends inside it.
  bool read(INPUT_STREAM& stream, int32_t version);

  STRATEGY_DATE current_date;
  STRATEGY_DATE start_date;
  STRATEGY_DATE end_date;
  CALENDAR_TIME start_time;
  CALENDAR_TIME current_time;
  CALENDAR_TIME end_time;
  int32_t battle_length_ticks = 0;
  int32_t time_period = 0;
  float period_start_angle = 0.0f;
  float period_end_angle = 0.0f;
  float moon_angle = 0.0f;
  uint8_t moon_phase = 0;
  float moon_direction[3] = {};
  float moon_brightness = 0.0f;
  float sun_angle = 0.0f;
  float sun_direction[3] = {};
  float sun_brightness = 0.0f;
  float latitude = 0.0f;
  uint8_t date_changed = 0;
};

// The world's record keys: "CALENDER" 3 and "STRATEGY_DATE" 1.
void calendar_register_versions(VERSION_REGISTRY& registry);
