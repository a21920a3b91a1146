#include "platform/media/media_player.h"

#include <cmath>
#include <cstring>

#include "platform/media/media_backends.h"

void MEDIA_SAMPLE::add_ref() { references.fetch_add(1, std::memory_order_relaxed); }

void MEDIA_SAMPLE::release() {
  if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

MEDIA_SAMPLE* MEDIA_SAMPLE::create(size_t byte_count, int64_t presentation_time) {
  MEDIA_SAMPLE* sample = new MEDIA_SAMPLE();
  sample->bytes.reset(new uint8_t[byte_count]);
  sample->byte_count = byte_count;
  sample->presentation_time = presentation_time;
  return sample;
}

uint32_t media_subtype_bytes(MEDIA_SUBTYPE subtype) {
  switch (subtype) {
    case MEDIA_SUBTYPE_RGB32:
    case MEDIA_SUBTYPE_ARGB32:
      return 4;
    case MEDIA_SUBTYPE_RGB24:
      return 3;
    case MEDIA_SUBTYPE_RGB565:
    case MEDIA_SUBTYPE_RGB555:
      return 2;
    default:
      return 0;
  }
}

namespace {

class MEMORY_SOURCE : public MEDIA_SOURCE {
 public:
  MEMORY_SOURCE(std::unique_ptr<uint8_t[]> data, size_t count) : bytes(std::move(data)), byte_count(count) {}
  size_t read(uint8_t* destination, size_t count) override {
    size_t left = byte_count - at;
    if (count > left) count = left;
    if (count) std::memcpy(destination, bytes.get() + at, count);
    at += count;
    return count;
  }
  bool seek(uint64_t position) override {
    if (position > byte_count) return false;
    at = static_cast<size_t>(position);
    return true;
  }
  uint64_t position() const override { return at; }
  uint64_t size() const override { return byte_count; }

 private:
  std::unique_ptr<uint8_t[]> bytes;  // the whole file
  size_t byte_count;                 // its size
  size_t at = 0;                     // next byte to read
};

std::atomic<MEDIA_BACKEND> selected_backend{MEDIA_BACKEND_FFMPEG};

}  // namespace

std::unique_ptr<MEDIA_SOURCE> media_memory_source(std::unique_ptr<uint8_t[]> bytes, size_t size) {
  return std::make_unique<MEMORY_SOURCE>(std::move(bytes), size);
}

void media_select_backend(MEDIA_BACKEND backend) { selected_backend.store(backend, std::memory_order_release); }

MEDIA_BACKEND media_current_backend() { return selected_backend.load(std::memory_order_acquire); }

std::unique_ptr<MEDIA_PLAYER> media_open(std::unique_ptr<MEDIA_SOURCE> source, MEDIA_RENDERER* renderer) {
  if (!source || !renderer) return nullptr;
  if (media_current_backend() == MEDIA_BACKEND_FAKE) return media_open_fake(std::move(source), renderer);
  return media_open_ffmpeg(std::move(source), renderer);
}

MEDIA_TYPE media_offered_type(MEDIA_SUBTYPE subtype, int32_t width, int32_t height) {
  MEDIA_TYPE type;
  type.major = MEDIA_MAJOR_VIDEO;
  type.video_info = true;
  type.subtype = subtype;
  // The source rectangle is left empty: the bitmap header gives the size.
  type.bitmap_width = width;
  type.bitmap_height = height;
  return type;
}

MEDIA_SUBTYPE media_negotiate(MEDIA_RENDERER* renderer, int32_t width, int32_t height) {
  for (int32_t s = 0; s < MEDIA_SUBTYPE_COUNT; ++s) {
    MEDIA_TYPE type = media_offered_type(static_cast<MEDIA_SUBTYPE>(s), width, height);
    if (!renderer->check_media_type(type)) continue;
    return renderer->set_media_type(type) ? type.subtype : MEDIA_SUBTYPE_COUNT;
  }
  return MEDIA_SUBTYPE_COUNT;
}

float media_volume_gain(int32_t hundredths) {
  if (hundredths <= -10000) return 0.0f;
  if (hundredths >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}
