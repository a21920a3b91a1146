#include "game/ui/framework/ui_font_stand_in.h"

#include "game/util/step_trace.h"

#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/core_font.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_font.h"
#include "zi_dudi/display/display_sprites.h"

namespace {

UI_FONT_MANAGER the_manager;

constexpr char FONT_FILE[] = "data/fonts/font_14.cuf";

// The pen advance of a character, 0 without a usable glyph.
int32_t advance_of(const CORE_FONT* core, char16_t c) {
  const CORE_FONT_GLYPH* glyph = core != nullptr ? core->glyph_of(c) : nullptr;
  return glyph != nullptr && glyph->advance != -128 ? glyph->advance : 0;
}

}  // namespace

UI_FONT::~UI_FONT() { release_display_font(); }

bool UI_FONT::has_glyph(char16_t c) const {
  const CORE_FONT_GLYPH* glyph = core != nullptr ? core->glyph_of(c) : nullptr;
  return glyph != nullptr && glyph->advance != -128;
}

int32_t UI_FONT::measure_text(const UNISTRING& text) const {
  int32_t width = 0;
  for (int i = 0; i < text.length(); ++i) width += advance_of(core, text.char_at(i));
  return width;
}

int32_t UI_FONT::text_width(const UNISTRING& text) const {
  if (core == nullptr || core->glyph_count == 0 || text.length() == 0) return 0;
  return measure_text(text) - core->spacing;
}

int32_t UI_FONT::baseline() const { return core != nullptr ? core->ascent : 0; }

void UI_FONT::draw_text(int32_t x, int32_t y, const UNISTRING& text, const COLOUR& colour, uint8_t at_once,
                        uint8_t) {
  UI_FONT_MANAGER& manager = ui_font_manager();
  if (manager.recording) {
    manager.draws.push_back(UI_FONT_DRAW{this, x, y + baseline(), std::u16string(text.chars(), text.length()),
                                         colour, at_once,
                                         static_cast<uint8_t>(manager.deferral != 0 && at_once == 0 ? 1 : 0)});
  }
  if (core == nullptr || display_device == nullptr) return;
  if (display == nullptr) display = create_display_font(core, PIXEL_FORMAT_8888, 0, 1);
  if (display == nullptr) return;
  sprite_set_colour(colour);
  const std::u16string zero_ended(text.chars(), text.length());
  display->draw_text(x, y + baseline(), zero_ended.c_str());
}

void UI_FONT::release_display_font() {
  destroy_display_font(display);
  display = nullptr;
}

UI_FONT_MANAGER& ui_font_manager() { return the_manager; }

UI_FONT_MANAGER::~UI_FONT_MANAGER() { release(); }

UI_FONT* UI_FONT_MANAGER::get_font(int32_t slot) {
  if (slot < 1 || slot > 6) return nullptr;
  if (core == nullptr) {
    INPUT_FILE file;
    if (!file.open(UNISTRING(FONT_FILE), false)) return nullptr;
    uint16_t nominal_size = 0;
    core = create_core_font(file, &nominal_size);
    if (core == nullptr) return nullptr;
  }
  UI_FONT*& font = fonts[slot - 1];
  if (font == nullptr) font = new UI_FONT(core);
  return font;
}

void UI_FONT_MANAGER::create_fonts() {
  step_trace_note("UI_FONT_MANAGER::create_fonts");
  ++device_fonts;
}

void UI_FONT_MANAGER::release_fonts() {
  step_trace_note("UI_FONT_MANAGER::release_fonts");
  --device_fonts;
}

void UI_FONT_MANAGER::release() {
  for (UI_FONT*& font : fonts) {
    delete font;
    font = nullptr;
  }
  destroy_core_font(core);
  core = nullptr;
}
