#include "game/db/campaign/daytype_db.h"

#include <string>

#include "game/campaign/world/climates.h"
#include "game/db/campaign/db_lines.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

bool fail(SCRIPT_READER& reader, const char* message) {
  report_data_file_error(reader, message);
  return false;
}

// A keyword and up to n numbers (those missing stay as they are); then the next line.
bool read_numbers_line(SCRIPT_READER& reader, const char* keyword, float* values, int32_t n, const char* missing) {
  if (!take_keyword(reader, keyword)) return fail(reader, missing);
  for (int32_t i = 0; i < n && take_float(reader, values + i); ++i) {
  }
  reader.next_line();
  return true;
}

// Up to three optional numbers of a colour.
void read_optional_colour(SCRIPT_READER& reader, float* colour) {
  float value[3];
  if (!take_float(reader, value)) return;
  colour[0] = value[0];
  for (int32_t i = 1; i < 3 && take_float(reader, value + i); ++i) colour[i] = value[i];
}

bool too_many(SCRIPT_READER& reader, const char* what, const DAYTYPE& day, int32_t room) {
  report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nToo many %s in daytype %s. Max is %d.",
                      what, day.id.text_or_empty(), room);
  return false;
}

// One "<id> <weight>" field of a weatherevents or next_day list.
struct CHANCE_FIELD {
  std::string id;
  float weight = 0.0f;
};

CHANCE_FIELD split_chance(const char* field) {
  CHANCE_FIELD chance;
  const char* p = field;
  while (*p && *p != ' ') ++p;
  chance.id.assign(field, static_cast<size_t>(p - field));
  while (*p == ' ') ++p;
  chance.weight = static_cast<float>(script_text_to_double(p));
  return chance;
}

// The fields of a list line after its keyword, each handed to take while
// count is below room; an entry beyond room is reported where it stands.
template <class TAKE>
bool read_chance_list(SCRIPT_READER& reader, const DAYTYPE& day, const char* what, const int32_t& count,
                      int32_t room, TAKE take) {
  // The keyword is the first field: a blank after it joins the first entry to it.
  reader.next_field();
  while (!at_value_end(reader)) {
    if (count == room) return too_many(reader, what, day, room);
    const char* field = take_field(reader);
    if (!field) break;
    take(split_chance(field));
  }
  reader.next_line();
  return true;
}

// First index at which the running sum of weights exceeds r, among all but
// the last; else the last.
template <class CHANCE>
int32_t pick_index(const CHANCE* chances, int32_t count, float r) {
  float sum = 0.0f;
  for (int32_t i = 0; i + 1 < count; ++i) {
    sum += chances[i].weight;
    if (sum > r) return i;
  }
  return count - 1;
}

}  // namespace

// ---- weather events ---------------------------------------------------------

bool WEATHER_EVENT::read(SCRIPT_READER& reader) {
  const char* text = take_keyword(reader, "weatherevent") ? take_field(reader) : nullptr;
  if (!text) return fail(reader, "Weatherevent identifier expected.");
  id.assign(text);
  reader.next_line();

  if (!take_keyword(reader, "cloud")) return fail(reader, "Cloud identifier expected.");
  const char* word = take_word(reader);
  cloud.assign(word ? word : "");
  read_optional_colour(reader, cloud_colour);
  reader.next_line();

  if (!take_keyword(reader, "precipitate")) return fail(reader, "Precipitate identifier expected.");
  word = take_word(reader);
  precipitation_type = weather_from_name(word ? word : "");
  precipitation_level = 0;
  if (precipitation_type != 0) {
    word = take_word(reader);
    precipitation_level = precipitation_level_from_name(word ? word : "");
  }
  reader.next_line();

  if (!take_keyword(reader, "wind")) return fail(reader, "Wind identifier expected.");
  word = take_word(reader);
  wind_strength = wind_from_name(word ? word : "");
  reader.next_line();

  if (!take_keyword(reader, "fog")) return fail(reader, "Fog identifier expected.");
  word = take_word(reader);
  fog_type = fog_level_from_name(word ? word : "");
  take_float(reader, &fog_value);
  read_optional_colour(reader, fog_colour);
  reader.next_line();
  return true;
}

bool WEATHER_EVENT_TABLE::read_all(SCRIPT_READER& reader) {
  before_read();
  skip_opening_blank_line(reader);
  while (reader.cursor() < reader.end() && reader.is_keyword("weatherevent")) {
    if (count >= WEATHER_EVENT_MAXIMUM) return fail(reader, "Max records exceeded.");
    ++count;
    WEATHER_EVENT& record = records[count - 1];
    if (!record.read(reader)) return fail(reader, "Error reading day weather event record from file.");
    if (ids.find(record.id_text(), nullptr)) {
      report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nIds must be unique, non-unique entry %s found.",
                          record.id_text());
      return false;
    }
    ids.insert(record.id_text(), count - 1);
  }
  return true;
}

// ---- day types --------------------------------------------------------------

bool DAYTYPE::read(SCRIPT_READER& reader) {
  skip_opening_blank_line(reader);
  const char* text = take_keyword(reader, "daytype") ? take_field(reader) : nullptr;
  if (!text) return fail(reader, "Daytype identifier expected.");
  id.assign(text);
  reader.next_line();

  if (!take_keyword(reader, "climates")) return fail(reader, "Climates identifier expected.");
  climates.assign(static_cast<size_t>(climate_db().climate_count()), 0);
  while (const char* name = take_word(reader)) {
    const int32_t climate = climate_db().find_climate(name);
    if (climate >= 0) climates[static_cast<size_t>(climate)] = 1;
  }
  reader.next_line();

  if (!take_keyword(reader, "seasons")) return fail(reader, "Seasons identifier expected.");
  for (bool& season : seasons) season = false;
  while (!at_value_end(reader)) {
    const char* name = reader.read_word();
    const int32_t season = season_from_name(name);
    if (season < 0 || season >= SEASON_FLAG_COUNT) {
      report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown season type %s found.", name);
      return false;
    }
    seasons[season] = true;
    reader.next_token();
  }
  reader.next_line();

  if (!reader.is_keyword("weatherevents")) return fail(reader, "Weatherevents identifier expected.");
  WEATHER_EVENT_TABLE& events = daytype_db().weather_events;
  bool ok = read_chance_list(reader, *this, "weatherevents", weather_chance_count, DAYTYPE_WEATHER_CHANCE_ROOM,
                             [&](const CHANCE_FIELD& field) {
    WEATHER_EVENT_CHANCE& chance = weather_chances[weather_chance_count++];
    // An unknown id is reported and takes the first event.
    const WEATHER_EVENT& event = events.find(field.id.c_str());
    chance.event = events.get_count() > 0 ? &event : nullptr;
    chance.weight = field.weight;
  });
  if (!ok) return false;
  float sum = 0.0f;
  for (int32_t i = 0; i < weather_chance_count; ++i) sum += weather_chances[i].weight;
  if (sum > 0.0f) {
    for (int32_t i = 0; i < weather_chance_count; ++i) weather_chances[i].weight /= sum;
  }

  if (!reader.is_keyword("next_day")) return fail(reader, "Next_day identifier expected.");
  ok = read_chance_list(reader, *this, "next_day", next_day_count, DAYTYPE_NEXT_DAY_ROOM,
                        [&](const CHANCE_FIELD& field) {
    NEXT_DAY_CHANCE& chance = next_days[next_day_count++];
    chance.id.assign(field.id.c_str());
    chance.weight = field.weight;
  });
  if (!ok) return false;

  if (take_keyword(reader, "test")) {
    test = true;
    reader.next_line();
  }

  if (!reader.is_keyword("event")) return fail(reader, "Time-of-day event identifier expected.");
  while (reader.cursor() < reader.end() && reader.is_keyword("event")) {
    if (time_event_count == DAYTYPE_TIME_EVENT_ROOM) return too_many(reader, "event", *this, DAYTYPE_TIME_EVENT_ROOM);
    TIME_OF_DAY_EVENT& event = time_events[time_event_count++];
    reader.next_line();
    float moonlight[6] = {};
    if (!read_numbers_line(reader, "time", &event.time, 1, "Time identifier expected.") ||
        !read_numbers_line(reader, "sun_colour", event.sun_colour, 3, "Sun_colour identifier expected.") ||
        !read_numbers_line(reader, "sunlight", event.sunlight, 3, "Sunlight colour identifier expected.") ||
        !read_numbers_line(reader, "moonlight", moonlight, 6, "Moonlight identifier expected.") ||
        !read_numbers_line(reader, "haze_colour", event.haze_colour, 3, "Haze identifier expected.") ||
        !read_numbers_line(reader, "cloud_colour", event.cloud_colours, 6, "Cloud_colour identifier expected.")) {
      return false;
    }
    for (int32_t i = 0; i < 3; ++i) {
      event.moonlight[i] = moonlight[i];
      event.moonlight_further[i] = moonlight[i + 3];
    }
  }
  return true;
}

const DAYTYPE* DAYTYPE::pick_next_day(RANDOM_GENERATOR& generator) const {
  if (next_day_count == 0) return this;
  if (next_day_count == 1) return next_days[0].day_type;
  const float r = generator.next_unit();
  return next_days[pick_index(next_days, next_day_count, r)].day_type;
}

const WEATHER_EVENT* DAYTYPE::pick_weather_event(RANDOM_GENERATOR& generator) const {
  const float r = generator.next_unit();
  if (weather_chance_count == 0) {
    const WEATHER_EVENT_TABLE& events = daytype_db().weather_events;
    return events.get_count() > 0 ? &events.at(0) : nullptr;
  }
  return weather_chances[pick_index(weather_chances, weather_chance_count, r)].event;
}

const TIME_OF_DAY_EVENT* DAYTYPE::current_time_of_day_event(float time) const {
  if (time_event_count == 0) return nullptr;
  for (int32_t i = 0; i < time_event_count; ++i) {
    if (time_events[i].time > time) return &time_events[i == 0 ? 0 : i - 1];
  }
  return &time_events[time_event_count - 1];
}

const TIME_OF_DAY_EVENT* DAYTYPE::next_time_of_day_event(float time) const {
  if (time_event_count == 0) return nullptr;
  for (int32_t i = 0; i < time_event_count; ++i) {
    if (time_events[i].time > time) return &time_events[i];
  }
  return &time_events[0];
}

// ---- the database -----------------------------------------------------------

bool DAYTYPE_DB::load_from(SCRIPT_READER& reader) {
  unload();
  if (!reader.data()) return false;
  if (!weather_events.read_all(reader)) return false;
  if (!day_types.read_all(reader)) return false;
  for (int32_t d = 0; d < day_types.get_count(); ++d) {
    DAYTYPE& day = day_types.at(d);
    for (int32_t i = 0; i < day.next_day_count; ++i) {
      // An unknown id is reported and takes the first day type; the
      // error flag then ends the run.
      day.next_days[i].day_type = &day_types.find(day.next_days[i].id.text_or_empty());
    }
  }
  return true;
}

bool DAYTYPE_DB::load() {
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_daytypes.txt")));
  return load_from(reader);
}

void DAYTYPE_DB::unload() {
  day_types.clear();
  weather_events.clear();
}

const DAYTYPE* DAYTYPE_DB::choose_day_type(RANDOM_GENERATOR& generator, int32_t climate, int32_t season) const {
  const int32_t count = day_types.get_count();
  if (count == 0) return nullptr;
  auto matches = [&](const DAYTYPE& day) {
    return !day.test && climate >= 0 && static_cast<size_t>(climate) < day.climates.size() &&
           day.climates[static_cast<size_t>(climate)] && season >= 0 && season < SEASON_FLAG_COUNT &&
           day.seasons[season];
  };
  int32_t matching = 0;
  for (int32_t i = 0; i < count; ++i) matching += matches(day_types.at(i)) ? 1 : 0;
  if (matching == 0) return &day_types.at(0);
  const int32_t k = matching > 1 ? generator.next_in_range(1, matching) : 1;
  int32_t seen = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (matches(day_types.at(i)) && ++seen == k) return &day_types.at(i);
  }
  return &day_types.at(0);
}

const DAYTYPE* DAYTYPE_DB::find_day_type_with_event(const HASHED_STRING& id) const {
  const int32_t count = day_types.get_count();
  if (count == 0) return nullptr;
  for (int32_t d = 0; d < count; ++d) {
    const DAYTYPE& day = day_types.at(d);
    for (int32_t i = 0; i < day.weather_chance_count; ++i) {
      const WEATHER_EVENT* event = day.weather_chances[i].event;
      if (event && event->id.equals(id)) return &day;
    }
  }
  return &day_types.at(0);
}

DAYTYPE_DB& daytype_db() {
  static DAYTYPE_DB database;
  return database;
}
