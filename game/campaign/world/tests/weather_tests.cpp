#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/weather.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/daytype_db.h"
#include "game/display/models/fog.h"
#include "game/display/sky_weather/sky_clouds_stand_in.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/output_file.h"

namespace {

// A world with a seeded campaign generator, installed while it lives.
struct SEEDED_WORLD {
  explicit SEEDED_WORLD(uint32_t seed) {
    world.random.seed(seed);
    set_world(&world);
  }
  ~SEEDED_WORLD() { set_world(nullptr); }
  WORLD world;
};

class Weather : public ::testing::Test {
 protected:
  void TearDown() override {
    daytype_db().unload();
    climate_db().unload();
    data_error_reset();
  }
  // The sample's climates and day types.
  void load_sample() {
    folder.copy_sample_data();
    ASSERT_TRUE(climate_db().load());
    ASSERT_TRUE(daytype_db().load()) << data_error_text();
  }
  static void load_day_types(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_daytypes.txt"), text.data(), static_cast<uint32_t>(text.size()));
    ASSERT_TRUE(daytype_db().load_from(reader)) << data_error_text();
  }

  SHELL_TEST_FOLDER folder;
};

// One 48-hour battle weather: generated at 6:00, updated hour by hour with
// gusts every ten battle seconds; the checksum after every hour.
struct RUN {
  std::vector<uint32_t> checksums;
  std::vector<std::string> events;
  bool ramps_within_event = true;
  bool finite_fog = true;
  bool gusts_long_enough = true;
};

RUN run_weather(uint32_t seed, int32_t climate, int32_t season_code, int32_t forced) {
  SEEDED_WORLD seeded(seed);
  WEATHER weather;
  weather.battle_weather_type = forced;
  weather.generate(climate, season_code, 6.0f);
  RUN run;
  run.checksums.push_back(weather.checksum());
  for (int32_t hour = 1; hour <= 48; ++hour) {
    const float before_event = weather.next_event_time;
    const float t = std::fmod(6.0f + static_cast<float>(hour), 24.0f);
    weather.update(t);
    if (weather.next_event_time != before_event && weather.next_event_time - t > 0.0f) {
      run.ramps_within_event = run.ramps_within_event &&
                               weather.transition_end_time - t <= 0.9f * (weather.next_event_time - t) + 1e-5f;
    }
    for (int32_t s = 0; s < 360; s += 10) {
      weather.update_wind(static_cast<float>(hour * 360 + s));
      run.gusts_long_enough = run.gusts_long_enough && weather.gust_end_time - weather.gust_start_time >= 1.0f;
    }
    run.finite_fog = run.finite_fog && std::isfinite(weather.fog_half_distance) &&
                     std::isfinite(weather.fog_far_distance) && std::isfinite(weather.fog_density);
    run.checksums.push_back(weather.checksum());
    run.events.push_back(weather.weather_event ? weather.weather_event->id_text() : "");
  }
  return run;
}

TEST_F(Weather, EveryClimateSeasonAndForcedTypeRunsAlikeTwice) {
  load_sample();
  ASSERT_EQ(climate_db().climate_count(), 2);
  for (int32_t climate = 0; climate < climate_db().climate_count(); ++climate) {
    for (int32_t season : {0, 2}) {
      for (int32_t forced : {0, 7}) {
        SCOPED_TRACE(testing::Message() << "climate " << climate << " season " << season << " forced " << forced);
        const RUN first = run_weather(1234, climate, season, forced);
        const RUN second = run_weather(1234, climate, season, forced);
        EXPECT_EQ(first.checksums, second.checksums);
        EXPECT_EQ(first.events, second.events);
        EXPECT_NE(run_weather(4321, climate, season, forced).checksums, first.checksums);
        EXPECT_TRUE(first.ramps_within_event);
        EXPECT_TRUE(first.finite_fog);
        EXPECT_TRUE(first.gusts_long_enough);
        if (forced == 7) {
          for (const std::string& event : first.events) EXPECT_EQ(event, "snow_falling");
        }
      }
    }
  }
}

TEST_F(Weather, GenerationDrawsFromTheCampaignGeneratorUnlessSetUpKindOne) {
  load_sample();
  SEEDED_WORLD seeded(77);
  RANDOM_GENERATOR campaign = seeded.world.random;
  const uint32_t reseed = static_cast<uint32_t>(campaign.next());
  WEATHER weather;
  weather.generate(0, 2, 10.0f);
  EXPECT_EQ(seeded.world.random.state, campaign.state);  // one draw
  EXPECT_NE(weather.random.state, reseed);                // the weather's own stream went on from it
  EXPECT_EQ(weather.day_index, 1u);
  EXPECT_EQ(weather.time_of_day, 10.0f);
  for (const DAYTYPE* day : weather.day_types) ASSERT_NE(day, nullptr);
  EXPECT_TRUE(weather.day_types[0]->seasons[2]);
  EXPECT_EQ(weather.fog_half_distance, fog_distance_for_density(1, std::max(weather.fog_density, 1.0e-6f), 0, 0, 0.5f));
  EXPECT_TRUE(sky_clouds().current_type.equals(weather.weather_event->cloud));

  BATTLE battle;
  battle.setup_kind = 1;
  set_battle(&battle);
  const uint32_t campaign_before = seeded.world.random.state;
  WEATHER a, b;
  a.generate(0, 2, 10.0f);
  a.generate(0, 2, 10.0f);
  b.generate(0, 2, 10.0f);
  EXPECT_EQ(seeded.world.random.state, campaign_before);
  EXPECT_NE(a.random.state, b.random.state);  // one stream went on
  // At night the far fog is fixed.
  battle.night = 1;
  a.set_time_of_day(23.0f);
  EXPECT_EQ(a.fog_far_distance, 3000.0f);
  set_battle(nullptr);
}

const char TEST_EVENTS[] =
    "weatherevent calm\ncloud clear_sky\nprecipitate none\nwind calm\nfog clear 0\n"
    "weatherevent breezy\ncloud thin\nprecipitate rain light\nwind breezes\nfog light 0.5\n";

std::string test_keyframe(int32_t hour, float colour) {
  const std::string c = std::to_string(colour) + " ";
  return "event\ntime " + std::to_string(hour) + "\nsun_colour " + c + c + c + "\nsunlight " + c + c + c +
         "\nmoonlight " + c + c + c + "0 0 0\nhaze_colour " + c + c + c + "\ncloud_colour " + c + c + c + c + c + c +
         "\n";
}

TEST_F(Weather, PartCases) {
  load_day_types(std::string(TEST_EVENTS) +
                 "daytype late\nclimates\nseasons summer\nweatherevents calm 1\nnext_day late 1\n" +
                 test_keyframe(6, 0.2f) + test_keyframe(18, 0.8f));
  SEEDED_WORLD seeded(5);
  sky_clouds() = SKY_CLOUDS();

  // Before the first keyframe: both searches give the first one, the span is
  // 0 and every colour is that keyframe's at once.
  WEATHER weather;
  ASSERT_TRUE(weather.set_explicit(3.0f, "late", "calm"));
  EXPECT_TRUE(std::isnan(weather.sun_colour.rate[0]));
  EXPECT_FLOAT_EQ(weather.sun_colour.value[0], 0.2f);
  EXPECT_FLOAT_EQ(weather.cloud_colour_b.value[2], 0.2f);
  // Between keyframes the colours are blended by the elapsed share.
  ASSERT_TRUE(weather.set_explicit(12.0f, "late", "breezy"));
  EXPECT_FLOAT_EQ(weather.haze_colour.value[1], 0.5f);
  EXPECT_EQ(weather.precipitation_strength, 2);
  EXPECT_EQ(weather.wind_level, 1);
  EXPECT_EQ(weather.wind_strength, 0.25f);
  EXPECT_FALSE(weather.set_explicit(12.0f, "late", "monsoon"));
  EXPECT_FALSE(weather.set_explicit(12.0f, "early", "calm"));
  EXPECT_EQ(weather.precipitation_strength, 2);  // unchanged

  // An event with fog density 0 counts as 1.0e-6: finite distances.
  weather.generate(0, 2, 8.0f);
  ASSERT_STREQ(weather.weather_event->id_text(), "calm");
  EXPECT_FLOAT_EQ(weather.fog_half_distance, std::log(2.0f) / 1.0e-6f);
  EXPECT_FLOAT_EQ(weather.fog_far_distance, std::log(10.0f) / 1.0e-6f);

  // 23.5 to 0.5: dt 1.0, the next day, both event times back by 24.
  weather.time_of_day = 23.5f;
  weather.next_event_time = 30.0f;
  weather.transition_end_time = 23.0f;
  weather.update(0.5f);
  EXPECT_EQ(weather.day_index, 2u);
  EXPECT_EQ(weather.next_event_time, 6.0f);
  EXPECT_EQ(weather.transition_end_time, -1.0f);
  weather.day_index = 29;
  weather.time_of_day = 23.5f;
  weather.update(0.5f);
  EXPECT_EQ(weather.day_index, 29u);  // never above 29

  // advance_day at day 29 refuses and changes nothing.
  const uint32_t before = weather.checksum();
  skydome().new_day = 0;
  EXPECT_FALSE(weather.advance_day(9.0f));
  EXPECT_EQ(weather.checksum(), before);
  EXPECT_EQ(skydome().new_day, 0);
  weather.day_index = 3;
  EXPECT_TRUE(weather.advance_day(9.0f));
  EXPECT_EQ(weather.day_index, 4u);
  EXPECT_EQ(skydome().new_day, 1);

  // Wind strength falling from 1.0 towards level 1 reports 4, 3, 2 on its way
  // and stops at exactly 0.25 with level 1.
  ASSERT_TRUE(weather.set_explicit(10.0f, "late", "breezy"));
  weather.time_of_day = 10.0f;
  weather.next_event_time = 100.0f;
  weather.wind_strength = 1.0f;
  weather.wind_strength_rate = -0.5f;
  std::vector<int32_t> levels;
  for (int32_t step = 1; step <= 8; ++step) {
    weather.update(10.0f + 0.25f * static_cast<float>(step));
    levels.push_back(weather.wind_level);
  }
  EXPECT_EQ(levels, (std::vector<int32_t>{4, 3, 3, 2, 2, 1, 1, 1}));
  EXPECT_EQ(weather.wind_strength, 0.25f);

  // A new gust lasts at least a second; the blend factor is at least 0.01.
  weather.gust_end_time = 0.0f;
  weather.update_wind(50.0f);
  EXPECT_GE(weather.gust_end_time - weather.gust_start_time, 1.0f);
  EXPECT_FLOAT_EQ(weather.current_wind_speed,
                  weather.previous_wind_speed + 0.01f * (weather.wind_speed - weather.previous_wind_speed));
  const float length = std::sqrt(weather.current_wind_direction[0] * weather.current_wind_direction[0] +
                                 weather.current_wind_direction[2] * weather.current_wind_direction[2]);
  EXPECT_NEAR(length, 1.0f, 1e-5f);
}

TEST_F(Weather, ChannelsNeverPassTheirTarget) {
  struct CASE {
    float value, rate, dt, target, expected;
  };
  const float nan = std::nanf("");
  const CASE cases[] = {{0.0f, 1.0f, 0.5f, 1.0f, 0.5f},   {0.0f, 1.0f, 2.0f, 1.0f, 1.0f},  {1.0f, -1.0f, 0.5f, 0.0f, 0.5f},
                        {1.0f, -1.0f, 2.0f, 0.0f, 0.0f},  {0.3f, 0.0f, 1.0f, 0.8f, 0.8f},  {0.3f, nan, 1.0f, 0.8f, 0.8f},
                        {0.3f, 0.0f, 1.0f, 0.1f, 0.3f}};
  for (const CASE& c : cases) {
    WEATHER_CHANNEL channel;
    const float target[3] = {c.target, c.target, c.target};
    channel.value[0] = c.value;
    channel.rate[0] = c.rate;
    channel.advance(c.dt, target);
    EXPECT_FLOAT_EQ(channel.value[0], c.expected) << c.value << " " << c.rate << " " << c.dt;
  }
}

TEST_F(Weather, ChecksumAndLogLine) {
  WEATHER weather;
  weather.precipitation_strength = 3;
  weather.wind_strength = 2.5f;  // ties to even: 2; truncated: 2
  weather.fog_density = 1.5f;    // ties to even: 2; truncated: 1
  weather.day_index = 7;
  weather.time_of_day = 13.5f;
  weather.next_event_time = 15.0f;
  auto fold = [&](uint32_t wind, uint32_t fog) {
    uint32_t sum = sync_checksum_mix(0, 3);
    for (uint32_t v : {wind, fog, 7u, std::bit_cast<uint32_t>(13.5f), std::bit_cast<uint32_t>(15.0f), 4617u}) {
      sum = sync_checksum_mix(sum, v);
    }
    return sum;
  };
  EXPECT_EQ(weather.checksum(), fold(2, 2));
  BATTLE_CHECKER checker;
  weather.fold_checksums(checker, CHECK_WEATHER_BASIC);
  EXPECT_EQ(checker.weather, fold(2, 2));
  TEST_FOLDER files;
  {
    OUTPUT_FILE out(UNISTRING(files.file("log.txt").c_str()), false);
    weather.log_state(out);
    out.close();
  }
  EXPECT_EQ(files.read_text("log.txt"),
            "WEATHER: precip 3, wind 2.500000, fog 1.500000, day 7, daytime 13.500000, next_event 15.000000, rand 4617, "
            "check " + std::to_string(static_cast<int32_t>(fold(2, 1))) + "\n");
}

}  // namespace
