// The two group formation lists: the sample files, find and at, the choice
// of an AI formation by faction, purpose and size, the coverage test and the
// order of a block's preferences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/battle/unit/group_formation_parser.h"
#include "game/battle/unit/group_formation_slots.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/util/text/data_error.h"

namespace {

class UnitGroupFormationDb : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* ids[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(ids, 4);
    ASSERT_TRUE(load_sample(player_group_formations(), "descr_formations.txt"));
    ASSERT_TRUE(load_sample(ai_group_formations(), "descr_formations_ai.txt"));
    ASSERT_FALSE(data_error_reported()) << data_error_text();
  }
  void TearDown() override {
    player_group_formations().free_all();
    ai_group_formations().free_all();
    group_formation_slots_set_score(nullptr);
    faction_db().unload();
    data_error_reset();
  }
  static bool load_sample(UNIT_GROUP_FORMATION_DB& list, const std::string& name) {
    GROUP_FORMATION_PARSER parser;
    EXPECT_TRUE(parser.open((VALDREC_SOURCE_DIR "/data/" + name).c_str()));
    return list.load(parser);
  }
  // The AI's choice for count units of faction.
  static const char* chosen(int32_t faction, uint32_t count, uint32_t mask) {
    std::vector<UNIT> units(count);
    std::vector<const UNIT*> set;
    for (UNIT& unit : units) {
      unit.faction = faction;
      set.push_back(&unit);
    }
    const GROUP_FORMATION_DEFINITION* best = ai_group_formations().choose(set.data(), count, mask);
    return best ? best->name().text() : "none";
  }
};

// A block of one entry.
GROUP_FORMATION_BLOCK block_of(std::initializer_list<UNIT_PREFERENCE> preferences) {
  GROUP_FORMATION_BLOCK block;
  for (const UNIT_PREFERENCE& preference : preferences) block.add_preference(preference);
  return block;
}

}  // namespace

TEST_F(UnitGroupFormationDb, BothSampleListsFindAndAt) {
  const UNIT_GROUP_FORMATION_DB& player = player_group_formations();
  const UNIT_GROUP_FORMATION_DB& ai = ai_group_formations();
  ASSERT_EQ(player.count(), 1u);
  ASSERT_EQ(ai.count(), 2u);

  const GROUP_FORMATION_DEFINITION* line = player.find(HASHED_STRING("double_line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line, player.at(0));
  EXPECT_EQ(line->purpose_bits(), FORMATION_PURPOSE_ATTACK | FORMATION_PURPOSE_DEFEND);
  EXPECT_EQ(line->min_units(), 1u);
  EXPECT_EQ(line->max_units(), GROUP_FORMATION_NO_LIMIT);
  ASSERT_EQ(line->block_count(), 2u);
  EXPECT_EQ(line->block(0).max_units, 6u);
  EXPECT_EQ(line->block(0).block_formation, 2);
  EXPECT_FLOAT_EQ(line->block(1).inter_unit_spacing, 4.0f);
  // Sorted: missile 1.5, cavalry 1.0, general_unit 0.5, any 0.1.
  ASSERT_EQ(line->preference_count(1), 4u);
  EXPECT_EQ(line->preference(1, 0).unit_class, 4);
  EXPECT_EQ(line->preference(1, 2).kind, UNIT_PREFERENCE_GENERAL_UNIT);
  EXPECT_EQ(line->preference(1, 3).kind, UNIT_PREFERENCE_ANY);

  const GROUP_FORMATION_DEFINITION* wedge = ai.at(0);
  ASSERT_NE(wedge, nullptr);
  EXPECT_STREQ(wedge->name().text(), "ai_attack_wedge");
  EXPECT_EQ(wedge->purpose_bits(), FORMATION_PURPOSE_ATTACK | FORMATION_PURPOSE_PURSUE);
  EXPECT_EQ(wedge->supported_factions().bits, 0x7u);
  EXPECT_EQ(wedge->min_units(), 2u);
  EXPECT_EQ(wedge->max_units(), 12u);
  EXPECT_EQ(wedge->block(1).position.rotation, 16384);
  EXPECT_EQ(wedge->preference(1, 1).engine_type, 7) << "ram";
  EXPECT_EQ(ai.find(HASHED_STRING("ai_defend_square")), ai.at(1));
  EXPECT_EQ(ai.at(1)->index(), 1);
  EXPECT_FLOAT_EQ(ai.at(1)->ai_priority(), 0.8f);

  // Misses: another list's name, an empty name, the index equal to the count.
  EXPECT_EQ(player.find(HASHED_STRING("ai_defend_square")), nullptr);
  EXPECT_EQ(player.find(HASHED_STRING("")), nullptr);
  EXPECT_EQ(player.find(HASHED_STRING()), nullptr);
  EXPECT_EQ(player.at(1), nullptr);
  EXPECT_EQ(ai.at(2), nullptr);
  UNIT_GROUP_FORMATION_DB empty;
  EXPECT_EQ(empty.at(0), nullptr);

  player_group_formations().free_all();
  EXPECT_EQ(player.count(), 0u);
  EXPECT_EQ(player.find(HASHED_STRING("double_line")), nullptr);
}

TEST_F(UnitGroupFormationDb, ChooseByFactionPurposeAndSize) {
  // ai_attack_wedge: attack|pursue, red, blue and green houses, 2..12 units;
  // ai_defend_square: defend, every faction, 1 unit or more.
  struct CASE {
    int32_t faction;
    uint32_t units;
    uint32_t mask;
    const char* chosen;
  } cases[] = {
      {0, 3, FORMATION_PURPOSE_ATTACK, "ai_attack_wedge"},
      {0, 3, FORMATION_PURPOSE_ATTACK | FORMATION_PURPOSE_PURSUE, "ai_attack_wedge"},
      {0, 3, FORMATION_PURPOSE_DEFEND, "ai_defend_square"},
      {0, 3, 0, "ai_attack_wedge"},  // both fit with equal scores: the earlier
      {0, 3, FORMATION_PURPOSE_ATTACK | FORMATION_PURPOSE_DEFEND, "none"},
      {3, 3, FORMATION_PURPOSE_ATTACK, "none"},  // slave is not supported
      {3, 3, 0, "ai_defend_square"},
      {0, 2, FORMATION_PURPOSE_ATTACK, "ai_attack_wedge"},   // the minimum
      {0, 1, FORMATION_PURPOSE_ATTACK, "none"},              // below it
      {0, 12, FORMATION_PURPOSE_ATTACK, "ai_attack_wedge"},  // the maximum
      {0, 13, FORMATION_PURPOSE_ATTACK, "none"},             // above it
      {0, 13, 0, "ai_defend_square"},                        // no maximum
      {0, 0, 0, "none"},                                     // no units
  };
  for (const CASE& c : cases) {
    EXPECT_STREQ(chosen(c.faction, c.units, c.mask), c.chosen)
        << "faction " << c.faction << ", " << c.units << " units, mask " << c.mask;
  }

  // The fit evaluation decides among those that pass; only a strictly
  // higher score displaces the earlier.
  group_formation_slots_set_score(
      [](const GROUP_FORMATION_DEFINITION& d) { return d.index() == 1 ? 2.0f : 1.0f; });
  EXPECT_STREQ(chosen(0, 3, 0), "ai_defend_square");
  group_formation_slots_set_score([](const GROUP_FORMATION_DEFINITION&) { return -1.0f; });
  EXPECT_STREQ(chosen(0, 3, 0), "none");
  EXPECT_EQ(ai_group_formations().choose(nullptr, 3, 0), nullptr);
}

TEST_F(UnitGroupFormationDb, CoverageOfEveryClassAndCategory) {
  const auto any = [](float p) { return UNIT_PREFERENCE::of_kind(UNIT_PREFERENCE_ANY, p); };
  const auto of = [](int32_t c, int32_t k, float p) {
    return UNIT_PREFERENCE::of_class_and_category(c, k, p);
  };
  struct CASE {
    const char* what;
    std::vector<GROUP_FORMATION_BLOCK> blocks;
    bool covers;
  } cases[] = {
      {"any 0.1", {block_of({any(0.1f)})}, true},
      {"any 0", {block_of({any(0.0f)})}, false},
      {"any in the second block", {block_of({of(0, 0, 1.0f)}), block_of({any(0.1f)})}, true},
      {"every class",
       {block_of({of(0, 6, 1.0f), of(1, 6, 1.0f), of(2, 6, 1.0f)}),
        block_of({of(3, 6, 1.0f), of(4, 6, 1.0f)})},
       true},
      {"missile missing",
       {block_of({of(0, 6, 1.0f), of(1, 6, 1.0f), of(2, 6, 1.0f), of(3, 6, 1.0f)})},
       false},
      {"infantry, cavalry, siege and handler",
       {block_of({of(5, 0, 1), of(5, 1, 1), of(5, 2, 1), of(5, 5, 1)})},
       true},
      {"handler missing",
       {block_of({of(5, 0, 1), of(5, 1, 1), of(5, 2, 1), of(5, 3, 1), of(5, 4, 1)})},
       false},
      {"special kinds never count",
       {block_of({UNIT_PREFERENCE::of_kind(UNIT_PREFERENCE_GENERAL_UNIT, 1),
                  UNIT_PREFERENCE::of_kind(UNIT_PREFERENCE_PHALANX, 1),
                  UNIT_PREFERENCE::of_kind_and_special(UNIT_PREFERENCE_CARRYING_SIEGE_ENGINE, 10, 1),
                  UNIT_PREFERENCE::of_kind(UNIT_PREFERENCE_SWIMMING, 1)})},
       false},
      {"no block", {}, false},
  };
  for (CASE& c : cases) {
    GROUP_FORMATION_DEFINITION definition;
    for (GROUP_FORMATION_BLOCK& block : c.blocks) definition.add_block(block);
    EXPECT_EQ(definition.covers_all_unit_types(), c.covers) << c.what;
  }

  // Kind 2 by class and category; kind 0 always; the others never.
  EXPECT_TRUE(of(1, 6, 1).matches_class(1, 4));
  EXPECT_FALSE(of(1, 6, 1).matches_class(0, 4));
  EXPECT_TRUE(of(5, 1, 1).matches_class(3, 1));
  EXPECT_FALSE(of(5, 1, 1).matches_class(3, 0));
  EXPECT_TRUE(any(0).matches_class(4, 5));
  EXPECT_FALSE(UNIT_PREFERENCE::of_kind(UNIT_PREFERENCE_SWIMMING, 1).matches_class(0, 0));
}

TEST_F(UnitGroupFormationDb, PreferencesSortHighestFirstTheLaterOfEquals) {
  GROUP_FORMATION_BLOCK block = block_of({UNIT_PREFERENCE::of_class_and_category(0, 6, 1.0f),
                                          UNIT_PREFERENCE::of_kind(UNIT_PREFERENCE_ANY, 0.5f),
                                          UNIT_PREFERENCE::of_class_and_category(1, 6, 1.0f),
                                          UNIT_PREFERENCE::of_class_and_category(2, 6, 0.25f)});
  GROUP_FORMATION_DEFINITION definition;
  definition.add_block(block);
  ASSERT_EQ(definition.preference_count(0), 4u);
  // The two highest are equal: the later in the file (light) is tried first.
  EXPECT_EQ(definition.preference(0, 0).unit_class, 1);
  EXPECT_EQ(definition.preference(0, 1).unit_class, 0);
  EXPECT_EQ(definition.preference(0, 2).kind, UNIT_PREFERENCE_ANY);
  EXPECT_EQ(definition.preference(0, 3).unit_class, 2);
}
