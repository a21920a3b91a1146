// Fuzz target: the DDS texture and surface readers, first without the
// device (header checks, level skipping, level reads), then the texture and
// surface loaders on the recording device. The first byte is the skip count
// (low 4 bits), the mip switch (bit 4) and the target (bits 5-6: the file's
// own code, 565, 8888 or grey); the rest is the file. A refused plan or
// load must leave the stream where it began; an accepted plan is read level
// by level into buffers of exactly the planned size. The input stream is in
// memory, so a read past it is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_display_device.h"
#include "fuzz/fuzz_memory_stream.h"
#include "zi_dudi/display/dds_file.h"
#include "zi_dudi/display/display_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || !fuzz_display_open()) return 0;
  const uint32_t skip = data[0] & 15;
  const bool mip_mapped = data[0] & 16;
  const int target = (data[0] >> 5) & 3;
  for (int surface = 0; surface < 2; ++surface) {
    MEMORY_STREAM stream(data + 1, size - 1);
    DDS_PLAN plan{};
    bool planned = surface ? dds_plan_surface(stream, skip, 2048, &plan)
                           : dds_plan_texture(stream, skip, mip_mapped, 2048, &plan);
    if (!planned) {
      if (stream.position() != 0) std::abort();
      continue;
    }
    uint32_t width = plan.width, height = plan.height;
    for (uint32_t l = 0; l < plan.levels; ++l) {
      std::vector<uint8_t> level(dds_level_bytes(plan.code, width, height));
      if (!dds_read_level(stream, plan.code, width, height, level.data())) break;
      if (l + 1 < plan.levels) {
        width >>= 1;
        height >>= 1;
      }
    }
    dds_skip_remaining(stream, plan, width, height);
    if (stream.position() > size - 1) std::abort();
  }
  const PIXEL_FORMAT formats[4] = {PIXEL_FORMAT_COUNT, PIXEL_FORMAT_565, PIXEL_FORMAT_8888, PIXEL_FORMAT_GREY};
  {
    MEMORY_STREAM stream(data + 1, size - 1);
    TEXTURE* texture = target == 0 ? load_dds_texture_native(stream, skip, mip_mapped, 1)
                                   : load_dds_texture(formats[target], stream, skip, mip_mapped, 1);
    if (texture == nullptr && stream.position() != 0) std::abort();
    destroy_texture(texture);
  }
  {
    MEMORY_STREAM stream(data + 1, size - 1);
    SURFACE* surface = load_dds_surface(target == 0 ? PIXEL_FORMAT_8888 : formats[target], stream, skip);
    if (surface == nullptr && stream.position() != 0) std::abort();
    destroy_surface(surface);
  }
  return 0;
}
