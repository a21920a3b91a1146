// Fuzz target: the TGA reader and writer.
//
// The input is a TGA file. The target reads its header, loads it in its own
// format and into each of the eight uncompressed formats, reads it into a
// view of another size (scaled by the filter the first pixel chooses), and
// writes each loaded image back through the writer into /dev/null. Every
// load that fails must leave the stream where it began; every load that
// succeeds must give an image of the header's size. The input stream is an
// in-memory INPUT_STREAM, so a read past the input is a finding.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_memory_stream.h"
#include "zi_dudi/core/output_file.h"
#include "zi_dudi/display/tga_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MEMORY_STREAM stream(data, size);
  TGA_HEADER header = read_tga_header(stream);
  stream.seek(0);
  OUTPUT_FILE sink;
  sink.open(u"/dev/null", false);
  for (int format = -1; format < 8; ++format) {
    IMAGE* image = format < 0 ? load_tga_image_native(stream) : load_tga_image(stream, PIXEL_FORMAT(format));
    if (!image) {
      if (stream.position() != 0) std::abort();
      continue;
    }
    if (image->get_width() != header.width || image->get_height() != header.height) std::abort();
    write_tga(sink, image->get_pixel_format(), image->lock_read(), format & 1, format & 2);
    destroy_image(image);
    stream.seek(0);
  }
  IMAGE* other = create_image(header.width % 61 + 1, header.height % 37 + 1, PIXEL_FORMAT_565);
  int32_t filter = size > 18 ? data[18] % 4 : 0;
  if (!other->lock_write().read_tga(stream, filter) && stream.position() != 0) std::abort();
  destroy_image(other);
  return 0;
}
