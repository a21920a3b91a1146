#include "game/shell/movie_handler_stand_in.h"

#include "zi_dudi/core/core_log.h"

void MOVIE_HANDLER::add_movie(const char* file_name, bool can_skip) {
  movies.push_back(QUEUED_MOVIE{file_name != nullptr ? file_name : "", can_skip});
}

void MOVIE_HANDLER::set_next(HANDLER* handler, const char* text, int32_t value, const char* music) {
  next_handler = handler;
  next_text = text != nullptr ? text : "";
  next_value = value;
  next_music = music != nullptr ? music : "";
}

void MOVIE_HANDLER::clear() {
  movies.clear();
  set_next(nullptr, nullptr, 21, nullptr);
}

void MOVIE_HANDLER::update() {
  if (!movies.empty()) log_write("Movies cannot play yet: %d skipped\n", static_cast<int>(movies.size()));
  movies.clear();
  set_pending_handler(next_handler);
}

MOVIE_HANDLER* get_movie_handler() {
  static MOVIE_HANDLER handler;
  return &handler;
}
