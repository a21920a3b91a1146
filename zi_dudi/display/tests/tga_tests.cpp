#include "zi_dudi/display/tga_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/sys/tests/test_folder.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/core/output_file.h"

namespace {

struct IMAGE_DELETER {
  void operator()(IMAGE* image) const { destroy_image(image); }
};
using IMAGE_PTR = std::unique_ptr<IMAGE, IMAGE_DELETER>;

const PIXEL_FORMAT ALL_FORMATS[] = {PIXEL_FORMAT_555,  PIXEL_FORMAT_565,  PIXEL_FORMAT_1555, PIXEL_FORMAT_4444,
                                    PIXEL_FORMAT_888,  PIXEL_FORMAT_8888, PIXEL_FORMAT_X888, PIXEL_FORMAT_GREY};

// An 18-byte header with no id and no map.
std::string header_bytes(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, uint8_t descriptor) {
  std::string out(18, '\0');
  out[2] = static_cast<char>(type);
  out[12] = static_cast<char>(width & 0xFF);
  out[13] = static_cast<char>(width >> 8);
  out[14] = static_cast<char>(height & 0xFF);
  out[15] = static_cast<char>(height >> 8);
  out[16] = static_cast<char>(bits);
  out[17] = static_cast<char>(descriptor);
  return out;
}

class Tga : public ::testing::Test {
 protected:
  // Writes bytes to a file and opens it for reading.
  INPUT_FILE& open_bytes(const std::string& bytes, const std::string& name = "picture.tga") {
    folder.write_text(name, bytes);
    file = std::make_unique<INPUT_FILE>();
    EXPECT_TRUE(file->open(folder.wide(name).c_str(), false));
    return *file;
  }
  TEST_FOLDER folder;
  std::unique_ptr<INPUT_FILE> file;
};

// The picture as the file holds it (stored in the file's format), then
// converted to the view's format: what decoding must give.
IMAGE_PTR expected_image(const PICTURE& picture, PIXEL_FORMAT file_format, PIXEL_FORMAT view_format) {
  IMAGE_PTR stored(image_gen_to_image(picture, file_format));
  return IMAGE_PTR(copy_image_as(stored.get(), view_format));
}

void expect_same_pixels(const IMAGE& actual, const IMAGE& expected, const std::string& what) {
  ASSERT_EQ(actual.get_width(), expected.get_width()) << what;
  ASSERT_EQ(actual.get_height(), expected.get_height()) << what;
  for (uint32_t y = 0; y < actual.get_height(); ++y) {
    for (uint32_t x = 0; x < actual.get_width(); ++x) {
      ASSERT_EQ(actual.get_pixel(x, y), expected.get_pixel(x, y)) << what << " at " << x << "," << y;
    }
  }
}

TEST(TgaHeader, FormatKeys) {
  struct CASE {
    uint8_t type, pixel_bits, entry_bits, alpha_bits;
    PIXEL_FORMAT expected;
  };
  const CASE cases[] = {
      {2, 24, 0, 0, PIXEL_FORMAT_888},   {2, 24, 0, 8, PIXEL_FORMAT_COUNT}, {2, 32, 0, 0, PIXEL_FORMAT_X888},
      {2, 32, 0, 8, PIXEL_FORMAT_8888},  {2, 32, 0, 4, PIXEL_FORMAT_COUNT}, {2, 16, 0, 0, PIXEL_FORMAT_555},
      {2, 16, 0, 1, PIXEL_FORMAT_1555},  {2, 16, 0, 2, PIXEL_FORMAT_COUNT}, {10, 15, 0, 0, PIXEL_FORMAT_555},
      {2, 15, 0, 2, PIXEL_FORMAT_555},   {2, 15, 0, 1, PIXEL_FORMAT_COUNT}, {1, 8, 24, 0, PIXEL_FORMAT_888},
      {9, 16, 32, 8, PIXEL_FORMAT_8888}, {1, 24, 16, 1, PIXEL_FORMAT_1555}, {3, 16, 0, 0, PIXEL_FORMAT_GREY},
      {11, 0, 0, 9, PIXEL_FORMAT_GREY},  {0, 24, 0, 0, PIXEL_FORMAT_COUNT}, {32, 24, 0, 0, PIXEL_FORMAT_COUNT},
      {33, 24, 0, 0, PIXEL_FORMAT_COUNT},
  };
  for (const CASE& c : cases) {
    TGA_HEADER header;
    header.image_type = c.type;
    header.pixel_bits = c.pixel_bits;
    header.colour_map_entry_bits = c.entry_bits;
    header.alpha_bits = c.alpha_bits;
    EXPECT_EQ(header.get_pixel_format(), c.expected)
        << int(c.type) << " " << int(c.pixel_bits) << " " << int(c.entry_bits) << " " << int(c.alpha_bits);
  }
}

TEST_F(Tga, HeaderFromShortAndFullStreams) {
  TGA_HEADER empty = read_tga_header(open_bytes(""));
  EXPECT_EQ(empty.id_length, 255);
  EXPECT_EQ(empty.image_type, 255);
  EXPECT_EQ(empty.pixel_bits, 255);
  EXPECT_EQ(empty.width, 0xFFFF);
  EXPECT_EQ(empty.get_pixel_format(), PIXEL_FORMAT_COUNT);
  EXPECT_STREQ(empty.image_id, "");

  // Three bytes and one of a two-byte field: the field reads as all ones.
  TGA_HEADER cut = read_tga_header(open_bytes(std::string("\0\0\2\7", 4)));
  EXPECT_EQ(cut.image_type, 2);
  EXPECT_EQ(cut.colour_map_first, 0xFFFF);

  PICTURE picture = image_gen_test_card(3, 2, 1);
  TGA_FIXTURE fixture;
  fixture.id = std::string(255, 'i');
  fixture.top_to_bottom = true;
  INPUT_FILE& stream = open_bytes(image_gen_tga_bytes(picture, fixture));
  TGA_HEADER header = read_tga_header(stream);
  EXPECT_EQ(stream.position(), 18u + 255u);
  EXPECT_EQ(std::string(header.image_id), fixture.id);
  EXPECT_EQ(header.image_id[255], 0);
  EXPECT_EQ(header.width, 3);
  EXPECT_EQ(header.height, 2);
  EXPECT_EQ(header.top_to_bottom, 1);
  EXPECT_EQ(header.right_to_left, 0);
}

// Every image type, stored format and orientation, read into every view
// format, against the picture built in memory.
TEST_F(Tga, EveryTypeAndOrientationIntoEveryViewFormat) {
  struct KIND {
    uint8_t type, pixel_bits, entry_bits, alpha_bits;
    PIXEL_FORMAT stored;
  };
  const KIND kinds[] = {
      {2, 15, 0, 0, PIXEL_FORMAT_555},   {2, 16, 0, 0, PIXEL_FORMAT_555},   {2, 16, 0, 1, PIXEL_FORMAT_1555},
      {2, 24, 0, 0, PIXEL_FORMAT_888},   {2, 32, 0, 0, PIXEL_FORMAT_X888},  {2, 32, 0, 8, PIXEL_FORMAT_8888},
      {3, 8, 0, 0, PIXEL_FORMAT_GREY},   {10, 16, 0, 1, PIXEL_FORMAT_1555}, {10, 24, 0, 0, PIXEL_FORMAT_888},
      {10, 32, 0, 8, PIXEL_FORMAT_8888}, {11, 8, 0, 0, PIXEL_FORMAT_GREY},  {1, 8, 15, 0, PIXEL_FORMAT_555},
      {1, 8, 16, 1, PIXEL_FORMAT_1555},  {1, 16, 24, 0, PIXEL_FORMAT_888},  {1, 8, 32, 8, PIXEL_FORMAT_8888},
      {9, 8, 24, 0, PIXEL_FORMAT_888},   {9, 16, 32, 0, PIXEL_FORMAT_X888}, {9, 16, 16, 0, PIXEL_FORMAT_555},
  };
  // Runs of three pixels that cross row ends (width 7), and a card of all
  // different pixels for the raw paths.
  const PICTURE runs = image_gen_few_colours(7, 5, 6);
  const PICTURE card = image_gen_test_card(7, 5, 3);
  for (const KIND& kind : kinds) {
    const bool mapped = kind.type == 1 || kind.type == 9;
    const PICTURE& picture = mapped || kind.type >= 9 ? runs : card;
    for (int orientation = 0; orientation < 4; ++orientation) {
      TGA_FIXTURE fixture;
      fixture.image_type = kind.type;
      fixture.pixel_bits = kind.pixel_bits;
      fixture.entry_bits = kind.entry_bits;
      fixture.alpha_bits = kind.alpha_bits;
      fixture.right_to_left = orientation & 1;
      fixture.top_to_bottom = orientation & 2;
      fixture.map_first = mapped ? 16 : 0;
      const std::string bytes = image_gen_tga_bytes(picture, fixture);
      INPUT_FILE& stream = open_bytes(bytes);
      for (PIXEL_FORMAT view_format : ALL_FORMATS) {
        const std::string what = "type " + std::to_string(kind.type) + " bits " + std::to_string(kind.pixel_bits) +
                                 "/" + std::to_string(kind.entry_bits) + " orientation " +
                                 std::to_string(orientation) + " into " + std::to_string(view_format);
        ASSERT_TRUE(stream.seek(0));
        IMAGE_PTR image(load_tga_image(stream, view_format));
        ASSERT_TRUE(image) << what;
        EXPECT_EQ(stream.position(), bytes.size()) << what;
        expect_same_pixels(*image, *expected_image(picture, kind.stored, view_format), what);
      }
      ASSERT_TRUE(stream.seek(0));
      IMAGE_PTR native(load_tga_image_native(stream));
      ASSERT_TRUE(native);
      EXPECT_EQ(native->get_pixel_format(), kind.stored);
    }
  }
}

TEST_F(Tga, DirectReadHonoursTheViewPitch) {
  const PICTURE picture = image_gen_test_card(5, 3, 9);
  TGA_FIXTURE fixture;
  fixture.right_to_left = true;
  INPUT_FILE& stream = open_bytes(image_gen_tga_bytes(picture, fixture));
  IMAGE_PTR wide(create_image(8, 3, PIXEL_FORMAT_888));
  wide->lock_write().fill(0, 0, 8, 3, COLOUR{1, 2, 3, 4});
  LOCK_RECT area{2, 0, 5, 3};
  ASSERT_TRUE(wide->lock_write(&area).read_tga(stream, SCALE_FILTER_NEAREST));
  for (uint32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(wide->get_pixel(0, y), (COLOUR{1, 2, 3, 255}));
    EXPECT_EQ(wide->get_pixel(7, y), (COLOUR{1, 2, 3, 255}));
    for (uint32_t x = 0; x < 5; ++x) {
      COLOUR c = picture.at(x, y);
      c.alpha = 255;
      EXPECT_EQ(wide->get_pixel(x + 2, y), c) << x << "," << y;
    }
  }
}

TEST_F(Tga, ReadIntoAViewOfAnotherSizeScalesThrough8888) {
  const PICTURE picture = image_gen_test_card(64, 32, 5);
  TGA_FIXTURE fixture;
  fixture.pixel_bits = 32;
  fixture.alpha_bits = 8;
  const std::string bytes = image_gen_tga_bytes(picture, fixture);
  INPUT_FILE& stream = open_bytes(bytes);
  IMAGE_PTR target(create_image(32, 32, PIXEL_FORMAT_4444));
  ASSERT_TRUE(target->lock_write().read_tga(stream, SCALE_FILTER_AREA));
  EXPECT_EQ(stream.position(), bytes.size());
  IMAGE_PTR full(image_gen_to_image(picture, PIXEL_FORMAT_8888));
  IMAGE_PTR expected(create_image(32, 32, PIXEL_FORMAT_4444));
  ASSERT_TRUE(expected->lock_write().scale_from(full->lock_read(), SCALE_FILTER_AREA));
  expect_same_pixels(*target, *expected, "scaled");
  // A refused scaling puts the stream back.
  ASSERT_TRUE(stream.seek(0));
  EXPECT_FALSE(target->lock_write().read_tga(stream, 7));
  EXPECT_EQ(stream.position(), 0u);
}

// Hand-made run-length data: 0x83 repeats one value four times, 0x02 is
// followed by three values, and a packet may run on into the next row.
TEST_F(Tga, RunAndRawPacketsAcrossRows) {
  std::string bytes = header_bytes(11, 3, 2, 8, 0x20);
  bytes += std::string("\x83\x0A\x02\x14\x1E\x28", 6);
  INPUT_FILE& stream = open_bytes(bytes);
  IMAGE_PTR image(load_tga_image(stream, PIXEL_FORMAT_GREY));
  ASSERT_TRUE(image);
  const uint8_t rows[2][3] = {{10, 10, 10}, {10, 20, 30}};
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 3; ++x) EXPECT_EQ(image->get_pixel(x, y).red, rows[y][x]) << x << "," << y;
  }
  // The last raw value (40) lay past the last pixel: dropped, yet consumed.
  EXPECT_EQ(stream.position(), bytes.size());
}

// Damaged and refused files: the answer, and where the stream stands.
TEST_F(Tga, DamagedFiles) {
  const PICTURE picture = image_gen_few_colours(4, 3, 3);
  TGA_FIXTURE mapped;
  mapped.image_type = 1;
  mapped.pixel_bits = 8;
  mapped.entry_bits = 24;
  const std::string good_mapped = image_gen_tga_bytes(picture, mapped);
  TGA_FIXTURE rle;
  rle.image_type = 10;
  const std::string good_rle = image_gen_tga_bytes(picture, rle);
  const std::string good_raw = image_gen_tga_bytes(picture, TGA_FIXTURE{});

  struct CASE {
    const char* name;
    std::string bytes;
    bool loads;
  };
  std::string index_outside = good_mapped;
  index_outside[18 + 3 * 3 + 5] = 3;  // the map holds entries 0-2
  std::string short_map = good_mapped;
  short_map[5] = 2;  // map of two entries: index 2 lies outside
  std::string rle_past_end = good_rle;
  rle_past_end += std::string("\xFF\x01\x02\x03", 4);  // a trailing run is never read
  std::string index_24 = good_mapped;
  index_24[16] = 24;
  std::string huge = good_raw;
  huge[12] = '\x01';
  huge[13] = '\x41';  // width 16641 > 16384
  std::string many = good_raw;
  many[12] = many[14] = '\x00';
  many[13] = many[15] = '\x21';  // 8448 x 8448 > 64 Mi pixels
  const CASE cases[] = {
      {"index outside the map", index_outside, false},
      {"map shorter than its indices", short_map, false},
      {"type 1 with 24-bit indices", index_24, false},
      {"image type 0", std::string("\0\0\0", 3) + good_raw.substr(3), false},
      {"image type 32", std::string("\0\0\x20", 3) + good_raw.substr(3), false},
      {"width above 16384", huge, false},
      {"more than 64 Mi pixels", many, false},
      {"header only", good_raw.substr(0, 10), false},
      {"truncated raw pixels", good_raw.substr(0, 18 + 10), true},
      {"truncated run-length pixels", good_rle.substr(0, good_rle.size() - 2), true},
      {"truncated mapped pixels", good_mapped.substr(0, good_mapped.size() - 3), true},
      {"extra data after the pixels", rle_past_end, true},
  };
  for (const CASE& c : cases) {
    INPUT_FILE& stream = open_bytes(c.bytes);
    IMAGE_PTR image(load_tga_image(stream, PIXEL_FORMAT_8888));
    EXPECT_EQ(image != nullptr, c.loads) << c.name;
    if (!c.loads) {
      EXPECT_EQ(stream.position(), 0u) << c.name;
    }
  }
  // Pixels a truncated file no longer holds are zero.
  INPUT_FILE& stream = open_bytes(good_raw.substr(0, 18 + 3 * 4));  // the bottom row only
  IMAGE_PTR image(load_tga_image(stream, PIXEL_FORMAT_8888));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_pixel(0, 0), (COLOUR{0, 0, 0, 255}));
  COLOUR bottom = picture.at(3, 2);
  bottom.alpha = 255;
  EXPECT_EQ(image->get_pixel(3, 2), bottom);
  INPUT_FILE& mapped_stream = open_bytes(good_mapped.substr(0, good_mapped.size() - 4));  // top row gone
  IMAGE_PTR mapped_image(load_tga_image(mapped_stream, PIXEL_FORMAT_8888));
  ASSERT_TRUE(mapped_image);
  EXPECT_EQ(mapped_image->get_pixel(1, 0), (COLOUR{0, 0, 0, 255}));
}

TEST_F(Tga, EmptyPicturesSucceed) {
  std::string bytes = header_bytes(2, 0, 5, 24, 0);
  INPUT_FILE& stream = open_bytes(bytes);
  IMAGE_PTR image(load_tga_image(stream, PIXEL_FORMAT_888));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_width(), 0u);
  EXPECT_EQ(stream.position(), 18u);
}

std::string write_to_bytes(TEST_FOLDER& folder, PIXEL_FORMAT file_format, IMAGE_VIEW view, bool right_to_left,
                           bool top_to_bottom, bool* answer) {
  OUTPUT_FILE out;
  EXPECT_TRUE(out.open(folder.wide("written.tga").c_str(), false));
  *answer = write_tga(out, file_format, view, right_to_left, top_to_bottom);
  out.close();
  return folder.read_text("written.tga");
}

TEST_F(Tga, WrittenFilesByteForByte) {
  IMAGE_PTR image(create_image(2, 2, PIXEL_FORMAT_8888));
  image->set_pixel(0, 0, COLOUR{1, 2, 3, 4});
  image->set_pixel(1, 0, COLOUR{5, 6, 7, 8});
  image->set_pixel(0, 1, COLOUR{9, 10, 11, 12});
  image->set_pixel(1, 1, COLOUR{13, 14, 15, 16});

  struct CASE {
    bool right_to_left, top_to_bottom;
    char descriptor;
    const char* pixels;
  };
  const CASE cases[] = {
      {false, false, 0x08, "\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x01\x02\x03\x04\x05\x06\x07\x08"},
      {false, true, 0x28, "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10"},
      {true, true, 0x38, "\x05\x06\x07\x08\x01\x02\x03\x04\x0D\x0E\x0F\x10\x09\x0A\x0B\x0C"},
  };
  for (const CASE& c : cases) {
    bool answer = false;
    std::string bytes = write_to_bytes(folder, PIXEL_FORMAT_8888, image->lock_read(), c.right_to_left,
                                       c.top_to_bottom, &answer);
    EXPECT_TRUE(answer);
    EXPECT_EQ(bytes, header_bytes(2, 2, 2, 32, c.descriptor) + std::string(c.pixels, 16));
  }
  bool answer = false;
  // GREY: type 3, 8 bits, one byte a pixel.
  std::string grey = write_to_bytes(folder, PIXEL_FORMAT_GREY, image->lock_read(), false, false, &answer);
  ASSERT_EQ(grey.size(), 18u + 4u);
  EXPECT_EQ(grey[2], 3);
  EXPECT_EQ(grey[16], 8);
  EXPECT_EQ(uint8_t(grey[18]), pixel_grey(9, 10, 11));
  // 565 is written as 555: 16 bits, no alpha bits.
  IMAGE_PTR wide(create_image(1, 1, PIXEL_FORMAT_565));
  wide->set_pixel(0, 0, COLOUR{255, 255, 255, 255});
  std::string as_555 = write_to_bytes(folder, PIXEL_FORMAT_565, wide->lock_read(), false, false, &answer);
  EXPECT_EQ(as_555, header_bytes(2, 1, 1, 16, 0) + std::string("\xFF\x7F", 2));
  // 1555 written as 555 loses the alpha bit.
  IMAGE_PTR alpha(create_image(1, 1, PIXEL_FORMAT_1555));
  alpha->set_pixel(0, 0, COLOUR{255, 0, 0, 255});
  std::string no_alpha = write_to_bytes(folder, PIXEL_FORMAT_555, alpha->lock_read(), false, false, &answer);
  EXPECT_EQ(no_alpha.substr(18), std::string("\x1F\0", 2));
  // Refusals write nothing.
  IMAGE_PTR empty(create_image(0, 3, PIXEL_FORMAT_888));
  EXPECT_EQ(write_to_bytes(folder, PIXEL_FORMAT_888, empty->lock_read(), false, false, &answer), "");
  EXPECT_FALSE(answer);
  EXPECT_EQ(write_to_bytes(folder, PIXEL_FORMAT_COUNT, image->lock_read(), false, false, &answer), "");
  EXPECT_FALSE(answer);
  EXPECT_EQ(write_to_bytes(folder, PIXEL_FORMAT_888, IMAGE_VIEW{}, false, false, &answer), "");
  EXPECT_FALSE(answer);
}

// save_tga then load gives the same pixels for every format but 565 and
// 4444, in every orientation; the file is exactly header plus pixels.
TEST_F(Tga, WriteThenReadRoundTrips) {
  const PICTURE picture = image_gen_test_card(9, 4, 11);
  for (PIXEL_FORMAT format : ALL_FORMATS) {
    if (format == PIXEL_FORMAT_565 || format == PIXEL_FORMAT_4444) continue;
    IMAGE_PTR image(image_gen_to_image(picture, format));
    for (int orientation = 0; orientation < 4; ++orientation) {
      const std::string what = std::to_string(format) + " orientation " + std::to_string(orientation);
      bool answer = false;
      std::string bytes =
          write_to_bytes(folder, format, image->lock_read(), orientation & 1, orientation & 2, &answer);
      ASSERT_TRUE(answer) << what;
      EXPECT_EQ(bytes.size(), 18u + 9u * 4u * pixel_format_bytes_per_pixel(format)) << what;
      INPUT_FILE& stream = open_bytes(bytes);
      IMAGE_PTR back(load_tga_image(stream, format));
      ASSERT_TRUE(back) << what;
      for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 9; ++x) {
          ASSERT_EQ(std::memcmp(back->lock_read().pixel(x, y), image->lock_read().pixel(x, y),
                                pixel_format_bytes_per_pixel(format)),
                    0)
              << what << " at " << x << "," << y;
        }
      }
    }
  }
  IMAGE_PTR image(image_gen_to_image(picture, PIXEL_FORMAT_888));
  ASSERT_TRUE(image->save_tga(folder.wide("saved.tga").c_str(), PIXEL_FORMAT_888));
  EXPECT_EQ(folder.read("saved.tga").size(), 18u + 9u * 4u * 3u);
  EXPECT_FALSE(image->save_tga(folder.wide("missing/folder/saved.tga").c_str(), PIXEL_FORMAT_888));
  EXPECT_FALSE(image->save_tga(folder.wide("refused.tga").c_str(), PIXEL_FORMAT_COUNT));
}

}  // namespace
