#include "game/db/campaign/rebel_faction_db.h"

#include <string>

#include "game/db/campaign/faction_db.h"
#include "game/db/units/unit_db.h"
#include "game/front_end/shared_text.h"
#include "game/shell/data_paths.h"
#include "game/util/enums/enum_settlement.h"
#include "game/util/text/data_error.h"
#include "game/util/text/script_reader.h"

namespace {

constexpr char SCRIPT_ERROR[] = "Script Error in %s, at line %i, column %i.\n\n";

// "Unknown identifier for rebel_type(%s) when expecting <what>.", which ends
// the read.
bool missing_line(const SCRIPT_READER& reader, const REBEL_FACTION_TYPE& type, const char* what) {
  const std::string format = std::string(SCRIPT_ERROR) + "Unknown identifier for rebel_type(%s) when expecting " + what + ".";
  report_script_error(reader, format.c_str(), type.name.text_or_empty());
  return false;
}

// The unit type of that name with a unit category of 0 to 5; null when the
// unit type database lacks it or it has no category a rebel group takes.
const UNIT_TYPE* rebel_unit_type(const char* name) {
  const int32_t index = unit_db().find_index(HASHED_STRING(name));
  if (index < 0) return nullptr;
  const UNIT_TYPE& type = unit_db().at(index);
  if (type.category < 0 || type.category >= UNIT_CATEGORY_COUNT) return nullptr;
  return &type;
}

}  // namespace

REBEL_FACTION_DB& rebel_faction_db() {
  static REBEL_FACTION_DB database;
  return database;
}

bool REBEL_FACTION_DB::load() {
  unload();
  descriptions = create_keyed_string_table(UNISTRING("rebel_faction_descr.txt"),
                                           UNISTRING(resolve_data_file_path("rebel_faction_descr_enums.txt")), true,
                                           false);
  SCRIPT_READER reader(UNISTRING(resolve_data_file_path("descr_rebel_factions.txt")));
  if (!reader.data() || !read(reader)) return false;
  if (descriptions) free_unistring_array_member(*descriptions);
  return true;
}

void REBEL_FACTION_DB::set_description_table(KEYED_STRING_TABLE* table) {
  destroy_keyed_string_table(descriptions);
  descriptions = table;
}

const REBEL_FACTION_TYPE* REBEL_FACTION_DB::find(const HASHED_STRING& name) const {
  for (const REBEL_FACTION_TYPE& type : types) {
    if (type.name.equals(name)) return &type;
  }
  return nullptr;
}

void REBEL_FACTION_DB::unload() {
  destroy_keyed_string_table(descriptions);
  descriptions = nullptr;
  types.clear();
}

bool REBEL_FACTION_DB::read(SCRIPT_READER& reader) {
  types.clear();
  // An empty first line is no line.
  if (reader.cursor() < reader.end() && reader.at_line_end()) reader.next_line();
  while (reader.cursor() < reader.end() && reader.is_keyword("rebel_type")) {
    REBEL_FACTION_TYPE& type = types.emplace_back();
    type.index = static_cast<int32_t>(types.size()) - 1;
    if (!read_record(reader, type)) return false;
  }
  return true;
}

bool REBEL_FACTION_DB::read_record(SCRIPT_READER& reader, REBEL_FACTION_TYPE& type) {
  reader.next_token();
  type.name.assign(reader.read_word());
  reader.next_line();

  if (!reader.is_keyword("category")) return missing_line(reader, type, "Category");
  reader.next_token();
  const std::string category(reader.read_word());
  type.category = rebel_type_from_name(category.c_str());
  if (type.category == 4) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown category(%s) for rebel_type(%s).",
                        category.c_str(), type.name.text_or_empty());
  }
  reader.next_line();

  // A line that is not "chance" stands in its place: reported, its second
  // word taken and the line consumed.
  if (!reader.is_keyword("chance")) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nUnknown category(%s) for rebel_type(%s).",
                        category.c_str(), type.name.text_or_empty());
  }
  reader.next_token();
  type.chance = reader.read_int();
  reader.next_line();

  if (!reader.is_keyword("description")) return missing_line(reader, type, "Description");
  reader.next_token();
  if (descriptions) type.description = descriptions->find_by_key(UNISTRING(reader.read_word()));
  reader.next_line();

  if (!reader.is_keyword("unit")) return missing_line(reader, type, "Unit");
  while (reader.cursor() < reader.end() && reader.is_keyword("unit")) {
    if (!read_unit(reader, type)) return false;
    if (!reader.next_line()) break;
  }
  return true;
}

bool REBEL_FACTION_DB::read_unit(SCRIPT_READER& reader, REBEL_FACTION_TYPE& type) {
  if (type.unit_count >= REBEL_UNIT_MAXIMUM) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\ntoo many unit types in rebel faction type "
                        "description(%s)",
                        type.name.text_or_empty());
    return false;
  }
  reader.next_token();
  const std::string name(reader.read_field());
  const UNIT_TYPE* unit_type = rebel_unit_type(name.c_str());
  if (!unit_type) {
    report_script_error(reader, "Script Error in %s, at line %i, column %i.\n\nrebel unit type '%s' not found in unit_db",
                        name.c_str());
    return false;
  }
  if (!unit_type->ownership.contains(faction_db().get_slave_index())) {
    report_script_error(reader,
                        "Script Error in %s, at line %i, column %i.\n\nrebel unit type '%s' not available to faction "
                        "type '%s' (see unit ownership)",
                        unit_type->id.text_or_empty(), type.name.text_or_empty());
    return false;
  }
  REBEL_UNIT_GROUP& group = type.groups[unit_type->category];
  REBEL_UNIT& unit = group.units[group.count++];
  unit.name.assign(name.c_str());
  unit.category = unit_type->category;

  reader.next_field();
  while (!reader.at_line_end() && reader.cursor() < reader.end()) {
    if (reader.is_keyword("soldiers")) {
      reader.next_token();
      const int32_t soldiers = reader.read_int();
      if (soldiers >= 0 && soldiers <= REBEL_SOLDIERS_MAXIMUM) {
        unit.soldiers = soldiers;
      } else {
        report_script_error(reader,
                            "Script Error in %s, at line %i, column %i.\n\nOut of range number of soldiers specified "
                            "for unit.");
      }
    } else if (reader.is_keyword("armour")) {
      reader.next_token();
      unit.armour = reader.read_int();
    } else if (reader.is_keyword("weapon_lvl")) {
      reader.next_token();
      unit.weapon_level = reader.read_int();
    }
    if (!reader.next_token()) break;
  }
  ++type.unit_count;
  return true;
}
