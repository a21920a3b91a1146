// Saved records of the settlement manager, settlements and buildings.
//
// Settlement manager ("SETTLEMENT_MANAGER" 1):
//   u32 n, then n settlement records in list order.
// Settlement ("SETTLEMENT" 10), little-endian, field by field:
//   u32 save_id; plan set name (HASHED_STRING, empty for none); i32 level;
//   4 x i32 fortification; i32 culture_faction, owner, founding_faction,
//   year_founded, triumphs, population, region, x, y; name (HASHED_STRING);
//   display_name (UNISTRING); u8 placed, visible, displayed (registered with
//   the strategy map's display); i32 tile_x, tile_y; u8 has_battle_position;
//   f32 battle x, y, z; i32 battle rotation, value; i32 rebel_garrison;
//   u32 governor's save id, u32 garrison_army's save id (0 none); u32 b, b
//   building records; u32 q, q queue entries; u32 g, g garrison army records
//   (ARMY::write, with their units; the settlement owns them).
// The port is not in the record: the port list's record links each port to
// its settlement, and its resolver hands the port back to the settlement.
// Building ("BUILDING" 1): u32 save_id; type name (HASHED_STRING); i32 level,
//   creator; 9 x i32 plugin levels; 9 x i32 plugin creators; i32 health.
// Queue entry ("BUILDING_CONSTRUCTION_ITEM" 2): type name (HASHED_STRING),
//   i32 level.
//
// Counts are outside input: each is held to a limit and to the bytes left
// before anything is made; a bad count, an unknown type or plan set name, a
// second building of one type or a record cut short fails the read (false)
// with a log line.
#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_plan_elements.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/building_db.h"
#include "game/db/units/settlement_plan_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_log.h"

namespace {

constexpr int32_t SETTLEMENT_MANAGER_VERSION = 1;
constexpr int32_t SETTLEMENT_VERSION = 10;
constexpr int32_t BUILDING_VERSION = 1;
constexpr int32_t CONSTRUCTION_ITEM_VERSION = 2;

// Limits of a saved settlement list: far above any campaign map.
constexpr uint32_t SAVED_SETTLEMENTS_MAXIMUM = 4096;
constexpr uint32_t SAVED_QUEUE_MAXIMUM = 256;
constexpr uint32_t SAVED_GARRISONS_MAXIMUM = 16;
// The fewest bytes each record can take (empty texts, empty lists).
constexpr uint32_t SETTLEMENT_RECORD_MINIMUM = 4 + 2 + 4 * 14 + 2 + 2 + 3 + 8 + 1 + 20 + 4 + 8 + 12;
constexpr uint32_t BUILDING_RECORD_MINIMUM = 4 + 2 + 4 * 21;
constexpr uint32_t QUEUE_ENTRY_MINIMUM = 2 + 4;
constexpr uint32_t ARMY_RECORD_MINIMUM = 60;

// The saved version of key is the one this program reads.
bool saved_version_is(const char* key, int32_t version) {
  if (VERSION_REGISTRY::instance().saved_version_is(key, version)) return true;
  log_write("Save: %s record of version %d, this program reads %d\n", key,
            static_cast<int>(VERSION_REGISTRY::instance().saved_version(key)), static_cast<int>(version));
  return false;
}

// A count of records of at least minimum bytes each, within limit and the
// bytes left.
bool read_count(INPUT_STREAM& stream, uint32_t limit, uint32_t minimum, const char* what, uint32_t& count) {
  if (!read_u32(stream, count)) return false;
  if (count <= limit && count <= stream.bytes_left() / minimum) return true;
  log_write("Save: %u %s in %u bytes, at most %u\n", count, what, stream.bytes_left(), limit);
  return false;
}

bool read_i32s(INPUT_STREAM& stream, int32_t* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!read_s32(stream, values[i])) return false;
  }
  return true;
}

bool write_i32s(OUTPUT_FILE& file, const int32_t* values, uint32_t count) {
  bool ok = true;
  for (uint32_t i = 0; i < count; ++i) ok = write_s32(file, values[i]) && ok;
  return ok;
}

bool write_type_name(OUTPUT_FILE& file, const BUILDING_TYPE* type) {
  return type ? type->name.write(file) : HASHED_STRING().write(file);
}

// The building type the saved name gives; null (logged) when the building
// database has none of that name.
const BUILDING_TYPE* read_type_name(INPUT_STREAM& stream) {
  HASHED_STRING name;
  if (!name.read(stream)) return nullptr;
  const BUILDING_TYPE* type = building_db().find_type(name);
  if (!type) log_write("Save: unknown building type '%s'\n", name.text_or_empty());
  return type;
}

bool is_faction_or_none(int32_t faction) { return faction >= 0 && faction <= 21; }

// The levels and creators of a building read: levels the type (and each
// plugin) has, factions 0..20 or 21 none; plugin level 255 is none.
bool building_values_valid(const BUILDING& building) {
  const BUILDING_TYPE& type = *building.type;
  bool valid = building.level >= 0 && building.level < type.level_count && is_faction_or_none(building.creator);
  for (int32_t i = 0; valid && i < BUILDING_PLUGIN_MAXIMUM; ++i) {
    const int32_t plugin_level = building.plugin_levels[i];
    valid = is_faction_or_none(building.plugin_creators[i]) &&
            (plugin_level == 255 || (i < type.plugin_count && plugin_level >= 0 &&
                                     plugin_level < type.plugins[i].level_count));
  }
  if (!valid) log_write("Save: %s building with levels or creators it cannot have\n", type.name.text_or_empty());
  return valid;
}

// The values of a settlement read that index tables: level 0..5, factions,
// a region of the world map (-1 none) and, once placed, a tile on it.
bool settlement_values_valid(const SETTLEMENT& settlement) {
  bool valid = settlement.level >= 0 && settlement.level <= 5 && is_faction_or_none(settlement.owner) &&
               is_faction_or_none(settlement.culture_faction) && is_faction_or_none(settlement.founding_faction);
  if (const WORLD_MAP* map = get_world_map(); valid && map) {
    valid = settlement.region >= -1 && settlement.region < static_cast<int32_t>(map->region_count) &&
            (!settlement.placed || map->tile_inside(settlement.tile_x, settlement.tile_y));
  }
  if (!valid) log_write("Save: settlement %s with a level, faction, region or tile out of range\n",
                        settlement.name.text_or_empty());
  return valid;
}

bool is_displayed(const SETTLEMENT* settlement) {
  const STRATEGY_MAP* map = get_strategy_map();
  if (!map) return false;
  for (const SETTLEMENT* shown : map->displayed) {
    if (shown == settlement) return true;
  }
  return false;
}

// Joins the map and the world as the description reader joins a settlement:
// its tile, the display, its region and the world's named cities.
void register_loaded_settlement(SETTLEMENT* settlement, bool displayed) {
  if (STRATEGY_MAP* map = get_strategy_map()) {
    if (settlement->placed && settlement->tile_x >= 0 && settlement->tile_y >= 0) {
      const uint8_t visible = settlement->visible;
      map->place_object(settlement, settlement->tile_x, settlement->tile_y);
      settlement->visible = visible;
    }
    if (displayed) map->register_settlement_display(settlement);
  }
  WORLD_MAP* map = get_world_map();
  if (map != nullptr && map->has_region(settlement->region)) map->set_region_settlement(settlement->region, settlement);
  if (WORLD* world = get_world()) {
    if (settlement->name.equals_text("Kesh")) world->set_kesh_settlement(settlement);
    if (settlement->name.equals_text("Constantinople")) world->set_constantinople_settlement(settlement);
  }
}

}  // namespace

void settlement_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("SETTLEMENT_MANAGER", SETTLEMENT_MANAGER_VERSION);
  registry.register_version("SETTLEMENT", SETTLEMENT_VERSION);
  registry.register_version("BUILDING", BUILDING_VERSION);
  registry.register_version("BUILDING_CONSTRUCTION_ITEM", CONSTRUCTION_ITEM_VERSION);
}

bool BUILDING::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, save_id) && write_type_name(file, type);
  ok = write_s32(file, level) && ok;
  ok = write_s32(file, creator) && ok;
  ok = write_i32s(file, plugin_levels, 9) && ok;
  ok = write_i32s(file, plugin_creators, 9) && ok;
  return write_s32(file, health) && ok;
}

bool BUILDING::read(INPUT_STREAM& stream) {
  uint32_t id = 0;
  if (!read_u32(stream, id)) return false;
  type = read_type_name(stream);
  if (!type || !read_s32(stream, level) || !read_s32(stream, creator) || !read_i32s(stream, plugin_levels, 9) ||
      !read_i32s(stream, plugin_creators, 9) || !read_s32(stream, health) || !building_values_valid(*this))
    return false;
  save_id = id;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_building(this, id);
  return true;
}

bool SETTLEMENT::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, save_id);
  ok = (plan ? plan->name.write(file) : HASHED_STRING().write(file)) && ok;
  ok = write_s32(file, level) && ok;
  ok = write_i32s(file, fortification, 4) && ok;
  const int32_t values[] = {culture_faction, owner, founding_faction, year_founded, triumphs, population, region, x, y};
  ok = write_i32s(file, values, 9) && ok;
  ok = name.write(file) && ok;
  write_unistring(file, display_name);
  ok = write_u8(file, placed ? 1 : 0) && ok;
  ok = write_u8(file, visible) && ok;
  ok = write_u8(file, is_displayed(this) ? 1 : 0) && ok;
  ok = write_s32(file, tile_x) && ok;
  ok = write_s32(file, tile_y) && ok;
  ok = write_u8(file, has_battle_position ? 1 : 0) && ok;
  ok = write_f32(file, battle_position.x) && ok;
  ok = write_f32(file, battle_position.y) && ok;
  ok = write_f32(file, battle_position.z) && ok;
  ok = write_s32(file, battle_position.rotation) && ok;
  ok = write_s32(file, battle_position.value) && ok;
  ok = write_s32(file, rebel_garrison) && ok;
  ok = write_u32(file, governor ? governor->save_id : 0) && ok;
  ok = write_u32(file, garrison_army ? garrison_army->save_id : 0) && ok;
  ok = write_u32(file, static_cast<uint32_t>(buildings.size())) && ok;
  for (const BUILDING* building : buildings) ok = building->write(file) && ok;
  ok = write_u32(file, static_cast<uint32_t>(queued.size())) && ok;
  for (const QUEUED& entry : queued) {
    ok = write_type_name(file, building_db().type_at(entry.type)) && ok;
    ok = write_s32(file, entry.level) && ok;
  }
  ok = write_u32(file, static_cast<uint32_t>(garrisons.size())) && ok;
  for (const ARMY* army : garrisons) ok = army->write(file) && ok;
  return ok && !file.has_error();
}

bool SETTLEMENT::read(INPUT_STREAM& stream) {
  uint32_t id = 0;
  HASHED_STRING plan_name;
  if (!read_u32(stream, id) || !plan_name.read(stream)) return false;
  plan = nullptr;
  if (!plan_name.is_empty()) {
    plan = SETTLEMENT_PLAN_DB::find_plan_set(plan_name);
    if (!plan) {
      log_write("Save: unknown plan set '%s'\n", plan_name.text_or_empty());
      return false;
    }
  }
  int32_t values[9];
  uint8_t placed_byte = 0, battle_byte = 0;
  if (!read_s32(stream, level) || !read_i32s(stream, fortification, 4) || !read_i32s(stream, values, 9) ||
      !name.read(stream) || !read_unistring(stream, display_name) || !read_u8(stream, placed_byte) ||
      !read_u8(stream, visible) || !read_u8(stream, saved_displayed) || !read_s32(stream, tile_x) ||
      !read_s32(stream, tile_y) || !read_u8(stream, battle_byte) || !read_f32(stream, battle_position.x) ||
      !read_f32(stream, battle_position.y) || !read_f32(stream, battle_position.z) ||
      !read_s32(stream, battle_position.rotation) || !read_s32(stream, battle_position.value) ||
      !read_s32(stream, rebel_garrison) || !read_u32(stream, saved_governor_id) || !read_u32(stream, saved_garrison_army_id))
    return false;
  culture_faction = values[0];
  owner = values[1];
  founding_faction = values[2];
  year_founded = values[3];
  triumphs = values[4];
  population = values[5];
  region = values[6];
  x = values[7];
  y = values[8];
  placed = placed_byte != 0;
  has_battle_position = battle_byte != 0;
  if (!settlement_values_valid(*this)) return false;
  save_id = id;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_settlement(this, id);

  uint32_t count = 0;
  if (!saved_version_is("BUILDING", BUILDING_VERSION) ||
      !read_count(stream, building_db().count(), BUILDING_RECORD_MINIMUM, "buildings", count))
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    BUILDING* building = new BUILDING(this, nullptr, true);
    if (!building->read(stream)) {
      delete building;
      return false;
    }
    if (!add_building(building)) {
      log_write("Save: a second %s building in %s\n", building->type->name.text_or_empty(), name.text_or_empty());
      delete building;
      return false;
    }
  }
  if (!saved_version_is("BUILDING_CONSTRUCTION_ITEM", CONSTRUCTION_ITEM_VERSION) ||
      !read_count(stream, SAVED_QUEUE_MAXIMUM, QUEUE_ENTRY_MINIMUM, "queued items", count))
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    const BUILDING_TYPE* type = read_type_name(stream);
    int32_t queued_level = 0;
    if (!type || !read_s32(stream, queued_level)) return false;
    if (queued_level < 0 || queued_level >= type->level_count) {
      log_write("Save: %s queued at level %d, which it does not have\n", type->name.text_or_empty(),
                static_cast<int>(queued_level));
      return false;
    }
    queued.push_back({type->index, queued_level});
  }
  if (!read_count(stream, SAVED_GARRISONS_MAXIMUM, ARMY_RECORD_MINIMUM, "garrison armies", count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ARMY* army = new ARMY();
    if (!army->read(stream)) {
      delete army;
      return false;
    }
    add_garrison(army);
  }
  // The garrison army is the saved link, not the first army taken.
  garrison_army = nullptr;
  return true;
}

void SETTLEMENT::resolve_pointers() {
  // Only a settlement this load made holds saved ids; one made otherwise
  // (the fix-up also runs over a world built in place) keeps its links.
  if (SAVE_POINTER_MAP::find_settlement(save_id) != this) return;
  governor = SAVE_POINTER_MAP::find_character(saved_governor_id);
  garrison_army = SAVE_POINTER_MAP::find_army(saved_garrison_army_id);
  saved_governor_id = 0;
  saved_garrison_army_id = 0;
  for (ARMY* army : garrisons) army->resolve_pointers();
}

bool SETTLEMENT_LIST::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, count());
  for (const SETTLEMENT* settlement : items) ok = ok && settlement->write(file);
  return ok;
}

bool SETTLEMENT_LIST::read(INPUT_STREAM& stream) {
  uint32_t count = 0;
  if (!saved_version_is("SETTLEMENT_MANAGER", SETTLEMENT_MANAGER_VERSION) ||
      !saved_version_is("SETTLEMENT", SETTLEMENT_VERSION) ||
      !read_count(stream, SAVED_SETTLEMENTS_MAXIMUM, SETTLEMENT_RECORD_MINIMUM, "settlements", count))
    return false;
  for (uint32_t i = 0; i < count; ++i) {
    SETTLEMENT* settlement = new SETTLEMENT();
    if (!settlement->read(stream)) {
      delete settlement;
      return false;
    }
    add(settlement);
    register_loaded_settlement(settlement, settlement->saved_displayed != 0);
  }
  return true;
}

void SETTLEMENT_LIST::resolve_pointers() {
  for (SETTLEMENT* settlement : items) settlement->resolve_pointers();
}
