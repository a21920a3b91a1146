// DATABASE_TABLE: records read one after another from a text data file, ids
// unique and indexed, the record limit, unknown ids, clear and refill, and
// the error texts of each failure.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/battlefield/geography_stand_in.h"
#include "game/util/text/database_table.h"
#include "game/util/text/data_error.h"
#include "game/util/text/hashed_string.h"
#include "platform/sys/tests/test_folder.h"

namespace {

// One line per record: its id, then a number. The id "bad" cannot be read.
struct TEST_RECORD {
  HASHED_STRING id;
  int32_t value = -1;

  bool read(SCRIPT_READER& reader) {
    if (reader.is_keyword("bad")) return false;
    id.assign(reader.read_word_and_advance());
    value = reader.read_int();
    reader.next_line();
    return true;
  }
  const char* id_text() const { return id.text(); }
};

class TEST_TABLE : public DATABASE_TABLE<TEST_RECORD, 3> {
 public:
  void before_read() override { ++before_read_calls; }
  int32_t before_read_calls = 0;
};

bool read_text(TEST_TABLE& table, const std::string& text, const char* file_name = "descr_test.txt") {
  SCRIPT_READER reader(UNISTRING(file_name), text.data(), static_cast<uint32_t>(text.size()));
  return table.read_all(reader);
}

class DATABASE_TABLE_TEST : public ::testing::Test {
 protected:
  void SetUp() override { data_error_reset(); }
  void TearDown() override { data_error_reset(); }
};

}  // namespace

TEST_F(DATABASE_TABLE_TEST, ReadsUpToTheRecordLimitAndRefusesOneMore) {
  TEST_TABLE table;
  ASSERT_TRUE(read_text(table, "alpha 1\n; comment\nbeta 2\r\ngamma 3\n\n"));
  EXPECT_EQ(table.get_count(), 3);
  EXPECT_EQ(table.find("beta").value, 2);
  EXPECT_EQ(&table.find("gamma"), &table.at(2));
  EXPECT_EQ(table.before_read_calls, 1);
  EXPECT_FALSE(data_error_reported());

  TEST_TABLE full;
  EXPECT_FALSE(read_text(full, "a 1\nb 2\nc 3\nd 4\n"));
  EXPECT_EQ(full.get_count(), 3);
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file descr_test.txt.\n");
}

TEST_F(DATABASE_TABLE_TEST, ASecondRecordWithTheSameIdFailsAndTheFirstStays) {
  TEST_TABLE table;
  EXPECT_FALSE(read_text(table, "alpha 1\nalpha 2\n"));
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nDATABASE_TABLE error found : ids must be unique, non-unique entry alpha found in "
      "file descr_test.txt.\n");
  EXPECT_EQ(table.get_count(), 2);  // the failed record counts
  EXPECT_EQ(table.find("alpha").value, 1);
}

TEST_F(DATABASE_TABLE_TEST, ARecordThatCannotBeReadFails) {
  TEST_TABLE table;
  EXPECT_FALSE(read_text(table, "alpha 1\nbad 2\n"));
  EXPECT_EQ(table.get_count(), 2);
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nDATABASE_TABLE error found : error reading record from file descr_test.txt.\n");
}

TEST_F(DATABASE_TABLE_TEST, AnUnknownIdReportsOnceAndAnswersTheFirstRecord) {
  TEST_TABLE table;
  ASSERT_TRUE(read_text(table, "alpha 1\nbeta 2\n"));
  EXPECT_EQ(&table.find("delta"), &table.at(0));
  EXPECT_TRUE(data_error_reported());
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id delta requested.\n");
  EXPECT_EQ(&table.find("omega"), &table.at(0));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nDATABASE_TABLE error found : unrecognised record id delta requested.\n");
  EXPECT_EQ(table.index_of("beta"), 1);
  EXPECT_EQ(table.index_of("omega"), -1);
}

TEST_F(DATABASE_TABLE_TEST, ClearEmptiesRecordsAndIdsAndTheTableFillsAgain) {
  TEST_TABLE table;
  ASSERT_TRUE(read_text(table, "alpha 1\nbeta 2\n"));
  const TEST_RECORD* first = &table.at(0);
  table.clear();
  EXPECT_EQ(table.get_count(), 0);
  EXPECT_FALSE(table.contains("alpha"));
  EXPECT_EQ(table.at(0).id_text(), nullptr);  // owned members destroyed
  EXPECT_EQ(table.at(0).value, -1);
  ASSERT_TRUE(read_text(table, "gamma 3\nalpha 4\nbeta 5\n"));
  EXPECT_EQ(&table.at(0), first);  // records never move
  EXPECT_EQ(table.find("alpha").value, 4);
  EXPECT_FALSE(data_error_reported());
}

TEST_F(DATABASE_TABLE_TEST, EmptyAndMissingFilesGiveNoRecords) {
  TEST_TABLE table;
  EXPECT_TRUE(read_text(table, ""));
  EXPECT_TRUE(read_text(table, "; only a comment\n\n"));
  EXPECT_TRUE(table.load("/nonexistent/valdrec/descr_missing.txt"));
  EXPECT_EQ(table.get_count(), 0);
  EXPECT_FALSE(data_error_reported());
}

TEST_F(DATABASE_TABLE_TEST, LoadReadsAFileByName) {
  TEST_FOLDER folder;
  const std::string text = "alpha 7\nbeta 8\n";
  folder.write("descr_things.txt", std::vector<uint8_t>(text.begin(), text.end()));
  TEST_TABLE table;
  ASSERT_TRUE(table.load(folder.file("descr_things.txt").c_str()));
  EXPECT_EQ(table.before_read_calls, 2);  // load, then read_all
  EXPECT_EQ(table.get_count(), 2);
  EXPECT_EQ(table.find("beta").value, 8);
}

TEST_F(DATABASE_TABLE_TEST, ARecordTypeWithoutTextFormOnlyAcceptsAnEmptyFile) {
  GEOGRAPHY_TABLE empty;
  SCRIPT_READER nothing(UNISTRING("descr_geography.txt"), "", 0);
  EXPECT_TRUE(empty.read_all(nothing));
  EXPECT_EQ(empty.get_count(), 0);

  GEOGRAPHY_TABLE table;
  SCRIPT_READER reader(UNISTRING("descr_geography.txt"), "temperate\n", 10);
  EXPECT_FALSE(table.read_all(reader));
  EXPECT_STREQ(
      data_error_text(),
      "Generic Error:\n\nDATABASE_TABLE error found : error reading record from file descr_geography.txt.\n");
}
