// INTERACTION_EFFECT_DB, in its least form until the interaction effects are
// built: the effect files a battle reads are opened to see that they are
// there (nothing in them is read yet) and kept by name; the display open and
// close answer true unless a test switch refuses them. Each operation notes
// itself in the step trace (game/util/step_trace.h).
//
// Fields, in order:
//   types_registered  register_interaction_effect_types has run
//   files             every file load_file was given, in order, with whether it opened
//   display_open      between open_display and the close (update)
//   reloads, updates  calls so far
//   refuse_display_open, refuse_display_close   test switches (static)
//
// One instance at a time, made by the battlefield open and deleted by its
// close: interaction_effect_db (null between). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class INTERACTION_EFFECT_DB {
 public:
  // Reads one effect file (path resolved by the caller); false when it
  // cannot be read.
  bool load_file(const char* path);
  void reload_changed_files();
  // The display resources; false: "Failed to open display for water
  // interaction effects."
  bool open_display();
  // Used as the display close at release; false: "Failed to close display
  // for water interaction effects."
  bool update();

  bool types_registered = false;
  std::vector<std::pair<std::string, bool>> files;
  bool display_open = false;
  int32_t reloads = 0;
  int32_t updates = 0;
  static bool refuse_display_open;
  static bool refuse_display_close;
};

void register_interaction_effect_types(INTERACTION_EFFECT_DB* db);

extern INTERACTION_EFFECT_DB* interaction_effect_db;
