// A display library on the recording device backend and the recording
// window, for the display tests: every device call lands in
// gfx_recording_log().
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/win/win_events.h"
#include "zi_dudi/core/core_options.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"

class DisplayRecording : public ::testing::Test {
 protected:
  static inline int32_t acquired = 0;
  static inline int32_t released = 0;
  static inline bool acquire_answer = true;
  static bool acquire() {
    ++acquired;
    return acquire_answer;
  }
  static void release() { ++released; }

  void SetUp() override {
    win_use_recording_backend(true);
    gfx_select_backend(GFX_BACKEND_RECORDING);
    gfx_recording_reset();
    command_line_clear();
    acquired = released = 0;
    acquire_answer = true;
    ASSERT_TRUE(display_create_window("Display test"));
  }
  void TearDown() override {
    display_destroy();
    display_destroy_window();
    command_line_clear();
    gfx_select_backend(GFX_BACKEND_AUTOMATIC);
    win_use_recording_backend(false);
  }
  // Starts the library and opens mode 0 (640 x 480 X888), windowed, D24S8.
  void open_first_mode() {
    ASSERT_TRUE(display_create(acquire, release, false));
    ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 0, 2, false));
    gfx_recording_clear_log();
  }
  // Every index of a buffer, read back through a lock.
  static std::vector<uint16_t> indices_of(INDEX_BUFFER* buffer) {
    uint16_t*& at = buffer->lock_range(0, buffer->get_count());
    std::vector<uint16_t> out(at, at + buffer->get_count());
    buffer->unlock();
    return out;
  }
  // The log lines that start with prefix.
  static std::vector<std::string> calls(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : gfx_recording_log()) {
      if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    }
    return found;
  }
};
