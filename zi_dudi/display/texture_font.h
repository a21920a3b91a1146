// Texture fonts and text buffers. A TEXTURE_FONT is a fixed bitmap font: all
// its glyphs lie ready in one texture, and a table of glyph records (one per
// character from the first character on) says where each is and how it sits
// on the pen. It draws single lines through the sprite batcher, at its own
// size or scaled to a pixel height, and measures them. A TEXT_BUFFER lays a
// text out once into a vertex buffer (six vertices per glyph) so that a long,
// multi-line text is drawn again and again with one draw; its colour comes
// from the library's text material. The built-in debug font and the frame
// statistics are their users.
//
// Tab stops are the multiples of 64 (a tab always moves forward). Characters
// outside the font (first <= c < first + count) draw nothing and count as
// offset 0; a text buffer stops writing at its capacity.
//
// TEXT_BUFFER fields: pen x, pen y (pixels), glyph count written, and its
// data: the vertex buffer (owned), the font (not owned), origin, widest line
// and text height in pixels.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/display/pixel_format.h"

class TEXTURE;
class VERTEX_BUFFER;

struct TEXTURE_FONT_GLYPH {
  float u0, u1;      // left and right texture coordinates
  float v0, v1;      // top and bottom texture coordinates
  int8_t width;      // pixels; 0 counts as missing
  int8_t height;     // pixels
  int8_t advance;    // pen movement after the glyph
  int8_t x_offset;   // glyph rectangle's top-left corner relative to the pen
  int8_t y_offset;
};

class TEXTURE_FONT_BASE {
 public:
  virtual int32_t draw_text_scaled(uint32_t pixel_height, int32_t x, int32_t y, const char16_t* text, COLOUR colour,
                                   bool bilinear) = 0;
  virtual int32_t draw_text(int32_t x, int32_t y, const char16_t* text, COLOUR colour, bool bilinear) = 0;
  virtual int32_t text_width_scaled(uint32_t pixel_height, const char16_t* text) = 0;
  virtual int32_t text_width(const char16_t* text) = 0;
  virtual int32_t get_line_height() = 0;
  virtual uint32_t get_first_char() = 0;
  virtual uint32_t get_glyph_count() = 0;
  virtual bool has_glyph(char16_t c) = 0;
  virtual ~TEXTURE_FONT_BASE() = default;
};

class TEXTURE_FONT : public TEXTURE_FONT_BASE {
 public:
  TEXTURE_FONT(const TEXTURE_FONT_GLYPH* glyphs, uint32_t glyph_count, int32_t line_height, int32_t space_advance,
               uint32_t first_char, TEXTURE* texture);
  ~TEXTURE_FONT() override;
  TEXTURE_FONT(const TEXTURE_FONT&) = delete;
  TEXTURE_FONT& operator=(const TEXTURE_FONT&) = delete;

  int32_t draw_text_scaled(uint32_t pixel_height, int32_t x, int32_t y, const char16_t* text, COLOUR colour,
                           bool bilinear) override;
  int32_t draw_text(int32_t x, int32_t y, const char16_t* text, COLOUR colour, bool bilinear) override;
  int32_t text_width_scaled(uint32_t pixel_height, const char16_t* text) override;
  int32_t text_width(const char16_t* text) override;
  int32_t get_line_height() override { return line_height_; }
  uint32_t get_first_char() override { return first_char_; }
  uint32_t get_glyph_count() override { return glyph_count_; }
  bool has_glyph(char16_t c) override;

  // The record of a character in the font, null outside it.
  const TEXTURE_FONT_GLYPH* glyph_of(uint32_t c) const;
  int32_t space_advance() const { return space_advance_; }
  TEXTURE* texture() const { return texture_; }

 private:
  int32_t draw(float scale, int32_t x, int32_t y, const char16_t* text, COLOUR colour, bool bilinear);
  int32_t width_of(float scale, const char16_t* text) const;

  uint32_t glyph_count_;
  int32_t line_height_;
  int32_t space_advance_;
  uint32_t first_char_;
  const TEXTURE_FONT_GLYPH* glyphs_;
  TEXTURE* texture_;       // owned
  uint8_t owns_table_ = 0;  // never set by this library
};

struct TEXT_BUFFER_DATA {
  VERTEX_BUFFER* vertices = nullptr;  // owned
  TEXTURE_FONT* font = nullptr;       // not owned
  int32_t origin_x = 0, origin_y = 0;
  int32_t widest_line = 0;            // pixels
  int32_t text_height = 0;            // pixels
  ~TEXT_BUFFER_DATA();
};

class TEXT_BUFFER {
 public:
  // Glyph capacity = vertex count / 6.
  TEXT_BUFFER(VERTEX_BUFFER* vertices, TEXTURE_FONT* font);
  TEXT_BUFFER(const TEXT_BUFFER&) = delete;
  TEXT_BUFFER& operator=(const TEXT_BUFFER&) = delete;

  uint32_t write_text(const char16_t* text, int32_t x, int32_t y, uint32_t first_glyph);
  bool draw();
  uint32_t get_capacity() const;
  const TEXT_BUFFER_DATA& data() const { return data_; }
  uint32_t glyph_count() const { return glyph_count_; }

 private:
  int32_t pen_x_ = 0, pen_y_ = 0;
  uint32_t glyph_count_ = 0;
  TEXT_BUFFER_DATA data_;
};

// The built-in debug font's embedded atlas (display_debug_font_data.cpp,
// made by tools/font_gen): 128 x 128 0xAARRGGBB texels, white with the shape
// in alpha, and the glyph records from DEBUG_FONT_FIRST_CHAR on.
constexpr uint32_t DEBUG_FONT_SIZE = 128;
constexpr uint32_t DEBUG_FONT_GLYPH_COUNT = 212;
constexpr uint32_t DEBUG_FONT_FIRST_CHAR = 33;
constexpr int32_t DEBUG_FONT_LINE_HEIGHT = 24;
constexpr int32_t DEBUG_FONT_SPACE_ADVANCE = 6;
extern const uint32_t DEBUG_FONT_PIXELS[DEBUG_FONT_SIZE * DEBUG_FONT_SIZE];
extern const TEXTURE_FONT_GLYPH DEBUG_FONT_GLYPHS[DEBUG_FONT_GLYPH_COUNT];
