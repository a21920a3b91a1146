#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/faction_economics.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_type.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Three factions (red 0, blue 1, rebels 2) in the game's world.
class FACTIONS : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* factions[] = {"red_house", "blue_house", "slave"};
    faction_db().set_faction_ids(factions, 3);
    world = std::make_unique<WORLD>();
    set_world(world.get());
    red = world->add_faction(0);
    blue = world->add_faction(1);
    rebels = world->add_faction(2);
    ASSERT_NE(rebels, nullptr);
    general_entry.type = CHARACTER_TYPE_GENERAL;
    diplomat_entry.type = CHARACTER_TYPE_DIPLOMAT;
  }
  void TearDown() override {
    set_world(nullptr);
    world.reset();
    faction_db().unload();
  }

  // A character of the faction on the map (owned by the faction).
  CHARACTER* add_character(FACTION& faction, const CHARACTER_TYPE_ENTRY& entry) {
    CHARACTER* character = HF_NEW(CHARACTER, faction.new_record(), &entry);
    faction.add_character(character);
    return character;
  }

  std::unique_ptr<WORLD> world;
  FACTION* red = nullptr;
  FACTION* blue = nullptr;
  FACTION* rebels = nullptr;
  CHARACTER_TYPE_ENTRY general_entry;
  CHARACTER_TYPE_ENTRY diplomat_entry;
  UNIT_TYPE costly_type = {};  // outlives the factions' units
};

struct LISTENER : FACTION_LISTENER {
  void notify(void* argument) override {
    calls.push_back(argument);
    if (detach_from != nullptr) detach_from->detach(detach_target);
  }
  std::vector<void*> calls;
  FACTION_LISTENER_LIST* detach_from = nullptr;
  FACTION_LISTENER* detach_target = nullptr;
};

}  // namespace

TEST(Faction, ANewFactionStartsEmptyWithItsDefaults) {
  FACTION faction(4);
  EXPECT_EQ(faction.index, 4);
  for (size_t capacity :
       {faction.character_records.capacity(), faction.characters.capacity(), faction.armies.capacity(),
        faction.regions.capacity(), faction.settlements.capacity(), faction.forts.capacity(),
        faction.watchtowers.capacity(), faction.ports.capacity(), faction.neighbour_regions.capacity(),
        faction.missions.capacity(), faction.mission_history.capacity(),
        faction.pending_characters.capacity(), faction.watched_characters.capacity(),
        faction.ranking_history.capacity(), faction.battle_records.capacity(), faction.aux_records.capacity(),
        faction.work_list_a.capacity(), faction.work_list_b.capacity()}) {
    EXPECT_EQ(capacity, 8u);
  }
  EXPECT_TRUE(faction.characters.empty());
  EXPECT_EQ(faction.do_not_attack_faction, 21);
  EXPECT_EQ(faction.superfaction, 21);
  EXPECT_EQ(faction.last_battle_opponent, 21);
  EXPECT_EQ(faction.assistant_flag_1, 0);
  EXPECT_EQ(faction.assistant_switch_a, 1);
  EXPECT_EQ(faction.assistant_switch_b, 1);
  EXPECT_EQ(faction.assistant_switch_c, 0);
  EXPECT_EQ(faction.assistant_level, 1.0f);
  EXPECT_EQ(faction.reserved_word, 1);
  ASSERT_NE(faction.horde, nullptr);
  EXPECT_EQ(faction.horde->faction, &faction);
  EXPECT_EQ(faction.family.faction, &faction);
  EXPECT_EQ(faction.controller, nullptr);
}

TEST(Faction, BattleRecordCodes) {
  struct ROW {
    int32_t wins, losses, last_result, code;
  };
  const ROW rows[] = {
      {0, 0, -1, 0},  // never fought
      {0, 3, 0, 5},   // never won
      {4, 0, 2, 3},   // never lost
      {3, 2, 0, 4},   // lost the last
      {7, 6, 2, 2},   // 13 battles
      {6, 6, 2, 6},   // 12 battles
      {3, 2, 2, 6},   // 5 battles
      {2, 2, 2, 1},   // 4 battles
      {1, 1, 2, 1},
  };
  FACTION faction(0);
  faction.battle_records.resize(3);
  for (const ROW& row : rows) {
    faction.battle_records[2] = {row.wins, row.losses, row.last_result};
    EXPECT_EQ(faction.battle_record_code(2), row.code) << row.wins << "/" << row.losses;
  }
  EXPECT_EQ(faction.battle_record_code(3), 0);  // no record for that index
  EXPECT_EQ(faction.battle_record_code(-1), 0);
}

TEST(Faction, ListenersOfTheTenthListAreToldAndMayDetachDuringTheWalk) {
  FACTION faction(0);
  LISTENER first, second, third, elsewhere;
  FACTION_LISTENER_LIST& tenth = faction.listeners[FACTION_LISTENER_LISTS - 1];
  tenth.attach(&first);
  tenth.attach(&second);
  tenth.attach(&third);
  faction.listeners[0].attach(&elsewhere);
  first.detach_from = &tenth;  // the first takes the second out while told
  first.detach_target = &second;
  int argument = 0;
  faction.notify_listeners(&argument);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_TRUE(second.calls.empty());
  EXPECT_EQ(third.calls.size(), 1u);
  EXPECT_TRUE(elsewhere.calls.empty());
  first.detach_target = &first;  // then itself
  faction.notify_listeners(&argument);
  faction.notify_listeners(&argument);
  EXPECT_EQ(first.calls.size(), 2u);
  EXPECT_EQ(third.calls.size(), 3u);
}

TEST_F(FACTIONS, PlayerControlSwapsTheControllerAndHandsTheAssistantItsSettings) {
  blue->set_player_control(1);  // no controller: the flag only
  EXPECT_EQ(blue->controlled_by_player, 1);
  EXPECT_EQ(blue->controller, nullptr);

  red->controller = HF_NEW(AI_FACTION, red, AI_FACTION_COMPUTER);
  red->economic_ai = 2;
  red->military_ai = 5;
  red->assistant_switch_c = 1;
  red->assistant_level = 0.5f;
  world->current_faction = red;
  const uint32_t scans = red->neighbour_updates;
  red->set_player_control(1);
  ASSERT_NE(red->controller, nullptr);
  EXPECT_EQ(red->controller->kind, AI_FACTION_ASSISTANT);
  EXPECT_EQ(red->controller->starts, 1u);
  EXPECT_EQ(red->controller->turn_starts, 1u);
  EXPECT_EQ(red->neighbour_updates, scans + 1);
  EXPECT_EQ(red->controller->economic_ai, 2);
  EXPECT_EQ(red->controller->military_ai, 5);
  EXPECT_EQ(red->controller->planner.switch_a, 1);
  EXPECT_EQ(red->controller->planner.switch_b, 1);
  EXPECT_EQ(red->controller->planner.switch_c, 1);
  EXPECT_EQ(red->controller->planner.level, 2);

  const AI_FACTION* assistant = red->controller;
  red->set_player_control(1);  // already the assistant: kept
  EXPECT_EQ(red->controller, assistant);

  world->current_faction = blue;
  red->set_player_control(0);
  ASSERT_NE(red->controller, nullptr);
  EXPECT_EQ(red->controller->kind, AI_FACTION_COMPUTER);
  EXPECT_EQ(red->controller->starts, 1u);
  EXPECT_EQ(red->controller->turn_starts, 0u);  // not the current faction
  EXPECT_EQ(red->controlled_by_player, 0);
}

TEST_F(FACTIONS, AssistantLevelSteps) {
  struct ROW {
    float level;
    int32_t step;
  };
  const ROW rows[] = {{0.0f, 4},  {0.19f, 4}, {0.2f, 3},  {0.39f, 3}, {0.4f, 2},
                      {0.59f, 2}, {0.6f, 1},  {0.79f, 1}, {0.8f, 0},  {1.0f, 0}};
  red->controller = HF_NEW(AI_FACTION, red, AI_FACTION_ASSISTANT);
  for (const ROW& row : rows) {
    red->set_assistant_level(row.level);
    EXPECT_EQ(red->assistant_level, row.level);
    EXPECT_EQ(red->controller->planner.level, row.step) << row.level;
  }
}

TEST_F(FACTIONS, WatchedCharactersAreEnemiesOnceAndTurnNullWhenTheyDie) {
  CHARACTER* own = add_character(*red, general_entry);
  CHARACTER* enemy = add_character(*blue, general_entry);
  EXPECT_EQ(red->watch_character(own), 0);
  EXPECT_TRUE(red->watched_characters.empty());
  EXPECT_EQ(red->watch_character(enemy), 1);
  EXPECT_EQ(red->watch_character(enemy), 0);
  ASSERT_EQ(red->watched_characters.size(), 1u);
  EXPECT_TRUE(red->is_watching(enemy));

  blue->remove_character_from_list(enemy);
  HF_DELETE(enemy);
  ASSERT_EQ(red->watched_characters.size(), 1u);
  EXPECT_EQ(red->watched_characters[0]->get(), nullptr);

  CHARACTER* other = add_character(*blue, general_entry);
  red->watch_character(other);
  red->stop_watching(other);
  EXPECT_FALSE(red->is_watching(other));
}

TEST_F(FACTIONS, DestroyingAGroupMemberClearsTheSharedFogTableOfTheOthers) {
  red->subfactions = 1u << 1;
  blue->superfaction = 0;
  red->create_fog_of_war();
  blue->create_fog_of_war();
  ASSERT_NE(red->fog_of_war, nullptr);
  ASSERT_EQ(blue->fog_of_war, red->fog_of_war);
  rebels->create_fog_of_war();
  const std::shared_ptr<FOG_OF_WAR_TABLE> own = rebels->fog_of_war;
  ASSERT_NE(own, red->fog_of_war);

  const std::weak_ptr<FOG_OF_WAR_TABLE> shared = red->fog_of_war;
  blue->release_fog_of_war();
  EXPECT_EQ(red->fog_of_war, nullptr);
  EXPECT_TRUE(shared.expired());  // the table is gone, and nobody points at it
  EXPECT_EQ(rebels->fog_of_war, own);
}

TEST_F(FACTIONS, AnArmyWithEveryUnitBarredIsDisbandedAndItsCharactersGoOver) {
  CHARACTER* general = add_character(*red, general_entry);
  CHARACTER* spy = add_character(*red, diplomat_entry);
  ARMY* army = red->create_army(general);
  army->add_unit(HF_NEW(UNIT), 0);
  army->add_unit(HF_NEW(UNIT), 1);
  army->add_character(spy);
  const size_t red_records = red->character_records.size();

  red->transfer_army(army, blue);
  EXPECT_TRUE(red->armies.empty());
  EXPECT_TRUE(blue->armies.empty());
  EXPECT_EQ(general->get_army(), nullptr);
  EXPECT_TRUE(red->characters.empty());
  ASSERT_EQ(blue->characters.size(), 2u);
  EXPECT_EQ(general->get_faction(), 1);
  EXPECT_EQ(spy->get_faction(), 1);
  EXPECT_EQ(red->character_records.size(), red_records - 2);
  EXPECT_EQ(blue->character_records.size(), 2u);
}

TEST_F(FACTIONS, AnArmyWithAGeneralsUnitGoesOverWholeAndADeadCharacterDies) {
  CHARACTER* general = add_character(*red, general_entry);
  ARMY* army = red->create_army(general);
  UNIT* own = HF_NEW(UNIT);  // the general's own unit is never barred
  army->add_unit(own, 0);
  general->set_unit(own);
  army->add_unit(HF_NEW(UNIT), 1);
  CHARACTER* dead = add_character(*red, diplomat_entry);
  dead->record->set_flag(CHARACTER_RECORD_ALIVE, false);
  army->add_character(dead);

  red->transfer_army(army, blue);
  ASSERT_EQ(blue->armies.size(), 1u);
  EXPECT_EQ(blue->armies[0], army);
  EXPECT_EQ(army->get_faction(), blue);
  EXPECT_EQ(army->unit_count, 1u);
  EXPECT_EQ(general->get_faction(), 1);
  EXPECT_EQ(dead->killed, 1);
  EXPECT_EQ(dead->get_faction(), 0);
}

TEST_F(FACTIONS, ATransferredArmysUpkeepLeavesTheOldOwnersProjectionForTheNewOnes) {
  costly_type.costs[2] = 150;  // upkeep
  costly_type.ownership.add(1);
  red->economics.attach(red);
  blue->economics.attach(blue);
  red->economics.add_projected(1000);
  blue->economics.add_projected(1000);
  CHARACTER* general = add_character(*red, general_entry);
  ARMY* army = red->create_army(general);
  for (int32_t i = 0; i < 2; ++i) {
    UNIT* unit = HF_NEW(UNIT);
    unit->type = &costly_type;
    army->add_unit(unit, 0);
  }
  red->economics.refresh_army_costs();
  ASSERT_EQ(red->economics.current().expense(ECONOMICS_EXPENSE_ARMY_UPKEEP), 300);
  ASSERT_EQ(red->economics.projected_income, 700);

  red->transfer_army(army, blue);
  ASSERT_EQ(blue->armies.size(), 1u);
  EXPECT_EQ(red->economics.current().expense(ECONOMICS_EXPENSE_ARMY_UPKEEP), 0);
  EXPECT_EQ(red->economics.projected_income, 1000);
  EXPECT_EQ(blue->economics.current().expense(ECONOMICS_EXPENSE_ARMY_UPKEEP), 300);
  EXPECT_EQ(blue->economics.projected_income, 700);
}

TEST_F(FACTIONS, StancesAndPassage) {
  world->diplomacy.set_stance(0, 1, 100);
  world->diplomacy.set_stance(1, 0, 600);
  world->diplomacy.set_treaty_flags(0, 2, 1u << 1);
  struct ROW {
    const FACTION* from;
    const FACTION* to;
    int32_t stance;
    bool allied, at_war, passage;
  };
  const ROW rows[] = {
      {red, nullptr, 200, false, false, true},  // no faction
      {red, red, 200, false, false, true},      // itself
      {red, blue, 100, true, false, false},     // 100 counts as allied
      {blue, red, 600, false, true, false},    {red, rebels, 200, false, false, true},  // passage bit only
      {rebels, red, 200, false, false, false},                                          // one-sided
  };
  for (const ROW& row : rows) {
    EXPECT_EQ(row.from->stance_towards(row.to), row.stance);
    EXPECT_EQ(row.from->is_allied_with(row.to), row.allied);
    EXPECT_EQ(row.from->is_at_war_with(row.to), row.at_war);
    EXPECT_EQ(row.from->has_passage_right(row.to), row.passage);
  }
  world->diplomacy.set_stance(0, 1, 0);
  EXPECT_TRUE(red->is_allied_with(blue));
  EXPECT_EQ(red->stance_towards_index(1), 0);
}

TEST_F(FACTIONS, OnlyAnArmyOfAnotherFactionLedByANonDiplomatTrespasses) {
  CHARACTER* general = add_character(*blue, general_entry);
  CHARACTER* lone = add_character(*blue, general_entry);
  CHARACTER* diplomat = add_character(*blue, diplomat_entry);
  CHARACTER* own = add_character(*red, general_entry);
  blue->create_army(general);
  blue->create_army(diplomat);
  red->create_army(own);
  for (const CHARACTER* character : {lone, diplomat, own}) red->note_trespass(character);
  EXPECT_TRUE(world->diplomacy.hostile_acts.empty());
  red->note_trespass(general);
  ASSERT_EQ(world->diplomacy.hostile_acts.size(), 1u);
  EXPECT_EQ(world->diplomacy.hostile_acts[0].from, 0);
  EXPECT_EQ(world->diplomacy.hostile_acts[0].to, 1);
  EXPECT_EQ(world->diplomacy.hostile_acts[0].severity, 20);
}

TEST_F(FACTIONS, RegionsWithBoundFactions) {
  red->regions = {3, 4};
  blue->regions = {5, 6, 7};
  rebels->regions = {8};
  EXPECT_EQ(red->count_regions_with_bound_factions(), 2);
  world->diplomacy.set_proposal_flags(1, 0, 1u << 3);  // blue bound to red
  world->diplomacy.set_proposal_flags(0, 2, 1u << 3);  // red bound to the rebels: not counted for red
  EXPECT_EQ(red->count_regions_with_bound_factions(), 5);
  red->state = 1;
  EXPECT_EQ(red->count_regions_with_bound_factions(), 2);
}

TEST_F(FACTIONS, ListUpkeepAndTheCapital) {
  SETTLEMENT town, city, village;
  town.settlement_value = 10;
  city.settlement_value = 30;
  city.population = 900;
  town.population = 400;
  red->add_settlement(&town);
  red->add_settlement(&city);
  red->add_settlement(nullptr);
  EXPECT_EQ(red->region_value_total, 40);
  red->remove_settlement(&village);  // not in the list: nothing changes
  EXPECT_EQ(red->settlements.size(), 2u);
  EXPECT_EQ(red->region_value_total, 40);

  red->choose_capital();
  EXPECT_EQ(red->capital, &city);
  EXPECT_EQ(city.is_capital, 1);
  EXPECT_EQ(town.statistics_recomputes, 1);
  EXPECT_FALSE(red->set_capital(nullptr));
  EXPECT_EQ(city.is_capital, 0);
  EXPECT_EQ(red->capital, nullptr);

  red->remove_settlement(&town);
  EXPECT_EQ(red->settlements.size(), 1u);
  EXPECT_EQ(red->region_value_total, 30);
}
