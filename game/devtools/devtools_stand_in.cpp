#include "game/devtools/devtools_stand_in.h"

#include <algorithm>

#include "game/util/step_trace.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/core/unistring.h"

namespace {

std::vector<KEY_HOOK*> hooks;
bool hooks_off = false;
int32_t font_acquired = 0;
std::vector<const TEXT_LINE_RING*> rings;

}  // namespace

void key_hooks_register(KEY_HOOK* hook) {
  if (hook != nullptr) hooks.push_back(hook);
}

void key_hooks_remove(KEY_HOOK* hook) { hooks.erase(std::remove(hooks.begin(), hooks.end(), hook), hooks.end()); }

void key_hooks_set_off(bool off) { hooks_off = off; }

void key_hooks_notify(const KEY_RECORD& record) {
  if (hooks_off || record.key == KEY_HOOKS_SILENT_KEY) return;
  for (size_t i = hooks.size(); i > 0; --i) hooks[i - 1]->notify(record);
}

bool key_hooks_offer(const KEY_RECORD& record) {
  for (KEY_HOOK* hook : hooks) {
    if (hook->offer(record)) return true;
  }
  return false;
}

void debug_font_acquire() { ++font_acquired; }
void debug_font_release() { --font_acquired; }
int32_t debug_font_acquired_count() { return font_acquired; }

void debug_text_add_ring(TEXT_LINE_RING* ring) {
  if (ring != nullptr && !debug_text_has_ring(ring)) rings.push_back(ring);
}

void debug_text_remove_ring(TEXT_LINE_RING* ring) {
  rings.erase(std::remove(rings.begin(), rings.end(), ring), rings.end());
}

bool debug_text_has_ring(const TEXT_LINE_RING* ring) {
  return std::find(rings.begin(), rings.end(), ring) != rings.end();
}

void RTM_HANDLER::set_sprite_job(const SPRITE_JOB& job) { sprite_jobs.push_back(job); }

namespace {

DEV_CONSOLE the_console;
MOVIE_MODEL_STORE the_movie_models;

}  // namespace

DEV_CONSOLE& dev_console() { return the_console; }
MOVIE_MODEL_STORE& movie_model_store() { return the_movie_models; }

void devtools_reset() {
  the_console = DEV_CONSOLE{};
  the_movie_models = MOVIE_MODEL_STORE{};
}

void MOVIE_MODEL_STORE::reset() {
  step_trace_note("MOVIE_MODEL_STORE::reset");
  ++resets;
}

void MOVIE_MODEL_STORE::acquire_display() {
  step_trace_note("MOVIE_MODEL_STORE::acquire_display");
  ++acquires;
}

void MOVIE_MODEL_STORE::release_display() {
  step_trace_note("MOVIE_MODEL_STORE::release_display");
  ++releases;
}

void MOVIE_MODEL_STORE::frame(float seconds) {
  step_trace_note("MOVIE_MODEL_STORE::frame");
  ++frames;
  last_seconds = seconds;
}

void MOVIE_MODEL_STORE::close() {
  step_trace_note("MOVIE_MODEL_STORE::close");
  ++closes;
}

RTM_HANDLER& rtm_handler() {
  static RTM_HANDLER handler;
  return handler;
}

void write_console_command_list(const char* file_name) {
  if (file_name == nullptr) return;
  OUTPUT_FILE file;
  if (file.open(UNISTRING(file_name).chars(), false)) file.close();
}

bool SCREEN_GRABBER::save_tga(const char*, int32_t) { return false; }
