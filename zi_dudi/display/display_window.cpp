#include "zi_dudi/display/display_window.h"

#include <cstdio>
#include <cstring>

#include "platform/gfx/gfx_device.h"
#include "platform/win/win_window.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/display/display_splash.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/input/input.h"

WIN_WINDOW* display_main_window = nullptr;
char display_name_buffer[256] = "ZI_DUDI";
uint32_t display_wheel_total = 0;

namespace {

WIN_WINDOW_PROCEDURE hook = win_default_procedure;

constexpr int32_t INITIAL_WINDOW_WIDTH = 1024;
constexpr int32_t INITIAL_WINDOW_HEIGHT = 768;

bool is_mouse_message(uint32_t kind) {
  return kind >= WIN_MESSAGE_MOUSEMOVE && kind <= WIN_MESSAGE_XBUTTONDBLCLK;
}

}  // namespace

bool display_create_window(const char* title) {
  if (title == nullptr) title = "";
  std::snprintf(display_name_buffer, sizeof display_name_buffer, "%s", title);
  win_window_use_opengl(gfx_current_backend() == GFX_BACKEND_GL);
  WIN_WINDOW* window = win_window_create(title, INITIAL_WINDOW_WIDTH, INITIAL_WINDOW_HEIGHT);
  if (window == nullptr) {
    std::snprintf(display_name_buffer, sizeof display_name_buffer, "ZI_DUDI");
    return false;
  }
  display_main_window = window;
  win_set_window_procedure(display_window_procedure);
  display_set_full_screen_viewport({0, 0, 0, 0, 0.0f, 1.0f});
  core_pump_messages_repost_quit();
  return true;
}

bool display_create_window_with_splash(const char* title, const char* splash_file) {
  const bool made = display_create_window(title);
  if (made && splash_file != nullptr && splash_file[0] != '\0') display_show_splash(splash_file);
  return made;
}

void display_destroy_window() {
  display_close_splash();
  win_set_window_procedure(nullptr);
  win_window_destroy(display_main_window);
  display_main_window = nullptr;
  std::snprintf(display_name_buffer, sizeof display_name_buffer, "ZI_DUDI");
}

bool display_set_cursor_position(int32_t x, int32_t y) {
  if (mouse_held_exclusively()) return false;
  return win_warp_cursor(display_main_window, x, y);
}

WIN_WINDOW_PROCEDURE display_set_window_procedure_hook(WIN_WINDOW_PROCEDURE procedure) {
  const WIN_WINDOW_PROCEDURE previous = hook;
  hook = procedure != nullptr ? procedure : win_default_procedure;
  return previous;
}

void display_place_window(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (display_main_window == nullptr || width <= 0 || height <= 0) return;
  win_window_place(display_main_window, x, y, width, height);
  core_pump_messages_repost_quit();
}

intptr_t display_window_procedure(const WIN_MESSAGE& message) {
  const uint32_t kind = message.kind;
  if (kind == WIN_MESSAGE_CLOSE) {
    win_post_quit(0);
    return 0;
  }
  if (kind == WIN_MESSAGE_KILLFOCUS) {
    if (mouse_held_exclusively()) input_unacquire_mouse();
  } else if (kind == WIN_MESSAGE_PAINT) {
    display_paint_splash();
  } else if (is_mouse_message(kind)) {
    if (kind == WIN_MESSAGE_MOUSEWHEEL) display_wheel_total += static_cast<uint32_t>((message.wparam >> 16) & 0xFFFFu);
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
  return hook(message);
}
