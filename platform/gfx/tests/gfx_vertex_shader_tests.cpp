// The vertex-shader assembler, token reader, interpreter and GLSL
// translation; the translation runs on Mesa llvmpipe through transform
// feedback and must give what the interpreter gives.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_gl_vertex_shader.h"
#include "platform/gfx/gfx_vertex_shader.h"

namespace {

std::vector<uint32_t> assemble(const std::string& text, uint32_t flags = 0) {
  std::vector<uint32_t> tokens;
  EXPECT_TRUE(gfx_vs_assemble(text.c_str(), text.size(), flags, &tokens)) << text;
  return tokens;
}

GFX_VS_PROGRAM program_of(const std::string& text) {
  const std::vector<uint32_t> tokens = assemble(text, GFX_VS_ASSEMBLE_SKIP_VALIDATION);
  GFX_VS_PROGRAM program{};
  EXPECT_TRUE(gfx_vs_parse(tokens.data(), tokens.size(), &program));
  return program;
}

// Runs text on one vertex whose v0 is given, constants zero except those set.
GFX_VS_OUTPUT run(const std::string& text, const float v0[4], const std::vector<std::pair<int, std::vector<float>>>& set = {}) {
  float inputs[16][4] = {};
  for (auto& input : inputs) input[3] = 1;
  std::memcpy(inputs[0], v0, 16);
  float constants[96][4] = {};
  for (const auto& [r, values] : set) std::memcpy(constants[r], values.data(), 16);
  GFX_VS_OUTPUT out{};
  gfx_vs_run(program_of(text), inputs, constants, &out);
  return out;
}

TEST(VertexShaderAssembler, WritesTheTokensOfEachPart) {
  const std::vector<uint32_t> tokens = assemble(
      "vs.1.1 ; version\n"
      "// a line comment\n"
      "def c5, 1.0, -2, 0.5f, 765.01\n"
      "mov a0.x, r1.y\n"
      "mad oD0.xz, -c[a0.x + 7].wzyx, v3.xy, r11\n"
      "m4x4 oPos, v0, c2\n"
      "mov oFog, c[3 + a0.x].x\n");
  const std::vector<uint32_t> expected = {
      0xFFFE0101u,
      81, 0xA00F0005u, 0x3F800000u, 0xC0000000u, 0x3F000000u, 0x443F40A4u,
      1, 0xB0010000u, 0x80550001u,
      4, 0xD0050000u, 0xA11B2007u, 0x90540003u, 0x80E4000Bu,
      20, 0xC00F0000u, 0x90E40000u, 0xA0E40002u,
      1, 0xC0010001u, 0xA0002003u,
      0x0000FFFFu};
  EXPECT_EQ(tokens, expected);
}

TEST(VertexShaderAssembler, RefusesWhatItDoesNotUnderstand) {
  const char* cases[] = {
      "",                                    // no version
      "mov oPos, v0",                        // instruction before the version
      "vs.2.0\nmov oPos, v0",                // unknown version
      "vs.1.1\nfoo oPos, v0",                // unknown instruction
      "vs.1.1\nmov oPos",                    // operand missing
      "vs.1.1\nmov oPos, v0, v1",            // one operand too many
      "vs.1.1\nmov oPos, v0,",               // trailing comma
      "vs.1.1\nmov v0, r0",                  // input as destination
      "vs.1.1\nmov c0, r0",                  // constant as destination
      "vs.1.1\nmov r0, oPos",                // output as source
      "vs.1.1\nmov r12, r0",                 // temp beyond r11
      "vs.1.1\nmov r0, v16",                 // input beyond v15
      "vs.1.1\nmov r0, c96",                 // constant beyond c95
      "vs.1.1\nmov oT8, r0",                 // texture output beyond oT7
      "vs.1.1\nmov oD2, r0",                 // colour output beyond oD1
      "vs.1.1\nmov r0.yx, r1",               // mask out of order
      "vs.1.1\nmov r0.xx, r1",               // mask repeats
      "vs.1.1\nmov r0, r1.xyzwx",            // swizzle too long
      "vs.1.1\nmov r0, r1.q",                // not a component
      "vs.1.1\nmov r0, c[a0.y + 1]",         // only a0.x addresses
      "vs.1.1\nmov r0, c[a0.x - 1]",         // no negative offsets
      "vs.1.1\nmov r0, c[a0.x + a0.x]",      // two address terms
      "vs.1.1\nmov r0, v[a0.x]",             // only constants are relative
      "vs.1.1\nmov r[a0.x], r0",             // nor destinations
      "vs.1.1\nadd a0.x, r0, r1",            // a0 only through mov
      "vs.1.1\nmov a0.y, r0",                // a0.x only
      "vs.1.0\nmov a0.x, r0",                // vs.1.0 has no address register
      "vs.1.0\nmov r0, c[a0.x]",             // nor relative constants
      "vs.1.1\nm4x4 r0, v0, c93",            // rows beyond c95
      "vs.1.1\ndef r0, 1, 2, 3, 4",          // def only into constants
      "vs.1.1\ndef c0, 1, 2, 3",             // def needs four values
      "vs.1.1\ndef c0, 1, 2, 3, x",          // not a number
      "vs.1.1\ndef c0, 1, 2, 3, 0x10",       // hexadecimal
      "vs.1.1\ndef c0.x, 1, 2, 3, 4",        // def writes a whole register
      "vs.1.1\nadd r0, c1, c2",              // two constants in one instruction
      "vs.1.1\nadd r0, v1, v2",              // two inputs in one instruction
      "vs.1.1\n#define X 1",                 // no preprocessor
      "vs.1.1\nmov r0, -r1 r2",              // junk in an operand
  };
  for (const char* text : cases) {
    std::vector<uint32_t> tokens = {1, 2, 3};
    EXPECT_FALSE(gfx_vs_assemble(text, std::strlen(text), 0, &tokens)) << text;
    EXPECT_TRUE(tokens.empty()) << text;
  }
  // Skipping validation lifts the one-constant rule and the slot limit only.
  std::vector<uint32_t> tokens;
  const std::string two_constants = "vs.1.1\nadd r0, c1, c2\n";
  EXPECT_TRUE(gfx_vs_assemble(two_constants.c_str(), two_constants.size(), GFX_VS_ASSEMBLE_SKIP_VALIDATION, &tokens));
  std::string long_shader = "vs.1.1\n";
  for (int i = 0; i < 129; ++i) long_shader += "mov r0, r1\n";
  EXPECT_FALSE(gfx_vs_assemble(long_shader.c_str(), long_shader.size(), 0, &tokens));
  EXPECT_TRUE(gfx_vs_assemble(long_shader.c_str(), long_shader.size(), GFX_VS_ASSEMBLE_SKIP_VALIDATION, &tokens));
  const std::string bad_register = "vs.1.1\nmov r12, r0\n";
  EXPECT_FALSE(gfx_vs_assemble(bad_register.c_str(), bad_register.size(), GFX_VS_ASSEMBLE_SKIP_VALIDATION, &tokens));
  // A zero ends the text early: what follows is not read.
  const char with_zero[] = "vs.1.1\nmov oPos, v0\n\0garbage here";
  EXPECT_TRUE(gfx_vs_assemble(with_zero, sizeof with_zero, 0, &tokens));
}

TEST(VertexShaderTokens, ReaderRefusesDamagedStreams) {
  const std::vector<uint32_t> good = assemble("vs.1.1\nmov oPos, v0\n");
  GFX_VS_PROGRAM program{};
  ASSERT_TRUE(gfx_vs_parse(good.data(), good.size(), &program));
  ASSERT_EQ(program.instructions.size(), 1u);
  struct CASE {
    const char* what;
    size_t index;
    uint32_t value;
  };
  const CASE cases[] = {
      {"pixel-shader version", 0, 0xFFFF0101u},  {"unknown opcode", 1, 18},
      {"opcode high bits", 1, 0x00010001u},      {"destination without bit 31", 2, 0x400F0000u},
      {"destination saturate", 2, 0xC01F0000u}, {"empty write mask", 2, 0xC0000000u},
      {"source without bit 31", 3, 0x10E40000u}, {"source modifier 2", 3, 0x92E40000u},
      {"relative temp", 3, 0x80E42000u},         {"source type address", 3, 0xB0E40000u},
  };
  for (const CASE& c : cases) {
    std::vector<uint32_t> tokens = good;
    tokens[c.index] = c.value;
    EXPECT_FALSE(gfx_vs_parse(tokens.data(), tokens.size(), &program)) << c.what;
    EXPECT_TRUE(program.instructions.empty()) << c.what;
  }
  // Cut short anywhere, or a comment longer than the stream.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(gfx_vs_parse(good.data(), n, &program)) << n;
  const std::vector<uint32_t> comment = {0xFFFE0101u, 0x0002FFFEu, 7, 0x0000FFFFu};
  EXPECT_FALSE(gfx_vs_parse(comment.data(), comment.size(), &program));
  const std::vector<uint32_t> skipped = {0xFFFE0101u, 0x0001FFFEu, 7, 0x0000FFFFu};
  EXPECT_TRUE(gfx_vs_parse(skipped.data(), skipped.size(), &program));
}

TEST(VertexShaderDeclaration, ReadsElementsSkipsAndConstants) {
  const uint32_t one = 0x3F800000u;
  const uint32_t tokens[] = {0x20000000u, 0x40020000u, 0x50020000u, 0x40040002u, 0x40010004u,
                             0x84000010u, one, one, one, one, 0, 0, 0, 0, 0xFFFFFFFFu};
  GFX_VS_DECLARATION declaration{};
  ASSERT_TRUE(gfx_vs_parse_declaration(tokens, 64, &declaration));
  ASSERT_EQ(declaration.elements.size(), 3u);
  EXPECT_EQ(declaration.elements[1].input, 2);
  EXPECT_EQ(declaration.elements[1].offset, 20u);  // 12 bytes of position, 8 skipped
  EXPECT_EQ(declaration.elements[2].offset, 24u);
  EXPECT_EQ(declaration.stride, 32u);
  EXPECT_EQ(declaration.constant_registers, (std::vector<uint32_t>{16, 17}));
  // The colour's memory bytes are blue, green, red, alpha.
  uint8_t vertex[32] = {};
  vertex[20] = 10, vertex[21] = 20, vertex[22] = 30, vertex[23] = 255;
  float inputs[16][4];
  gfx_vs_load_inputs(declaration, vertex, inputs);
  EXPECT_FLOAT_EQ(inputs[2][0], 30 / 255.0f);
  EXPECT_FLOAT_EQ(inputs[2][2], 10 / 255.0f);
  EXPECT_FLOAT_EQ(inputs[4][2], 0.0f);
  EXPECT_FLOAT_EQ(inputs[4][3], 1.0f);
  EXPECT_FLOAT_EQ(inputs[7][3], 1.0f);  // not declared
  const std::vector<std::vector<uint32_t>> bad = {
      {0x20000001u, 0x40020000u, 0xFFFFFFFFu},               // stream 1
      {0x40020000u, 0xFFFFFFFFu},                            // data before a stream
      {0x20000000u, 0x40080000u, 0xFFFFFFFFu},               // unknown type
      {0x20000000u, 0x40020010u, 0xFFFFFFFFu},               // register 16
      {0x20000000u, 0x40020000u, 0x40020000u, 0xFFFFFFFFu},  // register twice
      {0x20000000u, 0x40020000u, 0x8400005Fu, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu},  // constants past c95
      {0x20000000u, 0x40020000u, 0x60000000u, 0xFFFFFFFFu},  // tessellator
      {0x20000000u, 0x40020000u},                            // no end
  };
  for (const auto& b : bad) EXPECT_FALSE(gfx_vs_parse_declaration(b.data(), b.size(), &declaration)) << b[1];
}

TEST(VertexShaderInterpreter, FollowsTheDeviceNumericRules) {
  const float inf = std::numeric_limits<float>::infinity();
  const float v0[4] = {0, 1, -4, -0.5f};
  struct CASE {
    const char* body;
    float expected[4];  // oT0
  } cases[] = {
      {"rcp oT0, v0.x", {inf, inf, inf, inf}},
      {"rcp oT0, v0.y", {1, 1, 1, 1}},
      {"rcp oT0, v0.z", {-0.25f, -0.25f, -0.25f, -0.25f}},
      {"rsq oT0, v0.z", {0.5f, 0.5f, 0.5f, 0.5f}},
      {"rsq oT0, v0.x", {inf, inf, inf, inf}},
      {"log oT0, v0.x", {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX}},
      {"log oT0, v0.z", {2, 2, 2, 2}},
      {"exp oT0, v0.z", {0.0625f, 0.0625f, 0.0625f, 0.0625f}},
      {"expp oT0, v0.w", {0.5f, 0.5f, std::exp2(-0.5f), 1}},
      {"logp oT0, c1.x", {2, 1.5f, std::log2(6.0f), 1}},
      {"sge oT0, v0, c2", {1, 1, 0, 0}},
      {"slt oT0, v0, c2", {0, 0, 1, 1}},
      {"lit oT0, c3", {1, 0.5f, 0.0f, 1}},
      {"lit oT0, c4", {1, 2, std::pow(0.5f, 127.9961f), 1}},
      {"dst oT0, c1, c4", {1, 6 * 0.5f, 6, 200}},
      {"frc oT0, v0", {0, 0, 0, 0.5f}},
      {"mov oT0, v0.wzy", {-0.5f, -4, 1, 1}},
      {"mov oT0.yw, -v0", {0, -1, 0, 0.5f}},
      {"min oT0, v0, c2", {0, 0, -4, -0.5f}},
      {"max oT0, v0, c2", {0, 1, 0, 0}},
      {"m3x2 oT0, c1, c5", {6, 12, 0, 0}},
      {"m4x3 oT0, c1, c5", {6, 12, 18, 0}},
      // The relative index is clamped: a0 = floor(-0.5) = -1, -1 + 0 -> c0.
      {"mov a0.x, v0.w\nmov oT0, c[a0.x]", {7, 7, 7, 7}},
      {"mov a0.x, c4.w\nmov oT0, c[a0.x + 50]", {9, 9, 9, 9}},  // 250 -> c95
      {"mov a0.x, c1.x\nmov oT0, c[a0.x + 2]", {9, 9, 9, 9}},  // 6 + 2 -> c8
  };
  const std::vector<std::pair<int, std::vector<float>>> constants = {
      {0, {7, 7, 7, 7}},       {1, {6, 6, 6, 6}},      {2, {0, 0, 0, 0}},        {3, {0.5f, -1, 0, 2}},
      {4, {2, 0.5f, 0, 200}},  {5, {1, 0, 0, 0}},      {6, {0, 2, 0, 0}},        {7, {0, 0, 3, 0}},
      {8, {9, 9, 9, 9}},       {95, {9, 9, 9, 9}},
  };
  for (const CASE& c : cases) {
    const GFX_VS_OUTPUT out = run(std::string("vs.1.1\n") + c.body + "\n", v0, constants);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out.texture[0][i], c.expected[i]) << c.body << " component " << i;
  }
  // Colours saturate; fog and point size take x; def replaces the constant.
  const GFX_VS_OUTPUT out = run(
      "vs.1.1\ndef c9, 2, -1, 0.25, 0.5\nmov oD0, c9\nmov oD1, c9.wzyx\nmov oFog, c9.z\nmov oPts, c9.w\n", v0,
      {{9, {0, 0, 0, 0}}});
  EXPECT_EQ((std::vector<float>(out.diffuse, out.diffuse + 4)), (std::vector<float>{1, 0, 0.25f, 0.5f}));
  EXPECT_EQ((std::vector<float>(out.specular, out.specular + 4)), (std::vector<float>{0.5f, 0.25f, 0, 1}));
  EXPECT_FLOAT_EQ(out.fog, 0.25f);
  EXPECT_FLOAT_EQ(out.point_size, 0.5f);
}

// ---- The translation on llvmpipe ---------------------------------------

std::string read_fixture(const std::string& name) {
  std::ifstream in(std::string(VALDREC_SOURCE_DIR) + "/platform/gfx/tests/fixtures/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

constexpr uint32_t STREAM0 = 0x20000000u;
constexpr uint32_t element(uint32_t input, uint32_t type) { return 0x40000000u | type << 16 | input; }
constexpr uint32_t END = 0xFFFFFFFFu;

// The declarations of the render core's shader families.
const std::vector<uint32_t> RIGID = {STREAM0, element(0, 2), element(3, 2), element(4, 1), END};
const std::vector<uint32_t> SKINNED_ONE = {STREAM0, element(0, 2), element(2, 4), element(3, 2), element(4, 1), END};
const std::vector<uint32_t> SKINNED_TWO = {STREAM0,       element(0, 2), element(1, 0), element(2, 4),
                                           element(3, 2), element(4, 1), END};
const std::vector<uint32_t> TREE_SHADOW = {STREAM0, element(0, 3), element(1, 1), END};

class VertexShaderGl : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx_select_backend(GFX_BACKEND_EGL);
    system_ = gfx_create_system();
    if (system_ == nullptr) GTEST_SKIP() << "no EGL OpenGL 3.3 here";
  }
  void TearDown() override {
    if (system_ != nullptr) system_->release();
    gfx_select_backend(GFX_BACKEND_AUTOMATIC);
  }

  // Runs the translation of tokens over the vertices with transform
  // feedback: per vertex gl_Position, v_diffuse, v_specular, v_tex[0..7], v_fog.
  std::vector<float> feedback(const std::string& glsl, const GFX_VS_DECLARATION& declaration,
                              const std::vector<uint8_t>& vertices, uint32_t count, const float constants[96][4],
                              float viewport_width, float viewport_height) {
    const GLuint shader = gfx_gl_compile_stage(GL_VERTEX_SHADER, glsl.c_str());
    if (shader == 0) {
      ADD_FAILURE() << glsl;
      return {};
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    const char* varyings[] = {"gl_Position", "v_diffuse", "v_specular", "v_tex[0]", "v_tex[1]", "v_tex[2]",
                              "v_tex[3]",    "v_tex[4]",  "v_tex[5]",   "v_tex[6]", "v_tex[7]", "v_fog"};
    glTransformFeedbackVaryings(program, 12, varyings, GL_INTERLEAVED_ATTRIBS);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    EXPECT_NE(ok, 0);
    glUseProgram(program);
    glUniform4fv(glGetUniformLocation(program, "c"), 96, &constants[0][0]);
    glUniform2f(glGetUniformLocation(program, "u_viewport"), viewport_width, viewport_height);
    // Draws need a complete framebuffer even with the rasteriser off.
    GLuint framebuffer = 0, colour = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    GLuint array = 0, buffers[2] = {};
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
    EXPECT_TRUE(gfx_gl_bind_declaration(declaration, declaration.stride));
    const size_t floats = size_t{count} * 45;
    glBindBuffer(GL_TRANSFORM_FEEDBACK_BUFFER, buffers[1]);
    glBufferData(GL_TRANSFORM_FEEDBACK_BUFFER, static_cast<GLsizeiptr>(floats * 4), nullptr, GL_STATIC_READ);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, buffers[1]);
    glEnable(GL_RASTERIZER_DISCARD);
    glBeginTransformFeedback(GL_POINTS);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count));
    glEndTransformFeedback();
    glDisable(GL_RASTERIZER_DISCARD);
    std::vector<float> out(floats);
    glGetBufferSubData(GL_TRANSFORM_FEEDBACK_BUFFER, 0, static_cast<GLsizeiptr>(floats * 4), out.data());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteBuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteVertexArrays(1, &array);
    glDeleteProgram(program);
    glDeleteShader(shader);
    return out;
  }

  GFX_SYSTEM* system_ = nullptr;
};

// Fills a vertex of the declaration: floats in [-1, 1], colour bytes as
// bone indices 0 to 15 (blue and green) and alpha 255, weights in [0, 1].
void random_vertex(const GFX_VS_DECLARATION& declaration, std::mt19937* random, uint8_t* vertex) {
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::uniform_int_distribution<int> bone(0, 15);
  for (const GFX_VS_ELEMENT& e : declaration.elements) {
    uint8_t* p = vertex + e.offset;
    if (e.type == GFX_VSDT_COLOUR) {
      p[0] = static_cast<uint8_t>(bone(*random)), p[1] = static_cast<uint8_t>(bone(*random)), p[2] = 77, p[3] = 255;
      continue;
    }
    for (int i = 0; i <= e.type; ++i) {
      float f = value(*random);
      if (e.input == 1 && e.type == GFX_VSDT_FLOAT1) f = 0.5f + 0.5f * f;  // a blend weight
      if (e.input == 0 && e.type == GFX_VSDT_FLOAT4 && i == 3) f = 1.0f;
      std::memcpy(p + 4 * i, &f, 4);
    }
  }
}

TEST_F(VertexShaderGl, EveryFixtureMatchesTheInterpreterThroughTransformFeedback) {
  struct FIXTURE {
    const char* file;
    const std::vector<uint32_t>* declaration;
    float c0[4];
  } fixtures[] = {
      {"ffp.vsh", &RIGID, {1.0f, 0.7f, 0.0f, 765.01f}},
      {"ffp_addlight1_highlight.vsh", &RIGID, {1.0f, 0.7f, 0.0f, 765.01f}},
      {"fleximesh0.vsh", &SKINNED_ONE, {1.0f, 0.5f, 0.0f, 765.01f}},
      {"fleximesh1.vsh", &SKINNED_TWO, {1.0f, 0.5f, 0.0f, 765.01f}},
      {"fleximesh0_shadow.vsh", &SKINNED_ONE, {1.0f, 0.6f, 0.0f, 765.01f}},
      {"tree_shadow_shader.vsh", &TREE_SHADOW, {1.0f, 0.0f, 0.0f, 1.5f}},
      {"mesh_fire.vsh", &RIGID, {1.0f, 0.0f, 0.01f, 765.01f}},
      {"numeric_rules.vsh", &RIGID, {1.0f, 0.0f, 0.0f, 765.01f}},
  };
  std::mt19937 random(20);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (const FIXTURE& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string text = read_fixture(fixture.file);
    std::vector<uint32_t> tokens;
    ASSERT_TRUE(gfx_vs_assemble(text.c_str(), text.size(), 0, &tokens));
    GFX_VS_PROGRAM program{};
    ASSERT_TRUE(gfx_vs_parse(tokens.data(), tokens.size(), &program));
    GFX_VS_DECLARATION declaration{};
    ASSERT_TRUE(gfx_vs_parse_declaration(fixture.declaration->data(), fixture.declaration->size(), &declaration));
    const std::string glsl = gfx_vs_to_glsl(program, declaration);
    ASSERT_FALSE(glsl.empty());
    float constants[96][4];
    for (auto& r : constants) {
      for (float& f : r) f = value(random);
    }
    std::memcpy(constants[0], fixture.c0, 16);
    // Directions and the eye kept away from the vertices so that no length is near 0.
    constants[12][0] = 5, constants[12][1] = 6, constants[12][2] = 7;
    constants[5][3] = 3.0f;  // w of the projected position stays positive
    constants[4][3] = 3.0f;
    const uint32_t count = 64;
    std::vector<uint8_t> vertices(size_t{count} * declaration.stride);
    for (uint32_t i = 0; i < count; ++i) random_vertex(declaration, &random, &vertices[size_t{i} * declaration.stride]);
    const std::vector<float> gl = feedback(glsl, declaration, vertices, count, constants, 640, 480);
    ASSERT_EQ(gl.size(), size_t{count} * 45);
    for (uint32_t i = 0; i < count; ++i) {
      float inputs[16][4];
      gfx_vs_load_inputs(declaration, &vertices[size_t{i} * declaration.stride], inputs);
      GFX_VS_OUTPUT out{};
      gfx_vs_run(program, inputs, constants, &out);
      float expected[45];
      gfx_vs_clip_position(out.position, 640, 480, expected);
      std::memcpy(expected + 4, out.diffuse, 16);
      std::memcpy(expected + 8, out.specular, 16);
      std::memcpy(expected + 12, out.texture, 128);
      expected[44] = out.fog;
      for (int k = 0; k < 45; ++k) {
        const float got = gl[size_t{i} * 45 + k];
        const float tolerance = 1e-5f * std::max(1.0f, std::fabs(expected[k]));
        EXPECT_NEAR(got, expected[k], tolerance) << "vertex " << i << " value " << k;
      }
    }
  }
}

}  // namespace
