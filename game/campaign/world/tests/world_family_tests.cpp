#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/campaign/character/character.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/tests/db_test_support.h"
#include "game/db/campaign/trait_db.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr const char* kNames =
    "faction: red_house\n"
    "characters\nAldo\nBruno\nCarlo\nDario\nEnzo\nMarco\nLuca\n"
    "women\nAnna\nBella\nClara\n"
    "surnames\nRossi\nde Vere\n";

constexpr const char* kTraits =
    "Trait Exheir\nCharacters all\n"
    "Level Former_Heir\nDescription d\nEffectsDescription e\nThreshold 1\n";

// Every record line a relative row may use. Ages: Aldo 50, Bruno 45 (both
// dead), Anna 45, Bella 40, Enzo 39 (dead), Carlo 10, Dario 12, Clara 5.
constexpr const char* kRecords =
    "character_record\tAldo Rossi, male, age 50, dead, past_leader\n"
    "character_record\tBruno Rossi, male, age 45, dead\n"
    "character_record\tAnna Rossi, female, age 45\n"
    "character_record\tBella Rossi, female, age 40\n"
    "character_record\tEnzo Rossi, male, age 39, dead\n"
    "character_record\tCarlo Rossi, male, age 10\n"
    "character_record\tDario Rossi, male, age 12\n"
    "character_record\tClara Rossi, female, age 5\n";

// A campaign faction (red_house, 0) in the game's world, the names and the
// "Exheir" trait; map characters made here are owned by the faction.
class FAMILY : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    const char* factions[] = {"red_house", "blue_house", "green_house", "slave"};
    faction_db().set_faction_ids(factions, 4);
    get_campaign_random().seed(3);
    SCRIPT_READER names(UNISTRING("descr_names.txt"), kNames, static_cast<uint32_t>(std::string(kNames).size()));
    ASSERT_TRUE(names_db().load(names));
    SCRIPT_READER traits(UNISTRING("export_descr_character_traits.txt"), kTraits,
                         static_cast<uint32_t>(std::string(kTraits).size()));
    ASSERT_TRUE(traits_db().read_traits(traits)) << data_error_text();
    named_entry.type = CHARACTER_TYPE_NAMED;
    spy_entry.type = CHARACTER_TYPE_SPY;
    world = std::make_unique<WORLD>();
    set_world(world.get());
    world->calendar.current_date.year = 100;
    faction = world->add_faction(0);
    ASSERT_NE(faction, nullptr);
  }
  void TearDown() override {
    set_world(nullptr);
    world.reset();
    traits_db().unload();
    names_db().unload();
    faction_db().unload();
    data_error_reset();
  }

  // The record lines (when the text starts with one), then the relative
  // lines, as a faction section reads them.
  bool read(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_strat.txt"), text.data(), static_cast<uint32_t>(text.size()));
    if (reader.is_keyword("character_record") && !world->read_character_records(reader, *faction)) return false;
    return world->read_relatives(reader, *faction);
  }
  void check(const std::string& text) {
    SCRIPT_READER reader(UNISTRING("descr_strat.txt"), text.data(), static_cast<uint32_t>(text.size()));
    world->check_family_tree(reader, *faction);
  }
  CHARACTER_RECORD* record(const char* name) const { return faction->find_record(name); }
  // A map character with its record of the family tree.
  CHARACTER* add_character(const char* forename, int32_t age, const CHARACTER_TYPE_ENTRY& entry) {
    CHARACTER_RECORD* made = faction->new_record();
    made->set_names(forename, "Rossi", entry.type);
    made->set_age(age);
    made->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
    CHARACTER* character = HF_NEW(CHARACTER, made, &entry);
    faction->add_character(character);
    return character;
  }

  std::unique_ptr<WORLD> world;
  FACTION* faction = nullptr;
  CHARACTER_TYPE_ENTRY named_entry;
  CHARACTER_TYPE_ENTRY spy_entry;
};

}  // namespace

TEST_F(FAMILY, RecordLinesGiveTheirFieldsAndReportEachCheck) {
  struct ROW {
    const char* line;
    const char* name;  // the record's name ("" when not found)
    int32_t age;
    bool alive, male, child, has_led;
    const char* message;  // "" when none
  };
  const ROW rows[] = {
      {"Anna Rossi, female", "Anna Rossi", 20, true, false, false, false, ""},
      {"Aldo Rossi, male, dead, past_leader", "Aldo Rossi", 20, false, true, false, true, ""},
      {"Aldo Rossi, male, command 3, influence 10, management 1, subterfuge 0, age 50, dead, past_leader",
       "Aldo Rossi", 50, false, true, false, true, ""},
      {"Aldo Rossi, male, age 50, alive, past_leader", "Aldo Rossi", 50, true, true, false, true,
       "Aldo Rossi can only be a past leader if he is now dead."},
      {"Anna Rossi, female, age 50, dead, past_leader", "Anna Rossi", 50, false, false, false, true,
       "are you crazy, Anna Rossi is a woman and so cannot have been a past leader."},
      {"Aldo Rossi, male, age 16", "Aldo Rossi", 16, true, true, false, false,
       "Aldo Rossi is a live male of age > 16 and so must be created as a named character and not just a "
       "character record."},
      {"Aldo Rossi, male, age 15", "Aldo Rossi", 15, true, true, true, false, ""},
      {"Anna Rossi, female, age 90", "Anna Rossi", 90, true, false, false, false, ""},
      {"Anna Rossi, female, age 11", "Anna Rossi", 11, true, false, true, false, ""},
      {"Aldo Rossi, male, command 11, age 60, dead", "Aldo Rossi", 60, false, true, false, false,
       "Aldo Rossi command attribute(11) is greater than the maximum permitted level(10)"},
      {"Aldo Rossi, male, subterfuge 12, dead", "Aldo Rossi", 20, false, true, false, false,
       "Aldo Rossi subterfuge attribute(12) is greater than the maximum permitted level(10)"},
      // Above the field's 127 the age is kept at 127, not wrapped to 2.
      {"Aldo Rossi, male, age 130, dead", "Aldo Rossi", 127, false, true, false, false,
       "Aldo Rossi age(130) is greater than the maximum permitted age(120)"},
      {"Aldo Rossi, male, age 121, dead", "Aldo Rossi", 121, false, true, false, false,
       "Aldo Rossi age(121) is greater than the maximum permitted age(120)"},
      {"Aldo Rossi, male, age 120, dead", "Aldo Rossi", 120, false, true, false, false, ""},
      // A blank of a surname stands as '_' in the lists.
      {"Bruno de Vere, male, age 70, dead", "Bruno de_Vere", 70, false, true, false, false, ""},
      // A woman's forename is looked for among the women.
      {"Aldo Rossi, female, age 30", "", 30, true, false, false, false,
       "Couldn't find character records name (Aldo Rossi) in the names database"},
      {"Aldo Nobody, male, age 70, dead", "", 70, false, true, false, false,
       "Couldn't find character records name (Aldo Nobody) in the names database"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.line);
    TearDown();
    SetUp();
    ASSERT_TRUE(read(std::string("character_record\t") + row.line + "\nend\n"));
    ASSERT_EQ(faction->character_records.size(), 1u);
    const CHARACTER_RECORD& made = *faction->character_records[0];
    EXPECT_EQ(made.full_name(), row.name);
    EXPECT_EQ(made.age, row.age);
    EXPECT_EQ(made.birth_year, 100 - row.age);
    EXPECT_EQ(made.is_alive(), row.alive);
    EXPECT_EQ(made.is_male(), row.male);
    EXPECT_EQ(made.is_child(), row.child);
    EXPECT_EQ(made.has_led(), row.has_led);
    EXPECT_TRUE(made.in_family_tree());
    EXPECT_EQ(data_error_reported() ? data_error_message() : std::string(), row.message);
  }
  // The checks are reported at the line after the record's.
  EXPECT_STREQ(data_error_text(),
               "Script Error in descr_strat.txt, at line 2, column 1.\n\nCouldn't find character records name "
               "(Aldo Nobody) in the names database");
}

TEST_F(FAMILY, RecordNamesAreTakenOutOfTheDraws) {
  ASSERT_TRUE(read("character_record\tCarlo Rossi, male, age 10\ncharacter_record\tClara de Vere, female, age 4\n"));
  const struct {
    int32_t kind;
    int32_t position;
  } taken[] = {{NAME_KIND_CHARACTERS, 2}, {NAME_KIND_WOMEN, 2}, {NAME_KIND_SURNAMES, 1}};
  for (const auto& name : taken) {
    const NAME_LIST* list = names_db().list(name.kind, 0);
    EXPECT_EQ(list->remaining, static_cast<int32_t>(list->count()) - (name.kind == NAME_KIND_SURNAMES ? 2 : 1));
    EXPECT_EQ(list->order.back(), static_cast<uint32_t>(name.position));
  }
}

TEST_F(FAMILY, BrokenRelativeLinesStopAtTheirFirstMessage) {
  struct ROW {
    const char* what;
    const char* lines;
    bool result;
    const char* message;
  };
  const ROW rows[] = {
      {"husband not found", "relative\tNobody Rossi, none, end\n", true, "couldn't find Nobody Rossi's character_record"},
      {"not a named character", "relative\tGino Rossi, none, end\n", false,
       "Gino Rossi is a character but not a named character and therefore cannot exist in the family tree"},
      {"spouse not found", "relative\tAldo Rossi, Nobody, end\n", false, "Couldn`t find spouse Nobody"},
      {"male spouse", "relative\tAldo Rossi, Bruno Rossi, end\n", false,
       "Found a male spouse (Bruno Rossi) when looking for a name for a female character"},
      {"wife already married", "relative\tAldo Rossi, Anna Rossi, end\nrelative\tBruno Rossi, Anna Rossi, end\n",
       false, "Trying to set Bruno Rossi as the spouse of Anna Rossi when Aldo Rossi is already their spouse"},
      {"husband already married", "relative\tAldo Rossi, Anna Rossi, end\nrelative\tAldo Rossi, Bella Rossi, end\n",
       false, "Trying to set Bella Rossi as the spouse of Aldo Rossi when Anna Rossi is already their spouse"},
      // The male-name report comes first; the marriage then fails.
      {"same gender", "relative\tAnna Rossi, Bella Rossi, end\n", false,
       "Found a male name for a female record (Anna Rossi)"},
      {"child not found", "relative\tAldo Rossi, Anna Rossi, Nobody, end\n", false,
       "could not find next child. Children list must be terminated with an end"},
      {"no end after three", "relative\tAldo Rossi, Anna Rossi, Dario Rossi, Carlo Rossi, Clara Rossi\n", false,
       "could not find next child. Children list must be terminated with an end"},
      {"child on the map but not named", "relative\tAldo Rossi, Anna Rossi, Gino Rossi, end\n", false,
       "Gino Rossi is a character but not a named character and therefore cannot exist in the family tree"},
      {"child slot taken",
       "relative\tAldo Rossi, Anna Rossi, Dario Rossi, end\nrelative\tAldo Rossi, none, Carlo Rossi, end\n", false,
       "Trying to set Carlo Rossi as child 0 of Aldo Rossi, when Dario Rossi is already that child"},
      {"other father",
       "relative\tAldo Rossi, Anna Rossi, Carlo Rossi, end\nrelative\tBruno Rossi, Bella Rossi, Carlo Rossi, end\n",
       false, "Trying to set Carlo Rossi as the child of Bruno Rossi when they are already the child of Aldo Rossi"},
      {"parent 11 years older", "relative\tAldo Rossi, Anna Rossi, Enzo Rossi, end\n", false,
       "Parent is not old enough to father this child\nAldo Rossi:50 < Enzo Rossi:39"},
      {"not younger", "relative\tBruno Rossi, Anna Rossi, Carlo Rossi, Dario Rossi, end\n", false,
       "Children of Bruno Rossi: Dario Rossi (age 12) is supposed to be younger than Carlo Rossi (age 10)"},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    add_character("Gino", 30, spy_entry);
    EXPECT_EQ(read(std::string(kRecords) + row.lines + "end\n"), row.result);
    ASSERT_TRUE(data_error_reported());
    EXPECT_EQ(data_error_message(), row.message);
  }
}

TEST_F(FAMILY, ACompleteFamilyLinksSpousesChildrenAndRoots) {
  // Four children and no "end": a fifth name on the line is not read. Aldo
  // (50) and Luca (38) are 12 years apart, the least accepted.
  const std::string text = std::string(kRecords) +
                           "character_record\tLuca Rossi, male, age 38, dead\n"
                           "relative\tAldo Rossi, Anna Rossi, Luca Rossi, Dario Rossi, Carlo Rossi, Clara Rossi, "
                           "Nobody Rossi\n"
                           "relative\tBruno Rossi, Bella Rossi, end\n"
                           "end\n";
  ASSERT_TRUE(read(text)) << data_error_text();
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  CHARACTER_RECORD* aldo = record("Aldo Rossi");
  CHARACTER_RECORD* anna = record("Anna Rossi");
  EXPECT_EQ(aldo->spouse, anna);
  EXPECT_EQ(anna->spouse, aldo);
  ASSERT_EQ(aldo->child_count, 4);
  const char* children[] = {"Luca Rossi", "Dario Rossi", "Carlo Rossi", "Clara Rossi"};
  for (int32_t i = 0; i < 4; ++i) {
    CHARACTER_RECORD* child = record(children[i]);
    EXPECT_EQ(aldo->children[i], child) << children[i];
    EXPECT_EQ(child->father, aldo);
    EXPECT_EQ(child->father_relation, CHARACTER_RELATION_FAMILY_CHILD);
  }
  EXPECT_EQ(anna->child_count, 0);
  EXPECT_EQ(record("Bruno Rossi")->spouse, record("Bella Rossi"));
  // Roots: the men of the tree without a father, not Aldo's sons.
  for (const auto& held : faction->character_records) {
    const std::string name = held->full_name();
    const bool root = name == "Aldo Rossi" || name == "Bruno Rossi" || name == "Enzo Rossi";
    EXPECT_EQ(held->is_family_root(), root) << held->full_name();
  }
}

TEST_F(FAMILY, AWomanListedFirstTakesHerHusbandsChildren) {
  // Her husband from an earlier line is the parent.
  ASSERT_TRUE(read(std::string(kRecords) +
                   "relative\tAldo Rossi, Anna Rossi, end\nrelative\tAnna Rossi, none, Carlo Rossi, end\nend\n"));
  EXPECT_EQ(data_error_message(), "Found a male name for a female record (Anna Rossi)");
  EXPECT_EQ(record("Carlo Rossi")->father, record("Aldo Rossi"));
  // Unmarried, she gives her children no parent: the line ends there.
  data_error_reset();
  ASSERT_TRUE(read("relative\tBella Rossi, none, Dario Rossi, end\nend\n"));
  EXPECT_EQ(data_error_message(), "Found a male name for a female record (Bella Rossi)");
  EXPECT_EQ(record("Dario Rossi")->father, nullptr);
}

TEST_F(FAMILY, TreeChecksRemoveWhatTheTreeCannotPlace) {
  struct ROW {
    const char* what;
    const char* records;
    const char* message;
    std::vector<std::string> kept;
  };
  const ROW rows[] = {
      {"lone woman", "character_record\tBella Rossi, female, age 40\n",
       "The character record Bella Rossi is neither married, nor has a father and will be ommited from the game.  "
       "She needs to be defined as a relative",
       {"Marco Rossi", "Luca Rossi"}},
      {"fatherless boy", "character_record\tDario Rossi, male, age 8\n",
       "The child character record Dario Rossi has no father and will be ommited from the game.  THey need to be "
       "defined as a relative",
       {"Marco Rossi", "Luca Rossi"}},
      // The position a removal empties is looked at again: the last record
      // moved there is removed too.
      {"two in a row",
       "character_record\tBella Rossi, female, age 40\ncharacter_record\tClara Rossi, female, age 6\n"
       "character_record\tDario Rossi, male, age 8\n",
       "The character record Bella Rossi is neither married, nor has a father and will be ommited from the game.  "
       "She needs to be defined as a relative",
       {"Marco Rossi", "Luca Rossi"}},
      {"wife and son placed",
       "character_record\tBella Rossi, female, age 40\ncharacter_record\tDario Rossi, male, age 8\n"
       "relative\tMarco Rossi, Bella Rossi, Dario Rossi, end\n",
       nullptr,
       {"Marco Rossi", "Luca Rossi", "Bella Rossi", "Dario Rossi"}},
  };
  for (const ROW& row : rows) {
    SCOPED_TRACE(row.what);
    TearDown();
    SetUp();
    add_character("Marco", 50, named_entry);
    add_character("Luca", 30, named_entry);
    faction->set_leader(record("Marco Rossi"));
    record("Marco Rossi")->set_flag(CHARACTER_RECORD_HAS_LED, true);
    ASSERT_TRUE(read(std::string(row.records) + "end\n"));
    check("end\n");
    EXPECT_EQ(data_error_reported() ? data_error_message() : std::string(), row.message ? row.message : "");
    std::vector<std::string> kept;
    for (const auto& held : faction->character_records) kept.push_back(held->full_name());
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = row.kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
  }
}

TEST_F(FAMILY, ALoneNamedCharacterLeavesTheTreeAndItsHeirshipMovesOn) {
  CHARACTER* leader = add_character("Marco", 60, named_entry);
  CHARACTER* lone_heir = add_character("Aldo", 30, named_entry);
  CHARACTER* son = add_character("Luca", 25, named_entry);
  son->record->rating = 5;  // above the past leader's 0, who would win a tie of zeros
  CHARACTER* past_leader = add_character("Bruno", 40, named_entry);
  past_leader->record->set_flag(CHARACTER_RECORD_HAS_LED, true);
  faction->set_leader(leader->record);
  faction->set_heir(lone_heir->record);
  const TRAIT* exheir = traits_db().find_trait("Exheir");
  ASSERT_TRUE(lone_heir->record->add_trait(exheir, 1, true));
  ASSERT_TRUE(read("relative\tMarco Rossi, none, Luca Rossi, end\nend\n")) << data_error_text();
  check("end\n");
  EXPECT_FALSE(data_error_reported()) << data_error_text();
  EXPECT_FALSE(lone_heir->record->in_family_tree());
  EXPECT_FALSE(lone_heir->record->has_trait(exheir));
  EXPECT_EQ(lone_heir->record->flags & CHARACTER_RECORD_HEIR, 0u);
  EXPECT_EQ(faction->heir, son->record);
  EXPECT_NE(son->record->flags & CHARACTER_RECORD_HEIR, 0u);
  // The leader, a son and a past leader stay in the tree.
  EXPECT_TRUE(leader->record->in_family_tree());
  EXPECT_TRUE(son->record->in_family_tree());
  EXPECT_TRUE(past_leader->record->in_family_tree());
  EXPECT_EQ(faction->character_records.size(), 4u);
}

TEST_F(FAMILY, LeaderAndHeirTitlesGoToTheFamilyTreeOnly) {
  CHARACTER* first = add_character("Marco", 50, named_entry);
  CHARACTER* outsider = add_character("Luca", 30, named_entry);
  outsider->record->set_flag(CHARACTER_RECORD_FAMILY_TREE, false);
  raised_events().clear();
  faction->set_leader(outsider->record);
  faction->set_heir(outsider->record);
  EXPECT_EQ(faction->leader, nullptr);
  EXPECT_EQ(faction->heir, nullptr);
  EXPECT_TRUE(raised_events().empty());
  faction->set_heir(first->record);
  faction->set_leader(first->record);
  EXPECT_EQ(faction->leader, first->record);
  EXPECT_NE(first->record->flags & CHARACTER_RECORD_LEADER, 0u);
  ASSERT_EQ(raised_events().size(), 2u);
  EXPECT_STREQ(raised_events()[0].name, "BecomesFactionHeir");
  EXPECT_STREQ(raised_events()[1].name, "BecomesFactionLeader");
  EXPECT_EQ(raised_events()[1].record, first->record);
}

TEST_F(FAMILY, ChooseHeirRatesTheCandidatesInListOrder) {
  struct ROW {
    std::vector<int32_t> ratings;  // one named character each, in list order
    int32_t chosen;
  };
  const ROW rows[] = {
      {{0, 0, 0}, 2},   // zeros: the last
      {{4, 4, 4}, 0},   // equal positive ratings: the first
      {{0, 6, 0}, 1},   // a zero never replaces a positive best
      {{3, 12, 10}, 1}, // ratings are clamped to 10: 12 and 10 tie
      {{-5, 2}, 1},
  };
  const char* const names[] = {"Aldo", "Bruno", "Carlo"};
  for (const ROW& row : rows) {
    TearDown();
    SetUp();
    std::vector<CHARACTER*> made;
    for (size_t i = 0; i < row.ratings.size(); ++i) {
      made.push_back(add_character(names[i], 30, named_entry));
      made.back()->record->rating = row.ratings[i];
    }
    // Never the leader, a dead record or one outside the tree.
    CHARACTER* leader = add_character("Marco", 60, named_entry);
    faction->set_leader(leader->record);
    add_character("Dario", 30, named_entry)->record->set_flag(CHARACTER_RECORD_ALIVE, false);
    add_character("Enzo", 30, named_entry)->record->set_flag(CHARACTER_RECORD_FAMILY_TREE, false);
    faction->set_heir(leader->record);
    faction->choose_heir();
    EXPECT_EQ(leader->record->flags & CHARACTER_RECORD_HEIR, 0u);
    EXPECT_EQ(faction->heir, made[static_cast<size_t>(row.chosen)]->record) << row.chosen;
  }
}
