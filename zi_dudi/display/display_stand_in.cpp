#include "zi_dudi/display/display_stand_in.h"

std::atomic<bool> display_in_scene{false};
WIN_WINDOW* display_main_window = nullptr;
DISPLAY_DEVICE* display_device = nullptr;
DISPLAY_DIRECT3D* display_direct3d = nullptr;

void display_device_end_scene(DISPLAY_DEVICE*) {}
void display_device_begin_scene(DISPLAY_DEVICE*) {}
void display_device_release(DISPLAY_DEVICE*) {}
void display_direct3d_release(DISPLAY_DIRECT3D*) {}
