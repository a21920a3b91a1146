#include "platform/win/win_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

SDL_Window* the_window = nullptr;
SDL_GLContext the_gl_context = nullptr;  // made with an OpenGL window, owned by it
bool video_started = false;
bool opengl_windows = false;
// The handle answered by the recording backend: any unique address serves.
char recording_window_marker = 0;
bool recording_window_live = false;

bool start_video() {
  if (video_started) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool driver_chosen = driver != nullptr && driver[0] != '\0';
  if (!driver_chosen && !win_environment_names_display()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // A display that is named but cannot be reached: run headless rather than not at all.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  video_started = true;
  return true;
}

WIN_WINDOW* as_handle(SDL_Window* window) { return reinterpret_cast<WIN_WINDOW*>(window); }
SDL_Window* as_sdl(WIN_WINDOW* window) { return reinterpret_cast<SDL_Window*>(window); }

bool is_recording_handle(const WIN_WINDOW* window) {
  return window == reinterpret_cast<const WIN_WINDOW*>(&recording_window_marker);
}

}  // namespace

bool win_environment_names_display() {
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  return (x_display != nullptr && x_display[0] != '\0') || (wayland_display != nullptr && wayland_display[0] != '\0');
}

WIN_WINDOW* win_window_create(const char* title, int32_t width, int32_t height) {
  if (title == nullptr) title = "";
  if (width <= 0) width = 1;
  if (height <= 0) height = 1;
  if (win_is_recording_backend()) {
    win_recording_note("window_create " + std::to_string(width) + "x" + std::to_string(height) + " " + title);
    recording_window_live = true;
    return reinterpret_cast<WIN_WINDOW*>(&recording_window_marker);
  }
  if (the_window != nullptr) return as_handle(the_window);
  if (!start_video()) return nullptr;
  // A window for the GL backend carries an OpenGL context: ask for a
  // 3.3 core one before the window is made.
  Uint32 flags = 0;
  if (opengl_windows) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    flags |= SDL_WINDOW_OPENGL;
  }
  the_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (the_window == nullptr && flags != 0) {
    the_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  }
  if (the_window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started = false;
    return nullptr;
  }
  // The context lives as long as the window, so a splash can be drawn with
  // it before any device exists; without one the device runs headless.
  if ((SDL_GetWindowFlags(the_window) & SDL_WINDOW_OPENGL) != 0) the_gl_context = SDL_GL_CreateContext(the_window);
  SDL_StartTextInput();
  return as_handle(the_window);
}

bool win_window_set_size(WIN_WINDOW* window, int32_t width, int32_t height) {
  if (window == nullptr || width <= 0 || height <= 0) return false;
  if (is_recording_handle(window)) {
    win_recording_note("window_size " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  if (as_sdl(window) != the_window) return false;
  SDL_SetWindowSize(the_window, width, height);
  return true;
}

bool win_window_get_size(const WIN_WINDOW* window, int32_t* width, int32_t* height) {
  if (window == nullptr || is_recording_handle(window)) return false;
  SDL_Window* sdl = reinterpret_cast<SDL_Window*>(const_cast<WIN_WINDOW*>(window));
  if (sdl != the_window) return false;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(sdl, &w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return true;
}

void win_window_destroy(WIN_WINDOW* window) {
  if (window == nullptr) return;
  if (is_recording_handle(window)) {
    win_recording_note("window_destroy");
    recording_window_live = false;
    return;
  }
  if (as_sdl(window) != the_window) return;
  SDL_StopTextInput();
  if (the_gl_context != nullptr) SDL_GL_DeleteContext(the_gl_context);
  the_gl_context = nullptr;
  SDL_DestroyWindow(the_window);
  the_window = nullptr;
  if (video_started) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started = false;
  }
}

const char* win_window_driver_name() {
  if (recording_window_live) return "recording";
  if (the_window == nullptr) return "";
  const char* name = SDL_GetCurrentVideoDriver();
  return name != nullptr ? name : "";
}

void win_window_use_opengl(bool opengl) { opengl_windows = opengl; }

bool win_window_place(WIN_WINDOW* window, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (window == nullptr || width <= 0 || height <= 0) return false;
  if (is_recording_handle(window)) {
    win_recording_note("window_place " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
                       "x" + std::to_string(height));
    return true;
  }
  if (as_sdl(window) != the_window) return false;
  SDL_SetWindowSize(the_window, width, height);
  SDL_SetWindowPosition(the_window, x, y);
  SDL_ShowWindow(the_window);
  return true;
}

bool win_desktop_size(int32_t* width, int32_t* height) {
  SDL_DisplayMode mode;
  if (win_is_recording_backend() || !video_started || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    *width = 1024;
    *height = 768;
    return false;
  }
  *width = mode.w;
  *height = mode.h;
  return true;
}

bool win_window_paint_bgr(WIN_WINDOW* window, const uint8_t* pixels, int32_t width, int32_t height) {
  if (window == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
  if (is_recording_handle(window)) {
    win_recording_note("window_paint " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  if (as_sdl(window) != the_window) return false;
  SDL_Surface* target = SDL_GetWindowSurface(the_window);
  if (target == nullptr) return false;
  // Rows arrive bottom-up; the image is stretched to the window.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_BGR24);
  if (image == nullptr) return false;
  SDL_LockSurface(image);
  for (int32_t row = 0; row < height; ++row) {
    std::memcpy(static_cast<uint8_t*>(image->pixels) + static_cast<ptrdiff_t>(row) * image->pitch,
                pixels + static_cast<ptrdiff_t>(height - 1 - row) * width * 3, static_cast<size_t>(width) * 3);
  }
  SDL_UnlockSurface(image);
  const bool drawn = SDL_BlitScaled(image, nullptr, target, nullptr) == 0 && SDL_UpdateWindowSurface(the_window) == 0;
  SDL_FreeSurface(image);
  return drawn;
}

bool win_warp_cursor(WIN_WINDOW* window, int32_t x, int32_t y) {
  if (window == nullptr) return false;
  if (is_recording_handle(window)) {
    win_recording_note("cursor " + std::to_string(x) + "," + std::to_string(y));
    return true;
  }
  if (as_sdl(window) != the_window) return false;
  SDL_WarpMouseInWindow(the_window, x, y);
  return true;
}

WIN_WINDOW* win_current_window() { return the_window != nullptr ? as_handle(the_window) : nullptr; }

void* win_window_gl_context() { return the_window != nullptr ? the_gl_context : nullptr; }
