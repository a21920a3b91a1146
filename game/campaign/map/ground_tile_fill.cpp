// GROUND_TILE::fill_from_world_map: the ground tile of a battle's campaign
// sub-tile, filled from the campaign map so that the battlefields of
// neighbouring sub-tiles agree along their borders.
//
// Seeds: S(dx, dz) is the seed of sub-tile (column + dx, row + dz), the
// centre's own seed for a neighbour outside the sub-tile grid. Noise: the
// four corner points take the 16-bit sum of the four seeds that meet there;
// each side's inner points draw, in order, from a generator of their own
// seeded with the sum of the two seeds on either side of that border (the
// neighbour draws the same values for its side); inner points draw from the
// centre seed's generator. Every draw of this fill comes from these
// generators: the battlefield ground's own generator is not touched.
#include <cmath>

#include "game/campaign/map/battle_site_marker.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/faction_db.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// Ground types of the forest tiles.
constexpr int32_t GROUND_FOREST_DENSE = 7;
constexpr int32_t GROUND_FOREST_SPARSE = 8;

// Index in neighbour_seeds of the sub-tile (dx, dz) from the centre.
constexpr int32_t seed_slot(int32_t dx, int32_t dz) { return (1 - dz) * 3 + (dx + 1); }

}  // namespace

void GROUND_TILE::fill_from_world_map(const WORLD_MAP& map, int32_t column, int32_t row,
                                      uint8_t climate_index, int32_t offset_x_argument,
                                      int32_t offset_z_argument) {
  // Header.
  const int32_t tx = column >> 1;
  const int32_t tz = row >> 1;
  const bool on_map = column >= 0 && row >= 0 && column < map.sub_tile_columns() && row < map.sub_tile_rows();
  tile_x = static_cast<uint32_t>(tx);
  tile_z = static_cast<uint32_t>(tz);
  offset_x = static_cast<uint32_t>(32 * offset_x_argument);
  offset_z = static_cast<uint32_t>(32 * offset_z_argument);
  forest_density = 0;
  if (on_map) {
    const TILE& campaign_tile = map.tile(tx, tz);
    if (campaign_tile.no_forest == 0) {
      if (campaign_tile.ground_type == GROUND_FOREST_SPARSE) forest_density = 1;
      if (campaign_tile.ground_type == GROUND_FOREST_DENSE) forest_density = 3;
    }
  }
  climate = climate_index;

  // Neighbour seeds. A sub-tile off the map (callers never ask for one)
  // reads nothing and seeds everything with 0.
  const uint16_t centre = on_map ? map.sub_tile(column, row).seed : 0;
  for (int32_t dz = 1; dz >= -1; --dz) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      const int32_t c = column + dx, r = row + dz;
      const bool inside = on_map && c >= 0 && r >= 0 && c < map.sub_tile_columns() && r < map.sub_tile_rows();
      neighbour_seeds[seed_slot(dx, dz)] = inside ? map.sub_tile(c, r).seed : centre;
    }
  }

  // Cell resets.
  for (auto& line : cells) {
    for (GROUND_TILE_CELL& c : line) {
      c.aux_b = 255;
      c.aux_d = 0;
      c.piece = GROUND_PIECE_NONE;
      c.aux_e = 0;
      c.aux_f = 0;
      c.occupant = -1;
      c.ground_class = GROUND_CLASS_DEFAULT;
    }
  }

  // Noise.
  auto s = [this](int32_t dx, int32_t dz) {
    return static_cast<int32_t>(neighbour_seeds[seed_slot(dx, dz)]);
  };
  auto sum = [](int32_t a, int32_t b) { return static_cast<uint32_t>(a + b); };
  RANDOM_GENERATOR centre_generator, up_generator, down_generator, left_generator, right_generator;
  centre_generator.seed(static_cast<uint32_t>(s(0, 0)));
  up_generator.seed(sum(s(0, 0), s(0, 1)));
  down_generator.seed(sum(s(0, 0), s(0, -1)));
  left_generator.seed(sum(s(0, 0), s(-1, 0)));
  right_generator.seed(sum(s(0, 0), s(1, 0)));
  const int32_t last = GROUND_TILE_POINTS - 1;
  for (int32_t b = 0; b <= last; ++b) {
    for (int32_t a = 0; a <= last; ++a) {
      int32_t value;
      if (a == 0 && b == 0)
        value = s(-1, 0) + s(0, 0) + s(-1, -1) + s(0, -1);
      else if (a == 0 && b == last)
        value = s(-1, 1) + s(0, 1) + s(-1, 0) + s(0, 0);
      else if (a == last && b == last)
        value = s(0, 1) + s(1, 1) + s(0, 0) + s(1, 0);
      else if (a == last && b == 0)
        value = s(0, 0) + s(1, 0) + s(0, -1) + s(1, -1);
      else if (b == last)
        value = up_generator.next();
      else if (b == 0)
        value = down_generator.next();
      else if (a == 0)
        value = left_generator.next();
      else if (a == last)
        value = right_generator.next();
      else
        value = centre_generator.next();
      cells[a][b].noise = static_cast<uint16_t>(value);
    }
  }

  // Normals: the central difference of the heights over two cells.
  for (int32_t a = 0; a <= last; ++a) {
    for (int32_t b = 0; b <= last; ++b) {
      float* normal = cells[a][b].normal;
      if (a == 0 || b == 0 || a == last || b == last) {
        normal[0] = 0.0f;
        normal[1] = 1.0f;
        normal[2] = 0.0f;
        continue;
      }
      const float da = -((cells[a + 1][b].height - cells[a - 1][b].height) * 0.5f) * 0.015625f;
      const float db = -((cells[a][b + 1].height - cells[a][b - 1].height) * 0.5f) * 0.015625f;
      const float l = 1.0f / std::sqrt(db * db + da * da + 1.0f);
      normal[0] = da * l;
      normal[1] = l;
      normal[2] = db * l;
    }
  }

  // Campaign facts.
  if (!on_map) return;
  const TILE& campaign_tile = map.tile(tx, tz);
  ground_type = campaign_tile.ground_type;
  if (const MAP_REGION* region = map.region(campaign_tile.region)) {
    const int32_t settlement_owner = region->settlement ? region->settlement->get_owner() : MAP_NO_FACTION;
    if (settlement_owner != MAP_NO_FACTION) settlement_culture = faction_db().culture_of(settlement_owner);
    if (region->owner) region_culture = region->owner->culture;
    farm_level = static_cast<int32_t>(region->farming_level);
  }
  centre_farmed = map.farm_at_tile(tx, tz);
  const STRATEGY_MAP* strategy_map = get_strategy_map();
  has_watchtower = strategy_map != nullptr && strategy_map->get_watchtower_at(tx, tz) != nullptr;
  has_battle_site = famous_battle_sites().has_site_at(tx, tz);
}
