#include "game/util/text/script_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/util/text/data_error.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"

namespace {

// Reader over text in memory (the file path is tested separately).
struct TEXT_READER {
  explicit TEXT_READER(const std::string& text, int mode = 0)
      : reader(UNISTRING("memory.txt"), text.data(), static_cast<uint32_t>(text.size()), mode) {}
  SCRIPT_READER reader;
};

// Walks a reader as a data-file reader does: per line the position of its
// first word, then every word (read_word writes its zero, next_token moves).
std::string transcript(SCRIPT_READER& reader) {
  if (!reader.data()) return "<no data>";
  std::string out;
  bool more = !reader.at_word_end() || reader.next_line();
  while (more) {
    int32_t line = 0;
    int32_t column = 0;
    reader.get_position(&line, &column);
    out += std::to_string(line) + ":" + std::to_string(column);
    do {
      out += " ";
      out += reader.read_word();
    } while (reader.next_token());
    out += "\n";
    more = reader.next_line();
  }
  return out;
}

struct WALK_CASE {
  const char* name;
  const char* text;  // written with LF; each case also runs as its CR LF twin
  const char* expected;
};

const WALK_CASE walk_cases[] = {
    {"words and separators", "name value\nother 1, 2:3\n", "1:1 name value\n2:1 other 1 2 3\n"},
    {"comments and blank lines", "; header\nname value ; comment\n\n   ; indented\nlast 5\n",
     "2:1 name value\n5:1 last 5\n"},
    {"comment straight after a word", "name value;comment\nnext 1\n", "1:1 name value\n2:1 next 1\n"},
    {"comment straight after the last word", "x;\ny;z\n", "1:1 x\n2:1 y\n"},
    {"tab counts four", "\tx\n  y z\n", "1:5 x\n2:3 y z\n"},
    {"separator run", ",,:\t a\n", "1:9 a\n"},
    {"no final line end", "a b\nc d", "1:1 a b\n2:1 c d\n"},
    {"empty file", "", ""},
    {"comments only", "; a\n\n;b\n", ""},
    {"blank first line", "\nfirst 1\n", "2:1 first 1\n"},
    {"blank lines at the end", "a\n\n\n", "1:1 a\n"},
};

TEST(ScriptReader, WalksFixtureFilesWithLfAndCrLfLineEnds) {
  TEST_FOLDER folder;
  int index = 0;
  for (const WALK_CASE& test : walk_cases) {
    for (bool crlf : {false, true}) {
      std::string text = crlf ? with_crlf(test.text) : test.text;
      std::string path = folder.write_text("case" + std::to_string(index++) + ".txt", text);
      SCRIPT_READER reader(UNISTRING(path.c_str()));
      ASSERT_NE(reader.data(), nullptr) << test.name;
      EXPECT_EQ(transcript(reader), test.expected) << test.name << (crlf ? " (CR LF)" : " (LF)");
    }
  }
}

TEST(ScriptReader, CrLfFileIsReadByteForByte) {
  std::string text = "name\tvalue ; comment\r\nx 1\r\n";
  TEXT_READER file(text);
  ASSERT_EQ(static_cast<size_t>(file.reader.end() - file.reader.data()), text.size() + 1);
  EXPECT_EQ(std::memcmp(file.reader.data(), text.data(), text.size()), 0);
  EXPECT_EQ(file.reader.data()[text.size()], 0);
}

TEST(ScriptReader, WordBeforeLineEndKeepsTheLineEnd) {
  for (bool crlf : {false, true}) {
    std::string text = crlf ? with_crlf("name value;comment\nnext 1\n") : "name value;comment\nnext 1\n";
    TEXT_READER file(text);
    SCRIPT_READER& reader = file.reader;
    EXPECT_STREQ(reader.read_word_and_advance(), "name");
    EXPECT_STREQ(reader.read_word(), "value");
    EXPECT_FALSE(reader.next_token());
    EXPECT_TRUE(reader.at_line_end());
    int32_t line = 0;
    int32_t column = 0;
    reader.get_position(&line, &column);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 11);  // the ';' as it stands in the file
    ASSERT_TRUE(reader.next_line());
    EXPECT_EQ(reader.line(), 2);
    EXPECT_STREQ(reader.read_word_consume(), "next");
    EXPECT_STREQ(reader.read_word(), "1");
    EXPECT_FALSE(reader.next_token());
    EXPECT_FALSE(reader.next_line());
    EXPECT_EQ(reader.cursor(), reader.end());
  }
}

TEST(ScriptReader, ColumnOfALineEndCountsOnlyTheFilesBytes) {
  TEXT_READER lf("ab\n");
  EXPECT_STREQ(lf.reader.read_word_and_advance(), "ab");
  EXPECT_TRUE(lf.reader.at_line_end());
  EXPECT_EQ(lf.reader.get_position(nullptr, nullptr), 3);
  TEXT_READER crlf("ab\r\n");
  EXPECT_STREQ(crlf.reader.read_word_and_advance(), "ab");
  EXPECT_TRUE(crlf.reader.at_line_end());
  EXPECT_EQ(crlf.reader.get_position(nullptr, nullptr), 4);
}

TEST(ScriptReader, MissingFileLeavesEveryOperationAtTheEnd) {
  TEST_FOLDER folder;
  SCRIPT_READER reader(UNISTRING((folder.path + "/no_such_file.txt").c_str()));
  EXPECT_EQ(reader.data(), nullptr);
  EXPECT_EQ(reader.cursor(), reader.end());
  EXPECT_FALSE(reader.next_line());
  EXPECT_FALSE(reader.next_line_keep_comments());
  EXPECT_FALSE(reader.next_token());
  EXPECT_FALSE(reader.next_field());
  EXPECT_FALSE(reader.advance_char());
  EXPECT_TRUE(reader.at_word_end());
  EXPECT_TRUE(reader.at_field_end());
  EXPECT_FALSE(reader.at_number());
  EXPECT_FALSE(reader.is_keyword("x"));
  EXPECT_STREQ(reader.read_word(), "");
  EXPECT_STREQ(reader.read_word_and_advance(), "");
  EXPECT_STREQ(reader.read_word_consume(), "");
  EXPECT_STREQ(reader.read_field(), "");
  EXPECT_STREQ(reader.read_letters(), "");
  EXPECT_STREQ(reader.read_rest_of_line(), "");
  EXPECT_EQ(reader.field_and_advance(), nullptr);
  EXPECT_EQ(reader.text_before_char('x'), nullptr);
  EXPECT_EQ(reader.read_bracketed('{', '}'), nullptr);
  EXPECT_EQ(reader.read_field_after_char(), nullptr);
  EXPECT_EQ(reader.read_int(), 0);
  EXPECT_EQ(reader.read_float(), 0.0);
  EXPECT_EQ(reader.cursor(), reader.end());
  int32_t line = 0;
  int32_t column = 0;
  reader.get_position(&line, &column);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(column, 1);
}

TEST(ScriptReader, EmptyFileHasItsZeroAndStandsAtTheEnd) {
  TEST_FOLDER folder;
  SCRIPT_READER reader(UNISTRING(folder.write_text("empty.txt", "").c_str()));
  ASSERT_NE(reader.data(), nullptr);
  EXPECT_EQ(reader.end(), reader.data() + 1);
  EXPECT_EQ(reader.cursor(), reader.end());
  EXPECT_FALSE(reader.next_line());
  EXPECT_FALSE(reader.next_token());
}

TEST(ScriptReader, FieldsHoldBlanksAndColons) {
  TEXT_READER file("Roman Legion, 12 ; c\n1.5 2\na, b:c\n");
  SCRIPT_READER& reader = file.reader;
  EXPECT_EQ(reader.field_length(), 12);
  EXPECT_STREQ(reader.read_field(), "Roman Legion");
  ASSERT_TRUE(reader.next_field());
  EXPECT_STREQ(reader.read_field(), "12");
  EXPECT_FALSE(reader.next_field());
  ASSERT_TRUE(reader.next_line());
  EXPECT_EQ(reader.read_float(), 1.5);
  EXPECT_STREQ(reader.read_field(), "1.5 2");
  ASSERT_TRUE(reader.next_line());
  const char* field = reader.field_and_advance();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field[0], 'a');
  EXPECT_STREQ(reader.read_field(), "b:c");
  const char* b = reader.cursor();
  EXPECT_EQ(reader.field_and_advance(), b);
  EXPECT_TRUE(reader.at_line_end());
  EXPECT_EQ(reader.field_and_advance(), nullptr);
}

TEST(ScriptReader, WordsEndAtCommasAndColons) {
  TEXT_READER file("a, b:c\n");
  EXPECT_EQ(file.reader.token_length(), 1);
  EXPECT_EQ(file.reader.field_length(), 1);
  EXPECT_EQ(transcript(file.reader), "1:1 a b c\n");
}

struct NUMBER_CASE {
  const char* text;
  int32_t as_int;
  uint32_t as_card32;
  uint16_t as_card16;
  uint8_t as_card8;
  double as_float;
};

TEST(ScriptReader, ConvertsNumbersLikeTheDataFilesWriteThem) {
  const NUMBER_CASE cases[] = {
      {"12abc", 12, 12, 12, 12, 12.0},
      {"abc", 0, 0, 0, 0, 0.0},
      {"-3", -3, 0xFFFFFFFDu, 0xFFFD, 0xFD, -3.0},
      {"+7", 7, 7, 7, 7, 7.0},
      {"4294967295", -1, 0xFFFFFFFFu, 0xFFFF, 0xFF, 4294967295.0},
      {"4294967296", 0, 0, 0, 0, 4294967296.0},
      {"70000", 70000, 70000, 4464, 112, 70000.0},
      {"1.5f", 1, 1, 1, 1, 1.5},
      {"-.5", 0, 0, 0, 0, -0.5},
      {".5", 0, 0, 0, 0, 0.5},
      {"2.", 2, 2, 2, 2, 2.0},
      {"1e3", 1, 1, 1, 1, 1000.0},
      {"2.5E-1x", 2, 2, 2, 2, 0.25},
      {"3e", 3, 3, 3, 3, 3.0},
      {"4e+", 4, 4, 4, 4, 4.0},
      {"0x10", 0, 0, 0, 0, 0.0},
      {"inf", 0, 0, 0, 0, 0.0},
      {"nan", 0, 0, 0, 0, 0.0},
      {"-", 0, 0, 0, 0, 0.0},
      {"1e999", 1, 1, 1, 1, HUGE_VAL},
      {"-1e999", -1, 0xFFFFFFFFu, 0xFFFF, 0xFF, -HUGE_VAL},
      {"1e-999", 1, 1, 1, 1, 0.0},
  };
  for (const NUMBER_CASE& test : cases) {
    std::string line = std::string(test.text) + " ; n\n";
    TEXT_READER a(line), b(line), c(line), d(line), e(line);
    EXPECT_EQ(a.reader.read_int(), test.as_int) << test.text;
    EXPECT_EQ(b.reader.read_card32(), test.as_card32) << test.text;
    EXPECT_EQ(c.reader.read_card16(), test.as_card16) << test.text;
    EXPECT_EQ(d.reader.read_card8(), test.as_card8) << test.text;
    EXPECT_EQ(e.reader.read_float(), test.as_float) << test.text;
  }
  // At a line end a number is 0 and the line end stays.
  TEXT_READER at_end("a ;\n");
  EXPECT_FALSE(at_end.reader.next_token());
  EXPECT_EQ(at_end.reader.read_int(), 0);
  EXPECT_EQ(at_end.reader.read_float(), 0.0);
  EXPECT_TRUE(at_end.reader.at_line_end());
}

TEST(ScriptReader, TestsAtTheCursorNeverMoveIt) {
  struct KEYWORD_CASE {
    const char* text;
    const char* keyword;
    bool is_keyword;
    bool is_keyword_nocase;
    bool starts_with;
  };
  const KEYWORD_CASE cases[] = {
      {"type 3", "type", true, true, true},    {"types", "type", false, false, true},
      {"type,", "type", true, true, true},     {"type;", "type", true, true, true},
      {"type", "type", true, true, true},      {"TYPE 3", "type", false, true, false},
      {"ty", "type", false, false, false},     {"type:x", "type", true, true, true},
      {"typo", "type", false, false, false},   {"a;b", "a;b", false, false, false},
  };
  for (const KEYWORD_CASE& test : cases) {
    TEXT_READER file(test.text);
    const char* before = file.reader.cursor();
    EXPECT_EQ(file.reader.is_keyword(test.keyword), test.is_keyword) << test.text;
    EXPECT_EQ(file.reader.is_keyword_nocase(test.keyword), test.is_keyword_nocase) << test.text;
    EXPECT_EQ(file.reader.starts_with(test.keyword), test.starts_with) << test.text;
    EXPECT_EQ(file.reader.cursor(), before);
  }
  struct NUMBER_START {
    const char* text;
    bool at_number;
  };
  for (NUMBER_START test : {NUMBER_START{"-3", true}, {"7", true}, {"+3", false}, {"-x", false}, {".5", false},
                            {"-", false}, {"x1", false}}) {
    TEXT_READER file(test.text);
    EXPECT_EQ(file.reader.at_number(), test.at_number) << test.text;
  }
}

TEST(ScriptReader, ReadsTheRestOfALine) {
  const std::pair<const char*, const char*> cases[] = {
      {"some text\r\nnext\r\n", "some text"},
      {"some text\nnext\n", "some text"},
      {"some text ; comment\n", "some text"},
      {"some text;comment\n", "some text"},
      {"tail end", "tail end"},
  };
  for (const auto& [text, expected] : cases) {
    TEXT_READER file(text);
    EXPECT_STREQ(file.reader.read_rest_of_line(), expected) << text;
    EXPECT_EQ(file.reader.cursor(), file.reader.data());
  }
}

TEST(ScriptReader, ReadsBracketedText) {
  TEXT_READER simple("  { a b } c\n");
  EXPECT_STREQ(simple.reader.read_bracketed('{', '}'), "a b ");
  EXPECT_STREQ(simple.reader.read_word(), "c");

  // Across a line end the line counter follows, so positions stay right.
  TEXT_READER two_lines("[a\nb] c\nd\n");
  EXPECT_STREQ(two_lines.reader.read_bracketed('[', ']'), "a\nb");
  int32_t line = 0;
  int32_t column = 0;
  two_lines.reader.get_position(&line, &column);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(column, 4);
  ASSERT_TRUE(two_lines.reader.next_line());
  EXPECT_EQ(two_lines.reader.line(), 3);

  TEXT_READER unclosed("{ a b\n");
  const char* before = unclosed.reader.cursor();
  EXPECT_EQ(unclosed.reader.read_bracketed('{', '}'), nullptr);
  EXPECT_EQ(unclosed.reader.cursor(), before);
  EXPECT_EQ(unclosed.reader.line(), 1);
  EXPECT_EQ(unclosed.reader.read_bracketed('(', ')'), nullptr);
  EXPECT_EQ(unclosed.reader.read_bracketed('{', '\n'), nullptr);
  EXPECT_EQ(unclosed.reader.cursor(), before);
}

// Runs ops on a reader and lists what each returned: texts in brackets, null
// as "null", moves as "T" or "F", positions as "line:column". Ops: w
// read_word, a read_word_and_advance, c read_word_consume, f read_field, l
// read_letters, r read_rest_of_line, b read_bracketed('{', '}'), t
// text_before_char('<'), x read_field_after_char, n next_token, F next_field,
// L next_line, p get_position.
std::string run_ops(SCRIPT_READER& reader, const char* ops) {
  std::string out;
  const auto text = [&out](const char* returned) { out += returned ? "[" + std::string(returned) + "]" : "null"; };
  for (const char* op = ops; *op; ++op) {
    switch (*op) {
      case 'w': text(reader.read_word()); break;
      case 'a': text(reader.read_word_and_advance()); break;
      case 'c': text(reader.read_word_consume()); break;
      case 'f': text(reader.read_field()); break;
      case 'l': text(reader.read_letters()); break;
      case 'r': text(reader.read_rest_of_line()); break;
      case 'b': text(reader.read_bracketed('{', '}')); break;
      case 't': text(reader.text_before_char('<')); break;
      case 'x': text(reader.read_field_after_char()); break;
      case 'n': out += reader.next_token() ? "T" : "F"; break;
      case 'F': out += reader.next_field() ? "T" : "F"; break;
      case 'L': out += reader.next_line() ? "T" : "F"; break;
      case 'p': {
        int32_t line = 0;
        int32_t column = 0;
        reader.get_position(&line, &column);
        out += std::to_string(line) + ":" + std::to_string(column);
        break;
      }
    }
    out += " ";
  }
  return out;
}

TEST(ScriptReader, ReturnsOnlyTheFilesBytesWithLfAndCrLfLineEnds) {
  // Each text is written with LF and run again as its CR LF twin: every
  // returned text is the file's own bytes, so the two runs differ only in
  // the CR of a line end inside a returned text. Bytes the reader adds to
  // keep its zeros off line ends (a CR before a bare LF, a blank before a
  // ';' after a word) never show. A ';' straight after a word is read as if
  // a blank stood before it: read_letters and read_rest_of_line give the
  // whole word there, as they do with the blank.
  struct OPS_CASE {
    const char* text;
    const char* ops;
    const char* expected;  // the LF run
  };
  const OPS_CASE cases[] = {
      {"{a\nb} c\nd\n", "bpwLw", "[a\nb] 2:4 [c] T [d] "},
      {"{a;b} c\n", "bw", "[a;b] [c] "},
      {"{x;y\nz ;w\n} e\n", "bpw", "[x;y\nz ;w\n] 3:3 [e] "},
      {"{a\n\tb}\tc\n", "bpw", "[a\n\tb] 2:11 [c] "},
      {"{ a b } c\n", "bw", "[a b ] [c] "},
      {"Roman;x\n", "l", "[Roman] "},
      {"Roman Legion >= 3\n", "lp", "[Roman Legion] 1:14 "},
      {"Roman\n", "l", "[Roma] "},
      {"abc;x\n", "r", "[abc] "},
      {"abc ; x\n", "r", "[abc] "},
      {"some text\nnext\n", "rLr", "[some text] T [next] "},
      {"x<;y\n", "t", "[] "},
      {"xy <= 5;c\n", "t", "[xy] "},
      {"ab;<\n", "t", "null "},
      {"=12;x\n", "xp", "[12] 1:2 "},
      {"name value;comment\nnext 1\n", "awnLcw", "[name] [value] F T [next] [1] "},
      {"a, b:c;d\n", "fFwFwF", "[a] T [b] T [c] F "},
      {"w;\n", "apL", "[w] 1:2 F "},
  };
  for (const OPS_CASE& test : cases) {
    for (bool crlf : {false, true}) {
      const std::string text = crlf ? with_crlf(test.text) : test.text;
      SCOPED_TRACE(text);
      TEXT_READER file(text);
      EXPECT_EQ(run_ops(file.reader, test.ops), crlf ? with_crlf(test.expected) : test.expected);
    }
  }
}

TEST(ScriptReader, RefusesAFileAboveTheLimitNamingIt) {
  TEST_FOLDER folder;
  const std::string path = folder.write_text("descr_huge.txt", "type x\n");
  // A sparse file one byte above the limit: nothing of it is read.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(SCRIPT_READER_SIZE_MAXIMUM) + 1), 0);
  data_error_reset();
  {
    SCRIPT_READER reader(UNISTRING(path.c_str()));
    EXPECT_EQ(reader.data(), nullptr);
    EXPECT_FALSE(reader.next_line());
  }
  ASSERT_TRUE(data_error_reported());
  EXPECT_EQ(std::string(data_error_text()),
            "Generic Error:\n\nThe data file " + path + " is 268435457 bytes long, above the limit of 256 MB.\n");
  data_error_reset();

  // A file within the limit is read as always.
  const std::string small = folder.write_text("descr_small.txt", "type x\n");
  SCRIPT_READER reader(UNISTRING(small.c_str()));
  ASSERT_NE(reader.data(), nullptr);
  EXPECT_STREQ(reader.read_word(), "type");
  EXPECT_FALSE(data_error_reported());
}

TEST(ScriptReader, ReadsLettersOperandsAndFieldsAfterACharacter) {
  TEXT_READER letters("Roman Legion >= 3\n");
  EXPECT_STREQ(letters.reader.read_letters(), "Roman Legion");
  EXPECT_EQ(*letters.reader.cursor(), '>');

  TEXT_READER before("value <= 5\n");
  EXPECT_STREQ(before.reader.text_before_char('<'), "value");
  EXPECT_EQ(before.reader.cursor(), before.reader.data());
  TEXT_READER absent("value 5 ; <\n");
  EXPECT_EQ(absent.reader.text_before_char('<'), nullptr);

  TEXT_READER after("=12 ; x\n");
  EXPECT_STREQ(after.reader.read_field_after_char(), "12");
  EXPECT_EQ(*after.reader.cursor(), '1');
  // Never past the line end: an empty field, then null on the ';'.
  TEXT_READER empty_after("=;x\n");
  EXPECT_STREQ(empty_after.reader.read_field_after_char(), "");
  EXPECT_STREQ(empty_after.reader.read_field_after_char(), "");
  EXPECT_TRUE(empty_after.reader.at_line_end());
  EXPECT_EQ(empty_after.reader.read_field_after_char(), nullptr);
  EXPECT_TRUE(empty_after.reader.at_line_end());
}

TEST(ScriptReader, AdvancesOneCharacterUpToTheLineEnd) {
  TEXT_READER file("ab\n");
  EXPECT_TRUE(file.reader.advance_char());   // on 'b'
  EXPECT_TRUE(file.reader.advance_char());   // on the CR
  EXPECT_FALSE(file.reader.advance_char());  // on the LF
  const char* at = file.reader.cursor();
  EXPECT_FALSE(file.reader.advance_char());
  EXPECT_EQ(file.reader.cursor(), at);
}

TEST(ScriptReader, KeepsCommentLinesWhenAsked) {
  TEXT_READER file("a\n\n ; note\nb\n");
  ASSERT_TRUE(file.reader.next_line_keep_comments());
  EXPECT_EQ(file.reader.line(), 3);
  EXPECT_TRUE(file.reader.at_line_end());
  EXPECT_TRUE(file.reader.next_line());
  EXPECT_STREQ(file.reader.read_word(), "b");
}

TEST(ScriptReader, FileNameTextIsNarrowedAndCut) {
  std::u16string long_name(2000, u'n');
  long_name[0] = u'\x0141';  // keeps its low byte, 'A'
  SCRIPT_READER reader(UNISTRING(long_name.c_str()), "", 0);
  const char* text = reader.file_name_text();
  EXPECT_EQ(std::strlen(text), 1023u);
  EXPECT_EQ(text[0], 'A');
  EXPECT_EQ(text[1], 'n');
}

TEST(ScriptReader, ModeOneUnscramblesTheFile) {
  std::string plain = "name value ; c\nx 1, 2\n";
  std::vector<uint8_t> bytes(plain.begin(), plain.end());
  script_reader_scramble(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_NE(std::memcmp(bytes.data(), plain.data(), plain.size()), 0);
  TEST_FOLDER folder;
  std::string path = folder.write_text("scrambled.txt", std::string(bytes.begin(), bytes.end()));
  SCRIPT_READER scrambled(UNISTRING(path.c_str()), 1);
  TEXT_READER reference(plain);
  EXPECT_EQ(transcript(scrambled), transcript(reference.reader));
}

TEST(ScriptReader, FreeComparisonsStopAtWordAndFieldEnds) {
  struct COMPARE_CASE {
    const char* text;
    const char* keyword;
    bool word;
    bool field;
    bool word_nocase;
    bool field_nocase;
  };
  const COMPARE_CASE cases[] = {
      {"type 3", "type", true, false, true, false},
      {"type\t3", "type", true, true, true, true},
      {"type;x", "type", true, true, true, true},
      {"Type\r\n", "type", false, false, true, true},
      {"types", "type", false, false, false, false},
      {"typ", "type", false, false, false, false},
      {"type,x", "type", false, false, false, false},  // ',' is no end here
      // A keyword's blank is a word end: the word comparison stops there.
      {"Roman Legion\t", "roman legion", false, false, true, true},
      {"Roman Guard", "Roman Legion", true, false, true, false},
      {"", "", true, true, true, true},
  };
  for (const COMPARE_CASE& test : cases) {
    EXPECT_EQ(word_equals(test.text, test.keyword), test.word) << test.text;
    EXPECT_EQ(field_equals(test.text, test.keyword), test.field) << test.text;
    EXPECT_EQ(word_equals_nocase(test.text, test.keyword), test.word_nocase) << test.text;
    EXPECT_EQ(field_equals_nocase(test.text, test.keyword), test.field_nocase) << test.text;
  }
  EXPECT_TRUE(is_separator(':'));
  EXPECT_FALSE(is_separator(';'));
  EXPECT_TRUE(is_word_end(';'));
  EXPECT_FALSE(is_field_end(' '));
  EXPECT_TRUE(is_letter_or_blank(' '));
  EXPECT_FALSE(is_letter_or_blank('_'));
}

}  // namespace
