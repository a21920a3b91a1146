#include "game/shell/movie_handler.h"

#include <cmath>
#include <utility>

#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/render_core/render_system_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/shell/database_loader.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/shell_options.h"
#include "game/sound/sound_stand_in.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/ui/framework/ui_font_stand_in.h"
#include "platform/sys/sys_clock.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_sprites.h"
#include "zi_dudi/display/display_video.h"

namespace {

constexpr float NEAR_PLANE = 1.0f;
constexpr float FAR_PLANE = 25000.0f;
constexpr uint32_t FRAME_PAUSE_MS = 5;

}  // namespace

float movie_volume_db() {
  if (player_preferences.enable_audio == 0) return MOVIE_SILENT_DB;
  const double ratio = static_cast<double>(player_preferences.master_volume) / 100.0;
  if (!(ratio > 1e-10)) return MOVIE_SILENT_DB;
  return static_cast<float>(10.0 * std::log10(ratio));
}

MOVIE_PLAYER::~MOVIE_PLAYER() { close(); }

bool MOVIE_PLAYER::open() {
  if (playing != 0) return video != nullptr;
  playing = 1;
  video = open_video(path, display_manager().colour32 == 0);
  if (video == nullptr) return false;
  video->set_volume(movie_volume_db());
  return true;
}

void MOVIE_PLAYER::close() {
  if (playing == 0) return;
  delete video;
  video = nullptr;
  playing = 0;
}

bool MOVIE_PLAYER::finished() {
  return playing != 0 && video != nullptr && video->get_position_ms() == video->get_duration_ms();
}

void MOVIE_PLAYER::stop() {
  if (video != nullptr) video->stop();
}

void MOVIE_PLAYER::start() {
  if (video == nullptr) return;
  frame_drawn = 0;
  video->play();
  const uint32_t begin = clock_milliseconds();
  while (clock_milliseconds() - begin < MOVIE_START_WAIT_MS && video->is_changing_state()) {
    core_pump_messages_repost_quit();
    sys_sleep_milliseconds(1);
  }
}

void MOVIE_PLAYER::render() {
  if (video != nullptr && !video->is_changing_state() && video->is_playing()) {
    frame_drawn = 1;
    SUBTITLES_PANEL* subtitles = get_subtitles_panel();
    if (subtitles != nullptr) subtitles->set_video_position(video->get_position_ms());
    if (sprite_begin()) {
      sprite_set_colour(COLOUR{255, 255, 255, 255});
      video->draw_full();
      sprite_end();
    }
    sys_sleep_milliseconds(FRAME_PAUSE_MS);
    return;
  }
  display_set_clear_colour(0xFF000000u);
  display_clear(true, false);
}

MOVIE_HANDLER::MOVIE_HANDLER()
    : queue(HF_NEW_ARRAY(MOVIE_ENTRY, MOVIE_QUEUE_FIRST_CAPACITY)), capacity(MOVIE_QUEUE_FIRST_CAPACITY) {}

MOVIE_HANDLER::~MOVIE_HANDLER() { HF_DELETE_ARRAY(queue); }

void MOVIE_HANDLER::add_movie(const UNISTRING& path, int32_t can_skip) {
  if (count == capacity) {
    MOVIE_ENTRY* larger = HF_NEW_ARRAY(MOVIE_ENTRY, capacity * 2);
    if (larger == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) larger[i] = std::move(queue[i]);
    HF_DELETE_ARRAY(queue);
    queue = larger;
    capacity *= 2;
  }
  queue[count].path = path;
  queue[count].can_skip = can_skip;
  ++count;
}

void MOVIE_HANDLER::set_next(HANDLER* handler, const UNISTRING* text, int32_t value, uint8_t music_after) {
  index = 0;
  if (no_movies == 0 && count > 0) start_entry();
  next_handler = handler;
  next_text = text != nullptr ? *text : UNISTRING();
  next_value = value;
  play_music_after = music_after;
}

void MOVIE_HANDLER::start_entry() {
  music_controller().set_state(MUSIC_STATE_STOPPED, true);
  player.path = queue[index].path;
  SUBTITLES_PANEL* subtitles = get_subtitles_panel();
  if (subtitles != nullptr) subtitles->choose_for_movie(player.path);
  ++index;
  started = 0;
}

void MOVIE_HANDLER::open() { skip_requested = no_movies; }

void MOVIE_HANDLER::close() {
  for (uint32_t i = 0; i < count; ++i) queue[i].path = UNISTRING();
  count = 0;
}

bool MOVIE_HANDLER::acquire_display_resources() {
  if (no_movies != 0) return true;
  ui_font_manager().create_fonts();
  DISPLAY_MANAGER& display = display_manager();
  display.reset_lights();
  display.clear_render_lists();
  display.set_flag(1);
  display.release_device_object();
  display.add_list_item_b(&player, "MOVIE_PLAYER");
  display.add_list_item_b(nullptr, "SUBTITLES_PANEL");
  player.open();
  started = 0;
  return display_texture_table().load_all(nullptr);
}

void MOVIE_HANDLER::release_display_resources() {
  if (no_movies != 0) return;
  SUBTITLES_PANEL* subtitles = get_subtitles_panel();
  if (subtitles != nullptr) subtitles->release_display_objects();
  ui_font_manager().release_fonts();
  player.close();
  display_texture_table().release_all();
}

void MOVIE_HANDLER::render() {
  if (no_movies != 0) return;
  display_manager().camera.apply(NEAR_PLANE, FAR_PLANE);
  sound_engine().update();
}

void MOVIE_HANDLER::update() {
  bool done = false;
  if (no_movies != 0) {
    done = true;
  } else if (started == 0) {
    player.start();
    started = 1;
  } else if (player.finished()) {
    if (index < count) {
      player.close();
      start_entry();
      player.open();
      player.start();
    } else {
      done = true;
    }
  } else {
    done = skip_requested != 0 || player.video == nullptr;
  }
  if (!done) return;
  goto_loading_screen(next_handler, &next_text, next_value);
  if (play_music_after != 0) {
    music_controller().select_culture(MUSIC_LOCAL_CULTURE);
    music_controller().set_state(MUSIC_STATE_AFTER_MOVIES, true);
  }
}

void MOVIE_HANDLER::key_event(int32_t event, int32_t key) {
  if (no_movies != 0 || key_event_kind(event) != KEY_EVENT_DOWN || key != MOVIE_SKIP_KEY) return;
  // Nothing has started before the first entry (index 0), and close may
  // have emptied the queue behind the entry that played.
  if (index == 0 || index > count || queue[index - 1].can_skip == 0) return;
  player.stop();
  if (index < count) {
    player.close();
    start_entry();
    player.open();
  } else {
    skip_requested = 1;
  }
}

MOVIE_HANDLER* get_movie_handler() {
  static MOVIE_HANDLER handler;
  return &handler;
}
