// PIPELINE: a programmable vertex shader of the device made from a shader
// file, with the vertex-processing mode it needs. Selecting one sends nothing
// to the device: it becomes the override vertex shader that vertex buffers
// with the shader-buffer bit use when they bind (display_state.h).
//
// PIPELINE fields, in order:
//   handle    the device's vertex-shader handle (odd, never 0)
//   software  1 when made for software vertex processing (flag bit 1)
//
// Sources, read from an INPUT_STREAM at its current position:
//   text      (flag bit 2) vs.1.0/1.1 assembler text, the rest of the stream;
//             more than 1 MiB is refused
//   compiled  u16 a, u16 b (little-endian), then a + b 32-bit words: the first
//             a are skipped, the next b are the function tokens; a + b above
//             512 (2048 bytes of words) or fewer words than announced are
//             refused, and the stream is put back where it was in every case
// A refused source, a text that does not assemble or tokens the device
// cannot run answer null and leave no shader on the device; a failed text
// read puts the stream back too. The declaration belongs to the caller and
// is read only during create_pipeline. Main thread only.
#pragma once

#include <cstdint>

class INPUT_STREAM;

struct PIPELINE {
  uint32_t handle;   // device vertex-shader handle
  uint8_t software;  // made for software vertex processing
};

// Creation flags.
constexpr uint8_t PIPELINE_SOFTWARE = 0x02;          // software vertex processing (usage 0x10)
constexpr uint8_t PIPELINE_TEXT = 0x04;              // the source is text, else compiled
constexpr uint8_t PIPELINE_NO_VALIDATION = 0x08;     // text only: assemble without validation
constexpr uint32_t PIPELINE_MAX_TEXT_BYTES = 1u << 20;
constexpr uint32_t PIPELINE_MAX_COMPILED_WORDS = 512;

PIPELINE* create_pipeline(INPUT_STREAM* stream, const uint32_t* declaration, uint8_t flags);
// Deletes the device shader and frees the pipeline (null: nothing).
void destroy_pipeline(PIPELINE* pipeline);
// The override vertex shader = its handle and software processing as it was
// made; null clears the override and leaves the processing mode. Always true.
bool set_pipeline(PIPELINE* pipeline);
// count registers of four floats from register first; true when the device took them.
bool set_vertex_shader_constants(uint32_t first, uint32_t count, const float* data);
