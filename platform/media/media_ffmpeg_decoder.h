// FFMPEG_DECODER: one open file with its video decoder, optional sound
// decoder and converters; used by one thread at a time. Inside platform/media.
//
// Fields: the source and the custom I/O context over it, the demuxer, the
// video and sound decoders, the picture converter (libswscale) and sound
// converter (libswresample), the negotiated picture size and subtype, the
// duration, and whether the file has ended.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/media/media_decode.h"
#include "platform/media/media_player.h"

struct AVIOContext;
struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

class FFMPEG_DECODER {
 public:
  // Opens and negotiates with the renderer; null on any failure.
  static std::unique_ptr<FFMPEG_DECODER> open(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer,
                                              int32_t max_side);
  ~FFMPEG_DECODER();
  FFMPEG_DECODER(const FFMPEG_DECODER&) = delete;
  FFMPEG_DECODER& operator=(const FFMPEG_DECODER&) = delete;

  // Reads and decodes one packet: decoded pictures are appended to video
  // (owned by the caller, av_frame_free), sound to audio (stereo samples)
  // with the media time of its first sample in audio_time when audio was
  // empty. False once the file has ended (the decoders are drained first).
  bool read_packet(std::deque<AVFrame*>& video, std::vector<int16_t>& audio, int64_t* audio_time);
  // The picture in the negotiated subtype, rows bottom-up; null on failure.
  MEDIA_SAMPLE* convert(const AVFrame* frame);
  // Media time of a decoded picture, from the start of the file.
  int64_t frame_time(const AVFrame* frame) const;
  // Moves to a media time (the nearest earlier key frame, or the start of the file).
  bool seek(int64_t time);

  bool has_audio() const { return audio_codec != nullptr; }
  int64_t duration() const { return total_time; }
  bool ended() const { return at_end; }

 private:
  FFMPEG_DECODER() = default;
  void receive_video(std::deque<AVFrame*>& video);
  // Media time of a picture from its stamps (and the one before it).
  int64_t stamp_time(const AVFrame* picture);
  void receive_audio(std::vector<int16_t>& audio, int64_t* audio_time);
  void convert_audio(const AVFrame* input, std::vector<int16_t>& audio);

  std::unique_ptr<MEDIA_SOURCE> source;       // the file's bytes
  AVIOContext* io = nullptr;                  // custom I/O over the source
  AVFormatContext* format = nullptr;          // demuxer
  AVCodecContext* video_codec = nullptr;      // picture decoder
  AVCodecContext* audio_codec = nullptr;      // sound decoder; null without sound
  int video_stream = -1, audio_stream = -1;   // stream indexes
  AVPacket* packet = nullptr;                 // read buffer
  AVFrame* frame = nullptr;                   // decode buffer
  SwsContext* scaler = nullptr;               // picture converter, made at the first picture
  SwrContext* resampler = nullptr;            // sound converter
  int32_t width = 0, height = 0;              // negotiated picture size
  int32_t max_side = MEDIA_MAX_SIDE;          // largest accepted side
  MEDIA_SUBTYPE subtype = MEDIA_SUBTYPE_RGB32;
  int64_t total_time = 0;                     // duration, media time (0 unknown)
  int64_t origin = 0;                         // stamp of media time 0, microseconds
  int64_t video_start = 0, audio_start = 0;   // the origin in each stream's units
  int64_t last_time = INT64_MIN;             // media time of the last picture decoded
  bool at_end = false;                        // decoders drained
  bool failed = false;                        // a picture broke the limits: no more output
};
