#include "game/campaign/world/tests/test_description.h"
#include "game/campaign/world/win_conditions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/tests/record_bytes.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/front_end/front_end_flags_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/util/text/script_reader.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

using BYTES = RECORD_BYTES;

BYTES written(const WIN_CONDITION& condition) {
  {
    OUTPUT_FILE out(UNISTRING("record.bin"), false);
    EXPECT_TRUE(condition.write(out));
  }
  return file_bytes("record.bin");
}

std::unique_ptr<WIN_CONDITION, void (*)(WIN_CONDITION*)> read_back(const BYTES& bytes,
                                                                   const WIN_CONDITION_SAVED_FORM& form,
                                                                   bool* all_read = nullptr) {
  put_file("record.bin", bytes);
  INPUT_FILE in;
  EXPECT_TRUE(in.open(UNISTRING("record.bin").chars(), true));
  WIN_CONDITION* condition = read_saved_win_condition(in, form);
  if (all_read != nullptr) *all_read = in.position() == in.size();
  return {condition, [](WIN_CONDITION* c) { HF_DELETE(c); }};
}

// The sample's factions (red_house 0, blue_house 1, green_house 2, slave 3)
// on the block map.
class WIN_CONDITIONS : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    reset_victory_state();
    posted_event_messages().clear();
    ui_notify_world_record() = UI_NOTIFY_WORLD_RECORD();
  }
  void TearDown() override {
    reset_victory_state();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }
  CAMPAIGN_TEST_MAP test_map;
};

// The faction holds these settlements and, as the campaign's settlement
// reader gives them, the regions they stand in.
void hold_settlements(FACTION& faction, std::initializer_list<SETTLEMENT*> settlements) {
  faction.settlements = settlements;
  faction.regions.clear();
  for (const SETTLEMENT* settlement : settlements) faction.regions.push_back(settlement->region);
}

WIN_CONDITION* read_line(const char* text) {
  SCRIPT_READER reader(UNISTRING("descr_win_conditions.txt"), text, static_cast<uint32_t>(std::strlen(text)));
  return read_win_condition(reader);
}

}  // namespace

TEST_F(WIN_CONDITIONS, ConditionLines) {
  struct ROW {
    const char* text;
    int32_t kind;  // -1: no condition
    std::function<void(const WIN_CONDITION&)> check;
  };
  const ROW rows[] = {
      {"hold_regions Red_Hills Ash_Downs\ntake_regions 4\noutlive blue_house green_house\n", WIN_HOLD_REGIONS,
       [](const WIN_CONDITION& c) {
         const auto& hold = static_cast<const HOLD_REGIONS&>(c);
         ASSERT_EQ(hold.regions.size(), 2u);
         EXPECT_STREQ(hold.regions[1].text(), "Ash_Downs");
         EXPECT_EQ(hold.regions_needed, 4u);
         EXPECT_EQ(hold.factions.bits, 0x6u);
         EXPECT_EQ(hold.title(), 1001);
       }},
      {"hold_regions Stone_Ford\n", WIN_HOLD_REGIONS,
       [](const WIN_CONDITION& c) {
         EXPECT_EQ(static_cast<const HOLD_REGIONS&>(c).regions_needed, 0u);
         EXPECT_TRUE(static_cast<const HOLD_REGIONS&>(c).factions.is_empty());
       }},
      {"hold_regions Red_Hills\noutlive blue_house purple_house\n", -1, nullptr},
      {"imperator\n", WIN_IMPERATOR, [](const WIN_CONDITION& c) { EXPECT_EQ(c.title(), 999); }},
      {"take_kesh\n", WIN_TAKE_KESH,
       [](const WIN_CONDITION& c) { EXPECT_EQ(static_cast<const TAKE_KESH&>(c).target, 50u); }},
      {"outlive_factions\nred_house slave\n", WIN_OUTLIVE_FACTIONS,
       [](const WIN_CONDITION& c) {
         EXPECT_EQ(static_cast<const OUTLIVE_FACTIONS&>(c).factions.bits, 0x9u);
         EXPECT_EQ(static_cast<const OUTLIVE_FACTIONS&>(c).settlements_needed, 15);
         EXPECT_EQ(c.title(), 1007);
       }},
      {"outlive_factions\nred_house nobody\n", -1, nullptr},
      {"ostmere Blue_Vale\ntake_regions 1\nsurvivor keeper\nscript scripts/ending.txt\n", WIN_OSTMERE,
       [](const WIN_CONDITION& c) {
         const auto& ostmere = static_cast<const OSTMERE_CONDITION&>(c);
         EXPECT_EQ(ostmere.regions_needed, 1u);
         EXPECT_STREQ(ostmere.survivor.text(), "keeper");
         EXPECT_STREQ(ostmere.script_file.text(), "data/scripts/ending.txt");
         EXPECT_EQ(ostmere.script, nullptr);  // no script commands are read yet
         EXPECT_EQ(ostmere.done, 0);
       }},
      {"short_campaign take_kesh\n", -1, nullptr},
      {"conquer everything\n", -1, nullptr},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.text);
    std::unique_ptr<WIN_CONDITION, void (*)(WIN_CONDITION*)> condition(read_line(row.text),
                                                                         [](WIN_CONDITION* c) { HF_DELETE(c); });
    if (row.kind < 0) {
      EXPECT_EQ(condition, nullptr);
      continue;
    }
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->kind, row.kind);
    row.check(*condition);
  }
}

TEST_F(WIN_CONDITIONS, EveryKindWritesItsBytesAndReadsThemBack) {
  IMPERATOR imperator;
  imperator.warned = 1;
  SETTLEMENT_COUNT_CONDITION count(7);
  INCOME_CONDITION income(5000);
  TURN_LIMIT_CONDITION turn(40);
  OUTLIVE_FACTIONS outlive(0x6, 15);
  outlive.warned = 1;
  TAKE_KESH kesh(50);
  HOLD_REGIONS hold;
  hold.regions = {HASHED_STRING("Red_Hills"), HASHED_STRING("Fen_Marsh")};
  hold.factions.bits = 4;
  hold.regions_needed = 3;
  OSTMERE_CONDITION ostmere;
  ostmere.regions = {HASHED_STRING("Blue_Vale")};
  ostmere.regions_needed = 1;
  ostmere.survivor = HASHED_STRING("Ostmere");

  struct ROW {
    const WIN_CONDITION* condition;
    BYTES bytes;
  };
  std::vector<ROW> rows;
  BYTES b;
  put_u32(b, 0), b.insert(b.end(), {0, 0, 1});
  rows.push_back({&imperator, b});
  b.clear(), put_u32(b, 1), put_u32(b, 7);
  rows.push_back({&count, b});
  b.clear(), put_u32(b, 2), put_u32(b, 5000);
  rows.push_back({&income, b});
  b.clear(), put_u32(b, 3), put_u32(b, 40);
  rows.push_back({&turn, b});
  b.clear(), put_u32(b, 4), put_u32(b, 15), put_u32(b, 6), b.push_back(1);
  rows.push_back({&outlive, b});
  b.clear(), put_u32(b, 5), put_u32(b, 50), b.push_back(0);
  rows.push_back({&kesh, b});
  b.clear(), put_u32(b, 6), put_u32(b, 2), put_u32(b, 0), put_u32(b, 2), put_u32(b, 4), put_u32(b, 3), b.push_back(0);
  rows.push_back({&hold, b});
  b.clear(), put_u32(b, 7), put_u32(b, 1), put_u32(b, 1), put_u32(b, 1), put_text(b, "Ostmere"), b.insert(b.end(), {0, 0});
  rows.push_back({&ostmere, b});

  for (const ROW& row : rows) {
    SCOPED_TRACE(row.condition->kind);
    EXPECT_EQ(written(*row.condition), row.bytes);
    bool all_read = false;
    auto again = read_back(row.bytes, WIN_CONDITION_SAVED_FORM(), &all_read);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(all_read);
    EXPECT_EQ(again->kind, row.condition->kind);
    EXPECT_EQ(again->title(), row.condition->title());
    EXPECT_EQ(written(*again), row.bytes);
  }
}

TEST_F(WIN_CONDITIONS, OlderRecordsAndDamagedOnes) {
  // TAKE_KESH 44 with warned 1 behind each older base part.
  BYTES fields;
  put_u32(fields, 44), fields.push_back(1);
  auto with_base = [&fields](const BYTES& base) {
    BYTES out;
    put_u32(out, 5);
    out.insert(out.end(), base.begin(), base.end());
    out.insert(out.end(), fields.begin(), fields.end());
    return out;
  };
  struct ROW {
    const char* name;
    int32_t version, load_mode;
    BYTES base;
  };
  const ROW rows[] = {
      {"version 1: one byte", 1, 0, BYTES{0xAA}},
      {"version 2: three words", 2, 0, BYTES(12, 0xBB)},
      {"version 2, load mode 2: three words less three bytes", 2, 2, BYTES(9, 0xCC)},
      {"load mode 1: none", 2, 1, BYTES{}},
      {"version 3: none", 3, 0, BYTES{}},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    WIN_CONDITION_SAVED_FORM form;
    form.win_condition = row.version;
    form.load_mode = row.load_mode;
    bool all_read = false;
    auto condition = read_back(with_base(row.base), form, &all_read);
    ASSERT_NE(condition, nullptr);
    EXPECT_TRUE(all_read);
    EXPECT_EQ(static_cast<TAKE_KESH&>(*condition).target, 44u);
    EXPECT_EQ(static_cast<TAKE_KESH&>(*condition).warned, 1);
  }

  // Keys the save lacks: take_kesh's target is 60, no warned bytes.
  WIN_CONDITION_SAVED_FORM old;
  old.imperator = old.take_kesh = old.outlive_factions = -1;
  BYTES b;
  put_u32(b, 5);
  auto kesh = read_back(b, old);
  ASSERT_NE(kesh, nullptr);
  EXPECT_EQ(static_cast<TAKE_KESH&>(*kesh).target, 60u);
  old.take_kesh = 1;
  b.clear(), put_u32(b, 5), put_u32(b, 33);
  bool all_read = false;
  kesh = read_back(b, old, &all_read);
  ASSERT_NE(kesh, nullptr);
  EXPECT_TRUE(all_read);
  EXPECT_EQ(static_cast<TAKE_KESH&>(*kesh).target, 33u);
  b.clear(), put_u32(b, 0), b.insert(b.end(), {0, 0});
  EXPECT_NE(read_back(b, old, &all_read), nullptr);
  EXPECT_TRUE(all_read);
  b.clear(), put_u32(b, 4), put_u32(b, 15), put_u32(b, 3);
  EXPECT_NE(read_back(b, old, &all_read), nullptr);
  EXPECT_TRUE(all_read);

  // Damaged records give no condition.
  std::vector<std::pair<const char*, BYTES>> damaged;
  b.clear(), put_u32(b, 8), put_u32(b, 1);
  damaged.emplace_back("kind 8", b);
  b.clear(), put_u32(b, 6), put_u32(b, 1), put_u32(b, 6), put_u32(b, 0), put_u32(b, 1), b.push_back(0);
  damaged.emplace_back("region 6 of 6", b);
  b.clear(), put_u32(b, 6), put_u32(b, 1), put_u32(b, 0xFFFFFFFF), put_u32(b, 0), put_u32(b, 1), b.push_back(0);
  damaged.emplace_back("region -1", b);
  b.clear(), put_u32(b, 7), put_u32(b, 0x40000000), put_u32(b, 0);
  damaged.emplace_back("a count the bytes cannot hold", b);
  b.clear(), put_u32(b, 4), put_u32(b, 15);
  damaged.emplace_back("cut short", b);
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    EXPECT_EQ(read_back(bytes, WIN_CONDITION_SAVED_FORM()), nullptr);
  }
}

TEST_F(WIN_CONDITIONS, VictoryStateRoundTrip) {
  campaign_won = 1;
  winning_faction = 2;
  winning_turn = 17;
  {
    OUTPUT_FILE out(UNISTRING("victory.bin"), false);
    ASSERT_TRUE(write_victory_state(out));
  }
  const BYTES expected = {1, 2, 0, 0, 0, 17, 0, 0, 0};
  EXPECT_EQ(file_bytes("victory.bin"), expected);
  reset_victory_state();
  EXPECT_EQ(winning_faction, 21);
  EXPECT_EQ(winning_turn, -1);
  INPUT_FILE in;
  ASSERT_TRUE(in.open(UNISTRING("victory.bin").chars(), true));
  ASSERT_TRUE(read_victory_state(in));
  EXPECT_EQ(campaign_won, 1);
  EXPECT_EQ(winning_faction, 2);
  EXPECT_EQ(winning_turn, 17);
  // Cut short: nothing changes.
  put_file("victory.bin", BYTES{0, 5, 0, 0, 0, 9});
  INPUT_FILE cut;
  ASSERT_TRUE(cut.open(UNISTRING("victory.bin").chars(), true));
  EXPECT_FALSE(read_victory_state(cut));
  EXPECT_EQ(winning_faction, 2);
}

TEST_F(WIN_CONDITIONS, UnlockFileBesideACampaignFile) {
  put_file("unlocked.txt", BYTES{5, 0, 0, 0, 9});
  FACTION_SET set;
  EXPECT_TRUE(read_unlocked_factions(UNISTRING("./descr_strat.txt"), set));
  EXPECT_EQ(set.bits, 5u);
  EXPECT_TRUE(read_unlocked_factions(UNISTRING(".\\descr_strat.txt"), set));
  EXPECT_TRUE(read_unlocked_factions(UNISTRING("descr_strat.txt"), set));
  put_file("unlocked.txt", BYTES{5, 0, 0});
  set.bits = 0;
  EXPECT_FALSE(read_unlocked_factions(UNISTRING("./descr_strat.txt"), set));
  EXPECT_EQ(set.bits, 0u);
}

namespace {

// A campaign of the sample: red_house (human), blue_house and green_house
// with their conditions from the sample's "descr_win_conditions.txt".
class WIN_CONDITIONS_CAMPAIGN : public WIN_CONDITIONS {
 protected:
  void SetUp() override {
    WIN_CONDITIONS::SetUp();
    ASSERT_TRUE(load_names());
    rebels = std::make_unique<TEST_REBEL_TYPES>();
    set_world(&world);
    WORLD_SETUP setup;
    setup.seed = 3;
    for (int32_t faction = 0; faction < 3; ++faction) {
      setup.playable_factions.add(faction);
      setup.slots[faction] = {1, static_cast<uint8_t>(faction == 0 ? 1 : 0), faction, 1, 1, 0, {}};
    }
    give_slot_description(setup);
    ASSERT_TRUE(world.build(setup));
  }
  void TearDown() override {
    world.clear();
    set_world(nullptr);
    names_db().unload();
    rebels.reset();
    WIN_CONDITIONS::TearDown();
  }

  void give_settlements(int32_t faction_index, std::initializer_list<int32_t> regions) {
    for (int32_t region : regions) {
      SETTLEMENT* settlement = new SETTLEMENT();
      settlement->owner = faction_index;
      settlement->region = region;
      world.settlements.add(settlement);
      world.faction_at(faction_index)->settlements.push_back(settlement);
      world.faction_at(faction_index)->regions.push_back(region);  // the settlement's region is held
    }
  }

  std::unique_ptr<TEST_REBEL_TYPES> rebels;
  static BYTES unlocked() { return file_bytes("data/world/maps/campaign/imperial_campaign/unlocked.txt"); }

  WORLD world;
};

}  // namespace

TEST_F(WIN_CONDITIONS_CAMPAIGN, TheSampleGivesEachFactionItsCondition) {
  ASSERT_NE(world.faction_win_condition(0), nullptr);
  EXPECT_EQ(world.faction_win_condition(0)->kind, WIN_HOLD_REGIONS);
  EXPECT_EQ(world.faction_win_condition(1)->kind, WIN_OUTLIVE_FACTIONS);
  EXPECT_EQ(world.faction_win_condition(2)->kind, WIN_TAKE_KESH);
  EXPECT_EQ(world.faction_win_condition(3), nullptr);
  // The short campaign takes red_house's second condition.
  front_end_flags.short_campaign = 1;
  world.build([] {
    WORLD_SETUP setup;
    for (int32_t faction = 0; faction < 3; ++faction) {
      setup.playable_factions.add(faction);
      setup.slots[faction] = {1, 0, faction, 1, 1, 0, {}};
    }
    give_slot_description(setup);
    return setup;
  }());
  front_end_flags.short_campaign = 0;
  EXPECT_EQ(world.faction_win_condition(0)->kind, WIN_TAKE_KESH);
  EXPECT_EQ(world.faction_win_condition(1)->kind, WIN_OUTLIVE_FACTIONS);
}

TEST_F(WIN_CONDITIONS_CAMPAIGN, AHumanHoldingItsRegionsWinsAndUnlocksEveryFaction) {
  put_file("data/world/maps/campaign/imperial_campaign/unlocked.txt", BYTES{1, 0, 0, 0});
  // Each faction holds a settlement and has a leader, so all stay in play.
  give_settlements(0, {4});
  give_settlements(1, {3});
  give_settlements(2, {2});
  for (int32_t i = 0; i < 3; ++i) world.faction_at(i)->leader = world.faction_at(i)->new_record();
  for (int32_t guard = 0; guard < 200 && world.turn_number < 2; ++guard) {
    if (world.campaign_started != 0 && world.end_turn_requested == 0 && world.campaign_turn_complete == 0 &&
        world.current_faction != nullptr && world.current_faction->controlled_by_player != 0) {
      world.request_end_turn();
    } else {
      world.update();
    }
  }
  ASSERT_EQ(world.turn_number, 2u);
  EXPECT_EQ(campaign_won, 0);
  // Red holds Red_Hills, Blue_Vale and a third; green_house is dead.
  give_settlements(0, {0, 1});
  world.faction_at(2)->state = 2;
  world.update();
  EXPECT_EQ(campaign_won, 1);
  EXPECT_EQ(winning_faction, 0);
  EXPECT_EQ(winning_turn, 2);
  EXPECT_EQ(victory_notice_pending(), 1);
  EXPECT_EQ(ui_notify_world_record().victories, 1);
  EXPECT_EQ(ui_notify_world_record().victory_argument, 0);
  EXPECT_EQ(unlocked(), (BYTES{0x0F, 0, 0, 0}));
  // Once won, nothing more is decided.
  world.update();
  EXPECT_EQ(ui_notify_world_record().victories, 1);
}

TEST_F(WIN_CONDITIONS_CAMPAIGN, AComputerFactionWinsOnlyWithByteOneSet) {
  // Blue outlives red and green with 15 settlements.
  give_settlements(1, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4});
  world.faction_at(1)->leader = world.faction_at(1)->new_record();  // blue stays in play
  world.game_switches.ai_can_win_campaign = 0;
  world.update();
  EXPECT_EQ(campaign_won, 0);
  EXPECT_EQ(ui_notify_world_record().victories, 0);
  // Close to its goal it warns its rivals once.
  ASSERT_FALSE(posted_event_messages().empty());
  EXPECT_EQ(posted_event_messages().back().kind, EVENT_MESSAGE_RIVAL_NEAR_VICTORY);
  EXPECT_EQ(posted_event_messages().back().faction, 1);
  const size_t messages = posted_event_messages().size();
  world.update();
  EXPECT_EQ(posted_event_messages().size(), messages);

  world.game_switches.ai_can_win_campaign = 1;
  world.update();
  EXPECT_EQ(campaign_won, 1);
  EXPECT_EQ(winning_faction, 1);
  EXPECT_EQ(ui_notify_world_record().victory_argument, 1);
  // Only a human's victory unlocks the factions.
  EXPECT_TRUE(unlocked().empty());
}

TEST_F(WIN_CONDITIONS, TakeKeshAndTheTimeLimit) {
  WORLD world;
  set_world(&world);
  for (int32_t i = 0; i < 4; ++i) world.add_faction(i);
  FACTION& green = *world.faction_at(2);
  green.set_controller(1);
  TAKE_KESH kesh(2);
  SETTLEMENT a, b;
  a.owner = b.owner = 2;
  a.region = 0;
  b.region = 1;
  hold_settlements(green, {&a});
  kesh.evaluate(green);
  EXPECT_EQ(campaign_won, 0);
  EXPECT_EQ(kesh.warned, 1);  // one settlement short
  // Without Kesh on the map the settlements alone win.
  hold_settlements(green, {&a, &b});
  kesh.evaluate(green);
  EXPECT_EQ(campaign_won, 1);
  EXPECT_EQ(winning_faction, 2);

  // The time limit: the notice when the current date is the end date.
  reset_victory_state();
  world.calendar.set_end_date(10, 0);
  world.calendar.current_date.set(9, 2);
  kesh.check_time_limit();
  EXPECT_EQ(ui_notify_world_record().time_ups, 0);
  world.calendar.current_date.set(10, 0);
  kesh.check_time_limit();
  EXPECT_EQ(ui_notify_world_record().time_ups, 1);

  // The turn limit: the best ranking above 0.0 wins at the turn.
  TURN_LIMIT_CONDITION turn(5);
  world.turn_number = 5;
  world.faction_at(0)->ranking_score = 3.0f;
  world.faction_at(1)->ranking_score = 7.5f;
  world.faction_at(1)->set_controller(1);
  turn.check_time_limit();
  EXPECT_EQ(winning_faction, 1);
  world.clear();
  set_world(nullptr);
}

TEST_F(WIN_CONDITIONS, ImperatorWarnsOnceUntilItFallsBack) {
  WORLD world;
  set_world(&world);
  for (int32_t i = 0; i < 4; ++i) world.add_faction(i);
  FACTION& red = *world.faction_at(0);  // keshan culture
  std::vector<SETTLEMENT> held(50);
  for (size_t i = 0; i < held.size(); ++i) held[i].region = static_cast<int32_t>(i);
  auto hold = [&red, &held](size_t count) {
    red.settlements.clear();
    red.regions.clear();
    for (size_t i = 0; i < count; ++i) {
      red.settlements.push_back(&held[i]);
      red.regions.push_back(held[i].region);
    }
  };
  IMPERATOR imperator;
  auto rival_messages = [] {
    size_t count = 0;
    for (const EVENT_MESSAGE_NOTE& note : posted_event_messages()) count += note.kind == EVENT_MESSAGE_RIVAL_NEAR_VICTORY;
    return count;
  };
  const size_t steps[] = {46, 46, 45, 39, 46};
  const size_t messages[] = {1, 1, 1, 1, 2};
  for (size_t i = 0; i < 5; ++i) {
    hold(steps[i]);
    imperator.evaluate(red);
    EXPECT_EQ(rival_messages(), messages[i]) << i;
  }
  hold(49);
  const std::string progress = sys_utf16_to_utf8(imperator.progress_text(red).chars());
  EXPECT_EQ(progress.rfind(sys_utf16_to_utf8(strat_text(1214).chars()), 0), 0u) << progress;
  // Without Kesh on the map IMPERATOR never wins.
  hold(50);
  red.set_controller(1);
  imperator.evaluate(red);
  EXPECT_EQ(campaign_won, 0);
  world.clear();
  set_world(nullptr);
}
