// The battlefield ground in its least form: the ground models that the
// landscape placement sets into a battlefield's GROUND_TILE, the site
// evaluation that decides where one fits, and the list of placed models.
//
// Ground frame: the tile's 33 x 33 grid, 64 units a cell, with cell (16, 16)
// at (15360, 15360); a model's footprint covers whole squares of the grid
// (square (c, r) lies between cells (c, r) and (c + 1, r + 1), 0..31 each).
//
// GROUND_MODEL_SITE_QUERY fields, in order:
//   model            index from model_for_file; -1 none
//   column, row      the footprint's first corner, or its centre with bit 5
//   rotation         quarter turns 0..3; 1 and 3 swap the footprint's sides
//   search_word      -1; the landscape site searches set 0
//   placed_count     the placed-model count when asked; the index the
//                    committed model will have (marked in the cells' occupant)
//   word             0
//   lowest_height    -10000.0
//   climate          climate index; -1 none
//   height_allowance height mismatch forgiven per sample point, in units
//   flags            bit 0 commit; bit 5 column/row name the centre; bit 6 a
//                    footprint touching taken squares is not refused outright
//                    (refused only when more than half of it is taken); bits
//                    1, 2 and 7 are carried for the full ground models
//   plan_flags       bit 0 the ambient plan's site flag
// GROUND_MODEL_SITE_ANSWER fields, in order (cleared before each evaluation):
//   x, y, z          the footprint's centre in the ground frame; y the mean
//                    terrain height under it (the model's common reference)
//   score            minus the mean, over the footprint's corner points, of
//                    the height mismatch |height - y| less the allowance (not
//                    below 0); 0.0 is a perfect fit
//   word             the model index
//   anchor_column, anchor_row   the footprint's first corner square
//   extent_x, extent_z          the footprint's sides in cells x 64.0, rotated
//   valid            inside the grid and on no road piece or committed model
//
// PLACED_GROUND_MODEL fields, in order:
//   kind        0 building group, 1 plan slot, 4 general feature, 5 ambient
//               settlement; 6 at construction
//   parent      parent model index (slots); -1 none
//   group       building-group index; -1 none
//   underlay, overlay, texture   model file paths and textures folder
//   area, info  area and info names (ambient settlements)
//   collision   collision model name (general features)
//   plan_name   the ambient plan's own name
//   rotation    quarter turns; 10 none
//   x, y, z     position in the ground frame
//   bounds      least x, least z, greatest x, greatest z in the ground frame
//   anchor_column, anchor_row, word   from the site answer
//   entry       the battle-building manager's ambient entry; -1 none
//   slot_words  a plan slot's three position words and its further word
//   parent_value a value copied from the parent model (slots)
//   flags       bit 0 plan model, 1 has overlay, 3 has collision, 4 has area,
//               5 has info, 6 plan flag, 7 landscape model
//
// Texts are kept as bytes: the data files' words are 8-bit. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GROUND_TILE;
class BUILDING_BATTLE_MANAGER;

constexpr uint8_t GROUND_SITE_COMMIT = 0x01;
constexpr uint8_t GROUND_SITE_BIT_1 = 0x02;
constexpr uint8_t GROUND_SITE_BIT_2 = 0x04;
constexpr uint8_t GROUND_SITE_CENTRED = 0x20;
constexpr uint8_t GROUND_SITE_TOUCH_TAKEN = 0x40;
constexpr uint8_t GROUND_SITE_BIT_7 = 0x80;

// The ground frame: the tile centre's coordinate and the cell size.
constexpr float GROUND_FRAME_CENTRE = 15360.0f;
constexpr float GROUND_CELL_SIZE = 64.0f;

// Kinds of PLACED_GROUND_MODEL.
constexpr int32_t PLACED_BUILDING_GROUP = 0;
constexpr int32_t PLACED_PLAN_SLOT = 1;
constexpr int32_t PLACED_GENERAL_FEATURE = 4;
constexpr int32_t PLACED_AMBIENT_SETTLEMENT = 5;

struct GROUND_MODEL_SITE_QUERY {
  int32_t model = -1;
  int32_t column = 0;
  int32_t row = 0;
  int32_t rotation = 0;
  int32_t search_word = -1;
  int32_t placed_count = -1;
  int32_t word = 0;
  float lowest_height = -10000.0f;
  int32_t climate = -1;
  float height_allowance = 0.0f;
  uint8_t flags = 0x26;
  uint8_t plan_flags = 0;
};

struct GROUND_MODEL_SITE_ANSWER {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float score = 0.0f;
  int32_t word = 0;
  int32_t anchor_column = 0;
  int32_t anchor_row = 0;
  float extent_x = 0.0f;
  float extent_z = 0.0f;
  bool valid = false;
};

struct PLACED_GROUND_MODEL {
  int32_t kind = 6;
  int32_t parent = -1;
  int32_t group = -1;
  std::string underlay;
  std::string overlay;
  std::string texture;
  std::string area;
  std::string info;
  std::string collision;
  std::string plan_name;
  int32_t rotation = 10;
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float bounds[4] = {};
  int32_t anchor_column = 0;
  int32_t anchor_row = 0;
  int32_t word = 0;
  int32_t entry = -1;
  uint32_t slot_words[4] = {};
  int32_t parent_value = 0;
  uint32_t flags = 0;
};

// The placed models of one battlefield, in placing order.
class GROUND_MODEL_LIST {
 public:
  int32_t count() const { return static_cast<int32_t>(models_.size()); }
  // Stores a copy at index (replacing the model there) or, with -1 or an
  // index at or past the end, appends it; answers where it went.
  int32_t store(const PLACED_GROUND_MODEL& model, int32_t index);
  // Null at or past the end.
  const PLACED_GROUND_MODEL* at(int32_t index) const;
  void clear() { models_.clear(); }

 private:
  std::vector<PLACED_GROUND_MODEL> models_;
};

// One ground model: its file and its footprint in squares before rotation.
struct BATTLEFIELD_GROUND_MODEL {
  std::string path;
  int32_t width = 2;  // squares along x at rotation 0
  int32_t depth = 2;  // squares along z at rotation 0
};

class BATTLEFIELD_GROUND_MODELS {
 public:
  // The footprint that model_for_file gives the file; a file not listed
  // gets 2 x 2 squares. Sides below 1 are taken as 1.
  void set_footprint(const char* path, int32_t width, int32_t depth);
  // The index of the file's model, made on first use; load and flags are the
  // full ground models' and not read here.
  int32_t model_for_file(const char* path, int32_t load, int32_t flags);
  // Null past the end.
  const BATTLEFIELD_GROUND_MODEL* model_at(int32_t index) const;
  int32_t model_count() const { return static_cast<int32_t>(models_.size()); }
  // Evaluates query on tile (answer as described above; invalid without a
  // tile or a model). With the commit bit and a valid answer the footprint's
  // squares take the query's placed_count as their occupant. The third
  // argument is the full ground models' and not read here. Answers valid.
  bool evaluate_site(const GROUND_MODEL_SITE_QUERY& query, GROUND_MODEL_SITE_ANSWER& answer, int32_t flag);
  // Drops the models made so far (the footprint table stays).
  void clear() { models_.clear(); }

  GROUND_TILE* tile = nullptr;  // the grid sites are evaluated on; the caller's

 private:
  std::vector<BATTLEFIELD_GROUND_MODEL> footprints_;
  std::vector<BATTLEFIELD_GROUND_MODEL> models_;
};

// The battlefield ground of the battle being built: what the landscape
// placement steps are handed.
struct BATTLEFIELD_GROUND {
  BATTLEFIELD_GROUND_MODELS models;
  GROUND_MODEL_LIST placed;
  BUILDING_BATTLE_MANAGER* buildings = nullptr;  // the battle's; null: no building groups
  int32_t season = 2;  // the calendar's summer_or_winter when the battle is built: 0 winter, 2 summer
};
