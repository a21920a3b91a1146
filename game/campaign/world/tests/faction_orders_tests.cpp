#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/unit/unit.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/ui/framework/ui_requests_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// Generals and admirals of red and blue may be made for new armies.
constexpr char CHARACTER_TYPES[] =
    "starting_action_points\t80\n"
    "type\t\tspy\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tassassin\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tdiplomat\nactions\t\tmoving_normal\nwage_base\t0\n"
    "type\t\tadmiral\nactions\t\tmoving_normal\nwage_base\t0\n"
    "faction\t\tred_house, blue_house\ndictionary\t0\nstrat_model\tstrat_admiral\n"
    "type\t\tgeneral\nactions\t\tmoving_normal\nwage_base\t0\n"
    "faction\t\tred_house, blue_house\ndictionary\t0\nstrat_model\tstrat_general\n"
    "type\t\tnamed character\nactions\t\tmoving_normal\nwage_base\t0\n";

// Tiles of the block map: the red army's, one four columns off, one beside
// it, the blue army's, a free one, and two sea tiles side by side.
constexpr Point HERE{2, 2};
constexpr Point FAR{6, 2};
constexpr Point BESIDE{3, 2};
constexpr Point ENEMY{8, 2};
constexpr Point OPEN{5, 5};
constexpr Point SEA_A{2, 8};
constexpr Point SEA_B{3, 8};

// Where every army, unit and character of a faction stands.
struct SNAPSHOT {
  std::vector<ARMY*> armies;
  std::vector<CHARACTER*> generals;
  std::vector<std::vector<UNIT*>> units;
  std::vector<std::tuple<CHARACTER*, ARMY*, ARMY*>> characters;
  size_t records = 0;
};

SNAPSHOT snapshot(const FACTION& faction) {
  SNAPSHOT taken;
  taken.armies = faction.armies;
  for (const ARMY* army : faction.armies) {
    taken.generals.push_back(army->get_general());
    taken.units.emplace_back(army->units, army->units + army->unit_count);
  }
  for (CHARACTER* character : faction.characters)
    taken.characters.emplace_back(character, character->army, character->travelling_with);
  taken.records = faction.character_records.size();
  return taken;
}

void expect_same(const SNAPSHOT& before, const SNAPSHOT& after) {
  EXPECT_EQ(before.armies, after.armies);
  EXPECT_EQ(before.generals, after.generals);
  EXPECT_EQ(before.units, after.units);
  EXPECT_EQ(before.characters, after.characters);
  EXPECT_EQ(before.records, after.records);
}

// Red (0, played by a person), blue (1) and the rebels (2) on the block map,
// with a group proxy the interface may put in use.
class FACTION_ORDERS : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ids[] = {"red_house", "blue_house", "slave"};
    faction_db().set_faction_ids(ids, 3);
    SCRIPT_READER types(UNISTRING("descr_character.txt"), CHARACTER_TYPES, sizeof(CHARACTER_TYPES) - 1);
    character_type_db().unload();
    ASSERT_TRUE(character_type_db().load(types)) << data_error_text();
    ASSERT_NE(character_type_db().entry_for(CHARACTER_TYPE_GENERAL, 0), nullptr);
    world = std::make_unique<WORLD>();
    set_world(world.get());
    red = world->add_faction(0);
    blue = world->add_faction(1);
    rebels = world->add_faction(2);
    ASSERT_NE(rebels, nullptr);
    red->controlled_by_player = 1;
    general_entry.type = CHARACTER_TYPE_GENERAL;
    admiral_entry.type = CHARACTER_TYPE_ADMIRAL;
    spy_entry.type = CHARACTER_TYPE_SPY;
    diplomat_entry.type = CHARACTER_TYPE_DIPLOMAT;
    proxy = std::make_unique<CHARACTER>(nullptr, &general_entry);
    game.strategy.group_proxy.character = proxy.get();
    ui_posted_requests().clear();
    ui_notify_alt_selections().clear();
    MAP_SELECTION::selections().clear();
  }
  void TearDown() override {
    CHARACTER::refuse_plans = 0;
    CHARACTER::plan_steps = 1;
    CHARACTER::plan_special_step = 0;
    ARMY::refuse_attacks = 0;
    world->clear();
    set_world(nullptr);
    world.reset();
    character_type_db().unload();
    faction_db().unload();
    ui_posted_requests().clear();
    ui_notify_alt_selections().clear();
    MAP_SELECTION::selections().clear();
  }

  // A character of the faction on the tile (owned by the faction).
  CHARACTER* character(FACTION& faction, const CHARACTER_TYPE_ENTRY& entry, Point tile, int32_t command = 0) {
    CHARACTER* made = HF_NEW(CHARACTER, faction.new_record(), &entry);
    made->record->battle_command = command;
    faction.add_character(made);
    game.strategy.place_object(made, tile.x, tile.y);
    return made;
  }
  // An army (a fleet when naval) of the faction led by general, with count
  // plain units.
  static ARMY* army(FACTION& faction, CHARACTER* general, uint32_t count, bool naval = false) {
    ARMY* made = HF_NEW(ARMY, general, naval);
    faction.add_army(made);
    if (general != nullptr) general->set_army(made);
    for (uint32_t i = 0; i < count; ++i) made->add_unit(HF_NEW(UNIT), 0);
    return made;
  }
  // The character travels with the army and commands its unit in person.
  static void command(CHARACTER* commander, ARMY* army, uint32_t unit) {
    if (army->get_general() != commander) army->add_character(commander);
    commander->set_unit(army->units[unit]);
  }
  static std::vector<UNIT*> group(const ARMY* army, std::initializer_list<uint32_t> picked) {
    std::vector<UNIT*> units;
    for (uint32_t i : picked) units.push_back(army->units[i]);
    return units;
  }
  static std::vector<UNIT*> all_units(const ARMY* army) {
    return {army->units, army->units + army->unit_count};
  }
  // The faction's army that is not one of those given; null when none.
  static ARMY* new_army(const FACTION& faction, std::initializer_list<const ARMY*> known) {
    for (ARMY* army : faction.armies) {
      if (std::find(known.begin(), known.end(), army) == known.end()) return army;
    }
    return nullptr;
  }
  static std::string action_of(const CHARACTER* character) {
    return character != nullptr && character->action_details != nullptr
               ? character->action_details->description()
               : "";
  }

  CAMPAIGN_TEST_MAP game;
  std::unique_ptr<WORLD> world;
  FACTION* red = nullptr;
  FACTION* blue = nullptr;
  FACTION* rebels = nullptr;
  CHARACTER_TYPE_ENTRY general_entry;
  CHARACTER_TYPE_ENTRY admiral_entry;
  CHARACTER_TYPE_ENTRY spy_entry;
  CHARACTER_TYPE_ENTRY diplomat_entry;
  std::unique_ptr<CHARACTER> proxy;
};

}  // namespace

TEST_F(FACTION_ORDERS, ThreeOfTenUnitsSplitIntoANewArmyAndMove) {
  // With a commander among the chosen units he leads them; without one a
  // new general is made, fades in and is selected.
  for (const bool with_commander : {true, false}) {
    SCOPED_TRACE(with_commander);
    CHARACTER* general = character(*red, general_entry, HERE, 5);
    ARMY* source = army(*red, general, 10);
    CHARACTER* captain = character(*red, general_entry, HERE, 2);
    command(captain, source, with_commander ? 4 : 9);
    const std::vector<UNIT*> chosen = group(source, {3, 4, 5});
    ui_notify_alt_selections().clear();

    red->move_units_to_tile(chosen, FAR, true);

    ARMY* moved = new_army(*red, {source});
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(red->armies.size(), 2u);
    EXPECT_EQ(std::vector<UNIT*>(moved->units, moved->units + moved->unit_count), chosen);
    for (UNIT* unit : chosen) EXPECT_EQ(unit->army, moved);
    EXPECT_EQ(source->unit_count, 7u);
    EXPECT_EQ(source->get_general(), general);
    CHARACTER* leader = moved->get_general();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(leader->get_type(), CHARACTER_TYPE_GENERAL);
    EXPECT_EQ(leader->tile_x, HERE.x);
    if (with_commander) {
      EXPECT_EQ(leader, captain);
      EXPECT_EQ(captain->travelling_with, nullptr);
      EXPECT_TRUE(ui_notify_alt_selections().empty());
    } else {
      EXPECT_NE(leader, captain);
      EXPECT_EQ(leader->alpha, 0.0f);
      EXPECT_EQ(leader->fade_state, 1);
      EXPECT_EQ(ui_notify_alt_selections(), std::vector<const void*>{leader});
    }
    EXPECT_EQ(action_of(leader), "Moving normal");
    ASSERT_EQ(leader->planned_actions.size(), 1u);
    EXPECT_EQ(leader->planned_actions[0].tile, FAR);
    EXPECT_FALSE(leader->planned_actions[0].force);
    EXPECT_TRUE(leader->planned_actions[0].strict);
    EXPECT_EQ(moved->region_index, 0);
    EXPECT_EQ(general->movement_queued, 0);
    world->clear();
    red = world->add_faction(0);
    red->controlled_by_player = 1;
  }
}

TEST_F(FACTION_ORDERS, AllUnitsWithTheBestGeneralMoveTheArmyItself) {
  // The general commands unit 0; a second commander commands unit 4. An
  // equal commander, or the faction leader, makes the army split off whole.
  struct ROW {
    const char* name;
    bool general_has_unit;
    int32_t general_command, second_command;
    bool second_is_leader;
    bool reuse;
  };
  const ROW rows[] = {
      {"better general", true, 7, 6, false, true},
      {"equal commander", true, 7, 7, false, false},
      {"faction leader", true, 7, 0, true, false},
      {"general without a unit", false, 1, 9, false, true},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    CHARACTER* general = character(*red, general_entry, HERE, row.general_command);
    ARMY* source = army(*red, general, 10);
    if (row.general_has_unit) command(general, source, 0);
    CHARACTER* second = character(*red, general_entry, HERE, row.second_command);
    second->record->set_flag(CHARACTER_RECORD_LEADER, row.second_is_leader);
    command(second, source, 4);
    const std::vector<UNIT*> everything = all_units(source);

    red->move_units_to_tile(everything, FAR, true);

    ASSERT_EQ(red->armies.size(), 1u);
    ARMY* moved = red->armies[0];
    EXPECT_EQ(moved == source, row.reuse);
    EXPECT_EQ(std::vector<UNIT*>(moved->units, moved->units + moved->unit_count), everything);
    CHARACTER* expected_leader = row.second_is_leader ? second : general;
    EXPECT_EQ(moved->get_general(), expected_leader);
    EXPECT_EQ(action_of(expected_leader), "Moving normal");
    world->clear();
    red = world->add_faction(0);
    red->controlled_by_player = 1;
  }
}

TEST_F(FACTION_ORDERS, RefusedOrdersLeaveTheFactionAsItWas) {
  // The general commands unit 0, a better captain unit 1: a group of units
  // 0-2 takes both into a new army before the plan; units 5-7 get a general
  // made for them.
  enum KIND { MOVE, EXCHANGE, ATTACK };
  struct ROW {
    const char* name;
    KIND kind;
    bool refuse_plans;
    int32_t plan_steps;
    bool with_commanders;
  };
  const ROW rows[] = {
      {"move refused", MOVE, true, 1, true},
      {"move refused, new general", MOVE, true, 1, false},
      {"exchange refused", EXCHANGE, true, 1, true},
      {"exchange path without steps", EXCHANGE, false, 0, false},
      {"attack refused", ATTACK, false, 1, true},
      {"attack refused, new general", ATTACK, false, 1, false},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    CHARACTER* general = character(*red, general_entry, HERE, 3);
    ARMY* source = army(*red, general, 10);
    command(general, source, 0);
    CHARACTER* captain = character(*red, general_entry, HERE, 8);
    command(captain, source, 1);
    CHARACTER* friendly = character(*red, general_entry, FAR, 1);
    army(*red, friendly, 2);
    CHARACTER* enemy = character(*blue, general_entry, ENEMY, 1);
    army(*blue, enemy, 2);
    game.strategy.group_proxy.in_use = row.kind == ATTACK ? 1 : 0;
    CHARACTER::refuse_plans = row.refuse_plans ? 1 : 0;
    CHARACTER::plan_steps = row.plan_steps;
    ARMY::refuse_attacks = row.kind == ATTACK ? 1 : 0;
    const std::vector<UNIT*> chosen =
        row.with_commanders ? group(source, {0, 1, 2}) : group(source, {5, 6, 7});
    const SNAPSHOT before = snapshot(*red);

    if (row.kind == ATTACK) {
      red->attack_with_units(chosen, ENEMY);
    } else {
      // FAR holds an own army to join; OPEN nothing.
      red->move_units_to_tile(chosen, row.kind == EXCHANGE ? FAR : OPEN, true);
    }

    expect_same(before, snapshot(*red));
    for (UNIT* unit : chosen) EXPECT_EQ(unit->army, source);
    for (const CHARACTER* person : red->characters) EXPECT_EQ(person->action_details, nullptr);
    EXPECT_TRUE(ui_notify_alt_selections().empty());
    EXPECT_TRUE(ui_posted_requests().empty());
    world->clear();
    red = world->add_faction(0);
    blue = world->add_faction(1);
    red->controlled_by_player = 1;
  }
}

TEST_F(FACTION_ORDERS, AGroupSentOntoANeighbouringOwnStackOpensTheExchangePanelWhenItCannotJoin) {
  struct ROW {
    const char* name;
    bool settlement;  // an own garrisoned settlement beside it, else an own army
    bool joins;       // the strategy map's answer
  };
  // A joining group's planned path with a special step is planned afresh.
  const ROW rows[] = {
      {"army, cannot join", false, false},
      {"settlement, cannot join", true, false},
      {"army, joins", false, true},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    CHARACTER* general = character(*red, general_entry, HERE, 3);
    ARMY* source = army(*red, general, 10);
    CHARACTER* other = nullptr;
    std::unique_ptr<SETTLEMENT> town;
    if (row.settlement) {
      town = std::make_unique<SETTLEMENT>();
      town->owner = 0;
      game.strategy.place_object(town.get(), BESIDE.x, BESIDE.y);
      ARMY* garrison = new ARMY(nullptr, false);
      garrison->add_unit(HF_NEW(UNIT), 0);
      town->add_garrison(garrison);
    } else {
      other = character(*red, general_entry, BESIDE, 1);
      army(*red, other, 15);
    }
    game.strategy.group_join_answer = row.joins;
    CHARACTER::plan_special_step = 1;
    game.strategy.pending_interface = 0;
    const std::vector<UNIT*> chosen = group(source, {5, 6, 7});
    const SNAPSHOT before = snapshot(*red);

    red->move_units_to_tile(chosen, BESIDE, true);

    ASSERT_EQ(game.strategy.join_queries.size(), 1u);
    EXPECT_EQ(game.strategy.join_queries[0].units, chosen);
    if (row.joins) {
      EXPECT_TRUE(ui_posted_requests().empty());
      ARMY* moved = new_army(*red, {source, other->army});
      ASSERT_NE(moved, nullptr);
      EXPECT_EQ(moved->unit_count, 3u);
      EXPECT_EQ(action_of(moved->get_general()), "Exchange with character");
      EXPECT_EQ(moved->get_general()->path_progress_resets, 1);
      EXPECT_FALSE(moved->get_general()->action_details->has_special_step());
      EXPECT_EQ(
          static_cast<const CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER&>(*moved->get_general()->action_details)
              .target,
          other);
    } else {
      expect_same(before, snapshot(*red));
      ASSERT_EQ(ui_posted_requests().size(), 1u);
      const POSTED_UI_REQUEST& posted = ui_posted_requests()[0];
      EXPECT_EQ(posted.priority, 2);
      ASSERT_EQ(posted.request->kind, 14);
      const auto& request = static_cast<const UI_REQUEST_EXCHANGE&>(*posted.request);
      EXPECT_EQ(request.characters[0].object, general);
      EXPECT_EQ(request.characters[1].object, other);
      EXPECT_EQ(request.settlement.object, town.get());
      EXPECT_EQ(request.fort, nullptr);
      EXPECT_EQ(request.garrison, row.settlement ? 1 : 0);
      EXPECT_EQ(game.strategy.pending_interface, 1);
      EXPECT_EQ(general->path_marker_clears, 1);
      for (const CHARACTER* person : red->characters) EXPECT_EQ(person->action_details, nullptr);
    }
    ui_posted_requests().clear();
    game.strategy.join_queries.clear();
    town.reset();
    world->clear();
    red = world->add_faction(0);
    red->controlled_by_player = 1;
  }
}

TEST_F(FACTION_ORDERS, AgentsStepOffAWholeLandArmyThatMoves) {
  CHARACTER* general = character(*red, general_entry, HERE, 3);
  ARMY* source = army(*red, general, 4);
  CHARACTER* spy = character(*red, spy_entry, HERE);
  CHARACTER* diplomat = character(*red, diplomat_entry, HERE);
  spy->join_army(source);
  diplomat->join_army(source);
  diplomat->wants_slot = 0;

  red->move_units_to_tile(all_units(source), FAR, true);

  EXPECT_EQ(red->armies, std::vector<ARMY*>{source});
  EXPECT_EQ(source->count_agents(), 0);
  EXPECT_EQ(spy->travelling_with, nullptr);
  // The nearest free tiles around (2, 2), in the search's order.
  EXPECT_EQ((Point{spy->tile_x, spy->tile_y}), (Point{1, 1}));
  EXPECT_EQ((Point{diplomat->tile_x, diplomat->tile_y}), (Point{1, 2}));
  EXPECT_EQ(game.strategy.moving_queue, std::vector<CHARACTER*>{spy});
  EXPECT_EQ(action_of(general), "Moving normal");
}

TEST_F(FACTION_ORDERS, AttacksAimAtWhatStandsOnTheTile) {
  // Each target gets its action; the faction leader among the chosen units'
  // commanders leads the new army although a better one comes first.
  struct ROW {
    const char* name;
    const char* action;
  };
  const ROW rows[] = {
      {"army", "Attack"},           {"settlement", "Attack settlement"},
      {"fort", "Attack fort"},      {"port", "Blockade port attached to settlement"},
      {"lone character", "Attack"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    CHARACTER* general = character(*red, general_entry, HERE, 3);
    ARMY* source = army(*red, general, 10);
    CHARACTER* captain = character(*red, general_entry, HERE, 9);
    command(captain, source, 2);
    CHARACTER* heir = character(*red, general_entry, HERE, 1);
    heir->record->set_flag(CHARACTER_RECORD_LEADER, true);
    command(heir, source, 3);
    SETTLEMENT town;
    FORT fort(1, nullptr);
    SETTLEMENT port_town;
    PORT port(&port_town);
    PORT dock(&port_town);
    STRATEGY_MAP_OBJECT* target = nullptr;
    const std::string name = row.name;
    if (name == "army" || name == "lone character") {
      CHARACTER* enemy = character(*blue, general_entry, ENEMY, 1);
      if (name == "army") army(*blue, enemy, 2);
      target = enemy;
    } else if (name == "settlement") {
      town.owner = 1;
      game.strategy.place_object(&town, ENEMY.x, ENEMY.y);
      target = &town;
    } else if (name == "fort") {
      game.strategy.place_object(&fort, ENEMY.x, ENEMY.y);
      target = &fort;
    } else {
      dock.port_kind = 1;
      dock.paired = &port;
      game.strategy.place_object(&dock, ENEMY.x, ENEMY.y);
      target = &port;
    }
    game.strategy.group_proxy.in_use = 1;
    const std::vector<UNIT*> chosen = group(source, {2, 3, 4});

    red->attack_with_units(chosen, ENEMY);

    ASSERT_EQ(proxy->planned_actions.size(), 1u);
    EXPECT_EQ(proxy->planned_actions[0].description, row.action);
    EXPECT_FALSE(proxy->planned_actions[0].adjacent);
    ARMY* attacking = new_army(*red, {source});
    ASSERT_NE(attacking, nullptr);
    ASSERT_EQ(attacking->attacks.size(), 1u);
    EXPECT_EQ(attacking->attacks[0].target, target);
    EXPECT_EQ(attacking->attacks[0].action, row.action);
    EXPECT_EQ(attacking->get_general(), heir);
    EXPECT_EQ(captain->travelling_with, attacking);
    EXPECT_EQ(std::vector<UNIT*>(attacking->units, attacking->units + attacking->unit_count), chosen);
    EXPECT_EQ(source->unit_count, 7u);
    EXPECT_EQ(source->get_general(), general);
    EXPECT_EQ(ui_notify_alt_selections(), std::vector<const void*>{heir});
    EXPECT_EQ(heir->fade_state, 1);
    proxy->planned_actions.clear();
    ui_notify_alt_selections().clear();
    world->clear();
    red = world->add_faction(0);
    blue = world->add_faction(1);
  }
}

TEST_F(FACTION_ORDERS, AnArmyWithAGeneralAttacksWholeWhenAllUnitsGoOrTheTargetIsBeside) {
  struct ROW {
    const char* name;
    Point target;
    bool all;
  };
  const ROW rows[] = {{"beside, some units", BESIDE, false}, {"far, all units", FAR, true}};
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.name);
    CHARACTER* general = character(*red, general_entry, HERE, 3);
    ARMY* source = army(*red, general, 6);
    CHARACTER* enemy = character(*blue, general_entry, row.target, 1);
    army(*blue, enemy, 2);

    red->attack_with_units(row.all ? all_units(source) : group(source, {1}), row.target);

    EXPECT_EQ(red->armies, std::vector<ARMY*>{source});
    ASSERT_EQ(source->attacks.size(), 1u);
    EXPECT_EQ(source->attacks[0].target, enemy);
    EXPECT_EQ(source->attacks[0].action, "");
    EXPECT_EQ(source->unit_count, 6u);
    world->clear();
    red = world->add_faction(0);
    blue = world->add_faction(1);
  }
  // Nothing to attack, or nothing chosen: nothing happens.
  CHARACTER* general = character(*red, general_entry, HERE, 3);
  ARMY* source = army(*red, general, 6);
  red->attack_with_units(group(source, {1}), BESIDE);
  red->attack_with_units({}, BESIDE);
  EXPECT_TRUE(source->attacks.empty());
}

TEST_F(FACTION_ORDERS, TwoLandStacksExchangeUnits) {
  // A (5 units, general Ga) on HERE and B (4 units, general Gb) beside it;
  // the first units of each leave. Each moving leader's action: toward the
  // other side's leader or a plain move to the other tile.
  enum WHO { NOBODY, GA, GB, NEW_A, NEW_B };
  struct ROW {
    uint32_t a_gives, b_gives;
    size_t new_armies;
    WHO a_mover;
    const char* a_action;
    WHO a_target;
    WHO b_mover;
    const char* b_action;
    WHO b_target;
  };
  const ROW rows[] = {
      {5, 4, 0, NOBODY, "", NOBODY, NOBODY, "", NOBODY},
      {3, 0, 1, NEW_A, "Exchange with character", GB, NOBODY, "", NOBODY},
      {5, 1, 1, GA, "Exchange with character", GB, NEW_B, "Moving normal", NOBODY},
      // B keeps as many units as it gives: what it keeps stays to be joined.
      {5, 2, 1, GA, "Exchange with character", GB, NEW_B, "Moving normal", NOBODY},
      {2, 4, 1, NEW_A, "Moving normal", NOBODY, GB, "Exchange with character", GA},
      {2, 1, 2, NEW_A, "Exchange with character", GB, NEW_B, "Exchange with character", GA},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(std::to_string(row.a_gives) + " and " + std::to_string(row.b_gives));
    CHARACTER* ga = character(*red, general_entry, HERE, 3);
    ARMY* a = army(*red, ga, 5);
    CHARACTER* gb = character(*red, general_entry, BESIDE, 3);
    ARMY* b = army(*red, gb, 4);
    std::vector<UNIT*> a_list(a->units, a->units + row.a_gives);
    std::vector<UNIT*> b_list(b->units, b->units + row.b_gives);

    red->exchange_units(a, a_list, b, b_list);

    EXPECT_EQ(red->armies.size(), 2 + row.new_armies);
    ARMY* made_a = nullptr;
    ARMY* made_b = nullptr;
    for (ARMY* made : red->armies) {
      if (made == a || made == b) continue;
      (made->get_general()->tile_x == HERE.x ? made_a : made_b) = made;
    }
    if (made_a != nullptr) {
      EXPECT_EQ(std::vector<UNIT*>(made_a->units, made_a->units + made_a->unit_count), a_list);
    }
    if (made_b != nullptr) {
      EXPECT_EQ(std::vector<UNIT*>(made_b->units, made_b->units + made_b->unit_count), b_list);
    }
    auto who = [&](WHO w) -> CHARACTER* {
      switch (w) {
        case GA:
          return ga;
        case GB:
          return gb;
        case NEW_A:
          return made_a != nullptr ? made_a->get_general() : nullptr;
        case NEW_B:
          return made_b != nullptr ? made_b->get_general() : nullptr;
        default:
          return nullptr;
      }
    };
    for (const auto& [mover, action, target, to] :
         {std::tuple{row.a_mover, row.a_action, row.a_target, BESIDE},
          std::tuple{row.b_mover, row.b_action, row.b_target, HERE}}) {
      if (mover == NOBODY) continue;
      CHARACTER* leader = who(mover);
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(action_of(leader), action);
      if (target != NOBODY) {
        EXPECT_EQ(
            static_cast<const CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER&>(*leader->action_details).target,
            who(target));
      } else {
        EXPECT_EQ((Point{leader->action_details->target_x, leader->action_details->target_y}), to);
      }
    }
    if (row.new_armies == 0) {
      EXPECT_EQ(ga->action_details, nullptr);
      EXPECT_EQ(gb->action_details, nullptr);
    }
    world->clear();
    red = world->add_faction(0);
  }
}

TEST_F(FACTION_ORDERS, TwoFleetsReSortByMovingShipsTheEmptiedFleetFirst) {
  CHARACTER* admiral_a = character(*red, admiral_entry, SEA_A, 1);
  ARMY* fleet_a = army(*red, admiral_a, 4, true);
  CHARACTER* admiral_b = character(*red, admiral_entry, SEA_B, 1);
  ARMY* fleet_b = army(*red, admiral_b, 3, true);
  const std::vector<UNIT*> a_list = group(fleet_a, {0});
  const std::vector<UNIT*> b_list = all_units(fleet_b);

  red->exchange_units(fleet_a, a_list, fleet_b, b_list);

  // Fleet b is gone; its ships sail in a new fleet to join admiral a, and
  // a's ship in another new fleet to join that new fleet's admiral.
  ASSERT_EQ(red->armies.size(), 3u);
  EXPECT_EQ(std::count(red->armies.begin(), red->armies.end(), fleet_b), 0);
  EXPECT_EQ(admiral_b->army, nullptr);
  ARMY* from_b = b_list[0]->army;
  ARMY* from_a = a_list[0]->army;
  ASSERT_NE(from_b, nullptr);
  ASSERT_NE(from_a, nullptr);
  EXPECT_EQ(from_b->unit_count, 3u);
  EXPECT_EQ(from_b->is_fleet, 1);
  EXPECT_EQ(from_a->is_fleet, 1);
  EXPECT_EQ(from_b->get_general()->get_type(), CHARACTER_TYPE_ADMIRAL);
  EXPECT_EQ(action_of(from_b->get_general()), "Exchange with character");
  EXPECT_EQ(
      static_cast<const CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER&>(*from_b->get_general()->action_details)
          .target,
      admiral_a);
  EXPECT_EQ(
      static_cast<const CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER&>(*from_a->get_general()->action_details)
          .target,
      from_b->get_general());
  EXPECT_EQ(fleet_a->unit_count, 3u);
  EXPECT_EQ(fleet_a->ship_sorts, 1);
}

TEST_F(FACTION_ORDERS, AFleetBesideALandArmyStandsForTheArmyItCarries) {
  CHARACTER* admiral = character(*red, admiral_entry, SEA_A, 1);
  ARMY* fleet = army(*red, admiral, 2, true);
  CHARACTER* land_general = character(*red, general_entry, Point{2, 7}, 1);
  ARMY* land = army(*red, land_general, 3);
  const std::vector<UNIT*> fleet_ships = all_units(fleet);

  // Without an army aboard nothing happens.
  red->exchange_units(fleet, fleet_ships, land, {});
  EXPECT_EQ(red->armies.size(), 2u);
  EXPECT_EQ(admiral->action_details, nullptr);

  ARMY* aboard = army(*red, nullptr, 2);
  fleet->carry_army(aboard);
  const std::vector<UNIT*> landing = all_units(aboard);
  red->exchange_units(fleet, landing, land, {});

  // The carried army's units land in a new army that joins the land army.
  ARMY* landed = landing[0]->army;
  ASSERT_NE(landed, nullptr);
  EXPECT_EQ(landed->is_fleet, 0);
  EXPECT_EQ(std::vector<UNIT*>(landed->units, landed->units + landed->unit_count), landing);
  EXPECT_EQ(fleet->carried, std::vector<ARMY*>{});
  EXPECT_EQ(fleet->unit_count, 2u);
  EXPECT_EQ(action_of(landed->get_general()), "Exchange with character");
  EXPECT_EQ(
      static_cast<const CHARACTER_ACTION_EXCHANGE_WITH_CHARACTER&>(*landed->get_general()->action_details)
          .target,
      land_general);
}

TEST_F(FACTION_ORDERS, ANewArmyJoinsTheRegionUnderItsTileAndARebelArmyTakesTheRegionsCreator) {
  game.map.regions[1].default_faction_creator = 1;
  const Point tile{10, 2};
  for (FACTION* owner : {red, rebels}) {
    ARMY* made = owner->create_army_at(tile, owner == rebels);
    EXPECT_EQ(owner->armies.back(), made);
    EXPECT_EQ(made->region_index, 1);
    EXPECT_EQ(made->is_fleet, owner == rebels ? 1 : 0);
    EXPECT_EQ(made->get_general(), nullptr);
    EXPECT_EQ(made->rebel_value, owner == rebels ? 1 : 21);
  }
}

TEST_F(FACTION_ORDERS, TheComputersArrayFormMovesTheUnitsItNames) {
  CHARACTER* general = character(*red, general_entry, HERE, 3);
  ARMY* source = army(*red, general, 5);
  UNIT* picked[] = {source->units[1], source->units[3]};
  red->move_unit_array_to_tile(picked, 2, FAR);
  ARMY* moved = picked[0]->army;
  ASSERT_NE(moved, source);
  EXPECT_EQ(moved->unit_count, 2u);
  EXPECT_EQ(moved->units[1], picked[1]);
  // Groups no order accepts: a unit twice, a unit of another army.
  CHARACTER* other_general = character(*red, general_entry, FAR, 3);
  ARMY* other = army(*red, other_general, 2);
  const size_t armies = red->armies.size();
  red->move_units_to_tile({source->units[0], source->units[0]}, BESIDE, true);
  red->move_units_to_tile({source->units[0], other->units[0]}, BESIDE, true);
  EXPECT_EQ(red->armies.size(), armies);
  EXPECT_EQ(source->unit_count, 3u);
  EXPECT_EQ(other->unit_count, 2u);
}

TEST_F(FACTION_ORDERS, AnArmyLeftWithoutItsGeneralGetsALeaderWhoTakesOver) {
  // The general commands unit 0 and leaves with units 0-2; the army left
  // behind takes a named character travelling with it, else a new general.
  // The first-entry trigger fires again when the old general had fired it.
  struct ROW {
    bool traveller;
    bool fired;
  };
  for (const ROW row : {ROW{true, true}, ROW{false, false}}) {
    SCOPED_TRACE(row.traveller);
    CHARACTER* general = character(*red, general_entry, HERE, 9);
    general->first_entry_fired = row.fired ? 1 : 0;
    ARMY* source = army(*red, general, 6);
    command(general, source, 0);
    CHARACTER* named = nullptr;
    if (row.traveller) {
      named = character(*red, general_entry, HERE, 1);
      source->add_character(named);
    }

    red->move_units_to_tile(group(source, {0, 1, 2}), FAR, true);

    ARMY* moved = new_army(*red, {source});
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->get_general(), general);
    EXPECT_EQ(moved->general_unit, general->unit);
    CHARACTER* successor = source->get_general();
    ASSERT_NE(successor, nullptr);
    if (row.traveller) {
      EXPECT_EQ(successor, named);
    }
    EXPECT_EQ(successor->get_type(), CHARACTER_TYPE_GENERAL);
    EXPECT_EQ(successor->taken_over_from, general);
    EXPECT_EQ(successor->first_entry_triggers, row.fired ? 1 : 0);
    EXPECT_EQ(source->unit_count, 3u);
    world->clear();
    red = world->add_faction(0);
    red->controlled_by_player = 1;
  }
}

TEST_F(FACTION_ORDERS, WhileThePlayerPlansTheGroupProxyPlansAndTheNewLeaderTakesItsAction) {
  CHARACTER* general = character(*red, general_entry, HERE, 3);
  ARMY* source = army(*red, general, 6);
  game.strategy.group_proxy.in_use = 1;

  // Refused: nothing is made at all.
  CHARACTER::refuse_plans = 1;
  const SNAPSHOT before = snapshot(*red);
  red->move_units_to_tile(group(source, {1, 2}), OPEN, true);
  expect_same(before, snapshot(*red));

  CHARACTER::refuse_plans = 0;
  red->move_units_to_tile(group(source, {1, 2}), OPEN, true);
  ASSERT_EQ(proxy->planned_actions.size(), 1u);
  EXPECT_EQ(proxy->planned_actions[0].tile, OPEN);
  EXPECT_EQ(proxy->action_details, nullptr);
  ARMY* moved = new_army(*red, {source});
  ASSERT_NE(moved, nullptr);
  CHARACTER* leader = moved->get_general();
  ASSERT_NE(leader, nullptr);
  EXPECT_TRUE(leader->planned_actions.empty());
  EXPECT_EQ(action_of(leader), "Moving normal");
  EXPECT_EQ((Point{leader->action_details->target_x, leader->action_details->target_y}), OPEN);
  EXPECT_EQ(moved->unit_count, 2u);
  EXPECT_EQ(ui_notify_alt_selections(), std::vector<const void*>{leader});
}

TEST_F(FACTION_ORDERS, AGarrisonWithoutGeneralAttacksABesideTargetWithAllItsUnits) {
  SETTLEMENT town;
  town.owner = 0;
  game.strategy.place_object(&town, HERE.x, HERE.y);
  ARMY* garrison = new ARMY(nullptr, false);
  for (int32_t i = 0; i < 4; ++i) garrison->add_unit(HF_NEW(UNIT), 0);
  town.add_garrison(garrison);
  town.set_garrison(garrison);
  CHARACTER* captain = character(*red, general_entry, HERE, 4);
  captain->set_unit(garrison->units[2]);
  const std::vector<UNIT*> everything = all_units(garrison);
  CHARACTER* enemy = character(*blue, general_entry, BESIDE, 1);
  army(*blue, enemy, 2);

  red->attack_with_units(group(garrison, {1}), BESIDE);

  // The whole garrison was chosen for the proxy, which now stands for its
  // commander; the garrison left the town for the attacking army.
  EXPECT_EQ(MAP_SELECTION::selections(), std::vector<std::vector<UNIT*>>{everything});
  EXPECT_EQ(game.strategy.group_proxy.in_use, 1);
  EXPECT_EQ(game.strategy.group_proxy.stands_for, captain);
  EXPECT_TRUE(town.garrisons.empty());
  EXPECT_EQ(town.garrison_army, nullptr);
  ASSERT_EQ(red->armies.size(), 1u);
  ARMY* attacking = red->armies[0];
  EXPECT_EQ(std::vector<UNIT*>(attacking->units, attacking->units + attacking->unit_count), everything);
  EXPECT_EQ(attacking->get_general(), captain);
  ASSERT_EQ(attacking->attacks.size(), 1u);
  EXPECT_EQ(attacking->attacks[0].target, enemy);
  EXPECT_EQ(attacking->attacks[0].action, "Attack");
  EXPECT_TRUE(proxy->planned_actions[0].adjacent);
}
