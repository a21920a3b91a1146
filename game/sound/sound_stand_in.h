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
//
// MUSIC_CONTROLLER fields, in order:
//   state    - the music state last set (-1 stopped, the state at start)
//   forced   - the last set_state was forced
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
};

SOUND_ENGINE& sound_engine();

class MUSIC_CONTROLLER {
 public:
  // The music state (-1 stops); forced changes at once.
  void set_state(int32_t new_state, bool force);
  void update();

  int32_t state = -1;
  bool forced = false;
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
