// Saved records of the strategy map and of the objects standing on it:
// the map's turn state, roads, resources, landmarks, ports, forts,
// watchtowers and fog-of-war tables (strategy_map_stand_in.h,
// map_features.h). Counts read from a save are checked against the bytes
// left before anything is made.
#include <algorithm>

#include "game/campaign/map/world_map.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/strategy_map/map_features.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/db/campaign/culture_db.h"
#include "game/db/campaign/landmark_db.h"
#include "game/db/campaign/resource_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"

void strategy_map_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("FOG_OF_WAR_TABLE", 1);
  registry.register_version("FORT", 5);
  registry.register_version("FORT_MANAGER", 1);
  registry.register_version("LANDMARK_MANAGER", 1);
  registry.register_version("PORT", 4);
  registry.register_version("PORT_MANAGER", 1);
  registry.register_version("RESOURCE_HEADER", 1);
  registry.register_version("RESOURCE", 2);
  registry.register_version("RESOURCE_MANAGER", 1);
  registry.register_version("ROAD", 2);
  registry.register_version("ROAD_MANAGER", 1);
  registry.register_version("STRATEGY_MAP", 5);
  registry.register_version("WATCHTOWER", 2);
  registry.register_version("WATCHTOWER_MANAGER", 1);
}

namespace {

// Entries of one list in a save: far above what a campaign holds.
constexpr uint32_t MAX_SAVED_ENTRIES = 1u << 20;
// Longest landmark type name in a save (the database's names are short).
constexpr uint32_t MAX_TYPE_NAME = 256;

uint32_t settlement_id(const SETTLEMENT* settlement) { return settlement ? settlement->save_id : 0; }

// Where an object stands: its tile and visibility. A tile is (-1, -1) for an
// object not on the map, else inside the world map when one exists.
bool write_place(OUTPUT_FILE& file, const STRATEGY_MAP_OBJECT& object) {
  return write_s32(file, object.tile_x) && write_s32(file, object.tile_y) && write_u8(file, object.visible);
}

bool read_place(INPUT_STREAM& stream, STRATEGY_MAP_OBJECT& object) {
  int32_t x = 0, y = 0;
  uint8_t visible = 0;
  if (!read_s32(stream, x) || !read_s32(stream, y) || !read_u8(stream, visible)) return false;
  const WORLD_MAP* map = get_world_map();
  if (!(x == -1 && y == -1) && map && !map->tile_inside(x, y)) return false;
  object.tile_x = x;
  object.tile_y = y;
  object.visible = visible;
  return true;
}

// Puts an object made by a read back on its saved tile.
void place_again(STRATEGY_MAP_OBJECT& object) {
  STRATEGY_MAP* strategy = get_strategy_map();
  if (strategy && object.tile_x >= 0) strategy->place_object(&object, object.tile_x, object.tile_y);
}

// The culture whose model slot `slot` selects holds the model; -1 none.
template <class SLOT>
int32_t culture_of_model(const CULTURE_MODEL* model, SLOT slot) {
  if (!model) return -1;
  const CULTURE_DB& database = culture_db();
  for (uint32_t i = 0; i < database.count(); ++i) {
    if (slot(*database.culture(static_cast<int32_t>(i))) == model) return static_cast<int32_t>(i);
  }
  return -1;
}

// The culture record of a saved culture index; null for -1, false for an
// index the database does not hold.
bool saved_culture(int32_t index, const CULTURE*& culture) {
  culture = nullptr;
  if (index == -1) return true;
  if (index < 0 || static_cast<uint32_t>(index) >= culture_db().count()) return false;
  culture = culture_db().culture(index);
  return true;
}

bool register_loaded(bool added, uint32_t id) {
  note_loaded_save_id(id);
  return added;
}

// Deletes the objects a failed read made (they are the list's last ones).
template <class OBJECT>
void drop_made(std::vector<OBJECT*>& list, size_t first_made) {
  for (size_t i = first_made; i < list.size(); ++i) delete list[i];
  list.resize(first_made);
}

}  // namespace

// ---- fog of war

bool FOG_OF_WAR_TABLE::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, static_cast<uint32_t>(sights.size()));
  for (const SIGHT& sight : sights)
    ok = ok && write_s32(file, sight.x) && write_s32(file, sight.y) && write_s32(file, sight.radius);
  return ok && !file.has_error();
}

bool FOG_OF_WAR_TABLE::read(INPUT_STREAM& stream) {
  uint32_t count = 0;
  if (!VERSION_REGISTRY::instance().saved_version_is("FOG_OF_WAR_TABLE", 1) ||
      !read_saved_count(stream, MAX_SAVED_ENTRIES, 12, count))
    return false;
  std::vector<SIGHT> saved(count);
  for (SIGHT& sight : saved) {
    if (!read_s32(stream, sight.x) || !read_s32(stream, sight.y) || !read_s32(stream, sight.radius)) return false;
  }
  sights = std::move(saved);
  return true;
}

// ---- strategy map

bool STRATEGY_MAP::write(OUTPUT_FILE& file) const {
  bool ok = write_u8(file, busy) && write_s32(file, pending_actions) && write_u8(file, pending_engagement) &&
            write_s32(file, moving_characters) && write_s32(file, phase) && write_s32(file, display_mode) &&
            write_s32(file, battle_x) && write_s32(file, battle_y);
  ok = ok && write_u32(file, static_cast<uint32_t>(occupied.size()));
  for (const TILE_NOTE& note : occupied)
    ok = ok && write_s32(file, note.x) && write_s32(file, note.y) && write_s32(file, note.code);
  const SETTLEMENT_CAPTURE_DECISION& decision = capture_decision;
  ok = ok && write_u32(file, settlement_id(decision.settlement)) && write_s32(file, decision.stored_a) &&
       write_s32(file, decision.stored_b) && write_u8(file, decision.answered) &&
       write_s32(file, decision.stored_c) && write_u8(file, decision.conversion) &&
       write_u8(file, decision.further) && write_f32(file, decision.multiplier);
  return ok && !file.has_error();
}

bool STRATEGY_MAP::read(INPUT_STREAM& stream) {
  if (!VERSION_REGISTRY::instance().saved_version_is("STRATEGY_MAP", 5)) return false;
  if (!(read_u8(stream, busy) && read_s32(stream, pending_actions) && read_u8(stream, pending_engagement) &&
        read_s32(stream, moving_characters) && read_s32(stream, phase) && read_s32(stream, display_mode) &&
        read_s32(stream, battle_x) && read_s32(stream, battle_y)))
    return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, MAX_SAVED_ENTRIES, 12, count)) return false;
  std::vector<TILE_NOTE> saved_occupied(count);
  for (TILE_NOTE& note : saved_occupied) {
    if (!read_s32(stream, note.x) || !read_s32(stream, note.y) || !read_s32(stream, note.code)) return false;
  }
  SETTLEMENT_CAPTURE_DECISION& decision = capture_decision;
  if (!(read_u32(stream, saved_capture_settlement) && read_s32(stream, decision.stored_a) &&
        read_s32(stream, decision.stored_b) && read_u8(stream, decision.answered) &&
        read_s32(stream, decision.stored_c) && read_u8(stream, decision.conversion) &&
        read_u8(stream, decision.further) && read_f32(stream, decision.multiplier)))
    return false;
  decision.settlement = nullptr;
  occupied = std::move(saved_occupied);
  return true;
}

bool STRATEGY_MAP::resolve_pointers() {
  capture_decision.settlement = SAVE_POINTER_MAP::find_settlement(saved_capture_settlement);
  const bool found = saved_capture_settlement == 0 || capture_decision.settlement != nullptr;
  saved_capture_settlement = 0;
  return found;
}

bool STRATEGY_MAP::write_roads(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, static_cast<uint32_t>(road_levels.size()));
  for (int32_t level : road_levels) ok = ok && write_u8(file, static_cast<uint8_t>(level));
  return ok && !file.has_error();
}

bool STRATEGY_MAP::read_roads(INPUT_STREAM& stream) {
  uint32_t count = 0;
  if (!VERSION_REGISTRY::instance().saved_version_is("ROAD_MANAGER", 1) ||
      !read_saved_count(stream, MAX_SAVED_ENTRIES, 1, count))
    return false;
  std::vector<int32_t> levels(count);
  for (int32_t& level : levels) {
    uint8_t byte = 0;
    if (!read_u8(stream, byte) || byte > 4) return false;
    level = byte;
  }
  road_levels = std::move(levels);
  return true;
}

// ---- resources and landmarks

bool RESOURCE_MANAGER::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, static_cast<uint32_t>(list.size()));
  for (const RESOURCE* resource : list) {
    ok = ok && write_u32(file, resource->save_id) &&
         write_s32(file, resource->description ? resource->description->index : -1) &&
         write_s32(file, resource->resource_class) && write_s32(file, resource->value) &&
         write_u8(file, resource->active ? 1 : 0) && write_f32(file, resource->scale) && write_place(file, *resource);
  }
  return ok && !file.has_error();
}

bool RESOURCE_MANAGER::read(INPUT_STREAM& stream) {
  if (!VERSION_REGISTRY::instance().saved_version_is("RESOURCE_MANAGER", 1) ||
      !VERSION_REGISTRY::instance().saved_version_is("RESOURCE", 2))
    return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, MAX_SAVED_ENTRIES, 30, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    int32_t description = -1, resource_class = 0, value = 0;
    uint8_t active = 0;
    float scale = 1.0f;
    if (!(read_u32(stream, id) && read_s32(stream, description) && read_s32(stream, resource_class) &&
          read_s32(stream, value) && read_u8(stream, active) && read_f32(stream, scale)))
      return false;
    RESOURCE* resource = nullptr;
    if (description == -1) {
      resource = HF_NEW(RESOURCE, resource_class, value);
    } else {
      resource = resource_db().create_resource(description, value);
      if (!resource) return false;
    }
    add(resource);
    resource->resource_class = resource_class;
    resource->active = active != 0;
    resource->scale = scale;
    resource->save_id = id;
    if (!read_place(stream, *resource) || !register_loaded(SAVE_POINTER_MAP::add_resource(resource, id), id))
      return false;
    place_again(*resource);
  }
  return true;
}

bool LANDMARK_MANAGER::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, static_cast<uint32_t>(list.size()));
  for (const LANDMARK* landmark : list) {
    write_zero_terminated_text(file, landmark->description ? landmark->description->type_name.text_or_empty() : "");
    ok = ok && write_s32(file, landmark->wonder_type) && write_place(file, *landmark);
  }
  return ok && !file.has_error();
}

bool LANDMARK_MANAGER::read(INPUT_STREAM& stream) {
  if (!VERSION_REGISTRY::instance().saved_version_is("LANDMARK_MANAGER", 1)) return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, MAX_SAVED_ENTRIES, 14, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    char type_name[MAX_TYPE_NAME];
    int32_t wonder_type = 0;
    if (!read_zero_terminated_text(stream, type_name, MAX_TYPE_NAME) || !read_s32(stream, wonder_type)) return false;
    LANDMARK* landmark = nullptr;
    if (type_name[0] != 0) {
      landmark = landmark_db().create_landmark(HASHED_STRING(type_name));
    } else if (wonder_type >= 0 && wonder_type < LANDMARK_TYPE_COUNT) {
      landmark = HF_NEW(LANDMARK, wonder_type, nullptr);
    }
    if (!landmark) return false;
    add(landmark);
    if (landmark->wonder_type != wonder_type || !read_place(stream, *landmark)) return false;
    place_again(*landmark);
  }
  return true;
}

// ---- ports, forts, watchtowers

bool write_port_list(OUTPUT_FILE& file, const std::vector<PORT*>& ports) {
  bool ok = write_u32(file, static_cast<uint32_t>(ports.size()));
  for (const PORT* port : ports) {
    ok = ok && write_u32(file, port->save_id) && write_u32(file, settlement_id(port->settlement)) &&
         write_s32(file, port->level) &&
         write_s32(file, culture_of_model(port->fishing_village,
                                          [](const CULTURE& culture) { return &culture.fishing_village; })) &&
         write_place(file, *port);
  }
  return ok && !file.has_error();
}

bool read_port_list(INPUT_STREAM& stream, std::vector<PORT*>& ports) {
  if (!VERSION_REGISTRY::instance().saved_version_is("PORT_MANAGER", 1) ||
      !VERSION_REGISTRY::instance().saved_version_is("PORT", 4))
    return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, MAX_SAVED_ENTRIES, 25, count)) return false;
  const size_t first_made = ports.size();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0, settlement = 0;
    int32_t level = 0, culture_index = -1;
    const CULTURE* culture = nullptr;
    if (!(read_u32(stream, id) && read_u32(stream, settlement) && read_s32(stream, level) &&
          read_s32(stream, culture_index) && level >= 1 && level <= CULTURE_PORT_LEVELS &&
          saved_culture(culture_index, culture))) {
      drop_made(ports, first_made);
      return false;
    }
    PORT* port = new PORT(nullptr);
    ports.push_back(port);
    port->save_id = id;
    port->saved_settlement = settlement;
    port->level = level;
    if (culture) {
      port->fishing_village = &culture->fishing_village;
      for (int32_t p = 0; p < CULTURE_PORT_LEVELS; ++p) {
        port->land[p] = &culture->port_land[p];
        port->sea[p] = &culture->port_sea[p];
      }
    }
    if (!read_place(stream, *port) || !register_loaded(SAVE_POINTER_MAP::add_port(port, id), id)) {
      drop_made(ports, first_made);
      return false;
    }
    place_again(*port);
  }
  return true;
}

bool resolve_port_pointers(std::vector<PORT*>& ports, bool ok) {
  std::vector<PORT*> kept;
  for (PORT* port : ports) {
    if (port->saved_settlement != 0) {
      SETTLEMENT* settlement = SAVE_POINTER_MAP::find_settlement(port->saved_settlement);
      port->saved_settlement = 0;
      // A port lives with its settlement: without one (or beside the one the
      // settlement already has) nothing would own it.
      if (!settlement || (settlement->port && settlement->port != port)) {
        delete port;
        ok = false;
        continue;
      }
      port->settlement = settlement;
      settlement->port = port;
    } else if (!port->settlement) {
      delete port;
      ok = false;
      continue;
    }
    kept.push_back(port);
  }
  ports = std::move(kept);
  return ok;
}

bool write_fort_list(OUTPUT_FILE& file, const std::vector<FORT*>& forts) {
  bool ok = write_u32(file, static_cast<uint32_t>(forts.size()));
  for (const FORT* fort : forts) {
    const SETTLEMENT* site = fort->site ? const_cast<STRATEGY_MAP_OBJECT*>(fort->site)->as_settlement() : nullptr;
    ok = ok && write_u32(file, fort->save_id) && write_s32(file, fort->owner) && write_u32(file, settlement_id(site)) &&
         write_s32(file, culture_of_model(fort->models[0], [](const CULTURE& culture) { return &culture.fort; })) &&
         write_s32(file, fort->rebel_garrison) && write_place(file, *fort);
  }
  return ok && !file.has_error();
}

bool read_fort_list(INPUT_STREAM& stream, std::vector<FORT*>& forts) {
  if (!VERSION_REGISTRY::instance().saved_version_is("FORT_MANAGER", 1) ||
      !VERSION_REGISTRY::instance().saved_version_is("FORT", 5))
    return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, MAX_SAVED_ENTRIES, 29, count)) return false;
  const size_t first_made = forts.size();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0, site = 0;
    int32_t owner = 0, culture_index = -1, rebel_garrison = -1;
    const CULTURE* culture = nullptr;
    if (!(read_u32(stream, id) && read_s32(stream, owner) && read_u32(stream, site) &&
          read_s32(stream, culture_index) && read_s32(stream, rebel_garrison) && owner >= 0 && owner <= 21 &&
          saved_culture(culture_index, culture))) {
      drop_made(forts, first_made);
      return false;
    }
    FORT* fort = new FORT(owner, nullptr);
    forts.push_back(fort);
    fort->save_id = id;
    fort->saved_site = site;
    fort->rebel_garrison = rebel_garrison;
    if (culture) {
      fort->models[0] = &culture->fort;
      fort->models[1] = &culture->fort_wall;
    }
    if (!read_place(stream, *fort) || !register_loaded(SAVE_POINTER_MAP::add_fort(fort, id), id)) {
      drop_made(forts, first_made);
      return false;
    }
    place_again(*fort);
  }
  return true;
}

bool resolve_fort_pointers(std::vector<FORT*>& forts, bool ok) {
  for (FORT* fort : forts) {
    if (fort->saved_site == 0) continue;
    fort->site = SAVE_POINTER_MAP::find_settlement(fort->saved_site);
    if (!fort->site) ok = false;
    fort->saved_site = 0;
  }
  return ok;
}

bool write_watchtower_list(OUTPUT_FILE& file, const std::vector<WATCHTOWER*>& watchtowers) {
  bool ok = write_u32(file, static_cast<uint32_t>(watchtowers.size()));
  for (const WATCHTOWER* tower : watchtowers) {
    ok = ok && write_u32(file, tower->save_id) && write_u32(file, settlement_id(tower->settlement)) &&
         write_s32(file, tower->owner) &&
         write_s32(file, culture_of_model(tower->model, [](const CULTURE& culture) { return &culture.watchtower; })) &&
         write_place(file, *tower);
  }
  return ok && !file.has_error();
}

bool read_watchtower_list(INPUT_STREAM& stream, std::vector<WATCHTOWER*>& watchtowers) {
  if (!VERSION_REGISTRY::instance().saved_version_is("WATCHTOWER_MANAGER", 1) ||
      !VERSION_REGISTRY::instance().saved_version_is("WATCHTOWER", 2))
    return false;
  uint32_t count = 0;
  if (!read_saved_count(stream, MAX_SAVED_ENTRIES, 25, count)) return false;
  const size_t first_made = watchtowers.size();
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0, settlement = 0;
    int32_t owner = 21, culture_index = -1;
    const CULTURE* culture = nullptr;
    if (!(read_u32(stream, id) && read_u32(stream, settlement) && read_s32(stream, owner) &&
          read_s32(stream, culture_index) && owner >= 0 && owner <= 21 && saved_culture(culture_index, culture))) {
      drop_made(watchtowers, first_made);
      return false;
    }
    WATCHTOWER* tower = new WATCHTOWER(nullptr);
    watchtowers.push_back(tower);
    tower->save_id = id;
    tower->saved_settlement = settlement;
    tower->owner = owner;
    if (culture) tower->model = &culture->watchtower;
    if (!read_place(stream, *tower) || !register_loaded(SAVE_POINTER_MAP::add_watchtower(tower, id), id)) {
      drop_made(watchtowers, first_made);
      return false;
    }
    place_again(*tower);
  }
  return true;
}

void resolve_watchtower_pointers(std::vector<WATCHTOWER*>& watchtowers) {
  for (WATCHTOWER* tower : watchtowers) {
    if (tower->saved_settlement == 0) continue;
    tower->settlement = SAVE_POINTER_MAP::find_settlement(tower->saved_settlement);
    tower->saved_settlement = 0;
  }
}
