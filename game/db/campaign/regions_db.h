// REGIONS_DB: the regions of one campaign map, from the campaign's
// "descr_regions.txt", and the campaign's table of localised region and
// settlement names. The world map build clears it, loads it, copies each
// region into the world map's region of the same colour (fill_map_region) and
// releases the name table; the records stay until the next build.
//
// A region is one group of lines:
//   <name>                      one word; a key of the name table
//   legion: <legion name>       optional
//   <settlement name>           the whole field (may hold blanks); a key too
//   <faction id or culture id>  default owner ("slave" is refused: faction 0)
//   <rebel type>                the whole field, a rebel faction type
//   <red> <green> <blue>        low 8 bits of each kept
//   none | <class>, <class> ... resource classes (timber and fine_timber are
//                               both 5) or hidden resources of the buildings
//   <map value>                 unsigned
//   <region value>              unsigned, answered by Colour
//   <belief> <n> ...            only while beliefs are in use; a line whose
//                               first word is no belief is the next region's
// An unknown region or settlement key, an unknown resource and a 201st region
// stop the read with false; a bad default faction or rebel type is reported
// and reading goes on. Messages are listed in regions_db.cpp.
//
// REGION_DESCRIPTION fields, in order:
//   name                       region name, key of its localised name
//   colour                     blue, green, red: the region's colour in the regions image
//   localised_name             the name table's text, null when missing or released
//   legion                     legion name, empty none
//   settlement_name            settlement name
//   localised_settlement_name  the name table's text, null when missing or released
//   rebel_type                 name of a rebel faction type
//   default_faction            faction index of the default owner, 21 none
//   resource_word_count        1
//   resources                  bit per REGION_RESOURCE_CLASS 0..25
//   hidden_resource_word_count 3
//   hidden_resources           bit per hidden resource index of the buildings (0..95)
//   map_value                  copied into the world map's region
//   region_value               answered by Colour
//   beliefs                    belief distribution (10 values)
//
// REGIONS_DB: 200 records, the record count, the name table (owned through
// the keyed table list, null none). Main thread only.
#pragma once

#include <cstdint>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"

class KEYED_STRING_TABLE;
class SCRIPT_READER;
class UNISTRING;
struct MAP_IDENTITY;
struct MAP_REGION;

constexpr int32_t REGIONS_DB_MAXIMUM = 200;
// The message of a 201st region, in the file or in the regions picture.
inline constexpr char REGIONS_DB_TOO_MANY[] = "Too many regions, the maximum is 200";
// REGION_RESOURCE_CLASS values 0..25 (gold .. pigs); 26 is no class.
constexpr int32_t REGION_RESOURCE_CLASS_COUNT = 26;
constexpr int32_t REGION_HIDDEN_RESOURCE_WORDS = 3;

struct REGION_DESCRIPTION {
  HASHED_STRING name;
  uint8_t colour[3] = {0, 0, 0};  // blue, green, red
  const UNISTRING* localised_name = nullptr;
  HASHED_STRING legion;
  HASHED_STRING settlement_name;
  const UNISTRING* localised_settlement_name = nullptr;
  HASHED_STRING rebel_type;
  int32_t default_faction = 21;
  uint32_t resource_word_count = 1;
  uint32_t resources[1] = {0};
  uint32_t hidden_resource_word_count = REGION_HIDDEN_RESOURCE_WORDS;
  uint32_t hidden_resources[REGION_HIDDEN_RESOURCE_WORDS] = {0, 0, 0};
  uint32_t map_value = 0;
  uint32_t region_value = 0;
  int32_t beliefs[10] = {};

  // Back to the initial values.
  void clear();
  bool has_resource(int32_t resource_class) const;
  bool has_hidden_resource(int32_t index) const;
};

class REGIONS_DB {
 public:
  // Loads the name table for the campaign of map, then reads file_name;
  // false when the file cannot be read or a stopping error is met.
  bool load(const UNISTRING& file_name, const MAP_IDENTITY& map);
  // The region grammar over an open reader (the name table as it stands).
  bool read(SCRIPT_READER& reader);
  // The table from "<campaign>_regions_and_settlement_names.txt" (data
  // folder's "text/", else the campaign folder, else the imperial campaign's
  // table) keyed by the campaign folder's
  // "descr_regions_and_settlement_name_lookup.txt", else the data folder's.
  void load_name_table(const MAP_IDENTITY& map);
  // Every record back to its initial values; count 0.
  void clear();
  // Destroys the name table; the records' localised texts become null.
  void release_name_table();
  // True when a record has the name; otherwise a data error and false.
  bool check_region_name(const HASHED_STRING& name) const;
  // The name table's text for the key; null when none (or no table).
  const UNISTRING* localised_text(const HASHED_STRING& key) const;
  // The region value of the first record with that colour (blue, green,
  // red); none: a data error and 0.
  uint32_t Colour(const uint8_t colour[3]) const;
  // Reports every region whose default faction is outside factions.
  void check_default_factions(FACTION_SET factions) const;
  // Copies the first record with that colour into region; false when none.
  bool fill_map_region(MAP_REGION& region, const uint8_t colour[3]) const;

  uint32_t count() const { return record_count; }
  // Record i; null outside 0 .. count - 1.
  const REGION_DESCRIPTION* region(int32_t i) const;
  // Replaces the name table (tests, fuzzing); the database destroys it.
  void set_name_table(KEYED_STRING_TABLE* table);

 private:
  bool read_region(SCRIPT_READER& reader, REGION_DESCRIPTION& record, bool* more);
  const REGION_DESCRIPTION* find_colour(const uint8_t colour[3]) const;

  REGION_DESCRIPTION records[REGIONS_DB_MAXIMUM];
  uint32_t record_count = 0;
  KEYED_STRING_TABLE* name_table = nullptr;
};

// The one regions database.
REGIONS_DB& regions_db();
