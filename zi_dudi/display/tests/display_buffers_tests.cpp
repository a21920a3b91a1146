#include <cctype>
#include <cstring>
#include <vector>

#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

using DisplayBuffers = DisplayRecording;

VERTEX_FORMAT_CODE code(uint8_t a, uint8_t b, uint8_t c) { return VERTEX_FORMAT_CODE{{a, b, c}}; }

// The recording device names its buffers by a running number: lines are
// compared with each buffer's name replaced by what it stands for.
std::vector<std::string> without_names(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    for (const char* kind : {" vertices", " indices"}) {
      const size_t at = line.find(kind);
      if (at == std::string::npos) continue;
      size_t end = at + std::strlen(kind);
      while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
      line.erase(at, end - at);
    }
  }
  return lines;
}

TEST(VertexFormat, CodesDecodeToFormatOffsetsAndStride) {
  struct CASE {
    VERTEX_FORMAT_CODE code;
    uint32_t fvf, stride, weights, normal, colour, texture, matrix;
  };
  const CASE cases[] = {
      {code(0x15, 0x23, 0x00), 0x158, 44, 12, 20, 32, 36, 0},   // normal, diffuse, 1 set, 2 weights
      {code(0x15, 0x23, 0x01), 0x1158, 44, 12, 20, 32, 36, 16},  // the same with matrix indices
      {code(0x00, 0x00, 0x00), 0x002, 12, 0, 0, 0, 0, 0},       // position only
      {code(0x00, 0x22, 0x00), 0x006, 16, 12, 0, 0, 0, 0},      // one weight
      {code(0x00, 0x26, 0x00), 0x00E, 32, 12, 0, 0, 0, 0},      // five weights
      {code(0x08, 0x01, 0x00), 0x0C2, 20, 0, 0, 12, 0, 0},      // diffuse and specular
      {code(0x80, 0x10, 0x00), 0x802, 76, 0, 0, 0, 12, 0},      // shader buffer, 8 sets
  };
  for (const CASE& c : cases) {
    const VERTEX_FORMAT f = VERTEX_FORMAT::from_code(c.code);
    SCOPED_TRACE(testing::Message() << std::hex << c.fvf);
    EXPECT_TRUE(VERTEX_FORMAT::is_valid_code(c.code));
    EXPECT_EQ(f.fvf, c.fvf);
    EXPECT_EQ(f.stride, c.stride);
    EXPECT_EQ(f.weights_offset, c.weights);
    EXPECT_EQ(f.normal_offset, c.normal);
    EXPECT_EQ(f.colour_offset, c.colour);
    EXPECT_EQ(f.texture_offset, c.texture);
    EXPECT_EQ(f.matrix_indices_offset, c.matrix);
  }
  // No layout: seven positions, three colours, matrix indices without weights.
  EXPECT_FALSE(VERTEX_FORMAT::is_valid_code(code(0x00, 0x27, 0x00)));
  EXPECT_FALSE(VERTEX_FORMAT::is_valid_code(code(0x0C, 0x00, 0x00)));
  EXPECT_FALSE(VERTEX_FORMAT::is_valid_code(code(0x00, 0x00, 0x01)));
}

TEST(VertexFormat, PrimitiveCountsOfEachKind) {
  struct CASE {
    uint32_t kind, n, count;
  };
  const CASE cases[] = {{0, 5, 5}, {1, 5, 2}, {2, 1, 0}, {2, 0, 0}, {2, 4, 3}, {3, 7, 2},
                        {4, 2, 0}, {4, 1, 0}, {4, 6, 4}, {5, 5, 3}, {6, 9, 0}};
  for (const CASE& c : cases) EXPECT_EQ(display_primitive_count(c.kind, c.n), c.count) << c.kind << " " << c.n;
}

TEST_F(DisplayBuffers, CreationSendsUsagePoolAndFormatAndRefusesCodesWithoutLayout) {
  open_first_mode();
  VERTEX_BUFFER* points = create_vertex_buffer(code(0x15, 0x23, 0x00), 10, true, 0, true, true, 1);
  ASSERT_NE(points, nullptr);
  VERTEX_BUFFER* shader = create_vertex_buffer(code(0x10, 0x11, 0x00), 4, false, 3, false, false, 7);
  ASSERT_NE(shader, nullptr);
  INDEX_BUFFER* indices = create_index_buffer(6, false, true, 2);
  ASSERT_NE(indices, nullptr);
  EXPECT_EQ(create_vertex_buffer(code(0x0C, 0x00, 0x00), 4, false, 3, false, false, 1), nullptr);
  EXPECT_EQ(create_vertex_buffer(code(0x00, 0x07, 0x00), 4, false, 3, false, false, 1), nullptr);
  EXPECT_EQ(create_vertex_buffer(code(0x00, 0x00, 0x00), 4, false, 6, false, false, 1), nullptr);
  const std::vector<std::string> expected = {
      "create_vertex_buffer 440 258 158 1",
      "create_vertex_buffer 80 0 0 0",  // shader buffer: no format, default pool
      "create_index_buffer 12 8 101 2",
  };
  EXPECT_EQ(without_names(gfx_recording_log()), expected);
  EXPECT_EQ(points->get_count(), 10u);
  EXPECT_EQ(points->data().primitive_count, 10u);
  EXPECT_EQ(shader->data().stride, 20u);
  EXPECT_EQ(indices->get_count(), 6u);
  EXPECT_EQ(indices->data().system_memory, 1);
  destroy_vertex_buffer(points);
  destroy_vertex_buffer(shader);
  destroy_index_buffer(indices);
}

TEST_F(DisplayBuffers, LockKindsFlagsAndRangesBeyondTheBuffer) {
  open_first_mode();
  VERTEX_BUFFER* dynamic = create_vertex_buffer(code(0, 0, 0), 100, true, 3, true, false, 0);
  VERTEX_BUFFER* fixed = create_vertex_buffer(code(0, 0, 0), 100, false, 3, true, false, 1);
  INDEX_BUFFER* indices = create_index_buffer(30, true, true, 0);
  ASSERT_TRUE(dynamic && fixed && indices);
  gfx_recording_clear_log();
  struct CASE {
    VERTEX_LOCK& (*lock)(VERTEX_BUFFER*);
    VERTEX_BUFFER* buffer;
    const char* line;
    uint32_t kind;
  };
  const CASE cases[] = {
      {[](VERTEX_BUFFER* b) -> VERTEX_LOCK& { return b->lock_range_write(10, 5); }, dynamic,
       "lock 120 60 800", 1},
      {[](VERTEX_BUFFER* b) -> VERTEX_LOCK& { return b->lock(); }, dynamic, "lock 0 1200 1800", 2},
      {[](VERTEX_BUFFER* b) -> VERTEX_LOCK& { return b->lock(); }, fixed, "lock 0 1200 800", 2},
      {[](VERTEX_BUFFER* b) -> VERTEX_LOCK& { return b->lock_plain(); }, dynamic, "lock 0 1200 800", 2},
      {[](VERTEX_BUFFER* b) -> VERTEX_LOCK& { return b->lock_range_discard(99, 1); }, dynamic,
       "lock 1188 12 2800", 3},
      {[](VERTEX_BUFFER* b) -> VERTEX_LOCK& { return b->lock_discard(); }, fixed, "lock 0 1200 800", 3},
  };
  for (const CASE& c : cases) {
    gfx_recording_clear_log();
    VERTEX_LOCK& view = c.lock(c.buffer);
    EXPECT_NE(view.vertices, nullptr) << c.line;
    EXPECT_EQ(view.stride, 12u);
    EXPECT_EQ(c.buffer->data().lock_kind, c.kind) << c.line;
    EXPECT_EQ(without_names(gfx_recording_log()), std::vector<std::string>{c.line});
    EXPECT_TRUE(c.buffer->unlock());
    EXPECT_EQ(c.buffer->data().lock_kind, 0u);
    EXPECT_EQ(view.vertices, nullptr);
  }
  gfx_recording_clear_log();
  // Beyond the end: a null pointer and no device call.
  EXPECT_EQ(dynamic->lock_range(95, 6).vertices, nullptr);
  EXPECT_EQ(dynamic->lock_range_write(0xFFFFFFFFu, 2).vertices, nullptr);
  EXPECT_EQ(indices->lock_range(25, 6), nullptr);
  EXPECT_TRUE(gfx_recording_log().empty());
  // A refused lock changes nothing.
  gfx_recording_fail("lock", GFX_ERR_INVALIDCALL, 1);
  EXPECT_EQ(indices->lock_discard(), nullptr);
  EXPECT_EQ(indices->data().lock_kind, 0u);
  ASSERT_NE(indices->lock_discard(), nullptr);
  EXPECT_EQ(indices->data().lock_kind, 3u);
  EXPECT_EQ(without_names(gfx_recording_log()).back(), "lock 0 60 2800");
  indices->unlock();
  destroy_vertex_buffer(dynamic);
  destroy_vertex_buffer(fixed);
  destroy_index_buffer(indices);
}

TEST_F(DisplayBuffers, StreamingBufferRestartsWithADiscardLockWhenARequestNoLongerFits) {
  open_first_mode();
  STREAMING_VERTEX_BUFFER stream;
  ASSERT_TRUE(stream.create(code(0x04, 0x00, 0x00), 4096, 3));
  gfx_recording_clear_log();
  uint32_t first = 99;
  for (uint32_t expected : {0u, 1000u, 2000u, 3000u}) {
    ASSERT_NE(stream.lock(1000, &first).vertices, nullptr);
    EXPECT_EQ(first, expected);
    stream.unlock();
  }
  EXPECT_EQ(stream.free_vertices(), 96u);
  // Larger than the whole buffer: refused, nothing changes.
  EXPECT_EQ(stream.lock(4097, &first).vertices, nullptr);
  EXPECT_EQ(stream.free_vertices(), 96u);
  ASSERT_NE(stream.lock(200, &first).vertices, nullptr);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(stream.free_vertices(), 3896u);
  // Fewer written than locked: the next append follows the written ones; a
  // count above the lock is clamped to it.
  stream.set_count(50);
  stream.unlock();
  ASSERT_NE(stream.lock(10, &first).vertices, nullptr);
  EXPECT_EQ(first, 50u);
  stream.set_count(500);
  EXPECT_EQ(stream.cursor, 60u);
  stream.unlock();
  const std::vector<std::string> locks = without_names(calls("lock "));
  ASSERT_EQ(locks.size(), 6u);
  EXPECT_EQ(locks[0], "lock 0 65536 1800");
  EXPECT_EQ(locks[4], "lock 0 65536 2800");
  EXPECT_EQ(locks[5], "lock 0 65536 1800");
  // A full buffer answers its whole capacity: its next lock restarts.
  stream.cursor = stream.capacity;
  EXPECT_EQ(stream.free_vertices(), 4096u);
  gfx_recording_clear_log();
  stream.cursor = 60;
  stream.last_count = 10;
  EXPECT_TRUE(stream.draw());
  EXPECT_EQ(gfx_recording_log().back(), "draw_primitive 4 50 3");
  stream.release();
  EXPECT_EQ(stream.buffer, nullptr);
  EXPECT_EQ(stream.capacity, 0u);
}

TEST_F(DisplayBuffers, RepeatedDrawsSendOnlyTheDrawAndDestroyingUnbindsTheStream) {
  open_first_mode();
  VERTEX_BUFFER* a = create_vertex_buffer(code(0x04, 0x00, 0x00), 7, false, 3, true, false, 1);
  VERTEX_BUFFER* b = create_vertex_buffer(code(0x00, 0x00, 0x00), 8, false, 4, true, false, 1);
  INDEX_BUFFER* indices = create_index_buffer(9, false, true, 1);
  ASSERT_TRUE(a && b && indices);
  gfx_recording_clear_log();
  EXPECT_TRUE(a->draw());
  EXPECT_TRUE(a->draw());
  EXPECT_TRUE(a->draw_indexed(0, 6, indices, 3, 6, 1));
  EXPECT_TRUE(a->draw_indexed(1, 5, indices, 0, 9, 1));
  const std::vector<std::string> expected = {
      "set_stream_source 0 16", "set_vertex_shader 66", "draw_primitive 4 0 2", "draw_primitive 4 0 2",
      "set_indices 1",          "draw_indexed_primitive 4 0 6 3 2",          "draw_indexed_primitive 4 1 5 0 3",
  };
  EXPECT_EQ(gfx_recording_log(), expected);
  // The bound buffer goes: stream 0 is unbound, the next draw binds again.
  gfx_recording_clear_log();
  destroy_vertex_buffer(a);
  EXPECT_TRUE(b->draw_range(1, 5));
  const std::vector<std::string> after = {"set_stream_source 0 0", "set_stream_source 0 12", "set_vertex_shader 2",
                                          "draw_primitive 5 1 3"};
  EXPECT_EQ(gfx_recording_log(), after);
  // A view draws the source's primitives from its own base vertex and shares
  // the stream binding.
  VERTEX_BUFFER* view = create_vertex_buffer_view(b, 2);
  gfx_recording_clear_log();
  EXPECT_TRUE(view->draw());
  EXPECT_EQ(gfx_recording_log(), std::vector<std::string>{"draw_primitive 5 2 6"});
  destroy_vertex_buffer(view);
  destroy_vertex_buffer(b);
  destroy_index_buffer(indices);
}

TEST_F(DisplayBuffers, DrawsBeyondTheBuffersOrBelowTheExtraVerticesSendNothing) {
  open_first_mode();
  VERTEX_BUFFER* strip = create_vertex_buffer(code(0, 0, 0), 8, false, 4, true, false, 1);
  INDEX_BUFFER* indices = create_index_buffer(9, false, true, 1);
  ASSERT_TRUE(strip && indices);
  gfx_recording_clear_log();
  display_frame_counters = DISPLAY_FRAME_COUNTERS{};
  EXPECT_FALSE(strip->draw_range(0, 1));  // fewer than the strip's two extra vertices
  EXPECT_FALSE(strip->draw_range(4, 5));  // beyond vertex 8
  EXPECT_FALSE(strip->draw_range(0xFFFFFFFFu, 3));
  EXPECT_FALSE(strip->draw_indexed(0, 8, indices, 5, 6, 0));  // indices beyond 9
  EXPECT_FALSE(strip->draw_indexed(4, 5, indices, 0, 3, 0));  // vertices beyond 8
  EXPECT_FALSE(strip->draw_indexed(0, 8, indices, 0, 1, 0));
  EXPECT_FALSE(strip->draw_indexed(0, 8, nullptr, 0, 3, 0));
  EXPECT_TRUE(gfx_recording_log().empty());
  EXPECT_EQ(display_frame_counters.draw_calls, 0u);
  // A refused bind is forgotten, so the next draw binds again.
  gfx_recording_fail("set_stream_source", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(strip->draw_range(0, 3));
  EXPECT_TRUE(strip->draw_range(0, 3));
  EXPECT_EQ(calls("set_stream_source").size(), 2u);
  destroy_vertex_buffer(strip);
  destroy_index_buffer(indices);
}

TEST_F(DisplayBuffers, DrawsFeedTheFrameCounters) {
  open_first_mode();
  VERTEX_BUFFER* list = create_vertex_buffer(code(0, 0, 0), 9, false, 3, true, false, 1);
  INDEX_BUFFER* indices = create_index_buffer(12, false, true, 1);
  ASSERT_TRUE(list && indices);
  uint32_t word = (1u << 20) | (1u << 22);  // two lights
  ASSERT_TRUE(display_set_render_state_word(&word));
  display_frame_counters = DISPLAY_FRAME_COUNTERS{};
  EXPECT_TRUE(list->draw());
  EXPECT_TRUE(list->draw_range(3, 6));
  EXPECT_TRUE(list->draw_indexed_all(indices, 0));
  EXPECT_TRUE(list->draw_indexed(0, 9, indices, 0, 6, 0));
  const DISPLAY_FRAME_COUNTERS& c = display_frame_counters;
  EXPECT_EQ(c.draw_calls, 4u);
  EXPECT_EQ(c.vertices, 9u + 6 + 9 + 9);
  EXPECT_EQ(c.faces, 3u + 2 + 4 + 2);
  EXPECT_EQ(c.vertex_lights, 2u * (9 + 6 + 9 + 9));
  EXPECT_EQ(c.dynamic_bytes, 12u * 9 + 2 * 12 + 2 * 6);  // managed pool: the indexed draws only
  destroy_vertex_buffer(list);
  destroy_index_buffer(indices);
}

}  // namespace
