#include "zi_dudi/input/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input/in_devices.h"

namespace {

std::vector<std::pair<uint32_t, uint32_t>> events;

void record_event(const INPUT_EVENT& event) { events.emplace_back(event.state, event.device); }

using EVENTS = std::vector<std::pair<uint32_t, uint32_t>>;

class Input : public testing::Test {
 protected:
  void SetUp() override {
    in_use_scripted_backend(true);
    in_script_reset();
    events.clear();
  }
  void TearDown() override {
    input_shutdown();
    in_use_scripted_backend(false);
  }
  void start() { ASSERT_TRUE(input_init(record_event)); }
};

TEST(InputKeys, KeyNumbersFollowTheScanCodesWithout0x97) {
  const struct {
    int32_t key;
    uint32_t scan;
  } cases[] = {{0, 0x01},   {29, 0x1E},  {82, 0x53},  {83, 0x56}, {102, 0x96}, {103, 0x99},
               {104, 0x9C}, {105, 0x9D}, {142, 0xED}, {-1, 0},    {143, 0}};
  for (const auto& c : cases) EXPECT_EQ(input_key_scan_code(c.key), c.scan) << c.key;
}

TEST_F(Input, TheFirstSuccessfulKeyboardPollPostsOnce) {
  start();
  EXPECT_EQ(events, (EVENTS{{0, 15}}));  // init polls the keyboard once
  EXPECT_TRUE(input_poll_keyboard());
  EXPECT_EQ(events.size(), 1u);
  in_script_key(0x9C, true);
  EXPECT_FALSE(input_is_key_down(104));  // not read yet
  EXPECT_TRUE(input_poll_keyboard());
  EXPECT_TRUE(input_is_key_down(104));
  EXPECT_FALSE(input_is_key_down(29));
  EXPECT_FALSE(input_is_key_down(143));
  EXPECT_FALSE(input_is_key_down(-1));
  EXPECT_TRUE(input_key_name(29).equals(UNISTRING("A")));
  EXPECT_EQ(input_key_name(143).length(), 0);
}

TEST_F(Input, KeyboardLossAndReturnAreReportedOncePerChange) {
  start();
  events.clear();
  in_script_key(0x1E, true);
  EXPECT_TRUE(input_poll_keyboard());
  in_script_focus(false);
  EXPECT_FALSE(input_poll_keyboard());
  EXPECT_FALSE(input_poll_keyboard());
  EXPECT_TRUE(input_is_key_down(29));  // a failed poll leaves the table
  in_script_focus(true);
  EXPECT_TRUE(input_poll_keyboard());
  EXPECT_TRUE(input_poll_keyboard());
  EXPECT_EQ(events, (EVENTS{{1, 15}, {0, 15}}));
}

TEST_F(Input, PadsFoldKeysAndControllerAxesIntoBits) {
  const int32_t first = in_script_add_controller("Stick", 12);
  start();
  ASSERT_EQ(input_controller_count(), 1);
  input_enable_pad(first);
  input_enable_pad(INPUT_KEYBOARD_PAD);
  const struct {
    int32_t x, y;
    uint16_t bits;
  } axes[] = {{5461, 0, 0}, {5462, 0, 2},  {-5461, 0, 0},         {-5462, 0, 1},
              {0, 5462, 4}, {0, -5462, 8}, {16383, -16383, 2 | 8}};
  for (const auto& a : axes) {
    in_script_controller_axes(first, a.x, a.y, 0);
    input_poll_pads();
    EXPECT_EQ(input_pad_table()[first].bits, a.bits) << a.x << "," << a.y;
  }
  in_script_controller_axes(first, 0, 0, 0);
  in_script_controller_button(first, 0, true);
  in_script_controller_button(first, 11, true);
  in_script_controller_button(first, 12, true);  // past the twelve pad buttons
  in_script_key(0xCB, true);                     // left arrow
  in_script_key(0x13, true);                     // R
  input_poll_pads();
  EXPECT_EQ(input_pad_table()[first].bits, (1u << 4) | (1u << 15));
  EXPECT_EQ(input_pad_table()[INPUT_KEYBOARD_PAD].bits, 1u | (1u << 15));

  // A disabled keyboard pad is not polled: the key table stays as it was.
  input_disable_pad(INPUT_KEYBOARD_PAD);
  EXPECT_EQ(input_pad_table()[INPUT_KEYBOARD_PAD].bits, 0);
  in_script_key(0xCB, false);
  input_poll_pads();
  EXPECT_TRUE(input_is_key_down(121));
  // Pads outside 0..15 are ignored.
  input_enable_pad(16);
  input_disable_pad(-1);
  EXPECT_FALSE(input_poll_controller(1));
  EXPECT_FALSE(input_poll_controller(-1));
}

TEST_F(Input, ControllerLossIsPostedAsThePollsMeetIt) {
  const int32_t first = in_script_add_controller("Stick", 4);
  start();
  input_enable_pad(first);
  events.clear();
  in_script_controller_axes(first, 16383, 0, 0);
  input_poll_pads();
  EXPECT_EQ(input_pad_table()[first].bits, 2);
  in_script_controller_attached(first, false);
  in_script_controller_axes(first, -16383, 0, 0);
  input_poll_pads();
  input_poll_pads();
  EXPECT_EQ(input_pad_table()[first].bits, 2);  // the failed polls keep the bits
  in_script_controller_attached(first, true);
  input_poll_pads();
  EXPECT_EQ(input_pad_table()[first].bits, 1);
  EXPECT_EQ(events, (EVENTS{{1, 0}, {0, 0}}));
}

TEST_F(Input, MousePositionIsRelativeToAMovableOrigin) {
  in_script_mouse_move(500, 300, 0);  // whatever the counters held before
  start();
  const MOUSE_STATE& mouse = input_get_mouse_state();
  EXPECT_EQ(mouse.buttons, 8);
  EXPECT_EQ(mouse.axes, 3);
  EXPECT_EQ(mouse.wheel_granularity, 120);
  EXPECT_FALSE(mouse_held_exclusively());
  ASSERT_TRUE(input_poll_mouse());
  EXPECT_EQ(mouse.x, 0);
  EXPECT_EQ(mouse.y, 0);
  input_set_mouse_position(100, 50, 0);
  ASSERT_TRUE(input_poll_mouse());
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouse.y, 50);
  EXPECT_EQ(mouse.z, 0);
  in_script_mouse_move(3, -4, 1);
  in_script_mouse_button(1, true);
  ASSERT_TRUE(input_poll_mouse());
  EXPECT_EQ(mouse.x, 103);
  EXPECT_EQ(mouse.y, 46);
  EXPECT_EQ(mouse.z, 120);
  EXPECT_EQ(mouse.button_bits, 2);
  EXPECT_EQ(mouse.previous_x, 100);
  EXPECT_EQ(mouse.previous_buttons, 0u);

  // Focus lost: posted as the poll meets it; the position stays. On return
  // the position goes on from where it was, whatever moved meanwhile.
  events.clear();
  in_script_focus(false);
  EXPECT_FALSE(input_poll_mouse());
  in_script_mouse_move(1000, 1000, 0);
  EXPECT_FALSE(input_poll_mouse());
  EXPECT_EQ(mouse.x, 103);
  in_script_focus(true);
  ASSERT_TRUE(input_poll_mouse());
  EXPECT_EQ(mouse.x, 103);
  EXPECT_EQ(mouse.y, 46);
  EXPECT_EQ(events, (EVENTS{{1, 17}, {0, 17}}));
}

TEST_F(Input, DevicesThatCannotBeMade) {
  // No input system.
  in_script_fail(IN_SCRIPT_SYSTEM, 1);
  EXPECT_FALSE(input_init(record_event));
  // No mouse after five attempts: buttons 0, polls fail.
  in_script_fail(IN_SCRIPT_MOUSE, 5);
  start();
  EXPECT_EQ(input_get_mouse_state().buttons, 0);
  EXPECT_FALSE(input_poll_mouse());
  input_shutdown();
  // A mouse on the fifth attempt; one that refuses shared access is taken
  // exclusively.
  in_script_fail(IN_SCRIPT_MOUSE, 4);
  in_script_fail(IN_SCRIPT_MOUSE_SHARED, 1);
  start();
  EXPECT_EQ(input_get_mouse_state().buttons, 8);
  EXPECT_TRUE(mouse_held_exclusively());
  input_shutdown();
  // The keyboard is retried until it exists.
  in_script_fail(IN_SCRIPT_KEYBOARD, 2);
  start();
  EXPECT_TRUE(input_poll_keyboard());
}

TEST_F(Input, ControllerNamesAreCutAndNumbered) {
  in_script_add_controller("Pad", 4);
  in_script_add_controller("A very long controller name that goes on", 4);
  in_script_add_controller("Nameoflengththirtyonecharacters", 4);
  in_script_add_controller("Fourth", 4);
  start();
  ASSERT_EQ(input_controller_count(), 4);
  EXPECT_STREQ(input_pad_table()[0].name, "Pad 0");
  EXPECT_STREQ(input_pad_table()[1].name, "A very long controller name 1");
  EXPECT_STREQ(input_pad_table()[2].name, "Nameoflengththirtyonecharacters");
  EXPECT_EQ(input_pad_table()[0].button_count, 4);
  EXPECT_STREQ(input_pad_table()[INPUT_KEYBOARD_PAD].name, "Keyboard");
}

TEST_F(Input, AControllerWhoseRangeCannotBeSetIsSkipped) {
  in_script_add_controller("First", 4);
  in_script_add_controller("Second", 6);
  in_script_fail(IN_SCRIPT_CONTROLLER_RANGE, 1);
  start();
  ASSERT_EQ(input_controller_count(), 1);
  EXPECT_EQ(input_pad_table()[0].button_count, 6);
}

// The SDL backend: injected keys and a virtual joystick reach the pad bits.
TEST(InputSdl, InjectedKeysAndAVirtualJoystickReachThePads) {
  in_script_reset();  // no key left down by an earlier test
  in_use_scripted_backend(false);
  const int32_t index = in_sdl_attach_virtual_controller(3, 12);
  ASSERT_GE(index, 0);
  events.clear();
  ASSERT_TRUE(input_init(record_event));
  ASSERT_GE(input_controller_count(), 1);
  input_enable_pad(index);
  input_enable_pad(INPUT_KEYBOARD_PAD);
  in_sdl_set_virtual_controller(index, 32767, 0, 0x3u);
  ASSERT_TRUE(in_sdl_push_key(29, true));  // Z
  ASSERT_TRUE(in_sdl_push_key(80, true));  // left arrow
  input_poll_pads();
  EXPECT_EQ(input_pad_table()[index].bits, 2u | (1u << 4) | (1u << 5));
  EXPECT_EQ(input_pad_table()[INPUT_KEYBOARD_PAD].bits, 1u | (1u << 4));
  EXPECT_TRUE(input_is_key_down(121));
  in_sdl_push_key(29, false);
  in_sdl_push_key(80, false);
  input_shutdown();
  in_sdl_detach_virtual_controller(index);
  EXPECT_EQ(events.front(), (std::pair<uint32_t, uint32_t>{0, 15}));
}

}  // namespace
