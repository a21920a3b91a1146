#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/climates.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/test_description.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/daytype_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/shell/game_setup.h"
#include "game/shell/game_start.h"
#include "game/display/models/scene_lighting_stand_in.h"
#include "game/shell/tests/byte_form_files.h"

namespace {

// The sample's factions, cultures, buildings, character types, names,
// climates and day types, the regions' rebel type with its unit types (four
// of them); a battle of its own. The battle world builds its map, the
// sample campaign's painted 24 x 16 map.
class BattleWorld : public SAMPLE_CAMPAIGN_MAP {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_MAP::SetUp();
    rebels.emplace();
    ASSERT_TRUE(load_character_types()) << data_error_text();
    ASSERT_TRUE(load_names()) << data_error_text();
    ASSERT_TRUE(climate_db().load());
    ASSERT_TRUE(daytype_db().load()) << data_error_text();
    set_battle(&battle);
    red = faction("red_house");
    blue = faction("blue_house");
    setup.is_battle = 1;
    setup.playable_factions.add(red);
    setup.playable_factions.add(blue);
    use_slot(red, 0, true);
    use_slot(blue, 1, false);
    setup.battle_world.tile_x = 12;
    setup.battle_world.tile_y = 3;
  }
  void TearDown() override {
    world.clear();
    set_battle(nullptr);
    get_lighting() = LIGHTING();
    daytype_db().unload();
    climate_db().unload();
    unload_names();
    unload_character_types();
    rebels.reset();
    SAMPLE_CAMPAIGN_MAP::TearDown();
  }

  void use_slot(int32_t faction_index, int32_t alliance, bool human) {
    WORLD_SETUP_SLOT& slot = setup.slots[faction_index];
    slot.used = 1;
    slot.human = human ? 1 : 0;
    slot.faction = faction_index;
    slot.alliance = alliance;
  }
  static BATTLE_SETUP_UNIT unit(int32_t type, uint8_t experience, uint8_t weapon, uint8_t armour) {
    BATTLE_SETUP_UNIT record;
    record.unit_type = type;
    record.experience = experience;
    record.weapon = weapon;
    record.armour = armour;
    return record;
  }
  FACTION& faction_of(int32_t index) { return *world.faction_at(index); }
  const BATTLE_SETUP_RECORD& record() const { return battle.setup_record; }

  std::optional<TEST_REBEL_TYPES> rebels;
  BATTLE battle;
  WORLD_SETUP setup;
  int32_t red = 21;
  int32_t blue = 21;
};

// As a game starts it (the game's set-up and slots handed to WORLD::build):
// one army per slot with its units (experience kept to 4 bits and capped at
// 9, weapon to 3 bits, armour capped at 3; an unknown unit type left out),
// the named and the drawn general, the AI bytes of the side outside the
// player's alliance, and the battle's alliances, home faction and armies.
TEST_F(BattleWorld, CustomBattleFromSlotsGivesOneArmyPerSlot) {
  dev_console().ai_enabled = false;
  dev_console().overridden_faction = 3;
  GAME_SETUP game;
  game.is_battle = 1;
  game.playable_factions = setup.playable_factions;
  game.battle_world.tile_x = 12;
  game.battle_world.tile_y = 3;
  GAME_SETUP_SLOT slots[GAME_SETUP_SLOT_COUNT];
  slots[red].set_faction(red);
  slots[red].set_human(1);
  slots[blue].set_faction(blue);
  slots[blue].set_alliance(1);
  BATTLE_SETUP& red_army = slots[red].battle;
  red_army.append_unit(unit(0, 0x13, 0x0A, 5));
  red_army.append_unit(unit(1, 0x1C, 0x01, 2));
  red_army.append_unit(unit(7, 1, 1, 1));
  red_army.append_unit(unit(-1, 1, 1, 1));
  slots[blue].battle.append_unit(unit(1, 0, 0, 0));
  BATTLE_WORLD_SLOT& red_slot = game.battle_world.slots[red];
  red_slot.general_name = UNISTRING("Marcus Vell");
  red_slot.position_x = 120.0f;
  red_slot.position_z = -40.0f;
  red_slot.heading = 90.0f;
  const int32_t ai[4] = {7, 8, 9, 10};
  std::copy(ai, ai + 4, game.battle_world.slots[blue].ai_values);
  std::copy(ai, ai + 4, red_slot.ai_values);
  game.battle_world.settlement_values[0] = 2;

  ASSERT_TRUE(world.build(world_setup_of(game, slots)));
  EXPECT_TRUE(dev_console().ai_enabled);
  EXPECT_EQ(dev_console().overridden_faction, 21);
  EXPECT_EQ(world.world_kind, 3);
  EXPECT_EQ(world.built, 1);
  EXPECT_EQ(rescale_units, 0);
  ASSERT_EQ(faction_of(red).armies.size(), 1u);
  ASSERT_EQ(faction_of(blue).armies.size(), 1u);

  const ARMY& army = *faction_of(red).armies[0];
  ASSERT_EQ(army.unit_count, 2u);
  EXPECT_EQ(army.units[0]->experience, 3u);
  EXPECT_EQ(army.units[0]->weapon_level, 2u);
  EXPECT_EQ(army.units[0]->armour_level, 3u);
  EXPECT_EQ(army.units[1]->experience, 9u);
  EXPECT_EQ(army.units[1]->weapon_level, 1u);
  EXPECT_EQ(army.units[1]->armour_level, 2u);
  ASSERT_NE(army.general, nullptr);
  EXPECT_EQ(army.general->record->full_name(), "Marcus Vell");
  EXPECT_EQ(army.general->record->age, 30);
  EXPECT_FLOAT_EQ(army.battle_x, 120.0f);
  EXPECT_FLOAT_EQ(army.battle_z, -40.0f);
  EXPECT_FLOAT_EQ(army.battle_heading, 90.0f);
  for (const auto& set : army.ai_values) EXPECT_EQ(std::vector<int>(set, set + 4), std::vector<int>({0, 0, 0, 0}));

  const ARMY& enemy = *faction_of(blue).armies[0];
  EXPECT_EQ(enemy.unit_count, 1u);
  ASSERT_NE(enemy.general, nullptr);
  EXPECT_FALSE(enemy.general->record->full_name().empty());
  for (const auto& set : enemy.ai_values) EXPECT_EQ(std::vector<int>(set, set + 4), std::vector<int>({7, 8, 9, 10}));

  ASSERT_EQ(record().alliances.size(), 2u);
  EXPECT_EQ(record().alliances[0].local, 1);
  EXPECT_EQ(record().alliances[1].local, 0);
  EXPECT_TRUE(record().alliances[0].factions.contains(red));
  EXPECT_TRUE(record().alliances[1].factions.contains(blue));
  EXPECT_EQ(record().home_faction, red);
  EXPECT_EQ(record().armies, (std::vector<ARMY*>{faction_of(red).armies[0], faction_of(blue).armies[0]}));
  EXPECT_EQ(record().battle_kind, 2);
  EXPECT_EQ(record().settlement, nullptr);
  EXPECT_EQ(world.settlements.count(), 0u);
}

// The AI bytes of a slot outside the player's alliance follow the first
// settlement value: none when negative, the first only at 2, the third and
// fourth above 1.
TEST_F(BattleWorld, AiValuesFollowTheFirstSettlementValue) {
  const int32_t ai[4] = {7, 8, 9, 10};
  std::copy(ai, ai + 4, setup.battle_world.slots[blue].ai_values);
  const struct {
    int32_t value;
    std::vector<int> bytes;
  } rows[] = {{-1, {0, 0, 0, 0}}, {0, {0, 8, 0, 0}}, {1, {0, 8, 0, 0}}, {2, {7, 8, 9, 10}}, {3, {0, 8, 9, 10}}};
  for (const auto& row : rows) {
    setup.battle_world.settlement_values[0] = row.value;
    ASSERT_TRUE(world.build_battle(setup));
    const ARMY& army = *faction_of(blue).armies.at(0);
    EXPECT_EQ(std::vector<int>(army.ai_values[0], army.ai_values[0] + 4), row.bytes) << row.value;
    EXPECT_EQ(std::vector<int>(army.ai_values[1], army.ai_values[1] + 4), row.bytes) << row.value;
  }
}

// A settlement level above the culture's highest is capped to it; the
// settlement stands on the battle tile's centre in map units, belongs to the
// home faction and is the battle's.
TEST_F(BattleWorld, SettlementIsCappedByCultureAndStandsOnTheTile) {
  const CULTURE* culture = culture_db().culture(faction_db().culture_of(blue));
  ASSERT_LT(culture->highest_level, 5);
  setup.battle_world.settlement_level = 5;
  setup.battle_world.settlement_faction = blue;
  setup.battle_world.settlement_name = UNISTRING("Ardent");
  ASSERT_TRUE(world.build_battle(setup));
  ASSERT_EQ(world.settlements.count(), 1u);
  const SETTLEMENT& settlement = *world.settlements.at(0);
  EXPECT_EQ(settlement.level, culture->highest_level);
  EXPECT_EQ(settlement.culture_faction, blue);
  EXPECT_EQ(settlement.owner, red);
  EXPECT_EQ(settlement.x, 12 * 200000 + 100000);
  EXPECT_EQ(settlement.y, 3 * 200000 + 100000);
  EXPECT_TRUE(settlement.display_name.equals(UNISTRING("Ardent")));
  EXPECT_EQ(faction_of(red).settlements, std::vector<SETTLEMENT*>{world.settlements.at(0)});
  ASSERT_NE(get_world_map()->region_at(12, 3), nullptr);
  EXPECT_EQ(get_world_map()->region_at(12, 3)->settlement, world.settlements.at(0));
  EXPECT_EQ(record().settlement, world.settlements.at(0));
  EXPECT_EQ(record().battle_kind, 3);
}

// Objectives by the settlement, the siege flag and the objective mode: every
// alliance destroys or routs, the sides outside the player's alliance also
// capture the settlement when there is one to fight over; mode 1 in a field
// battle decides it at the time limit instead.
TEST_F(BattleWorld, ObjectivesFollowTheObjectiveMode) {
  const struct {
    const char* what;
    int32_t level;
    uint8_t siege;
    int32_t mode;
    std::vector<int32_t> player, enemy;
    uint8_t decided;
    uint8_t siege_described;
  } rows[] = {
      {"field battle, default objectives", 6, 0, 0, {1}, {1}, 0, 0},
      {"field battle, decided at the time limit", 6, 0, 1, {}, {}, 1, 0},
      {"siege, mode 1", 6, 1, 1, {1}, {1, 4}, 0, 1},
      {"settlement, mode 1", 1, 0, 1, {1}, {1, 4}, 0, 0},
      {"settlement and siege flag", 1, 1, 0, {1}, {1, 4}, 0, 0},
  };
  for (const auto& row : rows) {
    setup.battle_world.settlement_level = row.level;
    setup.battle_world.siege = row.siege;
    setup.battle_world.objective_mode = row.mode;
    ASSERT_TRUE(world.build_battle(setup)) << row.what;
    ASSERT_EQ(record().alliances.size(), 2u) << row.what;
    for (int32_t a = 0; a < 2; ++a) {
      std::vector<int32_t> types;
      for (const BATTLE_OBJECTIVE& objective : record().alliances[a].objectives) {
        types.push_back(objective.type);
        EXPECT_EQ(objective.state, 1) << row.what;
        EXPECT_EQ(objective.alliance, a) << row.what;
        EXPECT_EQ(objective.target, nullptr) << row.what;
      }
      EXPECT_EQ(types, a == 0 ? row.player : row.enemy) << row.what;
    }
    EXPECT_EQ(record().decided_at_time_limit, row.decided) << row.what;
    EXPECT_EQ(battle.siege_description.set, row.siege_described) << row.what;
    EXPECT_EQ(battle.siege_alliances.size(), row.level < 6 || row.siege ? 2u : 0u) << row.what;
    if (row.siege_described) {
      EXPECT_EQ(battle.siege_description.army, faction_of(red).armies.at(0)) << row.what;
    }
  }
}

// Day 182 in summer (90 after the 92-day wrap), 46 in winter, at the set-up's
// hour; the end date a year on; the battle's length.
TEST_F(BattleWorld, BattleDayFollowsTheSeason) {
  const struct {
    int32_t season;
    int32_t day;
  } rows[] = {{0, 46}, {1, 90}, {2, 90}, {3, 90}};
  for (const auto& row : rows) {
    setup.battle_world.year = 120;
    setup.battle_world.season = row.season;
    setup.battle_world.hour = 15.5f;
    setup.battle_world.length_hours = 2.0f;
    ASSERT_TRUE(world.build_battle(setup));
    EXPECT_EQ(world.calendar.current_time.day, row.day) << row.season;
    EXPECT_FLOAT_EQ(world.calendar.current_time.hour, 15.5f) << row.season;
    EXPECT_EQ(world.calendar.current_date.year, 120);
    EXPECT_EQ(world.calendar.end_date.year, 121);
    EXPECT_EQ(world.calendar.end_date.season, row.season);
    EXPECT_EQ(world.calendar.battle_length_ticks, 3600);
  }
}

// Outside input of a network battle: a tile off the map or a slot out of
// range refuses the build; so does a set-up without the battle flag.
TEST_F(BattleWorld, BadSetUpsAreRefused) {
  const struct {
    const char* what;
    int32_t x, y, alliance, faction;
    uint8_t is_battle;
  } rows[] = {
      {"no battle flag", 12, 3, 1, -1, 0},   {"tile left of the map", -1, 3, 1, -1, 1},
      {"tile above the map", 12, 16, 1, -1, 1}, {"tile right of the map", 24, 0, 1, -1, 1},
      {"alliance 8", 12, 3, 8, -1, 1},       {"faction 21", 12, 3, 1, 21, 1},
  };
  for (const auto& row : rows) {
    WORLD_SETUP bad = setup;
    bad.is_battle = row.is_battle;
    bad.battle_world.tile_x = row.x;
    bad.battle_world.tile_y = row.y;
    bad.slots[blue].alliance = row.alliance;
    if (row.faction >= 0) bad.slots[blue].faction = row.faction;
    world.built = 0;
    EXPECT_FALSE(world.build_battle(bad)) << row.what;
    EXPECT_EQ(world.built, 0) << row.what;
    EXPECT_TRUE(record().armies.empty()) << row.what;
  }
}

// The tile rule: a river or river source keeps a settlement off unless one
// is named; unless it is a ford, the tile and its neighbours (across for
// river models 22..43, up and down below) get road level 2 and keep their
// other fields; off-map neighbours are passed over.
TEST(BattleTile, FeatureBitsKeepSettlementsOffAndMarkThreeTiles) {
  struct ROW {
    const char* what;
    int32_t x, y;
    uint8_t features, ground;
    bool named, takes;
    std::vector<std::pair<int32_t, int32_t>> marked;
  };
  const std::vector<ROW> rows = {
      {"no river", 2, 2, 0x00, 0, false, true, {}},
      {"owner bit only", 2, 2, 0x10, 0, false, true, {}},
      {"source, model 10: up and down", 2, 2, 0x20, 10, false, false, {{2, 1}, {2, 2}, {2, 3}}},
      {"river, model 21: up and down", 2, 2, 0x40, 21, false, false, {{2, 1}, {2, 2}, {2, 3}}},
      {"source, model 22: across", 2, 2, 0x20, 22, false, false, {{1, 2}, {2, 2}, {3, 2}}},
      {"source, model 43: across", 2, 2, 0x20, 43, false, false, {{1, 2}, {2, 2}, {3, 2}}},
      {"source and ford: no mark", 2, 2, 0xA0, 22, false, false, {}},
      {"source, named settlement", 2, 2, 0x20, 22, true, true, {}},
      {"corner, across", 0, 0, 0x60, 33, false, false, {{0, 0}, {1, 0}}},
      {"corner, up and down", 4, 4, 0x20, 11, false, false, {{4, 3}, {4, 4}}},
  };
  for (const ROW& row : rows) {
    WORLD_MAP map;
    map.set_size(5, 5, 1);
    // The row's bits: 0x10 an owner bit, 0x20 river source, 0x40 river,
    // 0x80 ford; every tile starts with road level 7 and other bits set.
    TILE& at = map.tile(row.x, row.y);
    at.owner = (row.features & 0x10) != 0 ? 16 : 0;
    at.river_source = (row.features & 0x20) != 0;
    at.river = (row.features & 0x40) != 0;
    at.ford = (row.features & 0x80) != 0;
    at.model_id = static_cast<int16_t>(row.ground);
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 5; ++x) map.tile(x, y).road_level = 7, map.tile(x, y).coast_code = 7;
    }
    EXPECT_EQ(battle_tile_takes_settlement(map, row.x, row.y, row.named), row.takes) << row.what;
    for (int32_t y = 0; y < 5; ++y) {
      for (int32_t x = 0; x < 5; ++x) {
        const bool marked = std::find(row.marked.begin(), row.marked.end(), std::make_pair(x, y)) != row.marked.end();
        EXPECT_EQ(map.tile(x, y).road_level, marked ? 2u : 7u) << row.what << " at " << x << ", " << y;
        EXPECT_EQ(map.tile(x, y).coast_code, 7u) << row.what << " at " << x << ", " << y;
      }
    }
  }
}

// A stored battle date is applied when the battle opens and the campaign
// date comes back when it closes; without one nothing changes.
TEST_F(BattleWorld, BattleDateIsAppliedAndTheCampaignDateRestored) {
  world.calendar.current_date.set(250, 2);
  world.calendar.set_battle_time(20, 10.0f);
  const CALENDAR_TIME time_before = world.calendar.current_time;
  EXPECT_FALSE(world.apply_battle_date());
  world.restore_campaign_date();
  EXPECT_EQ(world.calendar.current_date.year, 250);
  EXPECT_EQ(world.calendar.current_date.season, 2);
  EXPECT_EQ(world.calendar.current_time.day, time_before.day);
  EXPECT_EQ(world.calendar.current_time.hour, time_before.hour);
  EXPECT_EQ(get_lighting().battle_date, 0);

  // A day type the weather does not know: refused, the calendar kept.
  world.set_battle_date(8.0f, 10, 0.5f, "no_such_day", "calm");
  EXPECT_FALSE(world.apply_battle_date());
  EXPECT_EQ(world.saved_year, 250);
  EXPECT_EQ(world.calendar.current_date.season, 2);
  EXPECT_EQ(world.calendar.current_time.day, time_before.day);

  world.set_battle_date(8.0f, 10, 0.5f, "winter_grey", "calm");
  ASSERT_TRUE(world.apply_battle_date());
  EXPECT_EQ(world.saved_year, 250);
  EXPECT_EQ(world.saved_season, 2);
  EXPECT_EQ(world.calendar.current_date.year, 250);
  EXPECT_EQ(world.calendar.current_date.season, 3);
  EXPECT_FLOAT_EQ(world.calendar.latitude, 0.5f);
  EXPECT_EQ(world.calendar.current_time.day, 10);
  EXPECT_FLOAT_EQ(world.calendar.current_time.hour, 8.0f + 1.0f / 1800.0f);
  EXPECT_EQ(get_lighting().battle_date, 1);
  world.restore_campaign_date();
  EXPECT_EQ(world.calendar.current_date.season, 2);
  EXPECT_EQ(world.battle_date_pending, 0);
}

// A battle tick advances the time of day and the weather's hour only while
// the battle fights and no battle date applies; the wind and the battle's own
// tick run on every tick.
TEST_F(BattleWorld, BattleTickAdvancesTimeOnlyWithoutAPendingDate) {
  ASSERT_TRUE(world.build_battle(setup));
  battle.phase = 5;
  const struct {
    const char* what;
    uint32_t phase;
    uint8_t pending;
    bool time_moves;
  } rows[] = {{"fighting", 5, 0, true}, {"deploying", 4, 0, false}, {"date pending", 5, 1, false}};
  for (const auto& row : rows) {
    battle.phase = row.phase;
    world.battle_date_pending = row.pending;
    world.weather.gust_end_time = 0.0f;
    const float hour = world.calendar.current_time.hour;
    const uint32_t ticks = battle.world_ticks;
    world.battle_tick(true);
    EXPECT_EQ(world.calendar.current_time.hour != hour, row.time_moves) << row.what;
    EXPECT_GT(world.weather.gust_end_time, 0.0f) << row.what;
    EXPECT_EQ(battle.world_ticks, ticks + 1) << row.what;
    EXPECT_EQ(battle.last_tick_view_only, 1) << row.what;
  }
}

// A prologue battle's script read into the battle world: its set-up section
// after the second "battle" line, the two sides' first armies set against
// each other, the alliances rebuilt, the pending engagement started; a
// missing file answers false.
TEST_F(BattleWorld, PrologueBattleScriptSetsTheFirstArmiesAgainstEachOther) {
  setup.slots[red].army.append_unit(unit(0, 0, 0, 0));
  setup.slots[blue].army.append_unit(unit(1, 0, 0, 0));
  setup.battle_world.slots[red].general_name = UNISTRING("Marcus Vell");
  setup.battle_world.slots[blue].general_name = UNISTRING("Titus Varro");
  ASSERT_TRUE(world.build_battle(setup));
  const std::string area = "deployment_area_point 0 0\ndeployment_area_point 10 0\ndeployment_area_point 0 10\n";
  const std::string text = "; the opening of the campaign\nbattle\nplayable\nend\nbattle\t12, 3\n"
                           "home_faction\tred_house\nalliance\tred_house\nalliance\tblue_house\n"
                           "army\tred_house, Marcus Vell\n" + area + "unit 0 5 5 90\n"
                           "army\tblue_house, Titus Varro\n" + area + "unit 0 50 50 270\n";
  std::filesystem::create_directories("data/world/maps/battle/prologue_a");
  std::ofstream("data/world/maps/battle/prologue_a/descr_battle.txt", std::ios::binary) << text;

  EXPECT_FALSE(world.load_battle_script(UNISTRING("prologue_b")));
  ASSERT_TRUE(world.load_battle_script(UNISTRING("prologue_a"))) << data_error_text();
  EXPECT_TRUE(battle.script_name.equals(UNISTRING("prologue_a")));
  ARMY* red_army = faction_of(red).armies.at(0);
  ARMY* blue_army = faction_of(blue).armies.at(0);
  EXPECT_EQ(record().script_kind, 3);
  EXPECT_EQ(record().home_faction, red);
  EXPECT_EQ(red_army->battle_enemy, blue_army);
  EXPECT_EQ(blue_army->battle_enemy, red_army);
  EXPECT_EQ(battle.alliance_rebuilds, 1u);
  EXPECT_EQ(strategy.engagement_starts, 1u);
}

// The unit records travel in the set-up's stream form; version 1 is still
// read, without units; damaged records are refused.
TEST(BattleSetupStream, UnitRecordsRoundTripAndOldFormsRead) {
  BATTLE_SETUP written;
  written.army = 5;
  written.append_unit(BATTLE_SETUP_UNIT{3, 2, 1, 17});
  written.append_unit(BATTLE_SETUP_UNIT{9, 0, 7, 0});
  BYTE_FORM_FILES files;
  const std::vector<uint8_t> bytes = files.written([&](OUTPUT_FILE& file) { EXPECT_TRUE(written.write(file)); });
  const std::vector<uint8_t> expected = {2,  5, 0, 0, 0, 2, 0, 0, 0, 17, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 7, 0, 9};
  EXPECT_EQ(bytes, expected);
  BATTLE_SETUP read;
  INPUT_FILE stream;
  ASSERT_TRUE(files.open(stream, bytes));
  ASSERT_TRUE(read.read(stream));
  EXPECT_EQ(read.army, 5);
  ASSERT_EQ(read.unit_count, 2);
  EXPECT_EQ(read.units[0].unit_type, 17);
  EXPECT_EQ(read.units[0].experience, 3);
  EXPECT_EQ(read.units[0].armour, 2);
  EXPECT_EQ(read.units[0].weapon, 1);
  EXPECT_EQ(read.units[1].weapon, 7);

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool good;
    int32_t units;
  } rows[] = {
      {"version 1", {1, 4, 0, 0, 0}, true, 0},
      {"version 3", {3, 4, 0, 0, 0, 0, 0, 0, 0}, false, 0},
      {"21 units", {2, 4, 0, 0, 0, 21, 0, 0, 0}, false, 0},
      {"negative count", {2, 4, 0, 0, 0, 255, 255, 255, 255}, false, 0},
      {"unit cut short", {2, 4, 0, 0, 0, 1, 0, 0, 0, 17, 0, 0, 0, 1}, false, 0},
  };
  for (const auto& row : rows) {
    BATTLE_SETUP record;
    record.append_unit(BATTLE_SETUP_UNIT{});
    INPUT_FILE input;
    ASSERT_TRUE(files.open(input, row.bytes));
    EXPECT_EQ(record.read(input), row.good) << row.what;
    EXPECT_EQ(record.unit_count, row.good ? row.units : 1) << row.what;
  }
}

}  // namespace
