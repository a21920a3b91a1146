// SUBTITLES_PANEL: the subtitles panel of movies and speeches, in its least
// form. The database loader creates it (its construction reads
// "data/descr_subtitles.txt"; here it reads nothing and is named a stand-in by the loader)
// and deletes it at unload; every handler change resets it. The subtitle
// sets a mode loads (1 battle events, 2 pre-battle speeches, 3 historic
// battles, 4 campaign) are kept with their text and lookup files, as is
// the movie the subtitles were last chosen for and its position.
//
// BATTLE_UI: the battle's panels in their least form: the root element a
// handler's create_hud makes is named after its panel ("battle_ui",
// "battle_replay_ui", "battleview_ui"); the advisor window's battle set-up
// and the HUD's drawables are noted in the step trace.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zi_dudi/core/unistring.h"

class SUBTITLES_PANEL {
 public:
  SUBTITLES_PANEL();
  SUBTITLES_PANEL(const SUBTITLES_PANEL&) = delete;
  SUBTITLES_PANEL& operator=(const SUBTITLES_PANEL&) = delete;
  // Back to no subtitle shown.
  void reset();

  // Loads subtitle set n from a text file and its lookup file (the caller
  // resolves the lookup as a data file).
  void load_set(int32_t set, const char* text_file, const char* lookup_file);
  // The subtitles of a movie file (none when it has none).
  void choose_for_movie(const UNISTRING& path);
  // The playing movie's position in ms.
  void set_video_position(int32_t milliseconds) { video_position = milliseconds; }
  void release_display_objects();

  struct LOADED_SET {
    int32_t set;
    std::string text_file;
    std::string lookup_file;
  };

  int32_t reset_count = 0;       // resets so far (tests)
  std::vector<LOADED_SET> sets;  // the sets loaded, in order
  UNISTRING movie_path;          // the movie last chosen for
  int32_t video_position = 0;    // ms into it
  int32_t display_releases = 0;  // releases of its display objects so far
};

// The panel names of the battle handlers' create_hud.
inline constexpr char BATTLE_HUD_PANEL[] = "battle_ui";
inline constexpr char BATTLE_REPLAY_PANEL[] = "battle_replay_ui";
inline constexpr char BATTLE_VIEW_PANEL[] = "battleview_ui";

struct BATTLE_UI {
  // Makes a panel; its root element's name.
  const char* create_panel(const char* panel);
  // The battle HUD registers its drawables with the display manager.
  void register_drawables();
  // The advisor window's battle set-up (given 1).
  void set_up_advisor(int32_t value);

  std::string panel;       // the last panel made
  int32_t advisor_setups = 0;
};

BATTLE_UI& get_battle_ui();
// The advisor's battle state: made by the battle handler's open, deleted by
// its close (null between).
struct ADVISOR_BATTLE_STATE {
  int32_t unused = 0;
};
extern ADVISOR_BATTLE_STATE* advisor_battle_state;

// The advisor, told to reset at the start of a game (the argument, 1 there,
// recorded with the count).
struct UI_ADVISOR {
  static void reset(int32_t value);
  static int32_t resets;
  static int32_t last_reset_value;
};
