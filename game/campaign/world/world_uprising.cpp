// The one-time uprising in Britain: when a British settlement falls and no
// keshan-culture faction holds another British region, an army of
// "keshano_british" rises in "Britannia_Superior". The settlement capture
// asks can_start_keshano_british_uprising, sets the done flag and asks for
// the army.
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/mercenary_pools.h"
#include "game/db/campaign/names_db.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_type.h"
#include "game/script/triggers/events_stand_in.h"

namespace {

constexpr char UPRISING_FACTION[] = "keshano_british";
constexpr char UPRISING_REGION[] = "Britannia_Superior";
constexpr char BRITAIN_RESOURCE[] = "britain";
constexpr int32_t UPRISING_DRAWS = 1000;
// Movement mode of a character on land.
constexpr int32_t MOVEMENT_ON_LAND = 5;
constexpr int32_t RECRUITMENT_WEIGHT = 100;

bool carries(const MAP_REGION& region, int32_t resource) {
  return resource >= 0 && resource < 96 && (region.hidden_resource_bits.words[resource / 32] >> (resource % 32) & 1u) != 0;
}

bool owned_by_uprising_faction(const MAP_REGION& region) {
  const int32_t owner = region.owner_faction();
  return owner >= 0 && owner < static_cast<int32_t>(faction_db().count()) &&
         faction_db().descriptor(owner)->id.equals_text(UPRISING_FACTION);
}

bool owned_by_keshan_faction(const MAP_REGION& region) {
  const int32_t owner = region.owner_faction();
  if (owner < 0 || owner >= static_cast<int32_t>(faction_db().count())) return false;
  const FACTION_DESCRIPTOR* descriptor = faction_db().descriptor(owner);
  return descriptor->keshan_culture && !descriptor->slave;
}

// The region's recruitment list for faction: its own infantry and cavalry
// types at level 0, then what the region's mercenaries offer it.
void fill_recruitment_list(SETTLEMENT_CAPABILITIES& list, const MAP_REGION& region, int32_t faction) {
  list.clear();
  const UNIT_DB& units = unit_db();
  for (int32_t type = 0; type < units.get_count(); ++type) {
    const UNIT_TYPE& record = units.at(type);
    if ((record.category == UNIT_CATEGORY_INFANTRY || record.category == UNIT_CATEGORY_CAVALRY) &&
        record.ownership.contains(faction)) {
      list.add_unit_entry(type, 0, RECRUITMENT_WEIGHT, nullptr);
    }
  }
  if (const MERCENARY_POOL* pool = region.mercenary_pool) {
    for (const auto& entry : pool->entries) {
      if (entry->available_for_faction(faction) > 0)
        list.add_unit_entry(entry->unit_type, static_cast<int32_t>(entry->experience), RECRUITMENT_WEIGHT, entry.get());
    }
  }
  list.finish();
}

}  // namespace

bool WORLD::can_start_keshano_british_uprising(const MAP_REGION* region) const {
  if (keshano_british_uprising_done != 0 || region == nullptr) return false;
  const int32_t britain = building_db().hidden_resource_index(BRITAIN_RESOURCE);
  if (britain < 0 || !carries(*region, britain) || owned_by_uprising_faction(*region)) return false;
  const WORLD_MAP* map = get_world_map();
  if (map == nullptr) return false;
  for (const MAP_REGION& other : map->used_regions()) {
    if (&other != region && carries(other, britain) && owned_by_keshan_faction(other)) return false;
  }
  return true;
}

void WORLD::start_keshano_british_uprising() {
  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  MAP_REGION* region = map != nullptr ? map->find_region(UPRISING_REGION) : nullptr;
  if (region == nullptr || strategy == nullptr || map->width <= 0) return;
  const DYNAMIC_ARRAY<int32_t>& tiles = region->tiles;
  if (tiles.empty()) return;
  int32_t x = -1, y = -1;
  for (int32_t draw = 0; draw < UPRISING_DRAWS && x < 0; ++draw) {
    const int32_t tile =
        tiles[static_cast<uint32_t>(random.next_in_range(0, static_cast<int32_t>(tiles.count()) - 1))];
    const int32_t tile_x = tile % map->width, tile_y = tile / map->width;
    if (strategy->can_stand(tile_x, tile_y, MOVEMENT_ON_LAND, 1) && strategy->get_free_character_at(tile_x, tile_y) == nullptr) {
      x = tile_x;
      y = tile_y;
    }
  }
  if (x < 0) return;

  const FACTION_DESCRIPTOR* descriptor = faction_db().find(HASHED_STRING(UPRISING_FACTION));
  FACTION* faction = descriptor != nullptr ? faction_at(descriptor->index) : nullptr;
  if (faction == nullptr) return;
  int32_t forename = -1, surname = -1;
  names_db().draw_name(faction->index, true, &forename, &surname);
  const int32_t age = random.next_in_range(20, 50);
  CHARACTER* character =
      create_character(HASHED_STRING("named character"), faction->index, WORLD_NO_FACTION, age, forename, surname);
  if (character == nullptr) return;
  faction->add_character(character);
  character->record->set_flag(CHARACTER_RECORD_ALIVE, true);

  strategy->place_object(character, x, y);
  ARMY* army = faction->create_army(character);
  TRIGGER_EVENT adoption;
  adoption.name = "OfferedForAdoption";
  adoption.record = character->record;
  raise_event(adoption);
  army->create_unit(character);
  if (faction->fog_of_war != nullptr) faction->fog_of_war->apply_sight(*character, true);
  faction->re_emerge(character);

  SETTLEMENT_CAPABILITIES recruitment;
  fill_recruitment_list(recruitment, *region, faction->index);
  const float size = region->settlement != nullptr ? region->settlement->size_value() : 0.0f;
  army->fill_from_recruitment_list(recruitment, 4, 1.5f * size, 10, 20);
}
