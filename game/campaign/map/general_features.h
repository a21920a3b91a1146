// GENERAL_FEATURE_DB: landscape models scattered over a battlefield whatever
// its settlements, read once at start-up from
// "descr_landscape_general_features.txt" and placed on each generated
// battlefield by a probability per climate and campaign ground type.
//
// The file is a block file. Each root block titled exactly
// "general_feature <name>" (two words) is one record; lines by first word
// (case-sensitive), the token count exact, other lines ignored, later lines
// replacing earlier ones:
//   base B | overlay O | texture T | collision C | st F   (two words each)
//   ground_types IMAGE A B C D                            (six words)
// A child block titled "climates" holds blocks titled "all" or a climate
// name (one word); their two-word lines "all W" or "<ground type> W" set the
// weights of the selected climates' rows. Unknown climates and ground types
// are dropped. A missing or unparsable file leaves the table empty, without
// a message.
//
// GENERAL_FEATURE fields, in order:
//   name          second title word
//   base          the feature's model file; the key the record is found by
//   overlay, texture
//   has_collision, collision   the collision model, when given
//   st            lowest site score taken (strictly above); -5.0 by default
//   ground_types  present, image (under "data/models_landscape/ground_types/")
//                 and two points (first, second; third, fourth)
//   weights       a row of 14 per climate of the table at reading time,
//                 indexed by STRATEGY_GROUND_TYPE; the probability of one
//                 more copy; 0.0 until set
//
// GENERAL_FEATURE_DB fields, in order: loaded; climate_table; records (file
// order).
//
// A weight of 1.0 or more would never stop the repetition (a draw is never
// above 1.0): a battlefield gets at most GENERAL_FEATURE_MAX_COPIES copies
// of one record. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/util/enums/enum_settlement.h"

class CLIMATE_DB;
struct AMBIENT_PLACEMENT_RESULT;
struct BATTLEFIELD_GROUND;
struct BLOCK_SCRIPT_BLOCK;
struct GROUND_TILE;
struct RANDOM_GENERATOR;

constexpr int32_t GENERAL_FEATURE_MAX_COPIES = 32;

struct GENERAL_FEATURE_GROUND_TYPES {
  bool present = false;
  std::string image;
  float points[4] = {};  // first, second; third, fourth
};

struct GENERAL_FEATURE {
  std::string name;
  std::string base;
  std::string overlay;
  std::string texture;
  bool has_collision = false;
  std::string collision;
  float st = -5.0f;
  GENERAL_FEATURE_GROUND_TYPES ground_types;
  std::vector<std::array<float, STRATEGY_GROUND_TYPE_COUNT>> weights;
};

// One copy's question.
struct GENERAL_FEATURE_REQUEST {
  std::string base;
  std::string overlay;
  std::string texture;
  bool has_collision = false;
  std::string collision;
  float min_score = -5.0f;
  bool constant = true;  // always 1
};

class GENERAL_FEATURE_DB {
 public:
  GENERAL_FEATURE_DB() = default;
  ~GENERAL_FEATURE_DB() { unload(); }
  GENERAL_FEATURE_DB(const GENERAL_FEATURE_DB&) = delete;
  GENERAL_FEATURE_DB& operator=(const GENERAL_FEATURE_DB&) = delete;

  // Reads the file by the data-folder rule; the weight rows follow the
  // climates of climates (none without one). True: a missing file is no failure.
  bool load(const CLIMATE_DB* climates);
  // The same from a text in memory (tests, fuzzing).
  bool load_text(const CLIMATE_DB* climates, const void* bytes, uint32_t size);
  void unload();

  // For each record in order, copies while next_unit() is not above the
  // weight of the tile's climate and ground type.
  void place_for_battlefield(BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile,
                             RANDOM_GENERATOR& random) const;
  // The site search of one copy: twenty candidates, the best committed.
  void place_request(const GENERAL_FEATURE_REQUEST& request, AMBIENT_PLACEMENT_RESULT& result,
                     BATTLEFIELD_GROUND& ground, const GROUND_TILE& tile, RANDOM_GENERATOR& random) const;
  // The first record whose base equals text exactly; -1 when none.
  int32_t find_by_base(const char* text) const;

  bool is_loaded() const { return loaded; }
  int32_t record_count() const { return static_cast<int32_t>(records.size()); }
  // Null past the end.
  const GENERAL_FEATURE* record_at(int32_t index) const;

 private:
  void read(const BLOCK_SCRIPT_BLOCK* root);
  void read_climates(GENERAL_FEATURE& record, const BLOCK_SCRIPT_BLOCK* block) const;

  bool loaded = false;
  const CLIMATE_DB* climate_table = nullptr;
  std::vector<GENERAL_FEATURE> records;
};

// The one table the database loader fills.
GENERAL_FEATURE_DB& general_feature_db();
