// The character records and family links of a description script: the
// "character_record" lines make persons who are not on the map, the
// "relative" lines marry them and give them children, and the family-tree
// checks take out what the tree cannot place.
#include <algorithm>
#include <cstdio>
#include <string>

#include "game/campaign/character/character.h"
#include "game/campaign/world/world.h"
#include "game/db/campaign/character_db.h"
#include "game/db/campaign/character_factory.h"
#include "game/db/campaign/names_db.h"
#include "game/db/campaign/trait_db.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr uint32_t ATTRIBUTE_LIMIT = 10;
constexpr uint32_t AGE_LIMIT = 120;
// The largest age the record's 7-bit field holds; a larger one is kept as
// this rather than wrapped.
constexpr uint32_t AGE_STORED_MAXIMUM = 127;
constexpr int32_t DEFAULT_AGE = 20;
constexpr int32_t MALE_OF_AGE = 16;
constexpr int32_t PARENT_AGE_GAP = 12;

// A record whose map character is of another type than a named character
// cannot stand in the family tree.
bool on_map_but_not_named(const CHARACTER_RECORD& record) {
  return record.character != nullptr && record.character->get_type() != CHARACTER_TYPE_NAMED;
}

// The field at the cursor; the cursor moves to the next field.
const char* take_field(SCRIPT_READER& reader) {
  const char* field = reader.read_field();
  reader.next_field();
  return field;
}

// Name positions of a record's written name in its faction's lists, taken
// out of the draws; both -1 (an empty name) when a part is not in the lists.
void take_record_names(int32_t faction, const char* name, bool male, int32_t* forename, int32_t* surname) {
  HASHED_STRING first;
  HASHED_STRING second;
  split_at_first_space(name, first, second);
  const int32_t forename_kind = male ? NAME_KIND_CHARACTERS : NAME_KIND_WOMEN;
  NAMES_DB& names = names_db();
  *forename = first.is_empty() ? -1 : names.index_of_written_name(forename_kind, faction, first.text());
  *surname = second.is_empty() ? -1 : names.index_of_written_name(NAME_KIND_SURNAMES, faction, second.text());
  if (*forename < 0 || (!second.is_empty() && *surname < 0)) {
    *forename = -1;
    *surname = -1;
    return;
  }
  names.take_index(forename_kind, faction, *forename);
  if (*surname >= 0) names.take_index(NAME_KIND_SURNAMES, faction, *surname);
}

// One relative line after its keyword; false when the read must stop.
bool read_relative_line(SCRIPT_READER& reader, FACTION& faction) {
  const char* husband_name = take_field(reader);
  CHARACTER_RECORD* husband = faction.find_record(husband_name);
  if (husband == nullptr) {
    report_script_error(reader, "couldn't find %s's character_record", husband_name);
    return true;
  }
  if (on_map_but_not_named(*husband)) {
    report_script_error(reader, "%s is a character but not a named character and therefore cannot exist in the family tree",
           husband_name);
    return false;
  }
  if (!husband->is_male()) report_script_error(reader, "Found a male name for a female record (%s)", husband_name);

  const char* wife_name = take_field(reader);
  if (!field_equals(wife_name, "none")) {
    CHARACTER_RECORD* wife = faction.find_record(wife_name);
    if (wife == nullptr) {
      report_script_error(reader, "Couldn`t find spouse %s", wife_name);
      return false;
    }
    if (wife->is_male()) {
      report_script_error(reader, "Found a male spouse (%s) when looking for a name for a female character", wife_name);
      return false;
    }
    if (wife->spouse != nullptr) {
      report_script_error(reader, "Trying to set %s as the spouse of %s when %s is already their spouse", husband_name, wife_name,
             wife->spouse->full_name().c_str());
      return false;
    }
    if (husband->spouse != nullptr && husband->spouse != wife) {
      report_script_error(reader, "Trying to set %s as the spouse of %s when %s is already their spouse", wife_name, husband_name,
             husband->spouse->full_name().c_str());
      return false;
    }
    if (husband->is_male() == wife->is_male()) {
      report_script_error(reader, "Trying to marry %s to %s when they are both the same gender", husband_name, wife_name);
      return false;
    }
    husband->spouse = wife;
    wife->spouse = husband;
  }

  CHARACTER_RECORD* parent = husband->is_male() ? husband : husband->spouse;
  // A woman listed first and married to no one leaves the children no
  // parent to join: the line's remaining fields are not read.
  if (parent == nullptr) return true;
  const std::string parent_text = parent == husband ? std::string(husband_name) : parent->full_name();
  const char* parent_name = parent_text.c_str();
  int32_t read = 0;
  const CHARACTER_RECORD* elder = nullptr;
  const char* elder_name = nullptr;
  for (; read < CHARACTER_RECORD_CHILD_SLOTS; ++read) {
    const char* child_name = take_field(reader);
    if (field_equals(child_name, "end")) break;
    CHARACTER_RECORD* child = faction.find_record(child_name);
    if (child == nullptr) {
      report_script_error(reader, "could not find next child. Children list must be terminated with an end");
      return false;
    }
    if (on_map_but_not_named(*child)) {
      report_script_error(reader, "%s is a character but not a named character and therefore cannot exist in the family tree",
             child_name);
      return false;
    }
    const CHARACTER_RECORD* holder = parent->children[read];
    if (holder != nullptr && holder != child) {
      report_script_error(reader, "Trying to set %s as child %d of %s, when %s is already that child", child_name, read,
             parent_name, holder->full_name().c_str());
      return false;
    }
    if (child->father != nullptr && child->father != parent) {
      report_script_error(reader, "Trying to set %s as the child of %s when they are already the child of %s", child_name,
             parent_name, child->father->full_name().c_str());
      return false;
    }
    if (parent->age - child->age < PARENT_AGE_GAP) {
      report_script_error(reader, "Parent is not old enough to father this child\n%s:%d < %s:%d", parent_name, parent->age,
             child_name, child->age);
      return false;
    }
    if (elder != nullptr && child->age >= elder->age) {
      report_script_error(reader, "Children of %s: %s (age %d) is supposed to be younger than %s (age %d)", parent_name,
             child_name, child->age, elder_name, elder->age);
      return false;
    }
    parent->children[read] = child;
    child->inherit_from_father(*parent, CHARACTER_RELATION_FAMILY_CHILD);
    elder = child;
    elder_name = child_name;
  }
  parent->child_count = read;
  return true;
}

}  // namespace

bool WORLD::read_character_records(SCRIPT_READER& reader, FACTION& faction) {
  while (reader.is_keyword("character_record")) {
    reader.next_field();
    const char* name = take_field(reader);
    const bool male = field_equals(take_field(reader), "male");

    uint32_t age = DEFAULT_AGE;
    for (;;) {
      const char* word = reader.read_word();
      const char* limit_message = nullptr;
      uint32_t limit = ATTRIBUTE_LIMIT;
      if (word_equals(word, "command")) {
        limit_message = "%s command attribute(%d) is greater than the maximum permitted level(%d)";
      } else if (word_equals(word, "influence")) {
        limit_message = "%s influence attribute(%d) is greater than the maximum permitted level(%d)";
      } else if (word_equals(word, "management")) {
        limit_message = "%s management attribute(%d) is greater than the maximum permitted level(%d)";
      } else if (word_equals(word, "subterfuge")) {
        limit_message = "%s subterfuge attribute(%d) is greater than the maximum permitted level(%d)";
      } else if (word_equals(word, "age")) {
        limit_message = "%s age(%d) is greater than the maximum permitted age(%d)";
        limit = AGE_LIMIT;
      } else {
        break;
      }
      reader.next_token();
      const uint32_t value = reader.read_card32();
      reader.next_field();
      if (value > limit) report_script_error(reader, limit_message, name, static_cast<int32_t>(value), static_cast<int32_t>(limit));
      if (limit == AGE_LIMIT) age = std::min(value, AGE_STORED_MAXIMUM);
    }
    const bool alive = !word_equals(reader.read_word_and_advance(), "dead");
    const bool past_leader = word_equals(reader.read_word_and_advance(), "past_leader");
    reader.next_line();

    if (alive && past_leader) report_script_error(reader, "%s can only be a past leader if he is now dead.", name);
    if (!male && past_leader) {
      report_script_error(reader, "are you crazy, %s is a woman and so cannot have been a past leader.", name);
    }
    if (alive && male && age >= static_cast<uint32_t>(MALE_OF_AGE)) {
      report_script_error(reader,
             "%s is a live male of age > %i and so must be created as a named character and not just a character "
             "record.",
             name, MALE_OF_AGE);
    }
    int32_t forename = -1;
    int32_t surname = -1;
    take_record_names(faction.index, name, male, &forename, &surname);
    CHARACTER_RECORD* record =
        create_character_record(faction, forename, surname, static_cast<int32_t>(age), male, alive, past_leader);
    record->set_flag(CHARACTER_RECORD_FAMILY_TREE, true);
    if (record->full_name().empty()) {
      report_script_error(reader, "Couldn't find character records name (%s) in the names database", name);
    }
  }
  return true;
}

bool WORLD::read_relatives(SCRIPT_READER& reader, FACTION& faction) {
  while (reader.is_keyword("relative")) {
    reader.next_field();
    if (!read_relative_line(reader, faction)) return false;
    reader.next_line();
  }
  for (const std::unique_ptr<CHARACTER_RECORD>& record : faction.character_records) {
    if (record->in_family_tree() && record->is_male() && record->father == nullptr) {
      record->set_flag(CHARACTER_RECORD_FAMILY_ROOT, true);
    }
  }
  return true;
}

void WORLD::check_family_tree(SCRIPT_READER& reader, FACTION& faction) {
  for (CHARACTER* character : faction.characters) {
    CHARACTER_RECORD* record = character->record;
    if (record == nullptr || character->get_type() != CHARACTER_TYPE_NAMED || record->father != nullptr ||
        record->spouse != nullptr || (record->flags & CHARACTER_RECORD_LEADER) != 0 || record->has_led()) {
      continue;
    }
    record->set_flag(CHARACTER_RECORD_FAMILY_TREE, false);
    if (faction.heir != record) continue;
    faction.choose_heir();
    const TRAIT* exheir = traits_db().find_trait("Exheir");
    if (exheir != nullptr && record->has_trait(exheir)) record->remove_trait(exheir);
  }
  for (size_t i = 0; i < faction.character_records.size();) {
    CHARACTER_RECORD* record = faction.character_records[i].get();
    const std::string name = record->full_name();
    if (!record->is_male() && record->spouse == nullptr && record->father == nullptr) {
      report_script_error(reader,
             "The character record %s is neither married, nor has a father and will be ommited from the game.  She "
             "needs to be defined as a relative",
             name.c_str());
    } else if (record->is_child() && record->father == nullptr) {
      report_script_error(reader,
             "The child character record %s has no father and will be ommited from the game.  THey need to be "
             "defined as a relative",
             name.c_str());
    } else {
      ++i;
      continue;
    }
    faction.remove_character_record(record);
  }
}
