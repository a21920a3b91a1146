// The render core's battle services, in their least form until the render
// core is built. Each operation notes itself in the step trace
// (game/util/step_trace.h); what the battlefield creates is a real tracked
// allocation, so a test can see that closing frees all of it. Operations
// with a failure answer true unless a test switch refuses them.
//
// RENDER_SYSTEM fields, in order:
//   buffer_manager_open   the buffer manager is open (its capacity in buffer_capacity)
//   vertex_shaders_loaded the vertex shaders are loaded (they outlive a battle)
//   shader_matrix_cache   made once, when first missing, and kept to exit
//   battle_resets         per-battle resets so far
//   refuse_buffer_manager, refuse_vertex_shaders  test switches
//
// DISPLAY_TEXTURE_TABLE fields: loaded, streaming steps so far, the test
// switch refuse_load, textures added (add_texture answers the running index).
//
// The battlefield's displays (arrows, plaza props, splash display, the two
// border displays) are BATTLEFIELD_OBJECTs here (game/util/battlefield_object.h).
// Main thread only.
#pragma once

#include <cstdint>

#include "game/util/battlefield_object.h"

struct SHADER_MATRIX_CACHE {
  int32_t buffer_releases = 0;
};

struct RENDER_SYSTEM {
  // Opens the buffer manager with room for capacity vertices; false when refused.
  bool open_buffer_manager(int32_t capacity);
  // Makes the shader matrix cache when it is missing (tracked allocation).
  void create_shader_matrix_cache();
  // Loads the vertex shaders; false when refused.
  bool load_vertex_shaders();
  // Releases the shader matrix cache's buffers (the cache stays).
  void release_shader_buffers();
  void reset_battle_state();

  bool buffer_manager_open = false;
  int32_t buffer_capacity = 0;
  bool vertex_shaders_loaded = false;
  SHADER_MATRIX_CACHE* shader_matrix_cache = nullptr;
  int32_t battle_resets = 0;
  bool refuse_buffer_manager = false;
  bool refuse_vertex_shaders = false;
};

struct DISPLAY_TEXTURE_TABLE {
  // Loads every texture set, calling progress between sets; false when a
  // required set cannot be loaded (refused).
  bool load_all(void (*progress)());
  void release_all();
  // One step of the texture streaming.
  void advance_streaming();
  // The table index of a texture (name, load flags, mip kind): here the
  // running count of textures added; -1 for no name.
  int32_t add_texture(const char* name, int32_t flags, int32_t kind);

  bool loaded = false;
  int32_t streaming_steps = 0;
  bool refuse_load = false;
  int32_t textures_added = 0;
};

BATTLEFIELD_OBJECT_STAND_IN(ARROWS_DISPLAY);
BATTLEFIELD_OBJECT_STAND_IN(PLAZA_PROPS);
BATTLEFIELD_OBJECT_STAND_IN(SPLASH_DISPLAY);
BATTLEFIELD_OBJECT_STAND_IN(BATTLEFIELD_BORDER_DISPLAY);
BATTLEFIELD_OBJECT_STAND_IN(DEPLOYMENT_BORDER_DISPLAY);

// Made by the battlefield open, deleted by its close (null between).
extern ARROWS_DISPLAY* arrows_display;
extern PLAZA_PROPS* plaza_props;
extern SPLASH_DISPLAY* splash_display;

RENDER_SYSTEM& render_system();
DISPLAY_TEXTURE_TABLE& display_texture_table();
// Both back to their state at start; the shader matrix cache is freed (tests).
void render_system_reset();
