#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/campaign/world/climates.h"
#include "game/db/campaign/daytype_db.h"
#include "game/shell/database_loader.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/random_generator.h"

namespace {

const char EVENTS[] =
    "weatherevent calm\ncloud c\nprecipitate none\nwind calm\nfog clear 0\n"
    "weatherevent wet\ncloud c\nprecipitate rain heavy\nwind gales\nfog light 0.5\n";

std::string keyframe(int32_t hour) {
  return "event\ntime " + std::to_string(hour) +
         "\nsun_colour 1 1 1\nsunlight 1 1 1\nmoonlight 1 2 3 4 5 6\nhaze_colour 1 1 1\ncloud_colour 1 1 1 1 1 1\n";
}

std::string day(const std::string& id, const std::string& weather, const std::string& next,
                const std::string& extra = "") {
  return "daytype " + id + "\nclimates default\nseasons summer\nweatherevents\t" + weather + "\nnext_day\t" + next +
         "\n" + extra + keyframe(6) + keyframe(18);
}

bool load_text(const std::string& text) {
  SCRIPT_READER reader(UNISTRING("descr_daytypes.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return daytype_db().load_from(reader);
}

const DAYTYPE& day_type(const char* id) { return daytype_db().day_types.find(id); }

// The generator's state after n more draws.
uint32_t after_draws(RANDOM_GENERATOR generator, int32_t n) {
  for (int32_t i = 0; i < n; ++i) generator.next();
  return generator.state;
}

class DayTypes : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    daytype_db().unload();
    climate_db().unload();
    data_error_reset();
  }
};

}  // namespace

TEST_F(DayTypes, SampleWeatherAndDayTypes) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  climate_db().load();
  ASSERT_TRUE(daytype_db().load()) << data_error_text();
  EXPECT_FALSE(data_error_reported());
  // The battle weather's eight events.
  for (const char* id : {"calm", "hazy", "rain_storm", "rain_drizzle", "light_fog", "heavy_fog", "snow_falling",
                         "blizzard"}) {
    EXPECT_TRUE(daytype_db().weather_events.contains(id)) << id;
  }
  const WEATHER_EVENT& storm = daytype_db().weather_events.find("rain_storm");
  EXPECT_EQ(storm.precipitation_type, 1);
  EXPECT_EQ(storm.precipitation_level, 3);
  EXPECT_EQ(storm.wind_strength, 4);
  EXPECT_FLOAT_EQ(storm.cloud_colour[2], 0.45f);
  EXPECT_FLOAT_EQ(storm.fog_colour[2], 1.0f);  // not given
  const WEATHER_EVENT& heavy = daytype_db().weather_events.find("heavy_fog");
  EXPECT_EQ(heavy.fog_type, 3);
  EXPECT_FLOAT_EQ(heavy.fog_value, 0.9f);
  EXPECT_FLOAT_EQ(heavy.fog_colour[0], 0.7f);

  EXPECT_EQ(daytype_db().count(), 7u);
  const DAYTYPE& summer = day_type("summer_clear");
  ASSERT_EQ(summer.weather_chance_count, 4);
  EXPECT_FLOAT_EQ(summer.weather_chances[0].weight, 0.6f);
  EXPECT_EQ(summer.weather_chances[3].event, &daytype_db().weather_events.find("light_fog"));
  // A comma after the keyword reads like a tab.
  ASSERT_EQ(summer.next_day_count, 2);
  EXPECT_EQ(summer.next_days[1].day_type, &day_type("summer_storm"));
  EXPECT_FLOAT_EQ(summer.next_days[0].weight, 0.7f);
  EXPECT_EQ(day_type("summer_storm").weather_chance_count, 2);
  EXPECT_TRUE(summer.seasons[2]);
  EXPECT_FALSE(summer.seasons[0]);
  EXPECT_EQ(summer.climates, (std::vector<uint8_t>{1, 0}));
  EXPECT_TRUE(day_type("test_fog").test);
  EXPECT_EQ(summer.time_event_count, 4);
  EXPECT_FLOAT_EQ(summer.time_events[1].moonlight[2], 0.3f);
  EXPECT_FLOAT_EQ(summer.time_events[1].moonlight_further[2], 1.0f);

  // Default climate in summer: two matches (the test day type takes no
  // part), one draw of 1..2; the desert in summer: one match, no draw.
  RANDOM_GENERATOR generator;
  generator.seed(7);
  RANDOM_GENERATOR copy = generator;
  const DAYTYPE* chosen = daytype_db().choose_day_type(generator, 0, 2);
  EXPECT_EQ(chosen, copy.next_in_range(1, 2) == 1 ? &summer : &day_type("summer_storm"));
  EXPECT_EQ(generator.state, copy.state);
  EXPECT_EQ(daytype_db().choose_day_type(generator, 1, 2), &day_type("desert_summer"));
  EXPECT_EQ(daytype_db().choose_day_type(generator, 1, 1), &day_type("summer_clear"));  // no match: the first
  EXPECT_EQ(daytype_db().choose_day_type(generator, 5, 2), &day_type("summer_clear"));  // no such climate
  EXPECT_EQ(generator.state, copy.state);
}

TEST_F(DayTypes, UnknownClimateNamesAreIgnored) {
  ASSERT_TRUE(load_text(std::string(EVENTS) + day("a", "calm 1", "a 1")));
  EXPECT_TRUE(day_type("a").climates.empty());
  EXPECT_FALSE(data_error_reported());
  RANDOM_GENERATOR generator;
  EXPECT_EQ(daytype_db().choose_day_type(generator, 0, 2), &day_type("a"));
  EXPECT_EQ(generator.state, 0u);
}

TEST_F(DayTypes, PicksDrawAsTheirListsSay) {
  ASSERT_TRUE(load_text(std::string(EVENTS) + day("one", "wet 5", "two 1") +
                        day("two", "calm 1, wet 3", "one 0.2, two 0.2") + day("zero", "calm 0, wet 0", "zero 1") +
                        "daytype empty\nclimates\nseasons\nweatherevents\nnext_day\n" + keyframe(6)))
      << data_error_text();
  const DAYTYPE& one = day_type("one");
  const DAYTYPE& two = day_type("two");
  EXPECT_FLOAT_EQ(one.weather_chances[0].weight, 1.0f);
  EXPECT_FLOAT_EQ(two.weather_chances[0].weight, 0.25f);
  EXPECT_FLOAT_EQ(two.weather_chances[1].weight, 0.75f);
  EXPECT_FLOAT_EQ(day_type("zero").weather_chances[1].weight, 0.0f);  // left undivided

  for (uint32_t seed = 0; seed < 40; ++seed) {
    RANDOM_GENERATOR generator;
    generator.seed(seed);
    const uint32_t start = generator.state;
    // One next-day entry: no draw. One weather event: one draw.
    EXPECT_EQ(one.pick_next_day(generator), &two);
    EXPECT_EQ(generator.state, start);
    EXPECT_EQ(one.pick_weather_event(generator)->id.text(), std::string("wet"));
    EXPECT_EQ(generator.state, after_draws(RANDOM_GENERATOR{start}, 1));
    // Weights 0.2 and 0.2: the second entry takes everything from 0.2 up.
    RANDOM_GENERATOR copy = generator;
    const float r = copy.next_unit();
    EXPECT_EQ(two.pick_next_day(generator), r < 0.2f ? &one : &two) << r;
    EXPECT_EQ(generator.state, copy.state);
    copy = generator;
    const float w = copy.next_unit();
    EXPECT_STREQ(two.pick_weather_event(generator)->id.text(), w < 0.25f ? "calm" : "wet") << w;
    // Weights summing to 0: the last entry.
    EXPECT_STREQ(day_type("zero").pick_weather_event(generator)->id.text(), "wet");
  }
  // Empty lists: the day type itself without a draw; the table's first
  // weather event after one draw.
  RANDOM_GENERATOR generator;
  const DAYTYPE& empty = day_type("empty");
  EXPECT_EQ(empty.pick_next_day(generator), &empty);
  EXPECT_EQ(generator.state, 0u);
  EXPECT_STREQ(empty.pick_weather_event(generator)->id.text(), "calm");
  EXPECT_EQ(generator.state, after_draws(RANDOM_GENERATOR{}, 1));

  EXPECT_EQ(daytype_db().find_day_type_with_event(HASHED_STRING("wet")), &one);
  EXPECT_EQ(daytype_db().find_day_type_with_event(HASHED_STRING("calm")), &two);
  EXPECT_EQ(daytype_db().find_day_type_with_event(HASHED_STRING("snow")), &one);
}

TEST_F(DayTypes, KeyframesAroundATimeOfDay) {
  ASSERT_TRUE(load_text(day("a", "", "")));
  EXPECT_EQ(daytype_db().weather_events.get_count(), 0);  // no weather events at all
  const DAYTYPE& a = day_type("a");
  struct CASE {
    float time;
    float current;
    float next;
  };
  for (const CASE& c : {CASE{-1, 6, 6}, CASE{5, 6, 6}, CASE{6, 6, 18}, CASE{12, 6, 18}, CASE{20, 18, 6},
                        CASE{25, 18, 6}}) {
    EXPECT_FLOAT_EQ(a.current_time_of_day_event(c.time)->time, c.current) << c.time;
    EXPECT_FLOAT_EQ(a.next_time_of_day_event(c.time)->time, c.next) << c.time;
  }
  RANDOM_GENERATOR generator;
  EXPECT_EQ(a.pick_weather_event(generator), nullptr);
}

TEST_F(DayTypes, ListsAndLimits) {
  // A blank after the keyword joins the first entry to it.
  ASSERT_TRUE(load_text(std::string(EVENTS) + "daytype a\nclimates\nseasons\nweatherevents calm 1, wet 1\n"
                                              "next_day a 1\n" + keyframe(6)));
  EXPECT_EQ(day_type("a").weather_chance_count, 1);
  EXPECT_EQ(day_type("a").next_day_count, 0);

  std::string twenty, four, frames;
  for (int32_t i = 0; i < 20; ++i) twenty += "calm 1,";
  for (int32_t i = 0; i < 4; ++i) four += "a 1,";
  for (int32_t i = 0; i < 20; ++i) frames += keyframe(i);
  // Full rooms load: day() adds two keyframes to the eighteen.
  EXPECT_TRUE(load_text(std::string(EVENTS) + day("a", twenty, four, frames.substr(frames.find(keyframe(2))))))
      << data_error_text();
  struct ROW {
    std::string text;
    const char* message;
  };
  const ROW rows[] = {
      {day("a", twenty + "wet 1", "a 1"), "line 14, column 158.\n\nToo many weatherevents in daytype a. Max is 20."},
      {day("a", "calm 1", four + "a 1"), "line 15, column 29.\n\nToo many next_day in daytype a. Max is 4."},
      {"daytype a\nclimates\nseasons\nweatherevents\tcalm 1\nnext_day\ta 1\n" + frames + keyframe(20),
       "line 156, column 1.\n\nToo many event in daytype a. Max is 20."},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(load_text(std::string(EVENTS) + row.text));
    EXPECT_EQ(std::string(data_error_text()), std::string("Script Error in descr_daytypes.txt, at ") + row.message);
  }
}

TEST_F(DayTypes, FirstErrorOfEachKindWithLineAndColumn) {
  const std::string head = "daytype a\nclimates\nseasons\nweatherevents\tcalm 1\nnext_day\ta 1\n";
  struct ROW {
    const char* what;
    std::string text;
    const char* message;
  };
  const ROW rows[] = {
      {"no cloud", "weatherevent e\nprecipitate none\n", "line 2, column 1.\n\nCloud identifier expected."},
      {"no precipitate", "weatherevent e\ncloud c\nwind calm\n", "line 3, column 1.\n\nPrecipitate identifier expected."},
      {"no wind", "weatherevent e\ncloud c\nprecipitate none\nfog clear 0\n",
       "line 4, column 1.\n\nWind identifier expected."},
      {"no fog", "weatherevent e\ncloud c\nprecipitate none\nwind calm\ndaytype a\n",
       "line 5, column 1.\n\nFog identifier expected."},
      {"repeated event", std::string(EVENTS) + "weatherevent calm\ncloud c\nprecipitate none\nwind calm\nfog clear 0\ndaytype a\n",
       "line 16, column 1.\n\nIds must be unique, non-unique entry calm found."},
      {"no daytype", "climates\n", "line 1, column 1.\n\nDaytype identifier expected."},
      {"no climates", "daytype a\nseasons summer\n", "line 2, column 1.\n\nClimates identifier expected."},
      {"no seasons", "daytype a\nclimates\nweatherevents\tcalm 1\n", "line 3, column 1.\n\nSeasons identifier expected."},
      {"unknown season", "daytype a\nclimates\nseasons summer monsoon\n",
       "line 3, column 16.\n\nUnknown season type monsoon found."},
      {"no weatherevents", "daytype a\nclimates\nseasons\nnext_day\ta 1\n",
       "line 4, column 1.\n\nWeatherevents identifier expected."},
      {"no next_day", "daytype a\nclimates\nseasons\nweatherevents\tcalm 1\nevent\n",
       "line 5, column 1.\n\nNext_day identifier expected."},
      {"no event", head + "test\ntime 6\n", "line 7, column 1.\n\nTime-of-day event identifier expected."},
      {"no time", head + "event\nsun_colour 1 1 1\n", "line 7, column 1.\n\nTime identifier expected."},
      {"event on the last line", head + "event\n", "line 7, column 2.\n\nTime identifier expected."},
      {"no sun colour", head + "event\ntime 6\nsunlight 1 1 1\n", "line 8, column 1.\n\nSun_colour identifier expected."},
      {"no sunlight", head + "event\ntime 6\nsun_colour 1 1 1\nmoonlight 1\n",
       "line 9, column 1.\n\nSunlight colour identifier expected."},
      {"no moonlight", head + "event\ntime 6\nsun_colour 1 1 1\nsunlight 1\nhaze_colour 1\n",
       "line 10, column 1.\n\nMoonlight identifier expected."},
      {"no haze", head + "event\ntime 6\nsun_colour 1\nsunlight 1\nmoonlight 1\ncloud_colour 1\n",
       "line 11, column 1.\n\nHaze identifier expected."},
      {"no cloud colour", head + "event\ntime 6\nsun_colour 1\nsunlight 1\nmoonlight 1\nhaze_colour 1\nevent\n",
       "line 12, column 1.\n\nCloud_colour identifier expected."},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    const std::string text = row.text.rfind("weatherevent", 0) == 0 ? row.text : std::string(EVENTS) + row.text;
    const int32_t shift = row.text.rfind("weatherevent", 0) == 0 ? 0 : 10;
    EXPECT_FALSE(load_text(text)) << row.what;
    // Messages give the line within the row's own text; EVENTS adds ten lines before it.
    std::string expected = row.message;
    const int32_t line = std::stoi(expected.substr(5)) + shift;
    expected = "line " + std::to_string(line) + expected.substr(expected.find(','));
    EXPECT_EQ(std::string(data_error_text()), "Script Error in descr_daytypes.txt, at " + expected) << row.what;
  }
}

TEST_F(DayTypes, UnknownIdsAreReportedAndTakeTheFirstRecord) {
  EXPECT_TRUE(load_text(std::string(EVENTS) + day("a", "calm 1", "a 1") + day("b", "calm 1", "nowhere 1")));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id nowhere requested.\n");
  EXPECT_EQ(day_type("b").next_days[0].day_type, &day_type("a"));
  data_error_reset();
  load_text(std::string(EVENTS) + day("a", "wet 1, fine 1", "a 1"));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id fine requested.\n");
  EXPECT_STREQ(day_type("a").weather_chances[1].event->id.text(), "calm");
}

TEST_F(DayTypes, StartUpStopsWithoutDayTypes) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  for (const char* contents : {"", "; no day types\n"}) {
    data_error_reset();
    std::ofstream(folder.file("data/descr_daytypes.txt")) << contents;
    EXPECT_FALSE(load_all_databases());
    EXPECT_STREQ(data_error_text(), "Generic Error:\n\nNo records read for the day types database.\n");
    unload_all_databases();
    database_load_failed = 0;
  }
  data_error_reset();
  std::filesystem::remove(folder.file("data/descr_daytypes.txt"));
  EXPECT_FALSE(load_all_databases());
  EXPECT_STREQ(data_error_text(), "Generic Error:\n\nNo records read for the day types database.\n");
  unload_all_databases();
  database_load_failed = 0;
}
