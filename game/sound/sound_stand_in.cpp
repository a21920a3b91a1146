#include "game/sound/sound_stand_in.h"

#include <algorithm>

#include "game/util/step_trace.h"

namespace {

SOUND_ENGINE the_engine;
MUSIC_CONTROLLER the_music;
std::string the_default_provider = SOUND_DEFAULT_3D_PROVIDER;
std::vector<std::string> available_providers = {SOUND_DEFAULT_3D_PROVIDER};
bool database_loaded = false;

}  // namespace

bool SOUND_ENGINE::init(int32_t sample_rate, int32_t sample_bits, int32_t channel_count) {
  ++init_count;
  if (refuse_init) return false;
  rate = sample_rate;
  bits = sample_bits;
  channels = channel_count;
  initialised = true;
  return true;
}

bool SOUND_ENGINE::set_3d_provider(const char* name) {
  if (!initialised || name == nullptr) return false;
  if (std::find(available_providers.begin(), available_providers.end(), name) == available_providers.end()) {
    return false;
  }
  provider = name;
  return true;
}

void SOUND_ENGINE::shutdown() {
  ++shutdown_count;
  initialised = false;
  provider.clear();
}

SOUND_ENGINE& sound_engine() { return the_engine; }

std::string& default_3d_provider_name() { return the_default_provider; }

void sound_set_available_providers(const std::vector<std::string>& names) { available_providers = names; }

bool load_sound_database(bool) {
  database_loaded = true;
  return true;
}

void build_sound_caches() {}

void release_sound_database() { database_loaded = false; }

bool sound_database_loaded() { return database_loaded; }

void SOUND_ENGINE::update() {
  step_trace_note("SOUND_ENGINE::update");
  ++updates;
}

void SOUND_ENGINE::battle_setup() {
  step_trace_note("SOUND_ENGINE::battle_setup");
  battle_set_up = true;
}

void SOUND_ENGINE::battle_end() {
  step_trace_note("SOUND_ENGINE::battle_end");
  battle_set_up = false;
}

void SOUND_ENGINE::campaign_setup() {
  step_trace_note("SOUND_ENGINE::campaign_setup");
  campaign_set_up = true;
}

void SOUND_ENGINE::campaign_end() {
  step_trace_note("SOUND_ENGINE::campaign_end");
  campaign_set_up = false;
}

MUSIC_CONTROLLER& music_controller() { return the_music; }

void MUSIC_CONTROLLER::set_state(int32_t new_state, bool force) {
  step_trace_note("MUSIC_CONTROLLER::set_state");
  state = new_state;
  forced = force;
}

void MUSIC_CONTROLLER::select_culture(int32_t new_culture) {
  step_trace_note("MUSIC_CONTROLLER::select_culture");
  culture = new_culture;
}

void MUSIC_CONTROLLER::update() {
  step_trace_note("MUSIC_CONTROLLER::update");
  ++updates;
}

void sound_reset() {
  the_engine = SOUND_ENGINE{};
  the_music = MUSIC_CONTROLLER{};
  the_default_provider = SOUND_DEFAULT_3D_PROVIDER;
  available_providers = {SOUND_DEFAULT_3D_PROVIDER};
  database_loaded = false;
}

void play_character_voice_event(int32_t event, const CHARACTER* character, int32_t flag) {
  played_voice_events().push_back({event, character, flag});
}

std::vector<VOICE_EVENT_NOTE>& played_voice_events() {
  static std::vector<VOICE_EVENT_NOTE> notes;
  return notes;
}
