// Fuzz target: the DDS cube reader and the cube-texture loader on the
// recording device. The input is the file; a refused file must leave the
// stream where it began, an accepted one must hold exactly six faces of its
// levels, each of which goes up to the device. The input stream is in
// memory, so a read past it is a finding.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_display_device.h"
#include "fuzz/fuzz_memory_stream.h"
#include "zi_dudi/display/dds_file.h"
#include "zi_dudi/display/display_texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fuzz_display_open()) return 0;
  MEMORY_STREAM stream(data, size);
  DDS_CUBE cube;
  if (!dds_read_cube(stream, 2048, &cube)) {
    if (stream.position() != 0) std::abort();
    return 0;
  }
  if (cube.data.size() != cube.offset(6, 0) || cube.levels == 0) std::abort();
  MEMORY_STREAM again(data, size);
  delete_display_object(load_cube_texture_from(again, 1));
  return 0;
}
