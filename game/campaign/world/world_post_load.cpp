// WORLD::post_load_fixup: the repairs that follow the read of a save.
//
// The read leaves every object with the saved ids of the objects it links
// to, and leaves out what is cheap to recompute. The fix-up resolves the
// links family by family in a fixed order (later families look through
// links the earlier ones resolved), then makes every character and army
// agree with the strategy map, and finally rebuilds the superfaction links.
// The world map's step turns its saved road ids into roads and lists every
// army in the region its saved index names.
// Each step notes itself in the step trace.
#include <algorithm>
#include <vector>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/world.h"
#include "game/script/triggers/faction_event_log.h"
#include "game/util/save_pointer_map.h"
#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The eight neighbours an afloat character tries, in order.
constexpr int32_t AFLOAT_NEIGHBOURS[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
// Movement mode of a character afloat.
constexpr int32_t MOVEMENT_AFLOAT = 3;
constexpr uint32_t FACTION_SET_BITS = (1u << WORLD_FACTION_SLOTS) - 1u;

bool may_move_on(const CHARACTER& character) { return character.status <= 1; }

bool same_tile(const STRATEGY_MAP_OBJECT& a, const STRATEGY_MAP_OBJECT& b) {
  return a.tile_x == b.tile_x && a.tile_y == b.tile_y;
}

// A residence on another tile than its resident is given up: the
// resident's units in the residence's garrison are destroyed and a
// governor stops governing.
void leave_distant_residence(CHARACTER& character) {
  STRATEGY_MAP_OBJECT* residence = character.residence;
  if (residence == nullptr || same_tile(*residence, character)) return;
  SETTLEMENT* settlement = residence->as_settlement();
  const GARRISON_OBJECT* holder = dynamic_cast<GARRISON_OBJECT*>(residence);
  if (ARMY* garrison = holder != nullptr ? holder->garrison_army : nullptr) {
    for (uint32_t i = garrison->unit_count; i-- > 0;) {
      UNIT* unit = garrison->units[i];
      if (unit->character != &character) continue;
      if (settlement != nullptr) settlement->remove_from_queues(unit);
      garrison->remove_unit(unit);
      if (character.unit == unit) character.set_unit(nullptr);
      unit->character = nullptr;
      HF_DELETE(unit);
    }
  }
  if (settlement != nullptr && settlement->governor == &character) settlement->drop_governor();
  character.set_residence(nullptr);
}

// An afloat leader on land goes to the first neighbouring sea tile free of
// fleets, else his army is disbanded; an afloat character without an army
// is lost.
void put_back_afloat(CHARACTER& character, const WORLD_MAP& map, STRATEGY_MAP& strategy) {
  ARMY* army = character.get_army();
  if (army == nullptr) {
    character.kill();
    return;
  }
  if (map.is_sea_tile(character.tile_x, character.tile_y)) return;
  for (const int32_t* step : AFLOAT_NEIGHBOURS) {
    // A saved tile may lie anywhere; the neighbour is formed without overflow.
    const int64_t wide_x = int64_t{character.tile_x} + step[0], wide_y = int64_t{character.tile_y} + step[1];
    if (wide_x < 0 || wide_y < 0 || wide_x >= map.width || wide_y >= map.height) continue;
    const int32_t x = static_cast<int32_t>(wide_x), y = static_cast<int32_t>(wide_y);
    if (!strategy.can_stand(x, y, MOVEMENT_AFLOAT, 1) || strategy.get_fleet_at(x, y)) continue;
    strategy.place_object(&character, x, y);
    return;
  }
  army->disband(1, 1, 3, 1);
}

void repair_character(CHARACTER& character, const WORLD_MAP* map, STRATEGY_MAP* strategy) {
  character.register_on_tile();
  if (character.get_army() != nullptr) {
    character.army_flag = 1;
  } else if (character.residence != nullptr || character.action.query(4)) {
    character.army_flag = 0;
  }
  leave_distant_residence(character);
  if (ARMY* named = character.action.army) {
    const CHARACTER* general = named->get_general();
    if (general != nullptr && general != &character && !same_tile(*general, character)) character.join_army(named);
  }
  if (map == nullptr || strategy == nullptr) return;
  // A leader standing on a settlement or fort is moved off it, unless his
  // army is the place's garrison: that one is inside, where he belongs.
  const GARRISON_OBJECT* holder = strategy->get_garrison_object_at(character.tile_x, character.tile_y);
  if (character.get_army() != nullptr && may_move_on(character) && !strategy->character_moving() &&
      holder != nullptr && holder->garrison_army != character.get_army() && !strategy->has_pending_engagement() &&
      !BATTLE::is_running() && !strategy->is_busy()) {
    if (character.move_to_nearest_free_tile() && character.action.queue_moving != 0)
      strategy->queue_moving_character(&character);
  }
  if (character.action.kind == CHARACTER_ACTION::AFLOAT) put_back_afloat(character, *map, *strategy);
  ARMY* army = character.get_army();
  if (army != nullptr && army->disbanded == 0 && army->settlement == nullptr && may_move_on(character) &&
      map->is_sea_tile(character.tile_x, character.tile_y) &&
      strategy->get_fleet_at(character.tile_x, character.tile_y) == nullptr) {
    army->disband(1, 1, 3, 1);
  }
}

// An army without a map position belongs inside the settlement or fort its
// first held unit names: it garrisons there when it fits, with its people
// moved onto the holder's tile; otherwise it is disbanded.
void place_army_without_position(ARMY& army, STRATEGY_MAP* strategy) {
  GARRISON_OBJECT* holder = nullptr;
  for (uint32_t i = 0; i < army.unit_count && holder == nullptr; ++i) holder = army.units[i]->holder;
  if (holder != nullptr && holder->can_admit_units(army) && holder->has_room_for_characters(army.count_agents())) {
    auto move_to_holder = [&](CHARACTER* character) {
      if (character != nullptr && strategy != nullptr && !same_tile(*character, *holder))
        strategy->place_object(character, holder->tile_x, holder->tile_y);
    };
    for (uint32_t i = 0; i < army.unit_count; ++i) move_to_holder(army.units[i]->character);
    for (int32_t i = 0; i < army.count_agents(); ++i) move_to_holder(army.get_agent(i));
    holder->set_garrison(&army);
    return;
  }
  for (uint32_t i = 0; i < army.unit_count; ++i) army.units[i]->leave_holder();
  army.disband(1, 1, 3, 0);
}

// The regions' army lists are not saved: every army of every faction (turn
// order, list order) joins the region its saved index names, once the
// factions have resolved so that the regions' hostile strengths see them.
void relist_region_armies(WORLD_MAP& map, FACTION* const* factions, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (factions[i] == nullptr) continue;
    for (ARMY* army : factions[i]->armies) {
      // A saved index outside the map's regions leaves the army in none.
      if (map.has_region(army->region_index)) {
        map.add_army_to_region(army, army->region_index);
      } else {
        army->region_index = -1;
      }
    }
  }
}

}  // namespace

void WORLD::post_load_fixup() {
  step_trace_note("WORLD::post_load_fixup");
  const int32_t factions = std::clamp(faction_count, 0, WORLD_FACTION_SLOTS);
  std::fill(std::begin(faction_by_index), std::end(faction_by_index), nullptr);
  for (int32_t i = 0; i < factions; ++i) {
    FACTION* faction = turn_order[i];
    if (faction != nullptr && faction->index >= 0 && faction->index < WORLD_FACTION_SLOTS)
      faction_by_index[faction->index] = faction;
  }
  current_faction = SAVE_POINTER_MAP::find_faction(saved_current_faction);

  WORLD_MAP* map = get_world_map();
  STRATEGY_MAP* strategy = get_strategy_map();
  // The families' fix-ups. Their results pass along the chain as each
  // family's own resolver expects; the fix-up as a whole has no result.
  step_trace_note("LANDMARK_MANAGER::resolve_pointers");
  if (LANDMARK_MANAGER* landmarks = get_landmark_manager()) landmarks->resolve_pointers();
  for (int32_t i = 0; i < factions; ++i) {
    if (turn_order[i] == nullptr) continue;
    step_trace_note("FACTION::resolve_pointers");
    turn_order[i]->resolve_pointers();
  }
  step_trace_note("STRATEGY_MAP::resolve_pointers");
  bool resolved = strategy != nullptr && strategy->resolve_pointers();
  step_trace_note("RESOURCE_MANAGER::resolve_pointers");
  if (RESOURCE_MANAGER* resources = get_resource_manager()) {
    resolved = resources->resolve_pointers(resolved);
    resolved = resources->resolve_pointers(resolved);
  }
  step_trace_note("WORLD_MAP::resolve_saved_roads");
  if (map != nullptr) {
    map->resolve_saved_roads();
    relist_region_armies(*map, turn_order, factions);
  }
  step_trace_note("SETTLEMENT_LIST::resolve_pointers");
  settlements.resolve_pointers();
  step_trace_note("resolve_port_pointers");
  resolved = resolve_port_pointers(ports, true);
  step_trace_note("resolve_fort_pointers");
  resolve_fort_pointers(forts, resolved);
  step_trace_note("resolve_watchtower_pointers");
  resolve_watchtower_pointers(watchtowers);
  step_trace_note("MERCENARY_POOL_LIST::relink_regions");
  mercenary_pools.relink_regions();
  step_trace_note("FACTION_EVENT_LOG::resolve_pointers");
  faction_event_log().resolve_pointers();

  step_trace_note("WORLD::repair_characters");
  for (int32_t i = 0; i < factions; ++i) {
    if (turn_order[i] == nullptr) continue;
    // Repairs never add characters; the list is copied so that a move
    // cannot disturb the walk.
    const std::vector<CHARACTER*> characters = turn_order[i]->characters;
    for (CHARACTER* character : characters) repair_character(*character, map, strategy);
  }
  step_trace_note("WORLD::repair_armies");
  for (int32_t i = 0; i < factions; ++i) {
    FACTION* faction = turn_order[i];
    if (faction == nullptr) continue;
    const std::vector<ARMY*> armies = faction->armies;
    for (ARMY* army : armies) {
      if (army->disbanded == 0 && !army->is_on_map()) place_army_without_position(*army, strategy);
      // An army whose own faction did not resolve stays with the faction
      // that lists it rather than being handed to no one.
      if (army->get_faction() == nullptr) army->set_faction(faction);
      if (army->get_faction() != faction) faction->move_army_to(army, army->get_faction());
    }
  }

  step_trace_note("FACTION::post_load_pass_1");
  for (int32_t i = 0; i < factions; ++i) {
    if (turn_order[i] != nullptr) turn_order[i]->post_load_pass_1();
  }
  step_trace_note("FACTION::post_load_pass_2");
  for (int32_t i = 0; i < factions; ++i) {
    if (turn_order[i] != nullptr) turn_order[i]->post_load_pass_2();
  }

  step_trace_note("FACTION::resolve_missions_after_load");
  for (int32_t i = 0; i < factions; ++i) {
    if (turn_order[i] != nullptr) turn_order[i]->resolve_missions_after_load();
  }

  step_trace_note("WORLD::link_superfactions");
  for (const SUPERFACTION_ENTRY& entry : superfactions) {
    const uint32_t members = entry.members & FACTION_SET_BITS;
    if (entry.superfaction < 0 || entry.superfaction >= WORLD_FACTION_SLOTS) continue;
    if (FACTION* superfaction = faction_by_index[entry.superfaction]) superfaction->subfactions = members;
    for (int32_t index = 0; index < WORLD_FACTION_SLOTS; ++index) {
      if ((members >> index & 1u) != 0 && faction_by_index[index] != nullptr)
        faction_by_index[index]->superfaction = entry.superfaction;
    }
  }
  world_kind = 0;
}
