#include "game/display/ground_water/battlefield_ground_build_stand_in.h"

#include "game/battle/battlefield/battlefield_terrain_stand_in.h"
#include "game/battle/fortification/building_battle_manager.h"
#include "game/campaign/map/ambient_settlements.h"
#include "game/campaign/map/battle_building_ground_models.h"
#include "game/campaign/map/general_features.h"
#include "game/campaign/map/ground_roads.h"
#include "game/campaign/map/ground_tile.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/world.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"
#include "zi_dudi/core/random_generator.h"

namespace {

// Road level of a campaign tile whose road is a plain track.
constexpr uint32_t TRACK_ROAD_LEVEL = 1;

bool sub_tile_on_road(const WORLD_MAP& map, int32_t column, int32_t row) {
  if (column < 0 || row < 0 || column >= map.sub_tile_columns() || row >= map.sub_tile_rows()) return false;
  return map.tile(column >> 1, row >> 1).road_level != 0;
}

}  // namespace

void set_ground_tile_roads(GROUND_TILE& tile, const WORLD_MAP& map, int32_t column, int32_t row) {
  tile.has_road = sub_tile_on_road(map, column, row);
  tile.road_kind = GROUND_ROAD_KIND_A;
  for (bool& exit : tile.road_exits) exit = false;
  if (!tile.has_road) return;
  if (map.tile(column >> 1, row >> 1).road_level > TRACK_ROAD_LEVEL) tile.road_kind = GROUND_ROAD_KIND_B;
  tile.road_exits[GROUND_SIDE_Y_PLUS] = sub_tile_on_road(map, column, row + 1);
  tile.road_exits[GROUND_SIDE_Y_MINUS] = sub_tile_on_road(map, column, row - 1);
  tile.road_exits[GROUND_SIDE_X_MINUS] = sub_tile_on_road(map, column - 1, row);
  tile.road_exits[GROUND_SIDE_X_PLUS] = sub_tile_on_road(map, column + 1, row);
}

void build_battlefield_ground(BATTLEFIELD_GROUND& ground, GROUND_TILE& tile, const WORLD_MAP& map,
                              int32_t column, int32_t row, RANDOM_GENERATOR& random) {
  // 1. The ground tile.
  tile.clear();
  tile.clear_tags();
  const bool on_map = column >= 0 && row >= 0 && column < map.sub_tile_columns() && row < map.sub_tile_rows();
  const uint8_t climate = on_map ? map.vertex(column, row).climate : 0;
  tile.fill_from_world_map(map, column, row, climate, 0, 0);
  set_ground_tile_roads(tile, map, column, row);
  ground.models.tile = &tile;
  ground.placed.clear();
  BATTLEFIELD& field = battlefield();
  field.create_terrain(battlefield_test_height);
  field.climate = tile.climate;
  ground.buildings = BATTLE_BUILDING_GROUND_MODELS::attached_manager();
  const WORLD* world = get_world();
  if (world != nullptr) ground.season = world->calendar.summer_or_winter();

  // 2. The building groups; their sites take their joiners, to which the
  // roads lead.
  BATTLE_BUILDING_GROUND_MODELS::place_groups(ground);
  // 3. The general features.
  general_feature_db().place_for_battlefield(ground, tile, random);
  // 4. Roads and rivers.
  BUILDING_GROUP_SITE* first_group = nullptr;
  if (ground.buildings != nullptr && ground.buildings->building_group_count() > 0) {
    first_group = ground.buildings->group_site(0);
  }
  GROUND_ROADS::lay_roads_and_rivers(tile, first_group);
  // 5. The ambient settlements.
  ambient_settlement_db().place_for_battlefield(ground, tile, random);
  // 6. The plan slots of the groups placed.
  BATTLE_BUILDING_GROUND_MODELS::add_slot_models(ground);
}
