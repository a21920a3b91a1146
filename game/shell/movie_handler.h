// MOVIE_HANDLER: plays a queue of full-screen videos (the intro movies at
// start-up, a campaign's intro before it) and then hands over to its next
// handler through the loading screen. One program-wide instance
// (get_movie_handler), made on first use with an empty queue and next value
// 21, destroyed at exit. With the option nm no video opens and the first
// update hands over.
//
// MOVIE_PLAYER fields, in order:
//   path         the file of the entry started last
//   video        the open video, null when none (the file did not open,
//                or no display device to play into)
//   playing      between open and close
//   frame_drawn  the current video has drawn a frame since it started
//
// MOVIE_HANDLER fields, in order:
//   player            the one player (a render item of list B while acquired)
//   next_handler      the handler to go to when the queue is done
//   skip_requested    the last movie was skipped (or nm: nothing plays)
//   queue, capacity, count  the entries (8 at first, doubling when full)
//   index             the next entry to start (0: none started yet)
//   started           the current entry's video has been started
//   next_text, next_value  handed on to goto_loading_screen (21 at first)
//   play_music_after  start the after-movie music when the queue is done
//
// ESC (key 0, key-down) skips the entry started last when it may be skipped;
// before any entry has started it does nothing. Starting a video waits at
// most MOVIE_START_WAIT_MS for its state change, pumping window messages.
// Main thread only.
#pragma once

#include <cstdint>

#include "game/display/render_core/render_item_stand_in.h"
#include "game/util/handler.h"
#include "zi_dudi/core/unistring.h"

class VIDEO;

constexpr uint32_t MOVIE_QUEUE_FIRST_CAPACITY = 8;
constexpr uint32_t MOVIE_START_WAIT_MS = 500;
constexpr int32_t MOVIE_SKIP_KEY = 0;  // ESC in the key-name table
constexpr float MOVIE_SILENT_DB = -100.0f;

struct MOVIE_ENTRY {
  UNISTRING path;
  int32_t can_skip = 0;
};

class MOVIE_PLAYER : public RENDER_ITEM {
 public:
  MOVIE_PLAYER() { enabled = 1; }
  ~MOVIE_PLAYER() override;
  // When not playing: opens the video of path at the movie volume; false
  // when it does not open (the player is playing without a video then).
  bool open();
  void close();
  // Playing, and the video is at its end.
  bool finished();
  // Stops the video and seeks back to its start.
  void stop();
  // Starts the video: play, then the bounded wait for its state change.
  void start();
  // A frame: the picture over the whole screen with its subtitles, or black.
  void render() override;

  UNISTRING path;
  VIDEO* video = nullptr;
  uint8_t playing = 0;
  uint8_t frame_drawn = 0;
};

class MOVIE_HANDLER : public HANDLER {
 public:
  MOVIE_HANDLER();
  ~MOVIE_HANDLER() override;

  void add_movie(const UNISTRING& path, int32_t can_skip);
  void set_next(HANDLER* handler, const UNISTRING* text, int32_t value, uint8_t music_after);
  // Starts the entry at index (and moves index on).
  void start_entry();

  void open() override;
  void close() override;
  bool acquire_display_resources() override;
  void release_display_resources() override;
  void render() override;
  void update() override;
  void mouse_event(uint32_t, uintptr_t, intptr_t) override {}
  void key_event(int32_t event, int32_t key) override;
  void char_event(int32_t, int32_t) override {}

  MOVIE_PLAYER player;
  HANDLER* next_handler = nullptr;
  uint8_t skip_requested = 0;
  MOVIE_ENTRY* queue = nullptr;
  uint32_t capacity = 0;
  uint32_t count = 0;
  uint32_t index = 0;
  uint8_t started = 0;
  UNISTRING next_text;
  int32_t next_value = 21;
  uint8_t play_music_after = 0;
};

MOVIE_HANDLER* get_movie_handler();

// The movie volume in decibels: 10 log10(MASTER_VOL / 100) with audio on,
// MOVIE_SILENT_DB when that ratio is not above 1e-10 or audio is off.
float movie_volume_db();
