#include "game/battle/fortification/building_battle_manager.h"

void BUILDING_BATTLE_MANAGER::fold_checksums(BATTLE_CHECKER& checker, uint32_t) const {
  checker.buildings = running_checksum;
}
