// HFM_SCENE_DATA: the scene header every model file starts with (after its
// version): start and end time and two colour tracks that the library reads
// and keeps without giving them a meaning.
//
// HFM_SCENE_DATA fields, in order: start_time (0), end_time (1), duration
// (end - start, 1), first_colour_track (current colour 192, 64, 64),
// second_colour_track (current colour 0, 0, 0).
// HFM_SCENE_COLOUR_TRACK fields, in order: two playback words (0), key_count,
// key_times (u32, owned, null when empty), key_colours (3 bytes each, owned),
// current_colour (3 bytes).
//
// Payload: from 2.16 a leading word and the type word 9 ("Scene data chunk
// not found - See Tools Department" otherwise, Abort/Retry/Ignore, reading
// goes on); f32 start and end time; two tracks of a u32 key count and, per
// key, a u32 time and three colour bytes stored last byte first. A key count
// is cut to the keys that begin before the end of the file; a track whose
// count is 0 keeps its keys and current colour. Main thread only.
#pragma once

#include <cstdint>

class INPUT_STREAM;

struct HFM_SCENE_COLOUR_TRACK {
  HFM_SCENE_COLOUR_TRACK(uint8_t b0, uint8_t b1, uint8_t b2);
  HFM_SCENE_COLOUR_TRACK(const HFM_SCENE_COLOUR_TRACK&) = delete;
  HFM_SCENE_COLOUR_TRACK& operator=(const HFM_SCENE_COLOUR_TRACK&) = delete;
  ~HFM_SCENE_COLOUR_TRACK();

  // Reads the count and the keys (see above).
  void read(INPUT_STREAM& stream);
  // Frees the keys and restores the initial colour.
  void clear();

  uint32_t playback[2] = {0, 0};
  uint32_t key_count = 0;
  uint32_t* key_times = nullptr;
  uint8_t (*key_colours)[3] = nullptr;
  uint8_t current_colour[3];
  uint8_t initial_colour[3];
};

class HFM_SCENE_DATA {
 public:
  HFM_SCENE_DATA() : first_colour_track(192, 64, 64), second_colour_track(0, 0, 0) {}

  // Reads the scene chunk; always true.
  bool read(INPUT_STREAM& stream, float version);
  // Frees the tracks' keys and restores every initial value.
  void clear();

  float start_time = 0.0f;
  float end_time = 1.0f;
  float duration = 1.0f;
  HFM_SCENE_COLOUR_TRACK first_colour_track;
  HFM_SCENE_COLOUR_TRACK second_colour_track;
};
