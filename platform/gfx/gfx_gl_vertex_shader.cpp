#include "platform/gfx/gfx_gl_vertex_shader.h"

#include <cstdio>


GLuint gfx_gl_compile_stage(GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "gfx: shader refused: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint gfx_gl_link(const char* vertex_text, const char* fragment_text) {
  const GLuint vertex = gfx_gl_compile_stage(GL_VERTEX_SHADER, vertex_text);
  const GLuint fragment = vertex != 0 ? gfx_gl_compile_stage(GL_FRAGMENT_SHADER, fragment_text) : 0;
  if (fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == 0) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "gfx: program refused: %s\n", log);
    glDeleteProgram(program);
    program = 0;
  }
  return program;
}

bool gfx_gl_bind_declaration(const GFX_VS_DECLARATION& declaration, uint32_t stride) {
  static const GLint SIZES[8] = {1, 2, 3, 4, 4, 4, 2, 4};
  static const GLenum TYPES[8] = {GL_FLOAT,         GL_FLOAT,         GL_FLOAT, GL_FLOAT,
                                  GL_UNSIGNED_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_SHORT};
  static const uint32_t BYTES[8] = {4, 8, 12, 16, 4, 4, 4, 8};
  for (GLuint i = 0; i < GFX_VS_INPUTS; ++i) glDisableVertexAttribArray(i);
  for (const GFX_VS_ELEMENT& e : declaration.elements) {
    if (e.offset + BYTES[e.type] > stride) return false;
    glEnableVertexAttribArray(e.input);
    // Colours are normalised; unsigned bytes and shorts arrive as whole numbers.
    glVertexAttribPointer(e.input, SIZES[e.type], TYPES[e.type], e.type == GFX_VSDT_COLOUR ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), reinterpret_cast<void*>(size_t{e.offset}));
  }
  return true;
}
