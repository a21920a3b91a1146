#include "game/display/models/model_lod_set.h"

bool MODEL_LOD_SET::add_level(const char* file_name, float squared_distance) {
  if (level_count >= MODEL_LOD_MAX_LEVELS) return false;
  MODEL_LOD_LEVEL& added = levels[level_count++];
  added.file_name.assign(file_name);
  added.squared_distance = squared_distance;
  return true;
}

void MODEL_LOD_SET::clear() {
  release_models();
  for (int32_t i = 0; i < level_count; ++i) {
    levels[i].file_name.clear();
    levels[i].squared_distance = 0.0f;
  }
  level_count = 0;
}

bool MODEL_LOD_SET::load_models() {
  loaded = true;
  return true;
}

void MODEL_LOD_SET::release_models() { loaded = false; }

void MODEL_LOD_SET::release() { clear(); }
