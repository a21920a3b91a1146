// The battle buildings as the battle holds them, in their least form: one
// running checksum folded on every building change, which the determinism
// checks read (game/util/sync_check.h), and what the battlefield ground asks
// of the building groups.
//
// Building groups: 0 to 2 groups given by the battle's set-up (tests give
// them with add_group); group 0 is the settlement or fort fought over when
// there is one. Each has a description (what to set into the ground) and a
// site (where it went, written by the ground placement).
//
// BUILDING_GROUP_DESCRIPTION fields, in order:
//   enabled          0: the group is left out of the ground
//   underlay         the settlement plan's underlay model path
//   has_overlay      1 when overlay names a model
//   overlay          overlay model path
//   textures         textures folder of both models
//   has_position     1 when position_x, position_z are preferred
//   position_x, position_z  preferred position, battlefield units from the
//                    ground tile's centre (the search starts at position / 64)
//   site_flag        1: the site query carries bit 2
//   joiners          road joiners relative to the group (x, y, z, rotation
//                    code, value)
// BUILDING_SLOT_INFO fields, in order: underlay name, overlay name (empty:
// none), the three position words, one further word.
// AMBIENT_BUILDING_ENTRY fields, in order: plan (not owned), site (a copy),
// faction (21 stored as 0), culture of that faction (7 none).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/fortification/building_group_site.h"
#include "game/util/sync_check.h"
#include "zi_dudi/hf_include/dynamic_array.h"

class SETTLEMENT_PLAN;

inline constexpr int32_t BUILDING_GROUP_LIMIT = 2;
inline constexpr int32_t AMBIENT_BUILDING_LIMIT = 200;

struct BUILDING_GROUP_DESCRIPTION {
  uint8_t enabled = 1;
  std::string underlay;
  uint8_t has_overlay = 0;
  std::string overlay;
  std::string textures;
  uint8_t has_position = 0;
  float position_x = 0.0f;
  float position_z = 0.0f;
  uint8_t site_flag = 0;
  DYNAMIC_ARRAY<ROAD_JOINER> joiners;
};

struct BUILDING_SLOT_INFO {
  std::string underlay;
  std::string overlay;
  uint32_t position[3] = {};
  uint32_t further = 0;
};

struct AMBIENT_BUILDING_ENTRY {
  const SETTLEMENT_PLAN* plan = nullptr;
  BUILDING_GROUP_SITE site;
  int32_t faction = 0;
  int32_t culture = 7;
};

// Checks: buildings.
class BUILDING_BATTLE_MANAGER : public SYNC_CHECKED {
 public:
  void fold_checksums(BATTLE_CHECKER& checker, uint32_t mask) const override;
  uint32_t running_checksum = 0;  // folded on every building change

  // A group of the battle; false when it already has BUILDING_GROUP_LIMIT.
  // settlement marks group 0 as a settlement (it has plan slots).
  bool add_group(const BUILDING_GROUP_DESCRIPTION& description, bool settlement);
  // Drops the groups, their sites, the slot table and the ambient entries.
  void clear_groups();

  int32_t building_group_count() const { return static_cast<int32_t>(groups.size()); }
  // Null past the end.
  const BUILDING_GROUP_DESCRIPTION* group_description(int32_t index) const;
  BUILDING_GROUP_SITE* group_site(int32_t index);
  // For group 0 when it is a settlement whose site was placed: rebuilds the
  // slot table from the plan's slots and answers its size; 0 otherwise.
  int32_t slot_count(int32_t group);
  // Slot index of the table slot_count built; false past the end.
  bool slot_info(int32_t index, BUILDING_SLOT_INFO& out) const;
  // The settlement's plan slots (test data until the battle's settlement
  // plan is read); slot_count copies them into the table.
  std::vector<BUILDING_SLOT_INFO> plan_slots;

  // Registers the buildings of a placed ambient plan; the entry's index, -1
  // when not accepting entries or already holding AMBIENT_BUILDING_LIMIT.
  int32_t add_ambient_settlement(const SETTLEMENT_PLAN* plan, BUILDING_GROUP_SITE site, int32_t faction);
  uint8_t accepting_entries = 1;  // 0 once the battle's buildings are made
  std::vector<AMBIENT_BUILDING_ENTRY> ambient_entries;

 private:
  struct GROUP {
    BUILDING_GROUP_DESCRIPTION description;
    BUILDING_GROUP_SITE site;
  };
  std::vector<GROUP> groups;
  uint8_t first_is_settlement = 0;
  std::vector<BUILDING_SLOT_INFO> slot_table;
};
