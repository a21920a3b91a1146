// Rules shared by the vertex-shader assembler, token reader, interpreter and
// GLSL translation (gfx_vertex_shader.h), so that all four agree.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_vertex_shader.h"

// lit clamps its power to this magnitude.
constexpr float GFX_VS_LIT_MAX_POWER = 127.9961f;

// Sources an opcode reads; -1 for an opcode that is not a vertex-shader one.
int gfx_vs_source_count(uint16_t opcode);
// Rows of a matrix macro (m4x4 4 ... m3x2 2); 0 for other opcodes.
int gfx_vs_matrix_rows(uint16_t opcode);
// Register kind and range of a destination or source (rows: registers a
// macro reads from the source onward).
bool gfx_vs_destination_ok(const GFX_VS_OPERAND& destination, uint16_t opcode, bool version_1_1);
bool gfx_vs_source_ok(const GFX_VS_OPERAND& source, uint32_t rows, bool version_1_1);

float gfx_vs_rcp(float x);
float gfx_vs_rsq(float x);
// A relative constant index brought into 0-95.
int gfx_vs_clamp_constant(int index);
// mov a0.x: the floor, held within +-1024 (NaN gives -1024).
int gfx_vs_floor_address(float x);
