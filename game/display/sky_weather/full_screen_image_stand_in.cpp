#include "game/display/sky_weather/full_screen_image_stand_in.h"

#include "zi_dudi/display/display_sprites.h"

namespace {

FULL_SCREEN_IMAGE the_image;
int32_t surface_releases = 0;

}  // namespace

void FULL_SCREEN_IMAGE::show(const char* name, float seconds) {
  file_name = name != nullptr ? name : "";
  fade_seconds = seconds;
  ++show_count;
  release();
  if (picture.open(file_name.c_str())) picture.upload();
  picture.drop_image();
}

void FULL_SCREEN_IMAGE::draw() {
  // The picture's pixels are virtual units of the 1024 x 768 screen.
  const SPRITE_RECT screen{0, 0, 1024, 768};
  sprite_set_viewport(&screen, nullptr);
  sprite_begin();
  picture.draw();
  sprite_end();
}

void FULL_SCREEN_IMAGE::release() { picture.release_textures(); }

FULL_SCREEN_IMAGE& full_screen_image() { return the_image; }

void render_target_surface_release() { ++surface_releases; }

int32_t render_target_surface_release_count() { return surface_releases; }
