#include "zi_dudi/display/display_pipeline.h"

#include <vector>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/gfx_vertex_shader.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_state.h"

namespace {

// The function tokens of a text source; empty when it cannot be read or assembled.
std::vector<uint32_t> text_tokens(INPUT_STREAM* stream, uint8_t flags) {
  std::vector<uint32_t> tokens;
  const uint32_t length = stream->bytes_left();
  if (length == 0 || length > PIPELINE_MAX_TEXT_BYTES) return tokens;
  std::vector<char> text(size_t{length} + 1, '\0');
  const uint32_t read = stream->read(text.data(), length);
  const uint32_t assembler_flags = (flags & PIPELINE_NO_VALIDATION) != 0 ? GFX_VS_ASSEMBLE_SKIP_VALIDATION : 0;
  if (read == 0 || !gfx_vs_assemble(text.data(), read, assembler_flags, &tokens)) tokens.clear();
  return tokens;
}

// The b function words of a compiled source; the stream ends where it began.
std::vector<uint32_t> compiled_tokens(INPUT_STREAM* stream) {
  std::vector<uint32_t> tokens;
  const uint32_t start = stream->position();
  uint8_t counts[4];
  if (stream->read(counts, 4) == 4) {
    const uint32_t skipped = counts[0] | uint32_t{counts[1]} << 8;
    const uint32_t function = counts[2] | uint32_t{counts[3]} << 8;
    const uint32_t words = skipped + function;
    if (function > 0 && words <= PIPELINE_MAX_COMPILED_WORDS) {
      std::vector<uint8_t> bytes(size_t{words} * 4);
      if (stream->read(bytes.data(), words * 4) == words * 4) {
        tokens.resize(function);
        for (uint32_t i = 0; i < function; ++i) {
          const uint8_t* p = &bytes[size_t{skipped + i} * 4];
          tokens[i] = p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        }
      }
    }
  }
  stream->seek(start);
  return tokens;
}

}  // namespace

PIPELINE* create_pipeline(INPUT_STREAM* stream, const uint32_t* declaration, uint8_t flags) {
  if (stream == nullptr || declaration == nullptr || display_device == nullptr) return nullptr;
  const uint32_t start = stream->position();
  const std::vector<uint32_t> tokens = (flags & PIPELINE_TEXT) != 0 ? text_tokens(stream, flags) : compiled_tokens(stream);
  const bool software = (flags & PIPELINE_SOFTWARE) != 0;
  uint32_t handle = 0;
  if (tokens.empty() ||
      gfx_failed(display_device->create_vertex_shader(declaration, tokens.data(), static_cast<uint32_t>(tokens.size()),
                                                      software ? GFX_USAGE_SOFTWAREPROCESSING : 0, &handle))) {
    // A failed read leaves the stream where it was.
    stream->seek(start);
    return nullptr;
  }
  PIPELINE* pipeline = HF_NEW(PIPELINE);
  if (pipeline == nullptr) {
    display_device->delete_vertex_shader(handle);
    return nullptr;
  }
  pipeline->handle = handle;
  pipeline->software = software ? 1 : 0;
  return pipeline;
}

void destroy_pipeline(PIPELINE* pipeline) {
  if (pipeline == nullptr) return;
  if (display_device != nullptr) display_device->delete_vertex_shader(pipeline->handle);
  // The binding path must not send a handle the device no longer knows.
  if (display_override_vertex_shader == pipeline->handle) display_override_vertex_shader = 0;
  if (display_current_vertex_shader == pipeline->handle) display_current_vertex_shader = 0;
  HF_DELETE(pipeline);
}

bool set_pipeline(PIPELINE* pipeline) {
  if (pipeline == nullptr) {
    display_override_vertex_shader = 0;
    return true;
  }
  display_override_vertex_shader = pipeline->handle;
  display_set_software_vertex_processing(pipeline->software);
  return true;
}

bool set_vertex_shader_constants(uint32_t first, uint32_t count, const float* data) {
  return display_device != nullptr && !gfx_failed(display_device->set_vertex_shader_constant(first, data, count));
}
