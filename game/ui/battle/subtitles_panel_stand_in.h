// SUBTITLES_PANEL: the subtitles panel of movies and speeches, in its least
// form. The database loader creates it (its construction reads
// "data/descr_subtitles.txt"; here it reads nothing and is named a stand-in by the loader)
// and deletes it at unload; every handler change resets it.
// Main thread only.
#pragma once

#include <cstdint>

class SUBTITLES_PANEL {
 public:
  SUBTITLES_PANEL();
  SUBTITLES_PANEL(const SUBTITLES_PANEL&) = delete;
  SUBTITLES_PANEL& operator=(const SUBTITLES_PANEL&) = delete;
  // Back to no subtitle shown.
  void reset();

  int32_t reset_count = 0;  // resets so far (tests)
};
