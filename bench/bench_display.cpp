// Display setters and frames.
//   word_changing   display_set_render_state_word alternating two words (every
//                   changed bit re-sent through the caches), recording device
//   word_unchanged  the same word again: only the five cached alpha states
//   stage_ops       display_set_texture_stage_ops alternating two set-ups
//   reference_copy  copying a 256-entry state table (the work a cache must beat)
//   clear_present   a clear and present of a 1024 x 768 back buffer on the GL
//                   backend (EGL, llvmpipe in CI); reference: filling the same
//                   bytes with memset in the same run
// Counters: items_per_second = calls or frames per second. Compare each run
// with its reference in the same run; the machines are shared.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_display_open.h"
#include "zi_dudi/display/display_state.h"

namespace {

void word_changing(benchmark::State& state) {
  if (!bench_open_display(GFX_BACKEND_RECORDING, 640)) return state.SkipWithError("no display");
  const uint32_t words[2] = {0x00F0F07Eu, 0x0001A01Cu};
  uint32_t i = 0;
  for (auto _ : state) {
    gfx_recording_clear_log();
    benchmark::DoNotOptimize(display_set_render_state_word(&words[i++ & 1]));
  }
  state.SetItemsProcessed(state.iterations());
  bench_close_display();
}

void word_unchanged(benchmark::State& state) {
  if (!bench_open_display(GFX_BACKEND_RECORDING, 640)) return state.SkipWithError("no display");
  const uint32_t word = 0x00F0F07Eu;
  for (auto _ : state) benchmark::DoNotOptimize(display_set_render_state_word(&word));
  state.SetItemsProcessed(state.iterations());
  bench_close_display();
}

void stage_ops(benchmark::State& state) {
  if (!bench_open_display(GFX_BACKEND_RECORDING, 640)) return state.SkipWithError("no display");
  uint32_t i = 0;
  for (auto _ : state) {
    gfx_recording_clear_log();
    const int32_t op = (i++ & 1) != 0 ? 0 : 3;
    benchmark::DoNotOptimize(display_set_texture_stage_ops(1, 2, op, 1, 2, op, 1, 0));
  }
  state.SetItemsProcessed(state.iterations());
  bench_close_display();
}

void reference_copy(benchmark::State& state) {
  std::vector<uint32_t> from(256, 7);
  std::vector<uint32_t> to(256);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), 256 * 4);
    benchmark::DoNotOptimize(to.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void clear_present(benchmark::State& state) {
  if (!bench_open_display(GFX_BACKEND_EGL, 1024)) return state.SkipWithError("no EGL OpenGL 3.3");
  for (auto _ : state) {
    display_begin_scene(true, true);
    display_end_scene();
    display_present();
  }
  state.SetItemsProcessed(state.iterations());
  bench_close_display();
}

void reference_fill(benchmark::State& state) {
  std::vector<uint8_t> frame(size_t{1024} * 768 * 4);
  for (auto _ : state) {
    std::memset(frame.data(), static_cast<int>(state.iterations() & 255), frame.size());
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(word_changing);
BENCHMARK(word_unchanged);
BENCHMARK(stage_ops);
BENCHMARK(reference_copy);
// Wall-clock time: the rasteriser's threads do the clearing, not this one.
BENCHMARK(clear_present)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(reference_fill)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
