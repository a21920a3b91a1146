#include "game/db/campaign/character_factory.h"

#include <algorithm>

#include "game/battle/core/battle.h"
#include "game/campaign/character/character.h"
#include "game/campaign/world/faction.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_portraits.h"
#include "game/util/enums/enum_character.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/core_memory.h"

namespace {

int32_t default_action_of(int32_t type) {
  switch (type) {
    case CHARACTER_TYPE_SPY:
      return character_action_type_from_name("spying");
    case CHARACTER_TYPE_ASSASSIN:
      return character_action_type_from_name("assassinate");
    case CHARACTER_TYPE_DIPLOMAT:
    case CHARACTER_TYPE_NAMED:
      return character_action_type_from_name("diplomacy");
    default:
      return character_action_type_from_name("moving_normal");
  }
}

const MODEL_DB_ENTRY* model_of(const CHARACTER_TYPE_ENTRY* entry) { return entry ? entry->strat_model_entry : nullptr; }

CHARACTER* make_character(int32_t type, FACTION* owner, int32_t age, const char* forename, const char* surname,
                          int32_t origin_faction, const char* custom_folder) {
  if (!owner) return nullptr;
  const int32_t faction = owner->index;
  const CHARACTER_TYPE_ENTRY* entry = character_type_db().entry_for(type, faction);
  if (!entry) return nullptr;
  CHARACTER_RECORD* record = owner->new_record();
  CHARACTER* character = HF_NEW(CHARACTER, record, entry);
  character->default_action = default_action_of(type);
  character->set_movement_points(character->get_max_movement_points());
  record->set_age(age);
  record->origin_faction = origin_faction == 21 ? faction : origin_faction;
  record->set_names(forename, surname, type);
  record->faction = faction;
  if (custom_folder) record->custom_portrait.assign(custom_folder);
  assign_character_pictures(*record, type, faction, record->origin_faction);
  character->animation = model_of(entry);
  return character;
}

}  // namespace

CHARACTER* create_character_of_type(int32_t type, int32_t faction, int32_t age, const char* forename,
                                    const char* surname, int32_t origin_faction, const char* custom_folder) {
  return make_character(type, get_faction(faction), age, forename, surname, origin_faction, custom_folder);
}

CHARACTER* create_character_by_type_id(const HASHED_STRING& type_name, int32_t faction, int32_t age,
                                       const char* forename, const char* surname, int32_t origin_faction,
                                       const char* custom_folder) {
  CHARACTER_TYPE_DB& database = character_type_db();
  const CHARACTER_TYPE_DESCRIPTOR* type = database.find_character_type(type_name);
  if (!type) return nullptr;
  const int32_t value = static_cast<int32_t>(type - database.descriptors);
  return create_character_of_type(value, faction, age, forename, surname, origin_faction, custom_folder);
}

CHARACTER* create_character(const HASHED_STRING& type_name, int32_t faction, int32_t origin_faction, int32_t age,
                             int32_t forename_index, int32_t surname_index) {
  const int32_t names_faction = origin_faction == 21 ? faction : origin_faction;
  const char* forename = names_db().name_text(NAME_KIND_CHARACTERS, names_faction, forename_index);
  const char* surname = names_db().name_text(NAME_KIND_SURNAMES, names_faction, surname_index);
  return create_character_by_type_id(type_name, faction, age, forename, surname, origin_faction, nullptr);
}

CHARACTER* create_character(const char* type_text, FACTION& faction, int32_t age, const char* forename,
                             const char* surname, int32_t sub_faction, const char* portrait) {
  CHARACTER_TYPE_DB& database = character_type_db();
  const CHARACTER_TYPE_DESCRIPTOR* type = database.find_character_type(HASHED_STRING(type_text ? type_text : ""));
  if (!type) return nullptr;
  const int32_t names_faction = sub_faction == 21 ? faction.index : sub_faction;
  // Characters made here are male (the records' default), so forenames come
  // from the men's list.
  const int32_t forename_kind = NAME_KIND_CHARACTERS;
  const int32_t forename_index = names_db().index_of_written_name(forename_kind, names_faction, forename ? forename : "");
  if (forename_index < 0) return nullptr;
  int32_t surname_index = -1;
  if (surname && surname[0] != 0) {
    surname_index = names_db().index_of_written_name(NAME_KIND_SURNAMES, names_faction, surname);
    if (surname_index < 0) return nullptr;
  }
  CHARACTER* character = make_character(
      static_cast<int32_t>(type - database.descriptors), &faction, age,
      names_db().name_text(forename_kind, names_faction, forename_index),
      names_db().name_text(NAME_KIND_SURNAMES, names_faction, surname_index), sub_faction,
      portrait && portrait[0] != 0 ? portrait : nullptr);
  if (!character) return nullptr;
  names_db().take_index(forename_kind, names_faction, forename_index);
  if (surname_index >= 0) names_db().take_index(NAME_KIND_SURNAMES, names_faction, surname_index);
  return character;
}

CHARACTER* create_recruited_character(int32_t type, int32_t faction, int32_t origin_faction) {
  const int32_t age = get_campaign_random().next_in_range(16, 32);
  const int32_t names_faction = origin_faction == 21 ? faction : origin_faction;
  int32_t forename_index = -1;
  int32_t surname_index = -1;
  names_db().draw_name(names_faction, true, &forename_index, &surname_index);
  const char* forename = names_db().name_text(NAME_KIND_CHARACTERS, names_faction, forename_index);
  const char* surname = names_db().name_text(NAME_KIND_SURNAMES, names_faction, surname_index);
  return create_character_of_type(type, faction, age, forename, surname, origin_faction, nullptr);
}

CHARACTER* create_character_for_record(CHARACTER_RECORD* record, int32_t type) {
  const CHARACTER_TYPE_ENTRY* entry = character_type_db().entry_for(type, record->faction);
  CHARACTER* character = HF_NEW(CHARACTER, record, entry);
  character->animation = model_of(entry);
  return character;
}

CHARACTER* create_named_character_for_record(CHARACTER_RECORD* record) {
  const CHARACTER_TYPE_ENTRY* entry = character_type_db().entry_for(CHARACTER_TYPE_NAMED, record->faction);
  if (!entry) return nullptr;
  CHARACTER* character = HF_NEW(CHARACTER, record, entry);
  character->animation = model_of(entry);
  update_character_pictures(*character);
  return character;
}

void update_character_pictures(CHARACTER& character) {
  if (!character.record) return;
  const int32_t faction = character.get_faction();
  int32_t origin = faction;
  if (faction == 21 && character.origin_faction != 21) origin = character.origin_faction;
  assign_character_pictures(*character.record, character.get_type(), faction, origin);
}

void make_named_character(CHARACTER& character) {
  character.entry = character_type_db().entry_for(CHARACTER_TYPE_NAMED, character.get_faction());
  if (character.record) character.record->name_type = CHARACTER_TYPE_NAMED;
  update_character_pictures(character);
  character.animation = model_of(character.entry);
}

void refresh_type_entry(CHARACTER& character) {
  const int32_t type = character.get_type();
  character.entry = character_type_db().entry_for(type, character.get_faction());
  if (type == CHARACTER_TYPE_GENERAL) update_character_pictures(character);
}

void change_character_type(CHARACTER& character, const CHARACTER* other) {
  int32_t type = CHARACTER_TYPE_GENERAL;
  if (other) {
    type = other->get_type();
  } else if (character.army && character.army->is_fleet) {
    type = CHARACTER_TYPE_ADMIRAL;
  }
  character.entry = character_type_db().entry_for(type, character.get_faction());
  CHARACTER_RECORD* record = character.record;
  if (!record) return;
  if (!other || !other->record) {
    record->set_names(nullptr, nullptr, record->name_type);
    update_character_pictures(character);
    return;
  }
  record->copy_from(*other->record);
  if (type == CHARACTER_TYPE_ADMIRAL || type == CHARACTER_TYPE_GENERAL) {
    const CHARACTER_TYPE_DESCRIPTOR* descriptor = character_type_db().descriptor(type);
    const int32_t position = other->get_faction();
    if (descriptor && position >= 0 && position < CHARACTER_TYPE_ENTRY_MAXIMUM) {
      record->card_path.copy(descriptor->entries[position].captain_card);
      record->portrait_path.copy(descriptor->entries[position].captain_portrait);
    }
  }
}

CHARACTER_RECORD* create_character_record(FACTION& faction, int32_t forename_index, int32_t surname_index,
                                          int32_t age, bool male, bool alive, bool has_led) {
  CHARACTER_RECORD* record = faction.new_record();
  record->set_age(age);
  const WORLD* world = get_world();
  record->birth_year = (world ? world->calendar.current_date.year : 0) - age;
  // The value is drawn as the age setter of the characters draws it.
  record->random_value = get_campaign_random().next_in_range(0, 1) * 2;
  uint32_t flags = 0;
  if (alive) flags |= CHARACTER_RECORD_ALIVE;
  if (male) flags |= CHARACTER_RECORD_MALE;
  if (has_led) flags |= CHARACTER_RECORD_HAS_LED;
  if (age < (male ? 16 : 12)) flags |= CHARACTER_RECORD_CHILD;
  record->flags = flags;
  const int32_t forename_kind = male ? NAME_KIND_CHARACTERS : NAME_KIND_WOMEN;
  record->set_names(names_db().name_text(forename_kind, faction.index, forename_index),
                    names_db().name_text(NAME_KIND_SURNAMES, faction.index, surname_index), CHARACTER_TYPE_NAMED);
  return record;
}

MAP_GENERAL* create_map_general(int32_t faction) {
  FACTION* owner = get_faction(faction);
  if (!owner) return nullptr;
  CHARACTER_RECORD* record = owner->new_record();
  MAP_GENERAL* general =
      HF_NEW(MAP_GENERAL, record, character_type_db().entry_for(CHARACTER_TYPE_GENERAL, faction));
  general->map_flag = 0;
  owner->add_character(general);
  return general;
}

namespace {

CHARACTER_RECORD* create_family_man(FACTION& faction, int32_t age) {
  int32_t forename = -1;
  int32_t surname = -1;
  names_db().draw_name(faction.index, true, &forename, &surname);
  CHARACTER_RECORD* record = create_character_record(faction, forename, surname, age, true, true, false);
  record->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
  return record;
}

}  // namespace

CHARACTER_RECORD* create_suitor_record(FACTION& faction, const CHARACTER_RECORD& bride) {
  const int32_t age = std::clamp(bride.age + get_campaign_random().next_in_range(-10, 30), 16, 75);
  return create_family_man(faction, age);
}

CHARACTER_RECORD* create_candidate_record(FACTION& faction) {
  return create_family_man(faction, get_campaign_random().next_in_range(20, 30));
}
