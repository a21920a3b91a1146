#include "zi_dudi/core/core_pump.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/win/win_events.h"

namespace {

std::vector<WIN_MESSAGE> dispatched;

intptr_t record_message(const WIN_MESSAGE& message) {
  dispatched.push_back(message);
  return 0;
}

class CorePump : public ::testing::Test {
 protected:
  void SetUp() override {
    win_use_recording_backend(true);
    win_set_window_procedure(record_message);
    dispatched.clear();
  }
  void TearDown() override {
    win_set_window_procedure(nullptr);
    win_use_recording_backend(false);
  }
  static void inject(uint32_t kind, uintptr_t wparam = 0) { win_inject_message(WIN_MESSAGE{kind, wparam, 0, 0}); }
  static std::vector<uint32_t> dispatched_kinds() {
    std::vector<uint32_t> kinds;
    for (const WIN_MESSAGE& message : dispatched) kinds.push_back(message.kind);
    return kinds;
  }
};

TEST_F(CorePump, EmptyQueueReturnsTrueAtOnce) {
  EXPECT_TRUE(core_pump_messages());
  EXPECT_EQ(win_recording_log(), (std::vector<std::string>{"peek empty"}));
}

TEST_F(CorePump, DispatchesUntilAQuitAndKeepsWhatFollows) {
  inject(WIN_MESSAGE_KEYDOWN);
  inject(WIN_MESSAGE_CHAR, 'a');
  inject(WIN_MESSAGE_QUIT, 12);
  inject(WIN_MESSAGE_KEYUP);
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(core_quit_exit_code(), 12);
  EXPECT_EQ(dispatched_kinds(), (std::vector<uint32_t>{WIN_MESSAGE_KEYDOWN, WIN_MESSAGE_CHAR}));
  EXPECT_TRUE(core_pump_messages());
  EXPECT_EQ(dispatched_kinds().back(), WIN_MESSAGE_KEYUP);
}

TEST_F(CorePump, NegativeExitCodesSurvive) {
  win_post_quit(-2);
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(core_quit_exit_code(), -2);
}

TEST_F(CorePump, RepostQuitDrainsToTheSecondQuitThenPostsAgain) {
  inject(WIN_MESSAGE_KEYDOWN);
  inject(WIN_MESSAGE_QUIT, 3);
  inject(WIN_MESSAGE_MOUSEMOVE);
  inject(WIN_MESSAGE_QUIT, 5);
  inject(WIN_MESSAGE_KEYUP);
  EXPECT_FALSE(core_pump_messages_repost_quit());
  EXPECT_EQ(core_quit_exit_code(), 5);
  EXPECT_EQ(dispatched_kinds(), (std::vector<uint32_t>{WIN_MESSAGE_KEYDOWN, WIN_MESSAGE_MOUSEMOVE}));
  // What followed the second quit, then the reposted quit with the later code.
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(dispatched_kinds().back(), WIN_MESSAGE_KEYUP);
  EXPECT_EQ(core_quit_exit_code(), 5);
  EXPECT_TRUE(core_pump_messages());
}

TEST_F(CorePump, RepostQuitWithoutAQuitReturnsTrue) {
  inject(WIN_MESSAGE_KEYDOWN);
  EXPECT_TRUE(core_pump_messages_repost_quit());
  EXPECT_EQ(dispatched.size(), 1u);
  EXPECT_TRUE(core_pump_messages());
}

TEST_F(CorePump, RealBackendPumpsHeadless) {
  win_use_recording_backend(false);
  EXPECT_TRUE(core_pump_messages());
  win_post_quit(9);
  EXPECT_FALSE(core_pump_messages());
  EXPECT_EQ(core_quit_exit_code(), 9);
  EXPECT_TRUE(core_pump_messages());
}

// Key data with scan code s in bits 16-24.
intptr_t key_data(int32_t s) { return static_cast<intptr_t>((static_cast<int64_t>(s) << 16) | 1); }

TEST(ScanCodeToKey, ExceptionTable) {
  const std::pair<int32_t, int32_t> table[] = {
      {69, 117},  {306, 112}, {333, 122}, {86, 83},   {309, 114}, {335, 123}, {87, 84},
      {311, 115}, {336, 124}, {88, 85},   {312, 116}, {337, 125}, {284, 104}, {325, 68},
      {338, 126}, {285, 105}, {327, 118}, {339, 127}, {347, 128}, {328, 119}, {357, 134},
      {348, 129}, {329, 120}, {364, 141}, {349, 130}, {331, 121},
  };
  for (const auto& [s, key] : table) EXPECT_EQ(core_scan_code_to_key(key_data(s)), key) << s;
}

TEST(ScanCodeToKey, OtherKeysAreScanCodeMinusOne) {
  // The A key (30) gives 29; right Ctrl is 29 with the extended bit: s = 285.
  EXPECT_EQ(core_scan_code_to_key(key_data(30)), 29);
  EXPECT_EQ(core_scan_code_to_key(key_data(29 | 0x100)), 105);
  EXPECT_EQ(core_scan_code_to_key(key_data(1)), 0);
  EXPECT_EQ(core_scan_code_to_key(key_data(0x12C)), 0x12B);
  // Only bits 16-24 count: repeat count, Alt, previous-state and release bits
  // (and anything above bit 31) are ignored.
  intptr_t released = key_data(30) | WIN_KEY_ALT_HELD | WIN_KEY_WAS_DOWN | WIN_KEY_RELEASED | 0xFFFF;
  EXPECT_EQ(core_scan_code_to_key(released), 29);
  EXPECT_EQ(core_scan_code_to_key(static_cast<intptr_t>(-1)), 0x1FF - 1);
}

}  // namespace
