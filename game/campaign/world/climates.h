// CLIMATE_DB: the climate table, read once at start-up from
// "descr_climates.txt" (a block file) with the display names of "climates.txt"
// keyed by "descr_climates_lookup.txt".
//
// Only top-level blocks titled "climates" or "climate" are read, in file
// order. A "climates" block lists the ids, one a line (first word); a new id
// is appended (index = order of first listing), a repeated one skipped. A
// block "climate <id>" fills that climate (an unknown id skips the block
// silently), each line tested by its first word in this order:
//   colour r g b                 only with exactly 4 words, stored as bytes
//   heat n
//   winter                       has_winter := 1
//   strategy season kind model [value]   season summer|winter, kind
//       sparse_tree|dense_tree|canopy; value only with exactly 5 words, else
//       0. Errors: fewer than 4 words "Syntax error reading climates file\n",
//       "Unrecognised strategy season\n", "Unrecognised strategy type\n"
//       (as "Generic Error:\n\n%s", the first only; reading goes on)
//   battle_vegetation / battle_winter_vegetation   the next two lines are its
//       sets (second word each, "none" for none; a line past the block's end
//       reads as empty), never read as keywords; a later record replaces it
//   env_map file
// Other first words are ignored. An env_map left empty is
// "data/textures/oil_envmap.dds". A missing file gives an empty table, which
// the database loader refuses ("No records read for the climates
// database.").
//
// CLIMATE fields, in order: name (the id as written); display_name (the
// keyed table's text for the id, null when none); colour (blue, green, red;
// white by default) of the campaign's climate image; heat (1 by default);
// has_winter; summer_models, winter_models (the campaign map's tree models,
// three lists each of (model name, value)); battle_vegetation,
// battle_winter_vegetation (the two vegetation sets of a battlefield, none
// when not given); env_map (environment-map texture).
// CLIMATE_DB fields, in order: loaded; climates (index order);
// display_names (owned keyed table, null when not loaded).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/util/text/hashed_string.h"

struct BLOCK_SCRIPT_BLOCK;
class KEYED_STRING_TABLE;
class UNISTRING;

// The texture a climate without an "env_map" line uses.
constexpr const char* CLIMATE_DEFAULT_ENV_MAP = "data/textures/oil_envmap.dds";

struct CLIMATE_MODEL {
  std::string name;   // model name as written
  int32_t value = 0;  // 0 when not given
};

struct CLIMATE_SEASON_MODELS {
  std::vector<CLIMATE_MODEL> sparse_tree;
  std::vector<CLIMATE_MODEL> dense_tree;
  std::vector<CLIMATE_MODEL> canopy;
};

// The two vegetation sets of a battlefield; an empty name is none.
struct CLIMATE_VEGETATION {
  HASHED_STRING first;
  HASHED_STRING second;
};

struct CLIMATE {
  std::string name;
  const UNISTRING* display_name = nullptr;
  uint8_t colour[3] = {255, 255, 255};  // blue, green, red
  int32_t heat = 1;
  uint8_t has_winter = 0;
  CLIMATE_SEASON_MODELS summer_models;
  CLIMATE_SEASON_MODELS winter_models;
  std::optional<CLIMATE_VEGETATION> battle_vegetation;
  std::optional<CLIMATE_VEGETATION> battle_winter_vegetation;
  std::string env_map = CLIMATE_DEFAULT_ENV_MAP;
};

class CLIMATE_DB {
 public:
  CLIMATE_DB() = default;
  ~CLIMATE_DB();
  CLIMATE_DB(const CLIMATE_DB&) = delete;
  CLIMATE_DB& operator=(const CLIMATE_DB&) = delete;

  // Makes the display-name table, then reads "descr_climates.txt" (both by
  // the data-folder rule). True; an empty table is the loader's to refuse.
  bool load();
  // The same from a text in memory, without display names (tests, fuzzing).
  bool load_text(const void* bytes, uint32_t size);
  // Empties the table and destroys the display-name table.
  void unload();

  // First climate named name (bytes equal); -1 when none.
  int32_t find_climate(const char* name) const;
  // The climate at index (its low 16 bits); a shared default climate past
  // the table's end.
  const CLIMATE& climate_at(int32_t index) const;
  int32_t climate_count() const { return static_cast<int32_t>(climates.size()); }
  bool is_loaded() const { return loaded != 0; }

 private:
  void read(const BLOCK_SCRIPT_BLOCK* root);
  void read_climate(CLIMATE& climate, const BLOCK_SCRIPT_BLOCK* block);

  int32_t loaded = 0;
  std::vector<CLIMATE> climates;
  KEYED_STRING_TABLE* display_names = nullptr;
};

CLIMATE_DB& climate_db();
