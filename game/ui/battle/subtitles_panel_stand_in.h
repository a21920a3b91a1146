// SUBTITLES_PANEL: the subtitles panel of movies and speeches, in its least
// form. The database loader creates it (its construction reads
// "data/descr_subtitles.txt"; here it reads nothing and is named a stand-in by the loader)
// and deletes it at unload; every handler change resets it. It is a render
// item of the heavy modes' lists and draws nothing yet.
//
// Subtitle sets: 1 battle events, 2 pre-battle speeches, 3 historic battles,
// 4 campaign. Each is loaded from a text file (a name the panel looks up in
// the localised text folder) and a lookup file (a path the caller resolved
// as a data file); here the pair is only kept.
//
// SUBTITLES_PANEL fields, in order:
//   reset_count      resets so far (tests)
//   sets[4]          the pair each set was last loaded from (empty: none)
//   movie_path       the movie the subtitles were last chosen for
//   video_position   ms: the position of that movie last handed over
//   display_releases releases of its display objects so far
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "game/display/render_core/display_manager_stand_in.h"
#include "zi_dudi/core/unistring.h"

struct SUBTITLE_SET_FILES {
  std::string text_file;
  std::string lookup_file;
};

constexpr int32_t SUBTITLE_SET_COUNT = 4;

class SUBTITLES_PANEL : public RENDER_ITEM {
 public:
  SUBTITLES_PANEL();
  // Back to no subtitle shown.
  void reset();
  // Loads set 1 to 4 (other numbers are ignored) from its pair of files.
  void load_set(int32_t set, const char* text_file, const char* lookup_file);
  // The subtitles of a movie file (none when the movie has none).
  void choose_for_movie(const UNISTRING& path);
  // The position of the playing movie in ms.
  void set_video_position(int32_t milliseconds) { video_position = milliseconds; }
  void release_display_objects() { ++display_releases; }
  // Draws the shown subtitle (nothing yet).
  void render() override {}

  int32_t reset_count = 0;
  SUBTITLE_SET_FILES sets[SUBTITLE_SET_COUNT];
  UNISTRING movie_path;
  int32_t video_position = 0;
  int32_t display_releases = 0;
};
