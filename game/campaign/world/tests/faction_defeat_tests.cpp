// Factions leaving play and coming back, on the sample campaign: red_house
// shadows blue_house (blue_house is shadowed by red_house), green_house is
// re-emergent without a shadow relation, the slaves are faction 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/ai/campaign/campaign_ai_stand_in.h"
#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/horde.h"
#include "game/campaign/world/tests/sample_campaign_test.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/faction_db.h"
#include "game/ui/campaign_hud/message_builder_stand_in.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t RED = 0;
constexpr int32_t BLUE = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t SLAVE = 3;

class COUNTING_LISTENER : public FACTION_LISTENER {
 public:
  void notify(void* argument) override {
    (void)argument;
    ++calls;
  }
  int32_t calls = 0;
};

class FACTION_DEFEAT_TEST : public SAMPLE_CAMPAIGN_TEST {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_TEST::SetUp();
    ASSERT_TRUE(build_sample_campaign(5)) << data_error_text();
    world = get_world();
    red = world->faction_at(RED);
    blue = world->faction_at(BLUE);
    green = world->faction_at(GREEN);
    slave = world->faction_at(SLAVE);
    ASSERT_TRUE(red && blue && green && slave);
    ASSERT_EQ(world->slave_faction, SLAVE);
    ASSERT_EQ(blue->shadowed_by_faction(), RED);
    ASSERT_EQ(red->shadowing_faction(), BLUE);
    // The fort of Blue_Vale is blue_house's.
    for (FORT* fort : world->forts) {
      if (fort->get_faction() == BLUE &&
          std::find(blue->forts.begin(), blue->forts.end(), fort) == blue->forts.end())
        blue->add_fort(fort);
    }
    ASSERT_FALSE(blue->forts.empty());
    raised_event_messages().clear();
  }
  void TearDown() override {
    raised_event_messages().clear();
    SAMPLE_CAMPAIGN_TEST::TearDown();
  }

  std::vector<int32_t> message_kinds() const {
    std::vector<int32_t> kinds;
    for (const EVENT_KIND_NOTE& note : raised_event_messages()) kinds.push_back(note.kind);
    return kinds;
  }

  WORLD* world = nullptr;
  FACTION* red = nullptr;
  FACTION* blue = nullptr;
  FACTION* green = nullptr;
  FACTION* slave = nullptr;
};

// A computer faction defeated while the faction shadowing it lives takes
// that faction's people, settlements and forts and stays alive; the shadow
// is left with nothing, and its own defeat later raises no message 162.
TEST_F(FACTION_DEFEAT_TEST, ShadowedFactionTakesOverItsLivingShadow) {
  blue->controlled_by_player = 0;
  COUNTING_LISTENER listener;
  red->listeners[FACTION_LISTENER_LISTS - 1].attach(&listener);
  CHARACTER* loyal = red->find_character_by_name("Cedric");
  ASSERT_NE(loyal, nullptr);
  loyal->keeps_sides = 1;  // blue_house is not the slaves: he goes over all the same
  const std::vector<CHARACTER*> red_people = red->characters;
  const std::vector<SETTLEMENT*> red_places = red->settlements;
  const size_t blue_people = blue->characters.size();
  FORT* red_fort = blue->forts.front();
  blue->remove_fort(red_fort);
  red_fort->change_owner(RED);
  red->add_fort(red_fort);

  blue->on_defeated();

  EXPECT_EQ(blue->state, 0);
  EXPECT_EQ(red->state, 0);
  EXPECT_EQ(red->just_merged, 1);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_TRUE(red->characters.empty());
  EXPECT_EQ(blue->characters.size(), blue_people + red_people.size());
  for (CHARACTER* character : red_people) {
    EXPECT_EQ(character->get_faction(), BLUE);
    EXPECT_EQ(character->killed, 0);
    EXPECT_NE(std::find(blue->characters.begin(), blue->characters.end(), character), blue->characters.end());
  }
  EXPECT_TRUE(red->settlements.empty());
  for (SETTLEMENT* settlement : red_places) {
    EXPECT_EQ(settlement->get_owner(), BLUE);
    EXPECT_EQ(settlement->owner_reasons, std::vector<int32_t>{10});
    EXPECT_EQ(settlement->siege_lifts, 1u);
    EXPECT_TRUE(settlement->revolts.empty());
  }
  EXPECT_TRUE(red->forts.empty());
  EXPECT_EQ(red_fort->get_faction(), BLUE);
  EXPECT_EQ(red_fort->owner_reasons, std::vector<int32_t>{10});
  EXPECT_NE(blue->leader, nullptr);
  EXPECT_EQ(message_kinds(), std::vector<int32_t>{158});
  EXPECT_EQ(raised_event_messages()[0].faction, BLUE);

  // The emptied shadow's own defeat: no 162, the merge mark used up.
  raised_event_messages().clear();
  red->on_defeated();
  EXPECT_EQ(red->state, 1);
  EXPECT_EQ(red->just_merged, 0);
  EXPECT_TRUE(message_kinds().empty());
  red->listeners[FACTION_LISTENER_LISTS - 1].detach(&listener);
}

// An ordinary defeat: the people go to the slaves (those who may not change
// sides die), the armies are disbanded, towns revolt to the slaves while
// villages and forts go to them directly, and the titles end.
TEST_F(FACTION_DEFEAT_TEST, OrdinaryDefeatWindsDownIntoTheSlaves) {
  ASSERT_EQ(blue->controlled_by_player, 1);  // a player's faction is not merged
  CHARACTER* dunstan = blue->find_character_by_name("Dunstan");
  CHARACTER* edmund = blue->find_character_by_name("Edmund");
  ASSERT_TRUE(dunstan && edmund);
  edmund->keeps_sides = 1;
  CHARACTER_RECORD* leader = blue->leader;
  CHARACTER_RECORD* heir = blue->heir;
  ASSERT_TRUE(leader && heir);
  const std::vector<ARMY*> armies = blue->armies;
  const std::vector<SETTLEMENT*> places = blue->settlements;
  FORT* fort = blue->forts.front();
  SETTLEMENT* capital = blue->capital;
  ASSERT_NE(capital, nullptr);

  blue->on_defeated();

  EXPECT_EQ(blue->state, 1);
  EXPECT_EQ(dunstan->get_faction(), SLAVE);
  EXPECT_NE(std::find(slave->characters.begin(), slave->characters.end(), dunstan), slave->characters.end());
  EXPECT_EQ(edmund->killed, 1);
  EXPECT_EQ(edmund->get_faction(), BLUE);
  for (ARMY* army : armies) EXPECT_EQ(army->disbanded, 1);
  for (SETTLEMENT* settlement : places) {
    ASSERT_EQ(settlement->revolts.size(), 1u);
    EXPECT_EQ(settlement->revolts[0].mode, 1);
    EXPECT_EQ(settlement->revolts[0].reason, 6);
    EXPECT_EQ(settlement->revolts[0].target, 21);
  }
  EXPECT_EQ(fort->get_faction(), SLAVE);
  EXPECT_EQ(fort->owner_reasons, std::vector<int32_t>{6});
  EXPECT_EQ(fort->siege_lifts, 1u);
  EXPECT_EQ(blue->capital, nullptr);
  EXPECT_EQ(capital->is_capital, 0);
  EXPECT_EQ(blue->leader, nullptr);
  EXPECT_EQ(leader->flags & CHARACTER_RECORD_LEADER, 0u);
  // Only the leader's title ends while there is a leader.
  EXPECT_EQ(blue->heir, heir);
  EXPECT_TRUE(message_kinds().empty());

  // A village goes to the slaves directly.
  ASSERT_EQ(green->settlements.size(), 1u);
  SETTLEMENT* village = green->settlements[0];
  ASSERT_TRUE(village->is_village());
  green->on_defeated();
  EXPECT_EQ(village->get_owner(), SLAVE);
  EXPECT_EQ(village->owner_reasons, std::vector<int32_t>{6});
  EXPECT_EQ(village->siege_lifts, 1u);
  EXPECT_TRUE(village->revolts.empty());
  EXPECT_TRUE(green->settlements.empty());
}

// The titles of step 5: the leader's when there is one, else the heir's.
TEST_F(FACTION_DEFEAT_TEST, DefeatEndsTheLeadersElseTheHeirsTitle) {
  struct CASE {
    bool leader, heir;
  };
  const CASE cases[] = {{true, true}, {false, true}, {true, false}};
  // Both stay with red_house, killed, so their records keep what step 5 does.
  CHARACTER* aldric = red->find_character_by_name("Aldric");
  CHARACTER* bertram = red->find_character_by_name("Bertram");
  aldric->keeps_sides = 1;
  bertram->keeps_sides = 1;
  CHARACTER_RECORD* leader = aldric->record;
  CHARACTER_RECORD* heir = bertram->record;
  for (const CASE& c : cases) {
    red->state = 0;
    leader->set_flag(CHARACTER_RECORD_LEADER, c.leader);
    heir->set_flag(CHARACTER_RECORD_HEIR, c.heir);
    red->leader = c.leader ? leader : nullptr;
    red->heir = c.heir ? heir : nullptr;
    red->on_defeated();
    EXPECT_EQ(red->leader, nullptr);
    EXPECT_EQ(leader->flags & CHARACTER_RECORD_LEADER, 0u);
    EXPECT_EQ(red->heir, c.leader ? (c.heir ? heir : nullptr) : nullptr) << c.leader << c.heir;
    EXPECT_EQ((heir->flags & CHARACTER_RECORD_HEIR) != 0, c.leader && c.heir) << c.leader << c.heir;
  }
}

// A shadowing faction defeated while the faction it shadows sleeps hands
// everything to that faction, and its defeat is announced (162).
TEST_F(FACTION_DEFEAT_TEST, ShadowingFactionWindsDownIntoTheDormantShadowed) {
  blue->state = 3;
  CHARACTER* aldric = red->find_character_by_name("Aldric");
  CHARACTER* cedric = red->find_character_by_name("Cedric");
  cedric->keeps_sides = 1;
  const std::vector<SETTLEMENT*> places = red->settlements;

  red->on_defeated();

  EXPECT_EQ(red->state, 1);
  EXPECT_EQ(message_kinds(), std::vector<int32_t>{162});
  EXPECT_EQ(aldric->get_faction(), BLUE);
  EXPECT_EQ(cedric->killed, 1);
  for (SETTLEMENT* settlement : places) {
    ASSERT_EQ(settlement->revolts.size(), 1u);
    EXPECT_EQ(settlement->revolts[0].mode, 2);
    EXPECT_EQ(settlement->revolts[0].reason, 6);
  }
  for (ARMY* army : red->armies) EXPECT_EQ(army->disbanded, 1);
}

// The two empires are united when either holds Kesh and Constantinople
// after an empire's defeat.
TEST_F(FACTION_DEFEAT_TEST, EmpiresUnitedWhenOneHoldsBothCities) {
  faction_db().descriptor(GREEN)->id = HASHED_STRING("empire_west");
  faction_db().descriptor(SLAVE)->id = HASHED_STRING("empire_east");
  SETTLEMENT kesh, constantinople;
  world->set_kesh_settlement(&kesh);
  world->set_constantinople_settlement(&constantinople);
  struct CASE {
    int32_t defeated;
    int32_t kesh_owner, constantinople_owner;
    bool united;
  };
  const CASE cases[] = {
      {GREEN, SLAVE, SLAVE, true},   // the east holds both
      {GREEN, GREEN, GREEN, true},   // the west holds both
      {GREEN, GREEN, SLAVE, false},  // split
      {GREEN, RED, RED, false},      // neither empire
      {RED, SLAVE, SLAVE, false},    // the defeated faction is no empire
  };
  for (const CASE& c : cases) {
    FACTION* defeated = world->faction_at(c.defeated);
    defeated->state = 0;
    kesh.owner = c.kesh_owner;
    constantinople.owner = c.constantinople_owner;
    raised_event_messages().clear();
    defeated->on_defeated();
    const std::vector<int32_t> kinds = message_kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 156), c.united ? 1 : 0)
        << c.defeated << " " << c.kesh_owner << " " << c.constantinople_owner;
  }
  world->set_kesh_settlement(nullptr);
  world->set_constantinople_settlement(nullptr);
}

// The final destruction: dormant (controller gone, treasury kept) for a
// re-emergent faction whose related faction lives, else destroyed with an
// empty treasury; armies and characters go, the records die on the date.
TEST_F(FACTION_DEFEAT_TEST, FinishDestructionGoesDormantOrDestroyed) {
  struct CASE {
    int32_t faction;
    uint8_t re_emergent;
    int32_t state;
  };
  // In this order: blue_house's shadow red_house lives; red_house's related
  // faction is blue_house, dormant by then.
  const CASE cases[] = {
      {BLUE, 1, 3},   // re-emergent, its shadow alive: dormant
      {GREEN, 1, 2},  // re-emergent without a related faction
      {RED, 1, 2},    // re-emergent, its related faction not alive
      {SLAVE, 0, 2},  // not re-emergent
  };
  world->calendar.current_date.set(17, 1);
  for (const CASE& c : cases) {
    FACTION* faction = world->faction_at(c.faction);
    faction->re_emergent = c.re_emergent;
    faction->state = 1;
    HF_DELETE(faction->controller);
    faction->controller = HF_NEW(AI_FACTION, faction, AI_FACTION_COMPUTER);
    faction->economics.treasury = 1234;
    ASSERT_FALSE(faction->characters.empty());

    faction->finish_destruction();

    EXPECT_EQ(faction->state, c.state) << c.faction;
    EXPECT_EQ(faction->economics.treasury, c.state == 3 ? 1234 : 0) << c.faction;
    EXPECT_EQ(faction->controller == nullptr, c.state == 3) << c.faction;
    EXPECT_TRUE(faction->armies.empty());
    EXPECT_TRUE(faction->characters.empty());
    for (const auto& record : faction->character_records) {
      EXPECT_FALSE(record->is_alive());
      EXPECT_EQ(record->character, nullptr);
      EXPECT_EQ(record->death_year, 17);
      EXPECT_EQ(record->death_season, 1);
    }
  }
}

// A dormant faction emerging at a tile or re-emerging comes alive with a
// new computer controller and its message: 146 with a shadow relation, 150
// without one, none for "slavs"; a living faction only notes the tile.
TEST_F(FACTION_DEFEAT_TEST, DormantFactionsEmergeWithControllerAndMessage) {
  WORLD_MAP* map = get_world_map();
  ASSERT_NE(map, nullptr);
  const int32_t x = 6, y = 3;
  const MAP_REGION* region = map->region_at(x, y);
  ASSERT_TRUE(region != nullptr && region->owner != nullptr);
  struct CASE {
    int32_t faction;
    const char* id;  // null: the sample's
    int32_t state;
    std::vector<int32_t> messages;
  };
  const CASE cases[] = {
      {BLUE, nullptr, 3, {146}},
      {GREEN, nullptr, 3, {150}},
      {GREEN, "slavs", 3, {}},
      {GREEN, nullptr, 0, {}},
  };
  for (const CASE& c : cases) {
    FACTION* faction = world->faction_at(c.faction);
    if (c.id != nullptr) faction_db().descriptor(c.faction)->id = HASHED_STRING(c.id);
    faction->state = c.state;
    HF_DELETE(faction->controller);
    faction->controller = nullptr;
    raised_event_messages().clear();
    faction->emerge_at(x, y, 12);
    EXPECT_EQ(faction->state, 0);
    EXPECT_EQ(faction->horde->position_x, x);
    EXPECT_EQ(faction->horde->position_y, y);
    EXPECT_EQ(faction->horde->units_to_raise, 12);
    EXPECT_EQ(faction->horde->taken_by_faction, region->owner->index);
    EXPECT_EQ(message_kinds(), c.messages) << c.faction << " " << (c.id ? c.id : "");
    if (c.state == 3) {
      ASSERT_NE(faction->controller, nullptr);
      EXPECT_EQ(faction->controller->kind, AI_FACTION_COMPUTER);
      EXPECT_EQ(faction->controller->starts, 1u);
      EXPECT_EQ(faction->controller->economic_ai, faction->economic_ai);
      EXPECT_EQ(faction->controller->military_ai, faction->military_ai);
    } else {
      EXPECT_EQ(faction->controller, nullptr);
    }
  }
}

// Re-emergence with a character: "keshano_british" becomes a horde off a
// settlement, the character's record becomes the family root and leader.
TEST_F(FACTION_DEFEAT_TEST, ReEmergenceMakesTheCharacterLeader) {
  faction_db().descriptor(GREEN)->id = HASHED_STRING("keshano_british");
  CHARACTER* gorm = green->find_character_by_name("Gorm");
  ASSERT_NE(gorm, nullptr);
  for (auto& record : green->character_records) record->set_flag(CHARACTER_RECORD_FAMILY_ROOT, false);
  green->set_leader(nullptr);
  green->leader = nullptr;
  gorm->record->set_flag(CHARACTER_RECORD_FAMILY_TREE | CHARACTER_RECORD_LEADER, false);
  green->state = 3;
  get_strategy_map()->place_object(gorm, 12, 12);  // open country
  ASSERT_EQ(get_strategy_map()->get_garrison_object_at(12, 12), nullptr);

  green->re_emerge(gorm);

  EXPECT_EQ(green->state, 0);
  EXPECT_EQ(green->is_horde, 1);
  EXPECT_TRUE(gorm->record->is_family_root());
  EXPECT_TRUE(gorm->record->in_family_tree());
  EXPECT_EQ(green->leader, gorm->record);
  ASSERT_NE(green->controller, nullptr);
  EXPECT_EQ(message_kinds(), std::vector<int32_t>{150});

  // Only a dormant faction re-emerges.
  raised_event_messages().clear();
  green->re_emerge(gorm);
  EXPECT_TRUE(message_kinds().empty());
}

}  // namespace
