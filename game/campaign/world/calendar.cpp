#include "game/campaign/world/calendar.h"

#include <bit>
#include <cmath>

#include "game/campaign/world/solar_system.h"
#include "game/campaign/world/world.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"

namespace {

constexpr float PI = 3.14159265f;
constexpr float TWO_PI = 6.2831855f;
constexpr int32_t SEASON_START_DAYS[4] = {36, 126, 218, 309};
constexpr int32_t DAYS_IN_YEAR = 365;
// Random day-battle start hours by season: hour = r x A + B.
constexpr float DAY_HOUR_SPAN[4] = {8.0f, 10.0f, 12.0f, 10.0f};
constexpr float DAY_HOUR_START[4] = {8.0f, 7.0f, 6.0f, 7.0f};
constexpr float DEFAULT_BATTLE_HOURS = 15.0f;
// A bound on the hour-carrying loops, so that a huge hour from outside
// cannot hold the program.
constexpr int32_t HOUR_CARRY_LIMIT = 65536;
// Dates of version 1 and 2 records, which saved no start date.
constexpr int32_t OLD_RECORD_START_YEAR = -270;

// Sums that wrap rather than overflow: years and days come from saves.
int32_t wrapping_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t season_index(int32_t season) { return season >= 0 && season < 4 ? season : 0; }

// Order key of a date's season within its year: summer first.
int32_t season_rank(const STRATEGY_DATE& date) { return date.summer_or_winter() == SEASON_SUMMER ? 0 : 1; }

bool write_date(OUTPUT_FILE& file, const STRATEGY_DATE& date) {
  return write_u32(file, static_cast<uint32_t>(date.year)) && write_u32(file, static_cast<uint32_t>(date.season));
}

bool read_date(INPUT_STREAM& stream, STRATEGY_DATE& date) {
  uint32_t year, season;
  if (!read_u32(stream, year) || !read_u32(stream, season)) return false;
  date.set(static_cast<int32_t>(year), static_cast<int32_t>(season));
  return true;
}

bool write_time(OUTPUT_FILE& file, const CALENDAR_TIME& time) {
  return write_u32(file, static_cast<uint32_t>(time.day)) && write_f32(file, time.hour);
}

bool read_time(INPUT_STREAM& stream, CALENDAR_TIME& time) {
  uint32_t day;
  if (!read_u32(stream, day) || !read_f32(stream, time.hour)) return false;
  time.day = static_cast<int32_t>(day);
  return true;
}

bool write_vector(OUTPUT_FILE& file, const float* v) {
  return write_f32(file, v[0]) && write_f32(file, v[1]) && write_f32(file, v[2]);
}

bool read_vector(INPUT_STREAM& stream, float* v) {
  return read_f32(stream, v[0]) && read_f32(stream, v[1]) && read_f32(stream, v[2]);
}

// Around-the-sky angle of a direction: atan2(x, -y), in [0, 2 pi).
float sky_angle(const SKY_POSITION& p) {
  float angle = std::atan2(p.x, -p.y);
  if (angle < 0.0f) angle += TWO_PI;
  return angle;
}

}  // namespace

// ---- STRATEGY_DATE -----------------------------------------------------------

int32_t STRATEGY_DATE::summer_or_winter() const {
  return season >= 1 && season <= 3 ? SEASON_SUMMER : SEASON_WINTER;
}

void STRATEGY_DATE::next() {
  if (summer_or_winter() == SEASON_SUMMER) {
    season = SEASON_WINTER;
    return;
  }
  season = SEASON_SUMMER;
  year = wrapping_add(year, 1);
  if (year == 0) year = 1;
}

void STRATEGY_DATE::previous() {
  if (summer_or_winter() == SEASON_WINTER) {
    season = SEASON_SUMMER;
    return;
  }
  season = SEASON_WINTER;
  year = wrapping_add(year, -1);
  if (year == 0) year = -1;
}

void STRATEGY_DATE::add_turns(int32_t n) {
  if (n % 2 != 0) {
    if (n > 0) {
      next();
    } else {
      previous();
    }
  }
  const int64_t from = year;
  const int64_t to = from + n / 2;
  year = wrapping_add(year, n / 2);
  if (from < 0 && to >= 0) year = wrapping_add(year, 1);
  if (from > 0 && to <= 0) year = wrapping_add(year, -1);
}

int32_t STRATEGY_DATE::turns_since(const STRATEGY_DATE& other) const {
  int64_t turns = 2 * (static_cast<int64_t>(year) - other.year);
  const bool this_summer = summer_or_winter() == SEASON_SUMMER;
  const bool other_summer = other.summer_or_winter() == SEASON_SUMMER;
  if (!this_summer && other_summer) ++turns;
  if (this_summer && !other_summer) --turns;
  // Year 0 does not exist: two turns fewer across it, either way.
  if (other.year < 0 && year > 0) turns -= 2;
  if (other.year > 0 && year < 0) turns += 2;
  return static_cast<int32_t>(turns);
}

bool STRATEGY_DATE::not_after(const STRATEGY_DATE& other) const { return !other.before(*this); }

bool STRATEGY_DATE::before(const STRATEGY_DATE& other) const {
  if (year != other.year) return year < other.year;
  return season_rank(*this) < season_rank(other);
}

// ---- CALENDAR_TIME -----------------------------------------------------------

CALENDAR_TIME CALENDAR_TIME::from_hours(float hours) {
  CALENDAR_TIME time;
  const int32_t whole = std::isfinite(hours) && std::fabs(hours) < 2.0e9f ? static_cast<int32_t>(hours) : 0;
  time.day = whole / 24;
  time.hour = hours - static_cast<float>(time.day) * 24.0f;
  return time;
}

CALENDAR_TIME CALENDAR_TIME::difference(const CALENDAR_TIME& other) const {
  return from_hours(total_hours() - other.total_hours());
}

void CALENDAR_TIME::add_hours(float hours) {
  hour += hours;
  for (int32_t i = 0; hour > 24.0f && i < HOUR_CARRY_LIMIT; ++i) {
    hour -= 24.0f;
    day = wrapping_add(day, 1);
  }
}

// ---- CALENDER ------------------------------------------------------------------

CALENDER::CALENDER() {
  start_time = {14, 9.0f};
  current_time = {14, 9.0f};
  end_time = {14, 21.0f};
  update_time_period();
}

void CALENDER::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_CALENDAR_BASIC | CHECK_CALENDAR_EXTENSIVE)) checker.calendar = sync_sum();
}

void CALENDER::current_date_words(int32_t& year, int32_t& season) const {
  year = current_date.year;
  season = current_date.season;
}

void CALENDER::advance_date() {
  current_date.next();
  date_changed = 1;
}

int32_t CALENDER::next_season_index() const { return current_date.season >= 3 ? 0 : current_date.season + 1; }

void CALENDER::set_battle_time(int32_t day, float hour) {
  // The day is a 16-bit count here.
  uint16_t season_day = static_cast<uint16_t>(day);
  for (int32_t i = 0; hour > 24.0f && i < HOUR_CARRY_LIMIT; ++i) {
    hour -= 24.0f;
    ++season_day;
  }
  while (season_day > 92) season_day = static_cast<uint16_t>(season_day - 92);
  start_time = {season_day, hour};
  current_time = start_time;
  if (hour + 12.0f > 24.0f) {
    end_time = {season_day + 1, hour + 12.0f - 24.0f};
  } else {
    end_time = {season_day, hour + 12.0f};
  }
  update_time_period();
}

void CALENDER::set_both_times(float hours) {
  start_time = CALENDAR_TIME::from_hours(hours);
  current_time = start_time;
}

void CALENDER::randomise_battle_time(bool night) {
  const float r = get_campaign_random().next_unit();
  const int32_t season = season_index(current_date.season);
  float hour = night ? r * 4.0f + 22.0f : r * DAY_HOUR_SPAN[season] + DAY_HOUR_START[season];
  while (hour > 24.0f) hour -= 24.0f;
  start_time = CALENDAR_TIME::from_hours(hour);
  current_time = start_time;
  end_time = CALENDAR_TIME::from_hours(hour + DEFAULT_BATTLE_HOURS);
  battle_length_ticks = static_cast<int32_t>(std::lround(battle_length_hours() * BATTLE_TICKS_PER_HOUR));
}

void CALENDER::set_battle_duration(float hours) {
  end_time = start_time;
  end_time.add_hours(hours);
  const float ticks = hours * static_cast<float>(BATTLE_TICKS_PER_HOUR);
  if (!(ticks < static_cast<float>(BATTLE_LENGTH_MAX_TICKS))) {
    battle_length_ticks = BATTLE_LENGTH_MAX_TICKS;
  } else {
    battle_length_ticks = static_cast<int32_t>(std::lround(ticks < -1.0e9f ? -1.0e9f : ticks));
  }
}

float CALENDER::battle_length_hours() const { return end_time.total_hours() - start_time.total_hours(); }

void CALENDER::update_time_of_day() {
  current_time.add_hours(1.0f / static_cast<float>(BATTLE_TICKS_PER_HOUR));
  if (current_time.day == 92) current_time.day = 91;
  update_sun_and_moon();
  update_time_period();
}

void CALENDER::update_sun_and_moon() {
  SOLAR_SYSTEM& system = solar_system();
  const int32_t start_day = SEASON_START_DAYS[season_index(current_date.season)];
  int32_t day_of_year = static_cast<int32_t>((static_cast<int64_t>(start_day) + current_time.day) % DAYS_IN_YEAR);
  if (day_of_year < 0) day_of_year += DAYS_IN_YEAR;
  const float t = (static_cast<float>(day_of_year) + current_time.hour / 24.0f) / static_cast<float>(DAYS_IN_YEAR);
  system.update(t);
  const OBSERVER_FRAME frame = system.observer_frame(1, latitude);

  const SKY_POSITION sun = system.body_in_observer_sky(0, frame.position, frame.north, frame.zenith);
  const float sun_scale = system.apparent_size_scale(1, 0, frame.position, 100.0f, 0.01f);
  sun_angle = sky_angle(sun);
  sun_direction[0] = sun.x * 30000.0f, sun_direction[1] = sun.y * 30000.0f, sun_direction[2] = sun.z * 30000.0f;
  sun_brightness = sun.size * sun_scale * 30000.0f;

  const SKY_POSITION moon = system.body_in_observer_sky(2, frame.position, frame.north, frame.zenith);
  const float moon_scale = system.apparent_size_scale(1, 2, frame.position, 100.0f, 0.01f);
  moon_angle = sky_angle(moon);
  moon_direction[0] = moon.x * 30000.0f, moon_direction[1] = moon.y * 30000.0f, moon_direction[2] = moon.z * 30000.0f;
  moon_brightness = moon.size * moon_scale * 30000.0f;
  float p = PI + moon.phase;
  if (p >= TWO_PI) p -= TWO_PI;
  p = p < 0.0f ? 0.0f : (p > TWO_PI ? TWO_PI : p);
  const int32_t phase = static_cast<int32_t>(p * 29.0f / TWO_PI);
  moon_phase = static_cast<uint8_t>(phase > 28 ? 28 : phase);
}

void CALENDER::update_time_period() {
  struct PERIOD {
    float from;
    float to;
  };
  // By period; each holds the angles above its start.
  const PERIOD periods[8] = {{0.0f, 3 * PI / 8},          {3 * PI / 8, PI / 2},     {PI / 2, 5 * PI / 8},
                             {5 * PI / 8, 7 * PI / 8},    {7 * PI / 8, 5 * PI / 4}, {5 * PI / 4, 3 * PI / 2},
                             {3 * PI / 2, 7 * PI / 4},    {7 * PI / 4, 2 * PI}};
  int32_t period = 0;
  for (int32_t p = 7; p > 0; --p) {
    if (sun_angle > periods[p].from) {
      period = p;
      break;
    }
  }
  time_period = period;
  period_start_angle = periods[period].from;
  period_end_angle = periods[period].to;
}

float CALENDER::time_period_fraction() const {
  return (sun_angle - period_start_angle) / (period_end_angle - period_start_angle);
}

int32_t CALENDER::season_of_day(int32_t day_of_year) {
  if (day_of_year >= 36 && day_of_year <= 126) return 0;
  if (day_of_year >= 127 && day_of_year <= 218) return 1;
  if (day_of_year >= 219 && day_of_year <= 309) return 2;
  return 3;
}

int32_t CALENDER::day_in_season(int32_t day_of_year, int32_t season) {
  const int32_t start = SEASON_START_DAYS[season_index(season)];
  return day_of_year >= start ? day_of_year - start : day_of_year;
}

uint32_t CALENDER::sync_sum() const {
  uint32_t sum = sync_checksum_mix(0, static_cast<uint32_t>(current_date.year));
  sum = sync_checksum_mix_int(sum, current_date.season);
  sum = sync_checksum_mix(sum, static_cast<uint32_t>(current_time.day));
  return sync_checksum_mix(sum, std::bit_cast<uint32_t>(current_time.hour));
}

bool CALENDER::write(OUTPUT_FILE& file) const {
  return write_date(file, current_date) && write_date(file, start_date) && write_date(file, end_date) &&
         write_time(file, current_time) && write_time(file, end_time) &&
         write_u32(file, static_cast<uint32_t>(time_period)) && write_f32(file, period_start_angle) &&
         write_f32(file, period_end_angle) && write_f32(file, moon_angle) && write_u8(file, moon_phase) &&
         write_vector(file, moon_direction) && write_f32(file, moon_brightness) && write_f32(file, sun_angle) &&
         write_vector(file, sun_direction) && write_f32(file, sun_brightness) && write_f32(file, latitude);
}

bool CALENDER::read(INPUT_STREAM& stream, int32_t version) {
  if (version < 1 || version > 3) return true;
  CALENDER read_into = *this;
  CALENDER& c = read_into;
  if (!read_date(stream, c.current_date)) return false;
  if (version == 3) {
    if (!read_date(stream, c.start_date)) return false;
  } else {
    c.start_date.set(OLD_RECORD_START_YEAR, SEASON_SUMMER);
  }
  uint32_t period;
  if (!read_date(stream, c.end_date) || !read_time(stream, c.current_time) || !read_time(stream, c.end_time) ||
      !read_u32(stream, period) || !read_f32(stream, c.period_start_angle) || !read_f32(stream, c.period_end_angle) ||
      !read_f32(stream, c.moon_angle)) {
    return false;
  }
  c.time_period = static_cast<int32_t>(period);
  if (version == 1) {
    uint32_t phase;
    if (!read_u32(stream, phase)) return false;
    c.moon_phase = static_cast<uint8_t>(phase);
  } else if (!read_u8(stream, c.moon_phase)) {
    return false;
  }
  if (!read_vector(stream, c.moon_direction) || !read_f32(stream, c.moon_brightness) ||
      !read_f32(stream, c.sun_angle) || !read_vector(stream, c.sun_direction) || !read_f32(stream, c.sun_brightness) ||
      !read_f32(stream, c.latitude)) {
    return false;
  }
  *this = read_into;
  return true;
}

void calendar_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("CALENDER", 3);
  registry.register_version("STRATEGY_DATE", 1);
}
