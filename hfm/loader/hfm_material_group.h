// HFM_MATERIAL_GROUP: what a geometry record's material index points at, a
// lighting material and one or more texture frames (chunk type 5); with
// several frames an animated texture that loops, bounces or plays once.
//
// HFM_MATERIAL fields (one texture frame), in order:
//   name        256 bytes: the texture file name relative to the model's
//               folder, or "TGA stored in HFM file." for an image stored by
//               an exporter before 2.16; longer names are cut at 255 characters
//   image       the loaded image in the TGA's own pixel format; owned, null when none
//   frame_time  the time at which the frame starts to show
//
// HFM_MATERIAL_GROUP fields, in order:
//   materials          the frames (HFM_ARRAY, capacity 8 at first)
//   stored_flag        stored-in-file flag of the frame read last
//   animation_mode     0 loop, 1 ping-pong, any other value once
//   current_frame      frame to show
//   start_time, time   start and current animation time
//   direction          +1 or -1
//   lighting_material  diffuse (1, 1, 1, 1), the others 0, power 0 at first
//   single_sided       1: back faces are culled
//
// Payload of one group, version v: s32 frame count n; when n > 1 the f32
// start time and u32 mode; per frame: (n > 1) f32 frame time, the stored
// flag byte, the zero-terminated name (when not stored, or from 2.16), and
// for a stored frame the TGA file's bytes; then diffuse alpha, ambient,
// diffuse, emissive and specular red, green, blue (f32), the power (f32) and
// the single-sided byte. A texture that is not stored is read, when textures
// are wanted, from the model's folder: the model name up to its last '\',
// else its last '/'. Main thread only.
#pragma once

#include <cstdint>

#include "hfm/loader/hfm_array.h"
#include "zi_dudi/display/display_lighting.h"

class IMAGE;
class INPUT_STREAM;

struct HFM_MATERIAL {
  HFM_MATERIAL() = default;
  HFM_MATERIAL(const HFM_MATERIAL& other);  // clones the image
  HFM_MATERIAL& operator=(const HFM_MATERIAL&) = delete;
  ~HFM_MATERIAL();

  // Deletes the image, if any.
  void release_texture();

  char name[256] = {};
  IMAGE* image = nullptr;
  float frame_time = 0.0f;
};

class HFM_MATERIAL_GROUP {
 public:
  HFM_MATERIAL_GROUP();
  HFM_MATERIAL_GROUP(const HFM_MATERIAL_GROUP& other);
  HFM_MATERIAL_GROUP& operator=(const HFM_MATERIAL_GROUP&) = delete;
  ~HFM_MATERIAL_GROUP() = default;

  // Reads one group, replacing the frames held; always true.
  bool read(INPUT_STREAM& stream, const char* model_file_name, bool load_textures, float version);
  // Releases every frame and restores the initial values.
  void clear();
  void reset_animation();
  // Moves the frame animation by step; returns step for a group without
  // frames, else 0.
  float advance_animation(float step);
  // Deep copy (images cloned).
  void assign(const HFM_MATERIAL_GROUP& other);

  HFM_ARRAY<HFM_MATERIAL> materials;
  uint8_t stored_flag = 0;
  uint32_t animation_mode = 0;
  uint32_t current_frame = 0;
  float start_time = 0.0f;
  float time = 0.0f;
  int8_t direction = 1;
  MATERIAL lighting_material;
  uint8_t single_sided = 1;

 private:
  void restore_initial_values();
};
