#include "platform/win/win_events.h"

#include <SDL.h>

#include <cstdio>
#include <deque>

namespace {

// Messages already made from SDL events but not yet taken: one text-input event
// becomes one character message per UTF-16 unit.
std::deque<WIN_MESSAGE> pending_messages;
// The recording backend's queue.
std::deque<WIN_MESSAGE> recorded_queue;
std::vector<std::string> recording_log;
bool recording_backend = false;
WIN_WINDOW_PROCEDURE window_procedure = nullptr;

// SDL state: started on first use; SDL_USEREVENT number of our quit message.
bool sdl_started = false;
bool sdl_failed = false;
uint32_t quit_event_type = 0;

// PC set-1 scan codes by SDL scan code; 0x100 marks the E0-prefixed keys.
struct SCAN_CODE_PAIR {
  SDL_Scancode sdl;
  uint16_t pc;
};

const SCAN_CODE_PAIR SCAN_CODE_TABLE[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},       {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},            {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},            {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},            {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},            {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},            {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},       {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},          {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},            {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},            {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},            {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},            {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},            {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},        {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},            {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},            {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},            {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},            {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},        {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},            {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},            {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},            {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},            {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},       {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},       {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},         {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},     {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},           {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},           {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},           {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},           {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},          {SDL_SCANCODE_PAUSE, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},   {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},         {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},     {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},         {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},      {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},         {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},         {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},          {SDL_SCANCODE_KP_EQUALS, 0x59},
    {SDL_SCANCODE_F13, 0x64},          {SDL_SCANCODE_F14, 0x65},
    {SDL_SCANCODE_F15, 0x66},          {SDL_SCANCODE_INTERNATIONAL2, 0x70},
    {SDL_SCANCODE_INTERNATIONAL1, 0x73}, {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
    {SDL_SCANCODE_AUDIOPREV, 0x110},   {SDL_SCANCODE_AUDIONEXT, 0x119},
    {SDL_SCANCODE_KP_ENTER, 0x11C},    {SDL_SCANCODE_RCTRL, 0x11D},
    {SDL_SCANCODE_AUDIOMUTE, 0x120},   {SDL_SCANCODE_MUTE, 0x120},
    {SDL_SCANCODE_CALCULATOR, 0x121},  {SDL_SCANCODE_AUDIOPLAY, 0x122},
    {SDL_SCANCODE_AUDIOSTOP, 0x124},   {SDL_SCANCODE_VOLUMEDOWN, 0x12E},
    {SDL_SCANCODE_VOLUMEUP, 0x130},    {SDL_SCANCODE_AC_HOME, 0x132},
    {SDL_SCANCODE_KP_DIVIDE, 0x135},   {SDL_SCANCODE_PRINTSCREEN, 0x137},
    {SDL_SCANCODE_RALT, 0x138},        {SDL_SCANCODE_NUMLOCKCLEAR, 0x145},
    {SDL_SCANCODE_HOME, 0x147},        {SDL_SCANCODE_UP, 0x148},
    {SDL_SCANCODE_PAGEUP, 0x149},      {SDL_SCANCODE_LEFT, 0x14B},
    {SDL_SCANCODE_RIGHT, 0x14D},       {SDL_SCANCODE_END, 0x14F},
    {SDL_SCANCODE_DOWN, 0x150},        {SDL_SCANCODE_PAGEDOWN, 0x151},
    {SDL_SCANCODE_INSERT, 0x152},      {SDL_SCANCODE_DELETE, 0x153},
    {SDL_SCANCODE_LGUI, 0x15B},        {SDL_SCANCODE_RGUI, 0x15C},
    {SDL_SCANCODE_APPLICATION, 0x15D}, {SDL_SCANCODE_POWER, 0x15E},
    {SDL_SCANCODE_SLEEP, 0x15F},       {SDL_SCANCODE_AC_SEARCH, 0x165},
    {SDL_SCANCODE_AC_BOOKMARKS, 0x166}, {SDL_SCANCODE_AC_REFRESH, 0x167},
    {SDL_SCANCODE_AC_STOP, 0x168},     {SDL_SCANCODE_AC_FORWARD, 0x169},
    {SDL_SCANCODE_AC_BACK, 0x16A},     {SDL_SCANCODE_COMPUTER, 0x16B},
    {SDL_SCANCODE_MAIL, 0x16C},        {SDL_SCANCODE_MEDIASELECT, 0x16D},
};

std::string kind_text(uint32_t kind) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(kind));
  return text;
}

bool start_sdl() {
  if (sdl_started) return true;
  if (sdl_failed) return false;
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    sdl_failed = true;
    return false;
  }
  quit_event_type = SDL_RegisterEvents(1);
  if (quit_event_type == static_cast<uint32_t>(-1)) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    sdl_failed = true;
    return false;
  }
  sdl_started = true;
  return true;
}

WIN_MESSAGE make_message(uint32_t kind, uintptr_t wparam, intptr_t lparam, uint32_t time) {
  WIN_MESSAGE message;
  message.kind = kind;
  message.wparam = wparam;
  message.lparam = lparam;
  message.time = time;
  return message;
}

intptr_t pack_position(int32_t x, int32_t y) {
  uint32_t packed = (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
  return static_cast<intptr_t>(packed);
}

uintptr_t mouse_flags(uint32_t buttons) {
  uintptr_t flags = 0;
  if (buttons & SDL_BUTTON_LMASK) flags |= WIN_MOUSE_LEFT;
  if (buttons & SDL_BUTTON_RMASK) flags |= WIN_MOUSE_RIGHT;
  if (buttons & SDL_BUTTON_MMASK) flags |= WIN_MOUSE_MIDDLE;
  if (buttons & SDL_BUTTON_X1MASK) flags |= WIN_MOUSE_X1;
  if (buttons & SDL_BUTTON_X2MASK) flags |= WIN_MOUSE_X2;
  SDL_Keymod mods = SDL_GetModState();
  if (mods & KMOD_SHIFT) flags |= WIN_MOUSE_SHIFT;
  if (mods & KMOD_CTRL) flags |= WIN_MOUSE_CONTROL;
  return flags;
}

void translate_key(const SDL_KeyboardEvent& key) {
  uint32_t scan = win_pc_scan_code(static_cast<int32_t>(key.keysym.scancode));
  bool released = key.type == SDL_KEYUP;
  bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  int64_t data = 1 | (static_cast<int64_t>(scan & 0xFFu) << 16);
  if (scan & 0x100u) data |= WIN_KEY_EXTENDED;
  if (alt) data |= WIN_KEY_ALT_HELD;
  if (released || key.repeat) data |= WIN_KEY_WAS_DOWN;
  if (released) data |= WIN_KEY_RELEASED;
  uint32_t kind;
  if (alt || key.keysym.scancode == SDL_SCANCODE_F10) {
    kind = released ? WIN_MESSAGE_SYSKEYUP : WIN_MESSAGE_SYSKEYDOWN;
  } else {
    kind = released ? WIN_MESSAGE_KEYUP : WIN_MESSAGE_KEYDOWN;
  }
  pending_messages.push_back(make_message(kind, 0, static_cast<intptr_t>(data), key.timestamp));
}

// UTF-8 text of a text-input event into one character message per UTF-16 unit;
// malformed bytes are skipped.
void translate_text(const SDL_TextInputEvent& input) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(input.text);
  const unsigned char* end = p + SDL_strlen(input.text);
  while (p < end) {
    uint32_t code;
    int length;
    if (*p < 0x80) {
      code = *p;
      length = 1;
    } else if ((*p & 0xE0) == 0xC0) {
      code = *p & 0x1Fu;
      length = 2;
    } else if ((*p & 0xF0) == 0xE0) {
      code = *p & 0x0Fu;
      length = 3;
    } else if ((*p & 0xF8) == 0xF0) {
      code = *p & 0x07u;
      length = 4;
    } else {
      ++p;
      continue;
    }
    if (end - p < length) break;
    bool valid = true;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (p[i] & 0x3Fu);
    }
    if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      ++p;
      continue;
    }
    p += length;
    const int64_t data = 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      pending_messages.push_back(make_message(WIN_MESSAGE_CHAR, 0xD800 + (code >> 10), data, input.timestamp));
      pending_messages.push_back(make_message(WIN_MESSAGE_CHAR, 0xDC00 + (code & 0x3FF), data, input.timestamp));
    } else {
      pending_messages.push_back(make_message(WIN_MESSAGE_CHAR, code, data, input.timestamp));
    }
  }
}

void translate_button(const SDL_MouseButtonEvent& button) {
  bool down = button.type == SDL_MOUSEBUTTONDOWN;
  bool twice = down && button.clicks >= 2 && button.clicks % 2 == 0;
  uint32_t kind;
  uintptr_t side = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT:
      kind = twice ? WIN_MESSAGE_LBUTTONDBLCLK : down ? WIN_MESSAGE_LBUTTONDOWN : WIN_MESSAGE_LBUTTONUP;
      break;
    case SDL_BUTTON_RIGHT:
      kind = twice ? WIN_MESSAGE_RBUTTONDBLCLK : down ? WIN_MESSAGE_RBUTTONDOWN : WIN_MESSAGE_RBUTTONUP;
      break;
    case SDL_BUTTON_MIDDLE:
      kind = twice ? WIN_MESSAGE_MBUTTONDBLCLK : down ? WIN_MESSAGE_MBUTTONDOWN : WIN_MESSAGE_MBUTTONUP;
      break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
      kind = twice ? WIN_MESSAGE_XBUTTONDBLCLK : down ? WIN_MESSAGE_XBUTTONDOWN : WIN_MESSAGE_XBUTTONUP;
      side = (button.button == SDL_BUTTON_X1 ? 1u : 2u) << 16;
      break;
    default:
      return;
  }
  uintptr_t flags = mouse_flags(SDL_GetMouseState(nullptr, nullptr)) | side;
  pending_messages.push_back(make_message(kind, flags, pack_position(button.x, button.y), button.timestamp));
}

void translate_window(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      pending_messages.push_back(make_message(WIN_MESSAGE_ACTIVATEAPP, 1, 0, window.timestamp));
      pending_messages.push_back(make_message(WIN_MESSAGE_SETFOCUS, 0, 0, window.timestamp));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      pending_messages.push_back(make_message(WIN_MESSAGE_KILLFOCUS, 0, 0, window.timestamp));
      pending_messages.push_back(make_message(WIN_MESSAGE_ACTIVATEAPP, 0, 0, window.timestamp));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      pending_messages.push_back(
          make_message(WIN_MESSAGE_SIZE, 0, pack_position(window.data1, window.data2), window.timestamp));
      break;
    case SDL_WINDOWEVENT_CLOSE:
      pending_messages.push_back(make_message(WIN_MESSAGE_CLOSE, 0, 0, window.timestamp));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      pending_messages.push_back(make_message(WIN_MESSAGE_PAINT, 0, 0, window.timestamp));
      break;
    default:
      break;
  }
}

void translate_event(const SDL_Event& event) {
  if (event.type == quit_event_type) {
    pending_messages.push_back(
        make_message(WIN_MESSAGE_QUIT, static_cast<uintptr_t>(static_cast<uint32_t>(event.user.code)), 0,
                     event.user.timestamp));
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      pending_messages.push_back(make_message(WIN_MESSAGE_QUIT, 0, 0, event.quit.timestamp));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      translate_key(event.key);
      break;
    case SDL_TEXTINPUT:
      translate_text(event.text);
      break;
    case SDL_MOUSEMOTION:
      pending_messages.push_back(make_message(WIN_MESSAGE_MOUSEMOVE, mouse_flags(event.motion.state),
                                              pack_position(event.motion.x, event.motion.y),
                                              event.motion.timestamp));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      translate_button(event.button);
      break;
    case SDL_MOUSEWHEEL: {
      int32_t steps = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) break;
      int x = 0;
      int y = 0;
      uint32_t buttons = SDL_GetMouseState(&x, &y);
      uint32_t step = static_cast<uint32_t>(steps * WIN_WHEEL_STEP) & 0xFFFFu;
      uintptr_t wparam = mouse_flags(buttons) | (static_cast<uintptr_t>(step) << 16);
      pending_messages.push_back(make_message(WIN_MESSAGE_MOUSEWHEEL, wparam, pack_position(x, y),
                                              event.wheel.timestamp));
      break;
    }
    case SDL_WINDOWEVENT:
      translate_window(event.window);
      break;
    default:
      break;
  }
}

}  // namespace

void win_use_recording_backend(bool recording) {
  recording_backend = recording;
  recorded_queue.clear();
  recording_log.clear();
}

bool win_is_recording_backend() { return recording_backend; }

bool win_peek_message(WIN_MESSAGE* out) {
  if (out == nullptr) return false;
  if (recording_backend) {
    if (recorded_queue.empty()) {
      recording_log.push_back("peek empty");
      return false;
    }
    *out = recorded_queue.front();
    recorded_queue.pop_front();
    recording_log.push_back("peek " + kind_text(out->kind));
    return true;
  }
  if (pending_messages.empty() && start_sdl()) {
    SDL_Event event;
    while (pending_messages.empty() && SDL_PollEvent(&event)) translate_event(event);
  }
  if (pending_messages.empty()) return false;
  *out = pending_messages.front();
  pending_messages.pop_front();
  return true;
}

intptr_t win_dispatch_message(const WIN_MESSAGE& message) {
  if (recording_backend) recording_log.push_back("dispatch " + kind_text(message.kind));
  if (window_procedure != nullptr) return window_procedure(message);
  return win_default_procedure(message);
}

intptr_t win_default_procedure(const WIN_MESSAGE&) { return 0; }

void win_post_quit(int32_t exit_code) {
  if (recording_backend) {
    recording_log.push_back("post_quit " + std::to_string(exit_code));
    recorded_queue.push_back(make_message(WIN_MESSAGE_QUIT, static_cast<uintptr_t>(static_cast<uint32_t>(exit_code)),
                                          0, 0));
    return;
  }
  if (start_sdl()) {
    SDL_Event event;
    SDL_zero(event);
    event.type = quit_event_type;
    event.user.timestamp = SDL_GetTicks();
    event.user.code = exit_code;
    if (SDL_PushEvent(&event) == 1) return;
  }
  // Without SDL's queue the quit still has to reach the pump.
  pending_messages.push_back(
      make_message(WIN_MESSAGE_QUIT, static_cast<uintptr_t>(static_cast<uint32_t>(exit_code)), 0, 0));
}

void win_set_window_procedure(WIN_WINDOW_PROCEDURE procedure) { window_procedure = procedure; }

void win_show_cursor(bool show) {
  if (recording_backend) {
    recording_log.push_back(show ? "show_cursor 1" : "show_cursor 0");
    return;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t win_pc_scan_code(int32_t sdl_scan_code) {
  for (const SCAN_CODE_PAIR& pair : SCAN_CODE_TABLE) {
    if (static_cast<int32_t>(pair.sdl) == sdl_scan_code) return pair.pc;
  }
  return 0;
}

void win_inject_message(const WIN_MESSAGE& message) { recorded_queue.push_back(message); }

const std::vector<std::string>& win_recording_log() { return recording_log; }

void win_recording_clear() {
  recorded_queue.clear();
  recording_log.clear();
}

void win_recording_note(const std::string& line) {
  if (recording_backend) recording_log.push_back(line);
}
