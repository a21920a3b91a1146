// Writing small video files with libavcodec's own encoders, for the content
// tools and for tests: MPEG-1 video with MP2 sound in an MPEG program stream,
// or WMV2 video with WMA2 sound in ASF. The file is made in memory (a custom
// I/O context, no protocol); the caller stores it.
//
// Pictures come from a callback as width x height pixels of B, G, R, A bytes,
// top row first; sound from a callback as 44,100 Hz 16-bit stereo frames.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

enum MEDIA_CONTAINER : int32_t {
  MEDIA_CONTAINER_MPEG_PS = 0,  // MPEG-1 video + MP2, "mpeg"
  MEDIA_CONTAINER_ASF = 1,      // WMV2 + WMA2, "asf"
};

struct MEDIA_WRITE_SETTINGS {
  MEDIA_CONTAINER container = MEDIA_CONTAINER_MPEG_PS;
  int32_t width = 320, height = 240;    // pixels, even
  uint32_t frames = 50;                 // pictures
  uint32_t frames_per_second = 25;      // MPEG-1 takes 24, 25, 30, 50, 60
  bool audio = true;                    // write a sound stream
  int64_t video_bit_rate = 2000000;     // bits a second
};

// Fills width x height x 4 bytes for picture n.
using MEDIA_PICTURE_SOURCE = std::function<void(uint32_t frame, uint8_t* bgra)>;
// Fills count stereo frames (2 x count samples) starting at frame first.
using MEDIA_SOUND_SOURCE = std::function<void(uint64_t first, uint32_t count, int16_t* samples)>;

// The whole file in out; false when an encoder or the muxer fails.
bool media_write_video(const MEDIA_WRITE_SETTINGS& settings, const MEDIA_PICTURE_SOURCE& picture,
                       const MEDIA_SOUND_SOURCE& sound, std::vector<uint8_t>* out);
