#include "game/campaign/character/character.h"

#include "game/battle/core/battle.h"
#include "game/db/campaign/character_db.h"

void CHARACTER_RECORD::set_names(const char* forename_text, const char* surname_text, int32_t type) {
  forename.clear();
  surname.clear();
  if (forename_text) forename.assign(forename_text);
  if (surname_text) surname.assign(surname_text);
  name_type = type;
}

void CHARACTER_RECORD::copy_from(const CHARACTER_RECORD& other) {
  const int32_t own_faction = faction;
  *this = other;
  faction = own_faction;
}

bool CHARACTER_RECORD::has_trait(const TRAIT* trait) const {
  for (const TRAIT* held : traits) {
    if (held == trait) return true;
  }
  return false;
}

CHARACTER::CHARACTER(CHARACTER_RECORD* character_record, const CHARACTER_TYPE_ENTRY* type_entry)
    : record(character_record), entry(type_entry) {}

int32_t CHARACTER::get_type() const { return entry ? entry->type : CHARACTER_TYPE_NONE; }

int32_t CHARACTER::get_max_movement_points() const { return character_type_db().starting_action_points; }

void CHARACTER::set_army(ARMY* led) {
  army = led;
  if (led) led->general = this;
}

void CHARACTER::clear_army() {
  if (army && army->general == this) army->general = nullptr;
  army = nullptr;
}

void CHARACTER::set_unit(UNIT* carrying_unit) {
  if (unit && unit != carrying_unit && unit->character == this) unit->character = nullptr;
  unit = carrying_unit;
  if (carrying_unit) carrying_unit->character = this;
}
