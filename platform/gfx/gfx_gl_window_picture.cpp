// Pictures on the program window before any device exists (the splash),
// drawn with the window's own OpenGL context: the picture becomes a texture
// that is blitted, stretched, onto the window's framebuffer; no program.
#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/gfx/gfx_device.h"
#include "platform/win/win_window.h"

namespace {

// The window's SDL window with its context made current; null when the
// window is not the program's or has no context.
SDL_Window* current_gl_window(WIN_WINDOW* window) {
  if (window == nullptr || window != win_current_window() || win_window_gl_context() == nullptr) return nullptr;
  SDL_Window* sdl = reinterpret_cast<SDL_Window*>(window);
  return SDL_GL_MakeCurrent(sdl, win_window_gl_context()) == 0 ? sdl : nullptr;
}

}  // namespace

bool gfx_paint_window_bgr(WIN_WINDOW* window, const uint8_t* pixels, int32_t width, int32_t height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  SDL_Window* sdl = current_gl_window(window);
  if (sdl == nullptr) return false;
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  if (width > largest || height > largest) return false;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows arrive bottom-up, as GL keeps them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGR, GL_UNSIGNED_BYTE, pixels);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  int drawable_width = 0;
  int drawable_height = 0;
  SDL_GL_GetDrawableSize(sdl, &drawable_width, &drawable_height);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, width, height, 0, 0, drawable_width, drawable_height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  const bool drawn = glGetError() == GL_NO_ERROR;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
  if (drawn) SDL_GL_SwapWindow(sdl);
  return drawn;
}

uint32_t gfx_window_drawn_pixel(WIN_WINDOW* window, int32_t x, int32_t y) {
  SDL_Window* sdl = current_gl_window(window);
  if (sdl == nullptr) return 0xFFFFFFFFu;
  int drawable_width = 0;
  int drawable_height = 0;
  SDL_GL_GetDrawableSize(sdl, &drawable_width, &drawable_height);
  if (x < 0 || y < 0 || x >= drawable_width || y >= drawable_height) return 0xFFFFFFFFu;
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  uint8_t rgba[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, drawable_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (glGetError() != GL_NO_ERROR) return 0xFFFFFFFFu;
  return uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
}
