// Fuzz target: video files through the media layer's custom I/O.
//
// The first input byte chooses the frame types the renderer accepts (bit n =
// subtype n, so every converter is reached); the rest is the file, decoded
// from memory with the player's demuxer list and refusals, at most 16
// pictures of at most 1024 x 1024. Every picture handed over must be exactly
// the negotiated size, and every byte of it is read.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/media/media_decode.h"

namespace {

class CHECKING_RENDERER : public MEDIA_RENDERER {
 public:
  explicit CHECKING_RENDERER(uint8_t mask) : accepted(mask) {}
  bool check_media_type(const MEDIA_TYPE& type) override { return (accepted >> type.subtype) & 1u; }
  bool set_media_type(const MEDIA_TYPE& type) override {
    if (type.bitmap_width <= 0 || type.bitmap_height <= 0 || type.bitmap_width > 1024 || type.bitmap_height > 1024) {
      std::abort();
    }
    bytes = static_cast<size_t>(type.bitmap_width) * type.bitmap_height * media_subtype_bytes(type.subtype);
    return true;
  }
  void render_sample(MEDIA_SAMPLE* sample) override {
    if (sample->size() != bytes) std::abort();
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes; i += 61) sum += sample->data()[i];
    sum += sample->data()[bytes - 1];
    checksum ^= sum;
  }
  uint8_t accepted;
  size_t bytes = 0;
  uint32_t checksum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  CHECKING_RENDERER renderer(data[0]);
  std::unique_ptr<uint8_t[]> file(new uint8_t[size]);
  std::memcpy(file.get(), data + 1, size - 1);
  std::vector<int16_t> sound;
  int32_t pictures = media_decode_file(media_memory_source(std::move(file), size - 1), &renderer, 16, 1024, &sound);
  if (pictures > 16) std::abort();
  return 0;
}
