#include <cmath>
#include <cstring>
#include <vector>

#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

struct SPRITE_VERTEX {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

class Sprites : public DisplayRecording {
 protected:
  void SetUp() override {
    DisplayRecording::SetUp();
    open_first_mode();
  }
  // The open batch's vertices.
  static std::vector<SPRITE_VERTEX> vertices() {
    uint32_t quads = 0;
    const uint8_t* bytes = sprite_batch_vertices(&quads);
    std::vector<SPRITE_VERTEX> out(size_t{quads} * 4);
    if (bytes != nullptr && !out.empty()) std::memcpy(out.data(), bytes, out.size() * sizeof(SPRITE_VERTEX));
    return out;
  }
};

TEST_F(Sprites, DeviceObjectsAreMadeAtOpenWithTheQuadIndices) {
  display_destroy();
  ASSERT_TRUE(display_create(acquire, release, false));
  gfx_recording_clear_log();
  ASSERT_TRUE(display_open_mode(0, DEPTH_FORMAT_D24S8, false, true, 0, 2, false));
  std::vector<std::string> made = calls("create_index_buffer");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("create_index_buffer 12288 8 101 2 ", 0), 0u);  // write only, system memory
  made = calls("create_vertex_buffer");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].rfind("create_vertex_buffer 131072 208 1c4 0 ", 0), 0u);  // dynamic, write only
  // The built-in font's text buffer after the acquire hook: 12,288 vertices.
  EXPECT_EQ(made[1].rfind("create_vertex_buffer 245760 8 102 0 ", 0), 0u);
  // Index buffer filled once through a discard lock of the whole buffer.
  EXPECT_EQ(calls("lock ").size(), 1u);
  EXPECT_NE(calls("lock ")[0].find(" 0 12288 800"), std::string::npos);
}

TEST_F(Sprites, VirtualScreenMapsOntoTheViewportWithTheTexelOffsets) {
  const GFX_VIEWPORT viewport{0, 0, 1024, 768, 0.0f, 1.0f};
  ASSERT_TRUE(sprite_set_viewport(nullptr, &viewport));
  float tx = 0, ty = 0;
  display_get_texel_offsets_2d(&tx, &ty);
  ASSERT_TRUE(sprite_begin());
  ASSERT_TRUE(sprite_emit_quad(0, 0, 640, 480, 0.0f, 0.0f, 1.0f, 1.0f));
  const std::vector<SPRITE_VERTEX> v = vertices();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[3].x, 1024.0f + tx);
  EXPECT_FLOAT_EQ(v[3].y, 768.0f + ty);
  EXPECT_EQ(v[3].z, 1.0f);
  EXPECT_EQ(v[3].rhw, 1.0f);
  EXPECT_EQ(v[1].u, 1.0f);
  EXPECT_EQ(v[1].v, 0.0f);
  sprite_end();
  // A rectangle of its own: (100, 50, 200, 100) over a viewport at (10, 20) of 400 x 300.
  const SPRITE_RECT area{100, 50, 200, 100};
  const GFX_VIEWPORT part{10, 20, 400, 300, 0.0f, 1.0f};
  ASSERT_TRUE(sprite_set_viewport(&area, &part));
  float xs, ys, xo, yo;
  sprite_get_mapping(&xs, &ys, &xo, &yo);
  EXPECT_FLOAT_EQ(xs, 2.0f);
  EXPECT_FLOAT_EQ(ys, 3.0f);
  EXPECT_FLOAT_EQ(xo, (10.0f - 100.0f) * 2.0f);
  EXPECT_FLOAT_EQ(yo, (20.0f - 50.0f) * 3.0f);
  SPRITE_RECT back{};
  sprite_get_viewport(&back);
  EXPECT_EQ(back, area);
  EXPECT_EQ(sprite_get_clip_rect(), area);
  uint32_t x, y, w, h;
  sprite_get_device_viewport(&x, &y, &w, &h);
  EXPECT_EQ((std::vector<uint32_t>{x, y, w, h}), (std::vector<uint32_t>{10, 20, 400, 300}));
}

TEST_F(Sprites, ClippingToTheClipRectangle) {
  struct CASE {
    int32_t x0, y0, x1, y1;
    bool drawn;
    float px0 = 0, px1 = 0, ua = 0, ub = 0, va = 0, vb = 0;
  };
  // Clip rectangle (100, 100, 50, 50) on the 640 x 480 mode: pixels equal units.
  const CASE cases[] = {
      {90, 100, 110, 110, true, 100, 110, 0.5f, 1.0f, 0.0f, 1.0f},   // left part cut
      {140, 140, 160, 150, true, 140, 150, 0.0f, 0.5f, 0.0f, 1.0f},  // right part cut
      {120, 80, 130, 120, true, 120, 130, 0.0f, 1.0f, 0.5f, 1.0f},   // top part cut
      {50, 120, 100, 130, false},                                     // x1 on the left edge
      {150, 120, 160, 130, false},                                    // x0 on the right edge
      {120, 150, 130, 160, false},                                    // y0 on the bottom edge
  };
  sprite_push_clip_rect(SPRITE_RECT{100, 100, 50, 50});
  float tx = 0, ty = 0;
  display_get_texel_offsets_2d(&tx, &ty);
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.x0);
    ASSERT_TRUE(sprite_begin());
    EXPECT_EQ(sprite_draw_clipped(c.x0, c.y0, c.x1, c.y1, 0.0f, 0.0f, 1.0f, 1.0f), c.drawn);
    const std::vector<SPRITE_VERTEX> v = vertices();
    ASSERT_EQ(v.size(), c.drawn ? 4u : 0u);
    if (c.drawn) {
      EXPECT_FLOAT_EQ(v[0].x, c.px0 + tx);
      EXPECT_FLOAT_EQ(v[3].x, c.px1 + tx);
      EXPECT_FLOAT_EQ(v[0].u, c.ua);
      EXPECT_FLOAT_EQ(v[3].u, c.ub);
      EXPECT_FLOAT_EQ(v[0].v, c.va);
      EXPECT_FLOAT_EQ(v[3].v, c.vb);
    }
    sprite_end();
  }
  sprite_pop_clip_rect();
  // The full screen: (-10, 0, 10, 10) becomes (0, 0, 10, 10) with ua 0.5; the
  // corners given in any order are ordered first.
  ASSERT_TRUE(sprite_begin());
  EXPECT_TRUE(sprite_draw_clipped(-10, 0, 10, 10, 0.0f, 0.0f, 1.0f, 1.0f));
  EXPECT_TRUE(sprite_draw(10, 10, -10, 0, 1.0f, 1.0f, 0.0f, 0.0f));
  const std::vector<SPRITE_VERTEX> v = vertices();
  ASSERT_EQ(v.size(), 8u);
  EXPECT_FLOAT_EQ(v[0].x, 0.0f + tx);
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[4].x, 0.0f + tx);
  EXPECT_FLOAT_EQ(v[4].u, 0.5f);
  EXPECT_FLOAT_EQ(v[7].v, 1.0f);
  sprite_end();
  // Outside a batch nothing is queued.
  EXPECT_FALSE(sprite_draw(0, 0, 10, 10, 0, 0, 1, 1));
  EXPECT_FALSE(sprite_draw_rotated(0, 0, 10, 10, 0, 0, 1, 1, 0.5f, 0, 0));
}

TEST_F(Sprites, ClipStackIntersectsAndPopsBackToTheViewportRectangle) {
  EXPECT_EQ(sprite_get_clip_rect(), (SPRITE_RECT{0, 0, 640, 480}));
  sprite_push_clip_rect(SPRITE_RECT{100, 100, 50, 50});
  sprite_push_clip_rect(SPRITE_RECT{120, 160, 50, 50});
  EXPECT_EQ(sprite_get_clip_rect(), (SPRITE_RECT{120, 160, 30, 0}));
  sprite_pop_clip_rect();
  EXPECT_EQ(sprite_get_clip_rect(), (SPRITE_RECT{100, 100, 50, 50}));
  for (int i = 0; i < 4; ++i) sprite_pop_clip_rect();  // more pops than pushes
  EXPECT_EQ(sprite_get_clip_rect(), (SPRITE_RECT{0, 0, 640, 480}));
  sprite_push_clip_rect(SPRITE_RECT{700, -5, 10, 10});
  EXPECT_EQ(sprite_get_clip_rect(), (SPRITE_RECT{700, 0, 0, 5}));
}

TEST_F(Sprites, BatchesEndOnlyWhenTextureOrOptionsChangeAndRestartAtVertexZero) {
  TEXTURE* a = create_texture(16, 16, PIXEL_FORMAT_8888, false, 1);
  TEXTURE* b = create_texture(16, 16, PIXEL_FORMAT_8888, false, 1);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(sprite_set_texture(a));
  ASSERT_TRUE(sprite_set_render_options(true, true, false));
  ASSERT_TRUE(sprite_begin());
  gfx_recording_clear_log();
  EXPECT_TRUE(sprite_draw(0, 0, 10, 10, 0, 0, 1, 1));
  EXPECT_TRUE(sprite_set_texture(a));
  EXPECT_TRUE(sprite_set_render_options(true, true, false));
  EXPECT_TRUE(sprite_draw(10, 0, 20, 10, 0, 0, 1, 1));
  EXPECT_TRUE(gfx_recording_log().empty());
  EXPECT_TRUE(sprite_set_texture(b));  // one batch of two quads, then the new texture
  EXPECT_TRUE(sprite_draw(20, 0, 30, 10, 0, 0, 1, 1));
  sprite_end();
  std::vector<std::string> log;
  for (const std::string& line : gfx_recording_log()) {
    if (line.rfind("set_transform", 0) == 0 || line.rfind("set_viewport", 0) == 0) continue;
    log.push_back(line.substr(0, line.find(" vertices")).substr(0, line.find(" texture")));
  }
  const std::vector<std::string> expected = {
      "unlock",                               // the batch of two quads
      "set_indices 0",
      "set_stream_source 0 32",
      "set_vertex_shader 452",
      "draw_indexed_primitive 4 0 8 0 4",
      "lock",                                 // the next batch after the 8 vertices
      "set_texture 0",
      "unlock",                               // sprite_end: the last quad
      "set_indices 8",
      "draw_indexed_primitive 4 0 4 0 2",
      "lock",
      "unlock",
  };
  EXPECT_EQ(log, expected);
  // The next batch starts at vertex 0 with a discard lock.
  gfx_recording_clear_log();
  ASSERT_TRUE(sprite_begin());
  const std::vector<std::string> locks = calls("lock ");
  ASSERT_EQ(locks.size(), 1u);
  EXPECT_NE(locks[0].find(" 0 131072 2800"), std::string::npos);
  sprite_end();
  EXPECT_TRUE(sprite_set_texture(nullptr));
  destroy_texture(a);
  destroy_texture(b);
}

TEST_F(Sprites, RotatedSpritesAreOneQuadInsideAndAFanAcrossACorner) {
  ASSERT_TRUE(sprite_begin());
  EXPECT_TRUE(sprite_draw_rotated(100, 100, 140, 120, 0, 0, 1, 1, 0.3f, 120.0f, 110.0f));
  std::vector<SPRITE_VERTEX> v = vertices();
  ASSERT_EQ(v.size(), 4u);
  // First, second, fourth, third corner, each rotated about the centre.
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  EXPECT_FLOAT_EQ(v[0].x, 120.0f + (-20.0f) * c + (-10.0f) * s);
  EXPECT_FLOAT_EQ(v[0].y, 110.0f + (-10.0f) * c - (-20.0f) * s);
  EXPECT_FLOAT_EQ(v[2].u, 0.0f);
  EXPECT_FLOAT_EQ(v[2].v, 1.0f);
  EXPECT_FLOAT_EQ(v[3].u, 1.0f);
  sprite_end();
  // Across the clip rectangle's top-left corner: a ring of at most eight
  // vertices drawn as a fan of at most four quads, every vertex inside.
  sprite_push_clip_rect(SPRITE_RECT{100, 100, 200, 200});
  ASSERT_TRUE(sprite_begin());
  EXPECT_TRUE(sprite_draw_rotated(80, 80, 130, 130, 0, 0, 1, 1, 0.785f, 105.0f, 105.0f));
  v = vertices();
  EXPECT_GE(v.size(), 8u);
  EXPECT_LE(v.size(), 16u);
  for (const SPRITE_VERTEX& p : v) {
    EXPECT_GE(p.x, 100.0f - 1e-3f);
    EXPECT_GE(p.y, 100.0f - 1e-3f);
  }
  // Wholly outside: nothing.
  EXPECT_FALSE(sprite_draw_rotated(0, 0, 20, 20, 0, 0, 1, 1, 0.785f, 10.0f, 10.0f));
  sprite_end();
  sprite_pop_clip_rect();
}

TEST_F(Sprites, LostDeviceReleasesAndRemakesTheObjectsAndTheDebugFont) {
  gfx_simulate_device_loss(1);
  EXPECT_TRUE(display_handle_lost_device());  // still lost
  gfx_recording_clear_log();
  EXPECT_FALSE(display_handle_lost_device());  // reset
  const std::vector<std::string>& log = gfx_recording_log();
  std::vector<std::string> kinds;
  for (const std::string& line : log) {
    for (const char* kind : {"reset", "create_index_buffer", "create_vertex_buffer", "create_texture"}) {
      if (line.rfind(kind, 0) == 0) kinds.push_back(kind);
    }
  }
  // The sprite index buffer and stream, then the font's texture and text buffer.
  const std::vector<std::string> expected = {"reset", "create_index_buffer", "create_vertex_buffer", "create_texture",
                                             "create_vertex_buffer"};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(released, 1);
  EXPECT_NE(display_get_debug_font(), nullptr);
  EXPECT_NE(display_get_debug_text_buffer(), nullptr);
  EXPECT_TRUE(sprite_begin());
  sprite_end();
  // A refused acquire after the reset leaves neither the font nor the sprite
  // objects behind: kept, they would block the next reset unreported.
  gfx_simulate_device_loss(0);
  acquire_answer = false;
  EXPECT_TRUE(display_handle_lost_device());
  EXPECT_EQ(display_get_debug_font(), nullptr);
  EXPECT_EQ(display_get_debug_text_buffer(), nullptr);
  EXPECT_FALSE(sprite_begin());
}

}  // namespace
