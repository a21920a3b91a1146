// HFM_BASIC_ANIM: the model library's keyed track, the base of the animation
// part, the cameras and the animated mesh.
//
// Fields, in order:
//   key_count    number of key times
//   current_key  index of the key at or before the current time
//   fraction     position between current_key and the next key, 0 to 1
//   key_times    key_count ascending f32 times; owned (tracked), null when none
//
// The current time is T[c] + fraction x (T[c+1] - T[c]) while c < key_count - 1,
// and T[c] at the last key. step_time moves it and finds the key interval that
// holds the new time; advance does the same and then lets the owner apply the
// key through apply_key. Two equal consecutive key times give fraction 0.
// Main thread only.
#pragma once

#include <cstdint>

class HFM_BASIC_ANIM {
 public:
  HFM_BASIC_ANIM() = default;
  HFM_BASIC_ANIM(const HFM_BASIC_ANIM&) = delete;
  HFM_BASIC_ANIM& operator=(const HFM_BASIC_ANIM&) = delete;
  virtual ~HFM_BASIC_ANIM();

  // Evaluates the owner's values at current_key and fraction.
  virtual void apply_key() = 0;

  // Moves the current time by time_step. 0.0 when the new time lies inside
  // the keys; otherwise the signed distance beyond the last key (positive) or
  // before the first (negative), the track then standing at that end.
  float step_time(float time_step);
  // step_time, then apply_key when the result is exactly 0.0; returns it.
  float advance(float time_step);
  // Back to the first key, then apply_key.
  void reset();

  // Frees key_times and sets key_count, current_key and fraction to 0.
  void free_keys();

  uint32_t key_count = 0;
  uint32_t current_key = 0;
  float fraction = 0.0f;
  float* key_times = nullptr;

 protected:
  // The fraction of t between two key times (0 for an empty interval).
  static float interval_fraction(float t, float from, float to);
};
