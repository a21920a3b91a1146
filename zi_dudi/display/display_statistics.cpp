#include <bit>
#include <cstdio>

#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_resource_log.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_transforms.h"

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
