#include "platform/media/media_ffmpeg_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cerrno>
#include <climits>

#include "platform/media/media_audio.h"
#include "platform/media/media_decode.h"

namespace {

// The only demuxers that may open a file: ASF, MPEG program stream, MPEG
// video elementary stream, AVI. Playlists and concatenation are not among them.
constexpr const char* ALLOWED_DEMUXERS = "asf,mpeg,mpegvideo,avi";
constexpr int IO_BUFFER_SIZE = 32768;
constexpr AVRational MEDIA_TIME_BASE = {1, 10000000};
constexpr int64_t SEEK_MARGIN = 10000000;  // 1 s of media time

int read_source(void* opaque, uint8_t* buffer, int size) {
  if (size <= 0) return 0;
  size_t count = static_cast<MEDIA_SOURCE*>(opaque)->read(buffer, static_cast<size_t>(size));
  return count ? static_cast<int>(count) : AVERROR_EOF;
}

int64_t seek_source(void* opaque, int64_t offset, int whence) {
  MEDIA_SOURCE* source = static_cast<MEDIA_SOURCE*>(opaque);
  whence &= ~AVSEEK_FORCE;
  int64_t size = static_cast<int64_t>(source->size());
  if (whence == AVSEEK_SIZE) return size;
  int64_t target;
  if (whence == SEEK_SET) {
    target = offset;
  } else if (whence == SEEK_CUR) {
    target = static_cast<int64_t>(source->position()) + offset;
  } else if (whence == SEEK_END) {
    target = size + offset;
  } else {
    return AVERROR(EINVAL);
  }
  if (target < 0 || target > size || !source->seek(static_cast<uint64_t>(target))) return AVERROR(EINVAL);
  return target;
}

// Every nested open a demuxer asks for is refused: the file's bytes are all
// there is.
int refuse_open(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

AVPixelFormat subtype_pixel_format(MEDIA_SUBTYPE subtype) {
  switch (subtype) {
    case MEDIA_SUBTYPE_RGB24:
      return AV_PIX_FMT_BGR24;
    case MEDIA_SUBTYPE_RGB565:
      return AV_PIX_FMT_RGB565LE;
    case MEDIA_SUBTYPE_RGB555:
      return AV_PIX_FMT_RGB555LE;
    default:
      return AV_PIX_FMT_BGRA;  // RGB32 and ARGB32: B, G, R, then 255
  }
}

AVCodecContext* open_codec(AVStream* stream, int32_t max_side) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (!context) return nullptr;
  if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
    avcodec_free_context(&context);
    return nullptr;
  }
  context->thread_count = 1;
  // Decoders allocate padded pictures: room for the side limit and a margin.
  context->max_pixels = static_cast<int64_t>(max_side + 128) * (max_side + 128);
  context->pkt_timebase = stream->time_base;
  if (avcodec_open2(context, codec, nullptr) < 0) avcodec_free_context(&context);
  return context;
}

bool side_ok(int side, int32_t max_side) { return side > 0 && side <= max_side; }

}  // namespace

std::unique_ptr<FFMPEG_DECODER> FFMPEG_DECODER::open(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer,
                                                     int32_t max_side) {
  if (!source || !renderer) return nullptr;
  // Damaged input is normal here (and a fuzz target's daily bread): only
  // fatal messages reach the standard error.
  av_log_set_level(AV_LOG_FATAL);
  if (max_side <= 0 || max_side > MEDIA_MAX_SIDE) max_side = MEDIA_MAX_SIDE;
  std::unique_ptr<FFMPEG_DECODER> decoder(new FFMPEG_DECODER());
  decoder->source = std::move(source);
  decoder->max_side = max_side;

  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
  if (!buffer) return nullptr;
  decoder->io = avio_alloc_context(buffer, IO_BUFFER_SIZE, 0, decoder->source.get(), read_source, nullptr, seek_source);
  if (!decoder->io) {
    av_free(buffer);
    return nullptr;
  }
  AVFormatContext* format = avformat_alloc_context();
  if (!format) return nullptr;
  format->pb = decoder->io;
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  format->io_open = refuse_open;
  format->probesize = 1 << 20;
  format->max_analyze_duration = 5 * AV_TIME_BASE;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", ALLOWED_DEMUXERS, 0);
  av_dict_set(&options, "protocol_whitelist", "none", 0);
  int opened = avformat_open_input(&format, "", nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return nullptr;  // the context is freed by the failed open
  decoder->format = format;
  if (avformat_find_stream_info(format, nullptr) < 0) return nullptr;

  decoder->video_stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (decoder->video_stream < 0) return nullptr;
  AVStream* video = format->streams[decoder->video_stream];
  if (!side_ok(video->codecpar->width, max_side) || !side_ok(video->codecpar->height, max_side)) return nullptr;
  decoder->video_codec = open_codec(video, max_side);
  if (!decoder->video_codec) return nullptr;
  decoder->width = video->codecpar->width;
  decoder->height = video->codecpar->height;
  // Media time 0 is the first picture; the sound counts from there too, so
  // that both keep in step (sound from before the first picture is dropped).
  if (video->start_time != AV_NOPTS_VALUE) {
    decoder->origin = av_rescale_q(video->start_time, video->time_base, AV_TIME_BASE_Q);
  } else if (format->start_time != AV_NOPTS_VALUE) {
    decoder->origin = format->start_time;
  }
  decoder->video_start = av_rescale_q(decoder->origin, AV_TIME_BASE_Q, video->time_base);

  decoder->audio_stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, decoder->video_stream, nullptr, 0);
  if (decoder->audio_stream >= 0) {
    AVStream* audio = format->streams[decoder->audio_stream];
    decoder->audio_codec = open_codec(audio, max_side);
    if (decoder->audio_codec) {
      AVChannelLayout input_layout;
      if (decoder->audio_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
          av_channel_layout_check(&decoder->audio_codec->ch_layout) == 0) {
        av_channel_layout_default(&input_layout, decoder->audio_codec->ch_layout.nb_channels > 0
                                                     ? decoder->audio_codec->ch_layout.nb_channels
                                                     : 2);
      } else {
        av_channel_layout_copy(&input_layout, &decoder->audio_codec->ch_layout);
      }
      AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
      int made = swr_alloc_set_opts2(&decoder->resampler, &stereo, AV_SAMPLE_FMT_S16, MEDIA_AUDIO_RATE,
                                     &input_layout, decoder->audio_codec->sample_fmt,
                                     decoder->audio_codec->sample_rate, 0, nullptr);
      av_channel_layout_uninit(&input_layout);
      if (made < 0 || decoder->audio_codec->sample_rate <= 0 || swr_init(decoder->resampler) < 0) {
        swr_free(&decoder->resampler);
        avcodec_free_context(&decoder->audio_codec);
      }
    }
    if (decoder->audio_codec) {
      decoder->audio_start = av_rescale_q(decoder->origin, AV_TIME_BASE_Q, audio->time_base);
    } else {
      decoder->audio_stream = -1;
    }
  }

  if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
    decoder->total_time = av_rescale_q(format->duration, AV_TIME_BASE_Q, MEDIA_TIME_BASE);
  } else if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
    decoder->total_time = av_rescale_q(video->duration, video->time_base, MEDIA_TIME_BASE);
  }

  decoder->packet = av_packet_alloc();
  decoder->frame = av_frame_alloc();
  if (!decoder->packet || !decoder->frame) return nullptr;

  decoder->subtype = media_negotiate(renderer, decoder->width, decoder->height);
  if (decoder->subtype == MEDIA_SUBTYPE_COUNT) return nullptr;
  return decoder;
}

FFMPEG_DECODER::~FFMPEG_DECODER() {
  sws_freeContext(scaler);
  swr_free(&resampler);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&audio_codec);
  avcodec_free_context(&video_codec);
  avformat_close_input(&format);
  if (io) {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
}

// Decoded pictures carry their media time in best_effort_timestamp (set by
// receive_video).
int64_t FFMPEG_DECODER::frame_time(const AVFrame* picture) const { return picture->best_effort_timestamp; }

int64_t FFMPEG_DECODER::stamp_time(const AVFrame* picture) {
  AVStream* stream = format->streams[video_stream];
  int64_t stamp = picture->best_effort_timestamp;
  if (stamp == AV_NOPTS_VALUE) stamp = picture->pts;
  int64_t time;
  if (stamp != AV_NOPTS_VALUE) {
    time = av_rescale_q(stamp - video_start, stream->time_base, MEDIA_TIME_BASE);
  } else {
    // No stamp (the last pictures of some files): one picture after the one before.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    int64_t step = rate.num > 0 ? av_rescale_q(1, av_inv_q(rate), MEDIA_TIME_BASE) : 400000;
    time = last_time == INT64_MIN ? 0 : last_time + step;
  }
  last_time = time;
  return time;
}

void FFMPEG_DECODER::receive_video(std::deque<AVFrame*>& video) {
  while (!failed && avcodec_receive_frame(video_codec, frame) == 0) {
    if (!side_ok(frame->width, max_side) || !side_ok(frame->height, max_side)) {
      failed = true;
    } else if (AVFrame* copy = av_frame_clone(frame)) {
      copy->best_effort_timestamp = stamp_time(frame);
      video.push_back(copy);
    }
    av_frame_unref(frame);
  }
}

void FFMPEG_DECODER::convert_audio(const AVFrame* input, std::vector<int16_t>& audio) {
  int in_count = input ? input->nb_samples : 0;
  int room = swr_get_out_samples(resampler, in_count);
  if (room <= 0) return;
  size_t at = audio.size();
  audio.resize(at + static_cast<size_t>(room) * MEDIA_AUDIO_CHANNELS);
  uint8_t* out = reinterpret_cast<uint8_t*>(audio.data() + at);
  int made = swr_convert(resampler, &out, room, input ? const_cast<const uint8_t**>(input->extended_data) : nullptr,
                         in_count);
  audio.resize(at + static_cast<size_t>(made > 0 ? made : 0) * MEDIA_AUDIO_CHANNELS);
}

void FFMPEG_DECODER::receive_audio(std::vector<int16_t>& audio, int64_t* audio_time) {
  while (avcodec_receive_frame(audio_codec, frame) == 0) {
    if (audio.empty() && audio_time) {
      int64_t stamp = frame->best_effort_timestamp;
      *audio_time = stamp == AV_NOPTS_VALUE
                        ? 0
                        : av_rescale_q(stamp - audio_start, format->streams[audio_stream]->time_base, MEDIA_TIME_BASE);
    }
    convert_audio(frame, audio);
    av_frame_unref(frame);
  }
}

bool FFMPEG_DECODER::read_packet(std::deque<AVFrame*>& video, std::vector<int16_t>& audio, int64_t* audio_time) {
  if (at_end) return false;
  if (failed || av_read_frame(format, packet) < 0) {
    if (!failed) {
      avcodec_send_packet(video_codec, nullptr);
      receive_video(video);
      if (audio_codec) {
        avcodec_send_packet(audio_codec, nullptr);
        receive_audio(audio, audio_time);
        convert_audio(nullptr, audio);
      }
    }
    at_end = true;
    return false;
  }
  if (packet->stream_index == video_stream) {
    if (avcodec_send_packet(video_codec, packet) >= 0) receive_video(video);
  } else if (audio_codec && packet->stream_index == audio_stream) {
    if (avcodec_send_packet(audio_codec, packet) >= 0) receive_audio(audio, audio_time);
  }
  av_packet_unref(packet);
  return true;
}

MEDIA_SAMPLE* FFMPEG_DECODER::convert(const AVFrame* picture) {
  scaler = sws_getCachedContext(scaler, picture->width, picture->height, static_cast<AVPixelFormat>(picture->format),
                                width, height, subtype_pixel_format(subtype), SWS_BILINEAR, nullptr, nullptr,
                                nullptr);
  if (!scaler) return nullptr;
  int row = width * static_cast<int>(media_subtype_bytes(subtype));
  MEDIA_SAMPLE* sample = MEDIA_SAMPLE::create(static_cast<size_t>(row) * height, frame_time(picture));
  // Bottom-up: the top row of the picture is the buffer's last row.
  uint8_t* planes[4] = {sample->data() + static_cast<size_t>(row) * (height - 1), nullptr, nullptr, nullptr};
  int strides[4] = {-row, 0, 0, 0};
  if (sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides) != height) {
    sample->release();
    return nullptr;
  }
  return sample;
}

bool FFMPEG_DECODER::seek(int64_t time) {
  // MPEG program streams know no key frames: the seek goes a second early
  // (longer than the usual group of pictures) and the caller skips the
  // pictures before the time.
  int64_t early = time > SEEK_MARGIN ? time - SEEK_MARGIN : 0;
  int64_t target = av_rescale_q(early, MEDIA_TIME_BASE, AV_TIME_BASE_Q);
  target += origin;
  int result = early > 0 ? avformat_seek_file(format, -1, INT64_MIN, target, target, 0) : -1;
  // From the start of the file when that fails or is where the time lies.
  if (result < 0) result = avformat_seek_file(format, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
  avcodec_flush_buffers(video_codec);
  if (audio_codec) {
    avcodec_flush_buffers(audio_codec);
    swr_close(resampler);
    swr_init(resampler);
  }
  at_end = false;
  failed = false;
  last_time = INT64_MIN;
  return result >= 0;
}

namespace {

// A decode without a clock: pictures go to the renderer as they come.
int32_t decode_all(FFMPEG_DECODER& decoder, MEDIA_RENDERER* renderer, uint32_t max_frames,
                   std::vector<int16_t>* audio) {
  std::deque<AVFrame*> pictures;
  std::vector<int16_t> sound;
  int32_t delivered = 0;
  bool more = true;
  while (more && static_cast<uint32_t>(delivered) < max_frames) {
    int64_t sound_time = 0;
    more = decoder.read_packet(pictures, sound, &sound_time);
    if (audio) audio->insert(audio->end(), sound.begin(), sound.end());
    sound.clear();
    while (!pictures.empty()) {
      AVFrame* picture = pictures.front();
      pictures.pop_front();
      if (static_cast<uint32_t>(delivered) < max_frames) {
        if (MEDIA_SAMPLE* sample = decoder.convert(picture)) {
          renderer->render_sample(sample);
          sample->release();
          ++delivered;
        }
      }
      av_frame_free(&picture);
    }
  }
  return delivered;
}

}  // namespace

int32_t media_decode_file(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer, uint32_t max_frames,
                          int32_t max_side, std::vector<int16_t>* audio) {
  std::unique_ptr<FFMPEG_DECODER> decoder = FFMPEG_DECODER::open(std::move(source), renderer, max_side);
  if (!decoder) return -1;
  return decode_all(*decoder, renderer, max_frames, audio);
}
