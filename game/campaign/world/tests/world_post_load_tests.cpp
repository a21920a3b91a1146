#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/tests/campaign_test_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

namespace {

template <class T>
uint32_t id_of(const T* object) {
  return object != nullptr ? object->save_id : 0;
}

// Puts the world in the state a read leaves it in: every object registered
// with the pointer map under its save id and every link kept as the linked
// object's id, so that the families' fix-ups give back the links as they
// stand. The map lives until release_loaded.
void mark_loaded(WORLD& world) {
  ASSERT_TRUE(SAVE_POINTER_MAP::create());
  for (uint32_t i = 0; i < world.settlements.count(); ++i) {
    SETTLEMENT* settlement = world.settlements.at(i);
    SAVE_POINTER_MAP::add_settlement(settlement, settlement->save_id);
    settlement->saved_governor_id = id_of(settlement->governor);
    settlement->saved_garrison_army_id = id_of(settlement->garrison_army);
  }
  for (int32_t f = 0; f < world.faction_count; ++f) {
    FACTION* faction = world.turn_order[f];
    SAVE_POINTER_MAP::add_faction(faction, faction->save_id);
    faction->saved_links = FACTION::SAVED_LINKS();
    faction->saved_links.leader = id_of(faction->leader);
    faction->saved_links.heir = id_of(faction->heir);
    faction->saved_links.capital = id_of(faction->capital);
    for (const SETTLEMENT* settlement : faction->settlements) faction->saved_links.settlements.push_back(id_of(settlement));
    for (FORT* fort : faction->forts) {
      SAVE_POINTER_MAP::add_fort(fort, fort->save_id);
      faction->saved_links.forts.push_back(fort->save_id);
    }
    for (PORT* port : faction->ports) {
      SAVE_POINTER_MAP::add_port(port, port->save_id);
      faction->saved_links.ports.push_back(port->save_id);
    }
    for (WATCHTOWER* tower : faction->watchtowers) {
      SAVE_POINTER_MAP::add_watchtower(tower, tower->save_id);
      faction->saved_links.watchtowers.push_back(tower->save_id);
    }
    for (const CHARACTER* pending : faction->pending_characters)
      faction->saved_links.pending.push_back(id_of(pending));
    for (const auto& watched : faction->watched_characters)
      faction->saved_links.watched.push_back(id_of(watched->get()));
    for (const std::unique_ptr<CHARACTER_RECORD>& record : faction->character_records) {
      SAVE_POINTER_MAP::add_character_record(record.get(), record->save_id);
      record->saved_links.character = id_of(record->character);
    }
    for (CHARACTER* character : faction->characters) {
      SAVE_POINTER_MAP::add_character(character, character->save_id);
      const SETTLEMENT* home = character->residence != nullptr ? character->residence->as_settlement() : nullptr;
      character->saved_links = {id_of(character->record), id_of(character->army), id_of(character->travelling_with),
                                id_of(home), id_of(character->unit), id_of(character->siege_target),
                                id_of(character->action.army)};
    }
    for (ARMY* army : faction->armies) {
      SAVE_POINTER_MAP::add_army(army, army->save_id);
      army->saved_links = {id_of(army->faction), id_of(army->general), id_of(army->settlement), id_of(army->carrier),
                           id_of(army->general_unit), {}, {}};
      for (const CHARACTER* traveller : army->travellers) army->saved_links.travellers.push_back(id_of(traveller));
      for (const ARMY* carried : army->carried) army->saved_links.carried.push_back(id_of(carried));
      for (uint32_t u = 0; u < army->unit_count; ++u) {
        SAVE_POINTER_MAP::add_unit(army->units[u], army->units[u]->save_id);
        army->units[u]->saved_character = id_of(army->units[u]->character);
      }
    }
  }
}

// Three factions (0, 1, 2 in turn order) on the 40 x 10 block map (rows 8
// and 9 are sea); the world is the game's. Characters and armies are made
// here and handed to their factions, settlements to the world's list.
class POST_LOAD : public ::testing::Test {
 protected:
  void SetUp() override {
    set_world(&world);
    for (int32_t i = 0; i < 3; ++i) world.add_faction(i);
    world.world_kind = 1;
    for (int32_t type = 0; type < CHARACTER_TYPE_COUNT; ++type) entries[type].type = type;
  }
  void TearDown() override {
    SAVE_POINTER_MAP::release();
    set_battle(nullptr);
    world.clear();
    set_world(nullptr);
  }

  // The world as a read leaves it, then its repairs.
  void fix_up() {
    mark_loaded(world);
    world.post_load_fixup();
    SAVE_POINTER_MAP::release();
  }

  CHARACTER* character(int32_t faction, int32_t type, int32_t x, int32_t y) {
    FACTION* owner = world.faction_at(faction);
    CHARACTER* made = HF_NEW(CHARACTER, owner->new_record(), &entries[type]);
    owner->add_character(made);
    if (x >= 0) game.strategy.place_object(made, x, y);
    return made;
  }
  // A general on the tile leading a new army of units plain units.
  ARMY* army_at(int32_t faction, int32_t x, int32_t y, uint32_t units, int32_t type = CHARACTER_TYPE_GENERAL) {
    CHARACTER* general = character(faction, type, x, y);
    ARMY* army = world.faction_at(faction)->create_army(general);
    add_units(*army, units);
    return army;
  }
  static void add_units(ARMY& army, uint32_t units) {
    for (uint32_t i = 0; i < units; ++i) army.add_unit(HF_NEW(UNIT), 0);
  }
  SETTLEMENT* settlement_at(int32_t x, int32_t y, int32_t owner) {
    SETTLEMENT* made = new SETTLEMENT();
    made->owner = owner;
    world.settlements.add(made);
    game.strategy.place_object(made, x, y);
    return made;
  }

  CAMPAIGN_TEST_MAP game;
  WORLD world;
  CHARACTER_TYPE_ENTRY entries[CHARACTER_TYPE_COUNT];
};

struct STAND_TILE {
  int32_t x, y;
  bool operator==(const STAND_TILE&) const = default;
};

std::vector<STAND_TILE> afloat_queries(const STRATEGY_MAP& strategy) {
  std::vector<STAND_TILE> tiles;
  for (const STRATEGY_MAP::STAND_QUERY& query : strategy.stand_queries) {
    if (query.movement_kind == 3) tiles.push_back({query.x, query.y});
  }
  return tiles;
}

TEST_F(POST_LOAD, FactionIndexCurrentFactionAndLoadedStateAreRebuilt) {
  FACTION* second = world.turn_order[1];
  world.faction_by_index[0] = nullptr;
  world.faction_by_index[1] = world.turn_order[2];
  world.faction_by_index[7] = second;
  mark_loaded(world);
  world.saved_current_faction = second->save_id;
  world.post_load_fixup();
  for (int32_t index = 0; index < WORLD_FACTION_SLOTS; ++index) {
    EXPECT_EQ(world.faction_by_index[index], index < 3 ? world.turn_order[index] : nullptr) << index;
  }
  EXPECT_EQ(world.current_faction, second);
  EXPECT_EQ(world.world_kind, 0);
  // A saved id the pointer map does not know leaves no current faction.
  world.saved_current_faction = second->save_id + 1000;
  world.post_load_fixup();
  EXPECT_EQ(world.current_faction, nullptr);
}

TEST_F(POST_LOAD, ArmyFlagFollowsArmyResidenceAndAction) {
  struct CASE {
    const char* what;
    bool army, residence, action_clears;
    uint8_t before, after;
  };
  const CASE cases[] = {
      {"a leader gets the flag", true, false, false, 0, 1},
      {"a leader keeps it even in a residence", true, true, true, 0, 1},
      {"a resident without an army loses it", false, true, false, 1, 0},
      {"an action that clears it", false, false, true, 1, 0},
      {"neither: the flag stays", false, false, false, 1, 1},
  };
  std::vector<CHARACTER*> made;
  for (const CASE& test : cases) {
    const int32_t x = 20 + static_cast<int32_t>(made.size());
    CHARACTER* subject = test.army ? army_at(0, x, 2, 1)->get_general() : character(0, CHARACTER_TYPE_SPY, x, 2);
    subject->status = 2;
    subject->army_flag = test.before;
    subject->action.answers = test.action_clears ? 1u << 3 : 0u;
    if (test.residence) subject->set_residence(settlement_at(x, 2, 0));
    made.push_back(subject);
  }
  fix_up();
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(made[i]->army_flag, cases[i].after) << cases[i].what;
    EXPECT_EQ(made[i]->registered, 1) << cases[i].what;
  }
}

TEST_F(POST_LOAD, GeneralInASettlementOnAnotherTileLosesResidenceAndBodyguard) {
  SETTLEMENT* town = settlement_at(4, 4, 0);
  ARMY* field = army_at(0, 12, 4, 0);
  CHARACTER* general = field->get_general();
  // The town's garrison holds the general's bodyguard and a unit of its own.
  ARMY* garrison = world.faction_at(0)->create_army(nullptr);
  add_units(*garrison, 2);
  UNIT* bodyguard = garrison->units[0];
  UNIT* townsmen = garrison->units[1];
  for (UNIT* unit : {bodyguard, townsmen}) unit->holder = town;
  general->set_unit(bodyguard);
  town->set_garrison(garrison);
  town->governor = general;
  general->set_residence(town);
  // A governor living on his town's tile keeps everything.
  SETTLEMENT* home = settlement_at(20, 4, 1);
  ARMY* home_army = army_at(1, 20, 4, 1);
  CHARACTER* resident = home_army->get_general();
  resident->status = 2;
  resident->set_unit(home_army->units[0]);
  home->set_garrison(home_army);
  home->governor = resident;
  resident->set_residence(home);

  fix_up();
  EXPECT_EQ(general->residence, nullptr);
  EXPECT_EQ(general->unit, nullptr);
  EXPECT_EQ(town->governor, nullptr);
  ASSERT_EQ(garrison->unit_count, 1u);
  EXPECT_EQ(garrison->units[0], townsmen);
  ASSERT_EQ(town->queue_removals.size(), 1u);
  EXPECT_EQ(town->queue_removals[0], bodyguard);
  EXPECT_EQ(town->scroll_refreshes, 1);
  EXPECT_EQ(town->garrison_army, garrison);
  EXPECT_EQ(resident->residence, home);
  EXPECT_EQ(home->governor, resident);
  EXPECT_EQ(home_army->unit_count, 1u);
  EXPECT_EQ(home_army->disbanded, 0);
}

TEST_F(POST_LOAD, AfloatCharacterGoesToTheFirstFreeSeaNeighbourOrLosesItsArmy) {
  struct CASE {
    const char* what;
    int32_t x, y;
    bool army;
    bool fleet_below;  // a fleet stands on the tile straight below
    std::vector<STAND_TILE> tried;
    STAND_TILE end;
    bool disbanded, killed;
  };
  const std::vector<CASE> cases = {
      {"corner of the map, all land: only the three neighbours on the map", 0, 0, true, false,
       {{0, 1}, {1, 1}, {1, 0}}, {0, 0}, true, false},
      {"last land row: the sea straight below", 39, 7, true, false, {{39, 8}}, {39, 8}, false, false},
      {"a fleet below: the next neighbour", 10, 7, true, true, {{10, 8}, {11, 8}}, {11, 8}, false, false},
      {"already at sea: nothing to do", 10, 9, true, false, {}, {10, 9}, false, false},
      {"afloat without an army is lost", 10, 5, false, false, {}, {-1, -1}, false, true},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.what);
    world.clear();
    world.add_faction(0);
    game.strategy.stand_queries.clear();
    CHARACTER* sailor = nullptr;
    ARMY* army = nullptr;
    if (test.army) {
      army = army_at(0, test.x, test.y, 2, CHARACTER_TYPE_ADMIRAL);
      army->is_fleet = 1;
      sailor = army->get_general();
    } else {
      sailor = character(0, CHARACTER_TYPE_DIPLOMAT, test.x, test.y);
    }
    sailor->status = 2;
    sailor->action.kind = CHARACTER_ACTION::AFLOAT;
    if (test.fleet_below) {
      ARMY* other = army_at(0, test.x, test.y + 1, 1, CHARACTER_TYPE_ADMIRAL);
      other->is_fleet = 1;
    }
    fix_up();
    EXPECT_EQ(afloat_queries(game.strategy), test.tried);
    EXPECT_EQ((STAND_TILE{sailor->tile_x, sailor->tile_y}), test.end);
    EXPECT_EQ(sailor->killed, test.killed ? 1 : 0);
    if (army == nullptr) continue;
    EXPECT_EQ(army->disbanded, test.disbanded ? 1 : 0);
    if (test.disbanded) {
      EXPECT_EQ(std::vector<int32_t>(army->disband_arguments, army->disband_arguments + 4),
                (std::vector<int32_t>{1, 1, 3, 1}));
    }
  }
}

TEST_F(POST_LOAD, LeaderOnASettlementTileMovesOffWhenTheMapIsIdle) {
  struct CASE {
    const char* what;
    uint32_t status;
    bool queues;
    void (*block)(STRATEGY_MAP&, BATTLE&);
    bool garrisoned;
    bool moves;
  };
  const CASE cases[] = {
      {"idle map: to the nearest free tile, queued", 0, true, nullptr, false, true},
      {"status 1, not queued", 1, false, nullptr, false, true},
      {"status 2 stays", 2, true, nullptr, false, false},
      {"his army garrisons the settlement: stays", 0, true, nullptr, true, false},
      {"a character moving", 0, true, [](STRATEGY_MAP& map, BATTLE&) { map.moving_characters = 1; }, false, false},
      {"an engagement pending", 0, true, [](STRATEGY_MAP& map, BATTLE&) { map.pending_engagement = 1; }, false, false},
      {"a blocking action", 0, true, [](STRATEGY_MAP& map, BATTLE&) { map.busy = 1; }, false, false},
      {"a battle running", 0, true, [](STRATEGY_MAP&, BATTLE& battle) { battle.running = 1; }, false, false},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.what);
    world.clear();
    world.add_faction(0);
    BATTLE battle;
    set_battle(&battle);
    game.strategy.moving_characters = 0;
    game.strategy.moving_queue.clear();
    game.strategy.pending_engagement = 0;
    game.strategy.busy = 0;
    if (test.block) test.block(game.strategy, battle);
    SETTLEMENT* town = settlement_at(4, 4, 0);
    // A spy on the first tile of the nearest ring keeps it.
    character(0, CHARACTER_TYPE_SPY, 3, 3);
    ARMY* army = army_at(0, 4, 4, 1);
    CHARACTER* general = army->get_general();
    if (test.garrisoned) town->set_garrison(army);
    general->status = test.status;
    general->action.queue_moving = test.queues ? 1 : 0;
    fix_up();
    EXPECT_EQ((STAND_TILE{general->tile_x, general->tile_y}), test.moves ? (STAND_TILE{3, 4}) : (STAND_TILE{4, 4}));
    const bool queued = test.moves && test.queues;
    EXPECT_EQ(game.strategy.moving_queue, queued ? std::vector<CHARACTER*>{general} : std::vector<CHARACTER*>{});
    set_battle(nullptr);
  }
}

// The search the fix-up moves leaders with: rings 1 to 5, dx outside and
// dy inside, and only cells that can take the army.
TEST_F(POST_LOAD, NearestFreeTileSearchOrderAndAdmission) {
  struct CASE {
    const char* what;
    STAND_TILE from;
    std::vector<STAND_TILE> refused;
    int32_t blocked_rings;     // every cell this near is refused
    int32_t settlement_owner;  // -1: no settlement at (11, 3)
    uint32_t garrison_units;
    bool fleet_below;          // a fleet of the mover's faction on (12, 8)
    STAND_TILE to;
  };
  const CASE cases[] = {
      {"first cell of the nearest ring", {12, 4}, {}, 0, -1, 0, false, {11, 3}},
      {"dy runs inside dx", {12, 4}, {{11, 3}}, 0, -1, 0, false, {11, 4}},
      {"column dx -1 taken: dx 0 next", {12, 4}, {{11, 3}, {11, 4}, {11, 5}}, 0, -1, 0, false, {12, 3}},
      {"ring 1 blocked: ring 2 from its corner", {12, 4}, {}, 1, -1, 0, false, {10, 2}},
      {"rings 1 to 5 blocked: stays", {12, 4}, {}, 5, -1, 0, false, {12, 4}},
      {"own settlement that admits the army", {12, 4}, {}, 0, 0, 19, false, {11, 3}},
      {"own settlement too full for the army", {12, 4}, {}, 0, 0, 20, false, {11, 4}},
      {"another faction's settlement", {12, 4}, {}, 0, 1, 0, false, {11, 4}},
      {"sea without a fleet is passed", {12, 7}, {{11, 6}, {11, 7}, {12, 6}}, 0, -1, 0, false, {13, 6}},
      {"an own fleet takes the army", {12, 7}, {{11, 6}, {11, 7}, {12, 6}}, 0, -1, 0, true, {12, 8}},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.what);
    world.clear();
    for (int32_t i = 0; i < 3; ++i) world.add_faction(i);
    game.strategy.refused = {};
    for (const STAND_TILE& tile : test.refused) game.strategy.refuse_tile(tile.x, tile.y, 1);
    for (int32_t dx = -test.blocked_rings; dx <= test.blocked_rings; ++dx) {
      for (int32_t dy = -test.blocked_rings; dy <= test.blocked_rings; ++dy) {
        if (dx != 0 || dy != 0) game.strategy.refuse_tile(test.from.x + dx, test.from.y + dy, 1);
      }
    }
    if (test.settlement_owner >= 0) {
      SETTLEMENT* place = settlement_at(11, 3, test.settlement_owner);
      ARMY* garrison = new ARMY();
      add_units(*garrison, test.garrison_units);
      place->add_garrison(garrison);
    }
    if (test.fleet_below) army_at(0, 12, 8, 0, CHARACTER_TYPE_ADMIRAL)->is_fleet = 1;
    CHARACTER* mover = army_at(0, test.from.x, test.from.y, 1)->get_general();
    const bool moved = !(test.to == test.from);
    EXPECT_EQ(mover->move_to_nearest_free_tile(), moved);
    EXPECT_EQ((STAND_TILE{mover->tile_x, mover->tile_y}), test.to);
  }
  // A dead character is not moved.
  CHARACTER* dead = army_at(0, 20, 4, 1)->get_general();
  dead->record->set_flag(CHARACTER_RECORD_ALIVE, false);
  EXPECT_FALSE(dead->move_to_nearest_free_tile());
  EXPECT_EQ((STAND_TILE{dead->tile_x, dead->tile_y}), (STAND_TILE{20, 4}));
}

// Arrival on an own settlement puts a land army without an action in its
// garrison; anything else leaves the place as it is.
TEST_F(POST_LOAD, ArrivalGarrisonsALandArmyInItsOwnSettlement) {
  struct CASE {
    const char* what;
    int32_t owner;
    uint32_t garrison_units;
    int32_t action_kind;
    bool fleet;
    bool garrisons;
  };
  const CASE cases[] = {
      {"own settlement", 0, 1, 0, false, true},
      {"own settlement, room for exactly the army", 0, 18, 0, false, true},
      {"own settlement without room", 0, 19, 0, false, false},
      {"another faction's settlement", 1, 0, 0, false, false},
      {"a current action", 0, 0, CHARACTER_ACTION::AFLOAT, false, false},
      {"a fleet", 0, 0, 0, true, false},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.what);
    world.clear();
    for (int32_t i = 0; i < 3; ++i) world.add_faction(i);
    SETTLEMENT* town = settlement_at(4, 4, test.owner);
    ARMY* own = new ARMY();
    add_units(*own, test.garrison_units);
    town->add_garrison(own);
    ARMY* army = army_at(0, 4, 4, 2);
    army->is_fleet = test.fleet ? 1 : 0;
    CHARACTER* general = army->get_general();
    general->action.kind = test.action_kind;
    general->process_arrival();
    EXPECT_EQ(general->arrivals, 1);
    EXPECT_EQ(town->garrison_army, test.garrisons ? army : own);
    EXPECT_EQ(army->settlement, test.garrisons ? town : nullptr);
    EXPECT_EQ(general->residence, test.garrisons ? town : nullptr);
  }
}

TEST_F(POST_LOAD, LandArmyAtSeaWithoutAFleetIsDisbanded) {
  ARMY* stranded = army_at(0, 5, 9, 2);
  ARMY* fleet = army_at(0, 15, 9, 2, CHARACTER_TYPE_ADMIRAL);
  fleet->is_fleet = 1;
  ARMY* busy = army_at(0, 25, 9, 2);
  busy->get_general()->status = 2;
  fix_up();
  EXPECT_EQ(stranded->disbanded, 1);
  EXPECT_EQ(std::vector<int32_t>(stranded->disband_arguments, stranded->disband_arguments + 4),
            (std::vector<int32_t>{1, 1, 3, 1}));
  EXPECT_EQ(fleet->disbanded, 0);
  EXPECT_EQ(busy->disbanded, 0);
}

TEST_F(POST_LOAD, CharacterJoinsTheArmyItsActionNames) {
  ARMY* host = army_at(0, 30, 2, 1);
  CHARACTER* diplomat = character(0, CHARACTER_TYPE_DIPLOMAT, 10, 2);
  diplomat->action.army = host;
  CHARACTER* beside = character(0, CHARACTER_TYPE_SPY, 30, 2);
  beside->action.army = host;
  fix_up();
  EXPECT_EQ(diplomat->travelling_with, host);
  EXPECT_EQ((STAND_TILE{diplomat->tile_x, diplomat->tile_y}), (STAND_TILE{30, 2}));
  EXPECT_EQ(beside->travelling_with, nullptr);  // already on the general's tile
}

TEST_F(POST_LOAD, ArmyWithoutAMapPositionGarrisonsItsHolderOrIsDisbanded) {
  SETTLEMENT* full = settlement_at(4, 4, 0);
  ARMY* full_garrison = world.faction_at(0)->create_army(nullptr);
  add_units(*full_garrison, 19);
  full_garrison->units[0]->holder = full;
  full->set_garrison(full_garrison);
  // Two units inside the full town: no room, so the army goes.
  ARMY* crowded = world.faction_at(0)->create_army(nullptr);
  add_units(*crowded, 2);
  crowded->units[1]->holder = full;

  // An army inside a fort with room: its named character and its spy come
  // onto the fort's tile and it becomes the garrison.
  FORT* fort = new FORT(0, nullptr);
  world.forts.push_back(fort);
  game.strategy.place_object(fort, 20, 5);
  ARMY* inside = world.faction_at(0)->create_army(nullptr);
  add_units(*inside, 2);
  inside->units[0]->holder = fort;
  CHARACTER* captain = character(0, CHARACTER_TYPE_NAMED, 25, 5);
  captain->status = 2;
  captain->set_unit(inside->units[1]);
  CHARACTER* spy = character(0, CHARACTER_TYPE_SPY, 26, 5);
  inside->add_character(spy);

  // The same in a fort that has no room for the spy.
  FORT* small = new FORT(0, nullptr);
  small->character_room = 0;
  world.forts.push_back(small);
  game.strategy.place_object(small, 30, 5);
  ARMY* refused = world.faction_at(0)->create_army(nullptr);
  add_units(*refused, 1);
  refused->units[0]->holder = small;
  refused->add_character(character(0, CHARACTER_TYPE_SPY, 31, 5));

  // Nowhere at all.
  ARMY* lost = world.faction_at(0)->create_army(nullptr);
  add_units(*lost, 1);

  fix_up();
  EXPECT_EQ(full_garrison->disbanded, 0);
  EXPECT_EQ(full->garrison_army, full_garrison);
  for (ARMY* gone : {crowded, refused, lost}) {
    EXPECT_EQ(gone->disbanded, 1);
    EXPECT_EQ(gone->unit_count, 0u);
    EXPECT_EQ(std::vector<int32_t>(gone->disband_arguments, gone->disband_arguments + 4),
              (std::vector<int32_t>{1, 1, 3, 0}));
  }
  EXPECT_EQ(small->garrison_army, nullptr);
  EXPECT_EQ(inside->disbanded, 0);
  EXPECT_EQ(fort->garrison_army, inside);
  EXPECT_EQ((STAND_TILE{captain->tile_x, captain->tile_y}), (STAND_TILE{20, 5}));
  EXPECT_EQ((STAND_TILE{spy->tile_x, spy->tile_y}), (STAND_TILE{20, 5}));
}

TEST_F(POST_LOAD, ArmyListedByAnotherFactionGoesToItsOwn) {
  ARMY* army = army_at(0, 10, 2, 1);
  army->set_faction(world.faction_at(2));
  ARMY* unowned = army_at(1, 12, 2, 1);
  unowned->set_faction(nullptr);
  fix_up();
  EXPECT_EQ(world.faction_at(0)->armies, std::vector<ARMY*>{});
  EXPECT_EQ(world.faction_at(2)->armies, std::vector<ARMY*>{army});
  EXPECT_EQ(world.faction_at(1)->armies, std::vector<ARMY*>{unowned});
  EXPECT_EQ(unowned->get_faction(), world.faction_at(1));
}

TEST_F(POST_LOAD, SuperfactionEntriesChangeOnlyFactionsThatExist) {
  // Factions 0, 1, 2 exist. Entry (1, {0, 2}); entry (5, {1}) names a
  // missing superfaction; entry (2, {7}) a missing member; entry (30, {0})
  // an index no faction can have; stray high bits are not faction indices.
  world.superfactions = {{1, 1u << 0 | 1u << 2 | 1u << 25}, {5, 1u << 1}, {2, 1u << 7}, {30, 1u << 0}};
  fix_up();
  const FACTION* factions[3] = {world.faction_at(0), world.faction_at(1), world.faction_at(2)};
  EXPECT_EQ(factions[1]->subfactions, 1u << 0 | 1u << 2);
  EXPECT_EQ(factions[0]->superfaction, 1);
  EXPECT_EQ(factions[1]->superfaction, 5);
  EXPECT_EQ(factions[2]->superfaction, 1);
  EXPECT_EQ(factions[2]->subfactions, 1u << 7);
  EXPECT_EQ(factions[0]->subfactions, 0u);
}

// Region army lists are not saved: the world map's step lists every army
// in the region its saved index names, and an index outside the regions
// leaves the army in none.
TEST_F(POST_LOAD, ArmiesJoinTheRegionsTheirSavedIndicesName) {
  ARMY* first = army_at(0, 2, 2, 1);
  ARMY* second = army_at(1, 10, 3, 1);
  ARMY* lost = army_at(2, 20, 2, 1);
  ASSERT_EQ(first->region_index, 0);
  ASSERT_EQ(second->region_index, 1);
  // As a read leaves them: empty lists, the saved indices in the armies.
  for (int32_t region = 0; region < static_cast<int32_t>(game.map.region_count); ++region) {
    game.map.regions[region].armies.clear();
  }
  lost->region_index = 99;
  fix_up();
  ASSERT_EQ(game.map.regions[0].armies.count(), 1u);
  EXPECT_EQ(game.map.regions[0].armies[0], first);
  ASSERT_EQ(game.map.regions[1].armies.count(), 1u);
  EXPECT_EQ(game.map.regions[1].armies[0], second);
  EXPECT_EQ(game.map.regions[2].armies.count(), 0u);
  EXPECT_EQ(lost->region_index, -1);
}

TEST_F(POST_LOAD, RepairsRunInTheirOrder) {
  step_trace_enable(true);
  step_trace().clear();
  fix_up();
  const std::vector<std::string> expected = {"WORLD::post_load_fixup",
                                             "LANDMARK_MANAGER::resolve_pointers",
                                             "FACTION::resolve_pointers",
                                             "FACTION::resolve_pointers",
                                             "FACTION::resolve_pointers",
                                             "STRATEGY_MAP::resolve_pointers",
                                             "RESOURCE_MANAGER::resolve_pointers",
                                             "WORLD_MAP::resolve_saved_roads",
                                             "SETTLEMENT_LIST::resolve_pointers",
                                             "resolve_port_pointers",
                                             "resolve_fort_pointers",
                                             "resolve_watchtower_pointers",
                                             "MERCENARY_POOL_LIST::relink_regions",
                                             "FACTION_EVENT_LOG::resolve_pointers",
                                             "WORLD::repair_characters",
                                             "WORLD::repair_armies",
                                             "FACTION::post_load_pass_1",
                                             "FACTION::post_load_pass_2",
                                             "FACTION::resolve_missions_after_load",
                                             "WORLD::link_superfactions"};
  EXPECT_EQ(step_trace(), expected);
  step_trace_enable(false);
  step_trace().clear();
}

}  // namespace
