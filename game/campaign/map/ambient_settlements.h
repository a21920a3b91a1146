// AMBIENT_SETTLEMENT_DB: the ambient settlements of a battlefield (farms,
// watchtowers, natural features, monuments, ruins, ancient battlefields),
// read once at start-up from "descr_landscape_ambient_settlements.txt" and
// placed on each generated battlefield from its GROUND_TILE.
//
// The file is a block file. Each root block titled exactly
// "ambient_settlement <name>" (two words) is one record; lines by first word
// (case-sensitive), the token count exact, other lines ignored:
//   plan P | winter_plan P | type T | culture C | climate C | st F | area A |
//   info I   (two words each), always (any count)
// "culture" and "climate" accumulate (an unknown culture enters as 7, an
// unknown climate is dropped); the others replace. A child block titled
// "children" lists other records' names, one a line (first word). A missing
// or unparsable file leaves the table empty, without a message.
//
// AMBIENT_SETTLEMENT fields, in order:
//   name            second title word; need not be unique
//   type            AMBIENT_SETTLEMENT_TYPE; 9 (never chosen by type) by default
//   cultures        culture indices; empty: any culture
//   climates        climate indices; empty: any climate
//   plan            ambient plan used in summer (and in winter without a winter plan)
//   winter_plan     ambient plan used in winter on a climate with winter
//   has_winter_plan set by a "winter_plan" line
//   children        names of records placed beside this one on a farm
//   st              lowest site score taken (strictly above); -5.0 by default
//   always          placed once on every battlefield, without children
//   area, info      names handed to the placed ground model
//   has_area, has_info
//
// AMBIENT_SETTLEMENT_DB fields, in order: loaded; climate_table (the climate
// table the names were looked up in, kept for the winter flag); records (file
// order; an index is a position).
//
// Placement draws from the battlefield ground's one generator, in a fixed
// order (counts are drawn even when nothing can be placed), so the same
// generator state and the same data give the same placed models.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CLIMATE_DB;
struct AMBIENT_PLAN;
struct BATTLEFIELD_GROUND;
struct BLOCK_SCRIPT_BLOCK;
struct GROUND_MODEL_SITE_ANSWER;
struct GROUND_TILE;
struct PLACED_GROUND_MODEL;
struct RANDOM_GENERATOR;

enum AMBIENT_SETTLEMENT_TYPE : int32_t {
  AMBIENT_FARM = 0,
  AMBIENT_WATCHTOWER = 1,
  AMBIENT_FORESTRY = 2,
  AMBIENT_NATURAL = 3,
  AMBIENT_MONUMENT = 4,
  AMBIENT_RUIN = 5,
  AMBIENT_ANCIENT_BATTLEFIELD = 6,
  AMBIENT_CHILD = 7,
  AMBIENT_SPECIAL = 8,
  AMBIENT_NO_TYPE = 9,
};

// The type of a "type" word (exact); 9 for any other.
int32_t ambient_settlement_type_from_name(const char* word);

struct AMBIENT_SETTLEMENT {
  std::string name;
  int32_t type = AMBIENT_NO_TYPE;
  std::vector<int32_t> cultures;
  std::vector<int32_t> climates;
  std::string plan;
  std::string winter_plan;
  bool has_winter_plan = false;
  std::vector<std::string> children;
  float st = -5.0f;
  bool always = false;
  std::string area;
  std::string info;
  bool has_area = false;
  bool has_info = false;
};

// Where one placement ended: battlefield position relative to the tile's
// centre (y the height); rotation in quarter turns, 10 when not placed.
struct AMBIENT_PLACEMENT_RESULT {
  bool placed = false;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  int32_t rotation = 10;
};

// One placement's question, built from a record and its plan.
struct AMBIENT_PLACEMENT_REQUEST {
  std::string underlay_path;    // underlay folder + "/" + the plan's underlay file
  std::string overlay_path;     // overlay folder + "/" + the plan's overlay file; empty for none
  std::string textures_folder;  // "data/models_building/textures"
  std::string area;
  std::string info;
  const AMBIENT_PLAN* plan = nullptr;
  bool has_overlay = false;
  bool has_area = false;
  bool has_info = false;
  bool constant = true;    // always 1
  int32_t child_mode = 0;  // 0 placed by itself, 1 beside its parent
  float parent_x = 0.0f;
  float parent_y = 0.0f;
  float parent_z = 0.0f;
  float min_score = -5.0f;
  bool watchtower = false;
  float height_allowance = 0.0f;  // 20.0 for a watchtower
  bool plan_flag = false;         // the plan's site flag
};

// The site searches' shared steps (the general features search as a record
// placed by itself does). The battle's building groups; 0 without a manager.
int32_t building_group_count_of(const BATTLEFIELD_GROUND& ground);
// One candidate site not beside a parent: with building groups, half the
// time in the band around the central settlement (three draws), else within
// 750 of the centre (two draws); then the rotation (one draw).
void draw_landscape_site(int32_t building_groups, RANDOM_GENERATOR& random, int32_t& column, int32_t& row,
                         int32_t& rotation);
// The model's bounds in the ground frame: the answered centre and extents.
void set_placed_bounds(PLACED_GROUND_MODEL& model, const GROUND_MODEL_SITE_ANSWER& answer);

// The textures folder every ambient and general placement names.
constexpr const char* BUILDING_TEXTURES_FOLDER = "data/models_building/textures";

class AMBIENT_SETTLEMENT_DB {
 public:
  AMBIENT_SETTLEMENT_DB() = default;
  ~AMBIENT_SETTLEMENT_DB() { unload(); }
  AMBIENT_SETTLEMENT_DB(const AMBIENT_SETTLEMENT_DB&) = delete;
  AMBIENT_SETTLEMENT_DB& operator=(const AMBIENT_SETTLEMENT_DB&) = delete;

  // Reads the file by the data-folder rule, climate names looked up in
  // climates (none found without one). True: a missing file is no failure.
  bool load(const CLIMATE_DB* climates);
  // The same from a text in memory (tests, fuzzing).
  bool load_text(const CLIMATE_DB* climates, const void* bytes, uint32_t size);
  // True when every plan, and every winter plan, names an ambient plan of
  // the settlement plans; false at the first that does not.
  bool validate_plans() const;
  void unload();

  // Chooses and places every ambient settlement of one battlefield: farms,
  // watchtower, natural features, monuments, ruins, ancient battlefield,
  // then the "always" records.
  void place_for_battlefield(BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile,
                             RANDOM_GENERATOR& random) const;
  // count records of type passing the culture (7 or more: any) and climate
  // (negative: any) filters, each with children_min..children_max children.
  void place_group(int32_t count, int32_t type, int32_t culture, int32_t climate, BATTLEFIELD_GROUND& ground,
                   const GROUND_TILE& tile, RANDOM_GENERATOR& random, int32_t children_min,
                   int32_t children_max) const;
  // One record: its plan by season and climate, then the site search.
  void place_one(const AMBIENT_SETTLEMENT& record, BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile,
                 RANDOM_GENERATOR& random, AMBIENT_PLACEMENT_RESULT& result, int32_t child_mode,
                 float parent_x, float parent_y, float parent_z) const;
  // The site search of one request: ten candidates (a child's on rings of
  // 1, 2, 3 around its parent), the best committed and recorded.
  void place_request(const AMBIENT_PLACEMENT_REQUEST& request, AMBIENT_PLACEMENT_RESULT& result,
                     BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile, RANDOM_GENERATOR& random) const;
  // The first record whose plan's (then winter plan's) underlay path equals
  // path exactly; -1 when none.
  int32_t find_by_plan_path(const char* path) const;

  bool is_loaded() const { return loaded; }
  int32_t record_count() const { return static_cast<int32_t>(records.size()); }
  // Null past the end.
  const AMBIENT_SETTLEMENT* record_at(int32_t index) const;

 private:
  void read(const BLOCK_SCRIPT_BLOCK* root);

  bool loaded = false;
  const CLIMATE_DB* climate_table = nullptr;
  std::vector<AMBIENT_SETTLEMENT> records;
};

// The one table the database loader fills.
AMBIENT_SETTLEMENT_DB& ambient_settlement_db();
