// The faction's update on the sample campaign: a scripted engagement
// between Cedric's army of red_house (0) and Edmund's army of blue_house
// (1), settled by the factions' updates from fighting to done; statistics,
// captures, withdrawals, readiness, voices, post-battle events and the man
// of the hour; dying characters; and the world ending the turn only when
// every faction's update answers true.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/faction_family.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t LOST = 0, DRAWN = 1, WON = 2;

class FACTION_AFTERMATH_TEST : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_TEST::SetUp();
    ASSERT_TRUE(build_sample_campaign(3)) << data_error_text();
    world = get_world();
    map = get_strategy_map();
    red = world->faction_at(RED);
    blue = world->faction_at(BLUE);
    ASSERT_TRUE(map && red && blue);
    for (int32_t i = 0; i < world->faction_count; ++i) {
      FACTION* faction = world->turn_order[i];
      if (faction->battle_records.empty()) faction->append_battle_records(WORLD_FACTION_SLOTS);
    }
    cedric = red->find_character_by_name("Cedric");
    edmund = blue->find_character_by_name("Edmund");
    ASSERT_TRUE(cedric && edmund && cedric->get_army() && edmund->get_army());
    ours = cedric->get_army();
    theirs = edmund->get_army();
    blue_vale = blue->settlements.at(0);
    set_battle(&battle);
    clear_notes();
  }
  void TearDown() override {
    set_battle(nullptr);
    set_aerial_map(nullptr);
    clear_notes();
    SAMPLE_CAMPAIGN_TEST::TearDown();
  }
  static void clear_notes() {
    raised_events().clear();
    raised_event_messages().clear();
    played_voice_events().clear();
    captures_after_battle().clear();
  }

  // A fresh engagement of the two armies on Edmund's tile: both joined,
  // each the other's opponent, with their results; decisive on both sides.
  void script(int32_t kind, int32_t our_result, int32_t their_result) {
    for (ARMY* army : {ours, theirs}) {
      army->in_engagement = 1;
      army->engagement_step = 1;
      army->withdrawing = 0;
      army->readiness = 100;
      army->marked_for_removal = 0;
    }
    ours->opponent.set(theirs);
    theirs->opponent.set(ours);
    ours->result_code = our_result;
    theirs->result_code = their_result;
    battle.engagement_type = kind;
    battle.sides[0] = BATTLE::CAMPAIGN_SIDE();
    battle.sides[1] = BATTLE::CAMPAIGN_SIDE();
    battle.sides[0].armies.emplace_back(ours);
    battle.sides[1].armies.emplace_back(theirs);
    battle.sides[0].commanding_faction = RED;
    battle.sides[1].commanding_faction = BLUE;
    battle.sides[0].result_record = 3;
    battle.sides[1].result_record = 3;
    map->engagement_state = 1;
    map->pending_engagement = 1;
    map->battle_x = edmund->tile_x;
    map->battle_y = edmund->tile_y;
  }
  // Both factions' updates, red first, until both answer true; the rounds
  // it took (0 when it never settled within 8).
  int32_t settle() {
    for (int32_t round = 1; round <= 8; ++round) {
      const bool red_done = red->update();
      const bool blue_done = blue->update();
      if (red_done && blue_done) return round;
    }
    return 0;
  }
  int32_t count_events(const char* name) const {
    return static_cast<int32_t>(
        std::count_if(raised_events().begin(), raised_events().end(),
                      [name](const TRIGGER_EVENT& e) { return std::strcmp(e.name, name) == 0; }));
  }

  BATTLE battle;
  WORLD* world = nullptr;
  STRATEGY_MAP* map = nullptr;
  FACTION* red = nullptr;
  FACTION* blue = nullptr;
  CHARACTER* cedric = nullptr;
  CHARACTER* edmund = nullptr;
  ARMY* ours = nullptr;
  ARMY* theirs = nullptr;
  SETTLEMENT* blue_vale = nullptr;
};

// Won, lost and drawn: the counters of both factions, their records against
// each other, last opponents, the diplomacy table's count of battles won,
// readiness moved by a fifth (a draw by nothing), and the engagement done.
TEST_F(FACTION_AFTERMATH_TEST, ResultsRecordStatisticsOnBothSides) {
  struct CASE {
    int32_t ours, theirs;
    int32_t red_won, red_lost, blue_won, blue_lost;
    int32_t our_readiness, their_readiness;
  };
  const CASE cases[] = {
      {WON, LOST, 1, 0, 0, 1, 120, 80},
      {LOST, WON, 0, 1, 1, 0, 80, 120},
      {DRAWN, DRAWN, 0, 0, 0, 0, 100, 100},
  };
  for (const CASE& c : cases) {
    for (FACTION* faction : {red, blue}) {
      faction->battles_won = faction->battles_lost = 0;
      faction->last_battle_opponent = 21;
      for (FACTION_BATTLE_RECORD& record : faction->battle_records) record = FACTION_BATTLE_RECORD();
    }
    world->diplomacy.entries[RED][BLUE][DIPLOMACY_BATTLES_WON_WORD] = 0;
    world->diplomacy.entries[BLUE][RED][DIPLOMACY_BATTLES_WON_WORD] = 0;
    map->place_object(cedric, 3, 11);
    script(1, c.ours, c.theirs);
    clear_notes();

    EXPECT_GT(settle(), 1) << c.ours;
    const bool fought = c.ours != DRAWN;
    EXPECT_EQ(red->battles_won, c.red_won) << c.ours;
    EXPECT_EQ(red->battles_lost, c.red_lost) << c.ours;
    EXPECT_EQ(blue->battles_won, c.blue_won) << c.ours;
    EXPECT_EQ(blue->battles_lost, c.blue_lost) << c.ours;
    EXPECT_EQ(red->battle_records[BLUE].wins, c.red_won);
    EXPECT_EQ(red->battle_records[BLUE].losses, c.red_lost);
    EXPECT_EQ(blue->battle_records[RED].wins, c.blue_won);
    EXPECT_EQ(blue->battle_records[RED].losses, c.blue_lost);
    EXPECT_EQ(red->battle_records[BLUE].last_result, fought ? (c.red_won ? 2 : 0) : -1);
    EXPECT_EQ(blue->battle_records[RED].last_result, fought ? (c.blue_won ? 2 : 0) : -1);
    EXPECT_EQ(red->last_battle_opponent, fought ? BLUE : 21);
    EXPECT_EQ(blue->last_battle_opponent, fought ? RED : 21);
    EXPECT_EQ(world->diplomacy.battles_won(RED, BLUE), c.red_won);
    EXPECT_EQ(world->diplomacy.battles_won(BLUE, RED), c.blue_won);
    EXPECT_EQ(ours->readiness, c.our_readiness);
    EXPECT_EQ(theirs->readiness, c.their_readiness);

    EXPECT_EQ(map->engagement_state, 4);
    EXPECT_EQ(map->pending_engagement, 0);
    EXPECT_EQ(ours->in_engagement, 0);
    EXPECT_EQ(theirs->in_engagement, 0);
    EXPECT_EQ(ours->opponent.get(), nullptr);
    ASSERT_FALSE(ours->info_levels.empty());
    EXPECT_EQ(ours->info_levels.back().faction, BLUE);
    EXPECT_EQ(ours->info_levels.back().level, 3);
    EXPECT_EQ(theirs->info_levels.back().faction, RED);
    EXPECT_EQ(count_events("PostBattle"), 2);
  }
}

// The winner advances onto the battle tile, or, when it neither captures
// nor moves, its animation restarts with voice 4; a beaten army that cannot
// withdraw gives voice 3 and its general falls back beside the winner's.
TEST_F(FACTION_AFTERMATH_TEST, AdvanceWithdrawalAndVoices) {
  struct CASE {
    bool winner_on_battle_tile;
    int32_t withdraw_answer;
    std::vector<int32_t> voices;
    bool loser_marked;
  };
  const CASE cases[] = {
      {false, 0, {3}, false},  // cannot withdraw; the winner moves
      {true, 1, {4}, true},    // withdraws; the winner stays where he is
  };
  for (const CASE& c : cases) {
    script(1, WON, LOST);
    if (c.winner_on_battle_tile) {
      map->place_object(cedric, map->battle_x, map->battle_y);
    } else {
      map->place_object(cedric, 3, 11);
    }
    theirs->withdraw_answer = c.withdraw_answer;
    edmund->sent_to = nullptr;
    const uint32_t restarts = cedric->animation_restarts;
    clear_notes();

    EXPECT_GT(settle(), 0);
    std::vector<int32_t> voices;
    for (const VOICE_EVENT_NOTE& note : played_voice_events()) voices.push_back(note.event);
    EXPECT_EQ(voices, c.voices);
    EXPECT_EQ(played_voice_events()[0].character, c.withdraw_answer == 0 ? edmund : cedric);
    EXPECT_EQ(cedric->tile_x, map->battle_x);
    EXPECT_EQ(cedric->tile_y, map->battle_y);
    EXPECT_EQ(cedric->animation_restarts, restarts + (c.winner_on_battle_tile ? 1u : 0u));
    EXPECT_EQ(edmund->sent_to, c.withdraw_answer == 0 ? cedric : nullptr);
    EXPECT_EQ(theirs->marked_for_removal, c.loser_marked ? 1 : 0);
    EXPECT_EQ(theirs->withdrawals, c.withdraw_answer == 0 ? 1u : 2u);
  }
}

// Captures after a battle: the winner takes another faction's place on the
// battle tile (reason 4 in an assault on a residence, 8 for a place on the
// tile); a beaten general's residence or the place he stands on goes to
// the other side's commanding faction. The place is no longer under attack.
TEST_F(FACTION_AFTERMATH_TEST, CapturesAfterTheBattle) {
  struct CASE {
    const char* what;
    int32_t kind;
    bool settle_winner;  // else the loser's step runs
    bool loser_in_residence;
    int32_t reason;
  };
  const CASE cases[] = {
      {"winner, place on the tile", 4, true, false, 8},
      {"winner, assault", 3, true, false, 4},
      {"loser's residence, assault", 3, false, true, 4},
      {"loser standing on a place", 4, false, false, 8},
  };
  for (const CASE& c : cases) {
    blue_vale->set_owner(false, BLUE, 0);
    blue_vale->owner_reasons.clear();
    blue_vale->under_attack = 1;
    script(c.kind, WON, LOST);
    map->battle_x = blue_vale->tile_x;
    map->battle_y = blue_vale->tile_y;
    map->place_object(edmund, blue_vale->tile_x, blue_vale->tile_y);
    edmund->set_residence(c.loser_in_residence ? blue_vale : nullptr);
    if (c.settle_winner) {
      theirs->engagement_step = 3;
      red->update();
    } else {
      blue->update();
    }
    EXPECT_EQ(blue_vale->get_owner(), RED) << c.what;
    EXPECT_EQ(blue_vale->owner_reasons, std::vector<int32_t>{c.reason}) << c.what;
    EXPECT_EQ(blue_vale->under_attack, 0) << c.what;
    EXPECT_NE(std::find(red->settlements.begin(), red->settlements.end(), blue_vale), red->settlements.end());
    EXPECT_EQ(std::find(blue->settlements.begin(), blue->settlements.end(), blue_vale),
              blue->settlements.end());
    edmund->set_residence(nullptr);
  }
}

// When the results are recorded, the characters of both sides inside a
// place settle: after an assault on a residence each lets go of his army, a
// general leaves as a lesser character and a named character handles his
// arrival again; a fight for a place on the tile notes the attack on the
// armies' settlements.
TEST_F(FACTION_AFTERMATH_TEST, CharactersInPlacesSettleWithTheResults) {
  SETTLEMENT* red_hills = red->settlements.at(0);
  script(3, WON, LOST);
  ours->engagement_step = theirs->engagement_step = 3;
  map->engagement_state = 3;
  cedric->set_residence(red_hills);
  edmund->set_residence(blue_vale);
  cedric->movement_state = 2;  // not yet taken out of the faction by the same update
  const int32_t arrivals = edmund->arrivals;
  EXPECT_FALSE(red->update());
  EXPECT_EQ(map->engagement_state, 4);
  EXPECT_EQ(cedric->killed, 1);
  EXPECT_EQ(cedric->record->death_type, 9);
  EXPECT_EQ(ours->general, nullptr);
  EXPECT_EQ(theirs->general, nullptr);
  EXPECT_EQ(edmund->get_army(), nullptr);
  EXPECT_EQ(edmund->killed, 0);
  EXPECT_EQ(edmund->arrivals, arrivals + 1);
  edmund->set_residence(nullptr);

  SETTLEMENT* const garrisoned = theirs->settlement;
  theirs->set_location_info(blue_vale, theirs->region_index);
  const uint32_t attacks = blue_vale->attacks_noted;
  script(4, WON, LOST);
  ours->engagement_step = theirs->engagement_step = 3;
  map->engagement_state = 3;
  red->update();
  EXPECT_EQ(blue_vale->attacks_noted, attacks + 1);
  theirs->set_location_info(garrisoned, theirs->region_index);
}

// Withdrawals are settled while the strategy map is at state 2: the army
// recovers, goes to be disbanded by its aftermath kind (the opponent hears
// of the lost battle for kind 2), its general stops.
TEST_F(FACTION_AFTERMATH_TEST, WithdrawalsSettledByAftermathKind) {
  CHARACTER* dunstan = blue->find_character_by_name("Dunstan");
  ASSERT_TRUE(dunstan && dunstan->get_army());
  ARMY* first = dunstan->get_army();
  struct CASE {
    int32_t kind;
    bool disbanded;
    uint32_t notices;
  };
  const CASE cases[] = {{0, false, 0}, {2, true, 1}, {3, true, 0}};
  for (const CASE& c : cases) {
    script(1, WON, LOST);
    // blue_house's side: Dunstan's army settled first, Edmund's withdrawing.
    battle.sides[1].armies.clear();
    battle.sides[1].armies.emplace_back(first);
    battle.sides[1].armies.emplace_back(theirs);
    first->in_engagement = 1;
    first->engagement_step = 3;
    first->result_code = LOST;
    theirs->withdrawing = 1;
    theirs->engagement_step = 2;
    theirs->aftermath_code = c.kind;
    theirs->disbanded = 0;
    ours->lost_battle_notices = 0;
    map->engagement_state = 2;
    map->queue_moving_character(edmund);
    const uint32_t recoveries = theirs->recoveries;

    EXPECT_FALSE(blue->update());
    EXPECT_EQ(theirs->recoveries, recoveries + 1) << c.kind;
    EXPECT_EQ(theirs->engagement_step, 3);
    EXPECT_EQ(theirs->disbanded, c.disbanded ? 1 : 0) << c.kind;
    EXPECT_EQ(ours->lost_battle_notices, c.notices) << c.kind;
    EXPECT_EQ(std::count(map->moving_queue.begin(), map->moving_queue.end(), edmund), 0);
    EXPECT_EQ(map->engagement_state, 2);
    if (c.disbanded) break;  // an empty army leaves at the next update
  }
  // Every army after the first of each side settled: the results follow.
  EXPECT_FALSE(blue->update());
  EXPECT_EQ(map->engagement_state, 4);
}

// The man of the hour: a victorious general of a player's faction outside
// the family, with an older family man to adopt him, is offered (a copy of
// his record, "LesserGeneralOfferedForAdoption", message 83); not for a
// computer's faction nor in an engagement of kind 6, which raises no
// "PostBattle" either.
TEST_F(FACTION_AFTERMATH_TEST, ManOfTheHourOffered) {
  CHARACTER* bertram = red->find_character_by_name("Bertram");
  CHARACTER_RECORD* aldric = red->find_character_by_name("Aldric")->record;
  bertram->record->set_flag(CHARACTER_RECORD_FAMILY_TREE, false);  // the family ratio falls below 0.8
  struct CASE {
    int32_t kind;
    int32_t player;
    bool offered;
    int32_t post_battle;
  };
  const CASE cases[] = {{1, 1, true, 2}, {1, 0, false, 2}, {6, 1, false, 0}};
  for (const CASE& c : cases) {
    red->controlled_by_player = c.player;
    script(c.kind, WON, LOST);
    const size_t records = red->character_records.size();
    clear_notes();
    EXPECT_GT(settle(), 0);
    EXPECT_EQ(count_events("PostBattle"), c.post_battle) << c.kind << c.player;
    ADOPTION_OFFER* offer = red->family.adoption_offer;
    ASSERT_EQ(offer != nullptr, c.offered) << c.kind << c.player;
    if (!c.offered) continue;
    EXPECT_EQ(red->character_records.size(), records + 1);
    CHARACTER_RECORD* copy = red->character_records.back().get();
    EXPECT_EQ(offer->candidate, copy);
    EXPECT_EQ(offer->adopter, aldric);
    EXPECT_EQ(offer->character, cedric);
    EXPECT_EQ(copy->character, nullptr);
    EXPECT_EQ(copy->full_name(), cedric->record->full_name());
    EXPECT_EQ(count_events("LesserGeneralOfferedForAdoption"), 1);
    ASSERT_EQ(raised_event_messages().size(), 1u);
    EXPECT_EQ(raised_event_messages()[0].kind, 83);
    EXPECT_EQ(raised_event_messages()[0].faction, RED);
    offer->decline();
  }
}

// A dying general of a fought army is removed in the aftermath: a beaten
// army that does not survive is kept for removal (marked), a surviving one
// goes on without him; an army in a residence is kept by the removal and,
// left without a general there, marked by the beaten army's step.
TEST_F(FACTION_AFTERMATH_TEST, DyingGeneralRemovedInTheAftermath) {
  struct CASE {
    const char* name;
    uint8_t survives;
    bool residence;
    uint8_t marked;
  };
  const CASE cases[] = {
      {"Cedric", 0, false, 1},
      {"Bertram", 1, false, 0},
      {"Aldric", 0, true, 1},
  };
  for (const CASE& c : cases) {
    CHARACTER* general = red->find_character_by_name(c.name);
    ARMY* army = general->get_army();
    ASSERT_NE(army, nullptr) << c.name;
    script(1, LOST, WON);
    battle.sides[0].armies.clear();
    battle.sides[0].armies.emplace_back(army);
    army->in_engagement = 1;
    army->result_code = LOST;
    army->survives = c.survives;
    army->marked_for_removal = 0;
    SETTLEMENT* const residence = army->settlement;
    army->set_location_info(c.residence ? red->settlements[0] : nullptr, army->region_index);
    general->kill();
    red->update();
    EXPECT_EQ(std::find(red->characters.begin(), red->characters.end(), general), red->characters.end())
        << c.name;
    EXPECT_NE(army->general, general);
    EXPECT_EQ(army->marked_for_removal, c.marked) << c.name;
    army->in_engagement = 0;
    army->set_location_info(residence, army->region_index);
  }
}

// The per-update steps: dead characters leave, the others and the places
// run their steps, the capital goes with the last settlement; in battle
// mode only the characters' steps run and the engagement waits.
TEST_F(FACTION_AFTERMATH_TEST, UpdateStepsCapitalAndBattleMode) {
  CHARACTER* bertram = red->find_character_by_name("Bertram");
  const uint32_t steps = cedric->update_steps;
  const uint32_t town_steps = red->settlements[0]->update_steps;
  bertram->kill();
  EXPECT_TRUE(red->update());
  EXPECT_EQ(red->find_character_by_name("Bertram"), nullptr);
  EXPECT_EQ(cedric->update_steps, steps + 1);
  EXPECT_EQ(red->settlements[0]->update_steps, town_steps + 1);

  // Battle mode: the engagement is not settled, only the characters step.
  script(1, WON, LOST);
  battle.campaign_battle_mode = 1;
  EXPECT_TRUE(red->update());
  EXPECT_EQ(cedric->update_steps, steps + 2);
  EXPECT_EQ(ours->engagement_step, 1);
  battle.campaign_battle_mode = 0;
  ours->in_engagement = theirs->in_engagement = 0;

  // Without settlements the capital goes at the next update.
  SETTLEMENT* capital = red->capital;
  ASSERT_NE(capital, nullptr);
  const std::vector<SETTLEMENT*> held = red->settlements;
  for (SETTLEMENT* settlement : held) red->remove_settlement(settlement);
  red->update();
  EXPECT_EQ(red->capital, nullptr);
  EXPECT_EQ(capital->is_capital, 0);
}

// The world ends the turn only when every faction's update answers true: a
// dying spy whose tile is on screen keeps his faction's removal waiting,
// and the turn with it.
TEST_F(FACTION_AFTERMATH_TEST, WorldEndsTheTurnOnlyWhenEveryUpdateIsDone) {
  world->update();  // the campaign's start
  FACTION* current = world->current_faction;
  ASSERT_NE(current, nullptr);
  FACTION* green = world->faction_at(2);
  CHARACTER* spy = green->find_character_by_name("Hakon");
  ASSERT_NE(spy, nullptr);
  AERIAL_MAP screen;
  set_aerial_map(&screen);
  const int32_t x = spy->tile_x, y = spy->tile_y;
  screen.shown_tiles.push_back({x, y});
  spy->kill();
  spy->tile_x = x;  // still shown where he fell
  spy->tile_y = y;
  world->end_turn_requested = 1;

  world->update();
  world->update();
  EXPECT_EQ(world->current_faction, current);
  EXPECT_NE(std::find(green->characters.begin(), green->characters.end(), spy), green->characters.end());

  set_aerial_map(nullptr);
  world->update();
  EXPECT_EQ(std::find(green->characters.begin(), green->characters.end(), spy), green->characters.end());
  EXPECT_NE(world->current_faction, current);
}

}  // namespace
