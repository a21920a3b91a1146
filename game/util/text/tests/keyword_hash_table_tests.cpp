// KEYWORD_HASH_TABLE: hash halves, probing with wrap-around, growth to 2n + 1,
// replacement of equal texts, and deleted slots on probe paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/text/keyword_hash_table.h"

namespace {

// The slot key key ended in, or -1.
int64_t slot_of(const KEYWORD_HASH_TABLE& table, const char* key) {
  for (uint32_t i = 0; i < table.get_slot_count(); ++i) {
    if (KEYWORD_HASH_TABLE::keys_equal(table.slot(i).key, key)) return i;
  }
  return -1;
}

}  // namespace

TEST(KEYWORD_HASH_TABLE, HashAddsEvenBytesLowAndOddBytesHighEachWrappingAlone) {
  EXPECT_EQ(KEYWORD_HASH_TABLE::hash("ab"), 0x00620061u);
  EXPECT_EQ(KEYWORD_HASH_TABLE::hash("ba"), 0x00610062u);
  EXPECT_EQ(KEYWORD_HASH_TABLE::hash(""), 0u);
  EXPECT_EQ(KEYWORD_HASH_TABLE::hash(nullptr), 0u);
  // 258 bytes of 0xFF at even positions: 258 * 255 = 65790 wraps to 254 in
  // the low half and carries nothing into the high half (only odd bytes).
  std::string key;
  for (int i = 0; i < 258; ++i) key += "\xFF\x01";
  EXPECT_EQ(KEYWORD_HASH_TABLE::hash(key.c_str()), (258u << 16) | ((258u * 255u) & 0xFFFFu));
}

TEST(KEYWORD_HASH_TABLE, KeysCompareByPointerThenByText) {
  const char* deleted = KEYWORD_HASH_TABLE::deleted_key;
  EXPECT_TRUE(KEYWORD_HASH_TABLE::keys_equal("Rome", std::string("Rome").c_str()));
  EXPECT_FALSE(KEYWORD_HASH_TABLE::keys_equal("Rome", "rome"));
  EXPECT_FALSE(KEYWORD_HASH_TABLE::keys_equal("", nullptr));
  EXPECT_FALSE(KEYWORD_HASH_TABLE::keys_equal("x", deleted));
  EXPECT_TRUE(KEYWORD_HASH_TABLE::keys_equal(deleted, deleted));
}

TEST(KEYWORD_HASH_TABLE, EqualTextReplacesTheValueAndAnswersFalse) {
  KEYWORD_HASH_TABLE table(10);
  std::string first = "horse";
  std::string second = "horse";
  EXPECT_TRUE(table.insert(first.c_str(), 1));
  EXPECT_FALSE(table.insert(second.c_str(), 2));
  EXPECT_EQ(table.lookup("horse", -1), 2);
  EXPECT_EQ(table.entry_count(), 1u);
  EXPECT_EQ(table.lookup("mule", -1), -1);
  // Neither null nor the deleted marker can become a key.
  EXPECT_FALSE(table.insert(nullptr, 3));
  EXPECT_FALSE(table.insert(KEYWORD_HASH_TABLE::deleted_key, 3));
  EXPECT_EQ(table.entry_count(), 1u);
}

TEST(KEYWORD_HASH_TABLE, CollidingKeysProbeOnAndWrapToSlotZero) {
  KEYWORD_HASH_TABLE table(10);
  // 'a' = 97, 'k' = 107, 'u' = 117: all home to slot 7. "\x09" homes to 9.
  ASSERT_TRUE(table.insert("a", 1));
  ASSERT_TRUE(table.insert("k", 2));
  ASSERT_TRUE(table.insert("\x09", 3));
  ASSERT_TRUE(table.insert("u", 4));
  EXPECT_EQ(slot_of(table, "a"), 7);
  EXPECT_EQ(slot_of(table, "k"), 8);
  EXPECT_EQ(slot_of(table, "\x09"), 9);
  EXPECT_EQ(slot_of(table, "u"), 0);  // past the last slot, from slot 0
  for (auto [key, value] :
       std::vector<std::pair<const char*, int>>{{"a", 1}, {"k", 2}, {"\x09", 3}, {"u", 4}}) {
    EXPECT_EQ(table.lookup(key, -1), value) << key;
  }
}

TEST(KEYWORD_HASH_TABLE, DeletedSlotsArePassedByLookupsAndReusedByInserts) {
  KEYWORD_HASH_TABLE table(10);
  table.insert("a", 1);
  table.insert("k", 2);
  ASSERT_TRUE(table.remove("a"));
  EXPECT_FALSE(table.remove("a"));
  EXPECT_EQ(table.slot(7).key, KEYWORD_HASH_TABLE::deleted_key);
  // "k" lies beyond the deleted slot on its probe path.
  EXPECT_EQ(table.lookup("k", -1), 2);
  // An equal key beyond the deleted slot is updated in place, not doubled.
  EXPECT_FALSE(table.insert("k", 5));
  EXPECT_EQ(slot_of(table, "k"), 8);
  EXPECT_EQ(table.entry_count(), 1u);
  // A new key with the same home takes the deleted slot.
  EXPECT_TRUE(table.insert("u", 6));
  EXPECT_EQ(slot_of(table, "u"), 7);
  EXPECT_EQ(table.lookup("u", -1), 6);
  EXPECT_EQ(table.lookup("k", -1), 5);
}

TEST(KEYWORD_HASH_TABLE, AFullTableReusesADeletedSlotBeforeGrowing) {
  KEYWORD_HASH_TABLE table(3);
  table.insert("a", 1);
  table.insert("b", 2);
  table.insert("c", 3);
  table.remove("b");
  EXPECT_TRUE(table.insert("d", 4));
  EXPECT_EQ(table.get_slot_count(), 3u);
  EXPECT_EQ(table.lookup("d", -1), 4);
  EXPECT_EQ(table.lookup("b", -1), -1);
}

TEST(KEYWORD_HASH_TABLE, GrowsToTwiceAndOneWhenEverySlotIsTaken) {
  for (uint32_t start : {1u, 10u, 12u, 70u}) {
    KEYWORD_HASH_TABLE table(start);
    std::vector<std::string> keys;
    for (uint32_t i = 0; i <= start; ++i) keys.push_back("key_" + std::to_string(i));
    for (uint32_t i = 0; i < start; ++i) ASSERT_TRUE(table.insert(keys[i].c_str(), i));
    EXPECT_EQ(table.get_slot_count(), start) << "no growth while a slot is free";
    ASSERT_TRUE(table.insert(keys[start].c_str(), start));
    EXPECT_EQ(table.get_slot_count(), 2 * start + 1);
    for (uint32_t i = 0; i <= start; ++i)
      EXPECT_EQ(table.lookup(keys[i].c_str(), -1), KEYWORD_WORD(i)) << keys[i];
    EXPECT_EQ(table.entry_count(), start + 1);
  }
  KEYWORD_HASH_TABLE zero(0);
  EXPECT_EQ(zero.get_slot_count(), 1u);
}

TEST(KEYWORD_HASH_TABLE, ClearEmptiesEverySlotAndKeepsTheSize) {
  KEYWORD_HASH_TABLE table(2);
  table.insert("x", 1);
  table.insert("y", 2);
  table.insert("z", 3);
  ASSERT_EQ(table.get_slot_count(), 5u);
  table.clear();
  EXPECT_EQ(table.get_slot_count(), 5u);
  EXPECT_EQ(table.entry_count(), 0u);
  EXPECT_FALSE(table.find("x", nullptr));
  EXPECT_TRUE(table.insert("x", 9));
  KEYWORD_WORD value = 0;
  EXPECT_TRUE(table.find("x", &value));
  EXPECT_EQ(value, 9);
}
