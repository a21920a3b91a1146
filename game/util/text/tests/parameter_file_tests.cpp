#include "game/util/text/parameter_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/display/effects/value_range.h"
#include "platform/sys/tests/test_folder.h"

namespace {

struct INT_CASE {
  const char* text;
  bool result;
  int32_t value;  // the output after the call; it starts at -7
};

TEST(ParameterParsers, IntegersTakeBaseZeroAndRefuseAZeroResult) {
  const INT_CASE cases[] = {
      {"0", true, 0},       {"00", false, -7},   {"abc", false, -7}, {"", false, -7},
      {nullptr, false, -7}, {"0x10", true, 16},  {"010", true, 8},   {"-5", true, -5},
      {" 42 ", true, 42},   {"12abc", true, 12}, {"0x", false, -7},
  };
  for (const INT_CASE& c : cases) {
    int32_t value = -7;
    EXPECT_EQ(parse_parameter_int(&value, c.text), c.result) << (c.text ? c.text : "(null)");
    EXPECT_EQ(value, c.value) << (c.text ? c.text : "(null)");
  }
}

TEST(ParameterParsers, FloatsFollowAtofAndAlwaysSucceed) {
  float value = 9.0f;
  EXPECT_TRUE(parse_float(&value, "1.5x"));
  EXPECT_EQ(value, 1.5f);
  EXPECT_TRUE(parse_float(&value, "abc"));
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(parse_float(&value, nullptr));
  EXPECT_EQ(value, 0.0f);
}

struct VECTOR_CASE {
  const char* text;
  int count;  // 2 or 3
  bool result;
  float x, y, z;  // the output after the call; it starts at (9, 9, 9)
};

TEST(ParameterParsers, VectorsNeedEveryNumberAndACommaRightAfterEach) {
  const VECTOR_CASE cases[] = {
      {"1,2,3", 3, true, 1, 2, 3},         {"1, 2,\t3", 3, true, 1, 2, 3}, {"1 ,2,3", 3, false, 9, 9, 9},
      {"1,2", 3, false, 9, 9, 9},          {"", 3, false, 9, 9, 9},        {"0.5,-2", 2, true, 0.5f, -2, 9},
      {" 4,5 trailing", 2, true, 4, 5, 9}, {"4;5", 2, false, 9, 9, 9},
  };
  for (const VECTOR_CASE& c : cases) {
    for (int form = 0; form < (c.count == 2 ? 2 : 1); ++form) {
      float out[3] = {9, 9, 9};
      const bool result = c.count == 3
                              ? parse_vector3(out, c.text)
                              : (form == 0 ? parse_vector2(out, c.text) : parse_vector2_copy(out, c.text));
      EXPECT_EQ(result, c.result) << c.text;
      EXPECT_EQ(out[0], c.x) << c.text;
      EXPECT_EQ(out[1], c.y) << c.text;
      EXPECT_EQ(out[2], c.z) << c.text;
    }
  }
}

TEST(ParameterParsers, ColourBytesGoHighestFirstCutToEightBits) {
  uint8_t rgb[3] = {7, 7, 7};
  EXPECT_TRUE(parse_rgb_bytes(rgb, "255, 128, 0"));
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[1], 128);
  EXPECT_EQ(rgb[2], 255);
  EXPECT_TRUE(parse_rgb_bytes(rgb, "300,1,2"));
  EXPECT_EQ(rgb[2], 44);
  EXPECT_TRUE(parse_rgb_bytes(rgb, "5"));  // missing numbers give 0
  EXPECT_EQ(rgb[2], 5);
  EXPECT_EQ(rgb[1], 0);
  EXPECT_EQ(rgb[0], 0);

  uint8_t argb[4] = {7, 7, 7, 7};
  EXPECT_TRUE(parse_argb_bytes(argb, "128, 255, 16, 1"));
  uint32_t colour = 0;
  std::memcpy(&colour, argb, 4);  // little-endian machine: the colour word
  EXPECT_EQ(colour, 0x80FF1001u);
}

TEST(ParameterParsers, RangesTakeMissingNumbersAsZero) {
  VALUE_RANGE range;
  EXPECT_TRUE(parse_value_range(&range, "0.25, 0.75"));
  EXPECT_EQ(range.minimum, 0.25f);
  EXPECT_EQ(range.maximum, 0.75f);
  EXPECT_EQ(range.span, 0.5f);
  EXPECT_TRUE(parse_value_range(&range, "3"));
  EXPECT_EQ(range.minimum, 3.0f);
  EXPECT_EQ(range.maximum, 0.0f);
  EXPECT_EQ(range.span, -3.0f);
}

TEST(ParameterParsers, IntegerTextForm) {
  HEAP_STRING text;
  const int32_t value = -1234;
  EXPECT_TRUE(format_parameter_int(text, &value));
  EXPECT_STREQ(text.text(), "-1234");
}

// A file with the registered parameters of an effect texture's ".anim" file
// and one range.
struct ANIM_PARAMETERS {
  PARAMETER_FILE file;
  int32_t width = 0;
  int32_t height = 0;
  float anim_time = 0.0f;
  VALUE_RANGE range;
  ANIM_PARAMETERS() {
    const int32_t one = 1;
    const float second = 1.0f;
    VALUE_RANGE no_range;
    no_range.set(0.1f, 0.2f);
    register_int_parameter(file, "width", &width, &one);
    register_int_parameter(file, "height", &height, &one);
    register_float_parameter(file, "anim_time", &anim_time, &second);
    register_range_parameter(file, "range", &range, &no_range);
  }
};

std::string read_capturing(PARAMETER_FILE& file, const char* path, bool* result) {
  testing::internal::CaptureStdout();
  *result = file.read(path);
  return testing::internal::GetCapturedStdout();
}

TEST(ParameterFile, RegistrationStoresTheDefaults) {
  ANIM_PARAMETERS p;
  EXPECT_EQ(p.width, 1);
  EXPECT_EQ(p.height, 1);
  EXPECT_EQ(p.anim_time, 1.0f);
  EXPECT_EQ(p.range.minimum, 0.1f);
  EXPECT_EQ(p.range.maximum, 0.2f);
  // Without a variable the parameter writes storage of its own.
  const int32_t seven = 7;
  int32_t* own = register_int_parameter(p.file, "own", nullptr, &seven);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(*own, 7);
  EXPECT_TRUE(p.file.set_value("own", "0x20"));
  EXPECT_EQ(*own, 32);
  HEAP_STRING text;
  EXPECT_TRUE(p.file.find("own")->to_text(text));
  EXPECT_STREQ(text.text(), "32");
  EXPECT_FALSE(p.file.find("anim_time")->to_text(text));
}

TEST(ParameterFile, LinesAreSplitCleanedAndReported) {
  TEST_FOLDER folder;
  const std::string path = folder.write_text("sheet.anim",
                                             "; a comment line = with an equals sign\n"
                                             "width = 64 ; the columns\n"
                                             "\n"
                                             " \t \n"
                                             "height\t=\t1 6\n"
                                             "anim_time = \"2.5\"\n"
                                             "range = \"0.5, 0.75\"\n"
                                             "lonely words\n"
                                             "a=b=3\n"
                                             "Width = 5\n");
  ANIM_PARAMETERS p;
  bool result = false;
  const std::string out = read_capturing(p.file, path.c_str(), &result);
  EXPECT_TRUE(result);
  EXPECT_EQ(out,
            "Syntax Error : lonely words\n\n"
            "Key not found a=b\n"
            "Key not found Width\n");
  EXPECT_EQ(p.width, 64);
  EXPECT_EQ(p.height, 16);  // blanks outside quotes are dropped
  EXPECT_EQ(p.anim_time, 2.5f);
  EXPECT_EQ(p.range.minimum, 0.5f);  // quoted: the blank after the comma stays
  EXPECT_EQ(p.range.maximum, 0.75f);
  EXPECT_EQ(p.file.name(), path);
}

TEST(ParameterFile, AValueThatDoesNotParseKeepsTheVariable) {
  TEST_FOLDER folder;
  const std::string path = folder.write_text("bad.anim", "width = abc\nheight=00\n");
  ANIM_PARAMETERS p;
  bool result = false;
  EXPECT_EQ(read_capturing(p.file, path.c_str(), &result), "");
  EXPECT_TRUE(result);
  EXPECT_EQ(p.width, 1);
  EXPECT_EQ(p.height, 1);
}

TEST(ParameterFile, LongLinesArePiecesAndFieldsAreCut) {
  TEST_FOLDER folder;
  // 600 characters of key: the first piece holds 511 of them and no '=', the
  // second the rest with "= 9".
  const std::string long_key(600, 'k');
  const std::string path =
      folder.write_text("long.anim", long_key + "= 9\nwidth=" + std::string(300, '7') + "\n");
  ANIM_PARAMETERS p;
  bool result = false;
  const std::string out = read_capturing(p.file, path.c_str(), &result);
  EXPECT_EQ(out,
            "Syntax Error : " + std::string(511, 'k') + "\nKey not found " + std::string(89, 'k') + "\n");
  // The value is cut to 255 digits; strtol saturates, and the low 32 bits of
  // that are what the variable gets.
  EXPECT_EQ(p.width, -1);
}

TEST(ParameterFile, MissingFileAndNullPath) {
  TEST_FOLDER folder;
  const std::string path = folder.file("absent.anim");
  ANIM_PARAMETERS p;
  bool result = false;
  EXPECT_EQ(read_capturing(p.file, path.c_str(), &result), "Unable to open file " + path + "\n");
  EXPECT_TRUE(result);
  EXPECT_EQ(p.file.name(), path);
  EXPECT_EQ(p.width, 1);
  EXPECT_FALSE(p.file.read(nullptr));
  EXPECT_FALSE(p.file.set_value("nothing", "1"));
}

}  // namespace

namespace {

TEST(ParameterFile, TheSampleBurningMenFileGivesItsRange) {
  PARAMETER_FILE file;
  VALUE_RANGE range;
  const VALUE_RANGE none;
  register_range_parameter(file, "char_opacity_range", &range, &none);
  bool result = false;
  EXPECT_EQ(read_capturing(file, VALDREC_SOURCE_DIR "/data/descr_burning_men.txt", &result), "");
  EXPECT_TRUE(result);
  EXPECT_EQ(range.minimum, 0.35f);
  EXPECT_EQ(range.maximum, 0.85f);
}

}  // namespace
