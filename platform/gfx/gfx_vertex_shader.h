// Vertex shaders of the device facade: the vs.1.0/1.1 assembler language,
// its 32-bit token stream, the vertex declaration tokens that feed it, a CPU
// interpreter of the tokens, and the GLSL 330 translation the GL backend runs.
//
// Token stream (little-endian 32-bit words):
//   version      0xFFFE0100 (vs.1.0) or 0xFFFE0101 (vs.1.1), first word
//   instruction  opcode in bits 0-15 (GFX_VSO_*), then its parameters
//   destination  bit 31 | type << 28 (bits 28-30) | write mask << 16 (bits 16-19) | number (bits 0-10)
//   source       bit 31 | type << 28 | modifier << 24 (1 negate) | swizzle << 16 (two bits per
//                component, x first) | relative (bit 13, constants through a0.x) | number (bits 0-10)
//   def          opcode 0x51, a constant destination, four float words
//   comment      0xFFFE | words << 16 (bits 16-30), then that many words skipped
//   end          0x0000FFFF
// Register types: 0 temp r0-r11, 1 input v0-v15, 2 constant c0-c95, 3 address a0,
// 4 rasteriser out (0 oPos, 1 oFog, 2 oPts), 5 colour out oD0-oD1, 6 texture out oT0-oT7.
//
// Declaration tokens (stream 0 only): 0x20000000 | stream (stream), 0x40000000 |
// type << 16 | register (a register of the vertex: type 0-3 float1-4, 4 packed
// colour in memory order B, G, R, A, 5 four unsigned bytes, 6-7 two or four
// signed shorts), 0x50000000 | words << 16 (skip), 0x80000000 | count << 25 |
// first (count constant registers follow, four floats each), 0xFFFFFFFF end.
//
// Numeric rules as the device's: rcp(0) = +inf, rcp(1) = 1; rsq of |x|;
// exp, log, expp, logp and the scalar ops read the source's w after the
// swizzle; log(0) = -FLT_MAX; mov a0.x floors; relative constant indices are
// clamped to 0-95; lit clamps the power to +-127.9961; sge and slt give 1 or 0;
// the colour outputs are saturated. Every reader here takes outside input
// (shader files, compiled words) and refuses whatever it does not understand.
// Pure functions, no state: any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t GFX_VS_VERSION_1_0 = 0xFFFE0100u;
constexpr uint32_t GFX_VS_VERSION_1_1 = 0xFFFE0101u;
constexpr uint32_t GFX_VS_END = 0x0000FFFFu;
constexpr uint32_t GFX_VS_CONSTANTS = 96;
constexpr uint32_t GFX_VS_TEMPS = 12;
constexpr uint32_t GFX_VS_INPUTS = 16;
// Instruction slots a validated shader may use (macros count their rows).
constexpr uint32_t GFX_VS_MAX_SLOTS = 128;
// The assembler's skip-validation flag.
constexpr uint32_t GFX_VS_ASSEMBLE_SKIP_VALIDATION = 2;

enum GFX_VS_OPCODE : uint16_t {
  GFX_VSO_NOP = 0, GFX_VSO_MOV = 1, GFX_VSO_ADD = 2, GFX_VSO_SUB = 3, GFX_VSO_MAD = 4, GFX_VSO_MUL = 5,
  GFX_VSO_RCP = 6, GFX_VSO_RSQ = 7, GFX_VSO_DP3 = 8, GFX_VSO_DP4 = 9, GFX_VSO_MIN = 10, GFX_VSO_MAX = 11,
  GFX_VSO_SLT = 12, GFX_VSO_SGE = 13, GFX_VSO_EXP = 14, GFX_VSO_LOG = 15, GFX_VSO_LIT = 16, GFX_VSO_DST = 17,
  GFX_VSO_FRC = 19, GFX_VSO_M4X4 = 20, GFX_VSO_M4X3 = 21, GFX_VSO_M3X4 = 22, GFX_VSO_M3X3 = 23,
  GFX_VSO_M3X2 = 24, GFX_VSO_EXPP = 78, GFX_VSO_LOGP = 79, GFX_VSO_DEF = 81,
};

enum GFX_VS_REGISTER : uint8_t {
  GFX_VSR_TEMP = 0, GFX_VSR_INPUT = 1, GFX_VSR_CONST = 2, GFX_VSR_ADDRESS = 3, GFX_VSR_RASTER = 4,
  GFX_VSR_COLOUR = 5, GFX_VSR_TEXTURE = 6,
};

enum GFX_VS_DATA_TYPE : uint8_t {
  GFX_VSDT_FLOAT1 = 0, GFX_VSDT_FLOAT2 = 1, GFX_VSDT_FLOAT3 = 2, GFX_VSDT_FLOAT4 = 3, GFX_VSDT_COLOUR = 4,
  GFX_VSDT_UBYTE4 = 5, GFX_VSDT_SHORT2 = 6, GFX_VSDT_SHORT4 = 7,
};

struct GFX_VS_OPERAND {
  uint8_t type;      // GFX_VSR_*
  uint16_t number;   // register number, or the offset added to a0.x when relative
  uint8_t mask;      // destinations: write mask, bit 0 x .. bit 3 w
  uint8_t swizzle;   // sources: two bits per component, x in bits 0-1
  bool negate;       // sources only
  bool relative;     // constants only: c[a0.x + number]
};

struct GFX_VS_INSTRUCTION {
  uint16_t opcode;  // GFX_VSO_*
  GFX_VS_OPERAND destination;
  GFX_VS_OPERAND source[3];
  float value[4];  // def only
};

struct GFX_VS_PROGRAM {
  uint32_t version;  // GFX_VS_VERSION_*
  std::vector<GFX_VS_INSTRUCTION> instructions;
};

struct GFX_VS_ELEMENT {
  uint8_t input;    // v register
  uint8_t type;     // GFX_VSDT_*
  uint32_t offset;  // bytes from the vertex's start
};

struct GFX_VS_DECLARATION {
  std::vector<GFX_VS_ELEMENT> elements;
  uint32_t stride;  // bytes the elements and skips cover
  std::vector<uint32_t> constant_registers;  // register of each constant below
  std::vector<float> constant_values;        // four floats per register
};

// A shader as a device holds it: tokens read, declaration read, GLSL made.
struct GFX_VS_SHADER {
  GFX_VS_PROGRAM program;
  GFX_VS_DECLARATION declaration;
  std::string glsl;
};

// Declarations are read up to their end token, never beyond this many words.
constexpr size_t GFX_VS_MAX_DECLARATION_WORDS = 1024;

// What one vertex leaves in the output registers, colours saturated.
struct GFX_VS_OUTPUT {
  float position[4];
  float diffuse[4];
  float specular[4];
  float texture[8][4];
  float fog;
  float point_size;
};

// Assembles text (length bytes, a zero ends it early) into tokens; false and
// no tokens for anything it does not understand. flags: GFX_VS_ASSEMBLE_SKIP_VALIDATION
// drops the slot limit and the one-constant and one-input rules (register
// kinds and ranges are always checked).
bool gfx_vs_assemble(const char* text, size_t length, uint32_t flags, std::vector<uint32_t>* tokens);

// Reads a token stream of at most count words up to its end token; false for
// anything unknown, out of range or cut short.
bool gfx_vs_parse(const uint32_t* tokens, size_t count, GFX_VS_PROGRAM* program);

// Reads declaration tokens up to the end token, at most max_words words.
bool gfx_vs_parse_declaration(const uint32_t* tokens, size_t max_words, GFX_VS_DECLARATION* declaration);

// The input registers of one vertex (stride bytes at vertex) as the
// declaration loads them; registers it does not name hold (0, 0, 0, 1).
void gfx_vs_load_inputs(const GFX_VS_DECLARATION& declaration, const uint8_t* vertex, float inputs[16][4]);

// Runs the program on one vertex with the constant registers as given (the
// program's def values replace theirs).
void gfx_vs_run(const GFX_VS_PROGRAM& program, const float inputs[16][4], const float constants[96][4],
                GFX_VS_OUTPUT* output);

// The program as a GLSL 330 vertex shader: attributes at the locations of
// their v registers, uniform vec4 c[96], vec2 u_viewport and bool u_w_fog
// (fog by w), outputs matching the fixed-function fragment stage (v_diffuse,
// v_specular, v_tex[8], v_fog, v_fog_depth) and gl_Position in GL clip conventions (see
// gfx_vs_clip_position). Empty when the declaration cannot feed the program.
std::string gfx_vs_to_glsl(const GFX_VS_PROGRAM& program, const GFX_VS_DECLARATION& declaration);

// Reads the declaration and words function tokens and translates them;
// false when any of the three fails (the device's shader creation).
bool gfx_vs_prepare(const uint32_t* declaration, const uint32_t* function, uint32_t words, GFX_VS_SHADER* shader);

// The device's clip position (y up, depth 0..w) turned into GL's with the
// device's pixel centres, as the translated shader writes it.
void gfx_vs_clip_position(const float position[4], float viewport_width, float viewport_height, float out[4]);
