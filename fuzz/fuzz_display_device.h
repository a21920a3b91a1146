// The display library on the recording device for the fuzz targets that
// put what they read on the device: the recording window and device, mode 0
// opened once per process (windowed, D24S8). Every device call stays in
// memory; the log is cleared after each input so it does not grow.
#pragma once

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/win/win_events.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"

inline bool fuzz_display_open() {
  static const bool opened = [] {
    win_use_recording_backend(true);
    gfx_select_backend(GFX_BACKEND_RECORDING);
    gfx_recording_reset();
    return display_create_window("fuzz") && display_create([] { return true; }, nullptr, false) &&
           display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 0, 2, false);
  }();
  gfx_recording_clear_log();
  return opened;
}
