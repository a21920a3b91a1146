#include "game/display/sky_weather/full_screen_image_stand_in.h"

namespace {

FULL_SCREEN_IMAGE the_image;
int32_t surface_releases = 0;

}  // namespace

void FULL_SCREEN_IMAGE::show(const char* name, float seconds) {
  file_name = name != nullptr ? name : "";
  fade_seconds = seconds;
  ++show_count;
}

FULL_SCREEN_IMAGE& full_screen_image() { return the_image; }

void render_target_surface_release() { ++surface_releases; }

int32_t render_target_surface_release_count() { return surface_releases; }
