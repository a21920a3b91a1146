// Unit types of a chosen category and ownership for the readers that name
// unit types (horde settings, rebel factions): the unit fixture's record
// (game/db/units/tests/support/unit_fixture.h) with its category and
// ownership lines replaced, read by the unit database's own reader, so the
// lookups run against a real table. Categories without a line of their own
// (infantry, non_combatant) fit.
#pragma once

#include <initializer_list>
#include <string>

#include "game/db/units/tests/support/unit_fixture.h"

struct UNIT_TYPE_FIXTURE {
  const char* id;         // type name, may hold blanks
  const char* category;   // "infantry" or "non_combatant"
  const char* ownership;  // the ownership line's list of faction ids
};

// The fixture record with the line beginning with keyword replaced.
inline std::string unit_type_fixture_line(std::string record, const std::string& keyword, const std::string& value) {
  const size_t start = record.find("\n" + keyword + "\t") + 1;
  const size_t end = record.find('\n', start);
  return record.replace(start, end - start, keyword + "\t" + value);
}

// Replaces the unit table by the fixture types, in order; false when the
// reader refused one (the data error says why).
inline bool load_unit_type_fixture(std::initializer_list<UNIT_TYPE_FIXTURE> types) {
  unit_db().clear();
  if (!battle_model_table_contains(HASHED_STRING("fixture_soldier"))) {
    const char* models[] = {"fixture_soldier"};
    set_battle_model_names(models, 1);
  }
  std::string text;
  for (const UNIT_TYPE_FIXTURE& type : types) {
    std::string record = unit_type_fixture_line(unit_fixture_record(type.id), "category", type.category);
    text += unit_type_fixture_line(record, "ownership", type.ownership);
  }
  SCRIPT_READER reader(UNISTRING("export_descr_unit.txt"), text.data(), static_cast<uint32_t>(text.size()));
  return unit_db().load_from(reader);
}

inline void unload_unit_type_fixture() { unit_db().clear(); }
