#include "game/util/debug_lines.h"

#include <cstring>

#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

DEBUG_LINES the_lines;

// Clipping, depth test, depth write, alpha blending, modulated stage 0.
constexpr uint32_t DEPTH_TESTED_WORD = 2108;
// Clipping and modulated stage 0 only.
constexpr uint32_t PLAIN_WORD = 2052;
// Position and one colour.
constexpr VERTEX_FORMAT_CODE LINE_VERTEX_CODE{{0x04, 0x00, 0x00}};
constexpr uint32_t LINE_LIST = 1;

void write_vertex(const VERTEX_LOCK& lock, uint32_t index, const GFX_VECTOR& point, uint32_t colour) {
  uint8_t* vertex = lock.vertices + size_t{index} * lock.stride;
  std::memcpy(vertex, &point, sizeof point);
  std::memcpy(vertex + lock.colour_offset, &colour, sizeof colour);
}

}  // namespace

DEBUG_LINES& debug_lines() { return the_lines; }

DEBUG_LINES::~DEBUG_LINES() {
  release_vertex_buffer();
  release();
}

void DEBUG_LINES::init(int32_t line_capacity) {
  release();
  seconds = 0.0f;
  capacity = line_capacity > 0 ? line_capacity : 0;
  if (capacity == 0) return;
  records = new DEBUG_LINE[static_cast<size_t>(capacity)];
  for (int32_t k = 0; k < capacity; ++k) {
    DEBUG_LINE& record = records[k];
    record.id = k;
    // Each record goes in front, so the highest id ends up first.
    record.next = free_list;
    if (free_list != nullptr) free_list->previous = &record;
    free_list = &record;
  }
}

void DEBUG_LINES::release() {
  delete[] records;
  records = nullptr;
  live = free_list = nullptr;
  capacity = 0;
}

bool DEBUG_LINES::create_vertex_buffer() {
  release_vertex_buffer();
  if (capacity == 0) return false;
  buffer = ::create_vertex_buffer(LINE_VERTEX_CODE, 2 * static_cast<uint32_t>(capacity), true, LINE_LIST, true, false,
                                  0);
  return buffer != nullptr;
}

void DEBUG_LINES::release_vertex_buffer() {
  if (buffer != nullptr) destroy_vertex_buffer(buffer);
  buffer = nullptr;
}

int32_t DEBUG_LINES::add(const GFX_VECTOR& start, const GFX_VECTOR& end, int32_t kind, uint32_t colour,
                         float duration, bool depth_tested) {
  DEBUG_LINE* record = free_list;
  if (record == nullptr) return -1;
  free_list = record->next;
  if (free_list != nullptr) free_list->previous = nullptr;
  record->start = start;
  record->end = end;
  record->kind = kind;
  record->colour = colour;
  record->depth_tested = depth_tested ? 1 : 0;
  record->expiry = seconds + duration;
  record->in_use = 1;
  DEBUG_LINE* before = nullptr;
  DEBUG_LINE* after = live;
  while (after != nullptr && after->expiry < record->expiry) {
    before = after;
    after = after->next;
  }
  record->previous = before;
  record->next = after;
  if (after != nullptr) after->previous = record;
  if (before != nullptr) {
    before->next = record;
  } else {
    live = record;
  }
  return record->id;
}

int32_t DEBUG_LINES::add_scene_line(const GFX_VECTOR& start, const GFX_VECTOR& end, uint32_t colour, float duration) {
  return add(start, end, 0, colour, duration, true);
}

int32_t DEBUG_LINES::add_screen_line(float start_x, float start_y, float end_x, float end_y, uint32_t colour,
                                     float duration) {
  return add(GFX_VECTOR{start_x, start_y, 0.0f}, GFX_VECTOR{end_x, end_y, 0.0f}, 1, colour, duration, false);
}

int32_t DEBUG_LINES::add_line(const GFX_VECTOR&, const GFX_VECTOR&, uint32_t, float, uint8_t) { return -1; }

int32_t DEBUG_LINES::add_line(const GFX_VECTOR&, const GFX_VECTOR&, uint32_t, float) { return -1; }

template <typename PICK>
uint32_t DEBUG_LINES::draw_pass(uint32_t written, bool discard, PICK pick) {
  if (buffer == nullptr) return written;
  const VERTEX_LOCK& lock = discard ? buffer->lock_discard() : buffer->lock();
  if (lock.vertices == nullptr) return written;
  const uint32_t first = written;
  for (const DEBUG_LINE* line = live; line != nullptr; line = line->next) {
    if (!pick(*line)) continue;
    write_vertex(lock, written++, line->start, line->colour);
    write_vertex(lock, written++, line->end, line->colour);
  }
  buffer->unlock();
  if (written > first) buffer->draw_range(first, written - first);
  return written;
}

void DEBUG_LINES::render() {
  if (live != nullptr) {
    display_reset_world_matrix();
    display_set_texture(nullptr, 0);
    display_set_material(nullptr);
    display_set_render_state_word(&DEPTH_TESTED_WORD);
    uint32_t written = draw_pass(0, true, [](const DEBUG_LINE& line) { return line.depth_tested != 0; });
    display_set_render_state_word(&PLAIN_WORD);
    written = draw_pass(written, false,
                        [](const DEBUG_LINE& line) { return line.depth_tested == 0 && line.kind != 1; });
    const GFX_MATRIX world = display_get_world_matrix();
    const GFX_MATRIX view = display_get_view_matrix();
    const GFX_MATRIX projection = display_get_projection_matrix();
    const GFX_MATRIX identity = display_identity_matrix();
    display_set_world_matrix(identity);
    display_set_view_matrix(identity);
    display_set_projection_matrix(identity);
    draw_pass(written, false, [](const DEBUG_LINE& line) { return line.kind == 1; });
    display_set_world_matrix(world);
    display_set_view_matrix(view);
    display_set_projection_matrix(projection);
  }
  seconds += frame_step_seconds != nullptr ? frame_step_seconds() : 0.0f;
  while (live != nullptr && live->expiry < seconds) {
    DEBUG_LINE* expired = live;
    live = expired->next;
    if (live != nullptr) live->previous = nullptr;
    expired->in_use = 0;
    expired->previous = nullptr;
    expired->next = free_list;
    if (free_list != nullptr) free_list->previous = expired;
    free_list = expired;
  }
}
