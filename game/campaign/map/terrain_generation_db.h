// TERRAIN_GENERATION_DB: the battlefield terrain-generation parameters of
// every climate, read at start-up from "descr_terrain_generation.txt".
//
//   climate <name>            a climate of the climate table, or "default"
//   {
//       max_height_diff 40     exactly two words each
//       max_river_height_diff 8
//       fractal_initial_ranges         { <ground> first second }
//       fractal_iteration_multipliers  { <ground> m1 m2 ... }
//       displacements                  { <ground> d1 d2 d3 d4 d5 }
//       battlefield_template           { hills a b c d e / hills_contrast v /
//                                        forest v / forest_contrast v }
//   }
//
// <ground> is "default" (all 14 ground types, applied before the named
// lines of the same sub-block wherever it stands) or a ground-type word
// (strategy_ground_type_from_name, case-sensitive). Multipliers are only
// ever appended. The "default" climate block fills, when it ends, every
// climate not yet defined; a climate block after it is laid over those
// values, one before it keeps zeros for what it leaves out. Every error is
// the once-only data error ("Generic Error:\n\n..."), stops the read at once
// and makes load answer false (start-up stops); what was written before the
// error stays in the table.
//
// TERRAIN_GENERATION_CLIMATE fields, in order:
//   defined                        1 once a block (its own or "default") filled it
//   from_default                   1 when its content came from the "default" block
//   max_height_diff                float
//   max_river_height_diff          float
//   fractal_initial_ranges         14 pairs (first, second), by ground type
//   fractal_iteration_multipliers  14 growable float arrays, file order
//   displacements                  14 rows of five floats
//   battlefield_template           hills (5), hills_contrast, forest,
//                                  forest_contrast
// TERRAIN_GENERATION_DB fields, in order: the climate table it is built
// over, one record per climate in climate index order, the record count.
// Main thread only (start-up and shut-down).
#pragma once

#include <cstdint>
#include <vector>

#include "zi_dudi/hf_include/dynamic_array.h"

class CLIMATE_DB;
struct BLOCK_SCRIPT_BLOCK;
class BLOCK_SCRIPT;

inline constexpr int32_t TERRAIN_GROUND_TYPE_COUNT = 14;

struct TERRAIN_BATTLEFIELD_TEMPLATE {
  float hills[5] = {};           // the five hills values
  float hills_contrast = 0.0f;   // hills contrast
  float forest = 0.0f;           // forest amount
  float forest_contrast = 0.0f;  // forest contrast
};

struct TERRAIN_GENERATION_CLIMATE {
  uint8_t defined = 0;
  uint8_t from_default = 0;
  float max_height_diff = 0.0f;
  float max_river_height_diff = 0.0f;
  float fractal_initial_ranges[TERRAIN_GROUND_TYPE_COUNT][2] = {};
  DYNAMIC_ARRAY<float> fractal_iteration_multipliers[TERRAIN_GROUND_TYPE_COUNT];
  float displacements[TERRAIN_GROUND_TYPE_COUNT][5] = {};
  TERRAIN_BATTLEFIELD_TEMPLATE battlefield_template;

  // Copies both flags and every value; the multiplier arrays are emptied and
  // refilled, so the two records share no storage.
  void assign(const TERRAIN_GENERATION_CLIMATE& source);
};

class TERRAIN_GENERATION_DB {
 public:
  explicit TERRAIN_GENERATION_DB(const CLIMATE_DB& climates) : climates_(climates) {}
  TERRAIN_GENERATION_DB(const TERRAIN_GENERATION_DB&) = delete;
  TERRAIN_GENERATION_DB& operator=(const TERRAIN_GENERATION_DB&) = delete;

  // One record per climate of the table, then "descr_terrain_generation.txt"
  // (resolve_data_file_path); false on any error, the file missing included.
  bool load();
  // The same over text in memory; file_name names it in messages.
  bool load_text(const char* file_name, const void* bytes, uint32_t size);
  // Frees every record; safe when nothing is loaded.
  void unload();

  uint32_t record_count() const { return static_cast<uint32_t>(records_.size()); }
  // The record of a climate index; null outside the table.
  const TERRAIN_GENERATION_CLIMATE* climate_record(int32_t climate) const;

 private:
  void make_records();
  bool read_file(BLOCK_SCRIPT& script, bool opened, const char* path);
  bool read_climate_block(const BLOCK_SCRIPT_BLOCK* block);

  const CLIMATE_DB& climates_;
  std::vector<TERRAIN_GENERATION_CLIMATE> records_;
};

// The program's table, over climate_db().
TERRAIN_GENERATION_DB& terrain_generation_db();
