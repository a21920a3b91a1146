// Surfaces, render targets and textures on the GL backend: drawing into
// render surfaces and render textures with each clear combination, the
// front-buffer grab, texture upload of every format and DXT level, and cube
// faces, all read back from the device.
#include <memory>

#include "platform/sys/tests/test_folder.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/tests/display_gl_fixture.h"

namespace {

class DisplayGlTargets : public DisplayGl {
 protected:
  // A view's pixels as 0x00RRGGBB, top row first.
  static std::vector<uint32_t> colours(IMAGE_VIEW view) {
    std::vector<uint32_t> out;
    for (uint32_t y = 0; y < view.height(); ++y) {
      for (uint32_t x = 0; x < view.width(); ++x) {
        out.push_back(pixel_load_any(view.format, view.pixel(x, y)).argb() & 0xFFFFFFu);
      }
    }
    return out;
  }
  // Level 0 of a texture read back from the device.
  static std::vector<uint32_t> colours(TEXTURE* texture) {
    GFX_LOCKED_RECT locked{};
    EXPECT_FALSE(gfx_failed(texture->device_texture()->lock_rect(0, &locked, GFX_LOCK_READONLY)));
    PIXEL_RECT rect{static_cast<uint8_t*>(locked.bits), texture->record.width, texture->record.height,
                    static_cast<uint32_t>(locked.pitch)};
    std::vector<uint32_t> out = colours(IMAGE_VIEW{&rect, texture->get_pixel_format()});
    texture->device_texture()->unlock_rect(0);
    return out;
  }
  static void save(const std::string& name, const std::vector<uint32_t>& pixels, int32_t width) {
    SCREEN screen;
    screen.width = width;
    screen.height = static_cast<int32_t>(pixels.size()) / width;
    for (uint32_t pixel : pixels) screen.pixels.push_back(pixel | 0xFF000000u);
    screens_write_png("DisplayGlTargets." + name, screen);
  }
  void draw_state() {
    uint32_t word = (1u << 3) | (1u << 4);  // depth test and write
    ASSERT_TRUE(display_set_render_state_word(&word));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture_stage_select(0, 0, 0, 0));  // diffuse
  }
  INPUT_FILE& open_bytes(const std::string& bytes) {
    folder.write_text("file.bin", bytes);
    file = std::make_unique<INPUT_FILE>();
    EXPECT_TRUE(file->open(folder.wide("file.bin").c_str(), false));
    return *file;
  }
  TEST_FOLDER folder;
  std::unique_ptr<INPUT_FILE> file;
};

constexpr uint32_t RED = 0xFF0000u, GREEN = 0x00FF00u, BLUE = 0x0000FFu, WHITE = 0xFFFFFFu;

TEST_F(DisplayGlTargets, DrawingIntoRenderSurfacesAndTexturesWithEachClear) {
  SURFACE* surface = create_render_surface(32, 16, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8);
  TEXTURE* texture = create_render_texture(32, 16, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8, false);
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(texture, nullptr);
  display_set_clear_colour(0xFFFF0000u);
  // Each step: the clears asked, a quad over the whole target at a depth,
  // and the left and right halves wanted. Step 0 also draws green over the
  // left half at depth 0.5 before its quad. A texture clears nothing
  // without the colour clear, also when the depth clear is asked.
  struct STEP {
    bool colour, depth;
    uint32_t quad_colour;
    float z;
    uint32_t surface_left, surface_right, texture_left, texture_right;
  };
  const STEP steps[] = {
      {true, true, BLUE, 0.7f, GREEN, BLUE, GREEN, BLUE},     // cleared: green in front, blue behind it
      {false, false, WHITE, 0.7f, GREEN, WHITE, GREEN, WHITE},  // depth kept: the left half stays in front
      {true, false, BLUE, 0.7f, RED, BLUE, RED, BLUE},        // colour cleared, depth kept
      {false, true, WHITE, 0.9f, WHITE, WHITE, RED, BLUE},    // depth cleared on the surface only
  };
  int index = 0;
  for (const STEP& step : steps) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(surface->begin_render(step.colour, step.depth, nullptr));
    draw_state();
    if (index == 0) quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF000000u | GREEN, 0, 0.5f);
    quad(-0.5f, -0.5f, 31.5f, 15.5f, 0xFF000000u | step.quad_colour, 0, step.z);
    ASSERT_TRUE(surface->end_render());
    ASSERT_TRUE(texture->begin_render(0, step.colour, step.depth, nullptr));
    draw_state();
    if (index == 0) quad(-0.5f, -0.5f, 15.5f, 15.5f, 0xFF000000u | GREEN, 0, 0.5f);
    quad(-0.5f, -0.5f, 31.5f, 15.5f, 0xFF000000u | step.quad_colour, 0, step.z);
    ASSERT_TRUE(texture->end_render());

    const std::vector<uint32_t> drawn = colours(surface->lock_read());
    surface->unlock();
    const std::vector<uint32_t> on_texture = colours(texture);
    save("surface" + std::to_string(index), drawn, 32);
    save("texture" + std::to_string(index), on_texture, 32);
    EXPECT_EQ(drawn[8 * 32 + 4], step.surface_left);
    EXPECT_EQ(drawn[8 * 32 + 28], step.surface_right);
    EXPECT_EQ(on_texture[8 * 32 + 4], step.texture_left);
    EXPECT_EQ(on_texture[8 * 32 + 28], step.texture_right);
    ++index;
  }
  destroy_surface(surface);
  destroy_texture(texture);
}

TEST_F(DisplayGlTargets, FrontBufferGrabScalesTheLastFrame) {
  // A frame of four quadrants on the back buffer, presented.
  ASSERT_FALSE(gfx_failed(display_device->set_render_target(nullptr, nullptr)));
  ASSERT_TRUE(display_set_viewport_values(0, 0, 640, 480, 0.0f, 1.0f));
  ASSERT_TRUE(display_begin_scene(true, true));
  draw_state();
  quad(-0.5f, -0.5f, 319.5f, 239.5f, 0xFFFF0000u);
  quad(319.5f, -0.5f, 639.5f, 239.5f, 0xFF00FF00u);
  quad(-0.5f, 239.5f, 319.5f, 479.5f, 0xFF0000FFu);
  quad(319.5f, 239.5f, 639.5f, 479.5f, 0xFFFFFFFFu);
  ASSERT_TRUE(display_end_scene());
  ASSERT_TRUE(display_present());
  IMAGE* image = create_image(32, 24, PIXEL_FORMAT_8888);
  ASSERT_TRUE(display_grab_front_buffer(image->lock_write(), 0));
  const std::vector<uint32_t> got = colours(image->lock_read());
  save("grab", got, 32);
  EXPECT_EQ(got[2 * 32 + 2], RED);
  EXPECT_EQ(got[2 * 32 + 29], GREEN);
  EXPECT_EQ(got[21 * 32 + 2], BLUE);
  EXPECT_EQ(got[21 * 32 + 29], WHITE);
  destroy_image(image);
}

TEST_F(DisplayGlTargets, TexturesOfEveryFormatFromImages) {
  float x = 0.0f;
  float y = 0.0f;
  display_get_texel_offsets_2d(&x, &y);
  const PICTURE card = image_gen_test_card(64, 64, 7);
  IMAGE* image = image_gen_to_image(card, PIXEL_FORMAT_8888);
  for (int32_t f = 0; f < 8; ++f) {
    const PIXEL_FORMAT format = static_cast<PIXEL_FORMAT>(f);
    SCOPED_TRACE(f);
    TEXTURE* texture = texture_from_image(image, format, false, 1);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(display_begin_scene(true, false));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture(texture, 0));
    ASSERT_TRUE(display_set_texture_filtering(0, false, false, true));
    ASSERT_TRUE(display_set_texture_stage_select(0, 2, 2, 0));
    quad(x, y, 64.0f + x, 64.0f + y, 0xFFFFFFFFu);
    ASSERT_TRUE(display_end_scene());
    dump("." + std::to_string(f));
    // What the library's conversion makes of the picture in that format.
    IMAGE* converted = copy_image_as(image, format);
    const std::vector<uint32_t> wanted = colours(converted->lock_read());
    destroy_image(converted);
    const std::vector<uint32_t> got = pixels();
    int wrong = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        if (std::abs(channel(got[i], shift) - channel(wanted[i], shift)) > 2) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    display_set_texture(nullptr, 0);
    destroy_texture(texture);
  }
  destroy_image(image);
}

TEST_F(DisplayGlTargets, DxtLevelsDrawAsTheirDecodedBlocks) {
  float x = 0.0f;
  float y = 0.0f;
  display_get_texel_offsets_2d(&x, &y);
  for (uint32_t code : {GFX_FMT_DXT1, GFX_FMT_DXT3, GFX_FMT_DXT5}) {
    SCOPED_TRACE(code);
    DDS_FIXTURE fixture;
    fixture.four_cc = code;
    fixture.width = fixture.height = 32;
    fixture.mip_count = fixture.levels = 4;
    INPUT_FILE& stream = open_bytes(image_gen_dds_bytes(fixture));
    TEXTURE* texture = load_dds_texture_native(stream, 0, true, 1);
    if (texture == nullptr) GTEST_SKIP() << "no S3TC textures here";
    ASSERT_EQ(texture->get_mip_level_count(), 3u);
    for (uint32_t level = 0; level < 4; ++level) {
      SCOPED_TRACE(level);
      // The reference: the same level decoded into an 8888 surface.
      stream.seek(0);
      SURFACE* reference = load_dds_surface(PIXEL_FORMAT_8888, stream, level);
      ASSERT_NE(reference, nullptr);
      const std::vector<uint32_t> wanted = colours(reference->lock_read());
      reference->unlock();
      destroy_surface(reference);
      // A quad of the level's size samples that level.
      const float side = static_cast<float>(32 >> level);
      ASSERT_TRUE(display_begin_scene(true, false));
      display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
      ASSERT_TRUE(display_set_texture(texture, 0));
      // Point mips: through linear first, since the cache keeps the mip
      // entry when only the no-mips switch changed it on the device.
      ASSERT_TRUE(display_set_texture_filtering(0, true, false, false));
      ASSERT_TRUE(display_set_texture_filtering(0, false, true, false));
      ASSERT_TRUE(display_set_texture_stage_select(0, 2, 2, 0));
      quad(x, y, side + x, side + y, 0xFFFFFFFFu);
      ASSERT_TRUE(display_end_scene());
      const std::vector<uint32_t> got = pixels();
      int wrong = 0;
      const uint32_t count = 32 >> level;
      for (uint32_t row = 0; row < count; ++row) {
        for (uint32_t column = 0; column < count; ++column) {
          for (int shift : {0, 8, 16}) {
            if (std::abs(channel(got[row * 64 + column], shift) - channel(wanted[row * count + column], shift)) > 8) {
              ++wrong;
            }
          }
        }
      }
      EXPECT_EQ(wrong, 0);
    }
    display_set_texture(nullptr, 0);
    destroy_texture(texture);
  }
}

TEST_F(DisplayGlTargets, CubeFacesSampleTheirColour) {
  DDS_FIXTURE fixture;
  fixture.format = PIXEL_FORMAT_8888;
  fixture.width = fixture.height = 4;
  fixture.cube = true;
  folder.write_text("Sky/Cube.dds", image_gen_dds_bytes(fixture));
  CUBE_TEXTURE* cube = load_cube_texture(folder.wide("sky/cube.DDS").c_str(), 1);
  ASSERT_NE(cube, nullptr);
  // Face f holds the byte 16 f in every channel; a constant coordinate
  // along each axis (the texture matrix's last row) picks one face.
  const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (uint32_t face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    GFX_MATRIX matrix{};
    for (int k = 0; k < 3; ++k) matrix.m[3][k] = directions[face][k];
    ASSERT_TRUE(display_begin_scene(true, false));
    display_set_blend_mode(GFX_BLEND_ONE, GFX_BLENDOP_ADD, GFX_BLEND_ZERO, false, false);
    ASSERT_TRUE(display_set_texture(cube, 0));
    ASSERT_TRUE(display_set_texture_matrix(0, matrix));
    ASSERT_TRUE(display_set_texture_filtering(0, false, false, true));
    ASSERT_TRUE(display_set_texture_stage_select(0, 2, 2, 0));
    quad(-0.5f, -0.5f, 63.5f, 63.5f, 0xFFFFFFFFu);
    ASSERT_TRUE(display_end_scene());
    const uint32_t grey = 16 * face;
    EXPECT_EQ(pixels()[32 * 64 + 32], grey << 16 | grey << 8 | grey);
  }
  display_disable_texture_transform(0);
  display_set_texture(nullptr, 0);
  delete_display_object(cube);
}

TEST_F(DisplayGlTargets, RenderSurfacesDrawThroughTheMultisampledTwin) {
  if ((display_get_mode(0).multisample_types & (1u << (4 - 2))) == 0) GTEST_SKIP() << "no 4 samples here";
  display_device->set_render_target(nullptr, nullptr);
  target_->release(), target_ = nullptr;
  depth_->release(), depth_ = nullptr;
  ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 4, 1, false));
  SURFACE* first = create_render_surface(64, 64, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8);
  SURFACE* second = create_render_surface(64, 64, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8);
  ASSERT_TRUE(first && second);
  ASSERT_NE(first->record.render_target->multisampled, nullptr);
  EXPECT_EQ(first->record.render_target, second->record.render_target);
  // A slanted edge drawn into the twin comes back resolved: edge pixels are
  // neither the clear colour nor the triangle's.
  display_set_clear_colour(0xFF000000u);
  ASSERT_TRUE(second->begin_render(true, true, nullptr));
  draw_state();
  const GL_TEST_VERTEX v[3] = {{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0, 0},
                               {63, 20, 0.5f, 1, 0xFFFF0000u, 0, 0, 0},
                               {0, 63, 0.5f, 1, 0xFFFF0000u, 0, 0, 0}};
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(GL_TEST_FVF)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLELIST, 1, v, sizeof v[0])));
  ASSERT_TRUE(second->end_render());
  const std::vector<uint32_t> got = colours(second->lock_read());
  second->unlock();
  save("multisampled", got, 64);
  int blended = 0;
  for (uint32_t pixel : got) {
    const uint32_t red = pixel >> 16;
    if (red != 0 && red != 255) ++blended;
  }
  EXPECT_GT(blended, 20);
  EXPECT_EQ(got[32 * 64 + 2], RED);
  EXPECT_EQ(got[60 * 64 + 60], 0u);
  destroy_surface(first);
  destroy_surface(second);
}

}  // namespace
