#include "game/display/render_core/render_system_stand_in.h"

#include "game/util/step_trace.h"
#include "zi_dudi/core/core_memory.h"

namespace {

RENDER_SYSTEM the_render_system;
DISPLAY_TEXTURE_TABLE the_texture_table;

}  // namespace

bool RENDER_SYSTEM::open_buffer_manager(int32_t capacity) {
  step_trace_note("RENDER_SYSTEM::open_buffer_manager");
  if (refuse_buffer_manager) return false;
  buffer_manager_open = true;
  buffer_capacity = capacity;
  return true;
}

void RENDER_SYSTEM::create_shader_matrix_cache() {
  if (shader_matrix_cache == nullptr) shader_matrix_cache = HF_NEW(SHADER_MATRIX_CACHE);
}

bool RENDER_SYSTEM::load_vertex_shaders() {
  step_trace_note("RENDER_SYSTEM::load_vertex_shaders");
  if (refuse_vertex_shaders) return false;
  vertex_shaders_loaded = true;
  return true;
}

void RENDER_SYSTEM::release_shader_buffers() {
  step_trace_note("RENDER_SYSTEM::release_shader_buffers");
  if (shader_matrix_cache != nullptr) ++shader_matrix_cache->buffer_releases;
}

void RENDER_SYSTEM::reset_battle_state() {
  step_trace_note("RENDER_SYSTEM::reset_battle_state");
  ++battle_resets;
}

bool DISPLAY_TEXTURE_TABLE::load_all(void (*progress)()) {
  step_trace_note("DISPLAY_TEXTURE_TABLE::load_all");
  if (refuse_load) return false;
  if (progress != nullptr) progress();
  loaded = true;
  return true;
}

void DISPLAY_TEXTURE_TABLE::release_all() {
  step_trace_note("DISPLAY_TEXTURE_TABLE::release_all");
  loaded = false;
}

void DISPLAY_TEXTURE_TABLE::advance_streaming() { ++streaming_steps; }

int32_t DISPLAY_TEXTURE_TABLE::add_texture(const char* name, int32_t, int32_t) {
  if (name == nullptr || name[0] == 0) return -1;
  return textures_added++;
}

ARROWS_DISPLAY* arrows_display = nullptr;
PLAZA_PROPS* plaza_props = nullptr;
SPLASH_DISPLAY* splash_display = nullptr;

RENDER_SYSTEM& render_system() { return the_render_system; }
DISPLAY_TEXTURE_TABLE& display_texture_table() { return the_texture_table; }

void render_system_reset() {
  if (the_render_system.shader_matrix_cache != nullptr) HF_DELETE(the_render_system.shader_matrix_cache);
  the_render_system = RENDER_SYSTEM{};
  the_texture_table = DISPLAY_TEXTURE_TABLE{};
}
