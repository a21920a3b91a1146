// Pictures of what a GL test drew, for people and for golden comparisons.
//
// Every GL test writes what it drew as a PNG under the build folder's
// "screens/" (build-test/screens/<name>.png), so a failing run can be looked
// at. Composite scenes are compared with small golden PNGs kept beside the
// tests (tests/fixtures/): a pixel matches when each of its red, green and
// blue channels lies within `channel_tolerance` of the golden's, and the
// scene matches when no more than `pixels_allowed_off` pixels do not. A
// mismatch also writes "<name>.diff.png" beside the screen (differing pixels
// in red over a dimmed golden). With
// VALDREC_UPDATE_GOLDENS=1 in the environment the golden is rewritten from
// the scene instead and the comparison passes: look at the new file before
// committing it.
//
// Pixels are 0xAARRGGBB, row 0 the top row; the PNGs are 8-bit RGB (alpha
// is left out: the device's targets are mostly X888).
// The frame statistics overlay is found the same way in every test that
// shows it: its text is white over the black clear colour, two lines of 24
// virtual units at the top left.
// Linked into the test programs only (display_test_support); main thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class GFX_SURFACE;
class SURFACE;

struct SCREEN {
  int32_t width = 0;               // pixels
  int32_t height = 0;              // pixels
  std::vector<uint32_t> pixels;    // width * height, 0xAARRGGBB, top row first
};

// The folder the screens are written to (created on first use).
std::string screens_folder();

// Writes the screen as <screens_folder>/<name>.png; false when it cannot.
bool screens_write_png(const std::string& name, const SCREEN& screen);
// Writes any screen as PNG to a path of its own.
bool screens_write_png_file(const std::string& path, const SCREEN& screen);
// Reads an 8-bit RGB or RGBA PNG; false (screen left empty) when it cannot.
bool screens_read_png_file(const std::string& path, SCREEN* out);

// The pixels of a device surface in X8R8G8B8 or A8R8G8B8, read through a
// read-only lock (a render target's pixels come back from the device);
// an empty screen for other formats or a failed lock.
// Alpha is 0xFF for X8R8G8B8 and as stored for A8R8G8B8.
SCREEN screens_read_surface(GFX_SURFACE* surface);
// The same for a display-library surface (a grab, a render surface); an
// empty screen for null.
SCREEN screens_read_surface(SURFACE* surface);

// The picture last presented (display_grab_front_buffer) at the current
// mode's size; an empty screen when there is no mode or the grab fails.
SCREEN screens_grab_front_buffer();

// Lit pixels (green channel above 128) in the band the two statistics lines
// take at the top of the screen (50 of the virtual screen's 480 rows), and
// anywhere below it.
struct STATISTICS_PIXELS {
  int32_t in_overlay = 0;  // pixels in the top band
  int32_t below = 0;       // pixels under it
};
STATISTICS_PIXELS screens_count_statistics_pixels(const SCREEN& screen);

// Writes the screen under `name` and compares it with the golden PNG at
// golden_path (usually VALDREC_SOURCE_DIR "/<area>/tests/fixtures/<name>.png").
::testing::AssertionResult screens_match_golden(const std::string& name, const SCREEN& screen,
                                                const std::string& golden_path, int32_t channel_tolerance,
                                                int32_t pixels_allowed_off);
