#include "zi_dudi/display/progress_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sys/tests/test_support.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_registry.h"

namespace {

uint64_t fake_microseconds = 0;
uint64_t read_fake_clock() { return fake_microseconds; }

class ProgressBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp.path.empty());
    config_home.set((temp.path + "/config").c_str());
    registry_set_program_file("C:\\Games\\game.exe");
    fake_microseconds = 5'000'000;
    clock_set_source(&read_fake_clock);
    clock_milliseconds();  // starts the clocks on the fake source at 0
  }
  void TearDown() override {
    clock_set_source(nullptr);
    registry_set_program_file(nullptr);
  }
  static void advance(uint32_t milliseconds) { fake_microseconds += uint64_t{milliseconds} * 1000; }
  static std::string stored(const char* value) {
    return registry_read_text((std::string("progress_bars\\loading\\") + value).c_str(), "absent");
  }
  TEST_FOLDER temp;
  ENVIRONMENT_VARIABLE_SCOPE config_home{"XDG_CONFIG_HOME"};
};

TEST_F(ProgressBar, LearningRunStoresEachSectionRoundedUp) {
  PROGRESS_BAR bar(UNISTRING("loading"), 100);
  EXPECT_EQ(bar.section_target, 50u);
  EXPECT_EQ(bar.expected, 1000u);
  advance(999);
  EXPECT_EQ(bar.position(), 49u);
  advance(1001);
  EXPECT_EQ(bar.position(), 49u);  // overran: creeps, never reaches 50
  advance(1000);
  bar.next_section();  // 3000 ms
  EXPECT_EQ(bar.section_start_position, 49u);
  EXPECT_EQ(bar.section_target, 74u);  // halfway from 49 to 100
  EXPECT_EQ(bar.expected, 3000u);     // as long as the section before
  advance(1000);
  EXPECT_EQ(bar.position(), 57u);  // 49 + 25 x 1000 / 3000
  bar.next_section();
  advance(2000);
  bar.finish();
  EXPECT_EQ(stored("section_count"), "3");
  EXPECT_EQ(stored("duration_0"), "3001");
  EXPECT_EQ(stored("duration_1"), "1001");
  EXPECT_EQ(stored("duration_2"), "2001");
  EXPECT_EQ(bar.position(), 100u);
}

TEST_F(ProgressBar, SlowRunScalesTheExpectationButKeepsTheProportions) {
  registry_write_text("progress_bars\\loading\\section_count", "3");
  registry_write_text("progress_bars\\loading\\duration_0", "3001");
  registry_write_text("progress_bars\\loading\\duration_1", "1001");
  registry_write_text("progress_bars\\loading\\duration_2", "2001");
  PROGRESS_BAR bar(UNISTRING("loading"), 100);
  EXPECT_EQ(bar.sections->total, 6003u);
  EXPECT_EQ(bar.section_target, 49u);  // 3001 x 100 / 6003
  EXPECT_EQ(bar.expected, 3001u);
  advance(6002);
  bar.next_section();
  EXPECT_EQ(bar.section_start_position, 48u);
  EXPECT_EQ(bar.section_target, 65u);  // 48 + 52 x 1001 / 3002
  EXPECT_EQ(bar.expected, 2002u);      // 1001 x 6002 / 3001
  advance(2002);
  bar.next_section();
  EXPECT_EQ(bar.expected, 4002u);  // 2001 x 8004 / 4002
  advance(4002);
  bar.finish();
  EXPECT_EQ(stored("section_count"), "3");
  EXPECT_EQ(stored("duration_0"), "4502");  // (6002 + 3001 + 2) / 2
  EXPECT_EQ(stored("duration_1"), "1502");
  EXPECT_EQ(stored("duration_2"), "3002");
}

TEST_F(ProgressBar, FewerAndMoreSectionsThanRecorded) {
  registry_write_text("progress_bars\\loading\\section_count", "3");
  {
    PROGRESS_BAR bar(UNISTRING("loading"), 100);  // durations default to 1000
    advance(1000);
    bar.finish();
    EXPECT_EQ(stored("section_count"), "1");
    EXPECT_EQ(stored("duration_0"), "1001");
  }
  PROGRESS_BAR bar(UNISTRING("loading"), 100);
  advance(1001);
  bar.next_section();
  // Beyond the record: expect the previous section's time, aim halfway.
  EXPECT_EQ(bar.expected, 1001u);
  EXPECT_EQ(bar.section_target, (bar.section_start_position + 100) / 2);
  advance(500);
  bar.finish();
  EXPECT_EQ(stored("section_count"), "2");
  EXPECT_EQ(stored("duration_1"), "751");  // (500 + 1001 + 2) / 2
}

TEST_F(ProgressBar, LongSectionsDoNotWrapAndOddRecordsAreTamed) {
  // Durations near the 32-bit limit: every product is taken in 64 bits.
  registry_write_text("progress_bars\\loading\\section_count", "2");
  registry_write_text("progress_bars\\loading\\duration_0", "4000000000");
  registry_write_text("progress_bars\\loading\\duration_1", "4000000000");
  PROGRESS_BAR bar(UNISTRING("loading"), 100);
  EXPECT_EQ(bar.sections->total, UINT32_MAX);
  advance(3'000'000'000u);  // 93 x 3e9 overflows 32 bits
  EXPECT_LE(bar.position(), bar.section_target);
  EXPECT_GT(bar.position(), 0u);
  bar.next_section();
  EXPECT_GE(bar.section_target, bar.section_start_position);
  EXPECT_LE(bar.section_target, 100u);

  // Zero durations act as no record; a huge count is clamped.
  registry_write_text("progress_bars\\zero\\section_count", "2");
  registry_write_text("progress_bars\\zero\\duration_0", "0");
  registry_write_text("progress_bars\\zero\\duration_1", "0");
  PROGRESS_BAR zero(UNISTRING("zero"), 100);
  EXPECT_EQ(zero.section_target, 50u);
  EXPECT_EQ(zero.expected, 1000u);
  registry_write_text("progress_bars\\many\\section_count", "4294967295");
  PROGRESS_BAR many(UNISTRING("many"), 100);
  EXPECT_EQ(many.sections->entries.count(), PROGRESS_BAR_MAX_SECTIONS);
}

TEST_F(ProgressBar, NamesTooLongForTheirPathKeepNoRecord) {
  // "progress_bars\" + name + "\section_count" must fit in 256 bytes.
  const std::string fits(256 - 14 - 14 - 1, 'n');
  const std::string too_long = fits + "n";
  for (const std::string& name : {fits, too_long}) {
    PROGRESS_BAR bar(UNISTRING(name.c_str()), 100);
    advance(10);
    bar.finish();
  }
  EXPECT_STREQ(registry_read_text(("progress_bars\\" + fits + "\\section_count").c_str(), "absent"), "1");
  EXPECT_STREQ(registry_read_text(("progress_bars\\" + too_long + "\\section_count").c_str(), "absent"), "absent");
}

}  // namespace
