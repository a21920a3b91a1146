#include "game/util/text/block_script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/util/text/script_reader.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/unistring.h"

namespace {

// A block as text: "[title tokens] {lines; children}" with lines as their
// tokens joined by blanks, so a whole tree compares in one string.
std::string tokens_of(const BLOCK_SCRIPT_LINE* line) {
  std::string out;
  for (int32_t i = 0; i < line->token_count(); ++i) {
    if (i) out += " ";
    out += line->token(i)->text();
  }
  return out;
}

std::string tree_of(const BLOCK_SCRIPT_BLOCK* block) {
  std::string out;
  if (block->title) {
    out += "[";
    out += tokens_of(block->title);
    out += "] ";
  }
  out += "{";
  for (int32_t i = 0; i < block->line_count(); ++i) {
    if (i) out += "; ";
    out += tokens_of(block->line(i));
  }
  for (int32_t i = 0; i < block->child_count(); ++i) {
    out += " ";
    out += tree_of(block->child(i));
  }
  out += "}";
  return out;
}

struct TREE_CASE {
  const char* name;
  const char* text;  // written with LF; each case also runs as its CR LF twin
  const char* expected;
};

const TREE_CASE tree_cases[] = {
    {"one titled block", "climate a\n{\nx 1, 2\ny 3\n}\n", "{ [climate a] {x 1 2; y 3}}"},
    {"two blocks in file order", "a\n{\n1\n}\nb\n{\n2\n}\n", "{ [a] {1} [b] {2}}"},
    {"comments and blank lines are no lines", "a\n{\n; note\n\nx ; tail\n   \ny\n}\n", "{ [a] {x; y}}"},
    {"nested blocks", "world\n{\nsize 3\nregion north\n{\nx 1\n}\nend 2\n}\n",
     "{ [world] {size 3; end 2 [region north] {x 1}}}"},
    {"untitled open opens no block", "a\n{\n{\nx\n}\ny\n}\n", "{y [a] {x}}"},
    {"close without block ends the root", "x 1\n}\ny 2\n", "{x 1}"},
    {"block left open keeps what it holds", "a\n{\nx 1\ny 2\n", "{ [a] {x 1; y 2}}"},
    {"last plain line is kept", "a\n{\nx\n}\nlast 9", "{last 9 [a] {x}}"},
    {"lines and blocks at the top", "version 2\nunit\n{\nhp 10\n}\n", "{version 2 [unit] {hp 10}}"},
    {"empty file", "", "{}"},
    {"comments only", "; nothing\n", "{}"},
};

TEST(BlockScript, ParsesFixtureFilesIntoBlocks) {
  TEST_FOLDER folder;
  int index = 0;
  for (const TREE_CASE& test : tree_cases) {
    for (bool crlf : {false, true}) {
      std::string path = folder.write_text("tree" + std::to_string(index++) + ".txt",
                                           crlf ? with_crlf(test.text) : std::string(test.text));
      BLOCK_SCRIPT script;
      ASSERT_TRUE(script.open(path.c_str())) << test.name;
      ASSERT_TRUE(script.parse()) << test.name;
      ASSERT_NE(script.root(), nullptr);
      EXPECT_EQ(tree_of(script.root()), test.expected) << test.name << (crlf ? " (CR LF)" : " (LF)");
    }
  }
}

TEST(BlockScript, ClimateExampleWalksByIndex) {
  const char text[] = "climate a\r\n{\r\nx 1, 2\r\ny 3\r\n}\r\n";
  BLOCK_SCRIPT script;
  ASSERT_TRUE(script.open_text("descr_climates.txt", text, sizeof text - 1));
  ASSERT_TRUE(script.parse());
  const BLOCK_SCRIPT_BLOCK* root = script.root();
  EXPECT_EQ(root->child_count(), 1);
  EXPECT_EQ(root->line_count(), 0);
  EXPECT_EQ(root->title_token_count(), 0);
  const BLOCK_SCRIPT_BLOCK* climate = root->child(0);
  ASSERT_EQ(climate->title_token_count(), 2);
  EXPECT_STREQ(climate->title_token(0)->text(), "climate");
  EXPECT_STREQ(climate->title_token(1)->text(), "a");
  EXPECT_STREQ(climate->title_token(2)->text(), "");
  ASSERT_EQ(climate->line_count(), 2);
  EXPECT_EQ(climate->line(0)->token_count(), 3);
  EXPECT_EQ(climate->line(0)->token(1)->as_int(), 1);
  EXPECT_EQ(climate->line(0)->token(2)->as_float(), 2.0);
  EXPECT_STREQ(climate->line(1)->token(0)->text(), "y");
  EXPECT_EQ(script.nesting_depth(), 0);

  // Past the end: the shared empty objects, whose counts are 0.
  const BLOCK_SCRIPT_BLOCK* none = root->child(1);
  EXPECT_EQ(none->child_count(), 0);
  EXPECT_EQ(none->line_count(), 0);
  EXPECT_EQ(none->title_token_count(), 0);
  EXPECT_EQ(root->child(-1), none);
  EXPECT_EQ(climate->line(2)->token_count(), 0);
  const BLOCK_SCRIPT_TOKEN* no_token = climate->line(0)->token(3);
  EXPECT_STREQ(no_token->text(), "");
  EXPECT_EQ(no_token->as_int(), 0);
  EXPECT_EQ(no_token->as_float(), 0.0);
}

TEST(BlockScript, TokensConvertAndNarrow) {
  const char text[] = "12 -4.5e1 abc 7x\n";
  BLOCK_SCRIPT script;
  ASSERT_TRUE(script.open_text("numbers.txt", text, sizeof text - 1));
  ASSERT_TRUE(script.parse());
  const BLOCK_SCRIPT_LINE* line = script.root()->line(0);
  EXPECT_EQ(line->token(0)->as_int(), 12);
  EXPECT_EQ(line->token(0)->as_float(), 12.0);
  EXPECT_EQ(line->token(1)->as_float(), -45.0);
  EXPECT_EQ(line->token(2)->as_int(), 0);
  EXPECT_EQ(line->token(3)->as_int(), 7);

  // A token longer than the text buffer comes back cut to 2,047 characters.
  std::string long_word(3000, 'w');
  BLOCK_SCRIPT long_script;
  ASSERT_TRUE(long_script.open_text("long.txt", long_word.data(), static_cast<uint32_t>(long_word.size())));
  ASSERT_TRUE(long_script.parse());
  EXPECT_EQ(std::strlen(long_script.root()->line(0)->token(0)->text()), 2047u);
}

TEST(BlockScript, MissingFileOrNoReaderFails) {
  TEST_FOLDER folder;
  BLOCK_SCRIPT never_opened;
  EXPECT_FALSE(never_opened.opened());
  EXPECT_FALSE(never_opened.parse());
  EXPECT_EQ(never_opened.root(), nullptr);

  BLOCK_SCRIPT missing;
  EXPECT_FALSE(missing.open_wide(UNISTRING((folder.path + "/descr_none.txt").c_str())));
  EXPECT_TRUE(missing.opened());
  EXPECT_FALSE(missing.parse());
  EXPECT_EQ(missing.root(), nullptr);
}

TEST(BlockScript, DeepNestingParsesAndFreesWithoutRecursion) {
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "b\n{\n";
  text += "x 1\n";
  uint32_t blocks_before = memory_live_block_count();
  {
    BLOCK_SCRIPT script;
    ASSERT_TRUE(script.open_text("deep.txt", text.data(), static_cast<uint32_t>(text.size())));
    ASSERT_TRUE(script.parse());
    const BLOCK_SCRIPT_BLOCK* block = script.root();
    int levels = 0;
    while (block->child_count() == 1) {
      block = block->child(0);
      ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(tokens_of(block->line(0)), "x 1");
    EXPECT_EQ(script.nesting_depth(), 2 * depth);
  }
  EXPECT_EQ(memory_live_block_count(), blocks_before);
}

TEST(BlockScript, ReopeningDropsTheEarlierTree) {
  const char first[] = "a\n{\nx\n}\n";
  const char second[] = "b 2\n";
  BLOCK_SCRIPT script;
  ASSERT_TRUE(script.open_text("first.txt", first, sizeof first - 1));
  ASSERT_TRUE(script.parse());
  ASSERT_TRUE(script.open_text("second.txt", second, sizeof second - 1));
  EXPECT_EQ(script.root(), nullptr);
  ASSERT_TRUE(script.parse());
  EXPECT_EQ(tree_of(script.root()), "{b 2}");
}

}  // namespace
