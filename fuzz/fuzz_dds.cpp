// Fuzz target: the DDS texture and surface readers' header checks, level
// skipping and level reads. The first byte is the skip count (low 4 bits)
// and the mip switch (bit 4); the rest is the file. A refused plan must
// leave the stream where it began; an accepted one is read level by level
// into buffers of exactly the planned size. The input stream is in memory,
// so a read past it is a finding.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_memory_stream.h"
#include "zi_dudi/display/dds_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t skip = data[0] & 15;
  const bool mip_mapped = data[0] & 16;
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
  return 0;
}
