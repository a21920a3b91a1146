// The display models of the siege engines a battle holds, made by
// ENGINE_DB::create_models when the battle opens and released when it closes
// (engine_db.h).
//
// ENGINE_MODEL: one level of a model group, or one level of the missile
// model. Fields, in order:
//   file_name       the level's model file
//   texture_folder  the file's folder, where its textures lie
//   skeleton        the group's skeleton, null for a rigid model
//   build_options   0 for a group's level, 2332 for a missile's
//   queue           the instances queued to be drawn this frame
//
// ENGINE_MODEL_INSTANCE_QUEUE: per level row, the draw entries queued
// (growable, doubled when full). ENGINE_DRAW_ENTRY fields, in order:
// transform (3 by 4, twelve floats), callback (null none), use_count (1),
// five zero words, index (-1).
//
// ENGINE_MODEL_SLOTS: the models of up to 8 levels, owned; destroyed with
// the slots.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/display/models/model_lod_set.h"
#include "game/util/text/hashed_string.h"

struct ENGINE_SKELETON;

constexpr int32_t ENGINE_MISSILE_BUILD_OPTIONS = 2332;

struct ENGINE_DRAW_ENTRY {
  float transform[12] = {};
  void (*callback)(void*) = nullptr;
  int32_t use_count = 1;
  int32_t reserved[5] = {};
  int32_t index = -1;
};

class ENGINE_MODEL_INSTANCE_QUEUE {
 public:
  // The entries queued for level (0 .. 7).
  std::vector<ENGINE_DRAW_ENTRY>& row(int32_t level) { return rows[level]; }
  // Appends an empty entry to level's row and answers it.
  ENGINE_DRAW_ENTRY& add_empty_entry(int32_t level);
  // Every row emptied.
  void reset();

 private:
  std::vector<ENGINE_DRAW_ENTRY> rows[MODEL_LOD_MAX_LEVELS];
};

struct ENGINE_MODEL {
  HASHED_STRING file_name;
  HASHED_STRING texture_folder;
  const ENGINE_SKELETON* skeleton = nullptr;
  int32_t build_options = 0;
  ENGINE_MODEL_INSTANCE_QUEUE queue;
};

class ENGINE_MODEL_SLOTS {
 public:
  ENGINE_MODEL_SLOTS() = default;
  ENGINE_MODEL_SLOTS(const ENGINE_MODEL_SLOTS&) = delete;
  ENGINE_MODEL_SLOTS& operator=(const ENGINE_MODEL_SLOTS&) = delete;
  ~ENGINE_MODEL_SLOTS() { release(); }

  // Opens every level's file (false at the first that does not open) and
  // makes its model, replacing any made before.
  bool create(const MODEL_LOD_SET& levels, const ENGINE_SKELETON* skeleton, int32_t build_options);
  void release();
  // Level's model, null before create or after release.
  const ENGINE_MODEL* at(int32_t level) const { return models[level]; }

 private:
  ENGINE_MODEL* models[MODEL_LOD_MAX_LEVELS] = {};
};
