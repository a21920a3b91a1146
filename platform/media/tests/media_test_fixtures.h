// Test fixtures of the media layer, header-only, shared by the test programs
// of platform/ and zi_dudi/: small video files made with the writer, whose
// pictures carry their number, and a renderer that keeps what it is given.
//
// Picture n: the left half is grey at media_fixture_level(n); the right half
// is white in its top half and black below, so a decoded frame shows both its
// number and which way up it is. Sound: a 440 Hz tone at a quarter of full
// scale.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/media/media_player.h"
#include "platform/media/media_writer.h"

inline uint8_t media_fixture_level(uint32_t frame) { return static_cast<uint8_t>(24 + (frame % 25) * 8); }

inline std::vector<uint8_t> media_fixture_file(MEDIA_CONTAINER container, int32_t width, int32_t height,
                                               uint32_t frames, bool audio = true) {
  MEDIA_WRITE_SETTINGS settings;
  settings.container = container;
  settings.width = width;
  settings.height = height;
  settings.frames = frames;
  settings.audio = audio;
  settings.video_bit_rate = static_cast<int64_t>(width) * height * 40;
  std::vector<uint8_t> bytes;
  bool written = media_write_video(
      settings,
      [&](uint32_t n, uint8_t* bgra) {
        for (int32_t y = 0; y < height; ++y) {
          for (int32_t x = 0; x < width; ++x) {
            uint8_t value = x < width / 2 ? media_fixture_level(n) : (y < height / 2 ? 235 : 16);
            uint8_t* pixel = bgra + (static_cast<size_t>(y) * width + x) * 4;
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
          }
        }
      },
      [](uint64_t first, uint32_t count, int16_t* samples) {
        for (uint32_t i = 0; i < count; ++i) {
          double t = static_cast<double>(first + i) / 44100.0;
          int16_t value = static_cast<int16_t>(8192.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * t));
          samples[2 * i] = samples[2 * i + 1] = value;
        }
      },
      &bytes);
  if (!written) bytes.clear();
  return bytes;
}

inline std::unique_ptr<MEDIA_SOURCE> media_fixture_source(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return media_memory_source(std::move(copy), bytes.size());
}

// Accepts the subtypes whose bit is set in `accepted`; keeps every frame's
// time, the first byte of its top-left pixel and of its top-right and
// bottom-right pixels.
class MEDIA_RECORDING_RENDERER : public MEDIA_RENDERER {
 public:
  struct FRAME {
    int64_t time;
    uint8_t left, top_right, bottom_right;
  };
  explicit MEDIA_RECORDING_RENDERER(uint32_t accepted_subtypes = 0x1F) : accepted(accepted_subtypes) {}
  bool check_media_type(const MEDIA_TYPE& type) override {
    std::lock_guard<std::mutex> hold(mutex);
    offered.push_back(type.subtype);
    return type.major == MEDIA_MAJOR_VIDEO && type.video_info && (accepted >> type.subtype & 1u);
  }
  bool set_media_type(const MEDIA_TYPE& type) override {
    std::lock_guard<std::mutex> hold(mutex);
    chosen = type;
    return true;
  }
  void render_sample(MEDIA_SAMPLE* sample) override {
    std::lock_guard<std::mutex> hold(mutex);
    size_t bytes = media_subtype_bytes(chosen.subtype);
    size_t row = static_cast<size_t>(chosen.bitmap_width) * bytes;
    const uint8_t* top = sample->data() + row * static_cast<size_t>(chosen.bitmap_height - 1);
    size_t quarter = static_cast<size_t>(chosen.bitmap_width / 4) * bytes;
    size_t three_quarters = static_cast<size_t>(chosen.bitmap_width * 3 / 4) * bytes;
    // Top-left quarter point on the picture's middle row: the grey half.
    const uint8_t* middle = sample->data() + row * static_cast<size_t>(chosen.bitmap_height / 2);
    frames.push_back({sample->time(), middle[quarter], top[three_quarters], sample->data()[three_quarters]});
    byte_count = sample->size();
  }
  std::vector<FRAME> taken() {
    std::lock_guard<std::mutex> hold(mutex);
    return frames;
  }

  std::mutex mutex;
  uint32_t accepted;                    // bit n = subtype n accepted
  std::vector<MEDIA_SUBTYPE> offered;   // check_media_type calls in order
  MEDIA_TYPE chosen;                    // the set type
  std::vector<FRAME> frames;            // what arrived
  size_t byte_count = 0;                // bytes of the last sample
};
