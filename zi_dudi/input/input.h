// Keyboard, mouse and game controllers (platform/input devices).
//
// Key numbers: 143 keys, 0..142, in ascending keyboard scan-code order with
// 0x97 left out: key = scan code - 1 for 0x01..0x53, then the table in
// input.cpp (104 is the numeric Enter, 0x9C). Key presses and characters reach
// the game as window messages; this answers whether a key is down now, names
// keys, and keeps the mouse and the pads.
//
// MOUSE_STATE fields, in order:
//   axes, buttons        the mouse's axis and button counts; buttons 0 = no mouse
//   wheel_granularity    1, or the wheel's granularity (120) with more than 2 axes
//   previous_x/_y/_z, previous_buttons  the values of the poll before the last
//   x, y, z              position relative to the origin (z the wheel)
//   button_bits          bit i set while button i (0..7) is down
//
// INPUT_PAD, one of 16: 0..14 the controllers in enumeration order, 15 the
// keyboard. Fields: bits (below), button count, enabled, name (up to 31
// characters, controllers get " <joystick id>" when that fits in 31).
// Bits 0 left, 1 right, 2 down, 3 up (controller axes strictly beyond ±5461
// of -16383..16383; arrows on the keyboard), 4..15 buttons 0..11 (keys Z X C
// V A S D F Q W E R).
//
// INPUT_EVENT: state 0 the device is available again, 1 it was lost; device
// 0..14 a controller, 15 the keyboard, 17 the mouse. Posted synchronously
// from the polls to the callback given to input_init: the keyboard once per
// change (its first successful poll posts (0, 15)), mouse and controllers as
// the polls meet the change.
//
// Numbers outside their ranges (keys outside 0..142, pads outside 0..15,
// controllers outside the count) answer false or empty and touch nothing.
// State: the devices, the key-state table, the mouse record with its origin
// and last raw reading, the 16 pads, the exclusive-mouse flag. Main thread.
#pragma once

#include <cstdint>

#include "zi_dudi/core/unistring.h"

struct MOUSE_STATE {
  uint8_t axes;
  uint8_t buttons;
  uint16_t wheel_granularity;
  int32_t previous_x, previous_y, previous_z;
  uint32_t previous_buttons;
  int32_t x, y, z;
  uint8_t button_bits;
};

struct INPUT_PAD {
  uint16_t bits;
  uint8_t button_count;
  bool enabled;
  char name[32];
};

struct INPUT_EVENT {
  uint32_t state;
  uint32_t device;
};

constexpr int32_t INPUT_KEY_COUNT = 143;
constexpr int32_t INPUT_PAD_COUNT = 16;
constexpr int32_t INPUT_MAX_CONTROLLERS = 15;
constexpr int32_t INPUT_KEYBOARD_PAD = 15;
constexpr uint32_t INPUT_DEVICE_KEYBOARD = 15;
constexpr uint32_t INPUT_DEVICE_MOUSE = 17;
constexpr uint32_t INPUT_STATE_RETURNED = 0;
constexpr uint32_t INPUT_STATE_LOST = 1;

using INPUT_EVENT_CALLBACK = void (*)(const INPUT_EVENT& event);

// Makes the devices: the keyboard (retried every 500 ms while pumping the
// window messages, until it exists or the pump reports a quit, which answers
// false), the mouse (5 attempts), the controllers (at most 15). False when
// the input system cannot be made.
bool input_init(INPUT_EVENT_CALLBACK callback);
// Releases every controller and the keyboard, then the mouse; nothing is
// left (controller count 0, mouse state zero).
void input_shutdown();
// Polls the enabled controllers and, when pad 15 is enabled, the keyboard,
// recomputing their pad bits. Once per main-loop pass.
void input_poll_pads();
bool input_poll_keyboard();
bool input_poll_mouse();
bool input_poll_controller(int32_t index);

bool input_is_key_down(int32_t key);
UNISTRING input_key_name(int32_t key);
// Scan code of a key number, 0 outside 0..142.
uint32_t input_key_scan_code(int32_t key);

const MOUSE_STATE& input_get_mouse_state();
// The next poll reports (x, y, z) plus the movement since the last reading.
void input_set_mouse_position(int32_t x, int32_t y, int32_t z);
void input_unacquire_mouse();
// True when the mouse had to be taken exclusively (shared access refused).
bool mouse_held_exclusively();

const INPUT_PAD* input_pad_table();
int32_t input_controller_count();
void input_enable_pad(int32_t index);
void input_disable_pad(int32_t index);
