// The sound engine, in its least form until the sound subsystem is built:
// initialisation succeeds and plays nothing, and the 3D provider is chosen
// from a list of the providers "this machine" offers, so that start-up's
// fallback to the default provider and its failure can be exercised.
//
// SOUND_ENGINE fields, in order:
//   initialised       - between init and shutdown
//   rate, bits, channels - the output format asked for (44100, 16, 2)
//   provider          - the 3D provider in use, empty for none
//   refuse_init       - test switch: init answers false
//   init_count, shutdown_count - calls so far
//   updates           - update calls so far
//   battle_set_up     - between the battle set-up and the battle end
//   campaign_set_up   - between the campaign set-up and the campaign end
//
// MUSIC_CONTROLLER fields, in order:
//   state    - the music state last set (-1 stopped, the state at start)
//   forced   - the last set_state was forced
//   culture  - the culture the music banks follow (7, the state at start:
//              the local player's; 0 to 6 a culture slot)
//   updates  - update calls so far
//
// The provider list (sound_set_available_providers) starts as the one
// default provider; a name that is not in it is refused. The program-wide
// default provider name starts as SOUND_DEFAULT_3D_PROVIDER.
//
// One instance, sound_engine(). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char SOUND_DEFAULT_3D_PROVIDER[] = "Miles Fast 2D Positional Audio";

class SOUND_ENGINE {
 public:
  bool init(int32_t sample_rate, int32_t sample_bits, int32_t channel_count);
  // Chooses the 3D provider by name; false when the machine has no such provider.
  bool set_3d_provider(const char* name);
  void shutdown();
  // The per-frame pass.
  void update();
  // A battle's sounds are set up once its display is acquired, and ended
  // when it closes.
  void battle_setup();
  void battle_end();
  // The campaign map's sounds, from its display acquire to its release.
  void campaign_setup();
  void campaign_end();

  bool initialised = false;
  int32_t rate = 0;
  int32_t bits = 0;
  int32_t channels = 0;
  std::string provider;
  bool refuse_init = false;
  int32_t init_count = 0;
  int32_t shutdown_count = 0;
  int32_t updates = 0;
  bool battle_set_up = false;
  bool campaign_set_up = false;
};

SOUND_ENGINE& sound_engine();

constexpr int32_t MUSIC_STATE_STOPPED = -1;
constexpr int32_t MUSIC_STATE_AFTER_MOVIES = 27;
constexpr int32_t MUSIC_LOCAL_CULTURE = 7;

class MUSIC_CONTROLLER {
 public:
  // The music state (-1 stops); forced changes at once.
  void set_state(int32_t new_state, bool force);
  void update();
  // The culture whose music banks play (MUSIC_LOCAL_CULTURE: the local player's).
  void select_culture(int32_t new_culture);

  int32_t state = -1;
  bool forced = false;
  int32_t culture = 7;
  int32_t updates = 0;
};

MUSIC_CONTROLLER& music_controller();

// The program-wide default 3D provider name (a text the program may change).
std::string& default_3d_provider_name();

// The providers set_3d_provider accepts, in any order (tests and the sound
// options); the list at start holds the default provider only.
void sound_set_available_providers(const std::vector<std::string>& names);

// The sound database "descr_sounds.txt": nothing is read yet; true. The
// caches are built when the flag says so.
bool load_sound_database(bool build_caches);
// Builds the sound caches (utility task "sound"); nothing yet.
void build_sound_caches();
// Frees the sound database's data.
void release_sound_database();
bool sound_database_loaded();

// Back to the state at start (tests).
void sound_reset();

// Campaign voices.
// A campaign-map voice event for a character of the local player's faction
// (3 a general whose army cannot withdraw, 4 a victor who neither captured
// nor moved); recorded in order, nothing is heard yet.
class CHARACTER;
struct VOICE_EVENT_NOTE {
  int32_t event;
  const CHARACTER* character;
  int32_t flag;
};
void play_character_voice_event(int32_t event, const CHARACTER* character, int32_t flag);
std::vector<VOICE_EVENT_NOTE>& played_voice_events();
