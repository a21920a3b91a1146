#include "platform/media/media_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "platform/media/media_audio.h"

namespace {

struct MEMORY_OUTPUT {
  std::vector<uint8_t>* bytes;  // the file
  size_t at = 0;                // write position
};

int write_memory(void* opaque, uint8_t* buffer, int size) {
  MEMORY_OUTPUT* output = static_cast<MEMORY_OUTPUT*>(opaque);
  if (size <= 0) return 0;
  size_t end = output->at + static_cast<size_t>(size);
  if (end > output->bytes->size()) output->bytes->resize(end);
  std::memcpy(output->bytes->data() + output->at, buffer, static_cast<size_t>(size));
  output->at = end;
  return size;
}

int64_t seek_memory(void* opaque, int64_t offset, int whence) {
  MEMORY_OUTPUT* output = static_cast<MEMORY_OUTPUT*>(opaque);
  whence &= ~AVSEEK_FORCE;
  int64_t size = static_cast<int64_t>(output->bytes->size());
  if (whence == AVSEEK_SIZE) return size;
  int64_t target = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? static_cast<int64_t>(output->at) + offset
                   : whence == SEEK_END ? size + offset
                                        : -1;
  if (target < 0) return AVERROR(EINVAL);
  output->at = static_cast<size_t>(target);
  return target;
}

// Everything one write holds; freed by the destructor.
struct WRITER {
  MEMORY_OUTPUT output{};
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  SwsContext* scaler = nullptr;
  SwrContext* resampler = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;

  ~WRITER() {
    av_packet_free(&packet);
    av_frame_free(&sound);
    av_frame_free(&picture);
    swr_free(&resampler);
    sws_freeContext(scaler);
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    if (format) avformat_free_context(format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }

  // Sends a frame (null drains) and writes every packet that comes out.
  bool encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
      int result = avcodec_receive_packet(codec, packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0) return false;
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

AVCodecContext* make_encoder(AVCodecID id, AVFormatContext* format, AVStream** stream) {
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return nullptr;
  *stream = avformat_new_stream(format, nullptr);
  if (!*stream) return nullptr;
  AVCodecContext* context = avcodec_alloc_context3(codec);
  if (context && (format->oformat->flags & AVFMT_GLOBALHEADER)) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  return context;
}

}  // namespace

bool media_write_video(const MEDIA_WRITE_SETTINGS& settings, const MEDIA_PICTURE_SOURCE& picture_source,
                       const MEDIA_SOUND_SOURCE& sound_source, std::vector<uint8_t>* out) {
  if (!out || settings.width <= 0 || settings.height <= 0 || settings.frames == 0 ||
      settings.frames_per_second == 0) {
    return false;
  }
  out->clear();
  av_log_set_level(AV_LOG_FATAL);
  WRITER writer;
  writer.output.bytes = out;
  bool asf = settings.container == MEDIA_CONTAINER_ASF;
  if (avformat_alloc_output_context2(&writer.format, nullptr, asf ? "asf" : "mpeg", nullptr) < 0) return false;
  uint8_t* buffer = static_cast<uint8_t*>(av_malloc(32768));
  if (!buffer) return false;
  writer.io = avio_alloc_context(buffer, 32768, 1, &writer.output, nullptr, write_memory, seek_memory);
  if (!writer.io) {
    av_free(buffer);
    return false;
  }
  writer.format->pb = writer.io;
  writer.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  int fps = static_cast<int>(settings.frames_per_second);
  writer.video = make_encoder(asf ? AV_CODEC_ID_WMV2 : AV_CODEC_ID_MPEG1VIDEO, writer.format, &writer.video_stream);
  if (!writer.video) return false;
  writer.video->width = settings.width;
  writer.video->height = settings.height;
  writer.video->time_base = AVRational{1, fps};
  writer.video->framerate = AVRational{fps, 1};
  writer.video->pix_fmt = AV_PIX_FMT_YUV420P;
  writer.video->bit_rate = settings.video_bit_rate;
  writer.video->gop_size = 12;
  writer.video->max_b_frames = 0;
  if (avcodec_open2(writer.video, nullptr, nullptr) < 0) return false;
  if (avcodec_parameters_from_context(writer.video_stream->codecpar, writer.video) < 0) return false;
  writer.video_stream->time_base = writer.video->time_base;

  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (settings.audio) {
    writer.audio = make_encoder(asf ? AV_CODEC_ID_WMAV2 : AV_CODEC_ID_MP2, writer.format, &writer.audio_stream);
    if (!writer.audio) return false;
    const AVCodec* codec = writer.audio->codec;
    writer.audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    writer.audio->sample_rate = static_cast<int>(MEDIA_AUDIO_RATE);
    av_channel_layout_copy(&writer.audio->ch_layout, &stereo);
    writer.audio->bit_rate = 128000;
    writer.audio->time_base = AVRational{1, static_cast<int>(MEDIA_AUDIO_RATE)};
    if (avcodec_open2(writer.audio, nullptr, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(writer.audio_stream->codecpar, writer.audio) < 0) return false;
    writer.audio_stream->time_base = writer.audio->time_base;
    if (swr_alloc_set_opts2(&writer.resampler, &writer.audio->ch_layout, writer.audio->sample_fmt,
                            writer.audio->sample_rate, &stereo, AV_SAMPLE_FMT_S16,
                            static_cast<int>(MEDIA_AUDIO_RATE), 0, nullptr) < 0 ||
        swr_init(writer.resampler) < 0) {
      return false;
    }
  }

  writer.packet = av_packet_alloc();
  writer.picture = av_frame_alloc();
  writer.sound = av_frame_alloc();
  if (!writer.packet || !writer.picture || !writer.sound) return false;
  writer.picture->format = AV_PIX_FMT_YUV420P;
  writer.picture->width = settings.width;
  writer.picture->height = settings.height;
  if (av_frame_get_buffer(writer.picture, 0) < 0) return false;
  writer.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!writer.scaler) return false;
  if (avformat_write_header(writer.format, nullptr) < 0) return false;

  std::vector<uint8_t> bgra(static_cast<size_t>(settings.width) * settings.height * 4);
  std::vector<int16_t> pcm;
  uint64_t sound_total = static_cast<uint64_t>(settings.frames) * MEDIA_AUDIO_RATE / settings.frames_per_second;
  uint64_t sound_done = 0;
  for (uint32_t n = 0; n < settings.frames; ++n) {
    picture_source(n, bgra.data());
    if (av_frame_make_writable(writer.picture) < 0) return false;
    const uint8_t* planes[1] = {bgra.data()};
    int strides[1] = {settings.width * 4};
    sws_scale(writer.scaler, planes, strides, 0, settings.height, writer.picture->data, writer.picture->linesize);
    writer.picture->pts = n;
    if (!writer.encode(writer.video, writer.video_stream, writer.picture)) return false;
    // Sound up to the end of this picture, in the encoder's frame size.
    uint64_t sound_until = static_cast<uint64_t>(n + 1) * MEDIA_AUDIO_RATE / settings.frames_per_second;
    while (writer.audio && sound_done < sound_until && sound_done < sound_total) {
      uint32_t count = writer.audio->frame_size > 0 ? static_cast<uint32_t>(writer.audio->frame_size) : 1024;
      pcm.assign(static_cast<size_t>(count) * 2, 0);
      uint32_t real = static_cast<uint32_t>(std::min<uint64_t>(count, sound_total - sound_done));
      sound_source(sound_done, real, pcm.data());
      av_frame_unref(writer.sound);
      writer.sound->format = writer.audio->sample_fmt;
      writer.sound->sample_rate = writer.audio->sample_rate;
      writer.sound->nb_samples = static_cast<int>(count);
      av_channel_layout_copy(&writer.sound->ch_layout, &writer.audio->ch_layout);
      if (av_frame_get_buffer(writer.sound, 0) < 0) return false;
      const uint8_t* input[1] = {reinterpret_cast<const uint8_t*>(pcm.data())};
      if (swr_convert(writer.resampler, writer.sound->data, static_cast<int>(count), input, static_cast<int>(count)) <
          0) {
        return false;
      }
      writer.sound->pts = static_cast<int64_t>(sound_done);
      if (!writer.encode(writer.audio, writer.audio_stream, writer.sound)) return false;
      sound_done += count;
    }
  }
  if (!writer.encode(writer.video, writer.video_stream, nullptr)) return false;
  if (writer.audio && !writer.encode(writer.audio, writer.audio_stream, nullptr)) return false;
  if (av_write_trailer(writer.format) < 0) return false;
  avio_flush(writer.io);
  return true;
}
