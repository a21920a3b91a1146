// PROJECTILE_DB: the missiles of "descr_projectile_new.txt" (arrows, javelins,
// stones, bolts ...): ballistics, damage and accuracy, effects, and how each
// is drawn (a model with levels of detail and an optional stuck model, a
// textured triangle with up to 10 animated texture frames, or an effect
// only), with values derived from the velocity at load. It also owns 256
// random unit directions that scatter shots.
//
// Read first among the battle tables: the siege engines and the unit types
// name projectiles. Records stay in file order and never move; there is no id
// table: names are not tested for uniqueness and find answers the first
// record of a name.
//
// A record's lines, in this order (keywords exact; each line read then the
// next one): "projectile" name; optional
// "destroy_after_max_range_percent_and_variation" a b (integers / 100),
// "flaming" name (an earlier record, or this one, gets this record as its
// flaming version), "effect", "end_effect", "effect_offset", "damage",
// "damage_to_troops"; "radius" (required); optional "mass", "area",
// "accuracy_vs_units", "accuracy_vs_buildings", "affected_by_rain", "fiery";
// "min_angle", "max_angle" (required, degrees); optional "prefer_high";
// "velocity" (required); optional "ground_shatter", "bounce" a b c d
// ["erratic"]; "display" [flags] (required); then "model" lines (with an
// optional "stuck" line and its own "model" lines), or "triangle" with
// "texture", "tail", "length", frames ("loop", "tail_tex0", "tail_tex1",
// "head_tex") and "end", or "effect_only". Errors are data-file errors in the
// script form; each fails the record and the load. A "flaming" line naming no
// record read so far fails with "Unknown flaming projectile '%s'".
//
// PROJECTILE_TYPE fields, in order:
//   used                  set while a battle can fire the type
//   name                  record name (HASHED_STRING)
//   flaming               the flaming version, or null
//   shatter_dust .. spin  the display flags of the "display" line, and "fiery"
//   display_handle        the projectile display's handle, null while unused
//   min_angle, max_angle  radians (defaults -45 and 80 degrees)
//   prefer_high           aims high when both solutions hit
//   reference_angle       45 degrees in radians, fixed
//   velocity              metres per second (default 60)
//   working_a             0.0 at load
//   max_range             metres, velocity^2 * 0.8 / 9.81
//   radius, mass, area    metres, kilograms, square metres
//   accuracy_vs_units, accuracy_vs_buildings  (default 0.0625 each)
//   affected_by_rain, damage_to_troops (default 1), ground_shatter, bounce
//   bounce_values         (a * velocity)^2, then b, c, d (defaults 7200, 120, 0, 0)
//   erratic               bounces erratically
//   display_value         100, 0 for effect-only projectiles
//   destroy_after, destroy_variation  fractions of the maximum range
//   tan_min_angle, tan_max_angle, cos_reference_squared, working_b,
//   max_range_squared, velocity_squared, velocity_fourth,
//   two_g_velocity_squared  derived (g = -9.81)
//   damage                hit points
//   effect, end_effect    effect names (effect "default_arrow_trail_set")
//   effect_offset         metres
//   effect_only, uses_model, stuck  drawing form
//   texture_name, texture_index  the triangle's texture; index -1 until acquired
//   tail_half_width, tail_length  triangle size (the file's tail halved)
//   flight_model          MODEL_LOD_SET, squared switch distances
//   frames                10 frames of tail 0 (u, v), tail 1 (u, v), head (u, v)
//   frame_count, loop_frame, animated  (animated: more than one frame)
//   stuck_model           MODEL_LOD_SET
//   display_loaded        set while display resources are held
//
// Aiming (projectile_aim.cpp): solve_aim finds the launch velocity that lands
// the type's speed on a target under gravity (g = -9.81, x and z the ground
// axes, y the height) within its angle limits; check_shot then follows the
// flight in 0.2-second segments through the battle's grid (the battle of
// get_battle; none: nothing is met) and judges what it meets by the hit
// categories below against the caller's pass and block masks; scatter is
// the random deviation of one shot.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstddef>
#include <deque>

#include "game/display/models/model_lod_set.h"
#include "game/util/text/hashed_string.h"

class SCRIPT_READER;
class UNIT;
struct PROJECTILE_SOURCE;
struct RANDOM_GENERATOR;

constexpr int32_t PROJECTILE_MAX_FRAMES = 10;
constexpr int32_t PROJECTILE_SCATTER_DIRECTIONS = 256;

// Hit categories of the shot check: bits of its pass and block masks.
enum : uint32_t {
  SHOT_OWN_BUILDING = 1,           // building or owned object of the shooter's alliance
  SHOT_FRIENDLY_SOLDIER = 2,       // soldier of the shooter's alliance in another unit
  SHOT_OWN_SIEGE_ENGINE = 4,       // siege engine of the shooter's alliance
  SHOT_ENEMY_BUILDING = 8,         // building or owned object of another alliance
  SHOT_ENEMY_SOLDIER = 16,         // soldier of another alliance
  SHOT_ENEMY_SIEGE_ENGINE = 32,    // siege engine of another alliance
  SHOT_GROUND = 0x40,              // the ground
  SHOT_FIRST_OWN_UNIT_SOLDIER = 128,  // first soldier of the shooter's own unit met
  SHOT_OWN_UNIT_SOLDIER = 256,     // any further soldier of the shooter's own unit
};

struct PROJECTILE_TYPE {
  PROJECTILE_TYPE();

  // Sets the used flag (every projectile a battle can fire).
  void set_used() { used = 1; }
  // Model form: loads the flight model and, when stuck, the stuck model.
  // Triangle form: the texture's index in the display texture table.
  bool acquire_display();
  // The values derived from the velocity and the angles.
  void derive_values();
  // The launch velocity from from to to (x, height, z): the low solution
  // unless prefer_high or it lies below the minimum angle, then the high
  // one; none above the maximum angle, for a target out of reach or
  // straight above or below. The outputs are zeroed first; true with
  // velocity, horizontal distance and flight time set.
  bool solve_aim(bool prefer_high, const float from[3], const float to[3], float velocity[3], float& distance,
                 float& flight_time) const;
  // solve_aim, then the flight through the grid: false without a solution,
  // else whether the shot is clear. height_extra widens the first segment;
  // objects nearer the target than near_radius end the walk undecided; a
  // ground strike within ground_tolerance of the target never blocks.
  bool check_shot(bool prefer_high, const float from[3], const PROJECTILE_SOURCE& shooter, const float to[3],
                  const UNIT* shooter_unit, float height_extra, int32_t shooter_alliance, uint32_t pass_mask,
                  uint32_t block_mask, float ground_tolerance, float near_radius, float velocity[3], float& distance,
                  float& flight_time) const;
  // out = a scatter direction x (accuracy x a unit draw x factor_b x
  // factor_a), the unit draw first, both from generator; the accuracy
  // against buildings or against units. Answers out.
  float* scatter(float out[3], float factor_a, float factor_b, RANDOM_GENERATOR& generator,
                 bool against_buildings) const;

  uint8_t used = 0;                    // a battle uses the type
  HASHED_STRING name;                  // record name
  PROJECTILE_TYPE* flaming = nullptr;  // flaming version
  uint8_t shatter_dust = 0;            // display flags
  uint8_t shatter_debris = 0;
  uint8_t vanish_dust = 0;
  uint8_t vanish_debris = 0;
  uint8_t fiery = 0;
  uint8_t particle_trail = 0;
  uint8_t aimed = 0;
  uint8_t invert_model_z = 0;
  uint8_t spin = 0;
  void* display_handle = nullptr;  // projectile display's handle
  float min_angle = 0.0f;          // radians
  float max_angle = 0.0f;          // radians
  uint8_t prefer_high = 0;         // high solution first
  float reference_angle = 0.0f;    // 45 degrees, radians
  float velocity = 60.0f;          // m/s
  float working_a = 0.0f;          // 0 at load
  float max_range = 500.0f;        // metres
  float radius = 0.5f;             // metres
  float mass = 0.0f;               // kg
  float area = 0.0f;               // m^2
  float accuracy_vs_units = 0.0625f;
  float accuracy_vs_buildings = 0.0625f;
  uint8_t affected_by_rain = 0;
  uint8_t damage_to_troops = 1;
  uint8_t ground_shatter = 0;
  uint8_t bounce = 0;
  float bounce_values[4] = {7200.0f, 120.0f, 0.0f, 0.0f};  // first: (a * velocity)^2
  uint8_t erratic = 0;
  uint16_t display_value = 100;    // 0 for effect only
  float destroy_after = 0.0f;      // fraction of the maximum range
  float destroy_variation = 0.0f;  // fraction
  float tan_min_angle = 0.0f;
  float tan_max_angle = 0.0f;
  float cos_reference_squared = 0.0f;
  float working_b = 0.0f;
  float max_range_squared = 0.0f;
  float velocity_squared = 0.0f;
  float velocity_fourth = 0.0f;
  float two_g_velocity_squared = 0.0f;
  int32_t damage = 0;          // hit points
  HEAP_STRING effect;          // trail effect
  HEAP_STRING end_effect;      // effect at the end, or none
  float effect_offset = 0.0f;  // metres
  uint8_t effect_only = 0;
  uint8_t uses_model = 0;
  uint8_t stuck = 0;
  HASHED_STRING texture_name;                   // triangle texture
  int32_t texture_index = -1;                   // display texture table, -1 none
  float tail_half_width = 0.0f;                 // metres
  float tail_length = 0.0f;                     // metres
  MODEL_LOD_SET flight_model;                   // model form
  float frames[PROJECTILE_MAX_FRAMES][6] = {};  // tail 0 u v, tail 1 u v, head u v
  int32_t frame_count = 0;                      // 0..10
  int32_t loop_frame = 0;                       // frame count at the "loop" line
  int32_t animated = 0;                         // 1 with more than one frame
  MODEL_LOD_SET stuck_model;                    // model once stuck
  uint8_t display_loaded = 0;                   // display resources held
};

class PROJECTILE_DB {
 public:
  // Fills the scatter directions, then reads "descr_projectile_new.txt"
  // (data-folder rule) into the emptied list.
  bool load();
  // The same over a reader (tests, fuzzing): scatter directions, then records
  // until the data ends; false when a record fails (its error reported).
  bool read_all(SCRIPT_READER& reader);
  // The first record named name (hash and text, exact); null when none.
  PROJECTILE_TYPE* find(const char* name);
  void clear();
  // Clears every record's used flag and display handle.
  void reset_usage();
  // acquire_display of every used record; false at the first failure.
  bool acquire_display();
  // For every used record: display loaded cleared, flight model released.
  void release_display();
  // The projectile display's handle of every used record, null for the rest.
  void create_display_handles();
  // One of the 256 scatter directions, drawn from the caller's generator.
  const float* random_direction(RANDOM_GENERATOR& generator) const;

  int32_t count() const { return static_cast<int32_t>(records.size()); }
  PROJECTILE_TYPE& at(int32_t index) { return records[static_cast<std::size_t>(index)]; }
  const float* scatter_direction(int32_t index) const { return scatter[index]; }

 private:
  void fill_scatter_directions();

  float scatter[PROJECTILE_SCATTER_DIRECTIONS][3] = {};  // unit vectors
  std::deque<PROJECTILE_TYPE> records;                   // file order, never moved
};

// The shot check's segments for a flight time: flight time / 0.2 s rounded
// up, at least 1 and at most SHOT_MAX_SEGMENTS (a flight of more than a day,
// which only a velocity far beyond any missile's gives).
constexpr int32_t SHOT_MAX_SEGMENTS = 1 << 19;
int32_t shot_segment_count(float flight_time);

PROJECTILE_DB& projectile_db();
bool load_projectiles();
void unload_projectiles();
