#include "game/db/campaign/mercenary_pools.h"

#include <algorithm>
#include <string>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/strategy_map/strategy_map_stand_in.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/units/unit_db.h"
#include "game/script/commands/ui_shells_stand_in.h"
#include "game/script/triggers/events_stand_in.h"
#include "game/ui/campaign_scrolls/ui_notify_stand_in.h"
#include "game/util/enums/enum_names.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"
#include "zi_dudi/core/core_log.h"

namespace {

constexpr char SCRIPT_ERROR[] = "Script Error in %s, at line %i, column %i.\n\n%s";
// Fewest bytes of a saved pool (name, entry count, region count) and of a
// saved entry of any version (version 1: id length, six 4-byte fields, two u16).
constexpr uint32_t SAVED_POOL_MINIMUM = 2 + 4 + 4;
constexpr uint32_t SAVED_ENTRY_MINIMUM = 2 + 4 * 6 + 2 * 2;

bool line_done(const SCRIPT_READER& reader) { return reader.cursor() >= reader.end() || reader.at_line_end(); }

// The keyword at the cursor, then the cursor on the word after it.
bool expect(SCRIPT_READER& reader, const char* keyword, const char* message) {
  if (!reader.is_keyword(keyword)) {
    report_script_error(reader, SCRIPT_ERROR, message);
    return false;
  }
  reader.next_token();
  return true;
}

uint32_t read_card_and_advance(SCRIPT_READER& reader) {
  const uint32_t value = reader.read_card32();
  reader.next_token();
  return value;
}

float read_float_and_advance(SCRIPT_READER& reader) {
  const float value = static_cast<float>(script_text_to_double(reader.read_word()));
  reader.next_token();
  return value;
}

// The campaign map's region of an index; null without a map or outside it.
MAP_REGION* map_region(int32_t index) {
  WORLD_MAP* map = get_world_map();
  return map ? map->region(index) : nullptr;
}

void clear_region_pools() {
  if (WORLD_MAP* map = get_world_map()) {
    for (MAP_REGION& region : map->used_regions()) region.mercenary_pool = nullptr;
  }
}

bool read_unit_line(SCRIPT_READER& reader, MERCENARY_POOL& pool, uint16_t pool_index) {
  reader.next_token();
  const char* id = reader.read_field();
  const int32_t type = unit_db().index_of(id);
  if (type < 0) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnrecognised unit name found: '%s'\n",
                        id);
    return false;
  }
  reader.next_field();
  auto entry = std::make_unique<MERCENARY_POOL_ENTRY>();
  entry->unit_type = type;
  if (!expect(reader, "exp", "Expected 'exp'\n")) return false;
  entry->experience = read_card_and_advance(reader);
  if (!expect(reader, "cost", "Expected 'cost'\n")) return false;
  entry->cost = read_card_and_advance(reader);
  if (!expect(reader, "replenish", "Expected 'replenish'\n")) return false;
  entry->replenish_minimum = read_float_and_advance(reader);
  if (!expect(reader, "-", "Expected '-'\n")) return false;
  entry->replenish_maximum = read_float_and_advance(reader);
  if (!expect(reader, "max", "Expected 'max'\n")) return false;
  entry->maximum = read_card_and_advance(reader);
  if (!expect(reader, "initial", "Expected 'initial'\n")) return false;
  entry->pool_size = static_cast<float>(read_card_and_advance(reader));
  if (line_done(reader)) {
    entry->factions.set_all();
  } else {
    if (!expect(reader, "restrict", "Expected 'restrict'\n")) return false;
    while (!line_done(reader)) {
      const char* word = reader.read_word();
      const int32_t faction = faction_index_from_name(word);
      if (faction >= 21) {
        report_script_error(reader,
                            "Script Error in %s, at line %i, column %i.\n\nExpected faction name, found '%s'\n", word);
        return false;
      }
      entry->factions.add(faction);
      reader.next_token();
    }
  }
  entry->pool_index = pool_index;
  entry->entry_index = static_cast<uint16_t>(pool.entries.size());
  entry->pool = &pool;
  pool.entries.push_back(std::move(entry));
  reader.next_line();
  return true;
}

}  // namespace

int32_t MERCENARY_POOL_ENTRY::available_for_faction(int32_t faction) const {
  return factions.contains(faction) ? static_cast<int32_t>(pool_size) : 0;
}

bool MERCENARY_POOL_ENTRY::can_hire(const ARMY& army) const {
  if (!pool) return false;
  bool in_region = false;
  for (const MAP_REGION* region : pool->regions) in_region = in_region || region->index == army.region_index;
  const FACTION* faction = army.get_faction();
  return in_region && faction && static_cast<int64_t>(faction->economics.treasury) >= static_cast<int64_t>(cost) &&
         available_for_faction(faction->index) >= 1 && army.has_room_for(1);
}

bool MERCENARY_POOL_ENTRY::hire(ARMY& army) {
  if (!can_hire(army)) return false;
  army.get_faction()->economics.add_expense(static_cast<int32_t>(cost), FACTION_EXPENSE_MERCENARIES);
  pool_size -= 1.0f;
  UNIT* unit = UNIT_DB::raise_unit(map_region(army.region_index), unit_type, army.get_faction_id(),
                                    static_cast<int32_t>(experience), -1);
  if (unit) {
    unit->recalculate_experience();
    unit->update_armour_from_soldiers();
    unit->update_weapon_from_soldiers();
    unit->hired_mercenary = 1;
    army.add_unit(unit, 0);
  }
  if (CHARACTER* general = army.get_general()) {
    raise_event(TRIGGER_EVENT{"HireMercenaries", general->record});
    general->replan_pending_move(0);
    if (CHARACTER* selected = STRATEGY_SELECTION::selected_character(2)) {
      STRATEGY_SELECTION::refresh_for_character(selected);
    }
  }
  UISHELL shell;
  shell.set_army(&army);
  ui_notify_army_changed(shell);
  return true;
}

const char* MERCENARY_POOL_ENTRY::card_image_path() const {
  static HASHED_STRING path;
  UNIT_DB::card_image_path(unit_type, 0, path);
  return path.text_or_empty();
}

UNISTRING MERCENARY_POOL_ENTRY::unit_display_name() const { return UNIT_DB::display_name(unit_type); }

int32_t MERCENARY_POOL::units_available_for_faction(int32_t faction) const {
  int32_t total = 0;
  for (const auto& entry : entries) total += entry->available_for_faction(faction);
  return total;
}

bool MERCENARY_POOL::read(SCRIPT_READER& reader, uint16_t index) {
  reader.next_token();
  name.assign(reader.read_word());
  reader.next_line();
  if (!expect(reader, "regions", "Expected 'regions'\n")) return false;
  while (!line_done(reader)) {
    const char* region_name = reader.read_word();
    WORLD_MAP* map = get_world_map();
    MAP_REGION* region = map ? map->find_region(region_name) : nullptr;
    if (!region) {
      report_script_error(reader,
                          "Script Error in %s, at line %i, column %i.\n\nUnrecognised region name found: '%s'\n",
                          region_name);
      return false;
    }
    region->mercenary_pool = this;
    regions.push_back(region);
    reader.next_token();
  }
  reader.next_line();
  while (reader.cursor() < reader.end() && reader.is_keyword("unit")) {
    if (!read_unit_line(reader, *this, index)) return false;
  }
  return true;
}

bool MERCENARY_POOL::write(OUTPUT_FILE& file) const {
  if (!(name.write(file) && write_u32(file, static_cast<uint32_t>(entries.size())))) return false;
  for (const auto& entry : entries) {
    const bool known = entry->unit_type >= 0 && entry->unit_type < unit_db().get_count();
    HASHED_STRING id(known ? unit_db().at(entry->unit_type).id.text() : nullptr);
    if (!(id.write(file) && write_u32(file, entry->experience) && write_u32(file, entry->cost) &&
          write_f32(file, entry->replenish_minimum) && write_f32(file, entry->replenish_maximum) &&
          write_u32(file, entry->maximum) && write_f32(file, entry->pool_size) &&
          write_u16(file, entry->entry_index) && write_u16(file, entry->pool_index) &&
          write_u32(file, entry->factions.bits))) {
      return false;
    }
  }
  if (!write_u32(file, static_cast<uint32_t>(regions.size()))) return false;
  for (const MAP_REGION* region : regions) {
    if (!write_u32(file, static_cast<uint32_t>(region->index))) return false;
  }
  return true;
}

bool MERCENARY_POOL::read_saved(INPUT_STREAM& stream, int32_t version) {
  entries.clear();
  regions.clear();
  saved_regions.clear();
  uint32_t entry_count = 0;
  if (!(name.read(stream) && read_u32(stream, entry_count))) return false;
  if (entry_count > stream.bytes_left() / SAVED_ENTRY_MINIMUM) return false;
  for (uint32_t i = 0; i < entry_count; ++i) {
    auto entry = std::make_unique<MERCENARY_POOL_ENTRY>();
    bool known = true;
    uint32_t unit_index = 0;
    if (version <= 0) {
      if (!read_u32(stream, unit_index)) return false;
    } else {
      HASHED_STRING id;
      if (!id.read(stream)) return false;
      entry->unit_type = unit_db().index_of(id.text_or_empty());
      known = entry->unit_type >= 0;
    }
    uint32_t factions = 0;
    if (!(read_u32(stream, entry->experience) && read_u32(stream, entry->cost) &&
          read_f32(stream, entry->replenish_minimum) && read_f32(stream, entry->replenish_maximum) &&
          read_u32(stream, entry->maximum) && read_f32(stream, entry->pool_size) &&
          read_u16(stream, entry->entry_index) && read_u16(stream, entry->pool_index))) {
      return false;
    }
    if (version >= 2) {
      if (!read_u32(stream, factions)) return false;
      entry->factions.bits = factions;
    } else {
      entry->factions.set_all();
    }
    if (version <= 0) {
      if (unit_index >= static_cast<uint32_t>(unit_db().get_count())) {
        report_generic_data_error(
            "Generic Error:\n\nError reading mercenary description, unit index %d is not valid\n",
            static_cast<int32_t>(unit_index));
        known = false;
      } else {
        entry->unit_type = static_cast<int32_t>(unit_index);
      }
    }
    if (!known) continue;
    entry->pool = this;
    entries.push_back(std::move(entry));
  }
  uint32_t region_count = 0;
  if (!read_u32(stream, region_count) || region_count > stream.bytes_left() / 4) return false;
  saved_regions.resize(region_count);
  for (uint32_t& index : saved_regions) {
    if (!read_u32(stream, index)) return false;
  }
  return true;
}

bool MERCENARY_POOL_LIST::load(const char* campaign_folder) {
  clear_region_pools();
  clear();
  const std::string path = std::string(campaign_folder ? campaign_folder : "") + "/descr_mercenaries.txt";
  SCRIPT_READER reader(UNISTRING(path.c_str()), 0);
  if (!reader.data()) return true;
  return load_from(reader);
}

bool MERCENARY_POOL_LIST::load_from(SCRIPT_READER& reader) {
  while (reader.cursor() < reader.end() && line_done(reader)) {
    if (!reader.next_line()) break;
  }
  while (reader.cursor() < reader.end() && reader.is_keyword("pool")) {
    pools.push_back(std::make_unique<MERCENARY_POOL>());
    if (!pools.back()->read(reader, static_cast<uint16_t>(pools.size() - 1))) return false;
  }
  return true;
}

void MERCENARY_POOL_LIST::clear() {
  // No region may keep a pool that goes.
  for (const auto& pool : pools) {
    for (MAP_REGION* region : pool->regions) {
      if (region->mercenary_pool == pool.get()) region->mercenary_pool = nullptr;
    }
  }
  pools.clear();
}

void MERCENARY_POOL_LIST::replenish() {
  RANDOM_GENERATOR& random = get_campaign_random();
  for (const auto& pool : pools) {
    for (const auto& entry : pool->entries) {
      const float r = random.next_unit();
      const float grown =
          entry->pool_size + entry->replenish_minimum + r * (entry->replenish_maximum - entry->replenish_minimum);
      entry->pool_size = std::min(static_cast<float>(entry->maximum), grown);
    }
  }
}

bool MERCENARY_POOL_LIST::write(OUTPUT_FILE& file) const {
  if (!write_u32(file, count())) return false;
  for (const auto& pool : pools) {
    if (!pool->write(file)) return false;
  }
  return true;
}

bool MERCENARY_POOL_LIST::read(INPUT_STREAM& stream, int32_t version) {
  clear_region_pools();
  clear();
  uint32_t pool_count = 0;
  if (!read_u32(stream, pool_count) || pool_count > stream.bytes_left() / SAVED_POOL_MINIMUM) return false;
  for (uint32_t i = 0; i < pool_count; ++i) {
    pools.push_back(std::make_unique<MERCENARY_POOL>());
    if (!pools.back()->read_saved(stream, version)) {
      clear();
      return false;
    }
  }
  return true;
}

void MERCENARY_POOL_LIST::relink_regions() {
  for (const auto& pool : pools) {
    for (uint32_t index : pool->saved_regions) {
      MAP_REGION* region = map_region(static_cast<int32_t>(index));
      if (!region) {
        log_write("Mercenary pool %s: saved region %u is not on the map, dropped\n", pool->name.text_or_empty(),
                  index);
        continue;
      }
      pool->regions.push_back(region);
      region->mercenary_pool = pool.get();
    }
    pool->saved_regions.clear();
  }
}

MERCENARY_POOL_ENTRY* MERCENARY_POOL_LIST::entry_by_id(uint32_t id) const {
  const MERCENARY_POOL* pool = pool_at(id & 0xFFFF);
  const uint32_t entry = id >> 16;
  if (!pool || entry >= pool->entries.size()) return nullptr;
  return pool->entries[entry].get();
}
