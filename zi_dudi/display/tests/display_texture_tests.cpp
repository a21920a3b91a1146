// Textures on the recording device: creation rules, mip chains made by
// halving, copies into levels, the DDS texture and surface loaders and cube
// files.
#include "zi_dudi/display/display_texture.h"

#include <memory>

#include "platform/sys/tests/test_folder.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using LINES = std::vector<std::string>;

constexpr uint32_t DXT1 = GFX_FMT_DXT1;
constexpr uint32_t DXT5 = GFX_FMT_DXT5;

class DisplayTextures : public DisplayRecording {
 protected:
  INPUT_FILE& open_bytes(const std::string& bytes) {
    folder.write_text("file.bin", bytes);
    file = std::make_unique<INPUT_FILE>();
    EXPECT_TRUE(file->open(folder.wide("file.bin").c_str(), false));
    return *file;
  }
  // Pixel (x, y) of a level of a texture made on the recording device.
  static COLOUR texel(TEXTURE* texture, uint32_t level, uint32_t x, uint32_t y) {
    GFX_LOCKED_RECT locked{};
    EXPECT_FALSE(gfx_failed(texture->device_texture()->lock_rect(level, &locked, GFX_LOCK_READONLY)));
    const PIXEL_FORMAT format = texture->get_pixel_format();
    const uint8_t* at = static_cast<const uint8_t*>(locked.bits) + ptrdiff_t{locked.pitch} * y +
                        x * pixel_format_bytes_per_pixel(format);
    const COLOUR colour = pixel_load_any(format, at);
    texture->device_texture()->unlock_rect(level);
    return colour;
  }
  TEST_FOLDER folder;
  std::unique_ptr<INPUT_FILE> file;
};

TEST_F(DisplayTextures, MipChainsNeedASquarePowerOfTwoSideAndAdapterSupport) {
  open_first_mode();
  struct CASE {
    uint32_t width, height;
    bool mip_mapped;
    uint32_t levels_below;
  };
  for (const CASE& c : {CASE{256, 128, true, 0}, CASE{256, 256, true, 8}, CASE{256, 256, false, 0},
                        CASE{96, 96, true, 0}, CASE{1, 1, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TEXTURE* texture = create_texture(c.width, c.height, PIXEL_FORMAT_565, c.mip_mapped, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_mip_level_count(), c.levels_below);
    EXPECT_EQ(texture->device_texture()->get_level_count(), c.levels_below + 1);
    EXPECT_EQ(texture->record.resource_type, GFX_RTYPE_TEXTURE);
    destroy_texture(texture);
  }
  display_destroy();
  gfx_recording_adapters()[0].caps.mipmapped_textures = false;
  open_first_mode();
  TEXTURE* texture = create_texture(256, 256, PIXEL_FORMAT_565, true, 1);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->get_mip_level_count(), 0u);
  destroy_texture(texture);
}

TEST_F(DisplayTextures, PoolsOtherThanManagedEvictFirst) {
  open_first_mode();
  for (int32_t pool : {0, 1, 2}) {
    SCOPED_TRACE(pool);
    gfx_recording_clear_log();
    TEXTURE* texture = create_texture(16, 16, PIXEL_FORMAT_8888, false, pool);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->record.pool, static_cast<uint32_t>(pool));
    const LINES wanted = pool == 1 ? LINES{} : LINES{"resource_manager_discard_bytes 0"};
    EXPECT_EQ(calls("resource_manager_discard_bytes"), wanted);
    EXPECT_EQ(gfx_recording_log().back().rfind("create_texture 16x16 1 0 21 " + std::to_string(pool), 0), 0u);
    destroy_texture(texture);
  }
}

TEST_F(DisplayTextures, RenderTexturesFollowTheModeAndShareDepthEntries) {
  gfx_recording_refuse_format(GFX_FMT_R5G6B5, GFX_USAGE_RENDERTARGET, GFX_RTYPE_TEXTURE);
  open_first_mode();
  EXPECT_EQ(create_render_texture(32, 32, PIXEL_FORMAT_565, DEPTH_FORMAT_NONE, false), nullptr);
  TEXTURE* first = create_render_texture(72, 72, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8, false);
  TEXTURE* second = create_render_texture(72, 72, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8, false);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->record.depth, second->record.depth);
  EXPECT_EQ(first->record.depth->users, 2u);
  EXPECT_EQ(first->record.render_target, nullptr);
  EXPECT_EQ(calls("create_depth_stencil_surface 72x72").size(), 1u);
  EXPECT_EQ(calls("create_texture 72x72").front().rfind("create_texture 72x72 1 1 22 0", 0), 0u);
  const DEPTH_BUFFER_ENTRY* entry = first->record.depth;
  destroy_texture(first);
  EXPECT_NE(entry->depth, nullptr);
  destroy_texture(second);
  EXPECT_EQ(entry->depth, nullptr);
  EXPECT_EQ(entry->users, 0u);
}

TEST_F(DisplayTextures, ImagesBecomeLevelsByHalving) {
  open_first_mode();
  // 64 x 32 cannot have a chain.
  IMAGE* wide = create_image(64, 32, PIXEL_FORMAT_8888);
  TEXTURE* flat = texture_from_image(wide, PIXEL_FORMAT_8888, true, 1);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->get_mip_level_count(), 0u);
  destroy_texture(flat);
  destroy_image(wide);
  // A 4 x 4 picture: columns 0-1 of level 0 black and white in turn, the
  // rest red; level 1 holds the 2 x 2 block means, level 2 the whole mean.
  IMAGE* image = create_image(4, 4, PIXEL_FORMAT_8888);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 4; ++x) {
      const bool left = x < 2 && y < 2;
      image->set_pixel(x, y, COLOUR::from_argb(left ? ((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u) : 0xFFFF0000u));
    }
  }
  TEXTURE* texture = texture_from_image(image, PIXEL_FORMAT_8888, true, 1);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->get_mip_level_count(), 2u);
  EXPECT_EQ(texel(texture, 0, 1, 0).argb(), 0xFFFFFFFFu);
  EXPECT_EQ(texel(texture, 1, 0, 0).argb(), 0xFF808080u);  // (0 + 255 + 255 + 0 + 2) >> 2 = 128
  EXPECT_EQ(texel(texture, 1, 1, 1).argb(), 0xFFFF0000u);
  EXPECT_EQ(texel(texture, 2, 0, 0).argb(), 0xFFDF2020u);  // (128 + 3 x 255 + 2) >> 2, (128 + 2) >> 2
  // The same through a converting texture of another format.
  TEXTURE* grey = texture_from_image(image, PIXEL_FORMAT_GREY, false, 1);
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->get_pixel_format(), PIXEL_FORMAT_GREY);
  EXPECT_EQ(texel(grey, 0, 3, 3).argb(), pixel_load_any(PIXEL_FORMAT_GREY, std::vector<uint8_t>{
                                                            pixel_grey(0, 0, 255)}.data()).argb());
  destroy_texture(grey);
  // One level cannot be loaded from a surface; nothing is copied.
  TEXTURE* single = create_texture(4, 4, PIXEL_FORMAT_8888, false, 1);
  SURFACE* surface = create_surface(4, 4, PIXEL_FORMAT_8888);
  gfx_recording_clear_log();
  EXPECT_FALSE(single->load_from_surface(surface));
  EXPECT_TRUE(calls("copy_rects").empty());
  EXPECT_TRUE(texture->load_from_surface(surface));
  EXPECT_EQ(calls("copy_rects").size(), 3u);
  destroy_surface(surface);
  destroy_texture(single);
  destroy_texture(texture);
  destroy_image(image);
}

TEST_F(DisplayTextures, CopiesIntoLevelsAndUpdates) {
  open_first_mode();
  TEXTURE* texture = create_texture(8, 8, PIXEL_FORMAT_565, true, 1);
  TEXTURE* source = create_texture(8, 8, PIXEL_FORMAT_565, true, 2);
  SURFACE* surface = create_surface(2, 2, PIXEL_FORMAT_565);
  ASSERT_TRUE(texture && source && surface);
  surface->lock_write().fill(0, 0, 2, 2, COLOUR::from_argb(0xFF00FF00u));
  surface->unlock();
  EXPECT_TRUE(texture->copy_surface_to_level_at(1, 2, 2, surface));
  EXPECT_EQ(texel(texture, 1, 3, 3).argb(), 0xFF00FF00u);
  EXPECT_FALSE(texture->copy_surface_to_level_at(1, 3, 3, surface));  // past the level
  EXPECT_TRUE(texture->copy_surface_rect_to_level(3, 0, 0, surface, LOCK_RECT{1, 1, 1, 1}));
  EXPECT_EQ(texel(texture, 3, 0, 0).argb(), 0xFF00FF00u);
  EXPECT_FALSE(source->copy_level_from(2, texture, 1));  // a 4 x 4 level into a 2 x 2 one
  EXPECT_TRUE(source->copy_level_from(1, texture, 1));
  EXPECT_EQ(texel(source, 1, 3, 3).argb(), 0xFF00FF00u);
  source->copy_surface_to_level(2, surface);
  gfx_recording_clear_log();
  EXPECT_TRUE(texture->update_from(source));
  EXPECT_EQ(calls("update_texture").size(), 1u);
  EXPECT_EQ(texel(texture, 2, 1, 1).argb(), 0xFF00FF00u);
  destroy_surface(surface);
  destroy_texture(source);
  destroy_texture(texture);
}

TEST_F(DisplayTextures, TgaStreamsScaleIntoTheTexture) {
  open_first_mode();
  const PICTURE picture = image_gen_few_colours(8, 8, 4);
  TGA_FIXTURE fixture;
  INPUT_FILE& stream = open_bytes(image_gen_tga_bytes(picture, fixture));
  TEXTURE* texture = texture_from_tga(stream, 16, 16, PIXEL_FORMAT_X888, true, 0, 1);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->get_mip_level_count(), 4u);
  EXPECT_EQ(texel(texture, 0, 15, 15).argb() & 0xFFFFFFu, picture.at(7, 7).argb() & 0xFFFFFFu);
  EXPECT_EQ(texel(texture, 0, 0, 0).argb() & 0xFFFFFFu, picture.at(0, 0).argb() & 0xFFFFFFu);
  destroy_texture(texture);
  // Not a TGA: null, and the stream is where it was.
  INPUT_FILE& bad = open_bytes("no picture here at all");
  EXPECT_EQ(texture_from_tga(bad, 16, 16, PIXEL_FORMAT_X888, false, 0, 1), nullptr);
  EXPECT_EQ(bad.position(), 0u);
}

TEST_F(DisplayTextures, DdsSkipsLevelsAndEndsAfterTheFile) {
  open_first_mode();
  // 1024 x 1024 DXT1 with 11 levels: 9 usable (down to 4 x 4); skip 2.
  DDS_FIXTURE fixture;
  fixture.four_cc = DXT1;
  fixture.width = fixture.height = 1024;
  fixture.mip_count = fixture.levels = 11;
  const std::string bytes = image_gen_dds_bytes(fixture);
  INPUT_FILE& stream = open_bytes(bytes);
  TEXTURE* texture = load_dds_texture_native(stream, 2, true, 1);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->record.width, 256u);
  EXPECT_EQ(texture->get_mip_level_count(), 6u);
  EXPECT_EQ(texture->get_pixel_format(), PIXEL_FORMAT_DXT1);
  // After the last usable (4 x 4) level's data; the 2 x 2 and 1 x 1 blocks follow.
  EXPECT_EQ(stream.position(), bytes.size() - 16);
  // Level 2 of the file (the byte 2) is level 0 here; level 8 is level 6.
  GFX_LOCKED_RECT locked{};
  ASSERT_FALSE(gfx_failed(texture->device_texture()->lock_rect(6, &locked, GFX_LOCK_READONLY)));
  EXPECT_EQ(static_cast<uint8_t*>(locked.bits)[0], 8);
  texture->device_texture()->unlock_rect(6);
  destroy_texture(texture);
}

TEST_F(DisplayTextures, DdsRefusalsPutTheStreamBack) {
  open_first_mode();
  struct CASE {
    const char* name;
    uint32_t four_cc, header_size, extra_caps2, width;
  };
  const CASE cases[] = {
      {"DXT2", GFX_FMT_DXT2, 124, 0, 64},     {"DXT4", GFX_FMT_DXT4, 124, 0, 64},
      {"header 125", DXT1, 125, 0, 64},       {"a cube face bit", DXT5, 124, 0x400, 64},
      {"above the adapter", DXT1, 124, 0, 8192},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    DDS_FIXTURE fixture;
    fixture.four_cc = c.four_cc;
    fixture.width = fixture.height = c.width;
    fixture.header_size = c.header_size;
    fixture.extra_caps2 = c.extra_caps2;
    INPUT_FILE& stream = open_bytes("prefix" + image_gen_dds_bytes(fixture));
    stream.seek(6);
    EXPECT_EQ(load_dds_texture_native(stream, 0, true, 1), nullptr);
    EXPECT_EQ(stream.position(), 6u);
    EXPECT_EQ(load_dds_surface(PIXEL_FORMAT_8888, stream, 0), nullptr);
    EXPECT_EQ(stream.position(), 6u);
  }
}

TEST_F(DisplayTextures, DdsSurfacesAndConversions) {
  open_first_mode();
  DDS_FIXTURE fixture;
  fixture.four_cc = DXT5;
  fixture.width = fixture.height = 16;
  fixture.mip_count = fixture.levels = 5;
  const std::string bytes = image_gen_dds_bytes(fixture);
  // Skip equal to the usable levels (3: 16, 8, 4): the surface fails, the
  // texture loads the smallest usable level.
  INPUT_FILE& stream = open_bytes(bytes);
  EXPECT_EQ(load_dds_surface(PIXEL_FORMAT_8888, stream, 3), nullptr);
  EXPECT_EQ(stream.position(), 0u);
  TEXTURE* smallest = load_dds_texture_native(stream, 3, true, 1);
  ASSERT_NE(smallest, nullptr);
  EXPECT_EQ(smallest->record.width, 4u);
  EXPECT_EQ(smallest->get_mip_level_count(), 0u);
  destroy_texture(smallest);
  // A surface of level 1 in 8888: decoded from the file's blocks.
  stream.seek(0);
  SURFACE* surface = load_dds_surface(PIXEL_FORMAT_8888, stream, 1);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->get_pixel_format(), PIXEL_FORMAT_8888);
  uint32_t width = 0, height = 0;
  surface->get_size(&width, &height);
  EXPECT_EQ(width, 8u);
  EXPECT_EQ(stream.position(), bytes.size() - 2 * 16);  // after the 4 x 4 level; 2 x 2 and 1 x 1 remain
  destroy_surface(surface);
  // Staging: a system-memory texture of the code when the mode takes DXT1
  // and DXT5 textures.
  stream.seek(0);
  gfx_recording_clear_log();
  TEXTURE* converted = load_dds_texture(PIXEL_FORMAT_565, stream, 0, false, 1);
  ASSERT_NE(converted, nullptr);
  EXPECT_EQ(converted->get_pixel_format(), PIXEL_FORMAT_565);
  EXPECT_EQ(calls("create_texture 16x16 1 0 " + std::to_string(DXT5) + " 2").size(), 1u);
  destroy_texture(converted);
}

TEST_F(DisplayTextures, CubeFilesLoadEveryFace) {
  open_first_mode();
  DDS_FIXTURE fixture;
  fixture.format = PIXEL_FORMAT_8888;
  fixture.width = fixture.height = 8;
  fixture.cube = true;
  fixture.mip_count = fixture.levels = 4;
  folder.write_text("sky.dds", image_gen_dds_bytes(fixture));
  EXPECT_EQ(load_cube_texture(nullptr, 1), nullptr);
  gfx_recording_clear_log();
  CUBE_TEXTURE* cube = load_cube_texture(folder.wide("SKY.DDS").c_str(), 1);
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(calls("create_cube_texture").size(), 1u);
  EXPECT_EQ(calls("create_cube_texture").front().rfind("create_cube_texture 8 4 0 21 1", 0), 0u);
  EXPECT_EQ(calls("lock_rect").size(), 24u);
  EXPECT_EQ(cube->record.resource_type, GFX_RTYPE_CUBETEXTURE);
  EXPECT_EQ(cube->record.last_level, 3u);
  EXPECT_EQ(cube->get_pixel_format(), PIXEL_FORMAT_8888);
  // Bound and unbound at destruction.
  ASSERT_TRUE(display_set_texture(cube, 2));
  gfx_recording_clear_log();
  delete_display_object(cube);
  EXPECT_EQ(calls("set_texture"), (LINES{"set_texture 2 null"}));
  // No cube textures on the adapter: nothing is read.
  display_destroy();
  gfx_recording_adapters()[0].caps.cube_textures = false;
  open_first_mode();
  EXPECT_EQ(load_cube_texture(folder.wide("sky.dds").c_str(), 1), nullptr);
  EXPECT_TRUE(calls("create_cube_texture").empty());
}

TEST_F(DisplayTextures, SupportQueriesOutsideTheTableAnswerFalse) {
  open_first_mode();
  display_set_texture_format_support(1u << PIXEL_FORMAT_565);
  EXPECT_TRUE(display_is_texture_format_supported(PIXEL_FORMAT_565));
  EXPECT_FALSE(display_is_texture_format_supported(PIXEL_FORMAT_555));
  EXPECT_FALSE(display_is_texture_format_supported(static_cast<PIXEL_FORMAT>(13)));
  EXPECT_FALSE(display_is_texture_format_supported(static_cast<PIXEL_FORMAT>(-1)));
  EXPECT_TRUE(display_is_surface_format_supported(PIXEL_FORMAT_DXT5));
}

}  // namespace
