// Full-screen images and the shared render-target surface, in their least
// form until the effects, sky and weather code is built: the image loads the
// file it is asked to show as a tiled image (drawn over the frame by the
// display manager while it is the overlay), and the surface has nothing to
// release.
//
// FULL_SCREEN_IMAGE fields, in order:
//   file_name     - the image last asked for (UTF-8 path), empty for none
//   fade_seconds  - its display time (the splash and the legal screen use 1.5)
//   show_count    - show calls so far
//   picture       - the image's tiles on the device (none without a display
//                   or when the file cannot be read)
//
// One instance, full_screen_image(). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/util/display_surfaces.h"

struct FULL_SCREEN_IMAGE {
  // Loads the image as the full-screen image, in place of the last one.
  void show(const char* name, float seconds);
  // Draws the image over the whole screen inside the caller's scene.
  void draw();
  // Destroys the image's textures (before the display goes).
  void release();

  std::string file_name;
  float fade_seconds = 0.0f;
  int32_t show_count = 0;
  TILED_IMAGE picture;
};

FULL_SCREEN_IMAGE& full_screen_image();

// Releases the shared render-target surface (before a handler change and when
// the device is lost); counts the calls.
void render_target_surface_release();
int32_t render_target_surface_release_count();
