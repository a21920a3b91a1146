// MEDIA_AUDIO_SINK: where a player's sound goes, always 44,100 Hz, 16-bit,
// stereo, interleaved. Three sinks:
//   - the SDL2 audio device, opened on demand (the dummy driver when there is
//     no sound card, as in tests);
//   - a timed sink that plays nothing and counts frames at the wall-clock
//     rate, used when no device opens;
//   - the recording sink (tests): the timed sink that also keeps every
//     sample queued, read back with media_take_recorded_audio.
// played_frames is the clock that paces the pictures when a file has sound.
// A sink is used by one thread at a time (the player's decode thread after
// the open).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t MEDIA_AUDIO_RATE = 44100;    // frames a second
constexpr uint32_t MEDIA_AUDIO_CHANNELS = 2;    // left, right

class MEDIA_AUDIO_SINK {
 public:
  virtual ~MEDIA_AUDIO_SINK() = default;
  // Appends frame_count frames (2 x frame_count samples).
  virtual void queue(const int16_t* samples, size_t frame_count) = 0;
  // Frames played since the open or the last flush.
  virtual uint64_t played_frames() = 0;
  // Frames queued and not yet played.
  virtual uint64_t buffered_frames() = 0;
  virtual void set_paused(bool paused) = 0;
  // Drops what is queued and starts the played count again at 0.
  virtual void flush() = 0;
};

// The device sink, or the timed sink when no device opens; the recording
// sink while recording is on. Sinks start paused.
std::unique_ptr<MEDIA_AUDIO_SINK> media_open_audio_sink();

// Tests: later sinks record what they are given (after the volume's gain).
void media_record_audio(bool on);
// Every sample recorded since the last call, in order.
std::vector<int16_t> media_take_recorded_audio();
