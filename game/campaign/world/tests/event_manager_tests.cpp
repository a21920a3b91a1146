#include "game/campaign/world/tests/test_description.h"
#include "game/campaign/world/event_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/tests/record_bytes.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/display/sky_weather/campaign_effects_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

using BYTES = RECORD_BYTES;

std::vector<int32_t> disasters_raised() {
  std::vector<int32_t> numbers;
  for (const TRIGGER_EVENT& event : raised_events()) {
    if (event.name != nullptr && std::strcmp(event.name, "Disaster") == 0) numbers.push_back(event.number);
  }
  return numbers;
}

void clear_recorders() {
  raised_events().clear();
  posted_event_messages().clear();
  disaster_display_notes().clear();
}

// The sample's tables and climates; a world of the sample's factions on the
// block map at (1, summer), its fog of war off.
class EVENTS : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(climate_db().load());
    set_world(&world);
    for (int32_t i = 0; i < 4; ++i) world.add_faction(i);
    world.calendar.set_start_date(-2, SEASON_SUMMER);
    world.calendar.current_date.set(1, SEASON_SUMMER);
    world.random.seed(7);
    event_manager().clear();
    clear_recorders();
  }
  void TearDown() override {
    event_manager().clear();
    world.clear();
    set_world(nullptr);
    climate_db().unload();
    clear_recorders();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  static void read_disasters(const char* text) {
    event_manager().clear();
    SCRIPT_READER reader(UNISTRING("descr_disasters.txt"), text, static_cast<uint32_t>(std::strlen(text)));
    event_manager().read_disasters(reader);
  }
  static void read_events(const char* text) {
    SCRIPT_READER reader(UNISTRING("descr_events.txt"), text, static_cast<uint32_t>(std::strlen(text)));
    event_manager().load_events(reader);
  }

  CAMPAIGN_TEST_MAP test_map;
  WORLD world;
};

}  // namespace

TEST_F(EVENTS, DisasterFileTable) {
  struct ROW {
    const char* name;
    const char* text;
    size_t descriptors;
    DISASTER_DESCRIPTOR expected;
    const char* message;  // the data error, null none
  };
  auto descriptor = [](const char* name, uint32_t frequency, uint32_t min_scale, uint32_t max_scale, uint8_t warning,
                       uint8_t summer, uint8_t winter, std::vector<MAP_TILE_POSITION> positions,
                       std::vector<int32_t> regions, std::vector<int32_t> climates) {
    DISASTER_DESCRIPTOR d;
    d.name = HASHED_STRING(name);
    d.frequency = frequency, d.min_scale = min_scale, d.max_scale = max_scale;
    d.warning = warning, d.summer = summer, d.winter = winter;
    d.positions = positions, d.regions = regions, d.climates = climates;
    return d;
  };
  const ROW rows[] = {
      {"every line", "head\nevent storm\nfrequency 7\nwinter true\nsummer false\nwarning true\nposition 3 4\n"
                     "position 39 9\nregion Blue_Vale\nclimate sandy_desert\nmin_scale 2\nmax_scale 3\n",
       1, descriptor("storm", 7, 2, 3, 1, 0, 1, {{3, 4}, {39, 9}}, {1}, {1}), nullptr},
      {"defaults", "head\nevent famine\n", 1, descriptor("famine", 0, 1, 6, 0, 0, 0, {}, {}, {}), nullptr},
      {"the first line is never data", "event flood\nfrequency 4\n", 0, DISASTER_DESCRIPTOR(), nullptr},
      {"an empty first line does not count", "\n; comment\nhead\nevent flood\n", 1,
       descriptor("flood", 0, 1, 6, 0, 0, 0, {}, {}, {}), nullptr},
      {"frequency cut to 50, scales to 1..6", "head\nevent flood\nfrequency 60\nmin_scale 0\nmax_scale 9\n", 1,
       descriptor("flood", 50, 1, 6, 0, 0, 0, {}, {}, {}), nullptr},
      {"a negative frequency is 50", "head\nevent flood\nfrequency -3\n", 1,
       descriptor("flood", 50, 1, 6, 0, 0, 0, {}, {}, {}), nullptr},
      {"off the map, unknown region and climate skipped",
       "head\nevent plague\nposition 40 0\nposition 0 10\nposition -1 2\nregion Atlantis\nclimate tundra\n", 1,
       descriptor("plague", 0, 1, 6, 0, 0, 0, {}, {}, {}), nullptr},
      {"back to front scales swapped", "head\nevent flood\nmin_scale 5\nmax_scale 2\nevent fire\n", 2,
       descriptor("flood", 0, 2, 5, 0, 0, 0, {}, {}, {}),
       "Script Error in descr_disasters.txt, at line 5, column 1.\n\nmin_scale and max_scale are back to front"},
      {"a line out of order ends the file", "head\nevent flood\nmax_scale 3\nfrequency 9\nevent fire\n", 1,
       descriptor("flood", 0, 1, 3, 0, 0, 0, {}, {}, {}), nullptr},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    data_error_reset();
    read_disasters(row.text);
    ASSERT_EQ(event_manager().disasters.size(), row.descriptors);
    if (row.message != nullptr) {
      EXPECT_STREQ(data_error_text(), row.message);
    } else {
      EXPECT_FALSE(data_error_reported()) << data_error_text();
    }
    if (row.descriptors == 0) continue;
    const DISASTER_DESCRIPTOR& got = event_manager().disasters[0];
    const DISASTER_DESCRIPTOR& want = row.expected;
    EXPECT_STREQ(got.name.text(), want.name.text());
    EXPECT_EQ(std::tie(got.frequency, got.min_scale, got.max_scale, got.warning, got.summer, got.winter),
              std::tie(want.frequency, want.min_scale, want.max_scale, want.warning, want.summer, want.winter));
    ASSERT_EQ(got.positions.size(), want.positions.size());
    for (size_t i = 0; i < got.positions.size(); ++i) {
      EXPECT_EQ(got.positions[i].x, want.positions[i].x);
      EXPECT_EQ(got.positions[i].y, want.positions[i].y);
    }
    EXPECT_EQ(got.regions, want.regions);
    EXPECT_EQ(got.climates, want.climates);
  }
  data_error_reset();
}

TEST_F(EVENTS, ScheduleDelaysSeasonsAndPositions) {
  struct ROW {
    uint32_t frequency;
    uint8_t summer, winter;
    int32_t least, most;  // delay in campaign turns
  };
  const ROW rows[] = {{2, 0, 0, 3, 5}, {1, 0, 0, 2, 2}, {50, 0, 0, 75, 100}, {4, 1, 1, 6, 11}};
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.frequency);
    DISASTER_DESCRIPTOR descriptor;
    descriptor.name = HASHED_STRING("earthquake");
    descriptor.frequency = row.frequency;
    descriptor.min_scale = 2;
    descriptor.max_scale = 3;
    descriptor.summer = row.summer;
    descriptor.winter = row.winter;
    descriptor.regions = {2};
    int32_t least = 1000, most = -1;
    for (int32_t i = 0; i < 300; ++i) {
      EVENT_DETAILS event;
      event.schedule(descriptor);
      ASSERT_EQ(event.kind, event_manager().kinds[0]);
      EXPECT_TRUE(event.scale == 2 || event.scale == 3);
      // A tile of Fen_Marsh (columns 16..23, rows 0..7).
      ASSERT_EQ(event.positions.size(), 1u);
      EXPECT_EQ(event.positions[0].x / 8, 2);
      EXPECT_LT(event.positions[0].y, 8);
      if (row.winter != 0) {
        EXPECT_EQ(event.date.season, SEASON_WINTER);
        continue;
      }
      const int32_t delay = event.date.turns_since(world.calendar.current_date);
      least = std::min(least, delay);
      most = std::max(most, delay);
    }
    if (row.winter != 0) continue;
    EXPECT_EQ(least, row.least);
    EXPECT_EQ(most, row.most);
  }
  // A climate no land tile has gives no position after 9,999 tries.
  DISASTER_DESCRIPTOR none;
  none.name = HASHED_STRING("plague");
  none.climates = {3};
  EVENT_DETAILS event;
  event.schedule(none);
  EXPECT_TRUE(event.positions.empty());
}

TEST_F(EVENTS, EventsFileAndWhatAddEventRefuses) {
  read_events(
      "\n; events\nevent historic great_library_completed\ndate 3\nevent plague plague_in_italy\ndate 4 winter\n"
      "position 5 5\nposition 30 2\nregion Ash_Downs\nregion Nowhere\nscale 3\nevent volcano\ndate 5\n"
      "position 40 0\nevent fire\nposition 1 1\nnot_an_event\nevent flood\ndate 9\n");
  ASSERT_EQ(event_manager().pending.size(), 2u);
  const EVENT_DETAILS& historic = event_manager().pending[0];
  EXPECT_STREQ(historic.kind_name.text(), "historic");
  EXPECT_STREQ(historic.event_name.text(), "great_library_completed");
  EXPECT_EQ(historic.date.year, 1);  // 3 years from the start year -2
  EXPECT_EQ(historic.date.season, SEASON_SUMMER);
  EXPECT_EQ(historic.scale, 1u);
  const EVENT_DETAILS& plague = event_manager().pending[1];
  EXPECT_STREQ(plague.event_name.text(), "plague_in_italy");
  EXPECT_EQ(plague.date.season, SEASON_WINTER);
  EXPECT_EQ(plague.positions.size(), 2u);
  EXPECT_EQ(plague.regions, std::vector<int32_t>{3});
  EXPECT_EQ(plague.scale, 3u);
  // The volcano lies off the map; the fire's date (0, summer) is past.

  EVENT_DETAILS riot(9, {3, 3}, -1000, SEASON_SUMMER);
  EXPECT_FALSE(event_manager().add_event(riot));
  EVENT_DETAILS unnamed(47, {3, 3}, 5, SEASON_SUMMER);
  EXPECT_FALSE(event_manager().add_event(unnamed));
  EVENT_DETAILS no_position(0, {0, 0}, 1, SEASON_SUMMER);
  no_position.positions.clear();
  EXPECT_TRUE(event_manager().add_event(no_position));
  // Events switched off by the options, unless the set-up runs them.
  world.game_switches.disable_events = 1;
  EXPECT_FALSE(event_manager().add_event(no_position));
  world.game_switches.events_reenabled = 1;
  EXPECT_TRUE(event_manager().add_event(no_position));
  world.game_switches.events_reenabled = 0;
  event_manager().start_of_campaign_turn();
  EXPECT_TRUE(event_manager().pending.empty());
}

TEST_F(EVENTS, KindHandlers) {
  SETTLEMENT kesh;
  test_map.map.regions[1].settlement = &kesh;
  test_map.map.volcanoes.append(Point{30, 2});
  test_map.map.volcanoes.append(Point{10, 6});
  CHARACTER_RECORD record;
  CHARACTER general(&record, nullptr);
  general.tile_x = 12;
  general.tile_y = 5;
  ARMY army;
  army.general = &general;
  test_map.map.regions[1].armies.append(&army);

  event_manager().fire_now(EVENT_DETAILS(0, {3, 4}, 1, SEASON_SUMMER));
  EXPECT_EQ(disasters_raised(), std::vector<int32_t>{0});
  ASSERT_EQ(test_map.map.damage_notes.size(), 1u);
  EXPECT_EQ(test_map.map.damage_notes[0].region, 0);
  EXPECT_EQ(test_map.map.damage_notes[0].strength, 48);
  ASSERT_EQ(disaster_display_notes().size(), 1u);
  EXPECT_EQ(disaster_display_notes()[0].kind, 3);
  EXPECT_EQ(disaster_display_notes()[0].size, 8.0f);
  ASSERT_EQ(posted_event_messages().size(), 1u);
  EXPECT_EQ(posted_event_messages()[0].kind, EVENT_MESSAGE_EARTHQUAKE);

  clear_recorders();
  EVENT_DETAILS flood(1, {9, 2}, 1, SEASON_SUMMER);
  flood.scale = 5;
  event_manager().fire_now(flood);
  EXPECT_EQ(disasters_raised(), std::vector<int32_t>{1});
  EXPECT_EQ(test_map.map.damage_notes.back().strength, 20);
  EXPECT_EQ(test_map.map.damage_notes.back().region, 1);
  ASSERT_EQ(disaster_display_notes().size(), 1u);
  EXPECT_EQ(disaster_display_notes()[0].call, DISPLAY_FLOOD);
  EXPECT_EQ(disaster_display_notes()[0].size, 2.0f);
  // A saved scale is outside input: a huge one wraps its strength in 32 bits.
  flood.scale = 0x40000001u;
  event_manager().fire_now(flood);
  EXPECT_EQ(test_map.map.damage_notes.back().strength, 4);

  // A storm hits the army whose general stands on land in the region.
  clear_recorders();
  event_manager().fire_now(EVENT_DETAILS(3, {9, 2}, 1, SEASON_SUMMER));
  EXPECT_EQ(disasters_raised(), std::vector<int32_t>{3});
  ASSERT_EQ(test_map.strategy.damage_notes.size(), 1u);
  EXPECT_EQ(test_map.strategy.damage_notes[0].x, 12);
  EXPECT_EQ(test_map.strategy.damage_notes[0].strength, 32);
  EXPECT_EQ(posted_event_messages().back().kind, EVENT_MESSAGE_STORM);
  // The pharos (landmark 6) halves the storm only for the army of the
  // faction that holds its region.
  LANDMARK* pharos = HF_NEW(LANDMARK, 6, nullptr);
  pharos->tile_x = 10;
  pharos->tile_y = 2;
  get_landmark_manager()->add(pharos);
  FACTION blue(1);
  army.faction = &blue;
  for (const auto& [owner, strength] : {std::pair{1, 16}, std::pair{0, 32}}) {
    kesh.owner = owner;
    event_manager().fire_now(EVENT_DETAILS(3, {9, 2}, 1, SEASON_SUMMER));
    EXPECT_EQ(test_map.strategy.damage_notes.back().strength, strength) << "region owner " << owner;
  }
  get_landmark_manager()->clear();
  kesh.owner = 21;
  army.faction = nullptr;

  // A named plague shows its history and infects the region's settlement.
  clear_recorders();
  EVENT_DETAILS plague(8, {9, 2}, 1, SEASON_SUMMER);
  plague.event_name = HASHED_STRING("plague_in_alexandria");
  event_manager().fire_now(plague);
  // Numbers above 10 name no registered kind: such an event does nothing.
  event_manager().fire_now(EVENT_DETAILS(24, {9, 2}, 1, SEASON_SUMMER));
  EXPECT_EQ(disasters_raised(), std::vector<int32_t>{8});
  EXPECT_EQ(test_map.strategy.plagued, std::vector<SETTLEMENT*>{&kesh});
  ASSERT_EQ(posted_event_messages().size(), 1u);
  EXPECT_STREQ(posted_event_messages()[0].picture.text(), "plague_in_alexandria");

  // A volcano hits the nearest point; with its warning no message shows.
  clear_recorders();
  EVENT_DETAILS volcano(4, {25, 3}, 1, SEASON_SUMMER);
  volcano.warning = 1;
  event_manager().fire_now(volcano);
  EXPECT_EQ(disasters_raised(), std::vector<int32_t>{4});
  EXPECT_EQ(test_map.strategy.damage_notes.back().x, 30);
  ASSERT_EQ(disaster_display_notes().size(), 1u);
  EXPECT_EQ(disaster_display_notes()[0].call, DISPLAY_VOLCANO);
  EXPECT_EQ(disaster_display_notes()[0].flag, 1);
  EXPECT_TRUE(posted_event_messages().empty());
  volcano.warning = 0;
  event_manager().fire_now(volcano);
  EXPECT_EQ(disaster_display_notes().back().kind, 1);
  EXPECT_EQ(posted_event_messages().back().kind, EVENT_MESSAGE_VOLCANO);

  // A riot: three fires, each after the first moved by less than 0.075.
  clear_recorders();
  event_manager().fire_now(EVENT_DETAILS(9, {6, 6}, 1, SEASON_SUMMER));
  ASSERT_EQ(disaster_display_notes().size(), 3u);
  EXPECT_EQ(disaster_display_notes()[0].x, 6.5f);
  EXPECT_EQ(disaster_display_notes()[0].flag, 1);
  EXPECT_NEAR(disaster_display_notes()[1].x, 6.5f, 0.075f);
  EXPECT_EQ(disaster_display_notes()[2].flag, 0);
  EXPECT_TRUE(disasters_raised().empty());

  // The historic texts of an emerging faction; it emerges on its region.
  clear_recorders();
  event_manager().read_disasters();
  world.faction_at(2)->state = 3;
  EVENT_DETAILS emerge(46, {0, 0}, 1, SEASON_SUMMER);
  emerge.positions.clear();
  emerge.kind_name = HASHED_STRING("emergent_faction");
  emerge.look_up_kind();
  emerge.event_name = HASHED_STRING("green_house");
  emerge.regions = {2};
  event_manager().fire_now(emerge);
  ASSERT_EQ(posted_event_messages().size(), 1u);
  EXPECT_EQ(sys_utf16_to_utf8(posted_event_messages()[0].title.chars()), "The Green House Rises");
  EXPECT_STREQ(posted_event_messages()[0].picture.text(), "the_green_house_emerge");
  EXPECT_EQ(world.faction_at(2)->state, 0);
  EXPECT_EQ(world.faction_at(2)->emergence_x / 8, 2);
  EXPECT_EQ(world.faction_at(2)->emergence_strength, 160);
}

TEST_F(EVENTS, TurnPassWarningsSharedSlotsAndTheOrigin) {
  // A warning event fires twice: now and a year later.
  EVENT_DETAILS plague(8, {20, 3}, 1, SEASON_SUMMER);
  plague.warning = 1;
  ASSERT_TRUE(event_manager().add_event(plague));
  event_manager().start_of_campaign_turn();
  EXPECT_EQ(disasters_raised(), std::vector<int32_t>{8});
  ASSERT_EQ(event_manager().pending.size(), 1u);
  EXPECT_EQ(event_manager().pending[0].date.year, 2);
  world.calendar.current_date.set(2, SEASON_SUMMER);
  event_manager().start_of_campaign_turn();
  EXPECT_EQ(disasters_raised(), (std::vector<int32_t>{8, 8}));
  EXPECT_TRUE(event_manager().pending.empty());
  // The four displays stop first at every pass.
  EXPECT_EQ(disaster_display_notes()[0].call, DISPLAY_STOP_VOLCANO);
  EXPECT_EQ(disaster_display_notes()[3].call, DISPLAY_STOP_EARTHQUAKE);

  // Two descriptors of one name share one slot; a first position of (0, 0)
  // is dropped and tried again next turn.
  read_disasters("head\nevent storm\nfrequency 30\nposition 20 4\nevent storm\nfrequency 2\nevent flood\n"
                 "frequency 2\nposition 0 0\n");
  event_manager().start_of_campaign_turn();
  ASSERT_EQ(event_manager().pending.size(), 1u);
  EXPECT_EQ(event_manager().pending[0].positions[0].x, 20);
  EXPECT_GE(event_manager().pending[0].date.turns_since(world.calendar.current_date), 45);
}

TEST_F(EVENTS, RecordRoundTripOlderVersionsAndDamage) {
  EVENT_DETAILS quake(0, {3, 4}, 5, SEASON_WINTER);
  quake.scale = 6;
  quake.warning = 1;
  quake.regions = {2, 7};
  EVENT_DETAILS religion(1, {9, 9}, 6, SEASON_SUMMER);
  religion.kind_name = HASHED_STRING("historic");
  religion.event_name = HASHED_STRING("new_religion");
  religion.positions.clear();
  event_manager().pending = {quake, religion};
  {
    OUTPUT_FILE out(UNISTRING("events.bin"), false);
    ASSERT_TRUE(event_manager().write(out));
  }
  BYTES expected;
  put_u32(expected, 2);
  put_text(expected, "earthquake"), put_text(expected, "earthquake");
  put_u32(expected, 5), put_u32(expected, 0), put_u32(expected, 1), put_u32(expected, 3), put_u32(expected, 4);
  put_u32(expected, 6), expected.push_back(1), put_u32(expected, 2), put_u32(expected, 2), put_u32(expected, 7);
  put_text(expected, "historic"), put_text(expected, "new_religion");
  put_u32(expected, 6), put_u32(expected, 2), put_u32(expected, 0), put_u32(expected, 4), expected.push_back(0);
  put_u32(expected, 0);
  ASSERT_EQ(file_bytes("events.bin"), expected);

  auto read = [](const BYTES& bytes, int32_t version, int32_t mode) {
    put_file("events.bin", bytes);
    INPUT_FILE in;
    EXPECT_TRUE(in.open(UNISTRING("events.bin").chars(), true));
    const bool ok = event_manager().read(in, version, mode);
    EXPECT_TRUE(!ok || in.position() == in.size());
    return ok;
  };
  ASSERT_TRUE(read(expected, 3, 0));
  ASSERT_EQ(event_manager().pending.size(), 2u);
  EXPECT_EQ(event_manager().pending[0].kind, event_manager().kinds[0]);
  // An old name comes back under its name now; written again, only that differs.
  EXPECT_STREQ(event_manager().pending[1].event_name.text(), "a_new_religion");
  event_manager().pending[1].event_name = HASHED_STRING("new_religion");
  {
    OUTPUT_FILE out(UNISTRING("again.bin"), false);
    ASSERT_TRUE(event_manager().write(out));
  }
  EXPECT_EQ(file_bytes("again.bin"), expected);

  // Versions 1 and 2: seven words, eight under a load mode.
  BYTES v1;
  put_u32(v1, 2);
  for (uint32_t word : {13u, 7u, 2u, 5u, 6u, 3u, 0u}) put_u32(v1, word);
  for (uint32_t word : {8u, 7u, 0u, 0u, 0u, 2u, 1u}) put_u32(v1, word);
  ASSERT_TRUE(read(v1, 1, 0));
  ASSERT_EQ(event_manager().pending.size(), 2u);
  EXPECT_STREQ(event_manager().pending[0].event_name.text(), "eruption_at_etna");
  EXPECT_STREQ(event_manager().pending[0].kind_name.text(), "volcano");
  EXPECT_EQ(event_manager().pending[1].positions.size(), 1u);  // (0, 0) kept
  BYTES v2;
  put_u32(v2, 2);
  for (uint32_t word : {46u, 9u, 0u, 0u, 0u, 4u, 0u, 3u}) put_u32(v2, word);
  for (uint32_t word : {1u, 9u, 2u, 4u, 4u, 2u, 0u, 0xFFFFFFFFu}) put_u32(v2, word);
  ASSERT_TRUE(read(v2, 2, 2));
  ASSERT_EQ(event_manager().pending.size(), 2u);
  EXPECT_STREQ(event_manager().pending[0].kind_name.text(), "emergent_faction");
  EXPECT_TRUE(event_manager().pending[0].positions.empty());
  EXPECT_EQ(event_manager().pending[0].regions, std::vector<int32_t>{3});
  EXPECT_EQ(event_manager().pending[1].positions.size(), 1u);
  EXPECT_TRUE(event_manager().pending[1].regions.empty());

  // Counts the bytes cannot hold fail the read.
  BYTES lying;
  put_u32(lying, 1000);
  EXPECT_FALSE(read(lying, 3, 0));
  lying.clear();
  put_u32(lying, 1), put_text(lying, "flood"), put_text(lying, "flood"), put_u32(lying, 1), put_u32(lying, 2);
  put_u32(lying, 0x20000000);
  EXPECT_FALSE(read(lying, 3, 0));

  // A saved event off the map fires without effect where it lies.
  BYTES off;
  put_u32(off, 1);
  put_text(off, "earthquake"), put_text(off, "earthquake");
  put_u32(off, 1), put_u32(off, 2), put_u32(off, 1), put_u32(off, 400), put_u32(off, 9);
  put_u32(off, 3), off.push_back(0), put_u32(off, 1), put_u32(off, 99);
  ASSERT_TRUE(read(off, 3, 0));
  event_manager().disasters.clear();
  event_manager().start_of_campaign_turn();
  EXPECT_TRUE(test_map.map.damage_notes.empty());
  EXPECT_TRUE(event_manager().pending.empty());
}

namespace {

// One fired disaster as the recorders saw it.
struct FIRED {
  uint32_t turn;
  int32_t number;
  bool operator==(const FIRED& other) const { return turn == other.turn && number == other.number; }
};
struct EVENT_RUN {
  std::vector<FIRED> fired;
  std::vector<std::tuple<int32_t, int32_t, int32_t>> damage;  // region, kind, strength
  std::vector<std::tuple<int32_t, float, float, float>> displays;
  uint32_t random_state = 0;
};

}  // namespace

TEST_F(EVENTS, ThirtyCampaignTurnsOfTheSample) {
  ASSERT_TRUE(load_names());
  auto play = [this](uint32_t seed) {
    CAMPAIGN_TEST_MAP map;
    TEST_REBEL_TYPES rebels;
    WORLD game;
    set_world(&game);
    clear_recorders();
    WORLD_SETUP setup;
    setup.seed = seed;
    for (int32_t faction = 0; faction < 3; ++faction) {
      setup.playable_factions.add(faction);
      setup.slots[faction] = {1, 0, faction, 1, 1, 0, {}};
    }
    give_slot_description(setup);
    EXPECT_TRUE(game.build(setup));
    // The build made the block map of the sample's regions; Fen_Marsh takes
    // the test map's climate 1 again.
    for (int32_t y = 0; y < map.map.height; ++y) {
      for (int32_t x = 0; x < map.map.width; ++x)
        map.map.vertex(2 * x + 1, 2 * y + 1).climate = map.map.tile(x, y).region == 2 ? 1 : 0;
    }
    for (int32_t i = 0; i < game.faction_count; ++i) {
      FACTION* faction = game.turn_order[i];
      if (faction->index == game.slave_faction) continue;
      SETTLEMENT* settlement = new SETTLEMENT();
      game.settlements.add(settlement);
      faction->settlements.push_back(settlement);
      faction->leader = faction->new_record();
    }
    EVENT_RUN run;
    size_t seen = 0;
    for (int32_t guard = 0; guard < 3000 && game.turn_number < 30; ++guard) {
      game.update();
      const std::vector<int32_t> numbers = disasters_raised();
      for (; seen < numbers.size(); ++seen) run.fired.push_back({game.turn_number, numbers[seen]});
    }
    EXPECT_EQ(game.turn_number, 30u);
    for (const WORLD_MAP::DAMAGE_NOTE& note : map.map.damage_notes) run.damage.emplace_back(note.region, note.kind, note.strength);
    for (const DISASTER_DISPLAY_NOTE& note : disaster_display_notes()) run.displays.emplace_back(note.call, note.x, note.z, note.size);
    run.random_state = game.random.state;
    game.clear();
    set_world(&world);
    return run;
  };
  const EVENT_RUN first = play(21);
  const EVENT_RUN second = play(21);
  const EVENT_RUN other = play(22);
  ASSERT_FALSE(first.fired.empty());
  EXPECT_EQ(first.fired, second.fired);
  EXPECT_EQ(first.damage, second.damage);
  EXPECT_EQ(first.displays, second.displays);
  EXPECT_EQ(first.random_state, second.random_state);
  EXPECT_NE(first.random_state, other.random_state);
  EXPECT_NE(first.displays, other.displays);
  // Every disaster type of the sample fired; each plague (a warning) fires
  // twice, two campaign turns apart.
  std::vector<uint32_t> plague_turns;
  for (int32_t number : {0, 1, 3, 8}) {
    bool found = false;
    for (const FIRED& fired : first.fired) found = found || fired.number == number;
    EXPECT_TRUE(found) << number;
  }
  for (const FIRED& fired : first.fired) {
    if (fired.number == 8) plague_turns.push_back(fired.turn);
  }
  ASSERT_GE(plague_turns.size(), 2u);
  for (size_t i = 0; i + 1 < plague_turns.size(); i += 2) EXPECT_EQ(plague_turns[i + 1], plague_turns[i] + 2);
  // A warning that fired in the last two turns waits for its second firing.
  if (plague_turns.size() % 2 != 0) {
    EXPECT_GE(plague_turns.back(), 29u);
  }
  names_db().unload();
}
