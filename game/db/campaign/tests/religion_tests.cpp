#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/db/campaign/belief_db.h"
#include "game/db/campaign/religion.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

// Loads n beliefs named b0, b1, ...
void load_beliefs(int32_t n) {
  std::string text;
  for (int32_t i = 0; i < n; ++i) text += "b" + std::to_string(i) + "\nx\np\ni\nK\nK\nK\n";
  SCRIPT_READER reader(UNISTRING("descr_beliefs.txt"), text.data(), static_cast<uint32_t>(text.size()));
  ASSERT_TRUE(load_beliefs_from(reader));
}

BELIEF_VECTOR vector_of(std::initializer_list<int32_t> values) {
  BELIEF_VECTOR vector;
  int32_t i = 0;
  for (int32_t value : values) vector.values[i++] = value;
  return vector;
}

std::vector<int32_t> first(const BELIEF_VECTOR& vector, int32_t n) {
  return std::vector<int32_t>(vector.values, vector.values + n);
}

class Religion : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    religion_tally() = RELIGION_TALLY{};
  }
  void TearDown() override {
    unload_belief_database();
    religion_tally() = RELIGION_TALLY{};
    data_error_reset();
  }
};

}  // namespace

TEST_F(Religion, SharesMoveTowardTheLeadingInfluence) {
  struct CASE {
    std::vector<int32_t> shares, influences, expected;
  };
  const CASE cases[] = {
      {{60, 40}, {2, 5}, {51, 49}},
      {{30, 30, 40}, {3, 7, 7}, {30, 30, 40}},  // tie at the top
      {{50, 50}, {0, 30}, {0, 100}},            // the loser cannot give more than it has
      {{0, 100}, {2, 0}, {10, 90}},
      {{0, 50, 50}, {0, 0, 90}, {0, 0, 100}},   // a zero share gives nothing
      {{40, 60}, {5, 5}, {40, 60}},
      {{100, 0}, {0, 2000000000}, {0, 100}},    // a huge lead is computed in 64 bits
  };
  for (const CASE& test : cases) {
    unload_belief_database();
    load_beliefs(static_cast<int32_t>(test.shares.size()));
    BELIEF_VECTOR shares, influences;
    for (size_t i = 0; i < test.shares.size(); ++i) {
      shares.values[i] = test.shares[i];
      influences.values[i] = test.influences[i];
    }
    EXPECT_EQ(first(compute_belief_shares(shares, influences), static_cast<int32_t>(test.shares.size())),
              test.expected);
  }
  // One belief: nothing to move.
  unload_belief_database();
  load_beliefs(1);
  EXPECT_EQ(compute_belief_shares(vector_of({100}), vector_of({9})).values[0], 100);
}

TEST_F(Religion, VectorsPairsAndUnrest) {
  load_beliefs(3);
  BELIEF_PAIR dominant = belief_vector_dominant(vector_of({10, 40, 40}));
  EXPECT_EQ(dominant.belief, 1);
  EXPECT_EQ(dominant.value, 40);

  struct CASE {
    BELIEF_VECTOR in;
    std::vector<int32_t> out;
  };
  const CASE cases[] = {
      {vector_of({4, 6, 10}), {20, 30, 50}},
      {vector_of({30, 30, 0}), {100, 0, 0}},
      {vector_of({120, -20, 0}), {100, 0, 0}},
      {vector_of({20, 30, 50}), {20, 30, 50}},
  };
  for (const CASE& test : cases) {
    BELIEF_VECTOR shares = test.in;
    belief_vector_validate_shares(shares);
    EXPECT_EQ(first(shares, 3), test.out);
  }

  int32_t unrest[RELIGION_UNREST_SLOTS] = {};
  add_religious_unrest(vector_of({50, 30, 20}), vector_of({0, 2, 5}), BELIEF_PAIR{0, 50}, true, false, unrest);
  EXPECT_EQ(unrest[0], 0);
  EXPECT_EQ(unrest[1], 20);
  EXPECT_EQ(unrest[2], 0);
  EXPECT_EQ(unrest[10], 5);
  EXPECT_EQ(unrest[11], 0);

  unload_belief_database();
  dominant = belief_vector_dominant(vector_of({5}));
  EXPECT_EQ(dominant.belief, BELIEF_NONE);
}

TEST_F(Religion, ReadersOfBeliefValues) {
  load_beliefs(2);
  const std::string text = "b1 20 b0 5 b1 30\nb0 7\n\nb2 4\n";
  SCRIPT_READER reader(UNISTRING("descr_regions.txt"), text.data(), static_cast<uint32_t>(text.size()));
  bool found = false;
  BELIEF_VECTOR vector = read_belief_vector(reader, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(first(vector, 2), (std::vector<int32_t>{5, 30}));
  reader.next_line();
  BELIEF_PAIR pair = read_belief_value(reader, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(pair.belief, 0);
  EXPECT_EQ(pair.value, 7);
  reader.next_line();
  pair = read_belief_value(reader, &found);
  EXPECT_TRUE(found);
  EXPECT_EQ(pair.belief, 2);  // unknown: the belief count
  EXPECT_STREQ(data_error_text(),
               "Script Error in descr_regions.txt, at line 4, column 1.\n\nBelief b2 is unavailable.  Is it spelt "
               "correctly?\n");
  const std::string empty = "\n";
  SCRIPT_READER blank(UNISTRING("x"), empty.data(), 1);
  read_belief_vector(blank, &found);
  EXPECT_FALSE(found);
}

TEST_F(Religion, TallyMajorityAndAnnouncement) {
  load_beliefs(3);
  religion_tally_reset();
  for (int32_t i = 0; i < 10; ++i) religion_tally_count(BELIEF_PAIR{i < 5 ? 0 : (i < 8 ? 1 : 2), 0});
  religion_tally_count(BELIEF_PAIR{BELIEF_NONE, 0});  // no belief: not counted
  religion_tally_count(BELIEF_PAIR{-3, 0});
  religion_tally_recompute();
  const RELIGION_TALLY& tally = religion_tally();
  EXPECT_EQ(tally.total, 10);
  EXPECT_EQ(tally.threshold, 5);
  EXPECT_EQ(tally.majority, 0);
  EXPECT_EQ(BELIEF_PAIR::init_majority().belief, 0);

  const int32_t before = religion_announcement_count();
  EXPECT_TRUE(religion_tally_announce(0));   // the campaign starts
  EXPECT_FALSE(religion_tally_announce(3));  // same majority
  religion_tally_change(0, 1);
  religion_tally_change(0, 1);               // belief 1 has 5: not above 5
  EXPECT_EQ(tally.majority, 0);
  religion_tally_change(2, 1);               // 6
  EXPECT_EQ(tally.majority, 1);
  religion_tally_change(42, 12);             // outside 0..9: ignored
  EXPECT_TRUE(religion_tally_announce(4));
  EXPECT_EQ(tally.announced, 1);
  EXPECT_EQ(religion_announcement_count(), before + 2);
}

TEST_F(Religion, TallyRecordGoldenBytesAndShortRecord) {
  SHELL_TEST_FOLDER folder;
  RELIGION_TALLY& tally = religion_tally();
  tally = RELIGION_TALLY{{1, 2, 0, 0, 0, 0, 0, 0, 0, 0x01020304}, 3, 1, 9, -1};
  OUTPUT_FILE out;
  ASSERT_TRUE(out.open(u"tally.bin", false));
  ASSERT_TRUE(religion_tally_write(out));
  out.close();
  std::vector<uint8_t> expected = {1, 0, 0, 0, 2, 0, 0, 0};
  expected.resize(36, 0);
  for (uint8_t byte : {4, 3, 2, 1, 3, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}) {
    expected.push_back(byte);
  }
  EXPECT_EQ(folder.read("tally.bin"), expected);

  tally = RELIGION_TALLY{};
  tally.announced = 7;
  INPUT_FILE in;
  ASSERT_TRUE(in.open(UNISTRING("tally.bin"), true));
  ASSERT_TRUE(religion_tally_read(in, 0));  // an older save has no announced belief
  EXPECT_EQ(tally.counts[9], 0x01020304);
  EXPECT_EQ(tally.majority, 9);
  EXPECT_EQ(tally.announced, 7);

  folder.write("short.bin", std::vector<uint8_t>(expected.begin(), expected.begin() + 50));
  tally = RELIGION_TALLY{};
  INPUT_FILE cut;
  ASSERT_TRUE(cut.open(UNISTRING("short.bin"), true));
  EXPECT_FALSE(religion_tally_read(cut, 1));
  EXPECT_EQ(tally.total, 0);  // unchanged
}
