// Tiled screen capture: the tile plan and the file sizes without a device,
// and on llvmpipe the tiled picture against one render of the test scene.
#include "game/util/screen_capture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/front_end/preferences_stand_in.h"
#include "game/util/tests/screen_grabs.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/tests/support/display_screens.h"

namespace {

std::string test_name() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

std::filesystem::path scratch_folder() {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / ("capture_" + test_name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Width and height from a TGA file's header; 0 x 0 when it cannot be read.
std::pair<uint32_t, uint32_t> tga_size(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[18] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
  return {uint32_t{header[12]} | uint32_t{header[13]} << 8, uint32_t{header[14]} | uint32_t{header[15]} << 8};
}

bool same_matrix(const GFX_MATRIX& a, const GFX_MATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player_preferences_reset();
    display_manager_reset();
    capture_back_buffer_option = nullptr;
  }
  void TearDown() override { player_preferences_reset(); }
};

}  // namespace

TEST_F(ScreenCaptureTest, TilePlanCoversTheRenderExactly) {
  struct CASE {
    uint32_t width, height;
    int32_t input_scale;
    uint32_t columns, rows, last_width, last_height;
  };
  const CASE cases[] = {
      {1024, 768, 1, 4, 3, 0, 0},
      {1000, 750, 1, 4, 3, 232, 238},
      {1000, 750, 2, 8, 6, 208, 220},
      {256, 256, 1, 1, 1, 0, 0},
      {1, 1, 1, 1, 1, 1, 1},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " scale " + std::to_string(c.input_scale));
    player_preferences.tga_capture_input_scale = c.input_scale;
    SCREEN_CAPTURE capture(&display_manager(), &display_manager().camera);
    capture.render_tiles(c.width, c.height);
    EXPECT_EQ(capture.render_width, c.width * static_cast<uint32_t>(c.input_scale));
    EXPECT_EQ(capture.columns, c.columns);
    EXPECT_EQ(capture.rows, c.rows);
    EXPECT_EQ(capture.last_width, c.last_width);
    EXPECT_EQ(capture.last_height, c.last_height);
    // The fields hold the last tile: it ends exactly at the picture's edge.
    EXPECT_EQ(capture.right, 1.0f);
    EXPECT_EQ(capture.bottom, 1.0f);
    EXPECT_EQ(capture.viewport_width, c.last_width != 0 ? c.last_width : 256u);
    ASSERT_NE(capture.get_image(), nullptr);
    EXPECT_EQ(capture.get_image()->get_width(), c.width);
    EXPECT_EQ(capture.get_image()->get_height(), c.height);
  }
}

TEST_F(ScreenCaptureTest, FileSizeFallsBackToTheDefaultsAndAFailedWriteIsReported) {
  struct CASE {
    int32_t width;
    float aspect;
    uint32_t file_width, file_height;
  };
  const CASE cases[] = {
      {800, 1.333333f, 800, 600}, {0, 1.333333f, 1024, 768},  {-5, 2.0f, 1024, 512},
      {16385, 1.0f, 1024, 1024},  {16, 0.0f, 16, 12},          {16, -1.0f, 16, 12},
      {16384, 8192.0f, 16384, 2}, {3, 1.333333f, 3, 2},
  };
  const std::filesystem::path folder = scratch_folder();
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " aspect " + std::to_string(c.aspect));
    player_preferences.tga_capture_aspect = c.aspect;
    const std::filesystem::path path = folder / "shot.tga";
    std::filesystem::remove(path);
    SCREEN_CAPTURE capture(&display_manager(), &display_manager().camera);
    EXPECT_TRUE(capture.capture_to_file(path.string().c_str(), c.width));
    EXPECT_EQ(tga_size(path), std::make_pair(c.file_width, c.file_height));
    EXPECT_EQ(capture.get_image(), nullptr);
  }
  SCREEN_CAPTURE capture(&display_manager(), &display_manager().camera);
  EXPECT_FALSE(capture.capture_to_file((folder / "missing" / "shot.tga").string().c_str(), 64));
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

namespace {

SCREEN screen_of_image(const IMAGE* image) {
  SCREEN screen;
  screen.width = static_cast<int32_t>(image->get_width());
  screen.height = static_cast<int32_t>(image->get_height());
  for (uint32_t y = 0; y < image->get_height(); ++y) {
    for (uint32_t x = 0; x < image->get_width(); ++x) {
      const COLOUR c = image->get_pixel(x, y);
      screen.pixels.push_back(0xFF000000u | uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
    }
  }
  return screen;
}

class ScreenCaptureGl : public GameDisplayGl {
 protected:
  void SetUp() override {
    player_preferences_reset();
    capture_back_buffer_option = nullptr;
    GameDisplayGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    display_set_clear_colour(0xFF101010u);
  }
  void TearDown() override {
    player_preferences_reset();
    GameDisplayGl::TearDown();
  }

  // The test scene rendered once at the size, scaled to the output size.
  static SCREEN one_render(uint32_t width, uint32_t height, uint32_t out_width, uint32_t out_height) {
    SURFACE* target = create_render_surface(width, height, display_get_mode_pixel_format(), display_get_depth_kind());
    EXPECT_NE(target, nullptr);
    if (target == nullptr) return SCREEN{};
    DISPLAY_MANAGER& manager = display_manager();
    manager.prepare_views(manager.camera);
    manager.views[0].viewport[2] = width;
    manager.views[0].viewport[3] = height;
    const LOCK_RECT area{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    EXPECT_TRUE(manager.apply_view(0));
    EXPECT_TRUE(target->begin_render(true, true, &area));
    manager.draw_view(0);
    EXPECT_TRUE(target->end_render());
    IMAGE* scaled = create_image(out_width, out_height, PIXEL_FORMAT_888);
    EXPECT_TRUE(scaled->lock_write().scale_from(target->lock_read(), SCALE_FILTER_AREA_EXACT));
    target->unlock();
    destroy_surface(target);
    SCREEN screen = screen_of_image(scaled);
    destroy_image(scaled);
    return screen;
  }

  // Renders a capture of the size and compares it with one render.
  void expect_capture_matches(uint32_t width, uint32_t height, int32_t input_scale) {
    player_preferences.tga_capture_input_scale = input_scale;
    const auto scale = static_cast<uint32_t>(input_scale);
    const SCREEN wanted = one_render(width * scale, height * scale, width, height);
    const GFX_MATRIX view = display_get_view_matrix();
    const GFX_MATRIX projection = display_get_projection_matrix();
    SCREEN_CAPTURE capture(&display_manager(), &display_manager().camera);
    capture.render_tiles(width, height);
    ASSERT_NE(capture.get_image(), nullptr);
    const SCREEN got = screen_of_image(capture.get_image());
    screens_write_png(test_name(), got);
    screens_write_png(test_name() + ".wanted", wanted);
    EXPECT_EQ(pixels_off(wanted, got, 6), 0);
    // Something of every colour shows: the scene was drawn, not only cleared.
    int32_t lit = 0;
    for (uint32_t pixel : got.pixels) lit += (pixel & 0xFFFFFFu) != 0x101010u ? 1 : 0;
    EXPECT_GT(lit, got.width * got.height / 2);
    EXPECT_TRUE(same_matrix(view, display_get_view_matrix()));
    EXPECT_TRUE(same_matrix(projection, display_get_projection_matrix()));
    EXPECT_EQ(player_preferences.unit_detail, 3);
    EXPECT_EQ(player_preferences.building_detail, 2);
    EXPECT_EQ(player_preferences.building_detail_percent, 50);
    capture.release();
    EXPECT_EQ(capture_target(), nullptr);
  }
};

}  // namespace

TEST_F(ScreenCaptureGl, TiledPictureEqualsOneRender) {
  display_set_projection_matrix(display_perspective_fov_lh(1.0f, 1.5f, 2.0f, 300.0f));
  display_set_view_look_at(GFX_VECTOR{1.0f, 2.0f, -3.0f}, GFX_VECTOR{0.0f, 0.0f, 5.0f}, GFX_VECTOR{0.0f, 1.0f, 0.0f});
  expect_capture_matches(1000, 750, 1);
}

TEST_F(ScreenCaptureGl, InputScaleTwoHalvesEveryTile) { expect_capture_matches(500, 375, 2); }

TEST_F(ScreenCaptureGl, TextureTargetMakesNoImageAndWritesNoFile) {
  TEXTURE* texture = create_render_texture(256, 256, display_get_mode_pixel_format(), display_get_depth_kind(), false);
  ASSERT_NE(texture, nullptr);
  const std::filesystem::path folder = scratch_folder();
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  const GFX_MATRIX projection = display_get_projection_matrix();
  SCREEN_CAPTURE capture(&display_manager(), &display_manager().camera);
  capture.render_to_texture(texture, 256, 256);
  std::filesystem::current_path(before);
  EXPECT_EQ(capture.get_image(), nullptr);
  EXPECT_EQ(capture_target(), nullptr);
  EXPECT_EQ(capture.columns, 1u);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_TRUE(same_matrix(projection, display_get_projection_matrix()));
  EXPECT_EQ(player_preferences.unit_detail, 3);
  destroy_texture(texture);
}
