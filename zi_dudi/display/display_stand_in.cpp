#include "zi_dudi/display/display_stand_in.h"

#include "platform/win/win_window.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_pump.h"

std::atomic<bool> display_in_scene{false};
WIN_WINDOW* display_main_window = nullptr;
DISPLAY_DEVICE* display_device = nullptr;
DISPLAY_DIRECT3D* display_direct3d = nullptr;
bool display_started = false;
uint32_t display_clear_colour = 0xFF000000u;
int32_t display_start_count = 0;
int32_t display_present_count = 0;

namespace {

DISPLAY_RESTORED_CALLBACK restored_callback = nullptr;
DISPLAY_LOST_CALLBACK lost_callback = nullptr;

constexpr int32_t INITIAL_WINDOW_WIDTH = 1024;
constexpr int32_t INITIAL_WINDOW_HEIGHT = 768;

bool is_mouse_message(uint32_t kind) {
  return kind >= WIN_MESSAGE_MOUSEMOVE && kind <= WIN_MESSAGE_XBUTTONDBLCLK;
}

}  // namespace

void display_device_end_scene(DISPLAY_DEVICE*) {}
void display_device_begin_scene(DISPLAY_DEVICE*) {}
void display_device_release(DISPLAY_DEVICE*) {}
void display_direct3d_release(DISPLAY_DIRECT3D*) {}

bool window_create(const char* title, const char*) {
  WIN_WINDOW* window = win_window_create(title, INITIAL_WINDOW_WIDTH, INITIAL_WINDOW_HEIGHT);
  if (window == nullptr) return false;
  display_main_window = window;
  win_set_window_procedure(display_window_procedure);
  return true;
}

void window_destroy() {
  win_set_window_procedure(nullptr);
  win_window_destroy(display_main_window);
  display_main_window = nullptr;
}

intptr_t display_window_procedure(const WIN_MESSAGE& message) {
  const uint32_t kind = message.kind;
  if (is_mouse_message(kind)) {
    CORE_MOUSE_CALLBACK mouse = core_mouse_callback();
    if (mouse != nullptr) mouse(kind, message.wparam, message.lparam);
  } else if (kind == WIN_MESSAGE_KEYDOWN || kind == WIN_MESSAGE_SYSKEYDOWN || kind == WIN_MESSAGE_KEYUP ||
             kind == WIN_MESSAGE_SYSKEYUP) {
    CORE_KEY_CALLBACK key_callback = core_key_callback();
    if (key_callback != nullptr) {
      const bool down = kind == WIN_MESSAGE_KEYDOWN || kind == WIN_MESSAGE_SYSKEYDOWN;
      const int64_t data = static_cast<int64_t>(message.lparam);
      int32_t state = down ? ((data & WIN_KEY_WAS_DOWN) != 0 ? 2 : 0) : 1;
      if (kind == WIN_MESSAGE_SYSKEYDOWN || kind == WIN_MESSAGE_SYSKEYUP || (data & WIN_KEY_ALT_HELD) != 0) {
        state |= DISPLAY_KEY_STATE_ALT;
      }
      const int32_t key = core_scan_code_to_key(message.lparam);
      key_callback(&state, &key);
    }
  } else if (kind == WIN_MESSAGE_CHAR || kind == WIN_MESSAGE_SYSCHAR) {
    const int64_t data = static_cast<int64_t>(message.lparam);
    CORE_CHARACTER_CALLBACK character_callback = core_character_callback();
    if (character_callback != nullptr && (data & WIN_KEY_RELEASED) == 0) {
      const int32_t previous = (data & WIN_KEY_WAS_DOWN) != 0 ? 1 : 0;
      const int32_t character = static_cast<int32_t>(message.wparam & 0xFFFFu);
      character_callback(&previous, &character);
    }
  }
  return win_default_procedure(message);
}

bool display_start(DISPLAY_RESTORED_CALLBACK restored, DISPLAY_LOST_CALLBACK lost, int32_t) {
  restored_callback = restored;
  lost_callback = lost;
  display_started = true;
  ++display_start_count;
  return true;
}

void display_shutdown() {
  restored_callback = nullptr;
  lost_callback = nullptr;
  display_started = false;
}

bool display_check_device() { return false; }

void display_set_clear_colour(uint32_t argb) { display_clear_colour = argb; }
bool display_clear(bool, bool) { return true; }
bool display_present() {
  ++display_present_count;
  return true;
}
