// The GL side of vertex shaders: a translated shader linked with the
// fixed-function fragment stage chain, and its vertex attributes set up from
// the declaration over the bound vertex buffer object. Main thread, with
// the device's context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/gfx_vertex_shader.h"

// A compiled shader stage, or 0 when GL refuses the text (the reason goes to
// the standard error).
GLuint gfx_gl_compile_stage(GLenum kind, const char* text);

// The linked program, or 0 when GL refuses the translation (the reason goes
// to the standard error).
GLuint gfx_gl_link_vertex_shader(const GFX_VS_SHADER& shader);

// Points v0-v15 at the declaration's elements, stride bytes apart; false when
// an element lies beyond the stride.
bool gfx_gl_bind_declaration(const GFX_VS_DECLARATION& declaration, uint32_t stride);
