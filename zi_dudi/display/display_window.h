// The program's one window and its window procedure. The procedure turns
// key, character and mouse messages into the engine's three input hooks,
// ends the program when the window is closed, lets the splash repaint and
// releases an exclusively held mouse when focus goes; then every message
// but the close goes on to the hooked procedure (one slot, the platform's
// default at start).
//
// Keys reach the key hook with state 0 first press, 2 auto-repeat (bit 30),
// 1 release, plus DISPLAY_KEY_STATE_ALT while Alt was held (bit 29 or the
// SYS kinds): the repeat and the Alt key are separate facts. Characters
// whose key data has bit 31 clear reach the character hook with the
// previous-state bit and the UTF-16 unit. Mouse messages reach the mouse
// hook as they are (kind, wparam, lparam); wheel messages first add the
// high 16 bits of wparam (unsigned) to the wheel total.
//
// State (main thread): display_main_window, display_name_buffer ("ZI_DUDI"
// until a window exists, then its title cut to 255 characters; the fatal
// box's title), the wheel total and the procedure hook.
#pragma once

#include <cstdint>

#include "platform/win/win_events.h"

extern WIN_WINDOW* display_main_window;
extern char display_name_buffer[256];
extern uint32_t display_wheel_total;

constexpr int32_t DISPLAY_KEY_STATE_ALT = 0x100;
constexpr int32_t DISPLAY_KEY_STATE_MASK = 0xFF;

bool display_create_window(const char* title);
// The same, then the splash when splash_file names one; answers the window's result.
bool display_create_window_with_splash(const char* title, const char* splash_file);
void display_destroy_window();
// Refused while the mouse is held exclusively by the input devices.
bool display_set_cursor_position(int32_t x, int32_t y);
WIN_WINDOW_PROCEDURE display_set_window_procedure_hook(WIN_WINDOW_PROCEDURE procedure);
intptr_t display_window_procedure(const WIN_MESSAGE& message);
// Moves and sizes the window (device open, splash); empty sizes do nothing.
void display_place_window(int32_t x, int32_t y, int32_t width, int32_t height);
