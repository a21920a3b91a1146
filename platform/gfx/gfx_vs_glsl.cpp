// Vertex-shader tokens to GLSL 330: one GLSL statement per instruction over
// vec4 registers, the device's numeric rules as helper functions (the same
// rules as the interpreter in gfx_vs_program.cpp).
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/gfx/gfx_vertex_shader.h"
#include "platform/gfx/gfx_vs_rules.h"

namespace {

const char PRELUDE[] = R"(uniform vec4 c[96];
uniform vec2 u_viewport;
uniform bool u_w_fog;
out vec4 v_diffuse;
out vec4 v_specular;
out vec4 v_tex[8];
out float v_fog;
out float v_fog_depth;
float vs_inf() { return uintBitsToFloat(0x7F800000u); }
const float VS_MINUS_MAX = -3.40282347e38;
vec4 vs_rcp(float x) { return vec4(x == 1.0 ? 1.0 : (x == 0.0 ? vs_inf() : 1.0 / x)); }
vec4 vs_rsq(float x) { float v = abs(x); return vec4(v == 1.0 ? 1.0 : (v == 0.0 ? vs_inf() : 1.0 / sqrt(v))); }
vec4 vs_log(float x) { float v = abs(x); return vec4(v != 0.0 ? log2(v) : VS_MINUS_MAX); }
vec4 vs_expp(float x) { float f = floor(x); return vec4(exp2(f), x - f, exp2(x), 1.0); }
vec4 vs_logp(float x) {
  float v = abs(x);
  if (v == 0.0) return vec4(VS_MINUS_MAX, VS_MINUS_MAX, VS_MINUS_MAX, 1.0);
  uint bits = floatBitsToUint(v);
  return vec4(float(int(bits >> 23) - 127), uintBitsToFloat((bits & 0x7FFFFFu) | 0x3F800000u), log2(v), 1.0);
}
vec4 vs_lit(vec4 s) {
  vec4 d = vec4(1.0, 0.0, 0.0, 1.0);
  float power = clamp(s.w, -127.9961, 127.9961);
  if (s.x > 0.0) { d.y = s.x; if (s.y > 0.0) d.z = pow(s.y, power); }
  return d;
}
vec4 vs_min(vec4 a, vec4 b) { return vec4(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w); }
vec4 vs_max(vec4 a, vec4 b) { return vec4(a.x >= b.x ? a.x : b.x, a.y >= b.y ? a.y : b.y, a.z >= b.z ? a.z : b.z, a.w >= b.w ? a.w : b.w); }
int vs_address(float x) { return isnan(x) ? -1024 : int(floor(clamp(x, -1024.0, 1024.0))); }
)";

const char SWIZZLE[] = "xyzw";

std::string mask_text(uint8_t mask) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    if ((mask >> i) & 1) out += SWIZZLE[i];
  }
  return out;
}

std::string register_text(uint8_t type, int number, bool relative, bool constants_local) {
  const char* constants = constants_local ? "k" : "c";
  switch (type) {
    case GFX_VSR_TEMP: return "r" + std::to_string(number);
    case GFX_VSR_INPUT: return "v" + std::to_string(number);
    case GFX_VSR_CONST:
      if (relative) return std::string(constants) + "[clamp(a0 + " + std::to_string(number) + ", 0, 95)]";
      return std::string(constants) + "[" + std::to_string(number) + "]";
    case GFX_VSR_RASTER: return number == 0 ? "o_pos" : (number == 1 ? "o_fog" : "o_pts");
    case GFX_VSR_COLOUR: return "o_d" + std::to_string(number);
    default: return "o_t" + std::to_string(number);
  }
}

std::string source_text(const GFX_VS_OPERAND& s, int row, bool constants_local) {
  std::string text = register_text(s.type, s.number + row, s.relative, constants_local);
  if (s.swizzle != 0xE4) {
    text += '.';
    for (int i = 0; i < 4; ++i) text += SWIZZLE[(s.swizzle >> (2 * i)) & 3];
  }
  return s.negate ? "(-" + text + ")" : text;
}

std::string float_text(float value) {
  // Bit-exact: the def value as its bits.
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  char text[40];
  std::snprintf(text, sizeof text, "uintBitsToFloat(0x%08Xu)", bits);
  return text;
}

const char* ATTRIBUTE_TYPE[8] = {"float", "vec2", "vec3", "vec4", "vec4", "vec4", "vec2", "vec4"};

}  // namespace

std::string gfx_vs_to_glsl(const GFX_VS_PROGRAM& program, const GFX_VS_DECLARATION& declaration) {
  bool declared[GFX_VS_INPUTS] = {};
  uint8_t input_type[GFX_VS_INPUTS] = {};
  for (const GFX_VS_ELEMENT& e : declaration.elements) declared[e.input] = true, input_type[e.input] = e.type;
  bool has_def = false;
  for (const GFX_VS_INSTRUCTION& in : program.instructions) {
    has_def |= in.opcode == GFX_VSO_DEF;
    // A register the declaration does not load cannot be read.
    for (int i = 0; i < gfx_vs_source_count(in.opcode); ++i) {
      if (in.source[i].type == GFX_VSR_INPUT && !declared[in.source[i].number]) return std::string();
    }
  }
  std::string out = "#version 330 core\n";
  for (int i = 0; i < static_cast<int>(GFX_VS_INPUTS); ++i) {
    if (declared[i]) {
      out += "layout(location = " + std::to_string(i) + ") in " + ATTRIBUTE_TYPE[input_type[i]] + " a_v" +
             std::to_string(i) + ";\n";
    }
  }
  out += PRELUDE;
  out += "void main() {\n";
  for (int i = 0; i < static_cast<int>(GFX_VS_INPUTS); ++i) {
    const std::string name = "a_v" + std::to_string(i);
    std::string value = "vec4(0.0, 0.0, 0.0, 1.0)";
    if (declared[i]) {
      switch (input_type[i]) {
        case GFX_VSDT_FLOAT1: value = "vec4(" + name + ", 0.0, 0.0, 1.0)"; break;
        case GFX_VSDT_FLOAT2:
        case GFX_VSDT_SHORT2: value = "vec4(" + name + ", 0.0, 1.0)"; break;
        case GFX_VSDT_FLOAT3: value = "vec4(" + name + ", 1.0)"; break;
        // The colour arrives as its memory bytes blue, green, red, alpha.
        case GFX_VSDT_COLOUR: value = name + ".zyxw"; break;
        default: value = name; break;
      }
    }
    out += "  vec4 v" + std::to_string(i) + " = " + value + ";\n";
  }
  for (int i = 0; i < static_cast<int>(GFX_VS_TEMPS); ++i) out += "  vec4 r" + std::to_string(i) + " = vec4(0.0);\n";
  out += "  int a0 = 0;\n  vec4 o_pos = vec4(0.0), o_fog = vec4(1.0, 0.0, 0.0, 0.0), o_pts = vec4(0.0);\n";
  out += "  vec4 o_d0 = vec4(0.0), o_d1 = vec4(0.0);\n";
  for (int i = 0; i < 8; ++i) out += "  vec4 o_t" + std::to_string(i) + " = vec4(0.0);\n";
  if (has_def) {
    out += "  vec4 k[96] = c;\n";
    for (const GFX_VS_INSTRUCTION& in : program.instructions) {
      if (in.opcode != GFX_VSO_DEF) continue;
      out += "  k[" + std::to_string(in.destination.number) + "] = vec4(";
      for (int i = 0; i < 4; ++i) out += (i > 0 ? ", " : "") + float_text(in.value[i]);
      out += ");\n";
    }
  }
  for (const GFX_VS_INSTRUCTION& in : program.instructions) {
    if (in.opcode == GFX_VSO_NOP || in.opcode == GFX_VSO_DEF) continue;
    std::string s[3];
    const int sources = gfx_vs_source_count(in.opcode);
    for (int i = 0; i < sources; ++i) s[i] = source_text(in.source[i], 0, has_def);
    std::string value;
    switch (in.opcode) {
      case GFX_VSO_MOV: value = s[0]; break;
      case GFX_VSO_ADD: value = "(" + s[0] + " + " + s[1] + ")"; break;
      case GFX_VSO_SUB: value = "(" + s[0] + " - " + s[1] + ")"; break;
      case GFX_VSO_MAD: value = "(" + s[0] + " * " + s[1] + " + " + s[2] + ")"; break;
      case GFX_VSO_MUL: value = "(" + s[0] + " * " + s[1] + ")"; break;
      case GFX_VSO_RCP: value = "vs_rcp(" + s[0] + ".w)"; break;
      case GFX_VSO_RSQ: value = "vs_rsq(" + s[0] + ".w)"; break;
      case GFX_VSO_DP3: value = "vec4(dot(" + s[0] + ".xyz, " + s[1] + ".xyz))"; break;
      case GFX_VSO_DP4: value = "vec4(dot(" + s[0] + ", " + s[1] + "))"; break;
      case GFX_VSO_MIN: value = "vs_min(" + s[0] + ", " + s[1] + ")"; break;
      case GFX_VSO_MAX: value = "vs_max(" + s[0] + ", " + s[1] + ")"; break;
      case GFX_VSO_SLT: value = "vec4(lessThan(" + s[0] + ", " + s[1] + "))"; break;
      case GFX_VSO_SGE: value = "vec4(greaterThanEqual(" + s[0] + ", " + s[1] + "))"; break;
      case GFX_VSO_EXP: value = "vec4(exp2(" + s[0] + ".w))"; break;
      case GFX_VSO_LOG: value = "vs_log(" + s[0] + ".w)"; break;
      case GFX_VSO_EXPP: value = "vs_expp(" + s[0] + ".w)"; break;
      case GFX_VSO_LOGP: value = "vs_logp(" + s[0] + ".w)"; break;
      case GFX_VSO_LIT: value = "vs_lit(" + s[0] + ")"; break;
      case GFX_VSO_DST: value = "vec4(1.0, " + s[0] + ".y * " + s[1] + ".y, " + s[0] + ".z, " + s[1] + ".w)"; break;
      case GFX_VSO_FRC: value = "(" + s[0] + " - floor(" + s[0] + "))"; break;
      default: {
        const int rows = gfx_vs_matrix_rows(in.opcode);
        const bool four = in.opcode == GFX_VSO_M4X4 || in.opcode == GFX_VSO_M4X3;
        value = "vec4(";
        for (int row = 0; row < 4; ++row) {
          if (row > 0) value += ", ";
          if (row >= rows) {
            value += "0.0";
            continue;
          }
          const std::string m = source_text(in.source[1], row, has_def);
          value += four ? "dot(" + s[0] + ", " + m + ")" : "dot(" + s[0] + ".xyz, " + m + ".xyz)";
        }
        value += ")";
        break;
      }
    }
    const GFX_VS_OPERAND& d = in.destination;
    if (d.type == GFX_VSR_ADDRESS) {
      out += "  a0 = vs_address(" + value + ".x);\n";
      continue;
    }
    const std::string mask = mask_text(d.mask);
    out += "  " + register_text(d.type, d.number, false, false) + "." + mask + " = " + value + "." + mask + ";\n";
  }
  out +=
      "  gl_Position = vec4(o_pos.x + o_pos.w / u_viewport.x, -o_pos.y + o_pos.w / u_viewport.y,\n"
      "                     2.0 * o_pos.z - o_pos.w, o_pos.w);\n"
      "  v_fog_depth = u_w_fog ? o_pos.w : (o_pos.w != 0.0 ? o_pos.z / o_pos.w : o_pos.z);\n"
      "  v_diffuse = clamp(o_d0, 0.0, 1.0);\n"
      "  v_specular = clamp(o_d1, 0.0, 1.0);\n"
      "  v_fog = o_fog.x;\n"
      "  gl_PointSize = o_pts.x;\n";
  for (int i = 0; i < 8; ++i) out += "  v_tex[" + std::to_string(i) + "] = o_t" + std::to_string(i) + ";\n";
  out += "}\n";
  return out;
}

bool gfx_vs_prepare(const uint32_t* declaration, const uint32_t* function, uint32_t words, GFX_VS_SHADER* shader) {
  if (!gfx_vs_parse_declaration(declaration, GFX_VS_MAX_DECLARATION_WORDS, &shader->declaration) ||
      !gfx_vs_parse(function, words, &shader->program)) {
    return false;
  }
  shader->glsl = gfx_vs_to_glsl(shader->program, shader->declaration);
  return !shader->glsl.empty();
}
