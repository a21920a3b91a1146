// Keyboard and mouse devices, in their least form until the input library is
// built: the devices start, the keyboard is ready at once, no mouse is
// reported, and reading the keyboard refreshes nothing (key presses and
// characters reach the game through window messages either way).
//
// INPUT_EVENT, the record given to the input-state callback:
//   state   - 0 the device is available again, 1 the device was lost
//   device  - 0..14 a game controller, 15 the keyboard, 17 the mouse
//
// INPUT_STATE, what input_get_state answers:
//   keyboard_present - non-zero once the keyboard device exists
//   mouse_present    - non-zero when a mouse was found (0 here)
//
// INPUT_KEYBOARD_CHANNEL, one of 16 keyboard channel records (channel 15 is
// the keyboard itself, 0..14 the game controllers' pads):
//   ready    - non-zero once the device has delivered its state
//   flagged  - non-zero while the channel is marked for the next read
//   bits     - the channel's pad bits from the last read (0 here)
//
// State: the callback, started flag, the 16 channel records, and counters of
// the flag and read calls for tests. Main thread only.
#pragma once

#include <cstdint>

struct INPUT_EVENT {
  uint32_t state;
  uint32_t device;
};

struct INPUT_STATE {
  uint8_t keyboard_present;
  uint8_t mouse_present;
};

struct INPUT_KEYBOARD_CHANNEL {
  uint8_t ready;
  uint8_t flagged;
  uint16_t bits;
};

constexpr int32_t INPUT_CHANNEL_COUNT = 16;
constexpr int32_t INPUT_KEYBOARD_CHANNEL_INDEX = 15;
constexpr uint32_t INPUT_DEVICE_KEYBOARD = 15;
constexpr uint32_t INPUT_DEVICE_MOUSE = 17;

using INPUT_EVENT_CALLBACK = void (*)(const INPUT_EVENT& event);

// Creates the keyboard and mouse devices and stores the callback; true.
bool input_start(INPUT_EVENT_CALLBACK callback);
// Releases every input device; the callback is forgotten.
void input_release_devices();
bool input_started();

const INPUT_STATE& input_get_state();
// Reads the mouse; false (no mouse here).
bool input_poll_mouse();

// The 16 channel records.
INPUT_KEYBOARD_CHANNEL* input_keyboard_record();
// Marks a channel (0..15) for the next read; other numbers are ignored.
void input_flag_channel(int32_t channel);
// Clears a channel's state (ready, flag, bits).
void input_reset_channel(int32_t channel);
// Reads the keyboard into every flagged channel (ready := 1) and unflags it.
void input_read_keyboard();

// Calls so far of input_flag_channel and input_read_keyboard (tests).
int32_t input_flag_count();
int32_t input_read_count();

// Whether the mouse device is held exclusively (the system cursor may not be
// moved then); never here.
bool mouse_held_exclusively();
// Gives the mouse device back to the system; nothing to give here.
void input_unacquire_mouse();
