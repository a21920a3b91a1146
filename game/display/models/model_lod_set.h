// MODEL_LOD_SET: the model files of one object at its levels of detail, each
// with the square of the camera distance up to which it is drawn.
//
// The projectile, siege-engine and missile readers fill one per drawn form
// at start-up; the battle loads the models when it acquires its display
// resources and releases them when it closes. Model building is not here
// yet: load_models marks every level loaded and makes nothing.
//
// Fields, in order:
//   levels        up to 8 MODEL_LOD_LEVELs in the order they were added
//   level_count   levels in use, 0..8
//   loaded        true between load_models and release_models
//
// MODEL_LOD_LEVEL fields, in order:
//   file_name         the model file (HASHED_STRING, normalised as a path)
//   squared_distance  the level's switch distance squared (metres squared)
//
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/text/hashed_string.h"

constexpr int32_t MODEL_LOD_MAX_LEVELS = 8;

struct MODEL_LOD_LEVEL {
  HASHED_STRING file_name;        // model file
  float squared_distance = 0.0f;  // switch distance squared
};

class MODEL_LOD_SET {
 public:
  // Appends a level; false (nothing changed) when 8 are held.
  bool add_level(const char* file_name, float squared_distance);
  // Releases the models and forgets every level.
  void clear();
  // Loads the model of every level; true.
  bool load_models();
  void release_models();
  // release_models, then clear.
  void release();

  int32_t count() const { return level_count; }
  const MODEL_LOD_LEVEL& level(int32_t index) const { return levels[index]; }
  bool models_loaded() const { return loaded; }

 private:
  MODEL_LOD_LEVEL levels[MODEL_LOD_MAX_LEVELS];
  int32_t level_count = 0;
  bool loaded = false;
};
