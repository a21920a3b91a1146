#include <bit>
#include <cstdio>

#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"
#include "zi_dudi/display/display_transforms.h"
#include "zi_dudi/display/texture_font.h"

DISPLAY_FRAME_COUNTERS display_frame_counters{};

namespace {

constexpr size_t TEXT_SIZE = 4096;

struct STATISTICS {
  bool shown = true;
  bool started = false;
  uint32_t frames = 0;              // in the current second
  uint32_t frames_per_second = 1;   // of the last full second
  DISPLAY_FRAME_COUNTERS snapshot{};  // the last full second
  uint32_t next_text_update = 0;    // engine milliseconds
  uint32_t next_snapshot = 0;
  uint32_t updates = 0;
  char16_t text[TEXT_SIZE] = {};
  char16_t caption[TEXT_SIZE] = {};
};

STATISTICS statistics;

TEXTURE_FONT* debug_font = nullptr;
TEXT_BUFFER* debug_text = nullptr;
constexpr uint32_t DEBUG_TEXT_VERTICES = 12288;  // 2,048 glyphs of six vertices

// Step 4: the laid-out text over the frame, in a colour that stands out
// against the clear colour.
void draw_statistics() {
  if (debug_font == nullptr || !display_begin_scene(false, false)) return;
  if (sprite_begin()) {
    const COLOUR kept = sprite_get_colour();
    bool alpha, bilinear, clamp;
    sprite_get_render_options(&alpha, &bilinear, &clamp);
    sprite_set_render_options(true, true, true);
    const COLOUR clear = COLOUR::from_argb(display_get_clear_colour());
    const COLOUR text_colour{static_cast<uint8_t>(clear.blue < 128 ? 255 : 0),
                             static_cast<uint8_t>(clear.green < 128 ? 255 : 0),
                             static_cast<uint8_t>(clear.red < 128 ? 255 : 0), 255};
    sprite_set_colour(text_colour);
    if (debug_text != nullptr) {
      if (debug_text->glyph_count() != 0) debug_text->draw();
    } else {
      debug_font->draw_text(0, 0, statistics.text, text_colour, true);
    }
    sprite_set_colour(kept);
    sprite_set_render_options(alpha, bilinear, clamp);
    sprite_end();
  }
  display_set_texture(nullptr, 0);
  display_set_material(nullptr);
  display_end_scene();
}

// "Past" on the wrapping millisecond clock.
bool is_past(uint32_t now, uint32_t time) { return static_cast<int32_t>(now - time) > 0; }

void append(char16_t* text, size_t& length, const char* ascii) {
  for (; *ascii != 0 && length + 1 < TEXT_SIZE; ++ascii) text[length++] = static_cast<char16_t>(*ascii);
  text[length] = 0;
}

size_t text_length(const char16_t* text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Step 3a-c: the two lines of the last full second, then the caption.
void write_text(size_t& length) {
  const DISPLAY_FRAME_COUNTERS& s = statistics.snapshot;
  const uint32_t fps = statistics.frames_per_second != 0 ? statistics.frames_per_second : 1;
  const bool megabytes = s.dynamic_bytes >= 1048576;
  const double dynamic = megabytes ? s.dynamic_bytes / 1048576.0 : s.dynamic_bytes / 1024.0;
  // A second without vertices has no lights per vertex.
  const double lights = s.vertices != 0 ? static_cast<double>(s.vertex_lights) / s.vertices : 0.0;
  const int fps_shown = static_cast<int>(statistics.frames_per_second);
  char line[512];
  if ((statistics.updates & 0xF0u) == 0) {
    float texel_x = 0.0f, texel_y = 0.0f;
    display_get_texel_offsets_3d(&texel_x, &texel_y);
    const double used = (static_cast<double>(display_get_video_memory_at_open()) -
                         static_cast<double>(display_query_video_memory())) /
                        1048576.0;
    std::snprintf(line, sizeof line,
                  "%d fps %1.2f%s %d vrt %d fce %d ren %d txt %d mat %d opt %1.2f lit\n%6.2fMB vid mem (%1.2f "
                  "%1.2f) adj\n",
                  fps_shown, dynamic, megabytes ? "MB" : "KB", static_cast<int>(s.vertices / fps),
                  static_cast<int>(s.faces / fps), static_cast<int>(s.draw_calls / fps),
                  static_cast<int>(s.texture_bindings / fps), static_cast<int>(s.material_changes / fps),
                  static_cast<int>(s.render_state_changes / fps), lights, used, texel_x, texel_y);
  } else {
    std::snprintf(line, sizeof line, "%d fps %1.2f%s %d vrt %d fce %d ren %d txt %d mat %d opt %1.2f lit\n\n",
                  fps_shown, dynamic, megabytes ? "MB" : "KB", static_cast<int>(s.vertices / fps),
                  static_cast<int>(s.faces / fps), static_cast<int>(s.draw_calls / fps),
                  static_cast<int>(s.texture_bindings / fps), static_cast<int>(s.material_changes / fps),
                  static_cast<int>(s.render_state_changes / fps), lights);
  }
  ++statistics.updates;
  append(statistics.text, length, line);
  const size_t caption = text_length(statistics.caption);
  if (length + caption < TEXT_SIZE) {
    for (size_t i = 0; i < caption; ++i) statistics.text[length++] = statistics.caption[i];
    statistics.text[length] = 0;
  }
  // d.
  if (debug_font != nullptr && debug_text != nullptr) {
    const size_t capacity = debug_text->get_capacity();
    if (length > capacity) statistics.text[capacity] = 0;
    debug_text->write_text(statistics.text, 0, 0, 0);
  }
}

}  // namespace

void display_count_draw(uint32_t vertices, uint32_t faces, uint32_t dynamic_bytes) {
  DISPLAY_FRAME_COUNTERS& c = display_frame_counters;
  ++c.draw_calls;
  c.vertices += vertices;
  c.faces += faces;
  c.vertex_lights += vertices * static_cast<uint32_t>(std::popcount(display_get_render_state_word() & 0x0FF00000u));
  c.dynamic_bytes += dynamic_bytes;
}

void display_update_statistics() {
  if (!statistics.shown) return;
  const uint32_t now = clock_milliseconds();
  // 1.
  if (!statistics.started) {
    statistics.started = true;
    statistics.next_text_update = statistics.next_snapshot = now;
    statistics.snapshot = display_frame_counters;
  }
  // 2.
  size_t length = 0;
  statistics.text[0] = 0;
  ++statistics.frames;
  // 3.
  if (is_past(now, statistics.next_text_update)) {
    write_text(length);
    if (is_past(now, statistics.next_snapshot)) {
      statistics.next_snapshot = now + 1000;
      statistics.frames_per_second = statistics.frames;
      statistics.snapshot = display_frame_counters;
      display_frame_counters = DISPLAY_FRAME_COUNTERS{};
      statistics.frames = 0;
    }
    statistics.next_text_update = now + 100;
  }
  draw_statistics();
}

void display_show_statistics(bool on) { statistics.shown = on; }

void display_set_statistics_caption(const char16_t* text) {
  size_t n = 0;
  if (text != nullptr) {
    for (; text[n] != 0 && n + 1 < TEXT_SIZE; ++n) statistics.caption[n] = text[n];
  }
  statistics.caption[n] = 0;
}

const char16_t* display_get_statistics_text() { return statistics.text; }

void display_statistics_reset() {
  statistics = STATISTICS{};
  display_frame_counters = DISPLAY_FRAME_COUNTERS{};
}

TEXTURE_FONT* display_create_builtin_font(PIXEL_FORMAT format) {
  TEXTURE* texture = create_texture(DEBUG_FONT_SIZE, DEBUG_FONT_SIZE, format, false, 0);
  SURFACE* surface = create_surface(DEBUG_FONT_SIZE, DEBUG_FONT_SIZE, format);
  bool ok = texture != nullptr && surface != nullptr;
  if (ok) {
    const IMAGE_VIEW view = surface->lock_write();
    PIXEL_RECT atlas{reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(DEBUG_FONT_PIXELS)), DEBUG_FONT_SIZE,
                     DEBUG_FONT_SIZE, DEBUG_FONT_SIZE * 4};
    ok = view.valid() && view.convert_from(IMAGE_VIEW{&atlas, PIXEL_FORMAT_8888});
    ok = surface->unlock() && ok;
    ok = ok && texture->copy_surface_to_level(0, surface);
    if (ok && texture->get_mip_level_count() > 0) ok = texture->load_from_surface(surface);
  }
  destroy_surface(surface);
  if (!ok) {
    destroy_texture(texture);
    return nullptr;
  }
  return HF_NEW(TEXTURE_FONT, DEBUG_FONT_GLYPHS, DEBUG_FONT_GLYPH_COUNT, DEBUG_FONT_LINE_HEIGHT,
                DEBUG_FONT_SPACE_ADVANCE, DEBUG_FONT_FIRST_CHAR, texture);
}

bool display_make_debug_font() {
  display_delete_debug_font();
  for (PIXEL_FORMAT format : {PIXEL_FORMAT_4444, PIXEL_FORMAT_8888, PIXEL_FORMAT_1555}) {
    debug_font = display_create_builtin_font(format);
    if (debug_font != nullptr) break;
  }
  if (debug_font == nullptr) return false;
  VERTEX_BUFFER* vertices = create_vertex_buffer(VERTEX_FORMAT_CODE{{0x10, 0x61, 0x00}}, DEBUG_TEXT_VERTICES,
                                                 false, 3, true, false, 0);
  if (vertices != nullptr) debug_text = HF_NEW(TEXT_BUFFER, vertices, debug_font);
  return true;
}

void display_delete_debug_font() {
  HF_DELETE(debug_text);
  debug_text = nullptr;
  HF_DELETE(debug_font);
  debug_font = nullptr;
}

TEXTURE_FONT* display_get_debug_font() { return debug_font; }
TEXT_BUFFER* display_get_debug_text_buffer() { return debug_text; }
