#include "platform/win/win_window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace {

SDL_Window* the_window = nullptr;
bool video_started = false;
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
  the_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (the_window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started = false;
    return nullptr;
  }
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
