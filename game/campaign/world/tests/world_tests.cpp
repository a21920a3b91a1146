#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/tests/test_description.h"
#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/win_conditions.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/db/units/unit_id_counter.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/front_end/shared_text.h"
#include "game/script/commands/script_monitor_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/util/text/data_error.h"
#include "platform/sys/sys_path.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The saves the world asked for, by file name; the saves folder is the test
// folder's "saves".
std::vector<std::string> saved_names;

UNISTRING test_saves_path(const char* name) {
  std::filesystem::create_directories("saves");
  UNISTRING path("saves/");
  path.append(UNISTRING::construct_from_system_text(name));
  return path;
}

int32_t record_save(const UNISTRING& path, bool quick_save) {
  (void)quick_save;
  const std::string text = sys_utf16_to_utf8(path.chars());
  saved_names.push_back(text.substr(text.find('/') + 1));
  return 5;
}

uint32_t session_log_value() {
  std::ifstream file("saves/session_log", std::ios::binary);
  unsigned char bytes[4] = {};
  file.read(reinterpret_cast<char*>(bytes), 4);
  return file.gcount() == 4 ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24 : 0;
}

// The sample's tables (factions red_house 0, blue_house 1, green_house 2,
// slave 3) and names; the world is the game's world.
class WORLD_GAME : public SAMPLE_BUILDING_FIXTURE {
 protected:
  void SetUp() override {
    SAMPLE_BUILDING_FIXTURE::SetUp();
    ASSERT_TRUE(load_names());
    rebels = std::make_unique<TEST_REBEL_TYPES>();
    set_world_save_services({test_saves_path, record_save});
    saved_names.clear();
    world_autosave_counters = WORLD_AUTOSAVE_COUNTERS();
    player_preferences.auto_save = 1;
    set_world(&world);
  }
  void TearDown() override {
    set_world(nullptr);
    player_preferences.auto_save = 0;
    world_autosave_counters = WORLD_AUTOSAVE_COUNTERS();
    names_db().unload();
    rebels.reset();
    SAMPLE_BUILDING_FIXTURE::TearDown();
  }

  // Slots of red, blue (human) and green; numbered autosaves keeping 3.
  static WORLD_SETUP three_slot_setup(uint32_t seed) {
    WORLD_SETUP setup;
    setup.seed = seed;
    for (int32_t faction = 0; faction < 3; ++faction) {
      setup.playable_factions.add(faction);
      setup.slots[faction] = {1, static_cast<uint8_t>(faction == 1 ? 1 : 0), faction, 2 + faction, 5 + faction, 0, {}};
    }
    setup.autosave.numbered_saves = 1;
    setup.autosave.keep_count = 3;
    give_slot_description(setup);
    return setup;
  }

  CAMPAIGN_TEST_MAP test_map;
  std::unique_ptr<TEST_REBEL_TYPES> rebels;

  // Each faction but the rebels holds a settlement and has a leader, as a
  // campaign description would give them.
  void give_holdings() { give_holdings(world); }
  static void give_holdings(WORLD& world) {
    for (int32_t i = 0; i < world.faction_count; ++i) {
      FACTION* faction = world.turn_order[i];
      if (faction->index == world.slave_faction) continue;
      SETTLEMENT* settlement = new SETTLEMENT();
      world.settlements.add(settlement);
      faction->settlements.push_back(settlement);
      faction->leader = faction->new_record();
    }
  }

  // One tick of play: the local player ends his turn when it is his, else
  // the world's update runs.
  void play_tick() { play_tick(world); }
  static void play_tick(WORLD& world) {
    const FACTION* current = world.current_faction;
    if (world.campaign_started != 0 && world.end_turn_requested == 0 && world.campaign_turn_complete == 0 &&
        current != nullptr && current->controlled_by_player != 0) {
      world.request_end_turn();
    } else {
      world.update();
    }
  }

  WORLD world;
};

struct CAMPAIGN_RUN {
  std::vector<std::vector<int32_t>> turn_orders;  // factions in the order they moved, per campaign turn
  std::vector<std::pair<int32_t, int32_t>> dates;  // (year, season) after each campaign turn starts
  std::vector<int32_t> drawn;                      // a forename drawn for red_house each campaign turn
  uint32_t random_state = 0;
  uint32_t calendar_sum = 0;
};

}  // namespace

TEST(WorldAlone, ConstructionValues) {
  WORLD world;
  EXPECT_EQ(world.human_players[20].faction, 21);
  EXPECT_EQ(world.campaign_difficulty[0], 4);
  EXPECT_EQ(world.battle_difficulty[20], 4);
  EXPECT_EQ(world.ranking_leaders[3], 21);
  EXPECT_EQ(world.saved_season, 4);
  EXPECT_EQ(world.brigand_spawn_value, 10.0f);
  EXPECT_EQ(world.pirate_spawn_value, 10.0f);
  EXPECT_EQ(world.slave_faction, 21);
  EXPECT_EQ(std::string(sys_utf16_to_utf8(world.map_folder.folder.chars())), "campaign/imperial_campaign");
  EXPECT_EQ(world.human_player_faction(0), 21);
}

TEST_F(WORLD_GAME, BuildAppliesSlotsAndPutsPlayersFirst) {
  unit_id_counter = 77;
  WORLD_SETUP setup = three_slot_setup(5);
  setup.slots[2].human = 1;
  ASSERT_TRUE(world.build(setup));
  EXPECT_EQ(unit_id_counter, 1u);
  EXPECT_EQ(world.built, 1);
  EXPECT_EQ(world.human_player_count, 2);
  EXPECT_EQ(world.human_player_faction(0), 1);
  EXPECT_EQ(world.human_player_faction(1), 2);
  EXPECT_EQ(world.human_player_faction(2), 21);  // n equal to the count
  EXPECT_EQ(world.human_factions.bits, 0x6u);
  EXPECT_EQ(world.game_factions.bits, 0x7u);
  EXPECT_EQ(world.campaign_difficulty_of(2), 4);
  EXPECT_EQ(world.battle_difficulty_of(2), 7);
  EXPECT_EQ(world.campaign_difficulty_of(5), 1);
  // Players (1, 2) ahead of the computer's (0, then the rebels).
  ASSERT_EQ(world.faction_count, 4);
  const int32_t order[] = {1, 2, 0, 3};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(world.turn_order[i]->index, order[i]) << i;
  EXPECT_EQ(world.slave_faction, 3);
  EXPECT_EQ(world.next_faction_index(3), 0);
  EXPECT_EQ(world.alive_faction_count(), 4);
  EXPECT_EQ(world.faction_at(1)->controlled_by_player, 1);
  // The sample campaign's harvests file: three records.
  EXPECT_EQ(world.harvests.size(), 3u);
  // A human on a faction that is not allowed refuses the build.
  setup.playable_factions.remove(2);
  EXPECT_FALSE(world.build(setup));
}

TEST_F(WORLD_GAME, ClearEmptiesTheGameAndResetsTheDescriptionSwitches) {
  ASSERT_TRUE(world.build(three_slot_setup(5)));
  world.add_script_monitor(world.world_script = HF_NEW(SCRIPT), nullptr);
  world.night_battles_enabled = world.marian_reforms_disabled = world.show_date_as_turns_remaining = 1;
  world.rebelling_characters_active = 1;
  world.brigand_spawn_value = world.pirate_spawn_value = 3.0f;
  world.volcanoes.push_back({1, 2});
  world.unlock_earned = 1;
  world.clear();
  EXPECT_EQ(world.faction_count, 0);
  EXPECT_EQ(world.faction_at(0), nullptr);
  EXPECT_EQ(world.world_script, nullptr);
  EXPECT_FALSE(world.has_script_monitors());
  EXPECT_EQ(world.built, 0);
  EXPECT_EQ(world.slave_faction, 21);
  EXPECT_EQ(world.night_battles_enabled + world.marian_reforms_disabled + world.show_date_as_turns_remaining +
                world.rebelling_characters_active,
            0);
  EXPECT_EQ(world.brigand_spawn_value, 10.0f);
  EXPECT_EQ(world.pirate_spawn_value, 10.0f);
  EXPECT_TRUE(world.volcanoes.empty());
  EXPECT_EQ(world.unlock_earned, 0);
}

namespace {

CAMPAIGN_RUN run_forty_turns(WORLD& world, const std::function<void()>& tick) {
  CAMPAIGN_RUN run;
  uint32_t last_turn = 0;
  int32_t last_faction = -1;
  run.turn_orders.emplace_back();
  for (int32_t guard = 0; guard < 5000 && world.turn_number < 40; ++guard) {
    tick();
    if (world.turn_number != last_turn) {
      last_turn = world.turn_number;
      run.turn_orders.emplace_back();
      run.dates.emplace_back(world.calendar.current_date.year, world.calendar.current_date.season);
      int32_t forename = 0, surname = 0;
      names_db().draw_name(0, true, &forename, &surname);
      run.drawn.push_back(forename);
      last_faction = -1;
    }
    const int32_t current = world.current_faction != nullptr ? world.current_faction->index : 21;
    if (current != last_faction && world.campaign_started != 0) {
      run.turn_orders.back().push_back(current);
      last_faction = current;
    }
  }
  run.random_state = world.random.state;
  run.calendar_sum = world.calendar.sync_sum();
  return run;
}

}  // namespace

TEST_F(WORLD_GAME, FortyCampaignTurnsRotateAlternateAndSaveNumbered) {
  ASSERT_TRUE(world.build(three_slot_setup(11)));
  give_holdings();
  const CAMPAIGN_RUN run = run_forty_turns(world, [this] { play_tick(); });
  ASSERT_EQ(world.turn_number, 40u);
  // Every campaign turn: the human (blue) first, then red, green, the rebels.
  ASSERT_EQ(run.turn_orders.size(), 41u);
  for (size_t t = 0; t + 1 < run.turn_orders.size(); ++t) {
    EXPECT_EQ(run.turn_orders[t], (std::vector<int32_t>{1, 0, 2, 3})) << "campaign turn " << t;
  }
  // Summer and winter alternate from (-2, summer); no year 0.
  ASSERT_EQ(run.dates.size(), 40u);
  EXPECT_EQ(run.dates[0], std::make_pair(-2, 0));
  EXPECT_EQ(run.dates[1], std::make_pair(-1, 2));
  EXPECT_EQ(run.dates[2], std::make_pair(-1, 0));
  EXPECT_EQ(run.dates[3], std::make_pair(1, 2));
  for (size_t t = 1; t < run.dates.size(); ++t) EXPECT_NE(run.dates[t].second, run.dates[t - 1].second);
  EXPECT_EQ(run.dates.back(), std::make_pair(19, 2));
  // Ordinary saves at each new campaign turn count 1, 2, 0, 1 ...; the
  // player's end-of-turn save keeps the counter the last one left (the
  // player ends the first turn too, before any ordinary save).
  const std::string text = sys_utf16_to_utf8(shared_text(283).chars());
  ASSERT_GE(saved_names.size(), 8u);
  const char* expected[] = {"eot_%s_001_000.sav", "%s_001_001.sav", "eot_%s_001_001.sav", "%s_001_002.sav",
                            "eot_%s_001_002.sav", "%s_001_000.sav", "eot_%s_001_000.sav", "%s_001_001.sav"};
  for (size_t i = 0; i < 8; ++i) {
    char name[128];
    std::snprintf(name, sizeof name, expected[i], text.c_str());
    EXPECT_EQ(saved_names[i], name) << i;
  }
  EXPECT_EQ(saved_names.size(), 80u);
  EXPECT_EQ(session_log_value(), 1u);
  // A second launch of the program counts on in "session_log".
  world_autosave_counters = WORLD_AUTOSAVE_COUNTERS();
  saved_names.clear();
  world.request_end_turn();
  ASSERT_FALSE(saved_names.empty());
  EXPECT_EQ(saved_names[0], "eot_" + text + "_002_000.sav");
  EXPECT_EQ(session_log_value(), 2u);
}

TEST_F(WORLD_GAME, NewCampaignTurnKeepsEachRegionsReligionAsItsPrevious) {
  ASSERT_TRUE(world.build(three_slot_setup(11)));
  WORLD_MAP& map = test_map.map;
  ASSERT_GT(map.region_count, 1u);
  for (uint32_t i = 0; i < map.region_count; ++i) {
    map.regions[i].previous_religion = BELIEF_PAIR{};
    map.regions[i].religion = BELIEF_PAIR{static_cast<int32_t>(i % 3), static_cast<int32_t>(10 + i)};
  }
  world.begin_next_campaign_turn();
  for (uint32_t i = 0; i < map.region_count; ++i) {
    EXPECT_EQ(map.regions[i].previous_religion.belief, static_cast<int32_t>(i % 3)) << i;
    EXPECT_EQ(map.regions[i].previous_religion.value, static_cast<int32_t>(10 + i)) << i;
  }
}

TEST_F(WORLD_GAME, OneSeedGivesOneCampaignAnotherDiffers) {
  // Each run is a new game with a world of its own, as the campaign block
  // makes one for every game.
  auto play = [this](uint32_t seed) {
    WORLD game;
    set_world(&game);
    game.build(three_slot_setup(seed));
    give_holdings(game);
    const CAMPAIGN_RUN run = run_forty_turns(game, [&game] { play_tick(game); });
    set_world(&world);
    return run;
  };
  const CAMPAIGN_RUN first = play(21);
  const CAMPAIGN_RUN second = play(21);
  const CAMPAIGN_RUN other = play(22);
  EXPECT_EQ(first.random_state, second.random_state);
  EXPECT_EQ(first.calendar_sum, second.calendar_sum);
  EXPECT_EQ(first.drawn, second.drawn);
  EXPECT_NE(first.random_state, other.random_state);
  EXPECT_NE(first.drawn, other.drawn);
}

namespace {

// A monitor that finishes on its second run; its owner counts releases.
struct COUNTED_OWNER : SCRIPT_MONITOR_OWNER {
  void release() override { ++releases; }
  int32_t releases = 0;
};
struct TWO_RUN_MONITOR : SCRIPT_MONITOR {
  int32_t run(const TRIGGER_EVENT* event) override {
    (void)event;
    return ++runs == 2 ? SCRIPT_MONITOR_TERMINATED : 0;
  }
  void end() override { ended = true; }
  int32_t runs = 0;
  bool ended = false;
};

}  // namespace

TEST_F(WORLD_GAME, ScriptMonitorsFinishOnOneOrNine) {
  TWO_RUN_MONITOR monitor;
  COUNTED_OWNER owner;
  world.add_script_monitor(&monitor, &owner);
  SCRIPT* script = HF_NEW(SCRIPT);
  world.world_script = script;
  world.add_script_monitor(script, nullptr);
  EXPECT_FALSE(world.may_save());
  world.offer_event_to_monitors({"FactionTurnStart", nullptr});
  EXPECT_EQ(owner.releases, 0);
  script->status = SCRIPT_MONITOR_FINISHED;
  world.offer_event_to_monitors({"FactionTurnStart", nullptr});
  EXPECT_TRUE(monitor.ended);
  EXPECT_EQ(owner.releases, 1);
  EXPECT_EQ(world.world_script, nullptr);
  EXPECT_FALSE(world.has_script_monitors());
  EXPECT_EQ(world.step_first_monitor(), 0);
}

TEST_F(WORLD_GAME, HarvestsFileAndTheRegionsTheyConcern) {
  WORLD_MAP map;
  const char* regions[] = {"Red_Hills", "Blue_Vale"};
  map.set_regions(regions, 2);
  set_world_map(&map);
  std::filesystem::create_directories("campaign");
  std::ofstream("campaign/descr_harvests.txt") << "year 3\n"
                                                  "year 4\nfaction blue_house\nregion Blue_Vale\n"
                                                  "year 3\nregion Nowhere\n"
                                                  "year 3\nfaction nobody\n";
  world.read_harvests(UNISTRING("campaign"));
  set_world_map(nullptr);
  ASSERT_EQ(world.harvests.size(), 4u);
  const HARVEST_ENTRY& only_year = world.harvests[0];
  EXPECT_TRUE(only_year.faction.is_empty());
  EXPECT_EQ(only_year.region, -1);
  EXPECT_EQ(world.harvests[1].region, 1);
  EXPECT_EQ(world.harvests[2].region, -1);
  world.calendar.current_date.set(3, 2);
  std::vector<const HARVEST_ENTRY*> listed;
  EXPECT_EQ(world.harvests_this_year(listed), 3u);
  struct CASE {
    const HARVEST_ENTRY* entry;
    int32_t region, owner;
    bool applies;
  };
  const CASE cases[] = {
      {&world.harvests[0], 0, 21, true},  {&world.harvests[0], 7, 2, true},
      {&world.harvests[1], 1, 1, true},   {&world.harvests[1], 0, 1, false},  // another region
      {&world.harvests[1], 1, 0, false},  {&world.harvests[1], 1, 21, false},  // owner differs, no owner
      {&world.harvests[3], 0, 21, false}, {&world.harvests[3], 0, 2, false},   // unknown faction
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(c.entry->applies_to(c.region, c.owner), c.applies) << c.region << " " << c.owner;
  }
  // A missing file adds nothing.
  world.read_harvests(UNISTRING("no_such_folder"));
  EXPECT_EQ(world.harvests.size(), 4u);
}

// The end of a campaign turn in summer brings the year's harvest, with the
// world's harvest entries; a winter one leaves the regions as they are.
TEST_F(WORLD_GAME, SummerCampaignTurnsEndWithTheHarvest) {
  ASSERT_TRUE(world.build(three_slot_setup(11)));
  give_holdings();
  const WORLD_MAP& map = *get_world_map();
  // Every land region fails in every year played: an entry per year that
  // names no region and no faction.
  for (int32_t year = -5; year <= 10; ++year) {
    world.harvests.emplace_back();
    world.harvests.back().year = static_cast<uint32_t>(year);
  }
  std::vector<uint32_t> land;
  uint32_t sea = map.region_count;
  for (uint32_t i = 0; i < map.region_count; ++i) {
    if (map.regions[i].is_sea == 0) land.push_back(i);
    else if (sea == map.region_count) sea = i;
  }
  ASSERT_FALSE(land.empty());
  for (uint32_t i : land) ASSERT_EQ(map.regions[i].harvest_level, 1);
  ASSERT_LT(sea, map.region_count);

  int32_t summers = 0;
  int32_t winters = 0;
  for (int32_t tick = 0; tick < 5000 && summers < 2; ++tick) {
    const uint8_t was_complete = world.campaign_turn_complete;
    play_tick();
    if (was_complete != 0 || world.campaign_turn_complete == 0) continue;
    ++(world.calendar.summer_or_winter() == SEASON_SUMMER ? summers : winters);
    SCOPED_TRACE(testing::Message() << "after " << summers << " summers and " << winters << " winters");
    for (uint32_t i : land) {
      EXPECT_EQ(map.regions[i].harvest_level, summers > 0 ? 0 : 1) << i;
      EXPECT_EQ(map.regions[i].famine_threat, summers) << i;
    }
    EXPECT_EQ(map.regions[sea].harvest_level, 1);
    EXPECT_EQ(map.regions[sea].famine_threat, 0);
  }
  EXPECT_EQ(summers, 2);
  EXPECT_GE(winters, 1);
}

// The turn cycle's edge cases, each on a freshly built three-slot world.
TEST_F(WORLD_GAME, TurnCycleEdgeCases) {
  struct CASE {
    const char* what;
    std::function<void(WORLD&)> arrange;
    std::function<void(WORLD&)> check;
  };
  auto tick_until_turn = [](WORLD& w, uint32_t turn) {
    for (int32_t i = 0; i < 200 && w.turn_number < turn; ++i) play_tick(w);
  };
  const CASE cases[] = {
      {"every faction but one dead: the turn passes back to it and the campaign turn still ends",
       [](WORLD& w) {
         for (int32_t i = 1; i < w.faction_count; ++i) w.turn_order[i]->state = 2;
       },
       [&](WORLD& w) {
         tick_until_turn(w, 3);
         EXPECT_EQ(w.turn_number, 3u);
         EXPECT_EQ(w.current_faction, w.turn_order[0]);
         EXPECT_EQ(w.turn_order[1]->turn_starts, 0u);
       }},
      {"a battle running keeps a requested end of turn", [](WORLD& w) { w.update(); },
       [](WORLD& w) {
         BATTLE battle;
         set_battle(&battle);
         battle.running = 1;
         w.end_turn_requested = 1;
         FACTION* current = w.current_faction;
         for (int32_t i = 0; i < 5; ++i) w.update();
         EXPECT_EQ(w.current_faction, current);
         battle.running = 0;
         w.update();
         EXPECT_NE(w.current_faction, current);
         set_battle(nullptr);
       }},
      {"a faction being destroyed that still has characters stays in the turn order",
       [](WORLD& w) {
         FACTION* dying = w.turn_order[1];
         dying->state = 1;
         dying->add_character(HF_NEW(CHARACTER, dying->new_record(), nullptr));
       },
       [](WORLD& w) {
         w.update();
         FACTION* dying = w.turn_order[1];
         EXPECT_EQ(dying->state, 1);
         ASSERT_EQ(dying->characters.size(), 1u);
         CHARACTER* last = dying->characters.back();
         dying->remove_character_from_list(last);
         HF_DELETE(last);
         w.update();
         EXPECT_EQ(w.turn_order[1]->state, 2);
         EXPECT_EQ(w.faction_count, 4);
       }},
      {"a faction losing its last settlement without a horde rule is eliminated",
       [](WORLD& w) { w.turn_order[2]->settlements.clear(); },
       [](WORLD& w) {
         EXPECT_TRUE(w.faction_eliminated(*w.turn_order[2]));
         EXPECT_EQ(w.turn_order[2]->is_horde, 0);
         EXPECT_FALSE(w.faction_eliminated(*w.turn_order[0]));
         EXPECT_FALSE(w.faction_eliminated(*w.faction_at(w.slave_faction)));
       }},
      {"a superfaction without settlements: eliminated without a keshan player, kept while none is at war",
       [](WORLD& w) {
         FACTION* green = w.faction_at(2);
         green->subfactions = 0x1;
         green->settlements.clear();
       },
       [](WORLD& w) {
         // blue_house (keshan) is the human player.
         EXPECT_FALSE(w.faction_eliminated(*w.faction_at(2)));
         // red (index 0) stands second in the turn order behind the player:
         // the war is read from red's own row.
         w.faction_at(0)->superfaction = 2;
         ASSERT_NE(w.turn_order[0]->index, 0);
         w.diplomacy.set_stance(0, 2, DIPLOMACY_STANCE_WAR);
         EXPECT_TRUE(w.faction_eliminated(*w.faction_at(2)));
         w.faction_at(1)->set_controller(0);
         w.diplomacy.set_stance(0, 2, DIPLOMACY_STANCE_NEUTRAL);
         EXPECT_TRUE(w.faction_eliminated(*w.faction_at(2)));
       }},
      {"the prologue stops automatic saves", [](WORLD& w) { w.prologue_active = 1; },
       [](WORLD& w) {
         EXPECT_TRUE(w.autosave(false));
         EXPECT_TRUE(saved_names.empty());
         EXPECT_TRUE(w.player_manages_all_settlements());
       }},
      {"default win conditions by superfaction",
       [](WORLD& w) {
         w.faction_at(2)->subfactions = 0x1;
         w.faction_at(0)->superfaction = 2;
       },
       [](WORLD& w) {
         w.assign_win_conditions();
         EXPECT_EQ(w.faction_win_condition(2)->kind, 4);
         EXPECT_EQ(w.faction_win_condition(0)->kind, 0);
         EXPECT_EQ(static_cast<TAKE_KESH*>(w.faction_win_condition(1))->target, 50u);
       }},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    saved_names.clear();
    ASSERT_TRUE(world.build(three_slot_setup(3)));
    give_holdings();
    c.arrange(world);
    c.check(world);
  }
}

TEST_F(WORLD_GAME, GameSpeedAndPause) {
  ASSERT_TRUE(world.build(three_slot_setup(3)));
  EXPECT_EQ(world.game_speed(), 1.0f);
  world.speed_up_active = 1;
  EXPECT_EQ(world.game_speed(), static_cast<float>(player_preferences.campaign_map_game_speed));
  world.normal_speed_forced = 1;
  EXPECT_EQ(world.game_speed(), 1.0f);
  world.set_paused(true);
  EXPECT_TRUE(world.is_paused());
  BATTLE battle;
  set_battle(&battle);
  battle.mode = 4;
  EXPECT_FALSE(world.is_paused());
  battle.running = 1;
  battle.time_scale = 2.0f;
  EXPECT_EQ(world.game_speed(), 2.0f);
  set_battle(nullptr);
  // The computer's turn speeds up only with CAMPAIGN_MAP_CAMERA 1.
  world.current_faction = world.faction_at(0);
  player_preferences.campaign_map_camera = 1;
  world.update_speed_up_flag();
  EXPECT_EQ(world.speed_up_active, 1);
  player_preferences.campaign_map_camera = 0;
  world.update_speed_up_flag();
  EXPECT_EQ(world.speed_up_active, 0);
}
