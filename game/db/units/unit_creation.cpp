// Unit creation: every unit of the game is made here from a unit type, sized
// by the unit-size factor within its bounds, numbered by the unit id counter
// and, for legionary types, named after its region's legion.
#include <cstdio>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/map/map_region.h"
#include "game/campaign/map/world_map.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/legions.h"
#include "game/db/campaign/mount_db.h"
#include "game/db/units/unit_db.h"
#include "game/db/units/unit_id_counter.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/util/text/data_error.h"
#include "zi_dudi/core/core_memory.h"

namespace {

constexpr int32_t SOLDIER_MINIMUM = 1;
constexpr int32_t SOLDIER_MAXIMUM = 300;
constexpr float SOLDIER_LOWER_FACTOR = 0.33f;
constexpr float SOLDIER_UPPER_FACTOR = 4.0f;
constexpr int32_t LEVEL_CAP = 3;
constexpr int32_t GENERAL_SIZE_MINIMUM = 4;
constexpr int32_t GENERAL_SIZE_MAXIMUM = 31;

const UNIT_TYPE* type_at(int32_t index) {
  return index >= 0 && index < unit_db().get_count() ? &unit_db().at(index) : nullptr;
}

int32_t scaled_count(const UNIT_TYPE& type) {
  return static_cast<int32_t>(static_cast<float>(type.soldier_count) * get_unit_scale());
}

// The soldier count rule of create_unit, create_default_unit, raise_unit and
// the save reader: a negative count from the unit-size factor, then 1..300,
// then the type's bounds unless "toggle_pr" lifted them.
int32_t bounded_soldiers(const UNIT_TYPE& type, int32_t soldiers) {
  if (soldiers < 0) soldiers = scaled_count(type);
  if (soldiers < SOLDIER_MINIMUM) soldiers = SOLDIER_MINIMUM;
  if (soldiers >= SOLDIER_MAXIMUM) soldiers = SOLDIER_MAXIMUM;
  if (dev_console().unit_size_bounds_off) return soldiers;
  int32_t lower = static_cast<int32_t>(static_cast<float>(type.soldier_count) * SOLDIER_LOWER_FACTOR);
  if (lower < SOLDIER_MINIMUM) lower = SOLDIER_MINIMUM;
  const int32_t upper = static_cast<int32_t>(static_cast<float>(type.soldier_count) * SOLDIER_UPPER_FACTOR);
  if (soldiers > upper) return upper;
  if (soldiers < lower) return lower;
  return soldiers;
}

// One digit of a legion number in its place's one, five and ten letters; a
// digit above 9 (the hundreds of 1000 and more) keeps taking five letters.
void append_numeral_digit(UNISTRING& text, int32_t digit, char one, char five, char ten) {
  while (digit >= 5 && digit != 9) {
    text.append_text_char(five);
    digit -= 5;
  }
  if (digit == 9) {
    text.append_text_char(one);
    text.append_text_char(ten);
  } else if (digit == 4) {
    text.append_text_char(one);
    text.append_text_char(five);
  } else {
    for (int32_t i = 0; i < digit; ++i) text.append_text_char(one);
  }
}

// "Legio " and the region's next legion number, then its legion's name.
void name_after_legion(UNIT& unit, const MAP_REGION& region) {
  const int32_t number = region.legion ? region.legion->next_number() : 0;
  unit.name.append_text("Legio ");
  if (number > 0) {
    append_numeral_digit(unit.name, number / 100, 'C', 'D', 'M');
    append_numeral_digit(unit.name, number / 10 % 10, 'X', 'L', 'C');
    append_numeral_digit(unit.name, number % 10, 'I', 'V', 'X');
  }
  if (region.legion) {
    unit.name.append_text_char(' ');
    if (region.legion->display_text.length() > 0) {
      unit.name.append(region.legion->display_text);
    } else {
      unit.name.append_text(region.legion->name.text_or_empty());
    }
  }
}

// Elephant, chariot and scorpion-cart units carry no officers.
bool refuse_officers(const UNIT_TYPE& type, const char* message) {
  if (type.officer_count == 0) return false;
  report_generic_data_error("Generic Error:\n\n%s", message);
  return true;
}

void apply_capped_levels(UNIT& unit, int32_t armour_level, int32_t weapon_level) {
  if (armour_level > LEVEL_CAP) armour_level = LEVEL_CAP;
  if (weapon_level > LEVEL_CAP) weapon_level = LEVEL_CAP;
  if (armour_level != 0) unit.set_armour_level(static_cast<uint32_t>(armour_level));
  if (weapon_level != 0) unit.set_weapon_level(static_cast<uint32_t>(weapon_level));
}

// The index of a type id, or -1 after the world creation error.
int32_t type_index_reporting(const char* type_id) {
  const int32_t index = unit_db().index_of(type_id);
  if (index < 0) {
    report_generic_data_error(
        "Generic Error:\n\nWorld creation error: couldn't find unit description for unit type '%s'.",
        type_id ? type_id : "");
  }
  return index;
}

// The first type of the table with the ability owned by the faction.
const UNIT_TYPE* first_owned_with(int32_t ability, int32_t faction) {
  for (int32_t i = 0; i < unit_db().get_count(); ++i) {
    const UNIT_TYPE& type = unit_db().at(i);
    if (type.has_ability(ability) && type.ownership.contains(faction)) return &type;
  }
  return nullptr;
}

const MAP_REGION* character_region(const CHARACTER& character) {
  WORLD_MAP* map = get_world_map();
  if (!map || !character.army) return nullptr;
  return map->region(character.army->region_index);
}

}  // namespace

int32_t UNIT_TYPE::mount_count(int32_t soldiers) const {
  if (extras == 0) return soldiers;
  const int32_t riders_per_mount = soldier_count / extras;
  // The reader refuses mounted types with more extras than soldiers; a
  // type made otherwise counts one mount a soldier rather than divide by 0.
  if (riders_per_mount <= 0) return soldiers;
  return (soldiers + riders_per_mount - 1) / riders_per_mount;
}

UNIT* UNIT_DB::create_unit_from_index(const MAP_REGION* region, int32_t type_index, int32_t faction,
                                      int32_t experience, int32_t soldiers) {
  const UNIT_TYPE* type = type_at(type_index);
  if (!type) return nullptr;
  UNIT_CREATION_RECORD record{type, faction, static_cast<uint32_t>(experience), soldiers, 0};
  UNIT* unit = nullptr;
  switch (type->category) {
    case UNIT_CATEGORY_INFANTRY:
      unit = HF_NEW(UNIT_INFANTRY, record);
      break;
    case UNIT_CATEGORY_CAVALRY: {
      const int32_t mount_class = type->mount ? type->mount->mount_class : MOUNT_CLASS_NONE;
      if (mount_class == MOUNT_HORSE || mount_class == MOUNT_CAMEL) {
        record.extras = 1;
        unit = HF_NEW(UNIT_CAVALRY_HORSE, record);
      } else if (mount_class == MOUNT_ELEPHANT) {
        if (refuse_officers(*type, "Unit_db error: elephant units may not have officers.\n")) return nullptr;
        record.extras = type->mount_count(soldiers);
        unit = HF_NEW(UNIT_CAVALRY_ELEPHANT, record);
      } else if (mount_class == MOUNT_CHARIOT) {
        if (refuse_officers(*type, "Unit_db error: chariot units may not have officers.\n")) return nullptr;
        record.extras = type->mount_count(soldiers);
        unit = HF_NEW(UNIT_CAVALRY_CHARIOT, record);
      } else if (mount_class == MOUNT_SCORPION_CART) {
        if (refuse_officers(*type, "Unit_db error: scorpion cart units may not have officers.\n")) return nullptr;
        if (record.soldiers % 2 != 0) ++record.soldiers;
        record.extras = type->mount_count(record.soldiers);
        unit = HF_NEW(UNIT_CAVALRY_SCORPION_CART, record);
      }
      break;
    }
    case UNIT_CATEGORY_SIEGE:
      unit = HF_NEW(UNIT_ARTILLERY, record);
      break;
    case UNIT_CATEGORY_SHIP:
      unit = HF_NEW(UNIT_SHIP, record);
      break;
    case UNIT_CATEGORY_HANDLER:
      record.extras = type->soldier_count > 0 ? soldiers * (type->extras / type->soldier_count) : 0;
      unit = HF_NEW(UNIT_WARDOGS, record);
      break;
    default:
      break;
  }
  if (!unit) return nullptr;
  unit->id = unit_id_counter++;
  if (type->has_ability(UNIT_ABILITY_LEGIONARY_NAME) && region && region->settlement) {
    name_after_legion(*unit, *region);
  }
  return unit;
}

UNIT* UNIT_DB::create_unit(const MAP_REGION* region, const char* type_id, int32_t faction, int32_t experience,
                           int32_t soldiers, int32_t armour_level, int32_t weapon_level) {
  const int32_t index = type_index_reporting(type_id);
  if (index < 0) return nullptr;
  UNIT* unit = create_unit_from_index(region, index, faction, experience,
                                      bounded_soldiers(unit_db().at(index), soldiers));
  if (unit) apply_capped_levels(*unit, armour_level, weapon_level);
  return unit;
}

UNIT* UNIT_DB::create_default_unit(const MAP_REGION* region, const char* type_id, int32_t faction,
                                   int32_t experience) {
  const int32_t index = type_index_reporting(type_id);
  if (index < 0) return nullptr;
  return create_unit_from_index(region, index, faction, experience, bounded_soldiers(unit_db().at(index), -1));
}

UNIT* UNIT_DB::raise_unit(const MAP_REGION* region, int32_t type_index, int32_t faction, int32_t experience,
                          int32_t soldiers) {
  if (!type_at(type_index)) return nullptr;
  UNIT_TYPE& type = unit_db().at(type_index);
  ++type.created_count;
  return create_unit_from_index(region, type_index, faction, experience, bounded_soldiers(type, soldiers));
}

UNIT* UNIT_DB::create_unit_with_levels(const MAP_REGION* region, int32_t type_index, int32_t faction,
                                       int32_t experience, int32_t soldiers, int32_t armour_level,
                                       int32_t weapon_level) {
  UNIT* unit = raise_unit(region, type_index, faction, experience, soldiers);
  if (!unit) return nullptr;
  if (armour_level != 0) unit->set_armour_level(static_cast<uint8_t>(armour_level));
  if (weapon_level != 0) unit->set_weapon_level(static_cast<uint8_t>(weapon_level));
  if (experience != 0) unit->general_experience = static_cast<uint32_t>(experience);
  return unit;
}

bool UNIT_DB::faction_has_general_upgrade(int32_t faction) {
  return first_owned_with(UNIT_ABILITY_GENERAL_UNIT_UPGRADE, faction) != nullptr;
}

int32_t UNIT_DB::general_unit_size(const CHARACTER* character, const UNIT_TYPE* type) {
  int32_t size = type ? type->soldier_count : 0;
  const CHARACTER_RECORD* record = character ? character->record : nullptr;
  if (record) {
    if (record->flags & CHARACTER_RECORD_LEADER) {
      size += 6;
    } else if (record->flags & CHARACTER_RECORD_HEIR) {
      size += 4;
    }
    int32_t rating = record->bodyguard_rating;
    if (rating < 0) rating = 0;
    if (rating > 10) rating = 10;
    size += rating / 2 + record->bodyguard_size_bonus;
  }
  if (size < GENERAL_SIZE_MINIMUM) return GENERAL_SIZE_MINIMUM;
  if (size > GENERAL_SIZE_MAXIMUM) return GENERAL_SIZE_MAXIMUM;
  return size;
}

UNIT* UNIT_DB::create_general_unit(const CHARACTER* character, int32_t experience, int32_t weapon_level,
                                   int32_t armour_level, const UNIT_TYPE* type) {
  if (!character) return nullptr;
  const int32_t faction = character->get_faction();
  if (character->record && character->record->bodyguard_experience_bonus > 0) {
    experience += character->record->bodyguard_experience_bonus;
  }
  if (!type) {
    const WORLD* world = get_world();
    if (world && world->marian_reforms_activated) type = first_owned_with(UNIT_ABILITY_GENERAL_UNIT_UPGRADE, faction);
    if (!type) type = first_owned_with(UNIT_ABILITY_GENERAL_UNIT, faction);
    if (!type) return nullptr;
  }
  const int32_t size =
      static_cast<int32_t>(static_cast<float>(general_unit_size(character, type)) * get_unit_scale());
  return create_unit_with_levels(character_region(*character), type->index, faction, experience, size,
                                 armour_level, weapon_level);
}
