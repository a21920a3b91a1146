// The GL side of vertex shaders: a translated shader linked with a
// fixed-function fragment stage (gfx_gl_shaders.h), and its vertex attributes set up from
// the declaration over the bound vertex buffer object. Main thread, with
// the device's context current.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "platform/gfx/gfx_vertex_shader.h"

// A compiled shader stage, or 0 when GL refuses the text (the reason goes to
// the standard error).
GLuint gfx_gl_compile_stage(GLenum kind, const char* text);

// The translated shader linked with a fragment stage's text, or 0 when GL
// refuses either (the reason goes to the standard error).
GLuint gfx_gl_link_vertex_shader(const GFX_VS_SHADER& shader, const std::string& fragment);

// Points v0-v15 at the declaration's elements, stride bytes apart; false when
// an element lies beyond the stride.
bool gfx_gl_bind_declaration(const GFX_VS_DECLARATION& declaration, uint32_t stride);
