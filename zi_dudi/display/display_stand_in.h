// The display library's state that the engine core reads, until the display
// library itself is built: no window, no device, never inside a scene.
//
//   display_in_scene    - true between the display's begin-scene and end-scene;
//                         the fatal message box closes and reopens the scene
//                         around itself
//   display_main_window - the program's one window, null before it is made; the
//                         owner of the fatal message box
//   display_device      - the rendering device, null when none exists
//   display_direct3d    - the object the device was made from, null when none
//
// The pointers belong to the main thread, like everything of the display; the
// scene flag is atomic because the fatal message box may read it elsewhere.
#pragma once

#include <atomic>

#include "platform/win/win_events.h"

struct DISPLAY_DEVICE;
struct DISPLAY_DIRECT3D;

extern std::atomic<bool> display_in_scene;
extern WIN_WINDOW* display_main_window;
extern DISPLAY_DEVICE* display_device;
extern DISPLAY_DIRECT3D* display_direct3d;

// Closes and reopens the device's current scene without touching
// display_in_scene. Nothing to do without a device.
void display_device_end_scene(DISPLAY_DEVICE* device);
void display_device_begin_scene(DISPLAY_DEVICE* device);

// Releases the device or the object it was made from (null is fine); the
// caller clears its pointer.
void display_device_release(DISPLAY_DEVICE* device);
void display_direct3d_release(DISPLAY_DIRECT3D* direct3d);
