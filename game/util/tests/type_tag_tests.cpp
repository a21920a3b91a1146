// Type tags and value holders; the debug text sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/debug_text.h"
#include "game/util/type_tag.h"

TEST(TypeTag, TagsCarryTheirTextsAndHashes) {
  struct CASE {
    const TYPE_TAG& tag;
    const char* text;
  };
  const CASE cases[] = {
      {TYPE_TAG_VOID, "<void> tag"},       {TYPE_TAG_INT16, "<int16> tag"},
      {TYPE_TAG_INT32, "<int32> tag"},     {TYPE_TAG_CARD32, "<card32> tag"},
      {TYPE_TAG_FLOAT32, "<float32> tag"}, {TYPE_TAG_CONST_CHAR, "<const char*> tag"},
      {TYPE_TAG_LONG, "<long> tag"},
  };
  for (const CASE& c : cases) {
    EXPECT_STREQ(c.tag.text, c.text);
    EXPECT_EQ(c.tag.hash, hashed_string_hash(c.text)) << c.text;
    for (const CASE& other : cases) EXPECT_EQ(type_tag_equal(c.tag, other.tag), &c == &other) << c.text << " " << other.text;
  }
  static_assert(TYPE_TAG_VOID.hash == hashed_string_hash("<void> tag"));
}

TEST(TypeTag, EqualityByAddressOrByNonEmptyText) {
  std::string copy = "<float32> tag";  // same text at another address
  TYPE_TAG made{copy.c_str(), hashed_string_hash(copy.c_str())};
  EXPECT_TRUE(type_tag_equal(made, TYPE_TAG_FLOAT32));

  // Equal hash, other text.
  TYPE_TAG d = make_type_tag("acbb");
  TYPE_TAG e = make_type_tag("bbac");
  ASSERT_EQ(d.hash, e.hash);
  EXPECT_FALSE(type_tag_equal(d, e));

  // An empty text equals only a tag pointing at the very same text.
  static const char empty_a[] = "";
  static const char empty_b[] = "";
  TYPE_TAG a{empty_a, 0}, b{empty_b, 0}, none{nullptr, 0};
  EXPECT_TRUE(type_tag_equal(a, a));
  EXPECT_FALSE(type_tag_equal(a, b));
  EXPECT_FALSE(type_tag_equal(a, none));
  EXPECT_TRUE(type_tag_equal(none, none));
}

TEST(TypeTag, HoldersAnswerTheirTagAndReadOnlyTheirType) {
  VALUE_HOLDER nothing;
  EXPECT_TRUE(type_tag_equal(nothing.type_tag(), TYPE_TAG_VOID));
  float f = 0;
  EXPECT_FALSE(nothing.read(f));

  VALUE_HOLDER_OF<float> volume(0.75f);
  const VALUE_HOLDER& held = volume;
  EXPECT_TRUE(type_tag_equal(held.type_tag(), TYPE_TAG_FLOAT32));
  EXPECT_TRUE(held.read(f));
  EXPECT_EQ(f, 0.75f);
  int32_t i = 7;
  EXPECT_FALSE(held.read(i));
  EXPECT_EQ(i, 7);

  VALUE_HOLDER_OF<long> count(1L << 40);
  long l = 0;
  EXPECT_TRUE(count.read(l));
  EXPECT_EQ(l, 1L << 40);
  VALUE_HOLDER_OF<const char*> name("hastati");
  const char* text = nullptr;
  EXPECT_TRUE(name.read(text));
  EXPECT_STREQ(text, "hastati");
}

namespace {

std::vector<std::pair<uint32_t, std::string>> sink_lines;
void record_sink(uint32_t handle, const char* text) { sink_lines.emplace_back(handle, text); }

}  // namespace

TEST(TextSink, WritesChainIntoTheOutputFunctionOrAreDropped) {
  TEXT_SINK sink{42};
  text_sink_output = nullptr;
  text_sink_write(text_sink_write_unsigned(sink, 5), "dropped");  // no output function: nothing happens

  sink_lines.clear();
  text_sink_output = record_sink;
  text_sink_write(text_sink_write_unsigned(text_sink_write(sink, "Scope at line "), 4294967295u), "\r\n");
  text_sink_write(sink, nullptr);
  text_sink_write_unsigned(sink, 0);
  text_sink_output = nullptr;

  std::vector<std::pair<uint32_t, std::string>> expected = {
      {42, "Scope at line "}, {42, "4294967295"}, {42, "\r\n"}, {42, "0"}};
  EXPECT_EQ(sink_lines, expected);
}
