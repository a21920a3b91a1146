// TGA decoding and pixel conversion.
//
// Three 512 x 512 files drawn by tools/image_gen are written into a private
// temporary folder and opened whole, so every iteration decodes from memory:
// 24-bit bottom-up into a 565 image (per-pixel conversion and row order),
// 32-bit with alpha into 8888 (block reads straight into the rows) and
// run-length 32-bit into 8888 (packets, then the orientation fix and a copy).
// Each is reported in MB/s of file bytes beside memcpy of the same bytes, the
// reference measured in the same run. Conversion reports megapixels/s for
// 888 -> 565, 8888 -> 4444 and 565 -> 8888.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/sys/sys_path.h"
#include "tools/image_gen/image_gen.h"
#include "zi_dudi/core/input_file.h"
#include "zi_dudi/display/tga_file.h"

namespace {

constexpr uint32_t SIDE = 512;

struct BENCH_FILES {
  std::string folder;
  std::string bytes[3];
  std::u16string names[3];

  BENCH_FILES() {
    char pattern[] = "/tmp/bench_tga_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    folder = pattern;
    PICTURE card = image_gen_test_card(SIDE, SIDE, 2);
    PICTURE runs = image_gen_few_colours(SIDE, SIDE, 12);
    TGA_FIXTURE raw_24;
    TGA_FIXTURE raw_32;
    raw_32.pixel_bits = 32;
    raw_32.alpha_bits = 8;
    TGA_FIXTURE rle_32 = raw_32;
    rle_32.image_type = 10;
    bytes[0] = image_gen_tga_bytes(card, raw_24);
    bytes[1] = image_gen_tga_bytes(card, raw_32);
    bytes[2] = image_gen_tga_bytes(runs, rle_32);
    for (int i = 0; i < 3; ++i) {
      std::string path = folder + "/file" + std::to_string(i) + ".tga";
      FILE* out = std::fopen(path.c_str(), "wb");
      if (!out || std::fwrite(bytes[i].data(), 1, bytes[i].size(), out) != bytes[i].size()) std::abort();
      std::fclose(out);
      names[i] = sys_utf8_to_utf16(path.c_str());
    }
  }
  ~BENCH_FILES() { std::filesystem::remove_all(folder); }
};

BENCH_FILES& files() {
  static BENCH_FILES instance;
  return instance;
}

void decode(benchmark::State& state, int which, PIXEL_FORMAT format) {
  INPUT_FILE file;
  if (!file.open(files().names[which].c_str(), true)) std::abort();
  IMAGE* image = create_image(SIDE, SIDE, format);
  for (auto _ : state) {
    file.seek(0);
    TGA_HEADER header = read_tga_header(file);
    if (!read_tga_pixels(image->lock_write(), file, header)) std::abort();
    benchmark::DoNotOptimize(image->get_pixels());
  }
  destroy_image(image);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(files().bytes[which].size()));
}

void reference_copy(benchmark::State& state, int which) {
  const std::string& source = files().bytes[which];
  std::string target(source.size(), '\0');
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_DecodeRaw24BottomUpTo565(benchmark::State& state) { decode(state, 0, PIXEL_FORMAT_565); }
void BM_MemcpyRaw24(benchmark::State& state) { reference_copy(state, 0); }
void BM_DecodeRaw32To8888(benchmark::State& state) { decode(state, 1, PIXEL_FORMAT_8888); }
void BM_MemcpyRaw32(benchmark::State& state) { reference_copy(state, 1); }
void BM_DecodeRunLength32To8888(benchmark::State& state) { decode(state, 2, PIXEL_FORMAT_8888); }
void BM_MemcpyRunLength32(benchmark::State& state) { reference_copy(state, 2); }

void convert(benchmark::State& state, PIXEL_FORMAT from, PIXEL_FORMAT to) {
  IMAGE* source = image_gen_to_image(image_gen_test_card(SIDE, SIDE, 4), from);
  IMAGE* target = create_image(SIDE, SIDE, to);
  for (auto _ : state) {
    target->lock_write().convert_from(source->lock_read());
    benchmark::DoNotOptimize(target->get_pixels());
  }
  destroy_image(source);
  destroy_image(target);
  state.counters["Mpixels/s"] =
      benchmark::Counter(double(state.iterations()) * SIDE * SIDE / 1e6, benchmark::Counter::kIsRate);
}

void BM_Convert888To565(benchmark::State& state) { convert(state, PIXEL_FORMAT_888, PIXEL_FORMAT_565); }
void BM_Convert8888To4444(benchmark::State& state) { convert(state, PIXEL_FORMAT_8888, PIXEL_FORMAT_4444); }
void BM_Convert565To8888(benchmark::State& state) { convert(state, PIXEL_FORMAT_565, PIXEL_FORMAT_8888); }

BENCHMARK(BM_DecodeRaw24BottomUpTo565);
BENCHMARK(BM_MemcpyRaw24);
BENCHMARK(BM_DecodeRaw32To8888);
BENCHMARK(BM_MemcpyRaw32);
BENCHMARK(BM_DecodeRunLength32To8888);
BENCHMARK(BM_MemcpyRunLength32);
BENCHMARK(BM_Convert888To565);
BENCHMARK(BM_Convert8888To4444);
BENCHMARK(BM_Convert565To8888);

}  // namespace
