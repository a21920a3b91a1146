#include "game/campaign/world/weather.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/battle/core/battle.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/daytype_db.h"
#include "game/display/models/fog.h"
#include "game/display/sky_weather/sky_clouds_stand_in.h"
#include "game/util/sync_checksum.h"
#include "zi_dudi/core/output_file.h"

namespace {

constexpr float WIND_STRENGTHS[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
constexpr float GUST_SPEEDS[5][2] = {{0.0f, 1.5f}, {1.6f, 7.9f}, {8.0f, 17.1f}, {5.5f, 28.4f}, {17.2f, 24.4f}};
constexpr float DEGREES = 0.017453292f;
constexpr float NIGHT_FOG_DISTANCE = 3000.0f;
constexpr const char* FORCED_EVENTS[9] = {nullptr,     "calm",     "hazy",         "rain_storm", "rain_drizzle",
                                          "light_fog", "heavy_fog", "snow_falling", "blizzard"};

int32_t wind_index(int32_t level) { return level >= 0 && level <= 4 ? level : 0; }

float fog_density_floor(float density) { return density < WEATHER_MIN_FOG_DENSITY ? WEATHER_MIN_FOG_DENSITY : density; }

// A float as the 32-bit integer the x86 conversion gives: the integer
// indefinite value for NaN and numbers out of range.
int32_t to_int(float value) {
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

bool battle_keeps_weather_stream() {
  const BATTLE* battle = get_battle();
  return battle && battle->setup_kind == 1;
}

const TIME_OF_DAY_EVENT* keyframe_before(const DAYTYPE* day, float hour) {
  return day ? day->current_time_of_day_event(hour) : nullptr;
}

const TIME_OF_DAY_EVENT* keyframe_after(const DAYTYPE* day, float hour) {
  return day ? day->next_time_of_day_event(hour) : nullptr;
}

}  // namespace

// ---- WEATHER_CHANNEL ----------------------------------------------------------

void WEATHER_CHANNEL::advance(float dt, const float* target) {
  for (int i = 0; i < 3; ++i) {
    const float v = value[i] + rate[i] * dt;
    if (rate[i] <= 0.0f) {
      value[i] = target[i] > v ? target[i] : v;
    } else {
      value[i] = v <= target[i] ? v : target[i];
    }
  }
}

void WEATHER_CHANNEL::set_rate(float span, const float* target) {
  for (int i = 0; i < 3; ++i) {
    rate[i] = span == 0.0f ? std::numeric_limits<float>::quiet_NaN() : (target[i] - value[i]) * (1.0f / span);
  }
}

// ---- WEATHER --------------------------------------------------------------------

WEATHER::WEATHER() { random.seed(WEATHER_SEED); }

void WEATHER::fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const {
  if (mask & (CHECK_WEATHER_BASIC | CHECK_WEATHER_EXTENSIVE)) checker.weather = checksum();
}

void WEATHER::write_check_part(CHECK_PART part, OUTPUT_FILE& file, uint32_t, SOLDIER_CHECKER&) const {
  if (part == CHECK_PART_WEATHER) log_state(file);
}

void WEATHER::start_chain(const DAYTYPE* first, float hour) {
  day_types[0] = first;
  for (int32_t i = 0; i + 1 < WEATHER_DAY_CHAIN; ++i) {
    const DAYTYPE* next = day_types[i] ? day_types[i]->pick_next_day(random) : nullptr;
    day_types[i + 1] = next ? next : day_types[i];
  }
  day_index = 1;
  time_of_day = hour;
  recompute();
}

void WEATHER::generate(int32_t climate, int32_t season_code, float hour) {
  if (!battle_keeps_weather_stream()) random.seed(static_cast<uint32_t>(get_campaign_random().next()));
  start_chain(daytype_db().choose_day_type(random, climate, season_code), hour);
}

void WEATHER::generate_for_event(const HASHED_STRING& event_id, float hour) {
  if (!battle_keeps_weather_stream()) random.seed(static_cast<uint32_t>(get_campaign_random().next()));
  start_chain(daytype_db().find_day_type_with_event(event_id), hour);
}

void WEATHER::generate_for_climate_name(const char* climate_name, int32_t season_code, float hour) {
  const int32_t climate = climate_db().find_climate(climate_name);
  generate(climate, season_code, hour);
}

const WEATHER_EVENT* WEATHER::choose_event() {
  const WEATHER_EVENT_TABLE& events = daytype_db().weather_events;
  if (battle_weather_type >= 1 && battle_weather_type <= 8) {
    const int32_t index = events.index_of(FORCED_EVENTS[battle_weather_type]);
    if (index >= 0) return &events.at(index);
  }
  return today() ? today()->pick_weather_event(random) : nullptr;
}

void WEATHER::take_event_at_once() {
  const WEATHER_EVENT& event = *weather_event;
  for (int i = 0; i < 3; ++i) {
    cloud_colour.value[i] = event.cloud_colour[i];
    cloud_colour.rate[i] = 0.0f;
    fog_colour.value[i] = event.fog_colour[i];
    fog_colour.rate[i] = 0.0f;
  }
  precipitation_type = event.precipitation_type;
  precipitation_strength = event.precipitation_level;
  wind_level = event.wind_strength;
  wind_strength = WIND_STRENGTHS[wind_index(wind_level)];
  wind_strength_rate = 1.0f;
  fog_type = event.fog_type;
  fog_density = event.fog_value;
  fog_density_start = event.fog_value;
  fog_blend = 1.0f;
  fog_blend_rate = 0.0f;
}

void WEATHER::update_fog_distances() {
  const float density = fog_density_floor(fog_density);
  fog_half_distance = fog_distance_for_density(1, density, 0.0f, 0.0f, 0.5f);
  const BATTLE* battle = get_battle();
  fog_far_distance =
      battle && battle->is_night() ? NIGHT_FOG_DISTANCE : fog_distance_for_density(1, density, 0.0f, 0.0f, 0.9f);
}

void WEATHER::set_colours(const TIME_OF_DAY_EVENT* previous, const TIME_OF_DAY_EVENT* next, float span,
                          float elapsed) {
  if (!previous || !next) return;
  struct PAIR {
    WEATHER_CHANNEL* channel;
    const float* from;
    const float* to;
  };
  const PAIR pairs[6] = {{&sun_colour, previous->sun_colour, next->sun_colour},
                         {&sunlight_colour, previous->sunlight, next->sunlight},
                         {&moonlight_colour, previous->moonlight, next->moonlight},
                         {&haze_colour, previous->haze_colour, next->haze_colour},
                         {&cloud_colour_a, previous->cloud_colours, next->cloud_colours},
                         {&cloud_colour_b, previous->cloud_colours + 3, next->cloud_colours + 3}};
  for (const PAIR& pair : pairs) {
    for (int i = 0; i < 3; ++i) pair.channel->value[i] = pair.from[i];
    pair.channel->set_rate(span, pair.to);
    pair.channel->advance(elapsed, pair.to);
  }
}

void WEATHER::draw_gust() {
  const int32_t level = wind_index(wind_level);
  const float lo = GUST_SPEEDS[level][0], hi = GUST_SPEEDS[level][1];
  previous_wind_speed = wind_speed;
  wind_speed = lo + random.next_unit() * (hi - lo);
  for (int i = 0; i < 3; ++i) previous_wind_direction[i] = wind_direction[i];
  const float theta = (random.next_unit() - 0.5f) * 360.0f * DEGREES;
  const float c = std::cos(theta), s = std::sin(theta);
  const float x = wind_direction[0], z = wind_direction[2];
  wind_direction[0] = x * c + z * s;
  wind_direction[2] = z * c - x * s;
  const float length = 25.0f * random.next_unit();
  gust_end_time = gust_start_time + (length > 1.0f ? length : 1.0f);
}

void WEATHER::recompute() {
  const float t = time_of_day;
  weather_event = choose_event();
  if (!weather_event) return;
  next_event_time = t + 0.5f + 2.5f * random.next_unit();
  transition_end_time = t;
  take_event_at_once();
  apply_clouds_to_sky();
  update_fog_distances();

  const DAYTYPE* day = today();
  const bool has_keyframes = day && day->time_event_count > 0;
  next_keyframe = has_keyframes ? keyframe_after(day, t) : keyframe_after(day_types[day_index + 1], -1.0f);
  const TIME_OF_DAY_EVENT* previous = nullptr;
  float span = 0.0f, elapsed = 0.0f;
  if (has_keyframes && next_keyframe) {
    previous = keyframe_before(day, t);
    span = next_keyframe->time - previous->time;
    elapsed = t - previous->time;
    if (next_keyframe->time < previous->time) span = next_keyframe->time + 24.0f - previous->time;
  } else if (next_keyframe) {
    previous = keyframe_before(day_types[day_index - 1], 25.0f);
    if (previous) {
      span = next_keyframe->time + (24.0f - previous->time);
      elapsed = t + (24.0f - previous->time);
    }
  }
  set_colours(previous, next_keyframe, span, elapsed);

  gust_start_time = 0.0f;
  draw_gust();
  previous_wind_speed = wind_speed;
  for (int i = 0; i < 3; ++i) previous_wind_direction[i] = wind_direction[i];
}

void WEATHER::update(float t) {
  const float t0 = time_of_day;
  float dt;
  if (t0 > t) {
    dt = t + 24.0f - t0;
    if (day_index < WEATHER_LAST_DAY) ++day_index;
    next_event_time -= 24.0f;
    transition_end_time -= 24.0f;
  } else {
    dt = t - t0;
  }
  time_of_day = t;
  if (!weather_event) return;
  const WEATHER_EVENT* event = weather_event;
  cloud_colour.advance(dt, event->cloud_colour);

  const float target = WIND_STRENGTHS[wind_index(event->wind_strength)];
  wind_strength += dt * wind_strength_rate;
  if ((wind_strength_rate > 0.0f && wind_strength > target) || (wind_strength_rate <= 0.0f && wind_strength < target)) {
    wind_strength = target;
    wind_level = event->wind_strength;
  } else if (wind_strength <= 0.0f) {
    wind_level = 0;
  } else if (wind_strength <= 0.25f) {
    wind_level = 1;
  } else if (wind_strength <= 0.5f) {
    wind_level = 2;
  } else if (wind_strength <= 0.75f) {
    wind_level = 3;
  } else {
    wind_level = 4;
  }

  fog_colour.advance(dt, event->fog_colour);
  fog_blend += dt * fog_blend_rate;
  if (fog_blend > 1.0f) fog_blend = 1.0f;
  const float ln2 = std::log(2.0f);
  const float a = ln2 / fog_density_floor(fog_density_start);
  const float b = ln2 / fog_density_floor(event->fog_value);
  fog_density = ln2 / (a * (1.0f - fog_blend) + b * fog_blend);

  if (time_of_day > next_event_time) {
    const WEATHER_EVENT* next = choose_event();
    if (next) {
      weather_event = next;
      const float duration = 0.5f + 2.5f * random.next_unit();
      float ramp = 0.3f + 0.5f * random.next_unit();
      if (ramp < 0.0f) ramp = 0.0f;
      if (ramp > 0.9f * duration) ramp = 0.9f * duration;
      next_event_time = t + duration;
      transition_end_time = t + ramp;
      cloud_colour.set_rate(ramp, next->cloud_colour);
      precipitation_type = next->precipitation_type;
      precipitation_strength = next->precipitation_level;
      wind_strength_rate = (WIND_STRENGTHS[wind_index(next->wind_strength)] - wind_strength) / ramp;
      fog_type = next->fog_type;
      fog_blend = 0.0f;
      fog_blend_rate = 1.0f / ramp;
      fog_density_start = fog_density;
      fog_colour.set_rate(ramp, next->fog_colour);
      sky_clouds().blend_to_cloud_type(next->cloud, random.state, ramp);
    }
  }
  update_fog_distances();
}

void WEATHER::update_wind(float s) {
  if (s >= gust_end_time) {
    gust_start_time = s;
    draw_gust();
  }
  float f = (s - gust_start_time) / (gust_end_time - gust_start_time);
  if (!(f >= 0.01f)) f = 0.01f;
  current_wind_speed = previous_wind_speed + f * (wind_speed - previous_wind_speed);
  bool settled = true;
  for (int i = 0; i < 3; ++i) settled = settled && std::fabs(current_wind_direction[i] - wind_direction[i]) <= 0.00005f;
  if (!settled) {
    float d[3];
    for (int i = 0; i < 3; ++i) d[i] = previous_wind_direction[i] + f * (wind_direction[i] - previous_wind_direction[i]);
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (int i = 0; i < 3; ++i) current_wind_direction[i] = length > 0.01f ? d[i] / length : 0.0f;
  }
  for (int i = 0; i < 3; ++i) wind_velocity[i] = current_wind_direction[i] * current_wind_speed;
}

bool WEATHER::set_explicit(float hour, const char* day_type_id, const char* event_id) {
  const DAYTYPE_DB& database = daytype_db();
  const int32_t event_index = event_id ? database.weather_events.index_of(event_id) : -1;
  const int32_t day_index_found = day_type_id ? database.day_types.index_of(day_type_id) : -1;
  if (event_index < 0 || day_index_found < 0) return false;
  weather_event = &database.weather_events.at(event_index);
  transition_end_time = hour;
  take_event_at_once();
  apply_clouds_to_sky();
  update_fog_distances();
  const DAYTYPE* day = &database.day_types.at(day_index_found);
  const TIME_OF_DAY_EVENT* previous = keyframe_before(day, hour);
  const TIME_OF_DAY_EVENT* next = keyframe_after(day, hour);
  if (previous && next) {
    const float span =
        next->time >= previous->time ? next->time - previous->time : next->time + 24.0f - previous->time;
    set_colours(previous, next, span, hour - previous->time);
  }
  return true;
}

bool WEATHER::advance_day(float hour) {
  if (day_index >= WEATHER_LAST_DAY) return false;
  ++day_index;
  time_of_day = hour;
  recompute();
  skydome().new_day = 1;
  return true;
}

void WEATHER::set_time_of_day(float hour) {
  time_of_day = hour;
  recompute();
}

void WEATHER::apply_clouds_to_sky() const {
  if (weather_event) sky_clouds().set_cloud_type(weather_event->cloud, random.state);
}

namespace {

uint32_t weather_fold(int32_t precipitation, int32_t wind, int32_t fog, uint32_t day, float time_of_day,
                      float next_event, uint32_t state) {
  uint32_t sum = sync_checksum_mix_int(0, precipitation);
  sum = sync_checksum_mix_int(sum, wind);
  sum = sync_checksum_mix_int(sum, fog);
  sum = sync_checksum_mix(sum, day);
  sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(time_of_day));
  sum = sync_checksum_mix(sum, std::bit_cast<uint32_t>(next_event));
  return sync_checksum_mix(sum, state);
}

}  // namespace

uint32_t WEATHER::checksum() const {
  return weather_fold(precipitation_strength, to_int(std::nearbyint(wind_strength)), to_int(std::nearbyint(fog_density)),
                      day_index, time_of_day, next_event_time, random.state);
}

void WEATHER::log_state(OUTPUT_FILE& file) const {
  const uint32_t sum = weather_fold(precipitation_strength, to_int(wind_strength), to_int(fog_density), day_index,
                                    time_of_day, next_event_time, random.state);
  char line[512];
  const int n = std::snprintf(line, sizeof line,
                              "WEATHER: precip %d, wind %f, fog %f, day %d, daytime %f, next_event %f, rand %d, "
                              "check %d\n",
                              precipitation_strength, static_cast<double>(wind_strength),
                              static_cast<double>(fog_density), static_cast<int>(day_index),
                              static_cast<double>(time_of_day), static_cast<double>(next_event_time),
                              static_cast<int>(random.state), static_cast<int>(sum));
  if (n > 0) file.write(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}
