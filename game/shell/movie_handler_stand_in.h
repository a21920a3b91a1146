// The movie handler, in its least form until movies can play: it keeps the
// queue of movies it was given and, on its first update, goes on to the
// handler that follows the movies (as the real one does when movies are
// switched off), so the program passes from start-up to the front end.
//
// MOVIE_HANDLER fields, in order:
//   movies        - the queued movies in order: file name and whether a key
//                   press may skip it
//   next_handler  - the handler made pending after the movies; null: the idle one
//   next_text     - the text handed on with it (empty for none)
//   next_value    - the value handed on with it (21 from start-up)
//   next_music    - the music after the movies (empty for none)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/shell/main_loop.h"

struct QUEUED_MOVIE {
  std::string file_name;
  bool can_skip;
};

class MOVIE_HANDLER : public QUIET_HANDLER {
 public:
  void add_movie(const char* file_name, bool can_skip);
  void set_next(HANDLER* handler, const char* text, int32_t value, const char* music);
  void clear();

  void update() override;

  std::vector<QUEUED_MOVIE> movies;
  HANDLER* next_handler = nullptr;
  std::string next_text;
  int32_t next_value = 21;
  std::string next_music;
};

MOVIE_HANDLER* get_movie_handler();
