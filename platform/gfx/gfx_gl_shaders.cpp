#include "platform/gfx/gfx_gl_shaders.h"

#include <type_traits>

// The keyed parts of the shaders below (the k_ names) are constants put in
// front of the text by the key.
namespace {

const char VERTEX_BODY[] = R"(layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_diffuse;
layout(location = 3) in vec4 a_specular;
layout(location = 4) in vec2 a_tex0;
layout(location = 5) in vec2 a_tex1;
layout(location = 6) in vec2 a_tex2;
layout(location = 7) in vec2 a_tex3;
layout(location = 8) in vec2 a_tex4;
layout(location = 9) in vec2 a_tex5;
layout(location = 10) in vec2 a_tex6;
layout(location = 11) in vec2 a_tex7;

uniform vec2 u_target;       // target size in pixels
uniform vec2 u_viewport;     // viewport size in pixels
uniform mat4 u_world;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform vec4 u_material[4];  // diffuse, ambient, specular, emissive
uniform float u_power;
uniform vec4 u_ambient;
uniform vec4 u_light_diffuse[8], u_light_specular[8], u_light_ambient[8];
uniform vec3 u_light_position[8], u_light_direction[8];
uniform vec4 u_light_params[8];   // range, falloff, cos(theta/2), cos(phi/2)
uniform vec3 u_light_attenuation[8];
uniform mat4 u_texture_matrix[8];
uniform float u_fog_start, u_fog_end;

out vec4 v_diffuse;
out vec4 v_specular;
out vec4 v_tex[8];
out float v_fog;
out float v_fog_depth;

vec4 vertex_colour(int source, vec4 material) {
  if (!k_colour_vertex || source == 0) return material;
  if (source == 1) return k_has_diffuse ? a_diffuse.zyxw : material;
  return k_has_specular ? a_specular.zyxw : material;
}

vec2 tex_set(int i) {
  if (i == 0) return a_tex0; if (i == 1) return a_tex1; if (i == 2) return a_tex2; if (i == 3) return a_tex3;
  if (i == 4) return a_tex4; if (i == 5) return a_tex5; if (i == 6) return a_tex6; return a_tex7;
}

void main() {
  vec4 diffuse_in = k_has_diffuse ? a_diffuse.zyxw : vec4(1.0);
  vec4 specular_in = k_has_specular ? a_specular.zyxw : vec4(0.0);
  vec3 camera_position = vec3(0.0);
  vec3 camera_normal = vec3(0.0, 0.0, 1.0);
  if (k_pretransformed) {
    // Pixels of the target; the device's pixel centres sit on integers.
    float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
    vec2 ndc = (a_position.xy + 0.5) / u_target * 2.0 - 1.0;
    gl_Position = vec4(ndc * w, (2.0 * a_position.z - 1.0) * w, w);
    v_fog_depth = k_w_fog ? w : a_position.z;
    v_diffuse = diffuse_in;
    v_specular = specular_in;
    v_fog = k_has_specular ? a_specular.w : 1.0;
  } else {
    vec4 world = u_world * vec4(a_position.xyz, 1.0);
    vec4 camera = u_view * world;
    camera_position = camera.xyz;
    mat3 normal_matrix = mat3(u_view * u_world);
    camera_normal = k_has_normal ? normal_matrix * a_normal : vec3(0.0, 0.0, 1.0);
    if (k_normalize && length(camera_normal) > 0.0) camera_normal = normalize(camera_normal);
    vec4 clip = u_projection * camera;
    v_fog_depth = k_w_fog ? clip.w : (clip.w != 0.0 ? clip.z / clip.w : clip.z);
    // Top-left origin: y turns over; depth 0..1 becomes GL's -1..1; half a
    // pixel moves the device's pixel centres onto GL's.
    gl_Position = vec4(clip.x + clip.w / u_viewport.x, -clip.y + clip.w / u_viewport.y, 2.0 * clip.z - clip.w, clip.w);
    if (k_lighting) {
      vec4 m_ambient = vertex_colour(k_source[0], u_material[1]);
      vec4 m_diffuse = vertex_colour(k_source[1], u_material[0]);
      vec4 m_specular = vertex_colour(k_source[2], u_material[2]);
      vec4 m_emissive = vertex_colour(k_source[3], u_material[3]);
      vec3 ambient_sum = u_ambient.rgb;
      vec3 diffuse_sum = vec3(0.0);
      vec3 specular_sum = vec3(0.0);
      vec3 n = camera_normal;
      for (int i = 0; i < k_light_count; ++i) {
        vec3 to_light;
        float attenuation = 1.0;
        float spot = 1.0;
        mat3 view3 = mat3(u_view);
        if (k_light_type[i] == 3) {
          to_light = -normalize(view3 * u_light_direction[i]);
        } else {
          vec3 light_position = (u_view * vec4(u_light_position[i], 1.0)).xyz;
          vec3 offset = light_position - camera_position;
          float d = length(offset);
          if (d > u_light_params[i].x) continue;
          to_light = d > 0.0 ? offset / d : vec3(0.0, 0.0, 1.0);
          vec3 a = u_light_attenuation[i];
          float denominator = a.x + a.y * d + a.z * d * d;
          attenuation = denominator > 0.0 ? 1.0 / denominator : 1.0;
          if (k_light_type[i] == 2) {
            float rho = dot(-to_light, normalize(view3 * u_light_direction[i]));
            float cos_theta = u_light_params[i].z;
            float cos_phi = u_light_params[i].w;
            if (rho <= cos_phi) spot = 0.0;
            else if (rho < cos_theta) spot = pow(max((rho - cos_phi) / (cos_theta - cos_phi), 0.0), u_light_params[i].y);
          }
        }
        float lambert = max(dot(n, to_light), 0.0);
        ambient_sum += attenuation * spot * u_light_ambient[i].rgb;
        diffuse_sum += attenuation * spot * lambert * u_light_diffuse[i].rgb;
        if (k_specular_enable && lambert > 0.0) {
          vec3 to_eye = k_local_viewer ? normalize(-camera_position) : vec3(0.0, 0.0, -1.0);
          vec3 halfway = normalize(to_light + to_eye);
          float highlight = pow(max(dot(n, halfway), 0.0), u_power);
          specular_sum += attenuation * spot * highlight * u_light_specular[i].rgb;
        }
      }
      vec3 colour = m_emissive.rgb + ambient_sum * m_ambient.rgb + diffuse_sum * m_diffuse.rgb;
      v_diffuse = vec4(clamp(colour, 0.0, 1.0), m_diffuse.a);
      v_specular = vec4(clamp(specular_sum * m_specular.rgb, 0.0, 1.0), 0.0);
    } else {
      v_diffuse = diffuse_in;
      v_specular = specular_in;
    }
    v_fog = 1.0;
    if (k_vertex_fog == 3) {
      float distance = k_range_fog ? length(camera_position) : camera_position.z;
      v_fog = u_fog_end != u_fog_start ? clamp((u_fog_end - distance) / (u_fog_end - u_fog_start), 0.0, 1.0) : 1.0;
    }
  }
  for (int stage = 0; stage < 8; ++stage) {
    int generation = k_coord_generation[stage];
    vec4 coordinate;
    if (generation == 1) coordinate = vec4(camera_normal, 1.0);
    else if (generation == 2) coordinate = vec4(camera_position, 1.0);
    else if (generation == 3) {
      vec3 e = normalize(camera_position);
      coordinate = vec4(e - 2.0 * dot(camera_normal, e) * camera_normal, 1.0);
    } else coordinate = vec4(tex_set(k_coord_set[stage]), 1.0, 1.0);
    if (k_coord_transform[stage]) {
      // Three components through the matrix, as a row vector.
      coordinate = u_texture_matrix[stage] * vec4(coordinate.xyz, 1.0);
    }
    v_tex[stage] = coordinate;
  }
}
)";

const char FRAGMENT_BODY[] = R"(in vec4 v_diffuse;
in vec4 v_specular;
in vec4 v_tex[8];
in float v_fog;
in float v_fog_depth;  // camera depth under a w-friendly projection, else 0..1 depth
out vec4 o_colour;

uniform sampler2D u_texture[8];
uniform vec4 u_factor;
uniform float u_alpha_reference;
uniform float u_fog_start, u_fog_end, u_fog_density;
uniform vec3 u_fog_colour;

// Samplers may only be indexed by constants.
// A cube map (units 8-15, k_bound 2) is sampled with the coordinate's
// three components.
uniform samplerCube u_cube[8];
vec4 sample_stage(int stage, vec3 uvw) {
  if (k_bound[stage] == 2) {
    if (stage == 0) return texture(u_cube[0], uvw);
    if (stage == 1) return texture(u_cube[1], uvw);
    if (stage == 2) return texture(u_cube[2], uvw);
    if (stage == 3) return texture(u_cube[3], uvw);
    if (stage == 4) return texture(u_cube[4], uvw);
    if (stage == 5) return texture(u_cube[5], uvw);
    if (stage == 6) return texture(u_cube[6], uvw);
    return texture(u_cube[7], uvw);
  }
  vec2 uv = uvw.xy;
  if (stage == 0) return texture(u_texture[0], uv);
  if (stage == 1) return texture(u_texture[1], uv);
  if (stage == 2) return texture(u_texture[2], uv);
  if (stage == 3) return texture(u_texture[3], uv);
  if (stage == 4) return texture(u_texture[4], uv);
  if (stage == 5) return texture(u_texture[5], uv);
  if (stage == 6) return texture(u_texture[6], uv);
  return texture(u_texture[7], uv);
}

vec4 argument(int which, vec4 current, vec4 texel, vec4 temp) {
  if (which == 0) return v_diffuse;
  if (which == 1) return current;
  if (which == 2) return texel;
  if (which == 3) return u_factor;
  if (which == 4) return v_specular;
  return temp;
}

vec4 combine(int op, vec4 a, vec4 b, vec4 current, vec4 texel) {
  if (op == 2) return a;
  if (op == 3) return b;
  if (op == 4) return a * b;
  if (op == 5) return a * b * 2.0;
  if (op == 6) return a * b * 4.0;
  if (op == 7) return a + b;
  if (op == 10) return a - b;
  if (op == 11) return a + b - a * b;
  if (op == 12) return mix(b, a, v_diffuse.a);
  if (op == 13) return mix(b, a, texel.a);
  if (op == 14) return mix(b, a, u_factor.a);
  if (op == 16) return mix(b, a, current.a);
  if (op == 24) return vec4(clamp(4.0 * dot(a.rgb - 0.5, b.rgb - 0.5), 0.0, 1.0));
  return a;
}

void main() {
  vec4 current = v_diffuse;
  vec4 temp = vec4(0.0);
  for (int stage = 0; stage < 8; ++stage) {
    if (k_colour_op[stage] == 1) break;
    vec4 texel = k_bound[stage] != 0 ? sample_stage(stage, v_tex[stage].xyz) : vec4(1.0);
    vec4 c1 = argument(k_colour_arg1[stage], current, texel, temp);
    vec4 c2 = argument(k_colour_arg2[stage], current, texel, temp);
    vec4 a1 = argument(k_alpha_arg1[stage], current, texel, temp);
    vec4 a2 = argument(k_alpha_arg2[stage], current, texel, temp);
    vec3 colour = clamp(combine(k_colour_op[stage], c1, c2, current, texel).rgb, 0.0, 1.0);
    float alpha = k_alpha_op[stage] == 1 ? current.a
                                          : clamp(combine(k_alpha_op[stage], a1, a2, current, texel).a, 0.0, 1.0);
    if (k_colour_op[stage] == 24) alpha = colour.r;
    if (k_result[stage] == 5) temp = vec4(colour, alpha);
    else current = vec4(colour, alpha);
  }
  if (k_specular_add) current.rgb = clamp(current.rgb + v_specular.rgb, 0.0, 1.0);
  if (k_alpha_test) {
    float alpha8 = floor(current.a * 255.0 + 0.5);
    if (k_alpha_function == 5 && !(alpha8 > u_alpha_reference)) discard;
    if (k_alpha_function == 6 && !(alpha8 != u_alpha_reference)) discard;
    if (k_alpha_function == 1) discard;
  }
  if (k_fog) {
    float f = v_fog;
    if (k_table_fog == 3) {
      float z = v_fog_depth;
      f = u_fog_end != u_fog_start ? clamp((u_fog_end - z) / (u_fog_end - u_fog_start), 0.0, 1.0) : 1.0;
    } else if (k_table_fog == 1) {
      f = exp(-v_fog_depth * u_fog_density);
    }
    current.rgb = mix(u_fog_colour, current.rgb, f);
  }
  o_colour = current;
}
)";

std::string flag(const char* name, uint8_t value) {
  return std::string("const bool ") + name + (value != 0 ? " = true;\n" : " = false;\n");
}

std::string number(const char* name, uint8_t value) {
  return std::string("const int ") + name + " = " + std::to_string(value) + ";\n";
}

std::string list(const char* type, const char* name, const uint8_t* values, int count) {
  std::string text = std::string("const ") + type + " " + name + "[" + std::to_string(count) + "] = " + type + "[" +
                     std::to_string(count) + "](";
  for (int i = 0; i < count; ++i) {
    if (i != 0) text += ", ";
    text += type[0] == 'b' ? (values[i] != 0 ? "true" : "false") : std::to_string(values[i]);
  }
  return text + ");\n";
}

}  // namespace

static_assert(std::is_trivially_copyable_v<GFX_GL_PROGRAM_KEY> && alignof(GFX_GL_PROGRAM_KEY) == 1,
              "the key is compared as its bytes: single bytes only, no padding");

std::string GFX_GL_PROGRAM_KEY::bytes() const { return std::string(reinterpret_cast<const char*>(this), sizeof *this); }

std::string gfx_gl_vertex_shader(const GFX_GL_PROGRAM_KEY& key) {
  return "#version 330 core\n" + flag("k_pretransformed", key.pretransformed) + flag("k_has_normal", key.has_normal) +
         flag("k_has_diffuse", key.has_diffuse) + flag("k_has_specular", key.has_specular) +
         flag("k_lighting", key.lighting) + flag("k_specular_enable", key.specular) +
         flag("k_local_viewer", key.local_viewer) + flag("k_normalize", key.normalize) +
         flag("k_colour_vertex", key.colour_vertex) + list("int", "k_source", key.source, 4) +
         number("k_light_count", key.light_count) + list("int", "k_light_type", key.light_type, 8) +
         list("int", "k_coord_set", key.coord_set, 8) + list("int", "k_coord_generation", key.coord_generation, 8) +
         list("bool", "k_coord_transform", key.coord_transform, 8) + number("k_vertex_fog", key.vertex_fog) +
         flag("k_range_fog", key.range_fog) + flag("k_w_fog", key.w_fog) + VERTEX_BODY;
}

std::string gfx_gl_fragment_shader(const GFX_GL_PROGRAM_KEY& key) {
  return "#version 330 core\n" + list("int", "k_bound", key.bound, 8) + list("int", "k_colour_op", key.colour_op, 8) +
         list("int", "k_colour_arg1", key.colour_arg1, 8) + list("int", "k_colour_arg2", key.colour_arg2, 8) +
         list("int", "k_alpha_op", key.alpha_op, 8) + list("int", "k_alpha_arg1", key.alpha_arg1, 8) +
         list("int", "k_alpha_arg2", key.alpha_arg2, 8) + list("int", "k_result", key.result, 8) +
         flag("k_alpha_test", key.alpha_test) + number("k_alpha_function", key.alpha_function) +
         flag("k_specular_add", key.specular_add) + flag("k_fog", key.fog) + number("k_table_fog", key.table_fog) +
         FRAGMENT_BODY;
}
