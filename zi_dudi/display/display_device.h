// The display device's lifecycle: the device system ("Direct3D object") and
// the one device, the mode it was opened in, its presentation parameters,
// the clear colour, the in-scene flag and the game's two hooks (acquire and
// release its device resources). display_create makes the system and the
// mode tables; display_open_mode opens the device in a mode (also to change
// it: the same adapter resets, another re-creates); display_handle_lost_device
// recovers a lost device; display_destroy tears everything down.
//
// State (one instance, main thread; the scene flag is atomic because the
// fatal message box may read it from a worker):
//   display_direct3d     - the device system, null before display_create
//   display_device       - the device, null when none
//   display_current_mode - index into the mode table, -1 none
//   display_in_scene     - between a successful begin and the next end
//   clear colour         - ARGB; opaque white at start, opaque black after
//                          every open and reset
//   resources acquired   - between a successful acquire hook and the release
//   stored settings      - mode, depth, windowed, vertical sync, multisample of
//                          the last full open, re-used to re-create the device
//   format support       - 13 flags each for textures and surfaces (per open)
//   video memory at open - free bytes measured after the last open
//
// Options: "tripple-buffer" (exact) gives one back buffer to a device
// re-created after a loss, else two; "safe_refresh" (exact) the adapter's
// default refresh rate there; "enable_texel_realignment" (any case) skips the
// texel probe and uses (-0.5, -0.5).
#pragma once

#include <atomic>
#include <cstdint>

#include "zi_dudi/display/display_modes.h"

class GFX_SYSTEM;
class GFX_DEVICE;

extern GFX_SYSTEM* display_direct3d;
extern GFX_DEVICE* display_device;
extern int32_t display_current_mode;
extern std::atomic<bool> display_in_scene;
// The multisample type of the last full open (0 none).
extern int32_t display_multisample_type;

using DISPLAY_ACQUIRE_HOOK = bool (*)();
using DISPLAY_RELEASE_HOOK = void (*)();

// Start-up, after the window exists. Null hooks become ones that answer
// false / do nothing. False when no system or no mode exists.
bool display_create(DISPLAY_ACQUIRE_HOOK acquire_resources, DISPLAY_RELEASE_HOOK release_resources,
                    bool include_reference);
// Opens (or re-opens) the device in a mode; false with nothing changed when
// a check fails, false with no device after a failed reset or creation.
bool display_open_mode(int32_t mode, DEPTH_FORMAT depth, bool vertical_sync, bool windowed, int32_t multisample,
                       int32_t back_buffers, bool default_refresh);
// True while the device is still lost (call again), false when it works.
bool display_handle_lost_device();
void display_destroy();

bool display_clear(bool colour, bool depth);
bool display_begin_scene(bool colour, bool depth);
bool display_end_scene();
bool display_present();
bool display_set_clear_colour(uint32_t argb);
uint32_t display_get_clear_colour();
uint32_t display_query_video_memory();
uint32_t display_get_video_memory_at_open();

// Whether textures of the format can be made now (filled at every open from
// the mode); false outside 0-12.
bool display_is_texture_format_supported(PIXEL_FORMAT format);
// Whether image surfaces of the format can be made: true for 0-12.
bool display_is_surface_format_supported(PIXEL_FORMAT format);
// Tests: sets the texture support table, bit n = pixel format n.
void display_set_texture_format_support(uint32_t format_bits);
bool display_resources_acquired();
