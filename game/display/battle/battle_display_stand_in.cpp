#include "game/display/battle/battle_display_stand_in.h"

#include <cstdint>

OFFMAP_MODEL_SET* offmap_model_set = nullptr;
SIEGE_SAP_DISPLAY* siege_sap_display = nullptr;
UNIT_RENDER_SCRATCH* unit_render_scratch = nullptr;
UNIT_SHADOWS* unit_shadows = nullptr;

bool UNIT_SHADOWS::refuse_open = false;
bool UNIT_SHADOWS::refuse_release = false;

bool UNIT_SHADOWS::open_display() {
  acquire();
  return !refuse_open;
}

bool UNIT_SHADOWS::release_display() {
  release();
  return !refuse_release;
}

void* projectile_display_register_type(const void* projectile_type) {
  // Distinct non-null handles: a running count, never dereferenced.
  static uintptr_t registered = 0;
  return projectile_type ? reinterpret_cast<void*>(++registered) : nullptr;
}

QUEUED_MODEL_INSTANCES& queued_model_instances() {
  static QUEUED_MODEL_INSTANCES queued;
  return queued;
}

void queue_model_instance(const MODEL* model, const float transform[16]) {
  QUEUED_MODEL_INSTANCES& queued = queued_model_instances();
  ++queued.count;
  queued.last_model = model;
  for (int32_t i = 0; i < 16; ++i) queued.last_transform[i] = transform[i];
  QUEUED_MODEL_INSTANCES::INSTANCE instance{model, {}, -1};
  for (int32_t i = 0; i < 16; ++i) instance.transform[i] = transform[i];
  queued.instances.push_back(instance);
}

void queue_model_instance_lod(const MODEL* model, const float transform[16], int32_t detail) {
  queue_model_instance(model, transform);
  queued_model_instances().instances.back().detail = detail;
}

int32_t model_detail_setting() { return 0; }

CHARACTER_DRAW_LIST& character_draw_list() {
  static CHARACTER_DRAW_LIST list;
  return list;
}

ARMY_STANDARD* ARMY_STANDARDS::find(const ARMY* army) {
  const auto found = standards.find(army);
  return found != standards.end() ? &found->second : nullptr;
}

ARMY_STANDARD& ARMY_STANDARDS::create(const ARMY* army) {
  ARMY_STANDARD& standard = standards[army];
  standard = ARMY_STANDARD();
  standard.offset = kind_offset;
  ++created;
  return standard;
}

ARMY_STANDARDS& army_standards() {
  static ARMY_STANDARDS all;
  return all;
}

void model_draw_queue_reset() {
  queued_model_instances().instances.clear();
  character_draw_list().characters.clear();
}
