#include "game/campaign/character/character.h"

#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/campaign/world/disaster_report.h"
#include "game/db/campaign/ancillary_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/faction_db.h"
#include "game/db/campaign/trait_db.h"

CHARACTER_RECORD::~CHARACTER_RECORD() {
  if (character != nullptr && character->record == this) character->record = nullptr;
}

void CHARACTER_RECORD::set_names(const char* forename_text, const char* surname_text, int32_t type) {
  forename.clear();
  surname.clear();
  if (forename_text) forename.assign(forename_text);
  if (surname_text) surname.assign(surname_text);
  name_type = type;
}

std::string CHARACTER_RECORD::full_name() const {
  std::string name;
  if (forename.is_empty()) return name;
  name = forename.text();
  if (!surname.is_empty()) {
    name += ' ';
    name += surname.text();
  }
  return name;
}

bool CHARACTER_RECORD::name_equals(const char* text) const {
  return text != nullptr && *text != 0 && full_name() == text;
}

void CHARACTER_RECORD::copy_from(const CHARACTER_RECORD& other) {
  const int32_t own_faction = faction;
  CHARACTER* own_character = character;
  const uint32_t own_save_id = save_id;
  *this = other;
  faction = own_faction;
  character = own_character;
  save_id = own_save_id;
}

bool CHARACTER_RECORD::add_trait(const TRAIT* trait, int32_t level, bool first_time) {
  (void)first_time;
  if (trait == nullptr || !is_male()) return false;
  if (character != nullptr && character->get_type() == CHARACTER_TYPE_GENERAL) return false;
  const int32_t top = std::max(trait->level_count - 1, 0);
  const int32_t slot = std::clamp(level, 0, top);
  TRAIT_HOLDING* holding = nullptr;
  for (TRAIT_HOLDING& held : traits) {
    if (held.trait == trait) holding = &held;
  }
  if (holding == nullptr) {
    traits.push_back(TRAIT_HOLDING());
    holding = &traits.back();
    holding->trait = trait;
  }
  holding->level = slot;
  holding->points = trait->levels[slot].threshold;
  return true;
}

bool CHARACTER_RECORD::has_trait(const TRAIT* trait) const {
  return trait != nullptr &&
         std::any_of(traits.begin(), traits.end(), [trait](const TRAIT_HOLDING& held) { return held.trait == trait; });
}

int32_t CHARACTER_RECORD::trait_level(const TRAIT* trait) const {
  for (const TRAIT_HOLDING& held : traits) {
    if (held.trait == trait) return held.level;
  }
  return 0;
}

void CHARACTER_RECORD::remove_trait(const TRAIT* trait) {
  std::erase_if(traits, [trait](const TRAIT_HOLDING& held) { return held.trait == trait; });
}

bool CHARACTER_RECORD::add_ancillary(const ANCILLARY* ancillary) {
  if (ancillary == nullptr || character == nullptr || character->get_type() == CHARACTER_TYPE_GENERAL) return false;
  if (ancillaries.size() >= static_cast<size_t>(CHARACTER_RECORD_ANCILLARY_ROOM) || has_ancillary(ancillary)) {
    return false;
  }
  const int32_t culture = faction_db().culture_of(faction);
  if (culture >= 0 && culture < 32 && (ancillary->excluded_cultures & (1u << culture)) != 0) return false;
  for (const ANCILLARY* held : ancillaries) {
    for (int32_t i = 0; i < held->excluded_count; ++i) {
      if (held->excluded[i] == ancillary) return false;
    }
  }
  ancillaries.push_back(ancillary);
  return true;
}

bool CHARACTER_RECORD::has_ancillary(const ANCILLARY* ancillary) const {
  return std::find(ancillaries.begin(), ancillaries.end(), ancillary) != ancillaries.end();
}

void CHARACTER_RECORD::inherit_from_father(CHARACTER_RECORD& parent, int32_t relation) {
  father = &parent;
  father_relation = relation;
}

void CHARACTER_RECORD::remove() {
  if (spouse != nullptr && spouse->spouse == this) spouse->spouse = nullptr;
  spouse = nullptr;
  if (father != nullptr) {
    CHARACTER_RECORD** slots = father->children;
    CHARACTER_RECORD** last = std::remove(slots, slots + CHARACTER_RECORD_CHILD_SLOTS, this);
    std::fill(last, slots + CHARACTER_RECORD_CHILD_SLOTS, nullptr);
    father->child_count = static_cast<int32_t>(
        std::count_if(slots, last, [](const CHARACTER_RECORD* child) { return child != nullptr; }));
    father = nullptr;
  }
  for (CHARACTER_RECORD*& child : children) {
    if (child != nullptr && child->father == this) child->father = nullptr;
    child = nullptr;
  }
  child_count = 0;
  if (character != nullptr && character->record == this) character->record = nullptr;
  character = nullptr;
}

CHARACTER::CHARACTER(CHARACTER_RECORD* character_record, const CHARACTER_TYPE_ENTRY* type_entry)
    : record(character_record), entry(type_entry) {
  if (record != nullptr) record->character = this;
}

CHARACTER::~CHARACTER() {
  if (record != nullptr && record->character == this) record->character = nullptr;
}

int32_t CHARACTER::get_type() const { return entry ? entry->type : CHARACTER_TYPE_NONE; }

int32_t CHARACTER::get_max_movement_points() const { return character_type_db().starting_action_points; }

void CHARACTER::set_army(ARMY* led) {
  army = led;
  if (led) {
    led->general = this;
    army_flag = 1;
  }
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

void CHARACTER::disaster_damage(DISASTER_REPORT& report) { report.characters.push_back(this); }

int32_t CHARACTER_RECORD::clamped_rating() const { return std::clamp(rating, 0, 10); }

void CHARACTER_RECORD::marry(CHARACTER_RECORD& wife) {
  spouse = &wife;
  wife.spouse = this;
}

bool CHARACTER_RECORD::adopt(CHARACTER_RECORD& child) {
  if (&child == this || child_count >= CHARACTER_RECORD_CHILD_SLOTS) return false;
  children[child_count++] = &child;
  child.inherit_from_father(*this, CHARACTER_RELATION_FAMILY_CHILD);
  child.set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
  return true;
}

bool CHARACTER_RECORD::may_be_adopted() const {
  return is_alive() && is_male() && !is_child() && !in_family_tree();
}

bool CHARACTER_RECORD::is_marriageable_daughter() const {
  return is_alive() && !is_male() && spouse == nullptr && father != nullptr && age >= 12 && age <= 50;
}

void CHARACTER_RECORD::grow_older() {
  set_age(age + 1);
  if (age >= (is_male() ? 16 : 12)) set_flag(CHARACTER_RECORD_CHILD, false);
}

void CHARACTER_RECORD::enter_dead_state() {
  set_flag(CHARACTER_RECORD_ALIVE, false);
  if (character != nullptr && character->record == this) character->record = nullptr;
  character = nullptr;
}

bool CHARACTER::is_named() const { return get_type() == CHARACTER_TYPE_NAMED; }

void CHARACTER::end_leader_status() {
  if (record != nullptr) record->set_flag(CHARACTER_RECORD_LEADER, false);
}
