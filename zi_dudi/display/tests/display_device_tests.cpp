#include <cstring>

#include "zi_dudi/display/display_resource_log.h"

#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using DisplayModes = DisplayRecording;
using DisplayLifecycle = DisplayRecording;

TEST_F(DisplayModes, HardwareModesThenReferenceModesInReportedOrder) {
  auto& adapter = gfx_recording_adapters()[0];
  adapter.modes = {{800, 600, 300, GFX_FMT_X8R8G8B8}, {640, 480, 60, GFX_FMT_R5G6B5}, {640, 480, 0, 51}};
  ASSERT_TRUE(display_create(nullptr, nullptr, true));
  ASSERT_EQ(display_get_adapter_count(), 2u);
  EXPECT_EQ(display_get_adapter(0).device_type, GFX_DEVTYPE_HAL);
  EXPECT_EQ(display_get_adapter(1).device_type, GFX_DEVTYPE_REF);
  ASSERT_EQ(display_get_mode_count(), 6u);
  const DISPLAY_MODE first = display_get_mode(0);
  EXPECT_EQ(first.width, 800);
  EXPECT_EQ(first.refresh_rate, 44);  // 300 Hz in 8 bits
  EXPECT_EQ(first.pixel_format, PIXEL_FORMAT_X888);
  EXPECT_EQ(display_get_mode(1).pixel_format, PIXEL_FORMAT_565);
  EXPECT_EQ(display_get_mode(2).pixel_format, PIXEL_FORMAT_COUNT);
  EXPECT_EQ(display_get_mode(3).adapter, 1);
  EXPECT_EQ(display_get_mode(3).device_type, GFX_DEVTYPE_REF);
  // Outside the table: an empty record of no format.
  EXPECT_EQ(display_get_mode(6).pixel_format, PIXEL_FORMAT_COUNT);
  EXPECT_EQ(display_get_mode(-1).width, 0);
  EXPECT_EQ(display_get_adapter(9).device_type, 0u);
}

TEST_F(DisplayModes, FormatBitsPutX888BeforeAndDepthBitsFollowTheirFormats) {
  gfx_recording_refuse_format(GFX_FMT_A8R8G8B8, 0, GFX_RTYPE_TEXTURE);
  gfx_recording_refuse_format(GFX_FMT_D32);
  gfx_recording_refuse_format(GFX_FMT_DXT3);
  ASSERT_TRUE(display_create(nullptr, nullptr, false));
  const DISPLAY_MODE mode = display_get_mode(0);
  EXPECT_EQ(mode.texture_formats, 0xBF);  // bit 6 (8888) clear, bit 5 (X888) set
  EXPECT_EQ(mode.render_texture_formats, 0xBF);
  EXPECT_EQ(mode.render_surface_formats, 0xFF);
  EXPECT_EQ(mode.depth_formats, 0x1D);  // D16, D15S1, D24S8, D24X8
  EXPECT_EQ(mode.compressed_formats, 0x5);
  EXPECT_EQ(mode.multisample_types, 0x5);  // 2 and 4 samples
}

TEST_F(DisplayModes, OnlyThePrimaryAdapterUnlessAllAreAskedForAndTablesGrow) {
  auto& adapters = gfx_recording_adapters();
  adapters.push_back(adapters[0]);
  adapters[1].modes.clear();
  for (uint32_t i = 0; i < 40; ++i) adapters[1].modes.push_back({640 + i, 480, 60, GFX_FMT_X8R8G8B8});
  adapters[1].identifier_fails = true;
  ASSERT_TRUE(display_create(nullptr, nullptr, true));
  EXPECT_EQ(display_get_adapter_count(), 2u);
  display_destroy();
  command_line_parse("-ENUM_ALL_HAL_ADAPTERS");
  ASSERT_TRUE(display_create(nullptr, nullptr, true));
  ASSERT_EQ(display_get_adapter_count(), 4u);
  ASSERT_EQ(display_get_mode_count(), 2u * (6 + 40));
  EXPECT_EQ(display_get_mode(6 + 39).width, 679);
  EXPECT_STREQ(display_get_adapter(1).description, "Renderer 1");
  EXPECT_STREQ(display_get_adapter(1).driver, "Unknown");
  EXPECT_EQ(display_get_adapter(1).driver_not_certified, 1);
  EXPECT_STREQ(display_get_adapter(0).driver, "recording.so 1.2.3.4 WHQL");
}

TEST_F(DisplayModes, AdapterTextsAreCutToTheirFields) {
  GFX_ADAPTER_IDENTIFIER& identifier = gfx_recording_adapters()[0].identifier;
  std::memset(identifier.description, 'd', sizeof identifier.description);  // no terminator
  ASSERT_TRUE(display_create(nullptr, nullptr, false));
  EXPECT_EQ(std::strlen(display_get_adapter(0).description), 511u);
}

TEST_F(DisplayLifecycle, ChecksFailBeforeAnyDeviceCall) {
  ASSERT_TRUE(display_create(acquire, release, false));
  gfx_recording_set_desktop_bits(16);
  gfx_recording_clear_log();
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_NONE, false, true, 0, 2, false));  // X888 on 16 bits
  EXPECT_FALSE(display_open_mode(99, DEPTH_FORMAT_NONE, false, false, 0, 2, false));
  EXPECT_FALSE(display_open_mode(-1, DEPTH_FORMAT_NONE, false, false, 0, 2, false));
  EXPECT_FALSE(display_open_mode(0, static_cast<DEPTH_FORMAT>(6), false, false, 0, 2, false));
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_NONE, false, false, 1, 2, false));
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_NONE, false, false, 3, 2, false));
  EXPECT_TRUE(gfx_recording_log().empty());
  EXPECT_EQ(acquired + released, 0);
  // The 565 mode suits a 16-bit desktop.
  EXPECT_TRUE(display_open_mode(3, DEPTH_FORMAT_NONE, false, true, 0, 2, false));
}

TEST_F(DisplayLifecycle, ModeChangeResetsOnTheSameAdapterWithHooksOnceEach) {
  open_first_mode();
  EXPECT_EQ(acquired, 1);
  EXPECT_EQ(released, 0);
  EXPECT_EQ(display_get_clear_colour(), 0xFF000000u);
  ASSERT_TRUE(display_open_mode(2, DEPTH_FORMAT_D16, true, false, 0, 2, false));
  EXPECT_EQ(acquired, 2);
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(calls("create_device").empty());
  EXPECT_EQ(calls("reset"), std::vector<std::string>{"reset 1024x768 22 2 full"});
  // Two back buffers cleared: target and depth, no stencil for D16.
  EXPECT_EQ(calls("clear"), (std::vector<std::string>{"clear 3 ff000000 1 0", "clear 3 ff000000 1 0"}));
  EXPECT_EQ(display_get_back_buffer_format(), PIXEL_FORMAT_X888);
  EXPECT_EQ(display_get_depth_format(), DEPTH_FORMAT_D16);
  EXPECT_FALSE(display_is_windowed());
}

TEST_F(DisplayLifecycle, DefaultAcquireHookOpensTheDeviceAndAnswersFalse) {
  ASSERT_TRUE(display_create(nullptr, nullptr, false));
  EXPECT_FALSE(display_open_mode(0, DEPTH_FORMAT_NONE, false, true, 0, 2, false));
  EXPECT_NE(display_device, nullptr);
  EXPECT_EQ(calls("create_device").size(), 1u);
  EXPECT_FALSE(display_resources_acquired());
}

TEST_F(DisplayLifecycle, LostDeviceWaitsThenResetsAndReacquires) {
  open_first_mode();
  gfx_simulate_device_loss(2);
  EXPECT_TRUE(display_handle_lost_device());
  EXPECT_TRUE(display_handle_lost_device());
  EXPECT_EQ(released, 0);
  EXPECT_FALSE(display_handle_lost_device());  // not reset: released, reset, acquired
  EXPECT_EQ(released, 1);
  EXPECT_EQ(acquired, 2);
  EXPECT_EQ(calls("reset").size(), 1u);
  EXPECT_FALSE(display_handle_lost_device());
  EXPECT_EQ(acquired, 2);
}

TEST_F(DisplayLifecycle, LostDeviceWaitAfterDestroyHasNothingToRecreate) {
  open_first_mode();
  display_destroy();
  const size_t created = calls("create_device").size();
  EXPECT_FALSE(display_handle_lost_device());
  EXPECT_EQ(calls("create_device").size(), created);
}

TEST_F(DisplayLifecycle, ResetRefusedWhileADefaultPoolResourceLives) {
  open_first_mode();
  GFX_TEXTURE* texture = nullptr;
  ASSERT_FALSE(gfx_failed(display_device->create_texture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_DEFAULT, &texture)));
  EXPECT_FALSE(display_open_mode(1, DEPTH_FORMAT_NONE, false, true, 0, 2, false));
  EXPECT_EQ(display_device, nullptr);
  EXPECT_EQ(display_current_mode, -1);
  texture->release();
  // The next open makes a new device.
  EXPECT_TRUE(display_open_mode(1, DEPTH_FORMAT_NONE, false, true, 0, 2, false));
  EXPECT_EQ(calls("create_device").size(), 1u);
}

TEST_F(DisplayLifecycle, RecreatedDeviceTakesBackBuffersFromTrippleBufferOption) {
  for (const bool tripple : {false, true}) {
    SCOPED_TRACE(tripple);
    command_line_clear();
    if (tripple) command_line_parse("-tripple-buffer");
    open_first_mode();
    gfx_simulate_device_loss(0);
    gfx_recording_fail("reset", GFX_ERR_DEVICELOST, 1);
    EXPECT_FALSE(display_handle_lost_device());
    const std::vector<std::string> created = calls("create_device");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_NE(created[0].find(tripple ? " 22 1 windowed" : " 22 2 windowed"), std::string::npos) << created[0];
    display_destroy();
  }
}

TEST_F(DisplayLifecycle, SceneClearsFollowTheDepthFormat) {
  open_first_mode();  // D24S8: stencil too
  display_show_statistics(false);  // as the game runs: present presents only
  EXPECT_TRUE(display_begin_scene(false, false));
  EXPECT_TRUE(display_in_scene.load());
  EXPECT_TRUE(display_end_scene());
  EXPECT_TRUE(display_begin_scene(true, true));
  EXPECT_TRUE(display_end_scene());
  EXPECT_TRUE(display_present());
  EXPECT_TRUE(display_clear(false, false));
  EXPECT_EQ(gfx_recording_log(), (std::vector<std::string>{"begin_scene", "end_scene", "clear 7 ff000000 1 0",
                                                           "begin_scene", "end_scene", "present"}));
  gfx_recording_fail("clear", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(display_begin_scene(true, false));
  EXPECT_FALSE(display_in_scene.load());
}

}  // namespace
