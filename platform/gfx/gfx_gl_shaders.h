// The fixed-function pipeline of the GL backend in GLSL 330, as one
// program pair per state key. The key holds every device state that changes
// what the pipeline computes (vertex format, lighting switches and light
// kinds, colour sources, coordinate sources and transforms, fog modes, the
// stage chain, alpha test, specular); each becomes a constant of the
// generated text, so the compiler keeps only the paths the key uses. What
// varies without changing the code (matrices, colours, light positions and
// ranges, fog distances, the texture factor, the alpha reference) stays in
// uniforms. The device compiles a key's pair on first use and keeps it.
//
// Facade conventions are applied here: row-vector matrices, clip depth
// 0..1 (z' = 2z - w), top-left origin with the device's pixel-centre rule,
// pre-transformed vertices in target pixels.
#pragma once

#include <cstdint>
#include <string>

struct GFX_GL_PROGRAM_KEY {
  // Vertex side.
  uint8_t pretransformed = 0;      // XYZRHW vertices
  uint8_t has_normal = 0, has_diffuse = 0, has_specular = 0;
  uint8_t lighting = 0, specular = 0, local_viewer = 0, normalize = 0, colour_vertex = 0;
  uint8_t source[4] = {};          // ambient, diffuse, specular, emissive: 0 material, 1 colour 1, 2 colour 2
  uint8_t light_count = 0;         // enabled lights, packed in index order
  uint8_t light_type[8] = {};      // 1 point, 2 spot, 3 directional
  uint8_t coord_set[8] = {};       // coordinate set 0-7 of each stage
  uint8_t coord_generation[8] = {};  // 0 the set, 1 camera normal, 2 camera position, 3 reflection
  uint8_t coord_transform[8] = {};   // three components through the stage's matrix
  uint8_t vertex_fog = 0;          // 0 none, 3 linear
  uint8_t range_fog = 0;
  uint8_t w_fog = 0;               // table fog by camera depth (w-friendly projection)
  // Fragment side; stages after the first disabled one are all zero.
  uint8_t bound[8] = {};           // 0 nothing bound, 1 a texture, 2 a cube texture
  uint8_t colour_op[8] = {}, colour_arg1[8] = {}, colour_arg2[8] = {};
  uint8_t alpha_op[8] = {}, alpha_arg1[8] = {}, alpha_arg2[8] = {};
  uint8_t result[8] = {};          // 1 current, 5 temp
  uint8_t alpha_test = 0, alpha_function = 0;  // function 5 greater, 6 not-equal, 1 never, else always
  uint8_t specular_add = 0;
  uint8_t fog = 0;
  uint8_t table_fog = 0;           // 0 none, 1 exponential, 3 linear

  // The key as bytes, for the device's program table.
  std::string bytes() const;
};

// The whole texts of the key's vertex and fragment shaders.
std::string gfx_gl_vertex_shader(const GFX_GL_PROGRAM_KEY& key);
std::string gfx_gl_fragment_shader(const GFX_GL_PROGRAM_KEY& key);
