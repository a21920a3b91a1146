// Video decoding: 720 x 576 pictures a second through the media layer.
//
// Two 25-picture files with sound (MPEG-1/MP2 program stream, WMV2/WMA2 ASF)
// are written in memory by the media writer and decoded whole every
// iteration into RGB32 bottom-up samples, as the player does (demuxing,
// decoding, conversion, sound resampling). Reported as frames/s, with
// vs_copy: the time of one picture against a plain memcpy of its 1.6 MB of
// RGB32 pixels, the reference measured in the same run on the thread's clock.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/media/media_decode.h"
#include "platform/media/tests/media_test_fixtures.h"

namespace {

constexpr int32_t WIDTH = 720, HEIGHT = 576;
constexpr uint32_t FRAMES = 25;

class COUNTING_RENDERER : public MEDIA_RENDERER {
 public:
  bool check_media_type(const MEDIA_TYPE& type) override { return type.subtype == MEDIA_SUBTYPE_RGB32; }
  bool set_media_type(const MEDIA_TYPE&) override { return true; }
  void render_sample(MEDIA_SAMPLE* sample) override {
    benchmark::DoNotOptimize(sample->data());
    ++pictures;
  }
  uint32_t pictures = 0;
};

// Seconds of thread time for one memcpy of a picture's pixels.
double copy_seconds() {
  std::vector<uint8_t> source(static_cast<size_t>(WIDTH) * HEIGHT * 4, 7), target(source.size());
  double start = bench_thread_seconds();
  for (int i = 0; i < 200; ++i) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  return (bench_thread_seconds() - start) / 200;
}

void decode(benchmark::State& state, MEDIA_CONTAINER container) {
  std::vector<uint8_t> file = media_fixture_file(container, WIDTH, HEIGHT, FRAMES);
  if (file.empty()) {
    state.SkipWithError("the writer failed");
    return;
  }
  double copy = copy_seconds();
  double start = bench_thread_seconds();
  for (auto _ : state) {
    COUNTING_RENDERER renderer;
    std::vector<int16_t> sound;
    if (media_decode_file(media_fixture_source(file), &renderer, FRAMES, MEDIA_MAX_SIDE, &sound) !=
        static_cast<int32_t>(FRAMES)) {
      state.SkipWithError("decoding failed");
      return;
    }
  }
  double per_picture = (bench_thread_seconds() - start) / (static_cast<double>(state.iterations()) * FRAMES);
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * FRAMES, benchmark::Counter::kIsRate);
  state.counters["vs_copy"] = per_picture / copy;
}

void BM_DecodeMpegProgramStream720x576(benchmark::State& state) { decode(state, MEDIA_CONTAINER_MPEG_PS); }
void BM_DecodeAsf720x576(benchmark::State& state) { decode(state, MEDIA_CONTAINER_ASF); }

BENCHMARK(BM_DecodeMpegProgramStream720x576)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAsf720x576)->Unit(benchmark::kMillisecond);

}  // namespace
