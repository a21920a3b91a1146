// Surfaces and render targets on the recording device: what reaches the
// device for creation, locks, copies, drawing into targets and the grab.
#include "zi_dudi/display/display_surface.h"

#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using LINES = std::vector<std::string>;

class DisplaySurfaces : public DisplayRecording {
 protected:
  // The entry of a render-surface shape (entries outlive tests: shapes are
  // kept apart per test).
  static const RENDER_TARGET_ENTRY* entry_of(uint32_t width, uint32_t height) {
    for (uint32_t i = 0; i < display_render_target_entry_count(); ++i) {
      const RENDER_TARGET_ENTRY* entry = display_get_render_target_entry(i);
      if (entry->width == width && entry->height == height) return entry;
    }
    return nullptr;
  }
  // The name the recording device gave the last object made by a call.
  static std::string last_made(const std::string& call) {
    const std::string line = calls(call).back();
    return line.substr(line.rfind(' ') + 1);
  }
};

TEST_F(DisplaySurfaces, RenderSurfacesOfOneShapeShareOneEntry) {
  open_first_mode();
  SURFACE* first = create_render_surface(256, 200, PIXEL_FORMAT_X888, DEPTH_FORMAT_D16);
  SURFACE* second = create_render_surface(256, 200, PIXEL_FORMAT_X888, DEPTH_FORMAT_D16);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const RENDER_TARGET_ENTRY* entry = entry_of(256, 200);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->users, 2u);
  EXPECT_EQ(entry->depth_format, GFX_FMT_D16);
  EXPECT_EQ(first->record.render_target, entry);
  EXPECT_EQ(second->record.render_target, entry);
  // One renderer (with its depth buffer) for both.
  EXPECT_EQ(calls("create_depth_stencil_surface 256x200").size(), 1u);
  destroy_surface(first);
  EXPECT_NE(entry->renderer, nullptr);
  destroy_surface(second);
  EXPECT_EQ(entry->users, 0u);
  EXPECT_EQ(entry->renderer, nullptr);
  // A third request fills the same entry again.
  const uint32_t entries = display_render_target_entry_count();
  SURFACE* third = create_render_surface(256, 200, PIXEL_FORMAT_X888, DEPTH_FORMAT_D16);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->record.render_target, entry);
  EXPECT_EQ(entry->users, 1u);
  EXPECT_NE(entry->renderer, nullptr);
  EXPECT_EQ(display_render_target_entry_count(), entries);
  destroy_surface(third);
}

TEST_F(DisplaySurfaces, MultisampledTwinMadeOncePerEntry) {
  ASSERT_TRUE(display_create(acquire, release, false));
  ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 2, 2, false));
  gfx_recording_clear_log();
  SURFACE* first = create_render_surface(128, 96, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE);
  SURFACE* second = create_render_surface(128, 96, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(calls("create_render_target 128x96"), (LINES{"create_render_target 128x96 22 2 0 " +
                                                         last_made("create_render_target 128x96")}));
  const RENDER_TARGET_ENTRY* entry = entry_of(128, 96);
  ASSERT_NE(entry->multisampled, nullptr);
  // Drawing goes into the twin, which is copied onto the surface at the end.
  const std::string twin = last_made("create_render_target 128x96");
  const std::string image = last_made("create_image_surface 128x96");
  gfx_recording_clear_log();
  ASSERT_TRUE(second->begin_render(true, false, nullptr));
  EXPECT_EQ(calls("set_render_target " + twin).size(), 1u);
  ASSERT_TRUE(second->end_render());
  EXPECT_EQ(calls("copy_rects"), (LINES{"copy_rects " + twin + " all " + image + " 0,0"}));
  destroy_surface(first);
  destroy_surface(second);
  EXPECT_EQ(entry->multisampled, nullptr);
}

TEST_F(DisplaySurfaces, RenderSurfaceFormatsAndDepthsFollowTheMode) {
  gfx_recording_refuse_format(GFX_FMT_A4R4G4B4, GFX_USAGE_RENDERTARGET);
  gfx_recording_refuse_format(GFX_FMT_D32);
  open_first_mode();
  EXPECT_EQ(display_get_current_mode().render_surface_formats & display_format_bit(PIXEL_FORMAT_4444), 0);
  EXPECT_EQ(create_render_surface(32, 32, PIXEL_FORMAT_4444, DEPTH_FORMAT_NONE), nullptr);
  EXPECT_EQ(create_render_surface(32, 32, PIXEL_FORMAT_X888, DEPTH_FORMAT_D32), nullptr);
  EXPECT_EQ(create_render_surface(32, 32, PIXEL_FORMAT_X888, static_cast<DEPTH_FORMAT>(6)), nullptr);
  EXPECT_EQ(create_render_surface(32, 32, PIXEL_FORMAT_DXT1, DEPTH_FORMAT_NONE), nullptr);
  // Refused before any device call.
  EXPECT_TRUE(gfx_recording_log().empty());
  // The same format still makes an image surface.
  SURFACE* image = create_surface(32, 32, PIXEL_FORMAT_4444);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->get_pixel_format(), PIXEL_FORMAT_4444);
  EXPECT_EQ(image->record.render_target, nullptr);
  EXPECT_EQ(image->record.size, 32u * 32u * 2u);
  EXPECT_EQ(image->record.resource_type, GFX_RTYPE_SURFACE);
  EXPECT_EQ(image->record.pool, GFX_POOL_SYSTEMMEM);
  destroy_surface(image);
}

TEST_F(DisplaySurfaces, LocksSendTheirFlagsAndRefuseASecondLock) {
  open_first_mode();
  SURFACE* surface = create_surface(16, 8, PIXEL_FORMAT_565);
  ASSERT_NE(surface, nullptr);
  const std::string name = last_made("create_image_surface");
  struct CASE {
    int mode;
    const char* flags;
  };
  const LOCK_RECT area{2, 1, 4, 3};
  for (const CASE& c : {CASE{1, "8810"}, CASE{2, "800"}, CASE{4, "0"}}) {
    SCOPED_TRACE(c.mode);
    gfx_recording_clear_log();
    const IMAGE_VIEW view = c.mode == 1   ? surface->lock_read(&area)
                            : c.mode == 2 ? surface->lock_write(&area)
                                          : surface->lock_read_write(&area);
    ASSERT_NE(view.rect, nullptr);
    EXPECT_EQ(view.format, PIXEL_FORMAT_565);
    EXPECT_EQ(view.width(), 4u);
    EXPECT_EQ(view.height(), 3u);
    EXPECT_EQ(view.rect->pitch, 32u);
    EXPECT_EQ(surface->record.lock_state, static_cast<uint32_t>(c.mode));
    // Locked: refused, and the first lock stays.
    const IMAGE_VIEW second = surface->lock_read();
    EXPECT_EQ(second.rect, nullptr);
    EXPECT_EQ(second.format, PIXEL_FORMAT_COUNT);
    EXPECT_EQ(surface->record.lock_record.width, 4u);
    EXPECT_TRUE(surface->unlock());
    EXPECT_EQ(calls("lock_rect"), (LINES{"lock_rect " + name + " 2,1,6,4 " + c.flags}));
    EXPECT_EQ(surface->record.lock_state, 0u);
  }
  // A rectangle outside the surface is refused by the device.
  const LOCK_RECT outside{14, 0, 4, 4};
  EXPECT_EQ(surface->lock_write(&outside).rect, nullptr);
  EXPECT_EQ(surface->record.lock_state, 0u);
  gfx_recording_fail("lock_rect", GFX_ERR_INVALIDCALL, 1);
  EXPECT_EQ(surface->lock_write().rect, nullptr);
  EXPECT_NE(surface->lock_write().rect, nullptr);
  surface->unlock();
  destroy_surface(surface);
}

TEST_F(DisplaySurfaces, CopiesMovePixelsBetweenEqualFormats) {
  open_first_mode();
  SURFACE* from = create_surface(4, 4, PIXEL_FORMAT_8888);
  SURFACE* to = create_surface(8, 8, PIXEL_FORMAT_8888);
  SURFACE* other = create_surface(8, 8, PIXEL_FORMAT_565);
  ASSERT_TRUE(from && to && other);
  IMAGE_VIEW view = from->lock_write();
  ASSERT_TRUE(view.fill(0, 0, 4, 4, COLOUR::from_argb(0xFF102030u)));
  ASSERT_TRUE(view.fill(1, 1, 1, 1, COLOUR::from_argb(0xFFA0B0C0u)));
  from->unlock();
  EXPECT_TRUE(to->copy_from(2, 3, from));
  const LOCK_RECT area{1, 1, 2, 2};
  EXPECT_TRUE(to->copy_rect_from(0, 0, from, area));
  EXPECT_FALSE(to->copy_from(6, 6, from));      // past the destination
  EXPECT_FALSE(other->copy_from(0, 0, from));   // never converts
  view = to->lock_read();
  EXPECT_EQ(pixel_load_any(PIXEL_FORMAT_8888, view.pixel(2, 3)).argb(), 0xFF102030u);
  EXPECT_EQ(pixel_load_any(PIXEL_FORMAT_8888, view.pixel(3, 4)).argb(), 0xFFA0B0C0u);
  EXPECT_EQ(pixel_load_any(PIXEL_FORMAT_8888, view.pixel(0, 0)).argb(), 0xFFA0B0C0u);
  EXPECT_EQ(pixel_load_any(PIXEL_FORMAT_8888, view.pixel(1, 1)).argb(), 0xFF102030u);
  EXPECT_EQ(pixel_load_any(PIXEL_FORMAT_8888, view.pixel(7, 0)).argb(), 0u);
  to->unlock();
  for (SURFACE* s : {from, to, other}) destroy_surface(s);
}

TEST_F(DisplaySurfaces, BeginAndEndSendTheClearsOfEachCombination) {
  open_first_mode();
  SURFACE* plain = create_render_surface(64, 48, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE);
  SURFACE* deep = create_render_surface(64, 40, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8);
  SURFACE* shallow = create_render_surface(64, 32, PIXEL_FORMAT_X888, DEPTH_FORMAT_D16);
  TEXTURE* texture = create_render_texture(64, 64, PIXEL_FORMAT_X888, DEPTH_FORMAT_D24S8, false);
  TEXTURE* bare = create_render_texture(32, 32, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE, false);
  ASSERT_TRUE(plain && deep && shallow && texture && bare);
  display_set_clear_colour(0xFF112233u);
  struct CASE {
    int target;  // 0 plain, 1 deep, 2 shallow surfaces, 3 texture with depth, 4 texture without
    bool colour, depth;
    const char* clear;  // the clear sent, "" none
  };
  const CASE cases[] = {
      {0, false, false, ""},           {0, true, false, "clear 1 ff112233 1 0"},
      {0, false, true, ""},  {0, true, true, "clear 1 ff112233 1 0"},
      {1, false, true, "clear 6 ff112233 1 0"},  {1, true, true, "clear 7 ff112233 1 0"},
      {2, false, true, "clear 2 ff112233 1 0"},  {2, true, true, "clear 3 ff112233 1 0"},
      {3, false, true, ""},            {3, true, false, "clear 1 ff112233 1 0"},
      {3, true, true, "clear 7 ff112233 1 0"},   {4, true, true, "clear 1 ff112233 1 0"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::to_string(c.target) + (c.colour ? " colour" : "") + (c.depth ? " depth" : ""));
    gfx_recording_clear_log();
    SURFACE* surface = c.target == 0 ? plain : c.target == 1 ? deep : c.target == 2 ? shallow : nullptr;
    TEXTURE* target_texture = c.target == 3 ? texture : bare;
    ASSERT_TRUE(surface != nullptr ? surface->begin_render(c.colour, c.depth, nullptr)
                                   : target_texture->begin_render(0, c.colour, c.depth, nullptr));
    EXPECT_TRUE(display_is_rendering_to_target());
    EXPECT_EQ(calls("clear"), c.clear[0] != 0 ? LINES{c.clear} : LINES{});
    EXPECT_EQ(calls("begin_scene").size(), 1u);
    ASSERT_TRUE(surface != nullptr ? surface->end_render() : target_texture->end_render());
    EXPECT_FALSE(display_is_rendering_to_target());
    EXPECT_EQ(calls("end_scene").size(), 1u);
    // The target saved at the begin is current again at the end.
    EXPECT_EQ(calls("set_render_target").back(), "set_render_target render_target depth_stencil");
  }
  destroy_surface(plain);
  destroy_surface(deep);
  destroy_surface(shallow);
  destroy_texture(texture);
  destroy_texture(bare);
}

TEST_F(DisplaySurfaces, ASecondBeginOrABeginThatFailsChangesNothing) {
  open_first_mode();
  SURFACE* first = create_render_surface(48, 48, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE);
  SURFACE* second = create_render_surface(48, 48, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE);
  ASSERT_TRUE(first && second);
  // A null target answers false without touching the device.
  gfx_recording_clear_log();
  SURFACE_RECORD record;
  EXPECT_FALSE(display_begin_render_target(nullptr, &record, true, true, nullptr));
  EXPECT_TRUE(gfx_recording_log().empty());
  EXPECT_FALSE(display_is_rendering_to_target());
  // While a target is being drawn another begin is refused.
  ASSERT_TRUE(first->begin_render(false, false, nullptr));
  gfx_recording_clear_log();
  EXPECT_FALSE(second->begin_render(true, true, nullptr));
  EXPECT_TRUE(gfx_recording_log().empty());
  EXPECT_TRUE(first->end_render());
  EXPECT_FALSE(first->end_render());
  // A failed begin puts the previous target back and releases it.
  gfx_recording_fail("begin_scene", GFX_ERR_INVALIDCALL, 1);
  gfx_recording_clear_log();
  EXPECT_FALSE(first->begin_render(true, false, nullptr));
  EXPECT_FALSE(display_is_rendering_to_target());
  EXPECT_EQ(calls("set_render_target").back(), "set_render_target render_target depth_stencil");
  EXPECT_TRUE(calls("clear").empty());
  // A failed clear ends the scene it began.
  gfx_recording_fail("clear", GFX_ERR_INVALIDCALL, 1);
  gfx_recording_clear_log();
  EXPECT_FALSE(first->begin_render(true, false, nullptr));
  EXPECT_EQ(calls("end_scene").size(), 1u);
  EXPECT_FALSE(display_is_rendering_to_target());
  destroy_surface(first);
  destroy_surface(second);
}

TEST_F(DisplaySurfaces, ViewportOfTheTarget) {
  open_first_mode();
  SURFACE* surface = create_render_surface(40, 30, PIXEL_FORMAT_X888, DEPTH_FORMAT_NONE);
  ASSERT_NE(surface, nullptr);
  gfx_recording_clear_log();
  const LOCK_RECT viewport{4, 2, 16, 8};
  ASSERT_TRUE(surface->begin_render(false, false, &viewport));
  EXPECT_EQ(calls("set_viewport"), (LINES{"set_viewport 4 2 16 8 0 1"}));
  ASSERT_TRUE(surface->end_render());
  gfx_recording_clear_log();
  ASSERT_TRUE(surface->begin_render(false, false, nullptr));
  EXPECT_EQ(calls("set_viewport"), (LINES{"set_viewport 0 0 40 30 0 1"}));
  ASSERT_TRUE(surface->end_render());
  destroy_surface(surface);
}

TEST_F(DisplaySurfaces, FrontBufferGrabReadsWhatTheGrabSurfaceHolds) {
  open_first_mode();
  IMAGE* image = create_image(32, 24, PIXEL_FORMAT_8888);
  gfx_recording_clear_log();
  EXPECT_TRUE(display_grab_front_buffer(image->lock_write(), 0));
  // Windowed: a desktop-sized surface, locked over the mode's size (640 x
  // 480, inside the 1024 x 768 desktop the recording window reports).
  const std::string grab = last_made("create_image_surface");
  EXPECT_EQ(calls("create_image_surface"), (LINES{"create_image_surface 1024x768 21 " + grab}));
  EXPECT_EQ(calls("get_front_buffer"), (LINES{"get_front_buffer " + grab}));
  EXPECT_EQ(calls("lock_rect"), (LINES{"lock_rect " + grab + " 0,0,640,480 8810"}));
  gfx_recording_fail("get_front_buffer", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(display_grab_front_buffer(image->lock_write(), 0));
  destroy_image(image);
}

}  // namespace
