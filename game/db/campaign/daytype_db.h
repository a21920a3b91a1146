// DAYTYPE_DB: the patterns of the campaign weather, read once at start-up
// from "descr_daytypes.txt": weather events (cloud, precipitation, wind,
// fog) and day types (where and when they occur, the weather they bring and
// the day types that may follow, with chances, and their light keyframes).
//
// The file holds every weather event first, then every day type.
//   weather event: "weatherevent" <id field>; "cloud" <word> [r g b];
//     "precipitate" <type> [<level>, read unless the type is "none"];
//     "wind" <strength>; "fog" <type> <value> [r g b]
//   day type: "daytype" <id field>; "climates" <names>; "seasons" <words>;
//     "weatherevents" then fields "<event id> <weight>" (the keyword is the
//     first field: a tab or comma must follow it); "next_day" the same with
//     day-type ids; optionally "test"; then one or more seven-line "event"
//     blocks: "time" t, "sun_colour" 3, "sunlight" 3, "moonlight" 6,
//     "haze_colour" 3, "cloud_colour" 6 numbers.
// Errors are the script-error form: "Cloud identifier expected." and the
// other "... identifier expected." texts of each line, "Unknown season type
// %s found.", "Max records exceeded.", "Ids must be unique, non-unique entry
// %s found.", and over a day type's room "Too many %s in daytype %s. Max is
// %d." ("event", "weatherevents", "next_day"). An unknown event or next-day
// id is the table's "unrecognised record id" error and takes the table's
// first record. Climate names that are no climate are ignored.
//
// Weights: a weatherevents list is divided by its sum (a sum of 0 or less
// stays undivided, so the last entry wins every pick); next_day weights are
// used as written, the last entry taking the remainder.
//
// Draws (the caller's generator): choose_day_type draws next_in_range(1, n)
// only with more than one match; pick_weather_event draws next_unit always
// once (an empty list answers the table's first weather event, null when
// there is none); pick_next_day draws next_unit only with two entries or
// more (an empty list answers the day type itself).
//
// WEATHER_EVENT fields in order: id; cloud (a path); cloud_colour (1, 1, 1
// when not given); precipitation_type (none 0, rain 1, hail 2, snow 3, dust
// 4, other 5); precipitation_level (dry 0 .. torrential 4, other 5; 0 for
// type none); fog_type (clear 0, haze 1, light 2, heavy 3, other 4);
// fog_value; fog_colour (0.8, 0.8, 1 when not given); wind_strength (calm 0
// .. gales 4, other 5).
// DAYTYPE fields in order: id; test (kept out of choose_day_type); the time
// of day events (keyframes, file order, room for 20) and their count; the
// weather event chances (room for 20) and count; the next-day chances (room
// for 4) and count; seasons (winter, spring, summer, autumn); climates (one
// flag per climate of the climate table when the day type was read).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/database_table.h"
#include "game/util/text/hashed_string.h"

class SCRIPT_READER;
struct RANDOM_GENERATOR;

constexpr int32_t WEATHER_EVENT_MAXIMUM = 128;
constexpr int32_t DAYTYPE_MAXIMUM = 256;
constexpr int32_t DAYTYPE_TIME_EVENT_ROOM = 20;
constexpr int32_t DAYTYPE_WEATHER_CHANCE_ROOM = 20;
constexpr int32_t DAYTYPE_NEXT_DAY_ROOM = 4;
constexpr int32_t SEASON_FLAG_COUNT = 4;

struct WEATHER_EVENT {
  HASHED_STRING id;                              // the field after "weatherevent"
  HASHED_STRING cloud;                           // cloud word, as a path
  float cloud_colour[3] = {1.0f, 1.0f, 1.0f};    // r, g, b
  int32_t precipitation_type = 0;                // none 0 .. dust 4, other 5
  int32_t precipitation_level = 0;               // dry 0 .. torrential 4, other 5
  int32_t fog_type = 0;                          // clear 0 .. heavy 3, other 4
  float fog_value = 0.0f;                        // number after the fog type
  float fog_colour[3] = {0.8f, 0.8f, 1.0f};      // r, g, b
  int32_t wind_strength = 0;                     // calm 0 .. gales 4, other 5

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return id.text(); }
};

// One light keyframe of a day type.
struct TIME_OF_DAY_EVENT {
  float time = 0.0f;                   // hour of the day, 0 to 24
  float sun_colour[3] = {};            // r, g, b
  float sunlight[3] = {};              // r, g, b
  float moonlight_further[3] = {};     // the last three numbers of the moonlight line
  float moonlight[3] = {};             // r, g, b: its first three numbers
  float haze_colour[3] = {};           // r, g, b
  float cloud_colours[6] = {};         // two colours
};

struct WEATHER_EVENT_CHANCE {
  const WEATHER_EVENT* event = nullptr;  // into the weather-event table
  float weight = 0.0f;                   // normalised
};

struct DAYTYPE;

struct NEXT_DAY_CHANCE {
  HASHED_STRING id;                  // day-type id as written
  const DAYTYPE* day_type = nullptr; // resolved after the whole file
  float weight = 0.0f;               // as written
};

struct DAYTYPE {
  HASHED_STRING id;                                              // the field after "daytype"
  bool test = false;                                             // "test" line
  TIME_OF_DAY_EVENT time_events[DAYTYPE_TIME_EVENT_ROOM];        // file order
  int32_t time_event_count = 0;
  WEATHER_EVENT_CHANCE weather_chances[DAYTYPE_WEATHER_CHANCE_ROOM];
  int32_t weather_chance_count = 0;
  NEXT_DAY_CHANCE next_days[DAYTYPE_NEXT_DAY_ROOM];
  int32_t next_day_count = 0;
  bool seasons[SEASON_FLAG_COUNT] = {};                          // by season index
  std::vector<uint8_t> climates;                                 // by climate index

  bool read(SCRIPT_READER& reader);
  const char* id_text() const { return id.text(); }

  const DAYTYPE* pick_next_day(RANDOM_GENERATOR& generator) const;
  const WEATHER_EVENT* pick_weather_event(RANDOM_GENERATOR& generator) const;
  // The keyframe at or before time (the first one before the first).
  const TIME_OF_DAY_EVENT* current_time_of_day_event(float time) const;
  // The first keyframe after time, else the first.
  const TIME_OF_DAY_EVENT* next_time_of_day_event(float time) const;
};

class WEATHER_EVENT_TABLE : public DATABASE_TABLE<WEATHER_EVENT, WEATHER_EVENT_MAXIMUM> {
 public:
  // Weather events while the line starts with "weatherevent"; the reader is
  // left on the first other line.
  bool read_all(SCRIPT_READER& reader) override;
};

class DAYTYPE_TABLE : public DATABASE_TABLE<DAYTYPE, DAYTYPE_MAXIMUM> {};

class DAYTYPE_DB {
 public:
  // Reads "descr_daytypes.txt" (data-folder rule); false when the file cannot be read.
  bool load();
  // The same from a reader (tests, fuzzing).
  bool load_from(SCRIPT_READER& reader);
  void unload();
  // Day types read.
  uint32_t count() const { return static_cast<uint32_t>(day_types.get_count()); }

  // The day type a new day starts with; null while the table is empty.
  const DAYTYPE* choose_day_type(RANDOM_GENERATOR& generator, int32_t climate, int32_t season) const;
  // The first day type holding the weather event id; the first day type
  // when none does, null while the table is empty.
  const DAYTYPE* find_day_type_with_event(const HASHED_STRING& id) const;

  WEATHER_EVENT_TABLE weather_events;
  DAYTYPE_TABLE day_types;
};

DAYTYPE_DB& daytype_db();
