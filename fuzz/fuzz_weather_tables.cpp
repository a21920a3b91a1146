// Fuzz target: the campaign world's start-up tables and the calendar record.
//
// The first byte chooses (mod 4): the climate reader (0), the solar
// system's star reader (1), the calendar record (2, version from bits 2-3 of
// the first byte: 0 to 3), or the day-type reader over the sample's two
// climates followed by the battle weather (3: every climate and season,
// forced types 0 and 7, 48 hours with gusts). The rest is the file or
// record. Checks: every climate is found at its index and has an
// environment map; a battle time's day at most 92; at most SKY_STARS_PER_LINE stars a line; a refused
// calendar record leaves the calendar as it was; the weather's day index
// stays in 1..29, its wind level in 0..5 and its fog distances positive.
// Any read outside the buffer, undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/world/calendar.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/solar_system.h"
#include "game/campaign/world/weather.h"
#include "game/db/campaign/daytype_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/unistring.h"

namespace {

const char SAMPLE_CLIMATES[] = "climates\n{\n default\n sandy_desert\n}\n";

void check_climates() {
  const CLIMATE_DB& db = climate_db();
  for (int32_t i = 0; i < db.climate_count(); ++i) {
    const CLIMATE& climate = db.climate_at(i);
    if (db.find_climate(climate.name.c_str()) != i || climate.env_map.empty()) std::abort();
  }
}

void check_solar_system(size_t size) {
  SOLAR_SYSTEM& system = solar_system();
  // Every line of the file adds at most SKY_STARS_PER_LINE stars.
  if (system.get_stars().size() > (size + 1) * static_cast<size_t>(SKY_STARS_PER_LINE)) std::abort();
  CALENDER calendar;
  calendar.latitude = 0.6f;
  for (int32_t tick = 0; tick < 4; ++tick) calendar.update_time_of_day();
  if (calendar.moon_phase > 28 || calendar.time_period < 0 || calendar.time_period > 7) std::abort();
}

void check_calendar(const uint8_t* data, size_t size, int32_t version) {
  MEMORY_STREAM stream(data, size);
  CALENDER calendar;
  CALENDER before;
  if (!calendar.read(stream, version)) {
    if (std::memcmp(&calendar.current_date, &before.current_date, sizeof before.current_date) != 0) std::abort();
    return;
  }
  // What a battle set-up does with a loaded calendar's values.
  calendar.set_battle_time(calendar.current_time.day, calendar.current_time.hour);
  if (calendar.start_time.day > 92) std::abort();
  calendar.set_battle_duration(calendar.end_time.hour);
  calendar.update_time_of_day();
  STRATEGY_DATE date = calendar.current_date;
  date.add_turns(calendar.end_date.year % 1000);
  (void)calendar.turns_remaining();
  (void)calendar.sync_sum();
  if (calendar.moon_phase > 28) std::abort();
}

void check_weather(const uint8_t* data, size_t size) {
  climate_db().load_text(SAMPLE_CLIMATES, sizeof SAMPLE_CLIMATES - 1);
  SCRIPT_READER reader(UNISTRING("descr_daytypes.txt"), data, static_cast<uint32_t>(size));
  if (!daytype_db().load_from(reader)) return;
  for (int32_t climate = 0; climate < 2; ++climate) {
    for (int32_t season : {0, 2}) {
      for (int32_t forced : {0, 7}) {
        WEATHER weather;
        weather.battle_weather_type = forced;
        weather.generate(climate, season, 6.0f);
        for (int32_t hour = 1; hour <= 48; ++hour) {
          weather.update(static_cast<float>((6 + hour) % 24));
          for (int32_t s = 0; s < 60; s += 15) weather.update_wind(static_cast<float>(hour * 60 + s));
          if (weather.day_index < 1 || weather.day_index > 29 || weather.wind_level < 0 || weather.wind_level > 5) {
            std::abort();
          }
          if (weather.weather_event && !(weather.fog_half_distance > 0.0f)) std::abort();
        }
        (void)weather.checksum();
        weather.advance_day(3.0f);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  switch (choice % 4) {
    case 0:
      climate_db().load_text(data, static_cast<uint32_t>(size));
      check_climates();
      break;
    case 1:
      solar_system().load_text(data, static_cast<uint32_t>(size));
      check_solar_system(size);
      break;
    case 2:
      check_calendar(data, size, (choice >> 2) & 3);
      break;
    default:
      check_weather(data, size);
      break;
  }
  climate_db().unload();
  solar_system().unload();
  daytype_db().unload();
  data_error_reset();
  return 0;
}
