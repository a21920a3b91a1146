#include "zi_dudi/input/input.h"

#include <cstring>

#include "platform/input/in_devices.h"
#include "platform/sys/sys_clock.h"
#include "zi_dudi/core/core_pump.h"

namespace {

// Scan codes of key numbers 83..142 (0..82 are scan code - 1).
const uint8_t HIGH_KEY_SCAN_CODES[] = {
    0x56, 0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x73, 0x79, 0x7B, 0x7D, 0x7E, 0x8D, 0x90, 0x91,
    0x92, 0x93, 0x94, 0x95, 0x96, 0x99, 0x9C, 0x9D, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2,
    0xB3, 0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3,
    0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED,
};
static_assert(83 + sizeof HIGH_KEY_SCAN_CODES == INPUT_KEY_COUNT);

// Scan codes behind the keyboard pad's bits 0..15.
const uint8_t KEYBOARD_PAD_SCAN_CODES[16] = {
    0xCB, 0xCD, 0xD0, 0xC8,  // left, right, down, up arrows
    0x2C, 0x2D, 0x2E, 0x2F,  // Z X C V
    0x1E, 0x1F, 0x20, 0x21,  // A S D F
    0x10, 0x11, 0x12, 0x13,  // Q W E R
};

constexpr int32_t AXIS_LIMIT = 16383;
constexpr int32_t AXIS_THRESHOLD = 5461;  // a third of the range
constexpr int32_t MOUSE_ATTEMPTS = 5;
constexpr uint32_t KEYBOARD_RETRY_MS = 500;

struct INPUT_LIBRARY {
  INPUT_EVENT_CALLBACK callback = nullptr;
  bool system = false;
  IN_DEVICE* keyboard = nullptr;
  IN_DEVICE* mouse = nullptr;
  IN_DEVICE* controllers[INPUT_MAX_CONTROLLERS] = {};
  int32_t controller_count = 0;
  IN_CONTROLLER_READING controller_state[INPUT_MAX_CONTROLLERS] = {};
  uint8_t key_state[256] = {};
  bool keyboard_lost = true;
  MOUSE_STATE mouse_state = {};
  int32_t origin[3] = {};
  IN_MOUSE_READING mouse_raw = {};
  bool mouse_exclusive = false;
  INPUT_PAD pads[INPUT_PAD_COUNT] = {};
};

INPUT_LIBRARY input;

void post(uint32_t state, uint32_t device) {
  if (input.callback != nullptr) input.callback(INPUT_EVENT{state, device});
}

bool succeeded(int32_t result) { return result >= 0; }

bool valid_pad(int32_t index) { return index >= 0 && index < INPUT_PAD_COUNT; }

bool read_keyboard_state() {
  return input.keyboard != nullptr && in_read_keyboard(input.keyboard, input.key_state) == IN_OK;
}

bool create_keyboard() {
  IN_DEVICE* device = in_create_device(IN_DEVICE_KEYBOARD, 0);
  if (device == nullptr) return false;
  if (!succeeded(in_set_data_format(device)) || !succeeded(in_set_cooperative_level(device, false))) {
    in_release_device(device);
    return false;
  }
  input.keyboard = device;
  return true;
}

void clear_mouse() {
  input.mouse_state = MOUSE_STATE{};
  input.mouse_raw = IN_MOUSE_READING{};
  input.origin[0] = input.origin[1] = input.origin[2] = 0;
}

bool set_up_mouse() {
  IN_DEVICE* device = in_create_device(IN_DEVICE_MOUSE, 0);
  if (device == nullptr) {
    clear_mouse();
    return false;
  }
  bool ok = succeeded(in_set_data_format(device));
  if (ok) {
    const int32_t shared = in_set_cooperative_level(device, false);
    if (shared == IN_ERR_NOTIMPL) {
      input.mouse_exclusive = true;
      ok = succeeded(in_set_cooperative_level(device, true));
    } else {
      ok = succeeded(shared);
    }
  }
  ok = ok && succeeded(in_set_absolute_axes(device));
  IN_CAPS caps = {};
  ok = ok && succeeded(in_get_caps(device, &caps));
  uint32_t granularity = 1;
  if (ok && caps.axes > 2) ok = succeeded(in_wheel_granularity(device, &granularity));
  if (!ok) {
    in_release_device(device);
    clear_mouse();
    return false;
  }
  input.mouse = device;
  input.mouse_state = MOUSE_STATE{};
  input.mouse_state.axes = static_cast<uint8_t>(caps.axes);
  input.mouse_state.buttons = static_cast<uint8_t>(caps.buttons);
  input.mouse_state.wheel_granularity = static_cast<uint16_t>(granularity);
  // The first reading is the origin, so the position starts at (0, 0, 0).
  in_acquire(device);
  if (in_read_mouse(device, &input.mouse_raw) != IN_OK) input.mouse_raw = IN_MOUSE_READING{};
  input.origin[0] = input.mouse_raw.x;
  input.origin[1] = input.mouse_raw.y;
  input.origin[2] = input.mouse_raw.z;
  return true;
}

void enumerate_controllers() {
  const int32_t attached = in_controller_count();
  for (int32_t i = 0; i < attached && input.controller_count < INPUT_MAX_CONTROLLERS; ++i) {
    const int32_t slot = input.controller_count;
    IN_DEVICE* device = in_create_device(IN_DEVICE_CONTROLLER, i);
    IN_CAPS caps = {};
    if (device == nullptr || !succeeded(in_set_data_format(device)) ||
        !succeeded(in_set_cooperative_level(device, false)) || !succeeded(in_get_caps(device, &caps))) {
      in_release_device(device);
      input.pads[slot] = INPUT_PAD{};
      continue;
    }
    input.pads[slot].button_count = static_cast<uint8_t>(caps.buttons > 255 ? 255 : caps.buttons);
    input.pads[slot].enabled = false;
    if (!succeeded(in_set_axis_range(device, 0, -AXIS_LIMIT, AXIS_LIMIT)) ||
        !succeeded(in_set_axis_range(device, 1, -AXIS_LIMIT, AXIS_LIMIT))) {
      in_release_device(device);
      continue;
    }
    in_set_axis_range(device, 2, -AXIS_LIMIT, AXIS_LIMIT);
    in_acquire(device);
    in_poll(device);
    if (in_read_controller(device, &input.controller_state[slot]) != IN_OK) {
      input.controller_state[slot] = IN_CONTROLLER_READING{};
    }
    input.controllers[slot] = device;
    ++input.controller_count;
  }
}

// A name of at most 31 characters: a longer one is cut at the last blank
// among its 2nd to 31st characters (to nothing when there is none).
void store_name(char* name, const char* full) {
  const size_t length = std::strlen(full);
  if (length <= 31) {
    std::memcpy(name, full, length + 1);
    return;
  }
  size_t cut = 0;
  for (size_t i = 1; i < 31; ++i) {
    if (full[i] == ' ') cut = i;
  }
  std::memcpy(name, full, cut);
  name[cut] = 0;
}

void name_device(int32_t slot, IN_DEVICE*& device, bool controller) {
  if (device == nullptr) return;
  IN_CAPS caps = {};
  if (!succeeded(in_get_caps(device, &caps))) {
    in_release_device(device);
    device = nullptr;
    return;
  }
  INPUT_PAD& pad = input.pads[slot];
  pad.button_count = static_cast<uint8_t>(caps.buttons > 255 ? 255 : caps.buttons);
  char full[260] = {};
  in_device_name(device, full, sizeof full);
  store_name(pad.name, full);
  const size_t length = std::strlen(pad.name);
  if (controller && length <= 28) {
    const int32_t id = in_joystick_id(device);
    char* end = pad.name + length;
    *end++ = ' ';
    if (id >= 10) *end++ = static_cast<char>('0' + id / 10);
    *end++ = static_cast<char>('0' + id % 10);
    *end = 0;
  }
}

uint16_t controller_bits(const IN_CONTROLLER_READING& state) {
  uint16_t bits = 0;
  if (state.x < -AXIS_THRESHOLD) bits |= 1u << 0;
  if (state.x > AXIS_THRESHOLD) bits |= 1u << 1;
  if (state.y > AXIS_THRESHOLD) bits |= 1u << 2;
  if (state.y < -AXIS_THRESHOLD) bits |= 1u << 3;
  for (int b = 0; b < 12; ++b) {
    if ((state.buttons[b] & 0x80) != 0) bits |= static_cast<uint16_t>(1u << (4 + b));
  }
  return bits;
}

uint16_t keyboard_bits() {
  uint16_t bits = 0;
  for (int b = 0; b < 16; ++b) {
    if ((input.key_state[KEYBOARD_PAD_SCAN_CODES[b]] & 0x80) != 0) bits |= static_cast<uint16_t>(1u << b);
  }
  return bits;
}

void keyboard_returned() {
  if (input.keyboard_lost) {
    input.keyboard_lost = false;
    post(INPUT_STATE_RETURNED, INPUT_DEVICE_KEYBOARD);
  }
}

}  // namespace

bool input_init(INPUT_EVENT_CALLBACK callback) {
  input.callback = callback;
  if (!in_create_system()) return false;
  input.system = true;
  input.keyboard_lost = true;

  while (!create_keyboard()) {
    if (!core_pump_messages_repost_quit()) {
      input_shutdown();
      return false;
    }
    sys_sleep_milliseconds(KEYBOARD_RETRY_MS);
  }
  if (input.keyboard != nullptr) in_acquire(input.keyboard);
  if (!input_poll_keyboard()) std::memset(input.key_state, 0, sizeof input.key_state);

  for (int32_t attempt = 0; attempt < MOUSE_ATTEMPTS && input.mouse == nullptr; ++attempt) set_up_mouse();

  enumerate_controllers();
  for (int32_t i = 0; i < input.controller_count; ++i) name_device(i, input.controllers[i], true);
  name_device(INPUT_KEYBOARD_PAD, input.keyboard, false);
  return true;
}

void input_shutdown() {
  for (int32_t i = 0; i < input.controller_count; ++i) {
    in_unacquire(input.controllers[i]);
    in_release_device(input.controllers[i]);
    input.controllers[i] = nullptr;
  }
  input.controller_count = 0;
  if (input.keyboard != nullptr) {
    in_unacquire(input.keyboard);
    in_release_device(input.keyboard);
    input.keyboard = nullptr;
  }
  if (input.mouse != nullptr) {
    in_unacquire(input.mouse);
    in_release_device(input.mouse);
    input.mouse = nullptr;
  }
  clear_mouse();
  if (input.system) in_release_system();
  input.system = false;
  input.callback = nullptr;
  input.mouse_exclusive = false;
  input.keyboard_lost = true;
  std::memset(input.key_state, 0, sizeof input.key_state);
  for (INPUT_PAD& pad : input.pads) pad = INPUT_PAD{};
}

bool input_poll_keyboard() {
  if (input.keyboard == nullptr) return false;
  const int32_t result = in_read_keyboard(input.keyboard, input.key_state);
  if (result == IN_OK) {
    keyboard_returned();
    return true;
  }
  if (result != IN_ERR_NOTACQUIRED && result != IN_ERR_INPUTLOST) return false;
  if (succeeded(in_acquire(input.keyboard)) && read_keyboard_state()) {
    keyboard_returned();
    return true;
  }
  in_unacquire(input.keyboard);
  if (result == IN_ERR_INPUTLOST && !input.keyboard_lost) {
    input.keyboard_lost = true;
    post(INPUT_STATE_LOST, INPUT_DEVICE_KEYBOARD);
  }
  return false;
}

bool input_poll_mouse() {
  if (input.mouse == nullptr) return false;
  IN_MOUSE_READING raw = {};
  const int32_t result = in_read_mouse(input.mouse, &raw);
  MOUSE_STATE& m = input.mouse_state;
  if (result == IN_ERR_NOTACQUIRED) {
    if (!succeeded(in_acquire(input.mouse)) || in_read_mouse(input.mouse, &raw) != IN_OK) return false;
    // Back after a while away: the position goes on from where it was.
    input.origin[0] = raw.x - m.x;
    input.origin[1] = raw.y - m.y;
    input.origin[2] = raw.z - m.z;
    post(INPUT_STATE_RETURNED, INPUT_DEVICE_MOUSE);
  } else if (result == IN_ERR_INPUTLOST) {
    if (!succeeded(in_acquire(input.mouse)) || in_read_mouse(input.mouse, &raw) != IN_OK) {
      post(INPUT_STATE_LOST, INPUT_DEVICE_MOUSE);
      return false;
    }
  } else if (result != IN_OK) {
    return false;
  }
  input.mouse_raw = raw;
  m.previous_x = m.x;
  m.previous_y = m.y;
  m.previous_z = m.z;
  m.previous_buttons = m.button_bits;
  m.x = raw.x - input.origin[0];
  m.y = raw.y - input.origin[1];
  m.z = raw.z - input.origin[2];
  m.button_bits = 0;
  for (int i = 0; i < 8; ++i) {
    if ((raw.buttons[i] & 0x80) != 0) m.button_bits |= static_cast<uint8_t>(1u << i);
  }
  return true;
}

bool input_poll_controller(int32_t index) {
  if (index < 0 || index >= input.controller_count) return false;
  IN_DEVICE* device = input.controllers[index];
  IN_CONTROLLER_READING& state = input.controller_state[index];
  const int32_t polled = in_poll(device);
  int32_t result = polled;
  if (polled == IN_OK || polled == IN_NOEFFECT) result = in_read_controller(device, &state);
  if (result == IN_OK) return true;
  const bool again = (result == IN_ERR_NOTACQUIRED || result == IN_ERR_INPUTLOST) &&
                     succeeded(in_acquire(device)) && succeeded(in_poll(device)) &&
                     in_read_controller(device, &state) == IN_OK;
  if (result == IN_ERR_NOTACQUIRED) {
    if (!again) return false;
    post(INPUT_STATE_RETURNED, static_cast<uint32_t>(index));
    return true;
  }
  if (result == IN_ERR_INPUTLOST) {
    if (again) return true;
    post(INPUT_STATE_LOST, static_cast<uint32_t>(index));
    return false;
  }
  return false;
}

void input_poll_pads() {
  for (int32_t i = 0; i < input.controller_count; ++i) {
    if (input.pads[i].enabled && input_poll_controller(i))
      input.pads[i].bits = controller_bits(input.controller_state[i]);
  }
  if (input.pads[INPUT_KEYBOARD_PAD].enabled && input.keyboard != nullptr && input_poll_keyboard()) {
    input.pads[INPUT_KEYBOARD_PAD].bits = keyboard_bits();
  }
}

uint32_t input_key_scan_code(int32_t key) {
  if (key < 0 || key >= INPUT_KEY_COUNT) return 0;
  if (key <= 82) return static_cast<uint32_t>(key + 1);
  return HIGH_KEY_SCAN_CODES[key - 83];
}

bool input_is_key_down(int32_t key) {
  const uint32_t scan = input_key_scan_code(key);
  return scan != 0 && (input.key_state[scan] & 0x80) != 0;
}

UNISTRING input_key_name(int32_t key) {
  const uint32_t scan = input_key_scan_code(key);
  char name[64];
  if (scan == 0 || input.keyboard == nullptr || !in_key_name(scan, name, sizeof name)) return UNISTRING();
  return UNISTRING(name);
}

const MOUSE_STATE& input_get_mouse_state() { return input.mouse_state; }

void input_set_mouse_position(int32_t x, int32_t y, int32_t z) {
  input.origin[0] = input.mouse_raw.x - x;
  input.origin[1] = input.mouse_raw.y - y;
  input.origin[2] = input.mouse_raw.z - z;
}

void input_unacquire_mouse() {
  if (input.mouse != nullptr) in_unacquire(input.mouse);
}

bool mouse_held_exclusively() { return input.mouse_exclusive; }

const INPUT_PAD* input_pad_table() { return input.pads; }

int32_t input_controller_count() { return input.controller_count; }

void input_enable_pad(int32_t index) {
  if (valid_pad(index)) input.pads[index].enabled = true;
}

void input_disable_pad(int32_t index) {
  if (!valid_pad(index)) return;
  input.pads[index].enabled = false;
  input.pads[index].bits = 0;
}
