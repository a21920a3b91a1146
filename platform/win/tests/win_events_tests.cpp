#include "platform/win/win_events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

class WinEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(false);
    // Empty the queue (this also starts SDL's event subsystem).
    WIN_MESSAGE message;
    while (win_peek_message(&message)) {
    }
  }
  void TearDown() override {
    win_set_window_procedure(nullptr);
    win_use_recording_backend(false);
  }
  static std::vector<WIN_MESSAGE> take_all() {
    std::vector<WIN_MESSAGE> messages;
    WIN_MESSAGE message;
    while (win_peek_message(&message)) messages.push_back(message);
    return messages;
  }
  static void push_key(uint32_t type, SDL_Scancode scan, uint8_t repeat, uint16_t mod) {
    SDL_Event event;
    SDL_zero(event);
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scan;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
};

TEST(WinScanCodes, PcScanCodesOfSdlKeys) {
  const std::pair<SDL_Scancode, uint32_t> cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_0, 0x0B},      {SDL_SCANCODE_LCTRL, 0x1D},    {SDL_SCANCODE_RCTRL, 0x11D},
      {SDL_SCANCODE_PAUSE, 0x45},  {SDL_SCANCODE_NUMLOCKCLEAR, 0x145}, {SDL_SCANCODE_KP_ENTER, 0x11C},
      {SDL_SCANCODE_F11, 0x57},    {SDL_SCANCODE_F12, 0x58},      {SDL_SCANCODE_UP, 0x148},
      {SDL_SCANCODE_DELETE, 0x153}, {SDL_SCANCODE_RALT, 0x138},   {SDL_SCANCODE_KP_DIVIDE, 0x135},
      {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_LGUI, 0x15B}, {SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const auto& [sdl, pc] : cases) EXPECT_EQ(win_pc_scan_code(sdl), pc) << SDL_GetScancodeName(sdl);
}

TEST_F(WinEvents, KeysBecomeKeyMessagesWithTheirKeyData) {
  push_key(SDL_KEYDOWN, SDL_SCANCODE_A, 0, KMOD_NONE);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_A, 1, KMOD_NONE);
  push_key(SDL_KEYUP, SDL_SCANCODE_A, 0, KMOD_NONE);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, 0, KMOD_RCTRL);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_F4, 0, KMOD_LALT);
  std::vector<WIN_MESSAGE> messages = take_all();
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[0].kind, WIN_MESSAGE_KEYDOWN);
  EXPECT_EQ(messages[0].lparam, (0x1E << 16) | 1);
  EXPECT_EQ(messages[1].kind, WIN_MESSAGE_KEYDOWN);
  EXPECT_EQ(messages[1].lparam, WIN_KEY_WAS_DOWN | (0x1E << 16) | 1);  // auto-repeat
  EXPECT_EQ(messages[2].kind, WIN_MESSAGE_KEYUP);
  EXPECT_EQ(messages[2].lparam, WIN_KEY_RELEASED | WIN_KEY_WAS_DOWN | (0x1E << 16) | 1);
  EXPECT_EQ(messages[3].lparam, WIN_KEY_EXTENDED | (0x1D << 16) | 1);
  EXPECT_EQ(messages[4].kind, WIN_MESSAGE_SYSKEYDOWN);
  EXPECT_EQ(messages[4].lparam, WIN_KEY_ALT_HELD | (0x3E << 16) | 1);
}

TEST_F(WinEvents, TextBecomesOneCharacterMessagePerUtf16Unit) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_TEXTINPUT;
  // "a", e acute, a bad byte (skipped), U+1F600 (a surrogate pair).
  SDL_strlcpy(event.text.text, "a\xc3\xa9\xff\xf0\x9f\x98\x80", sizeof event.text.text);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  std::vector<WIN_MESSAGE> messages = take_all();
  std::vector<uintptr_t> units;
  for (const WIN_MESSAGE& message : messages) {
    EXPECT_EQ(message.kind, WIN_MESSAGE_CHAR);
    EXPECT_EQ(message.lparam & WIN_KEY_RELEASED, 0);
    units.push_back(message.wparam);
  }
  EXPECT_EQ(units, (std::vector<uintptr_t>{'a', 0xE9, 0xD83D, 0xDE00}));
}

TEST_F(WinEvents, MouseButtonsAndWheel) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.clicks = 1;
  event.button.x = 100;
  event.button.y = 50;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  event.button.clicks = 2;
  event.button.button = SDL_BUTTON_RIGHT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  SDL_zero(event);
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = -1;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  std::vector<WIN_MESSAGE> messages = take_all();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].kind, WIN_MESSAGE_LBUTTONDOWN);
  EXPECT_EQ(messages[0].lparam, (50 << 16) | 100);
  EXPECT_EQ(messages[1].kind, WIN_MESSAGE_RBUTTONDBLCLK);
  EXPECT_EQ(messages[2].kind, WIN_MESSAGE_MOUSEWHEEL);
  EXPECT_EQ(static_cast<int16_t>(messages[2].wparam >> 16), -WIN_WHEEL_STEP);
}

TEST_F(WinEvents, QuitMessagesCarryTheirExitCode) {
  win_post_quit(17);
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  win_post_quit(-1);
  std::vector<WIN_MESSAGE> messages = take_all();
  ASSERT_EQ(messages.size(), 3u);
  for (const WIN_MESSAGE& message : messages) EXPECT_EQ(message.kind, WIN_MESSAGE_QUIT);
  EXPECT_EQ(messages[0].wparam, 17u);
  EXPECT_EQ(messages[1].wparam, 0u);
  EXPECT_EQ(static_cast<int32_t>(messages[2].wparam), -1);
}

TEST_F(WinEvents, DispatchGoesToTheRegisteredProcedure) {
  static uint32_t seen = 0;
  win_set_window_procedure([](const WIN_MESSAGE& message) -> intptr_t {
    seen = message.kind;
    return 77;
  });
  EXPECT_EQ(win_dispatch_message(WIN_MESSAGE{WIN_MESSAGE_CLOSE, 0, 0, 0}), 77);
  EXPECT_EQ(seen, WIN_MESSAGE_CLOSE);
  win_set_window_procedure(nullptr);
  EXPECT_EQ(win_dispatch_message(WIN_MESSAGE{WIN_MESSAGE_CLOSE, 0, 0, 0}), 0);
  // No window yet: showing the cursor is harmless.
  win_show_cursor(true);
  win_show_cursor(false);
}

TEST_F(WinEvents, RecordingBackendQueuesAndLogsEveryCall) {
  win_use_recording_backend(true);
  win_inject_message(WIN_MESSAGE{WIN_MESSAGE_KEYDOWN, 0, 0, 0});
  win_post_quit(2);
  WIN_MESSAGE message;
  ASSERT_TRUE(win_peek_message(&message));
  win_dispatch_message(message);
  ASSERT_TRUE(win_peek_message(&message));
  EXPECT_EQ(message.kind, WIN_MESSAGE_QUIT);
  EXPECT_EQ(message.wparam, 2u);
  EXPECT_FALSE(win_peek_message(&message));
  win_show_cursor(true);
  std::vector<std::string> wanted = {"post_quit 2", "peek 0x0100", "dispatch 0x0100",
                                     "peek 0x0012", "peek empty",  "show_cursor 1"};
  EXPECT_EQ(win_recording_log(), wanted);
  // The recording queue is its own: nothing reached SDL's.
  win_use_recording_backend(false);
  EXPECT_FALSE(win_peek_message(&message));
}

}  // namespace
