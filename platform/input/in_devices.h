// Keyboard, mouse and game controllers as acquirable devices, in the shape
// the engine's input library expects of the system: devices are created,
// acquired, read and polled, and answer the classic input result codes.
//
// Device model (both backends):
//   - keyboard and mouse are foreground devices: while the program's window
//     has no focus they cannot be acquired; losing the focus while acquired
//     makes the next read answer IN_ERR_INPUTLOST once, later reads
//     IN_ERR_NOTACQUIRED until an acquire succeeds again;
//   - controllers are background devices: they are lost the same way only
//     when they are unplugged;
//   - a freshly created device is not acquired.
// Raw state:
//   - keyboard: 256 bytes by keyboard scan code (set 1, 0x80 added for the
//     E0-prefixed keys: 0x9C numeric Enter, 0xC5 Pause, 0x45 Num Lock); bit 7
//     set = down. The SDL scan codes map through platform/win's one table;
//   - mouse: absolute counters that sum every relative motion; the wheel adds
//     IN_WHEEL_NOTCH (120) a notch; 8 buttons (left, right, middle, side 1,
//     side 2, ...), bit 7 set = down;
//   - controllers: X, Y, Z axes scaled into the range set per axis (SDL's
//     -32768..32767 spread linearly over it), up to 32 raw buttons.
//
// Backends, chosen before in_create_system:
//   real     - SDL2: an event watch keeps the keyboard table, mouse counters
//              and focus from every SDL event (injected ones included), and
//              controllers are SDL_Joysticks (virtual joysticks included);
//   scripted - no SDL at all: tests set keys, motion, focus and controllers
//              with the in_script_* calls and make steps fail.
//
// Main thread only (SDL's event watch runs on the thread that pushes events).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t IN_OK = 0;
constexpr int32_t IN_NOEFFECT = 1;
constexpr int32_t IN_ERR_NOTACQUIRED = static_cast<int32_t>(0x8007000Cu);
constexpr int32_t IN_ERR_INPUTLOST = static_cast<int32_t>(0x8007001Eu);
constexpr int32_t IN_ERR_NOTIMPL = static_cast<int32_t>(0x80004001u);
constexpr int32_t IN_ERR_FAIL = static_cast<int32_t>(0x80004005u);
// The answer of an acquire while another program has the input.
constexpr int32_t IN_ERR_OTHERAPPHASPRIO = static_cast<int32_t>(0x80070005u);

constexpr int32_t IN_WHEEL_NOTCH = 120;
constexpr int32_t IN_MAX_CONTROLLER_BUTTONS = 32;

enum IN_DEVICE_KIND : int32_t { IN_DEVICE_KEYBOARD = 0, IN_DEVICE_MOUSE = 1, IN_DEVICE_CONTROLLER = 2 };

struct IN_DEVICE;

struct IN_MOUSE_READING {
  int32_t x, y, z;     // absolute counters
  uint8_t buttons[8];  // bit 7 set = down
};

struct IN_CONTROLLER_READING {
  int32_t x, y, z;                             // in the axis ranges set
  uint8_t buttons[IN_MAX_CONTROLLER_BUTTONS];  // bit 7 set = down
};

struct IN_CAPS {
  uint32_t axes;
  uint32_t buttons;
};

void in_use_scripted_backend(bool scripted);
bool in_is_scripted_backend();

// The input system object; false when it cannot be made.
bool in_create_system();
void in_release_system();

// Attached controllers, in enumeration order.
int32_t in_controller_count();
// Null when the device cannot be made (index: the controller's enumeration
// index, ignored for keyboard and mouse).
IN_DEVICE* in_create_device(IN_DEVICE_KIND kind, int32_t index);
void in_release_device(IN_DEVICE* device);

int32_t in_set_data_format(IN_DEVICE* device);
// Exclusive or shared access; a mouse may answer IN_ERR_NOTIMPL to shared.
int32_t in_set_cooperative_level(IN_DEVICE* device, bool exclusive);
int32_t in_set_absolute_axes(IN_DEVICE* device);
int32_t in_get_caps(IN_DEVICE* device, IN_CAPS* caps);
// The wheel axis's granularity (IN_WHEEL_NOTCH).
int32_t in_wheel_granularity(IN_DEVICE* device, uint32_t* granularity);
// axis 0 X, 1 Y, 2 Z.
int32_t in_set_axis_range(IN_DEVICE* device, int32_t axis, int32_t minimum, int32_t maximum);

int32_t in_acquire(IN_DEVICE* device);
int32_t in_unacquire(IN_DEVICE* device);
int32_t in_read_keyboard(IN_DEVICE* device, uint8_t* table);
int32_t in_read_mouse(IN_DEVICE* device, IN_MOUSE_READING* reading);
// Controllers: poll (IN_NOEFFECT when the device needs none), then read.
int32_t in_poll(IN_DEVICE* device);
int32_t in_read_controller(IN_DEVICE* device, IN_CONTROLLER_READING* reading);

// The device's instance name, zero-terminated and cut to size - 1 bytes.
int32_t in_device_name(IN_DEVICE* device, char* out, size_t size);
// The controller's joystick id (0..99).
int32_t in_joystick_id(IN_DEVICE* device);
// The English name of a keyboard scan code; false (out empty) for none.
bool in_key_name(uint32_t scan_code, char* out, size_t size);

// Scripted backend. in_script_reset: focus on, no failures, nothing down,
// a keyboard and a mouse (3 axes, 8 buttons), no controllers.
void in_script_reset();
// Steps that fail: the next count calls answer the failure.
enum IN_SCRIPT_STEP : int32_t {
  IN_SCRIPT_SYSTEM,           // in_create_system: false
  IN_SCRIPT_KEYBOARD,         // in_create_device(keyboard): null
  IN_SCRIPT_MOUSE,            // in_create_device(mouse): null
  IN_SCRIPT_MOUSE_SHARED,     // shared mouse access: IN_ERR_NOTIMPL
  IN_SCRIPT_READ,             // any read: IN_ERR_FAIL
  IN_SCRIPT_CONTROLLER_RANGE  // controller X/Y range: IN_ERR_FAIL
};
void in_script_fail(IN_SCRIPT_STEP step, int32_t count);
void in_script_set_mouse_present(bool present);
void in_script_key(uint32_t scan_code, bool down);
void in_script_mouse_move(int32_t dx, int32_t dy, int32_t wheel_notches);
void in_script_mouse_button(int32_t button, bool down);
void in_script_focus(bool focused);
// Makes the device's next read answer IN_ERR_NOTACQUIRED (as after another
// program took and gave back the device).
void in_script_unacquire(IN_DEVICE* device);
// A controller with a name and a button count; answers its index.
int32_t in_script_add_controller(const char* name, uint32_t buttons);
// Axes in the range set (-16383..16383 in use).
void in_script_controller_axes(int32_t index, int32_t x, int32_t y, int32_t z);
void in_script_controller_button(int32_t index, int32_t button, bool down);
void in_script_controller_attached(int32_t index, bool attached);

// Real backend test support: SDL virtual joysticks and injected key events,
// so the SDL path runs headless. A virtual controller joins the attached
// controllers (its index is answered, -1 on failure); its axes take SDL's
// -32768..32767 and buttons are bits. Key events carry SDL scan codes (USB
// usage numbers: 4 A, 29 Z, 80 Left, 88 numeric Enter).
int32_t in_sdl_attach_virtual_controller(int32_t axes, int32_t buttons);
void in_sdl_set_virtual_controller(int32_t index, int32_t x, int32_t y, uint32_t button_bits);
void in_sdl_detach_virtual_controller(int32_t index);
bool in_sdl_push_key(int32_t sdl_scan_code, bool down);
bool in_sdl_push_focus(bool focused);
