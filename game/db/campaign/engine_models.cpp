#include "game/db/campaign/engine_models.h"

#include <cmath>
#include <cstring>
#include <string>

#include "game/db/campaign/engine_db.h"
#include "game/util/hfm_model_ptr.h"
#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

namespace {

// The folder part of a model file name, its last '/' included ("" when none).
std::string texture_folder_of(const char* file_name) {
  const char* slash = std::strrchr(file_name, '/');
  return slash ? std::string(file_name, static_cast<std::size_t>(slash - file_name + 1)) : std::string();
}

// Down-facing triangles (unit normal height -0.01 or less) are no surface to
// stand on; degenerate ones have no normal and are left out too.
bool faces_up(const COLLISION_TRIANGLE& triangle) {
  float edge_1[3], edge_2[3];
  for (int axis = 0; axis < 3; ++axis) {
    edge_1[axis] = triangle.corners[1][axis] - triangle.corners[0][axis];
    edge_2[axis] = triangle.corners[2][axis] - triangle.corners[0][axis];
  }
  const float normal[3] = {edge_1[1] * edge_2[2] - edge_1[2] * edge_2[1], edge_1[2] * edge_2[0] - edge_1[0] * edge_2[2],
                           edge_1[0] * edge_2[1] - edge_1[1] * edge_2[0]};
  const float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  if (!(length > 0.0f)) return false;
  return normal[1] / length > -0.01f;
}

}  // namespace

ENGINE_DRAW_ENTRY& ENGINE_MODEL_INSTANCE_QUEUE::add_empty_entry(int32_t level) {
  std::vector<ENGINE_DRAW_ENTRY>& entries = rows[level];
  if (entries.size() == entries.capacity()) entries.reserve(entries.empty() ? 8 : entries.size() * 2);
  entries.emplace_back();
  return entries.back();
}

void ENGINE_MODEL_INSTANCE_QUEUE::reset() {
  for (std::vector<ENGINE_DRAW_ENTRY>& entries : rows) entries.clear();
}

bool ENGINE_MODEL_SLOTS::create(const MODEL_LOD_SET& levels, const ENGINE_SKELETON* skeleton,
                                int32_t build_options) {
  release();
  for (int32_t level = 0; level < levels.count(); ++level) {
    const char* file = levels.level(level).file_name.text_or_empty();
    HFM_MODEL_PTR model_file;
    if (!model_file.load(file)) return false;
    ENGINE_MODEL* model = HF_NEW(ENGINE_MODEL);
    model->file_name.assign(file);
    model->texture_folder.assign(texture_folder_of(file).c_str());
    model->skeleton = skeleton;
    model->build_options = build_options;
    models[level] = model;
  }
  return true;
}

void ENGINE_MODEL_SLOTS::release() {
  for (ENGINE_MODEL*& model : models) {
    HF_DELETE(model);
    model = nullptr;
  }
}

bool ENGINE_TYPE::create_models() {
  for (int32_t g = 0; g < group_count; ++g) {
    ENGINE_MODEL_GROUP& group = groups[g];
    if (!group.models.create(group.levels, group.skeleton, 0)) return false;
  }
  if (!missile_models.create(missile_model, nullptr, ENGINE_MISSILE_BUILD_OPTIONS)) return false;
  for (int32_t state = 0; state < 3; ++state) {
    // A battle that opens again builds the surfaces afresh.
    standing[state].clear();
    if (!state_group[state]) continue;
    const COLLISION_OBJECT& collision = state_group[state]->collision;
    for (int32_t i = 0; i < collision.triangle_count(); ++i) {
      COLLISION_TRIANGLE triangle;
      collision.triangle(i, triangle.corners[0], triangle.corners[1], triangle.corners[2]);
      if (faces_up(triangle)) subdivide_triangle(standing[state], triangle, 1.0f);
    }
  }
  return true;
}

void ENGINE_TYPE::release_models() {
  for (ENGINE_MODEL_GROUP& group : groups) group.models.release();
  missile_models.release();
}

void ENGINE_DB::require(int32_t engine_class, int32_t culture, int32_t variant) {
  const ENGINE_TYPE* engine = find(engine_class, culture, variant);
  if (!engine) return;
  const std::string name = engine->name.text_or_empty();
  for (const std::string& entered : required_names) {
    if (entered == name) return;
  }
  required_names.push_back(name);
  required.push_back({index_of(engine->name.text_or_empty()), 0});
}

void ENGINE_DB::set_battle_switch(bool on) {
  step_trace_note("ENGINE_DB::set_battle_switch");
  required_only = on;
}

bool ENGINE_DB::create_models() {
  step_trace_note("ENGINE_DB::create_models");
  if (required_only) {
    for (const ENGINE_REQUIRED& entry : required) {
      if (entry.index < 0 || entry.index >= count || !records[entry.index].create_models()) return false;
    }
    return true;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!records[i].create_models()) return false;
  }
  return true;
}

void ENGINE_DB::release_models() {
  step_trace_note("ENGINE_DB::release_models");
  for (int32_t i = 0; i < count; ++i) records[i].release_models();
}

void ENGINE_DB::reset_battle_entries() {
  step_trace_note("ENGINE_DB::reset_battle_entries");
  required.clear();
  required_names.clear();
}
