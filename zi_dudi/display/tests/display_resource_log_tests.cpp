#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/win/win_message_box.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

class ResourceLog : public DisplayRecording {
 protected:
  void SetUp() override {
    DisplayRecording::SetUp();
    display_resource_log_reset();
    win_recorded_message_boxes_clear();
  }
  void TearDown() override {
    DisplayRecording::TearDown();
    display_resource_log_reset();
  }
  static std::vector<std::string> box_texts() {
    std::vector<std::string> texts;
    for (const WIN_RECORDED_BOX& box : win_recorded_message_boxes()) texts.push_back(box.text);
    return texts;
  }
  static std::string address(const void* object) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%08" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)));
    return text;
  }
  // Distinct fake objects for the log (it only keeps addresses).
  alignas(8) char objects[400] = {};
};

TEST_F(ResourceLog, BreakOptionShowsItsTextAtTheNthCreationOnly) {
  command_line_parse("-BREAK_TEXTURE:3 -break_surface=1");
  ASSERT_TRUE(display_create(nullptr, nullptr, false));
  for (int i = 0; i < 4; ++i) display_log_texture_created(&objects[i]);
  display_log_surface_created(&objects[10]);
  display_log_vertex_buffer_created(&objects[11]);
  const std::vector<std::string> expected = {"Breaking as creating STANDARD_TEXTURE 3", "Breaking as creating SURFACE 1"};
  EXPECT_EQ(box_texts(), expected);
  EXPECT_EQ(win_recorded_message_boxes()[0].buttons, WIN_BOX_OK);
  EXPECT_EQ(display_resource_log_number(RESOURCE_KIND_TEXTURE, &objects[3]), 4);
}

TEST_F(ResourceLog, DestructionErrorsOfEachKind) {
  struct CASE {
    void (*created)(const void*);
    void (*destroyed)(const void*);
    const char* twice;
    const char* never;
  };
  const CASE cases[] = {
      {display_log_vertex_buffer_created, display_log_vertex_buffer_destroyed,
       "Destroying a VERTEX_BUFFER that was already destroyed break_vertex_buffer=2",
       "Destroying a VERTEX_BUFFER that was never created"},
      {display_log_index_buffer_created, display_log_index_buffer_destroyed,
       "Destroying a INDEX_BUFFER that was already destroyed break_index_buffer=2",
       "Destroying a INDEX_BUFFER that was never created"},
      {display_log_texture_created, display_log_texture_destroyed,
       "Destroying a TEXTURE that was already destroyed break_texture=2", "Destroying a TEXTURE that was never created"},
      {display_log_surface_created, display_log_surface_destroyed,
       "Destroying a SURFACE that was already destroyed break_surface=2", "Destroying a SURFACE that was never created"},
  };
  for (const CASE& c : cases) {
    win_recorded_message_boxes_clear();
    c.created(&objects[0]);
    c.created(&objects[1]);
    c.destroyed(&objects[1]);
    c.destroyed(&objects[1]);
    c.destroyed(&objects[2]);
    EXPECT_EQ(box_texts(), (std::vector<std::string>{c.twice, c.never}));
    c.destroyed(&objects[0]);
  }
}

TEST_F(ResourceLog, ANewObjectAtADestroyedAddressTakesTheEntryBack) {
  display_log_vertex_buffer_created(&objects[0]);
  display_log_vertex_buffer_destroyed(&objects[0]);
  EXPECT_EQ(display_resource_log_number(RESOURCE_KIND_VERTEX_BUFFER, &objects[0]), -1);
  display_log_vertex_buffer_created(&objects[0]);
  EXPECT_EQ(display_resource_log_number(RESOURCE_KIND_VERTEX_BUFFER, &objects[0]), 2);
  display_log_vertex_buffer_destroyed(&objects[0]);
  EXPECT_TRUE(win_recorded_message_boxes().empty());
  EXPECT_EQ(display_report_leaks(), 0);
  EXPECT_TRUE(win_recorded_message_boxes().empty());
}

TEST_F(ResourceLog, AFullTableGrowsTo203WithoutLosingEntries) {
  // Keys 101 apart from one base share the home slot of 101: every one probes.
  static char block[101 * 8 * 102];
  for (int i = 0; i < 101; ++i) display_log_texture_created(&block[i * 8]);
  EXPECT_EQ(display_resource_log_capacity(RESOURCE_KIND_TEXTURE), 101u);
  display_log_texture_destroyed(&block[0]);
  display_log_texture_created(&block[101 * 8]);
  EXPECT_EQ(display_resource_log_capacity(RESOURCE_KIND_TEXTURE), 203u);
  EXPECT_EQ(display_resource_log_number(RESOURCE_KIND_TEXTURE, &block[0]), -1);
  for (int i = 1; i <= 101; ++i) {
    EXPECT_EQ(display_resource_log_number(RESOURCE_KIND_TEXTURE, &block[i * 8]), i + 1) << i;
  }
  EXPECT_EQ(display_report_leaks(), 101);
  EXPECT_EQ(display_report_leaks(), 0);  // the report removes what it showed
}

TEST_F(ResourceLog, LeakReportListsKindsInOrderWithTheBreakHints) {
  display_log_surface_created(&objects[0]);
  display_log_vertex_buffer_created(&objects[8]);
  display_log_vertex_buffer_created(&objects[16]);
  display_log_vertex_buffer_destroyed(&objects[8]);
  EXPECT_EQ(display_report_leaks(), 2);
  const std::string expected = "There were 2 un-destroyed logged items:\n\n"
                               "still existing VERTEX_BUFFER " + address(&objects[16]) + " creation:   2\n"
                               "still existing SURFACE " + address(&objects[0]) + " creation:   1\n"
                               "\n"
                               "add cmd_line option break_vertex_buffer=999 to break in the 999th creation\n"
                               "add cmd_line option break_index_buffer=999 to break in the 999th creation\n"
                               "add cmd_line option break_texture=999 to break in the 999th creation\n"
                               "add cmd_line option break_surface=999 to break in the 999th creation\n"
                               "\n";
  EXPECT_EQ(box_texts(), std::vector<std::string>{expected});
  // Full 64-bit addresses: two objects 4 GiB apart are two entries.
  const uint64_t low = 0x1000;
  display_log_index_buffer_created(reinterpret_cast<const void*>(low));
  display_log_index_buffer_created(reinterpret_cast<const void*>(low + (uint64_t{1} << 32)));
  EXPECT_EQ(display_resource_log_number(RESOURCE_KIND_INDEX_BUFFER, reinterpret_cast<const void*>(low)), 1);
  win_recorded_message_boxes_clear();
  EXPECT_EQ(display_report_leaks(), 2);
  EXPECT_NE(box_texts()[0].find("0x100001000 creation:   2"), std::string::npos);
}

TEST_F(ResourceLog, ALeakedBufferIsReportedBeforeTheModeChangesAndAtShutDown) {
  open_first_mode();
  VERTEX_BUFFER* kept = create_vertex_buffer(VERTEX_FORMAT_CODE{{0, 0, 0}}, 4, false, 3, true, false, 1);
  ASSERT_NE(kept, nullptr);
  const int32_t releases = released;
  ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 0, 2, false));
  EXPECT_EQ(released, releases + 1);
  ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
  EXPECT_EQ(win_recorded_message_boxes()[0].text.rfind("There were 1 un-destroyed logged items:\n\n"
                                                       "still existing VERTEX_BUFFER " + address(kept),
                                                       0),
            0u);
  destroy_vertex_buffer(kept);  // already reported: gone from the log
  EXPECT_EQ(box_texts().back(), "Destroying a VERTEX_BUFFER that was never created");
  win_recorded_message_boxes_clear();
  INDEX_BUFFER* leaked = create_index_buffer(3, false, false, 1);
  ASSERT_NE(leaked, nullptr);
  // The sprite batcher's index buffers came first.
  const int32_t number = display_resource_log_number(RESOURCE_KIND_INDEX_BUFFER, leaked);
  EXPECT_GT(number, 1);
  display_destroy();
  ASSERT_EQ(win_recorded_message_boxes().size(), 1u);
  char line[96];
  std::snprintf(line, sizeof line, " creation: %3d\n", number);
  EXPECT_NE(win_recorded_message_boxes()[0].text.find("still existing INDEX_BUFFER " + address(leaked) + line),
            std::string::npos);
  destroy_index_buffer(leaked);  // reported at shut-down: no longer logged
}

class FrameStatistics : public DisplayRecording {
 protected:
  static inline uint64_t fake_microseconds = 0;
  static uint64_t read_fake_clock() { return fake_microseconds; }
  void SetUp() override {
    DisplayRecording::SetUp();
    fake_microseconds = 1'000'000;
    clock_set_source(&read_fake_clock);
    clock_milliseconds();
    display_statistics_reset();
  }
  void TearDown() override {
    display_statistics_reset();
    clock_set_source(nullptr);
    DisplayRecording::TearDown();
  }
  static void advance(uint32_t milliseconds) { fake_microseconds += uint64_t{milliseconds} * 1000; }
  static std::string text() {
    std::string ascii;
    for (const char16_t* c = display_get_statistics_text(); *c != 0; ++c) ascii += static_cast<char>(*c);
    return ascii;
  }
};

TEST_F(FrameStatistics, LinesShowTheLastFullSecondPerFrameLongLineFirst) {
  open_first_mode();  // the video memory now is the one measured at open
  display_delete_debug_font();  // no overlay: its own draws would count too
  display_set_texel_offsets_3d(0.0f, 0.0f);
  display_frame_counters = DISPLAY_FRAME_COUNTERS{};
  display_update_statistics();  // starts the clocks: no text yet
  EXPECT_EQ(text(), "");
  display_count_draw(100, 25, 1048576);
  display_count_draw(0, 0, 0);
  advance(10);
  display_update_statistics();  // the first update ends the first second (2 frames)
  EXPECT_EQ(text(), "1 fps 0.00KB 0 vrt 0 fce 0 ren 0 txt 0 mat 0 opt 0.00 lit\n"
                    "  0.00MB vid mem (0.00 0.00) adj\n");
  // The next second: 3 frames, 300 vertices, 75 faces, 6 draws, 2 MiB, 12 bindings.
  for (int frame = 0; frame < 2; ++frame) {
    display_count_draw(100, 25, 1048576);
    display_count_draw(0, 0, 0);
    advance(10);
    display_update_statistics();
  }
  display_count_draw(100, 25, 0);
  display_count_draw(0, 0, 0);
  display_frame_counters.texture_bindings = 12;
  advance(1000);
  display_update_statistics();
  EXPECT_EQ(text().rfind("2 fps 1.00MB 50 vrt 12 fce 1 ren 0 txt", 0), 0u);
  display_set_statistics_caption(u"caption");
  advance(101);
  display_update_statistics();
  EXPECT_EQ(text(),
            "3 fps 2.00MB 100 vrt 25 fce 2 ren 4 txt 0 mat 0 opt 0.00 lit\n"
            "  0.00MB vid mem (0.00 0.00) adj\ncaption");
  // Updates 16 to 255 of every 256 are short.
  for (int i = 0; i < 14; ++i) {
    advance(101);
    display_update_statistics();
  }
  EXPECT_EQ(text().find("vid mem"), std::string::npos);
  EXPECT_EQ(text().rfind("\n\ncaption"), text().size() - 9);
  // Frames between the 100 ms updates leave the text empty.
  display_update_statistics();
  EXPECT_EQ(text(), "");
  display_show_statistics(false);
  advance(500);
  display_update_statistics();
  EXPECT_EQ(text(), "");
}

TEST_F(FrameStatistics, KilobytesBelowAMebibyteAndLightsPerVertex) {
  display_update_statistics();
  display_count_draw(10, 5, 2048);
  display_frame_counters.vertex_lights = 25;
  advance(1001);
  display_update_statistics();  // ends the first second (1 frame counted, counters snapshotted)
  advance(101);
  display_update_statistics();
  EXPECT_EQ(text().rfind("2 fps 2.00KB 5 vrt 2 fce 0 ren 0 txt 0 mat 0 opt 2.50 lit\n", 0), 0u);
}

}  // namespace
