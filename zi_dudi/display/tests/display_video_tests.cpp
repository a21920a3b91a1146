#include "zi_dudi/display/display_video.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/gfx/gfx_device.h"
#include "platform/media/media_audio.h"
#include "platform/media/media_fake.h"
#include "platform/media/tests/media_test_fixtures.h"
#include "platform/sys/tests/test_folder.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

struct SPRITE_VERTEX {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

// One drawn quad: pixel corners and texture coordinates of its first and
// last vertex.
struct DRAWN_QUAD {
  float x0, y0, x1, y1, u0, v0, u1, v1;
};

class DisplayVideo : public DisplayRecording {
 protected:
  void SetUp() override {
    DisplayRecording::SetUp();
    media_select_backend(MEDIA_BACKEND_FAKE);
    media_fake_set_transition_queries(0);
  }
  void TearDown() override {
    media_select_backend(MEDIA_BACKEND_FFMPEG);
    media_fake_set_transition_queries(0);
    DisplayRecording::TearDown();
  }
  // Caps of the one adapter, set before the library starts.
  static void adapter(uint32_t max_side, bool pow2, bool square, bool dynamic) {
    GFX_CAPS& caps = gfx_recording_adapters()[0].caps;
    caps.max_texture_width = caps.max_texture_height = max_side;
    caps.pow2_textures_only = pow2;
    caps.square_textures_only = square;
    caps.dynamic_textures = dynamic;
  }
  std::unique_ptr<VIDEO> open(const std::string& description, bool sixteen_bit_only = false) {
    std::string path = folder.write_text("movie.wmv", description);
    return std::unique_ptr<VIDEO>(open_video(UNISTRING(path.c_str()), sixteen_bit_only));
  }
  // Opens the device on an adapter limited to 256 x 256 textures, then the video.
  std::unique_ptr<VIDEO> open_on_256_adapter(const std::string& description) {
    adapter(256, true, false, false);
    open_first_mode();
    return open(description);
  }
  // Closes the video and the device, opens the device again, then another video.
  std::unique_ptr<VIDEO> reopen(std::unique_ptr<VIDEO> video, const std::string& description) {
    video.reset();
    display_destroy();
    open_first_mode();
    return open(description);
  }
  // Byte 0 of a pixel of level 0 of a device texture.
  static uint8_t texel(GFX_TEXTURE* texture, int32_t x, int32_t y, uint32_t bytes_per_pixel) {
    GFX_LOCKED_RECT locked{};
    EXPECT_EQ(texture->lock_rect(0, &locked, GFX_LOCK_READONLY), GFX_OK);
    uint8_t value = static_cast<uint8_t*>(locked.bits)[static_cast<int64_t>(y) * locked.pitch + x * bytes_per_pixel];
    texture->unlock_rect(0);
    return value;
  }
  // The creation calls without the recording names of the textures.
  static std::vector<std::string> creations() {
    std::vector<std::string> found = calls("create_texture");
    for (std::string& line : found) line.erase(line.rfind(' '));
    return found;
  }
  // The last n quads sent: the batcher's next batch follows them in the
  // same stream, so they lie just before its write pointer.
  static std::vector<DRAWN_QUAD> last_quads(uint32_t n) {
    uint32_t queued = 0;
    const uint8_t* next = sprite_batch_vertices(&queued);
    std::vector<DRAWN_QUAD> out;
    if (next == nullptr) return out;
    for (uint32_t q = 0; q < n; ++q) {
      SPRITE_VERTEX v[4];
      std::memcpy(v, next - (n - q) * 4 * sizeof(SPRITE_VERTEX), sizeof v);
      out.push_back({v[0].x, v[0].y, v[3].x, v[3].y, v[0].u, v[0].v, v[3].u, v[3].v});
    }
    return out;
  }
  // Pixel position of a virtual coordinate as the batcher writes it.
  static float pixel_x(float x) {
    float xs = 0, ys = 0, xo = 0, yo = 0, tx = 0, ty = 0;
    sprite_get_mapping(&xs, &ys, &xo, &yo);
    display_get_texel_offsets_2d(&tx, &ty);
    return x * xs + xo + tx;
  }
  static float pixel_y(float y) {
    float xs = 0, ys = 0, xo = 0, yo = 0, tx = 0, ty = 0;
    sprite_get_mapping(&xs, &ys, &xo, &yo);
    display_get_texel_offsets_2d(&tx, &ty);
    return y * ys + yo + ty;
  }
  static void expect_quad(const DRAWN_QUAD& got, const DRAWN_QUAD& virtual_quad) {
    EXPECT_FLOAT_EQ(got.x0, pixel_x(virtual_quad.x0));
    EXPECT_FLOAT_EQ(got.y0, pixel_y(virtual_quad.y0));
    EXPECT_FLOAT_EQ(got.x1, pixel_x(virtual_quad.x1));
    EXPECT_FLOAT_EQ(got.y1, pixel_y(virtual_quad.y1));
    EXPECT_FLOAT_EQ(got.u0, virtual_quad.u0);
    EXPECT_FLOAT_EQ(got.v0, virtual_quad.v0);
    EXPECT_FLOAT_EQ(got.u1, virtual_quad.u1);
    EXPECT_FLOAT_EQ(got.v1, virtual_quad.v1);
  }
  // The texture bindings and draws of the log.
  static std::vector<std::string> draws() {
    std::vector<std::string> found;
    for (const std::string& line : gfx_recording_log()) {
      if (line.rfind("set_texture 0", 0) == 0 || line.rfind("draw_indexed_primitive", 0) == 0) {
        found.push_back(line);
      }
    }
    return found;
  }
  // The recording names of the textures made, in order.
  static std::vector<std::string> texture_names() {
    std::vector<std::string> found = calls("create_texture");
    for (std::string& line : found) line.erase(0, line.rfind(' ') + 1);
    return found;
  }
  TEST_FOLDER folder;
};

}  // namespace

TEST_F(DisplayVideo, OneTextureRoundedToPowersOfTwoWithItsScales) {
  adapter(512, true, false, false);
  open_first_mode();
  display_set_texture_format_support(1u << PIXEL_FORMAT_888);
  std::unique_ptr<VIDEO> video = open("fake_video 320 240 10 25");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->get_layout_index(), VIDEO_SINGLE_TEXTURE);
  EXPECT_EQ(video->get_texture_format(), GFX_FMT_R8G8B8);
  EXPECT_FLOAT_EQ(video->get_u_scale(), 0.625f);
  EXPECT_FLOAT_EQ(video->get_v_scale(), 0.9375f);
  EXPECT_EQ(creations(), std::vector<std::string>{"create_texture 512x256 1 0 20 0"});

  // Square-only adapters grow both sides together; non-power-of-two ones
  // take the frame size; dynamic ones get a dynamic texture locked with discard.
  video.reset();
  display_destroy();
  adapter(4096, true, true, true);
  open_first_mode();
  display_set_texture_format_support(1u << PIXEL_FORMAT_888);
  video = open("fake_video 320 240 10 25");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(creations(), std::vector<std::string>{"create_texture 512x512 1 200 20 0"});
  video->play();
  media_fake_advance(0);
  ASSERT_TRUE(video->has_frame());
  gfx_recording_clear_log();
  EXPECT_TRUE(video->upload_frame());
  EXPECT_FALSE(video->has_frame());
  std::vector<std::string> locks = calls("lock_rect");
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_EQ(locks[0].substr(locks[0].size() - 7), " 0 2000") << "level 0, discard";
  for (int32_t y : {0, 1, 239}) EXPECT_EQ(texel(video->get_texture(-1), 5, y, 3), media_fake_pixel_byte(0, y));
}

TEST_F(DisplayVideo, LayoutsSplitFramesForAdaptersLimitedTo256) {
  std::unique_ptr<VIDEO> video = open_on_256_adapter("fake_video 320 240 10 25");
  ASSERT_NE(video, nullptr);
  ASSERT_EQ(video->get_layout_index(), 0);
  std::vector<std::string> expected = {
      "create_texture 64x64 1 0 22 1", "create_texture 64x64 1 0 22 1",     "create_texture 64x64 1 0 22 1",
      "create_texture 64x64 1 0 22 1", "create_texture 256x256 1 0 22 1",
  };
  EXPECT_EQ(creations(), expected);
  video->play();
  media_fake_advance(0);
  gfx_recording_clear_log();
  ASSERT_TRUE(video->upload_frame());
  EXPECT_EQ(calls("lock_rect").size(), 9u);
  // The centre 256 columns in the large texture, the edges in the small ones.
  EXPECT_EQ(texel(video->get_texture(4), 0, 200, 4), media_fake_pixel_byte(0, 200));
  EXPECT_EQ(texel(video->get_texture(3), 40, 47, 4), media_fake_pixel_byte(0, 192 + 47));
  EXPECT_EQ(texel(video->get_texture(1), 0, 5, 4), media_fake_pixel_byte(0, 64 + 5));

  video = reopen(std::move(video), "fake_video 720 576 10 25");
  ASSERT_NE(video, nullptr);
  ASSERT_EQ(video->get_layout_index(), 3);
  ASSERT_EQ(creations().size(), 9u);
  EXPECT_EQ(creations()[5], "create_texture 256x256 1 0 22 1");
  EXPECT_EQ(creations()[6], "create_texture 128x128 1 0 22 1");
  video->play();
  media_fake_advance(0);
  ASSERT_TRUE(video->upload_frame());
  EXPECT_EQ(texel(video->get_texture(5), 10, 255, 4), media_fake_pixel_byte(0, 511));
  // Texture 6: the bottom rows 512-575 on top, and the top rows of columns
  // 128-255 upside down below: texture row 64 + i holds frame row i from the bottom.
  EXPECT_EQ(texel(video->get_texture(6), 3, 0, 4), media_fake_pixel_byte(0, 512));
  EXPECT_EQ(texel(video->get_texture(6), 3, 64, 4), media_fake_pixel_byte(0, 575));
  EXPECT_EQ(texel(video->get_texture(6), 3, 127, 4), media_fake_pixel_byte(0, 575 - 63));

  // Too large for a texture and no layout of its size: refused.
  video.reset();
  EXPECT_EQ(open("fake_video 800 600 10 25"), nullptr);
}

TEST_F(DisplayVideo, TheOneSlotMailboxKeepsTheOldestUnshownFrame) {
  open_first_mode();
  std::unique_ptr<VIDEO> video = open("fake_video 16 16 20 10");
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(video->has_frame());
  ASSERT_TRUE(video->play());
  media_fake_advance(250);  // pictures 0, 1, 2 due; 1 and 2 dropped
  ASSERT_TRUE(video->has_frame());
  ASSERT_TRUE(video->upload_frame());
  EXPECT_EQ(texel(video->get_texture(-1), 0, 0, 4), media_fake_pixel_byte(0, 0));
  media_fake_advance(100);  // picture 3
  ASSERT_TRUE(video->upload_frame());
  EXPECT_EQ(texel(video->get_texture(-1), 0, 0, 4), media_fake_pixel_byte(3, 0));
  EXPECT_TRUE(video->upload_frame()) << "nothing waiting is no failure";

  // A failed upload keeps the frame.
  media_fake_advance(100);
  gfx_recording_fail("lock_rect", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(video->upload_frame());
  EXPECT_TRUE(video->has_frame());
}

TEST_F(DisplayVideo, SixteenBitOnlyTakes565Then555) {
  open_first_mode();
  struct CASE {
    uint32_t supported;
    bool sixteen_bit_only;
    uint32_t format;  // 0: the open fails
  } cases[] = {
      {0x1FFF, false, GFX_FMT_X8R8G8B8},
      {0x1FFF, true, GFX_FMT_R5G6B5},
      {0x1FFF & ~(1u << PIXEL_FORMAT_565), true, GFX_FMT_X1R5G5B5},
      {(1u << PIXEL_FORMAT_888) | (1u << PIXEL_FORMAT_8888), true, 0},
      {1u << PIXEL_FORMAT_8888, false, 21},
  };
  for (const CASE& c : cases) {
    display_set_texture_format_support(c.supported);
    std::unique_ptr<VIDEO> video = open("fake_video 8 8 2 10", c.sixteen_bit_only);
    if (c.format == 0) {
      EXPECT_EQ(video, nullptr);
      continue;
    }
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->get_texture_format(), c.format);
  }
}

TEST_F(DisplayVideo, PositionsDurationSeekVolumeAndStates) {
  open_first_mode();
  std::unique_ptr<VIDEO> video = open("fake_video 8 8 1000 1 audio");
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->is_stopped());
  EXPECT_EQ(video->get_duration_ms(), 1000000);
  EXPECT_TRUE(video->seek_ms(600000));  // 6,000,000,000 in media time
  EXPECT_EQ(video->get_position_ms(), 600000);
  EXPECT_TRUE(video->set_volume(-25.0f));
  EXPECT_FALSE(video->set_volume(1.0f));
  ASSERT_TRUE(video->play());
  EXPECT_TRUE(video->is_playing());
  media_fake_advance(1500);
  EXPECT_EQ(video->get_position_ms(), 601500);

  // Stop while a frame waits: the frame goes, the position returns to 0.
  ASSERT_TRUE(video->has_frame());
  EXPECT_TRUE(video->stop());
  EXPECT_FALSE(video->has_frame());
  EXPECT_TRUE(video->is_stopped());
  EXPECT_EQ(video->get_position_ms(), 0);

  // A stop during a state change answers false at once.
  media_fake_set_transition_queries(1);
  ASSERT_TRUE(video->play());
  EXPECT_TRUE(video->is_changing_state());
  media_fake_set_transition_queries(3);
  video->play();
  EXPECT_FALSE(video->stop());
  media_fake_set_transition_queries(0);

  std::unique_ptr<VIDEO> silent = open("fake_video 8 8 10 10");
  ASSERT_NE(silent, nullptr);
  EXPECT_FALSE(silent->set_volume(-3.0f));
  // Destroyed while a frame waits: nothing leaks.
  silent->play();
  media_fake_advance(0);
  EXPECT_TRUE(silent->has_frame());
}

TEST_F(DisplayVideo, FilesThatAreNoVideoFailToOpen) {
  open_first_mode();
  EXPECT_EQ(open_video(UNISTRING("no/such/movie.mpg"), false), nullptr);
  media_select_backend(MEDIA_BACKEND_FFMPEG);
  EXPECT_EQ(open("#EXTM3U\nfile:///etc/passwd\n"), nullptr);
}

// The real decoder behind VIDEO: both kinds of fixture file at both sizes
// deliver their pictures in order, through the file layer.
TEST_F(DisplayVideo, FixtureFilesPlayInOrderThroughTheFileLayer) {
  media_select_backend(MEDIA_BACKEND_FFMPEG);
  media_record_audio(true);
  adapter(256, true, false, false);
  open_first_mode();
  struct CASE {
    MEDIA_CONTAINER container;
    int32_t width, height;
    const char* name;
    int32_t layout;
  } cases[] = {
      {MEDIA_CONTAINER_MPEG_PS, 320, 240, "Small.MPG", 0},
      {MEDIA_CONTAINER_ASF, 320, 240, "small.wmv", 0},
      {MEDIA_CONTAINER_MPEG_PS, 720, 576, "large.mpg", 3},
      {MEDIA_CONTAINER_ASF, 720, 576, "large.wmv", 3},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write(c.name, media_fixture_file(c.container, c.width, c.height, 8));
    // Names resolve without regard to case.
    std::string asked = folder.file(c.name);
    for (size_t i = asked.size() - 5; i < asked.size(); ++i) asked[i] = static_cast<char>(std::toupper(asked[i]));
    std::unique_ptr<VIDEO> video(open_video(UNISTRING(asked.c_str()), false));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->get_layout_index(), c.layout);
    EXPECT_GE(video->get_duration_ms(), 250);  // 8 pictures at 25 a second
    ASSERT_TRUE(video->play());
    int last = -1;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (last < 7 && std::chrono::steady_clock::now() < give_up) {
      if (video->has_frame()) {
        ASSERT_TRUE(video->upload_frame());
        // The grey half: column 40 of the picture's middle row.
        uint8_t level = c.layout == 0 ? texel(video->get_texture(0), 40, 56, 4)
                                      : texel(video->get_texture(3), 40, 32, 4);
        int frame = static_cast<int>(std::lround((level - 24) / 8.0));
        EXPECT_GT(frame, last);
        last = frame;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(last, 7);
    EXPECT_GE(video->get_position_ms(), 280);
    EXPECT_TRUE(video->stop());
    EXPECT_EQ(video->get_position_ms(), 0);
    ASSERT_TRUE(video->seek_ms(160));  // picture 4
    ASSERT_TRUE(video->play());
    give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!video->has_frame() && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(video->upload_frame());
    uint8_t level = c.layout == 0 ? texel(video->get_texture(0), 40, 56, 4) : texel(video->get_texture(3), 40, 32, 4);
    EXPECT_EQ(std::lround((level - 24) / 8.0), 4);
    EXPECT_TRUE(video->set_volume(-10.0f));
  }
  media_record_audio(false);
  media_take_recorded_audio();
}

TEST_F(DisplayVideo, DrawingOneTextureQueuesOneQuadByMode) {
  adapter(512, true, false, false);
  open_first_mode();
  std::unique_ptr<VIDEO> video = open("fake_video 320 240 10 25");
  ASSERT_NE(video, nullptr);
  const std::string texture = texture_names().at(0);
  ASSERT_TRUE(video->play());
  media_fake_advance(0);
  ASSERT_TRUE(sprite_begin());
  display_frame_counters.dynamic_bytes = 0;
  gfx_recording_clear_log();
  ASSERT_TRUE(video->draw(10, 20, 320, 240));
  EXPECT_FALSE(video->has_frame());
  const uint32_t with_upload = display_frame_counters.dynamic_bytes;
  const std::vector<std::string> expected = {"set_texture 0 " + texture, "draw_indexed_primitive 4 0 4 0 2",
                                             "set_texture 0 null"};
  EXPECT_EQ(draws(), expected);
  bool alpha = true, bilinear = true, clamp = false;
  sprite_get_render_options(&alpha, &bilinear, &clamp);
  EXPECT_TRUE(clamp);
  expect_quad(last_quads(1).at(0), {10, 20, 330, 260, 0.0f, 0.0f, 0.625f, 0.9375f});

  // Nothing waiting: the same picture again, without an upload.
  gfx_recording_clear_log();
  display_frame_counters.dynamic_bytes = 0;
  ASSERT_TRUE(video->draw(330, 20, -320, 240));  // mirrored
  EXPECT_TRUE(calls("lock_rect").empty());
  EXPECT_EQ(with_upload - display_frame_counters.dynamic_bytes, 320u * 240u * 4u) << "the frame's bytes count once";
  expect_quad(last_quads(1).at(0), {10, 20, 330, 260, 0.625f, 0.0f, 0.0f, 0.9375f});
  ASSERT_TRUE(video->draw(-32, 0, 320, 240));  // crosses the clip rectangle's left edge
  expect_quad(last_quads(1).at(0), {0, 0, 288, 240, 0.0625f, 0.0f, 0.625f, 0.9375f});
  ASSERT_TRUE(video->draw_full());
  expect_quad(last_quads(1).at(0), {0, 0, 640, 480, 0.0f, 0.0f, 0.625f, 0.9375f});

  // A refused binding leaves stage 0 unbound and answers false.
  gfx_recording_clear_log();
  gfx_recording_fail("set_texture 0 " + texture, GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(video->draw(0, 0, 320, 240));
  EXPECT_EQ(draws(), (std::vector<std::string>{"set_texture 0 " + texture, "set_texture 0 null"}));
  sprite_end();
  EXPECT_FALSE(video->draw(0, 0, 320, 240)) << "outside sprite_begin ... sprite_end";
}

TEST_F(DisplayVideo, DrawingALayoutBindsEachTextureOnceAndPlacesItsPieces) {
  std::unique_ptr<VIDEO> video = open_on_256_adapter("fake_video 320 240 10 25");
  ASSERT_NE(video, nullptr);
  ASSERT_EQ(video->get_layout_index(), 0);
  const std::vector<std::string> names = texture_names();
  ASSERT_EQ(names.size(), 5u);
  ASSERT_TRUE(sprite_begin());
  gfx_recording_clear_log();
  ASSERT_TRUE(video->draw_full());  // twice the frame's size
  std::vector<std::string> expected;
  for (int32_t t = 0; t < 5; ++t) {
    expected.push_back("set_texture 0 " + names[t]);
    expected.push_back(t < 4 ? "draw_indexed_primitive 4 0 8 0 4" : "draw_indexed_primitive 4 0 4 0 2");
  }
  expected.push_back("set_texture 0 null");
  EXPECT_EQ(draws(), expected);
  const float large = 0.9999f / 256.0f;
  expect_quad(last_quads(1).at(0), {64, 0, 576, 480, 0.0f, 0.0f, 256 * large, 240 * large});
  // At the frame's own size: the centre piece unscaled, 32 units in.
  ASSERT_TRUE(video->draw(0, 0, 320, 240));
  expect_quad(last_quads(1).at(0), {32, 0, 288, 240, 0.0f, 0.0f, 256 * large, 240 * large});

  // Bottom-up pieces of layout 3 are drawn from the bottom edge upward.
  video = reopen(std::move(video), "fake_video 720 576 10 25");
  ASSERT_NE(video, nullptr);
  ASSERT_EQ(video->get_layout_index(), 3);
  ASSERT_TRUE(sprite_begin());
  ASSERT_TRUE(video->draw(0, 0, 360, 288));  // half size
  // Texture 8: (0,0,128,64) -> (512,512,640,576) and bottom-up (0,64,80,128) -> (640,0,720,64).
  const float quarter = 0.9999f / 128.0f;
  const std::vector<DRAWN_QUAD> last = last_quads(2);
  expect_quad(last.at(0), {256, 256, 320, 288, 0.0f, 0.0f, 128 * quarter, 64 * quarter});
  expect_quad(last.at(1), {320, 288, 360, 256, 0.0f, 64 * quarter, 80 * quarter, 128 * quarter});
  sprite_end();
}
