// Window messages: the event queue of the program's window in the shape the
// engine's message pump and window procedure expect.
//
// WIN_MESSAGE: one message.
//   kind   - WIN_MESSAGE_* below; the numbers are the classic window-message
//            numbers, which the engine's window procedure switches on
//   wparam - first parameter: the exit code of a quit, the UTF-16 unit of a
//            character message, the button and modifier flags (WIN_MOUSE_*) of
//            a mouse message, the wheel step in its high 16 bits, 1/0 for
//            activation
//   lparam - second parameter: the key data of a key message (see below), the
//            position of a mouse message (x in bits 0-15, y in bits 16-31, both
//            signed 16-bit, window pixels), width | height << 16 for a resize
//   time   - milliseconds since the event layer started, when the event arose
//
// Key data of key and character messages (lparam):
//   bits 0-15  repeat count, always 1
//   bits 16-23 PC scan code (set 1)
//   bit 24     extended key (the E0-prefixed keys: right Ctrl/Alt, arrows, ...)
//   bit 29     Alt was held (the SYS* kinds)
//   bit 30     the key was down before: set for an auto-repeat and a release
//   bit 31     set for a release
// So the engine reads s = bits 16-24 as the scan code with the extended bit as
// bit 8, and state 2 (auto-repeat) from bit 30 of a key-down.
//
// Two backends, chosen at start-up (win_use_recording_backend):
//   real      - SDL events, polled on demand; SDL's event subsystem starts on
//               first use (the video subsystem comes with the window). With no
//               display, SDL's dummy video driver keeps this headless.
//   recording - an in-memory queue that tests fill with win_inject_message;
//               every call of this layer is logged for the test to check.
//
// Main thread only: the queue belongs to the thread that runs the main loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's window. At the SDL boundary a WIN_WINDOW* is the SDL window
// itself; above the platform layer it is an opaque handle (null = none).
struct WIN_WINDOW;

enum : uint32_t {
  WIN_MESSAGE_NULL = 0x0000,
  WIN_MESSAGE_SIZE = 0x0005,
  WIN_MESSAGE_SETFOCUS = 0x0007,
  WIN_MESSAGE_KILLFOCUS = 0x0008,
  WIN_MESSAGE_PAINT = 0x000F,
  WIN_MESSAGE_CLOSE = 0x0010,
  WIN_MESSAGE_QUIT = 0x0012,
  WIN_MESSAGE_ACTIVATEAPP = 0x001C,
  WIN_MESSAGE_KEYDOWN = 0x0100,
  WIN_MESSAGE_KEYUP = 0x0101,
  WIN_MESSAGE_CHAR = 0x0102,
  WIN_MESSAGE_SYSKEYDOWN = 0x0104,
  WIN_MESSAGE_SYSKEYUP = 0x0105,
  WIN_MESSAGE_SYSCHAR = 0x0106,
  WIN_MESSAGE_MOUSEMOVE = 0x0200,
  WIN_MESSAGE_LBUTTONDOWN = 0x0201,
  WIN_MESSAGE_LBUTTONUP = 0x0202,
  WIN_MESSAGE_LBUTTONDBLCLK = 0x0203,
  WIN_MESSAGE_RBUTTONDOWN = 0x0204,
  WIN_MESSAGE_RBUTTONUP = 0x0205,
  WIN_MESSAGE_RBUTTONDBLCLK = 0x0206,
  WIN_MESSAGE_MBUTTONDOWN = 0x0207,
  WIN_MESSAGE_MBUTTONUP = 0x0208,
  WIN_MESSAGE_MBUTTONDBLCLK = 0x0209,
  WIN_MESSAGE_MOUSEWHEEL = 0x020A,
  WIN_MESSAGE_XBUTTONDOWN = 0x020B,
  WIN_MESSAGE_XBUTTONUP = 0x020C,
  WIN_MESSAGE_XBUTTONDBLCLK = 0x020D,
};

// Button and modifier flags in wparam of mouse messages; the side button
// (1 or 2) of the XBUTTON kinds is in bits 16-31.
enum : uint32_t {
  WIN_MOUSE_LEFT = 0x0001,
  WIN_MOUSE_RIGHT = 0x0002,
  WIN_MOUSE_SHIFT = 0x0004,
  WIN_MOUSE_CONTROL = 0x0008,
  WIN_MOUSE_MIDDLE = 0x0010,
  WIN_MOUSE_X1 = 0x0020,
  WIN_MOUSE_X2 = 0x0040,
};

// One wheel notch, in the units of the wheel step.
constexpr int32_t WIN_WHEEL_STEP = 120;

// Bits of the key data.
constexpr int64_t WIN_KEY_EXTENDED = int64_t{1} << 24;
constexpr int64_t WIN_KEY_ALT_HELD = int64_t{1} << 29;
constexpr int64_t WIN_KEY_WAS_DOWN = int64_t{1} << 30;
constexpr int64_t WIN_KEY_RELEASED = int64_t{1} << 31;

struct WIN_MESSAGE {
  uint32_t kind;
  uintptr_t wparam;
  intptr_t lparam;
  uint32_t time;
};

// The window procedure: the display library registers one when it makes the
// window; it ends with win_default_procedure for what it does not handle.
using WIN_WINDOW_PROCEDURE = intptr_t (*)(const WIN_MESSAGE& message);

// Chooses the backend; switching empties the recording queue and call log.
void win_use_recording_backend(bool recording);
bool win_is_recording_backend();

// Takes the next message out of the queue into out. False when the queue is
// empty (out untouched). A quit message comes back as WIN_MESSAGE_QUIT with
// its exit code in wparam; the system's own quit request has code 0.
bool win_peek_message(WIN_MESSAGE* out);

// Hands a message to the registered window procedure, or to the default
// handling when none is registered; returns the procedure's result.
intptr_t win_dispatch_message(const WIN_MESSAGE& message);

// What a window procedure passes on; nothing needs doing here (closing the
// window makes the system's own quit request), so it returns 0.
intptr_t win_default_procedure(const WIN_MESSAGE& message);

// Posts a quit message with exit_code behind the messages already waiting.
void win_post_quit(int32_t exit_code);

// Null removes the procedure.
void win_set_window_procedure(WIN_WINDOW_PROCEDURE procedure);

// Shows or hides the system mouse cursor over the window. Without a window
// (no video yet) there is no cursor to show and this does nothing.
void win_show_cursor(bool show);

// PC set-1 scan code of an SDL scan code (USB usage number), with the extended
// bit as bit 8 (0x11D right Ctrl); 0 for keys with none. For this layer and its
// tests.
uint32_t win_pc_scan_code(int32_t sdl_scan_code);

// Recording backend: appends a message to the in-memory queue (tests only).
void win_inject_message(const WIN_MESSAGE& message);

// Recording backend: one text line per call of this layer, in order, e.g.
// "peek 0x0100", "peek empty", "dispatch 0x0100", "post_quit 3",
// "show_cursor 1", "message_box 2 ZI_DUDI". Emptied by win_recording_clear.
const std::vector<std::string>& win_recording_log();
void win_recording_clear();

// Appends a line to the recording log (for the other files of this layer);
// nothing with the real backend.
void win_recording_note(const std::string& line);
