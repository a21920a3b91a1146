// Fuzz target: the start-up tables read from text and byte files.
//
// The first byte chooses the table (its value modulo the case count; a new
// table adds its case at the end of the switch and to TABLE_COUNT); the rest
// is its input:
//   0 factions (over two fixed cultures)   1 names (over four fixed factions)
//   2 triumph settings                     3 event pictures (over a fixed
//                                            title table of five events)
//   4 keyed string table (UTF-16 bytes)    5 names draw-state block (over a
//                                            fixed names file), then draws
//   6 climates                             7 solar system, then a few
//                                            calendar ticks of sun and moon
//   8 calendar record (version: first      9 day types over the sample's two
//     byte / TABLE_COUNT, low two bits)      climates, then the battle weather
//                                            (every climate and season, forced
//                                            types 0 and 7, 48 hours with gusts)
// Checks the table bounds (21 factions, a faction's culture one of those
// read, every drawn name inside its list, 165 event records, at most
// SKY_STARS_PER_LINE stars a line), every climate found at its index with an
// environment map, a refused calendar record leaving the calendar as it was,
// a battle time's day at most 92, the weather's day index in 1..29, its wind
// level in 0..5 and its fog distances positive. Any read outside the buffer,
// undefined behaviour or leak is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_memory_stream.h"
#include "game/campaign/world/calendar.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/solar_system.h"
#include "game/campaign/world/triumph_settings.h"
#include "game/campaign/world/weather.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/daytype_db.h"
#include "game/db/campaign/event_images_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/front_end/shared_text.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr uint8_t TABLE_COUNT = 10;

const char NAMES[] =
    "faction: red_house, slave\ncharacters\nA\nB\nC\nwomen\nD\nsurnames\nE\nF\nfaction: blue_house\nsurnames\nG\n";

void set_up_factions() {
  const char* cultures[] = {"keshan", "fenlander"};
  culture_db().set_culture_names(cultures, 2);
  const char* factions[] = {"red_house", "blue_house", "green_house", "slave"};
  faction_db().set_faction_ids(factions, 4);
}

void check_draws() {
  for (int32_t faction = 0; faction < 4; ++faction) {
    for (int32_t i = 0; i < 5; ++i) {
      int32_t forename = 0, surname = 0;
      names_db().draw_name(faction, (i & 1) != 0, &forename, &surname);
      if (forename >= static_cast<int32_t>(names_db().count((i & 1) ? 0 : 1, faction))) std::abort();
      if (surname >= static_cast<int32_t>(names_db().count(2, faction))) std::abort();
    }
  }
}

KEYED_STRING_TABLE* table_of(const char* const* keys, uint32_t count) {
  KEYED_STRING_TABLE* table = create_empty_keyed_string_table();
  for (uint32_t i = 0; i < count; ++i) table->add_text(UNISTRING(keys[i]), true);
  return table;
}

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

void check_weather(const char* text, uint32_t length) {
  climate_db().load_text(SAMPLE_CLIMATES, sizeof SAMPLE_CLIMATES - 1);
  SCRIPT_READER reader(UNISTRING("descr_daytypes.txt"), text, length);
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
  if (size == 0 || size > (1u << 20)) return 0;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const uint32_t length = static_cast<uint32_t>(size - 1);
  data_error_reset();
  switch (data[0] % TABLE_COUNT) {
    case 0: {
      const char* cultures[] = {"keshan", "fenlander"};
      culture_db().set_culture_names(cultures, 2);
      SCRIPT_READER reader(UNISTRING("descr_sm_factions.txt"), bytes, length);
      faction_db().load(reader);
      if (faction_db().count() > 21) std::abort();
      for (uint32_t i = 0; i < faction_db().count(); ++i) {
        if (faction_db().culture_of(static_cast<int32_t>(i)) > 1) std::abort();
      }
      faction_db().reset_attitudes();
      break;
    }
    case 1: {
      set_up_factions();
      SCRIPT_READER reader(UNISTRING("descr_names.txt"), bytes, length);
      names_db().load(reader);
      check_draws();
      break;
    }
    case 2: {
      SCRIPT_READER reader(UNISTRING("descr_triumphs.txt"), bytes, length);
      read_triumph_settings(reader);
      break;
    }
    case 3: {
      set_up_factions();
      const char* events[] = {"settlement_captured", "rebellion", "earthquake", "marriage", "new_turn"};
      const char* bodies[] = {"marriage_body_keshan"};
      event_images_db().set_tables(table_of(events, 5), table_of(bodies, 1));
      SCRIPT_READER reader(UNISTRING("descr_event_images.txt"), bytes, length);
      event_images_db().read_records(reader);
      if (event_images_db().get_count() > EVENT_KIND_COUNT) std::abort();
      for (int32_t kind = 0; kind <= EVENT_KIND_COUNT; ++kind) {
        event_images_db().message_for_event(kind, kind % 5);
        event_images_db().icon(kind);
      }
      break;
    }
    case 4: {
      STRING_TABLE_SOURCE source;
      source.assign(bytes, length);
      KEYED_STRING_TABLE table(source, unistring_empty, false);
      for (uint32_t i = 0; i < table.get_bucket_count() && i < 64; ++i) table.text_by_index(static_cast<int32_t>(i));
      table.find_by_key(UNISTRING("KEY"));
      break;
    }
    case 5: {
      set_up_factions();
      SCRIPT_READER reader(UNISTRING("descr_names.txt"), NAMES, sizeof(NAMES) - 1);
      if (!names_db().load(reader)) std::abort();
      MEMORY_STREAM stream(data + 1, length);
      names_db().read(stream);
      check_draws();
      break;
    }
    case 6:
      climate_db().load_text(bytes, length);
      check_climates();
      break;
    case 7:
      solar_system().load_text(bytes, length);
      check_solar_system(length);
      break;
    case 8:
      check_calendar(data + 1, length, (data[0] / TABLE_COUNT) & 3);
      break;
    default:
      check_weather(bytes, length);
      break;
  }
  climate_db().unload();
  solar_system().unload();
  daytype_db().unload();
  unload_event_images();
  names_db().unload();
  faction_db().unload();
  culture_db().unload();
  return 0;
}
