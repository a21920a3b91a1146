// Timed debug lines: ids from the highest, the live list by expiry, expiry
// against the frame steps; on llvmpipe a screen line drawn corner to corner
// whatever the camera, and a scene line under the camera.
#include "game/util/debug_lines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/util/display_surfaces.h"
#include "game/util/tests/screen_grabs.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

float step_value = 0.0f;
float test_step() { return step_value; }

std::vector<int32_t> live_ids(const DEBUG_LINES& lines) {
  std::vector<int32_t> ids;
  for (const DEBUG_LINE* line = lines.live_head(); line != nullptr; line = line->next) ids.push_back(line->id);
  return ids;
}

constexpr GFX_VECTOR ORIGIN{0, 0, 0};
constexpr GFX_VECTOR ONE{1, 1, 1};

TEST(DebugLines, IdsComeFromTheHighestAndRunOut) {
  DEBUG_LINES lines;
  lines.init(3);
  EXPECT_EQ(lines.add_scene_line(ORIGIN, ONE, 0xFFFF0000u, 1.0f), 2);
  EXPECT_EQ(lines.add_scene_line(ORIGIN, ONE, 0xFFFF0000u, 1.0f), 1);
  EXPECT_EQ(lines.add_screen_line(0, 0, 1, 1, 0xFFFF0000u, 1.0f), 0);
  EXPECT_EQ(lines.add_scene_line(ORIGIN, ONE, 0xFFFF0000u, 1.0f), -1);
  // The forms that record nothing.
  EXPECT_EQ(lines.add_line(ORIGIN, ONE, 0, 1.0f, 1), -1);
  EXPECT_EQ(lines.add_line(ORIGIN, ONE, 0, 1.0f), -1);
  lines.release();
  EXPECT_EQ(lines.add_scene_line(ORIGIN, ONE, 0, 1.0f), -1);
  EXPECT_EQ(lines.live_head(), nullptr);
}

TEST(DebugLines, LiveListRunsByExpiryNewBeforeEqual) {
  DEBUG_LINES lines;
  lines.frame_step_seconds = test_step;
  lines.init(8);
  EXPECT_EQ(lines.time(), 0.0f);
  const int32_t two = lines.add_scene_line(ORIGIN, ONE, 0, 2.0f);
  const int32_t first_one = lines.add_scene_line(ORIGIN, ONE, 0, 1.0f);
  const int32_t second_one = lines.add_screen_line(0, 0, 1, 1, 0, 1.0f);
  EXPECT_EQ(live_ids(lines), (std::vector<int32_t>{second_one, first_one, two}));
  EXPECT_EQ(lines.live_head()->expiry, 1.0f);  // time 0 after init: expiry is the duration
  EXPECT_EQ(lines.live_head()->kind, 1);
  EXPECT_EQ(lines.live_head()->start.z, 0.0f);

  struct STEP {
    float seconds;
    std::vector<int32_t> live_after;
  };
  // Without a device nothing is drawn, but time runs and lines expire once it is past their expiry.
  const STEP steps[] = {{0.5f, {second_one, first_one, two}},
                        {0.5f, {second_one, first_one, two}},  // time 1.0: not yet past
                        {0.25f, {two}},
                        {1.0f, {}}};
  for (const STEP& step : steps) {
    step_value = step.seconds;
    lines.render();
    EXPECT_EQ(live_ids(lines), step.live_after) << lines.time();
  }
  // Expired records are free again, the last one freed first.
  EXPECT_EQ(lines.add_scene_line(ORIGIN, ONE, 0, 0.0f), two);
  EXPECT_EQ(lines.live_head()->expiry, lines.time());
  step_value = 0.0f;
  lines.init(2);  // drops every line, time back to 0
  EXPECT_EQ(lines.live_head(), nullptr);
  EXPECT_EQ(lines.time(), 0.0f);
}

class DebugLinesGl : public GameDisplayGl {
 protected:
  void SetUp() override {
    GameDisplayGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    lines.frame_step_seconds = test_step;
    step_value = 0.02f;
    lines.init(16);
    ASSERT_TRUE(lines.create_vertex_buffer());
  }
  void TearDown() override {
    lines.release_vertex_buffer();
    lines.release();
    GameDisplayGl::TearDown();
  }
  // One frame with the lines, grabbed.
  SCREEN frame() {
    display_set_clear_colour(0xFF000000u);
    EXPECT_TRUE(display_begin_scene(true, true));
    lines.render();
    view_after_render = display_get_view_matrix();
    EXPECT_TRUE(display_end_scene());
    EXPECT_TRUE(display_present());
    SURFACE_PTR grab;
    grab.grab_screen();
    return screens_read_surface(grab.get());
  }
  // Whether a pixel within one of (x, y) has the colour's red and green.
  static bool near_colour(const SCREEN& screen, int32_t x, int32_t y, uint32_t rgb) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if ((screen.pixels[static_cast<size_t>((y + dy) * screen.width + x + dx)] & 0xFFFFFFu) == rgb) return true;
      }
    }
    return false;
  }
  DEBUG_LINES lines;
  GFX_MATRIX view_after_render{};
};

TEST_F(DebugLinesGl, ScreenLineRunsCornerToCornerWhateverTheCamera) {
  display_set_view_look_at(GFX_VECTOR{30, 40, -50}, GFX_VECTOR{0, 0, 0}, GFX_VECTOR{0, 1, 0});
  display_set_projection(1.0f, 100.0f, 0.5f);
  const GFX_MATRIX view = display_get_view_matrix();
  lines.add_screen_line(-1, -1, 1, 1, 0xFFFF0000u, 0.0f);
  const SCREEN drawn = frame();
  screens_write_png("DebugLinesGl.ScreenLineRunsCornerToCornerWhateverTheCamera", drawn);
  for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
    const auto x = static_cast<int32_t>(t * 800.0f);
    const auto y = static_cast<int32_t>((1.0f - t) * 600.0f);
    EXPECT_TRUE(near_colour(drawn, x, y, 0xFF0000u)) << t;
  }
  EXPECT_FALSE(near_colour(drawn, 400, 100, 0xFF0000u));
  // The matrices are back, and a line of duration 0 was drawn once.
  EXPECT_EQ(std::memcmp(&view_after_render, &view, sizeof view), 0);
  EXPECT_EQ(lines.live_head(), nullptr);
  EXPECT_FALSE(near_colour(frame(), 400, 300, 0xFF0000u));
}

TEST_F(DebugLinesGl, SceneLinesUnderTheCamera) {
  display_set_view_look_at(GFX_VECTOR{0, 0, -10}, GFX_VECTOR{0, 0, 0}, GFX_VECTOR{0, 1, 0});
  display_set_projection(1.0f, 100.0f, 1.0f);
  // A green horizontal line through the centre of the view, for a second.
  lines.add_scene_line(GFX_VECTOR{-2, 0, 0}, GFX_VECTOR{2, 0, 0}, 0xFF00FF00u, 1.0f);
  const SCREEN drawn = frame();
  screens_write_png("DebugLinesGl.SceneLinesUnderTheCamera", drawn);
  EXPECT_TRUE(near_colour(drawn, 400, 300, 0x00FF00u));
  EXPECT_FALSE(near_colour(drawn, 400, 200, 0x00FF00u));
  EXPECT_NE(lines.live_head(), nullptr);
}

}  // namespace
