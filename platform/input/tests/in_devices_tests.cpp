#include "platform/input/in_devices.h"

#include <gtest/gtest.h>

namespace {

// The SDL backend headless: injected events reach the key table and focus,
// a virtual joystick reaches the controller reading.
class SdlInput : public testing::Test {
 protected:
  void SetUp() override {
    in_use_scripted_backend(false);
    ASSERT_TRUE(in_create_system());
  }
  void TearDown() override { in_release_system(); }
};

TEST_F(SdlInput, InjectedKeysAndFocusFollowTheDeviceRules) {
  IN_DEVICE* keyboard = in_create_device(IN_DEVICE_KEYBOARD, 0);
  ASSERT_NE(keyboard, nullptr);
  uint8_t table[256] = {};
  EXPECT_EQ(in_read_keyboard(keyboard, table), IN_ERR_NOTACQUIRED);
  ASSERT_EQ(in_acquire(keyboard), IN_OK);
  ASSERT_TRUE(in_sdl_push_key(88, true));  // numeric Enter
  ASSERT_TRUE(in_sdl_push_key(4, true));   // A
  ASSERT_EQ(in_read_keyboard(keyboard, table), IN_OK);
  EXPECT_EQ(table[0x9C], 0x80);
  EXPECT_EQ(table[0x1E], 0x80);
  ASSERT_TRUE(in_sdl_push_key(4, false));
  ASSERT_EQ(in_read_keyboard(keyboard, table), IN_OK);
  EXPECT_EQ(table[0x1E], 0);

  ASSERT_TRUE(in_sdl_push_focus(false));
  EXPECT_EQ(in_read_keyboard(keyboard, table), IN_ERR_INPUTLOST);
  EXPECT_EQ(in_acquire(keyboard), IN_ERR_OTHERAPPHASPRIO);
  EXPECT_EQ(in_read_keyboard(keyboard, table), IN_ERR_NOTACQUIRED);
  ASSERT_TRUE(in_sdl_push_focus(true));
  EXPECT_EQ(in_acquire(keyboard), IN_OK);
  EXPECT_EQ(in_read_keyboard(keyboard, table), IN_OK);
}

TEST_F(SdlInput, AVirtualJoystickIsReadInTheAxisRange) {
  const int32_t index = in_sdl_attach_virtual_controller(3, 12);
  ASSERT_GE(index, 0);
  IN_DEVICE* pad = in_create_device(IN_DEVICE_CONTROLLER, index);
  ASSERT_NE(pad, nullptr);
  ASSERT_EQ(in_set_axis_range(pad, 0, -16383, 16383), IN_OK);
  ASSERT_EQ(in_set_axis_range(pad, 1, -16383, 16383), IN_OK);
  IN_CAPS caps = {};
  ASSERT_EQ(in_get_caps(pad, &caps), IN_OK);
  EXPECT_EQ(caps.buttons, 12u);
  ASSERT_EQ(in_acquire(pad), IN_OK);
  in_sdl_set_virtual_controller(index, 32767, -32768, 0x801u);
  ASSERT_EQ(in_poll(pad), IN_OK);
  IN_CONTROLLER_READING reading = {};
  ASSERT_EQ(in_read_controller(pad, &reading), IN_OK);
  EXPECT_EQ(reading.x, 16383);
  EXPECT_EQ(reading.y, -16383);
  EXPECT_EQ(reading.buttons[0], 0x80);
  EXPECT_EQ(reading.buttons[11], 0x80);
  EXPECT_EQ(reading.buttons[1], 0);
  char name[64];
  EXPECT_EQ(in_device_name(pad, name, sizeof name), IN_OK);
  EXPECT_NE(name[0], 0);
  in_release_device(pad);
  in_sdl_detach_virtual_controller(index);
}

TEST(InputKeyNames, EnglishNamesByScanCode) {
  char name[32];
  EXPECT_TRUE(in_key_name(0x1E, name, sizeof name));
  EXPECT_STREQ(name, "A");
  EXPECT_TRUE(in_key_name(0x9C, name, sizeof name));
  EXPECT_STREQ(name, "Num Enter");
  EXPECT_FALSE(in_key_name(0x97, name, sizeof name));
  EXPECT_STREQ(name, "");
}

}  // namespace
