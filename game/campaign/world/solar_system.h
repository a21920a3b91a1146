// SOLAR_SYSTEM: the battle sky's sun, moon and stars.
//
// Three built-in bodies (sun 0, earth 1, moon 2) move on circular orbits and
// spin; the calendar turns a date and hour into a time in years (1/365 year a
// day), updates the bodies, takes an observer frame on the earth and asks
// where the sun and the moon stand in that observer's sky. The fixed stars
// come from "descr_solar_system.txt" (a block file): only top-level blocks
// titled "distant" are read; in one, a line "global_offset a b" (exactly
// three words, degrees) sets the offset M = Rx(-b) . Ry(-a) (identity until
// then, a later line replaces it), and every child block titled "stars" adds
// its lines: "random n amin amax bmin bmax smin smax" (limits not given are
// 0 and 2 pi for the angles, 0 and 1 for the size; each such line draws from
// its own generator seeded 25492, so it always gives the same stars) or
// "a b [size]" (size 1.0 by default). Lines of one word and other blocks are
// skipped; a missing file gives no stars and no message. A "random" line
// adds at most SKY_STARS_PER_LINE stars, so a damaged count cannot exhaust
// memory.
//
// Orbits: angle = start + (t / period) * 2 pi (negative when not forward),
// the start angle when the period is 0; the position is the parent's plus the
// orbit distance turned by that angle about the orbit axis. Spin the same
// way (0 without a period); rotation = orbit angle + spin angle.
//
// SOLAR_SYSTEM fields, in order:
//   loaded    1 between load and unload
//   bodies    root bodies (parent 4), owned, each owning its children
//   stars     the fixed stars, in file order
//   observer  the last observer frame: position, north, zenith
// CELESTIAL_BODY fields, in order: id; parent (id of the body it orbits, 4
// none); radius (km); orbit_axis (unit); orbit_distance (km); orbit_period
// (years, 0 fixed); orbit_forward; spin_axis (unit); spin_period (years, 0
// none); spin_forward; orbit_start_angle, spin_start_angle (radians);
// position (km, computed); rotation (radians, computed); children (owned).
// Bodies come from the tracked allocator. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

struct BLOCK_SCRIPT_BLOCK;

struct SKY_VECTOR {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct CELESTIAL_BODY {
  int32_t id = 0;
  int32_t parent = 4;
  float radius = 0.0f;
  SKY_VECTOR orbit_axis;
  float orbit_distance = 0.0f;
  float orbit_period = 0.0f;
  uint8_t orbit_forward = 1;
  SKY_VECTOR spin_axis;
  float spin_period = 0.0f;
  uint8_t spin_forward = 1;
  float orbit_start_angle = 0.0f;
  float spin_start_angle = 0.0f;
  SKY_VECTOR position;
  float rotation = 0.0f;
  std::vector<CELESTIAL_BODY*> children;
};

// One fixed star.
struct SKY_STAR {
  int32_t kind = 0;          // 0 for every star of the file
  SKY_VECTOR direction;      // unit vector
  float width = 0.0f;        // size x 0.01
  float height = 0.0f;       // size x 0.01
  float angle = 0.0f;        // 0
  uint8_t colour[3] = {255, 255, 255};  // blue, green, red
};

// The observer's frame: position (the body's centre), north, zenith.
struct OBSERVER_FRAME {
  SKY_VECTOR position;
  SKY_VECTOR north;
  SKY_VECTOR zenith;
};

// A body in the observer's sky: direction in the frame (x east-ish, y the
// sine of the elevation, z north), phase angle (0 for the sun, [0, 2 pi)),
// angular size (radius / distance).
struct SKY_POSITION {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float phase = 0.0f;
  float size = 0.0f;
};

// Most stars one "random" line adds.
constexpr int32_t SKY_STARS_PER_LINE = 100000;

class SOLAR_SYSTEM {
 public:
  SOLAR_SYSTEM() = default;
  ~SOLAR_SYSTEM();
  SOLAR_SYSTEM(const SOLAR_SYSTEM&) = delete;
  SOLAR_SYSTEM& operator=(const SOLAR_SYSTEM&) = delete;

  // loaded := 1; reads the stars of "descr_solar_system.txt" (data-folder
  // rule), adds the sun, earth and moon and updates them for time 0. True.
  bool load();
  // The same with the stars of a text in memory (tests, fuzzing).
  bool load_text(const void* bytes, uint32_t size);
  // Frees every body; the stars stay. loaded := 0.
  void unload();

  // Recomputes every body for t years, parents before children.
  void update(float t);
  // Depth-first: each root, then its subtree, in list order; null when none.
  CELESTIAL_BODY* find_body(int32_t id) const;
  // Takes ownership; appends to the roots (parent 4) or to the parent's
  // children (freed and false when the parent is not in the tree);
  // normalises both axes.
  bool add_body(CELESTIAL_BODY* body);
  // Observer on body id at latitude (radians), raised to at least
  // pi/4 - k * acos(spin axis y) (k: cosine between the horizontal parts of
  // spin axis and position). Stored in observer; zero for an unknown body.
  const OBSERVER_FRAME& observer_frame(int32_t id, float latitude);
  // Where body id stands in the frame; zero for an unknown body.
  SKY_POSITION body_in_observer_sky(int32_t id, const SKY_VECTOR& position, const SKY_VECTOR& north,
                                    const SKY_VECTOR& zenith) const;
  // The scale of a body's apparent size: always 5.0.
  float apparent_size_scale(int32_t kind, int32_t id, const SKY_VECTOR& position, float a, float b) const;

  bool is_loaded() const { return loaded != 0; }
  const std::vector<SKY_STAR>& get_stars() const { return stars; }
  const std::vector<CELESTIAL_BODY*>& get_bodies() const { return bodies; }

 private:
  void read_stars(const BLOCK_SCRIPT_BLOCK* root);
  void add_built_in_bodies();

  uint8_t loaded = 0;
  std::vector<CELESTIAL_BODY*> bodies;
  std::vector<SKY_STAR> stars;
  OBSERVER_FRAME observer;
};

// The program's solar system.
SOLAR_SYSTEM& solar_system();
