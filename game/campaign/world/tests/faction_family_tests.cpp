// The faction's family on the sample campaign, built headless: heir choice
// by rating, the family ratio and the periodic offers' odds, the answers to
// the offers, and succession when the leader dies and is removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/faction_family.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/display/campaign_map/campaign_map_display_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"

namespace {

constexpr int32_t RED = 0;

struct TITLE_EVENT {
  const char* name;
  const CHARACTER_RECORD* record;
};

// red_house of the sample: Aldric (48) leads, his son Bertram (24) is heir,
// Aelis (44) is Aldric's wife, Cedric of the Red Hills is a general outside
// the family; Kesh (capital) and Ashby.
class FACTION_FAMILY_TEST : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_TEST::SetUp();
    ASSERT_TRUE(build_sample_campaign(7)) << data_error_text();
    red = get_world()->faction_at(RED);
    ASSERT_NE(red, nullptr);
    aldric = red->find_character_by_name("Aldric");
    bertram = red->find_character_by_name("Bertram");
    ASSERT_NE(aldric, nullptr);
    ASSERT_NE(bertram, nullptr);
    ASSERT_EQ(red->leader, aldric->record);
    ASSERT_EQ(red->heir, bertram->record);
    raised_events().clear();
    posted_family_messages().clear();
  }
  void TearDown() override {
    set_aerial_map(nullptr);
    posted_family_messages().clear();
    SAMPLE_CAMPAIGN_TEST::TearDown();
  }

  // A family record of red_house: alive, in the family tree.
  CHARACTER_RECORD* add_record(int32_t age, bool male) {
    CHARACTER_RECORD* record = create_character_record(*red, -1, -1, age, male, true, false);
    record->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
    return record;
  }
  // A named family man on the map at Kesh, last in the character list.
  CHARACTER* add_family_man(int32_t age, int32_t rating) {
    CHARACTER_RECORD* record = add_record(age, true);
    record->rating = rating;
    CHARACTER* character = create_named_character_for_record(record);
    red->add_character(character);
    character->tile_x = 4;
    character->tile_y = 9;
    return character;
  }
  std::vector<TITLE_EVENT> title_events() const {
    std::vector<TITLE_EVENT> events;
    for (const TRIGGER_EVENT& event : raised_events()) {
      if (std::strstr(event.name, "Faction") != nullptr) events.push_back({event.name, event.record});
    }
    return events;
  }
  static void expect_events(const std::vector<TITLE_EVENT>& got, const std::vector<TITLE_EVENT>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_STREQ(got[i].name, want[i].name) << i;
      EXPECT_EQ(got[i].record, want[i].record) << i;
    }
  }

  FACTION* red = nullptr;
  CHARACTER* aldric = nullptr;
  CHARACTER* bertram = nullptr;
};

TEST_F(FACTION_FAMILY_TEST, HeirChosenByClampedRatingInListOrder) {
  struct CASE {
    int32_t bertram, newcomer;  // ratings; the newcomer stands after Bertram
    bool newcomer_wins;
  };
  const CASE cases[] = {
      {7, 12, true},                                  // 12 counts as 10 and beats 7
      {12, 10, false},                                // both 10: the first wins
      {5, 5, false},                                  // equal positive ratings: the first
      {0, 0, true},                                   // ratings of 0: the last
      {0, 3, true},    {3, 0, false}, {-4, 0, true},  // -4 counts as 0
  };
  aldric->record->rating = 10;  // the leader never competes
  CHARACTER* newcomer = add_family_man(30, 0);
  for (const CASE& c : cases) {
    bertram->record->rating = c.bertram;
    newcomer->record->rating = c.newcomer;
    raised_events().clear();
    const CHARACTER_RECORD* before = red->heir;
    red->choose_heir(nullptr, true);
    const CHARACTER_RECORD* want = c.newcomer_wins ? newcomer->record : bertram->record;
    EXPECT_EQ(red->heir, want) << c.bertram << " " << c.newcomer;
    EXPECT_NE(want->flags & CHARACTER_RECORD_HEIR, 0u);
    expect_events(title_events(), {{"CeasedFactionHeir", before}, {"BecomesFactionHeir", want}});
    EXPECT_EQ(before == want || (before->flags & CHARACTER_RECORD_HEIR) == 0, true);
  }
  ASSERT_FALSE(posted_family_messages().empty());
  EXPECT_EQ(posted_family_messages().back().kind, FAMILY_MESSAGE_NEW_HEIR);

  // Titles only go to the family tree; a given record is taken as it is.
  raised_events().clear();
  red->set_heir(red->find_character_by_name("Cedric")->record);
  red->set_leader(red->find_character_by_name("Cedric")->record);
  EXPECT_TRUE(raised_events().empty());
  red->choose_heir(bertram->record, false);
  EXPECT_EQ(red->heir, bertram->record);
}

TEST_F(FACTION_FAMILY_TEST, FamilyRatioCountsEligibleMembers) {
  // Aldric and Bertram count (grown named men); Aelis is married.
  EXPECT_EQ(red->family.eligible_count(), 2);
  struct CASE {
    int32_t age;
    bool male;
    bool married, family, alive, on_map;
    int32_t counted;
  };
  const CASE cases[] = {
      {13, true, false, true, true, false, 0},    // a boy below 14
      {14, true, false, true, true, false, 1},    // a boy from 14
      {20, true, false, true, true, false, 0},    // a grown man not on the map
      {20, true, false, true, true, true, 1},     // a grown named man
      {11, false, false, true, true, false, 0},   // a girl below 12
      {12, false, false, true, true, false, 1},   // an unmarried woman from 12
      {30, false, true, true, true, false, 0},    // married
      {30, false, false, false, true, false, 0},  // outside the family tree
      {30, false, false, true, false, false, 0},  // dead
  };
  for (const CASE& c : cases) {
    CHARACTER_RECORD* record = nullptr;
    if (c.on_map) {
      record = add_family_man(c.age, 0)->record;
    } else {
      record = add_record(c.age, c.male);
    }
    if (c.married) record->marry(*add_record(40, true));
    record->set_flag(CHARACTER_RECORD_FAMILY_TREE, c.family);
    record->set_flag(CHARACTER_RECORD_ALIVE, c.alive);
    const int32_t before = red->family.eligible_count();
    EXPECT_EQ(before, 2 + c.counted) << c.age << (c.male ? " male" : " female");
    // Out of the count again for the next case.
    record->set_flag(CHARACTER_RECORD_ALIVE, false);
  }
  // Two settlements: 2 / (0.75 x 2 + 1).
  EXPECT_FLOAT_EQ(red->family.family_ratio(), 0.8f);
}

// The periodic offers: the marriage roll comes first; the adoption follows
// the family ratio, a percentage roll deciding only from 0.6 to below 0.8.
TEST_F(FACTION_FAMILY_TEST, AdoptionOfferOddsFollowTheFamilyRatio) {
  struct CASE {
    int32_t extra_settlements;  // copies of Kesh counted as settlements
    int32_t boys;               // family boys of 14 added
    float ratio;
    int32_t kind;  // 0 never, 1 on a roll below 20, 2 always
  };
  const CASE cases[] = {
      {0, 0, 0.8f, 0},   // 2 / 2.5
      {2, 1, 0.75f, 1},  // 4 settlements, 3 eligible
      {4, 0, 2.0f / 5.5f, 2},
      {0, 1, 1.2f, 0},
  };
  SETTLEMENT* kesh = red->capital;
  ASSERT_NE(kesh, nullptr);
  const std::vector<SETTLEMENT*> own = red->settlements;
  for (const CASE& c : cases) {
    red->settlements = own;
    for (int32_t i = 0; i < c.extra_settlements; ++i) red->settlements.push_back(kesh);
    std::vector<CHARACTER_RECORD*> boys;
    for (int32_t i = 0; i < c.boys; ++i) boys.push_back(add_record(14, true));
    EXPECT_FLOAT_EQ(red->family.family_ratio(), c.ratio);
    int32_t offers = 0;
    int32_t rolls_below = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
      get_campaign_random().seed(seed);
      RANDOM_GENERATOR expected = get_campaign_random();
      const int32_t marriage_roll = expected.next_up_to(3);
      (void)marriage_roll;  // no bride: Aelis is married
      bool wanted = c.kind == 2;
      if (c.kind == 1) {
        const int32_t percent = expected.next_percent();
        wanted = percent < 20;
        rolls_below += wanted ? 1 : 0;
      }
      red->family.consider_offers();
      ASSERT_EQ(red->family.marriage_offer, nullptr);
      ADOPTION_OFFER* offer = red->family.adoption_offer;
      ASSERT_EQ(offer != nullptr, wanted) << seed;
      if (offer == nullptr) {
        EXPECT_EQ(get_campaign_random().state, expected.state) << "draws of seed " << seed;
        continue;
      }
      ++offers;
      // The first named family man whose place qualifies adopts; the
      // candidate is a grown man of the family aged 20 to 30.
      EXPECT_EQ(offer->adopter, aldric->record);
      EXPECT_EQ(offer->character, nullptr);
      EXPECT_GE(offer->candidate->age, 20);
      EXPECT_LE(offer->candidate->age, 30);
      EXPECT_TRUE(offer->candidate->in_family_tree());
      offer->decline();
      EXPECT_EQ(red->family.adoption_offer, nullptr);
    }
    if (c.kind == 1) {
      EXPECT_EQ(offers, rolls_below);
      EXPECT_GT(offers, 0);
      EXPECT_LT(offers, 40);
    }
    for (CHARACTER_RECORD* boy : boys) red->remove_character_record(boy);
  }
  red->settlements = own;
}

TEST_F(FACTION_FAMILY_TEST, MarriageOfferAnswers) {
  CHARACTER_RECORD* daughter = add_record(18, false);
  const size_t records = red->character_records.size();
  // Seeds whose first roll of next_up_to(3) is 0.
  auto offer_made = [&] {
    for (uint32_t seed = 1; seed < 100; ++seed) {
      RANDOM_GENERATOR probe;
      probe.seed(seed);
      if (probe.next_up_to(3) != 0) continue;
      get_campaign_random().seed(seed);
      red->family.consider_offers();
      return red->family.marriage_offer;
    }
    return static_cast<MARRIAGE_OFFER*>(nullptr);
  };

  // Declined: the suitor record is gone.
  MARRIAGE_OFFER* offer = offer_made();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->daughter, daughter);
  const int32_t suitor_age = offer->suitor->age;
  EXPECT_GE(suitor_age, 16);
  EXPECT_LE(suitor_age, 48);  // 18 - 10 .. 18 + 30
  EXPECT_EQ(posted_family_messages().back().kind, FAMILY_MESSAGE_MARRIAGE_OFFER);
  offer->decline();
  EXPECT_EQ(red->family.marriage_offer, nullptr);
  EXPECT_EQ(daughter->spouse, nullptr);
  EXPECT_EQ(red->character_records.size(), records);
  EXPECT_EQ(red->family.adoption_offer, nullptr);  // a marriage was pending

  // Accepted while the suitor lives: a wedding.
  offer = offer_made();
  ASSERT_NE(offer, nullptr);
  CHARACTER_RECORD* suitor = offer->suitor;
  offer->accept();
  EXPECT_EQ(daughter->spouse, suitor);
  EXPECT_EQ(suitor->spouse, daughter);
  EXPECT_EQ(red->family.marriage_offer, nullptr);

  // Accepted after the suitor died: the lapsed-offer message, no wedding.
  CHARACTER_RECORD* sister = add_record(20, false);
  offer = offer_made();
  ASSERT_NE(offer, nullptr);
  ASSERT_EQ(offer->daughter, sister);
  offer->suitor->set_flag(CHARACTER_RECORD_ALIVE, false);
  posted_family_messages().clear();
  offer->accept();
  EXPECT_EQ(sister->spouse, nullptr);
  ASSERT_EQ(posted_family_messages().size(), 1u);
  EXPECT_EQ(posted_family_messages()[0].kind, FAMILY_MESSAGE_OFFER_LAPSED);
}

TEST_F(FACTION_FAMILY_TEST, FamilySearches) {
  CHARACTER* young = add_family_man(20, 0);
  CHARACTER_RECORD* general = red->find_character_by_name("Cedric")->record;  // 35, outside the family
  int32_t difference = 0;
  // The first named family man older than the record: Aldric (48).
  EXPECT_EQ(red->family.find_father_for(*general, &difference), aldric->record);
  EXPECT_EQ(difference, 48 - 35);
  // A younger adopter first (Bertram, 24), then any named family man.
  EXPECT_EQ(red->family.find_adopter(*general), bertram->record);
  EXPECT_EQ(red->family.find_adopter(*young->record), aldric->record);
  EXPECT_EQ(red->family.find_young_father(true, true, general), bertram->record);
  EXPECT_EQ(red->family.find_bride(), nullptr);  // Aelis is married
  // Free places: 4 - 1 (Aldric) + 4 (Bertram) + 4 (the newcomer).
  EXPECT_EQ(red->family.free_child_places(), 11);
  // The victor may be adopted while the ratio is below 0.8: three named
  // men on two settlements is 1.2.
  EXPECT_EQ(red->family.find_adopter_for_victor(*red->find_character_by_name("Cedric")), nullptr);
}

// The leader dies (the stand-in kill) and the update removes him: the heir
// leads, a new heir is chosen, the title events in this order.
TEST_F(FACTION_FAMILY_TEST, LeaderDeathMakesTheHeirLeaderAndChoosesANewHeir) {
  CHARACTER* younger = add_family_man(19, 4);
  CHARACTER_RECORD* old_leader = aldric->record;
  CHARACTER_RECORD* new_leader = bertram->record;
  const size_t characters = red->characters.size();
  const size_t records = red->character_records.size();
  aldric->kill();
  EXPECT_TRUE(red->remove_character(aldric, false, false));

  EXPECT_EQ(red->leader, new_leader);
  EXPECT_EQ(red->heir, younger->record);
  EXPECT_NE(new_leader->flags & CHARACTER_RECORD_LEADER, 0u);
  EXPECT_EQ(new_leader->flags & CHARACTER_RECORD_HEIR, 0u);
  EXPECT_EQ(old_leader->flags & CHARACTER_RECORD_LEADER, 0u);
  expect_events(title_events(), {{"CeasedFactionLeader", old_leader},
                                 {"BecomesFactionLeader", new_leader},
                                 {"CeasedFactionHeir", new_leader},
                                 {"BecomesFactionHeir", younger->record}});
  ASSERT_EQ(posted_family_messages().size(), 1u);
  EXPECT_EQ(posted_family_messages()[0].kind, FAMILY_MESSAGE_NEW_LEADER);
  EXPECT_EQ(posted_family_messages()[0].first, new_leader);

  // The named character's record stays in the family tree, dead; the
  // character is gone from the faction.
  EXPECT_EQ(red->characters.size(), characters - 1);
  EXPECT_EQ(red->character_records.size(), records);
  EXPECT_FALSE(old_leader->is_alive());
  EXPECT_EQ(old_leader->character, nullptr);
  EXPECT_EQ(red->find_character_by_name("Aldric"), nullptr);
  EXPECT_EQ(red->characters_changed, 1);

  // The heir dies next: the leader stays, the heir's title goes and no
  // family member is left to take it.
  raised_events().clear();
  younger->kill();
  CHARACTER_RECORD* dead_heir = younger->record;
  EXPECT_TRUE(red->remove_character(younger, false, false));
  EXPECT_EQ(red->leader, new_leader);
  EXPECT_EQ(red->heir, nullptr);
  expect_events(title_events(), {{"CeasedFactionHeir", dead_heir}});

  // With no heir and no family member on the map, no leader follows.
  raised_events().clear();
  posted_family_messages().clear();
  bertram->kill();
  EXPECT_TRUE(red->remove_character(bertram, false, false));
  EXPECT_EQ(red->leader, nullptr);
  expect_events(title_events(), {{"CeasedFactionLeader", new_leader}});
  EXPECT_TRUE(posted_family_messages().empty());
}

// A dying character whose tile is on screen waits: a shown one leaves its
// moves and waits for its exit; a hidden one waits until its move allows.
TEST_F(FACTION_FAMILY_TEST, RemovalWaitsForTheScreen) {
  AERIAL_MAP screen;
  set_aerial_map(&screen);
  CHARACTER* dying = add_family_man(30, 0);
  screen.shown_tiles.push_back({dying->tile_x, dying->tile_y});
  dying->kill();
  dying->tile_x = 4;  // still shown where he fell
  dying->tile_y = 9;
  struct CASE {
    bool hidden;
    int32_t movement_state;
    bool removed;
  };
  const CASE cases[] = {
      {false, 0, false},  // shown: leaves, path cleared, waits
      {true, 2, false},   // hidden, beyond his first step
      {true, 1, true},    // hidden, on his first step: goes on
  };
  for (const CASE& c : cases) {
    dying->visible = c.hidden ? 0 : 1;
    dying->movement_state = c.movement_state;
    const int32_t clears = dying->path_clears;
    const bool removed = red->remove_character(dying, false, false);
    EXPECT_EQ(removed, c.removed) << c.hidden << " " << c.movement_state;
    if (!c.hidden) {
      EXPECT_EQ(dying->path_clears, clears + 1);
    }
  }
  EXPECT_EQ(std::find(red->characters.begin(), red->characters.end(), dying), red->characters.end());
}

// A pending character goes to the capital's tile, shown again; without a
// capital it keeps waiting.
TEST_F(FACTION_FAMILY_TEST, PendingCharacterPlacedAtTheCapital) {
  CHARACTER* waiting = add_family_man(17, 0);
  waiting->tile_x = 9;
  waiting->tile_y = 9;
  waiting->visible = 0;
  red->pending_characters.push_back(waiting);
  SETTLEMENT* capital = red->capital;
  red->capital = nullptr;
  red->place_pending_character(waiting);
  EXPECT_EQ(red->pending_characters.size(), 1u);
  EXPECT_EQ(waiting->tile_x, 9);
  red->capital = capital;
  red->place_pending_character(waiting);
  EXPECT_TRUE(red->pending_characters.empty());
  EXPECT_EQ(waiting->tile_x, capital->tile_x);
  EXPECT_EQ(waiting->tile_y, capital->tile_y);
  EXPECT_FALSE(waiting->is_hidden());
  EXPECT_EQ(waiting->path_clears, 1);
}

}  // namespace

namespace {

// A family member comes of age: at the settlement where his father is
// offered (joining its garrison, the settlement's training raising his
// bodyguard's upgrades to at most 7), else with the leader's army, else
// beside the first army when every army is full; with no place, nobody.
TEST_F(FACTION_FAMILY_TEST, ComingOfAgeFindsAPlace) {
  SETTLEMENT* kesh = red->capital;
  ASSERT_NE(kesh, nullptr);
  ARMY* kesh_garrison = kesh->garrison_army;
  ASSERT_NE(kesh_garrison, nullptr);
  kesh->weapon_training_level = 9;
  kesh->armour_training_level = 2;
  aldric->set_residence(kesh);

  // At Kesh, where Aldric is offered.
  CHARACTER_RECORD* son = add_record(16, true);
  son->father = aldric->record;
  const size_t armies = red->armies.size();
  CHARACTER* grown = red->bring_character_of_age(son);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->record, son);
  EXPECT_TRUE(grown->is_named());
  EXPECT_EQ(grown->tile_x, kesh->tile_x);
  EXPECT_EQ(grown->tile_y, kesh->tile_y);
  EXPECT_EQ(grown->travelling_with, kesh_garrison);
  ASSERT_NE(grown->army, nullptr);
  EXPECT_EQ(red->armies.size(), armies + 1);
  ASSERT_EQ(grown->army->unit_count, 1u);
  EXPECT_EQ(grown->army->units[0]->weapon_level, 7u);
  EXPECT_GE(grown->army->units[0]->armour_level, 2u);
  EXPECT_EQ(grown->arrivals, 1);
  ASSERT_FALSE(posted_family_messages().empty());
  EXPECT_EQ(posted_family_messages().back().kind, FAMILY_MESSAGE_COMING_OF_AGE);
  EXPECT_EQ(posted_family_messages().back().first, son);
  ASSERT_NE(red->fog_of_war, nullptr);
  ASSERT_FALSE(red->fog_of_war->applied.empty());
  EXPECT_EQ(red->fog_of_war->applied.back().character, grown);

  // Without a father: with the leader's army, on its tile.
  CHARACTER_RECORD* ward = add_record(16, true);
  CHARACTER* second = red->bring_character_of_age(ward);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->travelling_with, aldric->army);
  EXPECT_EQ(second->tile_x, aldric->tile_x);
  EXPECT_EQ(second->tile_y, aldric->tile_y);

  // Every army full: on a free land tile beside one of the armies; no army
  // joined.
  std::vector<uint32_t> counts;
  std::vector<std::pair<int32_t, int32_t>> army_tiles;
  for (ARMY* army : red->armies) {
    counts.push_back(army->unit_count);
    army->unit_count = ARMY_MAX_UNITS;
    int32_t ax = 0, ay = 0;
    army->get_position(ax, ay);
    army_tiles.emplace_back(ax, ay);
  }
  CHARACTER* third = red->bring_character_of_age(add_record(16, true));
  for (size_t i = 0; i < counts.size(); ++i) red->armies[i]->unit_count = counts[i];
  ASSERT_NE(third, nullptr);
  bool beside = false;
  for (auto [ax, ay] : army_tiles) {
    const bool next_to = std::abs(third->tile_x - ax) <= 1 && std::abs(third->tile_y - ay) <= 1;
    beside = beside || (next_to && !(third->tile_x == ax && third->tile_y == ay));
  }
  EXPECT_TRUE(beside) << third->tile_x << ", " << third->tile_y;
  EXPECT_EQ(get_strategy_map()->get_garrison_object_at(third->tile_x, third->tile_y), nullptr);
  EXPECT_EQ(third->travelling_with, nullptr);
}

TEST_F(FACTION_FAMILY_TEST, ComingOfAgeWithoutAnyPlaceMakesNobody) {
  FACTION empty(RED);
  empty.descriptor = red->descriptor;
  CHARACTER_RECORD* record = empty.new_record();
  record->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
  EXPECT_EQ(empty.bring_character_of_age(record), nullptr);
  EXPECT_TRUE(empty.characters.empty());
  EXPECT_EQ(record->character, nullptr);
}

// A removed character leaves no trace: its markers of kinds 3, 2 and 8 go,
// the selection forgets it, its sight is withdrawn and the windows are told;
// the character database hears of a named character only.
TEST_F(FACTION_FAMILY_TEST, RemovalClearsTheCharactersTraces) {
  STRATEGY_MAP* strategy = get_strategy_map();
  ASSERT_NE(strategy, nullptr);
  CHARACTER* cedric = red->find_character_by_name("Cedric");
  ASSERT_NE(cedric, nullptr);
  ASSERT_FALSE(cedric->is_named());
  struct CASE {
    CHARACTER* character;
    bool told_to_database;
  };
  const CASE cases[] = {{aldric, true}, {cedric, false}};
  for (const CASE& c : cases) {
    strategy->removed_markers.clear();
    CHARACTER_DB::deaths().clear();
    STRATEGY_SELECTION::set_selected_character(2, c.character);
    const int32_t told = ui_notify_world_record().characters_removed;
    const size_t sights = red->fog_of_war->applied.size();
    c.character->kill();
    ASSERT_TRUE(red->remove_character(c.character, false, false));
    ASSERT_EQ(strategy->removed_markers.size(), 3u);
    const int32_t kinds[] = {3, 2, 8};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(strategy->removed_markers[i].kind, kinds[i]);
      EXPECT_EQ(strategy->removed_markers[i].character, c.character);
    }
    EXPECT_EQ(STRATEGY_SELECTION::selected_character(2), nullptr);
    ASSERT_EQ(red->fog_of_war->applied.size(), sights + 1);
    EXPECT_FALSE(red->fog_of_war->applied.back().adding);
    EXPECT_EQ(ui_notify_world_record().characters_removed, told + 1);
    EXPECT_EQ(CHARACTER_DB::deaths().size(), c.told_to_database ? 1u : 0u);
  }
  CHARACTER_DB::deaths().clear();
}

}  // namespace
