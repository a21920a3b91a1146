#include "game/battle/fortification/building_battle_manager.h"

#include <utility>

#include "game/db/campaign/faction_db.h"

void BUILDING_BATTLE_MANAGER::fold_checksums(BATTLE_CHECKER& checker, uint32_t) const {
  checker.buildings = running_checksum;
}

bool BUILDING_BATTLE_MANAGER::add_group(const BUILDING_GROUP_DESCRIPTION& description, bool settlement) {
  if (building_group_count() >= BUILDING_GROUP_LIMIT) return false;
  if (groups.empty()) first_is_settlement = settlement ? 1 : 0;
  groups.push_back(GROUP{description, BUILDING_GROUP_SITE()});
  return true;
}

void BUILDING_BATTLE_MANAGER::clear_groups() {
  groups.clear();
  first_is_settlement = 0;
  slot_table.clear();
  ambient_entries.clear();
}

const BUILDING_GROUP_DESCRIPTION* BUILDING_BATTLE_MANAGER::group_description(int32_t index) const {
  if (index < 0 || index >= building_group_count()) return nullptr;
  return &groups[static_cast<size_t>(index)].description;
}

BUILDING_GROUP_SITE* BUILDING_BATTLE_MANAGER::group_site(int32_t index) {
  if (index < 0 || index >= building_group_count()) return nullptr;
  return &groups[static_cast<size_t>(index)].site;
}

int32_t BUILDING_BATTLE_MANAGER::slot_count(int32_t group) {
  slot_table.clear();
  if (group != 0 || first_is_settlement == 0 || groups.empty() || !groups[0].site.placed) return 0;
  slot_table = plan_slots;
  return static_cast<int32_t>(slot_table.size());
}

bool BUILDING_BATTLE_MANAGER::slot_info(int32_t index, BUILDING_SLOT_INFO& out) const {
  if (index < 0 || static_cast<size_t>(index) >= slot_table.size()) return false;
  out = slot_table[static_cast<size_t>(index)];
  return true;
}

int32_t BUILDING_BATTLE_MANAGER::add_ambient_settlement(const SETTLEMENT_PLAN* plan, BUILDING_GROUP_SITE site,
                                                        int32_t faction) {
  if (accepting_entries == 0 || ambient_entries.size() >= static_cast<size_t>(AMBIENT_BUILDING_LIMIT))
    return -1;
  AMBIENT_BUILDING_ENTRY entry;
  entry.plan = plan;
  entry.site = std::move(site);
  entry.faction = faction == 21 ? 0 : faction;
  entry.culture = faction_db().culture_of(entry.faction);
  ambient_entries.push_back(std::move(entry));
  return static_cast<int32_t>(ambient_entries.size()) - 1;
}
