// CHARACTER_TYPE_DB: the six character types of "descr_character.txt" (spy,
// assassin, diplomat, admiral, general, named character), each with the
// actions it may perform, its wage and, per faction, its campaign-map model,
// battle model and captain pictures; and the movement points of a character
// without an army.
//
// File grammar (one keyword a line, tested in this order):
//   starting_action_points <int>            any number; the last counts
//   type <name>                             at most 6 blocks, a name of the six
//     actions <action>, ...                 required; unknown names skipped
//     wage_base <int>, ...                  required; the last value counts
//     faction <faction id>, ...             at most 21 blocks a type
//       dictionary <int>                    required
//       strat_card ...                      optional, skipped
//       strat_model <model>                 required
//       battle_model <model>                optional; then battle_equip required
// The first line fitting nowhere ends the reading. Captain pictures follow the
// block's position (the first block holds faction 0's), not the factions it
// names; a faction named by two blocks uses the later one.
//
// CHARACTER_TYPE_DESCRIPTOR fields, in order:
//   name           the type's name as written after "type"
//   dictionary     the last "dictionary" value of the type
//   faction_entry  per faction index the entry naming it; null: no characters
//   entries        faction blocks in file order (21 room)
//   entry_count    entries in use
//   actions        per CHARACTER_ACTION_TYPE 0..32: named by "actions"
//   wage_base      last value of "wage_base"
// CHARACTER_TYPE_ENTRY fields, in order:
//   type, strat_model, strat_model_entry (bound while the campaign map's
//   display is acquired), captain_card, captain_portrait, rebel_captain_card,
//   rebel_captain_portrait, battle_model (owned, null none), actions (the
//   type's flags)
// CHARACTER_BATTLE_MODEL fields: name, model_index (-1 until bound),
//   model_entry, battle_model (the battle model table's record)
//
// Data errors go through data_error.h in the script-error form and make the
// load fail; a type name that is none of the six ("Unknown character type
// %s.") and a 22nd faction block ("Too many faction entries for character
// type %s. The current maximum is %i.") are refused, as the tables have no
// room for them. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/text/hashed_string.h"

class CHARACTER;
class SCRIPT_READER;
struct MODEL_DB_ENTRY;
struct BATTLE_MODEL_RECORD;

constexpr int32_t CHARACTER_TYPE_COUNT = 6;
constexpr int32_t CHARACTER_TYPE_NONE = 6;
constexpr int32_t CHARACTER_TYPE_SPY = 0;
constexpr int32_t CHARACTER_TYPE_ASSASSIN = 1;
constexpr int32_t CHARACTER_TYPE_DIPLOMAT = 2;
constexpr int32_t CHARACTER_TYPE_ADMIRAL = 3;
constexpr int32_t CHARACTER_TYPE_GENERAL = 4;
constexpr int32_t CHARACTER_TYPE_NAMED = 5;
constexpr int32_t CHARACTER_TYPE_ENTRY_MAXIMUM = 21;
constexpr int32_t CHARACTER_ACTION_KINDS = 33;

struct CHARACTER_BATTLE_MODEL {
  HASHED_STRING name;
  int32_t model_index = -1;
  const MODEL_DB_ENTRY* model_entry = nullptr;
  const BATTLE_MODEL_RECORD* battle_model = nullptr;
};

struct CHARACTER_TYPE_ENTRY {
  int32_t type = CHARACTER_TYPE_NONE;
  HASHED_STRING strat_model;
  const MODEL_DB_ENTRY* strat_model_entry = nullptr;
  HASHED_STRING captain_card;
  HASHED_STRING captain_portrait;
  HASHED_STRING rebel_captain_card;
  HASHED_STRING rebel_captain_portrait;
  CHARACTER_BATTLE_MODEL* battle_model = nullptr;  // owned
  const bool* actions = nullptr;                   // the type's flags
};

struct CHARACTER_TYPE_DESCRIPTOR {
  HASHED_STRING name;
  int32_t dictionary = 0;
  CHARACTER_TYPE_ENTRY* faction_entry[CHARACTER_TYPE_ENTRY_MAXIMUM] = {};
  CHARACTER_TYPE_ENTRY entries[CHARACTER_TYPE_ENTRY_MAXIMUM];
  int32_t entry_count = 0;
  bool actions[CHARACTER_ACTION_KINDS] = {};
  int32_t wage_base = 0;
};

class CHARACTER_TYPE_DB {
 public:
  CHARACTER_TYPE_DB() = default;
  CHARACTER_TYPE_DB(const CHARACTER_TYPE_DB&) = delete;
  CHARACTER_TYPE_DB& operator=(const CHARACTER_TYPE_DB&) = delete;
  ~CHARACTER_TYPE_DB() { unload(); }

  // Reads the file at the reader, then builds the portrait sets of every
  // culture (character_portraits.h). False after a data error or without data.
  bool load(SCRIPT_READER& reader);
  // Frees the battle models, clears names and pictures; counts become 0.
  void unload();

  // The descriptor of a type value (0..5); null outside.
  CHARACTER_TYPE_DESCRIPTOR* descriptor(int32_t type);
  // The descriptor whose name equals name (non-empty), among the types read
  // (in any slot, whatever the order or number of types the file lists);
  // null when none.
  CHARACTER_TYPE_DESCRIPTOR* find_character_type(const HASHED_STRING& name);
  // The entry of a type for a faction; null when none names it.
  const CHARACTER_TYPE_ENTRY* entry_for(int32_t type, int32_t faction) const;

  // Binds every entry's campaign-map model; an unknown name is the data
  // error "Unable to find character model %s for character type %s." and false.
  bool bind_character_strat_models();
  void unbind_character_strat_models();
  // Binds the battle models the model database holds (index and entry).
  void bind_character_battle_models();

  int32_t type_count = 0;              // "type" blocks read, 0..6
  int32_t starting_action_points = 0;  // movement points without an army
  CHARACTER_TYPE_DESCRIPTOR descriptors[CHARACTER_TYPE_COUNT];
};

// The one character type database.
CHARACTER_TYPE_DB& character_type_db();
// The character database's notice of a named character removed from play
// or dead, in its least form: the characters told, in order (tests read and
// clear them; the pointers are not followed).
struct CHARACTER_DB {
  static void character_died(const CHARACTER* character) { deaths().push_back(character); }
  static std::vector<const CHARACTER*>& deaths();
};

// Reads "descr_character.txt" through the data-file rule.
bool load_character_types();
void unload_character_types();
// Types loaded (the loader's check).
uint32_t character_type_count();

// Whether action a permits action b (the fixed table; false for b above 32).
bool character_action_permits(int32_t a, int32_t b);
