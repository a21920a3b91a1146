// The faction's services for the senate: mission lists, diplomatic reach,
// the settlement queries, the automation switches (a small world on the
// block test map), and the unit gifts on the sample campaign with a unit
// table that holds the gift lists' types.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/senate/senate_stand_in.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_db.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The movement kind of the diplomatic routes.
constexpr int32_t ROUTE_KIND = 1;

// A mission that notes its destruction by its number.
std::vector<int32_t>& destroyed_missions() {
  static std::vector<int32_t> destroyed;
  return destroyed;
}

struct NUMBERED_MISSION : SENATE_MISSION_IMPL {
  explicit NUMBERED_MISSION(int32_t mission_number) : number(mission_number) {}
  ~NUMBERED_MISSION() override { destroyed_missions().push_back(number); }
  int32_t number;
};

std::vector<int32_t> numbers_of(const std::vector<SENATE_MISSION_IMPL*>& list) {
  std::vector<int32_t> numbers;
  for (const SENATE_MISSION_IMPL* mission : list)
    numbers.push_back(static_cast<const NUMBERED_MISSION*>(mission)->number);
  return numbers;
}

// Red (0), blue (1) and the senate (2) on the block map: red plays, the
// senate's AI object is the world's.
class SENATE_SERVICES : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ids[] = {"red_house", "blue_house", "senate"};
    faction_db().set_faction_ids(ids, 3);
    world = std::make_unique<WORLD>();
    set_world(world.get());
    red = world->add_faction(0);
    blue = world->add_faction(1);
    world->add_faction(2);
    world->human_players[0] = {1, 0};
    world->human_player_count = 1;
    senate = std::make_unique<AI_SENATE_FACTION>(world->faction_at(2));
    world->senate = senate.get();
    diplomat_entry.type = CHARACTER_TYPE_DIPLOMAT;
    named_entry.type = CHARACTER_TYPE_NAMED;
    destroyed_missions().clear();
    ui_notify_world_record() = UI_NOTIFY_WORLD_RECORD();
  }
  void TearDown() override {
    for (FACTION* faction : {red, blue}) {
      faction->settlements.clear();
      faction->capital = nullptr;
    }
    set_world(nullptr);
    world.reset();
    faction_db().unload();
    player_preferences.micromanage_all_settlements = 0;
  }

  NUMBERED_MISSION* mission(int32_t number) { return HF_NEW(NUMBERED_MISSION, number); }

  CHARACTER* character_at(FACTION& faction, const CHARACTER_TYPE_ENTRY& entry, int32_t x, int32_t y) {
    CHARACTER* character = HF_NEW(CHARACTER, faction.new_record(), &entry);
    character->tile_x = x;
    character->tile_y = y;
    faction.add_character(character);
    return character;
  }

  // A settlement of the faction in a region of the block map.
  SETTLEMENT& settlement_in(FACTION& faction, int32_t region) {
    SETTLEMENT& settlement = *places.emplace_back(std::make_unique<SETTLEMENT>());
    settlement.set_region_index(region);
    settlement.owner = faction.index;
    faction.settlements.push_back(&settlement);
    return settlement;
  }

  CAMPAIGN_TEST_MAP blocks;
  std::unique_ptr<WORLD> world;
  std::unique_ptr<AI_SENATE_FACTION> senate;
  FACTION* red = nullptr;
  FACTION* blue = nullptr;
  CHARACTER_TYPE_ENTRY diplomat_entry;
  CHARACTER_TYPE_ENTRY named_entry;
  std::vector<std::unique_ptr<SETTLEMENT>> places;
};

}  // namespace

// ---- mission lists

TEST_F(SENATE_SERVICES, UpdateErasesEveryFinishedMissionInOrderAndHandsItToTheSenate) {
  // Keep flags of missions 0..5: two finished in a row after the first,
  // one at the end; the mission that moves into a freed place is judged
  // too.
  const uint8_t keep[] = {1, 0, 0, 1, 1, 0};
  std::vector<const SENATE_MISSION_IMPL*> finished;
  for (int32_t i = 0; i < 6; ++i) {
    NUMBERED_MISSION* m = mission(i);
    m->keep = keep[i];
    red->add_mission(m);
    if (keep[i] == 0) finished.push_back(m);
  }
  red->update_missions(nullptr);
  EXPECT_EQ(numbers_of(red->missions), (std::vector<int32_t>{0, 3, 4}));
  EXPECT_EQ(destroyed_missions(), (std::vector<int32_t>{1, 2, 5}));
  // Handed over in order (the senate's record keeps only their addresses).
  EXPECT_EQ(senate->removed_missions, finished);
}

TEST_F(SENATE_SERVICES, TheSenateHearsOfRemovalsOnlyWhileThePlayersFactionIsAliveOrDefeated) {
  struct CASE {
    int32_t player_state;
    bool handed_over;
  };
  const CASE cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.player_state);
    red->state = c.player_state;
    senate->removed_missions.clear();
    destroyed_missions().clear();
    NUMBERED_MISSION* m = mission(7);
    red->add_mission(m);
    red->remove_mission(m);
    EXPECT_TRUE(red->missions.empty());
    EXPECT_EQ(destroyed_missions(), std::vector<int32_t>{7});
    EXPECT_EQ(senate->removed_missions.size(), c.handed_over ? 1u : 0u);
  }
  // A mission that is not active is left alone.
  NUMBERED_MISSION* stray = mission(8);
  red->add_mission_to_history(stray);
  red->remove_mission(stray);
  EXPECT_EQ(numbers_of(red->mission_history), std::vector<int32_t>{8});
}

TEST_F(SENATE_SERVICES, HistoryReactivationSelectionAndClearing) {
  for (int32_t i = 0; i < 3; ++i) red->add_mission_to_history(mission(i));
  red->add_mission(mission(3));
  SENATE_MISSION_IMPL* middle = red->mission_history[1];
  red->reactivate_mission(middle);
  EXPECT_EQ(numbers_of(red->missions), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(numbers_of(red->mission_history), (std::vector<int32_t>{0, 2}));

  red->delete_mission_from_history(red->mission_history[0]);
  EXPECT_EQ(numbers_of(red->mission_history), std::vector<int32_t>{2});
  EXPECT_EQ(destroyed_missions(), std::vector<int32_t>{0});

  red->missions[1]->selected = 1;
  red->add_mission(mission(4));
  red->missions[2]->selected = 1;
  std::vector<SENATE_MISSION_IMPL*> selected;
  red->collect_selected_missions(selected);
  EXPECT_EQ(numbers_of(selected), (std::vector<int32_t>{1, 4}));

  red->delete_all_missions();
  EXPECT_TRUE(red->missions.empty());
  EXPECT_EQ(destroyed_missions(), (std::vector<int32_t>{0, 3, 1, 4}));
  EXPECT_TRUE(senate->removed_missions.empty());
}

// ---- diplomatic reach

// Red's diplomat stands in region 0, red's training settlement in region 2;
// blue's settlement is in region 1. Routes cost 10 movement points a turn.
TEST_F(SENATE_SERVICES, DiplomaticReachGradesByTheEstimateUsed) {
  struct CASE {
    uint32_t allowed;
    float diplomat_cost;  // < 0: no diplomat
    float training_cost;  // < 0: no settlement can train one
    int32_t grade;
    int32_t turns;  // -1: left untouched
  };
  const CASE cases[] = {
      {6, 30.0f, 20.0f, 1, 3},   // diplomat 3, training 2: the diplomat
      {6, 40.0f, 10.0f, 0, 1},   // diplomat 4, training 1: training
      {6, -1.0f, 40.0f, 2, 4},   // training only, 4 of 6
      {6, -1.0f, 50.0f, 3, -1},  // training 5 > 6 - 2: not in time
      {6, 10.0f, 40.0f, 0, 1},   // the diplomat is quicker: used
      {6, 30.0f, -1.0f, 1, 3},   // diplomat only
      {6, 25.0f, -1.0f, 0, 2},   // 2.5 turns round to 2
      {6, 35.0f, -1.0f, 1, 4},   // 3.5 turns round to 4
      {6, 70.0f, -1.0f, 3, -1},  // diplomat 7 > 6
      {1, -1.0f, 0.0f, 3, -1},   // allowance below 2: no time to train
      {1, 10.0f, -1.0f, 2, 1},   // but a diplomat can still go
      {0, -1.0f, -1.0f, 3, -1},  // no route at all
  };
  SETTLEMENT& target = settlement_in(*blue, 1);
  (void)target;
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowed << " " << c.diplomat_cost << " " << c.training_cost);
    for (CHARACTER* character : red->characters) HF_DELETE(character);
    red->characters.clear();
    red->character_records.clear();
    red->settlements.clear();
    blocks.strategy.route_answers.clear();
    if (c.diplomat_cost >= 0.0f) {
      character_at(*red, diplomat_entry, 3, 3);
      blocks.strategy.route_answers.push_back({ROUTE_KIND, 0, 1, 21, c.diplomat_cost});
    }
    if (c.training_cost >= 0.0f) {
      SETTLEMENT& school = settlement_in(*red, 2);
      school.agents_now = 1u << CHARACTER_TYPE_DIPLOMAT;
      blocks.strategy.route_answers.push_back({ROUTE_KIND, 2, 1, 21, c.training_cost});
    }
    int32_t turns = -1;
    EXPECT_EQ(red->estimate_diplomatic_reach(*blue, turns, c.allowed), c.grade);
    EXPECT_EQ(turns, c.turns);
  }
  for (CHARACTER* character : red->characters) HF_DELETE(character);
  red->characters.clear();
}

TEST_F(SENATE_SERVICES, TargetRegionsAndTheNearestTargetSettlement) {
  CHARACTER* diplomat = character_at(*red, diplomat_entry, 3, 3);  // region 0
  SETTLEMENT& far_town = settlement_in(*blue, 1);
  SETTLEMENT& near_town = settlement_in(*blue, 3);
  blocks.map.regions[1].settlement = &far_town;
  blocks.map.regions[3].settlement = &near_town;
  blocks.strategy.route_answers.push_back({ROUTE_KIND, 0, 1, 21, 50.0f});
  blocks.strategy.route_answers.push_back({ROUTE_KIND, 0, 3, 21, 20.0f});
  EXPECT_EQ(red->nearest_target_settlement(*blue), &near_town);

  // A diplomat at sea counts for nothing.
  diplomat->tile_y = 9;
  EXPECT_EQ(red->nearest_target_settlement(*blue), nullptr);
  int32_t turns = -1;
  EXPECT_EQ(red->estimate_diplomatic_reach(*blue, turns, 6), 3);
  diplomat->tile_y = 3;

  // Without settlements or forts, blue's named character on land is still a
  // target of the estimate (not of the nearest settlement).
  blue->settlements.clear();
  EXPECT_EQ(red->estimate_diplomatic_reach(*blue, turns, 6), 3);
  character_at(*blue, named_entry, 20, 2);  // region 2
  blocks.strategy.route_answers.push_back({ROUTE_KIND, 0, 2, 21, 10.0f});
  EXPECT_EQ(red->estimate_diplomatic_reach(*blue, turns, 6), 0);
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(red->nearest_target_settlement(*blue), nullptr);
}

TEST_F(SENATE_SERVICES, LoyaltyAndTrainingQueries) {
  EXPECT_FALSE(red->has_unruly_settlement());
  EXPECT_EQ(red->least_loyal_settlement(), nullptr);
  // Loyalty 71 is disillusioned, 70 rioting.
  SETTLEMENT& content = settlement_in(*red, 0);
  content.loyalty = 71;
  EXPECT_FALSE(red->has_unruly_settlement());
  SETTLEMENT& rioting = settlement_in(*red, 2);
  rioting.loyalty = 70;
  SETTLEMENT& equal = settlement_in(*red, 3);
  equal.loyalty = 70;
  EXPECT_TRUE(red->has_unruly_settlement());
  EXPECT_EQ(red->least_loyal_settlement(), &rioting);

  content.agents_possible = 1u << CHARACTER_TYPE_DIPLOMAT;
  equal.agents_possible = (1u << CHARACTER_TYPE_DIPLOMAT) | 1u;
  rioting.agents_now = 1u << CHARACTER_TYPE_DIPLOMAT;  // trains one now, not from its capabilities
  std::list<SETTLEMENT*> schools{&rioting};
  EXPECT_EQ(red->collect_settlements_able_to_train(CHARACTER_TYPE_DIPLOMAT, schools), 2);
  EXPECT_EQ(schools, (std::list<SETTLEMENT*>{&rioting, &content, &equal}));
}

// ---- automation switches

TEST_F(SENATE_SERVICES, ManageAllHandsTheSettlementsToTheAssistantAndBack) {
  red->controlled_by_player = 1;
  red->controller = HF_NEW(AI_FACTION, red, AI_FACTION_ASSISTANT);
  AI_SETTLEMENT_PLANNER& planner = red->controller->planner;
  CHARACTER* governor = character_at(*red, diplomat_entry, 1, 1);
  SETTLEMENT& unset = settlement_in(*red, 0);
  unset.default_automation_answer = 4;
  SETTLEMENT& own = settlement_in(*red, 2);
  own.automation_level = 2;
  SETTLEMENT& governed = settlement_in(*red, 3);
  governed.governor = governor;
  using CALLS = std::vector<AI_SETTLEMENT_PLANNER::SWITCH_CALL>;

  red->set_manage_all(true);
  EXPECT_EQ(planner.switch_calls, (CALLS{{'a', 1}, {'b', 1}, {'c', 1}}));
  EXPECT_EQ(red->assistant_flag_1, 1);
  EXPECT_EQ(red->assistant_switch_a, 1);
  EXPECT_EQ(red->assistant_switch_b, 1);
  EXPECT_EQ(red->assistant_switch_c, 0);
  EXPECT_EQ(planner.switch_c, 1);
  EXPECT_EQ(unset.automation_level, 4);
  EXPECT_EQ(own.automation_level, 2);
  EXPECT_EQ(governed.automation_level, 1);
  EXPECT_EQ(ui_notify_world_record().factions_changed, 2);

  // A second time: only the refresh.
  red->set_manage_all(true);
  EXPECT_EQ(planner.switch_calls.size(), 3u);
  EXPECT_EQ(ui_notify_world_record().factions_changed, 3);

  // Switch c on leaves the mode first: the governed settlement goes back.
  red->set_switch_c(true);
  EXPECT_EQ(planner.switch_calls, (CALLS{{'a', 1}, {'b', 1}, {'c', 1}, {'c', 0}, {'c', 1}}));
  EXPECT_EQ(red->assistant_flag_1, 0);
  EXPECT_EQ(red->assistant_switch_c, 1);
  EXPECT_EQ(governed.automation_level, 5);
  EXPECT_EQ(unset.automation_level, 4);
  EXPECT_EQ(ui_notify_world_record().factions_changed, 5);

  // Off while off: the refresh only.
  red->set_manage_all(false);
  EXPECT_EQ(planner.switch_calls.size(), 5u);
  EXPECT_EQ(ui_notify_world_record().factions_changed, 6);

  // Off from on with automation forced: every settlement goes back.
  red->set_manage_all(true);
  player_preferences.micromanage_all_settlements = 1;
  red->set_manage_all(false);
  EXPECT_EQ(planner.switch_calls.back(), (AI_SETTLEMENT_PLANNER::SWITCH_CALL{'c', 0}));
  for (const SETTLEMENT* settlement : {&unset, &own, &governed}) EXPECT_EQ(settlement->automation_level, 5);
  EXPECT_EQ(red->assistant_flag_1, 0);

  // a and b: stored and handed over without a refresh.
  const int32_t refreshes = ui_notify_world_record().factions_changed;
  red->set_switch_a(false);
  red->set_switch_b(false);
  EXPECT_EQ(red->assistant_switch_a, 0);
  EXPECT_EQ(red->assistant_switch_b, 0);
  EXPECT_EQ(planner.switch_calls.back(), (AI_SETTLEMENT_PLANNER::SWITCH_CALL{'b', 0}));
  EXPECT_EQ(ui_notify_world_record().factions_changed, refreshes);
}

// ---- unit gifts on the sample campaign

namespace {

// Unit records appended to the sample's unit table: an infantry record for
// each land type of the gift lists and ships for "naval deceres" and one
// more; the sixth cost is the sort value.
std::string unit_record(const std::string& name, const char* category, int32_t sort_value) {
  const bool ship = std::string(category) == "ship";
  std::string text = "\ntype\t\t\t" + name + "\ndictionary\t\tgift_unit\ncategory\t\t" + category +
                     "\nclass\t\t\theavy\nsoldier\t\t\tkeshan_infantry, 40, 0, 1.0\n";
  if (ship) text += "ship\t\t\ttrireme\n";
  text +=
      std::string("attributes\t\t") + (ship ? "sea_faring" : "hardy") +
      "\nformation\t\t1, 1, 2, 2, 4, square\nstat_health\t\t1, 0\n"
      "stat_pri\t\t9, 3, no, 0, 0, melee, blade, slashing, sword, 25, 1\nstat_pri_attr\t\tno\n"
      "stat_pri_armour\t\t6, 5, 5, metal\nstat_sec_armour\t\t0, 0, flesh\nstat_heat\t\t2\n"
      "stat_ground\t\t0, 0, 0, 0\nstat_mental\t\t10, disciplined, highly_trained\n"
      "stat_charge_dist\t30\nstat_fire_delay\t\t0\nstat_food\t\t60, 300\nstat_cost\t\t1, 600, 150, 40, 60, " +
      std::to_string(sort_value) + "\nownership\t\tall\n";
  return text;
}

const char* const GIFT_LAND_TYPES[] = {"keshan triarii",
                                       "keshan velite gladiator",
                                       "merc rhodian slingers",
                                       "merc greek hoplites",
                                       "merc barbarian infantry",
                                       "merc numidian cavalry",
                                       "merc barbarian cavalry",
                                       "keshan scorpion",
                                       "keshan arcani",
                                       "keshan samnite gladiator",
                                       "keshan mirmillo gladiator",
                                       "merc bastarnae",
                                       "merc elephants",
                                       "merc horse archers",
                                       "merc sarmatian cavalry",
                                       "keshan legionary first cohort i",
                                       "keshan legionary first cohort ii"};

class SampleGifts : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    const char* units_path = "data/export_descr_unit.txt";
    std::string text;
    {
      std::ifstream in(units_path, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int32_t sort_value = 100;
    for (const char* name : GIFT_LAND_TYPES) text += unit_record(name, "infantry", sort_value += 10);
    text += unit_record("naval deceres", "ship", 400);
    std::ofstream(units_path, std::ios::binary) << text;
    ASSERT_TRUE(load_sample_game()) << data_error_text();
    raised_events().clear();
    ASSERT_TRUE(build_sample_campaign(7));
    world = get_world();
    red = world->faction_at(faction_db().index_of("red_house"));
    ASSERT_NE(red, nullptr);
    ASSERT_NE(red->capital, nullptr);
    ASSERT_EQ(red->settlements.size(), 2u);
    capital = red->capital;
    town = red->settlements[0] == capital ? red->settlements[1] : red->settlements[0];
    ASSERT_NE(capital->garrison_army, nullptr);
  }

  static int32_t type_of(const char* name) { return unit_db().find_index(HASHED_STRING(name)); }
  static const char* name_of(const UNIT* unit) { return unit->get_type()->id.text(); }

  // A port at the settlement keeping a fleet of the faction.
  ARMY* harbour_at(SETTLEMENT& settlement) {
    if (settlement.port == nullptr) settlement.port = new PORT(&settlement);
    settlement.port->fleet = red->create_army_at(Point{settlement.tile_x, settlement.tile_y + 1}, true);
    return settlement.port->fleet;
  }

  WORLD* world = nullptr;
  FACTION* red = nullptr;
  SETTLEMENT* capital = nullptr;
  SETTLEMENT* town = nullptr;
};

}  // namespace

TEST_F(SampleGifts, ListGiftsTakeTheTypeTheCampaignGeneratorDraws) {
  ARMY& garrison = *capital->garrison_army;
  FACTION::UNIT_GIFT gift;
  red->give_triarii(2, gift);
  ASSERT_NE(gift.unit, nullptr);
  EXPECT_STREQ(name_of(gift.unit), "keshan triarii");
  EXPECT_EQ(gift.settlement, capital);
  EXPECT_EQ(garrison.get_unit(garrison.unit_count - 1), gift.unit);
  EXPECT_STREQ(name_of(garrison.get_unit(garrison.unit_count - 2)), "keshan triarii");

  const char* const veterans[] = {
      "keshan velite gladiator", "merc rhodian slingers",  "merc greek hoplites", "merc barbarian infantry",
      "merc numidian cavalry",   "merc barbarian cavalry", "keshan scorpion"};
  const char* const elites[] = {
      "keshan arcani",  "keshan samnite gladiator", "keshan mirmillo gladiator", "merc bastarnae",
      "merc elephants", "merc horse archers",       "merc sarmatian cavalry",    "naval deceres"};
  for (int32_t round = 0; round < 6; ++round) {
    RANDOM_GENERATOR expected = world->random;
    red->give_veteran_unit(1, gift);
    ASSERT_NE(gift.unit, nullptr);
    EXPECT_STREQ(name_of(gift.unit), veterans[expected.next_up_to(6)]);

    // Before the reform the elite gift never draws a first cohort (the
    // ship, index 7, finds no port: no unit).
    expected = world->random;
    red->give_elite_unit(1, gift);
    const int32_t drawn = expected.next_up_to(7);
    if (drawn == 7) {
      EXPECT_EQ(gift.unit, nullptr);
    } else {
      ASSERT_NE(gift.unit, nullptr);
      EXPECT_STREQ(name_of(gift.unit), elites[drawn]);
    }
    // Keep room in the garrison.
    while (garrison.unit_count > 10) garrison.disband_unit(garrison.get_unit(garrison.unit_count - 1));
  }
}

TEST_F(SampleGifts, FirstCohortsComeOnlyAfterTheReform) {
  ARMY& garrison = *capital->garrison_army;
  const uint32_t before = garrison.unit_count;
  const uint32_t state = world->random.state;
  red->give_first_cohort();
  EXPECT_EQ(garrison.unit_count, before);
  EXPECT_EQ(world->random.state, state);

  world->marian_reforms_activated = 1;
  for (int32_t round = 0; round < 6; ++round) {
    RANDOM_GENERATOR expected = world->random;
    red->give_first_cohort();
    ASSERT_EQ(garrison.unit_count, before + 1);
    EXPECT_STREQ(name_of(garrison.get_unit(garrison.unit_count - 1)),
                 expected.next_percent() <= 50 ? "keshan legionary first cohort ii"
                                               : "keshan legionary first cohort i");
    garrison.disband_unit(garrison.get_unit(garrison.unit_count - 1));
  }
  // After the reform the elite gift may draw all ten.
  bool cohort_seen = false;
  for (int32_t round = 0; round < 40 && !cohort_seen; ++round) {
    RANDOM_GENERATOR expected = world->random;
    FACTION::UNIT_GIFT gift;
    red->give_elite_unit(1, gift);
    cohort_seen = expected.next_up_to(9) >= 8;
    if (gift.unit != nullptr) garrison.disband_unit(gift.unit);
  }
  EXPECT_TRUE(cohort_seen);
}

TEST_F(SampleGifts, ShipsGoToTheFirstUsablePortAndAreNotMadeWithoutOne) {
  const int32_t deceres = type_of("naval deceres");
  ASSERT_GE(deceres, 0);
  const int32_t made_before = unit_db().at(deceres).created_count;
  const size_t armies_before = red->armies.size();
  const uint32_t garrison_before = capital->garrison_army->unit_count;
  FACTION::UNIT_GIFT gift;
  gift.settlement = town;
  red->give_units(deceres, 1, gift);
  EXPECT_EQ(gift.unit, nullptr);
  EXPECT_EQ(red->armies.size(), armies_before);
  EXPECT_EQ(capital->garrison_army->unit_count, garrison_before);
  EXPECT_EQ(unit_db().at(deceres).created_count, made_before);

  // A port without a fleet is not usable; the town's port with one is.
  capital->port = capital->port != nullptr ? capital->port : new PORT(capital);
  ARMY* fleet = harbour_at(*town);
  red->give_units(deceres, 2, gift);
  ASSERT_NE(gift.unit, nullptr);
  EXPECT_EQ(gift.settlement, town);
  EXPECT_EQ(fleet->unit_count, 2u);
  EXPECT_EQ(fleet->get_unit(1), gift.unit);

  // The capital's own usable port comes first.
  ARMY* home_fleet = harbour_at(*capital);
  red->give_units(deceres, 1, gift);
  EXPECT_EQ(gift.settlement, capital);
  EXPECT_EQ(home_fleet->unit_count, 1u);
  EXPECT_EQ(fleet->unit_count, 2u);
}

TEST_F(SampleGifts, AFullGarrisonSendsTheGiftOutWithANewGeneral) {
  ARMY& garrison = *capital->garrison_army;
  const int32_t triarii = type_of("keshan triarii");
  FACTION::UNIT_GIFT gift;
  red->give_units(triarii, static_cast<int32_t>(ARMY_MAX_UNITS - garrison.unit_count), gift);
  ASSERT_EQ(garrison.unit_count, ARMY_MAX_UNITS);

  // No free tile beside the capital: nothing is made.
  const size_t armies_before = red->armies.size();
  const size_t characters_before = red->characters.size();
  const int32_t made_before = unit_db().at(triarii).created_count;
  red->give_units(triarii, 1, gift);
  EXPECT_EQ(gift.unit, nullptr);
  EXPECT_EQ(red->armies.size(), armies_before);
  EXPECT_EQ(unit_db().at(triarii).created_count, made_before);

  capital->exit_x = capital->tile_x + 1;
  capital->exit_y = capital->tile_y;
  red->give_units(triarii, 1, gift);
  ASSERT_NE(gift.unit, nullptr);
  EXPECT_EQ(gift.settlement, capital);
  ASSERT_EQ(red->armies.size(), armies_before + 1);
  ARMY* outside = red->armies.back();
  EXPECT_EQ(outside->unit_count, 1u);
  EXPECT_EQ(outside->get_unit(0), gift.unit);
  ASSERT_NE(outside->general, nullptr);
  EXPECT_EQ(outside->general->get_type(), CHARACTER_TYPE_GENERAL);
  EXPECT_EQ(outside->general->tile_x, capital->exit_x);
  EXPECT_EQ(outside->general->tile_y, capital->exit_y);
  EXPECT_EQ(red->characters.size(), characters_before + 1);
  EXPECT_EQ(garrison.unit_count, ARMY_MAX_UNITS);
}

TEST_F(SampleGifts, NoCapitalOrAnUnknownTypeGivesNothing) {
  const uint32_t before = capital->garrison_army->unit_count;
  FACTION::UNIT_GIFT gift;
  red->give_units(-1, 1, gift);
  EXPECT_EQ(gift.unit, nullptr);
  red->capital = nullptr;
  red->give_triarii(1, gift);
  EXPECT_EQ(gift.unit, nullptr);
  EXPECT_EQ(gift.settlement, nullptr);
  red->capital = capital;
  EXPECT_EQ(capital->garrison_army->unit_count, before);
}

TEST_F(SampleGifts, RecruitableGiftsLeaveOutGeneralsUnitsAndBarredTypes) {
  // Sort values: phalanx 450, legionaries 600, scorpion carts 700, scythed
  // chariots 800, bodyguard 900 (a general's unit), elephants 1200 (barred
  // by a negative value).
  const int32_t phalanx = type_of("keshan phalanx");
  const int32_t legionaries = type_of("keshan legionaries");
  const int32_t scorpions = type_of("scorpion carts");
  const int32_t chariots = type_of("scythed chariots");
  const int32_t bodyguard = type_of("keshan bodyguard");
  const int32_t elephants = type_of("war elephants");
  capital->recruitment = {
      {legionaries, {1, 0}}, {bodyguard, {0, 0}}, {elephants, {-1, 0}}, {phalanx, {2, 0}}};
  town->recruitment = {{chariots, {1, 0}}, {phalanx, {1, 0}}, {scorpions, {0, 0}}};
  std::vector<int32_t> types{-7};
  EXPECT_EQ(red->collect_recruitable_types(types), 5);
  EXPECT_EQ(types, (std::vector<int32_t>{-7, phalanx, legionaries, scorpions, chariots, bodyguard}));

  ARMY& garrison = *capital->garrison_army;
  FACTION::UNIT_GIFT gift;
  red->give_best_recruitable(1, gift);
  ASSERT_NE(gift.unit, nullptr);
  EXPECT_EQ(gift.unit->get_type_index(), chariots);
  const int32_t upper_half[] = {scorpions, chariots};
  for (int32_t round = 0; round < 4; ++round) {
    RANDOM_GENERATOR expected = world->random;
    red->give_random_recruitable(1, gift);
    ASSERT_NE(gift.unit, nullptr);
    EXPECT_EQ(gift.unit->get_type_index(), upper_half[expected.next_in_range(2, 3) - 2]);
    garrison.disband_unit(gift.unit);
  }

  // Only generals' units: nothing, and no draw.
  capital->recruitment = {{bodyguard, {1, 0}}};
  town->recruitment.clear();
  const uint32_t units = garrison.unit_count;
  const uint32_t state = world->random.state;
  gift = {};
  red->give_best_recruitable(1, gift);
  red->give_random_recruitable(1, gift);
  EXPECT_EQ(gift.unit, nullptr);
  EXPECT_EQ(garrison.unit_count, units);
  EXPECT_EQ(world->random.state, state);
}
