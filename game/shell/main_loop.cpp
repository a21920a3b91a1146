#include "game/shell/main_loop.h"

#include <cstdio>

#include "game/battle/core/battle_stand_in.h"
#include "game/devtools/devtools_stand_in.h"
#include "game/display/models/camera_stand_in.h"
#include "game/display/render_core/display_manager_stand_in.h"
#include "game/display/sky_weather/full_screen_image_stand_in.h"
#include "game/front_end/preferences_stand_in.h"
#include "game/multiplayer/network_manager_stand_in.h"
#include "game/shell/database_loader.h"
#include "game/shell/fingerprint.h"
#include "game/shell/game_start.h"
#include "game/shell/static_blocks.h"
#include "game/shell/loading_screen_handler.h"
#include "game/shell/shell_options.h"
#include "game/ui/battle/subtitles_panel_stand_in.h"
#include "game/util/text/data_error.h"
#include "game/util/time_server.h"
#include "platform/sys/sys_clock.h"
#include "zi_dudi/core/core_clock.h"
#include "zi_dudi/core/core_pump.h"
#include "zi_dudi/core/file_info.h"
#include "zi_dudi/display/display_device.h"
#include "zi_dudi/display/display_window.h"
#include "zi_dudi/input/input.h"

namespace {

IDLE_HANDLER the_idle_handler;

MAIN_LOOP_STATE initial_state() {
  MAIN_LOOP_STATE state;
  state.current_handler = &the_idle_handler;
  return state;
}

}  // namespace

MAIN_LOOP_STATE main_loop_state = initial_state();

namespace {

// The debug-text ring that shows the frame statistics report.
TEXT_LINE_RING statistics_ring;

MAIN_LOOP_STATE& loop = main_loop_state;

// Applies the wanted display mode when it differs from the current one; on
// failure returns to the previous mode, and when that fails too stops
// rendering and ends the loop.
void apply_wanted_display_mode() {
  DISPLAY_MANAGER& manager = display_manager();
  uint16_t width = 0;
  uint16_t height = 0;
  uint8_t colour32 = 0;
  manager.get_screen_size(&width, &height, &colour32);
  if (width == loop.wanted_width && height == loop.wanted_height && colour32 == loop.wanted_colour32) return;
  if (manager.set_display_mode(loop.wanted_width, loop.wanted_height, loop.wanted_colour32)) return;
  if (manager.recover_display_mode()) return;
  loop.render_gate = 0;
  loop.quit_requested = 1;
}

// The safe point: the pending handler replaces the current one.
void change_handler() {
  if (data_error_reported() || database_load_failed != 0) {
    // A data error froze handler changes: the pending handler is never
    // opened and the loop ends at the end of this pass.
    loop.quit_requested = 1;
    return;
  }
  HANDLER* old_handler = loop.current_handler;
  if (old_handler != nullptr) {
    render_target_surface_release();
    loop.current_handler = &the_idle_handler;
    debug_font_release();
    old_handler->release_display_resources();
    old_handler->close();
    SUBTITLES_PANEL* subtitles = get_subtitles_panel();
    if (subtitles != nullptr) subtitles->reset();
  }
  if (loop.replay_restart_requested != 0) {
    end_current_game();
    start_replay(loop.replay_restart_path.c_str(), program_check_log_settings);
    loop.replay_restart_requested = 0;
  }
  // Taken off before the new handler opens: a change it asks for while it
  // opens or acquires (a save that fails to load leads back to the front
  // end) stays pending for the next pass.
  HANDLER* next = loop.pending_handler;
  loop.pending_handler = nullptr;
  set_fp_control(fp_exception_mode != 0);
  loop.in_handler_change = 1;
  next->choose_display_mode();
  apply_wanted_display_mode();
  loop.in_handler_change = 0;
  next->open();
  debug_font_acquire();
  if (!next->acquire_display_resources()) loop.quit_requested = 1;
  loop.current_handler = next;
}

uint32_t elapsed_since(uint32_t start) { return clock_milliseconds() - start; }

// Frame capture of one rendered frame: the developer overlay stays out of the
// picture, and the display step is 0 so that nothing moves for the grab.
void capture_frame() {
  DISPLAY_MANAGER& manager = display_manager();
  const uint8_t developer_flags = manager.developer_flags;
  manager.developer_flags = 0;
  loop.display_step_seconds = 0.0f;
  loop.display_step_ms = 0;
  char name[512];
  std::snprintf(name, sizeof name, "%s/frm%04d.tga", loop.capture_folder.c_str(),
                static_cast<int>(loop.capture_frame_number));
  ++loop.capture_frame_number;
  SCREEN_GRABBER grabber;
  grabber.save_tga(name, player_preferences.tga_capture_width);
  if (developer_flags != 0) manager.developer_flags = developer_flags;
}

void render_pass(uint32_t update_ms) {
  if (loop.show_frame_statistics != 0 && loop.sample_count > 0) {
    loop.statistics_text = frame_statistics_report();
    statistics_ring.clear();
    statistics_ring.add_text(loop.statistics_text);
  }
  FRAME_SAMPLE sample = {};
  sample.update_ms = update_ms;
  const uint32_t render_start = clock_milliseconds();
  loop.current_handler->render();
  sample.handler_render_ms = elapsed_since(render_start);
  if (!display_manager().render_frame()) loop.skip_frames = 1;
  sample.total_render_ms = elapsed_since(render_start);
  frame_statistics_store(sample);
  if (loop.capture_active != 0) capture_frame();
}

}  // namespace

void HANDLER::choose_display_mode() { use_preferred_display_mode(0); }

void IDLE_HANDLER::key_event(int32_t event, int32_t key) {
  if (key_event_kind(event) == KEY_EVENT_DOWN && key == FINGERPRINT_KEY) {
    write_fingerprint_file(unscramble_fingerprint(get_fingerprint_text()));
  }
}

HANDLER* idle_handler() { return &the_idle_handler; }

void main_loop_reset() {
  debug_text_remove_ring(&statistics_ring);
  statistics_ring = TEXT_LINE_RING{};
  main_loop_state = initial_state();
}

void main_loop_begin() {
  loop.loop_running = 1;
  if (loop.current_handler == nullptr) loop.current_handler = &the_idle_handler;
  loop.last_pass_time = clock_milliseconds();
  set_fp_control(fp_exception_mode != 0);
  loop.current_handler->open();
  loop.current_handler->acquire_display_resources();
}

bool main_loop_pass() {
  // 1. Window messages; their callbacks reach the current handler.
  if (!core_pump_messages()) loop.quit_requested = 1;

  // 2. A network game is left before the loop ends; until then passes go on
  // with rendering off.
  bool keep_going = loop.quit_requested == 0;
  NETWORK_MANAGER* network = get_network_manager();
  if (network->is_network_game()) {
    keep_going = true;
    if (loop.quit_requested != 0) {
      loop.render_gate = 0;
      keep_going = !network->leave_step();
    }
  }

  // 3. A lost device is waited for here (the test itself waits 10 ms).
  while (display_handle_lost_device()) {
  }

  // 4.
  if (loop.skip_frames != 0) return keep_going;

  // 5. The safe point.
  if (loop.pending_handler != nullptr) {
    change_handler();
    frame_time_server().restart();
  }

  // 6.
  frame_time_server().tick();

  // 7.
  if (loop.input_suspended == 0) input_enable_pad(INPUT_KEYBOARD_PAD);
  input_poll_pads();

  // 8.
  set_fp_control(fp_exception_mode != 0);

  // 9. A pass within the same millisecond does nothing more.
  const uint32_t now = clock_milliseconds();
  const uint32_t elapsed = now - loop.last_pass_time;
  if (elapsed < 1) {
    loop.frame_step_ms = 0;
    return keep_going;
  }

  // 10. The frame step, clamped: a stall never feeds more than 400 ms into
  // one update; while frames are captured every pass is one capture step.
  uint32_t step = elapsed < FRAME_STEP_LIMIT_MS ? elapsed : FRAME_STEP_LIMIT_MS;
  if (loop.capture_active != 0) step = loop.capture_step_ms;
  loop.frame_step_ms = step;
  loop.app_time_ms += step;
  loop.frame_step_seconds = static_cast<float>(step) * 0.001f;
  loop.app_time_seconds = static_cast<float>(loop.app_time_ms) * 0.001f;
  loop.tick_progress = 0;
  loop.display_time_offset = 0.0f;
  loop.display_step_seconds = 0.0f;
  loop.display_step_ms = 0;

  // 11.
  if (loop.quit_requested != 0) return keep_going;

  // 12.
  const uint32_t update_start = clock_milliseconds();
  loop.current_handler->update();
  const uint32_t update_ms = elapsed_since(update_start);
  loop.last_pass_time = now;

  // 13.
  if (loop.render_gate != 0 && loop.pending_handler == nullptr) render_pass(update_ms);

  // 14.
  if (loop.display_mode_change_requested != 0 && loop.render_gate != 0) {
    apply_wanted_display_mode();
    loop.display_mode_change_requested = 0;
  }
  return keep_going;
}

void main_loop_end() {
  HANDLER* old_handler = loop.current_handler;
  loop.current_handler = &the_idle_handler;
  loop.pending_handler = nullptr;
  if (old_handler != nullptr) {
    old_handler->release_display_resources();
    old_handler->close();
  }
  loop.loop_running = 0;
}

void main_loop() {
  if (loop.loop_running != 0) return;
  main_loop_begin();
  for (;;) {
    const uint32_t pass_start = clock_milliseconds();
    if (!main_loop_pass()) break;
    // A display whose frames wait for the screen paces the loop; without
    // one a pass would come round again at once and keep a core busy for
    // nothing, so it sleeps out the rest of its share. Input is read at the
    // next pass and a game tick falls due at most that much later.
    if (loop.capture_active == 0 && !display_manager().frames_wait_for_screen()) {
      const uint32_t spent = elapsed_since(pass_start);
      if (spent < IDLE_PASS_MS) sys_sleep_milliseconds(IDLE_PASS_MS - spent);
    }
  }
  main_loop_end();
}

void set_pending_handler(HANDLER* handler) {
  loop.pending_handler = handler != nullptr ? handler : &the_idle_handler;
}

void request_quit() { loop.quit_requested = 1; }

void request_replay_restart(const char* path) {
  loop.replay_restart_path = path != nullptr ? path : "";
  loop.replay_restart_requested = 1;
  set_pending_handler(loop.current_handler);
}

HANDLER* get_current_handler() { return loop.current_handler; }

bool is_handler_running(const HANDLER* handler) {
  if (handler == nullptr) return false;
  return loop.current_handler == handler || (loop.replay_restart_requested != 0 && loop.pending_handler == handler);
}

HANDLER* pending_loading_screen_target() {
  HANDLER* loading_screen = get_loading_screen_handler();
  if (loop.pending_handler == nullptr || loop.pending_handler != loading_screen) return nullptr;
  return loading_screen_target(loading_screen);
}

bool is_strategy_handler_current() {
  HANDLER* strategy = get_strategy_handler();
  return strategy != nullptr && loop.current_handler == strategy;
}

bool is_battle_handler_current() {
  HANDLER* battle = get_battle_handler();
  return battle != nullptr && loop.current_handler == battle;
}

void set_rendering_suspended(bool suspended) { loop.render_gate = suspended ? 0 : 1; }

void set_game_session(GAME_SESSION* session) {
  if (session != nullptr) session->activate();
  loop.current_session = session;
}

GAME_SESSION* get_game_session() { return loop.current_session; }

GAME_SESSION* get_replay_session() { return campaign_block_replay_session(); }

void request_display_mode_change() { loop.display_mode_change_requested = 1; }

bool set_wanted_display_mode(uint16_t width, uint16_t height, uint8_t colour32) {
  if (width == loop.wanted_width && height == loop.wanted_height && colour32 == loop.wanted_colour32) {
    loop.display_mode_change_requested = 0;
    return false;
  }
  loop.wanted_width = width;
  loop.wanted_height = height;
  loop.wanted_colour32 = colour32;
  loop.display_mode_change_requested = 1;
  return true;
}

int32_t use_preferred_display_mode(uint8_t battle) {
  loop.battle_display_mode = battle;
  const PLAYER_PREFERENCES& preferences = player_preferences;
  const uint16_t width = battle == 1 ? preferences.battle_width : preferences.strategy_width;
  const uint16_t height = battle == 1 ? preferences.battle_height : preferences.strategy_height;
  const uint8_t colour32 = battle == 1 ? preferences.battle_32_bit : preferences.strategy_32_bit;
  if (width == loop.wanted_width && height == loop.wanted_height && colour32 == loop.wanted_colour32) return 0;
  loop.wanted_width = width;
  loop.wanted_height = height;
  loop.wanted_colour32 = colour32;
  return 1;
}

float get_frame_step_seconds() { return loop.frame_step_seconds; }
float get_app_time_seconds() { return loop.app_time_seconds; }
uint32_t get_frame_step_ms() { return loop.frame_step_ms; }
uint32_t get_app_time_ms() { return loop.app_time_ms; }
float get_display_step_seconds() { return loop.display_step_seconds; }
void set_display_time_offset(float seconds) { loop.display_time_offset = seconds; }
float get_battle_display_time() { return battle_clock_seconds() + loop.display_time_offset; }

bool frame_statistics_shown() { return loop.show_frame_statistics != 0; }

void toggle_frame_statistics() {
  loop.show_frame_statistics = loop.show_frame_statistics != 0 ? 0 : 1;
  if (loop.show_frame_statistics != 0) {
    statistics_ring.visible = 1;
    debug_text_add_ring(&statistics_ring);
  } else {
    debug_text_remove_ring(&statistics_ring);
  }
}

std::string frame_statistics_report() {
  double pass_sum = 0.0;
  double game_share_sum = 0.0;
  double display_share_sum = 0.0;
  uint32_t game_min = 0;
  uint32_t game_max = 0;
  uint32_t display_min = 0;
  uint32_t display_max = 0;
  int32_t used = 0;
  for (int32_t i = 0; i < loop.sample_count; ++i) {
    const FRAME_SAMPLE& sample = loop.samples[(loop.sample_start + i) % FRAME_STATISTICS_SAMPLES];
    const uint32_t pass = sample.update_ms + sample.total_render_ms;
    pass_sum += pass;
    // A pass of 0 ms has no shares (0, not a division by zero).
    if (pass != 0) {
      game_share_sum += static_cast<double>(sample.update_ms) * 100.0 / pass;
      display_share_sum += static_cast<double>(sample.total_render_ms) * 100.0 / pass;
    }
    if (used == 0 || sample.update_ms < game_min) game_min = sample.update_ms;
    if (used == 0 || sample.update_ms > game_max) game_max = sample.update_ms;
    if (used == 0 || sample.total_render_ms < display_min) display_min = sample.total_render_ms;
    if (used == 0 || sample.total_render_ms > display_max) display_max = sample.total_render_ms;
    ++used;
    if (pass_sum > FRAME_STATISTICS_WINDOW_MS) break;
  }
  const double divisor = used > 0 ? used : 1;
  char text[256];
  std::snprintf(text, sizeof text,
                "Update time %d ms. Game vs Display: %.1f%% / %.1f%%\nGame min/max %d/%d.\nDisplay min/max %d/%d\n",
                static_cast<int>(pass_sum / divisor), game_share_sum / divisor, display_share_sum / divisor,
                static_cast<int>(game_min), static_cast<int>(game_max), static_cast<int>(display_min),
                static_cast<int>(display_max));
  return text;
}

void frame_statistics_store(const FRAME_SAMPLE& sample) {
  if (loop.sample_count == FRAME_STATISTICS_SAMPLES) {
    loop.sample_start = (loop.sample_start + 1) % FRAME_STATISTICS_SAMPLES;
    --loop.sample_count;
  }
  if (loop.sample_count > 0) loop.sample_write = (loop.sample_write + 1) % FRAME_STATISTICS_SAMPLES;
  loop.samples[loop.sample_write] = sample;
  ++loop.sample_count;
}

void start_frame_capture() {
  if (CAPTURE_FRAMES_PER_SECOND == 0 || capture_video_requested == 0) return;
  loop.capture_folder = CAPTURE_FOLDER;
  uint32_t step = 1000 / CAPTURE_FRAMES_PER_SECOND;
  if (step < 5) step = 5;
  loop.capture_step_ms = step;
  const UNISTRING folder(CAPTURE_FOLDER);
  FILE_INFO info = file_get_info(folder);
  if (info.name.length() == 0) {
    if (!folder_create(folder)) return;
  } else if ((info.attributes & FILE_INFO_FOLDER) == 0) {
    return;
  }
  int32_t number = 0;
  for (; number < CAPTURE_FIRST_NUMBER_LIMIT; ++number) {
    char name[512];
    std::snprintf(name, sizeof name, "%s/frm%04d.tga", CAPTURE_FOLDER, static_cast<int>(number));
    if (file_get_info(UNISTRING(name)).name.length() == 0) break;
  }
  loop.capture_frame_number = number;
  loop.capture_active = 1;
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  if (cameras.top_kind == CAMERA_CONTROLLER_MOVIE) cameras.start_frame_capture();
}

void stop_frame_capture() {
  loop.capture_active = 0;
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  if (cameras.top_kind == CAMERA_CONTROLLER_MOVIE) cameras.stop_frame_capture();
}

void start_sound_capture() {
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  if (capture_audio_requested != 0 && cameras.top_kind == CAMERA_CONTROLLER_MOVIE) {
    cameras.start_sound_capture(SOUND_CAPTURE_FOLDER);
  }
}

void stop_sound_capture() {
  CAMERA_CONTROLLER_STACK& cameras = camera_controller_stack();
  if (cameras.top_kind == CAMERA_CONTROLLER_MOVIE) cameras.stop_sound_capture();
}

void main_loop_mouse_callback(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  loop.current_handler->mouse_event(message, wparam, lparam);
}

void main_loop_key_callback(const int32_t* state, const int32_t* key) {
  const int32_t window_state = *state & DISPLAY_KEY_STATE_MASK;
  const bool alt = (*state & DISPLAY_KEY_STATE_ALT) != 0;
  int32_t event;
  if (window_state == 1) {
    event = KEY_EVENT_UP | (alt ? KEY_EVENT_ALT : 0);
  } else {
    event = alt ? (KEY_EVENT_DOWN_ALT | KEY_EVENT_ALT) : KEY_EVENT_DOWN;
    if (window_state == 2) event |= KEY_EVENT_REPEAT;
  }
  const KEY_RECORD record{event, *key};
  const int32_t kind = key_event_kind(event);
  if (kind == KEY_EVENT_DOWN || kind == KEY_EVENT_DOWN_ALT) key_hooks_notify(record);
  if (key_hooks_offer(record)) return;
  loop.current_handler->key_event(event, *key);
}

void main_loop_character_callback(const int32_t* previous_state, const int32_t* character) {
  loop.current_handler->char_event(*previous_state, *character);
}

void main_loop_input_callback(const INPUT_EVENT& event) {
  // State 1: the device was lost; 0: it is available again.
  if (event.device == INPUT_DEVICE_KEYBOARD) {
    if (event.state != 0) {
      loop.input_suspended = 1;
    } else {
      loop.input_suspended = 0;
      input_enable_pad(INPUT_KEYBOARD_PAD);
    }
  } else if (event.device == INPUT_DEVICE_MOUSE) {
    loop.window_inactive = event.state != 0 ? 1 : 0;
  }
}

bool main_loop_device_restored() {
  if (loop.in_handler_change != 0) return true;
  loop.skip_frames = 0;
  display_set_clear_colour(0xFF000000u);
  display_clear(true, true);
  display_present();
  debug_font_acquire();
  if (!loop.current_handler->acquire_display_resources()) {
    debug_font_release();
    return false;
  }
  return true;
}

void main_loop_device_lost() {
  if (loop.in_handler_change != 0) return;
  loop.skip_frames = 1;
  display_clear(true, true);
  debug_font_release();
  loop.current_handler->release_display_resources();
  render_target_surface_release();
}
