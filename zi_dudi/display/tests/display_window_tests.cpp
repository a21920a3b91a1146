#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win/win_events.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/display/display_window.h"

namespace {

struct SEEN {
  char what;  // 'm' mouse, 'k' key, 'c' character
  int64_t first;
  int64_t second;
  bool operator==(const SEEN&) const = default;
};

std::vector<SEEN> seen;

void mouse(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  seen.push_back({'m', message, static_cast<int64_t>(wparam) * 65536 + lparam});
}
void key(const int32_t* state, const int32_t* number) { seen.push_back({'k', *state, *number}); }
void character(const int32_t* previous, const int32_t* unit) { seen.push_back({'c', *previous, *unit}); }

WIN_MESSAGE message(uint32_t kind, uintptr_t wparam, int64_t lparam) {
  return WIN_MESSAGE{kind, wparam, static_cast<intptr_t>(lparam), 0};
}

class DisplayWindowProcedure : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    ASSERT_TRUE(core_library_init(mouse, key, character));
  }
  void TearDown() override { log_reset(); }
};

// Key data: scan code 0x1E (A, key number 29) in bits 16-23.
constexpr int64_t KEY_A = 1 | (int64_t{0x1E} << 16);

TEST_F(DisplayWindowProcedure, KeyStatesKeepRepeatAndAltApart) {
  display_window_procedure(message(WIN_MESSAGE_KEYDOWN, 0, KEY_A));
  display_window_procedure(message(WIN_MESSAGE_KEYDOWN, 0, KEY_A | WIN_KEY_WAS_DOWN));
  display_window_procedure(message(WIN_MESSAGE_KEYUP, 0, KEY_A | WIN_KEY_WAS_DOWN | WIN_KEY_RELEASED));
  display_window_procedure(message(WIN_MESSAGE_SYSKEYDOWN, 0, KEY_A | WIN_KEY_ALT_HELD));
  display_window_procedure(message(WIN_MESSAGE_SYSKEYDOWN, 0, KEY_A | WIN_KEY_ALT_HELD | WIN_KEY_WAS_DOWN));
  display_window_procedure(message(WIN_MESSAGE_SYSKEYUP, 0, KEY_A | WIN_KEY_ALT_HELD | WIN_KEY_RELEASED));
  const std::vector<SEEN> expected = {
      {'k', 0, 29},
      {'k', 2, 29},
      {'k', 1, 29},
      {'k', DISPLAY_KEY_STATE_ALT | 0, 29},
      {'k', DISPLAY_KEY_STATE_ALT | 2, 29},
      {'k', DISPLAY_KEY_STATE_ALT | 1, 29},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(DisplayWindowProcedure, CharactersAndMouseReachTheirCallbacks) {
  display_window_procedure(message(WIN_MESSAGE_CHAR, 0x00E9, 1));
  display_window_procedure(message(WIN_MESSAGE_CHAR, 0x0061, 1 | WIN_KEY_WAS_DOWN));
  display_window_procedure(message(WIN_MESSAGE_CHAR, 0x0062, 1 | WIN_KEY_RELEASED));  // dropped
  display_window_procedure(message(WIN_MESSAGE_LBUTTONDOWN, WIN_MOUSE_LEFT, (20 << 16) | 10));
  display_window_procedure(message(WIN_MESSAGE_SIZE, 0, 0));  // not forwarded
  const std::vector<SEEN> expected = {
      {'c', 0, 0x00E9},
      {'c', 1, 0x0061},
      {'m', WIN_MESSAGE_LBUTTONDOWN, static_cast<int64_t>(WIN_MOUSE_LEFT) * 65536 + ((20 << 16) | 10)},
  };
  EXPECT_EQ(seen, expected);
}

TEST_F(DisplayWindowProcedure, CloseQuitsWithoutTheHookAndWheelAddsUnsignedDelta) {
  static int32_t hooked = 0;
  const WIN_WINDOW_PROCEDURE previous = display_set_window_procedure_hook([](const WIN_MESSAGE&) -> intptr_t {
    ++hooked;
    return 7;
  });
  hooked = 0;
  display_wheel_total = 0;
  EXPECT_EQ(display_window_procedure(message(WIN_MESSAGE_CLOSE, 0, 0)), 0);
  EXPECT_EQ(hooked, 0);
  // A notch down: delta -120 in the high 16 bits reads as 65416.
  EXPECT_EQ(display_window_procedure(message(WIN_MESSAGE_MOUSEWHEEL, uintptr_t{0xFF88} << 16, 0)), 7);
  EXPECT_EQ(display_wheel_total, 65416u);
  // A released character reaches only the hooked procedure.
  display_window_procedure(message(WIN_MESSAGE_CHAR, 0x61, 1 | WIN_KEY_RELEASED));
  EXPECT_EQ(hooked, 2);
  display_set_window_procedure_hook(previous);
  WIN_MESSAGE quit;
  ASSERT_TRUE(win_peek_message(&quit));
  EXPECT_EQ(quit.kind, WIN_MESSAGE_QUIT);
}

TEST_F(DisplayWindowProcedure, WindowIsMadeHeadlessAndProcedureRegistered) {
  win_use_recording_backend(true);
  EXPECT_STREQ(display_name_buffer, "ZI_DUDI");
  const std::string long_title(300, 'x');
  ASSERT_TRUE(display_create_window(long_title.c_str()));
  EXPECT_EQ(std::string(display_name_buffer), std::string(255, 'x'));
  display_destroy_window();
  ASSERT_TRUE(display_create_window_with_splash("Valdrec - Ostmere", nullptr));
  EXPECT_NE(display_main_window, nullptr);
  win_inject_message(message(WIN_MESSAGE_KEYDOWN, 0, KEY_A));
  WIN_MESSAGE taken;
  ASSERT_TRUE(win_peek_message(&taken));
  win_dispatch_message(taken);
  ASSERT_EQ(seen.size(), 1u);
  display_destroy_window();
  EXPECT_EQ(display_main_window, nullptr);
  EXPECT_STREQ(display_name_buffer, "ZI_DUDI");
  const std::vector<std::string>& log = win_recording_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "window_create 1024x768 Valdrec - Ostmere"), log.end());
  win_use_recording_backend(false);
}

}  // namespace
