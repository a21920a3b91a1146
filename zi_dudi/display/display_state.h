// Cached render state and texture-stage state: every render state and
// stage state reaches the device through a cache, so a value equal to the
// cached one costs no device call. A failed set leaves the tried value
// cached (a repeat is answered true without a call), as the callers expect.
//
// Render-state word (32 bits): 1 cull counter-clockwise (clear: none),
// 2 clipping, 3 depth test, 4 depth write, 5 alpha blending, 6 alpha test,
// 7 fog, 8 stage-0 linear filtering (clear: point), 9 stage-0 clamp (clear:
// wrap), 11 stage-0 texture x diffuse (clear: texture alone), 12-15 ambient,
// diffuse, specular, emissive from vertex colours (1, 1, 2, 1; clear:
// material), 18 normalise normals, 20-27 lights 0-7 enabled.
//
// Stage tables (indices, not device values):
//   TEXTURE_OPERATION 0 modulate, 1 modulate 2x, 2 modulate 4x, 3 add,
//     4 subtract, 5 add smooth, 6 blend diffuse alpha, 7 blend texture alpha,
//     8 blend factor alpha, 9 blend current alpha, 10 dot product 3,
//     11 select argument 1, 12 select argument 2
//   TEXTURE_ARGUMENT 0 diffuse, 1 current, 2 texture, 3 factor, 4 specular, 5 temp
//   TEXTURE_RESULT 0 current, 1 temp
//   TEXTURE_COORD_SOURCE 0-7 coordinate set, 8 camera-space normal,
//     9 camera-space position, 10 camera-space reflection vector
// Stages outside 0-7 and indices outside their tables answer false and send
// nothing.
//
// State (main thread): the 256 render-state entries, the last word, the
// alpha reference, the current material and specular flag, ambient and fog
// colours, fog distances, the eight light records, and per stage the bound
// texture, operations, arguments, result register, coordinate source,
// filtering, clamp, mip bias and transform flags; the texture factor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx_types.h"
#include "zi_dudi/display/display_lighting.h"
#include "zi_dudi/display/pixel_format.h"

class DISPLAY_RESOURCE;
class TEXTURE;
class CUBE_TEXTURE;

// The vertex shader last sent (a vertex format or a shader handle, 0 none)
// and the one that overrides it; begin-scene clears both so the next draw
// sends its own again.
extern uint32_t display_current_vertex_shader;
extern uint32_t display_override_vertex_shader;

bool display_reset_device_state();
// A render state through the cache (float states as their bits).
bool display_set_render_state(uint32_t state, uint32_t value);
bool display_set_render_state_float(uint32_t state, float value);
bool display_set_render_state_word(const uint32_t* word);
uint32_t display_get_render_state_word();
// The game's lighting code updates the light bits 20-27 of the last word.
void display_store_render_state_word(uint32_t word);
bool display_set_blend_mode(uint32_t source_blend, uint32_t blend_operation, uint32_t destination_blend,
                            bool alpha_test, bool alpha_blend);
bool display_set_alpha_reference(uint8_t reference);
bool display_set_material(const MATERIAL* material);
const MATERIAL* display_get_material();
bool display_is_specular_enabled();
bool display_set_ambient_colour(COLOUR colour);
void display_get_ambient_colour(COLOUR* out);
bool display_set_light(int32_t index, const GFX_LIGHT& light);
const GFX_LIGHT* display_get_light(int32_t index);
bool display_set_vertex_fog(COLOUR colour, float start, float end);
bool display_set_pixel_fog(COLOUR colour, float start, float end);
bool display_set_exponential_fog(COLOUR colour, float density);
bool display_set_software_vertex_processing(uint8_t on);

// Texture stages.
struct DISPLAY_STAGE_STATE {
  const DISPLAY_RESOURCE* texture;  // bound TEXTURE or CUBE_TEXTURE, null none
  uint32_t colour_op, colour_arg1, colour_arg2;
  uint32_t alpha_op, alpha_arg1, alpha_arg2;
  uint32_t result;
  int32_t coord_source;  // the TEXTURE_COORD_SOURCE index
  bool linear, linear_mips, clamp;
  uint32_t mip_bias;          // bits of the float
  uint32_t transform_flags;   // 0 off, 3 three components
};
const DISPLAY_STAGE_STATE& display_get_stage_state(int32_t stage);

// Binds a texture or cube texture to a stage below the adapter's stage
// count, or unbinds the stage (null: any stage 0-7); sent on every call.
bool display_set_texture(TEXTURE* texture, int32_t stage);
bool display_set_texture(CUBE_TEXTURE* texture, int32_t stage);
bool display_set_texture(std::nullptr_t, int32_t stage);
bool display_set_texture_factor(COLOUR colour);
COLOUR display_get_texture_factor();
bool display_set_mip_lod_bias(int32_t stage, float bias);
bool display_set_texture_filtering(int32_t stage, bool linear, bool point_mips, bool no_mips);
bool display_set_texture_clamp(int32_t stage, bool clamp);
bool display_set_texture_coord_index(int32_t stage, int32_t source);
bool display_set_texture_matrix(int32_t stage, const GFX_MATRIX& matrix);
bool display_disable_texture_transform(int32_t stage);
bool display_disable_texture_stage(int32_t stage);
bool display_set_texture_stage_select(int32_t stage, int32_t colour_arg, int32_t alpha_arg, int32_t result);
bool display_set_texture_stage_colour_ops(int32_t stage, int32_t colour_arg1, int32_t colour_op, int32_t colour_arg2,
                                          int32_t alpha_arg1, int32_t result);
bool display_set_texture_stage_alpha_ops(int32_t stage, int32_t colour_arg1, int32_t alpha_arg1, int32_t alpha_op,
                                         int32_t alpha_arg2, int32_t result);
bool display_set_texture_stage_ops(int32_t stage, int32_t colour_arg1, int32_t colour_op, int32_t colour_arg2,
                                   int32_t alpha_arg1, int32_t alpha_op, int32_t alpha_arg2, int32_t result);
bool display_reset_texture_coord_indices();
bool display_validate_device();
