// REBEL_FACTION_DB: the kinds of rebels of "descr_rebel_factions.txt"
// (brigands, pirates, peasant and gladiator revolts): per type its category,
// chance, localised description and the units its armies are made of.
//
// Read at start-up after the unit types and the factions' horde pass: every
// rebel unit must be a unit type of category 0 to 5 that the slave faction
// may own. A record is
//   rebel_type   <name>
//   category     brigands | pirates | peasant_revolt | gladiator_revolt
//   chance       <signed number>
//   description  <key of "text/rebel_faction_descr.txt">
//   unit         <unit type name>[, soldiers N][, armour N][, weapon_lvl N]   (1 to 20 lines)
// The unit name is a field (it may hold blanks); the words after it are read
// in turn, others passed over. A first line that is not "rebel_type" reads as
// no records; the first line after a record that is neither "unit" nor
// "rebel_type" ends the read with true and the rest of the file is ignored.
// An unknown category or a missing "chance" line, and soldiers outside
// 0..300, are reported and the read goes on (category 4, the number taken
// from the line's second word, soldiers left at -1); every other fault ends
// the read with false. A record that failed stays as far as it was filled.
//
// REBEL_FACTION_TYPE fields, in order:
//   index        record number in the file, from 0
//   name         the rebel type name regions name it by
//   category     REBEL_TYPE value (game/util/enums), 4 for none
//   description  the description table's text for the key; null when the
//                table lacks it (the table owns the text)
//   chance       as read
//   groups       one per unit category (infantry 0 .. handler 5), units in
//                file order, at most 20 each
//   unit_count   units of all groups together, at most 20
// REBEL_UNIT fields, in order: the unit type name, its unit category (6 until
// set), soldiers (-1 when not given, else 0..300), armour, weapon level.
//
// Records live from load to unload and never move in between; users keep
// pointers to them and to their descriptions, which is why the description
// table stays (its key list is freed after a successful load). Main thread
// only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/db/units/unit_db.h"
#include "game/util/text/hashed_string.h"

class KEYED_STRING_TABLE;
class SCRIPT_READER;
class UNISTRING;

constexpr int32_t REBEL_UNIT_MAXIMUM = 20;
constexpr int32_t REBEL_SOLDIERS_MAXIMUM = 300;

struct REBEL_UNIT {
  HASHED_STRING name;         // unit type name
  int32_t category = 6;       // unit category 0..5 of the type
  int32_t soldiers = -1;      // -1 when not given, else 0..300
  int32_t armour = 0;         // armour upgrade level
  int32_t weapon_level = 0;   // weapon upgrade level
};

struct REBEL_UNIT_GROUP {
  REBEL_UNIT units[REBEL_UNIT_MAXIMUM];  // first count in use, file order
  int32_t count = 0;
};

struct REBEL_FACTION_TYPE {
  int32_t index = -1;                              // record number from 0
  HASHED_STRING name;                              // rebel type name
  int32_t category = 4;                            // REBEL_TYPE, 4 none
  const UNISTRING* description = nullptr;          // owned by the description table
  int32_t chance = 0;
  REBEL_UNIT_GROUP groups[UNIT_CATEGORY_COUNT];    // by unit category
  int32_t unit_count = 0;                          // all groups, 0..20
};

class REBEL_FACTION_DB {
 public:
  // Makes the description table from "text/rebel_faction_descr.txt" keyed by
  // "rebel_faction_descr_enums.txt" and reads "descr_rebel_factions.txt";
  // false when the file cannot be read or the read fails. On success the
  // table's key list is freed (the texts stay).
  bool load();
  // The record grammar above over reader, the descriptions from the table
  // in place (none when it is null); true or false.
  bool read(SCRIPT_READER& reader);
  // The first record of that name; null when none.
  const REBEL_FACTION_TYPE* find(const HASHED_STRING& name) const;
  // Destroys the description table and every record.
  void unload();

  uint32_t count() const { return static_cast<uint32_t>(types.size()); }
  // Record i, without a range test: callers test i against count() first.
  const REBEL_FACTION_TYPE& type(uint32_t i) const { return types[i]; }
  // Replaces the description table (tests, fuzzing); the database owns it
  // from here on and destroys it at unload.
  void set_description_table(KEYED_STRING_TABLE* table);

 private:
  bool read_record(SCRIPT_READER& reader, REBEL_FACTION_TYPE& type);
  bool read_unit(SCRIPT_READER& reader, REBEL_FACTION_TYPE& type);

  std::vector<REBEL_FACTION_TYPE> types;       // file order
  KEYED_STRING_TABLE* descriptions = nullptr;  // registered keyed table, or null
};

// The one rebel faction database.
REBEL_FACTION_DB& rebel_faction_db();
