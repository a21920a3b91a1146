// The display library's least form, until the display library itself is
// built: the program's window and the message handler that feeds the host's
// callbacks, a device that starts, never gets lost and draws nothing, and the
// state the engine core reads.
//
//   display_in_scene    - true between the display's begin-scene and end-scene;
//                         the fatal message box closes and reopens the scene
//                         around itself
//   display_main_window - the program's one window, null before it is made; the
//                         owner of the fatal message box
//   display_device      - the rendering device, null when none exists
//   display_direct3d    - the object the device was made from, null when none
//   display_started     - true between display_start and display_shutdown
//   display_clear_colour- the colour display_clear would fill with (ARGB)
//   display_start_count, display_present_count - calls so far, for tests
//
// The pointers belong to the main thread, like everything of the display; the
// scene flag is atomic because the fatal message box may read it elsewhere.
//
// Window procedure (display_window_procedure, registered by window_create):
// mouse messages go to the host's mouse callback as they are (kind, wparam,
// lparam); key messages to the key callback with the key state and the key
// number (core_scan_code_to_key); character messages whose key data has bit
// 31 clear to the character callback with the previous-state bit (bit 30) and
// the UTF-16 unit. The key state is 0 for a first press, 2 for an auto-repeat
// (bit 30 of a key-down), 1 for a release, and DISPLAY_KEY_STATE_ALT is added
// when Alt was held (the SYS* kinds or bit 29): the repeat and the Alt key are
// separate facts and both reach the host. Every message then goes on to the
// default handling.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win/win_events.h"

struct DISPLAY_DEVICE;
struct DISPLAY_DIRECT3D;

extern std::atomic<bool> display_in_scene;
extern WIN_WINDOW* display_main_window;
extern DISPLAY_DEVICE* display_device;
extern DISPLAY_DIRECT3D* display_direct3d;

// Added to the key state of the key callback while Alt was held; the low byte
// keeps the state (0 first press, 1 release, 2 auto-repeat).
constexpr int32_t DISPLAY_KEY_STATE_ALT = 0x100;
constexpr int32_t DISPLAY_KEY_STATE_MASK = 0xFF;

// Device callbacks of display_start: restored answers whether the host could
// take its display resources back.
using DISPLAY_RESTORED_CALLBACK = bool (*)();
using DISPLAY_LOST_CALLBACK = void (*)();

// Closes and reopens the device's current scene without touching
// display_in_scene. Nothing to do without a device.
void display_device_end_scene(DISPLAY_DEVICE* device);
void display_device_begin_scene(DISPLAY_DEVICE* device);

// Releases the device or the object it was made from (null is fine); the
// caller clears its pointer.
void display_device_release(DISPLAY_DEVICE* device);
void display_direct3d_release(DISPLAY_DIRECT3D* direct3d);

// Makes the program's one window (1024 x 768 until a display mode is set)
// with the title, registers display_window_procedure and sets
// display_main_window. The splash image name is accepted and not shown yet.
// False when no window can be made.
bool window_create(const char* title, const char* splash_image_name);
// Destroys the window (and the splash) and clears display_main_window.
void window_destroy();

// The window's message handler (see above).
intptr_t display_window_procedure(const WIN_MESSAGE& message);

// Starts the device: stores the callbacks, true. adapter_flag (enumerate
// every adapter) has nothing to choose from yet.
bool display_start(DISPLAY_RESTORED_CALLBACK restored, DISPLAY_LOST_CALLBACK lost, int32_t adapter_flag);
void display_shutdown();
extern bool display_started;
extern uint32_t display_clear_colour;
extern int32_t display_start_count;
extern int32_t display_present_count;

// The device test of the main loop: true while the device is lost. This
// device is never lost, so it answers false at once (no wait).
bool display_check_device();

// Clear and present draw nothing and succeed.
void display_set_clear_colour(uint32_t argb);
bool display_clear(bool colour, bool depth);
bool display_present();
