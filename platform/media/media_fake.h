// The fake media backend (media_select_backend(MEDIA_BACKEND_FAKE)): plays
// synthetic pictures without FFmpeg, on a clock that moves only when a test
// moves it, so that what reaches the renderer is exact.
//
// A fake file is one line of text:
//   fake_video <width> <height> <frames> <frames a second> [audio]
// (sides 1 to 4096, frames and rate 1 to 1000); anything else fails to open.
// Picture n shows at n / rate seconds; every byte of its row r, counted from
// the top, is media_fake_pixel_byte(n, r). With "audio" the file has sound
// and a volume control; without it set_volume answers MEDIA_NOT_IMPLEMENTED.
//
// Threads: the fake players deliver on the thread that calls
// media_fake_advance; the registry of live players is locked.
#pragma once

#include <cstdint>

// Moves the fake clock: every running fake player hands the renderer each
// picture that has become due, in order.
void media_fake_advance(uint32_t milliseconds);

// After every later state change the next count get_state calls answer
// MEDIA_STATE_INTERMEDIATE, and stop() answers MEDIA_FALSE while one is
// pending (0, the default, makes every change immediate).
void media_fake_set_transition_queries(uint32_t count);

// The byte value of row r (from the top) of picture n.
inline uint8_t media_fake_pixel_byte(uint32_t frame, uint32_t row) { return static_cast<uint8_t>(frame * 7 + row); }
