// Selection sets: the payload, growth by doubling, copies and a file that
// ends inside a set.
#include <gtest/gtest.h>

#include "hfm/loader/hfm_selection_set.h"
#include "hfm/loader/tests/hfm_test_bytes.h"

TEST(HfmSelectionSet, ReadsNameAndEntriesInFileOrder) {
  struct CASE {
    uint16_t stored;    // entries the count promises
    uint16_t present;   // entries the file holds
    uint32_t capacity;  // of the entries array afterwards
  };
  for (CASE c : {CASE{0, 0, 8}, CASE{9, 9, 16}, CASE{3, 1, 8}}) {
    SCOPED_TRACE(c.stored);
    HFM_GEN_BYTES b;
    b.u32(4).raw("legs").u16(c.stored);
    for (uint32_t i = 0; i < c.present; ++i) b.u32(i).u32(100 + i);
    HFM_PAYLOAD_FILE payload;
    ASSERT_TRUE(payload.open(b.data));
    HFM_SELECTION_SET set;
    EXPECT_TRUE(set.read(payload.file));
    EXPECT_STREQ(set.name, "legs");
    ASSERT_EQ(set.entries.size(), c.stored);
    EXPECT_EQ(set.entries.capacity(), c.capacity);
    for (uint32_t i = 0; i < c.present; ++i) EXPECT_EQ(set.entries[i].second, 100 + i);
    for (uint32_t i = c.present; i < c.stored; ++i) EXPECT_EQ(set.entries[i].first, 0xFFFFFFFFu);
    const HFM_SELECTION_SET copy(set);
    EXPECT_EQ(copy.entries.size(), set.entries.size());
    EXPECT_STREQ(copy.name, "legs");
  }
}
