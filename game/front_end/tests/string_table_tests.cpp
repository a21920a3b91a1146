#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/front_end/keyed_string_table.h"
#include "game/front_end/shared_text.h"
#include "game/shell/tests/shell_test_folder.h"
#include "game/util/text/data_error.h"
#include "game/util/text/stream_utils.h"

namespace {

// The bytes of a string-table file holding text (U+FEFF first).
std::string table_bytes(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::string narrow(const UNISTRING* text) { return text ? unistring_to_narrow(*text) : std::string("<null>"); }

// The texts of an enum table of n entries read from text, in index order.
std::vector<std::string> enum_texts(int32_t n, const std::u16string& text, const char* lookup = "") {
  std::string bytes = table_bytes(text);
  STRING_TABLE_SOURCE source;
  source.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ENUM_STRING_TABLE table(n, source, UNISTRING(lookup));
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < table.get_key_count(); ++i) texts.push_back(narrow(table.text_by_index(i)));
  return texts;
}

}  // namespace

TEST(StringTable, EnumTableLayoutsAndEntries) {
  using TEXTS = std::vector<std::string>;
  struct CASE {
    const char* what;
    int32_t n;
    std::u16string text;
    TEXTS texts;
  };
  const CASE cases[] = {
      {"bracketed", 2, u"¬{A}One¬{B}Two", {"One", "Two"}},
      {"empty value takes no index", 2, u"¬{A}¬{B}Two", {"Two", ""}},
      {"value over two lines is joined", 1, u"¬{A}One\r\nTwo¬", {"OneTwo"}},
      {"escaped line break", 1, u"¬{A}One\\nTwo¬", {"One\nTwo"}},
      {"bad escape empties the value, keeps its index", 2, u"¬{A}50\\%¬{B}x", {"", "x"}},
      {"plain layout", 2, u"A\tx y\r\nB\tz\r\n", {"x y", "z"}},
      {"plain even with ¬ later", 2, u"A\tx¬\r\nB\tz", {"x\xAC", "z"}},
      {"plain: key without value at the end dropped", 2, u"A\tx\r\nB", {"x", ""}},
      {"repeated key replaces", 2, u"¬{A}1¬{B}2¬{A}3¬{C}4", {"3", "2"}},
      {"more keys than entries", 3, u"¬{A}1¬{B}2¬{C}3¬{D}4¬{E}5", {"1", "2", "3"}},
      {"fewer keys than entries", 3, u"¬{A}1¬{B}2", {"1", "2", ""}},
      {"reserved keys ignored", 2, u"¬{Unused_key}1¬{Deleted_key}2¬{B}3", {"3", ""}},
      {"nothing", 1, u"", {""}},
      {"a lone sign", 1, u"¬", {""}},
      {"unclosed key", 1, u"¬{A", {""}},
  };
  for (const CASE& test : cases) {
    EXPECT_EQ(enum_texts(test.n, test.text), test.texts) << test.what;
  }
}

TEST(StringTable, OddByteAndNoSignReadNothingPastTheData) {
  const std::string bytes("A\0\t\0x\0\n", 7);
  STRING_TABLE_SOURCE source;
  source.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ENUM_STRING_TABLE table(2, source, unistring_empty);
  EXPECT_EQ(narrow(table.text_by_index(0)), "x");
  EXPECT_EQ(table.text_by_index(2), nullptr);
  EXPECT_EQ(table.text_by_index(-1), nullptr);
}

TEST(StringTable, KeyListsFromHeadersAndPlainFiles) {
  struct CASE {
    const char* text;
    bool header;
    std::vector<std::string> keys;
  };
  const CASE cases[] = {
      {"enum X\n{\nA,\nB,\nCOUNT\n};\n", true, {"A", "B"}},
      {"enum X\r\n{\r\nA,\r\nA,\r\nB,\r\nCOUNT,\r\n};", true, {"A", "B"}},
      {"first second\nthird\r\n\tfirst second\n", false, {"first second", "third"}},
      {"", false, {}},
      {"no brace at all", true, {}},
  };
  for (const CASE& test : cases) {
    DYNAMIC_ARRAY<UNISTRING> list;
    read_key_list_bytes(test.text, static_cast<uint32_t>(std::string(test.text).size()), test.header, list);
    std::vector<std::string> keys;
    for (uint32_t i = 0; i < list.count(); ++i) keys.push_back(unistring_to_narrow(list[i]));
    EXPECT_EQ(keys, test.keys) << test.text;
  }
}

TEST(StringTable, HeaderGivesKeysAndAddTextAppends) {
  SHELL_TEST_FOLDER folder;
  folder.write_text("enums.h", "enum X\n{\nAA,\nBB,\nCOUNT\n};\n");
  std::string bytes = table_bytes(u"¬{AA}first¬{BB}second");
  STRING_TABLE_SOURCE source;
  source.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ENUM_STRING_TABLE table(50, source, UNISTRING("enums.h"));
  EXPECT_EQ(table.get_key_count(), 2u);
  EXPECT_EQ(table.index_of_key("BB"), 1);
  EXPECT_EQ(table.index_of_key("CC"), -1);
  EXPECT_EQ(narrow(table.find_by_key(UNISTRING("AA"))), "first");
  EXPECT_EQ(narrow(table.key_of_text(UNISTRING("second"))), "BB");

  EXPECT_FALSE(table.add_text(UNISTRING("Big Army"), false));
  EXPECT_TRUE(table.add_text(UNISTRING("Big Army"), true));
  EXPECT_EQ(table.get_key_count(), 3u);
  EXPECT_EQ(narrow(table.find_by_key(UNISTRING("big_army"))), "Big Army");
  EXPECT_TRUE(table.add_text(UNISTRING("Big Army"), true));
  EXPECT_EQ(table.get_key_count(), 3u);
}

TEST(StringTable, SaveWritesPlainLayoutAndReportsOnce) {
  SHELL_TEST_FOLDER folder;
  data_error_reset();
  std::string bytes = table_bytes(u"¬{A}one¬{B}two");
  STRING_TABLE_SOURCE source;
  source.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ENUM_STRING_TABLE table(2, source, unistring_empty);
  table.save(UNISTRING("out.txt"), UNISTRING("out_lookup.txt"));
  EXPECT_EQ(read_test_file("out.txt"), table_bytes(u"A\tone\nB\ttwo\n"));
  EXPECT_EQ(read_test_file("out_lookup.txt"), "A\r\nB\r\n");
  EXPECT_FALSE(data_error_reported());

  table.save(UNISTRING("missing/out.txt"), UNISTRING("out_lookup.txt"));
  EXPECT_STREQ(data_error_text(),
               "Generic Error:\n\nEither: 1 - Couldn't open localisation file missing/out.txt,\nor 2 - Couldn't "
               "open localisation lookup file out_lookup.txt,\nor 3 - Trying to save an empty string table\n");
  table.save(UNISTRING("missing/again.txt"), UNISTRING("x.txt"));
  EXPECT_NE(std::string(data_error_text()).find("missing/out.txt"), std::string::npos);
  data_error_reset();
}

TEST(KeyedStringTable, HashProbingAndGrowth) {
  EXPECT_EQ(KEYED_STRING_TABLE::hash_key(UNISTRING("ABCD")), KEYED_STRING_TABLE::hash_key(UNISTRING("CBAD")));
  EXPECT_EQ(KEYED_STRING_TABLE::hash_key(UNISTRING("AB")), (uint32_t('B') << 16) + 'A');

  std::u16string text;
  for (int i = 0; i < 11; ++i) text += u"¬{K" + std::u16string(1, char16_t(u'a' + i)) + u"}v" + char16_t(u'a' + i);
  text += u"¬{ABCD}first¬{CBAD}second";
  std::string bytes = table_bytes(text);
  STRING_TABLE_SOURCE source;
  source.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  KEYED_STRING_TABLE table(source, unistring_empty, false);
  EXPECT_EQ(table.get_bucket_count(), 21u);
  EXPECT_EQ(table.live_count(), 13u);
  for (int i = 0; i < 11; ++i) {
    char key[4] = {'K', char('a' + i), 0, 0};
    char value[4] = {'v', char('a' + i), 0, 0};
    EXPECT_EQ(narrow(table.find_by_key(UNISTRING(key))), value);
  }
  EXPECT_EQ(narrow(table.find_by_key(UNISTRING("ABCD"))), "first");
  EXPECT_EQ(narrow(table.find_by_key(UNISTRING("CBAD"))), "second");
  EXPECT_EQ(table.find_by_key(UNISTRING("DCBA")), nullptr);
  EXPECT_EQ(table.key_of_text(UNISTRING("first")), nullptr);
  // Without a key list, index order is bucket order.
  int32_t index = table.index_of_key("ABCD");
  ASSERT_GE(index, 0);
  EXPECT_EQ(narrow(table.text_by_index(index)), "first");
  EXPECT_EQ(table.text_by_index(13), nullptr);
}

TEST(KeyedStringTable, WrapsFromTheLastBucketAndReplaces) {
  KEYED_STRING_TABLE table(unistring_empty, unistring_empty, false, false);
  // "\t" (9) and "\x13" (19) both have home bucket 9 of 10.
  EXPECT_EQ(table.insert(UNISTRING("\t"), UNISTRING("one")), 1);
  EXPECT_EQ(table.insert(UNISTRING("\x13"), UNISTRING("two")), 1);
  EXPECT_EQ(table.index_of_key("\x13"), 0);  // wrapped to bucket 0
  EXPECT_EQ(table.insert(UNISTRING("\t"), UNISTRING("three")), 0);
  EXPECT_EQ(narrow(table.find_by_key(UNISTRING("\t"))), "three");
  EXPECT_EQ(table.get_bucket_count(), 10u);
}

TEST(KeyedStringTable, AddTextAndSaveWithKeyList) {
  SHELL_TEST_FOLDER folder;
  folder.write_text("keys.txt", "A\nB\nC\n");
  folder.write("table.txt", std::vector<uint8_t>());
  std::string bytes = table_bytes(u"¬{A}one¬{B}two¬{Z}zed");
  STRING_TABLE_SOURCE source;
  source.assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  KEYED_STRING_TABLE table(source, UNISTRING("keys.txt"), false);
  EXPECT_EQ(table.get_bucket_count(), 3u);
  EXPECT_EQ(narrow(table.find_by_key(UNISTRING("Z"))), "zed");
  EXPECT_EQ(table.text_by_index(2), nullptr);  // C has no entry
  EXPECT_EQ(narrow(table.text_by_index(1)), "two");

  EXPECT_TRUE(table.add_text(UNISTRING("Two Words"), true));
  EXPECT_EQ(table.get_key_count(), 4u);
  EXPECT_EQ(table.index_of_key("Two_Words"), 3);
  EXPECT_TRUE(table.add_text(UNISTRING("Two Words"), true));
  EXPECT_EQ(table.get_key_count(), 4u);

  table.save(UNISTRING("saved.txt"), UNISTRING("saved_keys.txt"));
  EXPECT_EQ(read_test_file("saved.txt"), table_bytes(u"A\tone\nB\ttwo\nC\t\nTwo_Words\tTwo Words\n"));
  EXPECT_EQ(read_test_file("saved_keys.txt"), "A\r\nB\r\nC\r\nTwo_Words\r\n");

  KEYED_STRING_TABLE keyless(unistring_empty, unistring_empty, false, false);
  keyless.save(UNISTRING("bare.txt"), UNISTRING("bare_keys.txt"));
  EXPECT_EQ(read_test_file("bare.txt"), "\xFF\xFE");
  EXPECT_EQ(read_test_file("bare_keys.txt"), "");
}

TEST(StringTableManager, LoadsTheSampleTablesAndFormatsDates) {
  SHELL_TEST_FOLDER folder;
  const std::string source = VALDREC_SOURCE_DIR;
  std::filesystem::create_directories("data/text");
  std::filesystem::copy_file(source + "/data/text/shared.txt", "data/text/shared.txt");
  folder.write_text("data/text/date_format.txt", "; formats\r\ndate: %d %M %Y ; day month year\r\ntime:  %H:%S\r\n");
  folder.write_text("data/text/expanded_vosk.txt", std::string(table_bytes(u"¬{red_house}The Red House")));

  EXPECT_EQ(string_table_by_index(0), nullptr);
  EXPECT_EQ(unistring_to_narrow(shared_text(370)), std::string("#370"));
  load_string_tables();
  ASSERT_NE(string_table_by_index(STRING_TABLE_SHARED), nullptr);
  EXPECT_EQ(string_table_by_index(5), nullptr);
  EXPECT_EQ(unistring_to_narrow(shared_text(370)), std::string("Valdrec is already running."));
  EXPECT_EQ(unistring_to_narrow(shared_text(294)), std::string("January"));
  EXPECT_EQ(unistring_to_narrow(shared_text(404)), std::string(""));
  EXPECT_EQ(unistring_to_narrow(battle_text(3)), std::string(""));
  EXPECT_EQ(narrow(expanded_text_table()->find_by_key(UNISTRING("red_house"))), "The Red House");
  EXPECT_EQ(unistring_to_narrow(get_date_format()), std::string("%d %M %Y "));
  EXPECT_EQ(unistring_to_narrow(get_time_format()), std::string("%H:%S"));
  UNISTRING date;
  const int32_t moment = 86400 * 3 + 3600;  // Sunday 4 January 1970, 01:00
  date_text(date, &moment);
  EXPECT_EQ(unistring_to_narrow(date), std::string("4 January 1970 "));

  // Registry: kept tables survive the release, others go.
  EXPECT_EQ(registered_string_table_count(), 2u);
  KEYED_STRING_TABLE* kept = create_empty_keyed_string_table();
  std::vector<KEYED_STRING_TABLE*> made;
  for (int i = 0; i < 9; ++i) {
    made.push_back(create_keyed_string_table(UNISTRING("none.txt"), unistring_empty, false, false));
  }
  EXPECT_EQ(registered_string_table_count(), 12u);
  destroy_keyed_string_table(made[0]);
  destroy_keyed_string_table(made[0]);
  EXPECT_EQ(registered_string_table_count(), 11u);
  release_string_tables();
  EXPECT_EQ(string_table_by_index(0), nullptr);
  EXPECT_EQ(menu_text_table(), nullptr);
  EXPECT_EQ(registered_string_table_count(), 1u);
  EXPECT_TRUE(kept->add_text(UNISTRING("Late Text"), true));
  destroy_keyed_string_table(kept);
  EXPECT_EQ(registered_string_table_count(), 0u);
}
