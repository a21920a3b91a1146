#include "platform/input/in_devices.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/win_events.h"

struct IN_DEVICE {
  IN_DEVICE_KIND kind;
  int32_t index;  // controller enumeration index
  bool acquired = false;
  bool lost = false;  // loss seen while acquired; the next read says so once
  bool exclusive = false;
  int32_t range_min[3] = {-32768, -32768, -32768};
  int32_t range_max[3] = {32767, 32767, 32767};
  SDL_Joystick* joystick = nullptr;
};

namespace {

bool scripted = false;
bool system_made = false;
bool sdl_subsystems = false;
bool focused = true;
uint8_t key_table[256] = {};
IN_MOUSE_READING mouse_raw = {};
std::vector<IN_DEVICE*> devices;

// Scripted backend state.
struct SCRIPT_CONTROLLER {
  std::string name;
  uint32_t buttons;
  bool attached;
  int32_t axes[3];
  uint8_t button_state[IN_MAX_CONTROLLER_BUTTONS];
};
std::vector<SCRIPT_CONTROLLER> script_controllers;
int32_t script_failures[6] = {};
bool script_mouse_present = true;

bool script_failing(IN_SCRIPT_STEP step) {
  if (!scripted || script_failures[step] <= 0) return false;
  --script_failures[step];
  return true;
}

bool is_foreground(const IN_DEVICE* device) { return device->kind != IN_DEVICE_CONTROLLER; }

bool controller_attached(const IN_DEVICE* device) {
  if (scripted) {
    return device->index < static_cast<int32_t>(script_controllers.size()) &&
           script_controllers[device->index].attached;
  }
  return device->joystick != nullptr && SDL_JoystickGetAttached(device->joystick) == SDL_TRUE;
}

bool available(const IN_DEVICE* device) {
  return is_foreground(device) ? focused : controller_attached(device);
}

// Marks acquired devices lost when they stop being available.
void lose_unavailable() {
  for (IN_DEVICE* device : devices) {
    if (device->acquired && !available(device)) {
      device->acquired = false;
      device->lost = true;
    }
  }
}

// The common answer before a read: lost once, then not acquired.
int32_t read_gate(IN_DEVICE* device) {
  if (device == nullptr) return IN_ERR_FAIL;
  lose_unavailable();
  if (device->lost) {
    device->lost = false;
    return IN_ERR_INPUTLOST;
  }
  if (!device->acquired) return IN_ERR_NOTACQUIRED;
  if (script_failing(IN_SCRIPT_READ)) return IN_ERR_FAIL;
  return IN_OK;
}

// Keyboard scan code (0x80 for E0) of an SDL scan code, through platform/win's
// table. Window messages carry Pause as 0x45 and Num Lock as E0 0x45; the
// keyboard device has them the other way round.
uint32_t device_scan_code(int32_t sdl_scan_code) {
  const uint32_t pc = win_pc_scan_code(sdl_scan_code);
  if (pc == 0) return 0;
  if (pc == 0x45) return 0xC5;
  if (pc == 0x145) return 0x45;
  return (pc & 0x7F) | ((pc & 0x100) != 0 ? 0x80 : 0);
}

int32_t mouse_button_index(uint8_t sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdl_button - 1;  // side buttons 4, 5, ... become 3, 4, ...
  }
}

int event_watch(void*, SDL_Event* event) {
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint32_t scan = device_scan_code(event->key.keysym.scancode);
      if (scan != 0) key_table[scan] = event->type == SDL_KEYDOWN ? 0x80 : 0;
      break;
    }
    case SDL_MOUSEMOTION:
      mouse_raw.x += event->motion.xrel;
      mouse_raw.y += event->motion.yrel;
      break;
    case SDL_MOUSEWHEEL:
      mouse_raw.z += event->wheel.y * IN_WHEEL_NOTCH;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int32_t i = mouse_button_index(event->button.button);
      if (i >= 0 && i < 8) mouse_raw.buttons[i] = event->type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0;
      break;
    }
    case SDL_WINDOWEVENT:
      if (event->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        focused = false;
        std::memset(key_table, 0, sizeof key_table);
      } else if (event->window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        focused = true;
      }
      break;
    default:
      break;
  }
  return 1;
}

int32_t scale_axis(int16_t raw, int32_t minimum, int32_t maximum) {
  const int64_t span = static_cast<int64_t>(maximum) - minimum;
  return static_cast<int32_t>(minimum + (static_cast<int64_t>(raw) + 32768) * span / 65535);
}

struct KEY_NAME {
  uint8_t scan;
  const char* name;
};

// English names of the keyboard's keys by scan code.
const KEY_NAME KEY_NAMES[] = {
    {0x01, "Esc"},
    {0x02, "1"},
    {0x03, "2"},
    {0x04, "3"},
    {0x05, "4"},
    {0x06, "5"},
    {0x07, "6"},
    {0x08, "7"},
    {0x09, "8"},
    {0x0A, "9"},
    {0x0B, "0"},
    {0x0C, "-"},
    {0x0D, "="},
    {0x0E, "Backspace"},
    {0x0F, "Tab"},
    {0x10, "Q"},
    {0x11, "W"},
    {0x12, "E"},
    {0x13, "R"},
    {0x14, "T"},
    {0x15, "Y"},
    {0x16, "U"},
    {0x17, "I"},
    {0x18, "O"},
    {0x19, "P"},
    {0x1A, "["},
    {0x1B, "]"},
    {0x1C, "Enter"},
    {0x1D, "Ctrl"},
    {0x1E, "A"},
    {0x1F, "S"},
    {0x20, "D"},
    {0x21, "F"},
    {0x22, "G"},
    {0x23, "H"},
    {0x24, "J"},
    {0x25, "K"},
    {0x26, "L"},
    {0x27, ";"},
    {0x28, "'"},
    {0x29, "`"},
    {0x2A, "Shift"},
    {0x2B, "\\"},
    {0x2C, "Z"},
    {0x2D, "X"},
    {0x2E, "C"},
    {0x2F, "V"},
    {0x30, "B"},
    {0x31, "N"},
    {0x32, "M"},
    {0x33, ","},
    {0x34, "."},
    {0x35, "/"},
    {0x36, "Right Shift"},
    {0x37, "Num *"},
    {0x38, "Alt"},
    {0x39, "Space"},
    {0x3A, "Caps Lock"},
    {0x3B, "F1"},
    {0x3C, "F2"},
    {0x3D, "F3"},
    {0x3E, "F4"},
    {0x3F, "F5"},
    {0x40, "F6"},
    {0x41, "F7"},
    {0x42, "F8"},
    {0x43, "F9"},
    {0x44, "F10"},
    {0x45, "Num Lock"},
    {0x46, "Scroll Lock"},
    {0x47, "Num 7"},
    {0x48, "Num 8"},
    {0x49, "Num 9"},
    {0x4A, "Num -"},
    {0x4B, "Num 4"},
    {0x4C, "Num 5"},
    {0x4D, "Num 6"},
    {0x4E, "Num +"},
    {0x4F, "Num 1"},
    {0x50, "Num 2"},
    {0x51, "Num 3"},
    {0x52, "Num 0"},
    {0x53, "Num Del"},
    {0x56, "<"},
    {0x57, "F11"},
    {0x58, "F12"},
    {0x64, "F13"},
    {0x65, "F14"},
    {0x66, "F15"},
    {0x70, "Kana"},
    {0x73, "Abnt C1"},
    {0x79, "Convert"},
    {0x7B, "No Convert"},
    {0x7D, "Yen"},
    {0x7E, "Abnt C2"},
    {0x8D, "Num ="},
    {0x90, "Prev Track"},
    {0x91, "At"},
    {0x92, "Colon"},
    {0x93, "Underline"},
    {0x94, "Kanji"},
    {0x95, "Stop"},
    {0x96, "Ax"},
    {0x99, "Next Track"},
    {0x9C, "Num Enter"},
    {0x9D, "Right Ctrl"},
    {0xA0, "Mute"},
    {0xA1, "Calculator"},
    {0xA2, "Play/Pause"},
    {0xA4, "Media Stop"},
    {0xAE, "Volume Down"},
    {0xB0, "Volume Up"},
    {0xB2, "Web Home"},
    {0xB3, "Num ,"},
    {0xB5, "Num /"},
    {0xB7, "Print Screen"},
    {0xB8, "Right Alt"},
    {0xC5, "Pause"},
    {0xC7, "Home"},
    {0xC8, "Up"},
    {0xC9, "Page Up"},
    {0xCB, "Left"},
    {0xCD, "Right"},
    {0xCF, "End"},
    {0xD0, "Down"},
    {0xD1, "Page Down"},
    {0xD2, "Insert"},
    {0xD3, "Delete"},
    {0xDB, "Left Windows"},
    {0xDC, "Right Windows"},
    {0xDD, "Application"},
    {0xDE, "Power"},
    {0xDF, "Sleep"},
    {0xE3, "Wake"},
    {0xE5, "Web Search"},
    {0xE6, "Web Favorites"},
    {0xE7, "Web Refresh"},
    {0xE8, "Web Stop"},
    {0xE9, "Web Forward"},
    {0xEA, "Web Back"},
    {0xEB, "My Computer"},
    {0xEC, "Mail"},
    {0xED, "Media Select"},
};

void copy_text(char* out, size_t size, const char* text) {
  if (size > 0) std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

}  // namespace

void in_use_scripted_backend(bool use) { scripted = use; }
bool in_is_scripted_backend() { return scripted; }

bool in_create_system() {
  if (script_failing(IN_SCRIPT_SYSTEM)) return false;
  if (!scripted && !sdl_subsystems) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) return false;
    SDL_AddEventWatch(event_watch, nullptr);
    sdl_subsystems = true;
  }
  system_made = true;
  return true;
}

void in_release_system() {
  for (IN_DEVICE* device : std::vector<IN_DEVICE*>(devices)) in_release_device(device);
  if (sdl_subsystems) {
    SDL_DelEventWatch(event_watch, nullptr);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    sdl_subsystems = false;
  }
  system_made = false;
}

int32_t in_controller_count() {
  if (!system_made) return 0;
  if (scripted) return static_cast<int32_t>(script_controllers.size());
  const int count = SDL_NumJoysticks();
  return count < 0 ? 0 : count;
}

IN_DEVICE* in_create_device(IN_DEVICE_KIND kind, int32_t index) {
  if (!system_made) return nullptr;
  if (kind == IN_DEVICE_KEYBOARD && script_failing(IN_SCRIPT_KEYBOARD)) return nullptr;
  if (kind == IN_DEVICE_MOUSE && (script_failing(IN_SCRIPT_MOUSE) || (scripted && !script_mouse_present))) {
    return nullptr;
  }
  IN_DEVICE* device = new IN_DEVICE{kind, index};
  if (kind == IN_DEVICE_CONTROLLER) {
    if (index < 0 || index >= in_controller_count()) {
      delete device;
      return nullptr;
    }
    if (!scripted) {
      device->joystick = SDL_JoystickOpen(index);
      if (device->joystick == nullptr) {
        delete device;
        return nullptr;
      }
    }
  }
  devices.push_back(device);
  return device;
}

void in_release_device(IN_DEVICE* device) {
  if (device == nullptr) return;
  for (size_t i = 0; i < devices.size(); ++i) {
    if (devices[i] == device) {
      devices.erase(devices.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (device->joystick != nullptr) SDL_JoystickClose(device->joystick);
  delete device;
}

int32_t in_set_data_format(IN_DEVICE* device) { return device != nullptr ? IN_OK : IN_ERR_FAIL; }

int32_t in_set_cooperative_level(IN_DEVICE* device, bool exclusive) {
  if (device == nullptr) return IN_ERR_FAIL;
  if (device->kind == IN_DEVICE_MOUSE && !exclusive && script_failing(IN_SCRIPT_MOUSE_SHARED))
    return IN_ERR_NOTIMPL;
  device->exclusive = exclusive;
  return IN_OK;
}

int32_t in_set_absolute_axes(IN_DEVICE* device) { return device != nullptr ? IN_OK : IN_ERR_FAIL; }

int32_t in_get_caps(IN_DEVICE* device, IN_CAPS* caps) {
  if (device == nullptr) return IN_ERR_FAIL;
  switch (device->kind) {
    case IN_DEVICE_KEYBOARD:
      *caps = IN_CAPS{0, 143};
      break;
    case IN_DEVICE_MOUSE:
      *caps = IN_CAPS{3, 8};
      break;
    case IN_DEVICE_CONTROLLER:
      if (scripted) {
        if (device->index >= static_cast<int32_t>(script_controllers.size())) return IN_ERR_FAIL;
        *caps = IN_CAPS{3, script_controllers[device->index].buttons};
      } else {
        const int axes = SDL_JoystickNumAxes(device->joystick);
        const int buttons = SDL_JoystickNumButtons(device->joystick);
        if (axes < 0 || buttons < 0) return IN_ERR_FAIL;
        *caps = IN_CAPS{static_cast<uint32_t>(axes), static_cast<uint32_t>(buttons)};
      }
      break;
  }
  return IN_OK;
}

int32_t in_wheel_granularity(IN_DEVICE* device, uint32_t* granularity) {
  if (device == nullptr || device->kind != IN_DEVICE_MOUSE) return IN_ERR_FAIL;
  *granularity = IN_WHEEL_NOTCH;
  return IN_OK;
}

int32_t in_set_axis_range(IN_DEVICE* device, int32_t axis, int32_t minimum, int32_t maximum) {
  if (device == nullptr || device->kind != IN_DEVICE_CONTROLLER || axis < 0 || axis > 2) return IN_ERR_FAIL;
  if (axis < 2 && script_failing(IN_SCRIPT_CONTROLLER_RANGE)) return IN_ERR_FAIL;
  device->range_min[axis] = minimum;
  device->range_max[axis] = maximum;
  return IN_OK;
}

int32_t in_acquire(IN_DEVICE* device) {
  if (device == nullptr) return IN_ERR_FAIL;
  lose_unavailable();
  if (!available(device)) return IN_ERR_OTHERAPPHASPRIO;
  device->acquired = true;
  device->lost = false;
  return IN_OK;
}

int32_t in_unacquire(IN_DEVICE* device) {
  if (device == nullptr) return IN_ERR_FAIL;
  device->acquired = false;
  return IN_OK;
}

int32_t in_read_keyboard(IN_DEVICE* device, uint8_t* table) {
  const int32_t gate = read_gate(device);
  if (gate != IN_OK) return gate;
  std::memcpy(table, key_table, sizeof key_table);
  return IN_OK;
}

int32_t in_read_mouse(IN_DEVICE* device, IN_MOUSE_READING* reading) {
  const int32_t gate = read_gate(device);
  if (gate != IN_OK) return gate;
  *reading = mouse_raw;
  return IN_OK;
}

int32_t in_poll(IN_DEVICE* device) {
  if (device == nullptr) return IN_ERR_FAIL;
  if (device->kind != IN_DEVICE_CONTROLLER) return IN_NOEFFECT;
  if (!scripted) SDL_JoystickUpdate();
  lose_unavailable();
  if (device->lost) {
    device->lost = false;
    return IN_ERR_INPUTLOST;
  }
  return device->acquired ? IN_OK : IN_ERR_NOTACQUIRED;
}

int32_t in_read_controller(IN_DEVICE* device, IN_CONTROLLER_READING* reading) {
  const int32_t gate = read_gate(device);
  if (gate != IN_OK) return gate;
  *reading = IN_CONTROLLER_READING{};
  if (scripted) {
    const SCRIPT_CONTROLLER& c = script_controllers[device->index];
    reading->x = c.axes[0];
    reading->y = c.axes[1];
    reading->z = c.axes[2];
    std::memcpy(reading->buttons, c.button_state, sizeof reading->buttons);
    return IN_OK;
  }
  int32_t* axes[3] = {&reading->x, &reading->y, &reading->z};
  const int axis_count = SDL_JoystickNumAxes(device->joystick);
  for (int axis = 0; axis < 3; ++axis) {
    const int16_t raw = axis < axis_count ? SDL_JoystickGetAxis(device->joystick, axis) : 0;
    *axes[axis] = scale_axis(raw, device->range_min[axis], device->range_max[axis]);
  }
  const int buttons = SDL_JoystickNumButtons(device->joystick);
  for (int b = 0; b < buttons && b < IN_MAX_CONTROLLER_BUTTONS; ++b) {
    reading->buttons[b] = SDL_JoystickGetButton(device->joystick, b) != 0 ? 0x80 : 0;
  }
  return IN_OK;
}

int32_t in_device_name(IN_DEVICE* device, char* out, size_t size) {
  if (device == nullptr) return IN_ERR_FAIL;
  switch (device->kind) {
    case IN_DEVICE_KEYBOARD:
      copy_text(out, size, "Keyboard");
      break;
    case IN_DEVICE_MOUSE:
      copy_text(out, size, "Mouse");
      break;
    case IN_DEVICE_CONTROLLER: {
      const char* name =
          scripted ? script_controllers[device->index].name.c_str() : SDL_JoystickName(device->joystick);
      copy_text(out, size, name != nullptr ? name : "");
      break;
    }
  }
  return IN_OK;
}

int32_t in_joystick_id(IN_DEVICE* device) { return device != nullptr ? device->index % 100 : 0; }

bool in_key_name(uint32_t scan_code, char* out, size_t size) {
  for (const KEY_NAME& key : KEY_NAMES) {
    if (key.scan == scan_code) {
      copy_text(out, size, key.name);
      return true;
    }
  }
  copy_text(out, size, "");
  return false;
}

void in_script_reset() {
  focused = true;
  std::memset(key_table, 0, sizeof key_table);
  mouse_raw = IN_MOUSE_READING{};
  script_controllers.clear();
  for (int32_t& count : script_failures) count = 0;
  script_mouse_present = true;
}

void in_script_fail(IN_SCRIPT_STEP step, int32_t count) { script_failures[step] = count; }
void in_script_set_mouse_present(bool present) { script_mouse_present = present; }
void in_script_key(uint32_t scan_code, bool down) { key_table[scan_code & 0xFF] = down ? 0x80 : 0; }

void in_script_mouse_move(int32_t dx, int32_t dy, int32_t wheel_notches) {
  mouse_raw.x += dx;
  mouse_raw.y += dy;
  mouse_raw.z += wheel_notches * IN_WHEEL_NOTCH;
}

void in_script_mouse_button(int32_t button, bool down) {
  if (button >= 0 && button < 8) mouse_raw.buttons[button] = down ? 0x80 : 0;
}

void in_script_focus(bool focus) { focused = focus; }

void in_script_unacquire(IN_DEVICE* device) {
  if (device != nullptr) device->acquired = false;
}

int32_t in_script_add_controller(const char* name, uint32_t buttons) {
  script_controllers.push_back(SCRIPT_CONTROLLER{name, buttons, true, {0, 0, 0}, {}});
  return static_cast<int32_t>(script_controllers.size()) - 1;
}

void in_script_controller_axes(int32_t index, int32_t x, int32_t y, int32_t z) {
  if (index < 0 || index >= static_cast<int32_t>(script_controllers.size())) return;
  SCRIPT_CONTROLLER& c = script_controllers[index];
  c.axes[0] = x;
  c.axes[1] = y;
  c.axes[2] = z;
}

void in_script_controller_button(int32_t index, int32_t button, bool down) {
  if (index < 0 || index >= static_cast<int32_t>(script_controllers.size())) return;
  if (button < 0 || button >= IN_MAX_CONTROLLER_BUTTONS) return;
  script_controllers[index].button_state[button] = down ? 0x80 : 0;
}

void in_script_controller_attached(int32_t index, bool attached) {
  if (index < 0 || index >= static_cast<int32_t>(script_controllers.size())) return;
  script_controllers[index].attached = attached;
}

namespace {

// Handles kept open on the virtual joysticks the tests attached, by index.
std::vector<std::pair<int32_t, SDL_Joystick*>> virtual_handles;

SDL_Joystick* virtual_handle(int32_t index) {
  for (const auto& entry : virtual_handles) {
    if (entry.first == index) return entry.second;
  }
  return nullptr;
}

}  // namespace

int32_t in_sdl_attach_virtual_controller(int32_t axes, int32_t buttons) {
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) return -1;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
  SDL_Joystick* handle = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (handle == nullptr) {
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    return -1;
  }
  virtual_handles.emplace_back(index, handle);
  return index;
}

void in_sdl_set_virtual_controller(int32_t index, int32_t x, int32_t y, uint32_t button_bits) {
  SDL_Joystick* handle = virtual_handle(index);
  if (handle == nullptr) return;
  SDL_JoystickSetVirtualAxis(handle, 0, static_cast<int16_t>(x));
  SDL_JoystickSetVirtualAxis(handle, 1, static_cast<int16_t>(y));
  for (int b = 0; b < SDL_JoystickNumButtons(handle) && b < 32; ++b) {
    SDL_JoystickSetVirtualButton(handle, b, static_cast<uint8_t>((button_bits >> b) & 1u));
  }
}

void in_sdl_detach_virtual_controller(int32_t index) {
  for (size_t i = 0; i < virtual_handles.size(); ++i) {
    if (virtual_handles[i].first != index) continue;
    SDL_JoystickClose(virtual_handles[i].second);
    virtual_handles.erase(virtual_handles.begin() + static_cast<std::ptrdiff_t>(i));
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    return;
  }
}

bool in_sdl_push_key(int32_t sdl_scan_code, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(sdl_scan_code);
  return SDL_PushEvent(&event) == 1;
}

bool in_sdl_push_focus(bool focus) {
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = focus ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  return SDL_PushEvent(&event) == 1;
}
