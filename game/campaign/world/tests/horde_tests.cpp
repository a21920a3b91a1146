// Hordes: the status answer and the army size, disbanding by percentage
// after a capture, the "HORDE" record under each saved version, and a horde
// of the sample campaign's horde-capable faction formed at its last
// settlement's tile and partly disbanded when it takes a settlement again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/strategy_map/tests/saved_record_files.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_type.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_memory.h"

namespace {

class Horde : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.horde_min_units = 6;
    settings.horde_max_units = 8;
    settings.horde_max_units_reduction_every_horde = 4;
    faction.descriptor = &settings;
    horde_type.horde_unit = 1;
    horde_type.id = HASHED_STRING("war dogs");
    peasant_type.horde_unit = 1;
    peasant_type.id = HASHED_STRING("fen peasants");
  }
  void TearDown() override {
    faction.settlements.clear();
    use_saved_version(-1);
  }

  void use_saved_version(int32_t version) {
    std::vector<uint8_t> block;
    const char key[] = "HORDE";
    push_u32(block, sizeof key - 1);
    push_u32(block, version < 0 ? 0 : 1);
    if (version >= 0) {
      block.insert(block.end(), key, key + sizeof key);
      push_u32(block, static_cast<uint32_t>(version));
    }
    ASSERT_TRUE(files.read_back(
        block, [](INPUT_STREAM& stream) { return VERSION_REGISTRY::instance().read(stream); }));
  }

  void own_settlements(size_t count) {
    faction.settlements.clear();
    while (owned.size() < count) owned.push_back(std::make_unique<SETTLEMENT>());
    for (size_t i = 0; i < count; ++i) faction.settlements.push_back(owned[i].get());
  }

  // An army of the faction holding units of the given types (owned by the
  // faction).
  ARMY* add_army(std::initializer_list<const UNIT_TYPE*> types) {
    ARMY* army = HF_NEW(ARMY);
    army->set_faction(&faction);
    for (const UNIT_TYPE* type : types) {
      UNIT* unit = HF_NEW(UNIT);
      unit->type = type;
      army->add_unit(unit, 0);
    }
    faction.add_army(army);
    return army;
  }

  // The settlements and unit types outlive the faction's armies.
  FACTION_DESCRIPTOR settings;
  UNIT_TYPE horde_type, peasant_type, plain_type;
  std::vector<std::unique_ptr<SETTLEMENT>> owned;
  FACTION faction{2};
  SAVED_RECORD_FILES files;
};

TEST_F(Horde, StatusAndArmySize) {
  HORDE horde(&faction);
  EXPECT_EQ(horde.taken_by_faction, 21);
  struct CASE {
    size_t settlements;
    uint8_t player;
    int32_t times_horded;
    bool surrendered;
    int32_t status;
  };
  const CASE cases[] = {
      {1, 1, 0, false, HORDE_STATUS_ALLOWED},
      {2, 1, 0, false, HORDE_STATUS_NOT_ONE_SETTLEMENT},
      {0, 1, 0, false, HORDE_STATUS_NOT_ONE_SETTLEMENT},
      {1, 1, 0, true, HORDE_STATUS_SURRENDERED},
      {1, 1, 1, false, HORDE_STATUS_ALLOWED},
      {1, 1, 2, false, HORDE_STATUS_EXHAUSTED},
      {1, 0, 5, false, HORDE_STATUS_ALLOWED},
      {2, 1, 2, true, HORDE_STATUS_NOT_ONE_SETTLEMENT},
  };
  for (const CASE& c : cases) {
    own_settlements(c.settlements);
    faction.controlled_by_player = c.player;
    horde.times_horded = c.times_horded;
    horde.surrendered_this_turn = 0;
    if (c.surrendered) horde.set_surrendered();
    EXPECT_EQ(horde.status(), c.status)
        << c.settlements << " settlements, player " << int{c.player} << ", horded " << c.times_horded;
  }
  // The surrender lasts until the next turn's watch.
  own_settlements(1);
  faction.controlled_by_player = 1;
  horde.times_horded = 0;
  horde.set_surrendered();
  horde.watch_territory();
  EXPECT_EQ(horde.status(), HORDE_STATUS_ALLOWED);

  // A player's bound falls by 4 per forming; a computer's never.
  horde.times_horded = 2;
  EXPECT_EQ(horde.unit_cap_reduction(), 8);
  faction.controlled_by_player = 0;
  EXPECT_EQ(horde.unit_cap_reduction(), 0);

  const std::pair<int32_t, int32_t> sizes[] = {{50, 10}, {5, 2},   {0, 2},   {10, 2},   {14, 2},
                                               {15, 3},  {60, 12}, {99, 19}, {100, 20}, {250, 20}};
  for (auto [percent, size] : sizes) EXPECT_EQ(HORDE::army_size(percent), size) << percent << "%";
}

TEST_F(Horde, MayFormByItsSettingsTheSwitchAndTheBound) {
  struct CASE {
    uint8_t settings;
    uint8_t switched_off;
    uint8_t player;
    int32_t times_horded;
    bool may;
  };
  const CASE cases[] = {
      {1, 0, 0, 5, true},   // a computer's bound never falls
      {0, 0, 0, 0, false},  // no horde settings
      {1, 1, 0, 0, false},  // hordes switched off
      {1, 0, 1, 1, true},   // a player's bound: 4 below 8
      {1, 0, 1, 2, false},  // 8 reaches "horde_max_units"
  };
  for (const CASE& c : cases) {
    settings.horde = c.settings;
    horde_formation_disabled() = c.switched_off;
    faction.controlled_by_player = c.player;
    faction.horde->times_horded = c.times_horded;
    EXPECT_EQ(faction.can_form_horde(), c.may)
        << int{c.settings} << int{c.switched_off} << int{c.player} << c.times_horded;
  }
  horde_formation_disabled() = 0;
}

// The captured settlement's garrison gives up horde units, strongest
// first, while its strength (soldiers) is above what the controller wants
// there; nothing without the controller's strategy.
TEST_F(Horde, GarrisonGivesUpItsSurplusStrongestFirst) {
  UNIT_TYPE strong = {}, middle = {}, weak = {};
  strong.horde_unit = middle.horde_unit = weak.horde_unit = 1;
  strong.strength = 5.0f;
  middle.strength = 3.0f;
  weak.strength = 1.0f;
  own_settlements(1);
  AI_FACTION controller(&faction, AI_FACTION_COMPUTER);
  faction.controller = &controller;
  struct CASE {
    int32_t wanted;
    uint8_t strategy;
    int32_t count;
    int32_t count_after;
    std::vector<const UNIT_TYPE*> left;
  };
  // 40 soldiers in the garrison, 10 per unit.
  const CASE cases[] = {
      {38, 1, 3, 2, {&weak, &middle, &plain_type}},           // surplus 2: the strongest goes
      {30, 1, 2, 0, {&weak, &plain_type}},                    // surplus 10, two to go: 5 and 3
      {30, 1, 3, 0, {&plain_type}},                           // surplus 10 - 5 - 3 = 2: the weak one too
      {40, 1, 3, 3, {&weak, &strong, &middle, &plain_type}},  // no surplus
      {0, 0, 3, 3, {&weak, &strong, &middle, &plain_type}},   // no strategy
  };
  for (const CASE& c : cases) {
    ARMY* garrison = add_army({&weak, &strong, &middle, &plain_type});
    for (uint32_t i = 0; i < garrison->unit_count; ++i) garrison->units[i]->soldiers.resize(10);
    owned[0]->garrison_army = garrison;
    controller.wanted_garrison_strength = c.wanted;
    controller.has_strategy = c.strategy;
    HORDE horde(&faction);
    int32_t count = c.count;
    horde.disband_garrison_surplus(count, owned[0].get());
    EXPECT_EQ(count, c.count_after) << c.wanted << " " << c.count;
    // The units left, whatever order the removals leave them in.
    std::vector<const UNIT_TYPE*> left, want = c.left;
    for (uint32_t i = 0; i < garrison->unit_count; ++i) left.push_back(garrison->units[i]->get_type());
    std::sort(left.begin(), left.end(), std::less<const UNIT_TYPE*>());
    std::sort(want.begin(), want.end(), std::less<const UNIT_TYPE*>());
    EXPECT_EQ(left, want) << c.wanted << " " << c.count;
  }
  owned[0]->garrison_army = nullptr;
  faction.controller = nullptr;
}

TEST_F(Horde, DisbandingAfterACaptureTakesItsPercentage) {
  struct CASE {
    std::vector<uint32_t> percents;
    size_t settlements;
    int32_t left;
  };
  const CASE cases[] = {
      {{50}, 1, 4},     // 7 / 100 x 50 = 3.5: 3 go
      {{}, 1, 0},       // no entry for one settlement: all go
      {{50}, 2, 0},     // a list shorter than the settlement count
      {{100}, 1, 0},    // 100 percent
      {{10}, 1, 7},     // 0.7 rounds to none: nothing goes
      {{0, 50}, 1, 7},  // 0 percent
      {{0, 50}, 2, 4},  // the entry for two settlements
  };
  for (const CASE& c : cases) {
    for (ARMY* army : faction.armies) HF_DELETE(army);
    faction.armies.clear();
    add_army({&horde_type, &horde_type, &plain_type});
    add_army({&horde_type, &horde_type, &horde_type});
    add_army({&horde_type, &horde_type});
    settings.horde_disband_percents = c.percents;
    own_settlements(c.settlements);
    HORDE horde(&faction);
    horde.has_horde_units = 1;
    ASSERT_EQ(horde.count_horde_units(), 7);
    horde.disband_on_settlement_capture(owned[0].get());
    EXPECT_EQ(horde.count_horde_units(), c.left) << c.percents.size() << " entries, " << c.settlements;
    EXPECT_EQ(horde.has_horde_units, c.left > 0 ? 1 : 0);
    // The plain unit stays; an army whose last unit went is disbanded.
    ASSERT_GE(faction.armies[0]->unit_count, 1u);
    EXPECT_EQ(faction.armies[0]->units[faction.armies[0]->unit_count - 1]->get_type(), &plain_type);
    if (c.left == 0) {
      EXPECT_NE(faction.armies[2]->disbanded, 0);
    }
  }
}

TEST_F(Horde, PeasantsGoFirstThenTheWeakestOfTheNearestArmy) {
  horde_type.strength = 5.0f;
  plain_type.strength = 1.0f;
  UNIT_TYPE weak_horde = {};
  weak_horde.horde_unit = 1;
  weak_horde.strength = 1.0f;
  ARMY* far = add_army({&horde_type, &weak_horde});
  ARMY* peasants = add_army({&peasant_type, &horde_type});
  ARMY* garrison = add_army({&peasant_type, &horde_type});
  own_settlements(1);
  garrison->settlement = owned[0].get();
  HORDE horde(&faction);
  int32_t count = 1;
  horde.disband_peasants(count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(peasants->unit_count, 1u);
  EXPECT_EQ(garrison->unit_count, 2u) << "garrisons keep their peasants";
  count = 1;
  horde.disband_nearest(count, owned[0].get());
  EXPECT_EQ(far->unit_count, 1u);
  EXPECT_EQ(far->units[0]->get_type(), &horde_type) << "the weaker horde unit went first";
}

TEST_F(Horde, RecordRoundTripsAndOlderVersionsRead) {
  HORDE horde(&faction);
  horde.position_x = 12;
  horde.position_y = 7;
  horde.units_to_raise = 9;
  horde.surrendered_this_turn = 1;
  horde.times_horded = 2;
  horde.hordes_in_territory = {3, 4};
  horde.has_horde_units = 1;
  horde.unit_cap = 14;
  horde.taken_by_faction = 6;
  const std::vector<uint8_t> bytes = files.bytes_of([&](OUTPUT_FILE& file) { return horde.write(file); });
  ASSERT_EQ(bytes.size(), 4u * 4 + 1 + 4 + 4 * 2 + 1 + 4 + 4);
  use_saved_version(5);
  HORDE back(&faction);
  ASSERT_TRUE(files.read_back(bytes, [&](INPUT_STREAM& stream) { return back.read(stream); }));
  EXPECT_EQ(files.bytes_of([&](OUTPUT_FILE& file) { return back.write(file); }), bytes);

  // Hand-made older records: below 4 a dropped word list comes first.
  struct CASE {
    int32_t version;
    uint8_t has_units;
    int32_t unit_cap;
    int32_t taken_by;
  };
  const CASE cases[] = {{-1, 1, 8, 21}, {1, 1, 8, 21},  {2, 0, 8, 21},
                        {3, 0, 14, 21}, {4, 0, 14, 21}, {5, 0, 14, 6}};
  for (const CASE& c : cases) {
    std::vector<uint8_t> record;
    for (uint32_t value : {12u, 7u, 9u}) push_u32(record, value);
    record.push_back(1);
    push_u32(record, 2);
    if (c.version < 4) {
      push_u32(record, 2);
      push_u32(record, 55);
      push_u32(record, 66);
    }
    for (uint32_t value : {2u, 3u, 4u}) push_u32(record, value);
    if (c.version >= 2) record.push_back(0);
    if (c.version >= 3) push_u32(record, 14);
    if (c.version >= 5) push_u32(record, 6);
    use_saved_version(c.version);
    HORDE old(&faction);
    ASSERT_TRUE(files.read_back(record, [&](INPUT_STREAM& stream) { return old.read(stream); })) << c.version;
    EXPECT_EQ(old.position_x, 12);
    EXPECT_EQ(old.times_horded, 2);
    EXPECT_EQ(old.hordes_in_territory, (std::vector<int32_t>{3, 4})) << c.version;
    EXPECT_EQ(old.has_horde_units, c.has_units) << c.version;
    EXPECT_EQ(old.unit_cap, c.unit_cap) << c.version;
    EXPECT_EQ(old.taken_by_faction, c.taken_by) << c.version;
  }

  // A list count beyond the bytes left is refused before anything is read.
  std::vector<uint8_t> lying;
  for (uint32_t value : {1u, 2u, 3u}) push_u32(lying, value);
  lying.push_back(0);
  push_u32(lying, 0);
  push_u32(lying, 0x7FFFFFFF);
  use_saved_version(5);
  HORDE damaged(&faction);
  EXPECT_FALSE(files.read_back(lying, [&](INPUT_STREAM& stream) { return damaged.read(stream); }));
}

// The sample campaign with the bodyguard type (the unit file's first type)
// open to the fenlanders too, so the horde's new leaders get their own unit.
class SampleHorde : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void SetUp() override {
    folder.copy_sample_data();
    const char* units_path = "data/export_descr_unit.txt";
    std::ifstream in(units_path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string keshan = "ownership\t\tkeshan\n";
    const size_t at = text.find(keshan);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, keshan.size(), "ownership\t\tkeshan, fenlander\n");
    std::ofstream(units_path, std::ios::binary) << text;
    ASSERT_TRUE(load_sample_game()) << data_error_text();
    raised_events().clear();
  }
};

// green_house (horde settings, "fen archers" and "war dogs") loses its only
// settlement: the horde forms at its tile in armies of 12 (60 percent),
// books the loot and pays no wages; taking a settlement again disbands 40
// percent of it (the first list entry).
TEST_F(SampleHorde, FormsAtTheLastSettlementAndDisbandsOnRetaking) {
  ASSERT_TRUE(build_sample_campaign(7));
  WORLD& world = *get_world();
  const FACTION_DESCRIPTOR* green_settings = faction_db().find(HASHED_STRING("green_house"));
  ASSERT_NE(green_settings, nullptr);
  FACTION& green = *world.faction_at(green_settings->index);
  ASSERT_EQ(green.settlements.size(), 1u);
  SETTLEMENT* home = green.settlements[0];
  green.economics.attach(&green);
  const int32_t treasury = green.economics.treasury;
  const int32_t horde_units_before = [&] {
    HORDE probe(&green);
    return probe.count_horde_units();
  }();

  green.settlements.clear();
  green.is_horde = 1;
  HORDE horde(&green);
  horde.position_x = home->tile_x;
  horde.position_y = home->tile_y;
  horde.units_to_raise = 15;
  horde.form();

  const int32_t raised = horde.count_horde_units() - horde_units_before;
  EXPECT_EQ(raised, 15 - horde_units_before);
  EXPECT_EQ(horde.unit_cap, 15 - horde_units_before);
  EXPECT_EQ(horde.times_horded, 1);
  EXPECT_EQ(horde.has_horde_units, 1);
  int32_t armies = 0;
  for (const ARMY* army : green.armies) {
    if (army->disbanded != 0) continue;
    ++armies;
    EXPECT_LE(army->unit_count, 12u);
  }
  EXPECT_EQ(green.economics.current().income(ECONOMICS_INCOME_LOOT), 2000 * armies);
  EXPECT_EQ(green.economics.treasury, treasury + 2000 * armies);
  green.economics.recompute(false, false);
  EXPECT_EQ(green.economics.current().expense(ECONOMICS_EXPENSE_WAGES), 0);

  green.is_horde = 0;
  green.settlements.push_back(home);
  const int32_t before = horde.count_horde_units();
  horde.disband_on_settlement_capture(home);
  const int32_t expected_gone = static_cast<int32_t>(static_cast<float>(before) / 100.0f * 40.0f);
  EXPECT_EQ(horde.count_horde_units(), before - expected_gone);
}

// blue_house takes green_house's only settlement: green_house's horde is
// prepared at the settlement's tile and notes its taker; turned into a horde
// it goes after blue_house, its computer controller's strategy starts again
// at the region, and its characters get their full movement and, with no
// land neighbour to head for, leave the settlements they stand in.
TEST_F(SampleHorde, AComputerHordeGoesAfterItsTakerAndMovesOn) {
  ASSERT_TRUE(build_sample_campaign(7));
  WORLD& world = *get_world();
  FACTION& blue = *world.faction_at(1);
  FACTION& green = *world.faction_at(faction_db().index_of("green_house"));
  ASSERT_EQ(green.controlled_by_player, 0);
  green.create_controller();
  ASSERT_NE(green.controller, nullptr);
  green.economics.attach(&green);
  ASSERT_EQ(green.settlements.size(), 1u);
  SETTLEMENT* home = green.settlements[0];
  const MAP_REGION* region = get_world_map()->region(home->get_region());
  ASSERT_NE(region, nullptr);

  home->capture(&blue);
  EXPECT_TRUE(green.settlements.empty());
  EXPECT_EQ(region->owner, &blue);
  EXPECT_EQ(green.horde->taken_by_faction, 1);
  EXPECT_EQ(green.horde->position_x, home->tile_x);
  EXPECT_EQ(green.horde->position_y, home->tile_y);
  EXPECT_EQ(green.horde->units_to_raise, 400 / 250)
      << "Fen_Marsh's people by horde_unit_per_settlement_population";

  posted_campaign_messages().clear();
  green.become_horde();
  EXPECT_EQ(green.is_horde, 1);
  EXPECT_EQ(green.controller->horde_target, 1);
  EXPECT_EQ(green.controller->strategy_resets, 1u);
  EXPECT_EQ(green.controller->strategic_target_region(), region->index);
  ASSERT_FALSE(posted_campaign_messages().empty());
  EXPECT_EQ(posted_campaign_messages().back().kind, CAMPAIGN_MESSAGE_HORDE);
  bool formed = false;
  for (const TRIGGER_EVENT& event : raised_events())
    formed = formed || std::strcmp(event.name, "HordeFormed") == 0;
  EXPECT_TRUE(formed);

  // Fen_Marsh's only neighbour is the sea: with no land to head for, the
  // characters leave the settlement where they stand.
  ASSERT_EQ(region->neighbours.count(), 1u);
  ASSERT_NE(region->neighbours[0].region, nullptr);
  ASSERT_EQ(region->neighbours[0].region->is_sea, 1);
  ASSERT_FALSE(green.characters.empty());
  for (const CHARACTER* character : green.characters) {
    EXPECT_EQ(character->movement_points, character->get_max_movement_points());
    EXPECT_EQ(character->move_target_x, -1);
    if (get_strategy_map()->get_settlement_at(character->tile_x, character->tile_y) != nullptr) {
      EXPECT_EQ(character->residence, nullptr);
    }
  }
}

// A horde unit name the unit database refuses is dropped and the filling
// goes on with the other names; a list of refused names alone still ends,
// with nothing raised.
TEST_F(SampleHorde, RefusedUnitNamesAreDroppedAndFillingGoesOn) {
  ASSERT_TRUE(build_sample_campaign(7));
  WORLD& world = *get_world();
  const FACTION_DESCRIPTOR* green_settings = faction_db().find(HASHED_STRING("green_house"));
  ASSERT_NE(green_settings, nullptr);
  FACTION& green = *world.faction_at(green_settings->index);
  ASSERT_EQ(green.settlements.size(), 1u);
  const SETTLEMENT* home = green.settlements[0];
  green.economics.attach(&green);
  green.settlements.clear();

  struct CASE {
    std::vector<const char*> names;
    bool raises_some;
  };
  // The refused list alone first: it raises nothing, so the next case
  // starts from the same count of horde units.
  const CASE cases[] = {
      {{"no such unit"}, false},
      {{"no such unit", "war dogs", "no such unit"}, true},
  };
  for (const CASE& c : cases) {
    FACTION_DESCRIPTOR settings = *green_settings;
    settings.horde_units.clear();
    for (const char* name : c.names) settings.horde_units.emplace_back(name);
    green.descriptor = &settings;
    HORDE horde(&green);
    const int32_t before = horde.count_horde_units();
    horde.position_x = home->tile_x;
    horde.position_y = home->tile_y;
    horde.units_to_raise = 15;
    horde.form();

    const int32_t raised = horde.count_horde_units() - before;
    EXPECT_EQ(horde.times_horded, 1);
    EXPECT_GE(raised, 0);
    EXPECT_LT(raised, horde.unit_cap) << "some draws were the refused name";
    if (c.raises_some) {
      EXPECT_GT(raised, 0) << "the known name was still raised";
    } else {
      EXPECT_EQ(raised, 0);
    }
    for (const ARMY* army : green.armies) {
      for (uint32_t i = 0; i < army->unit_count; ++i) ASSERT_NE(army->units[i]->get_type(), nullptr);
    }
    green.descriptor = green_settings;
  }
}

}  // namespace
