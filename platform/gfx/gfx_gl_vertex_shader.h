// The GL side of shaders: stages compiled and linked (the fixed-function
// pairs of gfx_gl_shaders.h, or a translated vertex shader with a
// fixed-function fragment stage), and a vertex shader's attributes set up
// from its declaration over the bound vertex buffer object. Main thread, with
// the device's context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/gfx_vertex_shader.h"

// A compiled shader stage, or 0 when GL refuses the text (the reason goes to
// the standard error).
GLuint gfx_gl_compile_stage(GLenum kind, const char* text);

// A program of a vertex and a fragment stage's texts, or 0 when GL refuses
// either or the link (the reason goes to the standard error).
GLuint gfx_gl_link(const char* vertex, const char* fragment);

// Points v0-v15 at the declaration's elements, stride bytes apart; false when
// an element lies beyond the stride.
bool gfx_gl_bind_declaration(const GFX_VS_DECLARATION& declaration, uint32_t stride);
