// UNIT_DB: the table of every unit type the game knows, read once at
// start-up from "export_descr_unit.txt" (after its text table
// "text/export_units.txt", keys "export_descr_unit_enums.txt") and queried
// for the rest of the run by the campaign, the battle, the auto-resolver and
// the interface. Every unit is made from one of its records.
//
// A DATABASE_TABLE of at most 500 UNIT_TYPEs keyed by type id (unit_type.h
// gives the record and its line grammar's values). Besides the records:
//   checksum        sync checksum folding every type's sixth cost, in file
//                   order; peers compare it
//   cost_maximum    per category (0..5), the largest second cost value
//   cost_minimum    per category, the smallest (65535 before any type)
// Its saved-record key is "UNIT_DB", version 1 (version 0 saves wrote type
// ids with blanks turned into underscores).
//
// Every error is a fatal data error in the "Script Error in %s, at line %i,
// column %i.\n\n%s" frame and ends the record, then the load; only the
// missile range cut to the projectile's range is reported while reading goes
// on, and the second soldier-model check after the file is reported without
// failing the load.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/db/units/unit_type.h"
#include "game/util/text/database_table.h"

class CHARACTER;
class INPUT_STREAM;
class OUTPUT_FILE;
class UNISTRING;
class UNIT;
struct MAP_REGION;

constexpr int32_t UNIT_TYPE_MAXIMUM = 500;
constexpr int32_t UNIT_CATEGORY_COUNT = 6;

class UNIT_DB : public DATABASE_TABLE<UNIT_TYPE, UNIT_TYPE_MAXIMUM> {
 public:
  // Reads file_name (already resolved through the data paths) into the
  // emptied table; on success the cost bounds and the checksum, then the
  // second soldier-model check. False at the first error.
  bool load(const char* file_name) override;
  // The same over a reader already open (tests, fuzzing).
  bool load_from(SCRIPT_READER& reader);
  // The table's record loop over an open reader (tests, fuzzing); records
  // are numbered from a running counter.
  bool read_records(SCRIPT_READER& reader);
  // Every record's texts freed, count 0, the index emptied, bounds and checksum reset.
  void clear() override;

  // The running record counter: the number of the record being read.
  static int32_t take_record_index();

  // Index of the first record whose id has the same hash and text; -1 when none.
  int32_t find_index(const HASHED_STRING& name) const;

  // A battle opens / closes: soldier and officer display models looked up
  // (index -1 and no entry when absent) / released.
  void resolve_models();
  void release_models();

  uint32_t get_checksum() const { return checksum; }
  uint16_t category_cost_maximum(int32_t category) const { return cost_maximum[category]; }
  uint16_t category_cost_minimum(int32_t category) const { return cost_minimum[category]; }

  // The display text of a type: its localised name, the id when unread.
  static UNISTRING display_name(int32_t type);

  // ---- unit creation and pictures ---------------------------------------
  // Soldier bounds: 1..300, then 0.33x..4.0x of the type's count (truncated,
  // the lower bound at least 1) unless the developer switch "toggle_pr" is on.
  static UNIT* create_unit(const MAP_REGION* region, const char* type_id, int32_t faction, int32_t experience,
                           int32_t soldiers, int32_t armour_level, int32_t weapon_level);
  static UNIT* create_default_unit(const MAP_REGION* region, const char* type_id, int32_t faction,
                                   int32_t experience);
  static UNIT* raise_unit(const MAP_REGION* region, int32_t type, int32_t faction, int32_t experience,
                          int32_t soldiers);
  static UNIT* create_unit_with_levels(const MAP_REGION* region, int32_t type, int32_t faction,
                                       int32_t experience, int32_t soldiers, int32_t armour_level,
                                       int32_t weapon_level);
  static UNIT* create_unit_from_index(const MAP_REGION* region, int32_t type, int32_t faction,
                                      int32_t experience, int32_t soldiers);
  static bool faction_has_general_upgrade(int32_t faction);
  static UNIT* create_general_unit(const CHARACTER* character, int32_t experience, int32_t weapon_level,
                                   int32_t armour_level, const UNIT_TYPE* type);
  static int32_t general_unit_size(const CHARACTER* character, const UNIT_TYPE* type);
  // The unit envelope of a save: type id (HASHED_STRING stream form), u8
  // faction, the unit's own record.
  static bool write_unit(const UNIT* unit, OUTPUT_FILE& stream);
  static UNIT* read_unit(INPUT_STREAM& stream);
  static void card_image_path(int32_t type, int32_t faction, HASHED_STRING& result);
  static void info_image_path(int32_t type, int32_t faction, HASHED_STRING& result);

 private:
  void compute_after_load();

  uint32_t checksum = 0;
  uint16_t cost_maximum[UNIT_CATEGORY_COUNT] = {};
  uint16_t cost_minimum[UNIT_CATEGORY_COUNT] = {65535, 65535, 65535, 65535, 65535, 65535};
};

UNIT_DB& unit_db();

// The unit text table: made before UNIT_DB::load, its keys freed after it
// (the looked-up texts stay), destroyed at shut-down.
bool load_unit_texts();
// The text of key in the unit text table; the shared "Unlocalised placement
// text" when the table or the key is absent.
const UNISTRING* unit_text(const char* key);
void release_unit_text_keys();
void unload_unit_texts();
// The loader's steps: UNIT_DB::load of "export_descr_unit.txt" through the
// data paths, and the table cleared at shut-down.
bool load_unit_types();
void unload_unit_types();
