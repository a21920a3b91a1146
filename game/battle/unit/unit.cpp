#include "game/battle/unit/unit.h"

#include "game/campaign/character/character.h"
#include "game/db/units/unit_type.h"
#include "game/util/save_pointer_map.h"
#include "game/util/sync_check.h"
#include "game/util/sync_checksum.h"
#include "game/util/text/byte_form.h"
#include "game/util/text/stream_utils.h"
#include "game/util/text/version_registry.h"

namespace {

constexpr int32_t UNIT_RECORD_VERSION = 2;

void unit_register_versions(VERSION_REGISTRY& registry) {
  registry.register_version("UNIT", UNIT_RECORD_VERSION);
}

const VERSION_KEYS unit_version_keys(unit_register_versions);

}  // namespace

UNIT::UNIT(const UNIT_CREATION_RECORD& record)
    : type(record.type), faction(record.faction), experience(record.experience), extras(record.extras) {
  const int32_t count = record.soldiers < 0 ? 0 : record.soldiers;
  set_soldier_count(static_cast<uint32_t>(count));
}

int32_t UNIT::get_type_index() const { return type ? type->index : -1; }

// Horde and upkeep queries
namespace {
// "stat_cost": turns, cost, upkeep, ... (third value).
constexpr int32_t UNIT_COST_UPKEEP = 2;
}  // namespace

bool UNIT::is_horde_unit() const { return type != nullptr && type->horde_unit != 0; }

float UNIT::strength_value() const { return type ? type->strength : 0.0f; }

int32_t UNIT::upkeep_cost() const { return type ? type->costs[UNIT_COST_UPKEEP] : 0; }

int32_t UNIT::get_category() const { return type ? type->category : UNIT_CATEGORY_NONE; }

int32_t UNIT::get_class() const { return type ? type->unit_class : UNIT_CLASS_NONE; }

int32_t UNIT::current_formation() const {
  if (!type) return UNIT_FORMATION_SWITCHES;
  for (int32_t formation = UNIT_FORMATION_HORDE; formation <= UNIT_FORMATION_SHIELD_WALL; ++formation) {
    if (type->has_formation(formation)) return formation;
  }
  return UNIT_FORMATION_SWITCHES;
}

int32_t UNIT::get_special_ability() const {
  if (!type) return UNIT_SPECIAL_NONE;
  if (type->has_formation(UNIT_FORMATION_PHALANX)) return UNIT_SPECIAL_PHALANX;
  if (type->has_formation(UNIT_FORMATION_SHIELD_WALL)) return UNIT_SPECIAL_SHIELD_WALL;
  if (type->has_ability(UNIT_ABILITY_DRUID)) return UNIT_SPECIAL_CHANTING_DRUID;
  if (type->has_ability(UNIT_ABILITY_SCREECHING_WOMEN)) return UNIT_SPECIAL_CHANTING_WOMEN;
  return UNIT_SPECIAL_NONE;
}

uint32_t UNIT::compute_sync_sum(uint32_t mask, SOLDIER_CHECKER* checker) const {
  uint32_t sum =
      sync_checksum_mix3(0, static_cast<uint32_t>(target_x), static_cast<uint32_t>(target_z), has_target);
  sum = sync_checksum_mix(sum, soldier_count());
  for (const SOLDIER& soldier : soldiers) {
    if (mask & CHECK_UNIT_SOLDIERS_BASIC) {
      uint32_t values[5];
      soldier.sync_values(values);
      for (uint32_t value : values) sum = sync_checksum_mix(sum, value);
    }
    if (mask & CHECK_UNIT_SOLDIERS_EXTENSIVE) sum = sync_checksum_mix2(sum, soldier.heading, soldier.action);
    if (checker) soldier.add_to_checker(*checker, mask);
  }
  return sum;
}

void UNIT::set_target(int32_t x, int32_t z) {
  target_x = x;
  target_z = z;
  has_target = 1;
}

uint32_t UNIT::living_soldiers() const {
  uint32_t living = 0;
  for (const SOLDIER& soldier : soldiers) living += soldier.alive;
  return living;
}

void UNIT::set_soldier_count(uint32_t count) {
  soldiers.resize(count < UNIT_SOLDIER_LIMIT ? count : UNIT_SOLDIER_LIMIT);
}

void UNIT::recalculate_experience() {
  if (experience > 9) experience = 9;
}

void UNIT::update_armour_from_soldiers() {
  if (armour_level > 3) armour_level = 3;
}

void UNIT::update_weapon_from_soldiers() {
  if (weapon_level > 3) weapon_level = 3;
}

bool UNIT::write_record(OUTPUT_FILE& file) const {
  bool ok = write_u16(file, static_cast<uint16_t>(soldier_count()));
  ok = write_u32(file, experience) && ok;
  ok = write_u8(file, static_cast<uint8_t>(armour_level)) && ok;
  ok = write_u8(file, static_cast<uint8_t>(weapon_level)) && ok;
  ok = write_u32(file, id) && ok;
  write_unistring(file, name);
  return ok && !file.has_error();
}

bool UNIT::read_record(INPUT_STREAM& stream) {
  uint16_t count = 0;
  uint32_t read_experience = 0, read_id = 0;
  uint8_t armour = 0, weapon = 0;
  UNISTRING read_name;
  if (!read_u16(stream, count) || count > UNIT_SOLDIER_LIMIT || !read_u32(stream, read_experience) ||
      !read_u8(stream, armour) || !read_u8(stream, weapon) || !read_u32(stream, read_id) ||
      !read_unistring(stream, read_name)) {
    return false;
  }
  set_soldier_count(count);
  experience = read_experience;
  armour_level = armour;
  weapon_level = weapon;
  id = read_id;
  name = read_name;
  return true;
}

bool UNIT::write(OUTPUT_FILE& file) const {
  bool ok = write_u32(file, save_id);
  ok = write_u32(file, save_id_of(character)) && ok;
  ok = write_u32(file, static_cast<uint32_t>(extras)) && ok;
  ok = write_u32(file, general_experience) && ok;
  ok = write_u8(file, ambush) && ok;
  ok = write_u8(file, hired_mercenary) && ok;
  return ok && !file.has_error();
}

bool UNIT::read(INPUT_STREAM& stream) {
  if (VERSION_REGISTRY::instance().saved_version("UNIT") != UNIT_RECORD_VERSION) return false;
  uint32_t id = 0, character_id = 0, read_extras = 0, read_general_experience = 0;
  uint8_t read_ambush = 0, read_hired = 0;
  if (!read_u32(stream, id) || !read_u32(stream, character_id) || !read_u32(stream, read_extras) ||
      !read_u32(stream, read_general_experience) || !read_u8(stream, read_ambush) ||
      !read_u8(stream, read_hired) || id == 0) {
    return false;
  }
  save_id = id;
  note_loaded_save_id(id);
  SAVE_POINTER_MAP::add_unit(this, id);
  saved_character = character_id;
  extras = static_cast<int32_t>(read_extras);
  general_experience = read_general_experience;
  ambush = read_ambush;
  hired_mercenary = read_hired;
  return true;
}

void UNIT::resolve_pointers() { character = SAVE_POINTER_MAP::find_character(saved_character); }
