#include "zi_dudi/display/texture_font.h"

#include <cmath>
#include <cstring>

#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_lighting.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/display_texture.h"

namespace {

int32_t next_tab_stop(int32_t pen) { return (pen + 64) & ~63; }

int32_t scaled(int32_t metric, float scale) { return static_cast<int32_t>(std::lround(static_cast<float>(metric) * scale)); }

// The library's text material and the colour it was last made for.
struct TEXT_MATERIAL {
  MATERIAL material;
  COLOUR colour{0, 0, 0, 255};
  TEXT_MATERIAL() {
    material.diffuse = material.ambient = material.specular = material.emissive = GFX_COLOUR_VALUE{0, 0, 0, 0};
    material.power = 0.0f;
    material.diffuse.a = 1.0f;
  }
};
TEXT_MATERIAL text_material;

constexpr uint32_t TEXT_VERTEX_SIZE = 20;  // x, y, z, u, v

void write_text_vertex(uint8_t* at, float x, float y, float u, float v) {
  const float values[5] = {x, y, 0.0f, u, v};
  std::memcpy(at, values, sizeof values);
}

}  // namespace

TEXTURE_FONT::TEXTURE_FONT(const TEXTURE_FONT_GLYPH* glyphs, uint32_t glyph_count, int32_t line_height,
                           int32_t space_advance, uint32_t first_char, TEXTURE* texture)
    : glyph_count_(glyph_count),
      line_height_(line_height),
      space_advance_(space_advance),
      first_char_(first_char),
      glyphs_(glyphs),
      texture_(texture) {}

TEXTURE_FONT::~TEXTURE_FONT() {
  if (sprite_get_texture() == texture_) sprite_forget_texture();
  destroy_texture(texture_);
}

const TEXTURE_FONT_GLYPH* TEXTURE_FONT::glyph_of(uint32_t c) const {
  return c >= first_char_ && c - first_char_ < glyph_count_ ? &glyphs_[c - first_char_] : nullptr;
}

bool TEXTURE_FONT::has_glyph(char16_t c) {
  const TEXTURE_FONT_GLYPH* glyph = glyph_of(c);
  return glyph != nullptr && glyph->width != 0;
}

int32_t TEXTURE_FONT::draw(float scale, int32_t x, int32_t y, const char16_t* text, COLOUR colour, bool bilinear) {
  // 1.
  bool set_up = sprite_set_texture(texture_);
  if (set_up) set_up = sprite_set_colour(colour) && sprite_set_render_options(true, bilinear, false);
  if (text == nullptr) return 0;
  // 2.
  const SPRITE_RECT& clip = sprite_get_clip_rect();
  const int32_t clip_left = clip.x;
  const int32_t clip_right = clip.x + clip.width;
  const int32_t space = scaled(space_advance_, scale);
  // 3.
  int32_t pen = x;
  const char16_t* c = text;
  for (;; ++c) {
    if (*c == 0) return 0;
    const TEXTURE_FONT_GLYPH* glyph = glyph_of(*c);
    int32_t extent;
    if (*c == u' ') {
      extent = space;
    } else if (*c == u'\t') {
      extent = next_tab_stop(pen) - pen;
    } else if (glyph != nullptr) {
      extent = scaled(glyph->x_offset, scale) + scaled(glyph->width, scale);
    } else {
      break;
    }
    if (pen + extent >= clip_left) break;
    pen = *c == u' ' ? pen + space : *c == u'\t' ? next_tab_stop(pen) : pen + scaled(glyph->advance, scale);
  }
  // 4.
  for (; *c != 0 && pen <= clip_right; ++c) {
    if (*c == u' ') {
      pen += space;
    } else if (*c == u'\t') {
      pen = next_tab_stop(pen);
    } else if (const TEXTURE_FONT_GLYPH* g = glyph_of(*c)) {
      const int32_t x0 = pen + scaled(g->x_offset, scale);
      const int32_t y0 = y + scaled(g->y_offset, scale);
      sprite_draw_clipped(x0, y0, x0 + scaled(g->width, scale), y0 + scaled(g->height, scale), g->u0, g->v0, g->u1,
                          g->v1);
      pen += scaled(g->advance, scale);
    }
  }
  // 5.
  return set_up ? pen - x : 0;
}

int32_t TEXTURE_FONT::draw_text(int32_t x, int32_t y, const char16_t* text, COLOUR colour, bool bilinear) {
  return draw(1.0f, x, y, text, colour, bilinear);
}

int32_t TEXTURE_FONT::draw_text_scaled(uint32_t pixel_height, int32_t x, int32_t y, const char16_t* text,
                                       COLOUR colour, bool bilinear) {
  const float scale = line_height_ != 0 ? static_cast<float>(pixel_height) / static_cast<float>(line_height_) : 1.0f;
  return draw(scale, x, y, text, colour, bilinear);
}

int32_t TEXTURE_FONT::width_of(float scale, const char16_t* text) const {
  int32_t pen = 0;
  for (const char16_t* c = text; c != nullptr && *c != 0; ++c) {
    if (*c == u' ') {
      pen += scaled(space_advance_, scale);
    } else if (*c == u'\t') {
      pen = next_tab_stop(pen);
    } else if (const TEXTURE_FONT_GLYPH* g = glyph_of(*c)) {
      pen += scaled(g->advance, scale);
    }
  }
  return pen;
}

int32_t TEXTURE_FONT::text_width(const char16_t* text) { return width_of(1.0f, text); }

int32_t TEXTURE_FONT::text_width_scaled(uint32_t pixel_height, const char16_t* text) {
  const float scale = line_height_ != 0 ? static_cast<float>(pixel_height) / static_cast<float>(line_height_) : 1.0f;
  return width_of(scale, text);
}

TEXT_BUFFER_DATA::~TEXT_BUFFER_DATA() { destroy_vertex_buffer(vertices); }

TEXT_BUFFER::TEXT_BUFFER(VERTEX_BUFFER* vertices, TEXTURE_FONT* font) {
  data_.vertices = vertices;
  data_.font = font;
}

uint32_t TEXT_BUFFER::get_capacity() const { return data_.vertices != nullptr ? data_.vertices->get_count() / 6 : 0; }

uint32_t TEXT_BUFFER::write_text(const char16_t* text, int32_t x, int32_t y, uint32_t first_glyph) {
  const uint32_t capacity = get_capacity();
  if (text == nullptr || data_.font == nullptr || first_glyph >= capacity) return 0;
  TEXTURE_FONT& font = *data_.font;
  // 1.
  pen_x_ = x;
  pen_y_ = y;
  glyph_count_ = first_glyph;
  // 2.
  VERTEX_LOCK* view;
  if (first_glyph == 0) {
    view = &data_.vertices->lock_discard();
    data_.origin_x = x;
    data_.origin_y = y;
    data_.widest_line = 0;
    data_.text_height = 0;
  } else {
    view = &data_.vertices->lock_range(first_glyph * 6, (capacity - first_glyph) * 6);
  }
  if (view->vertices == nullptr) return 0;
  uint8_t* out = view->vertices;
  // 3. The character after c decides whether c's box or its advance moves
  // the pen; characters outside the font are nothing and offset 0.
  const auto is_glyph = [](char16_t n) { return n != 0 && n != u'\t' && n != u'\n' && n != u'\r' && n != u' '; };
  const auto offset_of = [&font](char16_t n) {
    const TEXTURE_FONT_GLYPH* g = font.glyph_of(n);
    return g != nullptr ? int32_t{g->x_offset} : 0;
  };
  uint32_t written = 0;
  for (const char16_t* c = text; *c != 0; ++c) {
    const char16_t n = c[1];
    switch (*c) {
      case u'\t':
        pen_x_ = next_tab_stop(pen_x_);
        if (is_glyph(n)) pen_x_ -= offset_of(n);
        break;
      case u'\n':
        pen_y_ += font.get_line_height();
        [[fallthrough]];
      case u'\r':
        data_.widest_line = std::max(data_.widest_line, pen_x_ - data_.origin_x);
        pen_x_ = data_.origin_x - (is_glyph(n) ? offset_of(n) : 0);
        break;
      case u' ':
        if (pen_x_ == data_.origin_x && is_glyph(n)) pen_x_ -= offset_of(n);
        pen_x_ += font.space_advance();
        break;
      default: {
        const TEXTURE_FONT_GLYPH* g = font.glyph_of(*c);
        if (g == nullptr) break;
        if (first_glyph + written >= capacity) break;
        const float x0 = static_cast<float>(pen_x_ + g->x_offset);
        const float y0 = static_cast<float>(pen_y_ + g->y_offset);
        const float x1 = x0 + g->width, y1 = y0 + g->height;
        write_text_vertex(out, x0, y0, g->u0, g->v0);
        write_text_vertex(out + TEXT_VERTEX_SIZE, x1, y0, g->u1, g->v0);
        write_text_vertex(out + 2 * TEXT_VERTEX_SIZE, x1, y1, g->u1, g->v1);
        write_text_vertex(out + 3 * TEXT_VERTEX_SIZE, x0, y1, g->u0, g->v1);
        write_text_vertex(out + 4 * TEXT_VERTEX_SIZE, x0, y0, g->u0, g->v0);
        write_text_vertex(out + 5 * TEXT_VERTEX_SIZE, x1, y1, g->u1, g->v1);
        out += 6 * TEXT_VERTEX_SIZE;
        ++written;
        pen_x_ += is_glyph(n) ? g->advance : g->x_offset + g->width;
      }
    }
  }
  // 4.
  data_.vertices->unlock();
  data_.widest_line = std::max(data_.widest_line, pen_x_ - data_.origin_x);
  if (data_.widest_line != 0 && written != 0) data_.text_height = font.get_line_height() + pen_y_ - data_.origin_y;
  // 5.
  glyph_count_ += written;
  return written;
}

bool TEXT_BUFFER::draw() {
  if (data_.font == nullptr) return false;
  // 1.
  const COLOUR& colour = sprite_get_colour();
  if (!(colour == text_material.colour) || display_get_material() != &text_material.material) {
    text_material.colour = colour;
    text_material.material.emissive.r = colour.red * (1.0f / 255.0f);
    text_material.material.emissive.g = colour.green * (1.0f / 255.0f);
    text_material.material.emissive.b = colour.blue * (1.0f / 255.0f);
    text_material.material.diffuse.a = colour.alpha * (1.0f / 255.0f);
    if (!display_set_material(&text_material.material)) return false;
  }
  // 2.
  if (!sprite_set_texture(data_.font->texture())) return false;
  // 3.
  return data_.vertices->draw_range(0, glyph_count_ * 6);
}
