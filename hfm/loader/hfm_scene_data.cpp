#include "hfm/loader/hfm_scene_data.h"

#include <cstring>

#include "hfm/loader/hfm_read.h"
#include "zi_dudi/core/core_memory.h"
#include "zi_dudi/core/input_file.h"

namespace {

constexpr uint32_t HFM_SCENE_CHUNK = 9;
constexpr uint32_t HFM_SCENE_KEY_BYTES = 7;

}  // namespace

HFM_SCENE_COLOUR_TRACK::HFM_SCENE_COLOUR_TRACK(uint8_t b0, uint8_t b1, uint8_t b2)
    : current_colour{b0, b1, b2}, initial_colour{b0, b1, b2} {}

HFM_SCENE_COLOUR_TRACK::~HFM_SCENE_COLOUR_TRACK() { clear(); }

void HFM_SCENE_COLOUR_TRACK::clear() {
  HF_DELETE_ARRAY(key_times);
  HF_FREE(key_colours);
  key_times = nullptr;
  key_colours = nullptr;
  key_count = 0;
  playback[0] = playback[1] = 0;
  std::memcpy(current_colour, initial_colour, 3);
}

void HFM_SCENE_COLOUR_TRACK::read(INPUT_STREAM& stream) {
  uint32_t stored = 0;
  hfm_read_u32(stream, &stored);
  const uint32_t n = hfm_count_within(stream, stored, HFM_SCENE_KEY_BYTES);
  if (n == 0) return;
  HF_DELETE_ARRAY(key_times);
  HF_FREE(key_colours);
  key_times = HF_NEW_ARRAY(uint32_t, n);
  key_colours = static_cast<uint8_t(*)[3]>(HF_ALLOC(3 * size_t{n}));
  key_count = key_times && key_colours ? n : 0;
  for (uint32_t i = 0; i < key_count; ++i) {
    key_times[i] = 0;
    hfm_read_u32(stream, &key_times[i]);
    for (int byte = 2; byte >= 0; --byte) {
      uint8_t value = 255;
      hfm_read_byte(stream, &value);
      key_colours[i][byte] = value;
    }
  }
  if (key_count) std::memcpy(current_colour, key_colours[0], 3);
  playback[0] = playback[1] = 0;
}

bool HFM_SCENE_DATA::read(INPUT_STREAM& stream, float version) {
  if (version >= 2.16f) {
    uint32_t word = 0, type = 0xFFFFFFFFu;
    hfm_read_u32(stream, &word);
    hfm_read_u32(stream, &type);
    hfm_report_error(type == HFM_SCENE_CHUNK, "Scene data chunk not found - See Tools Department", false);
  }
  hfm_read_f32(stream, &start_time);
  hfm_read_f32(stream, &end_time);
  duration = end_time - start_time;
  first_colour_track.read(stream);
  second_colour_track.read(stream);
  return true;
}

void HFM_SCENE_DATA::clear() {
  first_colour_track.clear();
  second_colour_track.clear();
  start_time = 0.0f;
  end_time = 1.0f;
  duration = 1.0f;
}
