#include "game/campaign/map/battle_building_ground_models.h"

#include <string>

#include "game/battle/battlefield/battlefield_terrain_stand_in.h"
#include "game/battle/fortification/building_battle_manager.h"
#include "game/display/ground_water/battlefield_ground_stand_in.h"

namespace {

constexpr int32_t RING_SIDE_LIMIT = 32;
constexpr int32_t RING_SIDE_GROWTH = 3;
constexpr int32_t CENTRE_CELL = 16;
constexpr uint32_t LANDSCAPE_MODEL_FLAG = 1u << 7;
constexpr uint32_t OVERLAY_MODEL_FLAG = 1u << 1;
constexpr char SLOT_UNDERLAYS[] = "data/settlement_plans/slot_underlays/";
constexpr char SLOT_OVERLAYS[] = "data/settlement_plans/slot_overlays/";
constexpr char SLOT_TEXTURES[] = "data/models_building/textures";

}  // namespace

uint8_t BATTLE_BUILDING_GROUND_MODELS::loaded = 0;
BUILDING_BATTLE_MANAGER* BATTLE_BUILDING_GROUND_MODELS::manager = nullptr;
DYNAMIC_ARRAY<BUILDING_GROUP_PLACEMENT> BATTLE_BUILDING_GROUND_MODELS::placed_groups;

void BATTLE_BUILDING_GROUND_MODELS::attach(BUILDING_BATTLE_MANAGER* battle_buildings) {
  loaded = 1;
  manager = battle_buildings;
}

void BATTLE_BUILDING_GROUND_MODELS::reset() {
  loaded = 0;
  manager = nullptr;
  placed_groups.clear();
}

ROAD_JOINER BATTLE_BUILDING_GROUND_MODELS::placed_joiner(const ROAD_JOINER& joiner, int32_t site_rotation,
                                                         float site_x, float site_y, float site_z) {
  float x = joiner.x;
  float z = joiner.z;
  switch (site_rotation) {
    case 1:
      x = joiner.z, z = -joiner.x;
      break;
    case 2:
      x = -joiner.x, z = -joiner.z;
      break;
    case 3:
      x = -joiner.z, z = joiner.x;
      break;
    case 5:
      x = -joiner.x;
      break;
    case 6:
      z = -joiner.z;
      break;
    default:
      break;
  }
  ROAD_JOINER placed;
  placed.x = x + site_x;
  placed.y = joiner.y + site_y;
  placed.z = z + site_z;
  // The remainder of a negative sum stays negative, as the ground models
  // expect of a mirrored group.
  placed.rotation = (joiner.rotation + site_rotation) % 4;
  placed.value = joiner.value;
  return placed;
}

bool BATTLE_BUILDING_GROUND_MODELS::place_group_model(BATTLEFIELD_GROUND& ground, int32_t group) {
  const BUILDING_GROUP_DESCRIPTION* description = manager->group_description(group);
  BUILDING_GROUP_SITE* site = manager->group_site(group);
  if (description == nullptr || site == nullptr) return false;

  const int32_t model = ground.models.model_for_file(description->underlay.c_str(), 1, 0);
  int32_t start_column = 0;
  int32_t start_row = 0;
  if (description->has_position != 0) {
    start_column = static_cast<int32_t>(description->position_x / 64.0f);
    start_row = static_cast<int32_t>(description->position_z / 64.0f);
  }
  GROUND_MODEL_SITE_QUERY query;
  query.model = model;
  query.placed_count = ground.placed.count();
  query.climate = battlefield().get_climate();
  query.height_allowance = BUILDING_GROUP_HEIGHT_ALLOWANCE;
  query.flags = GROUND_SITE_COMMIT | GROUND_SITE_BIT_1 | GROUND_SITE_CENTRED | GROUND_SITE_BIT_7;
  if (description->site_flag != 0) query.flags |= GROUND_SITE_BIT_2;

  GROUND_MODEL_SITE_ANSWER answer;
  bool found = false;
  for (int32_t side = 1; side <= RING_SIDE_LIMIT && !found; side += RING_SIDE_GROWTH) {
    const int32_t half = side >> 1;
    // The four edges of the ring: rows +half and -half, then columns +half
    // and -half; a ring of side 1 is the start cell alone.
    const int32_t positions = side == 1 ? 1 : 4 * side;
    for (int32_t p = 0; p < positions && !found; ++p) {
      const int32_t s = p / (2 * side);
      const int32_t t = (p / side) % 2;
      const int32_t k = p % side;
      const int32_t across = t == 0 ? half : -half;
      const int32_t column = s == 0 ? k - half : across;
      const int32_t row = s == 0 ? across : k - half;
      query.column = column + CENTRE_CELL + start_column;
      query.row = row + CENTRE_CELL + start_row;
      for (int32_t rotation = 0; rotation < 4 && !found; ++rotation) {
        query.rotation = rotation;
        answer = GROUND_MODEL_SITE_ANSWER();
        ground.models.evaluate_site(query, answer, 1);
        site->placed = answer.valid;
        found = answer.valid;
      }
    }
  }
  if (!found) return false;

  site->rotation = query.rotation;
  site->x = answer.x - GROUND_FRAME_CENTRE;
  site->y = answer.y;
  site->z = answer.z - GROUND_FRAME_CENTRE;
  site->extent_a = static_cast<int32_t>(answer.extent_x);
  site->extent_b = static_cast<int32_t>(answer.extent_z);
  site->anchor_x = static_cast<float>(answer.anchor_column - CENTRE_CELL) * 64.0f;
  site->anchor_z = static_cast<float>(answer.anchor_row - CENTRE_CELL) * 64.0f;
  for (const ROAD_JOINER& joiner : description->joiners) {
    site->joiners.append(placed_joiner(joiner, site->rotation, site->x, site->y, site->z));
  }

  PLACED_GROUND_MODEL placed;
  placed.kind = PLACED_BUILDING_GROUP;
  placed.underlay = description->underlay;
  if (description->has_overlay != 0) {
    placed.overlay = description->overlay;
    placed.flags |= OVERLAY_MODEL_FLAG;
  }
  placed.texture = description->textures;
  placed.rotation = query.rotation;
  placed.x = answer.x;
  placed.y = answer.y;
  placed.z = answer.z;
  placed.bounds[0] = answer.x - answer.extent_x * 0.5f;
  placed.bounds[1] = answer.z - answer.extent_z * 0.5f;
  placed.bounds[2] = answer.x + answer.extent_x * 0.5f;
  placed.bounds[3] = answer.z + answer.extent_z * 0.5f;
  placed.anchor_column = answer.anchor_column;
  placed.anchor_row = answer.anchor_row;
  placed.word = answer.word;
  placed.group = -1;
  placed.flags |= LANDSCAPE_MODEL_FLAG;
  const int32_t stored = ground.placed.store(placed, query.placed_count);
  placed_groups.append(BUILDING_GROUP_PLACEMENT{group, stored});
  return true;
}

void BATTLE_BUILDING_GROUND_MODELS::place_groups(BATTLEFIELD_GROUND& ground) {
  if (manager == nullptr) return;
  for (int32_t group = 0; group < manager->building_group_count(); ++group) {
    const BUILDING_GROUP_DESCRIPTION* description = manager->group_description(group);
    if (description == nullptr || description->enabled == 0) continue;
    place_group_model(ground, group);
  }
}

void BATTLE_BUILDING_GROUND_MODELS::add_slot_models(BATTLEFIELD_GROUND& ground) {
  if (manager != nullptr) {
    for (const BUILDING_GROUP_PLACEMENT& pair : placed_groups) {
      const int32_t slots = manager->slot_count(pair.group);
      for (int32_t i = 0; i < slots; ++i) {
        BUILDING_SLOT_INFO slot;
        if (!manager->slot_info(i, slot)) continue;
        PLACED_GROUND_MODEL model;
        model.kind = PLACED_PLAN_SLOT;
        model.parent = pair.model;
        if (!slot.underlay.empty()) model.underlay = std::string(SLOT_UNDERLAYS) + "/" + slot.underlay;
        if (!slot.overlay.empty()) {
          model.flags |= OVERLAY_MODEL_FLAG;
          model.overlay = std::string(SLOT_OVERLAYS) + "/" + slot.overlay;
        }
        model.texture = SLOT_TEXTURES;
        for (int32_t w = 0; w < 3; ++w) model.slot_words[w] = slot.position[w];
        model.slot_words[3] = slot.further;
        if (const PLACED_GROUND_MODEL* parent = ground.placed.at(pair.model))
          model.parent_value = parent->word;
        model.group = -1;
        model.flags |= LANDSCAPE_MODEL_FLAG;
        ground.placed.store(model, -1);
      }
    }
  }
  placed_groups.clear();
}
