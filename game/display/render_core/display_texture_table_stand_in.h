// DISPLAY_TEXTURE_TABLE: the table of every texture the frame's items use,
// in its least form until the render core is built: load_all loads nothing
// and answers true unless a test refuses it; each call advances the caller's
// progress callback once, as a load of one texture set would.
//
// DISPLAY_TEXTURE_TABLE fields, in order:
//   loaded         between load_all and release_all
//   refuse_loads   test switch: load_all answers false
//   loads, releases, streaming_steps  calls so far
//
// One instance, display_texture_table(). Main thread only.
#pragma once

#include <cstdint>

class DISPLAY_TEXTURE_TABLE {
 public:
  // progress: called as sets load (the loading screen's), or null.
  bool load_all(void (*progress)());
  void release_all();
  // Streams the next textures of the frame.
  void advance_streaming() { ++streaming_steps; }

  uint8_t loaded = 0;
  bool refuse_loads = false;
  int32_t loads = 0;
  int32_t releases = 0;
  int32_t streaming_steps = 0;
};

DISPLAY_TEXTURE_TABLE& display_texture_table();
// Back to the state at start (tests).
void display_texture_table_reset();
