// Vertex-shader pipelines: text and compiled sources read through real
// files, what reaches the recording device, and a pipeline drawing on GL.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/gfx_recording.h"
#include "platform/gfx/gfx_vertex_shader.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_buffers.h"
#include "zi_dudi/display/display_pipeline.h"
#include "zi_dudi/display/display_state.h"
#include "zi_dudi/display/tests/display_gl_fixture.h"
#include "zi_dudi/display/tests/display_test_fixture.h"

namespace {

// The rigid-mesh declaration: v0 position, v3 normal, v4 texture coordinate.
const uint32_t RIGID[] = {0x20000000u, 0x40020000u, 0x40020003u, 0x40010004u, 0xFFFFFFFFu};

std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Writes bytes to a file in the test's build folder and answers its name.
std::string write_file(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return name;
}

std::vector<uint8_t> text_bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void put_word(std::vector<uint8_t>* bytes, uint32_t word) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// A compiled source: 5 bytes before it, counts a and b, a junk words, then
// the function padded with comment words to b words, then 7 bytes after.
std::vector<uint8_t> compiled_file(uint16_t a, uint16_t b, const std::vector<uint32_t>& function) {
  std::vector<uint8_t> bytes(5, 0xEE);
  bytes.push_back(static_cast<uint8_t>(a)), bytes.push_back(static_cast<uint8_t>(a >> 8));
  bytes.push_back(static_cast<uint8_t>(b)), bytes.push_back(static_cast<uint8_t>(b >> 8));
  for (uint16_t i = 0; i < a; ++i) put_word(&bytes, 0xDEADBEEFu);
  std::vector<uint32_t> words = {function[0]};
  if (b > function.size()) {
    const uint32_t padding = static_cast<uint32_t>(b - function.size() - 1);
    words.push_back(0xFFFEu | padding << 16);
    words.insert(words.end(), padding, 0x12345678u);
  }
  words.insert(words.end(), function.begin() + 1, function.end());
  for (uint32_t word : words) put_word(&bytes, word);
  bytes.insert(bytes.end(), 7, 0xEE);
  return bytes;
}

std::vector<uint32_t> tokens_of(const std::string& text) {
  std::vector<uint32_t> tokens;
  EXPECT_TRUE(gfx_vs_assemble(text.c_str(), text.size(), 0, &tokens));
  return tokens;
}

class DisplayPipeline : public DisplayRecording {};

TEST_F(DisplayPipeline, TextShaderFileMakesASoftwarePipelineThatSelectsAndReleases) {
  open_first_mode();
  INPUT_FILE file;
  ASSERT_TRUE(file.open(wide(std::string(VALDREC_SOURCE_DIR) + "/platform/gfx/tests/fixtures/ffp.vsh").c_str(), false));
  PIPELINE* pipeline = create_pipeline(&file, RIGID, PIPELINE_TEXT | PIPELINE_SOFTWARE);
  ASSERT_NE(pipeline, nullptr);
  EXPECT_EQ(pipeline->handle & 1, 1u);
  EXPECT_EQ(pipeline->software, 1);
  ASSERT_EQ(calls("create_vertex_shader").size(), 1u);
  EXPECT_EQ(calls("create_vertex_shader")[0], "create_vertex_shader 39 10");

  // Selecting sends no shader; software processing follows the pipeline and
  // stays on when null is selected.
  gfx_recording_clear_log();
  EXPECT_TRUE(set_pipeline(pipeline));
  EXPECT_EQ(display_override_vertex_shader, pipeline->handle);
  EXPECT_EQ(gfx_recording_log(), (std::vector<std::string>{"set_render_state 153 1"}));
  gfx_recording_clear_log();
  EXPECT_TRUE(set_pipeline(nullptr));
  EXPECT_EQ(display_override_vertex_shader, 0u);
  EXPECT_TRUE(gfx_recording_log().empty());

  const uint32_t handle = pipeline->handle;
  EXPECT_TRUE(set_pipeline(pipeline));
  destroy_pipeline(pipeline);
  EXPECT_EQ(calls("delete_vertex_shader"), (std::vector<std::string>{"delete_vertex_shader " + std::to_string(handle)}));
  EXPECT_EQ(display_override_vertex_shader, 0u);
  EXPECT_TRUE(gfx_failed(display_device->set_vertex_shader(handle)));
}

TEST_F(DisplayPipeline, CompiledSourceUsesTheWordsAfterTheSkippedOnesAndPutsTheStreamBack) {
  open_first_mode();
  const std::vector<uint32_t> function = tokens_of("vs.1.1\nm4x4 oPos, v0, c2\nmov oT0, v4\n");
  ASSERT_LT(function.size(), 20u);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(wide(write_file("pipeline_compiled.bin", compiled_file(3, 20, function))).c_str(), false));
  ASSERT_TRUE(file.seek(5));
  PIPELINE* pipeline = create_pipeline(&file, RIGID, 0);
  ASSERT_NE(pipeline, nullptr);
  EXPECT_EQ(pipeline->software, 0);
  EXPECT_EQ(calls("create_vertex_shader"), (std::vector<std::string>{"create_vertex_shader 20 0"}));
  EXPECT_EQ(file.position(), 5u);
  destroy_pipeline(pipeline);
}

TEST_F(DisplayPipeline, RefusedSourcesAnswerNullLeaveNoShaderAndPutTheStreamBack) {
  open_first_mode();
  const std::vector<uint32_t> function = tokens_of("vs.1.1\nmov oPos, v0\n");
  std::vector<uint8_t> truncated = compiled_file(0, 20, function);
  truncated.resize(truncated.size() - 7 - 8);  // the last two words missing
  std::vector<uint8_t> not_tokens = compiled_file(0, 3, {0xFFFE0101u, 0x12345678u});
  std::vector<uint8_t> huge_text(PIPELINE_MAX_TEXT_BYTES + 1, ' ');
  const std::string start = "vs.1.1\nmov oPos, v0\n";
  huge_text.insert(huge_text.begin() + 5, start.begin(), start.end());
  struct CASE {
    const char* what;
    std::vector<uint8_t> bytes;
    uint8_t flags;
  } cases[] = {
      {"a + b of 513 words", compiled_file(1, 512, function), 0},
      {"no function words", compiled_file(4, 0, function), 0},
      {"fewer words than announced", truncated, 0},
      {"words that are not a shader", not_tokens, 0},
      {"only the counts' first byte", {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 3}, 0},
      {"text that does not assemble", text_bytes("\xEE\xEE\xEE\xEE\xEEvs.1.1\nmov v0, r0\n"), PIPELINE_TEXT},
      {"text reading an undeclared input", text_bytes("\xEE\xEE\xEE\xEE\xEEvs.1.1\nmov oPos, v7\n"), PIPELINE_TEXT},
      {"empty text", text_bytes("\xEE\xEE\xEE\xEE\xEE"), PIPELINE_TEXT},
      {"text over 1 MiB", huge_text, PIPELINE_TEXT},
  };
  for (const CASE& c : cases) {
    gfx_recording_clear_log();
    INPUT_FILE file;
    ASSERT_TRUE(file.open(wide(write_file("pipeline_refused.bin", c.bytes)).c_str(), false)) << c.what;
    ASSERT_TRUE(file.seek(5));
    EXPECT_EQ(create_pipeline(&file, RIGID, c.flags), nullptr) << c.what;
    EXPECT_EQ(file.position(), 5u) << c.what;
    EXPECT_TRUE(calls("set_vertex_shader").empty()) << c.what;
  }
  // The same text without validation gets through the one-constant rule.
  const std::string two_constants = "vs.1.1\nadd oPos, c1, c2\n";
  for (const uint8_t flags : {uint8_t{PIPELINE_TEXT}, uint8_t{PIPELINE_TEXT | PIPELINE_NO_VALIDATION}}) {
    INPUT_FILE file;
    ASSERT_TRUE(file.open(wide(write_file("pipeline_text.vsh", text_bytes(two_constants))).c_str(), false));
    PIPELINE* pipeline = create_pipeline(&file, RIGID, flags);
    EXPECT_EQ(pipeline != nullptr, (flags & PIPELINE_NO_VALIDATION) != 0);
    destroy_pipeline(pipeline);
  }
  // A device that refuses the shader.
  gfx_recording_fail("create_vertex_shader", GFX_ERR_OUTOFVIDEOMEMORY, 1);
  INPUT_FILE file;
  ASSERT_TRUE(file.open(wide(write_file("pipeline_text.vsh", text_bytes(start))).c_str(), false));
  EXPECT_EQ(create_pipeline(&file, RIGID, PIPELINE_TEXT), nullptr);
}

TEST_F(DisplayPipeline, ConstantsReachTheDeviceAndRegistersPastC95AreRefused) {
  open_first_mode();
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(set_vertex_shader_constants(2, 2, values));
  EXPECT_EQ(calls("set_vertex_shader_constant"),
            (std::vector<std::string>{"set_vertex_shader_constant 2 2 1 2 3 4 5 6 7 8"}));
  EXPECT_TRUE(set_vertex_shader_constants(94, 2, values));
  EXPECT_FALSE(set_vertex_shader_constants(95, 2, values));
  gfx_recording_fail("set_vertex_shader_constant", GFX_ERR_INVALIDCALL, 1);
  EXPECT_FALSE(set_vertex_shader_constants(0, 1, values));
}

TEST_F(DisplayPipeline, SelectingTwiceInAFrameSendsTheShaderOnceAtTheFirstShaderBufferDraw) {
  open_first_mode();
  const std::vector<uint32_t> function = tokens_of("vs.1.1\nm4x4 oPos, v0, c2\n");
  INPUT_FILE file;
  ASSERT_TRUE(file.open(wide(write_file("pipeline_twice.bin", compiled_file(0, 20, function))).c_str(), false));
  ASSERT_TRUE(file.seek(5));
  PIPELINE* pipeline = create_pipeline(&file, RIGID, 0);
  ASSERT_NE(pipeline, nullptr);
  VERTEX_BUFFER* shader_buffer = create_vertex_buffer(VERTEX_FORMAT_CODE{{0x10, 0x11, 0x00}}, 4, false, 3, false,
                                                      false, 0);
  VERTEX_BUFFER* plain = create_vertex_buffer(VERTEX_FORMAT_CODE{{0x00, 0x00, 0x00}}, 4, false, 3, false, false, 0);
  ASSERT_TRUE(shader_buffer && plain);
  const std::string send = "set_vertex_shader " + std::to_string(pipeline->handle);

  for (int32_t frame = 0; frame < 2; ++frame) {
    ASSERT_TRUE(display_begin_scene(false, false));
    gfx_recording_clear_log();
    EXPECT_TRUE(set_pipeline(pipeline));
    EXPECT_TRUE(set_pipeline(pipeline));
    EXPECT_TRUE(calls("set_vertex_shader").empty()) << "selecting sends nothing";
    ASSERT_TRUE(shader_buffer->draw());
    ASSERT_TRUE(shader_buffer->draw());
    EXPECT_TRUE(set_pipeline(pipeline));
    ASSERT_TRUE(shader_buffer->draw());
    std::vector<std::string> sends;
    for (const std::string& line : gfx_recording_log()) {
      if (line.rfind("set_vertex_shader ", 0) == 0 || line.rfind("draw_primitive", 0) == 0) sends.push_back(line);
    }
    ASSERT_EQ(sends.size(), 4u) << "frame " << frame;
    EXPECT_EQ(sends[0], send) << "frame " << frame << ": the shader goes out before the first draw";
    EXPECT_EQ(calls("set_vertex_shader ").size(), 1u) << "frame " << frame;
    // A fixed-function buffer takes its own format; the next frame sends the
    // pipeline again at its first draw.
    ASSERT_TRUE(plain->draw());
    ASSERT_TRUE(display_end_scene());
  }
  destroy_vertex_buffer(shader_buffer);
  destroy_vertex_buffer(plain);
  destroy_pipeline(pipeline);
}

// A pipeline on the GL device: the vertex colour arrives red first from its
// blue, green, red, alpha bytes, constants feed the transform, and the
// fixed-function stage chain colours the pixels.
class DisplayPipelineGl : public DisplayGl {};

TEST_F(DisplayPipelineGl, PipelineDrawsThroughTheStageChain) {
  const std::string text =
      "vs.1.1\n"
      "; c0-c3 transposed transform, c4 colour scale\n"
      "m4x4 oPos, v0, c0\n"
      "mul oD0, v2, c4\n";
  write_file("pipeline_gl.vsh", text_bytes(text));
  INPUT_FILE file;
  ASSERT_TRUE(file.open(u"pipeline_gl.vsh", false));
  const uint32_t declaration[] = {0x20000000u, 0x40020000u, 0x40040002u, 0xFFFFFFFFu};
  PIPELINE* pipeline = create_pipeline(&file, declaration, PIPELINE_TEXT);
  ASSERT_NE(pipeline, nullptr);
  // Half the size in x and y: the quad covers the middle 32 x 32 pixels.
  const float transform[20] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0.5f, 1, 1};
  EXPECT_TRUE(set_vertex_shader_constants(0, 5, transform));
  struct VERTEX {
    float x, y, z;
    uint32_t colour;
  };
  const uint32_t colour = 0xFFC08020u;  // bytes 20 80 C0 FF: red C0, green 80, blue 20
  const VERTEX quad[4] = {{-1, 1, 0.5f, colour}, {1, 1, 0.5f, colour}, {-1, -1, 0.5f, colour}, {1, -1, 0.5f, colour}};
  ASSERT_TRUE(display_begin_scene(true, true));
  // The frame start clears the override: the owner selects again each frame.
  EXPECT_EQ(display_override_vertex_shader, 0u);
  EXPECT_TRUE(set_pipeline(pipeline));
  // What the vertex-buffer binding sends for a shader buffer.
  ASSERT_FALSE(gfx_failed(display_device->set_vertex_shader(display_override_vertex_shader)));
  ASSERT_FALSE(gfx_failed(display_device->draw_primitive_up(GFX_PT_TRIANGLESTRIP, 2, quad, sizeof(VERTEX))));
  display_end_scene();
  const std::vector<uint32_t> got = pixels();
  expect_near_colour(got[32 * 64 + 32], 0xC04020u, 1);  // green halved by c4.y
  EXPECT_EQ(got[8 * 64 + 8], 0u);
  EXPECT_EQ(got[40 * 64 + 50], 0u);
  EXPECT_EQ(got[17 * 64 + 17], got[46 * 64 + 46]);
  destroy_pipeline(pipeline);
}

}  // namespace
