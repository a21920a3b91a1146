// A font file's text drawn through the sprite batcher from a glyph cache: a
// texture divided into equal cells (the font's cell plus a one-texel gap),
// filled on demand through a staging surface of one cell and reused
// cyclically, the glyph filled longest ago in slot order evicted first. A
// font of thousands of characters needs only a small texture.
//
// DISPLAY_FONT fields, in order: the CORE_FONT (not owned); the slot of
// every character (0 or more: in that slot; -1 printable, not cached; -2
// blank, advance only; -3 control character; -4 nothing to draw); the next
// slot to fill; slots per row and slot count; u and v step (a cell with its
// gap) and size (without) in texture coordinates; the character held by each
// slot (0 none); the glyph texture; the staging surface; owns-texture flag.
//
// Draws lie inside sprite_begin ... sprite_end; the sprite colour gives the
// text colour (glyphs are white with coverage in alpha). Text is zero-
// terminated 16-bit characters; y is the baseline of the first line; tab
// stops every 64 units; line feed and the line separator (U+2028) move one
// line height down. Glyphs larger than the cell are clipped to it; a texture
// without a cell draws only what is cached (nothing) and never loops.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "zi_dudi/display/pixel_format.h"

class CORE_FONT;
class TEXTURE;
class SURFACE;

constexpr int16_t FONT_SLOT_UNCACHED = -1;
constexpr int16_t FONT_SLOT_BLANK = -2;
constexpr int16_t FONT_SLOT_CONTROL = -3;
constexpr int16_t FONT_SLOT_NOTHING = -4;

class DISPLAY_FONT {
 public:
  const CORE_FONT* core = nullptr;
  std::vector<int16_t> slots;          // 65,536 entries
  int16_t next_slot = 0;
  uint32_t slots_per_row = 0;
  uint32_t slot_count = 0;
  float u_step = 0, v_step = 0;
  float u_size = 0, v_size = 0;
  std::vector<uint16_t> owners;        // per slot
  TEXTURE* texture = nullptr;
  SURFACE* staging = nullptr;
  uint8_t owns_texture = 0;

  bool draw_text(int32_t x, int32_t y, const char16_t* text);
  bool draw_text_unkerned(int32_t x, int32_t y, const char16_t* text);
  bool draw_text_rotated(int32_t x, int32_t y, float angle, const char16_t* text);

 private:
  struct WAITING {
    int32_t x, top;  // cell's top-left corner (rotated: relative to the origin)
    char16_t character;
  };
  bool draw(int32_t x, int32_t y, const char16_t* text, bool kerned, const float* angle);
  bool upload(char16_t character);
  void draw_cell(int32_t x, int32_t top, char16_t character, int32_t origin_x, int32_t origin_y, const float* angle);
};

// budget 0 (or above the glyph count): room for every glyph. Null when the
// surface or texture cannot be made.
DISPLAY_FONT* create_display_font(const CORE_FONT* core, PIXEL_FORMAT format, uint32_t budget, int32_t pool);
void destroy_display_font(DISPLAY_FONT* font);
// The texture side the layout asks for before the adapter's rules (tests).
void display_font_texture_size(const CORE_FONT& core, uint32_t budget, uint32_t* width, uint32_t* height);
