// Reading vertex-shader and declaration tokens, and the CPU interpreter of
// the tokens (the reference the GL translation is measured against).
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/gfx/gfx_vertex_shader.h"
#include "platform/gfx/gfx_vs_rules.h"

namespace {

constexpr uint32_t PARAMETER_BIT = 0x80000000u;

bool read_destination(uint32_t token, GFX_VS_OPERAND* out) {
  // Bits 11-15 and 20-27 (ps result modifiers and shifts) mean nothing here.
  if ((token & PARAMETER_BIT) == 0 || (token & 0x0FF0F800u) != 0) return false;
  *out = GFX_VS_OPERAND{};
  out->type = static_cast<uint8_t>((token >> 28) & 7);
  out->number = static_cast<uint16_t>(token & 0x7FF);
  out->mask = static_cast<uint8_t>((token >> 16) & 15);
  return out->mask != 0;
}

bool read_source(uint32_t token, GFX_VS_OPERAND* out) {
  if ((token & PARAMETER_BIT) == 0 || (token & 0x0000D800u) != 0) return false;
  const uint32_t modifier = (token >> 24) & 15;
  if (modifier > 1) return false;
  *out = GFX_VS_OPERAND{};
  out->type = static_cast<uint8_t>((token >> 28) & 7);
  out->number = static_cast<uint16_t>(token & 0x7FF);
  out->swizzle = static_cast<uint8_t>((token >> 16) & 255);
  out->negate = modifier == 1;
  out->relative = (token & 0x2000u) != 0;
  return true;
}

float as_float(uint32_t word) {
  float f = 0;
  std::memcpy(&f, &word, 4);
  return f;
}

}  // namespace

int gfx_vs_source_count(uint16_t opcode) {
  switch (opcode) {
    case GFX_VSO_NOP: return 0;
    case GFX_VSO_MOV:
    case GFX_VSO_RCP:
    case GFX_VSO_RSQ:
    case GFX_VSO_EXP:
    case GFX_VSO_LOG:
    case GFX_VSO_LIT:
    case GFX_VSO_FRC:
    case GFX_VSO_EXPP:
    case GFX_VSO_LOGP: return 1;
    case GFX_VSO_ADD:
    case GFX_VSO_SUB:
    case GFX_VSO_MUL:
    case GFX_VSO_DP3:
    case GFX_VSO_DP4:
    case GFX_VSO_MIN:
    case GFX_VSO_MAX:
    case GFX_VSO_SLT:
    case GFX_VSO_SGE:
    case GFX_VSO_DST:
    case GFX_VSO_M4X4:
    case GFX_VSO_M4X3:
    case GFX_VSO_M3X4:
    case GFX_VSO_M3X3:
    case GFX_VSO_M3X2: return 2;
    case GFX_VSO_MAD: return 3;
    default: return -1;
  }
}

int gfx_vs_matrix_rows(uint16_t opcode) {
  switch (opcode) {
    case GFX_VSO_M4X4:
    case GFX_VSO_M3X4: return 4;
    case GFX_VSO_M4X3:
    case GFX_VSO_M3X3: return 3;
    case GFX_VSO_M3X2: return 2;
    default: return 0;
  }
}

bool gfx_vs_destination_ok(const GFX_VS_OPERAND& d, uint16_t opcode, bool version_1_1) {
  switch (d.type) {
    case GFX_VSR_TEMP: return d.number < GFX_VS_TEMPS;
    case GFX_VSR_ADDRESS: return version_1_1 && d.number == 0 && d.mask == 1 && opcode == GFX_VSO_MOV;
    case GFX_VSR_RASTER: return d.number < 3;
    case GFX_VSR_COLOUR: return d.number < 2;
    case GFX_VSR_TEXTURE: return d.number < 8;
    default: return false;
  }
}

bool gfx_vs_source_ok(const GFX_VS_OPERAND& s, uint32_t rows, bool version_1_1) {
  if (s.relative) return version_1_1 && s.type == GFX_VSR_CONST;
  const uint32_t last = s.number + (rows == 0 ? 0 : rows - 1);
  switch (s.type) {
    case GFX_VSR_TEMP: return last < GFX_VS_TEMPS;
    case GFX_VSR_INPUT: return last < GFX_VS_INPUTS;
    case GFX_VSR_CONST: return last < GFX_VS_CONSTANTS;
    default: return false;
  }
}

bool gfx_vs_parse(const uint32_t* tokens, size_t count, GFX_VS_PROGRAM* program) {
  program->instructions.clear();
  if (tokens == nullptr || count < 2) return false;
  if (tokens[0] != GFX_VS_VERSION_1_0 && tokens[0] != GFX_VS_VERSION_1_1) return false;
  program->version = tokens[0];
  const bool version_1_1 = tokens[0] == GFX_VS_VERSION_1_1;
  size_t at = 1;
  while (at < count) {
    const uint32_t token = tokens[at++];
    if (token == GFX_VS_END) return true;
    if ((token & 0xFFFFu) == 0xFFFEu) {
      // A comment: its length in words follows in bits 16-30.
      const size_t words = (token >> 16) & 0x7FFF;
      if ((token & PARAMETER_BIT) != 0 || words > count - at) break;
      at += words;
      continue;
    }
    if ((token & 0xFFFF0000u) != 0) break;
    GFX_VS_INSTRUCTION instruction{};
    instruction.opcode = static_cast<uint16_t>(token);
    if (instruction.opcode == GFX_VSO_DEF) {
      if (count - at < 5 || !read_destination(tokens[at], &instruction.destination)) break;
      const GFX_VS_OPERAND& d = instruction.destination;
      if (d.type != GFX_VSR_CONST || d.number >= GFX_VS_CONSTANTS || d.mask != 15) break;
      for (int i = 0; i < 4; ++i) instruction.value[i] = as_float(tokens[at + 1 + i]);
      at += 5;
      program->instructions.push_back(instruction);
      continue;
    }
    const int sources = gfx_vs_source_count(instruction.opcode);
    if (sources < 0) break;
    if (sources == 0) {
      program->instructions.push_back(instruction);
      continue;
    }
    if (count - at < static_cast<size_t>(sources) + 1) break;
    if (!read_destination(tokens[at++], &instruction.destination) ||
        !gfx_vs_destination_ok(instruction.destination, instruction.opcode, version_1_1)) {
      break;
    }
    bool ok = true;
    for (int i = 0; i < sources && ok; ++i) {
      const uint32_t rows = i == 1 ? static_cast<uint32_t>(gfx_vs_matrix_rows(instruction.opcode)) : 0;
      ok = read_source(tokens[at++], &instruction.source[i]) && gfx_vs_source_ok(instruction.source[i], rows, version_1_1);
    }
    if (!ok) break;
    program->instructions.push_back(instruction);
  }
  program->instructions.clear();
  return false;
}

bool gfx_vs_parse_declaration(const uint32_t* tokens, size_t max_words, GFX_VS_DECLARATION* declaration) {
  *declaration = GFX_VS_DECLARATION{};
  if (tokens == nullptr) return false;
  bool stream_set = false;
  bool used[GFX_VS_INPUTS] = {};
  size_t at = 0;
  while (at < max_words) {
    const uint32_t token = tokens[at++];
    if (token == 0xFFFFFFFFu) return stream_set && !declaration->elements.empty();
    const uint32_t kind = token >> 29;
    if (kind == 0 && token == 0) continue;  // nothing
    if (kind == 1) {
      // Only stream 0 feeds a shader here.
      if ((token & 0x1FFFFFFFu) != 0 || stream_set) break;
      stream_set = true;
      continue;
    }
    if (kind == 2 && stream_set) {
      if ((token & 0x10000000u) != 0) {
        const uint32_t words = (token >> 16) & 15;
        if ((token & 0x0FF0FFFFu) != 0) break;
        declaration->stride += words * 4;
        continue;
      }
      const uint32_t type = (token >> 16) & 15;
      const uint32_t input = token & 0xFFFF;
      if ((token & 0x0FF00000u) != 0 || type > GFX_VSDT_SHORT4 || input >= GFX_VS_INPUTS || used[input]) break;
      used[input] = true;
      declaration->elements.push_back({static_cast<uint8_t>(input), static_cast<uint8_t>(type), declaration->stride});
      static const uint32_t SIZES[8] = {4, 8, 12, 16, 4, 4, 4, 8};
      declaration->stride += SIZES[type];
      continue;
    }
    if (kind == 4) {
      const uint32_t registers = (token >> 25) & 15;
      const uint32_t first = token & 0x7F;
      if ((token & 0x01FFFF80u) != 0 || first + registers > GFX_VS_CONSTANTS || registers * 4 > max_words - at) break;
      for (uint32_t r = 0; r < registers; ++r) {
        declaration->constant_registers.push_back(first + r);
        for (int i = 0; i < 4; ++i) declaration->constant_values.push_back(as_float(tokens[at++]));
      }
      continue;
    }
    break;
  }
  *declaration = GFX_VS_DECLARATION{};
  return false;
}

void gfx_vs_load_inputs(const GFX_VS_DECLARATION& declaration, const uint8_t* vertex, float inputs[16][4]) {
  for (int r = 0; r < 16; ++r) inputs[r][0] = inputs[r][1] = inputs[r][2] = 0, inputs[r][3] = 1;
  for (const GFX_VS_ELEMENT& e : declaration.elements) {
    const uint8_t* p = vertex + e.offset;
    float* v = inputs[e.input];
    switch (e.type) {
      case GFX_VSDT_FLOAT1:
      case GFX_VSDT_FLOAT2:
      case GFX_VSDT_FLOAT3:
      case GFX_VSDT_FLOAT4:
        for (int i = 0; i <= e.type; ++i) std::memcpy(&v[i], p + 4 * i, 4);
        break;
      case GFX_VSDT_COLOUR:
        // Memory order blue, green, red, alpha; the register reads red first.
        v[0] = p[2] / 255.0f, v[1] = p[1] / 255.0f, v[2] = p[0] / 255.0f, v[3] = p[3] / 255.0f;
        break;
      case GFX_VSDT_UBYTE4:
        for (int i = 0; i < 4; ++i) v[i] = p[i];
        break;
      default: {
        const int n = e.type == GFX_VSDT_SHORT2 ? 2 : 4;
        for (int i = 0; i < n; ++i) {
          int16_t s = 0;
          std::memcpy(&s, p + 2 * i, 2);
          v[i] = s;
        }
        break;
      }
    }
  }
}

namespace {

struct MACHINE {
  float r[GFX_VS_TEMPS][4] = {};
  float c[GFX_VS_CONSTANTS][4];
  const float (*v)[4];
  int a0 = 0;
  float out[3 + 2 + 8][4] = {};  // oPos, oFog, oPts, oD0, oD1, oT0-oT7

  const float* reg(uint8_t type, int number) const {
    switch (type) {
      case GFX_VSR_TEMP: return r[number];
      case GFX_VSR_INPUT: return v[number];
      default: return c[number];
    }
  }
  // A source with the rows offset of the matrix macros.
  void fetch(const GFX_VS_OPERAND& s, int row, float value[4]) const {
    int number = s.number + row;
    if (s.relative) number = gfx_vs_clamp_constant(a0 + number);
    const float* p = reg(s.type, number);
    for (int i = 0; i < 4; ++i) {
      const float x = p[(s.swizzle >> (2 * i)) & 3];
      value[i] = s.negate ? -x : x;
    }
  }
  float* destination(const GFX_VS_OPERAND& d) {
    switch (d.type) {
      case GFX_VSR_TEMP: return r[d.number];
      case GFX_VSR_RASTER: return out[d.number];
      case GFX_VSR_COLOUR: return out[3 + d.number];
      default: return out[5 + d.number];
    }
  }
};

float dot(const float* a, const float* b, int n) {
  float sum = a[0] * b[0];
  for (int i = 1; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

float saturate(float x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

}  // namespace

float gfx_vs_rcp(float x) {
  if (x == 1.0f) return 1.0f;
  if (x == 0.0f) return std::numeric_limits<float>::infinity();
  return 1.0f / x;
}

float gfx_vs_rsq(float x) {
  const float v = std::fabs(x);
  if (v == 1.0f) return 1.0f;
  if (v == 0.0f) return std::numeric_limits<float>::infinity();
  return 1.0f / std::sqrt(v);
}

int gfx_vs_clamp_constant(int index) { return std::clamp(index, 0, static_cast<int>(GFX_VS_CONSTANTS) - 1); }

int gfx_vs_floor_address(float x) {
  // Out-of-range values clamp like the index they become.
  if (!(x > -1024.0f)) return -1024;
  if (x > 1024.0f) return 1024;
  return static_cast<int>(std::floor(x));
}

void gfx_vs_run(const GFX_VS_PROGRAM& program, const float inputs[16][4], const float constants[96][4],
                GFX_VS_OUTPUT* output) {
  MACHINE m;
  m.v = inputs;
  std::memcpy(m.c, constants, sizeof m.c);
  m.out[1][0] = 1.0f;
  for (const GFX_VS_INSTRUCTION& in : program.instructions) {
    if (in.opcode == GFX_VSO_DEF) std::memcpy(m.c[in.destination.number], in.value, sizeof in.value);
  }
  for (const GFX_VS_INSTRUCTION& in : program.instructions) {
    if (in.opcode == GFX_VSO_NOP || in.opcode == GFX_VSO_DEF) continue;
    float a[4], b[4], c[4], result[4] = {0, 0, 0, 0};
    const int sources = gfx_vs_source_count(in.opcode);
    if (sources > 0) m.fetch(in.source[0], 0, a);
    if (sources > 1 && gfx_vs_matrix_rows(in.opcode) == 0) m.fetch(in.source[1], 0, b);
    if (sources > 2) m.fetch(in.source[2], 0, c);
    switch (in.opcode) {
      case GFX_VSO_MOV: std::memcpy(result, a, sizeof a); break;
      case GFX_VSO_ADD: for (int i = 0; i < 4; ++i) result[i] = a[i] + b[i]; break;
      case GFX_VSO_SUB: for (int i = 0; i < 4; ++i) result[i] = a[i] - b[i]; break;
      case GFX_VSO_MAD: for (int i = 0; i < 4; ++i) result[i] = a[i] * b[i] + c[i]; break;
      case GFX_VSO_MUL: for (int i = 0; i < 4; ++i) result[i] = a[i] * b[i]; break;
      case GFX_VSO_RCP: std::fill(result, result + 4, gfx_vs_rcp(a[3])); break;
      case GFX_VSO_RSQ: std::fill(result, result + 4, gfx_vs_rsq(a[3])); break;
      case GFX_VSO_DP3: std::fill(result, result + 4, dot(a, b, 3)); break;
      case GFX_VSO_DP4: std::fill(result, result + 4, dot(a, b, 4)); break;
      case GFX_VSO_MIN: for (int i = 0; i < 4; ++i) result[i] = a[i] < b[i] ? a[i] : b[i]; break;
      case GFX_VSO_MAX: for (int i = 0; i < 4; ++i) result[i] = a[i] >= b[i] ? a[i] : b[i]; break;
      case GFX_VSO_SLT: for (int i = 0; i < 4; ++i) result[i] = a[i] < b[i] ? 1.0f : 0.0f; break;
      case GFX_VSO_SGE: for (int i = 0; i < 4; ++i) result[i] = a[i] >= b[i] ? 1.0f : 0.0f; break;
      case GFX_VSO_EXP: std::fill(result, result + 4, std::exp2(a[3])); break;
      case GFX_VSO_LOG: {
        const float v = std::fabs(a[3]);
        std::fill(result, result + 4, v != 0 ? std::log2(v) : -FLT_MAX);
        break;
      }
      case GFX_VSO_EXPP: {
        const float f = std::floor(a[3]);
        result[0] = std::exp2(f), result[1] = a[3] - f, result[2] = std::exp2(a[3]), result[3] = 1.0f;
        break;
      }
      case GFX_VSO_LOGP: {
        const float v = std::fabs(a[3]);
        if (v != 0) {
          uint32_t bits = 0;
          std::memcpy(&bits, &v, 4);
          const uint32_t mantissa = (bits & 0x7FFFFFu) | 0x3F800000u;
          result[0] = static_cast<float>(static_cast<int>(bits >> 23) - 127);
          std::memcpy(&result[1], &mantissa, 4);
          result[2] = std::log2(v);
        } else {
          result[0] = result[1] = result[2] = -FLT_MAX;
        }
        result[3] = 1.0f;
        break;
      }
      case GFX_VSO_LIT: {
        result[0] = 1, result[3] = 1;
        const float power = std::clamp(a[3], -GFX_VS_LIT_MAX_POWER, GFX_VS_LIT_MAX_POWER);
        if (a[0] > 0) {
          result[1] = a[0];
          if (a[1] > 0) result[2] = std::pow(a[1], power);
        }
        break;
      }
      case GFX_VSO_DST: result[0] = 1, result[1] = a[1] * b[1], result[2] = a[2], result[3] = b[3]; break;
      case GFX_VSO_FRC: for (int i = 0; i < 4; ++i) result[i] = a[i] - std::floor(a[i]); break;
      default: {
        const int rows = gfx_vs_matrix_rows(in.opcode);
        const int width = in.opcode == GFX_VSO_M4X4 || in.opcode == GFX_VSO_M4X3 ? 4 : 3;
        for (int row = 0; row < rows; ++row) {
          m.fetch(in.source[1], row, b);
          result[row] = dot(a, b, width);
        }
        break;
      }
    }
    const GFX_VS_OPERAND& d = in.destination;
    if (d.type == GFX_VSR_ADDRESS) {
      m.a0 = gfx_vs_floor_address(result[0]);
      continue;
    }
    float* target = m.destination(d);
    for (int i = 0; i < 4; ++i) {
      if ((d.mask >> i) & 1) target[i] = result[i];
    }
  }
  std::memcpy(output->position, m.out[0], sizeof output->position);
  output->fog = m.out[1][0];
  output->point_size = m.out[2][0];
  for (int i = 0; i < 4; ++i) output->diffuse[i] = saturate(m.out[3][i]), output->specular[i] = saturate(m.out[4][i]);
  std::memcpy(output->texture, m.out[5], sizeof output->texture);
}

void gfx_vs_clip_position(const float position[4], float viewport_width, float viewport_height, float out[4]) {
  const float w = position[3];
  // Top-left origin: y turns over; depth 0..w becomes -w..w; half a pixel
  // moves the device's pixel centres onto GL's.
  out[0] = position[0] + w / viewport_width;
  out[1] = -position[1] + w / viewport_height;
  out[2] = 2.0f * position[2] - w;
  out[3] = w;
}
