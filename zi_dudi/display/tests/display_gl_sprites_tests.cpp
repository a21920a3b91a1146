// The sprite batcher, display fonts and text buffers drawing on the GL
// backend (llvmpipe) into a 256 x 128 target, one virtual unit to a pixel,
// compared with golden pictures and with each other.
#include "zi_dudi/display/tests/display_gl_fixture.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/sys/sys_path.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_font.h"
#include "zi_dudi/display/display_image.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/texture_font.h"

namespace {

constexpr uint32_t WIDTH = 256, HEIGHT = 128;

class DisplayGlSprites : public DisplayGl {
 protected:
  void SetUp() override {
    DisplayGl::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A wider target than the fixture's own.
    display_device->set_render_target(nullptr, nullptr);
    target_->release();
    depth_->release();
    ASSERT_FALSE(gfx_failed(display_device->create_render_target(WIDTH, HEIGHT, GFX_FMT_X8R8G8B8, 0, true, &target_)));
    ASSERT_FALSE(gfx_failed(display_device->create_depth_stencil_surface(WIDTH, HEIGHT, GFX_FMT_D24S8, 0, &depth_)));
    ASSERT_FALSE(gfx_failed(display_device->set_render_target(target_, depth_)));
    ASSERT_TRUE(display_set_viewport_values(0, 0, WIDTH, HEIGHT, 0.0f, 1.0f));
    const SPRITE_RECT area{0, 0, static_cast<int32_t>(WIDTH), static_cast<int32_t>(HEIGHT)};
    const GFX_VIEWPORT viewport{0, 0, WIDTH, HEIGHT, 0.0f, 1.0f};
    ASSERT_TRUE(sprite_set_viewport(&area, &viewport));
    display_set_clear_colour(0xFF000000u);
    ASSERT_TRUE(display_begin_scene(true, true));
  }
  void TearDown() override {
    if (display_device != nullptr) sprite_set_texture(nullptr);
    for (TEXTURE* texture : made_) destroy_texture(texture);
    DisplayGl::TearDown();
  }
  // A 4 x 4 opaque white texture: sprites then show their colour.
  TEXTURE* white() {
    IMAGE* image = create_image(4, 4, PIXEL_FORMAT_8888);
    image->lock_write().fill(0, 0, 4, 4, COLOUR{255, 255, 255, 255});
    TEXTURE* texture = texture_from_image(image, PIXEL_FORMAT_8888, false, 1);
    destroy_image(image);
    made_.push_back(texture);
    return texture;
  }
  SCREEN screen() { return screens_read_surface(target_); }
  uint32_t at(const SCREEN& s, int32_t x, int32_t y) { return s.pixels[static_cast<size_t>(y * s.width + x)] & 0xFFFFFFu; }
  // The sample's font file.
  static CORE_FONT* sample_font() {
    INPUT_FILE file;
    const std::u16string path = sys_utf8_to_utf16(VALDREC_SOURCE_DIR "/data/fonts/font_14.cuf");
    if (!file.open(path.c_str(), false)) return nullptr;
    return create_core_font(file, nullptr);
  }
  std::vector<TEXTURE*> made_;
};

void colour(uint32_t argb) { sprite_set_colour(COLOUR::from_argb(argb)); }

TEST_F(DisplayGlSprites, ColoursClipStackAndARotatedSpriteAcrossAClipCorner) {
  ASSERT_TRUE(sprite_set_texture(white()));
  ASSERT_TRUE(sprite_set_render_options(true, false, false));
  ASSERT_TRUE(sprite_begin());
  colour(0xFFFF0000u);
  sprite_draw(8, 8, 56, 56, 0, 0, 1, 1);
  colour(0xFF00FF00u);
  sprite_push_clip_rect(SPRITE_RECT{72, 8, 40, 40});
  sprite_push_clip_rect(SPRITE_RECT{80, 16, 60, 60});  // (80, 16, 32, 32) left
  sprite_draw(64, 0, 128, 64, 0, 0, 1, 1);
  sprite_pop_clip_rect();
  colour(0x800000FFu);  // half blue over the green's clip
  sprite_draw(64, 40, 128, 64, 0, 0, 1, 1);
  sprite_pop_clip_rect();
  // A square turned 30 degrees about its centre, over the clip's top-left corner.
  sprite_push_clip_rect(SPRITE_RECT{160, 40, 80, 80});
  colour(0xFFFFFF00u);
  EXPECT_TRUE(sprite_draw_rotated(140, 20, 180, 60, 0, 0, 1, 1, 0.5235988f, 160.0f, 40.0f));
  sprite_pop_clip_rect();
  sprite_end();
  ASSERT_TRUE(display_end_scene());
  const SCREEN s = screen();
  expect_near_colour(at(s, 30, 30), 0xFF0000, 2);
  expect_near_colour(at(s, 90, 30), 0x00FF00, 2);
  expect_near_colour(at(s, 75, 30), 0x000000, 2);    // outside the inner clip
  expect_near_colour(at(s, 90, 45), 0x008080, 3);    // half blue over green
  expect_near_colour(at(s, 90, 55), 0x000000, 2);    // below the outer clip
  expect_near_colour(at(s, 165, 45), 0xFFFF00, 2);   // inside the clip corner
  expect_near_colour(at(s, 155, 35), 0x000000, 2);   // outside it
  EXPECT_TRUE(screens_match_golden("DisplayGlSprites.screen", s,
                                   VALDREC_SOURCE_DIR "/zi_dudi/display/tests/fixtures/display_gl_sprites.png", 3, 24));
}

TEST_F(DisplayGlSprites, KernedTextAndAGlyphTextureTooSmallForTheText) {
  CORE_FONT* core = sample_font();
  ASSERT_NE(core, nullptr);
  core->build_kerning(33, 94, 192, 1, 0);
  DISPLAY_FONT* font = create_display_font(core, PIXEL_FORMAT_8888, 0, 1);
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(sprite_set_render_options(true, false, true));
  ASSERT_TRUE(sprite_begin());
  colour(0xFFFFFFFFu);
  font->draw_text(4, 24, u"AVAWAY To.");
  colour(0xFF80C0FFu);
  font->draw_text_unkerned(4, 56, u"AVAWAY To.");
  sprite_end();
  ASSERT_TRUE(display_end_scene());
  const SCREEN s = screen();
  // The kerned line is narrower than the unkerned one.
  int32_t kerned_right = 0, plain_right = 0;
  for (int32_t y = 0; y < 64; ++y) {
    for (int32_t x = 0; x < static_cast<int32_t>(WIDTH); ++x) {
      if ((at(s, x, y) & 0xFF) < 128) continue;
      (y < 30 ? kerned_right : plain_right) = std::max(y < 30 ? kerned_right : plain_right, x);
    }
  }
  EXPECT_GT(kerned_right, 60);
  EXPECT_LT(kerned_right, plain_right);
  EXPECT_TRUE(screens_match_golden("DisplayGlSprites.kerned_text", s,
                                   VALDREC_SOURCE_DIR "/zi_dudi/display/tests/fixtures/display_gl_kerned_text.png", 3,
                                   24));
  // A glyph texture of two cells draws the same text as one of every glyph.
  DISPLAY_FONT* small = create_display_font(core, PIXEL_FORMAT_8888, 2, 1);
  ASSERT_NE(small, nullptr);
  EXPECT_LT(small->slot_count, 8u);  // a few cells for the 18 glyphs of the text
  SCREEN pictures[2];
  for (int32_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(display_begin_scene(true, true));
    ASSERT_TRUE(sprite_begin());
    colour(0xFFFFFFFFu);
    (i == 0 ? font : small)->draw_text_unkerned(4, 80, u"Eviction: 0123 & Étoile");
    sprite_end();
    ASSERT_TRUE(display_end_scene());
    pictures[i] = screen();
  }
  screens_write_png("DisplayGlSprites.small_glyph_texture", pictures[1]);
  int32_t lit = 0, differing = 0;
  for (size_t p = 0; p < pictures[0].pixels.size(); ++p) {
    lit += (pictures[0].pixels[p] & 0xFF) > 128;
    differing += (pictures[0].pixels[p] & 0xFFFFFF) != (pictures[1].pixels[p] & 0xFFFFFF);
  }
  EXPECT_GT(lit, 300);
  EXPECT_EQ(differing, 0);
  destroy_display_font(small);
  destroy_display_font(font);
  destroy_core_font(core);
}

TEST_F(DisplayGlSprites, TextBufferWithTabsAndLineFeeds) {
  TEXTURE_FONT* font = display_get_debug_font();
  ASSERT_NE(font, nullptr);
  TEXT_BUFFER text(create_vertex_buffer(VERTEX_FORMAT_CODE{{0x10, 0x61, 0x00}}, 600, false, 3, true, false, 1), font);
  EXPECT_EQ(text.write_text(u"fps\t60\tframes\nvrt\t1234\nline feeds: \u00c9t\u00e9", 4, 2, 0), 31u);
  EXPECT_EQ(text.data().text_height, 3 * DEBUG_FONT_LINE_HEIGHT);
  ASSERT_TRUE(sprite_set_render_options(true, false, true));
  ASSERT_TRUE(sprite_begin());
  colour(0xFF40FF40u);
  EXPECT_TRUE(text.draw());
  sprite_end();
  ASSERT_TRUE(display_end_scene());
  const SCREEN s = screen();
  EXPECT_TRUE(screens_match_golden("DisplayGlSprites.text_buffer", s,
                                   VALDREC_SOURCE_DIR "/zi_dudi/display/tests/fixtures/display_gl_text_buffer.png", 3,
                                   24));
  // "60" starts at the first tab stop, "1234" on the next line at the same stop.
  int32_t first_lit_after_tab = -1;
  for (int32_t x = 40; x < 80 && first_lit_after_tab < 0; ++x) {
    for (int32_t y = 0; y < 24; ++y) {
      if (((at(s, x, y) >> 8) & 0xFF) > 128) {
        first_lit_after_tab = x;
        break;
      }
    }
  }
  EXPECT_NEAR(first_lit_after_tab, 64, 1);
}

}  // namespace

namespace {

// Frames presented on the back buffer with the statistics shown: the last
// presented picture has the white text at its top left.
TEST(DisplayGlStatistics, OverlayIsInThePresentedFrame) {
  win_use_recording_backend(true);
  gfx_select_backend(GFX_BACKEND_EGL);
  command_line_clear();
  ASSERT_TRUE(display_create_window("GL test"));
  if (!display_create([] { return true; }, nullptr, false)) GTEST_SKIP() << "no EGL OpenGL 3.3 here";
  int32_t mode_1024 = -1;
  for (uint32_t i = 0; i < display_get_mode_count() && mode_1024 < 0; ++i) {
    if (display_get_mode(static_cast<int32_t>(i)).width == 1024) mode_1024 = static_cast<int32_t>(i);
  }
  ASSERT_TRUE(display_open_mode(mode_1024, DEPTH_FORMAT_D24S8, false, true, 0, 2, false));
  display_show_statistics(true);
  for (int32_t frame = 0; frame < 5; ++frame) {
    // The last frame follows at once: it draws the text laid out before.
    if (frame > 0 && frame < 4) std::this_thread::sleep_for(std::chrono::milliseconds(110));
    display_set_clear_colour(0xFF000000u);
    display_begin_scene(true, true);
    display_end_scene();
    display_present();
  }
  const SCREEN grabbed = screens_grab_front_buffer();
  screens_write_png("DisplayGlStatistics.overlay", grabbed);
  const STATISTICS_PIXELS lit = screens_count_statistics_pixels(grabbed);
  display_destroy();
  display_destroy_window();
  gfx_select_backend(GFX_BACKEND_AUTOMATIC);
  win_use_recording_backend(false);
  ASSERT_EQ(grabbed.width, 1024);
  EXPECT_GT(lit.in_overlay, 200);
  EXPECT_EQ(lit.below, 0);
}

}  // namespace
