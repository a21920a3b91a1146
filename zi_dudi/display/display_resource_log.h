// The resource log and the frame statistics, the display library's two
// developer aids.
//
// Resource log: every vertex buffer, index buffer, texture and surface the
// library makes is logged under its address with a per-kind creation number
// (1, 2, ...). A destruction of something never logged, or logged and
// already destroyed, shows a notice (OK only) and breaks into an attached
// debugger; so does the n-th creation of a kind when the option
// "break_vertex_buffer", "break_index_buffer", "break_texture" or
// "break_surface" (any case) is n. Before every reset, mode change and
// shut-down display_report_leaks shows every resource still alive. Per kind
// the log is an open-addressing table from the full 64-bit address to the
// creation number (negated once destroyed; destroyed entries stay), 101 slots
// at start, growing to 2 x capacity + 1 when full; key 0 is an empty slot and
// all ones a removed one.
//
// Frame statistics: the drawing and state code counts into
// display_frame_counters; display_update_statistics (from display_present)
// keeps the last full second and, while shown, writes two lines of averages
// per frame and the caption with the built-in debug font at the top left.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/pixel_format.h"

enum RESOURCE_KIND : int32_t {
  RESOURCE_KIND_VERTEX_BUFFER = 0,
  RESOURCE_KIND_INDEX_BUFFER = 1,
  RESOURCE_KIND_TEXTURE = 2,
  RESOURCE_KIND_SURFACE = 3,
  RESOURCE_KIND_COUNT = 4,
};

void display_log_vertex_buffer_created(const void* object);
void display_log_index_buffer_created(const void* object);
void display_log_texture_created(const void* object);
void display_log_surface_created(const void* object);
void display_log_vertex_buffer_destroyed(const void* object);
void display_log_index_buffer_destroyed(const void* object);
void display_log_texture_destroyed(const void* object);
void display_log_surface_destroyed(const void* object);

// Shows every live resource in one notice and removes it from the log;
// answers how many there were (0: no notice).
int32_t display_report_leaks();
// Reads the four break options (display_create).
void display_read_break_options();
// Tests: the kind's creation counter, its table's capacity, the logged number
// of an address (0 when absent), and back to the state at start.
int32_t display_resource_log_creations(RESOURCE_KIND kind);
uint32_t display_resource_log_capacity(RESOURCE_KIND kind);
int32_t display_resource_log_number(RESOURCE_KIND kind, const void* object);
void display_resource_log_reset();

// Counters of the drawing and state code, restarted every second.
struct DISPLAY_FRAME_COUNTERS {
  uint32_t draw_calls;
  uint32_t vertices;
  uint32_t faces;
  uint32_t vertex_lights;         // vertices x enabled lights (render-state word bits 20-27)
  uint32_t dynamic_bytes;         // dynamic vertex bytes written
  uint32_t texture_bindings;
  uint32_t material_changes;
  uint32_t render_state_changes;  // render-state word changes
};
extern DISPLAY_FRAME_COUNTERS display_frame_counters;

// One draw into the counters: the vertices count once more per enabled light.
void display_count_draw(uint32_t vertices, uint32_t faces, uint32_t dynamic_bytes);

void display_update_statistics();
void display_show_statistics(bool on);
// The game's text after the two lines (16-bit, zero-terminated; null none).
void display_set_statistics_caption(const char16_t* text);
// The statistics text as last laid out (16-bit, zero-terminated).
const char16_t* display_get_statistics_text();
// Back to the state at start (shown, no first call yet); tests.
void display_statistics_reset();

class TEXTURE_FONT;
class TEXT_BUFFER;
// The built-in debug font on a 128 x 128 texture of the format without
// mip-maps in the default pool; null when anything fails.
TEXTURE_FONT* display_create_builtin_font(PIXEL_FORMAT format);
// The device module's built-in font and its text buffer of 2,048 glyphs:
// made after every successful acquire (formats 4444, then 8888, then 1555),
// deleted before every release.
bool display_make_debug_font();
void display_delete_debug_font();
TEXTURE_FONT* display_get_debug_font();
TEXT_BUFFER* display_get_debug_text_buffer();
