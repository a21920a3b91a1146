// Fuzz target: the vertex-shader readers (assembler, token reader,
// declaration reader), the GLSL translation and the interpreter.
//
// First byte: bit 0 set reads the rest as compiled tokens (little-endian
// words), clear as assembler text (bit 1: without validation); bits 2-3 pick
// one of the render core's four declarations, or with bits 4 set the
// declaration is read from the input's last 64 bytes as words. Checks that
// assembled tokens always read back, that a program that reads only declared
// registers always translates, and runs three vertices made of input bytes
// through the interpreter with constants made of input bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_vertex_shader.h"

namespace {

constexpr uint32_t STREAM0 = 0x20000000u;
constexpr uint32_t END = 0xFFFFFFFFu;
constexpr uint32_t element(uint32_t input, uint32_t type) { return 0x40000000u | type << 16 | input; }

const std::vector<uint32_t> DECLARATIONS[4] = {
    {STREAM0, element(0, 2), element(3, 2), element(4, 1), END},
    {STREAM0, element(0, 2), element(2, 4), element(3, 2), element(4, 1), END},
    {STREAM0, element(0, 2), element(1, 0), element(2, 4), element(3, 2), element(4, 1), END},
    {STREAM0, element(0, 3), element(1, 1), END},
};

std::vector<uint32_t> words(const uint8_t* data, size_t size) {
  std::vector<uint32_t> out(size / 4);
  if (!out.empty()) std::memcpy(out.data(), data, out.size() * 4);
  return out;
}

bool reads_undeclared(const GFX_VS_PROGRAM& program, const GFX_VS_DECLARATION& declaration) {
  bool declared[GFX_VS_INPUTS] = {};
  for (const GFX_VS_ELEMENT& e : declaration.elements) declared[e.input] = true;
  for (const GFX_VS_INSTRUCTION& in : program.instructions) {
    for (const GFX_VS_OPERAND& s : in.source) {
      if (in.opcode != GFX_VSO_DEF && s.type == GFX_VSR_INPUT && !declared[s.number]) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const uint8_t* body = data + 1;
  const size_t length = size - 1;
  GFX_VS_DECLARATION declaration;
  if ((mode & 0x10) != 0) {
    const size_t tail = length < 64 ? length : 64;
    const std::vector<uint32_t> tokens = words(body + length - tail, tail);
    if (!gfx_vs_parse_declaration(tokens.data(), tokens.size(), &declaration)) return 0;
  } else {
    const std::vector<uint32_t>& tokens = DECLARATIONS[(mode >> 2) & 3];
    if (!gfx_vs_parse_declaration(tokens.data(), tokens.size(), &declaration)) std::abort();
  }
  GFX_VS_PROGRAM program;
  if ((mode & 1) != 0) {
    const std::vector<uint32_t> tokens = words(body, length);
    if (!gfx_vs_parse(tokens.data(), tokens.size(), &program)) return 0;
  } else {
    std::vector<uint32_t> tokens;
    const uint32_t flags = (mode & 2) != 0 ? GFX_VS_ASSEMBLE_SKIP_VALIDATION : 0;
    if (!gfx_vs_assemble(reinterpret_cast<const char*>(body), length, flags, &tokens)) return 0;
    if (!gfx_vs_parse(tokens.data(), tokens.size(), &program)) std::abort();
  }
  const std::string glsl = gfx_vs_to_glsl(program, declaration);
  if (glsl.empty() != reads_undeclared(program, declaration)) std::abort();
  // Constants and vertices from the input bytes, repeated as needed.
  float constants[96][4];
  uint8_t* constant_bytes = reinterpret_cast<uint8_t*>(constants);
  std::vector<uint8_t> vertex(declaration.stride + 1);
  for (size_t i = 0; i < sizeof constants; ++i) constant_bytes[i] = data[i % size];
  for (int v = 0; v < 3; ++v) {
    for (size_t i = 0; i < vertex.size(); ++i) vertex[i] = data[(i * 7 + static_cast<size_t>(v) * 13) % size];
    float inputs[16][4];
    gfx_vs_load_inputs(declaration, vertex.data(), inputs);
    GFX_VS_OUTPUT output;
    gfx_vs_run(program, inputs, constants, &output);
    for (float c : output.diffuse) {
      if (!(c >= 0.0f && c <= 1.0f) && c == c) std::abort();  // colours saturate
    }
  }
  return 0;
}
