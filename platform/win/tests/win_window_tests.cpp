#include "platform/win/win_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WinWindow, HeadlessWindowIsMadeSizedAndDestroyed) {
  win_use_recording_backend(false);
  WIN_WINDOW* window = win_window_create("Valdrec test", 320, 200);
  ASSERT_NE(window, nullptr);
  // The tests run with the dummy video driver.
  EXPECT_STREQ(win_window_driver_name(), "dummy");
  EXPECT_EQ(win_window_create("again", 10, 10), window);
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_TRUE(win_window_get_size(window, &width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  EXPECT_TRUE(win_window_set_size(window, 640, 480));
  ASSERT_TRUE(win_window_get_size(window, &width, &height));
  EXPECT_EQ(width, 640);
  EXPECT_FALSE(win_window_set_size(window, 0, 480));
  win_window_destroy(window);
  EXPECT_STREQ(win_window_driver_name(), "");
  EXPECT_FALSE(win_window_get_size(window, &width, &height));
}

TEST(WinWindow, RecordingBackendLogsEveryCall) {
  win_use_recording_backend(true);
  WIN_WINDOW* window = win_window_create("Title", 800, 600);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(win_window_set_size(window, 1024, 768));
  win_window_destroy(window);
  const std::vector<std::string> expected = {"window_create 800x600 Title", "window_size 1024x768",
                                             "window_destroy"};
  EXPECT_EQ(win_recording_log(), expected);
  win_use_recording_backend(false);
}

}  // namespace
