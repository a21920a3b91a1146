// The settlement manager's saved record through real files: a golden record
// written by hand from the format, round trips that give the same bytes and
// put every settlement back on the map, its region and the world's named
// cities, saved links that resolve or miss, and damaged records that fail.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_plan_elements.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/tests/record_bytes.h"
#include "game/db/campaign/tests/sample_building_fixture.h"
#include "game/db/units/unit_db.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

void put_i32(RECORD_BYTES& out, int32_t value) { put_u32(out, static_cast<uint32_t>(value)); }

void put_f32(RECORD_BYTES& out, float value) { put_u32(out, std::bit_cast<uint32_t>(value)); }

// A UNISTRING's stream form: u16 count, then the 16-bit units.
void put_unistring(RECORD_BYTES& out, const char16_t* text) {
  std::u16string units(text);
  out.push_back(static_cast<uint8_t>(units.size()));
  out.push_back(static_cast<uint8_t>(units.size() >> 8));
  for (char16_t unit : units) {
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

// The version block of this program, then the record: what a save holds.
RECORD_BYTES version_block() {
  {
    OUTPUT_FILE out(UNISTRING("versions.bin"), false);
    EXPECT_TRUE(VERSION_REGISTRY::instance().write(out));
  }
  return file_bytes("versions.bin");
}

class SETTLEMENT_SAVE : public SAMPLE_CAMPAIGN_MAP {
 protected:
  void SetUp() override {
    SAMPLE_CAMPAIGN_MAP::SetUp();
    versions = version_block();
    plan = SETTLEMENT_PLAN_DB::find_plan_set(HASHED_STRING("plan_a"));
    ASSERT_NE(plan, nullptr);
  }
  void TearDown() override {
    SAVE_POINTER_MAP::release();
    SAMPLE_CAMPAIGN_MAP::TearDown();
  }

  const BUILDING_TYPE* type(const char* name) const { return building_db().find_type(HASHED_STRING(name)); }

  // A settlement of a region as the description reader makes one: on its
  // tile, shown on the map, its region's, in the world's list.
  SETTLEMENT* settle(int32_t region_index, int32_t owner, int32_t level) {
    MAP_REGION& region = map.regions[static_cast<size_t>(region_index)];
    const int32_t fortification[4] = {0, 0, 2, 0};
    SETTLEMENT* settlement = new SETTLEMENT(plan, level, fortification, owner);
    settlement->owner = owner;
    settlement->founding_faction = owner;
    settlement->population = 4000;
    settlement->region = region_index;
    settlement->name.copy(region.settlement_name);
    settlement->x = (2 * region.settlement_x + 1) * 100000;
    settlement->y = (2 * region.settlement_y + 1) * 100000;
    strategy.place_object(settlement, region.settlement_x, region.settlement_y);
    settlement->placed = true;
    strategy.register_settlement_display(settlement);
    world.settlements.add(settlement);
    map.set_region_settlement(region.index, settlement);
    return settlement;
  }

  // Kesh with two buildings, a queue, a governor and a garrison army of two
  // units; Ardent a village shown nowhere.
  void settle_two() {
    SETTLEMENT* kesh = settle(1, faction("red_house"), 2);
    world.set_kesh_settlement(kesh);
    kesh->display_name = UNISTRING(u"Kesh of the Hills");
    kesh->triumphs = 2;
    kesh->year_founded = -250;
    kesh->battle_position = {1.5f, 2.0f, -3.25f, 1, 7};
    kesh->has_battle_position = true;
    kesh->set_rebel_garrison(3);
    BUILDING* core = new BUILDING(kesh, type("core_building"));
    core->set_level(1, faction("red_house"));
    core->health = 60;
    ASSERT_TRUE(kesh->add_building(core));
    BUILDING* market = new BUILDING(kesh, type("market"));
    market->set_plugin_level(0, 1, faction("blue_house"));
    ASSERT_TRUE(kesh->add_building(market));
    kesh->queued.push_back({type("temple_sun")->index, 0});
    kesh->queued.push_back({type("defenses")->index, 0});
    kesh->governor = &governor;
    ARMY* garrison = new ARMY();
    garrison->set_faction(world.faction_at(faction("red_house")));
    garrison->set_location_info(kesh, 1);
    for (const char* unit_type : {"kesh spearmen", "kesh archers"}) {
      UNIT* unit = UNIT_DB::create_default_unit(&map.regions[1], unit_type, faction("red_house"), 1);
      ASSERT_NE(unit, nullptr);
      ASSERT_TRUE(garrison->add_unit(unit, 0));
    }
    kesh->add_garrison(garrison);
    SETTLEMENT* ardent = settle(2, faction("slave"), 0);
    strategy.displayed.pop_back();
    ardent->visible = 0;
  }

  // The version block and the settlement manager's record in a real file.
  RECORD_BYTES save(const char* path) {
    {
      OUTPUT_FILE out(UNISTRING(path), false);
      EXPECT_TRUE(VERSION_REGISTRY::instance().write(out));
      EXPECT_TRUE(world.settlements.write(out));
    }
    RECORD_BYTES bytes = file_bytes(path);
    return RECORD_BYTES(bytes.begin() + static_cast<std::ptrdiff_t>(versions.size()), bytes.end());
  }

  // A file of the version block and bytes, opened with the block read: in
  // stands on the record.
  void open_save(const RECORD_BYTES& bytes, INPUT_FILE& in) {
    RECORD_BYTES file = versions;
    file.insert(file.end(), bytes.begin(), bytes.end());
    put_file("load.bin", file);
    EXPECT_TRUE(in.open(UNISTRING("load.bin").chars(), true));
    EXPECT_TRUE(VERSION_REGISTRY::instance().read(in));
  }

  // The record read into list, the pointer map made afresh; whether it read
  // and took every byte.
  bool load(const RECORD_BYTES& bytes, SETTLEMENT_LIST& list, bool* all_read = nullptr) {
    INPUT_FILE in;
    open_save(bytes, in);
    EXPECT_TRUE(SAVE_POINTER_MAP::create());
    const bool ok = list.read(in);
    if (all_read) *all_read = in.position() == in.size();
    return ok;
  }

  // Takes every settlement off the map and out of the world, as a load
  // into a cleared world finds it.
  void drop_settlements() {
    strategy.displayed.clear();
    for (MAP_REGION& region : map.used_regions()) region.settlement = nullptr;
    world.set_kesh_settlement(nullptr);
    world.set_constantinople_settlement(nullptr);
    world.settlements.clear();
  }

  // The objects other records bring back before the fix-up: the factions
  // and the governor, under the ids they had.
  void register_other_records() {
    for (int32_t i = 0; i < world.faction_count; ++i)
      SAVE_POINTER_MAP::add_faction(world.turn_order[i], world.turn_order[i]->save_id);
    SAVE_POINTER_MAP::add_character(&governor, governor.save_id);
  }

  const SETTLEMENT_PLAN_SET* plan = nullptr;
  RECORD_BYTES versions;
  CHARACTER governor{nullptr, nullptr};
};

// One settlement record (Kesh's save id 7 on tile (10, 20)) with the fields a
// case changes: a plan set name, a building count and types, a queue count
// and type, a garrison count, the governor's id.
struct DAMAGE {
  const char* name;
  uint32_t settlements = 1;
  const char* plan = "plan_a";
  uint32_t buildings = 1;
  std::vector<const char*> building_types = {"core_building"};
  uint32_t queue = 1;
  const char* queued_type = "market";
  uint32_t garrisons = 0;
  uint32_t governor = 0;
};

RECORD_BYTES damaged_record(const DAMAGE& damage) {
  RECORD_BYTES record;
  put_u32(record, damage.settlements);
  put_u32(record, 7);
  put_text(record, damage.plan);
  for (int i = 0; i < 14; ++i) put_i32(record, 0);
  put_text(record, "kesh");
  put_unistring(record, u"");
  record.insert(record.end(), {1, 1, 0});
  put_i32(record, 10);
  put_i32(record, 20);
  record.push_back(0);
  for (int i = 0; i < 6; ++i) put_u32(record, 0);
  put_u32(record, damage.governor);
  put_u32(record, 0);
  put_u32(record, damage.buildings);
  for (const char* name : damage.building_types) {
    put_u32(record, 8);
    put_text(record, name);
    put_i32(record, 0);   // level
    put_i32(record, 21);  // creator
    for (int i = 0; i < 9; ++i) put_i32(record, 255);
    for (int i = 0; i < 9; ++i) put_i32(record, 21);
    put_i32(record, 100);
  }
  put_u32(record, damage.queue);
  put_text(record, damage.queued_type);
  put_i32(record, 0);
  put_u32(record, damage.garrisons);
  return record;
}

TEST_F(SETTLEMENT_SAVE, GoldenRecordOfOneSettlementReadsAndWritesBackTheSameBytes) {
  const int32_t red = faction("red_house");
  const int32_t blue = faction("blue_house");
  RECORD_BYTES record;
  put_u32(record, 1);  // settlements
  put_u32(record, 0x1234);  // save id
  put_text(record, "plan_a");
  put_i32(record, 3);  // level
  for (int32_t word : {1, 0, 2, 1}) put_i32(record, word);  // fortification
  for (int32_t value : {red, red, blue, -120, 4, 9000, 1, 2100000, 4100000}) put_i32(record, value);
  put_text(record, "Kesh");
  put_unistring(record, u"Kesh");
  record.insert(record.end(), {1, 1, 1});  // placed, visible, shown
  put_i32(record, 10);
  put_i32(record, 20);
  record.push_back(1);  // battle position
  put_f32(record, 0.5f);
  put_f32(record, -1.0f);
  put_f32(record, 2.0f);
  put_i32(record, 3);
  put_i32(record, 11);
  put_i32(record, 5);  // rebel garrison
  put_u32(record, 0);  // governor
  put_u32(record, 0);  // garrison army
  put_u32(record, 1);  // buildings
  put_u32(record, 0x99);
  put_text(record, "market");
  put_i32(record, 0);
  put_i32(record, blue);
  for (int32_t i = 0; i < 9; ++i) put_i32(record, i == 0 ? 1 : 255);  // plugin "weights" at its second level
  for (int32_t i = 0; i < 9; ++i) put_i32(record, i == 0 ? red : 21);
  put_i32(record, 75);
  put_u32(record, 1);  // queue
  put_text(record, "core_building");
  put_i32(record, 2);
  put_u32(record, 0);  // garrison armies

  bool all_read = false;
  ASSERT_TRUE(load(record, world.settlements, &all_read));
  EXPECT_TRUE(all_read);
  ASSERT_EQ(world.settlements.count(), 1u);
  const SETTLEMENT& kesh = *world.settlements.at(0);
  EXPECT_EQ(kesh.save_id, 0x1234u);
  EXPECT_EQ(kesh.plan, plan);
  EXPECT_EQ(kesh.level, 3);
  EXPECT_EQ(kesh.fortification[2], 2);
  EXPECT_EQ(kesh.owner, red);
  EXPECT_EQ(kesh.founding_faction, blue);
  EXPECT_EQ(kesh.year_founded, -120);
  EXPECT_EQ(kesh.population, 9000);
  EXPECT_EQ(kesh.y, 4100000);
  EXPECT_EQ(kesh.battle_position.value, 11);
  EXPECT_EQ(kesh.rebel_garrison, 5);
  ASSERT_EQ(kesh.building_count(), 1u);
  EXPECT_EQ(kesh.get_at(0)->type, type("market"));
  EXPECT_EQ(kesh.get_at(0)->save_id, 0x99u);
  EXPECT_EQ(kesh.get_at(0)->plugin_levels[0], 1);
  EXPECT_EQ(kesh.get_at(0)->plugin_creators[0], red);
  EXPECT_EQ(kesh.get_at(0)->health, 75);
  ASSERT_EQ(kesh.queued.size(), 1u);
  EXPECT_EQ(kesh.queued[0].type, type("core_building")->index);
  EXPECT_EQ(kesh.queued[0].level, 2);
  EXPECT_GT(next_save_id(), 0x1234u);  // later objects never take a loaded id
  // Back on its tile, shown, its region's, the world's Kesh.
  EXPECT_EQ(strategy.get_settlement_at(10, 20), &kesh);
  EXPECT_EQ(strategy.displayed, std::vector<SETTLEMENT*>{world.settlements.at(0)});
  EXPECT_EQ(map.regions[1].settlement, &kesh);
  EXPECT_EQ(world.kesh_settlement(), &kesh);
  EXPECT_EQ(SAVE_POINTER_MAP::find_settlement(0x1234), &kesh);
  EXPECT_EQ(SAVE_POINTER_MAP::find_building(0x99), kesh.get_at(0));

  world.settlements.resolve_pointers();
  EXPECT_EQ(save("again.bin"), record);
}

TEST_F(SETTLEMENT_SAVE, RoundTripGivesTheSameBytesAndTheSamePlaces) {
  settle_two();
  const RECORD_BYTES first = save("first.bin");
  const std::vector<uint32_t> ids = {world.settlements.at(0)->save_id, world.settlements.at(1)->save_id};
  drop_settlements();
  ASSERT_EQ(strategy.get_settlement_at(10, 20), nullptr);

  bool all_read = false;
  ASSERT_TRUE(load(first, world.settlements, &all_read));
  EXPECT_TRUE(all_read);
  register_other_records();
  world.settlements.resolve_pointers();
  ASSERT_EQ(world.settlements.count(), 2u);
  SETTLEMENT* kesh = world.settlements.at(0);
  SETTLEMENT* ardent = world.settlements.at(1);
  EXPECT_EQ(kesh->save_id, ids[0]);
  EXPECT_EQ(ardent->save_id, ids[1]);
  EXPECT_EQ(strategy.get_settlement_at(10, 20), kesh);
  EXPECT_EQ(strategy.get_settlement_at(30, 30), ardent);
  EXPECT_EQ(ardent->visible, 0);
  EXPECT_EQ(strategy.displayed, std::vector<SETTLEMENT*>{kesh});  // Ardent was never shown
  EXPECT_EQ(map.regions[2].settlement, ardent);
  EXPECT_EQ(world.kesh_settlement(), kesh);
  EXPECT_EQ(world.constantinople_settlement(), nullptr);
  EXPECT_TRUE(kesh->display_name.equals(UNISTRING(u"Kesh of the Hills")));
  EXPECT_EQ(kesh->get_at(0)->settlement, kesh);
  EXPECT_EQ(kesh->get_at(1)->plugin_creators[0], faction("blue_house"));
  EXPECT_EQ(kesh->get_at(0)->health, 60);
  EXPECT_TRUE(kesh->has_type(type("defenses")->index));
  EXPECT_EQ(kesh->governor, &governor);
  ASSERT_EQ(kesh->garrisons.size(), 1u);
  const ARMY& garrison = *kesh->garrisons[0];
  EXPECT_EQ(garrison.settlement, kesh);
  EXPECT_EQ(garrison.get_faction(), world.faction_at(faction("red_house")));
  EXPECT_EQ(garrison.unit_count, 2u);
  EXPECT_EQ(kesh->garrison_army, &garrison);
  EXPECT_TRUE(ardent->garrisons.empty());
  EXPECT_EQ(save("second.bin"), first);
}

TEST_F(SETTLEMENT_SAVE, TheSavedGovernorResolvesToTheCharacterOfItsIdOrToNone) {
  CHARACTER character(nullptr, nullptr);
  struct CASE {
    const char* name;
    uint32_t saved;       // the governor id in the record
    uint32_t registered;  // the id the load gave the character (0: none)
    bool resolves;
  };
  const CASE cases[] = {
      {"known id", 0x51, 0x51, true},
      {"unknown id", 0x51, 0x52, false},
      {"no governor", 0, 0x51, false},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    DAMAGE fields{"governor"};
    fields.governor = c.saved;
    SETTLEMENT_LIST list;
    ASSERT_TRUE(load(damaged_record(fields), list));
    if (c.registered != 0) SAVE_POINTER_MAP::add_character(&character, c.registered);
    EXPECT_EQ(list.at(0)->governor, nullptr);  // an id until resolved
    list.resolve_pointers();
    EXPECT_EQ(list.at(0)->governor, c.resolves ? &character : nullptr);
    EXPECT_EQ(list.at(0)->garrison_army, nullptr);
    strategy.displayed.clear();
    for (MAP_REGION& region : map.used_regions()) region.settlement = nullptr;
  }
}

TEST_F(SETTLEMENT_SAVE, EveryCutOfARecordFailsAndKeepsNothingHalfMade) {
  settle_two();
  const RECORD_BYTES record = save("whole.bin");
  drop_settlements();
  for (size_t length = 0; length < record.size(); ++length) {
    SCOPED_TRACE(length);
    SETTLEMENT_LIST list;
    EXPECT_FALSE(load(RECORD_BYTES(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(length)), list));
    // Settlements read whole before the cut are kept for the caller to
    // discard with the world; none is half made.
    for (uint32_t i = 0; i < list.count(); ++i) EXPECT_EQ(list.at(i)->building_count(), i == 0 ? 2u : 0u);
    strategy.displayed.clear();
    for (MAP_REGION& region : map.used_regions()) region.settlement = nullptr;
    world.set_kesh_settlement(nullptr);
  }
}

TEST_F(SETTLEMENT_SAVE, BadCountsAndUnknownNamesFailTheRead) {
  const DAMAGE cases[] = {
      {"sound record"},
      {"settlement count past the bytes", 3},
      {"settlement count far past the bytes", 0xFFFFFFFFu},
      {"unknown plan set", 1, "plan_z"},
      {"building count past the bytes", 1, "plan_a", 2},
      {"building count above the types", 1, "plan_a", 0x7FFFFFFFu},
      {"unknown building type", 1, "plan_a", 1, {"aqueduct"}},
      {"a second building of one type", 1, "plan_a", 2, {"core_building", "core_building"}},
      {"queue count above the limit", 1, "plan_a", 1, {"core_building"}, 0x10000u},
      {"unknown queued type", 1, "plan_a", 1, {"core_building"}, 1, "aqueduct"},
      {"garrison count past the bytes", 1, "plan_a", 1, {"core_building"}, 1, "market", 3},
  };
  for (const DAMAGE& damage : cases) {
    SCOPED_TRACE(damage.name);
    SETTLEMENT_LIST list;
    const bool sound = std::string(damage.name) == "sound record";
    EXPECT_EQ(load(damaged_record(damage), list), sound);
    EXPECT_EQ(list.count(), sound ? 1u : 0u);
    strategy.displayed.clear();
    for (MAP_REGION& region : map.used_regions()) region.settlement = nullptr;
    world.set_kesh_settlement(nullptr);
  }
}

TEST_F(SETTLEMENT_SAVE, ARecordOfAnotherVersionIsRefused) {
  settle_two();
  const RECORD_BYTES record = save("whole.bin");
  drop_settlements();
  // The version block of a program whose settlements are of version 9.
  VERSION_REGISTRY& registry = VERSION_REGISTRY::instance();
  registry.register_version("SETTLEMENT", 9);
  versions = version_block();
  registry.register_version("SETTLEMENT", 10);
  SETTLEMENT_LIST list;
  EXPECT_FALSE(load(record, list));
  EXPECT_EQ(list.count(), 0u);
}

TEST_F(SETTLEMENT_SAVE, EmptyEventLogReadsBackAndAnEntryFails) {
  {
    OUTPUT_FILE out(UNISTRING("log.bin"), false);
    ASSERT_TRUE(VERSION_REGISTRY::instance().write(out));
    ASSERT_TRUE(faction_event_log().write(out));
  }
  RECORD_BYTES file = file_bytes("log.bin");
  ASSERT_EQ(file.size(), versions.size() + 4);
  EXPECT_EQ(RECORD_BYTES(file.begin() + static_cast<std::ptrdiff_t>(versions.size()), file.end()),
            (RECORD_BYTES{0, 0, 0, 0}));
  const std::pair<RECORD_BYTES, bool> cases[] = {
      {{0, 0, 0, 0}, true},
      {{1, 0, 0, 0}, false},  // an entry: no entry kind is read yet
      {{0, 0, 0}, false},     // cut short
  };
  for (const auto& [record, readable] : cases) {
    INPUT_FILE in;
    open_save(record, in);
    EXPECT_EQ(faction_event_log().read(in), readable) << record.size();
    faction_event_log().resolve_pointers();
    EXPECT_EQ(faction_event_log().count(), 0u);
  }
}

}  // namespace
