#include "game/util/text/data_error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/util/text/script_reader.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/core/unistring.h"

namespace {

// Each test starts with a clean reporter and log channel 0 in its own folder.
class DataError : public ::testing::Test {
 protected:
  void SetUp() override {
    data_error_reset();
    log_reset();
    command_line_clear();
    std::string line = "-hf_log:" + log_path();
    ASSERT_EQ(command_line_parse(line.c_str()), 1);
    ASSERT_TRUE(core_library_init(nullptr, nullptr, nullptr));
  }
  void TearDown() override {
    core_library_shutdown();
    log_reset();
    command_line_clear();
    data_error_reset();
  }

  std::string log_path() const { return folder.path + "/log.txt"; }

  TEST_FOLDER folder;
};

TEST_F(DataError, StartsWithTheInitialTextAndNoFlag) {
  EXPECT_FALSE(data_error_reported());
  EXPECT_STREQ(data_error_text(),
               "An unidentified error has occurred, probably related \nto corrupt data files. Valdrec will now exit.");
  EXPECT_EQ(read_test_file(log_path()), "");
}

TEST_F(DataError, OnlyTheFirstErrorIsKeptAndLogged) {
  // The bad word of line 2 follows a tab: column 5.
  std::string path = folder.write_text("descr_bad.txt", "faction romans\r\n\tx 3\r\nculture y\r\n");
  SCRIPT_READER reader(UNISTRING(path.c_str()));
  ASSERT_TRUE(reader.next_line());
  report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nExpected faction name, found '%s'\n",
                      reader.read_word());
  std::string first =
      "Script Error in " + path + ", at line 2, column 5.\n\nExpected faction name, found 'x'\n";
  EXPECT_TRUE(data_error_reported());
  EXPECT_EQ(data_error_text(), first);

  ASSERT_TRUE(reader.next_line());
  report_data_file_error(reader, "Expected empty line after '{'");
  report_data_file_error_format(reader, "Expected %s, found %s", "a", "b");
  report_generic_data_error("Generic Error:\n\nUnable to open file '%s'\n", "other.txt");
  EXPECT_EQ(data_error_text(), first);
  EXPECT_EQ(read_test_file(log_path()), first);
}

TEST_F(DataError, ErrorOnTheFirstCharacterIsLineOneColumnOne) {
  std::string path = folder.write_text("first.txt", "bad\n");
  SCRIPT_READER reader(UNISTRING(path.c_str()));
  report_data_file_error(reader, "Expected empty line after '{'");
  std::string expected = "Script Error in " + path + ", at line 1, column 1.\n\nExpected empty line after '{'";
  EXPECT_EQ(data_error_text(), expected);
  EXPECT_EQ(read_test_file(log_path()), expected);
}

TEST_F(DataError, FormatsTheMessageFromTwoTexts) {
  SCRIPT_READER reader(UNISTRING("descr_x.txt"), "a b\n", 4);
  reader.next_token();
  report_data_file_error_format(reader, "Expected %s, found %s\n", "number", reader.read_word());
  EXPECT_STREQ(data_error_text(), "Script Error in descr_x.txt, at line 1, column 3.\n\nExpected number, found b\n");
}

TEST_F(DataError, GenericErrorsCarryNoPosition) {
  report_generic_data_error("Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file %s.\n",
                            "descr_model.txt");
  const char* expected =
      "Generic Error:\n\nDATABASE_TABLE error found : max records exceeded from file descr_model.txt.\n";
  EXPECT_STREQ(data_error_text(), expected);
  EXPECT_EQ(read_test_file(log_path()), expected);
}

TEST_F(DataError, LongMessagesAndNamesAreCutTo255Characters) {
  std::string long_text(300, 'w');
  SCRIPT_READER reader(UNISTRING("descr_x.txt"), "a\n", 2);
  report_data_file_error_format(reader, "Expected %s, found %s", long_text.c_str(), "b");
  std::string text = data_error_text();
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.rfind("Script Error in descr_x.txt, at line 1, column 1.\n\nExpected www", 0), 0u);
  EXPECT_EQ(text.find("found"), std::string::npos);

  data_error_reset();
  std::string long_name(400, 'n');
  SCRIPT_READER named(UNISTRING(long_name.c_str()), "a\n", 2);
  report_script_error(named, "Script Error in %s, at line %i, column %i.\n\nbad %d\n", 7);
  EXPECT_EQ(std::strlen(data_error_text()), 255u);
  EXPECT_EQ(std::string(data_error_text()), "Script Error in " + long_name.substr(0, 255 - 16));
}

}  // namespace
