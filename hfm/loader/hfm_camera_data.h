// HFM_CAMERA_DATA and HFM_LIGHT_DATA: the cameras (chunk type 6) and lights
// (chunk type 7) of a scene file, keyed like the animation.
//
// HFM_CAMERA_DATA fields after the HFM_BASIC_ANIM base, in order:
//   name             1024 bytes, zero-terminated (from 3.07; longer names cut)
//   rotation         current orientation (x, y, z, w), identity at first
//   position         current position, (0, 1, -3.75) at first
//   target_distance  current distance to the target, 3.8810 at first
//   default_fov      pi/4, set by construction and copied only
//   fov              current field of view (radians), pi/4 at first
//   near_distance, far_distance  1 and 256 at first
//   fov_keys, position_keys, rotation_keys, distance_keys
//                    key_count + 1 entries each after a read (the last repeats
//                    the last key); owned
//   text             exporter text (from 3.06)
//   version          the version of the file the camera came from
// Camera payload, version v: (from 3.07) u32 name length and the name; f32
// near and far distances; u32 key count K; per key f32 time, f32 fov, three
// f32 position, then a quaternion (below 3.0 or from 3.18) or a target point
// (3.0 up to 3.18, turned into a look-at rotation), then (from 3.23) the f32
// target distance (1.0 before); then (from 3.06) a counted text.
//
// HFM_LIGHT_DATA fields, in order: light (the display library's record, no
// kind at first), type (0 point, 1 spot, 2 directional, -1 at first),
// current_key, fraction, keys. HFM_LIGHT_KEY fields, in order: time (the 32
// bits as read), position, direction, colour (red, green, blue), range,
// theta, phi, attenuation (constant, linear, quadratic), diffuse_on,
// specular_on, ambient_on. Light payload: s32 type, s32 key count (at least
// 1), then per key: u32 time; (all but directional) range, the three
// attenuations, theta, phi; colour; the three on-flags (bytes); (all but
// directional) position; (all but point) direction: 31 bytes for a
// directional key, 55 for a point key, 67 for a spot key.
// Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_array.h"
#include "hfm/loader/hfm_basic_anim_data.h"
#include "hfm/loader/hfm_matrix.h"
#include "platform/gfx/gfx_types.h"
#include "zi_dudi/core/unistring.h"
#include "zi_dudi/display/display_lighting.h"

class INPUT_STREAM;

class HFM_CAMERA_DATA final : public HFM_BASIC_ANIM {
 public:
  HFM_CAMERA_DATA() = default;
  HFM_CAMERA_DATA(const HFM_CAMERA_DATA& other);
  HFM_CAMERA_DATA& operator=(const HFM_CAMERA_DATA&) = delete;
  ~HFM_CAMERA_DATA() override;

  // Reads one camera; always true.
  bool read(INPUT_STREAM& stream, float version);
  // The current values at current_key and fraction. After the range report a
  // key at or beyond the count evaluates as the last key.
  void apply_key() override;
  // Frees the key arrays; count, key and fraction 0; the current values stay.
  void clear();

  char name[1024] = {};
  HFM_QUATERNION rotation;
  GFX_VECTOR position = {0.0f, 1.0f, -3.75f};
  float target_distance = 3.8810f;
  float default_fov = 0.78539816f;
  float fov = 0.78539816f;
  float near_distance = 1.0f;
  float far_distance = 256.0f;
  float* fov_keys = nullptr;
  GFX_VECTOR* position_keys = nullptr;
  HFM_QUATERNION* rotation_keys = nullptr;
  float* distance_keys = nullptr;
  UNISTRING text;
  float version = 0.0f;

 private:
  void take_key(uint32_t key);
};

// The look-at rotation from a position to a target (rows: first axis,
// second axis, direction; the first axis is x when looking nearly straight
// up or down).
HFM_QUATERNION hfm_look_at_rotation(const GFX_VECTOR& position, const GFX_VECTOR& target);

struct HFM_LIGHT_KEY {
  uint32_t time = 0;
  GFX_VECTOR position = {0.0f, 0.0f, 0.0f};
  GFX_VECTOR direction = {0.0f, 0.0f, 0.0f};
  float colour[3] = {};
  float range = 0.0f;
  float theta = 0.0f;
  float phi = 0.0f;
  float attenuation[3] = {};
  uint8_t diffuse_on = 0;
  uint8_t specular_on = 0;
  uint8_t ambient_on = 0;
};

class HFM_LIGHT_DATA {
 public:
  HFM_LIGHT_DATA() : light(3) {}

  // Reads one light; false ("Error reading light data") for a key count
  // below 1, which ends the file's load.
  bool read(INPUT_STREAM& stream);
  // current_key and fraction 0, every key destroyed.
  void reset();
  // Builds light from the current key (blended with the next by fraction).
  void apply();

  LIGHT light;
  int32_t type = -1;
  uint32_t current_key = 0;
  float fraction = 0.0f;
  HFM_ARRAY<HFM_LIGHT_KEY> keys;
};
