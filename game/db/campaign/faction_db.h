// FACTION_DB: the faction descriptors of "descr_sm_factions.txt".
//
// The position of a descriptor in the table is the faction index (0 to 20;
// 21 means no faction and is the not-found answer of every lookup). The
// descriptor pass reads each record: the "faction" line (id and at most one
// relation), five positional lines (culture, symbol, rebel_symbol,
// primary_colour, secondary_colour: each following line is consumed in its
// place whether or not it holds that keyword), then the optional lines in
// their fixed order (loading_logo, standard_index, logo_index,
// small_logo_index, triumph_value, the four movies,
// custom_battle_availability, the horde lines, can_sap,
// prefers_naval_invasions). A line out of that order ends the record, and the
// first line after a record that is not a "faction" line ends the pass (the
// rest of the file is ignored). Horde lines are passed over here: the horde
// pass, read after the unit types, applies them. At most 21 records are kept;
// later ones still count (their slave flag and culture bit take effect).
//
// FACTION_DESCRIPTOR fields, in order:
//   index                 running number of the record's "faction" line
//   id                    the faction id that scripts and data files name it by
//   shadowed_by_index/id, shadowing_index/id, spawns_on_revolt_index/id,
//   spawned_by_index/id   the four relations: the id given and the table
//                         position of the faction it names, -1 none
//   spawned_on_event      the faction line carries "spawned_on_event"
//   culture               culture index (CULTURE_DB), 7 none
//   symbol_model, rebel_symbol_model  models made from the paths when the
//                         campaign display opens (the model database owns them)
//   symbol_path, rebel_symbol_path, loading_logo_path  data paths
//   primary_colour, secondary_colour  blue, green, red (the file gives red first)
//   triumph_value         signed
//   standard_index        battle standard picture, all bits set when not given
//   logo_index, small_logo_index  logo pictures
//   intro/victory/defeat/death_movie  data paths, empty when not given
//   keshan/barbarian/eastern_culture  the culture id is exactly that word
//   slave                 the id is exactly "slave"
//   horde                 1 once the horde pass read a horde line of the
//                         record: the faction may become a horde
//   horde_*               the horde settings, zero until the horde pass
//   custom_battle_availability, can_sap, prefers_naval_invasions  switches
// FACTION_DB fields, in order:
//   descriptors  room for 21; the first count are in use
//   count        0 to 21
//   loaded       set by a successful pass, cleared by unload
//   slave_index  the record number of the "slave" record; 21 none
//   attitudes    per faction a row of (core attitude, relationship) towards
//                every faction (0 allied, 200 neutral, 600 at war)
//
// Ids compare as HASHED_STRINGs (case-sensitive; an empty id never matches).
// A record without a culture line or with an unknown culture is the fatal
// data error "Unknown culture '%s' for faction '%s'". A missing file reads
// as no factions (the loader's required count stops the start-up). Main
// thread only; read after the culture database.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class MODEL;
class SCRIPT_READER;
struct CULTURE;

class FACTION;

constexpr int32_t FACTION_COUNT_MAXIMUM = 21;
// The faction index that means "no faction", the not-found answer of every lookup.
constexpr int32_t FACTION_NONE = 21;

struct FACTION_DESCRIPTOR {
  int32_t index = -1;                  // record number, -1 unused
  HASHED_STRING id;                    // faction id
  int32_t shadowed_by_index = -1;      // faction named by "shadowed_by", -1 none
  HASHED_STRING shadowed_by_id;
  int32_t shadowing_index = -1;        // faction named by "shadowing", -1 none
  HASHED_STRING shadowing_id;
  int32_t spawns_on_revolt_index = -1; // faction named by "spawns_on_revolt"
  HASHED_STRING spawns_on_revolt_id;
  int32_t spawned_by_index = -1;       // faction named by "spawned_by"
  HASHED_STRING spawned_by_id;
  bool spawned_on_event = false;
  int32_t culture = 7;                 // culture index, 7 none
  MODEL* symbol_model = nullptr;       // made by load_symbol_models
  HASHED_STRING symbol_path;
  MODEL* rebel_symbol_model = nullptr;
  HASHED_STRING rebel_symbol_path;
  HASHED_STRING loading_logo_path;
  uint8_t primary_colour[3] = {};      // blue, green, red
  uint8_t secondary_colour[3] = {};    // blue, green, red
  int32_t triumph_value = 0;
  uint32_t standard_index = 0xFFFFFFFFu;
  uint32_t logo_index = 0;
  uint32_t small_logo_index = 0;
  HASHED_STRING intro_movie, victory_movie, defeat_movie, death_movie;
  bool keshan_culture = false;
  bool barbarian_culture = false;
  bool eastern_culture = false;
  bool slave = false;
  uint8_t horde = 0;                       // 1: the record gives horde settings
  std::vector<HASHED_STRING> horde_units;  // unit type names, file order
  uint32_t horde_min_units = 0;
  uint32_t horde_max_units = 0;
  uint32_t horde_max_units_reduction_every_horde = 0;
  uint32_t horde_unit_per_settlement_population = 0;
  uint32_t horde_min_named_characters = 0;
  uint32_t horde_max_percent_army_stack = 0;  // 1..100 when given
  std::vector<uint32_t> horde_disband_percents;  // 0..100 each
  bool custom_battle_availability = false;
  bool can_sap = false;
  bool prefers_naval_invasions = false;
};

// Faction a's view of faction b.
struct FACTION_ATTITUDE {
  int32_t core_attitude = 0;
  int32_t relationship = 0;
};

class FACTION_DB {
 public:
  // Descriptors loaded (0 to 21).
  uint32_t count() const { return descriptor_count; }
  bool is_loaded() const { return loaded; }
  int32_t get_slave_index() const { return slave_index; }
  // Descriptor i, without a range test: callers test i against count() first.
  // A new FACTION for index (0..20) with its descriptor set, from the
  // tracked allocator; the caller (the world) owns it.
  FACTION* create_faction(int32_t index) const;
  // The FACTION of the "slave" record, as create_faction; null when the
  // table has none.
  FACTION* create_slave_faction() const;
  FACTION_DESCRIPTOR* descriptor(int32_t index) { return &descriptors[index]; }
  const FACTION_DESCRIPTOR* descriptor(int32_t index) const { return &descriptors[index]; }
  // The descriptor with this id; null when none.
  const FACTION_DESCRIPTOR* find(const HASHED_STRING& id) const;
  // Position of the faction with this id (case-sensitive); 21 when none.
  int32_t index_of(const char* id) const;
  int32_t index_of(const HASHED_STRING& id) const;
  // The faction's culture index and record; an index outside the table reads
  // descriptor 0 (7 and null when the table is empty).
  int32_t culture_of(int32_t index) const;
  const CULTURE* culture_record_of(int32_t index) const;
  bool is_keshan_culture(int32_t index) const { return descriptors[index].keshan_culture; }
  bool is_barbarian_culture(int32_t index) const { return descriptors[index].barbarian_culture; }
  bool is_slave_faction(int32_t index) const { return descriptors[index].slave; }
  // The upper-cased id, and "<ID>_DESCR", looked up in the expanded texts;
  // null when the table lacks the key.
  const UNISTRING* localised_name(int32_t index) const;
  const UNISTRING* description(int32_t index) const;
  FACTION_SET custom_battle_factions() const;
  // Position of "keshans_senate"; 21 when none.
  int32_t senate_index() const;
  // Index field of the first descriptor of that culture; 21 when none.
  int32_t first_of_culture_name(const HASHED_STRING& culture_name) const;
  int32_t first_of_culture(int32_t culture_index) const;

  // The descriptor pass over reader; false when the reader has no data or
  // after a data error.
  bool load(SCRIPT_READER& reader);
  // The horde pass over the data path of "descr_sm_factions.txt", run after
  // the unit types are loaded; see read_horde_settings.
  bool load_horde_settings();
  // The horde pass over reader: from the first "faction" line on, every
  // "faction" line starts the next record and the horde lines of record n
  // apply to descriptor n (horde_unit, then the six numbers, then the
  // disband percent). Records from the 21st on, and records beyond the
  // table, are ignored. A horde_unit naming no unit type ends the pass with
  // false at once; a zero or out-of-range number is reported, kept, and the
  // pass goes on (the data-error flag ends the run later). False also when
  // the reader has no data.
  bool read_horde_settings(SCRIPT_READER& reader);
  // Symbol and rebel symbol models of every descriptor from the model
  // database (options 2332, 2, 0, 1, 1; the symbol model's flag set); true.
  bool load_symbol_models();
  // Every core attitude 200; every relationship 200, -50 towards itself.
  void reset_attitudes();
  FACTION_ATTITUDE& attitude(int32_t from, int32_t to) { return attitudes[from][to]; }
  uint32_t attitude_rows() const { return static_cast<uint32_t>(attitudes.size()); }
  // Replaces the table by the given ids in order (test fixtures of other
  // areas); at most 21 are kept.
  void set_faction_ids(const char* const* ids, uint32_t id_count);
  // Empties the table: count 0, slave index 21, not loaded.
  void unload();

 private:
  bool read_record(SCRIPT_READER& reader, FACTION_DESCRIPTOR& descriptor, int32_t record);

  FACTION_DESCRIPTOR descriptors[FACTION_COUNT_MAXIMUM];  // first count in use
  uint32_t descriptor_count = 0;                          // 0..21
  bool loaded = false;
  int32_t slave_index = FACTION_NONE;
  std::vector<std::vector<FACTION_ATTITUDE>> attitudes;  // [from][to]
};

// The one faction database.
FACTION_DB& faction_db();

// Reads "descr_sm_factions.txt" through the data-file rule into faction_db().
bool load_factions();
// Empties faction_db().
void unload_factions();
