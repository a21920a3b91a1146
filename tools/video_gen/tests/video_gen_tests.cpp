#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/media/media_decode.h"
#include "platform/media/tests/media_test_fixtures.h"
#include "tools/video_gen/video_gen.h"

namespace {

// Keeps every picture whole, turned top row first.
class PICTURE_KEEPER : public MEDIA_RENDERER {
 public:
  bool check_media_type(const MEDIA_TYPE& type) override { return type.subtype == MEDIA_SUBTYPE_RGB32; }
  bool set_media_type(const MEDIA_TYPE& type) override {
    width = type.bitmap_width;
    height = type.bitmap_height;
    return true;
  }
  void render_sample(MEDIA_SAMPLE* sample) override {
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> picture(row * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(picture.data() + row * y, sample->data() + row * (height - 1 - y), row);
    }
    pictures.push_back(std::move(picture));
  }
  int32_t width = 0, height = 0;
  std::vector<std::vector<uint8_t>> pictures;
};

// Mean absolute difference of the colour bytes inside a rectangle.
double mean_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int32_t x0, int32_t y0,
                       int32_t x1, int32_t y1) {
  double total = 0;
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t x = x0; x < x1; ++x) {
      size_t at = (static_cast<size_t>(y) * VIDEO_GEN_WIDTH + x) * 4;
      for (int c = 0; c < 3; ++c) total += std::abs(static_cast<int>(a[at + c]) - static_cast<int>(b[at + c]));
    }
  }
  return total / (3.0 * (x1 - x0) * (y1 - y0));
}

}  // namespace

TEST(VideoGen, TheCommittedTestCardDecodesToTheGeneratorsPicturesAndTone) {
  std::ifstream in(std::string(VALDREC_SOURCE_DIR) + "/data/fmv/test_card.mpg", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty()) << "run tools/sample_data/make_sample_data to make data/fmv/test_card.mpg";
  PICTURE_KEEPER keeper;
  std::vector<int16_t> sound;
  ASSERT_EQ(media_decode_file(media_fixture_source(file), &keeper, 1000, MEDIA_MAX_SIDE, &sound),
            static_cast<int32_t>(VIDEO_GEN_FRAMES));
  ASSERT_EQ(keeper.width, VIDEO_GEN_WIDTH);
  ASSERT_EQ(keeper.height, VIDEO_GEN_HEIGHT);
  for (uint32_t n = 0; n < VIDEO_GEN_FRAMES; ++n) {
    std::vector<uint8_t> drawn = video_gen_picture(n);
    EXPECT_LT(mean_difference(keeper.pictures[n], drawn, 0, 0, VIDEO_GEN_WIDTH, VIDEO_GEN_HEIGHT), 6.0) << n;
    // The counter box, where a wrong number shows most.
    EXPECT_LT(mean_difference(keeper.pictures[n], drawn, 16, 16, 92, 52), 12.0) << n;
    if (n > 0) {
      EXPECT_GT(mean_difference(keeper.pictures[n], video_gen_picture(n - 1), 0, 0, 320, 240), 10.0)
          << "the bars move";
    }
  }
  // 2 s of the tone: the peak near 8,000 and about 880 sign changes a second.
  ASSERT_GT(sound.size(), 2u * 44100 * 19 / 10);
  int peak = 0, crossings = 0;
  for (size_t i = 2; i < 2 * 44100; i += 2) {
    peak = std::max(peak, std::abs(static_cast<int>(sound[i])));
    if ((sound[i] >= 0) != (sound[i - 2] >= 0)) ++crossings;
  }
  EXPECT_NEAR(peak, 8000, 800);
  EXPECT_NEAR(crossings, 880, 20);
}

TEST(VideoGen, RegeneratedFileDecodesTheSame) {
  std::vector<uint8_t> made = video_gen_test_card();
  ASSERT_FALSE(made.empty());
  PICTURE_KEEPER keeper;
  ASSERT_EQ(media_decode_file(media_fixture_source(made), &keeper, 1000, MEDIA_MAX_SIDE, nullptr),
            static_cast<int32_t>(VIDEO_GEN_FRAMES));
  EXPECT_LT(mean_difference(keeper.pictures[49], video_gen_picture(49), 0, 0, 320, 240), 6.0);
}
