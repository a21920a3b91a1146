// The program's one window, over SDL2.
//
// The display library makes the window at start-up with its title and a
// client size, and destroys it at shut-down. Text input is switched on with
// the window, so typed characters arrive as character messages (UTF-8 text
// turned into 16-bit units by win_events).
//
// Headless runs: when neither DISPLAY nor WAYLAND_DISPLAY names a display and
// SDL_VIDEODRIVER is not set, SDL's dummy video driver is chosen; when the
// chosen driver cannot start, the dummy driver is tried once more. So the
// program always gets a window handle, and without a display nothing appears.
//
// With the recording backend (win_use_recording_backend) no SDL call is made:
// each call is noted in the recording log ("window_create <w>x<h> <title>",
// "window_size <w>x<h>", "window_destroy") and a stand-in handle is answered.
//
// State: the one window (null when none), whether this layer started SDL's
// video subsystem. Main thread only.
#pragma once

#include <cstdint>

#include "platform/win/win_events.h"

// Makes the window (client area width x height pixels, centred); null when
// SDL cannot make one even with the dummy driver. A second call while a
// window exists answers the existing window.
WIN_WINDOW* win_window_create(const char* title, int32_t width, int32_t height);

// Changes the client size of the window; false for null or when refused.
bool win_window_set_size(WIN_WINDOW* window, int32_t width, int32_t height);

// The current client size; false (outputs untouched) for null.
bool win_window_get_size(const WIN_WINDOW* window, int32_t* width, int32_t* height);

// Destroys the window and stops SDL's video subsystem; null does nothing.
void win_window_destroy(WIN_WINDOW* window);

// True when DISPLAY or WAYLAND_DISPLAY names a display (set and not empty).
bool win_environment_names_display();

// The name of the video driver in use ("x11", "wayland", "dummy", "recording"),
// or the empty text while no window exists.
const char* win_window_driver_name();

// Windows made from now on carry an OpenGL 3.3 core context (the GL device
// backend), made with the window and deleted with it; without one they are
// plain windows.
void win_window_use_opengl(bool opengl);

// Moves the window to (x, y) with a client size and shows it; false for
// null or an empty size.
bool win_window_place(WIN_WINDOW* window, int32_t x, int32_t y, int32_t width, int32_t height);

// The desktop's size in pixels; 1024 x 768 (and false) when unknown.
bool win_desktop_size(int32_t* width, int32_t* height);

// Draws an image of blue, green, red bytes (bottom row first) stretched
// over the window's client area; false when the window has no surface to
// draw on (a window with an OpenGL context draws through the device).
bool win_window_paint_bgr(WIN_WINDOW* window, const uint8_t* pixels, int32_t width, int32_t height);

// Moves the system cursor to (x, y) of the window's client area; false for
// null or when the system refuses.
bool win_warp_cursor(WIN_WINDOW* window, int32_t x, int32_t y);

// The program's window, null when none exists.
WIN_WINDOW* win_current_window();

// The OpenGL context of the program's window (an SDL context), null when
// the window has none.
void* win_window_gl_context();
