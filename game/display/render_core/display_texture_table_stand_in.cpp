#include "game/display/render_core/display_texture_table_stand_in.h"

namespace {

DISPLAY_TEXTURE_TABLE the_table;

}  // namespace

bool DISPLAY_TEXTURE_TABLE::load_all(void (*progress)()) {
  ++loads;
  if (progress != nullptr) progress();
  if (refuse_loads) return false;
  loaded = 1;
  return true;
}

void DISPLAY_TEXTURE_TABLE::release_all() {
  ++releases;
  loaded = 0;
}

DISPLAY_TEXTURE_TABLE& display_texture_table() { return the_table; }

void display_texture_table_reset() { the_table = DISPLAY_TEXTURE_TABLE{}; }
