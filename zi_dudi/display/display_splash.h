// The splash: a still image the program window shows before a device
// exists. An uncompressed 24-bit TGA (image type 2) is read from disk (not
// through the packs); the window is sized to it and centred. It goes away
// when a device is opened, reset or destroyed, or the window is destroyed.
//
// The reader checks what the file says against what it holds: the file must
// hold 18 + id length + width x height x 3 bytes, and sides above 16384 are
// refused; other files (32-bit, run-length, short) show nothing and leave
// the window as it was. Rows are kept bottom-up: a file with the
// top-to-bottom bit (bit 5 of byte 17) is turned over on reading.
//
// State (main thread): the pixels (blue, green, red; bottom row first),
// width and height; none while no splash is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t DISPLAY_SPLASH_MAX_SIDE = 16384;

// Reads a splash image from bytes; false (outputs untouched) for files it
// does not show.
bool display_read_splash(const uint8_t* bytes, size_t size, int32_t* width, int32_t* height,
                         std::vector<uint8_t>* pixels);

void display_show_splash(const char* file_name);
void display_open_splash_window(int32_t width, int32_t height);
bool display_paint_splash();
bool display_close_splash();
// Whether a splash is shown, and its pixels (bottom row first) for painting.
bool display_splash_shown();
const std::vector<uint8_t>& display_splash_pixels();
