#include "zi_dudi/display/display_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "zi_dudi/display/pixel_conversion.h"

namespace {

struct IMAGE_DELETER {
  void operator()(IMAGE* image) const { destroy_image(image); }
};
using IMAGE_PTR = std::unique_ptr<IMAGE, IMAGE_DELETER>;

IMAGE_PTR make(uint32_t w, uint32_t h, PIXEL_FORMAT f) { return IMAGE_PTR(create_image(w, h, f)); }

const PIXEL_FORMAT ALL_FORMATS[] = {PIXEL_FORMAT_555,  PIXEL_FORMAT_565,  PIXEL_FORMAT_1555, PIXEL_FORMAT_4444,
                                    PIXEL_FORMAT_888,  PIXEL_FORMAT_8888, PIXEL_FORMAT_X888, PIXEL_FORMAT_GREY};

uint32_t stored_value(const IMAGE& image, uint32_t x, uint32_t y) {
  uint32_t bpp = pixel_format_bytes_per_pixel(image.get_pixel_format());
  const uint8_t* p = image.get_pixels() + (size_t{y} * image.get_width() + x) * bpp;
  uint32_t v = 0;
  for (uint32_t i = 0; i < bpp; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}

TEST(PixelTables, ExpansionAndReductionWithTheirExceptions) {
  EXPECT_EQ(expand_5[11], 91);
  EXPECT_EQ(expand_5[10], 82);
  EXPECT_EQ(expand_5[31], 255);
  EXPECT_EQ(expand_6[1], 4);
  EXPECT_EQ(expand_6[11], 45);
  EXPECT_EQ(expand_4[7], 119);
  for (uint32_t v = 0; v < 32; ++v) EXPECT_EQ(expand_5[v] >> 3, v);
  for (uint32_t v = 0; v < 64; ++v) EXPECT_EQ(expand_6[v] >> 2, v);
  for (uint32_t v = 0; v < 16; ++v) EXPECT_EQ(expand_4[v] >> 4, v);
  EXPECT_EQ(reduce_1[126], 0);
  EXPECT_EQ(reduce_1[127], 1);
  EXPECT_EQ(reduce_5[37], 5);
  EXPECT_EQ(reduce_5[36], 4);
  EXPECT_EQ(reduce_5[255], 31);
  EXPECT_EQ(reduce_6[255], 63);
  EXPECT_EQ(reduce_4[8], 0);
  EXPECT_EQ(reduce_4[9], 1);
  EXPECT_EQ(pixel_grey(255, 255, 255), 255);
  EXPECT_EQ(pixel_grey(0, 255, 0), 151);
  EXPECT_EQ(pixel_grey(255, 0, 0), 28);
}

TEST(ImagePixels, SetAndGetFollowTheFormatRules) {
  struct CASE {
    PIXEL_FORMAT format;
    COLOUR set;
    uint32_t stored;
    COLOUR read;
  };
  const CASE cases[] = {
      {PIXEL_FORMAT_555, {0xFF, 0x80, 0x08, 0}, 0x061F, {0xFF, 0x84, 0x08, 0xFF}},
      {PIXEL_FORMAT_565, {0xFF, 0xFF, 0xFF, 0}, 0xFFFF, {255, 255, 255, 255}},
      {PIXEL_FORMAT_1555, {0, 0, 0, 127}, 0x0000, {0, 0, 0, 0}},
      {PIXEL_FORMAT_1555, {0, 0, 0, 128}, 0x8000, {0, 0, 0, 255}},
      {PIXEL_FORMAT_4444, {0x10, 0x20, 0x30, 0x4F}, 0x4321, {0x11, 0x22, 0x33, 0x44}},
      {PIXEL_FORMAT_888, {1, 2, 3, 4}, 0x030201, {1, 2, 3, 255}},
      {PIXEL_FORMAT_8888, {1, 2, 3, 4}, 0x04030201, {1, 2, 3, 4}},
      {PIXEL_FORMAT_X888, {1, 2, 3, 4}, 0xFF030201, {1, 2, 3, 255}},
      {PIXEL_FORMAT_GREY, {255, 255, 255, 0}, 255, {255, 255, 255, 255}},
      {PIXEL_FORMAT_GREY, {255, 0, 0, 0}, 28, {28, 28, 28, 28}},
  };
  for (const CASE& c : cases) {
    IMAGE_PTR image = make(2, 2, c.format);
    ASSERT_TRUE(image);
    image->set_pixel(1, 1, c.set);
    EXPECT_EQ(stored_value(*image, 1, 1), c.stored) << c.format;
    EXPECT_EQ(image->get_pixel(1, 1), c.read) << c.format;
  }
}

TEST(ImageCreation, RefusesFormatsWithoutImagesAndSizesThatDoNotFit) {
  for (int f = 8; f <= 14; ++f) EXPECT_EQ(create_image(4, 4, PIXEL_FORMAT(f)), nullptr) << f;
  EXPECT_EQ(create_image(0x10000, 0x10000, PIXEL_FORMAT_8888), nullptr);
  IMAGE_PTR empty = make(0, 5, PIXEL_FORMAT_GREY);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->get_capacity(), 0u);
  destroy_image(nullptr);
}

TEST(ImageLocks, RectanglesMustLieInsideTheImage) {
  IMAGE_PTR image = make(16, 16, PIXEL_FORMAT_888);
  LOCK_RECT area{2, 3, 4, 5};
  IMAGE_VIEW view = image->lock_read(&area);
  ASSERT_NE(view.rect, nullptr);
  EXPECT_EQ(view.format, PIXEL_FORMAT_888);
  EXPECT_EQ(view.rect->bits, image->get_pixels() + (3 * 16 + 2) * 3);
  EXPECT_EQ(view.rect->width, 4u);
  EXPECT_EQ(view.rect->height, 5u);
  EXPECT_EQ(view.rect->pitch, 48u);
  IMAGE_VIEW whole = image->lock_write();
  EXPECT_EQ(whole.rect->bits, image->get_pixels());
  EXPECT_EQ(whole.rect->width, 16u);

  const LOCK_RECT outside[] = {{-1, 0, 2, 2}, {0, -1, 2, 2}, {15, 0, 2, 1}, {0, 12, 1, 5},
                               {0, 0, -1, 1}, {0, 0, 17, 1}, {0x7FFFFFFF, 0, 0x7FFFFFFF, 1}};
  for (const LOCK_RECT& r : outside) {
    IMAGE_VIEW failed = image->lock_read_write(&r);
    EXPECT_EQ(failed.rect, nullptr) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_EQ(failed.format, PIXEL_FORMAT_COUNT);
  }
  LOCK_RECT corner{16, 16, 0, 0};
  EXPECT_NE(image->lock_read(&corner).rect, nullptr);
}

TEST(ImageResize, KeepsTheArrayWhileItIsLargeEnough) {
  IMAGE_PTR image = make(8, 8, PIXEL_FORMAT_8888);
  uint8_t* pixels = image->get_pixels();
  ASSERT_TRUE(image->resize(4, 4));
  EXPECT_EQ(image->get_pixels(), pixels);
  EXPECT_EQ(image->get_capacity(), 64u);
  ASSERT_TRUE(image->resize(8, 8));
  EXPECT_EQ(image->get_pixels(), pixels);
  ASSERT_TRUE(image->resize(16, 8));
  EXPECT_EQ(image->get_capacity(), 128u);
  EXPECT_EQ(image->get_width(), 16u);
  EXPECT_EQ(image->lock_read().rect->pitch, 64u);
}

TEST(ImageFill, FillsInsideAndRefusesEverythingElse) {
  IMAGE_PTR image = make(4, 4, PIXEL_FORMAT_565);
  IMAGE_VIEW view = image->lock_write();
  ASSERT_TRUE(view.fill(0, 0, 4, 4, COLOUR{0, 0, 0, 0}));
  ASSERT_TRUE(view.fill(1, 2, 2, 2, COLOUR{255, 255, 255, 255}));
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(stored_value(*image, x, y), (x >= 1 && x < 3 && y >= 2) ? 0xFFFFu : 0u) << x << "," << y;
    }
  }
  EXPECT_FALSE(view.fill(3, 0, 2, 1, COLOUR{1, 1, 1, 1}));
  EXPECT_FALSE(view.fill(-1, 0, 1, 1, COLOUR{1, 1, 1, 1}));
  EXPECT_EQ(stored_value(*image, 3, 0), 0u);
  EXPECT_FALSE(IMAGE_VIEW{}.fill(0, 0, 1, 1, COLOUR{}));
}

TEST(ImageHalve, AveragesEachBlockInPlace) {
  // 1555 alpha: set when at least two of the four bits are set.
  struct ALPHA_CASE {
    uint8_t alphas[4];
    uint32_t expected;
  };
  for (const ALPHA_CASE& c : {ALPHA_CASE{{255, 255, 0, 0}, 1}, ALPHA_CASE{{255, 0, 0, 0}, 0}}) {
    IMAGE_PTR image = make(4, 4, PIXEL_FORMAT_1555);
    image->lock_write().fill(0, 0, 4, 4, COLOUR{0, 0, 0, 0});
    image->set_pixel(0, 0, COLOUR{0, 0, 0, c.alphas[0]});
    image->set_pixel(1, 0, COLOUR{0, 0, 0, c.alphas[1]});
    image->set_pixel(0, 1, COLOUR{0, 0, 0, c.alphas[2]});
    image->set_pixel(1, 1, COLOUR{0, 0, 0, c.alphas[3]});
    ASSERT_TRUE(image->lock_read_write().halve(4));
    EXPECT_EQ(stored_value(*image, 0, 0) >> 15, c.expected);
  }
  // 8888: (a + b + c + d + 2) >> 2 per byte; 555 keeps the top-left bit 15.
  IMAGE_PTR bytes = make(2, 2, PIXEL_FORMAT_8888);
  bytes->set_pixel(0, 0, COLOUR{0, 10, 255, 1});
  bytes->set_pixel(1, 0, COLOUR{1, 10, 255, 1});
  bytes->set_pixel(0, 1, COLOUR{0, 11, 255, 0});
  bytes->set_pixel(1, 1, COLOUR{1, 11, 254, 0});
  ASSERT_TRUE(bytes->lock_read_write().halve(2));
  EXPECT_EQ(bytes->get_pixel(0, 0), (COLOUR{1, 11, 255, 1}));
  IMAGE_PTR words = make(2, 2, PIXEL_FORMAT_555);
  uint16_t* w = reinterpret_cast<uint16_t*>(words->get_pixels());
  w[0] = 0x8000 | 1;
  w[1] = 2;
  w[2] = 2;
  w[3] = 2;
  ASSERT_TRUE(words->lock_read_write().halve(2));
  EXPECT_EQ(w[0], 0x8000 | 2);
  // Odd sizes and squares outside the view are refused.
  IMAGE_PTR small = make(4, 2, PIXEL_FORMAT_GREY);
  EXPECT_FALSE(small->lock_read_write().halve(3));
  EXPECT_FALSE(small->lock_read_write().halve(4));
  EXPECT_TRUE(small->lock_read_write().halve(2));
}

// The conversion rule written out from the formats' definitions.
COLOUR reference_read(PIXEL_FORMAT f, uint32_t v) {
  auto e5 = [](uint32_t x) { return uint8_t(std::lround(x * 255.0 / 31.0) + (x == 11 ? 1 : 0)); };
  auto e6 = [](uint32_t x) { return uint8_t(std::lround(x * 255.0 / 63.0)); };
  switch (f) {
    case PIXEL_FORMAT_555: return COLOUR{e5(v & 31), e5((v >> 5) & 31), e5((v >> 10) & 31), 255};
    case PIXEL_FORMAT_565: return COLOUR{e5(v & 31), e6((v >> 5) & 63), e5(v >> 11), 255};
    case PIXEL_FORMAT_1555: return COLOUR{e5(v & 31), e5((v >> 5) & 31), e5((v >> 10) & 31), uint8_t(v >> 15 ? 255 : 0)};
    case PIXEL_FORMAT_4444:
      return COLOUR{uint8_t((v & 15) * 17), uint8_t(((v >> 4) & 15) * 17), uint8_t(((v >> 8) & 15) * 17),
                    uint8_t((v >> 12) * 17)};
    case PIXEL_FORMAT_888:
    case PIXEL_FORMAT_X888: return COLOUR{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), 255};
    case PIXEL_FORMAT_8888: return COLOUR::from_argb(v);
    default: return COLOUR{uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(v)};
  }
}

uint32_t reference_write(PIXEL_FORMAT f, COLOUR c) {
  switch (f) {
    case PIXEL_FORMAT_555: return (c.blue >> 3) | (c.green >> 3) << 5 | (c.red >> 3) << 10;
    case PIXEL_FORMAT_565: return (c.blue >> 3) | (c.green >> 2) << 5 | (c.red >> 3) << 11;
    case PIXEL_FORMAT_1555: return (c.blue >> 3) | (c.green >> 3) << 5 | (c.red >> 3) << 10 | (c.alpha >> 7) << 15;
    case PIXEL_FORMAT_4444: return (c.blue >> 4) | (c.green >> 4) << 4 | (c.red >> 4) << 8 | (c.alpha >> 4) << 12;
    case PIXEL_FORMAT_888: return c.argb() & 0xFFFFFF;
    case PIXEL_FORMAT_8888: return c.argb();
    case PIXEL_FORMAT_X888: return c.argb() | 0xFF000000u;
    default: return (28u * c.blue + 150u * c.green + 76u * c.red + 127) / 254;
  }
}

TEST(PixelConversion, EveryPairFollowsThePerPixelRule) {
  // Source values: every 16-bit word, a spread of 24/32-bit values and every
  // grey byte.
  for (PIXEL_FORMAT from : ALL_FORMATS) {
    const uint32_t bpp = pixel_format_bytes_per_pixel(from);
    std::vector<uint32_t> values;
    if (bpp == 1) {
      for (uint32_t v = 0; v < 256; ++v) values.push_back(v);
    } else if (bpp == 2) {
      for (uint32_t v = 0; v < 65536; v += 7) values.push_back(v);
      values.push_back(0xFFFF);
      values.push_back(0x2C00);
    } else {
      for (uint32_t v = 0; v < 4096; ++v) values.push_back(v * 0x9E3779B1u);
      values.push_back(0x7F0A141E);
      values.push_back(0x800A141E);
    }
    const uint32_t n = static_cast<uint32_t>(values.size());
    IMAGE_PTR source = make(n, 1, from);
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t v = bpp == 4 ? values[i] : values[i] & ((1u << (8 * bpp)) - 1);
      values[i] = v;
      std::memcpy(source->get_pixels() + size_t{i} * bpp, &v, bpp);
    }
    for (PIXEL_FORMAT to : ALL_FORMATS) {
      IMAGE_PTR target = make(n, 1, to);
      ASSERT_TRUE(target->lock_write().convert_from(source->lock_read()));
      for (uint32_t i = 0; i < n; ++i) {
        uint32_t expected = from == to ? values[i] : reference_write(to, reference_read(from, values[i]));
        ASSERT_EQ(stored_value(*target, i, 0), expected) << from << "->" << to << " value " << std::hex << values[i];
      }
    }
  }
}

TEST(PixelConversion, EdgeValues) {
  struct CASE {
    PIXEL_FORMAT from, to;
    uint32_t value, expected;
  };
  const CASE cases[] = {
      {PIXEL_FORMAT_565, PIXEL_FORMAT_555, 0xFFFF, 0x7FFF},
      {PIXEL_FORMAT_555, PIXEL_FORMAT_565, 0x7FFF, 0xFFFF},
      {PIXEL_FORMAT_555, PIXEL_FORMAT_888, 0x2C00, 0x5B0000},  // red 11 -> 91
      {PIXEL_FORMAT_8888, PIXEL_FORMAT_1555, 0x7F1E140A, 0x0C41},
      {PIXEL_FORMAT_8888, PIXEL_FORMAT_1555, 0x801E140A, 0x8C41},
      {PIXEL_FORMAT_8888, PIXEL_FORMAT_GREY, 0x00FFFFFF, 255},
      {PIXEL_FORMAT_8888, PIXEL_FORMAT_GREY, 0x0000FF00, 151},
      {PIXEL_FORMAT_GREY, PIXEL_FORMAT_4444, 200, 0xCCCC},
      {PIXEL_FORMAT_GREY, PIXEL_FORMAT_1555, 200, 0x8000 | 25 << 10 | 25 << 5 | 25},
      {PIXEL_FORMAT_X888, PIXEL_FORMAT_8888, 0x00102030, 0xFF102030},
      {PIXEL_FORMAT_8888, PIXEL_FORMAT_X888, 0x00102030, 0xFF102030},
      {PIXEL_FORMAT_555, PIXEL_FORMAT_555, 0x8001, 0x8001},
      {PIXEL_FORMAT_1555, PIXEL_FORMAT_565, 0x8000, 0x0000},
  };
  for (const CASE& c : cases) {
    IMAGE_PTR source = make(1, 1, c.from);
    IMAGE_PTR target = make(1, 1, c.to);
    std::memcpy(source->get_pixels(), &c.value, pixel_format_bytes_per_pixel(c.from));
    ASSERT_TRUE(target->lock_write().convert_from(source->lock_read()));
    EXPECT_EQ(stored_value(*target, 0, 0), c.expected) << c.from << "->" << c.to;
  }
}

TEST(PixelConversion, CommonAreaOnlyAndRefusedFormats) {
  IMAGE_PTR source = make(4, 4, PIXEL_FORMAT_GREY);
  source->lock_write().fill(0, 0, 4, 4, COLOUR{9, 9, 9, 9});
  IMAGE_PTR target = make(2, 8, PIXEL_FORMAT_GREY);
  target->lock_write().fill(0, 0, 2, 8, COLOUR{1, 1, 1, 1});
  ASSERT_TRUE(target->lock_write().convert_from(source->lock_read()));
  for (uint32_t y = 0; y < 8; ++y) EXPECT_EQ(stored_value(*target, 1, y), y < 4 ? 9u : 1u) << y;
  EXPECT_FALSE(target->lock_write().convert_from(IMAGE_VIEW{}));
  EXPECT_FALSE(IMAGE_VIEW{}.convert_from(source->lock_read()));
}

TEST(PixelDescriptors, ReadAndWriteChannelsOfAnyFormat) {
  IMAGE_PTR alpha = make(1, 1, PIXEL_FORMAT_1555);
  alpha->set_pixel(0, 0, COLOUR{0, 0, 0, 0});
  PIXEL_WRITER writer = alpha->lock_write().get_writer();
  writer.write(PIXEL_ALPHA, 0, 0, 127);
  EXPECT_EQ(stored_value(*alpha, 0, 0), 0x8000u);  // reduce_1: 127 -> 1
  alpha->set_pixel(0, 0, COLOUR{0, 0, 0, 127});
  EXPECT_EQ(stored_value(*alpha, 0, 0), 0u);  // set_pixel: 127 >> 7 = 0
  writer.write(PIXEL_RED, 0, 0, 37);
  EXPECT_EQ(stored_value(*alpha, 0, 0), 5u << 10);  // reduce_5[37] = 5

  // GREY: the last pixel's write touches its own byte only.
  std::vector<uint8_t> bytes = {0, 0, 0xAB};
  PIXEL_RECT rect{bytes.data(), 2, 1, 2};
  IMAGE_VIEW grey{&rect, PIXEL_FORMAT_GREY};
  grey.get_writer().write(PIXEL_GREEN, 1, 0, 200);
  EXPECT_EQ(bytes[1], 200);
  EXPECT_EQ(bytes[2], 0xAB);
  EXPECT_EQ(grey.get_reader().read(PIXEL_RED, 1, 0), 200);
  EXPECT_EQ(grey.get_reader().read(PIXEL_ALPHA, 1, 0), 0);

  IMAGE_PTR colour = make(2, 1, PIXEL_FORMAT_888);
  colour->set_pixel(1, 0, COLOUR{10, 20, 30, 0});
  PIXEL_READER reader = colour->lock_read().get_reader();
  EXPECT_EQ(reader.read(PIXEL_BLUE, 1, 0), 10);
  EXPECT_EQ(reader.read(PIXEL_GREEN, 1, 0), 20);
  EXPECT_EQ(reader.read(PIXEL_RED, 1, 0), 30);
  IMAGE_PTR wide = make(1, 1, PIXEL_FORMAT_565);
  wide->set_pixel(0, 0, COLOUR{0, 4, 0, 0});
  EXPECT_EQ(wide->lock_read().get_reader().read(PIXEL_GREEN, 0, 0), 4);
  EXPECT_EQ(IMAGE_VIEW{}.get_reader().bytes_per_pixel, 0u);
}

IMAGE_PTR from_rows(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
  IMAGE_PTR image = make(w, h, PIXEL_FORMAT_8888);
  for (uint32_t i = 0; i < w * h; ++i) image->set_pixel(i % w, i / w, COLOUR::from_argb(argb[i]));
  return image;
}

TEST(PixelScaling, FiltersOnHandCases) {
  // 4 x 4 grey ramp in every channel: value 10 (x + 4y).
  std::vector<uint32_t> ramp;
  for (uint32_t i = 0; i < 16; ++i) ramp.push_back(0x01010101u * (10 * i));
  IMAGE_PTR source = from_rows(4, 4, ramp);
  IMAGE_PTR target = make(2, 2, PIXEL_FORMAT_8888);
  ASSERT_TRUE(target->lock_write().scale_from(source->lock_read(), SCALE_FILTER_AREA_EXACT));
  // Block means: (0 + 10 + 40 + 50) / 4 = 25, ...
  EXPECT_EQ(target->get_pixel(0, 0).red, 25);
  EXPECT_EQ(target->get_pixel(1, 0).red, 45);
  EXPECT_EQ(target->get_pixel(0, 1).red, 105);
  EXPECT_EQ(target->get_pixel(1, 1).red, 125);
  ASSERT_TRUE(target->lock_write().scale_from(source->lock_read(), SCALE_FILTER_NEAREST));
  EXPECT_EQ(target->get_pixel(0, 0).red, 50);   // (1, 1)
  EXPECT_EQ(target->get_pixel(1, 0).red, 70);   // (3, 1)
  EXPECT_EQ(target->get_pixel(0, 1).red, 130);  // (1, 3)
  EXPECT_EQ(target->get_pixel(1, 1).red, 150);  // (3, 3)
  EXPECT_FALSE(target->lock_write().scale_from(source->lock_read(), 3));

  // Filter 1, reducing 3 -> 2: s = 1.5; (c0 + 0.5 c1) / 1.5 and (0.5 c1 + c2) / 1.5.
  IMAGE_PTR line = from_rows(3, 1, {0x00000000, 0x03030303, 0x0B0B0B0B});
  IMAGE_PTR half = make(2, 1, PIXEL_FORMAT_8888);
  ASSERT_TRUE(half->lock_write().scale_from(line->lock_read(), SCALE_FILTER_AREA));
  EXPECT_EQ(half->get_pixel(0, 0).red, 1);  // 1.5 / 1.5 = 1
  EXPECT_EQ(half->get_pixel(1, 0).red, 8);  // 12.5 / 1.5 = 8.33
  // Filter 1, enlarging 2 -> 4: s = 0.5; the second and fourth outputs blend.
  IMAGE_PTR pair = from_rows(2, 1, {0x00000000, 0x05050505});
  IMAGE_PTR wide = make(4, 1, PIXEL_FORMAT_8888);
  ASSERT_TRUE(wide->lock_write().scale_from(pair->lock_read(), SCALE_FILTER_AREA));
  // out 0 [0, .5) copies c0; out 1 [.5, 1): i1 = 1, t = 0 -> c0; out 2 copies c1;
  // out 3 [1.5, 2): i0 = i1 = 1 -> c1.
  EXPECT_EQ(wide->get_pixel(0, 0).red, 0);
  EXPECT_EQ(wide->get_pixel(1, 0).red, 0);
  EXPECT_EQ(wide->get_pixel(2, 0).red, 5);
  EXPECT_EQ(wide->get_pixel(3, 0).red, 5);
  // Filter 2 enlarging uses the centre: out 1 centre 0.75 -> 0 + 5 x 0.75 =
  // 3.75 -> 4; out 0 centre 0.25 -> 1.25 -> 1; out 2 centre 1.25 -> c1.
  ASSERT_TRUE(wide->lock_write().scale_from(pair->lock_read(), SCALE_FILTER_AREA_EXACT));
  EXPECT_EQ(wide->get_pixel(0, 0).red, 1);
  EXPECT_EQ(wide->get_pixel(1, 0).red, 4);
  EXPECT_EQ(wide->get_pixel(2, 0).red, 5);
  // Halves round to even: 2 -> 4 of (0, 2): out 0 centre 0.25 -> 0.5 -> 0;
  // out 1 centre 0.75 -> 1.5 -> 2.
  IMAGE_PTR even = from_rows(2, 1, {0x00000000, 0x02020202});
  ASSERT_TRUE(wide->lock_write().scale_from(even->lock_read(), SCALE_FILTER_AREA_EXACT));
  EXPECT_EQ(wide->get_pixel(0, 0).red, 0);
  EXPECT_EQ(wide->get_pixel(1, 0).red, 2);
}

TEST(PixelScaling, OtherFormatsGoThrough8888AndLimitsAreKept) {
  IMAGE_PTR source = make(4, 2, PIXEL_FORMAT_GREY);
  IMAGE_VIEW view = source->lock_write();
  view.fill(0, 0, 2, 2, COLOUR{100, 100, 100, 100});
  view.fill(2, 0, 2, 2, COLOUR{200, 200, 200, 200});
  IMAGE_PTR target = make(2, 1, PIXEL_FORMAT_565);
  ASSERT_TRUE(target->lock_write().scale_from(source->lock_read(), SCALE_FILTER_AREA_EXACT));
  EXPECT_EQ(target->get_pixel(0, 0), (COLOUR{99, 101, 99, 255}));  // 100 in 5/6/5 bits
  EXPECT_EQ(target->get_pixel(1, 0), (COLOUR{206, 202, 206, 255}));
  // An empty source cannot fill a view; sides above 65535 are refused.
  IMAGE_PTR empty = make(0, 0, PIXEL_FORMAT_8888);
  EXPECT_FALSE(target->lock_write().scale_from(empty->lock_read(), SCALE_FILTER_NEAREST));
  IMAGE_PTR long_line = make(65536, 1, PIXEL_FORMAT_GREY);
  EXPECT_FALSE(target->lock_write().scale_from(long_line->lock_read(), SCALE_FILTER_AREA));
}

}  // namespace
