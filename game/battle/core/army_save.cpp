// The saved record of an army (layout in battle.h) and its links' fix-up.
#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/settlement/settlement_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/db/campaign/rebel_faction_db.h"
#include "game/db/units/unit_db.h"
#include "game/util/save_pointer_map.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/version_registry.h"
#include "zi_dudi/core/core_log.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t ARMY_RECORD_VERSION = 2;
// Travellers and carried armies one army may list in a save.
constexpr uint32_t ARMY_SAVED_LINK_LIMIT = 64;

void army_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("ARMY", ARMY_RECORD_VERSION);
}

const VERSION_KEYS army_version_keys(army_register_versions);

bool write_id_list(OUTPUT_FILE& file, const auto& objects) {
  bool ok = write_u32(file, static_cast<uint32_t>(objects.size()));
  for (const auto* object : objects) ok = write_u32(file, save_id_of(object)) && ok;
  return ok;
}

// A count of ids that the limit and the bytes left allow, then the ids.
bool read_id_list(INPUT_STREAM& stream, std::vector<uint32_t>& ids) {
  uint32_t count = 0;
  if (!read_u32(stream, count) || count > ARMY_SAVED_LINK_LIMIT || count * 4u > stream.bytes_left())
    return false;
  ids.assign(count, 0);
  for (uint32_t& id : ids) {
    if (!read_u32(stream, id)) return false;
  }
  return true;
}

}  // namespace

bool ARMY::write(OUTPUT_FILE& file) const {
  bool ok = save_write_position_marker(file);
  ok = write_u32(file, save_id) && ok;
  ok = write_u32(file, save_id_of(faction)) && ok;
  ok = write_u32(file, save_id_of(general)) && ok;
  ok = write_u32(file, save_id_of(settlement)) && ok;
  ok = write_u32(file, save_id_of(carrier)) && ok;
  ok = write_u32(file, save_id_of(general_unit)) && ok;
  ok = write_u32(file, static_cast<uint32_t>(region_index)) && ok;
  ok = write_u8(file, is_fleet) && ok;
  ok = write_u8(file, paused) && ok;
  ok = write_u8(file, disbanded) && ok;
  for (const auto& counters : siege_equipment) {
    ok = write_u8(file, counters[0]) && ok;
    ok = write_u8(file, counters[1]) && ok;
  }
  HASHED_STRING rebel_name;
  if (rebel_type) rebel_name.copy(rebel_type->name);
  ok = rebel_name.write(file) && ok;
  ok = write_u32(file, static_cast<uint32_t>(rebel_value)) && ok;
  ok = write_id_list(file, travellers) && ok;
  ok = write_id_list(file, carried) && ok;
  ok = write_u32(file, unit_count) && ok;
  for (uint32_t i = 0; i < unit_count; ++i) {
    ok = UNIT_DB::write_unit(units[i], file) && units[i]->write(file) && ok;
  }
  ok = save_write_position_marker(file) && ok;
  return ok && !file.has_error();
}

bool ARMY::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("ARMY") != ARMY_RECORD_VERSION) return false;
  if (!save_check_position_marker(stream)) return false;
  uint32_t id = 0, region = 0, saved_unit_count = 0, value = 0;
  SAVED_LINKS links;
  if (!read_u32(stream, id) || id == 0 || !read_u32(stream, links.faction) ||
      !read_u32(stream, links.general) || !read_u32(stream, links.settlement) ||
      !read_u32(stream, links.carrier) || !read_u32(stream, links.general_unit) ||
      !read_u32(stream, region) || !read_u8(stream, is_fleet) || !read_u8(stream, paused) ||
      !read_u8(stream, disbanded)) {
    return false;
  }
  for (auto& counters : siege_equipment) {
    if (!read_u8(stream, counters[0]) || !read_u8(stream, counters[1])) return false;
  }
  HASHED_STRING rebel_name;
  if (!rebel_name.read(stream) || !read_u32(stream, value) || !read_id_list(stream, links.travellers) ||
      !read_id_list(stream, links.carried) || !read_u32(stream, saved_unit_count) ||
      saved_unit_count > ARMY_MAX_UNITS) {
    return false;
  }
  save_id = id;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_army(this, id);
  region_index = static_cast<int32_t>(region);
  rebel_type = rebel_name.is_empty() ? nullptr : rebel_faction_db().find(rebel_name);
  rebel_value = static_cast<int32_t>(value);
  saved_links = std::move(links);
  for (uint32_t i = 0; i < saved_unit_count; ++i) {
    UNIT* unit = UNIT_DB::read_unit(stream);
    if (unit == nullptr) {
      // The envelope was read through a stand-in unit of another type (or
      // the stream is damaged, which the closing check word then finds):
      // the unit's own saved fields still follow.
      uint8_t skipped[UNIT::SAVED_RECORD_BYTES];
      if (stream.read(skipped, sizeof(skipped)) != sizeof(skipped)) return false;
      log_write("Saved unit %u of army %u dropped: its type is not in the unit table\n", i, id);
      continue;
    }
    if (!unit->read(stream)) {
      HF_DELETE(unit);
      return false;
    }
    units[unit_count++] = unit;
    unit->army = this;
  }
  return save_check_position_marker(stream);
}

void ARMY::resolve_pointers() {
  faction = SAVE_POINTER_MAP::find_faction(saved_links.faction);
  general = SAVE_POINTER_MAP::find_character(saved_links.general);
  settlement = SAVE_POINTER_MAP::find_settlement(saved_links.settlement);
  carrier = SAVE_POINTER_MAP::find_army(saved_links.carrier);
  general_unit = SAVE_POINTER_MAP::find_unit(saved_links.general_unit);
  travellers.clear();
  for (uint32_t id : saved_links.travellers) {
    if (CHARACTER* character = SAVE_POINTER_MAP::find_character(id)) travellers.push_back(character);
  }
  carried.clear();
  for (uint32_t id : saved_links.carried) {
    if (ARMY* army = SAVE_POINTER_MAP::find_army(id)) carried.push_back(army);
  }
  for (uint32_t i = 0; i < unit_count; ++i) units[i]->resolve_pointers();
}
