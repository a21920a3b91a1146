// CULTURE_DB: the cultures of "descr_cultures.txt".
//
// Every faction belongs to one of at most seven cultures (index 0..6 in file
// order; 7 stands for none). A culture names the map models of its forts,
// ports, watchtowers and settlements by level, its settlement pictures, its
// portrait folders (portrait_mapping) and its agents. Models are kept by name
// until the campaign map binds them.
//
// File grammar (SCRIPT_READER, plain mode), each keyword tested once in order:
//   symbol <model>, siege <model>, blockade <model>
//   culture <id>                       then, per culture:
//     portrait_mapping <id>            required here (see below)
//     rebel_standard_index <n>         optional
//     {  <level> { normal <model>[, <aerial>]  wall <model>[, <aerial>] (0..5)
//                  card ... }  ... }   the settlement levels
//     fort <model>[, <aerial>]  fort_cost <n>  fort_wall <model>
//     fishing_village <model>[, <aerial>]
//     port_land <model>[, <aerial>] / port_sea <model>    exactly three pairs
//     watchtower <model>[, <aerial>]  watchtower_cost <n>
//     spy, assassin, diplomat, admiral: <word> <info> <card> <int16> <int8> <int16>
// An eighth culture is read and dropped. Every error is a fatal data error.
// A culture whose portrait_mapping is missing or names no culture of the
// file is refused ("Culture %s has no valid portrait_mapping").
//
// CULTURE fields, in order (see the field comments); CULTURE_DB: room for
// 7 records, the count, the three indicator model names, the loaded flag.
// Main thread only; read after the databases load.
#pragma once

#include <cstdint>

#include "game/util/faction_set.h"
#include "game/util/text/hashed_string.h"
#include "zi_dudi/core/unistring.h"

class SCRIPT_READER;
class MODEL;
class SETTLEMENT;
class FORT;
class PORT;
class WATCHTOWER;
class STRATEGY_MAP_OBJECT;

constexpr int32_t CULTURE_COUNT_MAXIMUM = 7;
// The culture index that stands for none.
constexpr int32_t CULTURE_NONE = 7;
constexpr int32_t CULTURE_LEVEL_COUNT = 6;
constexpr int32_t CULTURE_WALL_MAXIMUM = 5;
constexpr int32_t CULTURE_PORT_LEVELS = 3;
constexpr int32_t CULTURE_AGENT_COUNT = 4;

// A map model named in the file, with its aerial-map base index (-1 none)
// and the model bound to it while the campaign map holds its display.
struct CULTURE_MODEL {
  HASHED_STRING name;        // model name, empty when not given
  int32_t aerial_base = -1;  // aerial base index, -1 when none
  MODEL* model = nullptr;    // owned by the model database; null until bound
};

struct CULTURE_SETTLEMENT_LEVEL {
  CULTURE_MODEL model;                        // from "normal"
  CULTURE_MODEL walls[CULTURE_WALL_MAXIMUM];  // the "wall" lines in order
  int32_t wall_count = 0;                     // 0..5
  HASHED_STRING card;                         // settlement picture path
};

struct CULTURE_AGENT {
  HASHED_STRING words[3];       // type word, information picture, card picture
  int32_t strat_text = 1307;    // campaign text number (spy 39 .. admiral 42)
  int32_t shared_text = 405;    // shared text number (spy 132 .. admiral 135)
  int16_t recruit_cost = 0;     // first number of the line
  int8_t recruit_turns = 0;     // second number
  int16_t upkeep = 0;           // third number
};

struct CULTURE {
  int32_t index = -1;                    // table position, -1 unused
  HASHED_STRING name;                    // culture id
  CULTURE_MODEL fort;                    // "fort"
  CULTURE_MODEL fort_wall;               // "fort_wall"
  HASHED_STRING fort_card;               // fort picture, empty without "fort"
  CULTURE_MODEL fishing_village;         // "fishing_village"
  CULTURE_MODEL port_land[CULTURE_PORT_LEVELS];  // by port level
  CULTURE_MODEL port_sea[CULTURE_PORT_LEVELS];   // by port level
  CULTURE_MODEL watchtower;              // "watchtower"
  int32_t fort_cost = 0;
  int32_t watchtower_cost = 0;
  HASHED_STRING portrait_mapping;        // culture whose portraits are used
  uint32_t rebel_standard_index = 0xFFFFFFFFu;  // all bits set when absent
  CULTURE_SETTLEMENT_LEVEL levels[CULTURE_LEVEL_COUNT];  // village .. huge_city
  CULTURE_AGENT agents[CULTURE_AGENT_COUNT];             // spy .. admiral
  int32_t highest_level = -1;            // highest level the file defines
  FACTION_SET factions;                  // factions of this culture (faction reader)
};

class CULTURE_DB {
 public:
  uint32_t count() const { return culture_count; }
  // Record i, without a range test: callers test i against count() first.
  CULTURE* culture(int32_t index) { return &cultures[index]; }
  const CULTURE* culture(int32_t index) const { return &cultures[index]; }
  bool loaded() const { return loaded_flag; }
  const HASHED_STRING& symbol_model() const { return symbol; }
  const HASHED_STRING& siege_model() const { return siege; }
  const HASHED_STRING& blockade_model() const { return blockade; }

  // Reads the file; false after a data error or when the file is missing.
  bool load(SCRIPT_READER& reader);
  // Fills the table with bare ids (test fixtures of other areas).
  void set_culture_names(const char* const* names, uint32_t name_count);
  void unload();

  MODEL* indicator_models[3] = {};  // symbol, siege, blockade; null until bound

 private:
  bool read_culture(SCRIPT_READER& reader, CULTURE& culture);

  CULTURE cultures[CULTURE_COUNT_MAXIMUM];  // first count in use
  uint32_t culture_count = 0;               // 0..7
  HASHED_STRING symbol, siege, blockade;    // indicator model names
  bool loaded_flag = false;                 // the file was read to its end
};

// The one culture database.
CULTURE_DB& culture_db();

// Equal hash and text; index in *index when found.
const CULTURE* find_culture_by_id(const HASHED_STRING& id, int32_t* index);
// The index of the culture named by this culture's portrait_mapping; -1 none.
int32_t culture_portrait_set(int32_t culture_index);
int32_t culture_fort_cost(int32_t faction);
int32_t culture_watchtower_cost(int32_t faction);
const CULTURE_SETTLEMENT_LEVEL* culture_settlement_level(int32_t level, int32_t culture_index);
const CULTURE_SETTLEMENT_LEVEL* faction_settlement_level(int32_t level, int32_t faction);
// Null for wall -1 (or any wall the level lacks).
const CULTURE_MODEL* culture_wall(int32_t level, int32_t wall, int32_t culture_index);
const CULTURE_AGENT* culture_agent(int32_t character_type, int32_t faction);
// The culture's id in upper case looked up in the expanded texts; the id
// itself when the text is missing.
UNISTRING culture_display_name(int32_t culture_index);
// The word at the cursor is "}".
bool at_closing_brace(const SCRIPT_READER& reader);

// Creates the campaign map's culture models (model_db_create_model) when the
// campaign map acquires its display, in two steps: the blockade indicator
// and, per culture, fort, fort wall, fishing village, ports and watchtower;
// then the symbol and siege indicators and, per culture and level, the level
// model and its walls. Option sets: symbol (2332, 0, 0, 0, 1); blockade,
// fort, fort wall, watchtower (2332, 2, 1, 1, 1); fishing village and ports
// (2332, 2, 3, 1, 1); siege, level and wall models (2428, 2, 1, 1, 1). The
// watchtower, siege, level and wall models get the settlement flag. Models
// whose name the file left empty are not made.
void bind_culture_models();
// A new FORT of the owner at the place (null without a place) with the
// culture's fort and fort wall models.
FORT* create_fort(int32_t owner_faction, const STRATEGY_MAP_OBJECT* place, int32_t culture_index);
// A new PORT with the fishing village and port models of the settlement's
// culture when its region has a port site and it has no port yet; else null.
PORT* create_port(SETTLEMENT* settlement);
// A new WATCHTOWER with the watchtower model of the settlement's culture.
WATCHTOWER* create_watchtower(SETTLEMENT* settlement);

// Reads "descr_cultures.txt" through the data-file rule into culture_db().
bool load_cultures();
// Empties culture_db().
void unload_cultures();
