#include "zi_dudi/core/core_options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using OPTION_LIST = std::vector<std::pair<std::string, std::string>>;

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override { command_line_clear(); }
  void TearDown() override { command_line_clear(); }

  static OPTION_LIST stored() {
    OPTION_LIST options;
    for (int32_t i = 0; i < command_line_count(); ++i) {
      options.emplace_back(command_line_name(i), command_line_value(i));
    }
    return options;
  }
};

struct PARSE_CASE {
  const char* line;
  OPTION_LIST expected;
};

TEST_F(CommandLine, GrammarTable) {
  const PARSE_CASE cases[] = {
      {"", {}},
      {"    \t ", {}},
      {"-", {}},
      {"-mod:test -show_err", {{"mod", "test"}, {"show_err", ""}}},
      {"/force_ip=10 x", {{"force_ip", "10"}, {"x", ""}}},
      {"C:\\games\\a.sav", {{"C:\\games\\a.sav", ""}}},
      {"d:/games/a.sav -x", {{"d:/games/a.sav", ""}, {"x", ""}}},
      {"-a -b", {{"a", ""}, {"b", ""}}},
      {"-name=value", {{"name", "value"}}},
      {"-name:value", {{"name", "value"}}},
      {"/name-value", {{"name-value", ""}}},
      {"-mod:\"my mod\" -x", {{"mod", "\"my mod\""}, {"x", ""}}},
      {"-mod=a\"b c\"d e", {{"mod", "a\"b c\"d"}, {"e", ""}}},
      {"-mod:\"never closed -x", {{"mod", "\"never closed -x"}}},
      {"-\"quoted name\"=v", {{"quoted name", "v"}}},
      {"-\"open name", {{"open name", ""}}},
      {"  --x", {{"-x", ""}}},
      {"-a==b", {{"a", "=b"}}},
      {"-k:", {{"k", ""}}},
  };
  for (const PARSE_CASE& c : cases) {
    command_line_clear();
    int32_t count = command_line_parse(c.line);
    EXPECT_EQ(count, static_cast<int32_t>(c.expected.size())) << c.line;
    EXPECT_EQ(stored(), c.expected) << c.line;
  }
}

TEST_F(CommandLine, LookupsExactAndFolded) {
  ASSERT_EQ(command_line_parse("-a -b -Mod:first -mod:second -HF_LOG:x.txt"), 5);
  EXPECT_EQ(command_line_find("A"), nullptr);
  ASSERT_NE(command_line_find_nocase("A"), nullptr);
  EXPECT_STREQ(command_line_find_nocase("A"), "");
  EXPECT_STREQ(command_line_find("Mod"), "first");
  EXPECT_STREQ(command_line_find("mod"), "second");
  // Both lookups give the first of two options of the same name.
  EXPECT_STREQ(command_line_find_nocase("MOD"), "first");
  EXPECT_STREQ(command_line_find_nocase("hf_log"), "x.txt");
  EXPECT_EQ(command_line_find("missing"), nullptr);
  EXPECT_EQ(command_line_find_nocase(nullptr), nullptr);
}

TEST_F(CommandLine, OptionsAccumulateAcrossCalls) {
  EXPECT_EQ(command_line_parse("-a:1"), 1);
  EXPECT_EQ(command_line_parse("-b:2 -c"), 2);
  EXPECT_EQ(stored(), (OPTION_LIST{{"a", "1"}, {"b", "2"}, {"c", ""}}));
}

TEST_F(CommandLine, StopsAtTwoHundredFiftySixOptions) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += "-o" + std::to_string(i) + " ";
  EXPECT_EQ(command_line_parse(line.c_str()), COMMAND_LINE_MAX_OPTIONS);
  EXPECT_STREQ(command_line_name(255), "o255");
  EXPECT_EQ(command_line_find("o256"), nullptr);
  EXPECT_EQ(command_line_parse("-more"), 0);
  EXPECT_EQ(command_line_count(), COMMAND_LINE_MAX_OPTIONS);
}

TEST_F(CommandLine, LineThatDoesNotFitIsRefusedWhole) {
  std::string long_value(COMMAND_LINE_TEXT_AREA_SIZE, 'v');
  EXPECT_EQ(command_line_parse(("-a:" + long_value).c_str()), 0);
  EXPECT_EQ(command_line_count(), 0);

  // Leave 95 bytes in the value area: a 95-byte line is refused whole, a
  // 94-byte one (value and terminator: 92 bytes) goes in.
  std::string big = "-b:" + std::string(4000, 'v');
  ASSERT_EQ(command_line_parse(big.c_str()), 1);
  std::string refused = "-c:" + std::string(92, 'w');
  ASSERT_EQ(refused.size(), 95u);
  EXPECT_EQ(command_line_parse(refused.c_str()), 0);
  EXPECT_EQ(command_line_count(), 1);
  EXPECT_EQ(command_line_find("c"), nullptr);
  std::string accepted = "-c:" + std::string(91, 'w');
  EXPECT_EQ(command_line_parse(accepted.c_str()), 1);
  EXPECT_EQ(std::string(command_line_find("c")), std::string(91, 'w'));
  // The areas are now nearly full; one more option still fits, then nothing.
  EXPECT_EQ(command_line_parse("-d"), 1);
  EXPECT_EQ(command_line_parse("-e"), 0);
}

TEST_F(CommandLine, ClearEmptiesTheStore) {
  command_line_parse("-a:1");
  command_line_clear();
  EXPECT_EQ(command_line_count(), 0);
  EXPECT_EQ(command_line_find("a"), nullptr);
  EXPECT_EQ(command_line_name(0), nullptr);
}

TEST(NumberText, TextToInt) {
  const std::pair<const char*, int32_t> cases[] = {
      {"-12x", -12}, {"x", 0},     {"", 0},         {"42", 42}, {"--5", 5},
      {"---5", -5},  {"-", 0},     {"007", 7},      {"12 3", 12},
      {"2147483647", 2147483647},  {"4294967295", -1},  // wraps modulo 2^32
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(text_to_int(text), expected) << text;
  std::string minus_run(100000, '-');
  EXPECT_EQ(text_to_int((minus_run + "9").c_str()), 9);
}

TEST(NumberText, UnsignedToText) {
  struct CASE {
    uint32_t value;
    uint32_t base;
    const char* expected;
  };
  const CASE cases[] = {
      {255, 16, "FF"},   {0, 10, "0"},     {0, 2, "0"},           {5, 2, "101"},
      {4294967295u, 2, "11111111111111111111111111111111"},       {4294967295u, 10, "4294967295"},
      {35, 16, "23"},    {7, 8, "7"},      {10, 1, ""},           {10, 17, ""},
  };
  for (const CASE& c : cases) EXPECT_STREQ(unsigned_to_text(c.value, c.base), c.expected) << c.value;
}

TEST(NumberText, UnsignedToTextDigitsWritesBackwardsWithoutTerminator) {
  char buffer[8];
  std::fill(buffer, buffer + 8, '#');
  char* first = unsigned_to_text_digits(buffer + 5, "0123456789abcdef", 0xBEEF, 16);
  EXPECT_EQ(first, buffer + 2);
  EXPECT_EQ(std::string(buffer, 8), "##beef##");
  first = unsigned_to_text_digits(buffer + 0, "01", 0, 2);
  EXPECT_EQ(first, buffer);
  EXPECT_EQ(buffer[0], '0');
}

TEST(NumberText, FixedToText) {
  struct CASE {
    double value;
    int32_t decimals;
    const char* expected;
  };
  const CASE cases[] = {
      {0.5, 2, "0.50"},    {3.0, 0, "3."},      {1.005, 1, "1.0"},  {2.25, 1, "2.3"},
      {12.345, 3, "12.345"}, {0.0, 3, "0.000"}, {-0.5, 2, "-0.50"}, {-2.25, 1, "-2.3"},
      {0.001, 2, "0.00"},  {99.999, 2, "100.00"}, {1.0, -3, "1."},
  };
  for (const CASE& c : cases) EXPECT_STREQ(fixed_to_text(c.value, c.decimals), c.expected) << c.value;
  // Beyond the 64-bit range: clamped, never undefined.
  EXPECT_STREQ(fixed_to_text(1e300, 2), "92233720368547758.07");
  EXPECT_STREQ(fixed_to_text(1.0, 40), "1.000000000000000000");
}

}  // namespace
