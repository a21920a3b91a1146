// WEATHER: the weather of the battle being fought. One lives in WORLD, is
// never saved, and is generated again by every battle set-up from the
// battlefield's climate and the calendar's two-season code (or set from
// names a battle script gives); it then follows the battle's time of day.
//
// It works on the day-type database (daytype_db.h): a chain of 31 day types
// (today is entry day_index, 1 to 29, so yesterday and tomorrow exist), the
// current weather event chosen at random from today's (or forced by
// battle_weather_type: 1 "calm", 2 "hazy", 3 "rain_storm", 4 "rain_drizzle",
// 5 "light_fog", 6 "heavy_fog", 7 "snow_falling", 8 "blizzard"; a name the
// table lacks falls back to the random choice), blends of cloud colour, fog
// colour, wind strength and fog density towards a new event over a ramp of
// hours, the six sky colours between today's keyframes, and gusting wind in
// battle seconds.
//
// Draws from random, in this order, which replays and peers rely on:
// generate reseeds random with the campaign generator's next output (not
// when the battle was set up with kind 1), then the first day type, the 30
// next days, the event, the next event time, gust speed, angle and length;
// a new event in update draws its event, duration and ramp; a new gust its
// speed, angle and length.
//
// Fog: half distance ln 2 / density, far distance ln 10 / density (3000.0
// at night, BATTLE::is_night); the blend between two events runs in 50%
// distance. A density below 1.0e-6 (an event's "fog clear 0") counts as
// 1.0e-6 in both, so the distances stay finite.
// Wind levels: strength thresholds {0, 0.25, 0.5, 0.75, 1.0}; gust speeds
// (lo, hi) per level 0..4: (0, 1.5), (1.6, 7.9), (8, 17.1), (5.5, 28.4),
// (17.2, 24.4). An event's level outside 0..4 ("other") counts as 0.
//
// WEATHER fields, in order (hours 0..24; wind times in battle seconds):
//   day_types          the day chain (into the day-type database)
//   day_index          today's entry, 1..29
//   time_of_day        hour of the last update
//   battle_weather_type  forced weather (above), set by the owner
//   weather_event      current event (into the database), null until generated
//   next_event_time    hour at which a new event is chosen
//   transition_end_time  hour at which the blend to the event ends
//   next_keyframe      keyframe the colours run towards
//   cloud_colour       channel towards the event's cloud colour
//   wind_strength, wind_strength_rate  0..1 and per hour
//   wind_level         0..4 (5 after construction)
//   wind_velocity      current direction x current speed
//   fog_type           the event's fog type (4 after construction)
//   fog_colour         channel towards the event's fog colour
//   fog_blend, fog_blend_rate  0..1 and per hour
//   fog_density, fog_density_start  exponential density now and at the blend's start
//   precipitation_type, precipitation_strength  the event's (5 after construction)
//   sun_colour, sunlight_colour, moonlight_colour, haze_colour,
//   cloud_colour_a, cloud_colour_b  time-of-day channels between two keyframes
//   random             the weather's generator (seed 4617)
//   wind_speed, previous_wind_speed  target speed of the gust and at its start
//   wind_direction, previous_wind_direction  the same for the direction
//   gust_end_time, gust_start_time  battle seconds
//   current_wind_speed, current_wind_direction  interpolated
//   fog_far_distance, fog_half_distance  metres
// Checks: weather (mask 0x6000) folds checksum(); the WEATHER part writes
// log_state's line. Main thread only.
#pragma once

#include <cstdint>

#include "game/util/sync_check.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/random_generator.h"

struct DAYTYPE;
struct TIME_OF_DAY_EVENT;
struct WEATHER_EVENT;

constexpr int32_t WEATHER_DAY_CHAIN = 31;
constexpr uint32_t WEATHER_LAST_DAY = 29;
constexpr uint32_t WEATHER_SEED = 4617;
// The smallest fog density the fog distances and the blend divide by.
constexpr float WEATHER_MIN_FOG_DENSITY = 1.0e-6f;

// Three values moving towards a target at a rate per hour.
struct WEATHER_CHANNEL {
  float rate[3] = {};
  float value[3] = {};

  // value + rate x dt, never past the target (a NaN rate gives the target).
  void advance(float dt, const float* target);
  // The rate that reaches target in span hours (NaN for a span of 0).
  void set_rate(float span, const float* target);
};

class WEATHER : public SYNC_CHECKED {
 public:
  WEATHER();

  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  void write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t mask, SOLDIER_CHECKER& soldiers) const override;

  // New day chain for climate (index) and two-season code (0 winter, 2 summer).
  void generate(int32_t climate, int32_t season_code, float hour);
  // New day chain starting with the first day type listing the event.
  void generate_for_event(const HASHED_STRING& event_id, float hour);
  // The climate found by name, then as generate.
  void generate_for_climate_name(const char* climate_name, int32_t season_code, float hour);
  // The event and the named day type's colours at hour, the chain kept;
  // false (nothing changed) when either id is not in its table.
  bool set_explicit(float hour, const char* day_type_id, const char* event_id);
  // Advances the weather to hour t (past midnight: the next day).
  void update(float t);
  // Advances the gusting wind to battle second s.
  void update_wind(float s);
  // The next day of the chain at hour; false at its end.
  bool advance_day(float hour);
  void set_time_of_day(float hour);
  // Takes every value at once for time_of_day.
  void recompute();
  // The sky takes the event's cloud type at once (nothing without an event).
  void apply_clouds_to_sky() const;
  // Fold of precipitation strength, wind strength and fog density (rounded
  // to the nearest, ties to even), day index, the bits of time_of_day and
  // next_event_time, the generator's state.
  uint32_t checksum() const;
  // "WEATHER: precip %d, wind %f, fog %f, day %d, daytime %f, next_event %f,
  // rand %d, check %d\n" with the same fold (strength and density truncated).
  void log_state(OUTPUT_FILE& file) const;

  const DAYTYPE* today() const { return day_types[day_index]; }

  const DAYTYPE* day_types[WEATHER_DAY_CHAIN] = {};
  uint32_t day_index = 1;
  float time_of_day = 0.0f;
  int32_t battle_weather_type = 0;
  const WEATHER_EVENT* weather_event = nullptr;
  float next_event_time = 0.0f;
  float transition_end_time = 0.0f;
  const TIME_OF_DAY_EVENT* next_keyframe = nullptr;
  WEATHER_CHANNEL cloud_colour;
  float wind_strength = 0.0f;
  float wind_strength_rate = 0.0f;
  int32_t wind_level = 5;
  float wind_velocity[3] = {};
  int32_t fog_type = 4;
  WEATHER_CHANNEL fog_colour;
  float fog_blend = 0.0f;
  float fog_blend_rate = 0.0f;
  float fog_density = 0.0f;
  float fog_density_start = 0.0f;
  int32_t precipitation_type = 5;
  int32_t precipitation_strength = 5;
  WEATHER_CHANNEL sun_colour;
  WEATHER_CHANNEL sunlight_colour;
  WEATHER_CHANNEL moonlight_colour;
  WEATHER_CHANNEL haze_colour;
  WEATHER_CHANNEL cloud_colour_a;
  WEATHER_CHANNEL cloud_colour_b;
  RANDOM_GENERATOR random;
  float wind_speed = 0.0f;
  float previous_wind_speed = 0.0f;
  float wind_direction[3] = {0.0f, 0.0f, 1.0f};
  float previous_wind_direction[3] = {};
  float gust_end_time = 0.0f;
  float gust_start_time = 0.0f;
  float current_wind_speed = 0.0f;
  float current_wind_direction[3] = {};
  float fog_far_distance = 0.0f;
  float fog_half_distance = 0.0f;

 private:
  void start_chain(const DAYTYPE* first, float hour);
  const WEATHER_EVENT* choose_event();
  void take_event_at_once();
  void update_fog_distances();
  void set_colours(const TIME_OF_DAY_EVENT* previous, const TIME_OF_DAY_EVENT* next, float span, float elapsed);
  void draw_gust();
};
