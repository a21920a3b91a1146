// Reading group formations: the values of each line, the unit_type
// selectors, and a table of malformed formations with their exact errors.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/unit/group_formation_parser.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/units/unit_group_formation_db.h"
#include "game/util/text/data_error.h"

namespace {

// A good formation that stands before the one a case edits: it stays read
// whatever happens to the second.
const char FIRST[] =
    "begin_formation first\nbegin_block 0\nunit_type any 1\nblock_formation line\nnormalised_pos 0.5 0.5\n"
    "normalised_rot 0\ninter_unit_spacing 2\npriority 1\nend_block\nend_formation\n";

const char* const SECOND[] = {
    "begin_formation second",
    "general_order Group_Formation_Column",
    "attack",
    "defend",
    "ai_priority 2.5",
    "supported_factions red_house, slave",
    "begin_block 0",
    "min_units 2",
    "max_units 5",
    "not_general",
    "unit_type heavy infantry 1.5",
    "unit_type any 0.5",
    "default_melee_state defend",
    "unit_formation square",
    "unit_density close",
    "min_unit_width 4",
    "max_unit_width 30",
    "block_formation column",
    "normalised_pos 1.0 0.0",
    "normalised_rot 90",
    "inter_unit_spacing 3.5",
    "priority 0.75",
    "end_block",
    "begin_block 1",
    "min_units 1",
    "unit_type cavalry 1",
    "block_formation square",
    "normalised_pos 0 1",
    "normalised_rot 0",
    "inter_unit_spacing 1",
    "priority 1",
    "end_block",
    "end_formation",
};

// A formation of one block whose entries are unit_lines.
std::string one_block(const std::string& unit_lines) {
  return "begin_formation second\nbegin_block 0\n" + unit_lines +
         "\nblock_formation line\nnormalised_pos 0 0\nnormalised_rot 0\ninter_unit_spacing 1\npriority 1\n"
         "end_block\nend_formation\n";
}

class GroupFormationParser : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* ids[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(ids, 4);
  }
  void TearDown() override {
    list.free_all();
    faction_db().unload();
    data_error_reset();
  }
  // Reads text into the list; the load's answer.
  bool read(const std::string& text) {
    list.free_all();
    GROUP_FORMATION_PARSER parser;
    EXPECT_TRUE(parser.open("formations.txt", text.data(), static_cast<uint32_t>(text.size())));
    return list.load(parser);
  }
  // FIRST, then SECOND with keyword's line replaced by line (dropped when
  // empty, inserted before it with insert).
  bool read_edited(const std::string& keyword, const std::string& line, bool insert = false) {
    return read(std::string(FIRST) + edited_record(SECOND, keyword, line, insert));
  }
  UNIT_GROUP_FORMATION_DB list;
};

}  // namespace

TEST_F(GroupFormationParser, EveryLineOfAFormationIsKept) {
  ASSERT_TRUE(read_edited("", ""));
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  ASSERT_EQ(list.count(), 2u);
  const GROUP_FORMATION_DEFINITION& f = *list.at(1);
  EXPECT_STREQ(f.name().text(), "second");
  EXPECT_EQ(f.index(), 1);
  EXPECT_EQ(f.purpose_bits(), FORMATION_PURPOSE_ATTACK | FORMATION_PURPOSE_DEFEND);
  EXPECT_FLOAT_EQ(f.ai_priority(), 2.5f);
  EXPECT_EQ(f.supported_factions().bits, 0x9u);  // red_house 0, slave 3
  EXPECT_EQ(f.position_mode(), 0);
  EXPECT_EQ(f.min_units(), 3u);
  EXPECT_EQ(f.max_units(), GROUP_FORMATION_NO_LIMIT) << "block 1 has no max_units";
  ASSERT_EQ(f.block_count(), 2u);

  const GROUP_FORMATION_BLOCK& b = f.block(0);
  EXPECT_EQ(b.not_general, 1);
  EXPECT_EQ(b.min_units, 2u);
  EXPECT_EQ(b.max_units, 5u);
  EXPECT_EQ(b.block_formation, 1);
  EXPECT_EQ(b.position.kind, 4);
  EXPECT_FLOAT_EQ(b.position.x, 1.0f);
  EXPECT_FLOAT_EQ(b.position.y, 0.0f);
  EXPECT_EQ(b.position.rotation, 16384);
  EXPECT_FLOAT_EQ(b.inter_unit_spacing, 3.5f);
  EXPECT_FLOAT_EQ(b.priority, 0.75f);
  ASSERT_EQ(f.preference_count(0), 2u);
  EXPECT_EQ(f.preference(0, 0).unit_class, 0);
  EXPECT_EQ(f.preference(0, 0).category, 0);
  EXPECT_EQ(f.block(1).not_general, 0);
  EXPECT_EQ(f.block(1).block_formation, 0);

  // Defaults: no roles, priority 1.0, every faction, no blocks limit.
  const GROUP_FORMATION_DEFINITION& first = *list.at(0);
  EXPECT_EQ(first.purpose_bits(), 0u);
  EXPECT_FLOAT_EQ(first.ai_priority(), 1.0f);
  EXPECT_EQ(first.supported_factions().bits, 0xFu);
  EXPECT_EQ(first.general_order(), GROUP_FORMATION_NO_VOICE);
  EXPECT_EQ(first.block(0).max_units, GROUP_FORMATION_NO_LIMIT);
  EXPECT_EQ(first.block(0).melee_state, 8);
  EXPECT_EQ(first.block(0).unit_formation, 11);

  // A supported_factions line without ids: no faction may use it.
  ASSERT_TRUE(read_edited("supported_factions", "supported_factions"));
  EXPECT_TRUE(list.at(1)->supported_factions().is_empty());
}

TEST_F(GroupFormationParser, UnitTypeSelectors) {
  struct CASE {
    const char* line;
    int32_t kind, unit_class, category, engine;
    float priority;
  } cases[] = {
      {"unit_type any 0.1", 0, 5, 6, 10, 0.1f},
      {"unit_type general_unit 3", 1, 5, 6, 10, 3.0f},
      {"unit_type light 0.5", 2, 1, 6, 10, 0.5f},
      {"unit_type cavalry 2", 2, 5, 1, 10, 2.0f},
      {"unit_type missile, handler, 1.25", 2, 4, 5, 10, 1.25f},
      {"unit_type banana 3", 2, 5, 6, 10, 0.0f},  // neither: the priority itself
      {"unit_type carrying_siege_engine 0.7", 3, 5, 6, 10, 0.7f},
      {"unit_type carrying_siege_engine ram 0.7", 3, 5, 6, 7, 0.7f},
      {"unit_type carrying_siege_engine catapult 0.7", 3, 5, 6, 0, 0.7f},
      {"unit_type carrying_siege_engine sledge 0.7", 3, 5, 6, 10, 0.7f},
      {"unit_type phalanx 0.9", 4, 5, 6, 10, 0.9f},
      {"unit_type non_phalanx_spear 1", 5, 5, 6, 10, 1.0f},
      {"unit_type shield_wall 1", 6, 5, 6, 10, 1.0f},
      {"unit_type chanting_screeching 1", 7, 5, 6, 10, 1.0f},
      {"unit_type ranged_missile_infantry 1", 8, 5, 6, 10, 1.0f},
      {"unit_type elephants 1", 9, 5, 6, 10, 1.0f},
      {"unit_type heavy_chariots 1", 10, 5, 6, 10, 1.0f},
      {"unit_type light_pilum_infantry 1", 11, 5, 6, 10, 1.0f},
      {"unit_type heavy_pilum_infantry 1", 12, 5, 6, 10, 1.0f},
      {"unit_type spearmen_pilum_infantry 1", 13, 5, 6, 10, 1.0f},
      {"unit_type swimming 1", 14, 5, 6, 10, 1.0f},
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(read(one_block(c.line))) << c.line;
    ASSERT_EQ(list.at(0)->preference_count(0), 1u) << c.line;
    const UNIT_PREFERENCE& p = list.at(0)->preference(0, 0);
    EXPECT_EQ(p.kind, c.kind) << c.line;
    EXPECT_EQ(p.unit_class, c.unit_class) << c.line;
    EXPECT_EQ(p.category, c.category) << c.line;
    EXPECT_EQ(p.engine_type, c.engine) << c.line;
    EXPECT_FLOAT_EQ(p.priority, c.priority) << c.line;
  }
}

TEST_F(GroupFormationParser, MalformedFormationsReportTheirExactError) {
  struct CASE {
    const char* keyword;
    std::string line;
    bool insert;
    const char* message;     // after "Group Formation script error: "
    uint32_t kept;           // formations read
    std::string whole = "";  // in place of the edited second formation when not empty
  } cases[] = {
      {"begin_formation", "begin_formation", false, "expected formation name\n", 1},
      {"supported_factions", "supported_factions red_house nobody", false, "unknown faction name nobody\n",
       1},
      {"begin_block 0", "begin_block 1", false, "slot must be numbered sequentially from 0 at the moment\n",
       1},
      {"block_formation column", "", false, "expected block_formation\n", 1},
      {"block_formation column", "block_formation circle", false, "unknown block_formation\n", 1},
      {"normalised_pos 1.0", "block_relative_pos 0 0 0", false,
       "expected normalised_pos or block_relative_pos\n", 1},
      {"normalised_pos 1.0", "normalised_pos 1.01 0", false,
       "normalised position must be in range 0.0 - 1.0\n", 1},
      {"normalised_pos 1.0", "normalised_pos 0.5 -0.1", false,
       "normalised position must be in range 0.0 - 1.0\n", 1},
      {"normalised_rot 90", "", false, "expected normalised_rot\n", 1},
      {"normalised_rot 90", "normalised_rot 360", false, "normalised rotation must be in the range 0 - 360\n",
       1},
      {"normalised_rot 90", "normalised_rot -1", false, "normalised rotation must be in the range 0 - 360\n",
       1},
      {"inter_unit_spacing 3.5", "", false, "expected inter_unit_spacing\n", 1},
      {"priority 0.75", "", false, "expected priority\n", 1},
      {"end_block", "", false, "unterminated block description, use end_block\n", 1},
      // A first block without entries: no block at all.
      {"", "", false, "at least one formation block required\n", 1,
       "begin_formation second\nbegin_block 0\nblock_formation line\nend_block\nend_formation\n"},
      {"begin_block 0", "begin_dummy_block 0", false, "at least one formation block required\n", 1},
      // A later one: the blocks end there.
      {"end_formation", "begin_block 2\nblock_formation line", true, "Expected end_formation\n", 1},
      {"end_formation", "", false, "Expected end_formation\n", 1},
      // Only special entries and entries of priority 0: reported, kept.
      {"", "", false,
       "Formation second does not cover all unit types in the formation blocks preference list\n", 2,
       one_block("unit_type general_unit 1\nunit_type phalanx 1\nunit_type light 0\nunit_type any 0")},
  };
  for (const CASE& c : cases) {
    data_error_reset();
    EXPECT_TRUE(c.whole.empty() ? read_edited(c.keyword, c.line, c.insert) : read(FIRST + c.whole))
        << c.message;
    EXPECT_EQ(list.count(), c.kept) << c.message;
    EXPECT_TRUE(data_error_reported()) << c.message;
    EXPECT_EQ(data_error_message(), std::string("Group Formation script error: ") + c.message) << c.message;
    EXPECT_EQ(std::string(data_error_text()).rfind("Script Error in formations.txt, at line ", 0), 0u)
        << c.message;
  }

  // Only the first formation's error counts: a file whose only formation
  // fails loads nothing.
  data_error_reset();
  EXPECT_FALSE(read(edited_record(SECOND, "end_block", "")));
  EXPECT_EQ(list.count(), 0u);
  EXPECT_FALSE(read("; no formation here\n"));
  GROUP_FORMATION_PARSER missing;
  EXPECT_FALSE(missing.open("no_such_formations.txt"));
  EXPECT_FALSE(list.load(missing));
}
