#include "game/util/save_pointer_map.h"

#include <gtest/gtest.h>

#include "zi_dudi/core/core_memory.h"

namespace {

// Distinct fake objects: the map never dereferences them.
void* object(uintptr_t n) { return reinterpret_cast<void*>(n * 16); }

class SavePointerMap : public ::testing::Test {
 protected:
  void SetUp() override {
    blocks = memory_live_block_count();
    ASSERT_TRUE(SAVE_POINTER_MAP::create());
  }
  void TearDown() override {
    SAVE_POINTER_MAP::release();
    EXPECT_EQ(memory_live_block_count(), blocks);
  }
  uint32_t blocks = 0;
};

TEST_F(SavePointerMap, FindsEachKindUnderItsOwnIdAndNothingForZero) {
  auto* faction = static_cast<FACTION*>(object(1));
  auto* army = static_cast<ARMY*>(object(2));
  EXPECT_TRUE(SAVE_POINTER_MAP::add_faction(faction, 0x12345678));
  EXPECT_TRUE(SAVE_POINTER_MAP::add_army(army, 0x12345678));  // same id, other kind
  EXPECT_EQ(SAVE_POINTER_MAP::find_faction(0x12345678), faction);
  EXPECT_EQ(SAVE_POINTER_MAP::find_army(0x12345678), army);
  EXPECT_EQ(SAVE_POINTER_MAP::find_unit(0x12345678), nullptr);
  EXPECT_EQ(SAVE_POINTER_MAP::find_faction(0x12345679), nullptr);

  // Id 0 marks an empty entry: never recorded, never found.
  EXPECT_FALSE(SAVE_POINTER_MAP::add_character(static_cast<CHARACTER*>(object(3)), 0));
  EXPECT_EQ(SAVE_POINTER_MAP::find_character(0), nullptr);
  EXPECT_EQ(SAVE_POINTER_MAP::entry_count(), 2u);

  // Kind 14 is looked up by one reader but recorded by none.
  EXPECT_EQ(SAVE_POINTER_MAP::find_kind_14(0x12345678), nullptr);
}

TEST_F(SavePointerMap, SettlementAndFortShareAnIdAndTheResidenceFinderTakesTheFirstInProbeOrder) {
  auto* fort = static_cast<FORT*>(object(5));
  auto* settlement = static_cast<SETTLEMENT*>(object(6));
  SAVE_POINTER_MAP::add_fort(fort, 0xBEEF0000);
  SAVE_POINTER_MAP::add_settlement(settlement, 0xBEEF0000);
  EXPECT_EQ(SAVE_POINTER_MAP::find_fort(0xBEEF0000), fort);
  EXPECT_EQ(SAVE_POINTER_MAP::find_settlement(0xBEEF0000), settlement);
  EXPECT_EQ(SAVE_POINTER_MAP::find_settlement_or_fort(0xBEEF0000), fort);
  EXPECT_EQ(SAVE_POINTER_MAP::find_settlement_or_fort(0xBEEF0001), nullptr);
}

TEST_F(SavePointerMap, IdsWithOneHomeTakeConsecutiveEntriesAndWrapAtTheEnd) {
  // (id ^ id >> 16) & 0xFFFF: all four have home 0xFFFF.
  const uint32_t ids[] = {0x0000FFFF, 0x0001FFFE, 0x0002FFFD, 0x0003FFFC};
  for (uint32_t id : ids) ASSERT_EQ(SAVE_POINTER_MAP::index_of(id), 0xFFFFu);
  for (uint32_t i = 0; i < 4; ++i) SAVE_POINTER_MAP::add_unit(static_cast<UNIT*>(object(10 + i)), ids[i]);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(SAVE_POINTER_MAP::find_unit(ids[i]), object(10 + i));
  // The wrapped entries sit at 0, 1, 2: an id whose home is 1 probes past them.
  SAVE_POINTER_MAP::add_road(static_cast<ROAD*>(object(20)), 0x00000001);
  EXPECT_EQ(SAVE_POINTER_MAP::find_road(0x00000001), object(20));
}

TEST_F(SavePointerMap, AFullTableRefusesTheNextAddAndLookupsStillEnd) {
  for (uint32_t id = 1; id <= SAVE_POINTER_MAP::ENTRY_COUNT; ++id) {
    ASSERT_TRUE(SAVE_POINTER_MAP::add_building(static_cast<BUILDING*>(object(id)), id));
  }
  EXPECT_FALSE(SAVE_POINTER_MAP::add_building(static_cast<BUILDING*>(object(1)), 0x7FFFFFFF));
  EXPECT_EQ(SAVE_POINTER_MAP::entry_count(), SAVE_POINTER_MAP::ENTRY_COUNT);
  EXPECT_EQ(SAVE_POINTER_MAP::find_building(65536), object(65536));
  EXPECT_EQ(SAVE_POINTER_MAP::find_building(0x7FFFFFFF), nullptr);  // every entry probed, then null
  EXPECT_EQ(SAVE_POINTER_MAP::find_settlement_or_fort(5), nullptr);
}

TEST(SavePointerMapAbsent, AddersRefuseAndFindersAnswerNullOutsideALoad) {
  SAVE_POINTER_MAP::release();
  EXPECT_FALSE(SAVE_POINTER_MAP::exists());
  EXPECT_FALSE(SAVE_POINTER_MAP::add_port(static_cast<PORT*>(object(1)), 77));
  EXPECT_EQ(SAVE_POINTER_MAP::find_port(77), nullptr);
  // A new load starts empty.
  ASSERT_TRUE(SAVE_POINTER_MAP::create());
  SAVE_POINTER_MAP::add_port(static_cast<PORT*>(object(1)), 77);
  ASSERT_TRUE(SAVE_POINTER_MAP::create());
  EXPECT_EQ(SAVE_POINTER_MAP::find_port(77), nullptr);
  SAVE_POINTER_MAP::release();
}

}  // namespace
