// System-memory images and the views through which every pixel is reached.
//
// An IMAGE holds a picture in one of the eight uncompressed formats (0-7 of
// pixel_format.h). Locking an image (or a device surface) yields an
// IMAGE_VIEW, and conversion, fills, scaling, mip halving and the TGA reader
// and writer all work on views, so memory images and locked surfaces are
// served by the same code.
//
// PIXEL_RECT fields, in order:
//   bits    the rectangle's top-left pixel
//   width   pixels per row
//   height  rows
//   pitch   bytes from one row's start to the next (>= width x bytes per pixel)
// Pixel (x, y) lies at bits + y x pitch + x x bytes per pixel; rows run top
// to bottom.
//
// IMAGE_VIEW fields, in order:
//   rect    the locked pixels' record, owned by the locked object and rewritten
//           by its next lock; null when the lock failed
//   format  their PIXEL_FORMAT; PIXEL_FORMAT_COUNT (13) when the lock failed
//
// IMAGE fields, in order:
//   lock_record  the PIXEL_RECT of the last lock, zero until then
//   width, height  current size in pixels
//   capacity     pixels the array holds (starts at width x height)
//   pixels       owned array, rows packed (pitch = width x bytes per pixel),
//                contents undefined until written
//   format       the image's PIXEL_FORMAT, fixed at creation
// Images and their pixels come from the general heap. Lock rectangles must
// lie wholly inside the image (x, y >= 0, x + width <= image width, ...):
// any other gives the failed view {null, 13}. Sizes whose byte count does not
// fit in memory are refused at creation.
#pragma once

#include <cstdint>

#include "zi_dudi/display/pixel_format.h"
#include "zi_dudi/display/pixel_conversion.h"

class INPUT_STREAM;

struct PIXEL_RECT {
  uint8_t* bits = nullptr;  // top-left pixel
  uint32_t width = 0;       // pixels
  uint32_t height = 0;      // rows
  uint32_t pitch = 0;       // bytes per row
};

// A rectangle of a lock or a copy: left x, top y, width, height in pixels.
struct LOCK_RECT {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

// Scaling filters of IMAGE_VIEW::scale_from.
enum SCALE_FILTER : int32_t { SCALE_FILTER_NEAREST = 0, SCALE_FILTER_AREA = 1, SCALE_FILTER_AREA_EXACT = 2 };

struct IMAGE_VIEW {
  PIXEL_RECT* rect = nullptr;                   // null: failed lock
  PIXEL_FORMAT format = PIXEL_FORMAT_COUNT;     // 13: failed lock

  bool valid() const { return rect != nullptr && pixel_format_is_uncompressed(format); }
  uint32_t width() const { return rect ? rect->width : 0; }
  uint32_t height() const { return rect ? rect->height : 0; }
  // Address of pixel (x, y); the caller keeps (x, y) inside the view.
  uint8_t* pixel(uint32_t x, uint32_t y) const {
    return rect->bits + size_t{y} * rect->pitch + size_t{x} * pixel_format_bytes_per_pixel(format);
  }

  // Converts the source into this view over the common top-left area (the
  // smaller width by the smaller height). False, nothing written, when either
  // format is not 0-7.
  bool convert_from(IMAGE_VIEW source) const;
  // Resamples the whole source into the whole view with filter 0 (nearest),
  // 1 (area) or 2 (area, exact block means for whole-number reductions).
  // False for another filter, sides above 65535, an empty source for a
  // non-empty view, or a temporary image that cannot be made.
  bool scale_from(IMAGE_VIEW source, int32_t filter) const;
  // Reads one TGA picture from the stream into this view, scaling it with the
  // filter when the sizes differ. False (stream put back) when the picture
  // cannot be read.
  bool read_tga(INPUT_STREAM& stream, int32_t filter) const;
  // Sets every pixel of the rectangle to the colour (set_pixel rule). False,
  // nothing written, for a failed view or a rectangle not wholly inside.
  bool fill(int32_t x, int32_t y, int32_t width, int32_t height, COLOUR colour) const;
  // Reduces the top-left size x size square to (size/2) x (size/2) in place,
  // each pixel the rounded mean (a + b + c + d + 2) >> 2 of its 2 x 2 block.
  // False for a failed view, an odd size or a square not inside the view.
  bool halve(uint32_t size) const;

  // Channel descriptors of the view (every field 0 for a failed view).
  PIXEL_READER get_reader() const;
  PIXEL_WRITER get_writer() const;
};

class IMAGE {
 public:
  IMAGE(const IMAGE&) = delete;
  IMAGE& operator=(const IMAGE&) = delete;
  virtual ~IMAGE();

  PIXEL_FORMAT get_pixel_format() const { return format; }
  void get_size(uint32_t* out_width, uint32_t* out_height) const {
    *out_width = width;
    *out_height = height;
  }
  uint32_t get_width() const { return width; }
  uint32_t get_height() const { return height; }
  // One pixel; (x, y) must lie inside the image.
  void set_pixel(uint32_t x, uint32_t y, COLOUR colour);
  COLOUR get_pixel(uint32_t x, uint32_t y) const;
  // The three locks behave alike (they answer the same calls as a surface's);
  // null locks the whole image.
  IMAGE_VIEW lock_read(const LOCK_RECT* area = nullptr) { return lock(area); }
  IMAGE_VIEW lock_write(const LOCK_RECT* area = nullptr) { return lock(area); }
  IMAGE_VIEW lock_read_write(const LOCK_RECT* area = nullptr) { return lock(area); }
  uint8_t* get_pixels() const { return pixels; }
  // Does nothing; true.
  bool unlock() { return true; }
  // Sets the size; a larger pixel count than the capacity replaces the array.
  // Contents are undefined afterwards. False (size unchanged) when the new
  // array cannot be had.
  bool resize(uint32_t new_width, uint32_t new_height);
  uint32_t get_capacity() const { return capacity; }

  // Writes the whole image as a bottom-up TGA file in the file format. False
  // when the file does not open, the writer refuses or the file reports an
  // error once closed.
  bool save_tga(const char16_t* file_name, PIXEL_FORMAT file_format);

 private:
  friend IMAGE* create_image(uint32_t, uint32_t, PIXEL_FORMAT);
  IMAGE(PIXEL_FORMAT image_format) : format(image_format) {}
  IMAGE_VIEW lock(const LOCK_RECT* area);

  PIXEL_RECT lock_record;           // last lock
  uint32_t width = 0;               // pixels
  uint32_t height = 0;              // rows
  uint32_t capacity = 0;            // pixels the array holds
  uint8_t* pixels = nullptr;        // owned, capacity x bytes per pixel
  PIXEL_FORMAT format;              // 0-7
};

// A new image of a format 0-7 and size; null for another format or a size
// whose byte count does not fit.
IMAGE* create_image(uint32_t width, uint32_t height, PIXEL_FORMAT format);
// Deletes the image (null allowed).
void destroy_image(IMAGE* image);
// A new image of the format holding the source's pixels converted; null when
// the format has no image or the conversion refuses.
IMAGE* copy_image_as(IMAGE* source, PIXEL_FORMAT format);
IMAGE* copy_image(IMAGE* source);

// Reads one TGA picture from the stream into a new image of the format, or
// of the file's own format. Null, with the stream put back, when the file is
// not readable.
IMAGE* load_tga_image(INPUT_STREAM& stream, PIXEL_FORMAT format);
IMAGE* load_tga_image_native(INPUT_STREAM& stream);
