// Surface and texture utilities: the tile and piece plans as tables; on
// llvmpipe a grab after a mode change, a grab drawn back through a 256 x 256
// texture, tiled pictures in their own and in a fallback format, and the
// shell's start-up showing the splash picture.
#include "game/util/display_surfaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/full_screen_image_stand_in.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "game/util/tests/screen_grabs.h"
#include "zi_dudi/display/tests/support/display_screens.h"

namespace {

TEST(TiledImagePlan, TileSizesFollowTheAdapterLimits) {
  struct CASE {
    uint32_t width, height;
    TILE_LIMITS limits;
    bool planned;
    uint32_t tile_width, tile_height;
  };
  const CASE cases[] = {
      {1024, 768, {2048, 2048, true, true}, true, 256, 256},      // 4 x 3 tiles
      {256, 256, {2048, 2048, true, true}, true, 128, 128},       // never as large as the picture
      {256, 256, {16384, 16384, false, false}, true, 128, 128},
      {1024, 768, {16384, 16384, false, false}, true, 512, 384},  // each axis on its own
      {640, 480, {2048, 2048, true, true}, true, 32, 32},
      {640, 480, {2048, 1024, false, true}, true, 128, 32},
      {1024, 768, {300, 300, true, false}, true, 256, 256},       // stepping down by one
      {3, 3, {2048, 2048, true, true}, true, 1, 1},               // nine one-pixel tiles
      {1, 1, {2048, 2048, true, true}, false, 0, 0},              // a side of 1: the search reaches 0
      {1, 64, {2048, 2048, false, false}, false, 0, 0},
      {4099, 4099, {16384, 16384, false, false}, false, 0, 0},    // prime: more than 4,096 tiles
      {1024, 768, {0, 0, false, false}, false, 0, 0},             // no adapter
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(std::to_string(test.width) + " x " + std::to_string(test.height));
    uint32_t width = 99;
    uint32_t height = 99;
    EXPECT_EQ(plan_image_tiles(test.width, test.height, test.limits, &width, &height), test.planned);
    EXPECT_EQ(width, test.tile_width);
    EXPECT_EQ(height, test.tile_height);
  }
}

TEST(TiledPieces, PlanThroughATextureRegion) {
  struct CASE {
    uint32_t surface_width, surface_height, texture_width, texture_height;
    float u, v, su, sv;
    bool planned;
    uint32_t step_x, step_y, remainder_x, remainder_y, columns, rows, upload_x, upload_y;
  };
  const CASE cases[] = {
      {1024, 768, 256, 256, 0, 0, 1, 1, true, 254, 254, 8, 6, 5, 4, 1, 1},
      {800, 600, 256, 256, 0, 0, 1, 1, true, 254, 254, 38, 92, 4, 3, 1, 1},
      {508, 254, 256, 256, 0, 0, 1, 1, true, 254, 254, 0, 0, 2, 1, 1, 1},        // exact: no remainder piece
      {1024, 768, 256, 256, 0.5f, 0.5f, 0.5f, 0.5f, true, 126, 126, 16, 12, 9, 7, 129, 129},
      {1024, 768, 2, 2, 0, 0, 1, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},              // no room inside the borders
      {1024, 768, 256, 256, 0, 0, 0.01f, 1, false, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(std::to_string(test.surface_width) + " through " + std::to_string(test.texture_width) + " at " +
                 std::to_string(test.u));
    TILED_PIECES plan{};
    ASSERT_EQ(plan_tiled_pieces(test.surface_width, test.surface_height, test.texture_width, test.texture_height,
                                test.u, test.v, test.su, test.sv, &plan),
              test.planned);
    if (!test.planned) continue;
    EXPECT_EQ(plan.step_x, test.step_x);
    EXPECT_EQ(plan.step_y, test.step_y);
    EXPECT_EQ(plan.remainder_x, test.remainder_x);
    EXPECT_EQ(plan.remainder_y, test.remainder_y);
    EXPECT_EQ(plan.columns, test.columns);
    EXPECT_EQ(plan.rows, test.rows);
    EXPECT_EQ(plan.upload_x, test.upload_x);
    EXPECT_EQ(plan.upload_y, test.upload_y);
    EXPECT_EQ(plan.border, 1u);
    EXPECT_FLOAT_EQ(plan.u_start, test.u + 1.0f / static_cast<float>(test.texture_width));
    EXPECT_FLOAT_EQ(plan.u_extent, test.su - 2.0f / static_cast<float>(test.texture_width));
  }
}

TEST(SurfacePtr, EmptyPointerAnswersDefaults) {
  SURFACE_PTR empty;
  EXPECT_EQ(empty.pixel_format(), PIXEL_FORMAT_8888);
  EXPECT_EQ(empty.draw_over_screen(nullptr, 0, 0, 1, 1, COLOUR{255, 255, 255, 255}), 0);
  EXPECT_EQ(last_frame_surface().get(), nullptr);
}

std::string test_name() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(test->test_suite_name()) + "." + test->name();
}

// The display library on EGL (llvmpipe) with the display manager's mode.
class DisplaySurfacesGl : public GameDisplayGl {
 protected:
  void SetUp() override {
    GameDisplayGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen_ = SPRITE_RECT{0, 0, 1024, 768};
    ASSERT_TRUE(sprite_set_viewport(&screen_, nullptr));
  }
  void TearDown() override {
    last_frame_surface().release();
    full_screen_image().release();
    GameDisplayGl::TearDown();
  }
  // Coloured blocks of 64 x 48 virtual units over a grey ground, presented.
  static void draw_blocks() {
    display_set_clear_colour(0xFF404040u);
    ASSERT_TRUE(display_begin_scene(true, true));
    ASSERT_TRUE(sprite_begin());
    sprite_set_texture(nullptr);
    for (int32_t y = 0; y < 768; y += 48) {
      for (int32_t x = 0; x < 1024; x += 64) {
        const auto r = static_cast<uint8_t>(x / 4);
        const auto g = static_cast<uint8_t>(y / 3);
        sprite_set_colour(COLOUR{static_cast<uint8_t>((x + y) & 255), g, r, 255});
        sprite_draw(x, y, x + 64, y + 48, 0, 0, 1, 1);
      }
    }
    sprite_end();
    ASSERT_TRUE(display_end_scene());
    ASSERT_TRUE(display_present());
  }
  SPRITE_RECT screen_{};
};

TEST_F(DisplaySurfacesGl, GrabAfterAModeChangeTakesTheNewSize) {
  draw_blocks();
  SURFACE_PTR& grab = last_frame_surface();
  grab.grab_screen();
  ASSERT_NE(grab.get(), nullptr);
  uint32_t width = 0;
  uint32_t height = 0;
  grab.get()->get_size(&width, &height);
  EXPECT_EQ(width, 800u);
  EXPECT_EQ(height, 600u);
  EXPECT_EQ(grab.pixel_format(), display_get_mode_pixel_format());
  const SURFACE* first = grab.get();
  grab.grab_screen();
  EXPECT_EQ(grab.get(), first);  // same mode: the surface is kept

  ASSERT_TRUE(display_manager().set_display_mode(1024, 768, 1));
  ASSERT_TRUE(sprite_set_viewport(&screen_, nullptr));
  draw_blocks();
  grab.grab_screen();
  ASSERT_NE(grab.get(), nullptr);
  grab.get()->get_size(&width, &height);
  EXPECT_EQ(width, 1024u);
  EXPECT_EQ(height, 768u);
  const SCREEN screen = screens_read_surface(grab.get());
  screens_write_png(test_name(), screen);
  // A block's middle: x 96 (block 1), y 72 (block 1) in virtual units.
  const uint32_t pixel = screen.pixels[72 * 1024 + 96];
  EXPECT_EQ(pixel & 0xFFFFFFu, 0x101070u);
}

TEST_F(DisplaySurfacesGl, GrabDrawnBackThroughA256TextureReproducesTheFrame) {
  draw_blocks();
  SURFACE_PTR before;
  before.grab_screen();
  ASSERT_NE(before.get(), nullptr);

  TEXTURE* texture = create_texture(256, 256, before.pixel_format(), false, 1);
  ASSERT_NE(texture, nullptr);
  display_set_clear_colour(0xFF000000u);
  ASSERT_TRUE(display_begin_scene(true, true));
  EXPECT_EQ(before.draw_over_screen(texture, 0.0f, 0.0f, 1.0f, 1.0f, COLOUR{255, 255, 255, 255}), 1);
  ASSERT_TRUE(display_end_scene());
  ASSERT_TRUE(display_present());
  SURFACE_PTR after;
  after.grab_screen();
  EXPECT_EQ(before.draw_over_screen(texture, 0.0f, 0.0f, 2.0f / 256.0f, 1.0f, COLOUR{255, 255, 255, 255}), 0);
  destroy_texture(texture);

  const SCREEN wanted = screens_read_surface(before.get());
  const SCREEN got = screens_read_surface(after.get());
  screens_write_png(test_name(), got);
  // Piece edges land within a pixel of the frame's: a seam column or row may differ.
  EXPECT_LE(pixels_off(wanted, got, 6), 800 * 600 / 50);
  EXPECT_GE(pixels_off(wanted, got, 6), 0);
}

// Writes a 256 x 256 24-bit picture (red rising to the right, green downwards).
std::string write_picture(const std::filesystem::path& folder) {
  IMAGE* image = create_image(256, 256, PIXEL_FORMAT_888);
  for (uint32_t y = 0; y < 256; ++y) {
    for (uint32_t x = 0; x < 256; ++x) {
      image->set_pixel(x, y, COLOUR{64, static_cast<uint8_t>(y), static_cast<uint8_t>(x), 255});
    }
  }
  const std::string path = (folder / "picture.tga").string();
  const std::u16string wide(path.begin(), path.end());
  EXPECT_TRUE(image->save_tga(wide.c_str(), PIXEL_FORMAT_888));
  destroy_image(image);
  return path;
}

TEST_F(DisplaySurfacesGl, TiledPictureInItsOwnOrAFallbackFormat) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "valdrec_tiled_image";
  std::filesystem::create_directories(folder);
  const std::string path = write_picture(folder);
  struct CASE {
    uint32_t support;  // texture formats the adapter offers, bit n = format n
    PIXEL_FORMAT loaded;
  };
  const CASE cases[] = {
      {(1u << PIXEL_FORMAT_888) | (1u << PIXEL_FORMAT_8888), PIXEL_FORMAT_888},
      {(1u << PIXEL_FORMAT_8888) | (1u << PIXEL_FORMAT_565), PIXEL_FORMAT_8888},  // 888, X888, then 8888
  };
  for (const CASE& test : cases) {
    SCOPED_TRACE(test.loaded);
    display_set_texture_format_support(test.support);
    TILED_IMAGE tiled;
    EXPECT_EQ(tiled.colour, (COLOUR{255, 255, 255, 255}));
    ASSERT_TRUE(tiled.open(path.c_str()));
    ASSERT_NE(tiled.image, nullptr);
    EXPECT_EQ(tiled.image->get_pixel_format(), test.loaded);
    EXPECT_EQ(tiled.tile_width, 128u);
    EXPECT_EQ(tiled.tile_height, 128u);
    EXPECT_EQ(tiled.count, 4u);
    tiled.upload();
    tiled.drop_image();
    EXPECT_EQ(tiled.image, nullptr);
    for (uint32_t k = 0; k < tiled.count; ++k) EXPECT_NE(tiled.textures[k], nullptr) << k;
    EXPECT_EQ(tiled.release_textures(), 0);
    EXPECT_EQ(tiled.columns, 0u);
    EXPECT_EQ(tiled.textures, nullptr);
  }
  TILED_IMAGE missing;
  EXPECT_FALSE(missing.open((folder / "none.tga").string().c_str()));
  std::filesystem::remove_all(folder);
}

TEST_F(DisplaySurfacesGl, TiledPictureCoversTheScreen) {
  full_screen_image().show(VALDREC_SOURCE_DIR "/data/menu/splash.tga", 1.5f);
  ASSERT_EQ(full_screen_image().picture.count, 4u);  // 512 x 384 tiles
  display_manager().set_overlay_image(&full_screen_image());
  ASSERT_TRUE(display_manager().render_frame());
  SURFACE_PTR grab;
  grab.grab_screen();
  const SCREEN got = screens_read_surface(grab.get());
  screens_write_png(test_name(), got);
  const SCREEN wanted = splash_scaled_to(800, 600);
  EXPECT_LE(pixels_off(wanted, got, 24), 800 * 600 / 50);
  EXPECT_GE(pixels_off(wanted, got, 24), 0);
}

}  // namespace
