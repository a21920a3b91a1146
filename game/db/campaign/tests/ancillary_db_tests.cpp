#include <gtest/gtest.h>

#include <string>

#include "game/db/campaign/ancillary_db.h"
#include "game/shell/database_loader.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "game/util/text/stream_utils.h"

namespace {

bool read_text(const std::string& text) {
  ancillary_db().unload();
  SCRIPT_READER reader(UNISTRING("export_descr_ancillaries.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return ancillary_db().read_ancillaries(reader);
}

std::string text_of(const UNISTRING* text) {
  return text ? std::string(unistring_to_narrow(*text)) : std::string("(null)");
}

class Ancillaries : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override {
    ancillary_db().unload();
    data_error_reset();
  }
};

}  // namespace

TEST_F(Ancillaries, SampleAncillariesThroughTheDatabaseLoader) {
  SHELL_TEST_FOLDER folder;
  folder.copy_sample_data();
  ASSERT_TRUE(load_all_databases()) << data_error_text();
  const ANCILLARY_DB& db = ancillary_db();
  ASSERT_EQ(db.ancillary_count(), 4);
  const ANCILLARY* bearer = db.find_ancillary("standard_bearer");
  ASSERT_NE(bearer, nullptr);
  EXPECT_EQ(bearer->index, 0);
  EXPECT_EQ(text_of(bearer->display_name), "Standard Bearer");
  EXPECT_EQ(text_of(bearer->effects_description), "+1 Morale of his troops, +1 Command");
  EXPECT_STREQ(bearer->image.text(), "data/ui/ancillaries/standard_bearer.tga");
  EXPECT_TRUE(bearer->unique);
  ASSERT_EQ(bearer->effects.size(), 2u);
  EXPECT_EQ(bearer->effects[1].attribute, 0);  // Command
  const ANCILLARY* drummer = db.find_ancillary("drummer");
  EXPECT_EQ(bearer->excluded_count, 1);
  EXPECT_EQ(bearer->excluded[0], drummer);
  // An excluded name without its ancillary counts, with a null entry.
  ASSERT_EQ(drummer->excluded_count, 2);
  EXPECT_EQ(drummer->excluded[0], bearer);
  EXPECT_EQ(drummer->excluded[1], nullptr);
  EXPECT_EQ(drummer->excluded_cultures, 1u << culture_index_from_name("fenlander"));
  const ANCILLARY* priest = db.find_ancillary("sun_priest");
  EXPECT_EQ(priest->religious_belief.belief, 0);
  EXPECT_EQ(priest->religious_belief.value, 2);
  EXPECT_EQ(priest->religious_order.value, 1);
  const ANCILLARY* reader = db.find_ancillary("stone_reader");
  EXPECT_EQ(reader->description, nullptr);  // a key without a text
  EXPECT_EQ(reader->religious_belief.belief, 1);
  EXPECT_EQ(reader->effects[0].value, -1);
  EXPECT_EQ(db.find_ancillary("Drummer"), nullptr);  // byte for byte
  EXPECT_EQ(db.find_ancillary_by_id(HASHED_STRING("drummer")), drummer);
  unload_all_databases();
  EXPECT_EQ(ancillary_db().ancillary_count(), 0);
}

TEST_F(Ancillaries, SectionEndsAtTheFirstLineThatStartsNoBlock) {
  EXPECT_TRUE(read_text("Trigger t\nWhenToTest CharacterTurnEnd\n"));
  EXPECT_EQ(ancillary_db().ancillary_count(), 0);
  EXPECT_TRUE(read_text("Ancillary a\nImage a.tga\nDescription d\nUnique\nAncillary b\nImage b.tga\n"));
  EXPECT_EQ(ancillary_db().ancillary_count(), 1);
  EXPECT_FALSE(ancillary_db().ancillary_at(0).unique);
  EXPECT_TRUE(read_text("Ancillary a\nImage a.tga\nEffect Command 2\nEffect Command -1\n"
                        "Ancillary a\nImage other.tga\n"));
  const ANCILLARY& first = ancillary_db().ancillary_at(0);
  ASSERT_EQ(first.effects.size(), 2u);
  EXPECT_EQ(first.effects[1].value, -1);
  EXPECT_EQ(ancillary_db().find_ancillary("a"), &first);
  EXPECT_FALSE(data_error_reported());
}

TEST_F(Ancillaries, FirstErrorOfEachKindWithLineAndColumn) {
  struct ROW {
    const char* what;
    const char* text;
    const char* message;
  };
  const ROW rows[] = {
      {"no image", "Ancillary a\nUnique\n", "line 2, column 1.\n\nexpecting category"},
      {"unknown culture", "Ancillary a\nImage a.tga\nExcludeCultures keshann\n",
       "line 3, column 17.\n\ndon't recognise this culture type"},
      {"unknown attribute", "Ancillary a\nImage a.tga\nEffect Charm 1\n",
       "line 3, column 8.\n\nUnknown attribute type(Charm)."},
      {"four excluded", "Ancillary a\nImage a.tga\nExcludedAncillaries b, c, d, e\n",
       "line 3, column 30.\n\nToo many excluded ancillaries for ancillary(a). Max is 3."},
  };
  for (const ROW& row : rows) {
    data_error_reset();
    EXPECT_FALSE(read_text(row.text)) << row.what;
    EXPECT_EQ(std::string(data_error_text()),
              std::string("Script Error in export_descr_ancillaries.txt, at ") + row.message)
        << row.what;
  }
}
