#include "zi_dudi/display/display_font.h"

#include <algorithm>
#include <cmath>

#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/display_modes.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_surface.h"
#include "zi_dudi/display/display_texture.h"

namespace {

constexpr char16_t LINE_SEPARATOR = 0x2028;
constexpr COLOUR TRANSPARENT_WHITE{255, 255, 255, 0};

uint32_t power_of_two_from_32(uint32_t side) {
  uint32_t p = 32;
  while (p < side && p < 0x80000000u) p <<= 1;
  return p;
}

int16_t slot_of_glyph(const CORE_FONT_GLYPH* glyph) {
  if (glyph == nullptr) return FONT_SLOT_NOTHING;
  const bool no_bitmap = glyph->top == -128;
  const bool control = glyph->advance == -128;
  if (!no_bitmap && !control) return FONT_SLOT_UNCACHED;
  if (no_bitmap && !control) return FONT_SLOT_BLANK;
  if (!no_bitmap && control) return FONT_SLOT_CONTROL;
  return FONT_SLOT_NOTHING;
}

bool fill_staging(SURFACE* staging) {
  const IMAGE_VIEW view = staging->lock_write();
  if (!view.valid()) return false;
  const bool filled = view.fill(0, 0, static_cast<int32_t>(view.width()), static_cast<int32_t>(view.height()),
                                TRANSPARENT_WHITE);
  return staging->unlock() && filled;
}

}  // namespace

void display_font_texture_size(const CORE_FONT& core, uint32_t budget, uint32_t* width, uint32_t* height) {
  // 1.
  const uint32_t n = budget == 0 || budget > core.glyph_count ? core.glyph_count : budget;
  const uint32_t cell_w = static_cast<uint32_t>(std::max<int32_t>(core.cell_width, 0)) + 1;
  const uint32_t cell_h = static_cast<uint32_t>(std::max<int32_t>(core.cell_height, 0)) + 1;
  // 2. At least one slot per row, however small the budget.
  const auto root = static_cast<uint32_t>(std::lround(std::sqrt(static_cast<double>(cell_w) * cell_h * n)));
  const uint32_t per_row = std::max<uint32_t>(1, root / cell_w);
  *width = std::max<uint32_t>(32, cell_w * per_row);
  *height = std::max<uint32_t>(32, cell_h * ((n + per_row - 1) / per_row));
}

DISPLAY_FONT* create_display_font(const CORE_FONT* core, PIXEL_FORMAT format, uint32_t budget, int32_t pool) {
  if (core == nullptr || core->cell_width <= 0 || core->cell_height <= 0) return nullptr;
  const uint32_t cell_w = static_cast<uint32_t>(core->cell_width) + 1;
  const uint32_t cell_h = static_cast<uint32_t>(core->cell_height) + 1;
  uint32_t width = 0, height = 0;
  display_font_texture_size(*core, budget, &width, &height);
  // 3.
  const DISPLAY_ADAPTER_INFO adapter = display_get_current_adapter();
  if (adapter.pow2_textures_only != 0) {
    width = power_of_two_from_32(width);
    height = power_of_two_from_32(height);
  }
  if (adapter.square_textures_only != 0) width = height = std::max(width, height);
  width = std::min(width, adapter.max_texture_width);
  height = std::min(height, adapter.max_texture_height);
  if (adapter.square_textures_only != 0) width = height = std::min(width, height);
  // 4.
  SURFACE* staging = create_surface(static_cast<uint32_t>(core->cell_width), static_cast<uint32_t>(core->cell_height),
                                    format);
  TEXTURE* texture =
      staging != nullptr ? create_texture_ex(width, height, format, 1, false, DEPTH_FORMAT_NONE, pool) : nullptr;
  if (texture == nullptr) {
    destroy_surface(staging);
    return nullptr;
  }
  DISPLAY_FONT* font = HF_NEW(DISPLAY_FONT);
  font->core = core;
  font->texture = texture;
  font->staging = staging;
  font->owns_texture = 1;
  // 5.
  font->slots.assign(CORE_FONT_MAP_SIZE, FONT_SLOT_NOTHING);
  for (uint32_t c = 1; c < CORE_FONT_MAP_SIZE; ++c) font->slots[c] = slot_of_glyph(core->glyph_of(c));
  // 6. Tiles of the staging surface, the last of each row and column against
  // the far edges.
  if (fill_staging(staging)) {
    const uint32_t tile_w = static_cast<uint32_t>(core->cell_width), tile_h = static_cast<uint32_t>(core->cell_height);
    for (uint32_t y = 0; y < height; y += tile_h) {
      const uint32_t ty = y + tile_h > height ? (height > tile_h ? height - tile_h : 0) : y;
      for (uint32_t x = 0; x < width; x += tile_w) {
        const uint32_t tx = x + tile_w > width ? (width > tile_w ? width - tile_w : 0) : x;
        texture->copy_surface_to_level_at(0, static_cast<int32_t>(tx), static_cast<int32_t>(ty), staging);
      }
    }
  }
  // 7.
  font->slots_per_row = width / cell_w;
  font->slot_count = (height / cell_h) * font->slots_per_row;
  font->owners.assign(font->slot_count, 0);
  font->u_step = static_cast<float>(cell_w) / static_cast<float>(width);
  font->v_step = static_cast<float>(cell_h) / static_cast<float>(height);
  font->u_size = static_cast<float>(core->cell_width) / static_cast<float>(width);
  font->v_size = static_cast<float>(core->cell_height) / static_cast<float>(height);
  font->next_slot = 0;
  return font;
}

void destroy_display_font(DISPLAY_FONT* font) {
  if (font == nullptr) return;
  if (sprite_get_texture() == font->texture) sprite_forget_texture();
  if (font->owns_texture != 0) destroy_texture(font->texture);
  destroy_surface(font->staging);
  HF_DELETE(font);
}

bool DISPLAY_FONT::upload(char16_t character) {
  const IMAGE_VIEW view = staging->lock_write();
  if (!view.valid()) return false;
  view.fill(0, 0, static_cast<int32_t>(view.width()), static_cast<int32_t>(view.height()), TRANSPARENT_WHITE);
  core->blit_glyph(view, character);  // clipped to the cell
  const bool unlocked = staging->unlock();
  const uint32_t slot = static_cast<uint32_t>(next_slot);
  const int32_t x = static_cast<int32_t>((slot % slots_per_row) * static_cast<uint32_t>(core->cell_width + 1));
  const int32_t y = static_cast<int32_t>((slot / slots_per_row) * static_cast<uint32_t>(core->cell_height + 1));
  const bool copied = texture->copy_surface_to_level_at(0, x, y, staging);
  if (!unlocked || !copied) return false;
  const uint16_t evicted = owners[slot];
  if (evicted != 0 && slots[evicted] == static_cast<int16_t>(slot)) slots[evicted] = FONT_SLOT_UNCACHED;
  owners[slot] = character;
  slots[character] = static_cast<int16_t>(slot);
  next_slot = static_cast<int16_t>((slot + 1) % slot_count);
  return true;
}

void DISPLAY_FONT::draw_cell(int32_t x, int32_t top, char16_t character, int32_t origin_x, int32_t origin_y,
                             const float* angle) {
  const uint32_t slot = static_cast<uint32_t>(slots[character]);
  const float u0 = static_cast<float>(slot % slots_per_row) * u_step;
  const float v0 = static_cast<float>(slot / slots_per_row) * v_step;
  if (angle == nullptr) {
    sprite_draw_clipped(x, top, x + core->cell_width, top + core->cell_height, u0, v0, u0 + u_size, v0 + v_size);
    return;
  }
  // Each cell turns about its own top-left corner.
  const float c = std::cos(*angle), s = std::sin(*angle);
  const float px = static_cast<float>(x), py = static_cast<float>(top);
  const int32_t sx = origin_x + static_cast<int32_t>(std::lround(px * c + py * s));
  const int32_t sy = origin_y + static_cast<int32_t>(std::lround(py * c - px * s));
  sprite_draw_rotated(sx, sy, sx + core->cell_width, sy + core->cell_height, u0, v0, u0 + u_size, v0 + v_size, *angle,
                      static_cast<float>(sx), static_cast<float>(sy));
}

bool DISPLAY_FONT::draw(int32_t x, int32_t y, const char16_t* text, bool kerned, const float* angle) {
  if (text == nullptr) return true;
  // 1.
  sprite_set_texture(texture);
  std::vector<WAITING> waiting;
  waiting.reserve(32);
  // 2. A rotated text runs from (0, 0) relative to (x, y).
  const int32_t start_x = angle != nullptr ? 0 : x;
  int32_t pen_x = start_x, pen_y = angle != nullptr ? 0 : y;
  for (const char16_t* p = text; *p != 0; ++p) {
    const char16_t c = *p;
    const CORE_FONT_GLYPH* glyph = core->glyph_of(c);
    const int16_t slot = slots[c];
    const auto advance = [&]() {
      return kerned && core->has_kerning(c, p[1]) ? core->kerning_entry(c, p[1]) : int32_t{glyph->advance};
    };
    if (slot >= 0) {
      draw_cell(pen_x, pen_y - glyph->top, c, x, y, angle);
      pen_x += advance();
    } else if (slot == FONT_SLOT_UNCACHED) {
      waiting.push_back(WAITING{pen_x, pen_y - glyph->top, c});
      pen_x += advance();
    } else if (slot == FONT_SLOT_BLANK) {
      pen_x += glyph->advance;
    } else if (slot == FONT_SLOT_CONTROL) {
      if (c == u'\t') {
        pen_x = (pen_x + 64) & ~63;
      } else if (c == u'\n') {
        pen_y += core->line_height;
      } else if (c == u'\r') {
        pen_x = start_x;
      } else if (c == LINE_SEPARATOR) {
        pen_y += core->line_height;
        pen_x = start_x;
      }
    }
  }
  // 3. Passes of uploads and draws; a pass that draws nothing (no cell, or
  // every upload refused) ends them.
  while (!waiting.empty()) {
    sprite_set_texture(nullptr);
    std::vector<WAITING> still;
    for (const WAITING& w : waiting) {
      if (slot_count == 0) break;
      if (slots[w.character] == FONT_SLOT_UNCACHED) upload(w.character);
    }
    sprite_set_texture(texture);
    for (const WAITING& w : waiting) {
      if (slots[w.character] >= 0) {
        draw_cell(w.x, w.top, w.character, x, y, angle);
      } else {
        still.push_back(w);
      }
    }
    if (still.size() == waiting.size()) break;
    waiting.swap(still);
  }
  return true;
}

bool DISPLAY_FONT::draw_text(int32_t x, int32_t y, const char16_t* text) { return draw(x, y, text, true, nullptr); }

bool DISPLAY_FONT::draw_text_unkerned(int32_t x, int32_t y, const char16_t* text) {
  return draw(x, y, text, false, nullptr);
}

bool DISPLAY_FONT::draw_text_rotated(int32_t x, int32_t y, float angle, const char16_t* text) {
  return draw(x, y, text, false, &angle);
}
