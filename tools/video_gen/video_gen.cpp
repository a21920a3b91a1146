#include "tools/video_gen/video_gen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/media/media_writer.h"

namespace {

// 5 x 7 block digits, one row a byte, bit 4 the left column.
const uint8_t digit_rows[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

// Bar colours as B, G, R.
const uint8_t bar_colours[8][3] = {
    {235, 235, 235}, {16, 235, 235}, {235, 235, 16}, {16, 235, 16},
    {235, 16, 235},  {16, 16, 235},  {235, 16, 16},  {16, 16, 16},
};

constexpr int32_t BLOCK = 4;          // pixels of one digit block
constexpr int32_t BOX_X = 16, BOX_Y = 16;
constexpr int32_t BOX_W = 3 * 6 * BLOCK + BLOCK, BOX_H = 9 * BLOCK;

void put(std::vector<uint8_t>& picture, int32_t x, int32_t y, uint8_t b, uint8_t g, uint8_t r) {
  uint8_t* pixel = picture.data() + (static_cast<size_t>(y) * VIDEO_GEN_WIDTH + x) * 4;
  pixel[0] = b;
  pixel[1] = g;
  pixel[2] = r;
  pixel[3] = 255;
}

}  // namespace

std::vector<uint8_t> video_gen_picture(uint32_t frame) {
  std::vector<uint8_t> picture(static_cast<size_t>(VIDEO_GEN_WIDTH) * VIDEO_GEN_HEIGHT * 4);
  int32_t shift = static_cast<int32_t>(frame * 4 % VIDEO_GEN_WIDTH);
  for (int32_t y = 0; y < VIDEO_GEN_HEIGHT; ++y) {
    for (int32_t x = 0; x < VIDEO_GEN_WIDTH; ++x) {
      const uint8_t* colour = bar_colours[((x - shift + VIDEO_GEN_WIDTH) % VIDEO_GEN_WIDTH) / 40];
      put(picture, x, y, colour[0], colour[1], colour[2]);
    }
  }
  for (int32_t y = 0; y < BOX_H; ++y) {
    for (int32_t x = 0; x < BOX_W; ++x) put(picture, BOX_X + x, BOX_Y + y, 16, 16, 16);
  }
  uint32_t digits[3] = {frame / 100 % 10, frame / 10 % 10, frame % 10};
  for (int32_t d = 0; d < 3; ++d) {
    for (int32_t row = 0; row < 7; ++row) {
      for (int32_t column = 0; column < 5; ++column) {
        if (!(digit_rows[digits[d]][row] >> (4 - column) & 1)) continue;
        int32_t left = BOX_X + BLOCK + d * 6 * BLOCK + column * BLOCK;
        int32_t top = BOX_Y + BLOCK + row * BLOCK;
        for (int32_t y = 0; y < BLOCK; ++y) {
          for (int32_t x = 0; x < BLOCK; ++x) put(picture, left + x, top + y, 235, 235, 235);
        }
      }
    }
  }
  return picture;
}

int16_t video_gen_tone(uint64_t sample) {
  double phase = 2.0 * 3.14159265358979323846 * 440.0 * static_cast<double>(sample) / 44100.0;
  return static_cast<int16_t>(std::lround(8000.0 * std::sin(phase)));
}

std::vector<uint8_t> video_gen_test_card() {
  MEDIA_WRITE_SETTINGS settings;
  settings.container = MEDIA_CONTAINER_MPEG_PS;
  settings.width = VIDEO_GEN_WIDTH;
  settings.height = VIDEO_GEN_HEIGHT;
  settings.frames = VIDEO_GEN_FRAMES;
  settings.frames_per_second = VIDEO_GEN_RATE;
  settings.audio = true;
  settings.video_bit_rate = 1500000;
  std::vector<uint8_t> file;
  bool written = media_write_video(
      settings,
      [](uint32_t n, uint8_t* bgra) {
        std::vector<uint8_t> picture = video_gen_picture(n);
        std::memcpy(bgra, picture.data(), picture.size());
      },
      [](uint64_t first, uint32_t count, int16_t* samples) {
        for (uint32_t i = 0; i < count; ++i) samples[2 * i] = samples[2 * i + 1] = video_gen_tone(first + i);
      },
      &file);
  if (!written) file.clear();
  return file;
}

namespace {

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "video_gen: cannot write %s\n", path.c_str());
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  written = std::fclose(out) == 0 && written;
  if (!written) std::fprintf(stderr, "video_gen: cannot write %s\n", path.c_str());
  return written;
}

// Seeds of fuzz_video: a byte of accepted frame types, then a small file.
bool write_fuzz_seeds(const std::string& folder) {
  struct SEED {
    const char* name;
    uint8_t accepted;
    MEDIA_CONTAINER container;
    int32_t width, height;
    bool audio;
  } seeds[] = {
      {"mpeg_rgb32.bin", 0x1F, MEDIA_CONTAINER_MPEG_PS, 32, 32, true},
      {"mpeg_565_silent.bin", 0x04, MEDIA_CONTAINER_MPEG_PS, 48, 32, false},
      {"asf_rgb24.bin", 0x02, MEDIA_CONTAINER_ASF, 32, 32, true},
      {"asf_555.bin", 0x08, MEDIA_CONTAINER_ASF, 64, 16, true},
  };
  for (const SEED& seed : seeds) {
    MEDIA_WRITE_SETTINGS settings;
    settings.container = seed.container;
    settings.width = seed.width;
    settings.height = seed.height;
    settings.frames = 3;
    settings.audio = seed.audio;
    settings.video_bit_rate = 64000;
    std::vector<uint8_t> file;
    bool made = media_write_video(
        settings,
        [&](uint32_t n, uint8_t* bgra) {
          for (int32_t i = 0; i < seed.width * seed.height * 4; ++i) bgra[i] = static_cast<uint8_t>(i * 3 + n * 40);
        },
        [](uint64_t first, uint32_t count, int16_t* samples) {
          for (uint32_t i = 0; i < count; ++i) samples[2 * i] = samples[2 * i + 1] = video_gen_tone(first + i);
        },
        &file);
    if (!made) return false;
    file.insert(file.begin(), seed.accepted);
    if (!write_file(folder + "/" + seed.name, file)) return false;
  }
  return true;
}

}  // namespace

int video_gen_run(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "fuzz_seeds") == 0) return write_fuzz_seeds(argv[2]) ? 0 : 1;
  if (argc != 3 || std::strcmp(argv[1], "test_card") != 0) {
    std::fprintf(stderr, "usage: video_gen test_card <file> | video_gen fuzz_seeds <folder>\n");
    return 2;
  }
  std::vector<uint8_t> file = video_gen_test_card();
  if (file.empty()) {
    std::fprintf(stderr, "video_gen: the encoder failed\n");
    return 1;
  }
  return write_file(argv[2], file) ? 0 : 1;
}
