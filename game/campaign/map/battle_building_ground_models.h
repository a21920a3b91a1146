// BATTLE_BUILDING_GROUND_MODELS: sets the battle's building groups into the
// battlefield ground and, once everything else is placed, adds the plan
// slots of the settlement fought over.
//
// place_groups runs right after the ground tile is filled: each enabled
// group's underlay is searched a site on rings of side 1, 4, 7 ... 31 around
// its start cell (its preferred position / 64, else the centre), every cell
// with the rotations 0 to 3, every evaluation committing; the first valid
// answer places it. Its site (position from the tile's centre, rotation,
// extents, anchor, the joiners turned by the rotation) is written back into
// the battle-building manager and a placed model of kind 0 is stored. A
// group no cell takes is left out without a message. add_slot_models runs
// last: one kind-1 model per plan slot of each placed group, children of the
// group's model.
//
// Fields (program-wide, static), in order:
//   loaded         set by attach, cleared by reset
//   manager        the battle-building manager; null until attached
//   placed_groups  {group index, placed-model index} of the groups placed on
//                  the battlefield being built (capacity 8, doubled when
//                  full); emptied by add_slot_models
// Main thread only.
#pragma once

#include <cstdint>

#include "zi_dudi/hf_include/dynamic_array.h"

class BUILDING_BATTLE_MANAGER;
struct BATTLEFIELD_GROUND;
struct BUILDING_GROUP_DESCRIPTION;
struct ROAD_JOINER;

// Height mismatch forgiven per sample point when a group's site is searched.
inline constexpr float BUILDING_GROUP_HEIGHT_ALLOWANCE = 10.0f;

struct BUILDING_GROUP_PLACEMENT {
  int32_t group = -1;  // the manager's group index
  int32_t model = -1;  // index in the placed-model list
};

class BATTLE_BUILDING_GROUND_MODELS {
 public:
  // At start-up (before the general features): loaded, with the manager.
  static void attach(BUILDING_BATTLE_MANAGER* battle_buildings);
  // At shut-down: not loaded, no manager, no placed groups.
  static void reset();
  static bool is_loaded() { return loaded != 0; }
  static BUILDING_BATTLE_MANAGER* attached_manager() { return manager; }
  static const DYNAMIC_ARRAY<BUILDING_GROUP_PLACEMENT>& groups_placed() { return placed_groups; }

  static void place_groups(BATTLEFIELD_GROUND& ground);
  static void add_slot_models(BATTLEFIELD_GROUND& ground);

  // A joiner of a group turned by a site's rotation code (0 to 3 quarter
  // turns, 5 and 6 mirrors; any other code leaves it as it is) and moved to
  // the site; the rotation is the sum's remainder, keeping its sign.
  static ROAD_JOINER placed_joiner(const ROAD_JOINER& joiner, int32_t site_rotation, float site_x,
                                   float site_y, float site_z);

 private:
  // The ring search of one group; true when a site was found.
  static bool place_group_model(BATTLEFIELD_GROUND& ground, int32_t group);

  static uint8_t loaded;
  static BUILDING_BATTLE_MANAGER* manager;
  static DYNAMIC_ARRAY<BUILDING_GROUP_PLACEMENT> placed_groups;
};
