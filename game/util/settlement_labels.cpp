#include "game/util/settlement_labels.h"

#include <cmath>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/display/campaign_map/aerial_map_stand_in.h"
#include "game/ui/framework/ui_font_stand_in.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_transforms.h"

namespace {

// (x, y, z, 1) times the matrix, as row vectors.
void transform(const float in[4], const GFX_MATRIX& m, float out[4]) {
  for (int column = 0; column < 4; ++column) {
    out[column] = in[0] * m.m[0][column] + in[1] * m.m[1][column] + in[2] * m.m[2][column] + in[3] * m.m[3][column];
  }
}

}  // namespace

SETTLEMENT_LABELS::SETTLEMENT_LABELS(STRATEGY_MAP* campaign_map)
    : font(ui_font_manager().get_font(3)), map(campaign_map) {}

void SETTLEMENT_LABELS::render() {
  view = display_get_view_matrix();
  projection = display_get_projection_matrix();
  draw(false);
}

bool SETTLEMENT_LABELS::project(int32_t* out_x, int32_t* out_y, const GFX_VECTOR& point) const {
  const float p[4] = {point.x, point.y, point.z, 1.0f};
  float seen[4];
  float clip[4];
  transform(p, view, seen);
  transform(seen, projection, clip);
  if (!(clip[3] > 0.0f)) return false;
  const float x = clip[0] / clip[3];
  const float y = clip[1] / clip[3];
  *out_x = static_cast<int32_t>(std::lround((x + 1.0f) * 0.5f * 1024.0f));
  *out_y = static_cast<int32_t>(std::lround((1.0f - (y + 1.0f) * 0.5f) * 768.0f));
  return true;
}

void SETTLEMENT_LABELS::draw(bool light_outline) {
  UI_FONT_MANAGER& fonts = ui_font_manager();
  fonts.deferral = 0;
  sprite_begin();
  const COLOUR text_colour{255, 255, 255, 255};
  const COLOUR outline = light_outline ? COLOUR{255, 255, 255, 255} : COLOUR{0, 0, 0, 255};
  const WORLD_MAP* world_map = map != nullptr ? get_world_map() : nullptr;
  const int32_t columns = world_map != nullptr && world_map->tiles != nullptr ? world_map->width : 0;
  const int32_t rows = world_map != nullptr && world_map->tiles != nullptr ? world_map->height : 0;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      for (STRATEGY_MAP_OBJECT* object = world_map->tile(column, row).objects; object != nullptr;
           object = object->next) {
        if (object->type_id() != STRATEGY_MAP_OBJECT_SETTLEMENT) continue;
        GFX_VECTOR ground =
            aerial_map_ground_height(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
        ground.y += row <= 2 ? 2.5f : -0.75f;
        const bool right_aligned = column >= columns - 2;
        int32_t x = 0;
        int32_t y = 0;
        if (!project(&x, &y, ground)) continue;
        const SETTLEMENT* settlement = object->as_settlement();
        const UNISTRING* name = settlement != nullptr ? settlement->shown_name() : nullptr;
        if (name == nullptr) continue;
        if (name->equals(UNISTRING(u"Byzantium"))) y -= 10;
        if (name->equals(UNISTRING(u"Nicomedia"))) y += 10;
        if (font == nullptr) continue;
        const int32_t width = font->text_width(*name);
        x -= right_aligned ? width : width >> 1;
        for (int32_t dy = -2; dy <= 2; ++dy) {
          for (int32_t dx = -2; dx <= 2; ++dx) {
            if (dx != 0 || dy != 0) font->draw_text(x + dx, y + dy, *name, outline, 1, 0);
          }
        }
        font->draw_text(x, y, *name, text_colour, 1, 0);
      }
    }
  }
  sprite_end();
  fonts.deferral = 1;
}
