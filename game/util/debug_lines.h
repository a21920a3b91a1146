// DEBUG_LINES: coloured line segments drawn for a limited time, in the 3D
// scene (with or without depth testing) or in screen space (clip-space x and
// y, -1 to 1). Code anywhere adds a line with a colour and a duration; every
// live line is drawn each frame until its expiry has passed (a line of
// duration 0 is drawn once).
//
// DEBUG_LINE fields, in order: id (index in the record array), start, end,
// kind (0 scene, 1 screen), colour (ARGB, opaque black at first), expiry
// (component seconds), depth tested, in use, next and previous on its list.
//
// DEBUG_LINES fields, in order (after the render-item base, enabled from
// start-up): the dynamic vertex buffer of 2 x capacity position-and-colour
// vertices drawn as a line list; the owned records; the live list sorted by
// ascending expiry (a new line before older ones of equal expiry); the free
// list (highest id first); time, seconds since init; capacity; and the frame
// step source (the shell's frame step; none: time stands still).
//
// One instance, debug_lines(). Main thread only.
#pragma once

#include <cstdint>

#include "game/display/render_core/render_item_stand_in.h"
#include "platform/gfx/gfx_types.h"

class VERTEX_BUFFER;

struct DEBUG_LINE {
  int32_t id = 0;
  GFX_VECTOR start{};
  GFX_VECTOR end{};
  int32_t kind = 0;
  uint32_t colour = 0xFF000000u;
  float expiry = 0.0f;
  uint8_t depth_tested = 0;
  uint8_t in_use = 0;
  DEBUG_LINE* next = nullptr;
  DEBUG_LINE* previous = nullptr;
};

class DEBUG_LINES : public RENDER_ITEM {
 public:
  DEBUG_LINES() { enabled = 1; }
  ~DEBUG_LINES() override;

  void init(int32_t line_capacity);
  void release();
  bool create_vertex_buffer();
  void release_vertex_buffer();
  // The id of the new line, -1 when no record is free.
  int32_t add_scene_line(const GFX_VECTOR& start, const GFX_VECTOR& end, uint32_t colour, float duration);
  int32_t add_screen_line(float start_x, float start_y, float end_x, float end_y, uint32_t colour, float duration);
  // The other adding forms record nothing in this program.
  int32_t add_line(const GFX_VECTOR& start, const GFX_VECTOR& end, uint32_t colour, float duration, uint8_t flag);
  int32_t add_line(const GFX_VECTOR& start, const GFX_VECTOR& end, uint32_t colour, float duration);
  void render() override;

  const DEBUG_LINE* live_head() const { return live; }
  float time() const { return seconds; }
  VERTEX_BUFFER* vertex_buffer() const { return buffer; }

  float (*frame_step_seconds)() = nullptr;

 private:
  int32_t add(const GFX_VECTOR& start, const GFX_VECTOR& end, int32_t kind, uint32_t colour, float duration,
              bool depth_tested);
  // Writes the vertices of the live records the filter picks after the first
  // `written` ones and draws them; answers the new count written.
  template <typename PICK>
  uint32_t draw_pass(uint32_t written, bool discard, PICK pick);

  VERTEX_BUFFER* buffer = nullptr;
  DEBUG_LINE* records = nullptr;
  DEBUG_LINE* live = nullptr;
  DEBUG_LINE* free_list = nullptr;
  float seconds = 0.0f;
  int32_t capacity = 0;
};

DEBUG_LINES& debug_lines();
