// The display library opened for a benchmark: the recording window, the
// chosen device backend and the first X888 mode of the given width, D24S8,
// windowed, one back buffer; closed again afterwards.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/win/win_events.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"

inline bool bench_open_display(GFX_BACKEND backend, int32_t mode_width) {
  win_use_recording_backend(true);
  gfx_select_backend(backend);
  if (backend == GFX_BACKEND_RECORDING) gfx_recording_reset();
  if (!display_create_window("bench") || !display_create([] { return true; }, nullptr, false)) return false;
  for (uint32_t i = 0; i < display_get_mode_count(); ++i) {
    const DISPLAY_MODE mode = display_get_mode(static_cast<int32_t>(i));
    if (mode.width == mode_width && mode.pixel_format == PIXEL_FORMAT_X888) {
      return display_open_mode(static_cast<int32_t>(i), DEPTH_FORMAT_D24S8, false, true, 0, 1, false);
    }
  }
  return false;
}

inline void bench_close_display() {
  display_destroy();
  display_destroy_window();
  gfx_select_backend(GFX_BACKEND_AUTOMATIC);
  win_use_recording_backend(false);
}
